; The Windows installer of Gazonne, made by scripts/build-windows.sh:
;   makensis -DDOSSIER=<folder of Gazonne.scr, IMAGES\, SONS\> -DSORTIE=<installer.exe> -DVERSION=<x.y>
;            -DICONE=<Gazonne.ico> Gazonne.nsi
;
; Its pages (MUI2, in English or French as the user's display language says, English for any
; other): for whom (MultiUser.nsh: "for anyone using this computer" or "just for me"; the page
; shows only to an administrator, a user without rights installs for themselves without being
; asked for one), the folder (the one an earlier installation of that kind used), the files, the end.
;
; For all users: Gazonne.scr and its data in "Program Files\Gazonne", a copy of Gazonne.scr in
; System32 where the Screen Saver Settings list it, the data folder under
; HKLM\SOFTWARE\Tessival\Gazonne "Path"; each user's options in their own AppData\Local\Gazonne.
; For the current user only: everything in "%LOCALAPPDATA%\Programs\Gazonne" (options included),
; the data folder under HKCU\Software\Tessival\Gazonne "Path", and Gazonne.scr made the user's
; screen saver (HKCU\Control Panel\Desktop "SCRNSAVE.EXE", which the settings honour).
; Both: a Start-menu folder "Gazonne" (the configuration, the uninstaller) and one entry in
; "Apps and features".
;
; Installed again: over the same kind of installation it updates it in place (same folder
; offered, options kept); into another folder it moves it; over the other kind it replaces it
; (for all users over the user's own copy, or, by an administrator, for one user over the
; installation for all), keeping the user's options: one entry in "Apps and features" always.
; The pages say which before anything changes. A user without rights over an installation for
; all users is told that it is there and the installer ends (code 5).
;
; Switches: /S silent, /D=<folder> (last) another folder, /AllUsers or /CurrentUser to choose.
; The uninstaller (Desinstaller.exe, /S silent) removes every file and value the installation
; and the program made.
Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
ManifestDPIAware true
ManifestSupportedOS all

!ifndef VERSION
!define VERSION "0.1"
!endif
!define CLE_GAZONNE "Software\Tessival\Gazonne"
!define CLE_TESSIVAL "Software\Tessival"
!define CLE_DESINSTALLATION "Software\Microsoft\Windows\CurrentVersion\Uninstall\Gazonne"
!define CLE_BUREAU "Control Panel\Desktop"
!define DESINSTALLATEUR "Desinstaller.exe"

Name "Gazonne"
OutFile "${SORTIE}"
BrandingText "Gazonne ${VERSION}"
ShowInstDetails show
ShowUninstDetails show

; The user's kind of installation: MultiUser.nsh with its page, the switches, and the folder
; and the kind of the installation already there offered first.
!define MULTIUSER_EXECUTIONLEVEL Highest
!define MULTIUSER_MUI
!define MULTIUSER_INSTALLMODE_COMMANDLINE
!define MULTIUSER_USE_PROGRAMFILES64
!define MULTIUSER_INSTALLMODE_INSTDIR "Gazonne"
!define MULTIUSER_INSTALLMODE_INSTDIR_REGISTRY_KEY "${CLE_DESINSTALLATION}"
!define MULTIUSER_INSTALLMODE_INSTDIR_REGISTRY_VALUENAME "InstallLocation"
!define MULTIUSER_INSTALLMODE_DEFAULT_REGISTRY_KEY "${CLE_DESINSTALLATION}"
!define MULTIUSER_INSTALLMODE_DEFAULT_REGISTRY_VALUENAME "InstallLocation"
!define MULTIUSER_INSTALLMODE_FUNCTION ModeChoisi
!define MULTIUSER_INIT_TEXT_ALLUSERSNOTPOSSIBLE "$(TexteTousSansDroits)"
!define MULTIUSER_INIT_FUNCTIONQUIT QuitteSansDroits
!define MULTIUSER_NOUNINSTALL
!include MultiUser.nsh
!include MUI2.nsh
!include LogicLib.nsh
!include FileFunc.nsh

!define MUI_ICON "${ICONE}"
!define MUI_UNICON "${ICONE}"
!define MUI_ABORTWARNING

Var PourTous           ; 1: for all users, 0: for the current user
Var Economiseur        ; the Gazonne.scr the system starts
Var AncienTous         ; the folder of the installation for all users already there, "" when none
Var AncienUtilisateur  ; the same for the current user's own installation
Var AncienDossier      ; the one of the chosen kind
Var DossierDemande     ; /D= on the command line
Var TexteDossier       ; the folder page's text

