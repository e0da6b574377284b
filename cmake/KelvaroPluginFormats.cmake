# The plug-in formats the project builds, installs, packages, hosts in its tools and tests,
# and sets up. A new format is a word here and what docs/ARCHITECTURE.md lists that it needs
# of its own.
set(KELVARO_PLUGIN_FORMATS VST3 LV2)

include("${CMAKE_CURRENT_LIST_DIR}/KelvaroLv2.cmake")
include("${CMAKE_CURRENT_LIST_DIR}/KelvaroVst3Client.cmake")

# Adds an effect plug-in in every format, with the project's settings; the arguments name
# what is its own, as juce_add_plugin takes them (PRODUCT_NAME, BUNDLE_ID, PLUGIN_CODE,
# VERSION, and LV2URI where it has one).
function(kelvaro_add_effect_plugin target)
    juce_add_plugin(${target}
        COMPANY_NAME "Kelvaro"
        COMPANY_WEBSITE "${PROJECT_HOMEPAGE_URL}"
        PLUGIN_MANUFACTURER_CODE KeVo
        FORMATS ${KELVARO_PLUGIN_FORMATS}
        IS_SYNTH FALSE
        NEEDS_MIDI_INPUT FALSE
        NEEDS_MIDI_OUTPUT FALSE
        IS_MIDI_EFFECT FALSE
        VST3_CATEGORIES Fx
        VST3_AUTO_MANIFEST TRUE
        ${ARGN})

    target_compile_definitions(${target} PUBLIC
        ${KELVARO_JUCE_DEFINITIONS}
        JUCE_VST3_CAN_REPLACE_VST2=0)

    target_link_libraries(${target} PUBLIC
        juce::juce_recommended_config_flags
        juce::juce_recommended_warning_flags)

    foreach(format IN LISTS KELVARO_PLUGIN_FORMATS)
        # JUCE leaves out, without a word, a format that it cannot wrap here.
        if(NOT TARGET ${target}_${format})
            message(FATAL_ERROR "JUCE makes no ${format} wrapper on ${CMAKE_SYSTEM_NAME}: "
                                "KELVARO_PLUGIN_FORMATS names the formats of JUCE's juce_add_plugin.")
        endif()

        if(COMMAND kelvaro_configure_${format}_wrapper)
            cmake_language(CALL kelvaro_configure_${format}_wrapper ${target})
        endif()
    endforeach()
endfunction()
