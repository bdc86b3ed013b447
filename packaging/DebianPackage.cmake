# The Debian package: `cmake --build build --target package` (through
# `scripts/setup.sh package`) makes delvan-cheque_<version>_amd64.deb.
#
# The program folder is installed read-only as /usr/lib/delvan-cheque/, marked
# by the file `packaged`, from which the program knows to keep each user's
# writable files in his own data folder and to leave its updates to the
# package manager. /usr/bin holds the two entry points as links into it.

set(CHEQUE_INSTALL_FOLDER "lib/delvan-cheque")

install(TARGETS Delvan_Tarsim_Cheque cheque-cli RUNTIME DESTINATION "${CHEQUE_INSTALL_FOLDER}")
install(FILES "${CHEQUE_PROGRAM_DIR}/cheque.db" "${CHEQUE_PROGRAM_DIR}/Delvan_cheque.chm"
        DESTINATION "${CHEQUE_INSTALL_FOLDER}")
install(DIRECTORY "${CHEQUE_PROGRAM_DIR}/reports" "${CHEQUE_PROGRAM_DIR}/ChequePic"
        DESTINATION "${CHEQUE_INSTALL_FOLDER}")

set(cheque_package_staging "${CMAKE_BINARY_DIR}/package-files")
file(MAKE_DIRECTORY "${cheque_package_staging}")
file(WRITE "${cheque_package_staging}/packaged"
     "Installed from the Debian package delvan-cheque: the data of each user is kept in his own data folder.\n")
install(FILES "${cheque_package_staging}/packaged" DESTINATION "${CHEQUE_INSTALL_FOLDER}")

# Links relative within /usr, as Debian's policy asks.
file(CREATE_LINK "../${CHEQUE_INSTALL_FOLDER}/Delvan_Tarsim_Cheque" "${cheque_package_staging}/delvan-cheque" SYMBOLIC)
file(CREATE_LINK "../${CHEQUE_INSTALL_FOLDER}/cheque-cli" "${cheque_package_staging}/cheque-cli" SYMBOLIC)
install(FILES "${cheque_package_staging}/delvan-cheque" "${cheque_package_staging}/cheque-cli"
        DESTINATION "${CMAKE_INSTALL_BINDIR}")

# The package's own documents: its copyright and its changelog, compressed as
# Debian keeps them.
configure_file("${CMAKE_CURRENT_LIST_DIR}/deb/changelog.in" "${cheque_package_staging}/changelog" @ONLY)
find_program(GZIP_PROGRAM gzip REQUIRED)
add_custom_command(
  OUTPUT "${cheque_package_staging}/changelog.gz"
  COMMAND "${GZIP_PROGRAM}" -9nkf "${cheque_package_staging}/changelog"
  DEPENDS "${cheque_package_staging}/changelog"
  VERBATIM)
add_custom_target(cheque_package_changelog ALL DEPENDS "${cheque_package_staging}/changelog.gz")
install(FILES "${CMAKE_CURRENT_LIST_DIR}/deb/copyright" "${cheque_package_staging}/changelog.gz"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/doc/delvan-cheque")

set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGE_NAME "delvan-cheque")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_PACKAGE_CONTACT "Delvan Tarsim <support@example.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "write, print and keep track of bank cheques, in Persian")
# The synopsis above; CPack puts it before these lines of the long description.
string(CONCAT CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "The program of Iranian businesses for their bank cheques: banks and their\n"
  "cheque forms, a designer that places every printed item on the scanned form\n"
  "at true size, a register of issued and received cheques with validation and\n"
  "numbering, printing onto the bank's pre-printed paper with amounts and dates\n"
  "in Persian words, receipts, lists and spreadsheet export, accounts, cheque\n"
  "books, Sayad identifiers, due lists, calibration and backups. Right to left,\n"
  "Solar Hijri dates, amounts in Rials. The data lives in a SQLite file of each\n"
  "user, or on a PostgreSQL server an office shares.")
set(CPACK_DEBIAN_FILE_NAME "DEB-DEFAULT")
set(CPACK_DEBIAN_PACKAGE_SECTION "misc")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://www.example.com/")
# The libraries from the binaries themselves; besides them, what the program
# loads at run time: the Persian fonts it substitutes for the forms' fonts,
# Qt's Persian translations, and the X11 and Wayland platform plugins.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-noto-core, fonts-farsiweb, qt6-translations-l10n, qt6-qpa-plugins, qt6-wayland")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "postgresql-client")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE "xz")
# Only what the install rules above and packaging/ name; the build's tests
# and benchmarks install nothing.
include(CPack)

if(CHEQUE_BUILD_TESTS)
  execute_process(COMMAND dpkg --print-architecture OUTPUT_VARIABLE cheque_deb_architecture
                  OUTPUT_STRIP_TRAILING_WHITESPACE)
  set(cheque_deb_file "${CMAKE_BINARY_DIR}/delvan-cheque_${PROJECT_VERSION}_${cheque_deb_architecture}.deb")
  add_test(NAME package_lintian COMMAND bash "${CMAKE_SOURCE_DIR}/tests/packaging/lint-package.sh" "${cheque_deb_file}")
  add_test(NAME package_install COMMAND bash "${CMAKE_SOURCE_DIR}/tests/packaging/install-package.sh"
                                        "${cheque_deb_file}" "${PROJECT_VERSION}")
  set_tests_properties(package_lintian package_install PROPERTIES SKIP_RETURN_CODE 77)
  # The install holds the machine's package database for a minute or two.
  set_tests_properties(package_install PROPERTIES RESOURCE_LOCK dpkg TIMEOUT 600)
endif()
