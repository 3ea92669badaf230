#!/bin/sh
# Builds a libFuzzer target with clang in build-fuzz/ and runs it for a while on a scratch copy of
# its committed corpus, so the committed seeds stay small.
#   scripts/fuzz.sh rtf_read_fuzzer 1800
set -eu
target=${1:?usage: scripts/fuzz.sh <target> [seconds]}
seconds=${2:-60}
root=$(cd "$(dirname "$0")/.." && pwd)
build=${FUZZ_BUILD_DIR:-$root/build-fuzz}
corpus_name=${target%_fuzzer}
corpus_name=${corpus_name%_read}

# Once configured, the build reconfigures itself when a CMakeLists.txt changes.
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DVELLUMINE_BUILD_FUZZ=ON -DVELLUMINE_BUILD_TESTS=OFF \
    -DVELLUMINE_BUILD_BENCH=OFF -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$build" --target "$target"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/corpus" "$root/fuzz/corpus/$corpus_name"
cp -r "$root/fuzz/corpus/$corpus_name/." "$work/corpus/"
set -- -max_total_time="$seconds" -print_final_stats=1 -rss_limit_mb=4096
if [ -f "$root/fuzz/$corpus_name.dict" ]; then
  set -- "$@" -dict="$root/fuzz/$corpus_name.dict"
fi
"$build/fuzz/$target" "$@" "$work/corpus"

# Seeds that reached new code may be kept in the committed corpus, as few as cover the same code.
if [ "${KEEP_CORPUS:-0}" = 1 ]; then
  "$build/fuzz/$target" -merge=1 "$root/fuzz/corpus/$corpus_name" "$work/corpus"
fi
