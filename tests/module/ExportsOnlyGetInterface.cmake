# Fails unless GetInterface is the only function the module exports.
execute_process(COMMAND nm -D --defined-only ${MODULE} OUTPUT_VARIABLE symbols
                COMMAND_ERROR_IS_FATAL ANY)
string(REGEX MATCHALL "[^\n]+" lines "${symbols}")
set(functions "")
foreach(line IN LISTS lines)
  if(line MATCHES "^[0-9a-f]+ [TtWwi] (.+)$")
    list(APPEND functions "${CMAKE_MATCH_1}")
  endif()
endforeach()
if(NOT functions STREQUAL "GetInterface")
  message(FATAL_ERROR "exported functions: ${functions}")
endif()
message(STATUS "exported functions: ${functions}")
