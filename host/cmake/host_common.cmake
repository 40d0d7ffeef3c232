# The host's logic without any window system or engine: shared by the build here and the
# Windows cross build (host/mingw).
set(VEL_HOST_SOURCE_DIR ${CMAKE_CURRENT_LIST_DIR}/../src)

function(vel_host_common_library name)
  file(GLOB sources CONFIGURE_DEPENDS ${VEL_HOST_SOURCE_DIR}/common/*.cpp ${VEL_HOST_SOURCE_DIR}/common/*.h)
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${VEL_HOST_SOURCE_DIR}/common)
  target_compile_features(${name} PUBLIC cxx_std_20)
endfunction()
