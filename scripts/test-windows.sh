#!/usr/bin/env bash
# The Windows build under Wine: cross-builds with MinGW-w64, then checks that
#  - our trigonometry, angles, distances and roundings give the same bits on Linux and Windows;
#  - the same arguments give the same match: the printed score and goals, and the
#    replay file byte for byte, of build/app/gazonne-match and build-windows/app/gazonne-match.exe;
#  - the Win32 services layer: registry, Windows folder, profile files, copy,
#    other instance, and the installation ("/R") as the registry and system.ini see it;
#  - the file layer: the options file in one replacement, the replay file's two copies,
#    planted temporary names, and kill -9 during writes;
#  - an OpenGL context through WGL, on a window and on a child window;
#  - the screen saver Gazonne.scr: "/R" installs it (registry, system.ini, the copy in
#    C:\windows); the installed copy's "/s --seed N --frames F" plays and writes the same
#    replay file as gazonne-match on Linux; "/p <window>" puts a child over a host
#    window and ends with it;
#  - two monitors (a private Xvfb split in two): a window on each, the mode scaled with
#    bars, the second through its own camera, the replay file unchanged.
#  - what is shipped: stripped programs, their icon, version and manifest, the installer's;
#  - the installer (tests/windows/installateur.sh): its pages walked with the mouse in French,
#    installations over one another (one entry, options kept), the installed copies beside an
#    Explorer window captioned "Gazonne", the uninstaller leaving nothing;
#  - the program without its data: one box with its icon, naming the missing file.
# Runs in a fresh Wine prefix in a temporary folder, removed at the end.
# Skipped (exit 0, with Wine's own message) only when Wine is installed but cannot run at all
# here; a missing tool is a failure (tests/outils-requis.txt).
# Waits follow the programs' traces and windows, with limits meant only to end a hang.
#   bash scripts/test-windows.sh
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
cd "$top"
linux="${GAZONNE_LINUX_BUILD:-$top/build}"
windows="$top/build-windows"

skip() {
    echo "test-windows: SKIPPED: $*" >&2
    exit 0
}
for outil in wine:wine wineboot:wine winepath:wine wineserver:wine xvfb-run:xvfb xdotool:xdotool \
        import:imagemagick convert:imagemagick xrandr:x11-xserver-utils xsetroot:x11-xserver-utils; do
    command -v "${outil%%:*}" >/dev/null || {
        echo "test-windows: FAILED: ${outil%%:*} not found; install ${outil#*:} (scripts/install-deps.sh test)" >&2
        exit 1
    }
done
wine --version > /dev/null || skip "wine does not start (its message above)"

# Windows need a display; without one, run the whole script on a virtual one (-noreset: what
# a client sets on it, like the root's colour, stays when that client ends).
if [ -z "${DISPLAY:-}" ]; then
    GAZONNE_XVFB_A_NOUS=1 exec xvfb-run -a -s "-screen 0 800x600x24 -noreset" bash "$0" "$@"
fi

debut=$SECONDS
work_ressources="$(mktemp "${TMPDIR:-/tmp}/gazonne-ressources.XXXXXX")"
trap 'rm -f "$work_ressources"' EXIT
jobs=$(( $(nproc) < 2 ? $(nproc) : 2 ))

# The two builds.
bash scripts/build-windows.sh >/dev/null
if [ ! -f "$linux/CMakeCache.txt" ]; then
    cmake -S . -B "$linux" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGAZONNE_PRESENTATION=OFF -DGAZONNE_BENCH=OFF >/dev/null
fi
cmake --build "$linux" -j"$jobs" --target gazonne-match gazonne-sonde-calcul >/dev/null
echo "test-windows: builds ready ($((SECONDS - debut)) s)"

# The shipped programs: stripped (their symbols beside the build), with their resources, and
# the installer with the same icon and version.
echecs_livraison=0
version="$(sed -n 's/^project(Gazonne VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)"
for programme in app/Gazonne.scr app/gazonne-match.exe; do
    if x86_64-w64-mingw32-objdump -h "$windows/$programme" | grep -q ' \.debug_'; then
        echo "test-windows: FAIL: $programme carries debugging information" >&2
        echecs_livraison=$((echecs_livraison + 1))
    fi
    [ -s "$windows/symboles/$(basename "$programme").debug" ] || {
        echo "test-windows: FAIL: no symboles/$(basename "$programme").debug" >&2
        echecs_livraison=$((echecs_livraison + 1))
    }
    bash tests/windows/ressources.sh "$windows/$programme" "$version" --manifeste > "$work_ressources" ||
        { grep FAIL "$work_ressources" | sed "s|^|test-windows: $programme: |" >&2; echecs_livraison=$((echecs_livraison + 1)); }
