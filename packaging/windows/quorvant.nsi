; The Windows installer: the folder the build installed (FILES), for the user alone (no
; administrator, in the user's programs folder, the user's keys) or for all users (Program Files,
; the machine's keys), with a Start menu entry, a desktop shortcut if chosen, an entry in
; Add/Remove Programs with its size and page, and "Open with" for .bmp and .png files.
; makensis -DVERSION=0.2.1 -DFILES=folder -DFILE_LIST=list.nsh -DOUTFILE=setup.exe
;          -DICON=quorvant.ico -DLICENSE=COPYING quorvant.nsi
; FILE_LIST holds a Delete line for every file and an RMDir line for every folder of FILES
; (deepest first), so the uninstaller removes what was installed and nothing else.
; Silently: setup.exe /S installs for the user; /AllUsers for all users (as an administrator);
; /DesktopShortcut adds the desktop shortcut.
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
!insertmacro Given LICENSE
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Quorvant"
!define OPEN_WITH "Software\Classes\Applications\quorvant.exe"
!define PAGE "https://github.com/quorvant/quorvant"

; For the user alone unless told otherwise: on the page, or /AllUsers on the command line.
!define MULTIUSER_EXECUTIONLEVEL Highest
!define MULTIUSER_MUI
!define MULTIUSER_INSTALLMODE_COMMANDLINE
!define MULTIUSER_INSTALLMODE_DEFAULT_CURRENTUSER
!define MULTIUSER_INSTALLMODE_INSTDIR "Quorvant"
!define MULTIUSER_USE_PROGRAMFILES64
!define MULTIUSER_INSTALLMODE_INSTDIR_REGISTRY_KEY "Software\Quorvant"
!define MULTIUSER_INSTALLMODE_INSTDIR_REGISTRY_VALUENAME "InstallDir"
!define MULTIUSER_INSTALLMODE_DEFAULT_REGISTRY_KEY "Software\Quorvant"
!define MULTIUSER_INSTALLMODE_DEFAULT_REGISTRY_VALUENAME "InstallDir"
!include MultiUser.nsh
!include MUI2.nsh
!include FileFunc.nsh
!include LogicLib.nsh

Name "Quorvant ${VERSION}"
OutFile "${OUTFILE}"
VIProductVersion "${VERSION}.0"
VIAddVersionKey "ProductName" "Quorvant"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "FileDescription" "Quorvant installer"
VIAddVersionKey "LegalCopyright" "The Quorvant crew, GNU GPL 3 or later"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!define MUI_WELCOMEPAGE_TEXT "This installs Quorvant ${VERSION}, which assembles 96 x 72 tiles into tilesets, rips tilesets into numbered tiles and views them, with quorvant-tool for the command line.$\r$\n$\r$\nIt can be installed for you alone, with no administrator, or for everyone on this computer.$\r$\n$\r$\nClick Next to continue."
!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_LICENSE "${LICENSE}"
!insertmacro MULTIUSER_PAGE_INSTALLMODE
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_RUN "$INSTDIR\quorvant.exe"
!define MUI_FINISHPAGE_RUN_TEXT "Start Quorvant"
!define MUI_FINISHPAGE_SHOWREADME "$INSTDIR\readMe.txt"
!define MUI_FINISHPAGE_SHOWREADME_TEXT "Show the notes"
!define MUI_FINISHPAGE_SHOWREADME_NOTCHECKED
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

Function .onInit
  !insertmacro MULTIUSER_INIT
  ; The desktop shortcut is asked for on the page, or with /DesktopShortcut when silent.
  ${GetParameters} $R0
  ClearErrors
  ${GetOptions} $R0 "/DesktopShortcut" $R1
  ${IfNot} ${Errors}
    SectionSetFlags 1 ${SF_SELECTED}
  ${EndIf}
FunctionEnd

Function un.onInit
  !insertmacro MULTIUSER_UNINIT
FunctionEnd

Section "Quorvant (required)"
  SectionIn RO
  SetRegView 64
  SetOutPath "$INSTDIR"
  File /r "${FILES}\*.*"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  ; The shell context (the user's or all users') is the install mode's: $SMPROGRAMS, $DESKTOP
  ; and SHCTX follow it.
  CreateShortcut "$SMPROGRAMS\Quorvant.lnk" "$INSTDIR\quorvant.exe"
  WriteRegStr SHCTX "Software\Quorvant" "InstallDir" "$INSTDIR"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayName" "Quorvant"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "Publisher" "The Quorvant crew"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\quorvant.exe"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "URLInfoAbout" "${PAGE}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "HelpLink" "${PAGE}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "UninstallString" \
    '"$INSTDIR\uninstall.exe" /$MultiUser.InstallMode'
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "QuietUninstallString" \
    '"$INSTDIR\uninstall.exe" /S /$MultiUser.InstallMode'
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoRepair" 1
  ; Add/Remove Programs shows the size of the folder, in KB.
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  IntFmt $0 "0x%08X" $0
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "EstimatedSize" "$0"
  ; "Open with" Quorvant for bitmaps and PNG pictures.
  WriteRegStr SHCTX "${OPEN_WITH}" "FriendlyAppName" "Quorvant"
  WriteRegStr SHCTX "${OPEN_WITH}\shell\open\command" "" '"$INSTDIR\quorvant.exe" "%1"'
  WriteRegStr SHCTX "${OPEN_WITH}\SupportedTypes" ".bmp" ""
  WriteRegStr SHCTX "${OPEN_WITH}\SupportedTypes" ".png" ""
  WriteRegStr SHCTX "Software\Classes\.bmp\OpenWithList\quorvant.exe" "" ""
  WriteRegStr SHCTX "Software\Classes\.png\OpenWithList\quorvant.exe" "" ""
SectionEnd

Section /o "Desktop shortcut"
  CreateShortcut "$DESKTOP\Quorvant.lnk" "$INSTDIR\quorvant.exe"
SectionEnd

Section "Uninstall"
  SetRegView 64
  !include "${FILE_LIST}"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  Delete "$SMPROGRAMS\Quorvant.lnk"
  Delete "$DESKTOP\Quorvant.lnk"
  DeleteRegKey SHCTX "Software\Classes\.bmp\OpenWithList\quorvant.exe"
  DeleteRegKey SHCTX "Software\Classes\.png\OpenWithList\quorvant.exe"
  DeleteRegKey SHCTX "${OPEN_WITH}"
  DeleteRegKey SHCTX "${UNINSTALL_KEY}"
  DeleteRegKey SHCTX "Software\Quorvant"
SectionEnd
