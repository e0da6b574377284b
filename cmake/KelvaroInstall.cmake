# Where an install puts what it installs: the bundles into the folders that Linux hosts
# search under the prefix (/usr/lib/vst3 and /usr/lib/lv2 for a package), whatever the
# prefix calls its library folder, and the programs into its bin folder.
include(GNUInstallDirs)

set(KELVARO_VST3_INSTALL_DIR "lib/vst3")
set(KELVARO_LV2_INSTALL_DIR "lib/lv2")

# Installs the VST3 and LV2 bundles of a plug-in made by juce_add_plugin. Hosts on other
# systems look elsewhere and for other bundle layouts, so only Linux gets these rules.
function(kelvaro_install_plugin_bundles shared_code_target)
    if(NOT CMAKE_SYSTEM_NAME STREQUAL "Linux")
        return()
    endif()

    get_target_property(product_name ${shared_code_target} JUCE_PRODUCT_NAME)
    set(vst3_bundle "${KELVARO_VST3_INSTALL_DIR}/${product_name}.vst3")
    set(lv2_bundle "${KELVARO_LV2_INSTALL_DIR}/${product_name}.lv2")

    # The libraries are installed as targets, so that a stripping install strips them;
    # the rest of each bundle is what the build wrote beside them.
    install(TARGETS ${shared_code_target}_VST3
            LIBRARY DESTINATION "${vst3_bundle}/Contents/${JUCE_TARGET_ARCHITECTURE}-linux")
    install(DIRECTORY "$<TARGET_FILE_DIR:${shared_code_target}_VST3>/../Resources"
            DESTINATION "${vst3_bundle}/Contents")

    install(TARGETS ${shared_code_target}_LV2 LIBRARY DESTINATION "${lv2_bundle}")
    install(DIRECTORY "$<TARGET_FILE_DIR:${shared_code_target}_LV2>/"
            DESTINATION "${lv2_bundle}"
            FILES_MATCHING PATTERN "*.ttl")
endfunction()
