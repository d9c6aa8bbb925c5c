# Installation beside the program's data, the desktop entry and the man page, and a Debian
# package built with CPack.
install(FILES ${CMAKE_SOURCE_DIR}/data/sorvane.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/data/sorvane.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
if(EXISTS ${CMAKE_SOURCE_DIR}/data/sorvane.png)
  install(FILES ${CMAKE_SOURCE_DIR}/data/sorvane.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/64x64/apps)
  install(FILES ${CMAKE_SOURCE_DIR}/data/sorvane.png DESTINATION ${CMAKE_INSTALL_DATADIR}/pixmaps)
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME sorvane)
set(CPACK_PACKAGE_VENDOR "Sorvane developers")
set(CPACK_PACKAGE_CONTACT "Sorvane developers <sorvane@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Cleans up pasted text: re-flows mail, strips quotes, renders HTML")
set(CPACK_PACKAGE_DESCRIPTION
    "Sorvane turns hard-wrapped, quoted e-mail and news messages, text with =XX hex codes, plain\n text files from other systems and HTML pages into plain text whose paragraphs flow. The\n result is always on the clipboard.")
set(CPACK_DEBIAN_PACKAGE_SECTION text)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The Qt libraries come from the linked libraries; the X11 platform plugin and the fonts the
# window is laid out for are not linked, so they are named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-liberation")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xclip")
include(CPack)
