#!/usr/bin/env bash
# The windowed game under Xvfb: the bot plays the first level to the win screen through pointer
# events that enter by the window's event queue, and pictures the start screen, play and the win
# screen. Usage: windowed_bot_run.sh LOTBREAK WIDTHxHEIGHT ARTEFACT_FOLDER
set -euo pipefail
source "$(dirname "$0")/picture_checks.sh"
lotbreak="$1"
size="$2"
out="$3"
rm -rf "$out"
mkdir -p "$out"
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT

# A screen big enough for the largest window we test; no window manager, so the window is exactly
# its size.
xvfb-run -a -s "-screen 0 1080x1920x24" \
  "$lotbreak" --bot --shots "$out" --frames 9000 --screen "$size" --seed 1 --data-dir "$data" \
  >"$out/run.log" 2>&1 || { echo "the windowed run failed:"; tail -40 "$out/run.log"; exit 1; }

status=0
check_pictures "$size" "$out/start.png" "$out/play.png" "$out/win.png" || status=1
grep -q "Pictured .*win.png" "$out/run.log" || { echo "the bot never reached the win screen"; status=1; }
if [ "$status" -ne 0 ]; then tail -40 "$out/run.log"; exit "$status"; fi
echo "pictures of the windowed run at $size are in $out"
