# The browser build (Emscripten): the same targets as the desktop build, with the
# libraries taken from the web library cache that platform/web/tools/build_libs.sh fills:
#   ${POMRIN_WEB_CACHE}/<name>-<version>/{include,lib}
# The desktop's system services are replaced by the browser's (platform/web/).
if(DEFINED ENV{POMRIN_WEB_CACHE})
  set(POMRIN_WEB_CACHE_DEFAULT $ENV{POMRIN_WEB_CACHE})
else()
  set(POMRIN_WEB_CACHE_DEFAULT $ENV{HOME}/.cache/pomrin2-web)
endif()
set(POMRIN_WEB_CACHE ${POMRIN_WEB_CACHE_DEFAULT} CACHE PATH "Built web libraries")

# web_lib(NAME FOLDER LIBS...): an interface target over a cached library's folder.
function(web_lib target folder)
  set(dir ${POMRIN_WEB_CACHE}/${folder})
  if(NOT EXISTS ${dir}/.done)
    message(FATAL_ERROR "${dir} is not built: run platform/web/tools/build_libs.sh (scripts/web.sh does)")
  endif()
  set(libs)
  foreach(l IN LISTS ARGN)
    list(APPEND libs ${dir}/lib/${l})
  endforeach()
  set(includes ${dir}/include)
  if(EXISTS ${dir}/include/SDL2)
    list(APPEND includes ${dir}/include/SDL2)
  endif()
  if(EXISTS ${dir}/include/freetype2)
    list(APPEND includes ${dir}/include/freetype2)
  endif()
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  set_target_properties(${target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${includes}"
                                             INTERFACE_LINK_LIBRARIES "${libs}")
endfunction()

web_lib(pomrin_web_sdl2 sdl2-2.26.5-gles-lazy libSDL2.a)
web_lib(pomrin_web_freetype freetype-2.12.1-cff-nofit libfreetype.a)
web_lib(pomrin_web_ttf sdl2_ttf-2.20.1 libSDL2_ttf.a)
web_lib(pomrin_web_image sdl2_image-2.6.3-webponly libSDL2_image.a)
web_lib(pomrin_web_webp libwebp-1.2.4 libwebpdecoder.a)
web_lib(pomrin_web_mixer sdl2_mixer-2.6.2-oggonly libSDL2_mixer.a)
add_library(PkgConfig::SDL2 INTERFACE IMPORTED GLOBAL)
target_link_libraries(PkgConfig::SDL2 INTERFACE pomrin_web_ttf pomrin_web_freetype pomrin_web_image pomrin_web_webp
                                                pomrin_web_mixer pomrin_web_sdl2)
web_lib(PkgConfig::SQLITE sqlite-3.40.1-lean libsqlite3.a)

# Header-only libraries: Debian's copies, through a folder that holds only them (the
# host's /usr/include must not be searched by the cross compiler).
set(POMRIN_WEB_HEADERS ${CMAKE_BINARY_DIR}/web-headers)
file(MAKE_DIRECTORY ${POMRIN_WEB_HEADERS})
if(NOT EXISTS ${POMRIN_WEB_HEADERS}/nlohmann)
  file(CREATE_LINK /usr/include/nlohmann ${POMRIN_WEB_HEADERS}/nlohmann SYMBOLIC)
endif()
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED GLOBAL)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${POMRIN_WEB_HEADERS})

set(POMRIN_SYSTEM_SOURCES platform/web/*.cpp)

# Small code: -Os costs the frame no measurable time (the figures in the README), and the
# program is most of the bytes before the first frame.
add_compile_options(-Os)
add_link_options(-Os)

# The game throws and catches exceptions (layout errors); the browser build keeps them, as
# WebAssembly's own exceptions (Chrome 95, Safari 15.2, Firefox 100 and later): a call that
# may throw stays a plain call, where Emscripten's JavaScript exceptions send each one through
# a JavaScript trampoline (invoke_*), which the program's start-up and frames paid for.
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions)

# Files the build's host tools read (the soundfont the sounds are rendered with) are the
# host's: find_file looks there too, not only in Emscripten's sysroot.
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE BOTH)
