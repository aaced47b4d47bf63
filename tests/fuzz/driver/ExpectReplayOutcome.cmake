# Runs a replay program and checks how it ended: PASS needs exit status 0,
# FAIL any other ending (an exit status or a signal); either way the output
# must match OUTPUT. Arguments come in ARGUMENTS, separated by "^".
string(REPLACE "^" ";" arguments "${ARGUMENTS}")
execute_process(COMMAND ${PROGRAM} ${arguments}
                RESULT_VARIABLE status
                OUTPUT_VARIABLE output
                ERROR_VARIABLE output)
message("${output}")
if(OUTCOME STREQUAL "PASS" AND NOT status STREQUAL "0")
  message(FATAL_ERROR "the replay failed (${status}) where it should pass")
endif()
if(OUTCOME STREQUAL "FAIL" AND status STREQUAL "0")
  message(FATAL_ERROR "the replay passed where it should fail")
endif()
if(NOT output MATCHES "${OUTPUT}")
  message(FATAL_ERROR "the replay's output does not match \"${OUTPUT}\"")
endif()
