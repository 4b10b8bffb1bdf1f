# The Debian package: `cpack -G DEB` in a build configured with -DCMAKE_INSTALL_PREFIX=/usr
# (a Release build as scripts/test.sh makes it). The program is stripped, its symbols go into
# a separate vatro-dbgsym package with a debug link to them, and the dependencies are what
# dpkg-shlibdeps finds the program linked against, and the display libraries named below.
set(CPACK_PACKAGE_NAME vatro)
set(CPACK_PACKAGE_VENDOR "The Vatro developers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "small bar with the time, the date and a drive's free space")
set(CPACK_PACKAGE_DESCRIPTION "Vatro is a narrow borderless bar that stands at a corner of the screen or
where the user puts it. It shows the time, the date and the free or used space
of one drive, can beep on every full hour, and has buttons that restart and
shut down the computer. Its user interface is Finnish. It runs on X11 and on
Wayland compositors that offer the layer shell.")
set(CPACK_PACKAGE_CONTACT "The Vatro developers <vatro@example.org>")
set(CPACK_PACKAGE_FILE_NAME "vatro_${PROJECT_VERSION}")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_DEBUGINFO_PACKAGE ON)
# Each backend loads its display libraries only when the program runs on it, and the font
# libraries once its first window is on its way, so dpkg-shlibdeps sees none of them; they are
# named here, at the versions it would ask for the functions the backends call.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libx11-6 (>= 2:1.7.0), libxft2 (>> 2.1.1), libxrender1, libx11-xcb1, \
libxcb1 (>= 1.6), libwayland-client0 (>= 1.20.0), libwayland-cursor0 (>= 1.0.2), libxkbcommon0 (>= 0.5.0), \
libfontconfig1 (>= 2.12.6), libfreetype6 (>= 2.2.1)")
# The hourly beep's sound and sd-bus (power requests to logind, screen readers) are loaded
# only when used, so dpkg-shlibdeps does not see them; the layout is drawn for the metrics
# of Liberation Sans.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libcanberra0, libsystemd0, sound-theme-freedesktop, fonts-liberation")
# The folders of the package belong to root, whoever builds it.
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES OFF)  # the dbgsym package strips, and keeps the debug link
set(CPACK_GENERATOR DEB)
include(CPack)
