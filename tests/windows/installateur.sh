# The installer under Wine, sourced by scripts/test-windows.sh (its helpers: win, echec,
# inventaire, valeur_reg, cle_reg; its variables: linux, windows, work, WINEPREFIX), in a
# prefix where nothing of Gazonne is installed yet. Under Wine every user is an administrator.
#  A. The pages walked with the mouse (xdotool) in French: the "for whom" page, "just for me",
#     the folder page's space required for each choice against the size of what is installed,
#     the end. Files, Start menu (French names), keys; the installed copy's "/c".
#  B. Silent, for all users over that: one entry, the user's options moved and still read, the
#     user's screen saver moved to the System32 copy. With an Explorer window "Gazonne" open,
#     the System32 copy's "/s" plays the Linux runner's match and the installed copy's "/c"
#     shows the dialog without copying itself into C:\windows. Then what an older version left
#     there (the copy, system.ini's SCRNSAVE.EXE) and the uninstaller: nothing left.
#  C. Silent, for all users, then for the user over it, then into another folder: one entry
#     each time, the options kept, the first folders gone; uninstalled without a trace.
# The pages' texts come from gazonne-pilote-installateur.exe, which reads the dialogs.

pilote="$windows/tests/windows/gazonne-pilote-installateur.exe"
desinstallation='Software\Microsoft\Windows\CurrentVersion\Uninstall\Gazonne'
installateur="$windows/Gazonne-installation.exe"
local_w="$(wine cmd /c 'echo %LOCALAPPDATA%' | tr -d '\r')"
roaming_w="$(wine cmd /c 'echo %APPDATA%' | tr -d '\r')"
local_u="$(winepath -u "$local_w")"
menu_tous="$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Gazonne"
menu_moi="$(winepath -u "$roaming_w")/Microsoft/Windows/Start Menu/Programs/Gazonne"
tous_w='C:\Program Files\Gazonne'
tous="$WINEPREFIX/drive_c/Program Files/Gazonne"
moi_w="$local_w\\Programs\\Gazonne"
moi="$local_u/Programs/Gazonne"
system32="$WINEPREFIX/drive_c/windows/system32/Gazonne.scr"
ini="$WINEPREFIX/drive_c/windows/system.ini"

# The French locale for the pages (Wine takes the display language from it), made here.
locales="$work/locales"
mkdir -p "$locales"
if ! localedef -i fr_FR -f UTF-8 "$locales/fr_FR.UTF-8" > "$work/localedef.out" 2>&1; then
    echec "installer: localedef cannot make fr_FR.UTF-8 (package locales): $(tail -2 "$work/localedef.out")"
fi

# The texts of the dialogs once one shows TEXT (optionally clicking a button holding BUTTON).
pages() { { wine "$pilote" "$@" 2> /dev/null || true; } | tr -d '\r'; }
# The centre "x y" of the control whose text is TEXT in that output.
centre() {
    awk -v t="$2" '$1 != "fenetre" { x = $2; y = $3; $1 = $2 = $3 = $4 = ""; sub(/^ +/, ""); if ($0 == t) { print x, y; exit } }' <<< "$1"
}
# The texts of the controls of a class.
textes() { awk -v c="$2" '$1 == c { $1 = $2 = $3 = $4 = ""; sub(/^ +/, ""); print }' <<< "$1"; }
# Clicks there with the mouse, as a person.
clique() {
    local xy
    xy="$(centre "$1" "$2")"
    if [ -z "$xy" ]; then
        echec "installer pages: no \"$2\" to click"
        return 0
    fi
    # shellcheck disable=SC2086
    xdotool mousemove $xy click 1
}
# "10.2" from "Space required: 10.2 MB" or "Espace requis : 10.2 Mo".
espace() { sed -n 's/^Static [0-9]* [0-9]* [01] \(Space required\|Espace requis\) *: \([0-9.]*\) .*/\2/p' <<< "$1"; }
# The size in MB of the files under a folder (and of more files).
taille_mo() { find "$@" -type f -printf '%s\n' | awk '{ s += $1 } END { printf "%.2f", s / 1048576 }'; }
# Within 0.1 MB (the page shows one decimal).
proches() { awk -v a="$1" -v b="$2" 'BEGIN { d = a - b; exit !(a != "" && d < 0.1 && d > -0.1) }'; }
# Which of the program's keys exist ("Software\Tessival" may hold other programs' keys before).
cles_gazonne() {
    local cle
    for cle in 'HKLM\Software\Tessival' 'HKCU\Software\Tessival' 'HKLM\Software\Tessival\Gazonne' \
               'HKCU\Software\Tessival\Gazonne' "HKLM\\$desinstallation" "HKCU\\$desinstallation"; do
        if cle_reg "$cle"; then echo "$cle"; fi
    done
}
# The keys after an uninstallation: those before the first installation, no more.
cles_restees() {
    local apres
    apres="$(cles_gazonne)"
    [ "$apres" = "$cles_avant" ] || echec "$1 left the keys: $(comm -13 <(echo "$cles_avant") <(echo "$apres") | tr '\n' ' ')"
}
# The value of KEY in an options file.
option() { tr -d '\r' < "$1" 2> /dev/null | sed -n "s/^$2=//p"; }

