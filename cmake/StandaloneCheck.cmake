# Every header and source must compile on its own, not only inside a unity
# batch or after the precompiled headers have brought in the standard
# library. For each target, quavel_standalone_check() adds a twin object
# library, <target>_standalone, outside `all`: one tiny file per header
# (the header included twice, so a missing include guard shows too) and per
# source (the source included once), compiled with the target's include
# folders, definitions and dependencies, one file per translation unit,
# without precompiled headers, syntax only.
#
# scripts/check-standalone.sh compiles the files a change touched (the test
# command runs it); the target standalone_check compiles them all.

option(QUAVEL_STANDALONE_CHECK "Add the compile-on-its-own checks of every header and source" ON)

if(QUAVEL_STANDALONE_CHECK AND NOT TARGET standalone_check)
  add_custom_target(standalone_check)
endif()

# quavel_standalone_check(<target> <files...>)
function(quavel_standalone_check target)
  if(NOT QUAVEL_STANDALONE_CHECK)
    return()
  endif()
  set(units)
  foreach(file IN LISTS ARGN)
    file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR} ${file})
    set(unit ${CMAKE_BINARY_DIR}/standalone/${relative}.cpp)
    if(file MATCHES "\\.h$")
      set(content "#include \"${file}\"\n#include \"${file}\"\n")
    else()
      set(content "#include \"${file}\"\n")
    endif()
    # Written only when it changes, so the check stays incremental.
    file(CONFIGURE OUTPUT ${unit} CONTENT "${content}" @ONLY)
    list(APPEND units ${unit})
  endforeach()
  if(NOT units)
    return()
  endif()
  set(check ${target}_standalone)
  add_library(${check} OBJECT EXCLUDE_FROM_ALL ${units})
  target_link_libraries(${check} PRIVATE $<TARGET_PROPERTY:${target},LINK_LIBRARIES>)
  target_include_directories(${check} PRIVATE $<TARGET_PROPERTY:${target},INCLUDE_DIRECTORIES>)
  target_compile_definitions(${check} PRIVATE $<TARGET_PROPERTY:${target},COMPILE_DEFINITIONS>)
  target_compile_options(${check} PRIVATE $<TARGET_PROPERTY:${target},COMPILE_OPTIONS>)
  # Syntax only: the compiler checks the file and the empty object file
  # marks it checked.
  set_target_properties(${check} PROPERTIES
    UNITY_BUILD OFF
    CXX_COMPILER_LAUNCHER "/bin/sh;${PROJECT_SOURCE_DIR}/cmake/syntax-only.sh")
  add_dependencies(standalone_check ${check})
endfunction()

# The headers and sources under `folder` (recursively, or only directly in
# it with FLAT), without the subfolders named in EXCLUDE.
function(quavel_source_files out folder)
  cmake_parse_arguments(ARG "FLAT" "" "EXCLUDE" ${ARGN})
  if(ARG_FLAT)
    file(GLOB files CONFIGURE_DEPENDS "${folder}/*.h" "${folder}/*.cpp")
  else()
    file(GLOB_RECURSE files CONFIGURE_DEPENDS "${folder}/*.h" "${folder}/*.cpp")
  endif()
  foreach(excluded IN LISTS ARG_EXCLUDE)
    list(FILTER files EXCLUDE REGEX "^${folder}/${excluded}/")
  endforeach()
  set(${out} ${files} PARENT_SCOPE)
endfunction()
