#!/bin/sh
# Builds every libFuzzer target of fuzz/ and runs each a few seconds on its corpus, so that a
# change which no longer compiles with a target, or which a seed now crashes, fails the run.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${FUZZ_SECONDS:-5}

"$root/scripts/install-deps.sh"
for source in "$root"/fuzz/*_fuzzer.cpp; do
  target=$(basename "$source" .cpp)
  echo "== $target"
  "$root/scripts/fuzz.sh" "$target" "$seconds"
done