done
if [ -f "$windows/Gazonne-installation.exe" ]; then
    bash tests/windows/ressources.sh "$windows/Gazonne-installation.exe" "$version" > "$work_ressources" ||
        { grep FAIL "$work_ressources" | sed "s|^|test-windows: installer: |" >&2; echecs_livraison=$((echecs_livraison + 1)); }
fi
[ "$echecs_livraison" -gt 0 ] || echo "test-windows: Gazonne.scr $(( $(stat -c %s "$windows/app/Gazonne.scr") / 1024 )) KB and" \
    "gazonne-match.exe $(( $(stat -c %s "$windows/app/gazonne-match.exe") / 1024 )) KB stripped; icon, version $version" \
    "and manifest in both, icon and version in the installer ($(( $(stat -c %s "$windows/Gazonne-installation.exe") / 1024 )) KB)"

work="$(mktemp -d "${TMPDIR:-/tmp}/gazonne-wine.XXXXXX")"
export WINEPREFIX="$work/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
cleanup() {
    wineserver -k >/dev/null 2>&1 || true
    rm -rf "$work" "$work_ressources"
}
trap cleanup EXIT

t=$SECONDS
if ! wineboot --init >/dev/null 2>&1 || [ "$(wine cmd /c echo gazonne 2>/dev/null | tr -d '\r')" != gazonne ]; then
    skip "wine cannot run programs here"
fi
echo "test-windows: fresh Wine prefix ($((SECONDS - t)) s)"

# Waits up to $3 seconds for the text $2 in the trace file $1; false if it never comes.
attend_trace() {
    local fin=$((SECONDS + $3))
    until [ -f "$1" ] && grep -q -- "$2" "$1"; do
        [ "$SECONDS" -lt "$fin" ] || return 1
        sleep 0.1
    done
}
# Waits up to $2 seconds for the end of the process $1; false if it is still running.
attend_fin() {
    local fin=$((SECONDS + $2))
    while kill -0 "$1" 2>/dev/null; do
        [ "$SECONDS" -lt "$fin" ] || return 1
        sleep 0.1
    done
}

echecs=$echecs_livraison
echec() {
    echo "test-windows: FAIL: $*" >&2
    echecs=$((echecs + 1))
}
# Runs a Windows program; its output without the carriage returns of Windows' text mode.
win() { wine "$@" | tr -d '\r'; }

# 1. The same bits for the calculations the match makes.
t=$SECONDS
"$linux/tests/windows/gazonne-sonde-calcul" > "$work/calcul-linux.txt"
win "$windows/tests/windows/gazonne-sonde-calcul.exe" > "$work/calcul-windows.txt"
if cmp -s "$work/calcul-linux.txt" "$work/calcul-windows.txt"; then
    echo "test-windows: calculation probe identical, $(wc -l < "$work/calcul-linux.txt") values ($((SECONDS - t)) s)"
else
    echec "calculation probe differs:"
    diff "$work/calcul-linux.txt" "$work/calcul-windows.txt" | head -20 >&2
fi

# 2. The same match from the same seed: score, goals and the replay file.
matchs=(
    "--seed 1 --frames 40000"
    "--seed 2026 --team1 0 --team2 3 --frames 40000"
    "--seed 7 --team1 3 --team2 0 --frames 40000"
    "--seed 31337 --team1 1 --team2 2 --frames 40000"
    "--seed 4294967295 --team1 2 --team2 1 --frames 40000"
    "--seed 99 --team1 3 --team2 3 --minutes 3 --sound 0"
)
mkdir -p "$work/matchs"
ralentis=0
cd "$work/matchs"
for i in "${!matchs[@]}"; do
    t=$SECONDS
    read -ra args <<< "${matchs[$i]}"
    "$linux/app/gazonne-match" "${args[@]}" --replay "linux-$i.txt" > "linux-$i.out"
    win "$windows/app/gazonne-match.exe" "${args[@]}" --replay "windows-$i.txt" > "windows-$i.out"
    score="$(head -1 "linux-$i.out")"
    if ! cmp -s "linux-$i.out" "windows-$i.out"; then
        echec "${matchs[$i]}: printed result differs"
        diff "linux-$i.out" "windows-$i.out" | head -10 >&2
    fi
    if [ -e "linux-$i.txt" ] || [ -e "windows-$i.txt" ]; then
        if cmp -s "linux-$i.txt" "windows-$i.txt"; then
            replay="replay identical, $(wc -c < "linux-$i.txt") bytes"
            ralentis=$((ralentis + 1))
        else
            echec "${matchs[$i]}: replay files differ"
            cmp "linux-$i.txt" "windows-$i.txt" >&2 || true
            replay="replay DIFFERS"
        fi
    else
        replay="no goal, no replay file on either side"
    fi
    echo "test-windows: ${matchs[$i]}: $score; $replay ($((SECONDS - t)) s)"
