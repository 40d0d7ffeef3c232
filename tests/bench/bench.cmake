# Benchmarks: executables run by hand, not tests.
add_executable(bench_unit_list ${CMAKE_CURRENT_LIST_DIR}/bench_unit_list.cpp)
target_link_libraries(bench_unit_list PRIVATE vel_all velcloud_sim_core)
