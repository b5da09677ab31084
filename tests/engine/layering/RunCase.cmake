# Runs the layering check on one case folder (layers.txt, engine/..., expect.txt) and compares:
#   cmake -DCASE=<case folder> -DCHECKER=<CheckEngineLayers.cmake> -P THIS
# expect.txt: "pass", or "fail" and then each problem the check must report (literal text, one per
# line); a failing check must report exactly that many problems.
file(STRINGS ${CASE}/expect.txt expect)
list(POP_FRONT expect outcome)
execute_process(COMMAND ${CMAKE_COMMAND} -DENGINE_DIR=${CASE}/engine -DLAYERS=${CASE}/layers.txt
  -P ${CHECKER} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
set(report "${out}${err}")
# CMake wraps long messages; joined again, each problem reads as one line.
string(REGEX REPLACE "\n  +" " " joined "${report}")

if(outcome STREQUAL "pass")
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the check failed a tree that follows its layers:\n${report}")
  endif()
  return()
endif()
if(rc EQUAL 0)
  message(FATAL_ERROR "the check passed a tree that breaks its layers:\n${report}")
endif()
foreach(problem ${expect})
  string(FIND "${joined}" "${problem}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the check did not report\n  ${problem}\nit reported:\n${report}")
  endif()
endforeach()
list(LENGTH expect wanted)
if(NOT joined MATCHES "([0-9]+) problem\\(s\\) in" OR NOT CMAKE_MATCH_1 EQUAL wanted)
  message(FATAL_ERROR "the check should report ${wanted} problem(s):\n${report}")
endif()
