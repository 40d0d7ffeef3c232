# The local user store on real SQLite files, the protection of its secrets, the
# key-value settings and the package information.
if(NOT WIN32)
  # Damages the key file of the libsodium scheme; Windows protects with DPAPI instead.
  vel_add_test(tst_data_protection SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_data_protection.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../support/key_file_faults.h LIBS vel_platform)
endif()
