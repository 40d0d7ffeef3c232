# The information pages' presenters and the PDF page's zoom, without a window.
vel_add_test(tst_info_pages SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_info_pages.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../support/state_fixture.h LIBS vel_app)
vel_add_test(tst_pdf_zoom SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_pdf_zoom.cpp LIBS vel_app)
