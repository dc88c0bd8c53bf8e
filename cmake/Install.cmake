# The installed layout (GNUInstallDirs) and the Debian package built from it.
#
#   bin/          brevalon, brevalon-data, regsvr, karvo-testcon, orvsnd
#   lib…/         the two component modules and the runtime libraries; the
#                 programs find them through their RUNPATH
#   share/brevalon/   the reference food file, the nutrient facts, the about page
#   share/applications, share/icons/hicolor, share/metainfo   the menu entry

file(RELATIVE_PATH libdir_from_bin ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_LIBDIR})
set(programs brevalon brevalon-data regsvr karvo-testcon orvsnd)
set(libraries com mci karvo OrvSndMgr)

set_target_properties(${programs} PROPERTIES INSTALL_RPATH "$ORIGIN/${libdir_from_bin}")
set_target_properties(${libraries} PROPERTIES INSTALL_RPATH "$ORIGIN")
install(TARGETS ${programs} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS ${libraries} LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})

set(shared ${CMAKE_INSTALL_DATADIR}/brevalon)
install(FILES
  ${CMAKE_BINARY_DIR}/data/bvuninst.dlm
  ${CMAKE_SOURCE_DIR}/reze/main/help/nutrients.html
  ${CMAKE_SOURCE_DIR}/reze/about.html
  DESTINATION ${shared})

set(app org.example.Brevalon)
set(icons ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
install(FILES ${CMAKE_SOURCE_DIR}/desktop/${app}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/desktop/${app}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${CMAKE_SOURCE_DIR}/desktop/brevalon.svg DESTINATION ${icons}/scalable/apps)
foreach(size 48 128)
  install(FILES ${CMAKE_SOURCE_DIR}/desktop/brevalon-${size}.png
          DESTINATION ${icons}/${size}x${size}/apps RENAME brevalon.png)
endforeach()

# make package: a .deb for /usr, its library dependencies found by dpkg-shlibdeps.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME brevalon)
set(CPACK_PACKAGE_VENDOR "Brevalon")
set(CPACK_PACKAGE_CONTACT "Brevalon maintainers <brevalon@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "meal and nutrition tracker")
set(CPACK_PACKAGE_DESCRIPTION "Keep your own food database, record what you ate by date and meal, see each meal's fat, carbohydrate, protein and calories, print a history report and copy foods from the USDA reference list.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The trends window draws with Qt Charts (dpkg-shlibdeps finds it too; named
# here so that the package says so even where it does not).
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation2, libqt6charts6")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "timgm6mb-soundfont")
include(CPack)
