# The presenters of the pairing pages on the state object, against the simulator's LAN units.
vel_add_test(tst_pairing_page_presenters SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_pairing_page_presenters.cpp
  ${CMAKE_CURRENT_LIST_DIR}/pairing_scenario.h LIBS vel_app velcloud_sim_core)
