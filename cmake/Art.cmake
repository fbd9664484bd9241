# Renders every SVG under assets/art/svg to PNG at stage scale and at 2x for HiDPI
# windows (and at 4x the pictures assets/art/zoomed.txt names, in the desktop build), and writes the picture manifest (size and anchor of each picture) that the
# stage runtime reads. Picture names are the SVG paths below assets/art/svg without
# the extension, e.g. assets/art/svg/item/cosu1_lm1.svg -> "item/cosu1_lm1".
find_program(RSVG_CONVERT rsvg-convert REQUIRED)
find_package(Python3 REQUIRED COMPONENTS Interpreter)

set(ART_SRC_DIR ${CMAKE_SOURCE_DIR}/assets/art/svg)
set(ART_OUT_DIR ${CMAKE_BINARY_DIR}/assets/art)
file(GLOB_RECURSE ART_SVGS CONFIGURE_DEPENDS ${ART_SRC_DIR}/*.svg)

# The pictures drawn zoomed, as one regular expression from the list's name patterns.
set(ART_ZOOMED_LIST ${CMAKE_SOURCE_DIR}/assets/art/zoomed.txt)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${ART_ZOOMED_LIST})
file(STRINGS ${ART_ZOOMED_LIST} art_zoomed_lines REGEX "^[^#]")
set(ART_ZOOMED_RE)
foreach(pattern IN LISTS art_zoomed_lines)
  string(STRIP "${pattern}" pattern)
  if(NOT pattern MATCHES "^[A-Za-z0-9_/*]+$")
    message(FATAL_ERROR "${ART_ZOOMED_LIST}: '${pattern}' is not a picture name pattern")
  endif()
  string(REPLACE "*" "[^/]*" re "${pattern}")
  list(APPEND ART_ZOOMED_RE "^${re}$")
endforeach()
list(JOIN ART_ZOOMED_RE "|" ART_ZOOMED_RE)

set(ART_PNGS)
foreach(svg IN LISTS ART_SVGS)
  file(RELATIVE_PATH rel ${ART_SRC_DIR} ${svg})
  string(REGEX REPLACE "\\.svg$" "" name ${rel})
  set(png1 ${ART_OUT_DIR}/${name}.png)
  set(png2 ${ART_OUT_DIR}/${name}@2x.png)
  set(outputs ${png1} ${png2})
  set(zoomed)
  if(NOT EMSCRIPTEN AND name MATCHES "${ART_ZOOMED_RE}")
    set(png4 ${ART_OUT_DIR}/${name}@4x.png)
    list(APPEND outputs ${png4})
    set(zoomed COMMAND ${RSVG_CONVERT} -z 4 -o ${png4} ${svg})
  endif()
  get_filename_component(outdir ${png1} DIRECTORY)
  add_custom_command(
    OUTPUT ${outputs}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${outdir}
    COMMAND ${RSVG_CONVERT} -z 1 -o ${png1} ${svg}
    COMMAND ${RSVG_CONVERT} -z 2 -o ${png2} ${svg}
    ${zoomed}
    DEPENDS ${svg}
    COMMENT "art ${name}"
    VERBATIM)
  list(APPEND ART_PNGS ${outputs})
endforeach()

add_custom_command(
  OUTPUT ${ART_OUT_DIR}/pictures.json
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tools/art/build_manifest.py ${ART_SRC_DIR} ${ART_OUT_DIR}/pictures.json ${ART_OUT_DIR}
  DEPENDS ${ART_SVGS} ${ART_PNGS} ${CMAKE_SOURCE_DIR}/tools/art/build_manifest.py
  COMMENT "art manifest"
  VERBATIM)

add_custom_target(pomrin_art ALL DEPENDS ${ART_PNGS} ${ART_OUT_DIR}/pictures.json)
