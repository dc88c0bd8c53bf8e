# Runs one libFuzzer target for $FUZZ_SECONDS seconds (10 when unset) from its
# seed inputs. New inputs go to WORK/corpus, a crashing input to WORK/.
# cmake -DFUZZER=path -DSEEDS=dir-or-empty -DWORK=dir -P RunFuzzer.cmake
set(seconds 10)
if(DEFINED ENV{FUZZ_SECONDS} AND NOT "$ENV{FUZZ_SECONDS}" STREQUAL "")
  set(seconds $ENV{FUZZ_SECONDS})
endif()
if(NOT seconds MATCHES "^[0-9]+$" OR seconds EQUAL 0)
  message(FATAL_ERROR "FUZZ_SECONDS must be a whole number of seconds above 0, not '${seconds}'")
endif()
file(MAKE_DIRECTORY ${WORK}/corpus)
set(dirs ${WORK}/corpus)
if(SEEDS)
  list(APPEND dirs ${SEEDS})
endif()
execute_process(
  COMMAND ${FUZZER} -max_total_time=${seconds} -max_len=4096 -seed=1 -print_final_stats=1
          -artifact_prefix=${WORK}/ ${dirs}
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${FUZZER} failed (${result}); the input that did it is in ${WORK}/")
endif()
