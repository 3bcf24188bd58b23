#pragma once
// What the entity benchmarks share: the start of the class registry and the
// fixed-size pools, and a count of global allocations. Include it in the one
// source of a benchmark program: it replaces the program's global operator
// new and delete (malloc underneath).
//
//     oEntityBenchStart();
//     g_uBenchAllocations = 0;
//     g_bBenchCounting = true;
//     RunTheSteadyWork();
//     g_bBenchCounting = false;   // g_uBenchAllocations: what it allocated

#include <atomic>
#include <cstdlib>
#include <new>

#include "Kernel/Runtime/oGlobalFunction.h"
#include "Kernel/Runtime/oStartupOrder.h"

inline std::atomic<bool> g_bBenchCounting{false};
inline std::atomic<unsigned long> g_uBenchAllocations{0};

inline void* oBenchAllocate(std::size_t size)
{
	if (g_bBenchCounting.load(std::memory_order_relaxed))
		g_uBenchAllocations.fetch_add(1, std::memory_order_relaxed);
	void* p = std::malloc(size != 0 ? size : 1);
	if (!p)
		std::abort();
	return p;
}

void* operator new(std::size_t size) { return oBenchAllocate(size); }
void* operator new[](std::size_t size) { return oBenchAllocate(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

// The pools (hook 10000), then every class registration (7001 to 3700).
inline void oEntityBenchStart()
{
	oCGlobalFunction::StartOnce(10000, 10000);
	oCGlobalFunction::Sort();
	oCGlobalFunction::InvokeAll(true, oStartup::c_uClassRegistryLast, oStartup::c_uClassRegistryFirst);
}