!insertmacro MULTIUSER_PAGE_INSTALLMODE
!define MUI_PAGE_CUSTOMFUNCTION_PRE PageDossierAvant
!define MUI_PAGE_CUSTOMFUNCTION_LEAVE PageDossierApres
!define MUI_DIRECTORYPAGE_TEXT_TOP "$TexteDossier"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

; The first language is the one for every display language but these.
!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "French"

LangString RaccourciConfigurer ${LANG_ENGLISH} "Configure Gazonne"
LangString RaccourciConfigurer ${LANG_FRENCH} "Configurer Gazonne"
LangString RaccourciDesinstaller ${LANG_ENGLISH} "Uninstall Gazonne"
LangString RaccourciDesinstaller ${LANG_FRENCH} "Désinstaller Gazonne"
LangString TexteTousSansDroits ${LANG_ENGLISH} "Installing for all users needs administrator rights."
LangString TexteTousSansDroits ${LANG_FRENCH} "L'installation pour tous les utilisateurs demande les droits d'administrateur."
LangString TexteMiseAJour ${LANG_ENGLISH} "Gazonne is already installed in this folder: it will be updated there, and your options are kept. To move it, choose another folder."
LangString TexteMiseAJour ${LANG_FRENCH} "Gazonne est déjà installé dans ce dossier : il y sera mis à jour, et vos options sont gardées. Pour le déplacer, choisissez un autre dossier."
LangString TexteDeplace ${LANG_ENGLISH} "Gazonne is installed in $AncienDossier. It will be moved to $INSTDIR: the first folder is removed, your options are kept."
LangString TexteDeplace ${LANG_FRENCH} "Gazonne est installé dans $AncienDossier. Il sera déplacé dans $INSTDIR : le premier dossier est retiré, vos options sont gardées."
LangString TexteRemplaceUtilisateur ${LANG_ENGLISH} "Gazonne is installed for you alone in $AncienUtilisateur. Installing it for all users replaces that copy: it is removed, your options are kept."
LangString TexteRemplaceUtilisateur ${LANG_FRENCH} "Gazonne est installé pour vous seul dans $AncienUtilisateur. L'installer pour tous les utilisateurs remplace cette copie : elle est retirée, vos options sont gardées."
LangString TexteRemplaceTous ${LANG_ENGLISH} "Gazonne is installed for all users in $AncienTous. Installing it for you alone removes it for every user of this computer; your options are kept."
LangString TexteRemplaceTous ${LANG_FRENCH} "Gazonne est installé pour tous les utilisateurs dans $AncienTous. L'installer pour vous seul le retire pour tous les utilisateurs de cet ordinateur ; vos options sont gardées."
LangString TexteDejaPourTous ${LANG_ENGLISH} "Gazonne is already installed for all users of this computer, in $AncienTous: choose it in the Screen Saver Settings. Only an administrator can change that installation."
LangString TexteDejaPourTous ${LANG_FRENCH} "Gazonne est déjà installé pour tous les utilisateurs de cet ordinateur, dans $AncienTous : choisissez-le dans les paramètres de l'écran de veille. Seul un administrateur peut modifier cette installation."
LangString TexteDesinstallationSansDroits ${LANG_ENGLISH} "Gazonne is installed for all users: uninstalling it needs administrator rights."
LangString TexteDesinstallationSansDroits ${LANG_FRENCH} "Gazonne est installé pour tous les utilisateurs : le désinstaller demande les droits d'administrateur."

VIProductVersion "${VERSION}.0.0"
VIFileVersion "${VERSION}.0.0"
VIAddVersionKey /LANG=${LANG_ENGLISH} "ProductName" "Gazonne"
VIAddVersionKey /LANG=${LANG_ENGLISH} "CompanyName" "Tessival"
VIAddVersionKey /LANG=${LANG_ENGLISH} "LegalCopyright" "Tessival"
VIAddVersionKey /LANG=${LANG_ENGLISH} "FileDescription" "Gazonne setup"
VIAddVersionKey /LANG=${LANG_ENGLISH} "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_FRENCH} "ProductName" "Gazonne"
VIAddVersionKey /LANG=${LANG_FRENCH} "CompanyName" "Tessival"
VIAddVersionKey /LANG=${LANG_FRENCH} "LegalCopyright" "Tessival"
VIAddVersionKey /LANG=${LANG_FRENCH} "FileDescription" "Installation de Gazonne"
VIAddVersionKey /LANG=${LANG_FRENCH} "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_FRENCH} "ProductVersion" "${VERSION}"

