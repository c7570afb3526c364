#!/usr/bin/env bash
# The windowed game under Xvfb, driven by a play script from a fresh data folder; the script's
# `shot FILE` lines picture the window into the artefact folder. Fails when the run fails or when
# one of the expected pictures is missing, not WIDTHxHEIGHT or nearly flat. Arguments after `--`
# go to the game as they are (e.g. -- --ads admob).
# Usage: windowed_script_run.sh LOTBREAK WIDTHxHEIGHT SCRIPT ARTEFACT_FOLDER [EXPECTED_PNG...] [-- OPTION...]
set -euo pipefail
source "$(dirname "$0")/picture_checks.sh"
lotbreak="$1"
size="$2"
script="$3"
out="$4"
shift 4
expected=()
while [ "$#" -gt 0 ] && [ "$1" != "--" ]; do
  expected+=("$out/$1")
  shift
done
[ "$#" -gt 0 ] && shift
options=("$@")
rm -rf "$out"
mkdir -p "$out"
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT

# A screen big enough for the largest window we test; no window manager, so the window is exactly
# its size.
xvfb-run -a -s "-screen 0 1080x1920x24" \
  "$lotbreak" --script "$script" --shots "$out" --screen "$size" --seed 1 --data-dir "$data" ${options[@]+"${options[@]}"} \
  >"$out/run.log" 2>&1 || { echo "the windowed run failed:"; tail -40 "$out/run.log"; exit 1; }

if ! check_pictures "$size" "${expected[@]}"; then tail -40 "$out/run.log"; exit 1; fi
echo "pictures of $(basename "$script") at $size are in $out"
