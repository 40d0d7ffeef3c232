# The rules behind the screens' pieces, without a window.
vel_add_test(tst_form_validation SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_form_validation.cpp LIBS vel_app)
