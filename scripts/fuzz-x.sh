#!/usr/bin/env bash
# Fuzzes the .X reader with libFuzzer for a bounded time (seconds, default 60),
# seeded with the real .X files ($GAZONNE_TESTDATA_X, by default ../shared/testdata/x)
# and our small ones in tests/xfile/graines/. Builds with clang in its own folder build-fuzz/.
# Findings (crash-*, timeout-*, oom-*) land in build-fuzz/findings/.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
cd "$top"
duree="${1:-60}"
seeds="${GAZONNE_TESTDATA_X:-$top/../shared/testdata/x}"

cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DGAZONNE_FUZZ=ON -DGAZONNE_PRESENTATION=OFF -DGAZONNE_BENCH=OFF >/dev/null
cmake --build build-fuzz --target fuzz_fichierx -j2

corpus=build-fuzz/corpus-x
mkdir -p "$corpus" build-fuzz/findings
if [ -d "$seeds" ]; then cp -n "$seeds"/*.x "$seeds"/*.X "$corpus"/ 2>/dev/null || true; fi
cp -n tests/xfile/graines/*.x "$corpus"/ 2>/dev/null || true

ASAN_OPTIONS=detect_leaks=1 build-fuzz/tests/xfile/fuzz_fichierx "$corpus" \
  -max_total_time="$duree" -max_len=65536 -timeout=10 -rss_limit_mb=2048 \
  -dict=tests/xfile/fuzz_fichierx.dict -artifact_prefix=build-fuzz/findings/ -print_final_stats=1
