# Benchmarks: executables run by hand, not tests.
add_executable(bench_unit_list ${CMAKE_CURRENT_LIST_DIR}/bench_unit_list.cpp)
target_include_directories(bench_unit_list PRIVATE ${CMAKE_SOURCE_DIR}/tests/support)
target_link_libraries(bench_unit_list PRIVATE vel_all velcloud_sim_core)
target_compile_definitions(bench_unit_list PRIVATE VELSIM_BINARY="$<TARGET_FILE:velcloud-sim>")
add_dependencies(bench_unit_list velcloud-sim)
add_executable(bench_local_store ${CMAKE_CURRENT_LIST_DIR}/bench_local_store.cpp)
target_include_directories(bench_local_store PRIVATE ${CMAKE_SOURCE_DIR}/tests/support)
target_link_libraries(bench_local_store PRIVATE vel_controller)
# Discovery and automatic pairing against the simulator's LAN units, with the real waits.
add_executable(bench_pairing ${CMAKE_CURRENT_LIST_DIR}/bench_pairing.cpp)
target_include_directories(bench_pairing PRIVATE ${CMAKE_SOURCE_DIR}/tests/support ${CMAKE_SOURCE_DIR}/tests/integration)
target_link_libraries(bench_pairing PRIVATE vel_all velcloud_sim_core Qt6::Test)
# Start-up of the real host program offscreen: first frame, start page, memory, idle CPU.
add_executable(bench_startup ${CMAKE_CURRENT_LIST_DIR}/bench_startup.cpp)
target_include_directories(bench_startup PRIVATE ${CMAKE_SOURCE_DIR}/tests/support)
target_link_libraries(bench_startup PRIVATE vel_all velcloud_sim_core Qt6::Test)
target_compile_definitions(bench_startup PRIVATE VEL_HOST_EXECUTABLE="$<TARGET_FILE:vel_ventaro_v2>"
  VEL_TOUR_EXECUTABLE="$<TARGET_FILE:vel_tour>")
add_dependencies(bench_startup vel_ventaro_v2 vel_tour vel_appplugin)
# A LAN reply without end, fast and slow, against the reply limits: time to fail, memory, gaps.
add_executable(bench_endless_lan ${CMAKE_CURRENT_LIST_DIR}/bench_endless_lan.cpp)
target_include_directories(bench_endless_lan PRIVATE ${CMAKE_SOURCE_DIR}/tests/support ${CMAKE_SOURCE_DIR}/tests/integration)
target_link_libraries(bench_endless_lan PRIVATE vel_all velcloud_sim_core Qt6::Test)
