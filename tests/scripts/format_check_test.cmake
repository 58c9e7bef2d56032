# scripts/check_format.sh on a copy of the sources that is no git checkout (a tarball), and with no git
# on the PATH: either way it checks the files, so a file clang-format would change fails it by name.
#   cmake -DSOURCE_DIR=<repository> -DCLANG_FORMAT=<clang-format> -P format_check_test.cmake

# Outside the repository's folders, so that git finds no checkout above the copy.
string(RANDOM LENGTH 12 tag)
set(tree /tmp/quillora-format-check-${tag})
file(MAKE_DIRECTORY ${tree}/scripts ${tree}/game/app ${tree}/bin)
file(COPY ${SOURCE_DIR}/scripts/check_format.sh DESTINATION ${tree}/scripts)
file(COPY ${SOURCE_DIR}/.clang-format DESTINATION ${tree})
file(WRITE ${tree}/game/app/tidy.cpp "int tidy() {\n    return 1;\n}\n")

# A PATH with the tools the script needs but git.
foreach(tool bash dirname find sort)
  find_program(found_${tool} ${tool} REQUIRED)
  file(CREATE_LINK ${found_${tool}} ${tree}/bin/${tool} SYMBOLIC)
endforeach()
file(CREATE_LINK ${CLANG_FORMAT} ${tree}/bin/clang-format SYMBOLIC)
find_program(git git)

function(check case expected_result expected_text)
  set(command ${found_bash} ${tree}/scripts/check_format.sh)
  if(case STREQUAL "without git")
    set(command ${CMAKE_COMMAND} -E env PATH=${tree}/bin ${command})
  endif()
  execute_process(COMMAND ${command} RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT result EQUAL expected_result OR NOT output MATCHES "${expected_text}")
    file(REMOVE_RECURSE ${tree})
    message(FATAL_ERROR "${case}: expected exit ${expected_result} and \"${expected_text}\", got ${result}:\n"
                        "${output}")
  endif()
endfunction()

set(cases "without git")
if(git)
  list(APPEND cases "outside a checkout")
endif()
foreach(case IN LISTS cases)
  file(REMOVE ${tree}/game/app/untidy.cpp)
  check("${case}" 0 "all 1 C\\+\\+ files are as clang-format writes them")
  file(WRITE ${tree}/game/app/untidy.cpp "int   untidy( ) { return 2; }\n")
  check("${case}" 1 "game/app/untidy.cpp")
endforeach()
file(REMOVE_RECURSE ${tree})
list(JOIN cases " and " said)
message(STATUS "the format check checks the files ${said}")
