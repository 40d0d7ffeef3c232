# What the home and current values pages show, worked out without a window.
vel_add_test(tst_unit_page_texts SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_unit_page_texts.cpp LIBS vel_page_rules)
# The heat-recovery ratio of the current values page.
vel_add_test(tst_heat_recovery SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_heat_recovery.cpp LIBS vel_page_rules)
# The filter planner's rows and its iCalendar export.
vel_add_test(tst_filter_planner SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_filter_planner.cpp LIBS vel_page_rules)
