# What the home and current values pages show, worked out without a window.
vel_add_test(tst_unit_page_texts SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_unit_page_texts.cpp LIBS vel_app)
