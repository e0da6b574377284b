#!/usr/bin/env bash
# Sets up this machine, builds the plug-in and installs it into ~/.vst3, builds the
# renderer and renders the demo with it.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/prepare.sh"

readonly BUNDLE="Kelvaro Zanther.vst3"
readonly VST3_DIR="$HOME/.vst3"

cmake --build "$BUILD_DIR" --parallel 2 --target KelvaroZanther_VST3 kelvaro-render

mkdir -p "$VST3_DIR"
rm -rf "${VST3_DIR:?}/$BUNDLE"
cp -R "$BUILD_DIR/plugin/KelvaroZanther_artefacts/Release/VST3/$BUNDLE" "$VST3_DIR/"
echo "Installed $VST3_DIR/$BUNDLE"
echo "Renderer: $BUILD_DIR/tools/kelvaro-render/kelvaro-render (--help lists its options)"

BUILD_DIR="$BUILD_DIR" "$ROOT/scripts/render-demo.sh"
