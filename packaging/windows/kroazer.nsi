# SPDX-License-Identifier: GPL-3.0-or-later
; kroazer's installer for Windows, made by scripts/package-windows for each
; build:
;   makensis -DVERSION=1.0 -DBUILD=win64 -DSTAGE=<folder> -DOUTFILE=<file> kroazer.nsi
; STAGE holds the files to install and files.nsh, which names them: its
; macros installFiles, removeFiles and shortcuts.
Unicode true
!if "${BUILD}" == "win64"
  Target amd64-unicode
  !define PROGRAM_FILES "$PROGRAMFILES64"
!else
  Target x86-unicode
  !define PROGRAM_FILES "$PROGRAMFILES"
!endif
!include "${STAGE}/files.nsh"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\kroazer"

Name "kroazer ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "${PROGRAM_FILES}\kroazer"
RequestExecutionLevel admin
SetCompressor /SOLID lzma

Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles
UninstallText "This removes kroazer, and the word list's cache that it keeps for you in %LOCALAPPDATA%\kroazer (a new start makes it again). Your own words, in %APPDATA%\kroazer\words.txt, stay."

Section "kroazer"
  SetShellVarContext all
  SetOutPath "$INSTDIR"
  !insertmacro installFiles
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateDirectory "$SMPROGRAMS\kroazer"
  !insertmacro shortcuts
  CreateShortcut "$SMPROGRAMS\kroazer\Uninstall kroazer.lnk" "$INSTDIR\uninstall.exe"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "kroazer ${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
  SetShellVarContext all
  ; Only the files it installed: anything else in the folder stays.
  !insertmacro removeFiles
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  Delete "$SMPROGRAMS\kroazer\*.lnk"
  RMDir "$SMPROGRAMS\kroazer"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"

  ; The word list's cache of the user who uninstalls, with its stamp and
  ; any unfinished copy (words.cache.*), and its folder when nothing else
  ; is left there. The user's own words lie elsewhere (%APPDATA%) and stay.
  SetShellVarContext current
  IfFileExists "$LOCALAPPDATA\kroazer\words.cache*" 0 noCache
    DetailPrint "Removing the word list's cache: $LOCALAPPDATA\kroazer\words.cache"
    Delete "$LOCALAPPDATA\kroazer\words.cache*"
  noCache:
  RMDir "$LOCALAPPDATA\kroazer"
SectionEnd
