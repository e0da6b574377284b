# The LV2 wrappers compile a copy of JUCE's LV2 client with the project's patches, which make
# the client follow hosts that send their position only when their transport changes (Ardour,
# jalv) or number time:beat inside the bar (Carla, Qtractor), and hand the editor only the
# scale the host gave. JUCE's tree is left as it is, and so is every other target that
# compiles it.
include_guard(GLOBAL)

include("${CMAKE_CURRENT_LIST_DIR}/KelvaroJucePatches.cmake")

set(KELVARO_LV2_CLIENT_PATCHES
    "${CMAKE_CURRENT_LIST_DIR}/patches/juce-lv2-client-transport.patch"
    "${CMAKE_CURRENT_LIST_DIR}/patches/juce-lv2-client-host-scale.patch")

kelvaro_patch_plugin_client(LV2 PATCHES ${KELVARO_LV2_CLIENT_PATCHES} FAILURE lv2_client_patch_failure)

if(lv2_client_patch_failure)
    message(FATAL_ERROR
        "The project's patches to JUCE's LV2 client do not apply:\n${lv2_client_patch_failure}\n"
        "Without them the LV2 build stays silent in hosts that send their position only when "
        "their transport changes, such as Ardour and jalv, and its editor cannot follow the "
        "desktop's scale. Update the patches for this JUCE, or build with the JUCE that "
        "scripts/fetch-juce.sh pins (JUCE_DIR=...).")
endif()
