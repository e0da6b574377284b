#!/usr/bin/env bash
# Installs what building needs, gets JUCE 8 and configures the build folder.
# Sourced by the other scripts (setup, test, package, benchmark, fuzz); a second run only re-checks.
#   JUCE_DIR=/path/to/JUCE   use your own JUCE 8 tree instead of fetching one
#   BUILD_DIR=...            build folder (default: build)
#   JOBS=N                   parallel build and test jobs (default: every core, nproc)
set -euo pipefail

readonly ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${BUILD_DIR:-$ROOT/build}"

# The callers pass JOBS to cmake --build and ctest; exported for what they start in turn.
export JOBS="${JOBS:-$(nproc)}"
[[ "$JOBS" =~ ^[1-9][0-9]*$ ]] || { echo "prepare: JOBS is a number of parallel jobs, not '$JOBS'" >&2; exit 2; }
export CMAKE_BUILD_PARALLEL_LEVEL="$JOBS" CTEST_PARALLEL_LEVEL="$JOBS"

# Paths inside the checkout are hashed relative to it, so every clone shares the compiler cache.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$ROOT}"

# install_packages [LIST]: the Debian packages of a list (default: scripts/packages.txt).
# Returns non-zero when some of them are missing and cannot be installed; the caller decides.
install_packages() {
  local list="${1:-$ROOT/scripts/packages.txt}"
  local wanted missing=()
  mapfile -t wanted < <(grep -v '^\s*#' "$list" | grep -v '^\s*$')
  for package in "${wanted[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
  done
  ((${#missing[@]} == 0)) && return 0

  local sudo=()
  if [[ $(id -u) -ne 0 ]]; then
    command -v sudo >/dev/null || { echo "prepare: these packages are missing: ${missing[*]}" >&2; return 1; }
    sudo=(sudo)
  fi
  echo "prepare: installing ${missing[*]}"
  "${sudo[@]}" apt-get update -qq || return 1
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

# configure_build PRESET FOLDER [CMAKE_ARGS...]: one of CMakePresets.json's configurations
# (release, asan, tsan) in a folder of the caller's choice, with this machine's JUCE and
# compiler cache.
configure_build() {
  local preset="$1" build_dir="$2"
  shift 2
  local juce_dir="${JUCE_DIR:-}"
  if [[ -z "$juce_dir" ]]; then
    "$ROOT/scripts/fetch-juce.sh"
    juce_dir="$ROOT/third_party/juce"
  fi
  local launcher=()
  command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
  cmake -S "$ROOT" --preset "$preset" -B "$build_dir" -DJUCE_DIR="$juce_dir" "${launcher[@]}" "$@" >/dev/null
}

install_packages || { echo "prepare: install the packages above first (as root, or with sudo)" >&2; exit 1; }
configure_build release "$BUILD_DIR" "$@"
