# The Debian package of the plug-in and the renderer (scripts/package.sh), written by CPack
# from the project's install rules: the bundles where Linux hosts search, kelvaro-render in
# bin, and the documents Debian asks for in share/doc/<package>.
if(NOT CMAKE_SYSTEM_NAME STREQUAL "Linux")
    return()
endif()

set(KELVARO_PACKAGE_NAME kelvaro-zanther)
set(KELVARO_PACKAGE_MAINTAINER "Kelvaro <packages@kelvaro.com>")
set(kelvaro_package_sources "${PROJECT_SOURCE_DIR}/packaging/debian")
set(kelvaro_package_docs "${CMAKE_INSTALL_DATAROOTDIR}/doc/${KELVARO_PACKAGE_NAME}")

# The changelog records each released version, so its newest entry must be this one.
file(STRINGS "${kelvaro_package_sources}/changelog" kelvaro_changelog_head LIMIT_COUNT 1)
if(NOT kelvaro_changelog_head MATCHES "^${KELVARO_PACKAGE_NAME} \\(${PROJECT_VERSION}\\) ")
    message(FATAL_ERROR "packaging/debian/changelog starts with '${kelvaro_changelog_head}': "
                        "add an entry for version ${PROJECT_VERSION} at its top.")
endif()

# Debian keeps changelogs compressed the reproducible way: best compression, no name or time.
set(kelvaro_changelog_gz "${CMAKE_CURRENT_BINARY_DIR}/packaging/changelog.gz")
add_custom_command(OUTPUT "${kelvaro_changelog_gz}"
    COMMAND "${CMAKE_COMMAND}" -E make_directory "${CMAKE_CURRENT_BINARY_DIR}/packaging"
    COMMAND gzip -9nc "${kelvaro_package_sources}/changelog" > "${kelvaro_changelog_gz}"
    DEPENDS "${kelvaro_package_sources}/changelog"
    VERBATIM)
add_custom_target(kelvaro_package_changelog DEPENDS "${kelvaro_changelog_gz}")

# The renderer's manual page, which it writes from the table that its --help is made from.
set(kelvaro_render_manual "${CMAKE_CURRENT_BINARY_DIR}/packaging/kelvaro-render.1")
add_custom_command(OUTPUT "${kelvaro_render_manual}.gz"
    COMMAND "${CMAKE_COMMAND}" -E make_directory "${CMAKE_CURRENT_BINARY_DIR}/packaging"
    COMMAND kelvaro-render --manual-page > "${kelvaro_render_manual}"
    COMMAND gzip -9nf "${kelvaro_render_manual}"
    DEPENDS kelvaro-render
    VERBATIM)
add_custom_target(kelvaro_render_manual DEPENDS "${kelvaro_render_manual}.gz")
install(FILES "${kelvaro_render_manual}.gz" DESTINATION "${CMAKE_INSTALL_MANDIR}/man1")

install(FILES "${kelvaro_package_sources}/copyright" "${kelvaro_changelog_gz}" README.md
        DESTINATION "${kelvaro_package_docs}")
# The manuals and pictures that the README links, where its links look for them.
install(DIRECTORY docs/ DESTINATION "${kelvaro_package_docs}/docs" FILES_MATCHING PATTERN "*.md" PATTERN "*.png")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME "${KELVARO_PACKAGE_NAME}")
set(CPACK_PACKAGE_VENDOR "Kelvaro")
set(CPACK_PACKAGE_CONTACT "${KELVARO_PACKAGE_MAINTAINER}")
list(JOIN KELVARO_PLUGIN_FORMATS ", " kelvaro_package_formats)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "tempo-synchronised time-offset audio effect (${kelvaro_package_formats})")

# The description names the formats as a sentence does: "VST3 and LV2", "A, B and C".
set(kelvaro_package_format_words ${KELVARO_PLUGIN_FORMATS})
list(POP_BACK kelvaro_package_format_words kelvaro_last_format)
list(JOIN kelvaro_package_format_words ", " kelvaro_package_format_words)
if(kelvaro_package_format_words)
    string(APPEND kelvaro_package_format_words " and ")
endif()
string(APPEND kelvaro_package_format_words "${kelvaro_last_format}")
set(CPACK_PACKAGE_DESCRIPTION_FILE "${CMAKE_CURRENT_BINARY_DIR}/packaging/description")
configure_file("${kelvaro_package_sources}/description.in" "${CPACK_PACKAGE_DESCRIPTION_FILE}" @ONLY)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Debian's virtual packages for plug-ins: <format>-plugin, in alphabetical order.
set(kelvaro_package_provides ${KELVARO_PLUGIN_FORMATS})
list(SORT kelvaro_package_provides)
list(TRANSFORM kelvaro_package_provides TOLOWER)
list(TRANSFORM kelvaro_package_provides APPEND "-plugin")
list(JOIN kelvaro_package_provides ", " CPACK_DEBIAN_PACKAGE_PROVIDES)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# The package target builds what the install rules install, not the tests as well.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

include(CPack)

set(KELVARO_PACKAGE_DIR "${PROJECT_BINARY_DIR}/package")
add_custom_target(kelvaro-package
    COMMAND "${CMAKE_COMMAND}" -D "CPACK=${CMAKE_CPACK_COMMAND}" -D "CONFIG=${CPACK_OUTPUT_CONFIG_FILE}"
                               -D "PACKAGE_DIR=${KELVARO_PACKAGE_DIR}" -P "${CMAKE_CURRENT_LIST_DIR}/KelvaroWritePackage.cmake"
    COMMENT "Writing the Debian package into ${KELVARO_PACKAGE_DIR}"
    USES_TERMINAL
    VERBATIM)
list(TRANSFORM KELVARO_PLUGIN_FORMATS PREPEND KelvaroZanther_ OUTPUT_VARIABLE kelvaro_package_bundles)
add_dependencies(kelvaro-package ${kelvaro_package_bundles} kelvaro-render kelvaro_package_changelog kelvaro_render_manual)
