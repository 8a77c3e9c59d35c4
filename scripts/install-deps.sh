#!/usr/bin/env bash
# Makes sure what building, running and testing need is there. When the
# compilers, tools and libraries are all found, nothing is installed and no
# root is needed. Otherwise the missing Debian packages are installed with
# apt-get (through sudo when not root); on a system without apt-get it says
# what to install. --screenshots adds what it takes to look at the program
# under a virtual display (Xvfb, xdotool, imagemagick); --package what it
# takes to build the Debian package and check it: its desktop entry,
# metainfo and manual pages, and lintian (scripts/package.sh); --fuzz clang
# and its libFuzzer runtime (scripts/fuzz.sh).
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config lld
  libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev libsdl2-ttf-dev
  libfontconfig-dev fontconfig fonts-dejavu-core libicu-dev
  nlohmann-json3-dev libgtest-dev googletest
  libavcodec-dev libavformat-dev libavutil-dev libswscale-dev libyuv-dev
)
screenshots=0
package=0
fuzz=0
if [ "${1:-}" = "--screenshots" ]; then
  screenshots=1
  PACKAGES+=(xvfb xdotool imagemagick)
elif [ "${1:-}" = "--package" ]; then
  package=1
  PACKAGES+=(dpkg-dev file desktop-file-utils appstream man-db lintian)
elif [ "${1:-}" = "--fuzz" ]; then
  fuzz=1
  PACKAGES+=(clang libclang-rt-14-dev)
fi

everything_there() {
  local cmd
  for cmd in g++ cmake ninja pkg-config ld.lld fc-match; do
    command -v "$cmd" >/dev/null 2>&1 || return 1
  done
  pkg-config --exists sdl2 SDL2_image SDL2_mixer SDL2_ttf fontconfig icu-uc nlohmann_json gtest \
    libavcodec libavformat libavutil libswscale 2>/dev/null || return 1
  # libyuv comes without a pkg-config file.
  [ -f /usr/include/libyuv.h ] || return 1
  fc-list 2>/dev/null | grep -q . || return 1
  if [ $screenshots -eq 1 ]; then
    for cmd in Xvfb xdotool import; do
      command -v "$cmd" >/dev/null 2>&1 || return 1
    done
  fi
  if [ $package -eq 1 ]; then
    for cmd in dpkg-shlibdeps dpkg-deb file desktop-file-validate appstreamcli man lintian; do
      command -v "$cmd" >/dev/null 2>&1 || return 1
    done
  fi
  if [ $fuzz -eq 1 ]; then
    command -v clang++ >/dev/null 2>&1 || return 1
    compgen -G "$(clang++ -print-resource-dir)/lib/linux/libclang_rt.fuzzer-*.a" >/dev/null || return 1
  fi
  return 0
}

if everything_there; then
  exit 0
fi

if ! command -v apt-get >/dev/null 2>&1 || ! command -v dpkg-query >/dev/null 2>&1; then
  cat >&2 <<'MSG'
Some of what Zandrilo needs is missing, and this system has no apt-get.
Install with your package manager: a C++20 compiler, CMake (3.22 or later),
Ninja, pkg-config, the development files of SDL2, SDL2_image, SDL2_mixer,
SDL2_ttf, fontconfig, ICU (icu-uc), nlohmann-json (3.10 or later) and
FFmpeg (libavcodec, libavformat, libavutil and libswscale, with an H.264
encoder such as libx264, for the tool's videos) and libyuv, GoogleTest, and at least
one TrueType font (DejaVu Sans, for example). The
LLD linker is optional: it makes linking faster. scripts/fuzz.sh also needs
clang with the libFuzzer runtime of compiler-rt.
MSG
  exit 1
fi

bash "$(dirname "$0")/apt-install-missing.sh" "${PACKAGES[@]}"
