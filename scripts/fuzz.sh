#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a while (seconds as the
# argument, PX_FUZZ_SECONDS or 30), starting from the seeds in fuzz/corpus/<target>.
# New inputs are kept in build/fuzz/corpus; each target's final coverage is printed.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-${PX_FUZZ_SECONDS:-30}}
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz
for target in build/fuzz/bin/*_fuzz; do
  name=$(basename "$target")
  corpus="build/fuzz/corpus/$name"
  seeds="fuzz/corpus/$name"
  mkdir -p "$corpus"
  [[ -d $seeds ]] || { echo "fuzz: no seed corpus $seeds" >&2; exit 1; }
  echo "fuzzing $name for ${seconds}s"
  log="build/fuzz/$name.log"
  status=0
  "$target" -max_total_time="$seconds" -print_final_stats=1 "$corpus" "$seeds" >"$log" 2>&1 || status=$?
  tail -3 "$log" | grep -v '^stat::' || true
  # libFuzzer's last status line: "#RUNS DONE cov: EDGES ft: FEATURES corp: ..."
  final=$(grep -E '^#[0-9]+[[:space:]]+(DONE|INITED)' "$log" | tail -1 || true)
  echo "$name: final coverage: ${final:-none (see $log)}"
  [[ $status -eq 0 ]] || { echo "fuzz: $name failed (status $status), see $log" >&2; exit "$status"; }
done