; Every file the installation and the program can have left in a folder, and the folder when
; nothing else is in it, and the one above it then (made for the installation: "Programs" for
; one user, a folder of /D=). The options (Gazonne.ini) are the caller's to keep or to remove.
!macro RetireFichiers DOSSIER
  Delete "${DOSSIER}\Gazonne.scr"
  RMDir /r "${DOSSIER}\IMAGES"
  RMDir /r "${DOSSIER}\SONS"
  ; The replay file, temporary files left by a crash, the write test's file.
  Delete "${DOSSIER}\Ralenti.txt"
  Delete "${DOSSIER}\*.tmp"
  Delete "${DOSSIER}\Gazonne.ini.gazonne-*"
  Delete "${DOSSIER}\Ralenti.txt.gazonne-*"
  Delete "${DOSSIER}\.gazonne-essai-*"
  Delete "${DOSSIER}\${DESINSTALLATEUR}"
  ; A file just deleted may stay a moment while another program (a virus scanner, an indexer)
  ; still has it open: the empty folder is tried again for a few seconds, then left to the
  ; next restart.
  StrCpy $R3 0
  ${Do}
    RMDir "${DOSSIER}"
    ${IfNot} ${FileExists} "${DOSSIER}\*.*"
      ${Break}
    ${EndIf}
    IntOp $R3 $R3 + 1
    ${If} $R3 >= 20
      RMDir /REBOOTOK "${DOSSIER}"
      ${Break}
    ${EndIf}
    Sleep 250
  ${Loop}
  ${GetParent} "${DOSSIER}" $R2
  RMDir "$R2"
!macroend

; The Start-menu folder of the current shell context, under either language's names.
!macro RetireMenu
  Delete "$SMPROGRAMS\Gazonne\Configure Gazonne.lnk"
  Delete "$SMPROGRAMS\Gazonne\Uninstall Gazonne.lnk"
  Delete "$SMPROGRAMS\Gazonne\Configurer Gazonne.lnk"
  Delete "$SMPROGRAMS\Gazonne\Désinstaller Gazonne.lnk"
  RMDir "$SMPROGRAMS\Gazonne"
!macroend

; The program's registry values under ROOT (HKLM or HKCU) and the "Apps and features" entry.
!macro RetireCles ROOT
  DeleteRegValue ${ROOT} "${CLE_GAZONNE}" "Path"
  DeleteRegKey /ifempty ${ROOT} "${CLE_GAZONNE}"
  DeleteRegKey /ifempty ${ROOT} "${CLE_TESSIVAL}"
  DeleteRegKey ${ROOT} "${CLE_DESINSTALLATION}"
!macroend

; The user's screen saver when it names FICHIER (long or short name): set to REMPLACANT, or
; removed when REMPLACANT is "". Before FICHIER is deleted (its short name is read from it).
!macro RenommeEcranUtilisateur FICHIER REMPLACANT
  GetFullPathName /SHORT $R1 "${FICHIER}"
  ReadRegStr $R0 HKCU "${CLE_BUREAU}" "SCRNSAVE.EXE"
  ${If} $R0 != ""
    ${If} $R0 == "${FICHIER}"
    ${OrIf} $R0 == $R1
      ${If} "${REMPLACANT}" == ""
        DeleteRegValue HKCU "${CLE_BUREAU}" "SCRNSAVE.EXE"
      ${Else}
        WriteRegStr HKCU "${CLE_BUREAU}" "SCRNSAVE.EXE" "${REMPLACANT}"
      ${EndIf}
    ${EndIf}
  ${EndIf}
!macroend

; What the program's self-installation ("/R", or an older version run from its folder) left in
; the Windows folder: the copy and system.ini's [boot] SCRNSAVE.EXE naming it.
!macro RetireCopieWindows
  !insertmacro RenommeEcranUtilisateur "$WINDIR\Gazonne.scr" ""
  ReadINIStr $R0 "$WINDIR\system.ini" "boot" "SCRNSAVE.EXE"
  ${If} $R0 == "$WINDIR\Gazonne.scr"
    DeleteINIStr "$WINDIR\system.ini" "boot" "SCRNSAVE.EXE"
    FlushINI "$WINDIR\system.ini"
  ${EndIf}
  Delete "$WINDIR\Gazonne.scr"
