include(CMakePackageConfigHelpers)

# libolmu.so is looked for beside the library.
set_target_properties(vorlex PROPERTIES INSTALL_RPATH $ORIGIN)

install(TARGETS vorlex EXPORT vorlex INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(TARGETS olmu EXPORT vorlex)
install(DIRECTORY include/vorlex TYPE INCLUDE)
install(FILES LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(package_dir ${CMAKE_INSTALL_LIBDIR}/cmake/vorlex)
install(EXPORT vorlex NAMESPACE vorlex:: FILE vorlexConfig.cmake DESTINATION ${package_dir})
write_basic_package_version_file(vorlexConfigVersion.cmake COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/vorlexConfigVersion.cmake DESTINATION ${package_dir})

# The paths are relative to the file, so that it holds for any prefix that is chosen when installing.
file(RELATIVE_PATH pkgconfig_to_include ${CMAKE_INSTALL_FULL_LIBDIR}/pkgconfig ${CMAKE_INSTALL_FULL_INCLUDEDIR})
configure_file(cmake/vorlex.pc.in vorlex.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/vorlex.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
