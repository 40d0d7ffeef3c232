# Page stack, message dialogs and the small platform services they rest on.
vel_add_test(tst_navigator
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_navigator.cpp
  LIBS vel_navigation)
vel_add_test(tst_vel_show_dialog
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_vel_show_dialog.cpp
  LIBS vel_navigation Qt6::Gui)
vel_add_test(tst_platform_runtime
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_platform_runtime.cpp
  LIBS vel_platform)
