#!/usr/bin/env bash
# Screenshot of the configuration dialog into docs/configuration.png, on a private
# Xvfb (or the display in DISPLAY). Needs a build with the data files:
#   cmake --build build --target gazonne gazonne_data
#   bash scripts/capture-configuration.sh [build folder]
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$top/build}" && pwd)
if [ -z "${DISPLAY:-}" ]; then exec "$top/tests/app/avec-xvfb.sh" bash "$0" "$build"; fi

# An X client held open, so the server does not reset between the program's connections.
xdotool sleep 60 &
tenant=$!
bac=$(mktemp -d)
trap 'kill "$tenant" 2>/dev/null; rm -rf "$bac"' EXIT
mkdir -p "$bac/data" "$bac/sys"
cp "$build/app/gazonne" "$bac/data/"
cp -r "$build/app/IMAGES" "$bac/data/"
GAZONNE_SYSTEM_ROOT="$bac/sys" SDL_AUDIODRIVER=dummy "$bac/data/gazonne" /c &
programme=$!
fenetre=$(xdotool search --sync --onlyvisible --name '^Configuration$' | head -n1)
sleep 0.5
import -window "$fenetre" "$top/docs/configuration.png"
xdotool key --window "$fenetre" Escape 2>/dev/null || true
wait "$programme"
echo "$top/docs/configuration.png"
