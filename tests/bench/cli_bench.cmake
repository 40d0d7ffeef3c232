# vel-ventaro-cli: "units --json" as a script runs it, process start included.
add_executable(bench_cli ${CMAKE_CURRENT_LIST_DIR}/bench_cli.cpp)
target_include_directories(bench_cli PRIVATE ${CMAKE_SOURCE_DIR}/tests/support ${CMAKE_SOURCE_DIR}/tests/cli)
target_link_libraries(bench_cli PRIVATE vel_all velcloud_sim_core Qt6::Test)
target_compile_definitions(bench_cli PRIVATE VEL_CLI_EXECUTABLE="$<TARGET_FILE:vel_ventaro_cli>")
add_dependencies(bench_cli vel_ventaro_cli)
