# The Debian package of the installed game: `cmake --build <dir> --target package` writes
# quillora_<version>_<arch>.deb into <dir>. Its run-time dependencies are read from the libraries the
# program links (dpkg-shlibdeps, from Debian's dpkg-dev), so it installs with apt on any Debian that
# has them.
set(QUILLORA_PACKAGE_CONTACT "The Quillora developers <games@quillora.example>" CACHE STRING
    "Maintainer named by the Debian package")
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quillora)
set(CPACK_PACKAGE_VENDOR Quillora)
set(CPACK_PACKAGE_CONTACT ${QUILLORA_PACKAGE_CONTACT})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Sound, text and the PNG kinds the asset build never writes come from libraries the program opens
# when first needed, which dpkg-shlibdeps cannot see.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libsdl2-mixer-2.0-0, libsdl2-image-2.0-0, libsdl2-ttf-2.0-0")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# SDL's own message box, which asks whether to leave where neither zenity nor a desktop's dialogs are
# at hand, draws with the X server's core fonts.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS xfonts-base)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${QUILLORA_HOMEPAGE})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "makeover game for small children")
set(CPACK_PACKAGE_DESCRIPTION "Quillora needs no reading: the ice queen comes to the salon for a spa
treatment of fifteen guided steps, makeup in eight categories and dress-up in
six. It plays with the mouse or a touch screen, in eleven languages.")
include(CPack)
