# Helpers that keep the per-folder CMake files short. Sources are globbed so
# that adding a file needs no edit here; CONFIGURE_DEPENDS re-globs on build.

set(QUAVEL_PCH_HEADERS
  <algorithm> <atomic> <cstdint> <functional> <map> <memory> <mutex>
  <optional> <string> <unordered_map> <variant> <vector>
  <nlohmann/json.hpp>)

# quavel_library(<name> <folder> [DEPS targets...])
# Builds every .cpp directly inside <folder> and its subfolders, except
# subfolders listed in EXCLUDE (they form libraries of their own).
function(quavel_library name folder)
  cmake_parse_arguments(ARG "" "" "DEPS;EXCLUDE" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${folder}/*.cpp")
  foreach(excluded IN LISTS ARG_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "^${folder}/${excluded}/")
  endforeach()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${folder})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  target_precompile_headers(${name} PRIVATE ${QUAVEL_PCH_HEADERS})
  quavel_source_files(files ${folder} EXCLUDE ${ARG_EXCLUDE})
  quavel_standalone_check(${name} ${files})
endfunction()

# quavel_test(<name> <folder> [DEPS targets...])
# One test binary per floor; CTest runs each binary as one test.
function(quavel_test name folder)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${folder}/*.cpp")
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE quavel_test_support ${ARG_DEPS} GTest::gmock)
  target_precompile_headers(${name} PRIVATE ${QUAVEL_PCH_HEADERS} <gtest/gtest.h>)
  add_test(NAME ${name} COMMAND ${name} --gtest_brief=1)
  quavel_source_files(files ${folder})
  quavel_standalone_check(${name} ${files})
  set_tests_properties(${name} PROPERTIES TIMEOUT 900
    ENVIRONMENT "QUAVEL_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
endfunction()
