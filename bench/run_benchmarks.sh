#!/usr/bin/env bash
# Builds the engine benchmarks (Release) and runs them on 1 000, 10 000 and
# 100 000 generated contacts; the ratios against the baselines come last.
# Usage: bench/run_benchmarks.sh [BUILD_DIR] [benchmark options...]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build-bench}"
shift || true
if [ -f "$build/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$build" -DQHT_BUILD_BENCH=ON >/dev/null
else
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DQHT_BUILD_BENCH=ON -DQHT_BUILD_GUI=OFF
fi
if ! grep -q '^CMAKE_BUILD_TYPE:STRING=Release$' "$build/CMakeCache.txt"; then
  echo "warning: $build is not a Release build; the figures will not be representative" >&2
fi
cmake --build "$build" -j2 --target engine_benchmarks
data="$build/bench_data"
mkdir -p "$data"
QHT_BENCH_DIR="$data" "$build/bench/engine_benchmarks" --benchmark_color=false "$@"
