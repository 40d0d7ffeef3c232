# The settings page and the time switch pages in the running app.
vel_add_ui_test(tst_ui_settings SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_ui_settings.cpp)
