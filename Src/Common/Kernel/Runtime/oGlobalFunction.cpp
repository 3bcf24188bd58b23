#include "Kernel/Runtime/oGlobalFunction.h"

// Both lists are global list nodes: their storage is constant-initialised, so
// hooks may register from any file's static initialisation, in any order.

bool oCGlobalFunction::m_bInvokingAll = false;

void oNullGlobalFunction(bool) {}

oCGlobalFunction::oCGlobalFunction(oTFunction function, unsigned int priority, char const*)
	: m_pFunction(function), m_uPriority(priority), m_bStarted(false)
{
	// The node put the hook at the head. One created by a running hook takes
	// its sorted place at once instead: before the first hook of lower or
	// equal priority.
	if (!m_bInvokingAll)
		return;
	oCList& list = _GrabList();
	list.Remove(this);
	oCGlobalFunction* before = list.GetFirst();
	while (before && before->m_uPriority > priority)
		before = before->GetNext();
	list._Insert(this, before ? before : oListEnd<oCGlobalFunction>());
}

oCGlobalFunction::~oCGlobalFunction() {}

bool oCGlobalFunction::IsCallable() const
{
	return m_pFunction != nullptr && m_pFunction != &oNullGlobalFunction;
}

bool oCGlobalFunction::Invoke(bool state)
{
	if (!IsCallable())
		return false;
	if (m_bStarted != state)
	{
		// Marked before the call so that a hook re-entering InvokeAll does not
		// run itself twice.
		m_bStarted = state;
		m_pFunction(state);
	}
	return true;
}

unsigned int oCGlobalFunction::InvokeAll(bool state)
{
	return InvokeAll(state, 0u, 0xFFFFFFFFu);
}

unsigned int oCGlobalFunction::InvokeAll(bool state, unsigned int low, unsigned int high)
{
	oCList* const list = GetGlobalList();
	if (!list || list->IsEmpty())
		return 0;
	bool const wasInvoking = m_bInvokingAll;
	m_bInvokingAll = true;
	unsigned int count = 0;
	if (state)
	{
		for (oCGlobalFunction* hook = list->GetFirst(); hook;)
		{
			if (hook->m_uPriority >= low && hook->m_uPriority <= high && hook->Invoke(true))
				++count;
			hook = hook->GetNext(); // read after the run: hooks created meanwhile behind us run too
		}
	}
	else
	{
		for (oCGlobalFunction* hook = list->GetLast(); hook;)
		{
			if (hook->m_uPriority >= low && hook->m_uPriority <= high && hook->Invoke(false))
				++count;
			hook = hook->GetPrev();
		}
	}
	m_bInvokingAll = wasInvoking;
	return count;
}

void oCGlobalFunction::StartOnce(unsigned int low, unsigned int high)
{
	// Sort reverses equal priorities when run on a sorted list: once only.
	static bool s_bSorted = false;
	if (!s_bSorted)
	{
		s_bSorted = true;
		Sort();
	}
	InvokeAll(true, low, high);
}

void oCGlobalFunction::Sort()
{
	oCList* const list = GetGlobalList();
	if (!list || list->GetLength() < 2)
		return;
	// The list is in reverse registration order; inserting each hook before
	// the first one of lower or equal priority reverses equal priorities once
	// more, so they end in registration order.
	oCList sorted;
	while (oCGlobalFunction* hook = list->GetFirst())
	{
		list->Remove(hook);
		oCGlobalFunction* before = sorted.GetFirst();
		while (before && before->m_uPriority > hook->m_uPriority)
			before = before->GetNext();
		sorted._Insert(hook, before ? before : oListEnd<oCGlobalFunction>());
	}
	list->Collect(sorted);
}

oCGlobalFunction* oCGlobalFunction::GetFirst()
{
	oCList* const list = GetGlobalList();
	return list ? list->GetFirst() : nullptr;
}

unsigned int oCGlobalFunction::GetCount()
{
	oCList* const list = GetGlobalList();
	return list ? list->GetLength() : 0;
}

oCThreadFunction::oCThreadFunction(oTFunction function, char const*) : m_pFunction(function) {}

oCThreadFunction::~oCThreadFunction() {}

bool oCThreadFunction::Invoke(bool state)
{
	if (!m_pFunction)
		return false;
	m_pFunction(state);
	return true;
}

unsigned int oCThreadFunction::InvokeAll(bool state)
{
	oCList* const list = GetGlobalList();
	if (!list)
		return 0;
	unsigned int count = 0;
	for (oCThreadFunction* hook = list->GetFirst(); hook; hook = hook->GetNext())
		if (hook->Invoke(state))
			++count;
	return count;
}

oCThreadFunction* oCThreadFunction::GetFirst()
{
	oCList* const list = GetGlobalList();
	return list ? list->GetFirst() : nullptr;
}
