# Configures the Android host's native tree on this machine and compiles its JNI sources against the
# JDK's jni.h, so a tree that Gradle could no longer configure or compile fails here first.
# Arguments: TREE (android/app/src/main/cpp), OUT (a build folder), JNI_INCLUDES ("|"-separated).
string(REPLACE "|" ";" includes "${JNI_INCLUDES}")
set(flags "")
foreach(dir IN LISTS includes)
  string(APPEND flags " -I${dir}")
endforeach()

execute_process(COMMAND ${CMAKE_COMMAND} -S ${TREE} -B ${OUT} -G Ninja "-DCMAKE_CXX_FLAGS=${flags}"
                RESULT_VARIABLE configured)
if(NOT configured EQUAL 0)
  message(FATAL_ERROR "the Android native tree does not configure")
endif()

# The library's own sources; the game and engine inside it are built and tested by the main tree.
execute_process(COMMAND ${CMAKE_COMMAND} --build ${OUT} --target
                        CMakeFiles/quillora_native.dir/sdl_main.cpp.o
                        CMakeFiles/quillora_native.dir/phone_game.cpp.o
                RESULT_VARIABLE compiled)
if(NOT compiled EQUAL 0)
  message(FATAL_ERROR "the phone's entry does not compile")
endif()
