#!/bin/sh
# Compiles the shared core as the DOS build does (16-bit code, freestanding,
# no exceptions, no RTTI) and links it with nothing but tests/freestanding's
# stubs and libgcc. A core that slips back to the hosted libraries (iostream,
# std::string, exceptions, the C library) fails to link here.
# usage: check.sh [BUILD_DIR]; needs g++ with 32-bit support (g++-multilib).
set -eu
root=$(cd "$(dirname "$0")/../.." && pwd)
out=${1:-$root/build-freestanding}
mkdir -p "$out"
libgcc=$(g++ -m32 -print-libgcc-file-name 2>/dev/null || true)
if [ ! -f "$libgcc" ] || ! echo 'int main(){}' | g++ -m32 -x c++ - -o "$out/probe" 2>/dev/null; then
  echo "freestanding check skipped: g++ cannot build 32-bit code here (install g++-multilib)"
  exit 0
fi
flags="-m16 -march=i386 -ffreestanding -fno-exceptions -fno-rtti -fno-pic -fno-pie
  -fno-asynchronous-unwind-tables -fno-threadsafe-statics -std=c++20 -Os -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wno-sign-conversion -Werror -I$root/src"
objects=""
for source in "$root"/src/console/*.cpp "$root"/src/ansi/*.cpp "$root"/src/front/*.cpp \
    "$root"/tests/freestanding/stubs.cpp "$root"/tests/freestanding/entry.cpp; do
  object="$out/$(basename "$(dirname "$source")")_$(basename "$source" .cpp).o"
  # shellcheck disable=SC2086
  g++ $flags -c "$source" -o "$object"
  objects="$objects $object"
done
# shellcheck disable=SC2086
ld -m elf_i386 --no-warn-rwx-segments -nostdlib -T "$root/tests/freestanding/core.ld" --gc-sections -o "$out/core.elf" $objects "$libgcc"
# The entry reaches the run and everything under it: were any of these
# missing, the link above would not have vouched for it.
symbols=$(nm -C "$out/core.elf")
for needed in 'front::Viewer::run(' 'front::stream_input(' 'front::show_usage(' \
    'front::show_open_failure(' 'front::write_printable_name(' 'Arithmetic>::feed(' \
    'console::Console::write_char('; do
  if ! printf '%s\n' "$symbols" | grep -qF "$needed"; then
    echo "freestanding check failed: $needed is not in the linked core" >&2
    exit 1
  fi
done
echo "freestanding check: the shared core links with the stubs alone ($(size -B "$out/core.elf" | awk 'NR==2 {print $1}') bytes of code)"
