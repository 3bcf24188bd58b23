// Start-up hook of the fixed-size pools: the first acting hook to start and the
// last to stop, so every other hook may use pools.
#include "Kernel/Containers/oAlloc.h"
#include "Kernel/Runtime/oGlobalFunction.h"
#include "Kernel/Runtime/oStartupOrder.h"

namespace
{
	void oFreeAllocatorsHook(bool start)
	{
		if (start)
			oCFreeAllocator::InitializeAll();
		else
			oCFreeAllocator::TerminateAll();
	}
	oCGlobalFunction g_oFreeAllocatorsHook(oFreeAllocatorsHook, oStartup::c_uAllocators, "FreeAllocators");
}
