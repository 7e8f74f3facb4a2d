; The Windows installer: the folder the build installed (FILES), for the user alone (no
; administrator, in the user's programs folder, the user's keys) or for all users (Program Files,
; the machine's keys), with a Start menu entry, a desktop shortcut if chosen, an entry in
; Add/Remove Programs with its size and page, and "Open with" for .bmp and .png files.
; makensis -DVERSION=0.2.1 -DFILES=folder -DFILE_LIST=list.nsh -DOUTFILE=setup.exe
;          -DICON=quorvant.ico -DPICTURE=welcome.bmp -DLICENSE=COPYING quorvant.nsi
; FILE_LIST holds a Delete line for every file and an RMDir line for every folder of FILES
; (deepest first), so the uninstaller removes what was installed and nothing else. PICTURE is the
; 164 x 314 bitmap of the welcome and finish pages.
; Silently: setup.exe /S installs for the user; /AllUsers for all users (asking for an
; administrator when it is not run as one); /DesktopShortcut adds the desktop shortcut.
Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
; The user's own install needs no administrator, so the setup asks for none: only the choice of
; all users starts it again as an administrator (StartAsAdministrator).
RequestExecutionLevel user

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
!insertmacro Given PICTURE
!insertmacro Given LICENSE
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Quorvant"
!define OPEN_WITH "Software\Classes\Applications\quorvant.exe"
!define PAGE "https://github.com/quorvant/quorvant"

!include MUI2.nsh
!include FileFunc.nsh
!include LogicLib.nsh
!include nsDialogs.nsh
!include Sections.nsh

Name "Quorvant ${VERSION}"
OutFile "${OUTFILE}"
BrandingText "Quorvant ${VERSION}"
UninstallCaption "Remove Quorvant ${VERSION}"
VIProductVersion "${VERSION}.0"
VIAddVersionKey "ProductName" "Quorvant"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "FileVersion" "${VERSION}"
; The uninstaller is written from the installer and carries the same version resource.
VIAddVersionKey "FileDescription" "Quorvant installer and uninstaller"
VIAddVersionKey "LegalCopyright" "The Quorvant crew, GNU GPL 3 or later"

; CurrentUser or AllUsers.
Var Mode
; 1 in the installer that StartAsAdministrator started: its first pages were seen already.
Var Elevated
; The folder /D= named, if any.
Var GivenFolder
Var ModePageCurrentUser

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_WELCOMEFINISHPAGE_BITMAP "${PICTURE}"
!define MUI_ABORTWARNING
!define MUI_WELCOMEPAGE_TEXT "This installs Quorvant ${VERSION}, which assembles 96 x 72 tiles into tilesets, rips tilesets into numbered tiles and views them, with quorvant-tool for the command line.$\r$\n$\r$\nIt can be installed for you alone, with no administrator, or for everyone on this computer.$\r$\n$\r$\nClick Next to continue."
!define MUI_PAGE_CUSTOMFUNCTION_PRE SkipWhenElevated
!insertmacro MUI_PAGE_WELCOME
!define MUI_PAGE_CUSTOMFUNCTION_PRE SkipWhenElevated
!insertmacro MUI_PAGE_LICENSE "${LICENSE}"
Page custom ModePage ModePageLeave
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_RUN
!define MUI_FINISHPAGE_RUN_TEXT "Start Quorvant"
!define MUI_FINISHPAGE_RUN_FUNCTION StartQuorvant
!define MUI_FINISHPAGE_SHOWREADME
!define MUI_FINISHPAGE_SHOWREADME_TEXT "Show the notes"
!define MUI_FINISHPAGE_SHOWREADME_FUNCTION ShowNotes
!define MUI_FINISHPAGE_SHOWREADME_NOTCHECKED
!insertmacro MUI_PAGE_FINISH
!define MUI_UNCONFIRMPAGE_TEXT_TOP "This removes Quorvant ${VERSION} from $INSTDIR with its Start menu entry, its desktop shortcut and its entries in the registry. The tilesets and tiles you made stay."
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

Section "Quorvant (required)" SectionProgram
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
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe" /$Mode'
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "QuietUninstallString" \
    '"$INSTDIR\uninstall.exe" /S /$Mode'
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

Section /o "Desktop shortcut" SectionDesktop
  CreateShortcut "$DESKTOP\Quorvant.lnk" "$INSTDIR\quorvant.exe"
SectionEnd

!insertmacro MUI_FUNCTION_DESCRIPTION_BEGIN
  !insertmacro MUI_DESCRIPTION_TEXT ${SectionProgram} "Quorvant and quorvant-tool with their notes and the Qt libraries they need, a Start menu entry, an entry in Add/Remove Programs and $\"Open with$\" for .bmp and .png files."
  !insertmacro MUI_DESCRIPTION_TEXT ${SectionDesktop} "A shortcut to Quorvant on the desktop."
!insertmacro MUI_FUNCTION_DESCRIPTION_END

; Administrator PREFIX: $0 is 1 when this process has an administrator's rights (elevated), else 0.
!macro Administrator PREFIX
  Function ${PREFIX}Administrator
    System::Call 'shell32::IsUserAnAdmin()i.r0'
    ${If} $0 <> 0
      StrCpy $0 1
    ${EndIf}
  FunctionEnd
!macroend
!insertmacro Administrator ""
!insertmacro Administrator "un."

; Takes the mode in $Mode: the shell context ($SMPROGRAMS, $DESKTOP, SHCTX) and, unless /D= named
; one, the folder: where this mode installed before, or the mode's own programs folder.
Function UseMode
  SetRegView 64
  ${If} $Mode == AllUsers
    SetShellVarContext all
    ReadRegStr $R0 HKLM "Software\Quorvant" "InstallDir"
    ${If} $R0 == ""
      StrCpy $R0 "$PROGRAMFILES64\Quorvant"
    ${EndIf}
  ${Else}
    SetShellVarContext current
    ReadRegStr $R0 HKCU "Software\Quorvant" "InstallDir"
    ${If} $R0 == ""
      GetKnownFolderPath $R0 {5CD7AEE2-2219-4A67-B85D-6C9CE15660CB} ; FOLDERID_UserProgramFiles
      ${If} $R0 == ""
        StrCpy $R0 "$LOCALAPPDATA\Programs"
      ${EndIf}
      StrCpy $R0 "$R0\Quorvant"
    ${EndIf}
  ${EndIf}
  ${If} $GivenFolder == ""
    StrCpy $INSTDIR $R0
  ${EndIf}
FunctionEnd

; Starts this installer again as an administrator for all users, with the options it was given,
; and waits for it to end. The error flag is set when it could not be started (the prompt was
; refused).
Function StartAsAdministrator
  StrCpy $R9 "/AllUsers /Elevated"
  ${If} ${Silent}
    StrCpy $R9 "/S $R9"
  ${EndIf}
  ${If} ${SectionIsSelected} ${SectionDesktop}
    StrCpy $R9 "$R9 /DesktopShortcut"
  ${EndIf}
  ${If} $GivenFolder != ""
    StrCpy $R9 "$R9 /D=$GivenFolder"
  ${EndIf}
  ClearErrors
  ExecShellWait "runas" "$EXEPATH" "$R9"
FunctionEnd

Function .onInit
  StrCpy $GivenFolder $INSTDIR
  ${GetParameters} $R1
  ClearErrors
  ${GetOptions} $R1 "/DesktopShortcut" $R2
  ${IfNot} ${Errors}
    !insertmacro SelectSection ${SectionDesktop}
  ${EndIf}
  ClearErrors
  ${GetOptions} $R1 "/Elevated" $R2
  ${IfNot} ${Errors}
    StrCpy $Elevated 1
  ${EndIf}
  ClearErrors
  ${GetOptions} $R1 "/AllUsers" $R2
  ${If} ${Errors}
    StrCpy $Mode CurrentUser
    ; The page offers all users first where only an install for all users is there.
    SetRegView 64
    ReadRegStr $R2 HKCU "Software\Quorvant" "InstallDir"
    ReadRegStr $R3 HKLM "Software\Quorvant" "InstallDir"
    ${If} $R2 == ""
    ${AndIf} $R3 != ""
    ${AndIfNot} ${Silent}
      StrCpy $Mode AllUsers
    ${EndIf}
  ${Else}
    StrCpy $Mode AllUsers
    Call Administrator
    ${If} $0 = 0
      Call StartAsAdministrator
      ${If} ${Errors}
      ${AndIfNot} ${Silent}
        MessageBox MB_OK|MB_ICONSTOP "Installing Quorvant for all users needs an administrator."
      ${EndIf}
      Quit
    ${EndIf}
  ${EndIf}
  Call UseMode
FunctionEnd

Function SkipWhenElevated
  ${If} $Elevated == 1
    Abort
  ${EndIf}
FunctionEnd

; Who Quorvant is for: the user alone, or everyone, which asks for an administrator.
Function ModePage
  ${If} $Elevated == 1
    Abort
  ${EndIf}
  !insertmacro MUI_HEADER_TEXT "Choose Users" "Choose for whom to install Quorvant."
  nsDialogs::Create 1018
  Pop $R0
  ${NSD_CreateLabel} 0 0 100% 24u "Quorvant can be installed for you alone, with no administrator, or for everyone who uses this computer, which needs an administrator's password or consent."
  Pop $R0
  ${NSD_CreateRadioButton} 10u 34u -10u 12u "For me alone (in my own programs folder)"
  Pop $ModePageCurrentUser
  ${NSD_CreateRadioButton} 10u 52u -10u 12u "For everyone who uses this computer (in Program Files)"
  Pop $R1
  ${If} $Mode == AllUsers
    ${NSD_Check} $R1
  ${Else}
    ${NSD_Check} $ModePageCurrentUser
  ${EndIf}
  nsDialogs::Show
FunctionEnd

Function ModePageLeave
  ${NSD_GetState} $ModePageCurrentUser $R0
  ${If} $R0 = ${BST_CHECKED}
    StrCpy $Mode CurrentUser
  ${Else}
    StrCpy $Mode AllUsers
    Call Administrator
    ${If} $0 = 0
      HideWindow
      Call StartAsAdministrator
      ${If} ${Errors}
        BringToFront
        MessageBox MB_OK|MB_ICONEXCLAMATION "Installing for everyone needs an administrator. Choose $\"For me alone$\" to install without one."
        Abort
      ${EndIf}
      Quit
    ${EndIf}
  ${EndIf}
  Call UseMode
FunctionEnd

; Opens FILE ($R9) as the signed-in user, never with the administrator's rights this installer
; may have: an elevated installer hands it to Explorer, which runs it as the desktop's user.
Function OpenAsTheUser
  Call Administrator
  ${If} $0 = 1
    Exec '"$WINDIR\explorer.exe" "$R9"'
  ${Else}
    ExecShell "open" "$R9"
  ${EndIf}
FunctionEnd

Function StartQuorvant
  StrCpy $R9 "$INSTDIR\quorvant.exe"
  Call OpenAsTheUser
FunctionEnd

Function ShowNotes
  StrCpy $R9 "$INSTDIR\readMe.txt"
  Call OpenAsTheUser
FunctionEnd

Function un.onInit
  ; The mode the install had: /AllUsers or /CurrentUser, as its uninstall entry says; else the
  ; one whose key names this folder.
  ${GetParameters} $R1
  StrCpy $Mode CurrentUser
  ClearErrors
  ${GetOptions} $R1 "/AllUsers" $R2
  ${IfNot} ${Errors}
    StrCpy $Mode AllUsers
  ${Else}
    ClearErrors
    ${GetOptions} $R1 "/CurrentUser" $R2
    ${If} ${Errors}
      SetRegView 64
      ReadRegStr $R2 HKLM "Software\Quorvant" "InstallDir"
      ${If} $R2 == $INSTDIR
        StrCpy $Mode AllUsers
      ${EndIf}
    ${EndIf}
  ${EndIf}
  ${If} $Mode == AllUsers
    SetShellVarContext all
    Call un.Administrator
    ${If} $0 = 0
      ; Again as an administrator: the installed uninstaller, as this is its copy in the
      ; temporary folder.
      StrCpy $R9 "/AllUsers"
      ${If} ${Silent}
        StrCpy $R9 "/S $R9"
      ${EndIf}
      ClearErrors
      ExecShellWait "runas" "$INSTDIR\uninstall.exe" "$R9"
      ${If} ${Errors}
      ${AndIfNot} ${Silent}
        MessageBox MB_OK|MB_ICONSTOP "Removing Quorvant for all users needs an administrator."
      ${EndIf}
      Quit
    ${EndIf}
  ${Else}
    SetShellVarContext current
  ${EndIf}
FunctionEnd

Section "Uninstall"
  SetRegView 64
  !include "${FILE_LIST}"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  Delete "$SMPROGRAMS\Quorvant.lnk"
  Delete "$DESKTOP\Quorvant.lnk"
  ; Our entry in each type's Open with list, then the list and the type's key where that leaves
  ; them empty, as the install made them: another program's entry or the type's own values keep
  ; them.
  !macro RemoveOpenWith TYPE
    DeleteRegKey SHCTX "Software\Classes\${TYPE}\OpenWithList\quorvant.exe"
    DeleteRegKey /ifempty SHCTX "Software\Classes\${TYPE}\OpenWithList"
    DeleteRegKey /ifempty SHCTX "Software\Classes\${TYPE}"
  !macroend
  !insertmacro RemoveOpenWith .bmp
  !insertmacro RemoveOpenWith .png
  DeleteRegKey SHCTX "${OPEN_WITH}"
  DeleteRegKey SHCTX "${UNINSTALL_KEY}"
  DeleteRegKey SHCTX "Software\Quorvant"
SectionEnd
