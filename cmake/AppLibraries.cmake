# The libraries nothing but the app's own code maps at start: storage,
# ICU, archives, picture decoders and the ad partner's messages. Linked
# shared, each costs the loader its relocations on every start; a program
# that sets QUAVEL_LINK_APP_LIBRARIES_STATICALLY (the app and its launch
# benchmarks, through quavel_link_app_libraries_statically) takes Debian's
# static archives instead, and keeps their symbols out of its dynamic
# symbol table, so a library loaded later (the web engine brings its own
# ICU, SQLite and libjpeg) binds to its own shared copy, never to the
# program's. The sanitizer and fuzz presets leave the option off, so test
# programs link as before.
option(QUAVEL_STATIC_APP_LIBRARIES "Link the app's own non-UI libraries statically into the app" OFF)

set(quavel_static_wanted "$<AND:$<BOOL:${QUAVEL_STATIC_APP_LIBRARIES}>,$<BOOL:$<TARGET_PROPERTY:QUAVEL_LINK_APP_LIBRARIES_STATICALLY>>>")

# quavel_app_library(<name> ARCHIVES <archive names in link order> SHARED <targets>)
# An interface target that links the shared targets, or for a program that
# asks for it the archives, their symbols excluded from its exports.
function(quavel_app_library name)
  cmake_parse_arguments(ARG "" "" "ARCHIVES;SHARED" ${ARGN})
  add_library(${name} INTERFACE)
  set(archives "")
  set(archive_names "")
  foreach(archive IN LISTS ARG_ARCHIVES)
    find_library(QUAVEL_STATIC_ARCHIVE_${archive} NAMES lib${archive}.a)
    if(QUAVEL_STATIC_APP_LIBRARIES AND NOT QUAVEL_STATIC_ARCHIVE_${archive})
      message(FATAL_ERROR "QUAVEL_STATIC_APP_LIBRARIES needs lib${archive}.a (its -dev package)")
    endif()
    list(APPEND archives ${QUAVEL_STATIC_ARCHIVE_${archive}})
    set_property(GLOBAL APPEND PROPERTY QUAVEL_STATIC_APP_ARCHIVES ${QUAVEL_STATIC_ARCHIVE_${archive}})
    list(APPEND archive_names lib${archive}.a)
  endforeach()
  list(JOIN archive_names ":" archive_names)
  foreach(shared IN LISTS ARG_SHARED)
    target_link_libraries(${name} INTERFACE "$<$<NOT:${quavel_static_wanted}>:${shared}>")
    # Usage requirements (include folders) come from the shared target either way.
    target_include_directories(${name} SYSTEM INTERFACE "$<TARGET_PROPERTY:${shared},INTERFACE_INCLUDE_DIRECTORIES>")
  endforeach()
  # The archives, then what they need from the system.
  target_link_libraries(${name} INTERFACE
    "$<${quavel_static_wanted}:${archives};ZLIB::ZLIB;Threads::Threads;${CMAKE_DL_LIBS};m>")
  target_link_options(${name} INTERFACE "$<${quavel_static_wanted}:LINKER:--exclude-libs,${archive_names}>")
endfunction()

quavel_app_library(app_sqlite ARCHIVES sqlite3 SHARED SQLite::SQLite3)
quavel_app_library(app_icu ARCHIVES icui18n icuuc icudata SHARED ICU::i18n ICU::uc ICU::data)
quavel_app_library(app_minizip ARCHIVES minizip SHARED PkgConfig::MINIZIP)
quavel_app_library(app_jpeg ARCHIVES jpeg SHARED PkgConfig::JPEG)
quavel_app_library(app_stb ARCHIVES stb SHARED PkgConfig::STB)
quavel_app_library(app_protobuf ARCHIVES protobuf SHARED protobuf::libprotobuf)

# The program's own relative relocations (some 56,000 pointers in its
# tables) packed as the loader's compact bitmaps: a start reads a few pages
# of them instead of 1.4 MB. The program stays position independent. The
# fast linker (cmake/Linker.cmake) packs them only if the program it makes
# also loads: mold 1.10 leaves out the C library's version tag the loader
# asks for beside packed relocations, so these programs then take the
# default linker, as they did before.
include(CheckLinkerFlag)
include(CheckCXXSourceRuns)
set(QUAVEL_PACKING_LINKER_IS_DEFAULT OFF)
if(QUAVEL_STATIC_APP_LIBRARIES)
  if(QUAVEL_FAST_LINKER)
    set(CMAKE_REQUIRED_LINK_OPTIONS "-fuse-ld=${QUAVEL_FAST_LINKER};LINKER:-z,pack-relative-relocs")
    set(CMAKE_REQUIRED_QUIET ON)
    check_cxx_source_runs("int main() { return 0; }" QUAVEL_FAST_LINKER_PACKS_RELATIVE_RELOCATIONS)
    unset(CMAKE_REQUIRED_LINK_OPTIONS)
    unset(CMAKE_REQUIRED_QUIET)
    if(NOT QUAVEL_FAST_LINKER_PACKS_RELATIVE_RELOCATIONS)
      set(QUAVEL_PACKING_LINKER_IS_DEFAULT ON)
    endif()
  endif()
  if(QUAVEL_FAST_LINKER_PACKS_RELATIVE_RELOCATIONS)
    set(QUAVEL_LINKER_PACKS_RELATIVE_RELOCATIONS ON)
  else()
    check_linker_flag(CXX "LINKER:-z,pack-relative-relocs" QUAVEL_LINKER_PACKS_RELATIVE_RELOCATIONS)
  endif()
endif()

# quavel_link_app_libraries_statically(<executable>...)
# With the option on, these programs take the static archives, and their
# relative relocations are packed where the linker can.
function(quavel_link_app_libraries_statically)
  set_target_properties(${ARGN} PROPERTIES QUAVEL_LINK_APP_LIBRARIES_STATICALLY ON)
  if(QUAVEL_STATIC_APP_LIBRARIES AND QUAVEL_LINKER_PACKS_RELATIVE_RELOCATIONS)
    foreach(program IN LISTS ARGN)
      target_link_options(${program} PRIVATE "LINKER:-z,pack-relative-relocs")
    endforeach()
    if(QUAVEL_PACKING_LINKER_IS_DEFAULT)
      set_target_properties(${ARGN} PROPERTIES QUAVEL_DEFAULT_LINKER ON)
    endif()
  endif()
endfunction()
