#!/usr/bin/env bash
# Draws the reference pictures of the picture tests again
# (tests/presentation/references/*.png), after a deliberate change to the
# renderer, the scene or the generated data. Uses the build folder `build`
# (or $GAZONNE_BUILD); starts its own Xvfb when DISPLAY is not set.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
build="${GAZONNE_BUILD:-$top/build}"
cmake -S "$top" -B "$build" >/dev/null
cmake --build "$build" --target gazonne_display_tests -j2
GAZONNE_UPDATE_REFERENCES=1 "$build/tests/presentation/gazonne_display_tests"
echo "references written to $top/tests/presentation/references/; look at them before committing"
