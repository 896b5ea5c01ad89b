#!/usr/bin/env bash
# Installs the dependencies, builds, and runs every test: once in an optimised
# build, once under AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
cd "$top"
debut=$SECONDS
# Where the time goes: each stage's end, in seconds from the start.
etape() { echo "test.sh: $1 done at $((SECONDS - debut)) s"; }
[ "${GAZONNE_SKIP_DEPS:-0}" = 1 ] || bash scripts/install-deps.sh test
etape "packages"
jobs=$(nproc)
# Every build goes through the compiler cache: a second run compiles only what changed.
command -v ccache >/dev/null || { echo "test.sh: ccache not found; install ccache (scripts/install-deps.sh test)" >&2; exit 1; }
export CMAKE_C_COMPILER_LAUNCHER=ccache CMAKE_CXX_COMPILER_LAUNCHER=ccache

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGAZONNE_PRESENTATION=ON -DGAZONNE_TESTS=ON -DGAZONNE_BENCH=ON
cmake --build build -j"$jobs"
etape "optimised build"
ctest --test-dir build -j"$jobs" --output-on-failure --timeout 900
etape "optimised tests"
# The same tournament cross-built for i686, aarch64 and s390x, run under qemu-user: the same JSON as here.
bash scripts/test-systemes.sh
etape "other systems"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:halt_on_error=1
export LSAN_OPTIONS="suppressions=$top/tests/lsan-libraries.supp:print_suppressions=0"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DGAZONNE_SANITIZE=ON -DGAZONNE_PRESENTATION=ON -DGAZONNE_TESTS=ON -DGAZONNE_BENCH=OFF
cmake --build build-asan -j"$jobs"
etape "ASan/UBSan build"
# Tests labelled nosan drive whole programs under a host and are left to the optimised run.
ctest --test-dir build-asan -j"$jobs" --output-on-failure --timeout 1800 -LE nosan
etape "ASan/UBSan tests"
bash scripts/fuzz-x.sh 60
bash scripts/fuzz-ralenti.sh 30
etape "fuzzing"

# The Windows build under Wine: same matches as on Linux, the Win32 services (skipped if Wine cannot run).
bash scripts/test-windows.sh
etape "Windows build and Wine"
