# The discovery and pairing pages in the real app against the simulator's demo world with
# its LAN units.
vel_add_ui_test(tst_ui_pairing SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_ui_pairing.cpp ${CMAKE_CURRENT_LIST_DIR}/unit_pages_ui.h)
target_compile_definitions(tst_ui_pairing PRIVATE VEL_APP_VIEWS_DIR="${CMAKE_SOURCE_DIR}/app/views")
