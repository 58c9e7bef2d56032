# The house's layers, checked on every include line of the shipped code:
#  - the engine includes nothing of the game, the desktop program, the Android host or the web page;
#  - the game includes nothing of the desktop program or the web page and no engine backend (sdl,
#    headless, jni): it talks to the engine through its public headers only;
#  - SDL's headers are included under engine/platform/sdl only.
# Tests and benchmarks wire the backends and draw SDL references, so they are not checked.
#
#   cmake -DSOURCE_DIR=<repository> [-DQUIET=ON] -P check_layers.cmake
# Prints one line per broken rule (file:line: what) and fails when there is any; QUIET keeps a pass
# silent (the build runs it so).

if(NOT SOURCE_DIR)
  message(FATAL_ERROR "check_layers: give -DSOURCE_DIR=<repository folder>")
endif()

set(sdl_header "^[ \t]*#[ \t]*include[ \t]*[<\"](SDL2/)?SDL[A-Za-z0-9_]*\\.h[>\"]")
set(broken 0)

# Reports the include lines of the files under <folder> that match <pattern>.
function(forbid folder pattern why)
  file(GLOB_RECURSE files ${SOURCE_DIR}/${folder}/*.h ${SOURCE_DIR}/${folder}/*.cpp)
  foreach(file ${files})
    file(RELATIVE_PATH shown ${SOURCE_DIR} ${file})
    if(shown MATCHES "^engine/platform/sdl/" AND why MATCHES "SDL")
      continue()
    endif()
    file(STRINGS ${file} lines)
    set(number 0)
    foreach(line IN LISTS lines)
      math(EXPR number "${number} + 1")
      if(line MATCHES "${pattern}")
        string(STRIP "${line}" line)
        message(STATUS "${shown}:${number}: ${why}: ${line}")
        math(EXPR broken_here "${broken} + 1")
        set(broken ${broken_here} PARENT_SCOPE)
        set(broken ${broken_here})
      endif()
    endforeach()
  endforeach()
endfunction()

# Quoted or in angle brackets: the compiler finds either through the same include folders. The
# Android host's code is under android/app; <android/log.h> and its kind are the NDK's own headers.
forbid(engine "^[ \t]*#[ \t]*include[ \t]*[<\"](game/|desktop/|android/app/|web/)" "the engine knows nothing of the game or its hosts")
forbid(game "^[ \t]*#[ \t]*include[ \t]*[<\"](desktop/|web/|engine/platform/(sdl|headless|jni)/)"
       "the game reaches the engine through its public headers only")
foreach(folder engine game desktop android web)
  forbid(${folder} "${sdl_header}" "SDL headers belong under engine/platform/sdl")
endforeach()

if(broken GREATER 0)
  message(FATAL_ERROR "check_layers: ${broken} include(s) cross the layers (see above)")
endif()
if(NOT QUIET)
  message(STATUS "check_layers: engine, game, desktop and host keep their layers")
endif()
