# Install rules and the Debian package. Included last, once every program exists.
#   cmake --install BUILD --prefix P    P/bin/{synthterm,synthdesk,synthrender},
#                                       P/share/synthrack/{RC/*.RC,OPENGL.TXP,pictures/,Test.ttf},
#                                       P/share/man/man1/*.1.gz, P/share/applications/*.desktop,
#                                       P/share/icons/hicolor/scalable/apps/*.svg,
#                                       P/share/doc/synthrack/{copyright,changelog.gz,README.md}
#   cpack -G DEB (in BUILD)             synthrack_VERSION_ARCH.deb
if(SYNTH_FUZZ)
  return()
endif()

set(SYNTH_MAINTAINER "synthrack developers <dev@synthrack.org>")
set(SYNTH_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/synthrack)

# The changelog's newest entry names the version being packaged: a release bumps both.
file(STRINGS ${PROJECT_SOURCE_DIR}/packaging/changelog changelog_head LIMIT_COUNT 1)
if(NOT changelog_head MATCHES "^synthrack \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR "packaging/changelog starts with '${changelog_head}', not version ${PROJECT_VERSION}")
endif()
set(changelog_gz ${PROJECT_BINARY_DIR}/packaging/changelog.gz)
add_custom_command(
  OUTPUT ${changelog_gz}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/packaging
  COMMAND gzip -9nc ${PROJECT_SOURCE_DIR}/packaging/changelog > ${changelog_gz}
  DEPENDS ${PROJECT_SOURCE_DIR}/packaging/changelog)
add_custom_target(changelog_gz ALL DEPENDS ${changelog_gz})

set(programs synthterm synthrender)
if(SYNTH_GUI)
  list(APPEND programs synthdesk)
endif()
install(TARGETS ${programs} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
foreach(program ${programs})
  install(FILES ${PROJECT_BINARY_DIR}/man/${program}.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright ${changelog_gz} ${PROJECT_SOURCE_DIR}/README.md
        DESTINATION ${SYNTH_DOC_DIR})
install(FILES ${PROJECT_SOURCE_DIR}/packaging/synthterm.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/synthterm.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

if(SYNTH_GUI)
  install(FILES ${SYNTH_RUN_DIR}/OPENGL.TXP DESTINATION ${SYNTH_DATA_INSTALL_DIR})
  install(DIRECTORY ${SYNTH_RUN_DIR}/RC ${SYNTH_RUN_DIR}/pictures DESTINATION ${SYNTH_DATA_INSTALL_DIR})
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/synthdesk.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/synthdesk.svg
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
  # The font is the system's DejaVu Sans (fonts-dejavu-core), linked, not copied. Inside
  # one tree (/usr for the package) the link is relative, as Debian wants; into another
  # prefix it points at the system's file.
  install(CODE "
    set(data \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${SYNTH_DATA_INSTALL_DIR}\")
    set(target \"${SYNTH_FONT}\")
    if(\"\${CMAKE_INSTALL_PREFIX}\" STREQUAL \"/usr\")
      file(RELATIVE_PATH target \"/usr/${SYNTH_DATA_INSTALL_DIR}\" \"${SYNTH_FONT}\")
    endif()
    file(MAKE_DIRECTORY \"\${data}\")
    file(REMOVE \"\${data}/Test.ttf\")
    file(CREATE_LINK \"\${target}\" \"\${data}/Test.ttf\" SYMBOLIC)
    message(STATUS \"Linking: \${data}/Test.ttf -> \${target}\")")
endif()

set(CPACK_PACKAGE_NAME synthrack)
set(CPACK_PACKAGE_VENDOR "synthrack")
set(CPACK_PACKAGE_CONTACT "${SYNTH_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${SYNTH_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://synthrack.org/")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "real-time software synthesizer with a rack of five instruments")
# Debian shows the extended description as it is: lines of at most 80 columns.
set(CPACK_PACKAGE_DESCRIPTION
  "Two acid-bass voices, two drum voices and a three-oscillator synth play one
looping pattern each on one tempo, through a common effect chain (envelope,
distortion, LFO, noise, resonant filter) tweaked while the music plays.
.
synthterm drives the rack from the console with single keys, synthdesk from an
OpenGL window with knobs and step keys, and synthrender renders an instrument
or the whole rack to a WAV file. Sound goes to ALSA, PulseAudio, OSS or JACK,
with MIDI in and clock out under JACK.")
set(CPACK_PACKAGE_INSTALL_DIRECTORY synthrack)
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The shared libraries the programs link (SDL, GL, FreeType, ALSA, PulseAudio ...) become
# the package's Depends, read from the binaries by dpkg-shlibdeps; the font it links to
# is added by hand. Ableton Link is compiled in from ableton-link-dev's headers (GPL-2+,
# as the rack): nothing of it to depend on at run time.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
if(SYNTH_GUI)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
endif()
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
include(CPack)
