# Installing and packaging: `cmake --install` lays the program out in the standard places of a
# Linux desktop, and `cpack -G DEB` wraps the same layout in a Debian package.
#
#   bin/                         calidora, calidora-data
#   share/calidora/reports/      the report files (found through ../share/calidora/reports)
#   share/applications/          calidora.desktop
#   share/metainfo/              the AppStream description
#   share/icons/hicolor/         the program's picture, scalable and in the usual pixel sizes
#   share/man/man1/              calidora.1, calidora-data.1
#
# Help pages, pictures of the windows and the message catalogue are compiled into the program.
include(GNUInstallDirs)

set(CALIDORA_APP_ID org.calidora.Calidora)
set(CALIDORA_PACKAGING ${PROJECT_SOURCE_DIR}/packaging)

install(TARGETS calidora calidora-data RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
file(GLOB CALIDORA_REPORT_FILES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/resources/reports/*.rpt)
install(FILES ${CALIDORA_REPORT_FILES} DESTINATION ${CMAKE_INSTALL_DATADIR}/calidora/reports)
install(FILES ${CALIDORA_PACKAGING}/calidora.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
# The description and the manual pages carry the project's version.
set(CALIDORA_PACKAGING_OUT ${PROJECT_BINARY_DIR}/packaging)
foreach(file ${CALIDORA_APP_ID}.metainfo.xml calidora.1 calidora-data.1)
  configure_file(${CALIDORA_PACKAGING}/${file} ${CALIDORA_PACKAGING_OUT}/${file} @ONLY)
endforeach()
install(FILES ${CALIDORA_PACKAGING_OUT}/${CALIDORA_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
# Manual pages are installed compressed, as Debian's policy wants them.
find_program(GZIP gzip REQUIRED)
set(CALIDORA_MAN_PAGES)
foreach(page calidora.1 calidora-data.1)
  set(gz ${CALIDORA_PACKAGING_OUT}/${page}.gz)
  add_custom_command(OUTPUT ${gz}
    COMMAND ${GZIP} -9nc ${CALIDORA_PACKAGING_OUT}/${page} > ${gz}
    DEPENDS ${CALIDORA_PACKAGING_OUT}/${page}
    COMMENT "Compressing the manual page ${page}")
  list(APPEND CALIDORA_MAN_PAGES ${gz})
endforeach()
add_custom_target(man_pages ALL DEPENDS ${CALIDORA_MAN_PAGES})
install(FILES ${CALIDORA_MAN_PAGES} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# The program's picture: the drawing itself and pixel copies for desktops that want them.
set(CALIDORA_ICON ${PROJECT_SOURCE_DIR}/resources/icons/calidora.svg)
install(FILES ${CALIDORA_ICON}
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
find_program(RSVG_CONVERT rsvg-convert REQUIRED)
set(CALIDORA_ICON_PNGS)
foreach(size 16 24 32 48 64 128 256)
  set(png ${PROJECT_BINARY_DIR}/icons/${size}x${size}/calidora.png)
  add_custom_command(OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/icons/${size}x${size}
    COMMAND ${RSVG_CONVERT} -w ${size} -h ${size} -o ${png} ${CALIDORA_ICON}
    DEPENDS ${CALIDORA_ICON}
    COMMENT "Drawing the program's picture at ${size} pixels")
  list(APPEND CALIDORA_ICON_PNGS ${png})
  install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
add_custom_target(icon_pictures ALL DEPENDS ${CALIDORA_ICON_PNGS})

# The Debian package.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME calidora)
set(CPACK_PACKAGE_VENDOR "Calidora")
set(CPACK_PACKAGE_CONTACT "Calidora developers <developers@calidora.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "Calibration and maintenance control of gauges and instruments")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Calibration and maintenance control of gauges and instruments\n Calidora keeps every gauge and instrument of a company calibrated and maintained\n on time: items and their history of actions, due dates, reports and labels,\n e-mail reminders to custodians, an audit trail, and users with three\n security levels. The data lives in one encrypted file.")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Pictures of the windows come from the breeze theme, and our own drawings need Qt's SVG
# plug-in: shlibdeps cannot see either, since they are loaded at run time.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "breeze-icon-theme, libqt6svg6")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland, hunspell-en-us, fonts-dejavu-core")
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR}/packages)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
include(CPack)
