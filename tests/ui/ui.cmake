# The real app in an offscreen window. Pictures of the pages go to build/screens/ for review.
set(VEL_SCREENS_DIR ${CMAKE_BINARY_DIR}/screens)

# vel_add_ui_test(<name> SOURCES <files>): a UI test against the app's QML module.
function(vel_add_ui_test name)
  cmake_parse_arguments(T "" "" "SOURCES" ${ARGN})
  vel_add_test(${name} SOURCES ${T_SOURCES} ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/app_window.h
    LIBS vel_app velcloud_sim_core Qt6::Quick Qt6::Widgets LABELS ui TIMEOUT 180)
  target_compile_definitions(${name} PRIVATE VEL_QML_IMPORT_DIR="${VEL_HOST_DATA_DIR}"
    VEL_SCREENS_DIR="${VEL_SCREENS_DIR}")
  target_include_directories(${name} PRIVATE ${CMAKE_CURRENT_FUNCTION_LIST_DIR})
  add_dependencies(${name} vel_appplugin)
endfunction()

vel_add_ui_test(tst_ui_startup SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_ui_startup.cpp)
