#!/usr/bin/env bash
# Fuzzing: builds the libFuzzer targets with clang in build-fuzz/ and runs each for a
# bounded time from its seed corpus in fuzz/corpus/<target>/ (new inputs go to a
# working copy, so the seeds in the repository stay as they are).
#   bash scripts/reliability/fuzz.sh [SECONDS_EACH]      (default 20; the long run: 1800)
# A crash, or an input running over the time limit (a hang: a quarter of the round,
# between 5 s and 60 s), leaves the input in build-fuzz/findings/<target>/ and fails
# the script. Each input runs on a fresh game, so a finding replays by itself:
#   build-fuzz/fuzz/fuzz_<target> build-fuzz/findings/<target>/<file>
set -euo pipefail
cd "$(dirname "$0")/../.."
seconds=${1:-20}
limit=$(( seconds / 4 < 5 ? 5 : (seconds / 4 > 60 ? 60 : seconds / 4) ))
jobs=$(( $(nproc) < 6 ? $(nproc) : 6 ))
if [ ! -f build-fuzz/CMakeCache.txt ]; then
  mkdir -p build-fuzz
  CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DPOMRIN_FUZZ=ON -DPOMRIN_BENCHMARKS=OFF >build-fuzz/configure.log 2>&1 ||
    { tail -n 20 build-fuzz/configure.log >&2; echo "configure failed: see build-fuzz/configure.log" >&2; exit 1; }
fi
targets=(runner layout story settings links)
cmake --build build-fuzz -j"$jobs" --target "${targets[@]/#/fuzz_}" >/dev/null
export ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
pids=()
for t in "${targets[@]}"; do
  work=build-fuzz/corpus/$t
  findings=build-fuzz/findings/$t
  mkdir -p "$work" "$findings"
  cp -n fuzz/corpus/"$t"/* "$work"/ 2>/dev/null || true
  build-fuzz/fuzz/fuzz_"$t" -max_total_time="$seconds" -timeout="$limit" -rss_limit_mb=4096 \
    -artifact_prefix="$findings"/ -print_final_stats=1 "$work" fuzz/corpus/"$t" \
    >build-fuzz/fuzz_"$t".log 2>&1 &
  pids+=($!)
done
failed=0
for i in "${!targets[@]}"; do
  t=${targets[$i]}
  if wait "${pids[$i]}"; then status=ok; else status=FAILED; failed=1; fi
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' build-fuzz/fuzz_"$t".log | grep -o '[0-9]*$' || echo 0)
  lines=$(grep -o 'fuzz_runner: [0-9]* runner lines run' build-fuzz/fuzz_"$t".log | tail -1 | grep -o '[0-9][0-9]*' || true)
  echo "fuzz_$t: $status, $runs executions in ${seconds} s (an input may take ${limit} s)${lines:+, $lines runner lines}"
  # A round that ran nothing checked nothing.
  if [ "${runs:-0}" -eq 0 ]; then echo "fuzz_$t: no input was run"; failed=1; fi
  [ "$status" = ok ] || tail -40 build-fuzz/fuzz_"$t".log
done
exit $failed
