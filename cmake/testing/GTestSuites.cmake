# Registers one ctest entry per test suite of a GoogleTest binary instead of
# one per test. Every binary passes whole and shuffled, so a suite can share
# one process; starting Qt once per suite rather than once per test is most
# of the suite's time on a small machine. ctest names the failing suite and
# the binary's own output names the failing test.
#
# The suites are listed when ctest runs (as gtest_discover_tests' PRE_TEST
# mode does), so adding a suite needs no new configure.
set(_MORAVEL_GTEST_SUITE_LISTER ${CMAKE_CURRENT_LIST_DIR}/GTestSuiteList.cmake)

function(moravel_add_gtest_suites target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "TIMEOUT;LIST_TIMEOUT" "ENVIRONMENT")
  set(listed "${CMAKE_CURRENT_BINARY_DIR}/${target}_suites.cmake")
  set(include_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_suites_include.cmake")
  file(GENERATE OUTPUT "${include_file}" CONTENT
"set(_binary [==[$<TARGET_FILE:${target}>]==])
if(EXISTS \"\${_binary}\")
  if(NOT EXISTS [==[${listed}]==] OR NOT [==[${listed}]==] IS_NEWER_THAN \"\${_binary}\")
    execute_process(COMMAND [==[${CMAKE_COMMAND}]==]
      \"-DBINARY=\${_binary}\" -DTARGET=${target} [==[-DOUTPUT=${listed}]==]
      -DTIMEOUT=${arg_TIMEOUT} -DLIST_TIMEOUT=${arg_LIST_TIMEOUT}
      [==[-DENVIRONMENT=${arg_ENVIRONMENT}]==]
      -P [==[${_MORAVEL_GTEST_SUITE_LISTER}]==]
      RESULT_VARIABLE _result)
    if(NOT _result EQUAL 0)
      message(FATAL_ERROR \"Could not list the suites of ${target}\")
    endif()
  endif()
  include([==[${listed}]==])
else()
  add_test(${target}_NOT_BUILT ${target}_NOT_BUILT)
endif()
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${include_file}")
endfunction()
