#pragma once
// Start-up and shut-down hooks.
//
// Every piece of the program that must be set up after static initialisation
// and torn down before exit declares one static hook:
//
//     static void MySystemHook(bool start) { ... }
//     static oCGlobalFunction s_oMySystemHook(MySystemHook, oStartup::c_uServices, "MySystem");
//
// Its priority is one of the named stages of Kernel/Runtime/oStartupOrder.h,
// which lists them first to last with what each may take as ready. Kernel
// start-up sorts the hooks by descending priority (equal priorities in
// registration order) and starts them all; termination stops the started ones
// in the reverse order. A hook is called only when its state changes.
//
// Per-thread hooks (oCThreadFunction) run at the start and the end of every
// engine thread that asks for them.

#include "Kernel/Containers/oList.h"
#include "Kernel/Runtime/oStartupOrder.h"

// Marks a hook as present but inert: never called, never counted.
void oNullGlobalFunction(bool);

class oCGlobalFunction : public oCTGlobalListNode<oCGlobalFunction>
{
public:
	typedef void (*oTFunction)(bool);

	oCGlobalFunction(oTFunction function, unsigned int priority, char const* name);
	~oCGlobalFunction();
	oCGlobalFunction(oCGlobalFunction const&) = delete;
	oCGlobalFunction& operator=(oCGlobalFunction const&) = delete;

	// False when the function is null or oNullGlobalFunction; otherwise calls
	// it with state if the hook is not already in that state, and answers true.
	bool Invoke(bool state);

	// Starts (head to tail) or stops (tail to head) every callable hook whose
	// priority lies in [low, high]; returns how many callable hooks are in the
	// range, those already in the wanted state included.
	static unsigned int InvokeAll(bool state);
	static unsigned int InvokeAll(bool state, unsigned int low, unsigned int high);

	// Orders the list by descending priority, equal priorities in
	// registration order. Run once before the first InvokeAll(true).
	static void Sort();

	// Sorts the list on the first call of the process, then starts the hooks
	// of [low, high] (those already started are not called again): part of
	// the start-up for programs without the application shell, such as
	// tools, fuzzers, benchmarks and test helpers (the class registry is
	// oStartup::c_uClassRegistryLast to c_uClassRegistryFirst).
	static void StartOnce(unsigned int low, unsigned int high);

	bool IsCallable() const;
	bool IsStarted() const { return m_bStarted; }
	unsigned int GetPriority() const { return m_uPriority; }
	oTFunction GetFunction() const { return m_pFunction; }

	// The hook list in its current order (null when there is none); walk it
	// with GetNext().
	static oCGlobalFunction* GetFirst();
	static unsigned int GetCount();

	// True while InvokeAll walks the list.
	static bool m_bInvokingAll;

private:
	oTFunction m_pFunction;
	unsigned int m_uPriority;
	bool m_bStarted;
};

// Holder of the priority levels.
struct oSGlobalFunctionPriority
{
	static constexpr unsigned int GetValuesCount() { return 19; }
};

class oCThreadFunction : public oCTGlobalListNode<oCThreadFunction>
{
public:
	typedef void (*oTFunction)(bool);

	oCThreadFunction(oTFunction function, char const* name);
	~oCThreadFunction();
	oCThreadFunction(oCThreadFunction const&) = delete;
	oCThreadFunction& operator=(oCThreadFunction const&) = delete;

	// Calls the function when set; true when it was set.
	bool Invoke(bool state);
	// Calls every set function with state, most recently registered first,
	// every time it is asked; returns how many were called.
	static unsigned int InvokeAll(bool state);

	static oCThreadFunction* GetFirst();

private:
	oTFunction m_pFunction;
};
