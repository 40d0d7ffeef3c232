# vel_tour: the offscreen walk through the app that the run script uses without a display.
add_executable(vel_tour ${CMAKE_CURRENT_LIST_DIR}/vel_tour.cpp ${CMAKE_SOURCE_DIR}/tests/ui/app_window.h)
target_link_libraries(vel_tour PRIVATE vel_app Qt6::Test Qt6::Quick Qt6::QuickTest Qt6::Widgets)
target_include_directories(vel_tour PRIVATE ${CMAKE_SOURCE_DIR}/tests/ui)
target_compile_definitions(vel_tour PRIVATE VEL_QML_IMPORT_DIR="${VEL_HOST_DATA_DIR}"
  VEL_SCREENS_DIR="${VEL_SCREENS_DIR}")
add_dependencies(vel_tour vel_appplugin)
