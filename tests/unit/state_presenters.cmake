# The one base of the page presenters: which state object they follow and when they tell the page.
vel_add_test(tst_state_presenters SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_state_presenters.cpp LIBS vel_app)
