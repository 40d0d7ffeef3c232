# Benchmark (run by hand): the filter planner opening with N units.
add_executable(bench_filter_planner ${CMAKE_CURRENT_LIST_DIR}/bench_filter_planner.cpp)
target_include_directories(bench_filter_planner PRIVATE ${CMAKE_SOURCE_DIR}/tests/support ${CMAKE_SOURCE_DIR}/tests/ui)
target_link_libraries(bench_filter_planner PRIVATE vel_app velcloud_sim_core Qt6::Quick Qt6::QuickTest Qt6::Widgets Qt6::Test)
target_compile_definitions(bench_filter_planner PRIVATE VEL_QML_IMPORT_DIR="${VEL_HOST_DATA_DIR}"
  VEL_SCREENS_DIR="${CMAKE_BINARY_DIR}/screens")
add_dependencies(bench_filter_planner vel_appplugin)
