#!/usr/bin/env bash
# Runs a Windows program under Wine on a virtual screen of its own that shows windows as
# a Windows desktop does: a compositor blends layered windows with partial alpha, and
# the X server keeps its state between clients. wine-run.sh starts it for
# PX_WINE_DISPLAY=screen1 or screen2, with the Wine prefix chosen, made and locked.
#
#   screen-session.sh MONITORS PROGRAM.exe [ARGS...]
#
# MONITORS  1: one 1280x800 monitor (Xvfb)
#           2: two 1280x800 monitors side by side (Xephyr with Xinerama inside Xvfb;
#              Wine must not use RandR there, which the prefix of screen2 says)
#
# Exits with the program's exit code. Servers and the Wine session end with it.
set -euo pipefail

if [[ $# -lt 2 || ($1 != 1 && $1 != 2) ]]; then
  echo "usage: $0 1|2 PROGRAM.exe [ARGS...]" >&2
  exit 2
fi
monitors=$1
shift

work="$(mktemp -d)"
servers=()

finish() {
  wineserver -k >/dev/null 2>&1 || true
  wineserver -w >/dev/null 2>&1 || true
  for pid in "${servers[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap finish EXIT

# start_server NAME COMMAND...: starts an X server on a free display and sets $display
# once the server accepts clients.
start_server() {
  local name=$1
  shift
  mkfifo "$work/$name.fifo"
  "$@" -nolisten tcp -noreset -displayfd 3 3>"$work/$name.fifo" </dev/null >"$work/$name.log" 2>&1 &
  servers+=($!)
  if ! read -r -t 30 display <"$work/$name.fifo"; then
    echo "screen-session: $name did not start:" >&2
    cat "$work/$name.log" >&2
    exit 1
  fi
}

if [[ $monitors == 1 ]]; then
  start_server xvfb Xvfb -screen 0 1280x800x24
else
  start_server xvfb Xvfb -screen 0 2560x800x24
  DISPLAY=":$display" start_server xephyr Xephyr +xinerama -screen 1280x800 -screen 1280x800 -no-host-grab
fi

DISPLAY=":$display" xcompmgr </dev/null >"$work/xcompmgr.log" 2>&1 &
servers+=($!)

set +e
DISPLAY=":$display" wine "$@"
rc=$?
set -e
exit $rc