done

[ "$ralentis" -gt 0 ] || echo "test-windows: note: no goal in any match, so no replay file was compared"

# A series over threads, tabulated.
t=$SECONDS
serie=(--seed 5 --team1 all --team2 all --matches 2 --frames 8000 --jobs 2)
"$linux/app/gazonne-match" "${serie[@]}" > serie-linux.out
win "$windows/app/gazonne-match.exe" "${serie[@]}" > serie-windows.out
if cmp -s serie-linux.out serie-windows.out; then
    echo "test-windows: series of 32 matches on 2 threads: same table ($((SECONDS - t)) s)"
else
    echec "series tables differ"
    diff serie-linux.out serie-windows.out | head -10 >&2
fi
cd "$top"

# 3. The Win32 services.
t=$SECONDS
if win "$windows/tests/windows/gazonne-systeme-test.exe" verifie > "$work/systeme.txt"; then
    echo "test-windows: services: $(tail -1 "$work/systeme.txt") ($((SECONDS - t)) s)"
else
    echec "services:"
    grep -v '^ok ' "$work/systeme.txt" >&2
fi

# The file layer: the options file saved in one replacement keeping what is not ours, an
# unreadable file or a folder in its place never written, the replay file's copies taking
# turns, something planted at every temporary name the writes will try never opened.
t=$SECONDS
if win "$windows/tests/windows/gazonne-fichier-test.exe" verifie > "$work/fichier.txt"; then
    echo "test-windows: files: $(grep -c '^ok' "$work/fichier.txt") checks; $(sed -n 's/^note //p' "$work/fichier.txt") ($((SECONDS - t)) s)"
else
    echec "files:"
    grep -v '^ok ' "$work/fichier.txt" >&2
fi

# kill -9 at random moments while the options are saved over and over and while replay blocks
# are appended: after the next start's clean-up each file is whole and nothing else is left.
t=$SECONDS
tues="$work/tues"
mkdir -p "$tues"
tues_w="$(winepath -w "$tues" | tr -d '\r')"
for essai in $(seq 1 12); do
    for boucle in options blocs; do
        wine "$windows/tests/windows/gazonne-fichier-test.exe" "$boucle" "$tues_w" > "$work/boucle.out" 2>&1 &
        pid=$!
        attend_trace "$work/boucle.out" pret 300 || echec "kill -9 ($boucle): the loop never started"
        sleep "0.$(printf '%03d' $((RANDOM % 400)))"
        kill -9 "$pid" 2>/dev/null || echec "kill -9 ($boucle): the loop had ended: $(tr -d '\r' < "$work/boucle.out")"
        wait "$pid" 2>/dev/null || true
    done
    win "$windows/tests/windows/gazonne-fichier-test.exe" controle "$tues_w" > "$work/controle.txt" ||
        echec "kill -9 ($essai): $(grep -v '^ok' "$work/controle.txt" | head -3)"
done
[ "$echecs" -gt 0 ] || echo "test-windows: kill -9 during 12 options saves and 12 replay runs: every file whole," \
                            "nothing left after the next start ($((SECONDS - t)) s)"

# An OpenGL context through WGL on a window and on a child window, read back.
t=$SECONDS
if win "$windows/tests/windows/gazonne-wgl-test.exe" > "$work/wgl.txt"; then
    echo "test-windows: WGL: $(sed -n 's/^ *top-level: GL //p' "$work/wgl.txt"); $(tail -1 "$work/wgl.txt") ($((SECONDS - t)) s)"
else
    echec "WGL:"
    grep -v '^ok ' "$work/wgl.txt" >&2
fi

# Every file and folder of C:, the temporary folders aside.
inventaire() {
    (cd "$WINEPREFIX/drive_c" && find . \( -ipath './users/*/Temp' -o -ipath './windows/temp' \) -prune -o -print |
        LC_ALL=C sort)
}
# A registry value ("" when it or its key is missing).
valeur_reg() { { wine reg query "$1" /v "$2" 2>/dev/null || true; } | tr -d '\r' | sed -n "s/^ *$2 *REG_[A-Z_]* *//p"; }
cle_reg() { wine reg query "$1" >/dev/null 2>&1; }
# The same read from an export (UTF-16), so that characters outside the console's code page survive.
valeur_reg_unicode() {
    rm -f "$work/export.reg"
    wine reg export "$1" "$(winepath -w "$work/export.reg")" /y > /dev/null 2>&1 || true
    [ ! -f "$work/export.reg" ] ||
        iconv -f UTF-16 -t UTF-8 "$work/export.reg" | tr -d '\r' | sed -n "s/^\"$2\"=\"\(.*\)\"\$/\1/p" | sed 's/\\\\/\\/g'
}

