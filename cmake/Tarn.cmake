# Build helpers shared by every module.
#
# Every engine module is a static library linked whole-archive, so the
# self-registering static objects in it (start-up hooks, metaclass
# initialisers, global list nodes) survive linking even when nothing refers
# to them by name.

set(TARN_ROOT ${CMAKE_CURRENT_LIST_DIR}/..)

# The environment of every test process. The leak checker's tracking of
# dynamic thread-local blocks (Mesa's, loaded and unloaded with the GL
# contexts) keeps a bogus block in this toolchain's runtime, and its tracer
# then crashes at exit depending on memory layout (a longer program path is
# enough): the tests leave __tls_get_addr alone, the leak check itself stays
# on. Mesa's software rasteriser starts a thread per core in each process;
# the tests run many processes at once, so each keeps two (the frames are
# the same at any thread count).
set(TARN_TEST_ENV "SDL_VIDEODRIVER=offscreen;LP_NUM_THREADS=2;ASAN_OPTIONS=detect_leaks=1:intercept_tls_get_addr=0;UBSAN_OPTIONS=print_stacktrace=1")

# Flags common to engine code, tests and tools.
add_compile_options(-ffp-contract=off -fno-fast-math -Wall -Wextra
  -Wno-unused-parameter -Wno-missing-field-initializers)
# Development assertions (oASSERT, Kernel/oAssert.h) are on wherever NDEBUG
# is not defined and in the sanitizer builds; Release keeps none.
if(TARN_SANITIZE OR TARN_TSAN)
  add_compile_definitions(TARN_DEV_ASSERTS)
endif()
if(TARN_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer
    -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()
if(TARN_TSAN)
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()

# A module or test folder whose fragments list nothing yet still builds.
function(_tarn_ensure_sources target)
  get_target_property(srcs ${target} SOURCES)
  if(NOT srcs)
    set(stub ${CMAKE_CURRENT_BINARY_DIR}/${target}_empty.cpp)
    if(NOT EXISTS ${stub})
      file(WRITE ${stub} "// no sources yet\n")
    endif()
    target_sources(${target} PRIVATE ${stub})
  endif()
endfunction()

# tarn_module(Name [DEPS mod...] [LIBS lib...])
# Declares the module library. Sources come from the *.cmake fragments in the
# module folder, each of which calls target_sources(Name PRIVATE ...).
# DEPS name the modules whose headers it includes; the Layering test
# (cmake/TarnLayering.cmake) holds every include to them and the graph acyclic.
function(tarn_module name)
  cmake_parse_arguments(ARG "" "" "DEPS;LIBS" ${ARGN})
  add_library(${name} STATIC)
  set_property(GLOBAL APPEND PROPERTY TARN_MODULES ${name})
  target_include_directories(${name} PUBLIC ${TARN_ROOT}/Src/Common ${TARN_ROOT}/Src/Projects)
  target_compile_options(${name} PRIVATE -fno-exceptions)
  # Modules do not link each other (a static library needs no link); the
  # executables link the closure of the dependencies once, whole-archive.
  set_property(GLOBAL PROPERTY TARN_DEPS_${name} ${ARG_DEPS})
  set_property(GLOBAL PROPERTY TARN_DIR_${name} ${CMAKE_CURRENT_SOURCE_DIR})
  set_property(GLOBAL PROPERTY TARN_DECL_${name} ${CMAKE_CURRENT_LIST_FILE})
  if(ARG_LIBS)
    target_link_libraries(${name} PUBLIC ${ARG_LIBS})
  endif()
  target_link_libraries(${name} PUBLIC Threads::Threads)
  if(TARN_UNITY)
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 16)
  endif()
  # A module's sources sit in folders by concern, each with its fragment.
  file(GLOB_RECURSE fragments CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cmake)
  list(SORT fragments)
  foreach(fragment IN LISTS fragments)
    include(${fragment})
  endforeach()
  _tarn_ensure_sources(${name})
endfunction()

