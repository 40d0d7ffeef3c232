# The presenters of the settings and time switch pages, without a window.
vel_add_test(tst_settings_rows SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_settings_rows.cpp LIBS vel_page_rules)
vel_add_test(tst_settings_presenters SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_settings_presenters.cpp LIBS vel_app)
