#!/usr/bin/env bash
# The screen saver on a real Wayland compositor: Debian's sway with its headless
# backend, run by an unprivileged test user made here (sway refuses root), no
# XWayland. Checks the match seen in a grim screenshot, Escape sent with wtype,
# a seeded replay file equal to gazonne-match's, the single instance, the X11-only
# modes refused with one message, no display at all, and the idle watcher through
# the compositor's idle protocol.
#
# usage: sway.sh BUILD_APP_DIR   (the folder holding gazonne, gazonne-match, IMAGES/ and SONS/)
# Exit 77 (skipped) when not root; 1 when a tool is missing.
set -u
source="$1"
passe=0
echoue=0
ok() { echo "ok: $*"; passe=$((passe + 1)); }
ko() { echo "ECHEC: $*"; echoue=$((echoue + 1)); }

if [ "$(id -u)" != 0 ]; then echo "skipped: the test user can only be made by root"; exit 77; fi
for outil in sway grim wtype setpriv useradd convert; do
  command -v "$outil" >/dev/null || { echo "FAILED: $outil is missing (see tests/outils-requis.txt)"; exit 1; }
done

utilisateur=gazonne-wayland
id -u "$utilisateur" >/dev/null 2>&1 ||
  useradd --system --no-create-home --home-dir /nonexistent --shell /usr/sbin/nologin "$utilisateur" 2>/dev/null ||
  id -u "$utilisateur" >/dev/null || { echo "cannot create $utilisateur"; exit 1; }

# Everything the test user runs or reads is copied into a folder it owns (the build folder may be
# unreadable to it).
dossier=$(mktemp -d /tmp/gazonne-sway.XXXXXX)
chmod 755 "$dossier"
mkdir -p "$dossier/app" "$dossier/run" "$dossier/home"
cp "$source/gazonne" "$source/gazonne-match" "$dossier/app/"
cp -r "$source/IMAGES" "$source/SONS" "$dossier/app/"
chmod 700 "$dossier/run"
chown -R "$utilisateur:" "$dossier"
app="$dossier/app"
run="$dossier/run"

# Runs a command as the test user in the session (WAYLAND_DISPLAY empty until sway is up), in place
# of the shell that calls it: "comme CMD &" leaves $! the program's own pid, and "(comme CMD)" waits.
wayland=""
comme() {
  exec setpriv --reuid="$utilisateur" --regid="$utilisateur" --clear-groups \
    env -i HOME="$dossier/home" PATH=/usr/bin:/bin XDG_RUNTIME_DIR="$run" ${wayland:+WAYLAND_DISPLAY=$wayland} \
    GAZONNE_SANS_BOITES=1 "$@"
}

# Every program started in the background, ended at the end whatever happened.
lances=""
fin() {
  for pid in $lances; do kill "$pid" 2>/dev/null; done
  sleep 0.5
  for pid in $lances; do kill -KILL "$pid" 2>/dev/null; wait "$pid" 2>/dev/null; done
  rm -rf "$dossier"
}
trap fin EXIT

printf 'xwayland disable\n' > "$dossier/sway.conf"
chown "$utilisateur:" "$dossier/sway.conf"
WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman \
  setpriv --reuid="$utilisateur" --regid="$utilisateur" --clear-groups \
  env -i HOME="$dossier/home" PATH=/usr/bin:/bin XDG_RUNTIME_DIR="$run" WLR_BACKENDS=headless \
  WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman sway -c "$dossier/sway.conf" > "$dossier/sway.log" 2>&1 &
lances="$lances $!"
for _ in $(seq 100); do
  socket=$(cd "$run" && ls wayland-* 2>/dev/null | grep -v lock | head -n1)
  [ -n "$socket" ] && break
  sleep 0.1
done
if [ -z "${socket:-}" ]; then echo "sway did not start:"; cat "$dossier/sway.log"; exit 1; fi
wayland=$socket
echo "sway on $wayland"

# Waits up to $2 seconds for the text $3 in the file $1.
attend_texte() {
  local fichier=$1 secondes=$2 texte=$3
  for _ in $(seq $((secondes * 10))); do
    grep -q -- "$texte" "$fichier" 2>/dev/null && return 0
    sleep 0.1
  done
  return 1
}

# Milliseconds of the wall clock, without starting a process.
ms() { local t=${EPOCHREALTIME/[.,]/}; echo $((t / 1000)); }

# Waits up to $2 seconds for the process $1 to end; its exit code in $code.
attend_fin() {
  local pid=$1 secondes=$2
  for _ in $(seq $((secondes * 50))); do
    if ! kill -0 "$pid" 2>/dev/null; then wait "$pid"; code=$?; return 0; fi
    sleep 0.02
  done
  return 1
}

# The share of pitch-green pixels in a screenshot.
part_verte() {
  convert "$1" -scale 64x48! -fx '(g > r + 0.12 && g > b + 0.12) ? 1 : 0' -format '%[fx:mean]' info:
}

