#!/usr/bin/env bash
# Sets up this machine, builds the plug-in and installs it into ~/.vst3 and ~/.lv2, builds
# the renderer and renders the demo with it.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/prepare.sh"

readonly ARTEFACTS="$BUILD_DIR/plugin/KelvaroZanther_artefacts/Release"

cmake --build "$BUILD_DIR" --parallel 2 --target KelvaroZanther_VST3 KelvaroZanther_LV2 kelvaro-render

# install_bundle FORMAT BUNDLE FOLDER: replaces an older copy, so no stale file stays behind.
install_bundle() {
  local format="$1" bundle="$2" folder="$3"
  mkdir -p "$folder"
  rm -rf "${folder:?}/$bundle"
  cp -R "$ARTEFACTS/$format/$bundle" "$folder/"
  echo "Installed $folder/$bundle"
}

install_bundle VST3 "Kelvaro Zanther.vst3" "$HOME/.vst3"
install_bundle LV2 "Kelvaro Zanther.lv2" "$HOME/.lv2"
echo "Renderer: $BUILD_DIR/tools/kelvaro-render/kelvaro-render (--help lists its options)"

BUILD_DIR="$BUILD_DIR" "$ROOT/scripts/render-demo.sh"
