# Helpers that keep the per-folder CMake files short. Sources are globbed so
# that adding a file needs no edit here; CONFIGURE_DEPENDS re-globs on build.

set(QUAVEL_PCH_HEADERS
  <algorithm> <atomic> <cstdint> <functional> <map> <memory> <mutex>
  <optional> <string> <unordered_map> <variant> <vector>
  <nlohmann/json.hpp>)

# The precompiled headers are built once for every library and once for
# every test program (with GoogleTest's header), not once per target: they
# hold only outside headers, and every target compiles them with the same
# flags. quavel_use_precompiled_headers(<target> [TEST]) gives a target
# the one it shares.
# Every target compiles threaded (-pthread defines _REENTRANT, which the C
# library's headers test), so one precompiled header serves them all.
add_compile_options(-pthread)
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/pch/empty.cpp CONTENT "// Only here to build the precompiled headers.\n")
add_library(quavel_pch_library OBJECT EXCLUDE_FROM_ALL ${CMAKE_BINARY_DIR}/pch/empty.cpp)
target_link_libraries(quavel_pch_library PRIVATE nlohmann_json::nlohmann_json Threads::Threads)
target_precompile_headers(quavel_pch_library PRIVATE ${QUAVEL_PCH_HEADERS})
add_library(quavel_pch_test OBJECT EXCLUDE_FROM_ALL ${CMAKE_BINARY_DIR}/pch/empty.cpp)
target_link_libraries(quavel_pch_test PRIVATE nlohmann_json::nlohmann_json Threads::Threads GTest::gtest)
target_precompile_headers(quavel_pch_test PRIVATE ${QUAVEL_PCH_HEADERS} <gtest/gtest.h>)

function(quavel_use_precompiled_headers target)
  if(ARGN STREQUAL "TEST")
    target_precompile_headers(${target} REUSE_FROM quavel_pch_test)
  else()
    target_precompile_headers(${target} REUSE_FROM quavel_pch_library)
  endif()
endfunction()

# quavel_library(<name> <folder> [DEPS targets...])
# Builds every .cpp directly inside <folder> and its subfolders, except
# subfolders listed in EXCLUDE (they form libraries of their own).
function(quavel_library name folder)
  cmake_parse_arguments(ARG "" "" "DEPS;EXCLUDE" ${ARGN})
  quavel_source_files(files ${folder} SOURCES sources EXCLUDE ${ARG_EXCLUDE})
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${folder})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  quavel_use_precompiled_headers(${name})
  quavel_standalone_check(${name} ${files})
endfunction()

# quavel_test(<name> <folder> [DEPS targets...])
# One test binary per floor; CTest runs each binary as one test.
function(quavel_test name folder)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  quavel_source_files(files ${folder} SOURCES sources)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE quavel_test_support ${ARG_DEPS} GTest::gmock)
  quavel_use_precompiled_headers(${name} TEST)
  add_test(NAME ${name} COMMAND ${name} --gtest_brief=1)
  quavel_standalone_check(${name} ${files})
  set_tests_properties(${name} PROPERTIES TIMEOUT 900
    ENVIRONMENT "QUAVEL_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
endfunction()
