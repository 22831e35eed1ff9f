# How every test of the game is registered: by tier, which is both its CTest label and the
# first part of its name, so that `ctest -L screens` or `ctest -R '^e2e\.'` picks one tier.
#
# ormel_test(<tier> <name> SOURCES <files...> [LIBRARIES <targets...>] [TIMEOUT <seconds>])
#   A GoogleTest binary <name>, each of its tests registered on its own as
#   <tier>.<Suite>.<Test>.
#
# ormel_test(<tier> <name> WINDOWS SOURCES <files...> [LIBRARIES <targets...>])
#   A window test binary <name>, on the window tests' shared main (one QApplication, on the
#   offscreen platform, at the scale factor ORMEL_TEST_SCALE_FACTOR gives). It registers no
#   test: ormel_window_tests runs it.
#
# ormel_window_tests(<tier> <binary> [FILTER <gtest filter>] [SCALE_FACTOR <factor>]
#                    [EACH_TEST_ALONE] [TIMEOUT <seconds>])
#   Runs the tests of a window test binary that the filter selects, at the scale factor
#   (1 if not given). Together in one process, as the game uses the kit, registered as one
#   test <tier>.<binary>, whose output names any test that failed; or, with EACH_TEST_ALONE,
#   for tests that start the game, each in a process of its own, registered as
#   <tier>.<Suite>.<Test>. At another factor the names end in .x<factor> (.x1_5).
#
# ormel_test(<tier> <name> COMMAND <command...> [ENVIRONMENT <VAR=value>...] [TIMEOUT <seconds>]
#            [WORKING_DIRECTORY <dir>])
#   One test <tier>.<name> running the command.
function(ormel_test tier name)
  cmake_parse_arguments(ARG "WINDOWS" "TIMEOUT;WORKING_DIRECTORY" "SOURCES;LIBRARIES;COMMAND;ENVIRONMENT"
                        ${ARGN})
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
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBRARIES} ormel_window_test_main formkit_qt Qt6::Widgets Qt6::Test
                                          GTest::gtest)
    target_include_directories(${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
    ormel_warnings(${name})
    return()
  endif()

  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBRARIES} GTest::gtest GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  ormel_warnings(${name})
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST TEST_PREFIX "${tier}."
                       PROPERTIES LABELS ${tier} TIMEOUT ${ARG_TIMEOUT})
endfunction()

function(ormel_window_tests tier binary)
  cmake_parse_arguments(ARG "EACH_TEST_ALONE" "FILTER;SCALE_FACTOR;TIMEOUT" "" ${ARGN})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 120)
  endif()
  if(NOT ARG_FILTER)
    set(ARG_FILTER "*")
  endif()
  set(suffix "")
  set(environment "")
  if(ARG_SCALE_FACTOR)
    string(REPLACE "." "_" row ${ARG_SCALE_FACTOR})
    set(suffix ".x${row}")
    set(environment "ORMEL_TEST_SCALE_FACTOR=${ARG_SCALE_FACTOR}")
  endif()

  if(ARG_EACH_TEST_ALONE)
    gtest_discover_tests(${binary} DISCOVERY_MODE PRE_TEST TEST_PREFIX "${tier}." TEST_SUFFIX "${suffix}"
                         TEST_FILTER "${ARG_FILTER}"
                         PROPERTIES LABELS ${tier} TIMEOUT ${ARG_TIMEOUT} ENVIRONMENT "${environment}")
    return()
  endif()
  add_test(NAME ${tier}.${binary}${suffix} COMMAND ${binary} "--gtest_filter=${ARG_FILTER}")
  set_tests_properties(${tier}.${binary}${suffix} PROPERTIES LABELS ${tier} TIMEOUT ${ARG_TIMEOUT})
  if(environment)
    set_tests_properties(${tier}.${binary}${suffix} PROPERTIES ENVIRONMENT "${environment}")
  endif()
endfunction()
