#!/usr/bin/env bash
# Runs a command as a client of a Wayland compositor of its own: weston's headless backend drawing
# in memory, a desktop of one known colour (exported as DESKTOP_COLOUR) and no panel, so that tests
# can look at windows as a user sees them. --debug lets weston-screenshooter take the picture.
set -euo pipefail

work=$(mktemp -d)
stop() {
  if [ -n "${compositor:-}" ]; then
    kill "$compositor" 2>/dev/null || true
    wait "$compositor" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap stop EXIT

# The compositor's socket lives in a runtime folder of its own, so that runs at the same time, and
# the user's own desktop, never meet.
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 0700 "$XDG_RUNTIME_DIR"
export DESKTOP_COLOUR='#2a5d8f'
cat >"$work/weston.ini" <<INI
[core]
idle-time=0
[shell]
background-color=0xff${DESKTOP_COLOUR#\#}
panel-position=none
locking=false
animation=none
close-animation=none
startup-animation=none
INI

weston --backend=headless-backend.so --use-pixman --width=1280 --height=1024 --debug \
  --config="$work/weston.ini" --socket=wayland-test --log="$work/weston.log" 2>>"$work/weston.log" &
compositor=$!
for _ in $(seq 200); do
  [ -S "$XDG_RUNTIME_DIR/wayland-test" ] && break
  kill -0 "$compositor" 2>/dev/null || break
  sleep 0.05
done
if [ ! -S "$XDG_RUNTIME_DIR/wayland-test" ]; then
  echo "weston did not start:" >&2
  cat "$work/weston.log" >&2
  exit 1
fi

export WAYLAND_DISPLAY=wayland-test
unset DISPLAY
"$@"
