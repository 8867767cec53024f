#!/usr/bin/env bash
# Installs what the build and the tests need, builds everything and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
cmake --build build -j2
(cd build && ctest --output-on-failure -j2 --timeout 600)
if [ -x fuzz/run_fuzz.sh ]; then
  fuzz/run_fuzz.sh build-fuzz "${QHT_FUZZ_SECONDS:-60}"
fi
