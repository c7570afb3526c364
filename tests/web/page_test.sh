#!/usr/bin/env bash
# The browser page's test: headless Chromium loads the page that BUILD_WEB_FOLDER holds (scripts/web
# --build makes it), plays level 1 with touch events from the desktop game's recording of its bot
# winning level 1 at 540 x 960, reloads and finds the progress kept. Pictures and the recording go
# to ARTEFACT_FOLDER.
#
#   tests/web/page_test.sh BUILD_WEB_FOLDER ARTEFACT_FOLDER LOTBREAK_BINARY
#
# Without a browser build it says so and exits 77 (ctest counts that as skipped). Installs Chromium
# (and node with npm where there is none) when missing, and puppeteer-core with `npm ci`.
set -euo pipefail

if [ $# -ne 3 ]; then
  echo "usage: $0 BUILD_WEB_FOLDER ARTEFACT_FOLDER LOTBREAK_BINARY" >&2
  exit 2
fi
web="$(cd "$1" 2>/dev/null && pwd || true)"
artefacts="$2"
lotbreak="$3"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"

for file in lotbreak.html lotbreak.js lotbreak.wasm lotbreak.data; do
  if [ -z "$web" ] || [ ! -f "$web/$file" ]; then
    echo "page test: skipped: no browser build in $1 (no $file; scripts/web --build makes it)"
    exit 77
  fi
done

"$root/scripts/install-deps" --web
(cd "$here" && npm ci --no-audit --no-fund --loglevel=error >/dev/null)

rm -rf "$artefacts"
mkdir -p "$artefacts"
work="$(mktemp -d)"
server=""
cleanup() {
  if [ -n "$server" ]; then kill "$server" 2>/dev/null || true; wait "$server" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

# The bot's level 1 on the phone-sized screen the page has: the page test plays it until the win
# screen is up (it stops there, whatever the recording goes on with).
"$lotbreak" --headless --bot --screen 540x960 --frames 900 --data-dir "$work/bot" \
  --record-script "$artefacts/level1.play" >"$work/bot.log" 2>&1 ||
  { cat "$work/bot.log" >&2; echo "page test failed: the desktop bot's recording did not run" >&2; exit 1; }

# The server on a free port; its first line names the address.
python3 -u "$root/web/serve.py" --port 0 "$web" >"$work/serve.log" 2>&1 &
server=$!
url=""
for _ in $(seq 100); do
  url="$(sed -n 's/^web: the game is at \(http:[^ ]*\)$/\1/p' "$work/serve.log")"
  [ -n "$url" ] && break
  kill -0 "$server" 2>/dev/null || break
  sleep 0.1
done
if [ -z "$url" ]; then
  cat "$work/serve.log" >&2
  echo "page test failed: web/serve.py did not start" >&2
  exit 1
fi

node "$here/page_test.mjs" "$url" "$artefacts/level1.play" "$artefacts"
