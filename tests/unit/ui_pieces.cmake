# The rules behind the screens' pieces, without a window.
vel_add_test(tst_form_validation SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_form_validation.cpp LIBS vel_app)
vel_add_test(tst_instance_channel SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_instance_channel.cpp LIBS vel_app)
