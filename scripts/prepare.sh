#!/usr/bin/env bash
# Installs what building needs, gets JUCE 8 and configures the build folder.
# Sourced by setup.sh and test.sh; a second run only re-checks.
#   JUCE_DIR=/path/to/JUCE   use your own JUCE 8 tree instead of fetching one
#   BUILD_DIR=...            build folder (default: build)
set -euo pipefail

readonly ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${BUILD_DIR:-$ROOT/build}"

# Paths inside the checkout are hashed relative to it, so every clone shares the compiler cache.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$ROOT}"

# install_packages [LIST]: the Debian packages of a list (default: scripts/packages.txt).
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
    command -v sudo >/dev/null || { echo "Install these packages first: ${missing[*]}" >&2; exit 1; }
    sudo=(sudo)
  fi
  echo "prepare: installing ${missing[*]}"
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

# configure_build FOLDER [CMAKE_ARGS...]
configure_build() {
  local build_dir="$1"
  shift
  local juce_dir="${JUCE_DIR:-}"
  if [[ -z "$juce_dir" ]]; then
    "$ROOT/scripts/fetch-juce.sh"
    juce_dir="$ROOT/third_party/juce"
  fi
  local launcher=()
  command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
  cmake -S "$ROOT" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DJUCE_DIR="$juce_dir" "${launcher[@]}" "$@" >/dev/null
}

# configure_sanitizer_build FOLDER SANITIZERS [CMAKE_ARGS...], e.g. SANITIZERS "address;undefined".
# Sanitizer builds use clang, whose runtimes also carry libFuzzer.
configure_sanitizer_build() {
  local build_dir="$1" sanitizers="$2"
  shift 2
  configure_build "$build_dir" -DCMAKE_C_COMPILER="$(command -v clang)" \
                  -DCMAKE_CXX_COMPILER="$(command -v clang++)" -DKELVARO_SANITIZERS="$sanitizers" "$@"
}

install_packages
configure_build "$BUILD_DIR" "$@"
