# `cmake --install` lays out the program folder under lib/vellumine with a launcher on the PATH,
# a menu entry and an icon. The folder is marked as an installed copy, so each user's diary goes
# to their own data folder rather than beside the executable.
include(GNUInstallDirs)

set(VELLUMINE_INSTALL_DIR "lib/vellumine")

install(TARGETS vellumine RUNTIME DESTINATION "${VELLUMINE_INSTALL_DIR}")
install(TARGETS vellumine_sound LIBRARY DESTINATION "${VELLUMINE_INSTALL_DIR}")
install(DIRECTORY "${PROJECT_SOURCE_DIR}/resources/skin" "${PROJECT_SOURCE_DIR}/resources/sud"
  DESTINATION "${VELLUMINE_INSTALL_DIR}")

# The name must match AppPaths::installedCopyMarker.
file(WRITE "${CMAKE_CURRENT_BINARY_DIR}/installed-copy"
  "This folder is an installed copy of Vellumine: each user's diary lives in "
  "$XDG_DATA_HOME/vellumine (by default ~/.local/share/vellumine).\n")
install(FILES "${CMAKE_CURRENT_BINARY_DIR}/installed-copy" DESTINATION "${VELLUMINE_INSTALL_DIR}")

# A relative link keeps the prefix movable; the program finds its folder through the link.
file(CREATE_LINK "../${VELLUMINE_INSTALL_DIR}/vellumine" "${CMAKE_CURRENT_BINARY_DIR}/vellumine-launcher"
  SYMBOLIC)
install(FILES "${CMAKE_CURRENT_BINARY_DIR}/vellumine-launcher" DESTINATION "${CMAKE_INSTALL_BINDIR}"
  RENAME vellumine)

install(FILES "${PROJECT_SOURCE_DIR}/resources/desktop/vellumine.desktop"
  DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
install(DIRECTORY "${PROJECT_SOURCE_DIR}/resources/desktop/icons/"
  DESTINATION "${CMAKE_INSTALL_DATADIR}/icons")
install(FILES "${PROJECT_SOURCE_DIR}/resources/desktop/org.vellumine.Vellumine.metainfo.xml"
  DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")

# The manual page and the changelog are installed compressed, with no time stamp in the archive,
# so that the package is the same whenever it is built.
function(vellumine_install_compressed source destination)
  get_filename_component(name "${source}" NAME)
  set(compressed "${CMAKE_CURRENT_BINARY_DIR}/${name}.gz")
  add_custom_command(OUTPUT "${compressed}"
    COMMAND gzip -9 -n -c "${source}" > "${compressed}"
    DEPENDS "${source}"
    VERBATIM)
  add_custom_target("vellumine_compressed_${name}" ALL DEPENDS "${compressed}")
  install(FILES "${compressed}" DESTINATION "${destination}")
endfunction()

set(VELLUMINE_DOC_DIR "${CMAKE_INSTALL_DATADIR}/doc/vellumine")
vellumine_install_compressed("${PROJECT_SOURCE_DIR}/resources/desktop/vellumine.1"
  "${CMAKE_INSTALL_MANDIR}/man1")
vellumine_install_compressed("${PROJECT_SOURCE_DIR}/packaging/changelog" "${VELLUMINE_DOC_DIR}")
install(FILES "${PROJECT_SOURCE_DIR}/packaging/copyright" DESTINATION "${VELLUMINE_DOC_DIR}")

include("${CMAKE_CURRENT_LIST_DIR}/Package.cmake")
