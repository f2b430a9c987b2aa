#!/bin/sh
# Builds the filter if needed and runs it: scripts/run.sh < in.pdf > out.pdf
# Everything the build prints goes to standard error; standard output holds the document.
set -eu
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-dependencies.sh" >&2
cmake -S "$root" -B "$root/build/release" -DCMAKE_BUILD_TYPE=Release >&2
cmake --build "$root/build/release" --target varobel -j "$(nproc 2>/dev/null || echo 2)" >&2
exec "$root/build/release/varobel"
