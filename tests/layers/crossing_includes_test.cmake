# Builds a small tree of allowed and forbidden includes, runs the layer check on it and expects it to
# name every forbidden one and none of the allowed.
#   cmake -DCHECK=<check_layers.cmake> -DWORK_DIR=<scratch folder> -P crossing_includes_test.cmake

file(REMOVE_RECURSE ${WORK_DIR})

function(source path text)
  file(WRITE ${WORK_DIR}/${path} "${text}\n")
endfunction()

function(run_check out_result out_output)
  execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${WORK_DIR} -P ${CHECK}
                  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  set(${out_result} ${result} PARENT_SCOPE)
  set(${out_output} "${output}" PARENT_SCOPE)
endfunction()

# Allowed: the engine's own headers everywhere (quoted or in angle brackets), each engine folder on
# the floors below it and the node tree on its contracts, the NDK's headers, SDL under
# engine/platform/sdl, backends in desktop, the activities from the screens and game/app from them.
source(engine/core/node.h "#include <vector>\n#include \"engine/core/geometry.h\"")
source(engine/core/sprite.cpp "#include \"engine/gfx/renderer.h\"\n#include <engine/actions/action.h>")
source(engine/gfx/renderer.h "#include \"engine/core/geometry.h\"\n#include \"engine/gfx/texture.h\"")
source(engine/fx/particles.cpp "#include \"engine/core/node_host.h\"\n#include \"engine/gfx/texture_cache.h\"")
source(engine/stage/stage.cpp "#include \"engine/fx/particles.h\"\n#include \"engine/platform/host_calls.h\"")
source(engine/platform/sdl/events.cpp "#include \"engine/stage/stage.h\"\n#include \"engine/platform/host_calls.h\"")
source(engine/core/log.cpp "#include <android/log.h>")
source(engine/platform/sdl/window.cpp "#include <SDL2/SDL.h>\n#include \"SDL_image.h\"")
source(game/screens/menu.cpp "#include \"engine/core/node.h\"\n#include <engine/platform/host_calls.h>")
source(game/screens/hub.h "#include \"game/activities/spa/spa.h\"")
source(game/activities/spa/spa.h "#include \"game/app/hub.h\"\n#include \"game/activities/common/panel.h\"")
source(desktop/main.cpp "#include \"engine/platform/sdl/window.h\"\n#include \"game/app/start_hook.h\"")
run_check(result output)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "a tree that keeps its layers was refused:\n${output}")
endif()

set(forbidden
  "engine/core/scene.cpp:2" "#include \"game/app/game_state.h\""
  "engine/stage/stage.h:2" "  #  include \"desktop/options.h\""
  "engine/gfx/renderer.cpp:2" "#include <SDL2/SDL_render.h>"
  "game/screens/hub.cpp:2" "#include \"engine/platform/sdl/sdl_audio.h\""
  "game/app/app.cpp:2" "#include \"engine/platform/headless/headless_clock.h\""
  "game/app/launch.cpp:2" "#include \"desktop/options.h\""
  "game/app/sound.cpp:2" "#include \"SDL_mixer.h\""
  "desktop/window.cpp:2" "#include <SDL.h>"
  "engine/core/action.cpp:2" "#include <game/app/game_state.h>"
  "engine/audio/audio.h:2" "#include <android/app/src/main/cpp/phone_game.h>"
  "game/screens/spa.cpp:2" "#include <engine/platform/jni/jni_host.h>"
  "game/app/start.cpp:2" "#include <desktop/session.h>"
  "engine/core/menu.cpp:2" "#include \"engine/stage/stage.h\""
  "engine/core/label.cpp:2" "#include <engine/gfx/texture_cache.h>"
  "engine/gfx/texture_lookup.cpp:2" "#include \"engine/stage/stage.h\""
  "engine/gfx/texture.h:2" "#include \"engine/gfx/image_file.h\""
  "engine/gfx/texture_cache.cpp:2" "#include \"engine/input/event_dispatcher.h\""
  "engine/fx/particle_system.cpp:2" "#include \"engine/stage/stage.h\""
  "engine/actions/animate.cpp:2" "#include \"engine/fx/particle_system.h\""
  "engine/stage/dump.cpp:2" "#include \"engine/platform/headless/headless_textures.h\""
  "engine/platform/recording_host.cpp:2" "#include \"engine/stage/stage.h\""
  "engine/platform/jni/jni_host.cpp:2" "#include \"engine/platform/sdl/sdl_files.h\""
  "engine/loose.cpp:2" "#include \"engine/core/node.h\""
  "game/activities/spa/spa_touch.cpp:2" "#include \"game/screens/level_screen.h\""
  "game/activities/common/panel.cpp:2" "#include <game/screens/settings_panel.h>")
set(expected)
list(LENGTH forbidden count)
math(EXPR last "${count} - 1")
foreach(i RANGE 0 ${last} 2)
  math(EXPR j "${i} + 1")
  list(GET forbidden ${i} where)
  list(GET forbidden ${j} line)
  string(REGEX REPLACE ":[0-9]+$" "" path ${where})
  source(${path} "#pragma once\n${line}")
  list(APPEND expected ${where})
endforeach()
run_check(result output)
if(result EQUAL 0)
  message(FATAL_ERROR "crossing includes were let through:\n${output}")
endif()
foreach(where ${expected})
  string(FIND "${output}" "${where}:" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${where} was not named:\n${output}")
  endif()
endforeach()
foreach(allowed engine/core/node.h engine/core/sprite.cpp engine/gfx/renderer.h engine/fx/particles.cpp engine/stage/stage.cpp
                engine/platform/sdl/events.cpp engine/core/log.cpp engine/platform/sdl/window.cpp game/screens/menu.cpp
                game/screens/hub.h game/activities/spa/spa.h desktop/main.cpp)
  string(FIND "${output}" "${allowed}:" at)
  if(NOT at EQUAL -1)
    message(FATAL_ERROR "${allowed} was refused:\n${output}")
  endif()
endforeach()
list(LENGTH expected named)
message(STATUS "the layer check names each of the ${named} crossing includes and nothing else")
