#!/usr/bin/env bash
# gazonne --replay under Xvfb: a seeded match's replay file shown; its frame compared
# with the in-match replay's picture of the same frame (same wide-angle camera); the
# next / previous goal keys, pause and Escape; a bad file refused with the reader's message.
set -euo pipefail
source "$(dirname "$0")/commun.sh"
graine=2026; images=9000; j=60

# The in-match replay of the first goal, frame j, and the replay file the match wrote.
"$reference" $graine $images "$taille" $j "$tmp"
buts=$(grep -c '^Score=' "$tmp/Ralenti.txt")
[ "$buts" -ge 3 ] || echec "the seeded match should score 3 goals, got $buts"

# The viewer: frames 1..j of the first goal, one screenshot each.
"$gazonne" --replay "$tmp/Ralenti.txt" --frames $j --screenshots "$tmp/vues" --every 1 || echec "viewer exit $?"
vue=$(printf '%s/vues/gazonne-%06d.png' "$tmp" $j)
[ -f "$vue" ] || echec "no screenshot $vue"
[ "$(identify -format '%wx%h' "$vue")" = "$taille" ] || echec "viewer picture is not full screen"
# Same frame, same camera. The file keeps the ball's position in whole units, and the
# camera aims at the ball: the viewer's picture may sit a pixel off the match's. So both
# are scaled to a quarter and, below the score line (names and clock are not in the file),
# at most 1 % of those pixels may differ by more than 10 %.
read -r n total < <(pixels_differents "$tmp/match-$j.png" "$vue" 10 24 25)
echo "viewer vs in-match replay, frame $j: $n of $total pixels (quarter scale) differ by more than 10%"
[ "$n" -le $(( total / 100 )) ] || echec "viewer picture differs from the in-match replay ($n pixels)"

# The file holds no time: the viewer leaves the clock out where the match shows it.
[ "$(pixels_horloge "$tmp/match-$j.png")" -gt 0 ] || echec "no clock found in the in-match replay's picture"
[ "$(pixels_horloge "$vue")" -eq 0 ] || echec "the viewer shows a clock"

# Keys: Right, Right, Left gives the second goal; Left from the first wraps to the last; Escape ends.
cles() {
  local etat="$1"; shift
  GAZONNE_ETAT="$etat" "$gazonne" --replay "$tmp/Ralenti.txt" &
  local pid=$!
  local fenetre
  fenetre=$(timeout 120 xdotool search --sync --name '^Gazonne$' | head -n1) || { kill $pid; echec "no viewer window"; }
  sleep 0.5
  for c in "$@"; do xdotool key --window "$fenetre" "$c"; sleep 0.3; done
  xdotool key --window "$fenetre" Escape
  for _ in $(seq 300); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done
  kill -0 $pid 2>/dev/null && { kill $pid; echec "Escape did not end the viewer"; }
  wait $pid || echec "viewer exit $?"
}
cles "$tmp/etat1" Right Right Left
grep -qx 'Revoir=2' "$tmp/etat1" || echec "Right Right Left: $(grep Revoir "$tmp/etat1")"
cles "$tmp/etat2" Left space
grep -qx "Revoir=$buts" "$tmp/etat2" || echec "Left from the first goal: $(grep Revoir "$tmp/etat2")"
grep -qx "Score=$(grep '^Score=' "$tmp/Ralenti.txt" | tail -n1 | tr -d '\r' | cut -d= -f2)" "$tmp/etat2" \
  || echec "the last goal's score is not shown"

# A bad file from a script: the reader's message on standard error, exit 1 within a second,
# no box (the runs may show boxes: GAZONNE_SANS_BOITES is unset). Each case names how
# standard error is read: a file or a pipe without a terminal (setsid leaves the terminal
# behind), a terminal (script gives one).
printf 'Score=1;0\r\nE1:1;2;3|\r\n' > "$tmp/mauvais.txt"
refus() {
  local lecture="$1" attendu="$2"; shift 2
  local debut fin code
  debut=$(date +%s%N)
  set +e
  case "$lecture" in
    fichier) env -u GAZONNE_SANS_BOITES setsid -w "$gazonne" --replay "$@" 2> "$tmp/erreur"; code=$? ;;
    tube) env -u GAZONNE_SANS_BOITES setsid -w "$gazonne" --replay "$@" 2>&1 >/dev/null | cat > "$tmp/erreur"
          code=${PIPESTATUS[0]} ;;
    terminal) env -u GAZONNE_SANS_BOITES script -qec "$(printf '%q ' "$gazonne" --replay "$@")" /dev/null > "$tmp/erreur"
              code=$? ;;
  esac
  set -e
  fin=$(date +%s%N)
  echo "--replay $* ($lecture): exit $code in $(( (fin - debut) / 1000000 )) ms: $(tr -d '\r' < "$tmp/erreur")"
  [ $code -eq 1 ] || echec "$* ($lecture): exit $code"
  [ $(( fin - debut )) -lt 1000000000 ] || echec "$* ($lecture): not within a second"
  grep -qF "$attendu" "$tmp/erreur" || echec "$* ($lecture): message: $(cat "$tmp/erreur")"
}
for lecture in fichier tube terminal; do
  refus $lecture "mauvais.txt, ligne 2 : 6 joueurs attendus pour l'équipe 1, 1 lus" "$tmp/mauvais.txt"
  refus $lecture "absent.txt : fichier introuvable ou illisible" "$tmp/absent.txt"
done
# No goal recorded yet: the data folder's file is absent (a match without a goal leaves none).
rm -f "$tmp/donnees/Ralenti.txt"
refus fichier "Ralenti.txt : aucun but enregistré pour l'instant"

# Started from a desktop (no terminal, standard error to /dev/null): the reason in a box.
env -u GAZONNE_SANS_BOITES GAZONNE_TRACE=1 setsid "$gazonne" --replay "$tmp/mauvais.txt" > "$tmp/trace" 2>/dev/null &
pid=$!
for _ in $(seq 100); do grep -q ' boite$' "$tmp/trace" && break; sleep 0.1; done
grep -q ' boite$' "$tmp/trace" || { kill $pid; echec "no box where nobody reads standard error"; }
kill -TERM $pid
wait $pid || true
echo "viewer OK"
