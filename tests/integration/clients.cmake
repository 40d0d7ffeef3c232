# The HTTP layer and both cloud clients against real loopback servers.
if(NOT TARGET vel_test_raw_http)
  add_library(vel_test_raw_http STATIC
    ${CMAKE_CURRENT_LIST_DIR}/../support/raw_http_server.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../support/raw_http_server.h
    ${CMAKE_CURRENT_LIST_DIR}/../support/wire_check.h
    ${CMAKE_CURRENT_LIST_DIR}/../support/wait_for_task.h
    ${CMAKE_CURRENT_LIST_DIR}/../support/log_capture.h)
  target_include_directories(vel_test_raw_http PUBLIC ${CMAKE_CURRENT_LIST_DIR}/../support)
  target_link_libraries(vel_test_raw_http PUBLIC Qt6::Network)
endif()

vel_add_test(tst_http_client SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_http_client.cpp
  LIBS vel_platform vel_test_raw_http)
vel_add_test(tst_login_register_controller SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_login_register_controller.cpp
  LIBS vel_controller vel_test_raw_http)
vel_add_test(tst_ventilation_unit_controller SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_ventilation_unit_controller.cpp
  LIBS vel_controller vel_test_raw_http)
# The HTTP client against the simulator over http, https with HTTP/1.1 and HTTP/2.
vel_add_test(tst_https_transport SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_https_transport.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../support/tls_test_ca.h LIBS vel_all velcloud_sim_core)
# The same with the own HTTP/2 transport off: every https request over Qt's stack.
add_test(NAME tst_https_transport_qt_stack COMMAND tst_https_transport)
set_tests_properties(tst_https_transport_qt_stack PROPERTIES TIMEOUT 120
  ENVIRONMENT "QT_QPA_PLATFORM=offscreen;VEL_SOURCE_DIR=${CMAKE_SOURCE_DIR};VEL_HTTP2_TRANSPORT=off")
# The app's own HTTP/2 transport against the simulator's https port.
# Its encoded-body fixtures are made with the encoders (brotli's encoder only here).
pkg_check_modules(BROTLIENC REQUIRED IMPORTED_TARGET libbrotlienc)
vel_add_test(tst_http2_transport SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_http2_transport.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../support/tls_test_ca.h LIBS vel_all velcloud_sim_core PkgConfig::BROTLIENC)
