#!/usr/bin/env bash
# Builds the program as it ships, into build/release: g++, Release, every source compiled on its
# own (no batches, so that a file that forgets an include fails here), warnings as errors; the
# program `tessaray` with its helper `assetprobe`, and whatever further targets are named. The
# run command and the test command both build through here, so that the tests judge the very
# build a user runs.
set -euo pipefail
cd "$(dirname "$0")/.."

cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DTSY_WERROR=ON -DTSY_UNITY_BUILD=OFF
cmake --build build/release -j "$(nproc)" --target tessaray "$@"
