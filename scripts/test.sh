#!/usr/bin/env bash
# Installs what is needed, then judges the code in three builds, each configured and built once:
# - the build the program ships as, built as the run command builds it (scripts/build-program.sh:
#   g++, Release, every source on its own, warnings as errors), with the benchmarks, which are
#   compiled here alone, and the test suites (batched) of the checks it runs: the whole-program
#   suites (the program under Xvfb, driven through its window, its protocols and its cards), a
#   few at a time, then the recording matrices and the other checks of what a file holds, and the
#   open files counted over a thousand takes;
# - a debug build with AddressSanitizer and UndefinedBehaviorSanitizer (clang, so that the fuzz
#   targets share its objects) that runs every other suite, and the whole-program runs that start,
#   quit and restart the program under the leak checker;
# - the threading-core suites again under ThreadSanitizer (clang, whose instrumented code runs
#   them and the program in half to two thirds of the time g++'s takes), with those same
#   whole-program runs, whose check there is that quitting or restarting ends every thread;
# then gives every fuzz target a short run over its seeds and past crashes. Fails on any
# failure. Debug information is line tables only, which is what the sanitizers' reports need;
# the sanitized builds compile each library and test suite in batches of sources, and run a few
# test suites in each process (the tests chosen or left out by name below keep one of their own).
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
    -DTSY_WERROR=ON -DTSY_UNITY_BUILD=ON -DTSY_BUILD_BENCH=OFF -DTSY_SANITIZE="$2" \
    -DTSY_TESTS_PER_SUITE=ON -DTSY_SOLO_TESTS="$whole_program|$format_checks|$open_file_counts" "${@:3}"
}

# The whole program, started as a user starts it (its window, its protocols, its cards).
whole_program='^Application\.'
# The tape deck's run judges the frame at which the program sees the deck reach a point, on a
# deck that moves one frame each time it is asked its time: the program reads the deck's newest
# time when its window's thread comes to it, which beside other busy programs can be a frame on.
deck_frames='^Application\.TheFirstChannelDrivesATapeDeckOverItsSerialLine$'
# The checks of what a file holds: a raster, a codec's sizes, a picture or a sound that a peer
# reads back. The colour matrix of the generator's still is such a check: the recorded bars (the
# v210 still at 1080) and the generator's own suite (a still converted from UHD).
format_checks='^(Rates/RecordHighRate|Recordings/RecordSignalGenerator|Rasters/GeneratorBars)\.'
format_checks+='|^EncodeMgr\.(DnxhrAtUhd|RecordsBarsAndToneToAnAvi|ConstantRateProRes)'
format_checks+='|^CfhdDecoder\.TakesPicturesUpToDci4k$'
# The first playback and the caption playback judge what the card aired of whole files.
format_checks+='|^(FirstPlayback|CaptionPlayback)\.'
# The recording matrices (every codec and wrapper at every raster, judged by what FFmpeg reads
# of the files), the takes killed while they record (judged by what is left on disk) and an
# XDCAM insert (judged by the quality of the pictures it codes again). Each codec's and wrapper's
# own suites, their error paths among them, run under the sanitizers.
format_checks+='|^(Recordings/RecordMatrix|Offers/RecordOfferedChoices|Codecs/OPAtomClipCodecs|Crashes/RecordKilled'
format_checks+='|Takes/MovKilled|XdcamMovInsert)\.'
# The open files counted over a thousand takes: a count, which the release build judges; a
# sanitizer would only multiply the time of every take's threads, files and rows.
open_file_counts='^SystemCaptureServicesTest\.TakesLeaveNoOpenFileBehind$'
# The whole-program run that the sanitizers judge too: a start, a restart and the restarted
# copy's quit hold no leak and end every thread.
sanitized_program='^Application\.StartsOnTheDefaultRigRestartsACopyInTheSameFolderAndQuitsCleanly$'

echo "== The build the program ships as (g++, Release, each source on its own), with the test suites and benchmarks"
# Its test suites are compiled in batches; the program's own sources never are.
cmake -S . -B build/release -G Ninja -DTSY_UNITY_TESTS=ON
./scripts/build-program.sh
cmake --build build/release -j "$jobs" --target benchmarks tsy_startup_tests tsy_capture_tests tsy_playback_tests \
  tsy_sdk_cfhd_tests tsy_writers_tests tsy_writers_opatom_tests
# The whole-program runs, three at a time on a machine left to them (most of a run is spent
# waiting on a card's clock, a peer or a deck), but for the tape deck's, which runs alone. Then
# the checks of what a file holds and the count of open files. The suites left unbuilt here stand
# in the test list as "<suite>_NOT_BUILT".
ctest --test-dir build/release --output-on-failure --no-tests=error -R "$deck_frames"
ctest --test-dir build/release --output-on-failure -j 3 --no-tests=error -R "$whole_program" -E "$deck_frames"
ctest --test-dir build/release --output-on-failure -j "$test_jobs" --no-tests=error -R "$format_checks|$open_file_counts" \
  -E '_NOT_BUILT$'

echo "== AddressSanitizer + UndefinedBehaviorSanitizer build, with the fuzz targets"
CC=clang CXX=clang++ configure build/asan "address,undefined" -DTSY_BUILD_FUZZ=ON -DTSY_FUZZ_LIBRARY_COVERAGE=OFF
cmake --build build/asan -j "$jobs"
ctest --test-dir build/asan --output-on-failure -j "$test_jobs" --no-tests=error \
  -E "$whole_program|$format_checks|$open_file_counts"
ctest --test-dir build/asan --output-on-failure --no-tests=error -R "$sanitized_program"

echo "== ThreadSanitizer build of the threading core"
CC=clang CXX=clang++ configure build/tsan "thread"
cmake --build build/tsan -j "$jobs" --target tsan_tests
ctest --test-dir build/tsan --output-on-failure -j "$test_jobs" -L tsan --no-tests=error \
  -E "$whole_program|$format_checks|$open_file_counts"
ctest --test-dir build/tsan --output-on-failure --no-tests=error -R "$sanitized_program"

echo "== Fuzz targets: a short run of each over its seeds and past crashes"
# Every seed and past crash runs; new inputs are bounded, so that the slowest parsers take no
# more of a small machine than the others.
FUZZ_BUILD=build/asan FUZZ_SECONDS=10 ./scripts/fuzz-smoke.sh
