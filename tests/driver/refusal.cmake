# Runs GAME with ARGS (a list, "|" between its items) and passes only when the run ends with a non-zero exit and its
# output holds MESSAGE (a regular expression), or with exit 0 when EXIT is 0 (a logged error,
# play going on). DEEP_SCRIPT, when given, is first written as a script of lists nested 200,000
# deep, too big to keep in the repository.
if(DEFINED DEEP_SCRIPT)
  string(REPEAT "[" 200000 open)
  string(REPEAT "]" 200000 close)
  file(WRITE "${DEEP_SCRIPT}" "${open}${close}")
endif()
string(REPLACE "|" ";" ARGS "${ARGS}")
execute_process(COMMAND "${GAME}" ${ARGS} OUTPUT_VARIABLE out ERROR_VARIABLE err
                RESULT_VARIABLE rc)
set(all "${out}${err}")
if(NOT all MATCHES "${MESSAGE}")
  message(FATAL_ERROR "exit ${rc}; no '${MESSAGE}' in:\n${all}")
endif()
if(DEFINED EXIT AND EXIT EQUAL 0)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "expected play to go on, got exit ${rc}:\n${all}")
  endif()
elseif(rc EQUAL 0 OR NOT rc MATCHES "^[0-9]+$")
  # A crash shows as a signal name rather than an exit code.
  message(FATAL_ERROR "expected a clear refusal and a non-zero exit, got '${rc}':\n${all}")
endif()
string(LENGTH "${all}" length)
message(STATUS "refused (exit ${rc}, ${length} bytes of output)")
