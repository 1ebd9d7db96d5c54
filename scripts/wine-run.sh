#!/usr/bin/env bash
# Runs a Windows program under Wine and exits with its exit code; used as
# CMAKE_CROSSCOMPILING_EMULATOR for the Windows tests.
#
#   scripts/wine-run.sh PROGRAM.exe [ARGS...]
#
# PX_WINEPREFIX    Wine prefix (default: $HOME/.cache/pointcraft/wineprefix);
#                  created on first use
# PX_WINE_DISPLAY  unset: headless, null graphics driver; runs in parallel
#                  xvfb:  X11 driver on a fresh Xvfb screen, in the prefix
#                         $PX_WINEPREFIX-x11; runs one at a time
#                  screen1, screen2: like xvfb, on a screen with a compositor and
#                         one or two monitors (scripts/screen-session.sh); screen2
#                         uses the prefix $PX_WINEPREFIX-x11-xinerama
#                  host:  X11 driver on the caller's own $DISPLAY, in the prefix
#                         $PX_WINEPREFIX-x11
# PX_WINE_SYSTEM_INPUT  set: headless runs wait for each other machine-wide (programs
#                  that inject input and check it through low-level hooks)
set -euo pipefail

if [[ $# -lt 1 ]]; then
  echo "usage: $0 PROGRAM.exe [ARGS...]" >&2
  exit 2
fi

prefix="${PX_WINEPREFIX:-$HOME/.cache/pointcraft/wineprefix}"
case "${PX_WINE_DISPLAY:-}" in
  "") display=null ;;
  xvfb) display=xvfb; prefix="$prefix-x11" ;;
  screen1) display=screen1; prefix="$prefix-x11" ;;
  screen2) display=screen2; prefix="$prefix-x11-xinerama" ;;
  host) display=host; prefix="$prefix-x11"; host_display="${DISPLAY:?PX_WINE_DISPLAY=host needs DISPLAY}" ;;
  *) echo "wine-run: PX_WINE_DISPLAY must be unset, xvfb, screen1, screen2 or host" >&2; exit 2 ;;
esac

export WINEPREFIX="$prefix" WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY

ready="$prefix/.pointcraft-ready"

# Commands are chained with && because errexit does not apply inside "if !".
make_prefix() {
  rm -rf "$prefix" &&
    wineboot -i && wineserver -w &&
    if [[ $display == null ]]; then
      wine reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f && wineserver -w
    fi &&
    if [[ $display == screen2 ]]; then
      wine reg add 'HKCU\Software\Wine\X11 Driver' /v UseXRandR /d N /f && wineserver -w
    fi &&
    keep_user_folders_in_prefix &&
    touch "$ready"
}

# A new prefix links the user's Desktop, Documents and other folders to $HOME. Tests
# write there (snapshots, settings files): make them folders of the prefix instead.
keep_user_folders_in_prefix() {
  local folder
  for folder in "$prefix"/drive_c/users/*/{Desktop,Documents,Downloads,Music,Pictures,Videos,Templates}; do
    if [[ -L $folder ]]; then
      rm "$folder" && mkdir "$folder"
    fi
  done
}

# Parallel runs wait here while the prefix is made or the session started.
mkdir -p "$(dirname "$prefix")"
exec 9>"$prefix.lock"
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

# Windows falls back to a CJK font for Chinese, Japanese and Korean text; a prefix has
# none. Debian's WenQuanYi Micro Hei (scripts/setup.sh) is linked, as Windows links its
# own, to the faces our windows ask for and to the one Wine finds in their place.
cjk_font=/usr/share/fonts/truetype/wqy/wqy-microhei.ttc
cjk_linked="$prefix/.pointcraft-cjk-font"
link_cjk_font() {
  local face
  for face in Tahoma "Segoe UI" Arial "Microsoft Sans Serif" "Liberation Sans"; do
    wine reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontLink\SystemLink' \
      /v "$face" /t REG_MULTI_SZ /d 'wqy-microhei.ttc,WenQuanYi Micro Hei' /f || return 1
  done
  # A screen session must not find a Wine session started here without a display.
  if [[ $display != null ]]; then wineserver -w || return 1; fi
  touch "$cjk_linked"
}
if [[ -f $cjk_font && ! -f $cjk_linked ]] && ! link_cjk_font >>"$prefix.log" 2>&1 9>&-; then
  echo "wine-run: linking the CJK font in $prefix failed (see $prefix.log)" >&2
fi

if [[ $display == screen1 || $display == screen2 ]]; then
  exec bash "$(dirname "${BASH_SOURCE[0]}")/screen-session.sh" "${display#screen}" "$@"
fi

if [[ $display == host ]]; then
  exec 9>&-
  DISPLAY="$host_display" exec wine "$@"
fi

if [[ $display == xvfb ]]; then
  # Each run gets its own Wine session on its own screen: the session's
  # desktop belongs to one X display. The lock stays held (inherited) until
  # the session has ended.
  # shellcheck disable=SC2016
  exec xvfb-run -a -s "-screen 0 1280x800x24" \
    bash -c 'wine "$@"; rc=$?; wineserver -w; exit $rc' wine-run "$@"
fi

# Wine's background processes keep the stdout/stderr of the process that
# started the session open, and ctest waits for those to close. Start the
# session here, detached, and keep it alive for a while between tests.
if ! wineserver -k0 >/dev/null 2>&1; then
  wineserver -p10 </dev/null >/dev/null 2>&1 9>&-
  wine wineboot </dev/null >/dev/null 2>&1 9>&-
fi
exec 9>&-
# Low-level hooks see the input of every program in the prefix, also those that other
# checkouts on this machine run, and Wine skips a hook whose thread does not answer
# within 2 s for all hooks after it. Programs that inject input and watch it
# (PX_WINE_SYSTEM_INPUT set) therefore run one at a time across the machine.
if [[ -n ${PX_WINE_SYSTEM_INPUT:-} ]]; then
  exec flock -o "$prefix.input.lock" wine "$@"
fi
exec wine "$@"
