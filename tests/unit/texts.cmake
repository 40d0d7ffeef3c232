# Branding, routes, the text catalogue and the selection lists.
vel_add_test(tst_catalogue SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_catalogue.cpp LIBS vel_intl LABELS unit)
