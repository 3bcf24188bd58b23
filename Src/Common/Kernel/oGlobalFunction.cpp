#include "Kernel/oGlobalFunction.h"

// The lists are plain zero-initialised statics, so they exist before any
// dynamic initialiser registers a hook, whatever the order of the files.
namespace
{
	struct oSGlobalFunctionListState
	{
		oCGlobalFunction* m_pHead;
		oCGlobalFunction* m_pTail;
		unsigned int m_uLength;
	};

	struct oSThreadFunctionListState
	{
		oCThreadFunction* m_pHead;
		oCThreadFunction* m_pTail;
		unsigned int m_uLength;
	};

	constinit oSGlobalFunctionListState g_oGlobalFunctionList = {nullptr, nullptr, 0};
	constinit oSThreadFunctionListState g_oThreadFunctionList = {nullptr, nullptr, 0};
}

bool oCGlobalFunction::m_bInvokingAll = false;

void oNullGlobalFunction(bool) {}

oCGlobalFunction::oCGlobalFunction(oTFunction function, unsigned int priority, char const*)
	: m_pNext(nullptr), m_pPrevious(nullptr), m_pFunction(function), m_uPriority(priority), m_bStarted(false)
{
	if (m_bInvokingAll)
	{
		// Created by a running hook: take the sorted place at once, before the
		// first hook of lower or equal priority.
		oCGlobalFunction* before = g_oGlobalFunctionList.m_pHead;
		while (before && before->m_uPriority > priority)
			before = before->m_pNext;
		_LinkBefore(before);
	}
	else
	{
		_LinkBefore(g_oGlobalFunctionList.m_pHead);
	}
}

oCGlobalFunction::~oCGlobalFunction()
{
	_Unlink();
}

void oCGlobalFunction::_LinkBefore(oCGlobalFunction* before)
{
	m_pNext = before;
	m_pPrevious = before ? before->m_pPrevious : g_oGlobalFunctionList.m_pTail;
	if (m_pPrevious)
		m_pPrevious->m_pNext = this;
	else
		g_oGlobalFunctionList.m_pHead = this;
	if (before)
		before->m_pPrevious = this;
	else
		g_oGlobalFunctionList.m_pTail = this;
	++g_oGlobalFunctionList.m_uLength;
}

void oCGlobalFunction::_Unlink()
{
	if (m_pPrevious)
		m_pPrevious->m_pNext = m_pNext;
	else
		g_oGlobalFunctionList.m_pHead = m_pNext;
	if (m_pNext)
		m_pNext->m_pPrevious = m_pPrevious;
	else
		g_oGlobalFunctionList.m_pTail = m_pPrevious;
	m_pNext = m_pPrevious = nullptr;
	--g_oGlobalFunctionList.m_uLength;
}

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
	if (g_oGlobalFunctionList.m_uLength == 0)
		return 0;
	bool const wasInvoking = m_bInvokingAll;
	m_bInvokingAll = true;
	unsigned int count = 0;
	if (state)
	{
		for (oCGlobalFunction* hook = g_oGlobalFunctionList.m_pHead; hook;)
		{
			if (hook->m_uPriority >= low && hook->m_uPriority <= high && hook->Invoke(true))
				++count;
			hook = hook->m_pNext; // read after the run: hooks created meanwhile behind us run too
		}
	}
	else
	{
		for (oCGlobalFunction* hook = g_oGlobalFunctionList.m_pTail; hook;)
		{
			if (hook->m_uPriority >= low && hook->m_uPriority <= high && hook->Invoke(false))
				++count;
			hook = hook->m_pPrevious;
		}
	}
	m_bInvokingAll = wasInvoking;
	return count;
}

void oCGlobalFunction::Sort()
{
	if (g_oGlobalFunctionList.m_uLength < 2)
		return;
	// The list is in reverse registration order; inserting each hook before
	// the first one of lower or equal priority reverses equal priorities once
	// more, so they end in registration order.
	oCGlobalFunction* pending = g_oGlobalFunctionList.m_pHead;
	g_oGlobalFunctionList.m_pHead = g_oGlobalFunctionList.m_pTail = nullptr;
	g_oGlobalFunctionList.m_uLength = 0;
	while (pending)
	{
		oCGlobalFunction* hook = pending;
		pending = pending->m_pNext;
		oCGlobalFunction* before = g_oGlobalFunctionList.m_pHead;
		while (before && before->m_uPriority > hook->m_uPriority)
			before = before->m_pNext;
		hook->_LinkBefore(before);
	}
}

oCGlobalFunction* oCGlobalFunction::GetFirst()
{
	return g_oGlobalFunctionList.m_pHead;
}

unsigned int oCGlobalFunction::GetCount()
{
	return g_oGlobalFunctionList.m_uLength;
}

oCThreadFunction::oCThreadFunction(oTFunction function, char const*)
	: m_pNext(g_oThreadFunctionList.m_pHead), m_pPrevious(nullptr), m_pFunction(function)
{
	if (m_pNext)
		m_pNext->m_pPrevious = this;
	else
		g_oThreadFunctionList.m_pTail = this;
	g_oThreadFunctionList.m_pHead = this;
	++g_oThreadFunctionList.m_uLength;
}

oCThreadFunction::~oCThreadFunction()
{
	if (m_pPrevious)
		m_pPrevious->m_pNext = m_pNext;
	else
		g_oThreadFunctionList.m_pHead = m_pNext;
	if (m_pNext)
		m_pNext->m_pPrevious = m_pPrevious;
	else
		g_oThreadFunctionList.m_pTail = m_pPrevious;
	--g_oThreadFunctionList.m_uLength;
}

bool oCThreadFunction::Invoke(bool state)
{
	if (!m_pFunction)
		return false;
	m_pFunction(state);
	return true;
}

unsigned int oCThreadFunction::InvokeAll(bool state)
{
	unsigned int count = 0;
	for (oCThreadFunction* hook = g_oThreadFunctionList.m_pHead; hook; hook = hook->m_pNext)
		if (hook->Invoke(state))
			++count;
	return count;
}

oCThreadFunction* oCThreadFunction::GetFirst()
{
	return g_oThreadFunctionList.m_pHead;
}
