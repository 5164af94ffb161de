; The Windows installer of icdconvert, built on Linux with NSIS (makensis) by
; make-packages.sh from the tree `cmake --install` lays out. It installs for
; all users into Program Files when run with administrator rights, otherwise
; for the current user (without administrator rights) into the user's
; Programs folder; /AllUsers or /CurrentUser on its command line choose.
; Defines: VERSION, STAGE (the install tree), OUTFILE, FILES (the generated
; lists of files), ICON (the program's icon), SIZE_KB (the installed files'
; size), WINDOW (when the window program is part of the build).
; A 64-bit installer for the 64-bit programs: it runs wherever they do (also
; under a 64-bit-only wine) and sees the 64-bit registry and Program Files.
Target amd64-unicode
SetCompressor /SOLID lzma

!define APP "icdconvert"
!define TITLE "ICD-O-2 to ICD-O-3 File Conversion"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${APP}"
!define FILE_TYPE "icdconvert.settings"

!define MULTIUSER_EXECUTIONLEVEL Highest
!define MULTIUSER_MUI
!define MULTIUSER_INSTALLMODE_COMMANDLINE
!define MULTIUSER_INSTALLMODE_INSTDIR "${APP}"
!define MULTIUSER_USE_PROGRAMFILES64
!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!include MultiUser.nsh
!include MUI2.nsh

Name "${TITLE}"
OutFile "${OUTFILE}"
BrandingText "${APP} ${VERSION}"
VIProductVersion "${VERSION}.0"
VIAddVersionKey "ProductName" "${APP}"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "FileDescription" "${TITLE} installer"
VIAddVersionKey "LegalCopyright" "MIT licence"

!insertmacro MUI_PAGE_LICENSE "${STAGE}/LICENSE"
!insertmacro MULTIUSER_PAGE_INSTALLMODE
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

; MULTIUSER_INIT sets the folder of the chosen install mode; a folder given
; with /D= on the command line (a silent install) is kept.
Function .onInit
  StrCpy $0 $INSTDIR
  !insertmacro MULTIUSER_INIT
  StrCmp $0 "" +2
  StrCpy $INSTDIR $0
FunctionEnd

Function un.onInit
  !insertmacro MULTIUSER_UNINIT
FunctionEnd

Section "icdconvert"
  !include "${FILES}.install.nsh"
  WriteUninstaller "$INSTDIR\Uninstall.exe"

  ; Programs and Features; SHCTX is HKLM for all users, HKCU for one.
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayName" "${TITLE}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "Publisher" "icdconvert developers"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\icdconvert.exe,0"
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "EstimatedSize" ${SIZE_KB}
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe" /$MultiUser.InstallMode'
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S /$MultiUser.InstallMode'
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoRepair" 1

!ifdef WINDOW
  ; The Start-menu entry and the .cvt file type, both opening the window.
  ; The entry starts in the documents folder (the user's own, or the one all
  ; users share for an install for all), where relative names in a settings
  ; file and the files a run writes belong: never in the install folder, which
  ; a user may not write.
  SetOutPath "$DOCUMENTS"
  CreateShortCut "$SMPROGRAMS\${TITLE}.lnk" "$INSTDIR\icdconvert-window.exe"
  SetOutPath "$INSTDIR"
  WriteRegStr SHCTX "Software\Classes\.cvt" "" "${FILE_TYPE}"
  WriteRegStr SHCTX "Software\Classes\${FILE_TYPE}" "" "ICD-O conversion settings"
  WriteRegStr SHCTX "Software\Classes\${FILE_TYPE}\DefaultIcon" "" "$INSTDIR\icdconvert-window.exe,0"
  WriteRegStr SHCTX "Software\Classes\${FILE_TYPE}\shell\open\command" "" '"$INSTDIR\icdconvert-window.exe" "%1"'
  System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'  ; file types changed
!endif
SectionEnd

Section "Uninstall"
  !include "${FILES}.uninstall.nsh"
  Delete "$INSTDIR\Uninstall.exe"
  RMDir "$INSTDIR"
  ; Files that were not installed keep the folder (a run's output written
  ; there by an older Start-menu entry): the user is asked, and a silent
  ; uninstall keeps them.
  IfFileExists "$INSTDIR\*.*" 0 +3
  MessageBox MB_YESNO|MB_ICONQUESTION "The folder $INSTDIR still holds files that were not installed.$\r$\nRemove the folder with these files?" /SD IDNO IDNO +2
  RMDir /r "$INSTDIR"
  Delete "$SMPROGRAMS\${TITLE}.lnk"
  ; The file type only while it is still ours.
  ReadRegStr $0 SHCTX "Software\Classes\.cvt" ""
  StrCmp $0 "${FILE_TYPE}" 0 +2
  DeleteRegKey SHCTX "Software\Classes\.cvt"
  DeleteRegKey SHCTX "Software\Classes\${FILE_TYPE}"
  DeleteRegKey SHCTX "${UNINSTALL_KEY}"
  System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'
SectionEnd
