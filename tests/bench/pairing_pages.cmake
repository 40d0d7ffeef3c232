# Benchmark (run by hand): from "Suche starten" to the first found unit drawn in the list.
add_executable(bench_pairing_pages ${CMAKE_CURRENT_LIST_DIR}/bench_pairing_pages.cpp)
target_include_directories(bench_pairing_pages PRIVATE ${CMAKE_SOURCE_DIR}/tests/support ${CMAKE_SOURCE_DIR}/tests/ui)
target_link_libraries(bench_pairing_pages PRIVATE vel_app velcloud_sim_core Qt6::Quick Qt6::QuickTest Qt6::Widgets Qt6::Test)
target_compile_definitions(bench_pairing_pages PRIVATE VEL_QML_IMPORT_DIR="${VEL_HOST_DATA_DIR}"
  VEL_SCREENS_DIR="${CMAKE_BINARY_DIR}/screens")
add_dependencies(bench_pairing_pages vel_appplugin)
