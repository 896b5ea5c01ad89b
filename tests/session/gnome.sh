#!/usr/bin/env bash
# The screen saver under the real GNOME Shell (Mutter), headless, run by an
# unprivileged test user made here: the match seen in the shell's screenshot,
# Escape and a quick click each ending it within 2 s, no complaint of Mutter's
# about the window's geometry, the idle watcher through Mutter's idle monitor
# starting and ending the saver (never killed), an idle inhibitor of GNOME's
# session manager holding it back, and the watcher ending with status 1 and its
# message when the shell goes away.
#
# The shell needs two things these machines lack: a system bus (a private one
# stands in) and no stale systemd seat records (a mount namespace hides them).
#
# usage: gnome.sh BUILD_APP_DIR INPUT_HELPER
# Exit 77 (skipped) when not root; 1 when a tool is missing.
set -u
source="$1"
bureau_exe="$2"
# shellcheck source=commun.sh
. "$(dirname "$0")/commun.sh"
exige gnome-shell gnome-session gnome-session-inhibit gdbus dbus-run-session unshare setpriv useradd convert

prepare_utilisateur gazonne-gnome "$source"
cp "$bureau_exe" "$dossier/bureau"
chown "$utilisateur:" "$dossier/bureau"
bureau_exe="$dossier/bureau"
ecran=ecran.png

# The shell inside two private buses, the outer one standing in for the system bus; the inner
# script leaves the buses' addresses and the shell's pid for the rest of the test.
cat > "$dossier/interieur.sh" <<EOF
echo "DBUS_SESSION_BUS_ADDRESS=\$DBUS_SESSION_BUS_ADDRESS DBUS_SYSTEM_BUS_ADDRESS=\$DBUS_SYSTEM_BUS_ADDRESS" > "$dossier/bus.tmp"
mv "$dossier/bus.tmp" "$dossier/bus"
exec gnome-shell --headless --wayland --no-x11 --virtual-monitor 1280x720
EOF
chown "$utilisateur:" "$dossier/interieur.sh"
# shellcheck disable=SC2016
unshare -m --propagation private bash -c '
  [ -d /run/systemd ] && mount -t tmpfs tmpfs /run/systemd
  exec "$@"' - setpriv --reuid="$utilisateur" --regid="$utilisateur" --clear-groups \
  env -i HOME="$dossier/home" PATH=/usr/bin:/bin XDG_RUNTIME_DIR="$run" \
  dbus-run-session -- bash -c 'export DBUS_SYSTEM_BUS_ADDRESS=$DBUS_SESSION_BUS_ADDRESS; exec dbus-run-session -- bash "$0"' \
  "$dossier/interieur.sh" > "$dossier/shell.log" 2>&1 &
lances="$lances $!"
if ! attend_texte "$dossier/bus" 60 DBUS || ! attend_texte "$dossier/shell.log" 120 "GNOME Shell started"; then
  echo "GNOME Shell did not start:"; cat "$dossier/shell.log"; exit 1
fi
session="$(cat "$dossier/bus") WAYLAND_DISPLAY=wayland-0"
coquille=$(pgrep -u "$utilisateur" -x gnome-shell | head -n1)
echo "GNOME Shell $coquille on wayland-0"

bureau_lance gnome || { cat "$dossier/shell.log"; exit 1; }
# The shell starts in the Activities overview: Escape closes it, so windows open full size.
bureau touche Escape

# --- the saver: seen, then ended by Escape and by a click ----------------------------------------
essai_ecran_de_veille
essai_fermeture_sans_reponse "$coquille"
if grep -q "Invalid window geometry" "$dossier/shell.log"; then
  ko "Mutter complains of the window's geometry: $(grep -m1 'Invalid window geometry' "$dossier/shell.log")"
else
  ok "the window is full screen from the start (no complaint of Mutter's)"
fi

# --- the idle watcher without GNOME's session manager: said once, and the saver comes and goes ----
comme env GAZONNE_TRACE=1 "$app/gazonne" --idle-seconds 3 --sound 0 > "$dossier/veille.out" 2> "$dossier/veille.err" &
veilleur=$!
lances="$lances $veilleur"
attend_texte "$dossier/veille.out" 30 "veilleur source" && grep "veilleur source" "$dossier/veille.out"
essai_veilleur_lance_et_finit "$dossier/veille.out"
dits=$(grep -c "org.gnome.SessionManager" "$dossier/veille.err")
if [ "$dits" = 1 ]; then ok "no session manager: said once"; else ko "no session manager: said $dits times"; cat "$dossier/veille.err"; fi
kill "$veilleur"
if attend_fin "$veilleur" 15 && [ "$code" = 0 ]; then ok "idle: the watcher ends on SIGTERM"; else ko "idle: the watcher's end (code ${code:-?})"; fi

# --- an idle inhibitor of GNOME's session manager holds the saver back ----------------------------
mkdir -p "$dossier/home/.config/gnome-session/sessions"
printf '[GNOME Session]\nName=vide\nRequiredComponents=\n' > "$dossier/home/.config/gnome-session/sessions/vide.session"
chown -R "$utilisateur:" "$dossier/home"
# An empty session: no autostart entry of the machine's is started (no XDG_CONFIG_DIRS of its own).
comme env XDG_CONFIG_DIRS="$dossier/vide" gnome-session --builtin --session=vide > "$dossier/session.log" 2>&1 &
lances="$lances $!"
inhibe() { (comme gdbus call --session -d org.gnome.SessionManager -o /org/gnome/SessionManager \
  -m org.gnome.SessionManager.IsInhibited 8) 2>/dev/null; }
for _ in $(seq 300); do inhibe | grep -q false && break; sleep 0.2; done
comme gnome-session-inhibit --inhibit idle --reason "gazonne test" sleep 600 > /dev/null 2>&1 &
inhibiteur=$!
lances="$lances $inhibiteur"
for _ in $(seq 300); do inhibe | grep -q true && break; sleep 0.2; done
if inhibe | grep -q true; then
  comme env GAZONNE_TRACE=1 "$app/gazonne" --idle-seconds 2 --sound 0 > "$dossier/inhibe.out" 2>&1 &
  veilleur=$!
  lances="$lances $veilleur"
  # Mutter's idle monitor itself counts no idle time while the session is inhibited: no notice comes,
  # so nothing marks the saver's absence but time (three idle periods past the watcher's start).
  attend_texte "$dossier/inhibe.out" 30 "veilleur source"
  sleep 6
  if ! grep -q "economiseur lance" "$dossier/inhibe.out"; then
    ok "inhibitor: the saver is held back"
  else
    ko "inhibitor: the saver was not held back"; cat "$dossier/inhibe.out"
  fi
  kill "$inhibiteur"
  if attend_texte "$dossier/inhibe.out" 30 "economiseur lance"; then
    ok "inhibitor gone: the saver starts"
  else
    ko "inhibitor gone: the saver did not start"
  fi
  bureau touche a
  attend_texte "$dossier/inhibe.out" 15 "economiseur fini"
  kill "$veilleur"
  attend_fin "$veilleur" 15
else
  ko "gnome-session-inhibit did not take"; cat "$dossier/session.log"
fi

# --- the shell goes away: the watcher ends with status 1 and says why --------------------------------
essai_depart_compositeur "$coquille" "the shell"

bilan
