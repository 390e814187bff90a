# What `cmake --install` puts where, and the Debian package `cpack -G DEB` makes of it.
include(GNUInstallDirs)

install(TARGETS ssplayer sspack RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(TARGET ss_flash_host)
  install(TARGETS ss_flash_host LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}/ssplayer)
endif()

foreach(page ssplayer sspack)
  configure_file(data/man/${page}.1 ${CMAKE_BINARY_DIR}/man/${page}.1 @ONLY)
  install(FILES ${CMAKE_BINARY_DIR}/man/${page}.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()

install(FILES data/ssplayer.desktop data/ssplayer-saver.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES data/ssplayer-saver.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)
install(FILES data/icons/ssplayer.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
foreach(size 32 64)
  install(FILES src/panel/resources/program-icon-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME ssplayer.png)
endforeach()

# The player finds Ruffle in share/ssplayer/ruffle beside its program folder.
if(EXISTS "${SSPLAYER_RUFFLE_DIR}/ruffle.js")
  install(DIRECTORY "${SSPLAYER_RUFFLE_DIR}/" DESTINATION ${CMAKE_INSTALL_DATADIR}/ssplayer/ruffle
          PATTERN "*.map" EXCLUDE)
else()
  message(WARNING "No Ruffle in ${SSPLAYER_RUFFLE_DIR} (scripts/setup-deps installs it): "
                  "the installed player will skip Flash items")
endif()

set(CPACK_PACKAGE_NAME ssplayer)
set(CPACK_PACKAGE_VENDOR "ssplayer developers")
set(CPACK_PACKAGE_CONTACT "ssplayer developers <ssplayer@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "player for screen-saver content packages")
set(CPACK_PACKAGE_DESCRIPTION
    "Plays the content package at the end of a screen-saver file (pictures, animated GIFs,\n\
videos, Flash movies and music) as a full-screen slide show with 120 transition\n\
effects, a live preview and a configuration panel. sspack builds, lists and unpacks\n\
such packages and adds them to xscreensaver.")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
find_program(DPKG_SHLIBDEPS dpkg-shlibdeps)
if(DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
endif()
# What the libraries' own dependencies do not bring: the General MIDI sound font that
# FluidSynth plays MIDI with, the web engine's helper process for Flash, the picture
# formats Qt decodes through plugins.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "timgm6mb-soundfont | fluid-soundfont-gm | musescore-general-soundfont, libqt6webenginecore6-bin, qt6-image-formats-plugins")
include(CPack)
