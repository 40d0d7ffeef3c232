# The settings family's table, on records built in the test.
vel_add_test(tst_settings_family SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_settings_family.cpp LIBS vel_state)
