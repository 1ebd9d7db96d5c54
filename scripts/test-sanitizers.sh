#!/usr/bin/env bash
# Runs the native suite under the sanitizers: asan (AddressSanitizer with
# UndefinedBehaviorSanitizer), tsan (ThreadSanitizer), or both when none is named.
set -euo pipefail
cd "$(dirname "$0")/.."
presets=("$@")
[[ ${#presets[@]} -gt 0 ]] || presets=(asan tsan)
for preset in "${presets[@]}"; do
  case "$preset" in asan|tsan) ;; *) echo "unknown sanitizer preset: $preset (asan or tsan)" >&2; exit 2 ;; esac
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset"
  ctest --preset "$preset"
done