if [ ! -f "$installateur" ]; then
    echec "no installer in build-windows/ (is makensis installed?)"
elif ! command -v xdotool > /dev/null || ! command -v import > /dev/null; then
    echec "installer: xdotool and ImageMagick's import are needed to walk the pages (scripts/debian-packages-test.txt)"
else
    timeout 60 wineserver -w || true
    inventaire > "$work/avant-installation.txt"
    cles_avant="$(cles_gazonne)"
    cp "$ini" "$work/system.ini.avant"

    # A. The pages in French, "just for me".
    t=$SECONDS
    LOCPATH="$locales" LC_ALL=fr_FR.UTF-8 wine "$installateur" > "$work/installateur-pages.out" 2>&1 &
    pid_installateur=$!
    p="$(pages "Installer seulement pour moi")"
    grep -q '^fenetre Installation de Gazonne' <<< "$p" || echec "installer pages: not in French: $(head -1 <<< "$p")"
    grep -q ' 1 Installer pour tous les utilisateurs$' <<< "$p" ||
        echec "installer pages: \"for all users\" is not the administrator's first choice"
    # The choice page for the docs: the installer's window, cut from the screen.
    import -window root "$work/ecran-installation.png"
    convert "$work/ecran-installation.png" -trim +repage "$windows/windows-installation-choix.png" 2> /dev/null ||
        cp "$work/ecran-installation.png" "$windows/windows-installation-choix.png"
    # The space required for all users, then for the user alone, then back to it, installed.
    clique "$p" "Suivant >"
    p="$(pages "Espace requis")"
    espace_tous="$(espace "$p")"
    [ "$(textes "$p" Edit)" = "$tous_w" ] || echec "installer pages: for all users the folder offered is '$(textes "$p" Edit)'"
    clique "$p" "< Précédent"
    p="$(pages "Installer seulement pour moi")"
    clique "$p" "Installer seulement pour moi"
    p="$(pages "Installer seulement pour moi")"
    grep -q ' 1 Installer seulement pour moi$' <<< "$p" || echec "installer pages: the click did not choose \"just for me\""
    clique "$p" "Suivant >"
    p="$(pages "Espace requis")"
    espace_moi="$(espace "$p")"
    [ "$(textes "$p" Edit)" = "$moi_w" ] || echec "installer pages: for the user the folder offered is '$(textes "$p" Edit)'"
    clique "$p" "Installer"
    p="$(pages "Fermer")"
    grep -q "Gazonne a été installé" <<< "$p" || echec "installer pages: no end page"
    clique "$p" "Fermer"
    for _ in $(seq 1 150); do kill -0 "$pid_installateur" 2> /dev/null || break; sleep 0.2; done
    if kill -0 "$pid_installateur" 2> /dev/null; then
        echec "installer pages: the installer did not end after its last page"
        kill "$pid_installateur" 2> /dev/null || true
        timeout 60 wineserver -k > /dev/null 2>&1 || true
    fi
    wait "$pid_installateur" || echec "installer pages: the installer ended with a failure"
    timeout 60 wineserver -w || true
    cmp -s "$windows/app/Gazonne.scr" "$moi/Gazonne.scr" || echec "installer (just for me): no Gazonne.scr in $moi_w"
    [ ! -e "$tous" ] && [ ! -e "$system32" ] || echec "installer (just for me): files for all users"
    [ -f "$menu_moi/Configurer Gazonne.lnk" ] && [ -f "$menu_moi/Désinstaller Gazonne.lnk" ] ||
        echec "installer (just for me): no French Start-menu entries in $menu_moi"
    [ "$(valeur_reg 'HKCU\Software\Tessival\Gazonne' Path)" = "$moi_w\\" ] || echec "installer (just for me): HKCU Path"
    [ "$(valeur_reg "HKCU\\$desinstallation" InstallLocation)" = "$moi_w" ] && ! cle_reg "HKLM\\$desinstallation" ||
        echec "installer (just for me): not one entry under HKCU"
    ecran="$(valeur_reg 'HKCU\Control Panel\Desktop' SCRNSAVE.EXE)"
    [ -n "$ecran" ] && cmp -s "$(winepath -u "$ecran")" "$windows/app/Gazonne.scr" ||
        echec "installer (just for me): SCRNSAVE.EXE is '$ecran'"
    taille_moi="$(taille_mo "$moi")"
    proches "$espace_moi" "$taille_moi" ||
        echec "installer: \"just for me\" says $espace_moi MB required, $taille_moi MB installed"
    # The installed copy's "/c": its options in its folder, no copy of itself anywhere else.
    GAZONNE_DIALOGUE=1 timeout 60 wine "$windows/tests/windows/gazonne-pilote-config.exe" "$moi_w\\Gazonne.scr" \
        ok-sans-son > "$work/config-moi.txt" 2>&1 || echec "installed (just for me) /c: $(grep -v '^ok' "$work/config-moi.txt")"
    [ "$(option "$moi/Gazonne.ini" JOUERSON)" = 0 ] || echec "installed (just for me) /c: no JOUERSON=0 in its Gazonne.ini"
    [ ! -e "$WINEPREFIX/drive_c/windows/Gazonne.scr" ] || echec "installed (just for me) /c copied itself into C:\\windows"
    [ "$echecs" -gt 0 ] || echo "test-windows: installer pages in French, \"just for me\" clicked: files, keys, Start menu;" \
                                "space required $espace_moi MB for me ($taille_moi MB installed), $espace_tous MB for all;" \
                                "/c keeps its options there ($((SECONDS - t)) s)"

    # B. For all users over it, silent, in English.
    t=$SECONDS
    LC_ALL=C.UTF-8 timeout 120 wine "$installateur" /S /AllUsers > "$work/installateur-tous.out" 2>&1 ||
        echec "installer (all users over the user's) ended with a failure"
    timeout 60 wineserver -w || true
    cmp -s "$windows/app/Gazonne.scr" "$tous/Gazonne.scr" && cmp -s "$windows/app/Gazonne.scr" "$system32" ||
        echec "installer (all users): no Gazonne.scr in $tous_w and System32"
    [ ! -e "$moi" ] && [ ! -e "$menu_moi" ] || echec "installer (all users): the user's installation is still there"
    ! cle_reg "HKCU\\$desinstallation" && [ "$(valeur_reg "HKLM\\$desinstallation" InstallLocation)" = "$tous_w" ] ||
        echec "installer (all users): not one entry under HKLM"
    [ -z "$(valeur_reg 'HKCU\Software\Tessival\Gazonne' Path)" ] || echec "installer (all users): the user's Path is left"
    [ -f "$menu_tous/Configure Gazonne.lnk" ] && [ -f "$menu_tous/Uninstall Gazonne.lnk" ] ||
        echec "installer (all users): no English Start-menu entries in $menu_tous"
    [ "$(option "$local_u/Gazonne/Gazonne.ini" JOUERSON)" = 0 ] ||
        echec "installer (all users): the user's options were not moved to $local_w\\Gazonne"
    [ "$(valeur_reg 'HKCU\Control Panel\Desktop' SCRNSAVE.EXE)" = 'C:\windows\system32\Gazonne.scr' ] ||
        echec "installer (all users): the user's screen saver is '$(valeur_reg 'HKCU\Control Panel\Desktop' SCRNSAVE.EXE)'"
    taille_tous="$(taille_mo "$tous" "$system32")"
    proches "$espace_tous" "$taille_tous" ||
        echec "installer: \"for all users\" says $espace_tous MB required, $taille_tous MB installed"
    # An Explorer window on the installation folder: captioned "Gazonne", as Explorer names it.
    wine explorer "$tous_w" > "$work/explorer.out" 2>&1 &
    explorateur=""
    for _ in $(seq 1 240); do
        explorateur="$({ xdotool search --onlyvisible --name '^Gazonne$' 2> /dev/null || true; } | head -1)"
        [ -z "$explorateur" ] || break
        sleep 0.25
    done
    [ -n "$explorateur" ] || echec "no Explorer window \"Gazonne\" on $tous_w"
    "$linux/app/gazonne-match" --seed 18 --frames 400 --sound 0 --replay "$work/ralenti-installe.txt" > /dev/null
    if ! GAZONNE_ETAT="$(winepath -w "$work/etat-installe.txt")" GAZONNE_SANS_BOITES=1 GAZONNE_ATTENTES_COURTES=1 \
            timeout 300 wine 'C:\windows\system32\Gazonne.scr' /s --seed 18 --frames 400 > "$work/installe-tous.out" 2>&1; then
        echec "installed (all users) /s beside Explorer's \"Gazonne\" did not end with 0: $(tail -3 "$work/installe-tous.out")"
    fi
    grep -q '^JouerSon=0' <(tr -d '\r' < "$work/etat-installe.txt" 2> /dev/null) ||
        echec "installed (all users) /s: the user's moved options were not read"
    cmp -s "$local_u/Gazonne/Ralenti.txt" "$work/ralenti-installe.txt" ||
        echec "installed (all users) /s beside Explorer's \"Gazonne\": $local_w\\Gazonne\\Ralenti.txt is not the Linux runner's"
    GAZONNE_DIALOGUE=1 timeout 60 wine "$windows/tests/windows/gazonne-pilote-config.exe" "$tous_w\\Gazonne.scr" \
        ok-sans-son > "$work/config-tous.txt" 2>&1 ||
        echec "installed (all users) /c beside Explorer's \"Gazonne\": $(grep -v '^ok' "$work/config-tous.txt")"
    [ ! -e "$WINEPREFIX/drive_c/windows/Gazonne.scr" ] || echec "installed (all users) /c copied itself into C:\\windows"
    cmp -s "$ini" "$work/system.ini.avant" || echec "installed (all users) /c changed system.ini"
    [ -n "$explorateur" ] && ! xdotool search --onlyvisible --name '^Gazonne$' > /dev/null 2>&1 &&
        echec "the Explorer window closed during the runs"
    # What "/R" or an older version run from there left in the Windows folder, for the uninstaller.
    cp "$windows/app/Gazonne.scr" "$WINEPREFIX/drive_c/windows/Gazonne.scr"
    tr -d '\r' < "$work/system.ini.avant" | awk '{ print } tolower($0) == "[boot]" { print "SCRNSAVE.EXE=C:\\windows\\Gazonne.scr" }' |
        sed 's/$/\r/' > "$ini"
    timeout 60 wineserver -k > /dev/null 2>&1 || true
    timeout 120 wine "$tous_w\\Desinstaller.exe" /S > "$work/desinstallateur-tous.out" 2>&1 ||
        echec "uninstaller (all users) ended with a failure"
    for _ in $(seq 1 120); do [ -e "$tous" ] || break; sleep 0.5; done
    timeout 60 wineserver -w || true
    inventaire > "$work/apres-tous.txt"
    diff "$work/avant-installation.txt" "$work/apres-tous.txt" > "$work/reste-tous.txt" ||
        echec "uninstaller (all users) left files behind or took others: $(head -5 "$work/reste-tous.txt" | tr '\n' ' ')"
    cmp -s "$ini" "$work/system.ini.avant" || echec "uninstaller (all users) left system.ini changed"
    cles_restees "uninstaller (all users)"
    [ -z "$(valeur_reg 'HKCU\Control Panel\Desktop' SCRNSAVE.EXE)" ] || echec "uninstaller (all users) left SCRNSAVE.EXE"
    [ "$echecs" -gt 0 ] || echo "test-windows: installer for all users over the user's: one entry, options moved and read;" \
                                "beside Explorer's \"Gazonne\" /s plays the Linux match and /c shows the dialog, nothing" \
                                "copied; space required $espace_tous MB ($taille_tous MB installed); uninstalled without a" \
                                "trace, C:\\windows copy and system.ini too ($((SECONDS - t)) s)"

    # C. For all users, then for the user over it, then into another folder: silent.
    t=$SECONDS
    LC_ALL=C.UTF-8 timeout 120 wine "$installateur" /S > "$work/installateur-c1.out" 2>&1 ||
        echec "installer (all users, again) ended with a failure"
    # Wine's services started meanwhile keep the folder they started in (the installation's) as
    # their current folder until they end, and a folder in use cannot be removed: wait for them.
    timeout 60 wineserver -w || true
    mkdir -p "$local_u/Gazonne"
    printf '[OPTIONS]\r\nJOUERSON=0\r\n' > "$local_u/Gazonne/Gazonne.ini"
    LC_ALL=C.UTF-8 timeout 120 wine "$installateur" /S /CurrentUser > "$work/installateur-c2.out" 2>&1 ||
        echec "installer (the user's over all users') ended with a failure"
    timeout 60 wineserver -w || true
    [ ! -e "$tous" ] && [ ! -e "$system32" ] && [ ! -e "$menu_tous" ] && ! cle_reg "HKLM\\$desinstallation" &&
        [ -z "$(valeur_reg 'HKLM\Software\Tessival\Gazonne' Path)" ] ||
        echec "installer (the user's over all users'): the installation for all users is still there"
    [ "$(valeur_reg "HKCU\\$desinstallation" InstallLocation)" = "$moi_w" ] ||
        echec "installer (the user's over all users'): no entry under HKCU"
    [ "$(option "$moi/Gazonne.ini" JOUERSON)" = 0 ] && [ ! -e "$local_u/Gazonne" ] ||
        echec "installer (the user's over all users'): the options were not moved into $moi_w"
    autre_w='C:\Jeux\Gazonne'
    autre="$WINEPREFIX/drive_c/Jeux/Gazonne"
    LC_ALL=C.UTF-8 timeout 120 wine "$installateur" /S /CurrentUser "/D=$autre_w" > "$work/installateur-c3.out" 2>&1 ||
        echec "installer (the user's, into another folder) ended with a failure"
    timeout 60 wineserver -w || true
    [ ! -e "$moi" ] && cmp -s "$windows/app/Gazonne.scr" "$autre/Gazonne.scr" ||
        echec "installer (another folder): not moved from $moi_w to $autre_w"
    [ "$(valeur_reg "HKCU\\$desinstallation" InstallLocation)" = "$autre_w" ] &&
        [ "$(valeur_reg 'HKCU\Software\Tessival\Gazonne' Path)" = "$autre_w\\" ] ||
        echec "installer (another folder): the entry or Path does not name $autre_w"
    [ "$(option "$autre/Gazonne.ini" JOUERSON)" = 0 ] || echec "installer (another folder): the options were not moved"
    ecran="$(valeur_reg 'HKCU\Control Panel\Desktop' SCRNSAVE.EXE)"
    [ -n "$ecran" ] && cmp -s "$(winepath -u "$ecran")" "$autre/Gazonne.scr" ||
        echec "installer (another folder): SCRNSAVE.EXE is '$ecran'"
    timeout 120 wine "$autre_w\\Desinstaller.exe" /S > "$work/desinstallateur-c.out" 2>&1 ||
        echec "uninstaller (the user's) ended with a failure"
    for _ in $(seq 1 120); do [ -e "$autre" ] || break; sleep 0.5; done
    timeout 60 wineserver -w || true
    inventaire > "$work/apres-c.txt"
    diff "$work/avant-installation.txt" "$work/apres-c.txt" > "$work/reste-c.txt" ||
        echec "uninstaller (the user's) left files behind or took others: $(head -5 "$work/reste-c.txt" | tr '\n' ' ')"
    cles_restees "uninstaller (the user's)"
    [ -z "$(valeur_reg 'HKCU\Control Panel\Desktop' SCRNSAVE.EXE)" ] || echec "uninstaller (the user's) left SCRNSAVE.EXE"
    [ "$echecs" -gt 0 ] || echo "test-windows: installer for the user over all users', then into another folder: one" \
                                "entry each time, options moved; uninstalled without a trace ($((SECONDS - t)) s)"
fi
