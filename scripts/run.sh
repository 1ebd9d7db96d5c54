#!/usr/bin/env bash
# The main job: builds the Windows binaries and runs the command-line host pxctl under
# Wine. Without arguments it runs the trigger demonstration: virtual devices attached
# beside Wine's own (PXLIB_VIRTUAL_DEVICES, unless set already), the sample trigger
# file, a press of each of its buttons, then two seconds more of watching. Otherwise
# the arguments go to pxctl, e.g. `scripts/run.sh devices` or `scripts/run.sh action 11`.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh >/dev/null
cmake --preset windows >/dev/null
cmake --build --preset windows --target pxctl >/dev/null
if [[ $# -eq 0 ]]; then
  export PXLIB_VIRTUAL_DEVICES=${PXLIB_VIRTUAL_DEVICES-ait,par2403,par2801,loyal,mouse}
  set -- triggers tools/pxctl/samples/demo_triggers.json \
    --press loyal 2 --press loyal 3 --press ait 1 --press ait 2 --for 2
fi
exec scripts/wine-run.sh build/windows/bin/pxctl.exe "$@"
