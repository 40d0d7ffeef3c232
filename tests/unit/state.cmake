# The state object without a network: failure dialogs, waiting for work side by side,
# device replies, and the home list on units built in the test.
vel_add_test(tst_state_core SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_state_core.cpp LIBS vel_state)
vel_add_test(tst_device_replies SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_device_replies.cpp LIBS vel_controller)
vel_add_test(tst_home_list SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_home_list.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../support/state_fixture.h LIBS vel_all)
