# Branding, routes, the text catalogue and the selection lists.
vel_add_test(tst_branding SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_branding.cpp LIBS vel_foundation Qt6::Gui LABELS unit)
target_compile_definitions(tst_branding PRIVATE VEL_EXPECTED_BRANDING=${VEL_BRANDING})
vel_add_test(tst_catalogue SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_catalogue.cpp LIBS vel_intl LABELS unit)
vel_add_test(tst_selection_lists SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_selection_lists.cpp
             LIBS vel_lists vel_intl LABELS unit)
