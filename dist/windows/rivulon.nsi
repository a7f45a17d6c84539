; The Windows setup program (Debian's nsis, makensis): installs Rivulon into Program Files with a
; Start-menu entry and an uninstaller. The layout is the installed one the game recognises, the
; program in bin\ and its data in share\rivulon\, so the installed game writes only into
; %APPDATA%\Rivulon. scripts/package.sh passes VERSION, SRCDIR (the unpacked zip) and OUTFILE.
; A 64-bit setup program for the 64-bit game (it needs no 32-bit Windows layer).
Target amd64-unicode
SetCompressor /SOLID lzma

Name "Rivulon ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\Rivulon"
InstallDirRegKey HKLM "Software\Rivulon" "InstallDir"
RequestExecutionLevel admin
LicenseData "${SRCDIR}\LICENSE.txt"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Rivulon"

Page license
Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

Function .onInit
  SetRegView 64
FunctionEnd

Section "Rivulon"
  SetShellVarContext all
  SetOutPath "$INSTDIR\bin"
  File "${SRCDIR}\Rivulon.exe"
  SetOutPath "$INSTDIR\share\rivulon"
  File "${SRCDIR}\Rivulon.wad"
  SetOutPath "$INSTDIR\share\rivulon\level"
  File "${SRCDIR}\level\*.dat"
  SetOutPath "$INSTDIR"
  File "${SRCDIR}\README.txt"
  File "${SRCDIR}\LICENSE.txt"

  CreateShortCut "$SMPROGRAMS\Rivulon.lnk" "$INSTDIR\bin\Rivulon.exe" "" "$INSTDIR\bin\Rivulon.exe" 0
  WriteUninstaller "$INSTDIR\Uninstall.exe"
  WriteRegStr HKLM "Software\Rivulon" "InstallDir" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "Rivulon"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "the Rivulon developers"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\bin\Rivulon.exe"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Function un.onInit
  SetRegView 64
FunctionEnd

; Removes what the setup installed; the player's own files in %APPDATA%\Rivulon stay.
Section "Uninstall"
  SetShellVarContext all
  Delete "$SMPROGRAMS\Rivulon.lnk"
  Delete "$INSTDIR\bin\Rivulon.exe"
  RMDir "$INSTDIR\bin"
  Delete "$INSTDIR\share\rivulon\level\*.dat"
  RMDir "$INSTDIR\share\rivulon\level"
  Delete "$INSTDIR\share\rivulon\Rivulon.wad"
  RMDir "$INSTDIR\share\rivulon"
  RMDir "$INSTDIR\share"
  Delete "$INSTDIR\README.txt"
  Delete "$INSTDIR\LICENSE.txt"
  Delete "$INSTDIR\Uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
  DeleteRegKey HKLM "Software\Rivulon"
SectionEnd
