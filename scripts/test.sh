#!/usr/bin/env bash
# Builds everything and runs every test.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/prepare.sh"

cmake --build "$BUILD_DIR" --parallel 2
# The hosted editor test needs an X display; Xvfb gives one where there is none.
display=()
[[ -z "${DISPLAY:-}" ]] && command -v xvfb-run >/dev/null && display=(xvfb-run -a)
"${display[@]}" ctest --test-dir "$BUILD_DIR" --output-on-failure --parallel 2
