#!/usr/bin/env bash
# Builds the art generator and redraws the pictures and the page-turn sound under resources/.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-/tmp/vellumine-art-build}"
cmake -S "$root/scripts/make-art" -B "$build" -G Ninja >/dev/null
cmake --build "$build"
QT_QPA_PLATFORM=offscreen "$build/vellumine-art" "$root/resources"
