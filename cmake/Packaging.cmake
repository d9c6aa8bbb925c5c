# Installation beside the program's data, the desktop entry, the manual page and the package's
# documents, and a Debian package built with CPack that Debian's policy checks accept.
install(FILES ${CMAKE_SOURCE_DIR}/data/sorvane.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
if(EXISTS ${CMAKE_SOURCE_DIR}/data/sorvane.png)
  install(FILES ${CMAKE_SOURCE_DIR}/data/sorvane.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/64x64/apps)
  install(FILES ${CMAKE_SOURCE_DIR}/data/sorvane.png DESTINATION ${CMAKE_INSTALL_DATADIR}/pixmaps)
endif()

# The package's documents are made from these when CMake runs.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/LICENSE
                                                              ${CMAKE_SOURCE_DIR}/data/changelog)

# The changelog's top entry names the version being built.
file(STRINGS ${CMAKE_SOURCE_DIR}/data/changelog sorvane_changelog_top LIMIT_COUNT 1)
if(NOT sorvane_changelog_top MATCHES "^sorvane \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR "data/changelog must begin with an entry for sorvane ${PROJECT_VERSION}, "
                      "not: ${sorvane_changelog_top}")
endif()

# The copyright file in the machine-readable format, its licence text taken from LICENSE.
file(READ ${CMAKE_SOURCE_DIR}/LICENSE sorvane_license)
string(REGEX MATCH "Copyright \\(c\\) ([^\n]*)" sorvane_holder "${sorvane_license}")
set(sorvane_holder "${CMAKE_MATCH_1}")
string(REGEX REPLACE "^MIT License\n\nCopyright [^\n]*\n\n" "" sorvane_license "${sorvane_license}")
string(STRIP "${sorvane_license}" sorvane_license)
string(REGEX REPLACE "\n\n" "\n.\n" sorvane_license "${sorvane_license}")
string(REGEX REPLACE "\n" "\n " sorvane_license "${sorvane_license}")
set(sorvane_copyright ${CMAKE_BINARY_DIR}/doc/copyright)
file(WRITE ${sorvane_copyright}
     "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"
     "Upstream-Name: Sorvane\n"
     "Upstream-Contact: Sorvane maintainers <maintainers@sorvane.org>\n"
     "\n"
     "Files: *\n"
     "Copyright: ${sorvane_holder}\n"
     "License: Expat\n"
     " ${sorvane_license}\n")

# The manual page and the changelog compressed as Debian keeps them: best compression, no file
# name or time stamp inside, so the same sources give the same bytes.
find_program(GZIP_EXECUTABLE gzip REQUIRED)
set(sorvane_manual ${CMAKE_BINARY_DIR}/doc/sorvane.1.gz)
set(sorvane_changelog ${CMAKE_BINARY_DIR}/doc/changelog.gz)
add_custom_command(
  OUTPUT ${sorvane_manual} ${sorvane_changelog}
  COMMAND ${GZIP_EXECUTABLE} -9n -c ${CMAKE_SOURCE_DIR}/data/sorvane.1 > ${sorvane_manual}
  COMMAND ${GZIP_EXECUTABLE} -9n -c ${CMAKE_SOURCE_DIR}/data/changelog > ${sorvane_changelog}
  DEPENDS ${CMAKE_SOURCE_DIR}/data/sorvane.1 ${CMAKE_SOURCE_DIR}/data/changelog
  COMMENT "Compressing the manual page and the changelog")
add_custom_target(sorvane_documents ALL DEPENDS ${sorvane_manual} ${sorvane_changelog})
install(FILES ${sorvane_manual} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${sorvane_copyright} ${sorvane_changelog}
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/sorvane)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME sorvane)
set(CPACK_PACKAGE_VENDOR "The Sorvane developers")
set(CPACK_PACKAGE_CONTACT "Sorvane maintainers <maintainers@sorvane.org>")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
# The first line is the summary; CPack starts every further line with one blank.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "clean up pasted text: re-flow mail, strip quotes, render HTML
Sorvane turns hard-wrapped, quoted e-mail and news messages, text with =XX
hex codes, plain text files from other systems and HTML pages into plain text
whose paragraphs flow again. Quote prefixes are kept, thinned out or removed,
and HTML is rendered as readable text. The result is always on the clipboard,
ready to be pasted into another program.
.
The command sorvane --convert does the same for a file or standard input and
writes UTF-8 text to standard output.")
set(CPACK_DEBIAN_PACKAGE_SECTION text)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The Qt libraries (the X11 platform plugin among them) come from the linked libraries; the
# fonts the window is laid out in are not linked, so they are named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The Liberation fonts stand in for the window's fonts: they have the widths the layout was made
# for (in DejaVu Sans the greeting does not fit its label). DejaVu is the desktop's default font
# beside them, so that nothing is shown in a fixed-pitch font. Hunspell and its English
# dictionary are read when a PDF copy is cleaned up (the dictionary is data, not linked).
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "fonts-dejavu-core, fonts-liberation, libhunspell-1.7-0, hunspell-en-us")
# The program is stripped of its symbols and debugging sections; its build-id note stays.
set(CPACK_STRIP_FILES ON)
include(CPack)
