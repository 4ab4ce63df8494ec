# The 32-bit Windows console program (g++-mingw-w64-i686).
set(GLIMVORA_MINGW_TRIPLET i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)
