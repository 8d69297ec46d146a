#!/usr/bin/env bash
# Installs what is needed, builds the release build and runs Tessaray on its
# built-in default (virtual card, test signal).
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/install-deps.sh

cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build/release -j "$(nproc)"

if [ -x build/release/tessaray ]; then
  exec build/release/tessaray "$@"
fi
# The program's start-up is not built yet: run what exists, the test suite of the release build.
echo "tessaray is not built yet; running the release test suite instead."
ctest --test-dir build/release --output-on-failure -j "$(nproc)"
