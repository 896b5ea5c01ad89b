# shellcheck shell=bash disable=SC2154
# What the tests under real compositors share (sourced): the counts of passed and
# failed checks, a test user made here with a folder of its own holding a copy
# of the programs, a runner of commands as that user, waits that follow the
# programs' own signs, and the green share of a screenshot.

passe=0
echoue=0
ok() { echo "ok: $*"; passe=$((passe + 1)); }
ko() { echo "ECHEC: $*"; echoue=$((echoue + 1)); }
bilan() { echo "$passe passed, $echoue failed"; [ "$echoue" = 0 ]; }

# Skips (77) unless root (only root can make the test user); fails (1) when a tool named is
# missing: tests/outils-requis.txt says which package brings it.
exige() {
  if [ "$(id -u)" != 0 ]; then echo "skipped: the test user can only be made by root"; exit 77; fi
  local outil
  for outil in "$@"; do
    command -v "$outil" >/dev/null || { echo "FAILED: $outil is missing (see tests/outils-requis.txt)"; exit 1; }
  done
}

# prepare_utilisateur NAME BUILD_APP_DIR: makes the user and $dossier (its folder: app/ with the
# programs and their data, run/ its runtime folder, home/), sets $utilisateur, $app, $run.
prepare_utilisateur() {
  utilisateur=$1
  local source=$2
  id -u "$utilisateur" >/dev/null 2>&1 ||
    useradd --system --no-create-home --home-dir /nonexistent --shell /usr/sbin/nologin "$utilisateur" 2>/dev/null ||
    id -u "$utilisateur" >/dev/null || { echo "cannot create $utilisateur"; exit 1; }
  # Everything the test user runs or reads is copied into a folder it owns (the build folder may be
  # unreadable to it).
  dossier=$(mktemp -d "/tmp/gazonne-$utilisateur.XXXXXX")
  chmod 755 "$dossier"
  mkdir -p "$dossier/app" "$dossier/run" "$dossier/home"
  cp "$source/gazonne" "$source/gazonne-match" "$dossier/app/"
  cp -r "$source/IMAGES" "$source/SONS" "$dossier/app/"
  chmod 700 "$dossier/run"
  chown -R "$utilisateur:" "$dossier"
  app="$dossier/app"
  run="$dossier/run"
  trap fin EXIT
}

# Every program started in the background (add its pid to $lances), ended at the end whatever happened.
lances=""
# The test user's other processes (started on its buses by D-Bus or the session) go too.
fin() {
  local pid
  for pid in $lances; do kill -CONT "$pid" 2>/dev/null; kill "$pid" 2>/dev/null; done
  sleep 0.5
  for pid in $lances; do kill -KILL "$pid" 2>/dev/null; wait "$pid" 2>/dev/null; done
  for pid in $(pgrep -u "$utilisateur"); do kill -KILL "$pid" 2>/dev/null; done
  rm -rf "$dossier"
}

# Runs a command as the test user, with the session's variables ($session: more NAME=VALUE words),
# in place of the shell that calls it: "comme CMD &" leaves $! the program's own pid, "(comme CMD)" waits.
# $dedans: a command put before it all (to enter a namespace).
session=""
dedans=""
comme() {
  # shellcheck disable=SC2086
  exec $dedans setpriv --reuid="$utilisateur" --regid="$utilisateur" --clear-groups \
    env -i HOME="$dossier/home" PATH=/usr/bin:/bin XDG_RUNTIME_DIR="$run" GAZONNE_SANS_BOITES=1 $session "$@"
}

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

# --- the input and screenshot helper (tests/session/Bureau.cpp) as the test user, a coprocess ---
# (the calling script sets $bureau_exe, the helper's copy, and $ecran, the screenshot's file name)

# bureau_lance gnome|kwin: true once the helper is ready (the desktop may still be starting: tried for a minute).
bureau_lance() {
  local reponse
  for _ in $(seq 30); do
    coproc BUREAU { comme "$bureau_exe" "$1" 2>&1; }
    lances="$lances $BUREAU_PID"
    read -r -t 60 -u "${BUREAU[0]}" reponse || reponse="(no answer)"
    [ "$reponse" = pret ] && return 0
    kill "$BUREAU_PID" 2>/dev/null
    wait "$BUREAU_PID" 2>/dev/null
    sleep 2
  done
  echo "input helper: $reponse"
  return 1
}

# Sends one command to the helper ("touche Escape", "mouvement", "clic", "capture FILE") and waits for its answer.
bureau() {
  local reponse
  echo "$*" >&"${BUREAU[1]}"
  read -r -t 60 -u "${BUREAU[0]}" reponse || reponse="(no answer)"
  [ "$reponse" = ok ] || { echo "input helper: $* -> $reponse"; return 1; }
}

# --- what every desktop is asked ($ecran: the screenshot's file name, .png or .ppm) ---

