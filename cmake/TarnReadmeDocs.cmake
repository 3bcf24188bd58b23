# The README's links into docs/ hold: every docs/ page it names exists, and
# every page in docs/ is named there, so that the fine print moved out of
# the README is found from it.
#
#     cmake -DTARN_ROOT=<repository> -P cmake/TarnReadmeDocs.cmake
cmake_minimum_required(VERSION 3.25)
if(NOT TARN_ROOT)
  message(FATAL_ERROR "TarnReadmeDocs: set TARN_ROOT to the repository")
endif()
file(READ "${TARN_ROOT}/README.md" readme)
string(REGEX MATCHALL "docs/[A-Za-z0-9_.-]+\\.md" named "${readme}")
list(REMOVE_DUPLICATES named)
set(faults "")
foreach(page IN LISTS named)
  if(NOT EXISTS "${TARN_ROOT}/${page}")
    string(APPEND faults "\n  README.md names ${page}, which does not exist")
  endif()
endforeach()
file(GLOB pages RELATIVE "${TARN_ROOT}" "${TARN_ROOT}/docs/*.md")
foreach(page IN LISTS pages)
  if(NOT page IN_LIST named)
    string(APPEND faults "\n  ${page} is not named in README.md")
  endif()
endforeach()
if(faults)
  message(FATAL_ERROR "TarnReadmeDocs:${faults}")
endif()
list(LENGTH named count)
message(STATUS "TarnReadmeDocs: ${count} docs/ pages named, all there")
