# Run by ctest (cmake -P): lists BINARY's suites and writes into OUTPUT one
# add_test per suite, or per part of a long suite.
execute_process(COMMAND ${CMAKE_COMMAND} -E env ${ENVIRONMENT} ${BINARY} --gtest_list_tests
  OUTPUT_VARIABLE listing ERROR_VARIABLE errors RESULT_VARIABLE result
  TIMEOUT ${LIST_TIMEOUT})
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${BINARY} --gtest_list_tests failed (${result}): ${errors}")
endif()

string(REPLACE "\n" ";" lines "${listing}")
set(suites "")
foreach(line IN LISTS lines)
  # A suite line starts in the first column and ends in a dot; a parameterised
  # suite carries a "# TypeParam" comment after it. Test lines are indented.
  if(line MATCHES "^([^ #][^ ]*)\\.( .*)?$")
    set(suite "${CMAKE_MATCH_1}")
    list(APPEND suites "${suite}")
    set(tests_${suite} "")
  elseif(line MATCHES "^  ([^ ]+)" AND DEFINED suite)
    list(APPEND tests_${suite} "${CMAKE_MATCH_1}")
  endif()
endforeach()

# A suite of many slow tests (one per screen and language) would be the last
# to end on a small machine, so a long suite runs as several parts, each named
# by its tests. Until ctest has timed a run, the number of tests stands in for
# an entry's cost, so the big entries start first.
set(part_size 24)
set(content "")
function(add_entry name filter count)
  string(APPEND content
    "add_test([==[${TARGET}.${name}]==] [==[${BINARY}]==] [==[--gtest_filter=${filter}]==])\n"
    "set_tests_properties([==[${TARGET}.${name}]==] PROPERTIES TIMEOUT ${TIMEOUT}"
    " COST ${count} ENVIRONMENT [==[${ENVIRONMENT}]==])\n")
  set(content "${content}" PARENT_SCOPE)
endfunction()
foreach(suite IN LISTS suites)
  list(LENGTH tests_${suite} count)
  if(count LESS_EQUAL part_size)
    add_entry("${suite}" "${suite}.*" ${count})
    continue()
  endif()
  set(part 1)
  set(filter "")
  set(in_part 0)
  foreach(test IN LISTS tests_${suite})
    if(NOT filter STREQUAL "")
      string(APPEND filter ":")
    endif()
    string(APPEND filter "${suite}.${test}")
    math(EXPR in_part "${in_part} + 1")
    if(in_part EQUAL part_size)
      add_entry("${suite}.part${part}" "${filter}" ${in_part})
      math(EXPR part "${part} + 1")
      set(filter "")
      set(in_part 0)
    endif()
  endforeach()
  if(in_part GREATER 0)
    add_entry("${suite}.part${part}" "${filter}" ${in_part})
  endif()
endforeach()
if(content STREQUAL "")
  message(FATAL_ERROR "${BINARY} listed no test suite")
endif()
file(WRITE "${OUTPUT}" "${content}")
