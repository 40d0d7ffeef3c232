# What the discovery and pairing pages show and decide, worked out without a window.
vel_add_test(tst_pairing_page_texts SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_pairing_page_texts.cpp LIBS vel_app)
