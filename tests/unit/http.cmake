# Pure logic of the HTTP layer, the settings and the account reply tables.
vel_add_test(tst_http_reply SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_http_reply.cpp LIBS vel_platform)
vel_add_test(tst_app_settings SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_app_settings.cpp LIBS vel_platform)
vel_add_test(tst_account_replies SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_account_replies.cpp LIBS vel_controller)
