# Renders the music and effect sounds from their sources in assets/sound/ (tools/sound/):
# bgm1.mp3 and bgm2.mp3 for the two music players, <effect>.ogg for the effects, all at
# 44.1 kHz stereo, mastered to one loudness. Each file is rebuilt only when its score, the
# sound tools or the soundfont change (and the tools skip the work when the inputs' digest
# is unchanged). The test sound_mastering checks the built files, sound_score_format the
# score reader.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
find_program(FFMPEG ffmpeg REQUIRED)
find_program(FLUIDSYNTH fluidsynth REQUIRED)
# The full MuseScore General soundfont (Debian's musescore-general-soundfont): docs/sound.md
# gives the measurements it was chosen by.
find_file(POMRIN_GM_SOUNDFONT NAMES MuseScore_General_Full.sf3
  PATHS /usr/share/sounds/sf3 NO_DEFAULT_PATH
  DOC "General MIDI soundfont the music and effects are rendered with")
if(NOT POMRIN_GM_SOUNDFONT)
  message(FATAL_ERROR "No General MIDI soundfont: install musescore-general-soundfont (scripts/deps.sh)")
endif()

set(SOUND_SRC_DIR ${CMAKE_SOURCE_DIR}/assets/sound)
set(SOUND_TOOLS ${CMAKE_SOURCE_DIR}/tools/sound)
set(SOUND_WORK_DIR ${CMAKE_BINARY_DIR}/assets/sound-work)
set(SOUND_OUT_DIR ${CMAKE_BINARY_DIR}/assets/sound)
set(SOUND_COMMON ${SOUND_TOOLS}/audio.py ${SOUND_TOOLS}/score.py ${POMRIN_GM_SOUNDFONT})
set(SOUND_FILES)

foreach(n bgm1 bgm2)
  add_custom_command(
    OUTPUT ${SOUND_OUT_DIR}/${n}.mp3
    COMMAND ${Python3_EXECUTABLE} ${SOUND_TOOLS}/render_music.py ${SOUND_SRC_DIR}/${n}.score
            ${POMRIN_GM_SOUNDFONT} ${SOUND_OUT_DIR}/${n}.mp3 ${SOUND_WORK_DIR}
    DEPENDS ${SOUND_SRC_DIR}/${n}.score ${SOUND_TOOLS}/render_music.py ${SOUND_COMMON}
    COMMENT "sound: rendering ${n}.mp3"
    VERBATIM)
  list(APPEND SOUND_FILES ${SOUND_OUT_DIR}/${n}.mp3)
endforeach()

# Every effect, and the variants of those played in turn (tools/sound/audio.py, VARIANTS).
foreach(n ClickSE kira2SE kira2SE.2 kira2SE.3 kira2SE.4 upSE henSE Aura Noise)
  set(score)
  if(EXISTS ${SOUND_SRC_DIR}/effects/${n}.score)
    set(score ${SOUND_SRC_DIR}/effects/${n}.score)
  endif()
  add_custom_command(
    OUTPUT ${SOUND_OUT_DIR}/${n}.ogg
    COMMAND ${Python3_EXECUTABLE} ${SOUND_TOOLS}/make_effects.py ${n} ${POMRIN_GM_SOUNDFONT}
            ${SOUND_SRC_DIR}/effects ${SOUND_OUT_DIR}/${n}.ogg ${SOUND_WORK_DIR}
    DEPENDS ${score} ${SOUND_TOOLS}/make_effects.py ${SOUND_COMMON}
    COMMENT "sound: making ${n}.ogg"
    VERBATIM)
  list(APPEND SOUND_FILES ${SOUND_OUT_DIR}/${n}.ogg)
endforeach()

add_custom_target(pomrin_sound ALL DEPENDS ${SOUND_FILES})

enable_testing()
add_test(NAME sound_mastering
  COMMAND ${Python3_EXECUTABLE} ${SOUND_TOOLS}/check_sounds.py ${SOUND_OUT_DIR} --json ${SOUND_WORK_DIR}/figures.json)
add_test(NAME sound_score_format COMMAND ${Python3_EXECUTABLE} ${SOUND_TOOLS}/test_score.py)

# The contact sheet ends with an error when its sound sheet fails (here: no built sounds
# beside the art) or when the font it is given is missing.
add_test(NAME sound_sheet_failure_fails_contact_sheet
  COMMAND bash -c "d=$(mktemp -d) && mkdir -p $d/assets/art/ui && convert -size 4x4 xc:white $d/assets/art/ui/a.png && ! bash '${CMAKE_SOURCE_DIR}/tools/art/contact_sheet.sh' $d && ! FONT=/no/such/font.otf bash '${CMAKE_SOURCE_DIR}/tools/art/contact_sheet.sh' '${CMAKE_BINARY_DIR}'; s=$?; rm -rf $d; exit $s")
