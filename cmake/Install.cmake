# Installing and packaging: `cmake --install build/release --prefix P` puts the game in
# P/bin, its data in P/share/leapline (assets/ and the generated/ sounds, atlas and build
# information, found from the binary at run time), a desktop entry and an icon.
# `cpack --config build/release/CPackConfig.cmake` (or the `package` target) builds a .deb.

# The build tree looks like an unpacked game: the source assets linked beside generated/,
# so a binary finds both without any path of this machine compiled in.
if(NOT EXISTS "${CMAKE_BINARY_DIR}/assets")
  file(CREATE_LINK "${LEAPLINE_ASSETS_DIR}" "${CMAKE_BINARY_DIR}/assets" SYMBOLIC)
endif()

include(GNUInstallDirs)
install(TARGETS leapline RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY "${LEAPLINE_ASSETS_DIR}/" DESTINATION ${CMAKE_INSTALL_DATADIR}/leapline/assets)
install(DIRECTORY "${LEAPLINE_GENERATED_DIR}/" DESTINATION ${CMAKE_INSTALL_DATADIR}/leapline/generated
  PATTERN "include" EXCLUDE)
install(FILES "${PROJECT_SOURCE_DIR}/packaging/leapline.desktop" DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES "${PROJECT_SOURCE_DIR}/packaging/leapline.svg"
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME leapline)
set(CPACK_PACKAGE_VENDOR "Leapline")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "3D racing game: run, vault and race to the finish line")
set(CPACK_PACKAGE_INSTALL_DIRECTORY leapline)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Leapline developers")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# Library dependencies come from the binary itself (dpkg-shlibdeps); the font and the
# GL drivers are loaded at run time, so they are named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dosis, libgl1-mesa-dri, libegl1")
include(CPack)
