# The VST3 wrappers compile a copy of JUCE's VST3 client with the project's patch, which on
# Linux hands the editor only a scale that came from the host, so that the editor follows the
# desktop's scale where the host gives none. JUCE's tree is left as it is.
include_guard(GLOBAL)

include("${CMAKE_CURRENT_LIST_DIR}/KelvaroJucePatches.cmake")

set(KELVARO_VST3_CLIENT_PATCH "${CMAKE_CURRENT_LIST_DIR}/patches/juce-vst3-client-host-scale.patch")

kelvaro_patch_plugin_client(VST3 PATCHES "${KELVARO_VST3_CLIENT_PATCH}" FAILURE vst3_client_patch_failure)

if(vst3_client_patch_failure)
    message(FATAL_ERROR
        "The project's patch to JUCE's VST3 client does not apply:\n${vst3_client_patch_failure}\n"
        "Without it the VST3 editor on Linux stays at the host's scale or 1, also on a scaled "
        "desktop where the host gives none. Update ${KELVARO_VST3_CLIENT_PATCH} for this JUCE, "
        "or build with the JUCE that scripts/fetch-juce.sh pins (JUCE_DIR=...).")
endif()
