# The LV2 wrappers compile a copy of JUCE's LV2 client with the project's patch, which makes
# the client follow hosts that send their position only when their transport changes (Ardour,
# jalv) or number time:beat inside the bar (Carla, Qtractor). JUCE's tree is left as it is,
# and so is every other target that compiles it, the VST3 wrappers among them.
include_guard(GLOBAL)

set(KELVARO_LV2_CLIENT_PATCH "${CMAKE_CURRENT_LIST_DIR}/patches/juce-lv2-client-transport.patch")

# Patches a copy of the client into the build folder; the reason on failure, else empty.
function(_kelvaro_write_patched_lv2_client client_dir patched_dir failure)
    set(${failure} "" PARENT_SCOPE)
    find_program(KELVARO_PATCH_PROGRAM patch)

    if(NOT KELVARO_PATCH_PROGRAM)
        set(${failure} "the program 'patch' was not found" PARENT_SCOPE)
        return()
    endif()

    # Some JUCE trees keep Windows line ends and some do not; the patch has Unix ones.
    file(READ "${client_dir}/juce_audio_plugin_client_LV2.cpp" client_text)
    string(REPLACE "\r\n" "\n" client_text "${client_text}")
    file(REMOVE_RECURSE "${patched_dir}")
    file(WRITE "${patched_dir}/juce_audio_plugin_client_LV2.cpp" "${client_text}")

    # On macOS the client is compiled through this file, which includes its neighbour.
    if(EXISTS "${client_dir}/juce_audio_plugin_client_LV2.mm")
        file(COPY "${client_dir}/juce_audio_plugin_client_LV2.mm" DESTINATION "${patched_dir}")
    endif()

    execute_process(
        COMMAND "${KELVARO_PATCH_PROGRAM}" --batch --forward --silent --no-backup-if-mismatch
                --reject-file=- "${patched_dir}/juce_audio_plugin_client_LV2.cpp" "${KELVARO_LV2_CLIENT_PATCH}"
        RESULT_VARIABLE patch_result
        OUTPUT_VARIABLE patch_output
        ERROR_VARIABLE patch_output)

    if(NOT patch_result EQUAL 0)
        set(${failure} "${patch_output}" PARENT_SCOPE)
    endif()
endfunction()

function(_kelvaro_use_patched_lv2_client)
    if(NOT TARGET juce::juce_audio_plugin_client_LV2)
        return()
    endif()

    get_target_property(client_target juce::juce_audio_plugin_client_LV2 ALIASED_TARGET)
    get_target_property(module_path juce::juce_audio_plugin_client INTERFACE_JUCE_MODULE_PATH)
    set(client_dir "${module_path}/juce_audio_plugin_client")
    set(patched_dir "${CMAKE_BINARY_DIR}/juce_lv2_client")

    set_property(DIRECTORY "${CMAKE_SOURCE_DIR}" APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
                 "${client_dir}/juce_audio_plugin_client_LV2.cpp" "${KELVARO_LV2_CLIENT_PATCH}")

    _kelvaro_write_patched_lv2_client("${client_dir}" "${patched_dir}" failure)

    if(failure)
        message(WARNING
            "The project's patch to JUCE's LV2 client does not apply to ${client_dir}:\n${failure}\n"
            "The LV2 build uses JUCE's client as it is, and stays silent in hosts that send their "
            "position only when their transport changes, such as Ardour and jalv. The VST3 build "
            "is not affected.")
        return()
    endif()

    get_target_property(sources ${client_target} INTERFACE_SOURCES)
    set(redirected_sources)

    foreach(source IN LISTS sources)
        get_filename_component(name "${source}" NAME)

        if(name MATCHES "^juce_audio_plugin_client_LV2\\.(cpp|mm)$")
            set(source "${patched_dir}/${name}")
        endif()

        list(APPEND redirected_sources "${source}")
    endforeach()

    set_property(TARGET ${client_target} PROPERTY INTERFACE_SOURCES "${redirected_sources}")
endfunction()

_kelvaro_use_patched_lv2_client()
