# The host's contract headers as an interface library. The sources include them
# as "host/X.h"; the library stages the headers of host/, with the headers of
# another folder by the same names over them, into a folder of the build and
# puts it on the quote-include path (-iquote), which the compiler searches ahead
# of every -I folder, the source tree's too. So the staged headers take host/'s
# place in every target that links the library, whatever its other folders.

# The interfaces the host implements: a folder of host headers must hold each.
# The others of host/ (the page's own interfaces, TypeHandle, NotFound) are
# taken from the folder where it holds them, else from host/.
set(LOGGING_HOST_IMPLEMENTED_HEADERS
  DialogEvent.h DialogHost.h EventSource.h HostEnvironment.h PageHostWidget.h
  PropertyCatalog.h PropertyGroup.h VariableProperty.h VariablePropertyEnum.h
  VariablePropertySet.h)

function(logging_host_headers target folder)
  foreach(name IN LISTS LOGGING_HOST_IMPLEMENTED_HEADERS)
    if(NOT EXISTS ${folder}/${name})
      message(FATAL_ERROR "${folder} holds no ${name}: a folder of host headers "
                          "holds the host's headers by the file names of host/")
    endif()
  endforeach()

  # Each name once, from the folder where it has one, else from host/.
  file(GLOB ours CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/host/*.h)
  file(GLOB theirs CONFIGURE_DEPENDS ${folder}/*.h)
  set(staged ${PROJECT_BINARY_DIR}/host-headers/${target})
  set(wanted "")
  foreach(header IN LISTS theirs ours)
    get_filename_component(name ${header} NAME)
    if(NOT name IN_LIST wanted)
      list(APPEND wanted ${name})
      configure_file(${header} ${staged}/host/${name} COPYONLY)
    endif()
  endforeach()
  # A header the folder no longer holds must not be found.
  file(GLOB stale ${staged}/host/*.h)
  foreach(header IN LISTS stale)
    get_filename_component(name ${header} NAME)
    if(NOT name IN_LIST wanted)
      file(REMOVE ${header})
    endif()
  endforeach()

  add_library(${target} INTERFACE)
  target_compile_options(${target} INTERFACE "-iquote${staged}")
  target_link_libraries(${target} INTERFACE logging_boundary Qt::Widgets)
endfunction()
