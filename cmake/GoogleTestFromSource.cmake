# GoogleTest built for the target from the distribution's source package: a
# cross build finds no GoogleTest library for its target among the host's
# packages. Gives the same target names as find_package(GTest).
set(LOGGING_GOOGLETEST_SOURCE /usr/src/googletest
    CACHE PATH "GoogleTest source tree, built for the target in cross builds")
if(NOT EXISTS ${LOGGING_GOOGLETEST_SOURCE}/CMakeLists.txt)
  message(FATAL_ERROR "No GoogleTest source at ${LOGGING_GOOGLETEST_SOURCE} (Debian: googletest)")
endif()
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(${LOGGING_GOOGLETEST_SOURCE} ${PROJECT_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
foreach(library gtest gtest_main gmock gmock_main)
  if(NOT TARGET GTest::${library})
    add_library(GTest::${library} ALIAS ${library})
  endif()
endforeach()
