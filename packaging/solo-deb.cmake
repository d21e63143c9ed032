# Run by cpack as it stages each package: what only the Debian package
# holds.  file(INSTALL) puts the staging folder (DESTDIR) before the path.
if(CPACK_GENERATOR STREQUAL "DEB")
	file(INSTALL "${CMAKE_CURRENT_LIST_DIR}/lintian-overrides"
		DESTINATION "${CPACK_PACKAGING_INSTALL_PREFIX}/share/lintian/overrides"
		RENAME ricerca)
endif()
