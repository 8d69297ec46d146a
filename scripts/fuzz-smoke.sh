#!/usr/bin/env bash
# Builds the fuzz targets (fuzz/) with clang, libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer, makes their seed corpora and gives each target a short smoke run:
# its seeds, every input that once crashed it (fuzz/regressions/<target>/), then a fixed number
# of mutated inputs from a fixed random seed. Fails if any target crashes or reports.
# FUZZ_RUNS sets the number of inputs a target runs (default 2000); FUZZ_SECONDS, when set, ends
# a target's new inputs after that many seconds, so that a slow machine runs fewer of them (its
# seeds and past crashes run whole all the same). FUZZ_BUILD names a build
# folder whose fuzz targets are built already (the test command's); without it the script builds
# them in build/fuzz, with the libraries instrumented for coverage, as longer runs want them.
set -euo pipefail
cd "$(dirname "$0")/.."

runs=${FUZZ_RUNS:-2000}
seconds=${FUZZ_SECONDS:-0}
build=${FUZZ_BUILD:-build/fuzz}
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$PWD} CCACHE_NOHASHDIR=1
asan_options="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export QT_QPA_PLATFORM=offscreen

echo "== fuzz targets (clang, libFuzzer, AddressSanitizer + UndefinedBehaviorSanitizer)"
if [ -z "${FUZZ_BUILD:-}" ]; then
  CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" -DCMAKE_C_FLAGS_DEBUG="-g -O1" \
    -DTSY_WERROR=ON -DTSY_SANITIZE="address,undefined" \
    -DTSY_BUILD_TESTS=OFF -DTSY_BUILD_BENCH=OFF -DTSY_BUILD_FUZZ=ON
  cmake --build "$build" -j "$(nproc)" --target fuzzers
fi

seeds=$PWD/$build/fuzz-seeds
rm -rf "$seeds"
fuzz/make-seeds.sh "$seeds"
artifacts=$PWD/$build/fuzz-artifacts
mkdir -p "$artifacts"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# One target runs per core; each writes its own log and a line saying how it ended.
smoke() { # <program>
  local program=$1 name=${1##*/fuzz_}
  local corpora=("$seeds/$name")
  [ -d "fuzz/regressions/$name" ] && corpora+=("$PWD/fuzz/regressions/$name")
  # New inputs go to a scratch folder first, so the seeds stay as made.
  mkdir -p "$scratch/$name"
  # A LUT file of a few KiB has too few lines for a table of 16 MiB.
  local options=(-max_total_time="$seconds") target_runs=$runs start=$SECONDS
  export ASAN_OPTIONS="$asan_options"
  case $name in
    lut_*) options+=(-malloc_limit_mb=16) ;;
    # A DV frame is 120 to 480 KiB and decodes whole, so each input costs ten or more ordinary
    # ones; a tenth of the runs takes about as long as the other targets take.
    dv_decode) target_runs=$((runs / 10)) ;;
  esac
  if "$program" -runs="$target_runs" -seed=1 -rss_limit_mb=2048 "${options[@]}" -artifact_prefix="$artifacts/$name-" \
      "$scratch/$name" "${corpora[@]}" >"$scratch/$name.log" 2>&1; then
    local done_runs
    done_runs=$(grep -o 'Done [0-9]* runs' "$scratch/$name.log" | grep -o '[0-9]*' || echo "$target_runs")
    echo "fuzz_$name: $done_runs runs in $((SECONDS - start)) s" >"$scratch/$name.result"
  else
    echo "fuzz_$name: FAILED (the input is kept in $artifacts)" >"$scratch/$name.result"
  fi
}

programs=("$build"/fuzz/fuzz_*)
for program in "${programs[@]}"; do
  while (($(jobs -rp | wc -l) >= $(nproc))); do
    wait -n || true
  done
  smoke "$program" &
done
wait

failed=()
for program in "${programs[@]}"; do
  name=${program##*/fuzz_}
  if grep -q FAILED "$scratch/$name.result" 2>/dev/null || [ ! -f "$scratch/$name.result" ]; then
    tail -n 60 "$scratch/$name.log"
    failed+=("$name")
  fi
  cat "$scratch/$name.result" 2>/dev/null || echo "fuzz_$name: FAILED (no result)"
done
if ((${#failed[@]})); then
  echo "fuzz targets that failed: ${failed[*]}"
  exit 1
fi
