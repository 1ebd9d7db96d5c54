#!/usr/bin/env bash
# Shows every on-screen window of the library under Wine on a virtual screen with a
# compositor, and writes them into one labelled PNG sheet.
#
#   scripts/gallery.sh FILE.png
#
# Builds the windows preset's window_gallery (configure the preset first) and runs it
# through wine-run.sh on a screen1 session, in the prefix $PX_WINEPREFIX-gallery-x11
# (PX_WINEPREFIX as there).
set -euo pipefail

if [[ $# -ne 1 ]]; then
  echo "usage: $0 FILE.png" >&2
  exit 2
fi
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
output="$(realpath -m "$1")"
mkdir -p "$(dirname "$output")"

(cd "$root" && cmake --build --preset windows --target window_gallery >/dev/null)
# The gallery runs in a Wine prefix of its own and starts the settings program there
# without its settings, so that every sheet shows the same first screens.
export PX_WINEPREFIX="${PX_WINEPREFIX:-$HOME/.cache/pointcraft/wineprefix}-gallery"
for documents in "$PX_WINEPREFIX"-x11/drive_c/users/*/Documents; do
  if [[ -d $documents && ! -L $documents ]]; then
    rm -rf "$documents/Tavora Mouse Setting"
  fi
done
# The program writes into its working folder (a Wine path of the same folder).
cd "$(dirname "$output")"
PX_WINE_DISPLAY=screen1 "$root/scripts/wine-run.sh" "$root/build/windows/bin/window_gallery.exe" "$(basename "$output")"
