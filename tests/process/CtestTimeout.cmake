# Runs HANGING (tests/process/HangingRun) as a test of its own under CTest
# with a timeout of two seconds, in a folder of its own (FOLDER), and fails
# unless CTest timed it out and the child its run left sleeping is gone.
file(REMOVE_RECURSE "${FOLDER}")
file(MAKE_DIRECTORY "${FOLDER}")
set(report "${FOLDER}/child.pid")
file(WRITE "${FOLDER}/CTestTestfile.cmake"
     "add_test(hangs \"${HANGING}\" \"${report}\")\n"
     "set_tests_properties(hangs PROPERTIES TIMEOUT 2)\n")
execute_process(COMMAND "${CMAKE_CTEST_COMMAND}" --test-dir "${FOLDER}"
                OUTPUT_VARIABLE out ERROR_VARIABLE out TIMEOUT 60)
if(NOT out MATCHES "hangs \\.+\\*\\*\\*Timeout")
  message(FATAL_ERROR "the hanging test was not timed out:\n${out}")
endif()
file(STRINGS "${report}" child LIMIT_COUNT 1)
if(NOT child MATCHES "^[0-9]+$")
  message(FATAL_ERROR "no child's id in ${report}: '${child}'")
endif()
# CTest has killed it; init reaps it.
foreach(wait RANGE 100)
  if(NOT EXISTS "/proc/${child}")
    message(STATUS "the child ${child} of the timed-out run is gone")
    return()
  endif()
  execute_process(COMMAND sleep 0.05)
endforeach()
execute_process(COMMAND ps -o pid,ppid,pgid,stat,cmd -p "${child}" OUTPUT_VARIABLE left)
execute_process(COMMAND kill -KILL "${child}")
message(FATAL_ERROR "the child of the timed-out run is still there:\n${left}")
