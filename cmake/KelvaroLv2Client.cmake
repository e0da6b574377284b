# The LV2 wrappers compile a copy of JUCE's LV2 client with the project's patch, which makes
# the client follow hosts that send their position only when their transport changes (Ardour,
# jalv) or number time:beat inside the bar (Carla, Qtractor). JUCE's tree is left as it is,
# and so is every other target that compiles it, the VST3 wrappers among them.
include_guard(GLOBAL)

include("${CMAKE_CURRENT_LIST_DIR}/KelvaroJucePatches.cmake")

set(KELVARO_LV2_CLIENT_PATCH "${CMAKE_CURRENT_LIST_DIR}/patches/juce-lv2-client-transport.patch")

function(_kelvaro_use_patched_lv2_client)
    if(NOT TARGET juce::juce_audio_plugin_client_LV2)
        return()
    endif()

    get_target_property(module_path juce::juce_audio_plugin_client INTERFACE_JUCE_MODULE_PATH)
    set(client_dir "${module_path}/juce_audio_plugin_client")
    set(patched_dir "${CMAKE_BINARY_DIR}/juce_lv2_client")

    kelvaro_write_patched_juce_file("${client_dir}/juce_audio_plugin_client_LV2.cpp"
                                    "${patched_dir}/juce_audio_plugin_client_LV2.cpp"
                                    "${KELVARO_LV2_CLIENT_PATCH}" failure)

    if(failure)
        message(FATAL_ERROR
            "The project's patch to JUCE's LV2 client does not apply to ${client_dir}:\n${failure}\n"
            "Without it the LV2 build stays silent in hosts that send their position only when "
            "their transport changes, such as Ardour and jalv. Update "
            "${KELVARO_LV2_CLIENT_PATCH} for this JUCE, or build with the JUCE that "
            "scripts/fetch-juce.sh pins (JUCE_DIR=...).")
    endif()

    # On macOS the client is compiled through this file, which includes its neighbour.
    if(EXISTS "${client_dir}/juce_audio_plugin_client_LV2.mm")
        file(COPY "${client_dir}/juce_audio_plugin_client_LV2.mm" DESTINATION "${patched_dir}")
    endif()

    kelvaro_compile_patched_juce_sources(juce::juce_audio_plugin_client_LV2
                                         "^juce_audio_plugin_client_LV2\\.(cpp|mm)$" "${patched_dir}")
endfunction()

_kelvaro_use_patched_lv2_client()
