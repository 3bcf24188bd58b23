/*
 * Keeps one process-wide hook pointer, so a caller can swap generators and later restore the
 * previous one.
 */
#include "Kernel/Numbers/oRandom.h"

#include <cstdlib>

namespace
{
	oTRandHook g_pRandHook = nullptr;
}

int oRand()
{
	return g_pRandHook ? g_pRandHook() : std::rand();
}

oTRandHook oSetRandHook(oTRandHook hook)
{
	oTRandHook const previous = g_pRandHook;
	g_pRandHook = hook;
	return previous;
}
