# Floors inside the client: the data centre sits below the UI kit, so no
# header or source under Viedo/DataCenter includes one of Viedo/Common (the
# helpers both need live in DataCenter/Helpers). Checked when configuring
# and again by the test run, so a stray include fails before it lands:
#
#   cmake -DFLOOR_FOLDER=<folder> -DFLOOR_FORBIDDEN=<folder name> -P cmake/IncludeFloorCheck.cmake

# quavel_include_floor_check(<folder> <forbidden folder name>)
# Fails naming every file under <folder> whose include path has a
# <forbidden folder name>/ component ("Common/HUD/ZUVProgressHUD.h",
# "../Common/...").
function(quavel_include_floor_check folder forbidden)
  file(GLOB_RECURSE files "${folder}/*.h" "${folder}/*.cpp")
  set(offenders)
  foreach(file IN LISTS files)
    file(STRINGS ${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]([^\">]*/)?${forbidden}/")
    foreach(line IN LISTS includes)
      string(STRIP "${line}" line)
      list(APPEND offenders "  ${file}: ${line}")
    endforeach()
  endforeach()
  if(offenders)
    list(JOIN offenders "\n" listing)
    message(FATAL_ERROR "${folder} may not include ${forbidden}/ headers:\n${listing}")
  endif()
endfunction()

if(CMAKE_SCRIPT_MODE_FILE AND DEFINED FLOOR_FOLDER)
  quavel_include_floor_check(${FLOOR_FOLDER} ${FLOOR_FORBIDDEN})
endif()
