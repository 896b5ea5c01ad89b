#!/usr/bin/env bash
# The screen saver under the real KDE KWin, headless (its virtual backend), run
# by an unprivileged test user made here: the match seen in KWin's screenshot,
# Escape and a quick click (KWin's fake input) each ending it within 2 s, the
# idle watcher through KWin's ext-idle-notify-v1 starting and ending the saver
# (never killed), a playing video's idle inhibitor (ffplay) holding it back,
# and the watcher ending with status 1 and its message when KWin goes away.
#
# /usr/bin/kwin_wayland carries a file capability (cap_sys_resource) that a
# sandbox may refuse ("Operation not permitted"): a copy without it runs, under
# the same name (another name fails to load KWin's platform plugin).
#
# usage: kwin.sh BUILD_APP_DIR INPUT_HELPER
# Exit 77 (skipped) when not root; 1 when a tool is missing.
set -u
source="$1"
bureau_exe="$2"
# shellcheck source=commun.sh
. "$(dirname "$0")/commun.sh"
exige kwin_wayland dbus-run-session ffplay setpriv useradd convert

prepare_utilisateur gazonne-kwin "$source"
mkdir "$dossier/kwin"
cp "$(command -v kwin_wayland)" "$dossier/kwin/kwin_wayland"
cp "$bureau_exe" "$dossier/bureau"
chown -R "$utilisateur:" "$dossier/kwin" "$dossier/bureau"
bureau_exe="$dossier/bureau"
ecran=ecran.ppm

# KWin on a private session bus (its screenshots are asked there), whose address it leaves for the test.
# shellcheck disable=SC2016
comme env KWIN_SCREENSHOT_NO_PERMISSION_CHECKS=1 KWIN_WAYLAND_NO_PERMISSION_CHECKS=1 dbus-run-session -- \
  bash -c 'echo "DBUS_SESSION_BUS_ADDRESS=$DBUS_SESSION_BUS_ADDRESS" > "$0.tmp" && mv "$0.tmp" "$0"
           exec "$1" --virtual --width 1280 --height 720 --no-lockscreen' "$dossier/bus" "$dossier/kwin/kwin_wayland" \
  > "$dossier/kwin.log" 2>&1 &
lances="$lances $!"
if ! attend_texte "$dossier/bus" 60 DBUS; then echo "no session bus:"; cat "$dossier/kwin.log"; exit 1; fi
for _ in $(seq 600); do [ -S "$run/wayland-0" ] && break; sleep 0.1; done
if [ ! -S "$run/wayland-0" ]; then echo "KWin did not start:"; cat "$dossier/kwin.log"; exit 1; fi
session="$(cat "$dossier/bus") WAYLAND_DISPLAY=wayland-0"
kwin=$(pgrep -u "$utilisateur" -x kwin_wayland | head -n1)
echo "KWin $kwin on wayland-0"
bureau_lance kwin || { cat "$dossier/kwin.log"; exit 1; }

# --- the saver: seen, then ended by Escape and by a click ----------------------------------------
essai_ecran_de_veille
essai_fermeture_sans_reponse "$kwin"

# --- the idle watcher through the compositor's idle protocol ----------------------------------------
comme env GAZONNE_TRACE=1 "$app/gazonne" --idle-seconds 3 --sound 0 > "$dossier/veille.out" 2>&1 &
veilleur=$!
lances="$lances $veilleur"
attend_texte "$dossier/veille.out" 30 "veilleur source" && grep "veilleur source" "$dossier/veille.out"
essai_veilleur_lance_et_finit "$dossier/veille.out"
kill "$veilleur"
if attend_fin "$veilleur" 15 && [ "$code" = 0 ]; then ok "idle: the watcher ends on SIGTERM"; else ko "idle: the watcher's end (code ${code:-?})"; fi

# --- a playing video's idle inhibitor holds the saver back ------------------------------------------
# ffplay (SDL) asks the compositor not to idle while its window shows. The compositor then sends no
# idle notice at all: nothing to wait for but the time, three idle periods.
comme env SDL_VIDEODRIVER=wayland ffplay -hide_banner -loglevel error -f lavfi -i testsrc=size=320x240:rate=25 \
  > "$dossier/ffplay.out" 2>&1 &
video=$!
lances="$lances $video"
sleep 3
comme env GAZONNE_TRACE=1 "$app/gazonne" --idle-seconds 2 --sound 0 > "$dossier/inhibe.out" 2>&1 &
veilleur=$!
lances="$lances $veilleur"
attend_texte "$dossier/inhibe.out" 30 "veilleur source"
sleep 6
if kill -0 "$video" 2>/dev/null && ! grep -q "economiseur lance" "$dossier/inhibe.out"; then
  ok "inhibitor: the saver is held back"
else
  ko "inhibitor: the saver was not held back"; cat "$dossier/inhibe.out" "$dossier/ffplay.out"
fi
kill "$video"
if attend_texte "$dossier/inhibe.out" 30 "economiseur lance"; then ok "inhibitor gone: the saver starts"; else ko "inhibitor gone: the saver did not start"; fi
bureau touche a
attend_texte "$dossier/inhibe.out" 15 "economiseur fini"

# --- KWin goes away: the watcher ends with status 1 and says why ----------------------------------------
kill "$veilleur"
attend_fin "$veilleur" 15
essai_depart_compositeur "$kwin" "KWin"

bilan
