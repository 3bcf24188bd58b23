# The layering check, run by the tests:
#
#   cmake -DTARN_LAYERING_GRAPH=<build>/TarnLayeringGraph.cmake -P cmake/TarnLayering.cmake
#
# The graph file is written at configure time from the tarn_module(... DEPS ...),
# tarn_test(... DEPS ...) and tarn_link_modules(...) declarations. Every folder
# under Src/Common/ is included as "<Module>/...", so an include names the
# module it needs. The check holds that
#   - the module graph has no cycle and names only declared modules;
#   - a file of Src/Common/<M>/ includes only <M> and the modules <M> depends
#     on, directly or through others, and never the game (Src/Projects), whose
#     library (a module of its own) includes itself and what it depends on;
#   - a file of Tests/<M>/ includes only the modules its test links (<M>, the
#     test's DEPS and what they depend on);
#   - a source of any other program (tools, benchmarks, the game's program,
#     wherever it lies) includes only the modules it links.
# Each fault is reported as file:line with the declaration to change, and the
# script fails when there is any.
cmake_minimum_required(VERSION 3.25)

if(NOT TARN_LAYERING_GRAPH OR NOT EXISTS "${TARN_LAYERING_GRAPH}")
  message(FATAL_ERROR "Usage: cmake -DTARN_LAYERING_GRAPH=<build dir>/TarnLayeringGraph.cmake -P ${CMAKE_CURRENT_LIST_FILE} (the graph file is written when CMake configures the build)")
endif()
include("${TARN_LAYERING_GRAPH}")

set_property(GLOBAL PROPERTY _faults 0)
function(_fault text)
  message(NOTICE "${text}")
  get_property(n GLOBAL PROPERTY _faults)
  math(EXPR n "${n} + 1")
  set_property(GLOBAL PROPERTY _faults ${n})
endfunction()

# Path for messages, relative to the source root.
function(_rel out path)
  file(RELATIVE_PATH rel "${TARN_LAYERING_ROOT}" "${path}")
  set(${out} "${rel}" PARENT_SCOPE)
endfunction()

# The modules reachable from roots, roots included (unknown names skipped).
function(_closure out)
  set(pending ${ARGN})
  set(closure "")
  while(pending)
    list(POP_FRONT pending mod)
    if(mod IN_LIST TARN_LAYERING_MODULES AND NOT mod IN_LIST closure)
      list(APPEND closure ${mod})
      list(APPEND pending ${TARN_LAYERING_MODULE_${mod}_DEPS})
    endif()
  endwhile()
  list(SORT closure)
  set(${out} "${closure}" PARENT_SCOPE)
endfunction()

# 1-based line of the first line of file that is exactly text.
function(_line_of out file text)
  file(READ "${file}" content)
  string(FIND "\n${content}" "\n${text}" pos)
  set(line 0)
  if(pos GREATER_EQUAL 0)
    string(SUBSTRING "${content}" 0 ${pos} before)
    string(REGEX REPLACE "[^\n]" "" newlines "${before}")
    string(LENGTH "${newlines}" line)
    math(EXPR line "${line} + 1")
  endif()
  set(${out} ${line} PARENT_SCOPE)
endfunction()

# --- the declarations themselves -------------------------------------------

# A module is included by its folder name, so the two must agree.
set(folder_modules "")
foreach(mod IN LISTS TARN_LAYERING_MODULES)
  _rel(decl "${TARN_LAYERING_MODULE_${mod}_DECL}")
  get_filename_component(folder "${TARN_LAYERING_MODULE_${mod}_DIR}" NAME)
  if(NOT folder STREQUAL mod)
    _fault("${decl}: module ${mod} lives in folder ${folder}, but code includes a module by its folder name (\"${folder}/...\"). Call it tarn_module(${folder} ...) or rename the folder to ${mod}.")
  endif()
  list(APPEND folder_modules ${folder})
  set(module_of_${folder} ${mod})
  foreach(dep IN LISTS TARN_LAYERING_MODULE_${mod}_DEPS)
    if(NOT dep IN_LIST TARN_LAYERING_MODULES)
      _fault("${decl}: module ${mod} depends on ${dep}, which is not a module (no tarn_module(${dep}) in Src/Common/${dep}/CMakeLists.txt). Fix the name in DEPS or remove it.")
    endif()
  endforeach()
