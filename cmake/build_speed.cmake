# Faster cold builds: precompiled headers and unity builds, applied after every target is
# declared, so the folders' own CMake files stay as they are.
#
# Precompiled headers: two headers (cmake/pch/) are compiled once each, by the targets
# vel_pch_core and vel_pch_quick, and every other target reuses one of them (REUSE_FROM).
# Reuse needs the same compiler flags; all targets here share them (build type, C++20,
# position-independent code). Macros may differ, as long as the header means the same
# under both; the header's macros (QT_NETWORK_LIB, ...) reach every file that uses it. So
# the core header holds nothing that looks at the Qt module macros (QtTest's QTEST_MAIN
# picks its application class by them), and the Quick header is used only by the app
# library and the targets that link it, which have its macros anyway.
#
# Unity builds: the app's libraries and the simulator's core are compiled a few files at a
# time as one translation unit. Files whose file-local names (anonymous namespaces,
# static functions, file-level "using namespace") repeat another file's of the same
# target are compiled alone; see VEL_UNITY_ALONE.

option(VEL_PRECOMPILED_HEADERS "Precompile the standard, Qt, QCoro and json headers" ON)
option(VEL_UNITY_BUILD "Compile the app libraries and the simulator core as unity builds" ON)

set(VEL_PCH_DIR ${CMAKE_CURRENT_LIST_DIR}/pch)

# Files compiled on their own in unity builds (relative to the source tree).
set(VEL_UNITY_ALONE
  app/model/discovery_reply.cpp                 # product ids, as in snapshot_mapping.cpp
  app/change_notifier/units_part.cpp            # signInAgainText, as in state_core.cpp
  app/presenters/pairing_presenters.cpp         # "using namespace pairingpages", catalogue()
  app/page_rules/settings_rows.cpp              # kindName(), plain()
  sim/src/world.cpp                             # dump()
  sim/src/scenario.cpp                          # integer()
)

function(_vel_pch_provider name header)
  add_library(${name} OBJECT ${VEL_PCH_DIR}/pch_anchor.cpp)
  target_link_libraries(${name} PRIVATE ${ARGN})
  target_precompile_headers(${name} PRIVATE ${VEL_PCH_DIR}/${header})
  if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    # Without the time stamp the header's bytes depend only on its input, so a compiler
    # cache can recognise the files that use it.
    target_compile_options(${name} PRIVATE "SHELL:-Xclang -fno-pch-timestamp")
  endif()
  if(VEL_PCH_LAUNCHER)
    set_target_properties(${name} PROPERTIES CXX_COMPILER_LAUNCHER "${VEL_PCH_LAUNCHER}")
  endif()
endfunction()

# ccache compiles files that use a precompiled header only when told that the header's
# macros and time stamps may be trusted.
set(VEL_PCH_LAUNCHER "")
if(CMAKE_CXX_COMPILER_LAUNCHER MATCHES "ccache")
  set(VEL_PCH_LAUNCHER ${CMAKE_COMMAND} -E env
    CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
    ${CMAKE_CXX_COMPILER_LAUNCHER})
endif()

# The targets of a folder that compile C++ of their own.
function(_vel_compiled_targets dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  set(result "")
  foreach(t IN LISTS targets)
    get_target_property(type ${t} TYPE)
    get_target_property(imported ${t} IMPORTED)
    if(type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|EXECUTABLE)$" AND NOT imported)
      list(APPEND result ${t})
    endif()
  endforeach()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

function(_vel_reuse_pch target)
  get_target_property(own ${target} PRECOMPILE_HEADERS)
  get_target_property(reused ${target} PRECOMPILE_HEADERS_REUSE_FROM)
  if(own OR reused)
    return()
  endif()
  if(VEL_PCH_LAUNCHER)
    set_target_properties(${target} PROPERTIES CXX_COMPILER_LAUNCHER "${VEL_PCH_LAUNCHER}")
  endif()
  get_target_property(libs ${target} LINK_LIBRARIES)
  if(target STREQUAL "vel_app" OR "vel_app" IN_LIST libs)
    set(provider vel_pch_quick)
  else()
    set(provider vel_pch_core)
  endif()
  target_precompile_headers(${target} REUSE_FROM ${provider})
  # The header's own include folders: a compiler cache reads the header as text.
  get_target_property(header_libs ${provider} LINK_LIBRARIES)
  foreach(lib IN LISTS header_libs)
    target_include_directories(${target} SYSTEM PRIVATE $<TARGET_PROPERTY:${lib},INTERFACE_INCLUDE_DIRECTORIES>)
  endforeach()
endfunction()

if(VEL_PRECOMPILED_HEADERS)
  _vel_pch_provider(vel_pch_core vel_pch_core.h
    Qt6::Core Qt6::Network QCoro6::Core QCoro6::Network nlohmann_json::nlohmann_json)
  # The same Qt modules as the app library, so that the two agree on every Qt macro.
  _vel_pch_provider(vel_pch_quick vel_pch_quick.h
    Qt6::Core Qt6::Network Qt6::Sql Qt6::Gui Qt6::Qml Qt6::Quick Qt6::QuickControls2 Qt6::Widgets
    Qt6::Charts Qt6::Pdf QCoro6::Core QCoro6::Network nlohmann_json::nlohmann_json)
  foreach(dir IN ITEMS app cli host sim tests)
    if(IS_DIRECTORY ${CMAKE_SOURCE_DIR}/${dir})
      _vel_compiled_targets(${CMAKE_SOURCE_DIR}/${dir} targets)
      foreach(t IN LISTS targets)
        # The host's logic without Qt is built for Windows as well (host/mingw): it keeps
        # its own includes, so that one it lacks shows here too.
        if(t STREQUAL "vel_host_common")
          continue()
        endif()
        _vel_reuse_pch(${t})
      endforeach()
    endif()
  endforeach()
endif()

if(VEL_UNITY_BUILD)
  foreach(f IN LISTS VEL_UNITY_ALONE)
    get_filename_component(top ${f} DIRECTORY)
    string(REGEX REPLACE "/.*" "" top ${top})
    set_source_files_properties(${CMAKE_SOURCE_DIR}/${f} DIRECTORY ${CMAKE_SOURCE_DIR}/${top}
      PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  endforeach()
  _vel_compiled_targets(${CMAKE_SOURCE_DIR}/app app_targets)
  foreach(t IN LISTS app_targets)
    if(t MATCHES "^vel_")
      set_target_properties(${t} PROPERTIES UNITY_BUILD ON)
    endif()
  endforeach()
  set_target_properties(velcloud_sim_core PROPERTIES UNITY_BUILD ON)
endif()

# A file added to a unity-built folder may share a file-local name with another file of
# its target; this test names both files (scripts/find-unity-clashes.py).
if(VEL_UNITY_BUILD AND VEL_BUILD_TESTS)
  find_package(Python3 COMPONENTS Interpreter)
  if(Python3_Interpreter_FOUND)
    add_test(NAME unity_file_local_names
      COMMAND Python3::Interpreter ${CMAKE_SOURCE_DIR}/scripts/find-unity-clashes.py ${CMAKE_BINARY_DIR})
    set_tests_properties(unity_file_local_names PROPERTIES LABELS build)
  endif()
endif()
