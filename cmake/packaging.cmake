# A Debian package of the installed tree: cpack -G DEB in a build configured with
# CMAKE_INSTALL_PREFIX=/usr, so that the help file lies where the program looks for it.
# tools/package builds it with the hardening flags of dpkg-buildflags.
set(CPACK_PACKAGE_NAME tondril)
set(CPACK_PACKAGE_VENDOR "Tondril developers")
set(CPACK_PACKAGE_CONTACT "Tondril developers <developers@${TONDRIL_WEB_ADDRESS}>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
# Lines of at most 80 characters, as Debian's tools read them.
# CPack puts the summary in front as the synopsis.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Tondril gives every selected file of a folder a new name built from a short
pattern: a hash sign is a running number, an asterisk the old name, the rest
literal text. It first copies the files into a private backup folder named
after the time of day, and it never replaces an existing file.")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://${TONDRIL_WEB_ADDRESS}/")
set(CPACK_PACKAGING_INSTALL_PREFIX "${CMAKE_INSTALL_PREFIX}")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
# The libraries come from dpkg-shlibdeps; the fonts the window is laid out for do not.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, fonts-dejavu-extra")
# The toolkit's Wayland plugin, without which a Wayland session runs the window through
# Xwayland, and the toolkit's own translations of its standard texts.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland, qt6-translations-l10n")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_RESOURCE_FILE_LICENSE "${PROJECT_SOURCE_DIR}/LICENSE")
include(CPack)