endforeach()

# A cycle is found from each of its modules; it is reported once.
set(reported_cycles "")
foreach(mod IN LISTS TARN_LAYERING_MODULES)
  # Breadth first from mod, until mod is reached again.
  set(pending ${mod})
  set(seen "")
  set(found FALSE)
  set(start TRUE)
  while(pending)
    list(POP_FRONT pending cur)
    if(cur STREQUAL mod AND NOT start)
      set(found TRUE)
      break()
    endif()
    set(start FALSE)
    foreach(dep IN LISTS TARN_LAYERING_MODULE_${cur}_DEPS)
      if(dep IN_LIST TARN_LAYERING_MODULES AND NOT dep IN_LIST seen)
        list(APPEND pending ${dep})
        list(APPEND seen ${dep})
        set(parent_${dep} ${cur})
      endif()
    endforeach()
  endwhile()
  if(found)
    # Walk the parents back from mod to mod.
    set(path ${mod})
    set(members "")
    set(cur ${parent_${mod}})
    while(NOT cur STREQUAL mod)
      list(PREPEND path ${cur})
      list(APPEND members ${cur})
      set(cur ${parent_${cur}})
    endwhile()
    list(PREPEND path ${mod})
    list(APPEND members ${mod})
    list(SORT members)
    string(REPLACE ";" "," key "${members}")
    if(NOT key IN_LIST reported_cycles)
      list(APPEND reported_cycles ${key})
      string(REPLACE ";" " -> " shown "${path}")
      set(decls "")
      foreach(m IN LISTS members)
        _rel(decl "${TARN_LAYERING_MODULE_${m}_DECL}")
        list(APPEND decls ${decl})
      endforeach()
      string(REPLACE ";" ", " decls "${decls}")
      _fault("module cycle: ${shown} (declared in ${decls}). Cut one of these dependencies: move the code that needs the next module into that module, or what it needs down into a module below both.")
    endif()
  endif()
  foreach(m IN LISTS seen)
    unset(parent_${m})
  endforeach()
endforeach()

# --- the includes -----------------------------------------------------------

set(source_globs *.h *.hpp *.inl *.ipp *.c *.cc *.cpp)
set(include_regex "^[ \t]*#[ \t]*include[ \t]*[<\"]([A-Za-z0-9_]+)/[^\">]*[\">]")

# Checks every file against the modules allowed to it. kind says who declared
# them: "module" (owner and its closure), "test" (the test of module owner) or
# "program" (a target linked with tarn_link_modules).
function(_check_files kind owner decl allowed)
  _rel(decl_rel "${decl}")
  string(REPLACE ";" " " allowed_shown "${allowed}")
  foreach(file IN LISTS ARGN)
    file(STRINGS "${file}" lines REGEX "${include_regex}")
    foreach(line IN LISTS lines)
      string(REGEX MATCH "${include_regex}" header "${line}")
      set(folder "${CMAKE_MATCH_1}")
      string(REGEX REPLACE "^[^<\"]*[<\"]([^\">]*)[\">].*$" "\\1" header "${line}")
      # The game's own library may include itself; nothing below it may.
      if(kind STREQUAL "module" AND folder IN_LIST TARN_LAYERING_PROJECTS AND NOT folder STREQUAL owner)
        _rel(file_rel "${file}")
        _line_of(n "${file}" "${line}")
        _fault("${file_rel}:${n}: includes \"${header}\" from the game (Src/Projects/${folder}); engine module ${owner} must not depend on the game. Move the code it needs into a module.")
        continue()
      endif()
      if(NOT folder IN_LIST folder_modules)
        continue() # a system or third-party header, or a folder of the file's own
      endif()
      set(needed ${module_of_${folder}})
      if(needed IN_LIST allowed)
        continue()
      endif()
      _rel(file_rel "${file}")
      _line_of(n "${file}" "${line}")
      if(kind STREQUAL "module")
        _fault("${file_rel}:${n}: includes \"${header}\", but module ${owner} does not depend on ${needed} (it reaches only: ${allowed_shown}). Add ${needed} to DEPS of tarn_module(${owner} ...) in ${decl_rel}, or move the code into a module ${owner} depends on.")
      elseif(kind STREQUAL "test")
        _fault("${file_rel}:${n}: includes \"${header}\", but Test${owner} links only: ${allowed_shown}. Add ${needed} to DEPS of tarn_test(${owner} ...) in ${decl_rel}.")
      else()
        _fault("${file_rel}:${n}: includes \"${header}\", but ${owner} links only: ${allowed_shown}. Add ${needed} to the modules ${owner} is linked with in ${decl_rel}.")
      endif()
    endforeach()
  endforeach()
