#!/usr/bin/env bash
# Two monitors: sway with two headless outputs (800 x 600 and 640 x 480) and
# Xwayland, the screen saver on X11 inside it, run as an unprivileged user when
# started as root. Checks that
#   - SDL sees two displays and the screen saver opens one window on each;
#   - both monitors show the match, the second through its own camera;
#   - the replay file of a seeded run with a goal is byte-identical to the one of
#     the same run on one monitor (Xvfb) and to the engine's alone;
#   - Escape typed on the second monitor ends the run (XTEST into Xwayland, to the
#     window that has the focus);
#   - when the second monitor's window cannot have a GL context of its own
#     (GAZONNE_SANS_PARTAGE_GL refuses it), both monitors still show the match and
#     stderr says why, once.
# usage: deux-ecrans.sh APP_DIR   (the build's app/: gazonne, gazonne-match, IMAGES, SONS)
set -euo pipefail
app=$(cd "$1" && pwd)
ici=$(cd "$(dirname "$0")" && pwd)
for outil in sway Xwayland grim swaymsg xdotool convert compare Xvfb; do
  command -v "$outil" >/dev/null || { echo "missing: $outil"; exit 1; }
done

travail=$(mktemp -d /tmp/gazonne-ecrans-XXXXXX)
chmod 755 "$travail"
nettoie() { rm -rf "$travail"; }
[ -n "${GARDE:-}" ] || trap nettoie EXIT
mkdir "$travail/donnees" "$travail/sortie"
cp "$app/gazonne" "$app/gazonne-match" "$travail/donnees/"
cp -r "$app/IMAGES" "$app/SONS" "$travail/donnees/"

# A seed whose match scores within 250 frames: its replay file is not empty.
graine=0
for g in $(seq 1 40); do
  if "$app/gazonne-match" --seed "$g" --frames 250 | grep -Eq ' [1-9][0-9]* - | - [1-9]'; then graine=$g; break; fi
done
[ "$graine" -gt 0 ] || { echo "no seed scores within 250 frames"; exit 1; }
"$app/gazonne-match" --seed "$graine" --frames 250 --replay "$travail/moteur.txt" >/dev/null

# The same run on one monitor.
un=$(mktemp -d "$travail/un-XXXXXX")
cp -r "$travail/donnees/." "$un/"
(cd "$un" && GAZONNE_SYSTEM_ROOT="$un/systeme" GAZONNE_SANS_BOITES=1 SDL_AUDIODRIVER=dummy GAZONNE_ATTENTES_COURTES=1 \
  "$ici/avec-xvfb.sh" ./gazonne /s --seed "$graine" --frames 250 >/dev/null)
cp "$un/Ralenti.txt" "$travail/un-ecran.txt"

# What runs inside sway, as its user.
cat > "$travail/dedans.sh" <<FIN
#!/usr/bin/env bash
set -u
cd "$travail/donnees"
export GAZONNE_SYSTEM_ROOT="$travail/donnees/systeme" GAZONNE_SANS_BOITES=1 SDL_AUDIODRIVER=dummy
export GAZONNE_TRACE=1 GAZONNE_ATTENTES_COURTES=1 SDL_VIDEODRIVER=x11
s="$travail/sortie"
# sway puts every new window on the focused output: the second monitor's goes to the second output.
place() {
  for _ in \$(seq 300); do
    swaymsg -t get_tree | grep -q '"name": "Gazonne 2"' && break; sleep 0.1
  done
  swaymsg '[title="^Gazonne 2\$"] move container to output HEADLESS-2' >/dev/null
  swaymsg '[title="^Gazonne 2\$"] fullscreen enable' >/dev/null
  swaymsg '[title="^Gazonne\$"] focus' >/dev/null
}
attend() {  # attend FILE TEXT SECONDS
  for _ in \$(seq \$((\$3 * 10))); do grep -q "\$2" "\$1" 2>/dev/null && return 0; sleep 0.1; done; return 1
}
# 1. The seeded run with a goal, its replay file.
./gazonne /s --seed $graine --frames 250 > "\$s/trace1.txt" 2>&1 &
place
wait \$!; echo "code \$?" >> "\$s/trace1.txt"
cp Ralenti.txt "\$s/deux-ecrans.txt" 2>/dev/null
# 2. A run ended by Escape on the second monitor, after pictures of both.
./gazonne /s --seed 7 --frames 100000 > "\$s/trace2.txt" 2>&1 &
pid=\$!
place
attend "\$s/trace2.txt" " images 30" 240
grim -o HEADLESS-1 "\$s/ecran1.png"; grim -o HEADLESS-2 "\$s/ecran2.png"
swaymsg '[title="^Gazonne 2\$"] focus' >/dev/null
sleep 0.5
xdotool key Escape
attend "\$s/trace2.txt" " fin" 30
kill \$pid 2>/dev/null; wait \$pid; echo "code \$?" >> "\$s/trace2.txt"
# 3. The second monitor drawn by the main context: pictures of both, once the last run's windows are gone.
for _ in \$(seq 100); do swaymsg -t get_tree | grep -q '"name": "Gazonne' || break; sleep 0.1; done
swaymsg focus output HEADLESS-1 >/dev/null
GAZONNE_SANS_PARTAGE_GL=1 ./gazonne /s --seed 7 --frames 100000 > "\$s/trace3.txt" 2>&1 &
pid=\$!
place
attend "\$s/trace3.txt" " images 50\$" 240
grim -o HEADLESS-1 "\$s/ecran1-sans-partage.png"; grim -o HEADLESS-2 "\$s/ecran2-sans-partage.png"
kill \$pid 2>/dev/null; wait \$pid
swaymsg exit >/dev/null
FIN
chmod 755 "$travail/dedans.sh"
cat > "$travail/sway.conf" <<FIN
output HEADLESS-1 resolution 800x600 position 0 0
output HEADLESS-2 resolution 640x480 position 800 0
xwayland enable
exec "$travail/dedans.sh"
FIN

