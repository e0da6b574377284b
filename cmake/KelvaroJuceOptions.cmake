# JUCE settings shared by every target that compiles JUCE modules.
# Debian's JUCE tree carries no bundled codecs, and nothing here needs them.
set(KELVARO_JUCE_DEFINITIONS
    JUCE_WEB_BROWSER=0
    JUCE_USE_CURL=0
    JUCE_USE_FLAC=0
    JUCE_USE_OGGVORBIS=0)

# Lets a target see the shared code's headers and configuration without compiling
# JUCE's modules a second time (the same re-export JUCE uses for its plug-in wrappers).
function(kelvaro_link_shared_code target)
    target_include_directories(${target} PRIVATE
        $<TARGET_PROPERTY:KelvaroZanther,INCLUDE_DIRECTORIES>)
    target_compile_definitions(${target} PRIVATE
        $<TARGET_PROPERTY:KelvaroZanther,COMPILE_DEFINITIONS>)
    target_link_libraries(${target} PRIVATE KelvaroZanther)
endfunction()
