#!/usr/bin/env bash
# The idle watcher started at login: the program installed with cmake --install
# under a test user's ~/.local (made here), the user's own systemd manager run
# for it, and an X11 session on a private Xvfb. Checks that the user unit,
# enabled, starts with graphical-session.target (as GNOME's and KDE's sessions
# reach it) and stops with it; that when X goes away the watcher ends with
# status 1 and is not started again; that the autostart entry starts the
# watcher on a desktop without that target (dex, as i3 or Openbox users run
# it); and that a session running both starts it once.
#
# usage: unite.sh BUILD_DIR CMAKE
# Exit 77 (skipped) when not root; 1 when a tool is missing.
set -u
construction="$1"
cmake_exe="$2"
# shellcheck source=commun.sh
. "$(dirname "$0")/commun.sh"
exige Xvfb dex unshare nsenter setpriv useradd systemctl
systemd_exe=/usr/lib/systemd/systemd
[ -x "$systemd_exe" ] || { echo "FAILED: $systemd_exe is missing (package systemd)"; exit 1; }

prepare_utilisateur gazonne-unite "$construction/app"
local_dir="$dossier/home/.local"
if ! "$cmake_exe" --install "$construction" --prefix "$local_dir" > "$dossier/install.log" 2>&1; then
  echo "cmake --install failed:"; cat "$dossier/install.log"; exit 1
fi
chown -R "$utilisateur:" "$dossier/home"

# The user manager needs a cgroup of its own to manage (delegated to the user, as logind would).
groupes=""
for h in /sys/fs/cgroup/unified /sys/fs/cgroup/systemd /sys/fs/cgroup; do
  [ -e "$h/cgroup.procs" ] || continue
  [ "$h" = /sys/fs/cgroup ] && [ -n "$groupes" ] && continue  # a hybrid tree: its two named parts
  g="$h/gazonne-unite-$$"
  mkdir -p "$g" && chown -R "$utilisateur:" "$g" && groupes="$groupes $g"
done
fin_unite() {
  fin
  local g
  for g in $groupes; do find "$g" -depth -type d -exec rmdir {} \; 2>/dev/null; done
}
trap fin_unite EXIT

# The manager believes the machine booted with systemd (a folder in a private /run/systemd) and does
# not see the machine image's leftover records there.
# shellcheck disable=SC2016
unshare -m --propagation private bash -c '
  for g in $0; do echo $$ > "$g/cgroup.procs"; done
  if [ -d /run/systemd ]; then mount -t tmpfs tmpfs /run/systemd; else mount -t tmpfs tmpfs /run; fi
  mkdir -p /run/systemd/system
  exec "$@"' "$groupes" setpriv --reuid="$utilisateur" --regid="$utilisateur" --clear-groups \
  env -i HOME="$dossier/home" PATH=/usr/bin:/bin XDG_RUNTIME_DIR="$run" "$systemd_exe" --user \
  > "$dossier/systemd.log" 2>&1 &
gestionnaire=$!
lances="$lances $gestionnaire"
# systemctl too must see that systemd runs: the test user's commands run in the manager's namespace.
dedans="nsenter -t $gestionnaire -m"
sc() { (comme systemctl --user "$@"); }
for _ in $(seq 300); do
  etat=$(sc is-system-running 2>/dev/null)
  [ "$etat" = running ] || [ "$etat" = degraded ] && break
  sleep 0.2
done
if [ "${etat:-}" != running ] && [ "${etat:-}" != degraded ]; then
  echo "the user manager did not start (${etat:-no answer}):"; cat "$dossier/systemd.log"; exit 1
fi
echo "user manager: $etat"

# A session target as GNOME's and KDE's: it binds graphical-session.target and starts the
# autostart entries (as units the manager's generator makes of them).
mkdir -p "$dossier/home/.config/systemd/user"
printf '[Unit]\nDescription=a test session\nBindsTo=graphical-session.target\nWants=xdg-desktop-autostart.target\n' \
  > "$dossier/home/.config/systemd/user/essai-session.target"
chown -R "$utilisateur:" "$dossier/home/.config"

