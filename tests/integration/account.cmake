# The account flows against the simulator running in the test process, with the local
# user store and the settings in files of a temporary directory.
if(NOT WIN32)
  # Damages the key file of the libsodium scheme; Windows protects with DPAPI instead.
  vel_add_test(tst_account_flows SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_account_flows.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../support/account_fixture.h ${CMAKE_CURRENT_LIST_DIR}/../support/key_file_faults.h
    LIBS vel_all velcloud_sim_core)
endif()
