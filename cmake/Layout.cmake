# Where the installed files go, relative to the prefix (GNUInstallDirs).
# Set before the folders are added: the first start finds its files from
# these (reze/setup), and cmake/Install.cmake installs by them.
#
#   bin/                      the programs named brevalon*, one manual page each
#   lib/<multiarch>/brevalon/ every shared library and component module of ours,
#                             private to the program: found through RUNPATH,
#                             never through the linker cache
#   libexec/brevalon/         the other programs (registration tool, control test
#                             container, sound client): for developers and the
#                             installer, kept off the PATH
#   share/brevalon/           the reference food file, the nutrient facts, the about page
#   share/doc/brevalon/       copyright, changelog.gz

include(GNUInstallDirs)

# Debian's folder for a program's private libraries, whatever the prefix
# (GNUInstallDirs gives the multiarch one for /usr only). CPack's .deb calls
# ldconfig for libraries right under lib/, not in this one.
if(CMAKE_LIBRARY_ARCHITECTURE)
  set(BREVALON_PRIVATE_LIBDIR lib/${CMAKE_LIBRARY_ARCHITECTURE}/brevalon)
else()
  set(BREVALON_PRIVATE_LIBDIR ${CMAKE_INSTALL_LIBDIR}/brevalon)
endif()
set(BREVALON_HELPERDIR ${CMAKE_INSTALL_LIBEXECDIR}/brevalon)
set(BREVALON_SHAREDIR ${CMAKE_INSTALL_DATADIR}/brevalon)
set(BREVALON_DOCDIR ${CMAKE_INSTALL_DATADIR}/doc/brevalon)

# The relative path from an installed folder to another, "." for the same one.
function(brevalon_install_path_from from to out)
  file(RELATIVE_PATH path ${CMAKE_INSTALL_PREFIX}/${from} ${CMAKE_INSTALL_PREFIX}/${to})
  if(path STREQUAL "")
    set(path .)
  endif()
  set(${out} ${path} PARENT_SCOPE)
endfunction()
