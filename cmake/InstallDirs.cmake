# Where `cmake --install` puts things: the programs in bin, synthdesk's run data in
# share/synthrack. synthdesk finds that directory from its own location, through the
# relative path computed here (see gui/toolkit/data_path.h), so any prefix works.
include(GNUInstallDirs)
set(SYNTH_DATA_INSTALL_DIR ${CMAKE_INSTALL_DATADIR}/synthrack)
file(RELATIVE_PATH SYNTH_DATA_FROM_BIN /${CMAKE_INSTALL_BINDIR} /${SYNTH_DATA_INSTALL_DIR})
