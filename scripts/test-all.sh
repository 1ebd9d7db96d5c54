#!/usr/bin/env bash
# Runs every test: the native suite, the same suite under ASan+UBSan and under TSan,
# the Windows suite under Wine and a short run of each fuzz target. Installs what is
# missing first.
set -euo pipefail
cd "$(dirname "$0")/.."

passed=0
failed=0

run_suite() {
  local preset=$1 log
  shift
  log=$(mktemp)
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset"
  local status=0
  ctest --preset "$preset" "$@" 2>&1 | tee "$log" || status=$?
  local summary
  summary=$(grep -E '^[0-9]+% tests passed, [0-9]+ tests? failed out of [0-9]+' "$log" | tail -1 || true)
  rm -f "$log"
  if [[ -z "$summary" ]]; then
    echo "ctest gave no summary for $preset" >&2
    exit 1
  fi
  local bad total
  bad=$(sed -E 's/.* ([0-9]+) tests? failed out of ([0-9]+).*/\1/' <<<"$summary")
  total=$(sed -E 's/.* failed out of ([0-9]+).*/\1/' <<<"$summary")
  passed=$((passed + total - bad))
  failed=$((failed + bad))
  return $status
}

bash scripts/setup.sh
status=0
bash scripts/fuzz.sh
run_suite native || status=1
run_suite asan || status=1
run_suite tsan || status=1
# The Windows programs drive one shared Wine desktop and X server with a compositor; a
# program that fails runs once more, and the log says so ("Test Failed" before the pass).
run_suite windows --repeat until-pass:2 || status=1
echo "tests: $passed passed, $failed failed"
exit $status
