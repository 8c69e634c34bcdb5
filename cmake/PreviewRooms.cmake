# The preview's rooms: each is a library whose links name the rooms it may
# use, and whose sources may include only those rooms' headers. The compiler
# alone cannot refuse such an include, since every room's headers are reached
# through the one source root, so the build checks them before compiling.
#
# As a script (cmake -P), it checks the files: ROOM, ALLOWED (rooms separated
# by ","), FILES (separated by ","), STAMP.
if(CMAKE_SCRIPT_MODE_FILE)
  cmake_policy(VERSION 3.25)
  string(REPLACE "," ";" allowed "${ALLOWED}")
  string(REPLACE "," ";" files "${FILES}")
  set(failures "")
  foreach(file IN LISTS files)
    file(STRINGS "${file}" includes REGEX "^#include \"preview/[a-z]+/")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^#include \"preview/([a-z]+)/.*" "\\1" used "${line}")
      if(NOT used STREQUAL ROOM AND NOT used IN_LIST allowed)
        string(APPEND failures "\n  ${file}: ${line}")
      endif()
    endforeach()
  endforeach()
  if(failures)
    string(REPLACE ";" ", " allowed_text "${allowed}")
    message(FATAL_ERROR "${ROOM} may use only the preview's rooms [${allowed_text}]; "
                        "these includes cross that line:${failures}")
  endif()
  file(TOUCH "${STAMP}")
  return()
endif()

# Has the build check, before it compiles the target, that the sources and
# headers beside it include only the preview rooms named in USES.
function(logging_preview_check_includes target room)
  cmake_parse_arguments(PARSE_ARGV 2 CHECK "" "" "USES")
  file(GLOB files CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  set(stamp ${CMAKE_CURRENT_BINARY_DIR}/${target}.includes-checked)
  string(REPLACE ";" "," files_arg "${files}")
  string(REPLACE ";" "," allowed_arg "${CHECK_USES}")
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DROOM=${room} "-DALLOWED=${allowed_arg}" "-DFILES=${files_arg}"
            -DSTAMP=${stamp} -P ${PROJECT_SOURCE_DIR}/cmake/PreviewRooms.cmake
    DEPENDS ${files} ${PROJECT_SOURCE_DIR}/cmake/PreviewRooms.cmake
    COMMENT "Checking that ${target} includes only the preview rooms it may use")
  target_sources(${target} PRIVATE ${stamp})
endfunction()

# A room of the preview: a static library of the sources given, linking the
# rooms in USES (as logging_preview_<room>) and the LIBRARIES given.
function(logging_preview_room room)
  cmake_parse_arguments(PARSE_ARGV 1 ROOM "" "" "SOURCES;USES;LIBRARIES")
  set(target logging_preview_${room})
  add_library(${target} STATIC ${ROOM_SOURCES})
  foreach(used IN LISTS ROOM_USES)
    target_link_libraries(${target} PUBLIC logging_preview_${used})
  endforeach()
  target_link_libraries(${target} PUBLIC ${ROOM_LIBRARIES})
  logging_preview_check_includes(${target} ${room} USES ${ROOM_USES})
  logging_strict_warnings(${target})
endfunction()
