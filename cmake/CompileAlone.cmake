# cmake -DCOMMANDS=<compile_commands.json> -DTARGETS=<a|b|...> -P CompileAlone.cmake
#
# A unity build compiles sources in batches, so a source that forgets an
# include still builds when a neighbour in its batch has it. For reflection
# that hides an ill-formed program: without Reflection/oMetaValueTypes.h in
# sight the registration templates refuse the value types, but only where the
# source is compiled alone. This check compiles, syntax only and with the
# build's own flags, every source of the named targets' unity batches that
# reflects something (the sources that match REFLECTS below).
#
# A build that is not unity compiles every source alone already: nothing to do.

set(REFLECTS "oREGISTER_|oREFLECTED_|oRegister[A-Za-z]*T[<(]|oSTMetaTypeOf|oGetMetaType|oCTRegisterClass")

file(READ "${COMMANDS}" json)
string(JSON count LENGTH "${json}")
math(EXPR last "${count} - 1")
set(checked 0)
set(failed "")
foreach(i RANGE ${last})
	string(JSON batch GET "${json}" ${i} file)
	if(NOT batch MATCHES "/CMakeFiles/(${TARGETS})\\.dir/Unity/unity_[0-9]+_cxx\\.cxx$")
		continue()
	endif()
	string(JSON command GET "${json}" ${i} command)
	string(JSON directory GET "${json}" ${i} directory)
	separate_arguments(arguments UNIX_COMMAND "${command}")
	# Drop the object output; the batch file itself is replaced by each source.
	list(FIND arguments "-o" at)
	if(at GREATER -1)
		list(REMOVE_AT arguments ${at})
		list(REMOVE_AT arguments ${at})
	endif()
	list(REMOVE_ITEM arguments "${batch}" "-c")
	file(STRINGS "${batch}" includes REGEX "^#include \"")
	foreach(line IN LISTS includes)
		string(REGEX REPLACE "^#include \"(.*)\"$" "\\1" source "${line}")
		file(STRINGS "${source}" reflects REGEX "${REFLECTS}" LIMIT_COUNT 1)
		if(NOT reflects)
			continue()
		endif()
		math(EXPR checked "${checked} + 1")
		execute_process(COMMAND ${arguments} -fsyntax-only "${source}"
			WORKING_DIRECTORY "${directory}" RESULT_VARIABLE result)
		if(NOT result EQUAL 0)
			list(APPEND failed "${source}")
		endif()
	endforeach()
endforeach()

if(failed)
	list(JOIN failed "\n  " text)
	message(FATAL_ERROR "these sources do not compile alone (an include is missing):\n  ${text}")
endif()
message(STATUS "${checked} reflecting sources compile alone")
