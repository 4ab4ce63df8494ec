#!/bin/sh
# Installs the Debian packages a task needs: setup.sh run|test|bench|windows|dos
set -eu
what=${1:-run}
# The renderer needs libpng and zlib to build and console-data for its font.
need="cmake ninja-build g++ make libpng-dev zlib1g-dev console-data"
case "$what" in
  run) ;;
  test) need="$need googletest libgtest-dev tmux clang clang-format libclang-rt-14-dev util-linux chromium libxml2-utils" ;;
  bench) need="$need libbenchmark-dev libvterm-dev tmux strace time ansilove" ;;
  # The Windows console program: cross-compiled, its tests run under Wine.
  windows) need="$need g++-mingw-w64-x86-64 g++-mingw-w64-i686 wine64 googletest tmux" ;;
  # The DOS build (16-bit code from g++ with the 32-bit headers) and DOSBox
  # to test it in; setpriv runs DOSBox as nobody when the tests run as root.
  dos) need="$need g++-multilib dosbox util-linux" ;;
  *) echo "usage: $0 run|test|bench|windows|dos" >&2; exit 2 ;;
esac
# The 32-bit headers and libgcc of the freestanding check of the shared core.
if [ "$what" = test ] && [ "$(dpkg --print-architecture)" = amd64 ]; then
  need="$need g++-multilib"
fi
missing=""
for p in $need; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
[ -z "$missing" ] && exit 0
if [ "$(id -u)" -eq 0 ]; then
  echo "Installing:$missing"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  # shellcheck disable=SC2086
  apt-get install -y -qq --no-install-recommends $missing
else
  echo "These Debian packages are needed and missing:$missing" >&2
  echo "Install them with: sudo apt-get install$missing" >&2
  exit 1
fi
