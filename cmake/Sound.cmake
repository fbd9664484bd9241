# Synthesises the music and effect sounds (tools/sound/make_sounds.py) and converts them
# with sox: bgm1.mp3 and bgm2.mp3 for the two music players, <effect>.ogg for the effects.
find_program(SOX sox REQUIRED)
set(SOUND_WAV_DIR ${CMAKE_BINARY_DIR}/assets/sound-wav)
set(SOUND_OUT_DIR ${CMAKE_BINARY_DIR}/assets/sound)
set(SOUND_SCRIPT ${CMAKE_SOURCE_DIR}/tools/sound/make_sounds.py)
set(SOUND_MUSIC bgm1 bgm2)
set(SOUND_EFFECTS ClickSE kira2SE upSE henSE Aura Noise)
set(SOUND_WAVS)
foreach(n IN LISTS SOUND_MUSIC SOUND_EFFECTS)
  list(APPEND SOUND_WAVS ${SOUND_WAV_DIR}/${n}.wav)
endforeach()
add_custom_command(
  OUTPUT ${SOUND_WAVS}
  COMMAND ${Python3_EXECUTABLE} ${SOUND_SCRIPT} ${SOUND_WAV_DIR}
  DEPENDS ${SOUND_SCRIPT}
  COMMENT "sounds: synthesising"
  VERBATIM)
set(SOUND_FILES)
foreach(n IN LISTS SOUND_MUSIC)
  add_custom_command(OUTPUT ${SOUND_OUT_DIR}/${n}.mp3
    COMMAND ${CMAKE_COMMAND} -E make_directory ${SOUND_OUT_DIR}
    COMMAND ${SOX} -q ${SOUND_WAV_DIR}/${n}.wav -C 128 ${SOUND_OUT_DIR}/${n}.mp3
    DEPENDS ${SOUND_WAV_DIR}/${n}.wav VERBATIM)
  list(APPEND SOUND_FILES ${SOUND_OUT_DIR}/${n}.mp3)
endforeach()
foreach(n IN LISTS SOUND_EFFECTS)
  add_custom_command(OUTPUT ${SOUND_OUT_DIR}/${n}.ogg
    COMMAND ${CMAKE_COMMAND} -E make_directory ${SOUND_OUT_DIR}
    COMMAND ${SOX} -q ${SOUND_WAV_DIR}/${n}.wav ${SOUND_OUT_DIR}/${n}.ogg
    DEPENDS ${SOUND_WAV_DIR}/${n}.wav VERBATIM)
  list(APPEND SOUND_FILES ${SOUND_OUT_DIR}/${n}.ogg)
endforeach()
add_custom_target(pomrin_sound ALL DEPENDS ${SOUND_FILES})