# An X session: a private Xvfb, its display told to the user manager as the desktops do.
demarre_x() {
  Xvfb -displayfd 3 -screen 0 640x480x24 -nolisten tcp 3> "$dossier/x" 2> /dev/null &
  xvfb=$!
  lances="$lances $xvfb"
  attend_texte "$dossier/x" 20 . || { echo "Xvfb did not start"; exit 1; }
  session="DISPLAY=:$(head -n1 "$dossier/x")"
  sc set-environment "$session"
}

# The watcher's processes of the test user.
veilleurs() { pgrep -u "$utilisateur" -f -- "gazonne --idle" | wc -l; }
attend_veilleurs() {  # count, seconds
  for _ in $(seq $(($2 * 10))); do [ "$(veilleurs)" = "$1" ] && return 0; sleep 0.1; done
  return 1
}
etat_unite() { sc show -p ActiveState,SubState,NRestarts gazonne-idle.service | tr '\n' ' '; }

# --- the unit, found under ~/.local and enabled, starts and ends with the graphical session ---------
if sc enable gazonne-idle.service > "$dossier/enable.log" 2>&1; then
  ok "the unit under ~/.local/share/systemd/user is found and enabled"
else
  ko "the unit cannot be enabled: $(cat "$dossier/enable.log")"
fi
demarre_x
sc start essai-session.target
if attend_veilleurs 1 30 && [ "$(sc is-active gazonne-idle.service)" = active ]; then
  ok "login: the unit starts the watcher"
else
  ko "login: no watcher ($(etat_unite))"
fi
sc stop essai-session.target
if attend_veilleurs 0 30; then
  etat=$(etat_unite)
  case "$etat" in
    *ActiveState=inactive*) ok "logout: the watcher ends with the session ($etat)" ;;
    *) ko "logout: the unit is left $etat" ;;
  esac
else
  ko "logout: the watcher goes on ($(etat_unite))"
fi

# --- X goes away: the watcher ends with status 1, and is not started again ----------------------------
sc start essai-session.target
attend_veilleurs 1 30 || ko "second login: no watcher"
kill "$xvfb"
wait "$xvfb" 2>/dev/null
if attend_veilleurs 0 30; then
  # The unit is failed once and for all, not waiting to start again.
  for _ in $(seq 50); do etat=$(etat_unite); [[ $etat == *ActiveState=failed* ]] && break; sleep 0.1; done
  if [[ $etat == *ActiveState=failed* && $etat == *SubState=failed* && $etat == *NRestarts=0* ]]; then
    ok "X gone: the watcher ends and is not started again ($etat)"
  else
    ko "X gone: the unit is $etat"
  fi
else
  ko "X gone: the watcher goes on"
fi
sc stop essai-session.target
sc reset-failed gazonne-idle.service

# --- the autostart entry: a desktop without graphical-session.target starts it (dex, as i3 users do) --
mkdir -p "$dossier/home/.config/autostart"
cp "$local_dir/share/gazonne/gazonne-idle.desktop" "$dossier/home/.config/autostart/"
chown -R "$utilisateur:" "$dossier/home/.config"
demarre_x
comme dex --autostart --environment i3 > "$dossier/dex.log" 2>&1 &
lances="$lances $!"
if attend_veilleurs 1 30; then ok "autostart: dex starts the watcher"; else ko "autostart: no watcher"; cat "$dossier/dex.log"; fi
# shellcheck disable=SC2046
kill $(pgrep -u "$utilisateur" -f -- "gazonne --idle")
attend_veilleurs 0 15

# --- a session run by systemd with both the unit and the entry: one watcher ------------------------------
sc daemon-reload  # the autostart entries become units here, as in GNOME's and KDE's sessions
sc start essai-session.target
if attend_veilleurs 1 30 && [ "$(sc is-active xdg-desktop-autostart.target)" = active ]; then
  autres=$(sc list-units --all --plain --no-legend 'app-*gazonne*')
  if [ -z "$autres" ] && [ "$(veilleurs)" = 1 ]; then
    ok "unit and autostart entry together: one watcher, the unit's"
  else
    ko "unit and autostart entry together: $(veilleurs) watchers, $autres"
  fi
else
  ko "unit and autostart entry together: no watcher ($(etat_unite))"
fi
sc stop essai-session.target

bilan
