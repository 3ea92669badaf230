# `cpack -G DEB` turns the installed layout into a Debian package. The libraries the program
# links are found by dpkg-shlibdeps; what it only loads at run time is named here.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vellumine)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
# The same as in packaging/changelog.
set(CPACK_PACKAGE_CONTACT "Vellumine developers <developers@vellumine.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "desktop diary that looks like a printed book")
set(CPACK_PACKAGE_DESCRIPTION
  "Vellumine keeps a password-protected diary behind a cover: a reader shaped
like an open book with a contents page and one entry per page, with its
weekday and Chinese lunar date, and a writer with a rich-text editor,
pictures and animated emoticons.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Chinese standard buttons, the fonts that stand in for the Windows font names, the picture
# formats beyond JPEG and GIF that the writer may be given, libsecret, which Qt Keychain loads
# itself to reach the desktop's Secret Service: without it a remembered password is never kept,
# and Qt's Wayland plugin, without which the program cannot open a window on a Wayland desktop.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
  "qt6-translations-l10n, fonts-noto-cjk, fonts-arphic-ukai, fonts-urw-base35, fonts-dejavu-core, qt6-image-formats-plugins, libsecret-1-0, qt6-wayland")
# Chinese is typed through an input method: a Qt 6 program reaches fcitx5 only through fcitx5's Qt 6
# frontend, and IBus through the module Qt itself carries.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fcitx5-frontend-qt6 | ibus")

include(CPack)
