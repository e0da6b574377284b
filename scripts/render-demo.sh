#!/usr/bin/env bash
# Renders the demo: a two-bar click track through four "Time offset" modes with the
# renderer, into WAV files in demo/, and a plot of the input and the renders.
#   scripts/render-demo.sh [PLOT]   the plot's file (default: demo/demo.png);
#                                   docs/demo.png is the one the README shows
#   BUILD_DIR=...                   build folder (default: build)
#   DEMO_DIR=...                    folder for the WAV files (default: demo)
#   JOBS=N                          parallel build jobs (default: the generator's, every core)
set -euo pipefail

readonly ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
readonly BUILD_DIR="${BUILD_DIR:-$ROOT/build}"
readonly DEMO_DIR="${DEMO_DIR:-$ROOT/demo}"
readonly PLOT="${1:-$DEMO_DIR/demo.png}"
readonly TOOLS="$BUILD_DIR/tools"

# Two bars at 120 BPM in 4/4 after a beat of count-in, which leaves early modes room.
readonly TRANSPORT=(--tempo 120 --time-signature 4/4 --start -1)
readonly MODES=("-1 beat" "now" "+1 beat" "+1 bar")

cmake --build "$BUILD_DIR" ${JOBS:+--parallel "$JOBS"} --target kelvaro-render kelvaro-clicks kelvaro-plot >/dev/null

mkdir -p "$DEMO_DIR"
"$TOOLS/demo/kelvaro-clicks" "${TRANSPORT[@]}" --bars 2 "$DEMO_DIR/clicks.wav"

tracks=("input=$DEMO_DIR/clicks.wav")
for mode in "${MODES[@]}"; do
  render="$DEMO_DIR/clicks $mode.wav"
  "$TOOLS/kelvaro-render/kelvaro-render" --quiet "${TRANSPORT[@]}" --offset "$mode" "$DEMO_DIR/clicks.wav" "$render"
  tracks+=("$mode=$render")
done

"$TOOLS/demo/kelvaro-plot" "${TRANSPORT[@]}" --title "A click on every beat, rendered through four Time offset modes" \
  "$PLOT" "${tracks[@]}"
echo "Demo: the renders in $DEMO_DIR, their plot in $PLOT"
