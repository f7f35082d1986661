# Plays SCRIPT on SCENE twice, each from a fresh store in the same place, and fails unless both
# runs print the same bytes: nothing in a dump may depend on the clock or on addresses.
foreach(run 1 2)
  file(REMOVE_RECURSE "${WORK}")
  file(MAKE_DIRECTORY "${WORK}")
  execute_process(COMMAND "${GAME}" --headless --store "${WORK}/store.db" --scene "${SCENE}"
                          --script "${SCRIPT}" --dump
                  OUTPUT_FILE "${WORK}-${run}.out" RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "run ${run} failed (${rc})")
  endif()
endforeach()
execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${WORK}-1.out" "${WORK}-2.out"
                RESULT_VARIABLE differ)
if(NOT differ EQUAL 0)
  message(FATAL_ERROR "two runs printed different dumps: ${WORK}-1.out ${WORK}-2.out")
endif()
file(SIZE "${WORK}-1.out" size)
message(STATUS "both runs printed the same ${size} bytes")
