# Changes to units against the simulator in the test process: the command pipeline with
# the settings family, and the time programs.
vel_add_test(tst_change_provider_commands SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_change_provider_commands.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../support/command_fixture.h LIBS vel_all velcloud_sim_core)
vel_add_test(tst_change_provider_programs SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_change_provider_programs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../support/command_fixture.h LIBS vel_all velcloud_sim_core)
