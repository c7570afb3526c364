#!/usr/bin/env bash
# The browser build's game, headless in node, against the desktop build, for one seed:
# 1. from the first start to the moment the first level is won (before the coin rain, whose
#    physics may round differently in WebAssembly), both write the same state dump, byte for byte;
# 2. node's bot plays on through the first levels and wins them.
# Usage: node_dump_test.sh LOTBREAK LOTBREAK_NODE_JS CONTENT_FOLDER WORK_FOLDER
set -euo pipefail
desktop="$1"
web="$2"
content="$3"
work="$4"
seed=3
if [ ! -f "$web" ]; then
  echo "no browser build at $web: run scripts/web --build first"
  exit 1
fi
rm -rf "$work" && mkdir -p "$work"

# run WHICH FRAMES DUMP: the seeded bot for FRAMES frames from a fresh data folder.
run() {
  local data="$work/data-$1-$2"
  rm -rf "$data"
  if [ "$1" = desktop ]; then
    "$desktop" --headless --bot --seed "$seed" --frames "$2" --content "$content" --data-dir "$data" --dump "$3" \
      >"$3.log" 2>&1
  else
    node "$web" --headless --bot --seed "$seed" --frames "$2" --content "$content" --data-dir "$data" --dump "$3" \
      >"$3.log" 2>&1
  fi
}
field() { python3 -c "import json, sys; d = json.load(open(sys.argv[1])); print(d['game'][sys.argv[2]])" "$1" "$2"; }

# won FILE: whether the first level has been won by the dump's frame (the win screen is up, or a
# later level is in play: unlike the win screen alone, this holds from the first win on).
won() { [ "$(field "$1" WinStage)" = True ] || [ "$(field "$1" CurrentLevelId)" -gt 0 ]; }

# The first frame at whose end the first level is won, found with the desktop build.
low=0 high=1
until run desktop "$high" "$work/probe.json" && won "$work/probe.json"; do
  low=$high high=$((high * 2))
  [ "$high" -le 8192 ] || { echo "the desktop bot won no level in 8192 frames"; exit 1; }
done
while [ $((high - low)) -gt 1 ]; do
  middle=$(((low + high) / 2))
  run desktop "$middle" "$work/probe.json"
  if won "$work/probe.json"; then high=$middle; else low=$middle; fi
done
frames=$high
run desktop "$frames" "$work/desktop.json"
run node "$frames" "$work/node.json"
if ! cmp -s "$work/desktop.json" "$work/node.json"; then
  echo "the dumps after $frames frames (seed $seed) differ:"
  diff <(python3 -m json.tool "$work/desktop.json") <(python3 -m json.tool "$work/node.json") | head -40
  exit 1
fi
echo "node and desktop: the same dump after $frames frames (seed $seed), the first level just won"

# Node's bot plays on: three levels won, no error line.
run node 1800 "$work/node-levels.json"
level="$(field "$work/node-levels.json" CurrentLevelId)"
if [ "$level" -lt 3 ]; then
  echo "node's bot reached level index $level in 1800 frames, not 3"
  exit 1
fi
if grep -q "error: " "$work/node-levels.json.log"; then
  echo "node's run logged an error:"; grep "error: " "$work/node-levels.json.log" | head -5
  exit 1
fi
echo "node's bot won the first $level levels in 1800 frames"
