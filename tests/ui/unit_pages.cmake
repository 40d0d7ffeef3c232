# The home and current values pages in the real app against the simulator's demo world.
vel_add_ui_test(tst_ui_home SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_ui_home.cpp ${CMAKE_CURRENT_LIST_DIR}/unit_pages_ui.h)
vel_add_ui_test(tst_ui_current_values SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_ui_current_values.cpp
  ${CMAKE_CURRENT_LIST_DIR}/unit_pages_ui.h)
# The filter planner: its order and marks, the calendar export and the filter change of chosen units.
vel_add_ui_test(tst_ui_filter_planner SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_ui_filter_planner.cpp
  ${CMAKE_CURRENT_LIST_DIR}/unit_pages_ui.h)
# The heat-recovery row of the current values page.
vel_add_ui_test(tst_ui_heat_recovery SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_ui_heat_recovery.cpp
  ${CMAKE_CURRENT_LIST_DIR}/unit_pages_ui.h)
