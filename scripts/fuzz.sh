#!/usr/bin/env bash
# Fuzzes the state reader, the renderer's reading of input files or its tempo map reader, in
# an ASan and UBSan build folder of its own.
#   scripts/fuzz.sh                                the state reader for one hour
#   scripts/fuzz.sh -runs=10000000                 any libFuzzer flags instead, e.g. -max_total_time=600
#   FUZZ_TARGET=input scripts/fuzz.sh              the input reader (default: state)
#   FUZZ_TARGET=tempo_map scripts/fuzz.sh          the tempo map reader
#   FUZZ_BUILD_DIR=build-asan scripts/fuzz.sh      reuse a sanitizer folder (default: build-fuzz)
# The corpus grows in FOLDER/TARGET-fuzz-corpus from run to run, beside fresh seeds in
# FOLDER/TARGET-fuzz-seeds; findings land in FOLDER/TARGET-fuzz-findings. Build folders stay out of git.
set -euo pipefail

fuzzer_flags=("$@")
((${#fuzzer_flags[@]})) || fuzzer_flags=(-max_total_time=3600)
set --
source "$(dirname "${BASH_SOURCE[0]}")/prepare.sh"

readonly FUZZ_DIR="${FUZZ_BUILD_DIR:-$ROOT/build-fuzz}" TARGET="${FUZZ_TARGET:-state}"
readonly SEEDS="$FUZZ_DIR/$TARGET-fuzz-seeds" CORPUS="$FUZZ_DIR/$TARGET-fuzz-corpus" FINDINGS="$FUZZ_DIR/$TARGET-fuzz-findings"

target_flags=()
case "$TARGET" in
  state) target_flags=(-dict="$ROOT/tests/fuzz/settings.dict") ;;
  input) target_flags=(-dict="$ROOT/tests/fuzz/input.dict") ;;
  tempo_map) target_flags=(-dict="$ROOT/tests/fuzz/tempo-map.dict") ;;
  *) echo "FUZZ_TARGET is state, input or tempo_map, not '$TARGET'" >&2; exit 2 ;;
esac

command -v clang++ >/dev/null || { echo "fuzz.sh needs clang with libFuzzer (Debian: apt-get install clang)" >&2; exit 1; }
configure_build asan "$FUZZ_DIR"
cmake --build "$FUZZ_DIR" --parallel "$JOBS" --target "kelvaro_${TARGET}_fuzzer" "kelvaro_${TARGET}_fuzz_seeds"

"$FUZZ_DIR/tests/fuzz/kelvaro_${TARGET}_fuzz_seeds" "$SEEDS"
mkdir -p "$CORPUS" "$FINDINGS"

# A small quarantine keeps the address sanitizer's memory under libFuzzer's limit over
# millions of inputs; one input's freed blocks still fit in it many times over.
export ASAN_OPTIONS="quarantine_size_mb=16:malloc_context_size=10${ASAN_OPTIONS:+:$ASAN_OPTIONS}"

# One process; -jobs=N -workers=N runs N of them on one shared corpus.
"$FUZZ_DIR/tests/fuzz/kelvaro_${TARGET}_fuzzer" \
  "${target_flags[@]}" \
  -timeout=10 \
  -print_final_stats=1 \
  -artifact_prefix="$FINDINGS/" \
  "${fuzzer_flags[@]}" \
  "$CORPUS" "$SEEDS"
