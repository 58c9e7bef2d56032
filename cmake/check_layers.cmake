# The house's layers, checked on every include line of the shipped code:
#  - the engine includes nothing of the game, the desktop program, the Android host or the web page;
#  - the game includes nothing of the desktop program or the web page and no engine backend (sdl,
#    headless, jni): it talks to the engine through its public headers only;
#  - the activities include nothing of the game's screens: the hub's screens open them, and they go
#    back to the hub and show their settings panel through game/app;
#  - SDL's headers are included under engine/platform/sdl only;
#  - inside the engine each folder includes only its own files and those of the floors below it
#    (engine_floors below); the node tree includes of the floor above it only the contracts it is
#    written against (node_contracts), which stand on core alone.
# Tests and benchmarks wire the backends and draw SDL references, so they are not checked.
#
#   cmake -DSOURCE_DIR=<repository> [-DQUIET=ON] -P check_layers.cmake
# Prints one line per broken rule (file:line: what) and fails when there is any; QUIET keeps a pass
# silent (the build runs it so).

cmake_policy(SET CMP0057 NEW)  # if(... IN_LIST ...)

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
forbid(game/activities "^[ \t]*#[ \t]*include[ \t]*[<\"]game/screens/"
       "the activities reach the hub and the settings panel through game/app")
foreach(folder engine game desktop android web)
  forbid(${folder} "${sdl_header}" "SDL headers belong under engine/platform/sdl")
endforeach()

# The engine's floors, from the ground up. platform is the backend interface (host calls, the
# recording host); its backends stand on everything.
set(engine_floors "core" "actions audio gfx input storage platform" "fx" "stage"
                  "platform/sdl platform/headless platform/jni")
# What a node runs, hears and draws with.
set(node_contracts actions/action.h input/keycode.h input/touch_listener.h gfx/renderer.h gfx/texture.h
                   gfx/texture_lookup.h)
set(engine_include "^[ \t]*#[ \t]*include[ \t]*[<\"]engine/([^\">]+)[\">]")

# The folder of an engine path (below engine/) and its floor: a backend is platform/<name>.
function(engine_room path out_folder out_floor)
  if(path MATCHES "^(platform/(sdl|headless|jni))/")
    set(folder ${CMAKE_MATCH_1})
  elseif(path MATCHES "^([^/]+)/")
    set(folder ${CMAKE_MATCH_1})
  else()
    set(folder "")
  endif()
  set(floor -1)
  set(index 0)
  foreach(names IN LISTS engine_floors)
    string(REPLACE " " ";" names "${names}")
    if(folder IN_LIST names)
      set(floor ${index})
    endif()
    math(EXPR index "${index} + 1")
  endforeach()
  set(${out_folder} "${folder}" PARENT_SCOPE)
  set(${out_floor} ${floor} PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE engine_files ${SOURCE_DIR}/engine/*.h ${SOURCE_DIR}/engine/*.cpp)
foreach(file ${engine_files})
  file(RELATIVE_PATH inside ${SOURCE_DIR}/engine ${file})
  engine_room(${inside} folder floor)
  file(STRINGS ${file} lines)
  set(number 0)
  foreach(line IN LISTS lines)
    math(EXPR number "${number} + 1")
    if(NOT line MATCHES "${engine_include}")
      continue()
    endif()
    set(target ${CMAKE_MATCH_1})
    engine_room(${target} target_folder target_floor)
    if(inside IN_LIST node_contracts AND NOT target_folder STREQUAL "core" AND NOT target IN_LIST node_contracts)
      set(why "the node tree's contracts stand on core alone")
    elseif(target_folder STREQUAL folder OR (folder STREQUAL "core" AND target IN_LIST node_contracts))
      continue()
    elseif(floor EQUAL -1 OR target_floor EQUAL -1)
      set(why "every engine file belongs to a folder of the engine's floors")
    elseif(target_floor LESS floor)
      continue()
    elseif(target_floor EQUAL floor)
      set(why "engine/${folder} and engine/${target_folder} stand side by side on one floor")
    else()
      set(why "engine/${folder} stands below engine/${target_folder}")
    endif()
    string(STRIP "${line}" line)
    message(STATUS "engine/${inside}:${number}: ${why}: ${line}")
    math(EXPR broken "${broken} + 1")
  endforeach()
endforeach()

if(broken GREATER 0)
  message(FATAL_ERROR "check_layers: ${broken} include(s) cross the layers (see above)")
endif()
if(NOT QUIET)
  message(STATUS "check_layers: engine, game, activities, desktop and host keep their layers, the engine its floors")
endif()
