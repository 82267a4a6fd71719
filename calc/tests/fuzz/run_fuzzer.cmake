# SPDX-License-Identifier: MIT
# Runs FUZZER over a fresh copy of SEEDS in WORK; any crash or failed check fails the test and
# leaves its reproducer in ARTIFACTS.

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}" "${ARTIFACTS}")
file(COPY "${SEEDS}/" DESTINATION "${WORK}")

execute_process(
    COMMAND "${FUZZER}" -seed=1 -runs=${RUNS} -max_len=${MAX_LEN}
        -artifact_prefix=${ARTIFACTS}/ -print_final_stats=1 "${WORK}"
    RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "${FUZZER} failed (${result}); reproducer in ${ARTIFACTS}")
endif()