!macroend

; The options file SOURCE moved into the folder DOSSIER when that folder has none.
!macro GardeOptions SOURCE DOSSIER
  ${If} ${FileExists} "${SOURCE}"
    ${IfNot} ${FileExists} "${DOSSIER}\Gazonne.ini"
      CreateDirectory "${DOSSIER}"
      Rename "${SOURCE}" "${DOSSIER}\Gazonne.ini"
    ${EndIf}
    Delete "${SOURCE}"
  ${EndIf}
!macroend

Function QuitteSansDroits
  SetErrorLevel 5
  Quit
FunctionEnd

Function .onInit
  ; /D= is read before: MultiUser.nsh sets its own folder.
  StrCpy $DossierDemande $INSTDIR
  SetShellVarContext all
  ReadRegStr $AncienTous HKLM "${CLE_DESINSTALLATION}" "InstallLocation"
  ReadRegStr $AncienUtilisateur HKCU "${CLE_DESINSTALLATION}" "InstallLocation"
  ; /AllUsers without rights: said (not asked: /S stays silent) and code 5.
  UserInfo::GetAccountType
  Pop $0
  ${GetParameters} $1
  ClearErrors
  ${GetOptions} $1 "/AllUsers" $2
  ${IfNot} ${Errors}
  ${AndIf} $0 != "Admin"
  ${AndIf} $0 != "Power"
    MessageBox MB_OK|MB_ICONSTOP "$(TexteTousSansDroits)" /SD IDOK
    SetErrorLevel 5
    Quit
  ${EndIf}
  !insertmacro MULTIUSER_INIT
  ${If} $DossierDemande != ""
    StrCpy $INSTDIR $DossierDemande
  ${EndIf}
  ; Without rights over an installation for all users: it is there already, nothing to do.
  ${If} $PourTous == 0
  ${AndIf} $AncienTous != ""
  ${AndIf} $MultiUser.Privileges != "Admin"
  ${AndIf} $MultiUser.Privileges != "Power"
    MessageBox MB_OK|MB_ICONINFORMATION "$(TexteDejaPourTous)" /SD IDOK
    SetErrorLevel 5
    Quit
  ${EndIf}
FunctionEnd

; The folder page: the earlier folder of this kind offered, and said to be updated in place.
Function PageDossierAvant
  ${If} $DossierDemande == ""
  ${AndIf} $AncienDossier != ""
    StrCpy $INSTDIR $AncienDossier
  ${EndIf}
  ${If} $AncienDossier != ""
    StrCpy $TexteDossier "$(TexteMiseAJour)"
  ${Else}
    StrCpy $TexteDossier "$(^DirText)"
  ${EndIf}
FunctionEnd

; Before anything changes, what the installation will do to an earlier one; Cancel stays here.
Function PageDossierApres
  StrCpy $0 ""
  ${If} $PourTous == 1
  ${AndIf} $AncienUtilisateur != ""
    StrCpy $0 "$(TexteRemplaceUtilisateur)"
  ${ElseIf} $PourTous == 0
  ${AndIf} $AncienTous != ""
    StrCpy $0 "$(TexteRemplaceTous)"
  ${ElseIf} $AncienDossier != ""
  ${AndIf} $AncienDossier != $INSTDIR
    StrCpy $0 "$(TexteDeplace)"
  ${EndIf}
  ${If} $0 != ""
    MessageBox MB_OKCANCEL|MB_ICONINFORMATION "$0" /SD IDOK IDOK +2
    Abort
  ${EndIf}
FunctionEnd

