# What `cmake --install` puts where, and the Debian package `cpack -G DEB` makes of it.
include(GNUInstallDirs)

install(TARGETS ssplayer sspack RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS ss_sound_player ss_media_player LIBRARY DESTINATION ${SSPLAYER_PLUGIN_SUBDIR})
if(TARGET ss_flash_host)
  install(TARGETS ss_flash_host LIBRARY DESTINATION ${SSPLAYER_PLUGIN_SUBDIR})
endif()

# Manual pages and the changelog go compressed, as Debian has them: gzip -n keeps
# the file's name and time out, so that the same sources give the same package.
set(compressed_docs)
function(install_compressed source installed destination)
  set(plain ${CMAKE_BINARY_DIR}/${installed})
  configure_file(${source} ${plain} @ONLY)
  add_custom_command(OUTPUT ${plain}.gz COMMAND gzip -9nkf ${plain} DEPENDS ${plain} VERBATIM)
  install(FILES ${plain}.gz DESTINATION ${destination})
  set(compressed_docs ${compressed_docs} ${plain}.gz PARENT_SCOPE)
endfunction()
foreach(page ssplayer sspack)
  install_compressed(data/man/${page}.1 man/${page}.1 ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()
install_compressed(data/doc/changelog doc/changelog ${CMAKE_INSTALL_DOCDIR})
add_custom_target(compressed_docs ALL DEPENDS ${compressed_docs})
install(FILES data/doc/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES data/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
        RENAME ssplayer)

install(FILES data/ssplayer.desktop data/ssplayer-saver.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES data/ssplayer-saver.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)
configure_file(data/org.example.ssplayer.metainfo.xml
               ${CMAKE_BINARY_DIR}/metainfo/org.example.ssplayer.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/metainfo/org.example.ssplayer.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES data/icons/ssplayer.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
# Software centres look for the 48x48 one.
foreach(icon src/panel/resources/program-icon-32.png data/icons/ssplayer-48.png
             src/panel/resources/program-icon-64.png)
  string(REGEX MATCH "[0-9]+" size "${icon}")
  install(FILES ${icon} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME ssplayer.png)
endforeach()

# The player finds Ruffle in share/ssplayer/ruffle beside its program folder.
if(EXISTS "${SSPLAYER_RUFFLE_DIR}/ruffle.js")
  # Its licences are in the package's copyright file.
  install(DIRECTORY "${SSPLAYER_RUFFLE_DIR}/" DESTINATION ${CMAKE_INSTALL_DATADIR}/ssplayer/ruffle
          PATTERN "*.map" EXCLUDE PATTERN "LICENSE_*" EXCLUDE PATTERN "README.md" EXCLUDE)
else()
  message(WARNING "No Ruffle in ${SSPLAYER_RUFFLE_DIR} (scripts/setup-deps installs it): "
                  "the installed player will skip Flash items")
endif()

set(CPACK_PACKAGE_NAME ssplayer)
set(CPACK_PACKAGE_VENDOR "ssplayer developers")
set(CPACK_PACKAGE_CONTACT "ssplayer developers <ssplayer@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "player for screen-saver content packages")
# Debian shows the lines as they are: at most 80 characters each.
set(CPACK_PACKAGE_DESCRIPTION
    "Plays the content package at the end of a screen-saver file (pictures,\n\
animated GIFs, videos, Flash movies and music) as a full-screen slide show\n\
with 120 transition effects, a live preview and a configuration panel.\n\
sspack builds, lists and unpacks such packages and adds them to xscreensaver.")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
find_program(DPKG_SHLIBDEPS dpkg-shlibdeps)
if(DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
endif()
# What the libraries' own dependencies do not bring: the General MIDI sound font that
# FluidSynth plays MIDI with, the picture formats Qt decodes through plugins, and
# without dpkg-shlibdeps the web engine's helper process for Flash (the web engine's
# library brings it otherwise).
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "timgm6mb-soundfont | fluid-soundfont-gm | musescore-general-soundfont, qt6-image-formats-plugins")
if(NOT DPKG_SHLIBDEPS)
  string(APPEND CPACK_DEBIAN_PACKAGE_DEPENDS ", libqt6webenginecore6-bin")
endif()
# The exit address and the web addresses open in the user's browser through xdg-open.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
include(CPack)