# tarn_link_modules(target mod...): links the modules and every module they
# depend on, each once and whole-archive.
function(tarn_link_modules target)
  set_property(GLOBAL APPEND PROPERTY TARN_LINKED_TARGETS ${target})
  set_property(GLOBAL PROPERTY TARN_LINK_ROOTS_${target} ${ARGN})
  set_property(GLOBAL PROPERTY TARN_LINK_DECL_${target} ${CMAKE_CURRENT_LIST_FILE})
  set(pending ${ARGN})
  set(closure "")
  while(pending)
    list(POP_FRONT pending mod)
    if(TARGET ${mod} AND NOT mod IN_LIST closure)
      list(APPEND closure ${mod})
      get_property(deps GLOBAL PROPERTY TARN_DEPS_${mod})
      list(APPEND pending ${deps})
    endif()
  endwhile()
  foreach(mod IN LISTS closure)
    target_link_libraries(${target} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${mod}>")
  endforeach()
endfunction()

# tarn_test(Module [DEPS mod...] [LIBS lib...] [SHARDS n])
# One test executable per module, Test<Module>, whose sources come from the
# *.cmake fragments in the test folder (target_sources(Test<Module> PRIVATE ...)).
# SHARDS n runs it as n CTest entries Module.0 .. Module.<n-1>, each a gtest
# shard, so a long suite spreads over the cores and no entry nears its timeout.
function(tarn_test module)
  cmake_parse_arguments(ARG "" "SHARDS" "DEPS;LIBS" ${ARGN})
  set(exe Test${module})
  add_executable(${exe})
  tarn_link_modules(${exe} ${module} ${ARG_DEPS})
  # Every file of the test folder, headers included, is held to the modules
  # the test links.
  set_property(GLOBAL PROPERTY TARN_TEST_DIR_${exe} ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${exe} PRIVATE GTest::gtest GTest::gtest_main ${ARG_LIBS})
  # Tests in folders by concern include their module's shared test headers by name.
  target_include_directories(${exe} PRIVATE ${TARN_ROOT}/Tests ${CMAKE_CURRENT_SOURCE_DIR})
  # In a unity build g++ sees each test source as a header and warns about
  # fixtures in anonymous namespaces; they are file-local on purpose.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${exe} PRIVATE -Wno-subobject-linkage)
  endif()
  target_compile_definitions(${exe} PRIVATE
    TARN_TEST_DATA="${TARN_ROOT}/Tests/${module}/Data"
    TARN_RESOURCES="${TARN_ROOT}/TarnResources")
  if(TARN_UNITY)
    set_target_properties(${exe} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 16)
  endif()
  file(GLOB fragments CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cmake)
  list(SORT fragments)
  foreach(fragment IN LISTS fragments)
    include(${fragment})
  endforeach()
  _tarn_ensure_sources(${exe})
  set(env "${TARN_TEST_ENV}")
  if(ARG_SHARDS)
    math(EXPR last "${ARG_SHARDS} - 1")
    foreach(shard RANGE ${last})
      add_test(NAME ${module}.${shard} COMMAND ${exe})
      set_tests_properties(${module}.${shard} PROPERTIES
        ENVIRONMENT "${env};GTEST_TOTAL_SHARDS=${ARG_SHARDS};GTEST_SHARD_INDEX=${shard}"
        TIMEOUT 900)
    endforeach()
  else()
    add_test(NAME ${module} COMMAND ${exe})
    set_tests_properties(${module} PROPERTIES ENVIRONMENT "${env}" TIMEOUT 900)
  endif()
  # The unity build hides a missing include: compile the module's and its
  # tests' reflecting sources alone (syntax only; see CompileAlone.cmake).
  if(TARN_UNITY)
    add_test(NAME CompileAlone.${module} COMMAND ${CMAKE_COMMAND}
      -DCOMMANDS=${CMAKE_BINARY_DIR}/compile_commands.json "-DTARGETS=${module}|${exe}"
      -P ${TARN_ROOT}/cmake/CompileAlone.cmake)
  endif()
endfunction()

# The declared module graph for the layering check (cmake/TarnLayering.cmake),
# written once every module, test and program is declared: each module with
# its folder and dependencies, each program or test with the modules it links
# and the files it builds.
function(_tarn_write_layering_graph)
  set(graph "${CMAKE_BINARY_DIR}/TarnLayeringGraph.cmake")
  cmake_path(SET root NORMALIZE "${TARN_ROOT}")
  string(REGEX REPLACE "/$" "" root "${root}")
  get_property(modules GLOBAL PROPERTY TARN_MODULES)
  get_property(targets GLOBAL PROPERTY TARN_LINKED_TARGETS)
  file(GLOB entries LIST_DIRECTORIES true RELATIVE ${root}/Src/Projects ${root}/Src/Projects/*)
  set(projects "")
  foreach(entry IN LISTS entries)
    if(IS_DIRECTORY ${root}/Src/Projects/${entry})
      list(APPEND projects ${entry})
    endif()
  endforeach()
  set(out "# Written at configure time by cmake/Tarn.cmake for cmake/TarnLayering.cmake.\n")
  string(APPEND out "set(TARN_LAYERING_ROOT \"${root}\")\n")
  string(APPEND out "set(TARN_LAYERING_PROJECTS \"${projects}\")\n")
  string(APPEND out "set(TARN_LAYERING_MODULES \"${modules}\")\n")
  foreach(mod IN LISTS modules)
    foreach(key DEPS DIR DECL)
      get_property(value GLOBAL PROPERTY TARN_${key}_${mod})
      string(APPEND out "set(TARN_LAYERING_MODULE_${mod}_${key} \"${value}\")\n")
    endforeach()
  endforeach()
  string(APPEND out "set(TARN_LAYERING_TARGETS \"${targets}\")\n")
  foreach(target IN LISTS targets)
    get_property(roots GLOBAL PROPERTY TARN_LINK_ROOTS_${target})
    get_property(decl GLOBAL PROPERTY TARN_LINK_DECL_${target})
    get_property(test_dir GLOBAL PROPERTY TARN_TEST_DIR_${target})
    string(APPEND out "set(TARN_LAYERING_TARGET_${target}_ROOTS \"${roots}\")\n")
    string(APPEND out "set(TARN_LAYERING_TARGET_${target}_DECL \"${decl}\")\n")
    if(test_dir)
      string(APPEND out "set(TARN_LAYERING_TARGET_${target}_DIR \"${test_dir}\")\n")
    else()
      get_target_property(sources ${target} SOURCES)
      get_target_property(source_dir ${target} SOURCE_DIR)
      set(files "")
      foreach(src IN LISTS sources)
        if(src MATCHES "^\\$<")
          continue()
        endif()
        cmake_path(ABSOLUTE_PATH src BASE_DIRECTORY ${source_dir} NORMALIZE)
        cmake_path(IS_PREFIX root "${src}" in_tree)
        cmake_path(IS_PREFIX CMAKE_BINARY_DIR "${src}" generated)
        if(in_tree AND NOT generated)
          list(APPEND files ${src})
        endif()
      endforeach()
      string(APPEND out "set(TARN_LAYERING_TARGET_${target}_FILES \"${files}\")\n")
    endif()
  endforeach()
  file(WRITE ${graph} "${out}")
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL _tarn_write_layering_graph)
