# One library per folder, and the build says which folder may use which.
#
# Headers are included by their path from the source root ("ui/form.h"), but no target
# sees the source root itself. Each library gets a folder of its own in the build tree
# that holds one link, to its source folder, and offers that folder to whoever links the
# library. A target therefore reaches its own headers and those of the libraries it
# links (and theirs in turn), and nothing else: including a folder it does not depend on
# is "No such file or directory", so a new cycle between folders cannot be compiled.

set(VATRO_INCLUDE_TREES ${PROJECT_BINARY_DIR}/include)

# Gives `target` the headers of `folder` (a path from the source root) through a link
# folder of its own, PUBLIC for libraries, PRIVATE for programs. With FILES_ONLY only the
# headers directly in the folder are linked, so subfolders that are libraries of their own
# (the platform backends below platform/) stay out of reach.
function(vatro_include_folder target folder)
  cmake_parse_arguments(PARSE_ARGV 2 arg "FILES_ONLY" "" "")
  set(tree ${VATRO_INCLUDE_TREES}/${target})
  set(link ${tree}/${folder})
  if(arg_FILES_ONLY)
    file(REMOVE_RECURSE ${link})
    file(MAKE_DIRECTORY ${link})
    file(GLOB headers CONFIGURE_DEPENDS LIST_DIRECTORIES false ${PROJECT_SOURCE_DIR}/${folder}/*.h)
    foreach(header IN LISTS headers)
      get_filename_component(file_name ${header} NAME)
      file(CREATE_LINK ${header} ${link}/${file_name} SYMBOLIC)
    endforeach()
  else()
    get_filename_component(parent ${link} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(REMOVE_RECURSE ${link})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${link} SYMBOLIC)
  endif()
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "EXECUTABLE")
    target_include_directories(${target} PRIVATE ${tree})
  elseif(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE ${tree})
  else()
    target_include_directories(${target} PUBLIC ${tree})
  endif()
endfunction()

# The library `name` of the .cpp files in `folder` (adding a file needs no CMake edit),
# with its headers offered as above and the libraries it may use after USES. EXCLUDE
# takes a regular expression of sources to leave out (a program's main file).
function(vatro_library name folder)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "EXCLUDE" "USES")
  file(GLOB sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${folder}/*.cpp)
  if(arg_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "${arg_EXCLUDE}")
  endif()
  add_library(${name} STATIC ${sources})
  vatro_include_folder(${name} ${folder})
  target_link_libraries(${name} PUBLIC ${arg_USES})
endfunction()
