# Run by `cmake --install` (and CPack): writes the desktop entry with the program's path in
# this install, whose prefix may differ from the configured one (`--prefix`). Set by the
# install rule: VATRO_DESKTOP_TEMPLATE, VATRO_BINDIR, VATRO_APPLICATIONS_DIR, PROJECT_VERSION.
foreach(folder BINDIR APPLICATIONS_DIR)
  if(IS_ABSOLUTE "${VATRO_${folder}}")
    set(${folder} "${VATRO_${folder}}")
  else()
    set(${folder} "${CMAKE_INSTALL_PREFIX}/${VATRO_${folder}}")
  endif()
endforeach()

# Exec takes a quoted path: inside the quotes ", `, $ and \ are escaped with a backslash,
# every backslash is doubled once more for the value's own escapes, and % is doubled against
# the field codes.
set(program "${BINDIR}/vatro")
set(quoted "${program}")
string(REPLACE "\\" "\\\\" quoted "${quoted}")
foreach(special "\"" "`" "$")
  string(REPLACE "${special}" "\\${special}" quoted "${quoted}")
endforeach()
string(REPLACE "\\" "\\\\" quoted "${quoted}")
string(REPLACE "%" "%%" quoted "${quoted}")
set(VATRO_DESKTOP_EXEC "\"${quoted}\"")
string(REPLACE "\\" "\\\\" VATRO_DESKTOP_TRYEXEC "${program}")

set(entry "$ENV{DESTDIR}${APPLICATIONS_DIR}/vatro.desktop")
message(STATUS "Installing: ${entry}")
configure_file("${VATRO_DESKTOP_TEMPLATE}" "${entry}" @ONLY)
list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${APPLICATIONS_DIR}/vatro.desktop")
