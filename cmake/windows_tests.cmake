# What the tests of the cross-built Windows program need: GoogleTest built
# from the sources of Debian's googletest package, and Wine to run them.
# ctest runs every test program through CMAKE_CROSSCOMPILING_EMULATOR: Wine
# with a prefix of its own under this build tree, made once by the
# wine_prefix target (scripts/wine_prefix.sh) and reused.
set(GLIMVORA_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest sources to build for Windows")
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
add_subdirectory(${GLIMVORA_GOOGLETEST_SOURCE} ${PROJECT_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
# It defines GTest::gtest and GTest::gtest_main itself, as find_package would.

# 64-bit programs run on wine64; 32-bit ones need Debian's wine32 (the
# loader /usr/lib/wine/wine).
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  set(wine_loader /usr/lib/wine/wine64)
else()
  set(wine_loader /usr/lib/wine/wine)
endif()
set(GLIMVORA_WINE ${wine_loader} CACHE FILEPATH "The Wine loader that runs the test programs")
set(GLIMVORA_WINE_PREFIX ${PROJECT_BINARY_DIR}/wine-prefix)
set(wine_environment WINEPREFIX=${GLIMVORA_WINE_PREFIX} WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml=)
set(CMAKE_CROSSCOMPILING_EMULATOR env ${wine_environment} ${GLIMVORA_WINE})

if(EXISTS ${GLIMVORA_WINE})
  add_custom_command(OUTPUT ${GLIMVORA_WINE_PREFIX}/system.reg
    COMMAND ${PROJECT_SOURCE_DIR}/scripts/wine_prefix.sh ${GLIMVORA_WINE} ${GLIMVORA_WINE_PREFIX}
    COMMENT "Making the Wine prefix for the tests (once per build tree)"
    VERBATIM)
  add_custom_target(wine_prefix ALL DEPENDS ${GLIMVORA_WINE_PREFIX}/system.reg)
else()
  message(STATUS "No Wine loader at ${GLIMVORA_WINE}: the Windows tests are built but cannot run here")
endif()
