// A start-up hook in a library source that nothing refers to by name: it is in
// the program only because module libraries are linked whole-archive.
#include "RuntimeSupportLog.h"

#include "Kernel/Runtime/oGlobalFunction.h"

static void RuntimeSupportHookFunction(bool start)
{
	if (start)
		++g_uRuntimeSupportHookStarts;
	else
		++g_uRuntimeSupportHookStops;
}

static oCGlobalFunction s_oRuntimeSupportHook(&RuntimeSupportHookFunction, c_uRuntimeSupportHookPriority,
	"RuntimeSupportHook");
