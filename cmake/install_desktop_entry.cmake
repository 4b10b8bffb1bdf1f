# Run by `cmake --install`: writes the desktop entry with the paths of this install, into the
# install folder and, for an install into the user's own home, also among the user's
# applications so that menus and launchers find it. A staged install (DESTDIR) writes only
# into the stage. VATRO_DESKTOP_TEMPLATE is set by the install rules.
set(prefix "${CMAKE_INSTALL_PREFIX}")

# Exec takes a quoted path: inside the quotes ", `, $ and \ are escaped with a backslash, and
# the value's own escapes double every backslash; % is doubled for the field codes.
set(quoted "${prefix}/vatro")
string(REPLACE "\\" "\\\\" quoted "${quoted}")
foreach(special "\"" "`" "$")
  string(REPLACE "${special}" "\\${special}" quoted "${quoted}")
endforeach()
string(REPLACE "\\" "\\\\" quoted "${quoted}")
string(REPLACE "%" "%%" quoted "${quoted}")
set(VATRO_DESKTOP_EXEC "\"${quoted}\"")
string(REPLACE "\\" "\\\\" VATRO_DESKTOP_TRYEXEC "${prefix}/vatro")
string(REPLACE "\\" "\\\\" VATRO_DESKTOP_ICON "${prefix}/vatro.png")

set(entries "$ENV{DESTDIR}${prefix}/vatro.desktop")
if("$ENV{DESTDIR}" STREQUAL "" AND NOT "$ENV{HOME}" STREQUAL "")
  string(FIND "${prefix}/" "$ENV{HOME}/" at)
  if(at EQUAL 0)
    set(data "$ENV{XDG_DATA_HOME}")
    if(data STREQUAL "")
      set(data "$ENV{HOME}/.local/share")
    endif()
    list(APPEND entries "${data}/applications/vatro.desktop")
  endif()
endif()

foreach(entry IN LISTS entries)
  message(STATUS "Installing: ${entry}")
  configure_file("${VATRO_DESKTOP_TEMPLATE}" "${entry}" @ONLY)
  list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${entry}")
endforeach()
