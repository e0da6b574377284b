#!/usr/bin/env bash
# Builds and runs the benchmarks, then prints their figures per stereo sample and as ratios
# to the history floor and the pass-through plug-in, and the renderer's batch form against
# one run per file.
# Extra arguments go to every benchmark program, e.g.
#   scripts/benchmark.sh --benchmark_repetitions=3
set -euo pipefail
extra_options=("$@")
set --
source "$(dirname "${BASH_SOURCE[0]}")/prepare.sh"

cmake --build "$BUILD_DIR" --parallel "$JOBS" --target kelvaro_benchmarks kelvaro_hosted_benchmarks kelvaro_batch_benchmarks

results="$(mktemp -d)"
trap 'rm -rf "$results"' EXIT

# Repetitions are interleaved, so that the machine's drift spreads over every figure alike.
options=(--benchmark_repetitions=5 --benchmark_enable_random_interleaving=true
         --benchmark_report_aggregates_only=true --benchmark_min_time=0.2 "${extra_options[@]}")

# Opening the editor needs an X display, and JUCE's hosting connects to one, falling back to
# :0 where none is named; Xvfb gives each program its own, so that no display it borrowed can
# go away midway.
display=()
[[ -z "${DISPLAY:-}" ]] && command -v xvfb-run >/dev/null && display=(xvfb-run -a)

"${display[@]}" "$BUILD_DIR/tests/benchmarks/kelvaro_hosted_benchmarks" "${options[@]}" \
    --benchmark_out="$results/hosted.json" --benchmark_out_format=json >/dev/null
"${display[@]}" "$BUILD_DIR/tests/benchmarks/kelvaro_benchmarks" "${options[@]}" \
    --benchmark_out="$results/effect.json" --benchmark_out_format=json >/dev/null

python3 "$ROOT/scripts/benchmark_table.py" "$results/hosted.json" "$results/effect.json"

# 16 files of a minute each, in seconds for the whole set.
"$BUILD_DIR/tests/benchmarks/kelvaro_batch_benchmarks" --benchmark_filter=seconds:60/ --benchmark_repetitions=3 \
    --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true "${extra_options[@]}"
