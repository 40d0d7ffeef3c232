# The simulator's own suites: they link the simulator only, never the app.
set(VELSIM_TEST_DIR ${CMAKE_CURRENT_LIST_DIR})
vel_add_test(tst_sim_cloud SOURCES ${VELSIM_TEST_DIR}/tst_sim_cloud.cpp LIBS velcloud_sim_core LABELS sim)
target_include_directories(tst_sim_cloud PRIVATE ${VELSIM_TEST_DIR})
vel_add_test(tst_sim_commands SOURCES ${VELSIM_TEST_DIR}/tst_sim_commands.cpp LIBS velcloud_sim_core LABELS sim)
target_include_directories(tst_sim_commands PRIVATE ${VELSIM_TEST_DIR})
vel_add_test(tst_sim_lan SOURCES ${VELSIM_TEST_DIR}/tst_sim_lan.cpp LIBS velcloud_sim_core LABELS sim)
target_include_directories(tst_sim_lan PRIVATE ${VELSIM_TEST_DIR})
