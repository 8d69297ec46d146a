#!/usr/bin/env bash
# Installs every Debian package that building, running and testing Tessaray needs.
# Safe to run again: apt-get skips what is already there.
set -euo pipefail

packages=(
  # toolchain
  build-essential g++ cmake ninja-build ccache lld pkg-config git python3
  # the fuzz targets: clang, its libFuzzer and sanitizer runtimes, llvm-symbolizer for their reports
  clang libclang-rt-14-dev llvm
  # Qt 5 (Core, Gui, Widgets, Qml, Quick, Sql with SQLite)
  qtbase5-dev qtdeclarative5-dev libqt5sql5-sqlite qml-module-qtquick2
  qml-module-qtquick-controls2 qml-module-qtquick-layouts qml-module-qtquick-window2
  # libraries the engines use
  libboost-dev libpugixml-dev
  libavcodec-dev libavformat-dev libavutil-dev libswscale-dev libswresample-dev libavfilter-dev
  libx264-dev libturbojpeg0-dev libjpeg62-turbo-dev libpng-dev libopenjp2-7-dev
  portaudio19-dev libasound2-dev libjack-jackd2-dev libhidapi-dev libgsoap-dev libmfx-dev
  # the NVIDIA encode, decode and CUDA driver API headers (the libraries are loaded at run time)
  libffmpeg-nvenc-dev
  # volume labels and UUIDs of the drive manager
  libblkid-dev
  # the SOAP client generator of the asset-service check-in (soapcpp2)
  gsoap
  fonts-inconsolata
  # the burn-in font generator (FreeType) and the font resource loader (zlib)
  libfreetype-dev zlib1g-dev
  # tests, benchmarks and outside checking tools
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  ffmpeg mediainfo libxml2-utils xvfb xauth imagemagick libopenjp2-tools jq sqlite3
  # the NTFS tools a drive test formats its loop-mounted volume with
  ntfs-3g
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if ((${#missing[@]})); then
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -q
  $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
