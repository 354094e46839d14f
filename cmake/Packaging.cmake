# Two installed layouts of the same files.
#
# Portable (the default, `cmake --install build --prefix DIR`): everything in
# DIR, the program finds LANGUAGE and IODD beside itself and keeps the user's
# files there too.
#
# Debian (KELVAN_DEBIAN_LAYOUT=ON, made by scripts/package.sh): the programs
# with their LANGUAGE and IODD folders in /usr/lib/kelvan (the program looks
# beside its resolved executable), links in /usr/bin, the desktop entry,
# metainfo, icons and man page where the desktop and man expect them. That
# folder is read-only to the user (and marked as the system's for root), so
# the program keeps the user's files in the data folder (Folders::forProgram).
option(KELVAN_DEBIAN_LAYOUT "Install in the Debian layout under the prefix (for the package)" OFF)

if(KELVAN_DEBIAN_LAYOUT)
  set(KELVAN_INSTALL_DIR lib/kelvan)
else()
  set(KELVAN_INSTALL_DIR .)
endif()

if(NOT KELVAN_DEBIAN_LAYOUT)
  return()
endif()

set(_pkg ${PROJECT_SOURCE_DIR}/packaging)
set(_out ${CMAKE_BINARY_DIR}/packaging)
file(MAKE_DIRECTORY ${_out})

# Relative links, so that the package works under any root (dpkg-deb -x too).
file(CREATE_LINK ../lib/kelvan/Kelvan_IOLink_Slave ${_out}/kelvan SYMBOLIC)
file(CREATE_LINK ../lib/kelvan/kelvan-cli ${_out}/kelvan-cli SYMBOLIC)
install(FILES ${_out}/kelvan ${_out}/kelvan-cli DESTINATION bin)

# Tells the program that its folder is the system's even when it could write
# there (root): the user's files go to the data folder (Folders::forProgram).
file(WRITE ${_out}/kelvan.packaged "Installed by the kelvan package: user files live in the user's data folder.\n")
install(FILES ${_out}/kelvan.packaged DESTINATION ${KELVAN_INSTALL_DIR})

install(FILES ${_pkg}/example.talvex.Kelvan.desktop DESTINATION share/applications)
install(FILES ${_pkg}/example.talvex.Kelvan.metainfo.xml DESTINATION share/metainfo)
install(FILES ${_pkg}/copyright DESTINATION share/doc/kelvan)
foreach(_size 16 32 48 64 128 256)
  install(FILES ${_pkg}/icons/${_size}.png DESTINATION share/icons/hicolor/${_size}x${_size}/apps RENAME kelvan.png)
endforeach()

# Debian wants man pages compressed with gzip -9 and no time stamp (-n), so
# that two builds give the same bytes.
find_program(GZIP_PROGRAM gzip REQUIRED)
# The same for the changelog, which a native package keeps as changelog.gz.
set(_compressed)
foreach(_file kelvan.1 kelvan-cli.1 changelog)
  add_custom_command(OUTPUT ${_out}/${_file}.gz
                     COMMAND ${GZIP_PROGRAM} -9 -n -c ${_pkg}/${_file} > ${_out}/${_file}.gz
                     DEPENDS ${_pkg}/${_file}
                     COMMENT "Compressing ${_file}")
  list(APPEND _compressed ${_out}/${_file}.gz)
endforeach()
add_custom_target(kelvan_compressed_docs ALL DEPENDS ${_compressed})
install(FILES ${_out}/kelvan.1.gz ${_out}/kelvan-cli.1.gz DESTINATION share/man/man1)
install(FILES ${_out}/changelog.gz DESTINATION share/doc/kelvan)

execute_process(COMMAND dpkg --print-architecture OUTPUT_VARIABLE _arch OUTPUT_STRIP_TRAILING_WHITESPACE
                COMMAND_ERROR_IS_FATAL ANY)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kelvan)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Talvex")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME kelvan_${PROJECT_VERSION}_${_arch}.deb)
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${_arch})
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Kelvan developers <kelvan@talvex.example>")
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://www.talvex.example/)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "configurator of the IO-Link Slave / EtherNet/IP Slave converter CX40217")
# CPack puts the summary on the first line; a list separator would show as
# ";" in the control file, hence one string.
string(CONCAT CPACK_DEBIAN_PACKAGE_DESCRIPTION
       "A desktop configurator for the IO-Link Slave / EtherNet/IP Slave gateway:\n"
       "configuration projects, communication settings, IO-Link variables and\n"
       "process data, the IODD with its images, and the device update. The\n"
       "companion kelvan-cli checks, compiles and inspects projects from the\n"
       "command line.")
# The shared libraries name the Qt, pugixml and libzip packages.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)
