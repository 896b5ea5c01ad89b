#!/usr/bin/env bash
# Run by scripts/test-windows.sh on a private Xvfb of 1280 x 480 (tests/app/avec-xvfb.sh):
# the screen split into two monitors, 800 x 480 (the primary) and 480 x 480 on its right,
# which Wine reports through Xinerama. The screen saver in DOSSIER plays a seeded match;
# a screenshot of both monitors is taken once the match shows; a button held on the second
# monitor ends a second run.
#   SONDE=gazonne-systeme-test.exe deux-ecrans.sh DOSSIER_WINDOWS GRAINE IMAGES CAPTURE
# Prints the monitors Wine reports, "fin N" (the first run's status) and "clic N S" (the
# second's status and seconds).
set -u
dossier_w=$1 graine=$2 images=$3 capture=$4
xrandr --setmonitor gauche 800/211x480/127+0+0 screen > /dev/null
xrandr --setmonitor droite 480/127x480/127+800+0 none > /dev/null
sortie="$(dirname "$capture")/deux-ecrans.out"
# A new Wine session takes the layout a moment after it starts: wait until it shows both.
# Waits up to $3 seconds for the text $2 in the trace file $1.
attend_trace() {
    local fin=$((SECONDS + $3))
    until [ -f "$1" ] && grep -q -- "$2" "$1"; do
        [ "$SECONDS" -lt "$fin" ] || { echo "no '$2' in $1 within $3 s" >&2; return 1; }
        sleep 0.1
    done
}
fin=$((SECONDS + 120))
while [ "$SECONDS" -lt "$fin" ]; do
    wine "$SONDE" moniteurs | tr -d '\r' > "$sortie.moniteurs"
    [ "$(cat "$sortie.moniteurs")" = "$(printf 'moniteur 0,0 800x480\nmoniteur 800,0 480x480')" ] && break
    sleep 0.5
done
echo "moniteurs $(paste -sd';' "$sortie.moniteurs")"
GAZONNE_SANS_BOITES=1 GAZONNE_TRACE=1 GAZONNE_ATTENTES_COURTES=1 \
    wine "$dossier_w\\Gazonne.scr" /s --seed "$graine" --frames "$images" > "$sortie" 2>&1 &
pid=$!
attend_trace "$sortie" ' images 100' 300
import -window root "$capture"
wait "$pid"
echo "fin $?"
# The next match deletes the replay file at its start: kept aside for the script.
cp "$(winepath -u "$dossier_w" | tr -d '\r')/Ralenti.txt" "$capture.ralenti" 2> /dev/null || true
# A button held down on the second monitor ends the run.
GAZONNE_SANS_BOITES=1 GAZONNE_TRACE=1 wine "$dossier_w\\Gazonne.scr" /s --seed "$graine" > "$sortie.2" 2>&1 &
pid=$!
attend_trace "$sortie.2" ' images 50' 300
debut=$SECONDS
xdotool mousemove 1040 240 mousedown 1
fin=$((SECONDS + 60))
while kill -0 "$pid" 2> /dev/null && [ "$SECONDS" -lt "$fin" ]; do sleep 0.1; done
xdotool mouseup 1
if kill -0 "$pid" 2> /dev/null; then
    kill "$pid"
    echo "clic encore"
else
    wait "$pid"
    echo "clic $? $((SECONDS - debut))"
fi
