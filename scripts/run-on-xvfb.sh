#!/usr/bin/env bash
# Runs a command on a virtual X display of its own, with a window manager and a desktop of one
# known colour (exported as DESKTOP_COLOUR), so that tests can look at windows as a user sees them.
set -euo pipefail

work=$(mktemp -d)
stop() {
  for pid in ${wm:-} ${server:-}; do
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  rm -rf "$work"
}
trap stop EXIT

# Polls a condition for up to ten seconds while a helper process is alive; says why it gave up.
wait_for() {
  local what="$1" pid="$2" log="$3"
  shift 3
  for _ in $(seq 200); do
    "$@" && return 0
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.05
  done
  "$@" && return 0
  echo "$what did not start:" >&2
  cat "$log" >&2
  exit 1
}

# Xvfb takes a free display itself and names it, so that runs at the same time never pick the
# same display; without -noreset it would refuse clients for a moment whenever its last one left.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset \
  3>"$work/display" 2>"$work/server.log" &
server=$!
wait_for Xvfb "$server" "$work/server.log" grep -qs '[0-9]' "$work/display"
export DISPLAY=":$(tr -dc '0-9' <"$work/display")"
server_up() { xprop -root >/dev/null 2>&1; }
wait_for Xvfb "$server" "$work/server.log" server_up

openbox --sm-disable >"$work/wm.log" 2>&1 &
wm=$!
wm_up() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
wait_for openbox "$wm" "$work/wm.log" wm_up

export DESKTOP_COLOUR='#2a5d8f'
xsetroot -solid "$DESKTOP_COLOUR"
"$@"
