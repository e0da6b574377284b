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

# A library of the project's own code, compiled against the headers and settings of the
# JUCE modules it names but none of their sources, so that it links beside whichever copy of
# JUCE a program compiles: the plug-in's shared code or the tools' hosting copy. Its objects
# go into what links it directly, where the linker finds JUCE's beside them in any order.
# Built as the plug-in's shared code is: position-independent, for the bundles' modules,
# and with hidden symbols, so that the modules export no more than before.
#   kelvaro_add_juce_code_library(target JUCE_MODULES module... SOURCES source...)
function(kelvaro_add_juce_code_library target)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "JUCE_MODULES;SOURCES")

    add_library(${target} OBJECT ${arg_SOURCES})
    set_target_properties(${target} PROPERTIES
        POSITION_INDEPENDENT_CODE ON
        CXX_VISIBILITY_PRESET hidden
        VISIBILITY_INLINES_HIDDEN ON)

    target_include_directories(${target} PUBLIC "${CMAKE_CURRENT_SOURCE_DIR}")

    foreach(module IN LISTS arg_JUCE_MODULES)
        target_include_directories(${target} PUBLIC $<TARGET_PROPERTY:${module},INTERFACE_INCLUDE_DIRECTORIES>)
        target_compile_definitions(${target} PRIVATE $<TARGET_PROPERTY:${module},INTERFACE_COMPILE_DEFINITIONS>)
    endforeach()

    # What JUCE gives every target that compiles its modules, and the project's settings.
    target_compile_definitions(${target} PRIVATE
        ${KELVARO_JUCE_DEFINITIONS}
        JUCE_GLOBAL_MODULE_SETTINGS_INCLUDED=1
        $<IF:$<CONFIG:Debug>,DEBUG=1,NDEBUG=1>
        $<IF:$<CONFIG:Debug>,_DEBUG=1,_NDEBUG=1>)

    target_link_libraries(${target} PRIVATE
        juce::juce_recommended_config_flags
        juce::juce_recommended_warning_flags)
endfunction()
