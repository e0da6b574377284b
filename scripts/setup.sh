#!/usr/bin/env bash
# Sets up this machine, builds the plug-in in every format and installs each bundle into its
# format's folder in the home (~/.vst3, ~/.lv2), builds the renderer and renders the demo.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/prepare.sh"

# One line per format, written by CMake: target, bundle, folder in the home (tab-separated).
readonly HOME_BUNDLES="$BUILD_DIR/home-bundles.tsv"

mapfile -t targets < <(cut -f1 "$HOME_BUNDLES")
cmake --build "$BUILD_DIR" --parallel "$JOBS" --target "${targets[@]}" kelvaro-render

# install_bundle BUNDLE FOLDER: replaces an older copy, so no stale file stays behind.
install_bundle() {
  local bundle="$1" folder="$2"
  local name
  name="$(basename "$bundle")"
  mkdir -p "$folder"
  rm -rf "${folder:?}/$name"
  cp -R "$bundle" "$folder/"
  echo "Installed $folder/$name"
}

while IFS=$'\t' read -r _ bundle home_folder; do
  install_bundle "$bundle" "$HOME/$home_folder"
done < "$HOME_BUNDLES"
echo "Renderer: $BUILD_DIR/tools/kelvaro-render/kelvaro-render (--help lists its options)"

BUILD_DIR="$BUILD_DIR" "$ROOT/scripts/render-demo.sh"
