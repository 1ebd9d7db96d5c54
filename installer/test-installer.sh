#!/usr/bin/env bash
# Installs and uninstalls Pointcraft silently under Wine and checks what each leaves:
# the files, the Start-menu shortcut, the autostart with "/hide", the uninstall entry,
# and the user's settings, kept unless the uninstaller is asked to remove them.
#
#   installer/test-installer.sh SETUP.exe PACKAGES_FOLDER
#
# Runs in a Wine prefix of its own (PX_INSTALLER_PREFIX, default
# $HOME/.cache/pointcraft/wineprefix-installer), made on first use.
set -euo pipefail

setup=$1
packages=$2
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
export PX_WINEPREFIX="${PX_INSTALLER_PREFIX:-$HOME/.cache/pointcraft/wineprefix-installer}"
unset PX_WINE_DISPLAY

wine_run() { bash "$root/scripts/wine-run.sh" "$@"; }
fail() {
  echo "installer test: $*" >&2
  exit 1
}

run_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Run'
uninstall_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Pointcraft'
settings_key='HKCU\Software\Tavora Mouse Setting'
has_key() { wine_run reg query "$@" >/dev/null 2>&1; }

wine_run cmd /c exit 0  # makes the prefix on first use
user_dir=$(find "$PX_WINEPREFIX/drive_c/users" -mindepth 1 -maxdepth 1 -type d ! -name Public | head -n 1)
user=$(basename "$user_dir")
installed="$user_dir/AppData/Local/Programs/Pointcraft"
installed_windows="C:\\users\\$user\\AppData\\Local\\Programs\\Pointcraft"
shortcut="$user_dir/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Pointcraft/Pointcraft.lnk"
settings="$user_dir/Documents/Tavora Mouse Setting"
files=(Pointcraft.exe PXLIB.dll function.pkg model.pkg skin.pkg language.json uninstall.exe)

# The uninstaller, waiting for its end ("_?=" keeps it from copying itself to the
# temporary folder); it leaves itself and the folder, which go here.
uninstall() {
  wine_run "$installed/uninstall.exe" /S "$@" "_?=$installed_windows"
  rm -f "$installed/uninstall.exe"
  rmdir "$installed"
}

install() {
  wine_run "$setup" /S
  for file in "${files[@]}"; do
    [[ -f $installed/$file ]] || fail "$file was not installed"
  done
  for package in function model skin; do
    cmp -s "$installed/$package.pkg" "$packages/$package.pkg" || fail "$package.pkg differs from the build's"
  done
  [[ -f $shortcut ]] || fail "no Start-menu shortcut"
  wine_run reg query "$run_key" /v Pointcraft | tr -d '\r' | grep -qF "\"$installed_windows\\Pointcraft.exe\" /hide" ||
    fail "no autostart with /hide"
  wine_run reg query "$uninstall_key" /v UninstallString | grep -qF 'uninstall.exe' || fail "no uninstall entry"
}

check_removed() {
  for file in "${files[@]}"; do
    [[ ! -e $installed/$file ]] || fail "$file was left behind"
  done
  [[ ! -e $installed ]] || fail "the program folder was left behind"
  [[ ! -e $shortcut ]] || fail "the shortcut was left behind"
  ! wine_run reg query "$run_key" /v Pointcraft >/dev/null 2>&1 || fail "the autostart was left behind"
  ! has_key "$uninstall_key" || fail "the uninstall entry was left behind"
}

# A run that stopped half-way leaves nothing for this one.
if [[ -f $installed/uninstall.exe ]]; then uninstall /REMOVESETTINGS; fi
rm -rf "$installed" "$settings"

install
mkdir -p "$settings"
printf '{"setting_ver":"2","trigger_setting":[]}' >"$settings/buttonSetting.json"
wine_run reg add "$settings_key" /v AppGUID /d '{f4db833b-1b37-495b-a87a-593b2308e08d}' /f >/dev/null
install  # over an installed copy
uninstall
check_removed
[[ $(cat "$settings/buttonSetting.json") == '{"setting_ver":"2","trigger_setting":[]}' ]] ||
  fail "the settings were not kept"
has_key "$settings_key" || fail "the settings key was not kept"
echo "installed, uninstalled, settings kept"

install
uninstall /REMOVESETTINGS
check_removed
[[ ! -e $settings ]] || fail "the settings were kept though their removal was asked for"
! has_key "$settings_key" || fail "the settings key was kept though its removal was asked for"
echo "installed, uninstalled with the settings"