# The installer, before anything of Gazonne is in the prefix: its pages walked with the mouse,
# installations over one another, Explorer's "Gazonne" window, the uninstaller.
# shellcheck source=tests/windows/installateur.sh
source tests/windows/installateur.sh

# The screen saver: "/R" from a folder of its own, with its data beside it.
t=$SECONDS
jeux="$work/Jeux Gazonne"
mkdir -p "$jeux"
cp -r "$windows/app/Gazonne.scr" "$windows/app/IMAGES" "$windows/app/SONS" "$jeux/"
if ! timeout 300 wine "$jeux/Gazonne.scr" /R > "$work/installe.txt" 2>&1; then
    echec "Gazonne.scr /R: $(cat "$work/installe.txt")"
fi
attendu="$(winepath -w "$jeux/" | tr -d '\r')"
valeur="$(wine reg query 'HKLM\SOFTWARE\Tessival\Gazonne' /v Path 2>/dev/null | tr -d '\r' |
          sed -n 's/^ *Path *REG_SZ *//p')"
[ "$valeur" = "$attendu" ] || echec "registry Path is '$valeur', expected '$attendu'"
ini="$WINEPREFIX/drive_c/windows/system.ini"
ecran="$(tr -d '\r' < "$ini" | awk -F= 'tolower($0) ~ /^\[/ { s = tolower($0) } s == "[boot]" && $1 == "SCRNSAVE.EXE" { print $2 }')"
[ "$ecran" = 'C:\windows\Gazonne.scr' ] || echec "system.ini [boot] SCRNSAVE.EXE is '$ecran'"
cmp -s "$jeux/Gazonne.scr" "$WINEPREFIX/drive_c/windows/Gazonne.scr" || echec "no identical copy in C:\\windows"
grep -q '^\[mci\]' <(tr -d '\r' < "$ini") || echec "system.ini lost its other sections"
[ ! -e "$jeux/Gazonne.ini" ] || echec "/R went on past the installation (options file written)"
[ "$echecs" -gt 0 ] || echo "test-windows: Gazonne.scr /R: Path = $valeur, SCRNSAVE.EXE = $ecran ($((SECONDS - t)) s)"

# The installed copy plays a seeded match (data and replay file in the folder "Path" names):
# the replay file must be the Linux runner's, byte for byte. Short waits keep goals quick.
for essai in "1 800" "6 2000"; do
    read -r graine images <<< "$essai"
    t=$SECONDS
    rm -f "$jeux/Ralenti.txt"
    "$linux/app/gazonne-match" --seed "$graine" --frames "$images" --replay "$work/ralenti-linux-$graine.txt" \
        > "$work/match-linux-$graine.out"
    if ! GAZONNE_SANS_BOITES=1 GAZONNE_ATTENTES_COURTES=1 timeout 300 \
            wine 'C:\windows\Gazonne.scr' /s --seed "$graine" --frames "$images" > "$work/scr-$graine.out" 2>&1; then
        echec "Gazonne.scr /s --seed $graine --frames $images did not end with 0: $(tail -3 "$work/scr-$graine.out")"
    elif [ ! -e "$work/ralenti-linux-$graine.txt" ]; then
        echo "test-windows: Gazonne.scr /s --seed $graine --frames $images: no goal, no replay file ($((SECONDS - t)) s)"
        [ ! -e "$jeux/Ralenti.txt" ] || echec "a replay file without a goal"
    elif cmp -s "$jeux/Ralenti.txt" "$work/ralenti-linux-$graine.txt"; then
        echo "test-windows: Gazonne.scr /s --seed $graine --frames $images: $(head -1 "$work/match-linux-$graine.out");" \
             "Ralenti.txt identical to Linux, $(wc -c < "$jeux/Ralenti.txt") bytes ($((SECONDS - t)) s)"
    else
        echec "Gazonne.scr /s --seed $graine --frames $images: Ralenti.txt differs from Linux's"
        cmp "$jeux/Ralenti.txt" "$work/ralenti-linux-$graine.txt" >&2 || true
    fi
done

# Keys during a match, typed on the display as a person would: F4, F6, F10, F9, "5", "-",
# then Escape ends the run. The state the program leaves (GAZONNE_ETAT) shows each key's effect.
t=$SECONDS
etat="$work/etat.txt"
GAZONNE_ETAT="$(winepath -w "$etat" | tr -d '\r')" GAZONNE_SANS_BOITES=1 GAZONNE_TRACE=1 \
    wine 'C:\windows\Gazonne.scr' /s --seed 3 > "$work/touches.out" 2>&1 &
