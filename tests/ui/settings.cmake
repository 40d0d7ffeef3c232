# The settings page and the time switch pages in the running app.
vel_add_ui_test(tst_ui_settings SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_ui_settings.cpp)
# Edits reach only the units, days and switch points the user chose.
vel_add_ui_test(tst_ui_edit_targets SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_ui_edit_targets.cpp
  ${CMAKE_CURRENT_LIST_DIR}/unit_pages_ui.h ${CMAKE_CURRENT_LIST_DIR}/page_interaction.h)
