#!/usr/bin/env bash
# The programs' files with something else in their place, as a user meets them:
# for each kind of path (folder, FIFO, link to a file outside, dangling link,
# device, unreadable file, read-only folder) in place of the options file,
# registry.ini, system.ini, the --replay file and the --screenshots folder:
# no crash, no hang, nothing outside touched, the thing in place untouched,
# at most one message. Then kill -9 at random moments during /c, /R and a
# goal-rich match: every file whole, and no temporary of ours after the next start.
# Usage: fichiers.sh GAZONNE GAZONNE_MATCH DATA_DIR
set -uo pipefail
ici=$(cd "$(dirname "$0")" && pwd)
gazonne=$(realpath "$1") runner=$(realpath "$2") donnees=$(realpath "$3")
racine=$(mktemp -d /tmp/gazonne-fichiers-XXXXXX)
chmod 755 "$racine"
trap 'chmod -R u+rwx "$racine" 2>/dev/null; rm -rf "$racine"' EXIT
export SDL_AUDIODRIVER=dummy GAZONNE_SANS_BOITES=1
unset DISPLAY WAYLAND_DISPLAY XSCREENSAVER_WINDOW
echecs=0
echec() { echo "FAIL: $*"; echecs=$((echecs + 1)); }
# A run still going after this many seconds has hung: generous, since a loaded machine can
# take tens of seconds for a start that takes one when idle.
limite=300

# An ordinary user runs the programs (CI runs as root, which reads and writes anything).
comme=()
if [ "$(id -u)" = 0 ]; then comme=(setpriv --reuid=nobody --regid=nogroup --clear-groups); fi

# A fresh sandbox: a data folder with a copy of the program and its data, a system root.
bac() {
    b=$(mktemp -d "$racine/bac-XXXXXX")
    mkdir -p "$b/jeu" "$b/sys/windows" "$b/res"
    cp "$gazonne" "$b/jeu/gazonne"
    ln -s "$donnees/IMAGES" "$b/jeu/IMAGES"
    ln -s "$donnees/SONS" "$b/jeu/SONS"
    echo "le fichier de l'utilisateur" > "$b/dehors.txt"
    chmod -R a+rwX "$b"
    chmod 755 "$b"
}

# What lstat sees at a path, and the content of a regular file.
empreinte() {
    if [ -L "$1" ]; then echo "lien $(readlink "$1")"
    elif [ -e "$1" ] || [ -p "$1" ]; then stat -c '%F %a %s' "$1"; [ -f "$1" ] && [ -r "$1" ] && md5sum < "$1"
    else echo absent; fi
}

# Puts the kind of path at $1 (in the sandbox $b). False when it cannot be made here.
pose() {
    local genre=$1 chemin=$2
    case $genre in
        dossier) mkdir "$chemin" ;;
        fifo) mkfifo "$chemin" ;;
        lien-dehors) ln -s "$b/dehors.txt" "$chemin" ;;
        lien-casse) ln -s "$b/nulle-part.txt" "$chemin" ;;
        peripherique) [ "$(id -u)" = 0 ] && mknod "$chemin" c 1 3 ;;
        illisible) printf '[AUTRE]\r\nCLE=1\r\n' > "$chemin" && chmod 000 "$chemin" ;;
        lecture-seule) printf '[AUTRE]\r\nCLE=1\r\n' > "$chemin" && chmod 444 "$chemin" && chmod 555 "$(dirname "$chemin")" ;;
    esac
}

# Runs a command in the sandbox as the ordinary user, at most $limite s; sets rc and messages.
lance() {
    (cd "$b" && timeout -s KILL "$limite" "${comme[@]}" env GAZONNE_SYSTEM_ROOT="$b/sys" "$@" > "$b/sortie" 2> "$b/erreurs")
    rc=$?
    messages=$(grep -c -e '^Gazonne : ' -e '^gazonne-match: ' "$b/erreurs")
}

verifie() {
    local quoi=$1 chemin=$2 avant=$3 maxi=${4:-1}
    [ "$rc" -ge 124 ] && echec "$quoi: crashed or hung (status $rc)"
    [ "$(empreinte "$chemin")" = "$avant" ] || echec "$quoi: the thing in place changed: $avant -> $(empreinte "$chemin")"
    [ "$(cat "$b/dehors.txt")" = "le fichier de l'utilisateur" ] || echec "$quoi: the file outside changed"
    [ "$messages" -le "$maxi" ] || { echec "$quoi: $messages messages"; cat "$b/erreurs"; }
}