pid=$!
if ! attend_trace "$work/touches.out" ' images 50' 300; then
    echec "keys: the match did not draw 50 frames within 300 s: $(tr -d '\r' < "$work/touches.out" | tail -3)"
    kill "$pid" || true
else
    xdotool key F4 F6 F10 F9 5 minus
    sleep 1
    xdotool key Escape
    if ! attend_fin "$pid" 60; then
        echec "Escape during a match does not end the run"
        kill "$pid" || true
    elif ! wait "$pid"; then
        echec "the run ended on Escape with a failure code"
    else
        lu="$(tr -d '\r' < "$etat" 2>/dev/null | grep -E '^(ModeCamera|JoueurCamera|EquipeCamera|CameraAuto|VSync|Qualite)=' | tr '\n' ' ')"
        [ "$lu" = "ModeCamera=3 JoueurCamera=5 EquipeCamera=2 CameraAuto=0 VSync=0 Qualite=138 " ] ||
            echec "keys: state after F4 F6 F10 F9 5 - is '$lu'"
        grep -q '^Messages=Caméra joueur [1-6]|VSync off|Rendu phong||$' <(tr -d '\r' < "$etat") ||
            echec "keys: messages $(grep '^Messages=' "$etat")"
        [ "$echecs" -gt 0 ] || echo "test-windows: keys F4 F6 F10 F9 5 - took effect, Escape ended the run ($((SECONDS - t)) s)"
    fi
fi
wait "$pid" 2>/dev/null || true

# A quick click (press and release sent together, as a touchpad's tap) ends the run too.
t=$SECONDS
GAZONNE_SANS_BOITES=1 GAZONNE_TRACE=1 wine 'C:\windows\Gazonne.scr' /s --seed 3 > "$work/clic.out" 2>&1 &
pid=$!
if ! attend_trace "$work/clic.out" ' images 50' 300; then
    echec "click: the match did not draw 50 frames within 300 s: $(tr -d '\r' < "$work/clic.out" | tail -3)"
    kill "$pid" || true
else
    xdotool click 1
    if ! attend_fin "$pid" 60; then
        echec "a quick click during a match does not end the run"
        kill "$pid" || true
    elif ! wait "$pid"; then
        echec "the run ended on a click with a failure code"
    else
        echo "test-windows: a quick click ended the run ($((SECONDS - t)) s)"
    fi
fi
wait "$pid" 2>/dev/null || true

# Escape during a goal's celebration ends the run at once (before the replay starts); the goal's
# replay block is still written whole (301 lines a goal). Seed 6 scores within its first 2000 frames.
if [ ! -e "$work/ralenti-linux-6.txt" ]; then
    echec "seed 6 scored no goal within 2000 frames: Escape during a goal unchecked"
else
    t=$SECONDS
    rm -f "$jeux/Ralenti.txt"
    etat="$work/etat-but.txt"
    GAZONNE_ETAT="$(winepath -w "$etat" | tr -d '\r')" GAZONNE_SANS_BOITES=1 GAZONNE_TRACE=1 \
        wine 'C:\windows\Gazonne.scr' /s --seed 6 > "$work/but.out" 2>&1 &
    pid=$!
    attend_trace "$work/but.out" ' but' 600 || echec "seed 6: no goal traced within 600 s"
    xdotool key Escape
    if ! attend_fin "$pid" 30; then
        echec "Escape during a goal's celebration does not end the run"
        kill "$pid" || true
    else
        buts="$(tr -d '\r' < "$etat" | sed -n 's/^Buts=//p')"
        lignes="$(wc -l < "$jeux/Ralenti.txt" 2>/dev/null || echo 0)"
        [ -n "$buts" ] && [ "$buts" -ge 1 ] && [ "$lignes" -eq $((301 * buts)) ] ||
            echec "Escape during a goal: $buts goals, $lignes replay lines"
        grep -q ' ralenti 60' "$work/but.out" && echec "Escape during a goal: the replay went on"
        [ "$echecs" -gt 0 ] || echo "test-windows: Escape during a goal's celebration ended the run, replay whole ($((SECONDS - t)) s)"
    fi
fi

# Any other switch: a black full-screen window and no match; a second instance then ends at once.
t=$SECONDS
rm -f "$jeux/Ralenti.txt"
# The root painted white first on a display of our own (an empty Xvfb is black), so that the
# black window shows once it covers the screen.
[ "${GAZONNE_XVFB_A_NOUS:-0}" != 1 ] || xsetroot -solid white
GAZONNE_SANS_BOITES=1 wine 'C:\windows\Gazonne.scr' /x > "$work/autre.out" 2>&1 &
pid=$!
for _ in $(seq 1 300); do
    import -window root -crop 200x100+0+0 "$work/autre.png"
    noir="$(convert "$work/autre.png" -format '%[fx:mean]' info:)" || noir='?'
    [ "$noir" = 0 ] && break
    sleep 0.5
