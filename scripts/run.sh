#!/usr/bin/env bash
# Starts the program from its application folder; without a display, on a virtual one.
set -euo pipefail
app_dir="$1"
cd "$app_dir"
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec ./vellumine
fi
echo "No display found (neither DISPLAY nor WAYLAND_DISPLAY is set):"
echo "starting Vellumine on a virtual X display with xvfb-run. Stop it with Ctrl+C."
exec xvfb-run -a -s "-screen 0 1280x800x24" ./vellumine
