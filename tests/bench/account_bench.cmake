# Benchmark of the silent sign-in at start: an executable run by hand, not a test.
add_executable(bench_silent_sign_in ${CMAKE_CURRENT_LIST_DIR}/bench_silent_sign_in.cpp)
target_include_directories(bench_silent_sign_in PRIVATE ${CMAKE_SOURCE_DIR}/tests/support)
target_link_libraries(bench_silent_sign_in PRIVATE vel_all velcloud_sim_core)
