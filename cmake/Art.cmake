# Renders every SVG under assets/art/svg to PNG at stage scale and at 2x for HiDPI
# windows, and writes the picture manifest (size and anchor of each picture) that the
# stage runtime reads. Picture names are the SVG paths below assets/art/svg without
# the extension, e.g. assets/art/svg/item/cosu1_lm1.svg -> "item/cosu1_lm1".
find_program(RSVG_CONVERT rsvg-convert REQUIRED)
find_package(Python3 REQUIRED COMPONENTS Interpreter)

set(ART_SRC_DIR ${CMAKE_SOURCE_DIR}/assets/art/svg)
set(ART_OUT_DIR ${CMAKE_BINARY_DIR}/assets/art)
file(GLOB_RECURSE ART_SVGS CONFIGURE_DEPENDS ${ART_SRC_DIR}/*.svg)

set(ART_PNGS)
foreach(svg IN LISTS ART_SVGS)
  file(RELATIVE_PATH rel ${ART_SRC_DIR} ${svg})
  string(REGEX REPLACE "\\.svg$" "" name ${rel})
  set(png1 ${ART_OUT_DIR}/${name}.png)
  set(png2 ${ART_OUT_DIR}/${name}@2x.png)
  get_filename_component(outdir ${png1} DIRECTORY)
  add_custom_command(
    OUTPUT ${png1} ${png2}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${outdir}
    COMMAND ${RSVG_CONVERT} -z 1 -o ${png1} ${svg}
    COMMAND ${RSVG_CONVERT} -z 2 -o ${png2} ${svg}
    DEPENDS ${svg}
    COMMENT "art ${name}"
    VERBATIM)
  list(APPEND ART_PNGS ${png1} ${png2})
endforeach()

add_custom_command(
  OUTPUT ${ART_OUT_DIR}/pictures.json
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tools/art/build_manifest.py ${ART_SRC_DIR} ${ART_OUT_DIR}/pictures.json ${ART_OUT_DIR}
  DEPENDS ${ART_SVGS} ${ART_PNGS} ${CMAKE_SOURCE_DIR}/tools/art/build_manifest.py
  COMMENT "art manifest"
  VERBATIM)

add_custom_target(pomrin_art ALL DEPENDS ${ART_PNGS} ${ART_OUT_DIR}/pictures.json)
