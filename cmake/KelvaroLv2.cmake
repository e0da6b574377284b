# LV2 settings shared by every plug-in of the project that builds the LV2 format.

# Debian's JUCE falls back to the product name as the LV2 URI unless JucePlugin_LV2URI is
# already defined when the LV2 client compiles; a name has no scheme, so JUCE's own check
# then stops the build. This defines it on the LV2 target with the URI that juce_add_plugin
# was given (or derived), so the bundle, its Turtle files and saved states all use that one.
function(kelvaro_define_lv2_uri shared_code_target)
    get_target_property(uri ${shared_code_target} JUCE_LV2URI)
    target_compile_definitions(${shared_code_target}_LV2 PRIVATE "JucePlugin_LV2URI=\"${uri}\"")
endfunction()
