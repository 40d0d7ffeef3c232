# The settings family's table and the program edits' helpers, on records built in the test.
vel_add_test(tst_settings_family SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_settings_family.cpp LIBS vel_state)
vel_add_test(tst_time_program_edits SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_time_program_edits.cpp LIBS vel_state)
