# The state object against the simulator running in the test process.
vel_add_test(tst_change_provider_units SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_change_provider_units.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../support/state_fixture.h ${CMAKE_CURRENT_LIST_DIR}/../support/sim_state_fixture.h
  LIBS vel_all velcloud_sim_core vel_test_raw_http)
