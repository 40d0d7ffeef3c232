# Benchmark (run by hand, not a test): a change to N units side by side against one unit.
add_executable(bench_commands ${CMAKE_CURRENT_LIST_DIR}/bench_commands.cpp)
target_link_libraries(bench_commands PRIVATE vel_all velcloud_sim_core)
