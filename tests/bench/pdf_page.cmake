# The PDF page with a 5 MB document: first page after the download, zoom response.
add_executable(bench_pdf_page ${CMAKE_CURRENT_LIST_DIR}/bench_pdf_page.cpp)
target_include_directories(bench_pdf_page PRIVATE ${CMAKE_SOURCE_DIR}/tests/ui ${CMAKE_SOURCE_DIR}/tests/support)
target_compile_definitions(bench_pdf_page PRIVATE VEL_QML_IMPORT_DIR="${VEL_HOST_DATA_DIR}"
  VEL_SCREENS_DIR="${VEL_SCREENS_DIR}")
target_link_libraries(bench_pdf_page PRIVATE vel_app velcloud_sim_core Qt6::Quick Qt6::QuickTest Qt6::Widgets Qt6::Test)
add_dependencies(bench_pdf_page vel_appplugin)
