# Install rules and the Debian package. Included last, once every program exists.
#   cmake --install BUILD --prefix P    P/bin/{synthterm,synthdesk,synthrender},
#                                       P/share/synthrack/{RC/*.RC,OPENGL.TXP,pictures/,Test.ttf}
#   cpack -G DEB (in BUILD)             synthrack_VERSION_ARCH.deb
if(SYNTH_FUZZ)
  return()
endif()

install(TARGETS synthterm synthrender RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(SYNTH_GUI)
  install(TARGETS synthdesk RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES ${SYNTH_RUN_DIR}/OPENGL.TXP ${SYNTH_RUN_DIR}/Test.ttf
          DESTINATION ${SYNTH_DATA_INSTALL_DIR})
  install(DIRECTORY ${SYNTH_RUN_DIR}/RC ${SYNTH_RUN_DIR}/pictures
          DESTINATION ${SYNTH_DATA_INSTALL_DIR})
endif()

set(CPACK_PACKAGE_NAME synthrack)
set(CPACK_PACKAGE_VENDOR "synthrack")
set(CPACK_PACKAGE_CONTACT "synthrack developers <synthrack@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "real-time software synthesizer: a rack of five instruments")
set(CPACK_PACKAGE_DESCRIPTION
  "Two acid-bass voices, two drum voices and a three-oscillator synth play one looping
pattern each on one tempo, through a common effect chain tweaked while the music
plays. synthterm drives the rack from the console, synthdesk from an OpenGL window,
and synthrender renders an instrument or the whole rack to a WAV file.")
set(CPACK_PACKAGE_INSTALL_DIRECTORY synthrack)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
# The shared libraries the programs link (SDL, GL, FreeType, ALSA, PulseAudio ...) become
# the package's Depends, read from the binaries by dpkg-shlibdeps.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
include(CPack)
