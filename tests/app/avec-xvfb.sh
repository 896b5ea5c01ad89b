#!/usr/bin/env bash
# Runs a command on the display in DISPLAY, or on a private Xvfb when there is none.
set -u
if [ -n "${DISPLAY:-}" ]; then exec "$@"; fi
dossier=$(mktemp -d)
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$dossier/numero" 2>"$dossier/journal" &
xvfb=$!
for _ in $(seq 200); do [ -s "$dossier/numero" ] && break; sleep 0.05; done
if [ ! -s "$dossier/numero" ]; then
  echo "Xvfb did not start:" >&2; cat "$dossier/journal" >&2; kill "$xvfb" 2>/dev/null; rm -rf "$dossier"; exit 1
fi
export DISPLAY=":$(head -n1 "$dossier/numero")"
"$@"
code=$?
kill "$xvfb" 2>/dev/null
wait "$xvfb" 2>/dev/null
rm -rf "$dossier"
exit $code
