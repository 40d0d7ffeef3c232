# The host program: its logic on a fake window system, the Qt Quick engine layer with a
# stand-in app module, and the program itself.
set(VEL_HOST_TEST_DIR ${CMAKE_CURRENT_LIST_DIR})

vel_add_test(tst_host_logic
  SOURCES ${VEL_HOST_TEST_DIR}/tst_host_logic.cpp ${VEL_HOST_TEST_DIR}/fake_platform.h
  LIBS vel_host_common LABELS host)

vel_add_test(tst_host_engine
  SOURCES ${VEL_HOST_TEST_DIR}/tst_host_engine.cpp ${VEL_HOST_TEST_DIR}/stub_app.h
  LIBS vel_host_qt Qt6::Widgets LABELS host)
target_compile_definitions(tst_host_engine PRIVATE VEL_HOST_STUB_APP_DIR="${VEL_HOST_TEST_DIR}/stub_app")

vel_add_test(tst_host_program
  SOURCES ${VEL_HOST_TEST_DIR}/tst_host_program.cpp ${VEL_HOST_TEST_DIR}/stub_app.h
  LABELS host)
target_compile_definitions(tst_host_program PRIVATE VEL_HOST_STUB_APP_DIR="${VEL_HOST_TEST_DIR}/stub_app"
  VEL_HOST_BINARY="$<TARGET_FILE:vel_ventaro_v2>")
add_dependencies(tst_host_program vel_ventaro_v2)

# The Debian package: built by CPack, unpacked, started from its menu entry.
add_test(NAME tst_host_package
  COMMAND bash ${VEL_HOST_TEST_DIR}/check_package.sh ${CMAKE_BINARY_DIR} ${VEL_HOST_TEST_DIR}/stub_app
          ${CMAKE_SOURCE_DIR}/CMakeLists.txt)
set_tests_properties(tst_host_package PROPERTIES LABELS host TIMEOUT 300)