done
[ "$noir" = 0 ] || echec "/x: the screen is not black (mean $noir)"
if GAZONNE_SANS_BOITES=1 GAZONNE_TRACE=1 timeout 300 wine 'C:\windows\Gazonne.scr' /s > "$work/deuxieme.out" 2>&1; then
    grep -q ' match' "$work/deuxieme.out" && echec "a second instance started a match"
else
    echec "a second instance did not end by itself"
fi
kill -0 "$pid" 2>/dev/null || echec "/x did not stay"
[ ! -e "$jeux/Ralenti.txt" ] || echec "/x or the second instance played"
# Like every saver window, it closes on Escape.
if kill -0 "$pid" 2>/dev/null; then
    xdotool key Escape
    attend_fin "$pid" 60 || echec "/x: Escape does not close the black window"
fi
wineserver -k >/dev/null 2>&1 || true
wait "$pid" 2>/dev/null || true
[ "$echecs" -gt 0 ] || echo "test-windows: /x: black window, no match, closed by Escape; a second instance ends at once ($((SECONDS - t)) s)"

# The preview inside a host window of another program, ending with it.
t=$SECONDS
if timeout 300 wine "$windows/tests/windows/gazonne-hote-apercu.exe" 'C:\windows\Gazonne.scr' 2>&1 | tr -d '\r' |
        grep -v '^X connection' > "$work/apercu.txt"; then
    echo "test-windows: preview: $(grep -c '^ok' "$work/apercu.txt") checks ($((SECONDS - t)) s)"
else
    echec "preview:"
    cat "$work/apercu.txt" >&2
fi
grep '^note' "$work/apercu.txt" | sed 's/^/test-windows: preview: /' || true

# The configuration dialog ("/c"): its controls where they belong; "OK" with the sounds
# unchecked saves JOUERSON=0; the box checked again and "Cancel", or Escape, close it
# and the options are saved as they were.
t=$SECONDS
rm -f "$jeux/Gazonne.ini"
for action in ok-sans-son annule-sans-son echap; do
    if ! GAZONNE_DIALOGUE=1 timeout 300 wine "$windows/tests/windows/gazonne-pilote-config.exe" 'C:\windows\Gazonne.scr' \
            "$action" 2>&1 | tr -d '\r' | grep -v '^X connection' > "$work/config-$action.txt"; then
        echec "configuration dialog ($action):"
        grep -v '^ok' "$work/config-$action.txt" >&2
    fi
    son="$(tr -d '\r' < "$jeux/Gazonne.ini" 2>/dev/null | sed -n 's/^JOUERSON=//p')"
    [ "$son" = 0 ] || echec "configuration dialog ($action): JOUERSON is '$son' in Gazonne.ini, expected 0"
done
[ "$echecs" -gt 0 ] || echo "test-windows: configuration dialog: $(grep -c '^ok' "$work/config-ok-sans-son.txt") checks," \
                            "OK, Cancel, Escape, options saved ($((SECONDS - t)) s)"

# "/R" where the system-wide installation is refused (under Wine every user is an
# administrator: a folder standing where the copy would go makes it fail): the current user's
# keys instead, the executable where it stands named as the user's screen saver, one message.
t=$SECONDS
perso="$work/Jeux Perso"
mkdir -p "$perso" "$WINEPREFIX/drive_c/windows/GazonnePerso.scr"
cp "$windows/app/Gazonne.scr" "$perso/GazonnePerso.scr"
perso_w="$(winepath -w "$perso" | tr -d '\r')"
if ! GAZONNE_SANS_BOITES=1 timeout 300 wine "$perso/GazonnePerso.scr" /R > "$work/perso.out" 2>&1; then
    echec "/R refused: did not end with 0: $(tail -3 "$work/perso.out")"
fi
[ "$(grep -c 'installé pour vous seul' "$work/perso.out")" = 1 ] || echec "/R refused: no single message: $(cat "$work/perso.out")"
[ "$(valeur_reg 'HKCU\Software\Tessival\Gazonne' Path)" = "$perso_w\\" ] ||
    echec "/R refused: HKCU Path is '$(valeur_reg 'HKCU\Software\Tessival\Gazonne' Path)'"
ecran="$(valeur_reg 'HKCU\Control Panel\Desktop' SCRNSAVE.EXE)"
[ -n "$ecran" ] && cmp -s "$(winepath -u "$ecran")" "$perso/GazonnePerso.scr" ||
    echec "/R refused: HKCU\\Control Panel\\Desktop SCRNSAVE.EXE is '$ecran'"