# The saver native on the compositor: the pitch on screen, then Escape, then a quick click, each
# ending a run within 2 s with status 0.
essai_ecran_de_veille() {
  local entree duree
  for entree in "touche Escape" "clic"; do
    comme env SDL_VIDEODRIVER=wayland GAZONNE_TRACE=1 "$app/gazonne" /s --seed 3 > "$dossier/saver.out" 2>&1 &
    local saver=$!
    lances="$lances $saver"
    if ! attend_texte "$dossier/saver.out" 90 "images 20"; then
      ko "the saver drew nothing:"; grep -v ALSA "$dossier/saver.out"; kill "$saver"; continue
    fi
    if [ "$entree" = "touche Escape" ]; then
      if bureau capture "$run/$ecran"; then
        local part
        part=$(part_verte "$run/$ecran")
        echo "green share of the screenshot: $part"
        if awk "BEGIN { exit !($part > 0.25) }"; then ok "the match is on screen"; else ko "no pitch in the screenshot ($part)"; fi
      else
        ko "no screenshot"
      fi
    fi
    if [ "$entree" = clic ]; then
      # A button lands on the window under the pointer once the pointer has entered it.
      bureau mouvement
      attend_texte "$dossier/saver.out" 30 "souris entree" || ko "the pointer did not enter the saver's window"
    fi
    bureau "$entree" || ko "$entree not sent"
    local envoi
    envoi=$(ms)
    if attend_fin "$saver" 10; then
      duree=$(( $(ms) - envoi ))
      echo "$entree: ended ${duree} ms after it (code $code)"
      if [ "$code" = 0 ] && [ "$duree" -le 2000 ]; then ok "$entree ends the saver within 2 s"; else ko "$entree: code $code after $duree ms"; fi
    else
      ko "$entree did not end the saver"; kill "$saver"; attend_fin "$saver" 10
    fi
  done
}

# The idle watcher (its trace in $1, already running): the saver starts when idle and a key ends it,
# SIGTERM within the watcher's grace, never killed.
essai_veilleur_lance_et_finit() {
  local trace=$1
  if attend_texte "$trace" 60 "economiseur lance" && attend_texte "$trace" 90 "premiere-image"; then
    ok "idle: the saver starts"
    bureau touche a
    if attend_texte "$trace" 15 "economiseur fini"; then
      local fini
      fini=$(grep -o 'economiseur fini [0-9]*' "$trace" | head -n1)
      if [ "$fini" = "economiseur fini 0" ]; then ok "idle: a key ends the saver, status 0"; else ko "idle: the saver's end: $fini (137: killed)"; fi
    else
      ko "idle: a key did not end the saver"
    fi
  else
    ko "idle: the saver was not started"; cat "$trace"
  fi
}

# Closing while the compositor answers nothing ($1 its pid, stopped with SIGSTOP during the line-up,
# when the saver draws nothing more): SIGTERM ends the saver with status 0 within 5 s (what is left of
# the line-up's 2.5 s wait, then the end without a word from the compositor).
essai_fermeture_sans_reponse() {
  local compositeur=$1 duree
  comme env SDL_VIDEODRIVER=wayland GAZONNE_TRACE=1 "$app/gazonne" /s --seed 3 > "$dossier/fige.out" 2>&1 &
  local saver=$!
  lances="$lances $saver"
  if ! attend_texte "$dossier/fige.out" 90 " composition"; then
    ko "frozen compositor: no line-up"; grep -v ALSA "$dossier/fige.out"; kill "$saver"; return
  fi
  kill -STOP "$compositeur"
  kill "$saver"
  local envoi
  envoi=$(ms)
  if attend_fin "$saver" 15; then
    duree=$(( $(ms) - envoi ))
    kill -CONT "$compositeur"
    echo "frozen compositor: the saver ended ${duree} ms after SIGTERM (code $code)"
    if [ "$code" = 0 ] && [ "$duree" -le 5000 ]; then ok "closing does not wait for a compositor that does not answer"
    else ko "frozen compositor: code $code after $duree ms"; fi
  else
    kill -CONT "$compositeur"
    ko "closing waits for a compositor that does not answer"
    attend_fin "$saver" 30
  fi
}

# The compositor ($1 its pid, $2 its name in the messages) goes away under a watcher: the watcher
# ends with status 1 and says why.
essai_depart_compositeur() {
  local compositeur=$1 nom=$2
  code=""
  comme env GAZONNE_TRACE=1 "$app/gazonne" --idle 30 > "$dossier/depart.out" 2> "$dossier/depart.err" &
  local veilleur=$!
  lances="$lances $veilleur"
  attend_texte "$dossier/depart.out" 30 "veilleur source"
  kill "$compositeur"
  if attend_fin "$veilleur" 30 && [ "$code" = 1 ] && grep -q "a disparu" "$dossier/depart.err"; then
    ok "$nom gone: the watcher ends with 1: $(grep 'a disparu' "$dossier/depart.err")"
  else
    ko "$nom gone: the watcher's end (code ${code:-still running})"; cat "$dossier/depart.err"
  fi
}
