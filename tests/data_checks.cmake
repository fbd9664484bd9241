# The data checks run with the tests: the story files' line checker, the screen
# pictures' inventory check, and the growth layout compared with what its generator
# writes. A generator's --help prints its help and writes nothing.
set(_tools ${CMAKE_SOURCE_DIR}/tools)
add_test(NAME Data.StoryLinesPassTheLineChecker
         COMMAND ${Python3_EXECUTABLE} ${_tools}/story/check_lines.py)
add_test(NAME Data.ScreenPicturesPassTheInventoryCheck
         COMMAND ${Python3_EXECUTABLE} ${_tools}/art/gen_ui.py --check)
add_test(NAME Data.GrowthLayoutIsWhatItsGeneratorWrites
         COMMAND ${Python3_EXECUTABLE} ${_tools}/layout/gen_growth.py --check)
add_test(NAME Data.GeneratorsHelpWritesNothing
         COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/generators_help_test.sh ${Python3_EXECUTABLE})
set_tests_properties(Data.GeneratorsHelpWritesNothing PROPERTIES WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
