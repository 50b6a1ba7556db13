#!/usr/bin/env bash
# Takes the README's screenshot (docs/screenshot.png): the real window on a
# virtual display, in a fresh directory with mistakes.exe, after a prepare, a run and an
# evaluation, the candidate's view scrolled to its penalised last line and its
# legend shown. Needs a build (scripts/setup.sh build).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"

if [ "${1:-}" != "--inside" ]; then
  exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" --inside
fi

work="$(mktemp -d /tmp/belvik-screenshot-XXXXXX)"
trap 'rm -rf "$work"' EXIT
cp "$root/build/examples/mistakes" "$work/mistakes.exe"
cd "$work"
"$root/build/Belvik.exe" &
bench=$!
# The window stands at 119, 97 of the screen; the points below are its controls.
sleep 2
xdotool mousemove 167 296 click 1   # Priprav VSTUP.IN
sleep 1
xdotool mousemove 167 229 click 1   # spusti EXE
sleep 1.5
xdotool mousemove 167 261 click 1   # Vyhodnotenie
sleep 1.5
xdotool mousemove 319 511 click 1   # into the candidate's view
xdotool key ctrl+End
sleep 0.5
xdotool mousemove 170 378           # rest over it, so that its legend shows
sleep 0.3
xdotool mousemove 172 380
sleep 2.5
import -window root -crop 777x602+119+97 +repage "$root/docs/screenshot.png"
kill "$bench"
wait "$bench" 2>/dev/null || true
echo "wrote $root/docs/screenshot.png"
