#pragma once
// Runs the program's start-up hooks once (the class registry among them),
// as the tests' environment does, for benchmarks that make reflected objects.

#include "Kernel/Runtime/oGlobalFunction.h"
#include "Kernel/Runtime/oStartupOrder.h"

inline void oBenchStartupHooks()
{
	static bool s_bDone = false;
	if (s_bDone)
		return;
	s_bDone = true;
	oCGlobalFunction::Sort();
	oCGlobalFunction::InvokeAll(true, oStartup::c_uClassRegistryLast, oStartup::c_uClassRegistryFirst);
}
