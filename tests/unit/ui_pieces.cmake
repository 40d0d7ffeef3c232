# The rules behind the screens' pieces, without a window.
vel_add_test(tst_form_validation SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_form_validation.cpp LIBS vel_app)
vel_add_test(tst_instance_channel SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_instance_channel.cpp LIBS vel_app)
# Data from units, the LAN and the cloud is never shown as markup: the rule on the QML sources.
vel_add_test(tst_plain_texts SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_plain_texts.cpp)
target_compile_definitions(tst_plain_texts PRIVATE VEL_SOURCE_DIR_FALLBACK="${CMAKE_SOURCE_DIR}")
