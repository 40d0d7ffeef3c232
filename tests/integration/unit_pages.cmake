# The presenters of the home and current values pages on the state object (the periodic
# refresh against the simulator in the test process).
vel_add_test(tst_unit_page_presenters SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_unit_page_presenters.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../support/state_fixture.h ${CMAKE_CURRENT_LIST_DIR}/../support/sim_state_fixture.h
  LIBS vel_app velcloud_sim_core)
