#!/usr/bin/env bash
# Installs what is needed, builds the debug build with AddressSanitizer and
# UndefinedBehaviorSanitizer (clang, so that the fuzz targets share its objects) and runs the
# whole test suite, then builds the threading-core suites with ThreadSanitizer (g++) and runs
# them, then gives every fuzz target a short run over its seeds and past crashes. Fails on any
# failure. Each configuration is built once; debug information is line tables only, which is
# what the sanitizers' reports need, and each library is compiled in batches of sources.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/install-deps.sh

jobs=$(nproc)
# Many tests spend part of their time waiting for a thread of their own, so one more test than
# there are cores keeps the cores busy.
test_jobs=$((jobs + 1))
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1"
export QT_QPA_PLATFORM=offscreen

configure() { # <dir> <sanitizers> [cmake options...]
  cmake -S . -B "$1" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_CXX_FLAGS_DEBUG="-g1 -O1" -DCMAKE_C_FLAGS_DEBUG="-g1 -O1" \
    -DTSY_WERROR=ON -DTSY_UNITY_BUILD=ON -DTSY_SANITIZE="$2" "${@:3}"
}

echo "== AddressSanitizer + UndefinedBehaviorSanitizer build, with the fuzz targets"
CC=clang CXX=clang++ configure build/asan "address,undefined" -DTSY_BUILD_FUZZ=ON -DTSY_FUZZ_LIBRARY_COVERAGE=OFF
cmake --build build/asan -j "$jobs"
ctest --test-dir build/asan --output-on-failure -j "$test_jobs" --no-tests=error

echo "== ThreadSanitizer build of the threading core"
configure build/tsan "thread"
cmake --build build/tsan -j "$jobs" --target tsan_tests
# The recording matrices and the other checks of what a file holds (a raster, a codec's sizes, a
# picture that a peer reads back) run under AddressSanitizer. Their threads are those of every
# other recording, which the threading suites record here. The colour matrix of the generator's
# still is such a check: the recorded bars (the v210 still at 1080) and the generator's own
# suite (a still converted from UHD) run its threads here.
format_checks='^(Recordings/RecordMatrix|Rates/RecordHighRate|Recordings/RecordSignalGenerator|Rasters/GeneratorBars)\.'
format_checks+='|^EncodeMgr\.(DnxhrAtUhd|RecordsBarsAndToneToAnAvi|ConstantRateProRes)'
format_checks+='|^CfhdDecoder\.TakesPicturesUpToDci4k$'
# The first playback and the caption playback judge what the card aired of whole files; their
# threads are the playback manager's, which the playback suites record here.
format_checks+='|^(FirstPlayback|CaptionPlayback)\.'
ctest --test-dir build/tsan --output-on-failure -j "$test_jobs" -L tsan --no-tests=error -E "$format_checks"

echo "== Fuzz targets: a short run of each over its seeds and past crashes"
FUZZ_BUILD=build/asan ./scripts/fuzz-smoke.sh
