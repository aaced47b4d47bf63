# A fast linker for every program and shared library: mold, else lld (which
# the fuzz preset's clang brings), else the compiler's default linker. The
# test programs, the fuzz replays and the app each link the whole client,
# which the default linker takes minutes of CPU time for and mold seconds.
# A program that sets QUAVEL_DEFAULT_LINKER keeps the default linker (see
# quavel_link_app_libraries_statically, for a linker feature the fast one
# lacks). QUAVEL_LINKER names one (mold, lld, or default) instead of the
# first found.
include(CheckLinkerFlag)

set(QUAVEL_LINKER "" CACHE STRING "The linker: mold, lld or default (empty: mold, else lld, else default)")
if(QUAVEL_LINKER)
  set(candidates ${QUAVEL_LINKER})
else()
  set(candidates mold lld)
endif()
set(QUAVEL_FAST_LINKER "")
foreach(linker IN LISTS candidates)
  if(linker STREQUAL "default")
    break()
  endif()
  check_linker_flag(CXX "-fuse-ld=${linker}" QUAVEL_LINKER_${linker}_WORKS)
  if(QUAVEL_LINKER_${linker}_WORKS)
    set(QUAVEL_FAST_LINKER ${linker})
    break()
  endif()
endforeach()
if(QUAVEL_FAST_LINKER)
  message(STATUS "Linking with ${QUAVEL_FAST_LINKER}")
  add_link_options("$<$<NOT:$<BOOL:$<TARGET_PROPERTY:QUAVEL_DEFAULT_LINKER>>>:-fuse-ld=${QUAVEL_FAST_LINKER}>")
else()
  message(STATUS "Linking with the default linker (neither mold nor lld works here)")
endif()
