# vel-ventaro-cli: its pure pieces, and the real executable against the simulator.
vel_add_test(tst_cli_parts SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_cli_parts.cpp LIBS vel_cli_core)
vel_add_test(tst_cli SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_cli.cpp ${CMAKE_CURRENT_LIST_DIR}/cli_fixture.h
  LIBS vel_all velcloud_sim_core TIMEOUT 240)
target_compile_definitions(tst_cli PRIVATE VEL_CLI_EXECUTABLE="$<TARGET_FILE:vel_ventaro_cli>")
target_include_directories(tst_cli PRIVATE ${CMAKE_CURRENT_LIST_DIR})
# forkpty: the password prompt on a terminal of its own.
target_link_libraries(tst_cli PRIVATE util)
add_dependencies(tst_cli vel_ventaro_cli)
