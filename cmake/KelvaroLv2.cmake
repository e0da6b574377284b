# LV2 settings shared by every plug-in of the project that builds the LV2 format.
include("${CMAKE_CURRENT_LIST_DIR}/KelvaroLv2Client.cmake")

# Configures the LV2 wrapper target of a plug-in made by juce_add_plugin.
function(kelvaro_configure_lv2_wrapper shared_code_target)
    set(wrapper ${shared_code_target}_LV2)

    # Debian's JUCE falls back to the product name as the LV2 URI unless JucePlugin_LV2URI is
    # already defined when the LV2 client compiles; a name has no scheme, so JUCE's own check
    # then stops the build. This defines it with the URI that juce_add_plugin was given (or
    # derived), so the bundle, its Turtle files and saved states all use that one.
    get_target_property(uri ${shared_code_target} JUCE_LV2URI)
    target_compile_definitions(${wrapper} PRIVATE "JucePlugin_LV2URI=\"${uri}\"")

    # JUCE's LV2 helpers step one past an atom before they check whether the host sent it at
    # all (a patch:Set without a value), which the undefined-behaviour check stops as
    # arithmetic on a null pointer. Only the client's own unit is exempt; the shared code stays
    # checked.
    if("undefined" IN_LIST KELVARO_SANITIZERS)
        target_compile_options(${wrapper} PRIVATE -fno-sanitize=pointer-overflow)
    endif()
endfunction()
