# The line breaker's library: ICU's common library (line break iterator) on every build.
# Desktop and headless link the system's libicu (Debian's libicu-dev 72.1); the WebAssembly
# build links ICU 72.1 built from Debian's source by scripts/web_icu.sh, with its data cut
# down to the line-breaking rules and compiled into libicudata.a.
if(EMSCRIPTEN)
  if(POMRIN_WEB_CACHE)
    set(_pomrin_web_cache "${POMRIN_WEB_CACHE}")
  elseif(DEFINED ENV{POMRIN_WEB_CACHE})
    set(_pomrin_web_cache "$ENV{POMRIN_WEB_CACHE}")
  else()
    set(_pomrin_web_cache "$ENV{HOME}/.cache/pomrin2-web")
  endif()
  # A build folder configured before the lean build keeps an older folder in its cache:
  # moved on to the current one (a folder given on purpose stays).
  if(NOT POMRIN_WEB_ICU_DIR OR POMRIN_WEB_ICU_DIR STREQUAL "${_pomrin_web_cache}/icu-72.1"
     OR POMRIN_WEB_ICU_DIR STREQUAL "${_pomrin_web_cache}/icu-72.1-lean")
    set(POMRIN_WEB_ICU_DIR "${_pomrin_web_cache}/icu-72.1-lean-cj" CACHE PATH
        "ICU 72.1 built for WebAssembly by scripts/web_icu.sh" FORCE)
  endif()
  if(NOT EXISTS "${POMRIN_WEB_ICU_DIR}/.done")
    message(FATAL_ERROR "ICU for WebAssembly is missing in ${POMRIN_WEB_ICU_DIR}: run scripts/web_icu.sh")
  endif()
  add_library(pomrin_icu INTERFACE)
  target_include_directories(pomrin_icu SYSTEM INTERFACE "${POMRIN_WEB_ICU_DIR}/include")
  target_compile_definitions(pomrin_icu INTERFACE U_STATIC_IMPLEMENTATION)
  target_link_libraries(pomrin_icu INTERFACE "${POMRIN_WEB_ICU_DIR}/lib/libicuuc.a"
                                             "${POMRIN_WEB_ICU_DIR}/lib/libicudata.a")
else()
  pkg_check_modules(ICU REQUIRED IMPORTED_TARGET icu-uc>=72)
  add_library(pomrin_icu INTERFACE)
  target_link_libraries(pomrin_icu INTERFACE PkgConfig::ICU)
endif()

# Unicode's own line-breaking conformance cases (Debian's unicode-data), run by the tests.
set(POMRIN_LINE_BREAK_TEST_FILE "/usr/share/unicode/auxiliary/LineBreakTest.txt" CACHE FILEPATH
    "Unicode's LineBreakTest.txt, for the line breaker's conformance test")