; An earlier installation of the other kind, or of this kind in another folder, taken away
; (files, Start menu, keys), its options moved to where this installation reads them.
Function RetireAncienne
  ${If} $PourTous == 1
    ; Options for all users are each user's, in AppData\Local\Gazonne.
    SetShellVarContext current
    StrCpy $R9 "$LOCALAPPDATA\Gazonne"
    ${If} $AncienUtilisateur != ""
      !insertmacro GardeOptions "$AncienUtilisateur\Gazonne.ini" "$R9"
      !insertmacro RenommeEcranUtilisateur "$AncienUtilisateur\Gazonne.scr" "$SYSDIR\Gazonne.scr"
      !insertmacro RetireFichiers "$AncienUtilisateur"
      !insertmacro RetireMenu
      !insertmacro RetireCles HKCU
    ${EndIf}
    ${If} $AncienTous != ""
    ${AndIf} $AncienTous != $INSTDIR
      !insertmacro GardeOptions "$AncienTous\Gazonne.ini" "$R9"
      !insertmacro RetireFichiers "$AncienTous"
    ${EndIf}
    ; Options an earlier version wrote beside the data (a run allowed to write there).
    !insertmacro GardeOptions "$INSTDIR\Gazonne.ini" "$R9"
    SetShellVarContext all
  ${Else}
    ${If} $AncienTous != ""
      SetShellVarContext current
      !insertmacro GardeOptions "$LOCALAPPDATA\Gazonne\Gazonne.ini" "$INSTDIR"
      RMDir /r "$LOCALAPPDATA\Gazonne"
      !insertmacro GardeOptions "$AncienTous\Gazonne.ini" "$INSTDIR"
      !insertmacro RenommeEcranUtilisateur "$SYSDIR\Gazonne.scr" ""
      Delete "$SYSDIR\Gazonne.scr"
      !insertmacro RetireCopieWindows
      !insertmacro RetireFichiers "$AncienTous"
      SetShellVarContext all
      !insertmacro RetireMenu
      !insertmacro RetireCles HKLM
      SetShellVarContext current
    ${EndIf}
    ${If} $AncienUtilisateur != ""
    ${AndIf} $AncienUtilisateur != $INSTDIR
      !insertmacro GardeOptions "$AncienUtilisateur\Gazonne.ini" "$INSTDIR"
      !insertmacro RetireFichiers "$AncienUtilisateur"
    ${EndIf}
  ${EndIf}
FunctionEnd

Section "Gazonne" SecGazonne
  SectionIn RO
  AddSize 170  ; the uninstaller, written by WriteUninstaller
  Call RetireAncienne
  SetOutPath "$INSTDIR"
  File "${DOSSIER}/Gazonne.scr"
  SetOutPath "$INSTDIR\IMAGES"
  File "${DOSSIER}/IMAGES/*.*"
  SetOutPath "$INSTDIR\SONS"
  File "${DOSSIER}/SONS/*.*"
  SetOutPath "$INSTDIR"
  WriteUninstaller "$INSTDIR\${DESINSTALLATEUR}"

  ; The data folder, with its backslash as the program records it.
  WriteRegStr SHCTX "${CLE_GAZONNE}" "Path" "$INSTDIR\"
  ${If} $PourTous == 0
    ; The settings list only System32's savers: this one is made the current one by name.
    StrCpy $Economiseur "$INSTDIR\Gazonne.scr"
    GetFullPathName /SHORT $0 "$Economiseur"
    ${If} $0 == ""
      StrCpy $0 "$Economiseur"
    ${EndIf}
    WriteRegStr HKCU "${CLE_BUREAU}" "SCRNSAVE.EXE" "$0"
  ${Else}
    StrCpy $Economiseur "$SYSDIR\Gazonne.scr"
  ${EndIf}

  ; The shortcuts in the installer's language (the other language's, from an earlier one, go).
  !insertmacro RetireMenu
  CreateDirectory "$SMPROGRAMS\Gazonne"
  CreateShortcut "$SMPROGRAMS\Gazonne\$(RaccourciConfigurer).lnk" "$INSTDIR\Gazonne.scr" "/c" "$INSTDIR\Gazonne.scr" 0
  CreateShortcut "$SMPROGRAMS\Gazonne\$(RaccourciDesinstaller).lnk" "$INSTDIR\${DESINSTALLATEUR}"

  WriteRegStr SHCTX "${CLE_DESINSTALLATION}" "DisplayName" "Gazonne"
  WriteRegStr SHCTX "${CLE_DESINSTALLATION}" "DisplayVersion" "${VERSION}"
  WriteRegStr SHCTX "${CLE_DESINSTALLATION}" "Publisher" "Tessival"
  WriteRegStr SHCTX "${CLE_DESINSTALLATION}" "DisplayIcon" "$INSTDIR\Gazonne.scr"
  WriteRegStr SHCTX "${CLE_DESINSTALLATION}" "InstallLocation" "$INSTDIR"
  WriteRegStr SHCTX "${CLE_DESINSTALLATION}" "UninstallString" '"$INSTDIR\${DESINSTALLATEUR}"'
  WriteRegStr SHCTX "${CLE_DESINSTALLATION}" "QuietUninstallString" '"$INSTDIR\${DESINSTALLATEUR}" /S'
  WriteRegDWORD SHCTX "${CLE_DESINSTALLATION}" "NoModify" 1
  WriteRegDWORD SHCTX "${CLE_DESINSTALLATION}" "NoRepair" 1