# --- the saver under native Wayland: seen, then ended by Escape ---------------------------------
comme env SDL_VIDEODRIVER=wayland GAZONNE_TRACE=1 "$app/gazonne" /s --seed 3 > "$dossier/saver.out" 2>&1 &
saver=$!
lances="$lances $saver"
if attend_texte "$dossier/saver.out" 90 "images 20"; then
  (comme grim "$run/ecran.png")
  part=$(part_verte "$run/ecran.png")
  echo "green share of the screenshot: $part"
  if awk "BEGIN { exit !($part > 0.25) }"; then ok "the match is on screen"; else ko "no pitch in the screenshot ($part)"; fi

  # A second instance on the same display ends at once and shows nothing.
  comme env SDL_VIDEODRIVER=wayland GAZONNE_TRACE=1 "$app/gazonne" /s > "$dossier/second.out" 2>&1 &
  second=$!
lances="$lances $second"
  if attend_fin "$second" 30 && [ "$code" = 0 ] && ! grep -q match "$dossier/second.out"; then
    ok "a second instance ends"
  else
    ko "a second instance did not end quietly"; kill "$second" 2>/dev/null
  fi

  # wtype's virtual keyboard reaches the window a moment after it appears: the key goes after 0.5 s.
  (comme wtype -s 500 -k Escape)
  touche=$(ms)
  if attend_fin "$saver" 10; then
    duree=$(( $(ms) - touche ))
    echo "ended ${duree} ms after the key (code $code)"
    if [ "$code" = 0 ] && [ "$duree" -le 2000 ]; then ok "Escape ends the saver within 2 s"; else ko "Escape: code $code after $duree ms"; fi
  else
    ko "Escape did not end the saver"; kill "$saver"
  fi
else
  ko "the saver drew nothing:"; grep -v ALSA "$dossier/saver.out"; kill "$saver"
fi

# --- a seeded match writes the replay file gazonne-match writes --------------------------------
rm -f "$app/Ralenti.txt"
comme env SDL_VIDEODRIVER=wayland GAZONNE_ATTENTES_COURTES=1 "$app/gazonne" /s --seed 1 --frames 250 \
  > "$dossier/graine.out" 2>&1 &
graine=$!
lances="$lances $graine"
if attend_fin "$graine" 240 && [ "$code" = 0 ]; then
  (comme "$app/gazonne-match" --seed 1 --frames 250 --replay "$run/attendu.txt") > /dev/null
  if [ -s "$app/Ralenti.txt" ] && cmp -s "$app/Ralenti.txt" "$run/attendu.txt"; then
    ok "the replay file is gazonne-match's ($(wc -l < "$app/Ralenti.txt") lines)"
  else
    ko "the replay file differs from gazonne-match's"
  fi
else
  ko "the seeded match did not end (code ${code:-?})"; kill "$graine" 2>/dev/null; grep -v ALSA "$dossier/graine.out"
fi

# --- what cannot work: one message, exit 1 -----------------------------------------------------
une_erreur() {  # description, then the command
  local quoi=$1
  shift
  (comme timeout 20 "$@") > "$dossier/err.out" 2>&1
  local c=$?
  local lignes
  lignes=$(grep -c '^Gazonne :' "$dossier/err.out")
  if [ "$c" = 1 ] && [ "$lignes" = 1 ]; then ok "$quoi: $(grep '^Gazonne :' "$dossier/err.out")"; else ko "$quoi: code $c, $lignes messages"; cat "$dossier/err.out"; fi
}
une_erreur "preview without X" "$app/gazonne" /p 12345
une_erreur "host without X" env SDL_VIDEODRIVER=wayland "$app/gazonne" -root
wayland_garde=$wayland
wayland=""
une_erreur "no display at all" "$app/gazonne" /s
wayland=$wayland_garde

# --- the idle watcher through the compositor's idle protocol -----------------------------------
comme env GAZONNE_TRACE=1 "$app/gazonne" --idle-seconds 2 --sound 0 > "$dossier/veille.out" 2>&1 &
veilleur=$!
lances="$lances $veilleur"
if attend_texte "$dossier/veille.out" 30 "economiseur lance" && attend_texte "$dossier/veille.out" 90 "premiere-image"; then
  grep "veilleur source" "$dossier/veille.out"
  (comme grim "$run/veille.png")
  part=$(part_verte "$run/veille.png")
  if awk "BEGIN { exit !($part > 0.25) }"; then ok "idle: the saver is on screen"; else ko "idle: no pitch on screen ($part)"; fi
  (comme wtype -s 300 a)
  if attend_texte "$dossier/veille.out" 10 "economiseur fini"; then ok "idle: a key ends the saver"; else ko "idle: a key did not end the saver"; fi
  if attend_texte "$dossier/veille.out" 30 "economiseur lance.*" && [ "$(grep -c 'economiseur lance' "$dossier/veille.out")" -ge 2 ]; then
    ok "idle: the saver comes back after the next idle period"
  else
    sleep 10
    if [ "$(grep -c 'economiseur lance' "$dossier/veille.out")" -ge 2 ]; then ok "idle: the saver comes back"; else ko "idle: the saver did not come back"; fi
  fi
else
  ko "idle: the saver was not started"
fi
kill "$veilleur" 2>/dev/null
if attend_fin "$veilleur" 15 && [ "$code" = 0 ]; then ok "idle: the watcher ends on SIGTERM"; else ko "idle: the watcher's end (code ${code:-?})"; fi
grep -v ALSA "$dossier/veille.out" | grep veilleur

echo "$passe passed, $echoue failed"
[ "$echoue" = 0 ]
