# Shared part of the mingw-w64 toolchain files: GLIMVORA_MINGW_TRIPLET names
# the target. The POSIX-thread flavour of the compiler is taken where it is
# installed, as GoogleTest needs std::mutex; the program itself starts no
# thread either way.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR ${GLIMVORA_MINGW_TRIPLET})
find_program(CMAKE_CXX_COMPILER NAMES ${GLIMVORA_MINGW_TRIPLET}-g++-posix ${GLIMVORA_MINGW_TRIPLET}-g++ REQUIRED)
find_program(CMAKE_C_COMPILER NAMES ${GLIMVORA_MINGW_TRIPLET}-gcc-posix ${GLIMVORA_MINGW_TRIPLET}-gcc REQUIRED)
find_program(CMAKE_RC_COMPILER NAMES ${GLIMVORA_MINGW_TRIPLET}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${GLIMVORA_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