endfunction()

# A program's own sources inside a module's folder (the game's start-up
# file beside its library) are held to what the program links, not to the
# module.
set(program_files "")
foreach(target IN LISTS TARN_LAYERING_TARGETS)
  if(NOT DEFINED TARN_LAYERING_TARGET_${target}_DIR)
    list(APPEND program_files ${TARN_LAYERING_TARGET_${target}_FILES})
  endif()
endforeach()

set(checked 0)
foreach(mod IN LISTS TARN_LAYERING_MODULES)
  set(dir "${TARN_LAYERING_MODULE_${mod}_DIR}")
  list(TRANSFORM source_globs PREPEND "${dir}/" OUTPUT_VARIABLE globs)
  file(GLOB_RECURSE files ${globs})
  if(files AND program_files)
    list(REMOVE_ITEM files ${program_files})
  endif()
  _closure(allowed ${mod})
  _check_files(module ${mod} "${TARN_LAYERING_MODULE_${mod}_DECL}" "${allowed}" ${files})
  list(LENGTH files n)
  math(EXPR checked "${checked} + ${n}")
endforeach()

foreach(target IN LISTS TARN_LAYERING_TARGETS)
  set(roots ${TARN_LAYERING_TARGET_${target}_ROOTS})
  set(decl "${TARN_LAYERING_TARGET_${target}_DECL}")
  foreach(root IN LISTS roots)
    if(NOT root IN_LIST TARN_LAYERING_MODULES)
      _rel(decl_rel "${decl}")
      _fault("${decl_rel}: ${target} is linked with ${root}, which is not a module (no tarn_module(${root}) in Src/Common/${root}/CMakeLists.txt). Fix the name or remove it.")
    endif()
  endforeach()
  _closure(allowed ${roots})
  if(DEFINED TARN_LAYERING_TARGET_${target}_DIR)
    list(TRANSFORM source_globs PREPEND "${TARN_LAYERING_TARGET_${target}_DIR}/" OUTPUT_VARIABLE globs)
    file(GLOB_RECURSE files ${globs})
    list(GET roots 0 tested)
    _check_files(test ${tested} "${decl}" "${allowed}" ${files})
  else()
    set(files ${TARN_LAYERING_TARGET_${target}_FILES})
    _check_files(program ${target} "${decl}" "${allowed}" ${files})
  endif()
  list(LENGTH files n)
  math(EXPR checked "${checked} + ${n}")
endforeach()

get_property(faults GLOBAL PROPERTY _faults)
list(LENGTH TARN_LAYERING_MODULES modules)
if(faults GREATER 0)
  message(FATAL_ERROR "${faults} layering fault(s) in ${modules} modules; each line above says which declaration to change.")
endif()
message(STATUS "Layering: ${modules} modules without a cycle; ${checked} files include only what they depend on.")
