# Runs the demo twice in a row, as a user on a fresh machine would, and fails unless both
# runs tell the same story. The catalogue's port and the temporary data folder differ
# between runs by nature; they are masked before comparing.
#   cmake -DHUB=path/to/dorvel-hub -P RepeatableDemo.cmake

if(NOT HUB)
  message(FATAL_ERROR "HUB (the dorvel-hub executable) is not set")
endif()

foreach(run 1 2)
  execute_process(COMMAND ${HUB} OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc TIMEOUT 120)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "run ${run} of the demo failed (${rc}):\n${err}")
  endif()
  string(REGEX REPLACE "http://127\\.0\\.0\\.1:[0-9]+" "ORIGIN" out "${out}")
  string(REGEX REPLACE "dorvel-hub-demo-[A-Za-z0-9]+" "DATA" out "${out}")
  string(REPLACE "\n" ";" lines_${run} "${out}")
endforeach()

list(LENGTH lines_1 count_1)
list(LENGTH lines_2 count_2)
set(index 0)
foreach(line IN LISTS lines_1)
  if(index GREATER_EQUAL count_2)
    break()
  endif()
  list(GET lines_2 ${index} other)
  if(NOT line STREQUAL other)
    math(EXPR number "${index} + 1")
    message(FATAL_ERROR "the second run tells another story from line ${number}:\n  first:  ${line}\n  second: ${other}")
  endif()
  math(EXPR index "${index} + 1")
endforeach()
if(NOT count_1 EQUAL count_2)
  message(FATAL_ERROR "the runs printed ${count_1} and ${count_2} lines")
endif()
message(STATUS "both runs printed the same ${count_1} lines")
