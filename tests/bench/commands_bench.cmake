# Benchmark (run by hand, not a test): a change to N units side by side against one unit.
add_executable(bench_commands ${CMAKE_CURRENT_LIST_DIR}/bench_commands.cpp)
target_include_directories(bench_commands PRIVATE ${CMAKE_SOURCE_DIR}/tests/support)
target_link_libraries(bench_commands PRIVATE vel_all velcloud_sim_core)
