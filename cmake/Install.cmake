# The installed layout (cmake/Layout.cmake) and the Debian package built from it.
#
# Every library and program of ours outside tests/ and bench/ is installed by
# the same rules, so a new one needs no rule of its own:
#   shared libraries and modules   the private library folder, RUNPATH $ORIGIN
#   programs named brevalon*       bin/, RUNPATH to the private folder, and a
#                                  manual page made from their --help
#   any other program              the helper folder, RUNPATH to the private folder
# A program's manual page takes its one-line summary from the target property
# BREVALON_SUMMARY when it is set.

# The targets the folders under DIR define, tests/ and bench/ left out.
function(brevalon_shipped_targets dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(subdir IN LISTS subdirs)
    file(RELATIVE_PATH from_top ${CMAKE_SOURCE_DIR} ${subdir})
    if(NOT from_top MATCHES "^(tests|bench)(/|$)")
      brevalon_shipped_targets(${subdir} more)
      list(APPEND targets ${more})
    endif()
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

set_property(TARGET brevalon PROPERTY BREVALON_SUMMARY "meal and nutrition tracker")
set_property(TARGET brevalon-data PROPERTY BREVALON_SUMMARY "read and change Brevalon's data files from the command line")

find_program(HELP2MAN help2man)
if(NOT HELP2MAN)
  message(WARNING "help2man not found: no manual pages are made (scripts/setup installs it)")
endif()

# The manual page of PROGRAM, from its --help, gzipped as Debian keeps them.
# The default data folder in the help text is the reader's, not the builder's.
function(brevalon_manual_page program)
  get_property(summary TARGET ${program} PROPERTY BREVALON_SUMMARY)
  if(NOT summary)
    set(summary "a program of Brevalon, the meal and nutrition tracker")
  endif()
  set(page ${CMAKE_BINARY_DIR}/man/${program}.1)
  add_custom_command(OUTPUT ${page}.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
    COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY
            "XDG_DATA_HOME=\${XDG_DATA_HOME:-~/.local/share}" ASAN_OPTIONS=detect_leaks=0
            ${HELP2MAN} --no-info --section=1 --version-string=${PROJECT_VERSION}
            --name=${summary} --output=${page} $<TARGET_FILE:${program}>
    COMMAND gzip -9nf ${page}
    DEPENDS ${program}
    COMMENT "Making the manual page of ${program}"
    VERBATIM)
  add_custom_target(${program}_manual_page ALL DEPENDS ${page}.gz)
  install(FILES ${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endfunction()

# Installs TARGET into FOLDER, finding the private libraries from there.
function(brevalon_install_target target folder)
  brevalon_install_path_from(${folder} ${BREVALON_PRIVATE_LIBDIR} private)
  if(private STREQUAL ".")
    set_target_properties(${target} PROPERTIES INSTALL_RPATH "$ORIGIN")
  else()
    set_target_properties(${target} PROPERTIES INSTALL_RPATH "$ORIGIN/${private}")
  endif()
  install(TARGETS ${target} RUNTIME DESTINATION ${folder} LIBRARY DESTINATION ${folder})
endfunction()

brevalon_shipped_targets(${CMAKE_SOURCE_DIR} shipped)
foreach(target IN LISTS shipped)
  get_property(type TARGET ${target} PROPERTY TYPE)
  if(type STREQUAL "SHARED_LIBRARY" OR type STREQUAL "MODULE_LIBRARY")
    brevalon_install_target(${target} ${BREVALON_PRIVATE_LIBDIR})
  elseif(type STREQUAL "EXECUTABLE" AND target MATCHES "^brevalon")
    brevalon_install_target(${target} ${CMAKE_INSTALL_BINDIR})
    if(HELP2MAN)
      brevalon_manual_page(${target})
    endif()
  elseif(type STREQUAL "EXECUTABLE")
    brevalon_install_target(${target} ${BREVALON_HELPERDIR})
  endif()
endforeach()

install(FILES
  ${CMAKE_BINARY_DIR}/data/bvuninst.dlm
  ${CMAKE_SOURCE_DIR}/reze/main/help/nutrients.html
  ${CMAKE_SOURCE_DIR}/reze/about.html
  DESTINATION ${BREVALON_SHAREDIR})

set(app org.example.Brevalon)
set(icons ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
install(FILES ${CMAKE_SOURCE_DIR}/desktop/${app}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/desktop/${app}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${CMAKE_SOURCE_DIR}/desktop/brevalon.svg DESTINATION ${icons}/scalable/apps)
foreach(size 48 128)
  install(FILES ${CMAKE_SOURCE_DIR}/desktop/brevalon-${size}.png
          DESTINATION ${icons}/${size}x${size}/apps RENAME brevalon.png)
endforeach()

# The copyright file and the changelog (Debian's format, gzipped as policy wants).
set(changelog ${CMAKE_BINARY_DIR}/packaging/changelog)
add_custom_command(OUTPUT ${changelog}.gz
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/packaging/changelog ${changelog}
  COMMAND gzip -9nf ${changelog}
  DEPENDS ${CMAKE_SOURCE_DIR}/packaging/changelog
  VERBATIM)
add_custom_target(changelog ALL DEPENDS ${changelog}.gz)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/copyright ${changelog}.gz DESTINATION ${BREVALON_DOCDIR})

# make package: a .deb for /usr, its library dependencies found by dpkg-shlibdeps.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME brevalon)
set(CPACK_PACKAGE_VENDOR "Brevalon")
set(CPACK_PACKAGE_CONTACT "Brevalon maintainers <brevalon@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "meal and nutrition tracker")
# One line each, none longer than 80 characters: Debian's control file.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
  "Keep your own food database, record what you ate by date and meal, see"
  "each meal's fat, carbohydrate, protein and calories, print a history"
  "report and copy foods from the USDA reference list.")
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
