# Where an install puts what it installs: the bundles into the folders that Linux hosts
# search under the prefix (/usr/lib/vst3 and /usr/lib/lv2 for a package), whatever the
# prefix calls its library folder, and the programs into its bin folder.
include(GNUInstallDirs)

# For each format: its folder under the prefix, its folder in the user's home (where
# scripts/setup.sh copies the bundles), and the folder of its library inside its bundle.
set(KELVARO_VST3_INSTALL_DIR "lib/vst3")
set(KELVARO_VST3_HOME_DIR ".vst3")
set(KELVARO_VST3_LIBRARY_DIR "Contents/${JUCE_TARGET_ARCHITECTURE}-linux")

set(KELVARO_LV2_INSTALL_DIR "lib/lv2")
set(KELVARO_LV2_HOME_DIR ".lv2")
set(KELVARO_LV2_LIBRARY_DIR "")

# The bundles that scripts/setup.sh builds and copies into the user's home, one a line:
# target, bundle, folder in the home, separated by tabs.
set(KELVARO_HOME_BUNDLES_FILE "${PROJECT_BINARY_DIR}/home-bundles.tsv")

# Installs the bundles of a plug-in made by kelvaro_add_effect_plugin in every format, and
# lists them for scripts/setup.sh. Hosts on other systems look elsewhere and for other bundle
# layouts, so only Linux gets these rules.
function(kelvaro_install_plugin_bundles shared_code_target)
    if(NOT CMAKE_SYSTEM_NAME STREQUAL "Linux")
        return()
    endif()

    set(home_bundles "")

    foreach(format IN LISTS KELVARO_PLUGIN_FORMATS)
        set(wrapper ${shared_code_target}_${format})
        get_target_property(artefact ${wrapper} JUCE_PLUGIN_ARTEFACT_FILE)
        get_filename_component(bundle_name "${artefact}" NAME)
        set(bundle "${KELVARO_${format}_INSTALL_DIR}/${bundle_name}")
        cmake_path(APPEND bundle "${KELVARO_${format}_LIBRARY_DIR}" OUTPUT_VARIABLE library_dir)

        # The library is installed as a target, so that a stripping install strips it; the
        # rest of the bundle is what the build wrote beside it.
        install(TARGETS ${wrapper} LIBRARY DESTINATION "${library_dir}")
        install(DIRECTORY "${artefact}/" DESTINATION "${bundle}"
                PATTERN "*${CMAKE_SHARED_MODULE_SUFFIX}" EXCLUDE)

        string(APPEND home_bundles "${wrapper}\t${artefact}\t${KELVARO_${format}_HOME_DIR}\n")
    endforeach()

    file(GENERATE OUTPUT "${KELVARO_HOME_BUNDLES_FILE}" CONTENT "${home_bundles}")
endfunction()
