# Runs the layering check on the tree of known faults (LayeringFaultsGraph.cmake)
# and fails unless the check fails and reports each of them as expected.
#
#   cmake -DTARN_LAYERING_SCRIPT=cmake/TarnLayering.cmake -P Tests/Layering/LayeringFaults.cmake
cmake_minimum_required(VERSION 3.25)

execute_process(
  COMMAND ${CMAKE_COMMAND} -DTARN_LAYERING_GRAPH=${CMAKE_CURRENT_LIST_DIR}/LayeringFaultsGraph.cmake
    -P ${TARN_LAYERING_SCRIPT}
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)

set(expected
  # An include of a module outside the closure, with its line and the fix.
  "Src/Common/Low/oLow.cpp:3: includes \"Mid/oMid.h\", but module Low does not depend on Mid (it reaches only: Low). Add Mid to DEPS of tarn_module(Low ...) in Src/Common/Low/CMakeLists.txt"
  # An engine module including the game.
  "Src/Common/High/oHigh.cpp:2: includes \"Game/oGame.h\" from the game (Src/Projects/Game); engine module High must not depend on the game."
  "Src/Common/High/CMakeLists.txt: module High depends on Missing, which is not a module"
  "Src/Common/Folder/CMakeLists.txt: module Renamed lives in folder Folder"
  "module cycle: CycA -> CycB -> CycC -> CycA (declared in "
  "module cycle: Self -> Self (declared in Src/Common/Self/CMakeLists.txt)"
  # A test folder is held to what its test links.
  "Tests/Mid/MidTest.cpp:2: includes \"High/oHigh.h\", but TestMid links only: Low Mid. Add High to DEPS of tarn_test(Mid ...) in Tests/Mid/CMakeLists.txt."
  "Src/Tools/Tool/oTool.cpp:2: includes \"High/oHigh.h\", but Tool links only: Low. Add High to the modules Tool is linked with in Src/Tools/Tool/CMakeLists.txt."
  "Src/Tools/Tool/CMakeLists.txt: Tool is linked with Hihg, which is not a module"
  "9 layering fault(s)"
)
set(missing "")
foreach(text IN LISTS expected)
  string(FIND "${out}" "${text}" pos)
  if(pos LESS 0)
    string(APPEND missing "\n  ${text}")
  endif()
endforeach()
if(rc EQUAL 0)
  string(APPEND missing "\n  (a failing exit status)")
endif()
if(missing)
  message(FATAL_ERROR "The layering check missed faults it must report:${missing}\nIts output was:\n${out}")
endif()
message(STATUS "The layering check reports every planted fault.")