[ "$echecs" -gt 0 ] || echo "test-windows: /R refused: per-user Path and SCRNSAVE.EXE = $ecran, one message ($((SECONDS - t)) s)"

# A folder outside every ANSI code page: the program started from it, its options written there
# by the dialog ("OK" without sounds) and read back by the next run (no sound, so the match is the
# Linux runner's with --sound 0), whose replay file is written there and read back at each goal.
t=$SECONDS
unicode_w='C:\users\Łukasz\Jeux 足球'
unicode="$WINEPREFIX/drive_c/users/Łukasz/Jeux 足球"
mkdir -p "$unicode"
cp -r "$windows/app/Gazonne.scr" "$windows/app/IMAGES" "$windows/app/SONS" "$unicode/"
"$linux/app/gazonne-match" --seed 8 --frames 850 --sound 0 --replay "$work/ralenti-unicode.txt" > "$work/unicode-linux.out"
if ! LC_ALL=C.UTF-8 GAZONNE_DIALOGUE=1 timeout 300 wine "$windows/tests/windows/gazonne-pilote-config.exe" \
        "$unicode_w\\Gazonne.scr" ok-sans-son > "$work/unicode-config.txt" 2>&1; then
    echec "$unicode_w: configuration dialog: $(grep -v '^ok' "$work/unicode-config.txt" | head -3)"
fi
[ "$(tr -d '\r' < "$unicode/Gazonne.ini" 2>/dev/null | sed -n 's/^JOUERSON=//p')" = 0 ] ||
    echec "$unicode_w: no JOUERSON=0 in its Gazonne.ini"
[ "$(valeur_reg_unicode 'HKLM\Software\Tessival\Gazonne' Path)" = "$unicode_w\\" ] ||
    echec "$unicode_w: registry Path is '$(valeur_reg_unicode 'HKLM\Software\Tessival\Gazonne' Path)'"
if ! LC_ALL=C.UTF-8 GAZONNE_ETAT="$(winepath -w "$work/etat-unicode.txt")" GAZONNE_SANS_BOITES=1 GAZONNE_ATTENTES_COURTES=1 \
        timeout 300 wine "$unicode_w\\Gazonne.scr" /s --seed 8 --frames 850 > "$work/unicode.out" 2>&1; then
    echec "$unicode_w\\Gazonne.scr /s did not end with 0: $(tail -3 "$work/unicode.out")"
fi
grep -q '^JouerSon=0' <(tr -d '\r' < "$work/etat-unicode.txt" 2>/dev/null) || echec "$unicode_w: the options were not read back"
if cmp -s "$unicode/Ralenti.txt" "$work/ralenti-unicode.txt"; then
    [ "$echecs" -gt 0 ] || echo "test-windows: $unicode_w: options written and read back; $(head -1 "$work/unicode-linux.out");" \
                                "Ralenti.txt identical to Linux, $(wc -c < "$unicode/Ralenti.txt") bytes ($((SECONDS - t)) s)"
else
    echec "$unicode_w: Ralenti.txt missing or not the Linux runner's"
fi

# The program without its data: one box, with the warning icon, naming the file it misses in
# its folder; OK ends the run with code 1.
t=$SECONDS
vide="$work/Sans donnees"
mkdir -p "$vide"
cp "$windows/app/Gazonne.scr" "$vide/"
vide_w="$(winepath -w "$vide" | tr -d '\r')"
timeout 120 wine "$vide/Gazonne.scr" /s > "$work/vide.out" 2>&1 &
pid_vide=$!
boite="$(wine "$windows/tests/windows/gazonne-pilote-installateur.exe" "Impossible de charger les ressources" OK 2>/dev/null |
         tr -d '\r')"
grep -qF "Impossible de charger les ressources ! $vide_w\\IMAGES\\Bouton.bmp" <<< "$boite" ||
    echec "missing data: the box does not name $vide_w\\IMAGES\\Bouton.bmp: $(grep -v '^fenetre' <<< "$boite" | tr '\n' '|')"
grep -q '^fenetre Gazonne$' <<< "$boite" || echec "missing data: the box's title is not Gazonne"
grep -q '^Static-icone ' <<< "$boite" || echec "missing data: the box has no icon"
if wait "$pid_vide"; then
    echec "missing data: the run ended with 0"
fi
[ "$echecs" -gt 0 ] || echo "test-windows: missing data: one box with its icon naming $vide_w\\IMAGES\\Bouton.bmp ($((SECONDS - t)) s)"

