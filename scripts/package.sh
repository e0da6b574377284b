#!/usr/bin/env bash
# Builds the Debian package of the release build into build/package/: the VST3 and LV2
# bundles for /usr/lib/vst3 and /usr/lib/lv2, kelvaro-render for /usr/bin.
#   sudo apt install ./build/package/kelvaro-zanther_*.deb    installs it
#   sudo apt remove kelvaro-zanther                          removes it
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/prepare.sh"

cmake --build "$BUILD_DIR" --parallel "$JOBS" --target kelvaro-package
ls "$BUILD_DIR"/package/*.deb
