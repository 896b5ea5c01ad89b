#!/usr/bin/env bash
# Cross-builds the Windows programs with Debian's MinGW-w64 into build-windows/:
# the simulation libraries, app/gazonne-match.exe (the headless runner), the
# Win32 services layer and the checks of tests/windows. Static: each .exe needs
# only the system's own DLLs.
#   bash scripts/build-windows.sh [extra cmake arguments]
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
cd "$top"
if ! command -v x86_64-w64-mingw32-g++-posix >/dev/null; then
    echo "build-windows: x86_64-w64-mingw32-g++-posix not found; install g++-mingw-w64-x86-64 (scripts/install-deps.sh)" >&2
    exit 1
fi
jobs=$(( $(nproc) < 2 ? $(nproc) : 2 ))
cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE="$top/cmake/mingw-w64.cmake" \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DGAZONNE_PRESENTATION=OFF -DGAZONNE_TESTS=OFF -DGAZONNE_BENCH=OFF "$@"
cmake --build build-windows -j"${GAZONNE_JOBS:-$jobs}"