genres="dossier fifo lien-dehors lien-casse peripherique illisible lecture-seule"
for genre in $genres; do
    # The options file: /c keeps it, says so once, and fails.
    bac; f="$b/jeu/Gazonne.ini"
    if pose "$genre" "$f"; then
        avant=$(empreinte "$f")
        lance "$b/jeu/gazonne" /c
        verifie "Gazonne.ini as $genre, /c" "$f" "$avant"
        if [ "$genre" != lecture-seule ]; then
            [ "$messages" = 1 ] && [ "$rc" = 1 ] || echec "Gazonne.ini as $genre, /c: status $rc, $messages messages (1 and 1 expected)"
        fi
    fi
    # registry.ini and system.ini: /R keeps them, says so once, ends normally.
    for nom in registry.ini windows/system.ini; do
        bac; f="$b/sys/$nom"
        if pose "$genre" "$f"; then
            avant=$(empreinte "$f")
            lance "$b/jeu/gazonne" /R
            # A read-only Windows folder refuses the program's copy too: one message per file.
            attendus=1
            [ "$genre$nom" = lecture-seulewindows/system.ini ] && attendus=2
            verifie "$nom as $genre, /R" "$f" "$avant" "$attendus"
            [ "$rc" = 0 ] || echec "$nom as $genre, /R: status $rc"
            [ "$messages" = "$attendus" ] || { echec "$nom as $genre, /R: $messages messages"; cat "$b/erreurs"; }
        fi
    done
    # --replay: refused (status 2) or, in a read-only folder, not written (status 1).
    bac; f="$b/jeu/r.txt"
    if [ "$genre" = lecture-seule ]; then chmod 555 "$b/jeu"; fi
    if [ "$genre" = lecture-seule ] || pose "$genre" "$f"; then
        avant=$(empreinte "$f")
        lance "$runner" --seed 21 --team1 0 --team2 3 --minutes 2 --replay "$f"
        verifie "--replay as $genre" "$f" "$avant"
        [ "$rc" = 1 ] || [ "$rc" = 2 ] || echec "--replay as $genre: status $rc"
        [ "$messages" = 1 ] || echec "--replay as $genre: $messages messages"
    fi
    # --screenshots: refused before anything is shown or installed.
    bac; f="$b/captures"
    if [ "$genre" != lecture-seule ] && [ "$genre" != illisible ] && pose "$genre" "$f"; then
        [ "$genre" = dossier ] && continue  # a folder is what --screenshots wants
        avant=$(empreinte "$f")
        lance "$b/jeu/gazonne" /s --frames 1 --screenshots "$f"
        verifie "--screenshots as $genre" "$f" "$avant"
        [ "$rc" = 2 ] && [ "$messages" = 1 ] || echec "--screenshots as $genre: status $rc, $messages messages"
        [ -e "$b/sys/registry.ini" ] && echec "--screenshots as $genre: installed before refusing"
    fi
done

# The screen saver with a FIFO for its options: it never waits on it, plays with the defaults, says so once.
bac; mkfifo "$b/jeu/Gazonne.ini"
lance "$ici/avec-xvfb.sh" "$b/jeu/gazonne" /s --frames 30 --seed 3
[ "$rc" = 0 ] && [ "$messages" = 1 ] && [ -p "$b/jeu/Gazonne.ini" ] || { echec "/s with a FIFO for Gazonne.ini: status $rc, $messages messages"; cat "$b/erreurs"; }

