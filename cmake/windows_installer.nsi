; The Windows installer, built by scripts/package-windows with Debian's NSIS:
; the programs and their papers for the current user (no administrator
; needed), a Start-menu entry with the game's icon that keeps the saves in
; %APPDATA%\Poker, and an uninstaller that leaves those saves alone. Neither
; works while the game is running (its window is found by its class): they ask
; for it to be closed first. The last page offers to start the game.
; Defined on the command line: VERSION, STAGE (the files), ICON, OUTFILE.
; A 64-bit installer for the 64-bit programs (it also runs where Windows has
; no 32-bit layer, as under a 64-bit-only Wine).
Target amd64-unicode
SetCompressor /SOLID lzma
!include "MUI2.nsh"

Name "Poker ${VERSION}"
OutFile "${OUTFILE}"
RequestExecutionLevel user
InstallDir "$LOCALAPPDATA\Programs\Poker"
InstallDirRegKey HKCU "Software\Poker" "InstallDir"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Poker"
!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"

!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_LICENSE "${STAGE}\LICENSE.txt"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
; Started as the Start-menu entry starts it, so its saves go to %APPDATA%\Poker.
!define MUI_FINISHPAGE_RUN "$INSTDIR\poker.exe"
!define MUI_FINISHPAGE_RUN_PARAMETERS "--saves"
!define MUI_FINISHPAGE_RUN_TEXT "Start Poker now"
!define MUI_FINISHPAGE_SHOWREADME "$INSTDIR\README.txt"
!define MUI_FINISHPAGE_SHOWREADME_TEXT "Show the README (keys, where the saves go)"
!define MUI_FINISHPAGE_SHOWREADME_NOTCHECKED
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=${LANG_ENGLISH} "ProductName" "Poker"
VIAddVersionKey /LANG=${LANG_ENGLISH} "FileDescription" "Poker ${VERSION} installer"
VIAddVersionKey /LANG=${LANG_ENGLISH} "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "LegalCopyright" "Copyright (c) 2026 The Poker crew"

; A running game holds poker.exe open and would keep its old window: the
; player is asked to close it (Retry) or to leave (Cancel, status 2). Silent,
; the answer is Cancel.
!macro REFUSE_WHILE_RUNNING PREFIX
Function ${PREFIX}refuse_while_running
  again:
    FindWindow $0 "PokerWindow"
    StrCmp $0 0 done
    MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION \
      "Poker is running. Close the game, then choose Retry." /SD IDCANCEL IDRETRY again
    SetErrorLevel 2
    Quit
  done:
FunctionEnd
!macroend
!insertmacro REFUSE_WHILE_RUNNING ""
!insertmacro REFUSE_WHILE_RUNNING "un."

Function .onInit
  Call refuse_while_running
FunctionEnd

Function un.onInit
  Call un.refuse_while_running
FunctionEnd

Section "Poker"
  SetOutPath "$INSTDIR"
  File "${STAGE}\poker.exe"
  File "${STAGE}\poker-headless.exe"
  File "${STAGE}\README.txt"
  File "${STAGE}\LICENSE.txt"
  File "${STAGE}\NOTICE.txt"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  ; The shortcut keeps the games in %APPDATA%\Poker, not in the program's folder.
  CreateShortcut "$SMPROGRAMS\Poker.lnk" "$INSTDIR\poker.exe" "--saves" "$INSTDIR\poker.exe" 0
  CreateShortcut "$SMPROGRAMS\Poker with speech.lnk" "$INSTDIR\poker.exe" "--saves --speak" "$INSTDIR\poker.exe" 0
  WriteRegStr HKCU "Software\Poker" "InstallDir" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "Poker"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "The Poker crew"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\poker.exe"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

; Only what the installer put there: the saved games in %APPDATA%\Poker (and
; any the player keeps elsewhere) stay.
Section "Uninstall"
  Delete "$SMPROGRAMS\Poker.lnk"
  Delete "$SMPROGRAMS\Poker with speech.lnk"
  Delete "$INSTDIR\poker.exe"
  Delete "$INSTDIR\poker-headless.exe"
  Delete "$INSTDIR\README.txt"
  Delete "$INSTDIR\LICENSE.txt"
  Delete "$INSTDIR\NOTICE.txt"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
  DeleteRegKey HKCU "Software\Poker"
SectionEnd
