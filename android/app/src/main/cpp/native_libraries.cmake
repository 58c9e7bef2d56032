# SDL2, SDL2_image, SDL2_mixer, SDL2_ttf (with FreeType), SQLite and pugixml for the phone, built from
# the source releases that Gradle fetched and checked against android/native-sources.properties.
# SDL2 is a shared library of its own (SDL's activity loads libSDL2.so before libquillora.so); the
# rest is linked statically into libquillora.so.
set(src ${QUILLORA_NATIVE_SOURCES})

set(SDL_SHARED ON CACHE BOOL "" FORCE)
set(SDL_STATIC OFF CACHE BOOL "" FORCE)
set(SDL_TEST OFF CACHE BOOL "" FORCE)
add_subdirectory(${src}/SDL2 sdl2 EXCLUDE_FROM_ALL)

set(BUILD_SHARED_LIBS OFF CACHE BOOL "" FORCE)
# Images: PNG only, decoded by the stb code inside SDL2_image.
set(SDL2IMAGE_SAMPLES OFF CACHE BOOL "" FORCE)
set(SDL2IMAGE_VENDORED OFF CACHE BOOL "" FORCE)
set(SDL2IMAGE_BACKEND_STB ON CACHE BOOL "" FORCE)
foreach(format AVIF BMP GIF JPG JXL LBM PCX PNM QOI SVG TGA TIF WEBP XCF XPM XV)
  set(SDL2IMAGE_${format} OFF CACHE BOOL "" FORCE)
endforeach()
set(SDL2IMAGE_PNG ON CACHE BOOL "" FORCE)
add_subdirectory(${src}/SDL2_image sdl2_image EXCLUDE_FROM_ALL)

# Sound: the game's music and effects are MP3, decoded by the code inside SDL2_mixer.
set(SDL2MIXER_SAMPLES OFF CACHE BOOL "" FORCE)
set(SDL2MIXER_VENDORED OFF CACHE BOOL "" FORCE)
foreach(format CMD FLAC GME MIDI MOD OPUS VORBIS WAVPACK)
  set(SDL2MIXER_${format} OFF CACHE BOOL "" FORCE)
endforeach()
set(SDL2MIXER_WAVE ON CACHE BOOL "" FORCE)
set(SDL2MIXER_MP3 ON CACHE BOOL "" FORCE)
set(SDL2MIXER_MP3_MINIMP3 ON CACHE BOOL "" FORCE)
set(SDL2MIXER_MP3_MPG123 OFF CACHE BOOL "" FORCE)
add_subdirectory(${src}/SDL2_mixer sdl2_mixer EXCLUDE_FROM_ALL)

# Text: FreeType from SDL2_ttf's external/freetype (Gradle puts the pinned FreeType release there).
set(SDL2TTF_SAMPLES OFF CACHE BOOL "" FORCE)
set(SDL2TTF_VENDORED ON CACHE BOOL "" FORCE)
set(SDL2TTF_HARFBUZZ OFF CACHE BOOL "" FORCE)
add_subdirectory(${src}/SDL2_ttf sdl2_ttf EXCLUDE_FROM_ALL)

# The engine includes SDL's headers as <SDL2/...>, as Debian installs them; a source tree has them
# flat, so they are copied under an SDL2 folder.
set(sdl_headers ${CMAKE_BINARY_DIR}/sdl-headers)
file(GLOB headers ${src}/SDL2/include/*.h ${src}/SDL2_image/include/*.h ${src}/SDL2_mixer/include/*.h
     ${src}/SDL2_ttf/*.h ${src}/SDL2_ttf/include/*.h)
file(COPY ${headers} DESTINATION ${sdl_headers}/SDL2)
foreach(lib SDL2 SDL2_image SDL2_mixer SDL2_ttf)
  if(NOT TARGET ${lib}::${lib})
    add_library(${lib}::${lib} ALIAS ${lib})
  endif()
  target_include_directories(${lib} INTERFACE $<BUILD_INTERFACE:${sdl_headers}>)
endforeach()

# SQLite: the amalgamation.
add_library(sqlite3 STATIC ${src}/sqlite/sqlite3.c)
target_include_directories(sqlite3 PUBLIC ${src}/sqlite)
target_compile_definitions(sqlite3 PRIVATE SQLITE_THREADSAFE=1 SQLITE_OMIT_LOAD_EXTENSION)
add_library(SQLite::SQLite3 ALIAS sqlite3)

set(PUGIXML_BUILD_TESTS OFF CACHE BOOL "" FORCE)
add_subdirectory(${src}/pugixml pugixml EXCLUDE_FROM_ALL)
if(NOT TARGET pugixml::pugixml)
  add_library(pugixml::pugixml ALIAS pugixml-static)
endif()
