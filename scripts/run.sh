#!/usr/bin/env bash
# The main job: builds the Windows binaries and runs the command-line host pxctl under
# Wine. Without arguments it runs a demonstration action (Ctrl+A pressed and released);
# otherwise the arguments go to pxctl, e.g. `scripts/run.sh action 11`.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh >/dev/null
cmake --preset windows >/dev/null
cmake --build --preset windows --target pxctl >/dev/null
[[ $# -gt 0 ]] || set -- action 2 1 17 65
exec scripts/wine-run.sh build/windows/bin/pxctl.exe "$@"
