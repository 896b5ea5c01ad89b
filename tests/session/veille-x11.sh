#!/usr/bin/env bash
# The idle watcher on X11 (run under tests/app/avec-xvfb.sh): with an idle time of two
# seconds the saver appears after it, xdotool's pointer motion ends it, it comes back
# after the next idle period, a second watcher on the same display is refused, and
# SIGTERM ends the watcher and its saver.
#
# usage: veille-x11.sh GAZONNE
set -u
gazonne="$1"
passe=0
echoue=0
ok() { echo "ok: $*"; passe=$((passe + 1)); }
ko() { echo "ECHEC: $*"; echoue=$((echoue + 1)); }
command -v xdotool >/dev/null || { echo "FAILED: xdotool is missing (see tests/outils-requis.txt)"; exit 1; }
dossier=$(mktemp -d)
export XDG_RUNTIME_DIR="$dossier" GAZONNE_SANS_BOITES=1 GAZONNE_SYSTEM_ROOT="$dossier/systeme"
trap 'kill "$veilleur" 2>/dev/null; wait "$veilleur" 2>/dev/null; rm -rf "$dossier"' EXIT

attend_texte() {  # file, seconds, text[, how many times]
  local n=${4:-1}
  for _ in $(seq $(($2 * 10))); do
    [ "$(grep -c -- "$3" "$1" 2>/dev/null)" -ge "$n" ] && return 0
    sleep 0.1
  done
  return 1
}

# The saver's window, as the X server sees it.
fenetre_gazonne() { xdotool search --name '^Gazonne$' 2>/dev/null | head -n1; }

GAZONNE_TRACE=1 "$gazonne" --idle-seconds 2 --sound 0 > "$dossier/veille.out" 2>&1 &
veilleur=$!
if attend_texte "$dossier/veille.out" 20 "economiseur lance" && attend_texte "$dossier/veille.out" 60 "premiere-image"; then
  grep "veilleur source" "$dossier/veille.out"
  if [ -n "$(fenetre_gazonne)" ]; then ok "the saver appears after the idle time"; else ko "no saver window"; fi

  # A second watcher on this display says so and ends.
  "$gazonne" --idle-seconds 2 > "$dossier/second.out" 2>&1
  code=$?
  if [ "$code" = 1 ] && grep -q "veilleur tourne déjà" "$dossier/second.out"; then ok "a second watcher is refused"; else ko "second watcher: code $code"; cat "$dossier/second.out"; fi

  xdotool mousemove 200 200
  if attend_texte "$dossier/veille.out" 10 "economiseur fini"; then ok "pointer motion ends the saver"; else ko "pointer motion did not end the saver"; fi
  if attend_texte "$dossier/veille.out" 30 "economiseur lance" 2 && attend_texte "$dossier/veille.out" 60 "premiere-image" 2; then
    ok "the saver comes back after the next idle period"
  else
    ko "the saver did not come back"
  fi
  xdotool key a
  if attend_texte "$dossier/veille.out" 10 "economiseur fini" 2; then ok "a key ends the saver"; else ko "a key did not end the saver"; fi
else
  ko "the saver was not started"
fi
kill "$veilleur"
wait "$veilleur"
code=$?
if [ "$code" = 0 ] && grep -q "veilleur fin" "$dossier/veille.out"; then ok "SIGTERM ends the watcher"; else ko "the watcher's end: code $code"; fi
[ -z "$(fenetre_gazonne)" ] && ok "no saver left" || ko "a saver window is left"
grep veilleur "$dossier/veille.out"

# Bad switches: exit 2, one message.
for mauvais in "--idle 0" "--idle-seconds" "--idle-seconds x" "--idle 3 /s"; do
  # shellcheck disable=SC2086
  "$gazonne" $mauvais > "$dossier/mauvais.out" 2>&1
  code=$?
  if [ "$code" = 2 ] && [ "$(grep -c '^Gazonne :' "$dossier/mauvais.out")" = 1 ]; then ok "refused: $mauvais"; else ko "$mauvais: code $code"; cat "$dossier/mauvais.out"; fi
done

echo "$passe passed, $echoue failed"
[ "$echoue" = 0 ]
