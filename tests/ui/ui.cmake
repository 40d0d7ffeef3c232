# The real app in an offscreen window (vel_add_ui_test in tests/CMakeLists.txt).


vel_add_ui_test(tst_ui_startup SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_ui_startup.cpp)
vel_add_ui_test(tst_ui_account SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_ui_account.cpp)
