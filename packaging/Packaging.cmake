# SPDX-License-Identifier: GPL-3.0-or-later
# Desktop integration and the Debian package.
install(FILES ${CMAKE_SOURCE_DIR}/data/brindle.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/data/icons/brindle.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${CMAKE_SOURCE_DIR}/data/org.example.brindle.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
# Copyright and licences of the package, where Debian keeps them, and the package's
# changelog, compressed as Debian installs it (the version has no Debian revision: the
# package is native, so the file is changelog.gz).
install(FILES ${CMAKE_SOURCE_DIR}/packaging/copyright DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/brindle)
find_program(GZIP_COMMAND gzip REQUIRED)
set(changelog_out ${CMAKE_BINARY_DIR}/packaging/changelog)
add_custom_command(OUTPUT ${changelog_out}.gz
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/packaging/changelog ${changelog_out}
    COMMAND ${GZIP_COMMAND} -9nf ${changelog_out}
    DEPENDS ${CMAKE_SOURCE_DIR}/packaging/changelog VERBATIM)
add_custom_target(brindle_changelog ALL DEPENDS ${changelog_out}.gz)
install(FILES ${changelog_out}.gz DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/brindle)

# The manual pages, compressed as Debian installs them.
file(GLOB man_pages CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/man/*.1)
set(man_outputs "")
foreach(src IN LISTS man_pages)
    get_filename_component(name ${src} NAME)
    set(out ${CMAKE_BINARY_DIR}/man/${name})
    add_custom_command(OUTPUT ${out}.gz
        COMMAND ${CMAKE_COMMAND} -E copy ${src} ${out}
        COMMAND ${GZIP_COMMAND} -9nf ${out}
        DEPENDS ${src} VERBATIM)
    list(APPEND man_outputs ${out}.gz)
endforeach()
add_custom_target(brindle_man ALL DEPENDS ${man_outputs})
install(FILES ${man_outputs} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME brindle)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Brindle developers")
set(CPACK_PACKAGE_CONTACT "Brindle developers <brindle@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "HTML source editor for people who write web pages by hand")
# Lines of the long description as they stand in the package (Debian wants them short).
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
    "Brindle Html Editor opens several pages, style sheets and templates at once"
    "and shows their markup coloured while the files stay plain text. It wraps and"
    "inserts tags from menus, tool bars and tag-builder dialogs, makes links and"
    "anchors, closes tags and completes names as you type, checks a page with"
    "HTML Tidy (Check Page), shows the page's outline, previews in the browser,"
    "finds, replaces and prints.")
set(CPACK_PACKAGE_INSTALL_DIRECTORY brindle)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION editors)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The SVG icon engine and image plug-ins are loaded at run time, so shlibdeps cannot see them.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation2, libqt6svg6, qt6-qpa-plugins, qt6-image-formats-plugins, libqt6webenginewidgets6, libqt6webenginecore6-bin")
# Spelling needs a dictionary for Enchant; English is the one suggested.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils, hunspell-en-us | hunspell-dictionary")
set(CPACK_STRIP_FILES ON)
include(CPack)
