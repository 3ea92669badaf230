#!/bin/sh
# Shows that a change to the RTF reader leaves every document it reads exactly as it was: reads the
# fixtures, the fuzz corpus and any further files with the reader of two builds and compares
# everything of the documents (scripts/rtf-read-dump.cpp). The older version is a worktree with a
# build of its own, e.g.
#   git worktree add /tmp/rtf-before <commit> && cmake -S /tmp/rtf-before -B /tmp/rtf-before/build \
#     -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo && cmake --build /tmp/rtf-before/build \
#     --target vellumine_format
#   scripts/compare-rtf-reads.sh /tmp/rtf-before /tmp/rtf-before/build build [more.rtf …]
set -eu
[ $# -ge 3 ] || { echo "usage: $0 <old source> <old build> <new build> [file.rtf …]" >&2; exit 2; }
old_source=$1
old_build=$2
new_build=$3
shift 3
root=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The dump program against one version's headers and format library.
build_dump() {
  g++ -std=c++20 -O1 -fPIC -I"$1" $(pkg-config --cflags Qt6Gui) "$root/scripts/rtf-read-dump.cpp" \
    "$2/format/libvellumine_format.a" $(pkg-config --libs Qt6Gui) -o "$3"
}
build_dump "$old_source" "$old_build" "$work/old"
build_dump "$root" "$new_build" "$work/new"

ls "$root"/tests/data/rtf/*.rtf "$root"/fuzz/corpus/rtf/* > "$work/files"
for file in "$@"; do echo "$file" >> "$work/files"; done
count=$(wc -l < "$work/files")
export QT_QPA_PLATFORM=offscreen
# One file per run: a file the old reader cannot survive must not hide the others.
: > "$work/old.txt"
: > "$work/new.txt"
while read -r file; do
  "$work/old" "$file" >> "$work/old.txt" 2>/dev/null || echo "== $file failed" >> "$work/old.txt"
  "$work/new" "$file" >> "$work/new.txt" 2>/dev/null || echo "== $file failed" >> "$work/new.txt"
done < "$work/files"

if cmp -s "$work/old.txt" "$work/new.txt"; then
  echo "ok   $count files read alike"
else
  diff "$work/old.txt" "$work/new.txt" | head -40
  echo "FAIL the documents differ"
  exit 1
fi
