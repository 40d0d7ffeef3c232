# The page stack's routes: the QML module reads the C++ route table.
vel_add_ui_test(tst_ui_routes SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_ui_routes.cpp)
