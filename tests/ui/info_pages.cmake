# The information pages and the PDF page in the real app, against the in-process simulator.
vel_add_ui_test(tst_ui_info_pages SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_ui_info_pages.cpp
  ${CMAKE_CURRENT_LIST_DIR}/page_interaction.h)
vel_add_ui_test(tst_ui_web_view SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_ui_web_view.cpp
  ${CMAKE_CURRENT_LIST_DIR}/page_interaction.h)
target_link_libraries(tst_ui_web_view PRIVATE vel_test_raw_http)
