#pragma once
// Runs the program's start-up hooks once (the class registry among them),
// as the tests' environment does, for benchmarks that make reflected objects.

#include "Kernel/Runtime/oGlobalFunction.h"

inline void oBenchStartupHooks()
{
	static bool s_bDone = false;
	if (s_bDone)
		return;
	s_bDone = true;
	oCGlobalFunction::Sort();
	oCGlobalFunction::InvokeAll(true, 3700, 7001);
}