lance_sway='export XDG_RUNTIME_DIR=$(mktemp -d) WLR_BACKENDS=headless WLR_HEADLESS_OUTPUTS=2 WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman
unset DISPLAY WAYLAND_DISPLAY
timeout 600 sway -c '"$travail/sway.conf"' > '"$travail/sortie/sway.log"' 2>&1'
if [ "$(id -u)" = 0 ]; then
  id gazonne-ecrans >/dev/null 2>&1 || useradd -m gazonne-ecrans
  chown -R gazonne-ecrans "$travail/donnees" "$travail/sortie"
  su gazonne-ecrans -s /bin/bash -c "$lance_sway"
else
  bash -c "$lance_sway"
fi

s="$travail/sortie"
echo "--- seeded run (seed $graine), two monitors"; cat "$s/trace1.txt" | grep -v " images \| ralenti " || true
echo "--- Escape on the second monitor"; grep -v " images [0-9]*[1-9]0$" "$s/trace2.txt" | tail -5 || true
echec=0
verifie() { if eval "$2"; then echo "ok: $1"; else echo "FAILED: $1"; echec=1; fi; }
verifie "the seeded run ends normally" 'grep -q "^code 0" "$s/trace1.txt"'
verifie "its replay file holds a goal" '[ -s "$s/deux-ecrans.txt" ]'
verifie "replay file: two monitors = one monitor" 'cmp -s "$s/deux-ecrans.txt" "$travail/un-ecran.txt"'
verifie "replay file: two monitors = the engine alone" 'cmp -s "$s/deux-ecrans.txt" "$travail/moteur.txt"'
verifie "pictures of both monitors" '[ -s "$s/ecran1.png" ] && [ -s "$s/ecran2.png" ]'
# The match on a monitor: the lower half mostly green (the pitch), the picture not flat.
match() {
  local r g b e
  read -r r g b e < <(convert "$1" -gravity south -crop 100%x50%+0+0 +repage -format "%[fx:mean.r] %[fx:mean.g] %[fx:mean.b] %[fx:standard_deviation]" info:)
  awk -v r="$r" -v g="$g" -v b="$b" -v e="$e" 'BEGIN { exit !(g > 0.25 && g > r * 1.3 && g > b * 1.3 && e > 0.03) }'
}
verifie "the first monitor shows the match" 'match "$s/ecran1.png"'
verifie "the second monitor shows the match" 'match "$s/ecran2.png"'
# Through another camera: the two pictures, at one size, differ well beyond the scaling.
ecart=$(convert "$s/ecran1.png" -resize 640x480! "$travail/e1.png" && compare -metric RMSE "$travail/e1.png" "$s/ecran2.png" null: 2>&1 | sed 's/.*(\(.*\))/\1/' || true)
verifie "through its own camera (RMSE $ecart)" 'awk -v e="$ecart" "BEGIN { exit !(e > 0.08) }"'
verifie "no context of its own: the first monitor shows the match" 'match "$s/ecran1-sans-partage.png"'
verifie "no context of its own: the second monitor shows the match" 'match "$s/ecran2-sans-partage.png"'
verifie "no context of its own: said once on stderr" '[ "$(grep -c "pas de contexte OpenGL partagé pour l.écran 2" "$s/trace3.txt")" = 1 ]'
verifie "Escape on the second monitor ends the run" 'grep -q " fin$" "$s/trace2.txt" && grep -q "^code 0" "$s/trace2.txt"'
exit $echec
