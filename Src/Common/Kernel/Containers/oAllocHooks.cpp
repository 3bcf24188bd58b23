// Start-up hook of the fixed-size pools: the first acting hook to start and the
// last to stop, so every other hook may use pools.
#include "Kernel/Containers/oAlloc.h"
#include "Kernel/Runtime/oGlobalFunction.h"

namespace
{
	void oFreeAllocatorsHook(bool start)
	{
		if (start)
			oCFreeAllocator::InitializeAll();
		else
			oCFreeAllocator::TerminateAll();
	}
	oCGlobalFunction g_oFreeAllocatorsHook(oFreeAllocatorsHook, 10000, "FreeAllocators");
}
