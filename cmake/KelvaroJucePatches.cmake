# The project's fixes to JUCE. Each is a patch in patches/, applied to a copy in the build
# folder that the targets needing the fix compile instead of JUCE's own file; JUCE's tree,
# fetched or the user's own, stays as it is. Where a patch does not apply (another JUCE
# version), the caller stops the configure step and says what the patch mends.
include_guard(GLOBAL)

# Writes SOURCE with PATCHES (a list, applied in its order) applied to DESTINATION, which is
# touched only when its text changes, so that configuring again rebuilds nothing; a change to
# any of the files configures again. Sets FAILURE to why a patch did not apply, or to empty.
function(kelvaro_write_patched_juce_file source destination patches failure)
    set(${failure} "" PARENT_SCOPE)
    set_property(DIRECTORY "${CMAKE_SOURCE_DIR}" APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${source}" ${patches})
    find_program(KELVARO_PATCH_PROGRAM patch)

    if(NOT KELVARO_PATCH_PROGRAM)
        set(${failure} "the program 'patch' was not found" PARENT_SCOPE)
        return()
    endif()

    # Some JUCE trees keep Windows line ends and some do not; the patches have Unix ones.
    file(READ "${source}" text)
    string(REPLACE "\r\n" "\n" text "${text}")
    get_filename_component(name "${destination}" NAME)
    set(scratch "${CMAKE_BINARY_DIR}/juce_patch_scratch/${name}")
    file(WRITE "${scratch}" "${text}")

    foreach(patch IN LISTS patches)
        execute_process(
            COMMAND "${KELVARO_PATCH_PROGRAM}" --batch --forward --silent --no-backup-if-mismatch
                    --reject-file=- "${scratch}" "${patch}"
            RESULT_VARIABLE patch_result
            OUTPUT_VARIABLE patch_output
            ERROR_VARIABLE patch_output)

        if(NOT patch_result EQUAL 0)
            set(${failure} "${patch}: ${patch_output}" PARENT_SCOPE)
            return()
        endif()
    endforeach()

    get_filename_component(destination_dir "${destination}" DIRECTORY)
    file(MAKE_DIRECTORY "${destination_dir}")
    file(COPY_FILE "${scratch}" "${destination}" ONLY_IF_DIFFERENT)
endfunction()

# Makes the targets that link JUCE's interface TARGET compile those of its sources whose file
# names match NAME_REGEX from PATCHED_DIR. With FOR_TARGETS_WITH PROPERTY, only the targets
# whose PROPERTY is true do; the others compile JUCE's files.
function(kelvaro_compile_patched_juce_sources target name_regex patched_dir)
    cmake_parse_arguments(PARSE_ARGV 3 arg "" "FOR_TARGETS_WITH" "")

    get_target_property(aliased ${target} ALIASED_TARGET)
    if(aliased)
        set(target ${aliased})
    endif()

    get_target_property(sources ${target} INTERFACE_SOURCES)
    set(redirected_sources)

    foreach(source IN LISTS sources)
        get_filename_component(name "${source}" NAME)

        if(name MATCHES "${name_regex}")
            if(arg_FOR_TARGETS_WITH)
                set(source "$<IF:$<BOOL:$<TARGET_PROPERTY:${arg_FOR_TARGETS_WITH}>>,${patched_dir}/${name},${source}>")
            else()
                set(source "${patched_dir}/${name}")
            endif()
        endif()

        list(APPEND redirected_sources "${source}")
    endforeach()

    set_property(TARGET ${target} PROPERTY INTERFACE_SOURCES "${redirected_sources}")
endfunction()

# Copies JUCE's MODULE into the build folder with its FILE (a path inside the module) patched
# by PATCH, for the targets whose property FOR_TARGETS_WITH is true: the module's own sources
# include their neighbours by relative paths, so the copy is whole. Sets the variable named
# by FAILURE to why the patch did not apply, or to empty.
function(kelvaro_patch_juce_module module)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "FILE;PATCH;FOR_TARGETS_WITH;FAILURE" "")

    get_target_property(module_path juce::${module} INTERFACE_JUCE_MODULE_PATH)
    set(module_dir "${module_path}/${module}")
    set(patched_dir "${CMAKE_BINARY_DIR}/juce_patched_modules/${module}")

    kelvaro_write_patched_juce_file("${module_dir}/${arg_FILE}" "${patched_dir}/${arg_FILE}"
                                    "${arg_PATCH}" failure)
    set(${arg_FAILURE} "${failure}" PARENT_SCOPE)

    if(failure)
        return()
    endif()

    # Copying keeps the files' times and skips those already there, so this rebuilds nothing.
    get_filename_component(patched_name "${arg_FILE}" NAME)
    file(COPY "${module_dir}/" DESTINATION "${patched_dir}"
         PATTERN "${patched_name}" EXCLUDE)

    kelvaro_compile_patched_juce_sources(juce::${module} "^${module}\\.(cpp|mm)$" "${patched_dir}"
                                         FOR_TARGETS_WITH ${arg_FOR_TARGETS_WITH})
endfunction()

# Makes every target that compiles JUCE's client of plug-in FORMAT (LV2, VST3) compile a copy
# in the build folder with PATCHES applied. Sets the variable named by FAILURE to why a patch
# did not apply, or to empty; nothing is redirected then.
function(kelvaro_patch_plugin_client format)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "FAILURE" "PATCHES")
    set(${arg_FAILURE} "" PARENT_SCOPE)

    if(NOT TARGET juce::juce_audio_plugin_client_${format})
        return()
    endif()

    get_target_property(module_path juce::juce_audio_plugin_client INTERFACE_JUCE_MODULE_PATH)
    set(client_dir "${module_path}/juce_audio_plugin_client")
    set(client "juce_audio_plugin_client_${format}")
    string(TOLOWER "${format}" format_folder)
    set(patched_dir "${CMAKE_BINARY_DIR}/juce_${format_folder}_client")

    kelvaro_write_patched_juce_file("${client_dir}/${client}.cpp" "${patched_dir}/${client}.cpp"
                                    "${arg_PATCHES}" failure)

    if(failure)
        set(${arg_FAILURE} "${failure}" PARENT_SCOPE)
        return()
    endif()

    # On macOS the client is compiled through this file, which includes its neighbour.
    if(EXISTS "${client_dir}/${client}.mm")
        file(COPY "${client_dir}/${client}.mm" DESTINATION "${patched_dir}")
    endif()

    kelvaro_compile_patched_juce_sources(juce::${client} "^${client}\\.(cpp|mm)$" "${patched_dir}")
endfunction()