# The screen saver's own replay file, Ralenti.txt, with each kind of path in its place: the match
# plays (all runs under one Xvfb), keeps no replay, says so once; a read-only data folder sends
# the saver's files to the system root.
{
    parties=()
    for genre in $genres; do
        bac
        if pose "$genre" "$b/jeu/Ralenti.txt"; then
            empreinte "$b/jeu/Ralenti.txt" > "$b/avant"
            echo "$genre" > "$b/genre"
            parties+=("$b")
        fi
    done
    cat > "$racine/saver.sh" <<FIN
for b in "\$@"; do
    (cd "\$b" && GAZONNE_SYSTEM_ROOT="\$b/sys" timeout -s KILL $limite "\$b/jeu/gazonne" /s --frames 30 --seed 3 > "\$b/res/sortie" 2> "\$b/res/erreurs"
     echo \$? > "\$b/res/rc")
done
FIN
    chmod 755 "$racine/saver.sh"
    (timeout -s KILL $((limite * ${#parties[@]})) "${comme[@]}" "$ici/avec-xvfb.sh" bash "$racine/saver.sh" "${parties[@]}")
    for b in "${parties[@]}"; do
        genre=$(cat "$b/genre"); rc=$(cat "$b/res/rc" 2> /dev/null || echo 255)
        cp "$b/res/erreurs" "$b/erreurs"
        messages=$(grep -c '^Gazonne : ' "$b/erreurs")
        verifie "Ralenti.txt as $genre, /s" "$b/jeu/Ralenti.txt" "$(cat "$b/avant")"
        attendus=1; [ "$genre" = lecture-seule ] && attendus=0
        [ "$rc" = 0 ] && [ "$messages" = "$attendus" ] || { echec "Ralenti.txt as $genre, /s: status $rc, $messages messages"; cat "$b/erreurs"; }
    done
}

# The configuration dialog, once shown, ends on SIGTERM like Cancel (the options are still saved).
bac
cat > "$b/signal.sh" <<FIN
GAZONNE_DIALOGUE=1 "\$1/jeu/gazonne" /c & p=\$!
timeout $((limite / 2)) xdotool search --sync --onlyvisible --name '^Configuration\$' > /dev/null ||
    { echo "no dialog within $((limite / 2)) s" >&2; kill -9 \$p; exit 125; }
kill -TERM \$p
for _ in \$(seq 100); do kill -0 \$p 2> /dev/null || { wait \$p; exit \$?; }; sleep 0.1; done
kill -9 \$p; exit 124
FIN
lance "$ici/avec-xvfb.sh" bash "$b/signal.sh" "$b"
[ "$rc" = 0 ] && [ -s "$b/jeu/Gazonne.ini" ] || { echec "/c did not end on SIGTERM within 10 s (status $rc)"; cat "$b/erreurs"; }

# A link planted at every fixed temporary name the programs used is never followed.
bac
for nom in jeu/Gazonne.ini.tmp jeu/Ralenti.txt.tmp jeu/r.txt.tmp jeu/.gazonne-essai sys/registry.ini.tmp \
           sys/windows/system.ini.tmp sys/windows/gazonne.tmp; do
    ln -s "$b/dehors.txt" "$b/$nom"
done
lance "$b/jeu/gazonne" /c
lance "$runner" --seed 21 --team1 0 --team2 3 --minutes 2 --replay "$b/jeu/r.txt"
[ "$(cat "$b/dehors.txt")" = "le fichier de l'utilisateur" ] || echec "a planted link was followed"
[ -s "$b/jeu/r.txt" ] && [ -s "$b/jeu/Gazonne.ini" ] && [ -s "$b/sys/registry.ini" ] || echec "planted links stopped the writes"

# kill -9 at random moments: every file whole, nothing of ours left after the next start.
# One awk looks at every file: each .ini ends its last line and holds its key; the replay
# file is whole blocks of 301 CR LF lines, each headed by its score.
entiers() {
    awk -v RS='\n' '
        FNR == 1 { if (NR > 1) fin(); fichier = FILENAME; lignes = 0; scores = 0; cle = 0; cr = 1 }
        { lignes++; if (!/\r$/) cr = 0 }
        /^Score=[0-9]+;[0-9]+\r$/ { scores++ }
        /^(JOUERSON|Path|SCRNSAVE\.EXE)=/ { cle = 1 }
        function fin() {
            if (fichier ~ /r\.txt$/) { if (lignes % 301 || scores * 301 != lignes || !cr) print fichier }
            else if (!cle || !cr) print fichier
        }
        END { if (NR > 0) fin() }' "$@" 2> /dev/null
}
bac
attends() { read -r -t "$1" -u 9 || true; }  # a sleep without a process
exec 9<> <(:)
for essai in $(seq 1 50); do
    # /c, /R and a match with a goal every few seconds of match time, each killed at a random moment.
    for commande in /c /R match; do
        if [ "$commande" = match ]; then
            (cd "$b" && exec "${comme[@]}" env GAZONNE_SYSTEM_ROOT="$b/sys" "$runner" --seed 21 --team1 0 --team2 3 \
                --minutes 30 --replay "$b/jeu/r.txt" > /dev/null 2>&1) & pid=$!
            attends "0.$(printf '%03d' $((RANDOM % 250)))"
        else
            (cd "$b" && exec "${comme[@]}" env GAZONNE_SYSTEM_ROOT="$b/sys" "$b/jeu/gazonne" "$commande" > /dev/null 2>&1) & pid=$!
            attends "0.$(printf '%03d' $((RANDOM % 150)))"
        fi
        kill -9 "$pid" 2> /dev/null
        wait "$pid" 2> /dev/null
    done
    fichiers=()
    for f in jeu/Gazonne.ini sys/registry.ini sys/windows/system.ini jeu/r.txt; do [ -e "$b/$f" ] && fichiers+=("$b/$f"); done
    casses=$(entiers "${fichiers[@]}")
    [ -z "$casses" ] || echec "kill -9 ($essai): not whole: $casses"
    [ ! -e "$b/sys/windows/gazonne" ] || cmp -s "$b/sys/windows/gazonne" "$gazonne" || echec "kill -9 ($essai): the installed copy is not whole"
done
# The next starts remove what the killed runs left.
temporaires() { find "$b" -name '*.gazonne-*' -o -name '*.tmp'; }
lance "$b/jeu/gazonne" /R
lance "$b/jeu/gazonne" /c
lance "$runner" --seed 21 --team1 0 --team2 3 --minutes 1 --replay "$b/jeu/r.txt"
reste=$(temporaires)
[ -z "$reste" ] || echec "temporaries left after the next start: $reste"

[ "$echecs" = 0 ] && echo "all file checks passed"
exit $((echecs > 0))
