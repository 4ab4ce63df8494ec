#!/bin/sh
# The Windows console program cross-built with mingw-w64 and its unit tests
# run under Wine: windows-test.sh [build|test]. Where the tools are missing
# and cannot be installed (not root), it says so and skips, with status 0:
# the Wine end-to-end tests of the native build then skip as well.
set -eu
cd "$(dirname "$0")/.."
what=${1:-test}
build=${WINDOWS_BUILD:-build-windows}
build32=${WINDOWS32_BUILD:-build-windows-i686}

if ! scripts/setup.sh windows; then
  if [ "$(id -u)" -eq 0 ]; then
    echo "windows-test.sh: installing mingw-w64 and Wine failed" >&2
    exit 1
  fi
  echo "SKIPPED: the Windows build and its tests (mingw-w64 and Wine are missing; see above)" >&2
  exit 0
fi

configure_and_build() {  # toolchain build-directory
  cmake -S . -B "$2" -G Ninja -DCMAKE_TOOLCHAIN_FILE="cmake/$1.cmake" -DGLIMVORA_TESTS=ON -DGLIMVORA_WERROR=ON
  cmake --build "$2"
}

start=$(date +%s)
configure_and_build mingw-w64-x86_64 "$build"
if [ "$what" = test ]; then
  ctest --test-dir "$build" --output-on-failure
fi

# The 32-bit program too, where its compiler is installed; its tests need
# Debian's wine32 (the i386 architecture), which is not installed for them.
if command -v i686-w64-mingw32-g++ > /dev/null; then
  configure_and_build mingw-w64-i686 "$build32"
  if [ "$what" = test ]; then
    if [ -x /usr/lib/wine/wine ]; then
      ctest --test-dir "$build32" --output-on-failure
    else
      echo "SKIPPED: the 32-bit Windows tests (no 32-bit Wine: apt-get install wine32:i386 after dpkg --add-architecture i386)" >&2
    fi
  fi
else
  echo "SKIPPED: the 32-bit Windows build (no i686-w64-mingw32-g++: Debian package g++-mingw-w64-i686)" >&2
fi
echo "Windows build and tests: $(( $(date +%s) - start )) s"
