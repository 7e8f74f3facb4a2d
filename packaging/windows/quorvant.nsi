; The Windows installer: the folder the build installed (FILES), into Program Files\Quorvant,
; with a Start menu entry, an entry in Add/Remove Programs and "Open with" for .bmp files.
; makensis -DVERSION=0.2.1 -DFILES=folder -DFILE_LIST=list.nsh -DOUTFILE=setup.exe
;          -DICON=quorvant.ico quorvant.nsi
; FILE_LIST holds a Delete line for every file and an RMDir line for every folder of FILES
; (deepest first), so the uninstaller removes what was installed and nothing else.
Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma

!macro Given NAME
  !ifndef ${NAME}
    !error "${NAME} is given on the command line: -D${NAME}=..."
  !endif
!macroend
!insertmacro Given VERSION
!insertmacro Given FILES
!insertmacro Given FILE_LIST
!insertmacro Given OUTFILE
!insertmacro Given ICON
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Quorvant"
!define OPEN_WITH "Software\Classes\Applications\quorvant.exe"

Name "Quorvant ${VERSION}"
Icon "${ICON}"
UninstallIcon "${ICON}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\Quorvant"
InstallDirRegKey HKLM "Software\Quorvant" "InstallDir"
RequestExecutionLevel admin
VIProductVersion "${VERSION}.0"
VIAddVersionKey "ProductName" "Quorvant"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "FileDescription" "Quorvant installer"
VIAddVersionKey "LegalCopyright" "Quorvant"

Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

Section "Quorvant"
  SetRegView 64
  SetShellVarContext all
  SetOutPath "$INSTDIR"
  File /r "${FILES}\*.*"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateShortcut "$SMPROGRAMS\Quorvant.lnk" "$INSTDIR\quorvant.exe"
  WriteRegStr HKLM "Software\Quorvant" "InstallDir" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "Quorvant"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "Quorvant"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\quorvant.exe"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
  ; "Open with" Quorvant for bitmaps.
  WriteRegStr HKLM "${OPEN_WITH}" "FriendlyAppName" "Quorvant"
  WriteRegStr HKLM "${OPEN_WITH}\shell\open\command" "" '"$INSTDIR\quorvant.exe" "%1"'
  WriteRegStr HKLM "${OPEN_WITH}\SupportedTypes" ".bmp" ""
  WriteRegStr HKLM "Software\Classes\.bmp\OpenWithList\quorvant.exe" "" ""
SectionEnd

Section "Uninstall"
  SetRegView 64
  SetShellVarContext all
  !include "${FILE_LIST}"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  Delete "$SMPROGRAMS\Quorvant.lnk"
  DeleteRegKey HKLM "Software\Classes\.bmp\OpenWithList\quorvant.exe"
  DeleteRegKey HKLM "${OPEN_WITH}"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
  DeleteRegKey HKLM "Software\Quorvant"
SectionEnd
