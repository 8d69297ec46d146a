#!/usr/bin/env bash
# Installs what is needed, then judges the code in three builds, each configured and built once:
# - a debug build with AddressSanitizer and UndefinedBehaviorSanitizer (clang, so that the fuzz
#   targets share its objects), with the benchmarks, that runs the whole test suite but the
#   recording matrices and the other long checks of what a file holds;
# - the threading-core suites again under ThreadSanitizer (g++);
# - the build the program ships as (g++, Release) with the checks of what a file holds, the
#   recording matrices among them;
# then gives every fuzz target a short run over its seeds and past crashes. Fails on any
# failure. Debug information is line tables only, which is what the sanitizers' reports need, and
# each library and test suite is compiled in batches of sources.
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

# The checks of what a file holds: a raster, a codec's sizes, a picture or a sound that a peer
# reads back. The colour matrix of the generator's still is such a check: the recorded bars (the
# v210 still at 1080) and the generator's own suite (a still converted from UHD).
format_checks='^(Rates/RecordHighRate|Recordings/RecordSignalGenerator|Rasters/GeneratorBars)\.'
format_checks+='|^EncodeMgr\.(DnxhrAtUhd|RecordsBarsAndToneToAnAvi|ConstantRateProRes)'
format_checks+='|^CfhdDecoder\.TakesPicturesUpToDci4k$'
# The first playback and the caption playback judge what the card aired of whole files.
format_checks+='|^(FirstPlayback|CaptionPlayback)\.'
# Checks of what a file holds that run on the build the program ships as alone: the recording
# matrices (every codec and wrapper at every raster, judged by what FFmpeg reads of the files),
# the takes killed while they record (judged by what is left on disk) and an XDCAM insert (judged
# by the quality of the pictures it codes again). Each codec's and wrapper's own suites, their
# error paths among them, run under the sanitizers.
shipped_only='^(Recordings/RecordMatrix|Offers/RecordOfferedChoices|Codecs/OPAtomClipCodecs|Crashes/RecordKilled'
shipped_only+='|Takes/MovKilled|XdcamMovInsert)\.'

echo "== AddressSanitizer + UndefinedBehaviorSanitizer build, with the fuzz targets"
CC=clang CXX=clang++ configure build/asan "address,undefined" -DTSY_BUILD_FUZZ=ON -DTSY_FUZZ_LIBRARY_COVERAGE=OFF
cmake --build build/asan -j "$jobs"
ctest --test-dir build/asan --output-on-failure -j "$test_jobs" --no-tests=error -E "$shipped_only"

echo "== ThreadSanitizer build of the threading core"
configure build/tsan "thread"
cmake --build build/tsan -j "$jobs" --target tsan_tests
# The checks of what a file holds run their threads as every other recording and playback does,
# which the threading suites record here.
# The whole program playing a movie from the window (a clip or a playlist) or for an edit
# controller runs too slowly under ThreadSanitizer to leave its first frame within a test's time;
# the playback engine, the outputs, the deck control and the window's recording runs are in the
# threading suites here.
# The automation clients' runs (browsing the clip server, driving VDCP) and the channel driving a
# tape deck from the window are whole-program runs of the same kind as the edit controller's; the
# deck-control suites run their threads (the master's among them) under ThreadSanitizer.
window_playback='^Application\.(AClipSelectedInTheWindow|ThePlaybackPagesTransport|AnEditControllerDrives|AnAutomationClientBrowses'
window_playback+='|AnAutomationSystemRecords|TheFirstChannelDrivesATapeDeck|APlaylistMadeTrimmedAndPlayed)'
# The whole program on the Bluefish444- and AJA-shaped cards records and plays through the cards'
# threads, which their own suites run under ThreadSanitizer; these whole-program runs are too slow
# there on a loaded machine and are checked under the sanitizers above.
card_runs='^Application\.(Bluefish|Aja)'
ctest --test-dir build/tsan --output-on-failure -j "$test_jobs" -L tsan --no-tests=error \
  -E "$shipped_only|$format_checks|$window_playback|$card_runs"

echo "== The build the program ships as (g++, Release): the checks of what a file holds"
cmake -S . -B build/release-checks -G Ninja -DCMAKE_BUILD_TYPE=Release -DTSY_WERROR=ON -DTSY_UNITY_BUILD=ON \
  -DTSY_BUILD_BENCH=OFF
cmake --build build/release-checks -j "$jobs" --target tsy_capture_tests tsy_writers_tests tsy_writers_opatom_tests
# The suites left unbuilt here stand in the test list as "<suite>_NOT_BUILT".
ctest --test-dir build/release-checks --output-on-failure -j "$test_jobs" --no-tests=error \
  -R "$shipped_only|$format_checks" -E '_NOT_BUILT$'

echo "== Fuzz targets: a short run of each over its seeds and past crashes"
# Every seed and past crash runs; new inputs are bounded, so that the slowest parsers take no
# more of a small machine than the others.
FUZZ_BUILD=build/asan FUZZ_SECONDS=10 ./scripts/fuzz-smoke.sh
