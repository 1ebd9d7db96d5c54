#!/usr/bin/env bash
# The main job: builds the Windows binaries and starts the settings program
# Pointcraft.exe under Wine with virtual devices attached (PXLIB_VIRTUAL_DEVICES, unless
# set already). On a machine with a display it shows there until the program is closed
# from its notification icon; without one it runs on a private X server, takes a
# scripted tour (the detected mouse and its marks, the function list, an assignment,
# key capture, the language list, the notification menu, a second start, "/close"),
# writes the screenshots into one folder and prints where.
#
#   bash scripts/run.sh                 the settings program (the tour without a display)
#   bash scripts/run.sh tour            the tour even on a display (on a private X server)
#   bash scripts/run.sh demo            pxctl's trigger demonstration
#   bash scripts/run.sh PXCTL-ARGS...   the command-line host pxctl, e.g. `devices`
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
bash scripts/setup.sh >/dev/null
cmake --preset windows >/dev/null
devices=ait,par2403,par2801,loyal,report7,signature33,mouse
if [[ $# -eq 0 || $1 == tour || $1 == demo ]]; then
  export PXLIB_VIRTUAL_DEVICES=${PXLIB_VIRTUAL_DEVICES-$devices}
fi

if [[ $# -eq 0 && -n "${DISPLAY:-}" ]]; then
  cmake --build --preset windows --target Pointcraft >/dev/null
  echo "Pointcraft.exe runs on $DISPLAY; end it with Exit in its notification icon's menu."
  PX_WINE_DISPLAY=host exec scripts/wine-run.sh build/windows/bin/Pointcraft.exe
fi

if [[ $# -eq 0 || $1 == tour ]]; then
  cmake --build --preset windows --target pointcraft_tour >/dev/null
  output="$root/build/tour"
  rm -rf "$output"
  mkdir -p "$output"
  # The tour runs in a Wine prefix of its own and starts there without any settings of
  # the program, so that every run shows the same first screens. Only that prefix's
  # settings folder goes, and never through a Documents folder linked out of the prefix.
  export PX_WINEPREFIX="${PX_WINEPREFIX:-$HOME/.cache/pointcraft/wineprefix}-tour"
  for documents in "$PX_WINEPREFIX"-x11/drive_c/users/*/Documents; do
    if [[ -d $documents && ! -L $documents ]]; then
      rm -rf "$documents/Tavora Mouse Setting"
    fi
  done
  echo "Pointcraft.exe under Wine on a private X server, devices: $PXLIB_VIRTUAL_DEVICES"
  status=0
  (cd "$output" && PX_WINE_DISPLAY=screen1 "$root/scripts/wine-run.sh" "$root/build/windows/bin/pointcraft_tour.exe") ||
    status=$?
  echo "screenshots: $output"
  ls "$output"
  exit $status
fi

cmake --build --preset windows --target pxctl >/dev/null
if [[ $1 == demo ]]; then
  set -- triggers tools/pxctl/samples/demo_triggers.json \
    --press loyal 2 --press loyal 3 --press ait 1 --press ait 2 --for 2
fi
exec scripts/wine-run.sh build/windows/bin/pxctl.exe "$@"
