#!/usr/bin/env bash
# Runs a Windows program under Wine and exits with its exit code; used as
# CMAKE_CROSSCOMPILING_EMULATOR for the Windows tests.
#
#   scripts/wine-run.sh PROGRAM.exe [ARGS...]
#
# PX_WINEPREFIX    Wine prefix (default: $HOME/.cache/pointcraft/wineprefix);
#                  created on first use
# PX_WINE_DISPLAY  unset: headless, null graphics driver
#                  xvfb:  X11 driver on a fresh Xvfb screen, in the prefix
#                         $PX_WINEPREFIX-x11
set -euo pipefail

if [[ $# -lt 1 ]]; then
  echo "usage: $0 PROGRAM.exe [ARGS...]" >&2
  exit 2
fi

prefix="${PX_WINEPREFIX:-$HOME/.cache/pointcraft/wineprefix}"
case "${PX_WINE_DISPLAY:-}" in
  "") display=null ;;
  xvfb) display=xvfb; prefix="$prefix-x11" ;;
  *) echo "wine-run: PX_WINE_DISPLAY must be unset or xvfb" >&2; exit 2 ;;
esac

export WINEPREFIX="$prefix" WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY

ready="$prefix/.pointcraft-ready"

# Commands are chained with && because errexit does not apply inside "|| ...".
make_prefix() {
  rm -rf "$prefix" &&
    wineboot -i && wineserver -w &&
    if [[ $display == null ]]; then
      wine reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f && wineserver -w
    fi &&
    touch "$ready"
}

if [[ ! -f $ready ]]; then
  mkdir -p "$(dirname "$prefix")"
  (
    flock 9
    if [[ ! -f $ready ]]; then
      if [[ -d $prefix && -n "$(ls -A "$prefix")" && ! -e $prefix/dosdevices ]]; then
        echo "wine-run: $prefix exists and is not a Wine prefix; not touching it" >&2
        exit 1
      fi
      echo "wine-run: creating Wine prefix $prefix" >&2
      if ! make_prefix >"$prefix.log" 2>&1 9>&-; then
        echo "wine-run: creating $prefix failed:" >&2
        cat "$prefix.log" >&2
        exit 1
      fi
    fi
  ) 9>"$prefix.lock"
fi

if [[ $display == xvfb ]]; then
  exec xvfb-run -a -s "-screen 0 1280x800x24" wine "$@"
fi
exec wine "$@"
