# What the Windows build ships: Vatro.exe stripped, a portable zip (the program, the README
# as text and the licence, in a folder Vatro) and a per-user installer made with NSIS's
# makensis. Included from the top-level CMakeLists.txt once the Vatro target exists.

# Source properties hold in the folder that sets them: the resource script compiled here
# follows the icon it embeds.
set_source_files_properties(${VATRO_WIN32_RC} PROPERTIES OBJECT_DEPENDS "${VATRO_ICON_ICO}")

# The runtimes' own debug sections are half of the linked program.
target_link_options(Vatro PRIVATE $<$<CONFIG:Release,MinSizeRel>:-s>)
install(TARGETS Vatro RUNTIME DESTINATION .)
install(FILES README.md DESTINATION . RENAME README.txt)
install(FILES LICENSE DESTINATION . RENAME LICENSE.txt)

set(stage ${PROJECT_BINARY_DIR}/packaging/Vatro)
set(VATRO_STAGE ${stage})
set(zip ${PROJECT_BINARY_DIR}/Vatro-${PROJECT_VERSION}-win32.zip)
add_custom_command(OUTPUT ${stage}/Vatro.exe ${stage}/README.txt ${stage}/LICENSE.txt
  COMMAND ${CMAKE_COMMAND} -E make_directory ${stage}
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:Vatro> ${stage}/Vatro.exe
  COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/README.md ${stage}/README.txt
  COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/LICENSE ${stage}/LICENSE.txt
  DEPENDS Vatro ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/LICENSE
  COMMENT "Staging Vatro.exe, the README and the licence"
  VERBATIM)
add_custom_command(OUTPUT ${zip}
  COMMAND ${CMAKE_COMMAND} -E rm -f ${zip}
  COMMAND ${CMAKE_COMMAND} -E tar cf ${zip} --format=zip Vatro/Vatro.exe Vatro/README.txt Vatro/LICENSE.txt
  WORKING_DIRECTORY ${PROJECT_BINARY_DIR}/packaging
  DEPENDS ${stage}/Vatro.exe ${stage}/README.txt ${stage}/LICENSE.txt
  COMMENT "Packing the portable zip"
  VERBATIM)
add_custom_target(vatro_zip ALL DEPENDS ${zip})
set(VATRO_ZIP ${zip})

# Debian's nsis package cross-builds the installer; a build without it says so and skips it.
find_program(VATRO_MAKENSIS makensis)
if(VATRO_MAKENSIS)
  set(VATRO_INSTALLER ${PROJECT_BINARY_DIR}/Vatro-${PROJECT_VERSION}-setup.exe)
  set(VATRO_VERSION_QUAD_DOTS "${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.0.0")
  configure_file(${PROJECT_SOURCE_DIR}/cmake/packaging/vatro.nsi.in ${PROJECT_BINARY_DIR}/packaging/vatro.nsi @ONLY)
  add_custom_command(OUTPUT ${VATRO_INSTALLER}
    COMMAND ${VATRO_MAKENSIS} -V2 -NOCD ${PROJECT_BINARY_DIR}/packaging/vatro.nsi
    DEPENDS ${PROJECT_BINARY_DIR}/packaging/vatro.nsi ${stage}/Vatro.exe ${stage}/README.txt ${stage}/LICENSE.txt
            ${VATRO_ICON_ICO}
    COMMENT "Making the installer with NSIS"
    VERBATIM)
  add_custom_target(vatro_installer ALL DEPENDS ${VATRO_INSTALLER})
else()
  message(STATUS "makensis not found (Debian: nsis): the Windows installer is not built")
endif()
