# The Debian package that scripts/package builds with CPack: what
# `cmake --install` puts under /usr, depending on the libraries the
# executable links (found by dpkg-shlibdeps) and on the packages it loads at
# run time without linking them.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tandor)
set(CPACK_PACKAGE_VENDOR Tandor)
set(CPACK_PACKAGE_CONTACT "Tandor developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "disk space cleaner for the home folder")
# Lines as the control file shows them, under 80 columns.
set(CPACK_PACKAGE_DESCRIPTION [[
Tandor scans your home folder, sorts what it finds into kinds and
categories, runs built-in cleanup rules and shows suggestions, a disk map,
duplicates and the applications you installed with what they left behind.

Nothing is removed behind your back: everything you pick goes onto a review
pile first, and committing the pile moves the items to the Trash, with a
history from which you can put them back.]])
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
file(STRINGS "${PROJECT_SOURCE_DIR}/Apps/Desktop/Installation/run-time-packages" run_time_packages
     REGEX "^[^#]")
list(JOIN run_time_packages ", " CPACK_DEBIAN_PACKAGE_DEPENDS)

# The Debian changelog of this version, compressed as Debian policy asks, and
# the lintian overrides: the package's own files, which a `cmake --install`
# into a prefix leaves out. CPack installs the project twice, everything a
# prefix gets and then this component.
include(GNUInstallDirs)
set(TANDOR_DEBIAN_VERSION "${PROJECT_VERSION}-${CPACK_DEBIAN_PACKAGE_RELEASE}")
execute_process(COMMAND date --utc --rfc-email --date "${TANDOR_RELEASE_DATE}"
                OUTPUT_VARIABLE TANDOR_CHANGELOG_DATE OUTPUT_STRIP_TRAILING_WHITESPACE
                COMMAND_ERROR_IS_FATAL ANY)
set(changelog "${PROJECT_BINARY_DIR}/changelog.Debian")
configure_file("${CMAKE_CURRENT_LIST_DIR}/changelog.Debian.in" "${changelog}" @ONLY)
tandor_add_gzipped(tandor-changelog "${changelog}" "Compressing the Debian changelog")
install(FILES "${changelog}.gz" DESTINATION "${CMAKE_INSTALL_DATADIR}/doc/${CPACK_PACKAGE_NAME}"
        COMPONENT DebianPackage EXCLUDE_FROM_ALL)
install(FILES "${CMAKE_CURRENT_LIST_DIR}/lintian-overrides"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/lintian/overrides" RENAME "${CPACK_PACKAGE_NAME}"
        COMPONENT DebianPackage EXCLUDE_FROM_ALL)
set(CPACK_INSTALL_CMAKE_PROJECTS
    "${PROJECT_BINARY_DIR};${PROJECT_NAME};ALL;/"
    "${PROJECT_BINARY_DIR};${PROJECT_NAME};DebianPackage;/")

include(CPack)
