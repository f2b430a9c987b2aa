#!/bin/sh
# Builds the libFuzzer targets with clang and runs them.
#   scripts/fuzz.sh smoke              each target, a fixed number of runs on its seeds
#   scripts/fuzz.sh <target> [secs]    one target for a while (default 600 s), corpus in
#                                      fuzz/corpus-<target>/ (not committed), crashes in build/fuzz/
set -eu
cd "$(dirname "$0")/.."
dir=build/fuzz
CXX=clang++ cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVAROBEL_FUZZ=ON \
  -DVAROBEL_TESTS=OFF -DVAROBEL_BENCH=OFF >&2
cmake --build "$dir" -j "$(nproc 2>/dev/null || echo 2)" >&2
targets="fuzz_run fuzz_filters fuzz_values fuzz_calculator"
if [ "${1:-smoke}" = smoke ]; then
  scratch=$(mktemp -d)
  trap 'rm -rf "$scratch"' EXIT
  for t in $targets; do
    echo "fuzz smoke: $t" >&2
    # New inputs go to the first folder, so the committed seeds stay as they are.
    mkdir -p "$scratch/$t"
    "$dir/fuzz/$t" -runs=3000 -seed=1 -max_len=65536 -rss_limit_mb=2048 -timeout=10 \
      -dict=fuzz/pdf.dict -artifact_prefix="$scratch/" "$scratch/$t" "fuzz/seeds/$t" >&2
  done
  exit 0
fi
target=$1
seconds=${2:-600}
mkdir -p "fuzz/corpus-$target" "$dir/crashes"
exec "$dir/fuzz/$target" -max_total_time="$seconds" -max_len=262144 -rss_limit_mb=2048 -timeout=10 \
  -dict=fuzz/pdf.dict -artifact_prefix="$dir/crashes/" "fuzz/corpus-$target" "fuzz/seeds/$target"
