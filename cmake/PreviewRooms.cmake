# The preview's rooms: each is a library whose links name the rooms it may
# use, and whose sources may include only those rooms' headers, and the
# module's host/ and boundary/ headers only where it names them too. The compiler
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
    file(STRINGS "${file}" includes REGEX "^#include \"(preview/[a-z]+|host|boundary)/")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^#include \"(preview/)?([a-z]+)/.*" "\\2" used "${line}")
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
# headers beside it include only the preview rooms named in USES, host and
# boundary among them.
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
# rooms in USES (as logging_preview_<room>; host and boundary as the module's
# logging_host and logging_boundary) and the LIBRARIES given.
function(logging_preview_room room)
  cmake_parse_arguments(PARSE_ARGV 1 ROOM "" "" "SOURCES;USES;LIBRARIES")
  set(target logging_preview_${room})
  add_library(${target} STATIC ${ROOM_SOURCES})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  foreach(used IN LISTS ROOM_USES)
    if(used STREQUAL "host" OR used STREQUAL "boundary")
      target_link_libraries(${target} PUBLIC logging_${used})
    else()
      target_link_libraries(${target} PUBLIC logging_preview_${used})
    endif()
  endforeach()
  target_link_libraries(${target} PUBLIC ${ROOM_LIBRARIES})
  logging_preview_check_includes(${target} ${room} USES ${ROOM_USES})
  logging_strict_warnings(${target})
endfunction()
