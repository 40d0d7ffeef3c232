# The PDF page's download and the service-contact change against the simulator and
# scripted loopback servers.
vel_add_test(tst_info_documents SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_info_documents.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../support/state_fixture.h ${CMAKE_CURRENT_LIST_DIR}/../support/sim_state_fixture.h
  LIBS vel_app velcloud_sim_core vel_test_raw_http)
