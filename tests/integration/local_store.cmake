# The local user store on real SQLite files, the protection of its secrets, the
# key-value settings and the package information.
if(NOT WIN32)
  # Both damage the key file of the libsodium scheme; Windows protects with DPAPI instead.
  vel_add_test(tst_data_protection SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_data_protection.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../support/key_file_faults.h LIBS vel_platform)
  vel_add_test(tst_local_user_store SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_local_user_store.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../support/key_file_faults.h LIBS vel_controller)
endif()
vel_add_test(tst_prefs_and_package_info SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_prefs_and_package_info.cpp
  LIBS vel_platform)
# The version the top-level CMakeLists.txt declares, which the code must report.
target_compile_definitions(tst_prefs_and_package_info PRIVATE
  VEL_EXPECTED_VERSION="${PROJECT_VERSION}" VEL_EXPECTED_BUILD_NUMBER=${VEL_BUILD_NUMBER})
