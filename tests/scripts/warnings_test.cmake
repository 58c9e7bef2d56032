# Configures the sources as a packager would (Release, no preset) and reads the compile commands: no
# file is compiled with -Werror there, while every file of the build running this test is when that
# build asked for it (QUILLORA_WARNINGS_AS_ERRORS, set by the dev, asan and fuzz presets).
#   cmake -DSOURCE_DIR=<repository> -DBUILD_DIR=<this build> -DGENERATOR=<generator> -DAS_ERRORS=ON|OFF
#         -DWORK_DIR=<scratch folder> -P warnings_test.cmake

# Of the compile commands in <folder>: how many there are, and how many turn warnings into errors.
function(count_commands folder out_all out_as_errors)
  file(READ ${folder}/compile_commands.json commands)
  string(REGEX MATCHALL "\"command\": \"[^\n]*" lines "${commands}")
  set(as_errors 0)
  foreach(line IN LISTS lines)
    if(line MATCHES " -Werror( |\")")
      math(EXPR as_errors "${as_errors} + 1")
    endif()
  endforeach()
  list(LENGTH lines all)
  set(${out_all} ${all} PARENT_SCOPE)
  set(${out_as_errors} ${as_errors} PARENT_SCOPE)
endfunction()

file(REMOVE_RECURSE ${WORK_DIR})
execute_process(COMMAND ${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${WORK_DIR} -G ${GENERATOR}
                        -DCMAKE_BUILD_TYPE=Release -DCMAKE_EXPORT_COMPILE_COMMANDS=ON
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "a plain Release configure failed:\n${output}")
endif()
count_commands(${WORK_DIR} all as_errors)
file(REMOVE_RECURSE ${WORK_DIR})
if(all EQUAL 0 OR NOT as_errors EQUAL 0)
  message(FATAL_ERROR "a plain Release build compiles ${as_errors} of its ${all} files with -Werror")
endif()

if(AS_ERRORS)
  count_commands(${BUILD_DIR} all as_errors)
  if(all EQUAL 0 OR NOT as_errors EQUAL all)
    message(FATAL_ERROR "this build asked for warnings as errors, but only ${as_errors} of its ${all} files "
                        "are compiled with -Werror")
  endif()
endif()
message(STATUS "a plain build keeps warnings as warnings; this build's ${all} files stop on one: ${AS_ERRORS}")
