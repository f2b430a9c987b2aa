#!/bin/sh
# Builds and runs every test: an optimised build and a build under
# AddressSanitizer and UndefinedBehaviorSanitizer, then a short run of each
# fuzz target on its seeds, so the targets keep building and the seeds stay clean.
set -eu
cd "$(dirname "$0")/.."
scripts/install-dependencies.sh
jobs=$(nproc 2>/dev/null || echo 2)
for variant in release sanitize; do
  dir=build/$variant
  if [ "$variant" = release ]; then
    cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Release >&2
  else
    cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Debug -DVAROBEL_SANITIZE=ON -DVAROBEL_BENCH=OFF >&2
  fi
  cmake --build "$dir" -j "$jobs" >&2
  (cd "$dir" && ctest --output-on-failure -j "$jobs")
done
scripts/fuzz.sh smoke
