# Runs scripts/setup.sh as a user that is not root, on a PATH where every package is missing, once
# with a sudo that refuses (as for a user outside the sudoers) and once with no sudo at all: both times
# it fails naming the packages to ask an administrator for.
#   cmake -DSOURCE_DIR=<repository> -P setup_refused_test.cmake

string(RANDOM LENGTH 12 tag)
set(tree /tmp/quillora-setup-check-${tag})
file(MAKE_DIRECTORY ${tree}/bin)
foreach(tool bash dirname grep)
  find_program(found_${tool} ${tool} REQUIRED)
  file(CREATE_LINK ${found_${tool}} ${tree}/bin/${tool} SYMBOLIC)
endforeach()
function(stub name body)
  file(WRITE ${tree}/bin/${name} "#!${found_bash}\n${body}\n")
  file(CHMOD ${tree}/bin/${name} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
endfunction()
stub(id "echo 1000")
stub(dpkg-query "exit 1")
stub(apt-get "echo 'apt-get must not run without root' >&2; exit 99")

foreach(case "sudo refused" "no sudo")
  if(case STREQUAL "sudo refused")
    stub(sudo "echo 'sudo: a password is required' >&2; exit 1")
  else()
    file(REMOVE ${tree}/bin/sudo)
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E env PATH=${tree}/bin ${found_bash} ${SOURCE_DIR}/scripts/setup.sh play
                  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT result EQUAL 1 OR NOT output MATCHES "Ask an administrator to run: apt-get install g\\+\\+ cmake ninja-build")
    file(REMOVE_RECURSE ${tree})
    message(FATAL_ERROR "${case}: expected exit 1 naming the packages, got ${result}:\n${output}")
  endif()
endforeach()
file(REMOVE_RECURSE ${tree})
message(STATUS "setup names the packages to ask for, with sudo refused and with no sudo")
