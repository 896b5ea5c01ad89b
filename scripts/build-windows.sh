#!/usr/bin/env bash
# Cross-builds the Windows programs with Debian's MinGW-w64 into build-windows/:
# the screen saver app/Gazonne.scr with its data folders IMAGES/ and SONS/
# beside it, app/gazonne-match.exe (the headless runner), the Win32 services
# layer and the checks of tests/windows. Static: each .exe needs only the
# system's own DLLs. The data files are made by our generator built for this
# machine (in build-windows/outils/).
#   bash scripts/build-windows.sh [extra cmake arguments]
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
cd "$top"
if ! command -v x86_64-w64-mingw32-g++-posix >/dev/null; then
    echo "build-windows: x86_64-w64-mingw32-g++-posix not found; install g++-mingw-w64-x86-64 (scripts/install-deps.sh test)" >&2
    exit 1
fi
jobs=$(( $(nproc) < 2 ? $(nproc) : 2 ))
jobs="${GAZONNE_JOBS:-$jobs}"
# Our data generator, built for this machine: the icon first (a resource of the programs),
# then the meshes, textures and sounds beside Gazonne.scr.
cmake -S . -B build-windows/outils -DCMAKE_BUILD_TYPE=Release -DGAZONNE_PRESENTATION=OFF -DGAZONNE_TESTS=OFF \
    -DGAZONNE_BENCH=OFF -DGAZONNE_OUTILS=ON >/dev/null
cmake --build build-windows/outils -j"$jobs" --target gazonne-data >/dev/null
mkdir -p build-windows/app
build-windows/outils/tools/gazonne-data --icone build-windows/Gazonne.ico

# Release build with debugging information; the shipped programs are stripped after linking
# (their symbols in build-windows/symboles/).
cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE="$top/cmake/mingw-w64.cmake" \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGAZONNE_ICONE="$top/build-windows/Gazonne.ico" \
    -DGAZONNE_PRESENTATION=OFF -DGAZONNE_TESTS=OFF -DGAZONNE_BENCH=OFF "$@"
cmake --build build-windows -j"$jobs"
build-windows/outils/tools/gazonne-data build-windows/app >/dev/null

# The installer (NSIS), from what was just made: build-windows/Gazonne-installation.exe.
if command -v makensis >/dev/null; then
    version="$(sed -n 's/^project(Gazonne VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)"
    makensis -V2 -DDOSSIER="$top/build-windows/app" -DSORTIE="$top/build-windows/Gazonne-installation.exe" \
        -DVERSION="$version" -DICONE="$top/build-windows/Gazonne.ico" app/win32/Gazonne.nsi >/dev/null
else
    echo "build-windows: makensis not found, no installer; install nsis (scripts/install-deps.sh test)" >&2
fi
