#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a while (seconds as the
# argument, PX_FUZZ_SECONDS or 30). Corpora are kept in build/fuzz/corpus.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-${PX_FUZZ_SECONDS:-30}}
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz
for target in build/fuzz/bin/*_fuzz; do
  name=$(basename "$target")
  corpus="build/fuzz/corpus/$name"
  mkdir -p "$corpus"
  echo "fuzzing $name for ${seconds}s"
  seeds="fuzz/corpus/$name"  # seed inputs kept in the tree, read but never written
  [[ -d $seeds ]] || seeds=
  "$target" -max_total_time="$seconds" -print_final_stats=0 "$corpus" $seeds 2>&1 | tail -3
done
