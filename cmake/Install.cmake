# What cmake --install puts where, and the Debian package cpack -G DEB makes of
# it. Everything is found from its own place: the module finds the task
# allocator beside it, the preview finds both in the plug-in folder, so any
# prefix or DESTDIR works.
include(GNUInstallDirs)

set(LOGGING_PACKAGE_NAME logging-page)
set(LOGGING_INSTALL_PLUGINDIR "${CMAKE_INSTALL_LIBDIR}/${LOGGING_PACKAGE_NAME}/plugins" CACHE STRING
    "Folder the page module and its task allocator are installed to, under the prefix")
set(LOGGING_INSTALL_DOCDIR "${CMAKE_INSTALL_DATAROOTDIR}/doc/${LOGGING_PACKAGE_NAME}")

cmake_path(ABSOLUTE_PATH LOGGING_INSTALL_PLUGINDIR BASE_DIRECTORY "${CMAKE_INSTALL_PREFIX}"
           OUTPUT_VARIABLE plugin_dir)
file(RELATIVE_PATH bin_to_plugins "${CMAKE_INSTALL_FULL_BINDIR}" "${plugin_dir}")

install(TARGETS logging_module taskalloc LIBRARY DESTINATION "${LOGGING_INSTALL_PLUGINDIR}")
set_target_properties(logging_module PROPERTIES INSTALL_RPATH "$ORIGIN")

install(TARGETS logging-page-preview RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
set_target_properties(logging-page-preview PROPERTIES INSTALL_RPATH "$ORIGIN/${bin_to_plugins}")
# The installed preview's default module; the build tree's lies beside the program.
target_compile_definitions(logging_preview_module PRIVATE
  LOGGING_MODULE_FILE_NAME="$<TARGET_FILE_NAME:logging_module>"
  LOGGING_INSTALLED_MODULE_PATH="${bin_to_plugins}/$<TARGET_FILE_NAME:logging_module>")

# A stripped install (the package's) also drops the compilers' names, which
# only take room, as Debian's own packaging strips them; CMake's strip keeps them.
install(CODE "set(logging_objcopy [[${CMAKE_OBJCOPY}]])")
install(CODE [[
  if(CMAKE_INSTALL_DO_STRIP)
    foreach(file IN LISTS CMAKE_INSTALL_MANIFEST_FILES)
      if(file MATCHES "(/logging-page-preview|\\.so)$")
        execute_process(COMMAND "${logging_objcopy}" --remove-section=.comment
                                "$ENV{DESTDIR}${file}" COMMAND_ERROR_IS_FATAL ANY)
      endif()
    endforeach()
  endif()
]])

install(FILES README.md preview/app/sample-variables.json DESTINATION "${LOGGING_INSTALL_DOCDIR}")
install(DIRECTORY docs DESTINATION "${LOGGING_INSTALL_DOCDIR}")

# What Debian keeps beside every package's documentation: the copyright in its
# machine-readable format, and the changelog, compressed as Debian compresses
# it. The changelog's newest entry is the project's version, as the package's.
file(STRINGS cmake/debian/changelog newest_entry LIMIT_COUNT 1)
if(NOT newest_entry MATCHES "^${LOGGING_PACKAGE_NAME} \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR "cmake/debian/changelog begins with \"${newest_entry}\": "
                      "add an entry for version ${PROJECT_VERSION} at its top")
endif()
find_program(LOGGING_GZIP gzip REQUIRED)
set(changelog ${PROJECT_BINARY_DIR}/debian/changelog.gz)
add_custom_command(OUTPUT ${changelog}
  COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/cmake/debian/changelog
          ${PROJECT_BINARY_DIR}/debian/changelog
  COMMAND ${LOGGING_GZIP} -9nf ${PROJECT_BINARY_DIR}/debian/changelog
  DEPENDS cmake/debian/changelog
  COMMENT "Compressing the changelog"
  VERBATIM)
add_custom_target(logging_changelog ALL DEPENDS ${changelog})
install(FILES cmake/debian/copyright ${changelog} DESTINATION "${LOGGING_INSTALL_DOCDIR}")

# The preview's manual page, made from its --help and --version by help2man,
# so that it lists the options and exit statuses the program has, and
# compressed as Debian installs manual pages. The preview answers both
# without a display. A sanitized build is never installed, and its preview,
# ended by --help, would report what it never freed.
if(NOT LOGGING_SANITIZE)
  find_program(LOGGING_HELP2MAN help2man REQUIRED)
  set(LOGGING_MAN_PAGE ${PROJECT_BINARY_DIR}/man/logging-page-preview.1)
  add_custom_command(OUTPUT ${LOGGING_MAN_PAGE} ${LOGGING_MAN_PAGE}.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/man
    COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen
            ${LOGGING_HELP2MAN} --no-info --output=${LOGGING_MAN_PAGE}
            "--name=show the Logging page module as the host's variable-properties dialog does"
            $<TARGET_FILE:logging-page-preview>
    COMMAND ${LOGGING_GZIP} -9nkf ${LOGGING_MAN_PAGE}
    DEPENDS logging-page-preview
    COMMENT "Making the manual page of logging-page-preview"
    VERBATIM)
  add_custom_target(logging_man_page ALL DEPENDS ${LOGGING_MAN_PAGE}.gz)
  install(FILES ${LOGGING_MAN_PAGE}.gz DESTINATION "${CMAKE_INSTALL_MANDIR}/man1")
endif()

# The package depends on the Qt runtime packages of the major the build used,
# as dpkg-shlibdeps finds them from what the module and the preview link.
set(LOGGING_PACKAGE_MAINTAINER "Logging page maintainers <maintainers@logging-page.invalid>"
    CACHE STRING "The Maintainer field of the Debian package")
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME "${LOGGING_PACKAGE_NAME}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "Logging page of the variable-properties dialog, with its preview (Qt ${QT_VERSION_MAJOR})")
# The extended description, in paragraphs that CPack lays out as Debian's.
set(CPACK_PACKAGE_DESCRIPTION [[
The Logging page is a plug-in module for the variable-properties dialog of a
host application: the dialog loads it, asks its one exported function,
GetInterface, for the page zu.variable.dialog.Page and shows the page in a
container of its own. The page edits the variable's logging settings: log
data, log alarms and events, value resolution and deadband for numeric types,
and the logging format for string types.

The package holds the module and its task allocator, and logging-page-preview,
a stand-in for the host's dialog that shows the page for each variable of a
variables file, or without a window takes screenshots of it and saves through
it. With them come a sample variables file, the documentation and the
translators' template of the module's texts.
]])
set(CPACK_PACKAGE_CONTACT "${LOGGING_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# A plug-in and a program, neither a library others link.
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
include(CPack)
