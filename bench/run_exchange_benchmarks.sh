#!/usr/bin/env bash
# Installs the peer the vCard import is set against (Debian's abook; the
# program itself never needs it), builds the exchange benchmarks (Release)
# and runs them; the ratios come last.
# Usage: bench/run_exchange_benchmarks.sh [BUILD_DIR] [benchmark options...]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build-bench}"
shift || true
if ! command -v abook >/dev/null; then
  sudo_cmd=""
  [ "$(id -u)" -eq 0 ] || sudo_cmd="sudo"
  $sudo_cmd apt-get update
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y --no-install-recommends abook
fi
if [ -f "$build/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$build" -DQHT_BUILD_BENCH=ON >/dev/null
else
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DQHT_BUILD_BENCH=ON -DQHT_BUILD_GUI=OFF
fi
cmake --build "$build" -j2 --target exchange_benchmarks
data="$build/bench_data"
mkdir -p "$data"
QHT_BENCH_DIR="$data" "$build/bench/exchange_benchmarks" --benchmark_color=false "$@"
