# How the desktop program is installed on Linux, in the GNU folders of the prefix (/usr/local
# unless told; /usr for the Debian package): the program, its desktop entry, its icon in the
# sizes of the icon theme, its manual page, the AppStream description and the copyright.
# Included from the top-level CMakeLists.txt once the vatro target exists.
include(GNUInstallDirs)

install(TARGETS vatro RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

set(packaging ${PROJECT_SOURCE_DIR}/cmake/packaging)
set(staged ${PROJECT_BINARY_DIR}/packaging)

# The desktop entry names the program by its installed path, known only at install time.
install(CODE "
  set(VATRO_DESKTOP_TEMPLATE \"${packaging}/vatro.desktop.in\")
  set(VATRO_BINDIR \"${CMAKE_INSTALL_BINDIR}\")
  set(VATRO_APPLICATIONS_DIR \"${CMAKE_INSTALL_DATADIR}/applications\")
  set(PROJECT_VERSION \"${PROJECT_VERSION}\")
  include(\"${PROJECT_SOURCE_DIR}/cmake/install_desktop_entry.cmake\")")

configure_file(${packaging}/io.github.vatro.Vatro.metainfo.xml.in ${staged}/io.github.vatro.Vatro.metainfo.xml @ONLY)
install(FILES ${staged}/io.github.vatro.Vatro.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The manual page, compressed as Debian's policy asks (-n: no name or time inside, so the
# same source gives the same file).
configure_file(${packaging}/vatro.1.in ${staged}/vatro.1 @ONLY)
find_program(VATRO_GZIP gzip REQUIRED)
add_custom_command(OUTPUT ${staged}/vatro.1.gz
  COMMAND ${VATRO_GZIP} -9n -c ${staged}/vatro.1 > ${staged}/vatro.1.gz
  DEPENDS ${staged}/vatro.1
  COMMENT "Compressing the manual page"
  VERBATIM)
add_custom_target(vatro_manual ALL DEPENDS ${staged}/vatro.1.gz)
install(FILES ${staged}/vatro.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

install(FILES ${packaging}/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The changelog's newest entry is this version: the one version stays one.
file(STRINGS ${packaging}/changelog newest LIMIT_COUNT 1)
if(NOT newest MATCHES "^vatro \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR "cmake/packaging/changelog begins with '${newest}', not version ${PROJECT_VERSION}")
endif()
add_custom_command(OUTPUT ${staged}/changelog.gz
  COMMAND ${VATRO_GZIP} -9n -c ${packaging}/changelog > ${staged}/changelog.gz
  DEPENDS ${packaging}/changelog
  COMMENT "Compressing the changelog"
  VERBATIM)
add_custom_target(vatro_changelog ALL DEPENDS ${staged}/changelog.gz)
install(FILES ${staged}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The icon theme's sizes, drawn by the build's own tool from the program's icon picture.
set(icons)
foreach(size 16 32 48 64 128 256)
  set(png ${staged}/icons/${size}x${size}/vatro.png)
  add_custom_command(OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${staged}/icons/${size}x${size}
    COMMAND vatro_icon_png ${png} ${size}
    DEPENDS vatro_icon_png
    COMMENT "Drawing the ${size} px icon"
    VERBATIM)
  list(APPEND icons ${png})
  install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
add_custom_target(vatro_icons ALL DEPENDS ${icons})

# `cmake --build build --target uninstall` removes what the last install wrote, as
# install_manifest.txt lists it.
add_custom_target(uninstall
  COMMAND ${CMAKE_COMMAND} -DMANIFEST=${PROJECT_BINARY_DIR}/install_manifest.txt
          -P ${PROJECT_SOURCE_DIR}/cmake/uninstall.cmake
  COMMENT "Removing the installed files"
  VERBATIM)

include(${PROJECT_SOURCE_DIR}/cmake/package_deb.cmake)
