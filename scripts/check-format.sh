#!/usr/bin/env bash
# Fails, naming the places, when a C++ file of the project differs from what clang-format makes
# of it with the project's .clang-format. Run by CTest as test_format; `clang-format -i FILE`
# mends a file.
set -euo pipefail
cd "$(dirname "$0")/.."
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    mapfile -t files < <(git ls-files --cached --others --exclude-standard -- '*.cpp' '*.h')
else
    mapfile -t files < <(find . -path './build*' -prune -o \( -name '*.cpp' -o -name '*.h' \) -print)
fi
clang-format --dry-run -Werror "${files[@]}"
