# Configures and builds the Android host's native tree on this machine as Gradle would, with
# native_libraries.cmake building SDL2, its companions, FreeType, SQLite and pugixml from source:
# Debian's source packages of those libraries stand in for the pinned releases, unpacked into the
# folders fetchNativeSources fills. The desktop compiler stands in for the NDK's, the JDK's jni.h for
# the NDK's.
# Arguments: TREE (android/app/src/main/cpp), OUT (a build folder), JNI_INCLUDES ("|"-separated),
# DEBIAN_SOURCES (where scripts/setup.sh test downloads the source packages).
string(REPLACE "|" ";" includes "${JNI_INCLUDES}")
set(flags "")
foreach(dir IN LISTS includes)
  string(APPEND flags " -I${dir}")
endforeach()
set(sources ${OUT}/native-sources)

function(fail what)
  message(FATAL_ERROR "android_native_tree: ${what}")
endfunction()

# The newest <package>_*.orig.tar.* of Debian's sources.
function(newest package out)
  file(GLOB archives ${DEBIAN_SOURCES}/${package}_*.orig.tar.*)
  list(FILTER archives EXCLUDE REGEX "\\.asc$")
  if(NOT archives)
    fail("Debian's source package ${package} is not in ${DEBIAN_SOURCES}: run scripts/setup.sh test")
  endif()
  list(SORT archives COMPARE NATURAL)
  list(GET archives -1 archive)
  set(${out} ${archive} PARENT_SCOPE)
endfunction()

# Unpacks the package's newest sources without their top folder into ${sources}/<folder>, once.
function(unpack folder package)
  newest(${package} archive)
  set(into ${sources}/${folder})
  if(EXISTS ${into}.from)
    file(READ ${into}.from unpacked)
    if(unpacked STREQUAL archive)
      return()
    endif()
  endif()
  file(REMOVE_RECURSE ${into} ${OUT}/unpacking)
  file(MAKE_DIRECTORY ${OUT}/unpacking)
  execute_process(COMMAND ${CMAKE_COMMAND} -E tar xf ${archive} WORKING_DIRECTORY ${OUT}/unpacking
                  RESULT_VARIABLE unpacked_ok)
  file(GLOB top ${OUT}/unpacking/*)
  list(LENGTH top count)
  if(NOT unpacked_ok EQUAL 0 OR NOT count EQUAL 1)
    fail("${archive} does not unpack into one folder")
  endif()
  get_filename_component(parent ${into} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  file(RENAME ${top} ${into})
  file(REMOVE_RECURSE ${OUT}/unpacking)
  file(WRITE ${into}.from ${archive})
endfunction()

foreach(pair SDL2:libsdl2 SDL2_image:libsdl2-image SDL2_mixer:libsdl2-mixer SDL2_ttf:libsdl2-ttf
             SDL2_ttf/external/freetype:freetype pugixml:pugixml)
  string(REPLACE ":" ";" pair ${pair})
  unpack(${pair})
endforeach()
# The release Gradle fetches for SQLite is the amalgamation; Debian ships SQLite's whole tree, which
# makes it (and is then removed: most of it is SQLite's own tests).
newest(sqlite3 sqlite_archive)
set(made "")
if(EXISTS ${sources}/sqlite.from)
  file(READ ${sources}/sqlite.from made)
endif()
if(NOT made STREQUAL sqlite_archive)
  unpack(sqlite-tree sqlite3)
  set(sqlite_build ${OUT}/sqlite-build)
  file(REMOVE_RECURSE ${sqlite_build} ${sources}/sqlite)
  file(MAKE_DIRECTORY ${sqlite_build})
  execute_process(COMMAND ${sources}/sqlite-tree/configure WORKING_DIRECTORY ${sqlite_build}
                  OUTPUT_QUIET RESULT_VARIABLE configured)
  execute_process(COMMAND make sqlite3.c WORKING_DIRECTORY ${sqlite_build} OUTPUT_QUIET RESULT_VARIABLE made)
  if(NOT configured EQUAL 0 OR NOT made EQUAL 0)
    fail("SQLite's amalgamation could not be made from ${sources}/sqlite-tree (tcl and make installed?)")
  endif()
  file(COPY ${sqlite_build}/sqlite3.c ${sqlite_build}/sqlite3.h DESTINATION ${sources}/sqlite)
  file(REMOVE_RECURSE ${sqlite_build} ${sources}/sqlite-tree ${sources}/sqlite-tree.from)
  file(WRITE ${sources}/sqlite.from ${sqlite_archive})
endif()

# Android Studio configures the tree before any Gradle task has run: with nothing fetched, the
# configure stops and says what to run.
execute_process(COMMAND ${CMAKE_COMMAND} -S ${TREE} -B ${OUT}/unfetched -G Ninja
                        -DQUILLORA_NATIVE_SOURCES=${OUT}/unfetched/nothing
                RESULT_VARIABLE configured OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(configured EQUAL 0 OR NOT err MATCHES "gradle[ \t\r\n]+:app:fetchNativeSources")
  fail("with no sources fetched the tree must stop and name gradle :app:fetchNativeSources:\n${err}")
endif()

execute_process(COMMAND ${CMAKE_COMMAND} -S ${TREE} -B ${OUT}/build -G Ninja "-DCMAKE_CXX_FLAGS=${flags}"
                        -DQUILLORA_NATIVE_SOURCES=${sources} -DCMAKE_EXPORT_COMPILE_COMMANDS=ON
                RESULT_VARIABLE configured OUTPUT_QUIET)
if(NOT configured EQUAL 0)
  fail("the Android native tree does not configure with the libraries' sources")
endif()

# A newer compiler's new warning must not stop a user's build: nothing of the tree, the game and engine
# inside it or the libraries it is built from is compiled with -Werror.
file(READ ${OUT}/build/compile_commands.json commands)
string(JSON count LENGTH ${commands})
math(EXPR last "${count} - 1")
foreach(i RANGE ${last})
  string(JSON command GET ${commands} ${i} command)
  if(command MATCHES "-Werror")
    string(JSON file GET ${commands} ${i} file)
    fail("${file} is compiled with -Werror")
  endif()
endforeach()

# What Gradle builds is SDL2 and libquillora.so. Here: SDL2, each library native_libraries.cmake adds,
# with the options it sets, and what of libquillora.so includes their headers (the engine's SDL
# backend, the phone's entry); the game itself is built and tested by the project's own tree.
execute_process(COMMAND ${CMAKE_COMMAND} --build ${OUT}/build --parallel 4 --target SDL2 SDL2_image SDL2_mixer
                        SDL2_ttf sqlite3 pugixml-static engine_sdl CMakeFiles/quillora_native.dir/sdl_main.cpp.o
                        CMakeFiles/quillora_native.dir/phone_game.cpp.o
                RESULT_VARIABLE built)
if(NOT built EQUAL 0)
  fail("the libraries and the phone's entry do not build from the libraries' sources")
endif()
