# Install rules and the Debian package.
#
# cmake --install build --prefix P puts the program in P/bin, its data (fonts, images, the badge)
# in P/share/zuvik, where the program finds it relative to its own executable, and the desktop
# entry, the icon and the man page where desktop menus and man look for them. cpack -G DEB
# (run in the build folder) makes zuvik_<version>_<arch>.deb of the same files for /usr.
include(GNUInstallDirs)

install(TARGETS zuvik RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/data/ DESTINATION ${CMAKE_INSTALL_DATADIR}/zuvik/data
        FILES_MATCHING PATTERN "*.bmp")
install(FILES ${PROJECT_SOURCE_DIR}/ZUVIK.png ${PROJECT_SOURCE_DIR}/dist/zuvik.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/zuvik)
install(FILES ${PROJECT_SOURCE_DIR}/dist/zuvik.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/dist/zuvik.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/128x128/apps)

# Man pages and the package's changelog go compressed, without a time stamp in the gzip header,
# so the same sources give the same package.
find_program(ZUVIK_GZIP gzip)
function(zuvik_gzip source output)
  add_custom_command(OUTPUT ${output}
    COMMAND ${ZUVIK_GZIP} -9 -n -c ${source} > ${output}
    DEPENDS ${source} VERBATIM)
endfunction()
if(ZUVIK_GZIP)
  set(ZUVIK_MAN ${PROJECT_BINARY_DIR}/zuvik.6.gz)
  set(ZUVIK_CHANGELOG ${PROJECT_BINARY_DIR}/changelog.gz)
  zuvik_gzip(${PROJECT_SOURCE_DIR}/dist/zuvik.6 ${ZUVIK_MAN})
  zuvik_gzip(${PROJECT_SOURCE_DIR}/dist/changelog ${ZUVIK_CHANGELOG})
  add_custom_target(zuvik_docs ALL DEPENDS ${ZUVIK_MAN} ${ZUVIK_CHANGELOG})
else()
  set(ZUVIK_MAN ${PROJECT_SOURCE_DIR}/dist/zuvik.6)
  set(ZUVIK_CHANGELOG ${PROJECT_SOURCE_DIR}/dist/changelog)
endif()
install(FILES ${ZUVIK_MAN} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${PROJECT_SOURCE_DIR}/dist/copyright ${ZUVIK_CHANGELOG}
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/zuvik)

# The package is this project's own; a project that builds Zuvik inside it packages for itself.
if(NOT ZUVIK_TOP_LEVEL)
  return()
endif()
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zuvik)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Zuvik maintainers <maintainers@users.noreply.c-seed-5736fc4c.example>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION math)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The synopsis comes from the summary, the long description from CPACK_PACKAGE_DESCRIPTION.
set(CPACK_PACKAGE_DESCRIPTION "Zuvik keeps a bank of up to 255 formulas in x, types and changes them on an
on-screen keypad driven by a handful of buttons, plots many at once in colour,
pans, zooms and traces the curves, and works as a calculator with a memory
and the last answer. It was made for a 320 x 240 handheld console and runs in
a window on the desktop, enlarged to fit the display.")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "graphing and scientific calculator for small screens")
include(CPack)
