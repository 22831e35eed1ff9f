# How every test of the game is registered: by tier, which is both its CTest label and the
# first part of its name, so that `ctest -L screens` or `ctest -R '^e2e\.'` picks one tier.
#
# ormel_test(<tier> <name>
#            SOURCES <files...> [LIBRARIES <targets...>] [WINDOWS] [ONE_GAME_PER_PROCESS]
#                    [SCALE_FACTOR <factor>] [ALSO_IN_ONE_PROCESS] [TIMEOUT <seconds>])
#   A GoogleTest binary <name>, each of its tests registered on its own as
#   <tier>.<Suite>.<Test>. WINDOWS gives it the window tests' main (one QApplication, on the
#   offscreen platform, at SCALE_FACTOR if given); ONE_GAME_PER_PROCESS makes that main run
#   each selected test in a process of its own when run by hand. ALSO_IN_ONE_PROCESS adds
#   one more test, <tier>.<name>.all_in_one_process, running the whole binary at once.
#
# ormel_test(<tier> <name> COMMAND <command...> [ENVIRONMENT <VAR=value>...] [TIMEOUT <seconds>]
#            [WORKING_DIRECTORY <dir>])
#   One test <tier>.<name> running the command.
function(ormel_test tier name)
  cmake_parse_arguments(ARG "WINDOWS;ONE_GAME_PER_PROCESS;ALSO_IN_ONE_PROCESS" "SCALE_FACTOR;TIMEOUT;WORKING_DIRECTORY"
                        "SOURCES;LIBRARIES;COMMAND;ENVIRONMENT" ${ARGN})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 120)
  endif()

  if(ARG_COMMAND)
    if(NOT ARG_WORKING_DIRECTORY)
      set(ARG_WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
    endif()
    add_test(NAME ${tier}.${name} COMMAND ${ARG_COMMAND} WORKING_DIRECTORY ${ARG_WORKING_DIRECTORY})
    set_tests_properties(${tier}.${name} PROPERTIES LABELS ${tier} TIMEOUT ${ARG_TIMEOUT})
    if(ARG_ENVIRONMENT)
      set_tests_properties(${tier}.${name} PROPERTIES ENVIRONMENT "${ARG_ENVIRONMENT}")
    endif()
    return()
  endif()

  if(ARG_WINDOWS)
    add_executable(${name} ${PROJECT_SOURCE_DIR}/tests/window_test_main.cpp ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBRARIES} formkit Qt6::Widgets Qt6::Test GTest::gtest)
    if(ARG_ONE_GAME_PER_PROCESS)
      target_compile_definitions(${name} PRIVATE ORMEL_ONE_GAME_PER_PROCESS)
    endif()
    if(ARG_SCALE_FACTOR)
      target_compile_definitions(${name} PRIVATE ORMEL_TEST_SCALE_FACTOR="${ARG_SCALE_FACTOR}")
    endif()
  else()
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBRARIES} GTest::gtest GTest::gtest_main)
  endif()
  target_include_directories(${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  ormel_warnings(${name})
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST TEST_PREFIX "${tier}."
                       PROPERTIES LABELS ${tier} TIMEOUT ${ARG_TIMEOUT})
  if(ARG_ALSO_IN_ONE_PROCESS)
    add_test(NAME ${tier}.${name}.all_in_one_process COMMAND ${name})
    set_tests_properties(${tier}.${name}.all_in_one_process PROPERTIES LABELS ${tier} TIMEOUT 300)
  endif()
endfunction()
