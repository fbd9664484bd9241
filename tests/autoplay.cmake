# The end-to-end test: the game plays itself from a fresh record through all nine
# endings and the epilogue (pomrin2 --headless --autoplay), and fails on a missed ending.
set(AUTOPLAY_DIR ${CMAKE_CURRENT_BINARY_DIR}/autoplay-record)
add_test(NAME Autoplay.FreshRecordSetUp COMMAND ${CMAKE_COMMAND} -E rm -rf ${AUTOPLAY_DIR})
set_tests_properties(Autoplay.FreshRecordSetUp PROPERTIES FIXTURES_SETUP autoplay_record)
add_test(NAME Autoplay.EveryEndingAndTheEpilogueFromAFreshRecord
         COMMAND pomrin2 --headless --autoplay --seed 7 --data-dir ${AUTOPLAY_DIR})
set_tests_properties(Autoplay.EveryEndingAndTheEpilogueFromAFreshRecord PROPERTIES
                     FIXTURES_REQUIRED autoplay_record TIMEOUT 300)
