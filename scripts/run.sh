#!/usr/bin/env bash
# Installs the dependencies, builds, and shows a match.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
cd "$top"
[ "${GAZONNE_SKIP_DEPS:-0}" = 1 ] || bash scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$(nproc)"
exec ./build/app/gazonne-match --seed "${GAZONNE_SEED:-2026}" --minutes "${GAZONNE_MINUTES:-2}"
