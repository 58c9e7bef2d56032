# The web build's libraries, built with emscripten from Debian's source packages (scripts/setup.sh web
# unpacks them into build/web-sources) into this build tree, once: a stamp per library says it is
# done, so later configures and builds take no time for them. Emscripten's own ports would download
# and are not used.
set(QUILLORA_WEB_SOURCES ${PROJECT_SOURCE_DIR}/build/web-sources CACHE PATH
    "The unpacked Debian source packages (scripts/setup.sh web)")
set(deps ${CMAKE_BINARY_DIR}/deps)
# Emscripten's optimiser needs Debian's acorn, which a Node installed from elsewhere does not look for.
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)
set(prefix ${deps}/install)
cmake_host_system_information(RESULT jobs QUERY NUMBER_OF_LOGICAL_CORES)
# A shared machine is not taken over whole.
if(jobs GREATER 8)
  set(jobs 8)
endif()
foreach(name libsdl2 libsdl2-image libsdl2-mixer libsdl2-ttf freetype sqlite3 zlib pugixml)
  if(NOT EXISTS ${QUILLORA_WEB_SOURCES}/${name}.unpacked)
    message(FATAL_ERROR "The web build needs Debian's source package ${name} in ${QUILLORA_WEB_SOURCES}: "
                        "run scripts/setup.sh web")
  endif()
endforeach()

function(quillora_web_run what)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE failed OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(failed)
    message(FATAL_ERROR "Building ${what} for the web failed:\n${out}")
  endif()
endfunction()

# One CMake library: configured with emscripten's toolchain, built, installed into the prefix.
function(quillora_web_cmake_library name)
  set(stamp ${deps}/${name}.built)
  if(EXISTS ${stamp})
    return()
  endif()
  message(STATUS "Building ${name} for the web (once)")
  set(build ${deps}/build-${name})
  quillora_web_run(${name} ${CMAKE_COMMAND} -S ${QUILLORA_WEB_SOURCES}/${name} -B ${build} -G Ninja
    -DCMAKE_TOOLCHAIN_FILE=${CMAKE_TOOLCHAIN_FILE} -DCMAKE_BUILD_TYPE=Release
    -DCMAKE_FIND_ROOT_PATH=${prefix} -DCMAKE_PREFIX_PATH=${prefix} -DCMAKE_INSTALL_PREFIX=${prefix}
    -DBUILD_SHARED_LIBS=OFF ${ARGN})
  quillora_web_run(${name} ${CMAKE_COMMAND} --build ${build} -j ${jobs})
  quillora_web_run(${name} ${CMAKE_COMMAND} --install ${build})
  file(TOUCH ${stamp})
endfunction()

quillora_web_cmake_library(libsdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF)
# zlib: its CMake file fails in Debian's tree, so its C files are compiled here, into the prefix where
# FreeType finds it (FreeType's own copy would clash with it in one program).
if(NOT EXISTS ${deps}/zlib.built)
  message(STATUS "Building zlib for the web (once)")
  set(zlib ${QUILLORA_WEB_SOURCES}/zlib)
  set(objects)
  file(MAKE_DIRECTORY ${deps}/zlib ${prefix}/lib ${prefix}/include)
  foreach(part adler32 crc32 deflate infback inffast inflate inftrees trees zutil compress uncompr)
    quillora_web_run(zlib ${CMAKE_C_COMPILER} -O2 -c ${zlib}/${part}.c -o ${deps}/zlib/${part}.o)
    list(APPEND objects ${deps}/zlib/${part}.o)
  endforeach()
  quillora_web_run(zlib ${CMAKE_AR} rcs ${prefix}/lib/libz.a ${objects})
  file(COPY ${zlib}/zlib.h ${zlib}/zconf.h DESTINATION ${prefix}/include)
  file(TOUCH ${deps}/zlib.built)
endif()
add_library(ZLIB::ZLIB STATIC IMPORTED GLOBAL)
set_target_properties(ZLIB::ZLIB PROPERTIES IMPORTED_LOCATION ${prefix}/lib/libz.a
  INTERFACE_INCLUDE_DIRECTORIES ${prefix}/include)

quillora_web_cmake_library(freetype -DFT_REQUIRE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON
  -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON)
# PNG through the stb_image inside SDL2_image.
quillora_web_cmake_library(libsdl2-image -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_VENDORED=OFF
  -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF
  -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF)
# MP3 through the dr_mp3 inside SDL2_mixer.
quillora_web_cmake_library(libsdl2-mixer -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_DEPS_SHARED=OFF
  -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF
  -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_MP3=ON -DSDL2MIXER_MP3_DRMP3=ON
  -DSDL2MIXER_MP3_MPG123=OFF)
quillora_web_cmake_library(libsdl2-ttf -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF)

# SQLite's source package is the full tree: its amalgamation is made by the native tools first.
set(sqlite ${deps}/sqlite)
if(NOT EXISTS ${deps}/sqlite3.built)
  message(STATUS "Building sqlite3 for the web (once)")
  file(MAKE_DIRECTORY ${sqlite})
  quillora_web_run(sqlite3 ${CMAKE_COMMAND} -E env CC=cc sh ${QUILLORA_WEB_SOURCES}/sqlite3/configure
    WORKING_DIRECTORY ${sqlite})
  quillora_web_run(sqlite3 make -C ${sqlite} sqlite3.c)
  file(TOUCH ${deps}/sqlite3.built)
endif()
add_library(sqlite3 STATIC ${sqlite}/sqlite3.c)
target_include_directories(sqlite3 SYSTEM PUBLIC ${sqlite})
# One thread, no extensions loaded from files: a web page has neither.
target_compile_definitions(sqlite3 PRIVATE SQLITE_THREADSAFE=0 SQLITE_OMIT_LOAD_EXTENSION)
target_compile_options(sqlite3 PRIVATE -O2)
add_library(SQLite::SQLite3 ALIAS sqlite3)

add_library(pugixml_web STATIC ${QUILLORA_WEB_SOURCES}/pugixml/src/pugixml.cpp)
target_include_directories(pugixml_web SYSTEM PUBLIC ${QUILLORA_WEB_SOURCES}/pugixml/src)
target_compile_options(pugixml_web PRIVATE -O2)
add_library(pugixml::pugixml ALIAS pugixml_web)

# The installed static libraries as targets named as the system's packages name theirs.
foreach(lib SDL2 SDL2_image SDL2_mixer SDL2_ttf)
  add_library(${lib}::${lib} STATIC IMPORTED GLOBAL)
  set_target_properties(${lib}::${lib} PROPERTIES IMPORTED_LOCATION ${prefix}/lib/lib${lib}.a
    INTERFACE_INCLUDE_DIRECTORIES ${prefix}/include)
endforeach()
add_library(quillora_freetype STATIC IMPORTED GLOBAL)
set_target_properties(quillora_freetype PROPERTIES IMPORTED_LOCATION ${prefix}/lib/libfreetype.a
  INTERFACE_LINK_LIBRARIES ZLIB::ZLIB)
set_property(TARGET SDL2_ttf::SDL2_ttf PROPERTY INTERFACE_LINK_LIBRARIES quillora_freetype SDL2::SDL2)
set_property(TARGET SDL2_image::SDL2_image PROPERTY INTERFACE_LINK_LIBRARIES SDL2::SDL2)
set_property(TARGET SDL2_mixer::SDL2_mixer PROPERTY INTERFACE_LINK_LIBRARIES SDL2::SDL2)
