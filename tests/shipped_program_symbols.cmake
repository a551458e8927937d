# Fails when the shipped program holds anything of the harness: the headless backend, frame
# capture, the trace, or the hooks and switches that tests and benchmarks set. Run as cmake -DPROGRAM=<executable> -P shipped_program_symbols.cmake.
find_program(NM nm REQUIRED)
execute_process(COMMAND ${NM} -C ${PROGRAM} OUTPUT_VARIABLE symbols RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "nm could not read ${PROGRAM}")
endif()
string(REGEX MATCHALL "[^\n]*(headless|SavePng|AppendTrace|battle_run|Set[A-Za-z]*(Hooks?|Enabled|Emptied)\\()[^\n]*" found "${symbols}")
if(found)
  list(JOIN found "\n  " text)
  message(FATAL_ERROR "the shipped program holds harness symbols:\n  ${text}")
endif()
