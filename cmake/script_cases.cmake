# The cases of a test script, as the script lists them (`SCRIPT --list-cases`, one a line):
# each suite's cases are written once, in its script, and CMake makes one test of each, so
# a case added to a script cannot be left out of the tests. A change to the script
# configures the build anew, which lists its cases again.
function(vatro_script_cases out script)
  set(python /usr/bin/python3)   # the tests' own, the one that has python3-dbusmock
  if(NOT EXISTS ${python})
    message(FATAL_ERROR "${python} is needed to list the cases of ${script}: run scripts/install-deps.sh")
  endif()
  # -B: a configure writes nothing into the source tree.
  execute_process(COMMAND ${python} -B ${script} --list-cases
                  OUTPUT_VARIABLE listed ERROR_VARIABLE error RESULT_VARIABLE status)
  string(STRIP "${listed}" listed)
  if(NOT status EQUAL 0 OR listed STREQUAL "")
    message(FATAL_ERROR "${script} --list-cases listed no cases (status ${status}): ${error}")
  endif()
  string(REGEX REPLACE "[ \t\r]*\n[ \t\r]*" ";" listed "${listed}")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${script})
  set(${out} ${listed} PARENT_SCOPE)
endfunction()

# A test of each case of a script: PREFIX.CASE (SUFFIX after the case, if given) runs
# `SCRIPT CASE ARGS...` with TIMEOUT (180 s unless given) and ENVIRONMENT.
function(vatro_script_tests prefix script)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "SUFFIX;TIMEOUT" "ARGS;ENVIRONMENT")
  if(NOT arg_TIMEOUT)
    set(arg_TIMEOUT 180)
  endif()
  vatro_script_cases(cases ${script})
  foreach(case IN LISTS cases)
    set(name ${prefix}.${case}${arg_SUFFIX})
    add_test(NAME ${name} COMMAND /usr/bin/python3 ${script} ${case} ${arg_ARGS})
    set_tests_properties(${name} PROPERTIES TIMEOUT ${arg_TIMEOUT})
    if(arg_ENVIRONMENT)
      set_tests_properties(${name} PROPERTIES ENVIRONMENT "${arg_ENVIRONMENT}")
    endif()
  endforeach()
endfunction()