# Two monitors (a private Xvfb split by xrandr --setmonitor; Wine sees the two only through
# Xinerama, so its XRandR use is turned off for this run): one full-screen window on each, the
# mode (800 x 600) scaled to each monitor with black bars, the second through its own camera;
# the replay file the Linux runner's; a button held on the second monitor ends the run.
{
    t=$SECONDS
    ecrans="$work/Deux ecrans"
    mkdir -p "$ecrans"
    cp -r "$windows/app/Gazonne.scr" "$windows/app/IMAGES" "$windows/app/SONS" "$ecrans/"
    printf '[OPTIONS]\r\nJOUERSON=0\r\n' > "$ecrans/Gazonne.ini"
    "$linux/app/gazonne-match" --seed 18 --frames 400 --sound 0 --replay "$work/ralenti-ecrans.txt" > /dev/null
    # The display's layout is taken when the Wine session starts: a new session on each side,
    # the setting saved by the server's own end (wineserver -k would lose it).
    ecrans_w="$(winepath -w "$ecrans" | tr -d '\r')"
    wineserver -k > /dev/null 2>&1 || true
    wineserver -w || true
    wine reg add 'HKCU\Software\Wine\X11 Driver' /v UseXRandR /d N /f > /dev/null 2>&1
    wineserver -w || true
    SONDE="$windows/tests/windows/gazonne-systeme-test.exe" GAZONNE_XVFB_ECRAN=1280x480x24 timeout 300 \
        bash tests/app/avec-xvfb.sh bash tests/windows/deux-ecrans.sh \
        "$ecrans_w" 18 400 "$work/deux-ecrans.png" 2>&1 | tr -d '\r' > "$work/ecrans.txt"
    wineserver -w || true
    wine reg delete 'HKCU\Software\Wine\X11 Driver' /v UseXRandR /f > /dev/null 2>&1 || true
    wineserver -w || true
    cp "$work/deux-ecrans.png" "$windows/deux-ecrans.png" 2>/dev/null || true
    # The mean brightness of a rectangle of the screenshot (W H X Y).
    moyenne() { convert "$work/deux-ecrans.png" -crop "${1}x${2}+${3}+${4}" +repage -format '%[fx:mean]' info: || echo 1; }
    noir() { awk -v m="$(moyenne "$@")" 'BEGIN { exit !(m < 0.02) }'; }
    image() { awk -v m="$(moyenne "$@")" 'BEGIN { exit !(m > 0.08) }'; }
    grep -q '^moniteurs moniteur 0,0 800x480;moniteur 800,0 480x480$' "$work/ecrans.txt" ||
        echec "two monitors: Wine reports $(sed -n 's/^moniteurs //p' "$work/ecrans.txt")"
    grep -q '^fin 0$' "$work/ecrans.txt" || echec "two monitors: the run did not end with 0: $(cat "$work/ecrans.txt")"
    cmp -s "$work/deux-ecrans.png.ralenti" "$work/ralenti-ecrans.txt" || echec "two monitors: Ralenti.txt is not the Linux runner's"
    # The primary, 800 x 480: the 800 x 600 picture as 640 x 480 between two bars of 80 (the
    # score line, drawn at the monitor's resolution, runs along the top).
    noir 70 420 5 40 && noir 70 420 725 40 || echec "two monitors: no black bars beside the primary's picture"
    image 600 440 100 20 || echec "two monitors: no picture on the primary"
    # The second, 480 x 480: 480 x 360 between bars of 60 above and below.
    noir 480 25 800 30 && noir 480 50 800 425 || echec "two monitors: no black bars around the second's picture"
    image 440 320 820 80 || echec "two monitors: no picture on the second monitor"
    # Another camera: the second's picture is not the primary's scaled.
    ecart="$(convert \( "$work/deux-ecrans.png" -crop 640x480+80+0 +repage -resize 480x360! \) \
                      \( "$work/deux-ecrans.png" -crop 480x360+800+60 +repage \) \
                      -compose difference -composite -format '%[fx:mean]' info: || echo 0)"
    awk -v e="$ecart" 'BEGIN { exit !(e > 0.03) }' || echec "two monitors: the second shows the primary's picture (difference $ecart)"
    clic="$(sed -n 's/^clic //p' "$work/ecrans.txt")"
    [ "${clic%% *}" = 0 ] || echec "two monitors: a button held on the second monitor did not end the run ($clic)"
    [ "$echecs" -gt 0 ] || echo "test-windows: two monitors: both show the match at the mode scaled with bars, the second" \
                                "through another camera (difference $ecart); Ralenti.txt identical to Linux; a button held on" \
                                "the second ends the run ($((SECONDS - t)) s)"
}

if [ "$echecs" -gt 0 ]; then
    echo "test-windows: $echecs failure(s) ($((SECONDS - debut)) s)" >&2
    exit 1
fi
echo "test-windows: passed ($((SECONDS - debut)) s)"
