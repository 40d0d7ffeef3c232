# The Windows resources of vel_ventaro_v2.exe: icon 101, the application manifest and
# the version, taken from the version declared in the top-level CMakeLists.txt.
set(VEL_HOST_RESOURCES ${CMAKE_CURRENT_LIST_DIR}/../resources)

# For builds of their own (host/mingw): reads PROJECT VERSION and VEL_BUILD_NUMBER from the
# top-level CMakeLists.txt so that the version is declared in one place only.
function(vel_host_read_version top_level_lists)
  file(READ ${top_level_lists} text)
  if(NOT text MATCHES "project\\([A-Za-z_]+ VERSION ([0-9]+\\.[0-9]+\\.[0-9]+)")
    message(FATAL_ERROR "No project VERSION in ${top_level_lists}")
  endif()
  set(PROJECT_VERSION ${CMAKE_MATCH_1} PARENT_SCOPE)
  if(NOT text MATCHES "set\\(VEL_BUILD_NUMBER ([0-9]+)\\)")
    message(FATAL_ERROR "No VEL_BUILD_NUMBER in ${top_level_lists}")
  endif()
  set(VEL_BUILD_NUMBER ${CMAKE_MATCH_1} PARENT_SCOPE)
endfunction()

# Adds the resource script to the target; needs PROJECT_VERSION and VEL_BUILD_NUMBER.
function(vel_host_windows_resources target)
  set(VEL_VERSION_TEXT "${PROJECT_VERSION}+${VEL_BUILD_NUMBER}")
  set(VEL_VERSION_QUAD "${PROJECT_VERSION}.${VEL_BUILD_NUMBER}")
  string(REPLACE "." "," VEL_VERSION_COMMAS "${VEL_VERSION_QUAD}")
  set(VEL_HOST_MANIFEST ${CMAKE_CURRENT_BINARY_DIR}/vel_ventaro_v2.exe.manifest)
  configure_file(${VEL_HOST_RESOURCES}/vel_ventaro_v2.exe.manifest.in ${VEL_HOST_MANIFEST} @ONLY)
  configure_file(${VEL_HOST_RESOURCES}/vel_ventaro_v2.rc.in ${CMAKE_CURRENT_BINARY_DIR}/vel_ventaro_v2.rc @ONLY)
  target_sources(${target} PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/vel_ventaro_v2.rc)
  set_property(SOURCE ${CMAKE_CURRENT_BINARY_DIR}/vel_ventaro_v2.rc APPEND PROPERTY OBJECT_DEPENDS
    ${VEL_HOST_MANIFEST} ${VEL_HOST_RESOURCES}/vel-ventaro.ico)
endfunction()
