; The Pointcraft installer: a per-user install, no administrator rights.
;
;   makensis -DPX_OUTPUT=FILE -DPX_LIBRARY=PXLIB.dll -DPX_PACKAGES=FOLDER -DPX_LANGUAGE=language.json
;            -DPX_PROGRAM=Pointcraft.exe pointcraft.nsi
;
; PX_PROGRAM is installed as Pointcraft.exe, started at logon with "/hide" and reached
; from the Start menu. The library, the packages and the language document go beside it.
; The uninstaller closes a running Pointcraft first and leaves the user's settings (the
; "Tavora Mouse Setting" folder in Documents and its registry key) unless asked:
; "uninstall.exe /S /REMOVESETTINGS", or yes to its question when run with a window.
Target amd64-unicode
Unicode true
SetCompressor /SOLID lzma
RequestExecutionLevel user

!include "FileFunc.nsh"

!define PRODUCT "Pointcraft"
!define PROGRAM "Pointcraft.exe"
!define RUN_KEY "Software\Microsoft\Windows\CurrentVersion\Run"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Pointcraft"
!define SETTINGS_FOLDER "Tavora Mouse Setting"
!define SETTINGS_KEY "Software\Tavora Mouse Setting"

Name "${PRODUCT}"
OutFile "${PX_OUTPUT}"
InstallDir "$LOCALAPPDATA\Programs\${PRODUCT}"
ShowInstDetails nevershow
ShowUninstDetails nevershow

Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

Function .onInit
  SetShellVarContext current
FunctionEnd

Function un.onInit
  SetShellVarContext current
FunctionEnd

; Asks a running Pointcraft to end (its "/close" waits for it) before its files change.
!macro CloseRunningProgram
  IfFileExists "$INSTDIR\${PROGRAM}" 0 +2
    ExecWait '"$INSTDIR\${PROGRAM}" /close'
!macroend

Section "Pointcraft"
  !insertmacro CloseRunningProgram
  SetOutPath "$INSTDIR"
  File "/oname=PXLIB.dll" "${PX_LIBRARY}"
  File "/oname=function.pkg" "${PX_PACKAGES}/function.pkg"
  File "/oname=model.pkg" "${PX_PACKAGES}/model.pkg"
  File "/oname=skin.pkg" "${PX_PACKAGES}/skin.pkg"
  File "/oname=language.json" "${PX_LANGUAGE}"
  File "/oname=${PROGRAM}" "${PX_PROGRAM}"
  CreateDirectory "$SMPROGRAMS\${PRODUCT}"
  CreateShortcut "$SMPROGRAMS\${PRODUCT}\${PRODUCT}.lnk" "$INSTDIR\${PROGRAM}" "" "$INSTDIR\${PROGRAM}" 0
  WriteRegStr HKCU "${RUN_KEY}" "${PRODUCT}" '"$INSTDIR\${PROGRAM}" /hide'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\${PROGRAM},0"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
  !insertmacro CloseRunningProgram
  Delete "$INSTDIR\${PROGRAM}"
  Delete "$INSTDIR\PXLIB.dll"
  Delete "$INSTDIR\function.pkg"
  Delete "$INSTDIR\model.pkg"
  Delete "$INSTDIR\skin.pkg"
  Delete "$INSTDIR\language.json"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  Delete "$SMPROGRAMS\${PRODUCT}\${PRODUCT}.lnk"
  RMDir "$SMPROGRAMS\${PRODUCT}"
  DeleteRegValue HKCU "${RUN_KEY}" "${PRODUCT}"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"

  ${GetParameters} $0
  ClearErrors
  ${GetOptions} $0 "/REMOVESETTINGS" $1
  IfErrors 0 remove_settings
  IfSilent keep_settings
  MessageBox MB_YESNO|MB_ICONQUESTION|MB_DEFBUTTON2 "Also remove your Pointcraft settings (button assignments, ring choices)?" IDYES remove_settings
  Goto keep_settings
remove_settings:
  RMDir /r "$DOCUMENTS\${SETTINGS_FOLDER}"
  DeleteRegKey HKCU "${SETTINGS_KEY}"
keep_settings:
SectionEnd
