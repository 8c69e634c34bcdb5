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
