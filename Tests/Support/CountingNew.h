#pragma once
// Counts the global operator new calls a thread makes while it asks for it
// (other threads' allocations are not counted).
//
// Include this header in exactly one source file of a test program: it
// replaces the program's global allocation functions (malloc underneath, so
// the sanitizers still see every block).
//
//     oTestCountingNew::Start();
//     RunTheSteadyWork();
//     EXPECT_EQ(0u, oTestCountingNew::Stop());

#include <atomic>
#include <cstdlib>
#include <new>

// The replacements pair malloc with free themselves; g++ cannot see that.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

#include "Support/CountingNewCounter.h"


void* operator new(std::size_t size) { return oTestCountingNew::Allocate(size); }
void* operator new[](std::size_t size) { return oTestCountingNew::Allocate(size); }
void* operator new(std::size_t size, std::nothrow_t const&) noexcept { return oTestCountingNew::Allocate(size); }
void* operator new[](std::size_t size, std::nothrow_t const&) noexcept { return oTestCountingNew::Allocate(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::nothrow_t const&) noexcept { std::free(p); }
void operator delete[](void* p, std::nothrow_t const&) noexcept { std::free(p); }