SectionEnd

; For all users only (ModeChoisi selects it): the copy the Screen Saver Settings list, the
; data found through "Path".
Section "-System32" SecSysteme
  SetOutPath "$SYSDIR"
  File "${DOSSIER}/Gazonne.scr"
  SetOutPath "$INSTDIR"
SectionEnd

; The size "Apps and features" shows: the installed files, and the System32 copy.
Section "-Taille"
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  ${If} $PourTous == 1
    ${GetSize} "$SYSDIR" "/M=Gazonne.scr /S=0K /G=0" $3 $1 $2
    IntOp $0 $0 + $3
  ${EndIf}
  WriteRegDWORD SHCTX "${CLE_DESINSTALLATION}" "EstimatedSize" $0
SectionEnd

; Called by MultiUser.nsh whenever the kind is set: the shell folders, the System32 copy's
; section (so that the space required is the chosen kind's) and the earlier folder of that kind.
Function ModeChoisi
  ${If} $MultiUser.InstallMode == "AllUsers"
    StrCpy $PourTous 1
    SectionSetFlags ${SecSysteme} ${SF_SELECTED}
    StrCpy $AncienDossier $AncienTous
  ${Else}
    StrCpy $PourTous 0
    SectionSetFlags ${SecSysteme} 0
    StrCpy $AncienDossier $AncienUtilisateur
  ${EndIf}
FunctionEnd

Function un.onInit
  ; The kind of the installation that left this uninstaller: a per-user one recorded its folder under HKCU.
  UserInfo::GetAccountType
  Pop $1
  StrCpy $PourTous 1
  ReadRegStr $0 HKCU "${CLE_DESINSTALLATION}" "InstallLocation"
  ${If} $0 == $INSTDIR
    StrCpy $PourTous 0
  ${EndIf}
  ${If} $PourTous == 1
  ${AndIf} $1 != "Admin"
  ${AndIf} $1 != "Power"
    MessageBox MB_OK|MB_ICONSTOP "$(TexteDesinstallationSansDroits)" /SD IDOK
    SetErrorLevel 5
    Quit
  ${EndIf}
FunctionEnd

Section "Uninstall"
  ; The user's choice of one of our copies goes with it.
  !insertmacro RenommeEcranUtilisateur "$INSTDIR\Gazonne.scr" ""
  !insertmacro RetireCopieWindows
  ${If} $PourTous == 1
    !insertmacro RenommeEcranUtilisateur "$SYSDIR\Gazonne.scr" ""
    Delete "$SYSDIR\Gazonne.scr"
  ${EndIf}
  Delete "$INSTDIR\Gazonne.ini"
  !insertmacro RetireFichiers "$INSTDIR"
  ; Where the program keeps the options of an installation for all users, or of a folder it
  ; may not write: the current user's (other users' stay, with their options).
  SetShellVarContext current
  RMDir /r "$LOCALAPPDATA\Gazonne"
  ; A data folder the program recorded for this user ("/R" without rights) naming this one.
  ReadRegStr $0 HKCU "${CLE_GAZONNE}" "Path"
  ${If} $0 == "$INSTDIR\"
    DeleteRegValue HKCU "${CLE_GAZONNE}" "Path"
    DeleteRegKey /ifempty HKCU "${CLE_GAZONNE}"
    DeleteRegKey /ifempty HKCU "${CLE_TESSIVAL}"
  ${EndIf}
  ${If} $PourTous == 1
    SetShellVarContext all
    !insertmacro RetireMenu
    !insertmacro RetireCles HKLM
  ${Else}
    !insertmacro RetireMenu
    !insertmacro RetireCles HKCU
  ${EndIf}
  ; The program opens the machine's key to read it, which creates it empty where it may:
  ; gone too when nothing is in it.
  ClearErrors
  EnumRegValue $0 HKLM "${CLE_GAZONNE}" 0
  ${If} $0 == ""
    DeleteRegKey /ifempty HKLM "${CLE_GAZONNE}"
    DeleteRegKey /ifempty HKLM "${CLE_TESSIVAL}"
  ${EndIf}
SectionEnd
