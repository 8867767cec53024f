#!/usr/bin/env bash
# Builds the table image fuzzer and the vCard fuzzer (clang, sanitizers) when
# needed and runs each on its corpus for half the given time. Fails (the fuzzer's
# own exit status) when it finds a crash, a leak, a timeout or undefined
# behaviour; the input that shows the fault is left in BUILD_DIR/fuzz/artifacts.
# Usage: fuzz/run_fuzz.sh [BUILD_DIR] [SECONDS]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build-fuzz}"
seconds="${2:-60}"
half=$(( (seconds + 1) / 2 ))
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang \
    -DQHT_BUILD_FUZZ=ON -DQHT_BUILD_BENCH=OFF -DQHT_BUILD_GUI=OFF
else
  # A target added since the last run is known only after configuring again.
  cmake "$build"
fi
cmake --build "$build" -j2 --target table_image_fuzzer fuzz_seed_corpus vcard_fuzzer

fuzz="$build/fuzz"
corpus="$fuzz/corpus"        # grows from run to run
artifacts="$fuzz/artifacts/"
mkdir -p "$corpus" "$artifacts"
"$fuzz/table_image_fuzzer" -max_len=65536 -max_total_time="$half" -timeout=10 -rss_limit_mb=2048 \
  -print_final_stats=1 -artifact_prefix="$artifacts" "$corpus" "$fuzz/seed_corpus"

# The vCard and CSV readers for the other half, on a corpus of their own.
vcard_corpus="$fuzz/vcard_corpus"
mkdir -p "$vcard_corpus"
"$fuzz/vcard_fuzzer" -max_len=16384 -max_total_time="$half" -timeout=10 -rss_limit_mb=2048 \
  -print_final_stats=1 -artifact_prefix="$artifacts" "$vcard_corpus" "$root/fuzz/vcard_seeds"
