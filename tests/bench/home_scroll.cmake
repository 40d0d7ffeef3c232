# Benchmark (run by hand): frame times of the home page scrolling N unit cards.
add_executable(bench_home_scroll ${CMAKE_CURRENT_LIST_DIR}/bench_home_scroll.cpp)
target_include_directories(bench_home_scroll PRIVATE ${CMAKE_SOURCE_DIR}/tests/support ${CMAKE_SOURCE_DIR}/tests/ui)
target_link_libraries(bench_home_scroll PRIVATE vel_app velcloud_sim_core Qt6::Quick Qt6::QuickTest Qt6::Widgets Qt6::Test)
target_compile_definitions(bench_home_scroll PRIVATE VEL_QML_IMPORT_DIR="${VEL_HOST_DATA_DIR}"
  VEL_SCREENS_DIR="${CMAKE_BINARY_DIR}/screens")
add_dependencies(bench_home_scroll vel_appplugin)
