#!/usr/bin/env bash
# Builds the fuzzers (clang, build-fuzz/) and runs each for SECONDS, all at
# once and at low priority, starting from its seed corpus in fuzz/corpus.
#   fuzz/run.sh [SECONDS] [HARNESS...]      (default: 60 seconds, every harness)
# Prints one line per harness: executions per second and coverage reached,
# or where the input that broke it was saved. Exits 1 when any broke. An input
# that takes over 10 s or 1 GB counts as breaking it: a parser must not hang.
set -uo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
# FUZZ_RUNS=N: a fixed number of inputs from a fixed seed instead of a time, so that a run (the test
# command's) gives the same verdict on every machine however fast it is.
if [[ -n ${FUZZ_RUNS:-} ]]; then budget=(-runs="$FUZZ_RUNS" -seed=1); else budget=(-max_total_time="$seconds"); fi
shift || true

build=build-fuzz
if [[ ! -f $build/build.ninja ]]; then
  CC=clang-14 CXX=clang++-14 cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFUZZ=ON >/dev/null || exit 1
fi
nice cmake --build "$build" --target fuzzers >/dev/null || { echo "fuzzers: build failed"; exit 1; }

harnesses=("$@")
if ((${#harnesses[@]} == 0)); then
  for f in fuzz/harness/*.cpp; do harnesses+=("$(basename "$f" .cpp)"); done
fi

# The longest input each harness is given, where a parser's worst case needs
# more than libFuzzer's own choice (4 KB, or the longest seed).
max_len() {
  case $1 in
    settings_yaml) echo 1100000 ;;                   # past the settings' 1 MiB limit
    journal_count) echo 262144 ;;                    # a day's answer of 500 journal entries
    mdns_txt) echo 65536 ;;                          # the longest TXT record
    core_mp4 | core_timeline | command_args) echo 65536 ;;  # many boxes, ranges or arguments
    core_planner | core_transport) echo 16384 ;;     # long runs of calls
    *) echo 0 ;;                                     # libFuzzer's own choice
  esac
}

out=$build/fuzz-runs
mkdir -p "$out"
for h in "${harnesses[@]}"; do
  # A working corpus of its own, so the committed seeds stay as they are.
  mkdir -p "$out/$h/corpus" "$out/$h/crashes"
  (
    cd "$out/$h" &&
    nice timeout $((seconds + 120)) "../../fuzz/fuzz_$h" "${budget[@]}" -max_len="$(max_len "$h")" -timeout=10 -rss_limit_mb=1024 \
      -print_final_stats=1 -artifact_prefix=crashes/ corpus "../../../fuzz/corpus/$h" >log 2>&1
    echo $? >rc
  ) &
done
wait

failed=0
for h in "${harnesses[@]}"; do
  dir=$out/$h
  rc=$(cat "$dir/rc" 2>/dev/null || echo 1)
  if [[ $rc != 0 ]]; then
    failed=1
    echo "$h: FAILED ($(grep -m1 -E 'ERROR|SUMMARY' "$dir/log" || echo "exit $rc")); input in $dir/crashes, log in $dir/log"
    continue
  fi
  speed=$(sed -nE 's/^stat::average_exec_per_sec: *([0-9]+)/\1/p' "$dir/log" | tail -1)
  cov=$(grep -E '^#[0-9]+' "$dir/log" | tail -1 | sed -nE 's/.*cov: ([0-9]+) ft: ([0-9]+).*/\1 edges, \2 features/p')
  echo "$h: ok, ${speed:-?} exec/s, coverage ${cov:-?}"
done
exit $failed
