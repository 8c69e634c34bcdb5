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

install(FILES README.md preview/app/sample-variables.json DESTINATION "${LOGGING_INSTALL_DOCDIR}")

# The preview's manual page, made from its --help and --version by help2man,
# so that it lists the options and exit statuses the program has, and
# compressed as Debian installs manual pages. The preview answers both
# without a display. A sanitized build is never installed, and its preview,
# ended by --help, would report what it never freed.
if(NOT LOGGING_SANITIZE)
  find_program(LOGGING_HELP2MAN help2man REQUIRED)
  find_program(LOGGING_GZIP gzip REQUIRED)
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
install(DIRECTORY docs DESTINATION "${LOGGING_INSTALL_DOCDIR}")

# The package depends on the Qt runtime packages of the major the build used,
# as dpkg-shlibdeps finds them from what the module and the preview link.
set(LOGGING_PACKAGE_MAINTAINER "Logging page maintainers <maintainers@logging-page.invalid>"
    CACHE STRING "The Maintainer field of the Debian package")
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME "${LOGGING_PACKAGE_NAME}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "Logging page of the variable-properties dialog, with its preview (Qt ${QT_VERSION_MAJOR})")
set(CPACK_PACKAGE_CONTACT "${LOGGING_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION libs)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
include(CPack)
