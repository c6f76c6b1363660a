# What `cmake --install` puts where (under CMAKE_INSTALL_PREFIX, /usr/local by default; the .deb
# uses /usr), and the Debian package CPack makes of it:
#   bin/outpost-strike                                the game (headless runs; it starts the next for a window)
#   bin/outpost-strike-window                         the game in a window
#   share/outpost-strike/content/                     scenes, prefabs, levels, pictures, textures
#   share/applications/outpost-strike.desktop         the desktop entry
#   share/icons/hicolor/256x256/apps/outpost-strike.png
# The game looks for its content at ../share/outpost-strike/content from its own binary
# (app/InstallPaths.cpp), so an installed copy never reads the source tree.
install(TARGETS outpost-strike outpost-strike-window RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/content/ DESTINATION ${CMAKE_INSTALL_DATADIR}/outpost-strike/content
        PATTERN "*.py" EXCLUDE PATTERN "__pycache__" EXCLUDE)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/outpost-strike.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/outpost-strike.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps)

set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGE_NAME "outpost-strike")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_CONTACT "Outpost Strike developers <dev@outpost-strike.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "First-person shooter for touch screens and desktops")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_DEBIAN_FILE_NAME "DEB-DEFAULT")
set(CPACK_DEBIAN_PACKAGE_SECTION "games")
# The libraries the binaries link come from dpkg-shlibdeps; the font is read at run time.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
# SDL opens OpenGL and the software or hardware driver at run time.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libgl1, libegl1, libgl1-mesa-dri")
set(CPACK_STRIP_FILES ON)
include(CPack)
