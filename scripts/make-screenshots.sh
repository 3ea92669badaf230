#!/usr/bin/env bash
# Takes the README's screenshots, docs/cover.png, docs/reader.png, docs/calendar.png and
# docs/calendar-year.png: the program runs on a copy of
# its application folder with a sample diary, under a virtual display with a window manager, and
# is driven like a user would: 打开, the password, 确定.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build}"

if [ "${1:-}" != "--on-display" ]; then
  app=$(mktemp -d)
  trap 'rm -rf "$app"' EXIT
  cp -r "$build/Vellumine/." "$app/"
  rm -rf "$app/user" && mkdir "$app/user"
  QT_QPA_PLATFORM=offscreen "$build/scripts/sample-diary/vellumine-sample-diary" "$app/user/user.dbf"
  xvfb-run -a -s "-screen 0 1280x800x24" "$0" --on-display "$app" "$root/docs"
  exit 0
fi

app="$2"
docs="$3"
openbox >/dev/null 2>&1 &
sleep 1
(cd "$app" && exec ./vellumine) &
program=$!
trap 'kill $program 2>/dev/null || true' EXIT

# Captures one window as the screen shows it, with its cut corners against black.
shoot() {
  eval "$(xdotool getwindowgeometry --shell "$1")"
  import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$2"
}

cover=$(xdotool search --sync --onlyvisible --name '^Vellumine$' | head -1)
sleep 1
shoot "$cover" "$docs/cover.png"

eval "$(xdotool getwindowgeometry --shell "$cover")"
xdotool mousemove --sync $((X + 436)) $((Y + 505)) click 1
login=$(xdotool search --sync --onlyvisible --name '^登陆$' | head -1)
xdotool windowactivate --sync "$login" type --delay 50 574
eval "$(xdotool getwindowgeometry --shell "$login")"
xdotool mousemove --sync $((X + WIDTH / 2)) $((Y + HEIGHT - 42)) click 1
sleep 2
reader=$(xdotool search --onlyvisible --name '^Vellumine$' | head -1)
shoot "$reader" "$docs/reader.png"

# 日历 opens on today's month; the sample diary was written in March 2025.
click_in_reader() {
  eval "$(xdotool getwindowgeometry --shell "$reader")"
  xdotool mousemove --sync $((X + $1)) $((Y + $2)) click 1
  sleep 0.3
}
click_in_reader 294 565
click_in_reader 52 43
months=$(( ($(date +%Y) - 1 - 2025) * 12 + $(date +%-m) - 3 ))
for _ in $(seq "$months"); do click_in_reader 94 43; done
shoot "$reader" "$docs/calendar.png"
click_in_reader 86 471
shoot "$reader" "$docs/calendar-year.png"
