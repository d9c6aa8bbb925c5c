# Installation and the Debian packages. One build gives two packages, from two install
# components:
#   cli     sorvane-cli: the program with its batch conversion, the data files of the batch, the
#           manual page and the documents. Nothing of Qt or X.
#   window  sorvane: the window library, the help file, the desktop entry, the icons and the
#           AppStream metadata. Depends on sorvane-cli of the same version and on Qt.
# The install rules of the targets and data files name their component where they are made
# (app/, data/); the rest are here.

# The time every packaged file gets, and that the resource compiler and the archives are told:
# SOURCE_DATE_EPOCH when it is set, else the last commit's time, so that two builds of one commit
# give the same packages wherever and whenever they run. Sources without their history (an
# unpacked archive) take the time of the changelog's top entry.
if(DEFINED ENV{SOURCE_DATE_EPOCH})
  set(SORVANE_SOURCE_DATE_EPOCH "$ENV{SOURCE_DATE_EPOCH}")
else()
  find_package(Git QUIET)
  if(Git_FOUND)
    execute_process(
      COMMAND ${GIT_EXECUTABLE} log -1 --format=%ct
      WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
      OUTPUT_VARIABLE SORVANE_SOURCE_DATE_EPOCH
      OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  endif()
  if(NOT SORVANE_SOURCE_DATE_EPOCH MATCHES "^[0-9]+$")
    file(STRINGS ${CMAKE_SOURCE_DIR}/data/changelog sorvane_changelog_trailer REGEX "^ -- "
         LIMIT_COUNT 1)
    string(REGEX REPLACE "^ -- [^>]*>  " "" sorvane_changelog_date "${sorvane_changelog_trailer}")
    execute_process(
      COMMAND date -d "${sorvane_changelog_date}" +%s
      OUTPUT_VARIABLE SORVANE_SOURCE_DATE_EPOCH
      OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  endif()
endif()
if(NOT SORVANE_SOURCE_DATE_EPOCH MATCHES "^[0-9]+$")
  message(FATAL_ERROR "No time for the packaged files: set SOURCE_DATE_EPOCH to the seconds "
                      "since 1970 of the sources' last change")
endif()

# The resource compiler writes each file's time into the window library unless told this one.
set_property(DIRECTORY ${CMAKE_SOURCE_DIR}/mainwindow PROPERTY RULE_LAUNCH_CUSTOM
             "${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${SORVANE_SOURCE_DATE_EPOCH}")
# CPack gives every file in the packages this time when it finds it in its environment.
set(sorvane_cpack_config ${CMAKE_BINARY_DIR}/CPackSourceDate.cmake)
file(WRITE ${sorvane_cpack_config} "set(ENV{SOURCE_DATE_EPOCH} ${SORVANE_SOURCE_DATE_EPOCH})\n")
set(CPACK_PROJECT_CONFIG_FILE ${sorvane_cpack_config})

set(sorvane_icon_sizes 16 32 48 64 128 256)
foreach(size ${sorvane_icon_sizes})
  install(FILES ${CMAKE_SOURCE_DIR}/data/icons/${size}x${size}/sorvane.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps COMPONENT window)
endforeach()
install(FILES ${CMAKE_SOURCE_DIR}/data/sorvane.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps COMPONENT window)
install(FILES ${CMAKE_SOURCE_DIR}/data/sorvane.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT window)
install(FILES ${CMAKE_SOURCE_DIR}/data/org.sorvane.Sorvane.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo COMPONENT window)
# The desktop entry runs the program of sorvane-cli, which the window's package depends on.
install(FILES ${CMAKE_SOURCE_DIR}/data/lintian-overrides
        DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME sorvane COMPONENT window)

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
install(FILES ${sorvane_manual} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT cli)
# Each package has its own copy of the documents Debian asks of every package.
install(FILES ${sorvane_copyright} ${sorvane_changelog}
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/sorvane-cli COMPONENT cli)
install(FILES ${sorvane_copyright} ${sorvane_changelog}
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/sorvane COMPONENT window)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME sorvane)
set(CPACK_PACKAGE_VENDOR "The Sorvane developers")
set(CPACK_PACKAGE_CONTACT "Sorvane maintainers <maintainers@sorvane.org>")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
set(CPACK_DEBIAN_PACKAGE_SOURCE sorvane)
set(CPACK_DEBIAN_PACKAGE_SECTION text)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL cli window)
# Each package lists the libraries its binaries link.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_CLI_PACKAGE_NAME sorvane-cli)
# The first line is the summary; CPack starts every further line with one blank.
set(CPACK_DEBIAN_CLI_DESCRIPTION
    "clean up text: re-flow mail, strip quotes, render HTML (command)
Sorvane turns hard-wrapped, quoted e-mail and news messages, text with =XX
hex codes, plain text files from other systems and HTML pages into plain text
whose paragraphs flow again. Quote prefixes are kept, thinned out or removed,
and HTML is rendered as readable text.
.
This package holds the command sorvane --convert, which converts a file or
standard input and writes UTF-8 text to standard output, with its data files
and manual page. It needs no window system; the package sorvane adds the
window.")
# The libraries the binary links come from shlibdeps. Hunspell and its English dictionary are
# read when a PDF copy is cleaned up (the dictionary is data, not linked).
set(CPACK_DEBIAN_CLI_PACKAGE_DEPENDS "libhunspell-1.7-0, hunspell-en-us")
# The program was in the package sorvane before the two were split.
set(CPACK_DEBIAN_CLI_PACKAGE_BREAKS "sorvane (<< 1.1.0)")
set(CPACK_DEBIAN_CLI_PACKAGE_REPLACES "sorvane (<< 1.1.0)")

set(CPACK_DEBIAN_WINDOW_PACKAGE_NAME sorvane)
set(CPACK_DEBIAN_WINDOW_DESCRIPTION
    "clean up pasted text: re-flow mail, strip quotes, render HTML
Sorvane turns hard-wrapped, quoted e-mail and news messages, text with =XX
hex codes, plain text files from other systems and HTML pages into plain text
whose paragraphs flow again. Quote prefixes are kept, thinned out or removed,
and HTML is rendered as readable text. The result is always on the clipboard,
ready to be pasted into another program.
.
This package holds the window, its help, the desktop entry and the icons. The
command sorvane --convert, without a window, is in sorvane-cli.")
# The Qt libraries (the X11 platform plugin among them) come from the linked libraries. The
# Liberation fonts stand in for the window's fonts: they have the widths the layout was made for
# (in DejaVu Sans the greeting does not fit its label). DejaVu is the desktop's default font
# beside them, so that nothing is shown in a fixed-pitch font. The program itself is sorvane-cli
# of the same version.
set(CPACK_DEBIAN_WINDOW_PACKAGE_DEPENDS
    "sorvane-cli (= ${PROJECT_VERSION}), fonts-dejavu-core, fonts-liberation")
include(CPack)
