# Run by ctest before the tests (see kz_add_test_suite): lists a test program's tests and registers them as a
# few ctest tests, each one process running a group of whole suites through --gtest_filter. A test's name is
# the program's name and the suites it runs ("test_net:LoginFlow,GameConnection"), so `ctest -R LoginFlow`
# runs the process that holds those tests, and --output-on-failure shows GoogleTest's own report, which names
# every failing test.
#
# Inputs: TEST_EXECUTABLE, TEST_NAME, CTEST_FILE, TESTS_PER_SHARD, SHARD_TIMEOUT, and RESULTS_DIR, where each
# process leaves GoogleTest's XML report (./test.sh counts the tests that ran from them).

execute_process(
  COMMAND "${TEST_EXECUTABLE}" --gtest_list_tests
  WORKING_DIRECTORY "${CMAKE_CURRENT_LIST_DIR}"
  TIMEOUT 60
  OUTPUT_VARIABLE listing
  ERROR_VARIABLE listing_errors
  RESULT_VARIABLE listing_result)
if(NOT listing_result EQUAL 0)
  message(FATAL_ERROR "${TEST_EXECUTABLE} --gtest_list_tests failed (${listing_result}):\n${listing}\n${listing_errors}")
endif()

# Suites in the program's order, each with its tests. A suite line is "Name." (a parameterised one may carry a
# "# TypeParam = ..." comment); a test line is indented.
set(suites "")
string(REPLACE "\n" ";" lines "${listing}")
foreach(line IN LISTS lines)
  if(line MATCHES "^([^ #][^ ]*)\\.( .*)?$")
    set(suite "${CMAKE_MATCH_1}")
    string(MAKE_C_IDENTIFIER "${suite}" key)
    list(APPEND suites "${suite}")
    set(tests_${key} "")
  elseif(line MATCHES "^  ([^ ]+)" AND DEFINED key)
    list(APPEND tests_${key} "${CMAKE_MATCH_1}")
  endif()
endforeach()

set(script "")
set(shard_names "")
set(shard_filters "")
set(shard_count 0)

macro(kz_add_shard name filter)
  string(APPEND script
    "add_test([==[${TEST_NAME}:${name}]==] [==[${TEST_EXECUTABLE}]==] [==[--gtest_filter=${filter}]==]"
    " [==[--gtest_output=xml:${RESULTS_DIR}/${TEST_NAME}-${shard_count}.xml]==])\n"
    "set_tests_properties([==[${TEST_NAME}:${name}]==] PROPERTIES TIMEOUT ${SHARD_TIMEOUT} LABELS ${TEST_NAME})\n")
  math(EXPR shard_count "${shard_count} + 1")
endmacro()

# Whole suites go together until a group holds TESTS_PER_SHARD tests; a suite larger than that is split into
# parts of its own by test names, so no one process runs far longer than the others.
set(group_names "")
set(group_filter "")
set(group_size 0)
foreach(suite IN LISTS suites)
  string(MAKE_C_IDENTIFIER "${suite}" key)
  list(LENGTH tests_${key} size)
  if(size GREATER TESTS_PER_SHARD)
    math(EXPR parts "(${size} + ${TESTS_PER_SHARD} - 1) / ${TESTS_PER_SHARD}")
    math(EXPR per_part "(${size} + ${parts} - 1) / ${parts}")
    set(part 1)
    set(filter "")
    set(in_part 0)
    foreach(test IN LISTS tests_${key})
      if(filter STREQUAL "")
        set(filter "${suite}.${test}")
      else()
        string(APPEND filter ":${suite}.${test}")
      endif()
      math(EXPR in_part "${in_part} + 1")
      if(in_part EQUAL per_part)
        kz_add_shard("${suite}[${part}/${parts}]" "${filter}")
        math(EXPR part "${part} + 1")
        set(filter "")
        set(in_part 0)
      endif()
    endforeach()
    if(NOT filter STREQUAL "")
      kz_add_shard("${suite}[${part}/${parts}]" "${filter}")
    endif()
    continue()
  endif()
  if(group_size GREATER 0 AND group_size GREATER_EQUAL TESTS_PER_SHARD)
    kz_add_shard("${group_names}" "${group_filter}")
    set(group_names "")
    set(group_filter "")
    set(group_size 0)
  endif()
  if(group_size EQUAL 0)
    set(group_names "${suite}")
    set(group_filter "${suite}.*")
  else()
    string(APPEND group_names ",${suite}")
    string(APPEND group_filter ":${suite}.*")
  endif()
  math(EXPR group_size "${group_size} + ${size}")
endforeach()
if(group_size GREATER 0)
  kz_add_shard("${group_names}" "${group_filter}")
endif()

if(shard_count EQUAL 0)
  message(FATAL_ERROR "${TEST_EXECUTABLE} lists no tests")
endif()
file(WRITE "${CTEST_FILE}" "${script}")
