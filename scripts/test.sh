#!/usr/bin/env bash
# Builds everything and runs every test: the normal build (with one session in a real DAW,
# Debian's Ardour, which it installs), then the whole suite again with AddressSanitizer and
# UndefinedBehaviorSanitizer (a short fuzz run included), then the thread stress tests with
# ThreadSanitizer. Stops at the first part that fails.
#   ASAN_BUILD_DIR=...   AddressSanitizer build folder (default: build-asan)
#   TSAN_BUILD_DIR=...   ThreadSanitizer build folder (default: build-tsan)
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/prepare.sh"

readonly ASAN_BUILD_DIR="${ASAN_BUILD_DIR:-$ROOT/build-asan}"
readonly TSAN_BUILD_DIR="${TSAN_BUILD_DIR:-$ROOT/build-tsan}"

# The hosted editor test needs an X display; Xvfb gives one where there is none.
display=()
[[ -z "${DISPLAY:-}" ]] && command -v xvfb-run >/dev/null && display=(xvfb-run -a)

# Only the tests need a DAW; where none can be installed, its test says so and is skipped.
install_packages "$ROOT/scripts/daw-packages.txt" \
  || echo "test: Ardour could not be installed; the Ardour session test will be skipped" >&2

cmake --build "$BUILD_DIR" --parallel "$JOBS"
"${display[@]}" ctest --test-dir "$BUILD_DIR" --output-on-failure --parallel "$JOBS"

configure_build asan "$ASAN_BUILD_DIR" -DKELVARO_PASS_THROUGH_BUILD_DIR="$BUILD_DIR"
cmake --build "$ASAN_BUILD_DIR" --parallel "$JOBS"
"${display[@]}" ctest --test-dir "$ASAN_BUILD_DIR" --output-on-failure --parallel "$JOBS"

configure_build tsan "$TSAN_BUILD_DIR"
cmake --build "$TSAN_BUILD_DIR" --parallel "$JOBS" --target kelvaro_concurrency_tests
# LLVM 14's ThreadSanitizer cannot map its shadow memory on kernels with more address
# randomisation than 28 bits; without randomisation it runs everywhere.
setarch "$(uname -m)" -R ctest --test-dir "$TSAN_BUILD_DIR" --output-on-failure --parallel "$JOBS" --label-regex concurrency
