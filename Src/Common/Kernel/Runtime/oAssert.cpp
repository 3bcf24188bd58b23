/*
 * Takes a failed assertion from its report to an answer of go on or stop, and keeps the linked
 * list of assertion handlers. The destructor of oCAssertTrigger calls oAssertion::Failure, which
 * either prints to the console or calls the installed failure function; an answer of false ends
 * the process. Named values have to be added to the trigger's parameter before that destructor
 * runs.
 */
#include "Kernel/Runtime/oAssert.h"

#include "Kernel/Runtime/oConsole.h"
#include "Kernel/Runtime/oGlobalFunction.h"
#include "Kernel/Runtime/oStartupOrder.h"
#include "Kernel/Platform/oPlatform.h"
#include "Kernel/Strings/oString.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

void _oDevAssertFailed(char const* condition, char const* file, int line)
{
	std::fprintf(stderr, "%s:%d: assertion failed: %s\n", file, line, condition);
	// abort need not flush streams, so the message is pushed out first.
	std::fflush(stderr);
	std::abort();
}

char const* const oAssertion::c_asAssertionTypeLabel[2] = {"Assertion", "Warning"};

char const* oAssertion::GetTypeLabel(EType type)
{
	// The cast turns a negative value into a large one, so -1 as well as 2 gives the empty label.
	return unsigned(type) < 2 ? c_asAssertionTypeLabel[type] : "";
}

static oAssertion::oTFailureFunction g_pfAssertionFailure = &oAssertion::DefaultFailure;
static bool g_bSilentAssertion = false;
static bool g_bRunningAssertionFailure = false;

static void oAssertShowFatalBox()
{
	oPlatform::MessageBoxOk("A fatal error occurred", "Fatal error", nullptr, oPlatform::oSMessageBoxIcon::EType(0));
}

// --- nodes and parameters ----------------------------------------------------------

static char* oAssertCopyText(char const* text)
{
	if (!text)
		return nullptr;
	std::size_t const n = std::strlen(text) + 1;
	char* copy = static_cast<char*>(std::malloc(n));
	if (copy)
		std::memcpy(copy, text, n);
	return copy;
}

// Only the value is copied; the name is kept as a pointer and has to outlive the node. A null
// value or a failed allocation leaves m_szValue null.
oCAssertNode::oCAssertNode(char const* name, char const* value) : m_szName(name), m_szValue(oAssertCopyText(value)) {}

oCAssertNode::~oCAssertNode()
{
	std::free(m_szValue);
}

oCAssertNode* oCAssertNode::AddNext(char const* name, char const* value)
{
	oCAssertNode* node = new oCAssertNode(name, value);
	node->m_pNext = m_pNext;
	m_pNext = node;
	return node;
}

oCAssertParam::~oCAssertParam()
{
	for (oCAssertNode* node = m_pFirstNode; node;)
	{
		oCAssertNode* next = node->m_pNext;
		delete node;
		node = next;
	}
}

oCAssertNode* oCAssertParam::AddNode(char const* name, char const* value)
{
	if (!m_pFirstNode)
		return m_pFirstNode = new oCAssertNode(name, value);
	oCAssertNode* last = m_pFirstNode;
	while (last->m_pNext)
		last = last->m_pNext;
	return last->AddNext(name, value);
}

oCAssertTrigger::~oCAssertTrigger()
{
	// m_oParam is still alive here, since members are destroyed after the body, so the failure
	// function can read the whole chain of values.
	if (!oAssertion::Failure(m_oParam))
		oPlatform::ExitProcess(1000);
}

// --- failure dispatch -----------------------------------------------------------------

static bool oAssertPrintSilently(oCAssertParam const& param)
{
	oCTString<char> text;
	text += param.m_szFirst ? param.m_szFirst : "";
	text += '\n';
	text += param.m_szSecond ? param.m_szSecond : "";
	text += '\n';
	oConsole::Print(text);
	// Silence hides the box but does not excuse the failure: an assertion still answers false, and
	// its trigger ends the process.
	return param.m_eType == oAssertion::Warning;
}

bool oAssertion::Failure(oCAssertParam const& param)
{
	// A nested failure returns without touching the flag, which the outer call clears once its own
	// handling is done.
	if (g_bRunningAssertionFailure)
		return oAssertPrintSilently(param);
	g_bRunningAssertionFailure = true;
	bool result;
	if (g_bSilentAssertion)
		result = oAssertPrintSilently(param);
	else
	{
		oTFailureFunction const function = g_pfAssertionFailure ? g_pfAssertionFailure : &DefaultFailure;
		result = function(param);
	}
	g_bRunningAssertionFailure = false;
	return result;
}

bool oAssertion::DefaultFailure(oCAssertParam const& param)
{
	if (param.m_eType == Warning)
		return true;
	oAssertShowFatalBox();
	return false;
}

void oAssertion::SetFailureFunction(oTFailureFunction function)
{
	if (!function)
	{
		oAssertShowFatalBox();
		return;
	}
	g_pfAssertionFailure = function;
}

oAssertion::oTFailureFunction oAssertion::GetFailureFunction()
{
	return g_pfAssertionFailure;
}

bool oAssertion::IsFailureRunning()
{
	return g_bRunningAssertionFailure;
}

void oAssertion::SetSilent(bool silent)
{
	g_bSilentAssertion = silent;
}

bool oAssertion::IsSilent()
{
	return g_bSilentAssertion;
}

// --- handlers ------------------------------------------------------------------------------

oSAssertionHandlerList g_lAssertionHandlers;

void _oAssertionLinkHandler(oIAssertionHandler* handler)
{
	oSAssertionHandlerList& list = g_lAssertionHandlers;
	handler->m_pList = &list;
	oIAssertionHandler* first = list.m_pFirst;
	// The test is strict, so a handler of equal priority does not displace the first one.
	if (!first || handler->m_iPriority > first->m_iPriority)
	{
		handler->m_pPrevious = nullptr;
		handler->m_pNext = first;
		if (first)
			first->m_pPrevious = handler;
		list.m_pFirst = handler;
		return;
	}
	oIAssertionHandler* after = first;
	while (after && after->m_iPriority > handler->m_iPriority)
		after = after->m_pNext;
	if (!after)
	{
		// The walk ran off the end: with priorities 10 and 5 and a new 3, no handler stops it, so
		// the tail is looked up and the new one is appended.
		after = first;
		while (after->m_pNext)
			after = after->m_pNext;
	}
	handler->m_pPrevious = after;
	handler->m_pNext = after->m_pNext;
	if (after->m_pNext)
		after->m_pNext->m_pPrevious = handler;
	after->m_pNext = handler;
}

void _oAssertionUnlinkHandler(oIAssertionHandler* handler)
{
	// A null list means not linked, so a second call does nothing and the destructor can follow an
	// earlier Unregister.
	if (!handler->m_pList)
		return;
	if (handler->m_pPrevious)
		handler->m_pPrevious->m_pNext = handler->m_pNext;
	else
		handler->m_pList->m_pFirst = handler->m_pNext;
	if (handler->m_pNext)
		handler->m_pNext->m_pPrevious = handler->m_pPrevious;
	handler->m_pNext = handler->m_pPrevious = nullptr;
	// Makes IsRegistered false, so the handler can be registered again.
	handler->m_pList = nullptr;
}

oIAssertionHandler::~oIAssertionHandler()
{
	// Keeps the list from holding a pointer to a destroyed handler.
	_oAssertionUnlinkHandler(this);
}

void oIAssertionHandler::Register()
{
	oAssertion::RegisterHandler(this);
}

void oIAssertionHandler::Unregister()
{
	oAssertion::UnregisterHandler(this);
}

void oAssertion::RegisterHandler(oIAssertionHandler* handler)
{
	// Linking a handler twice would overwrite its links while its old neighbours still point at
	// it.
	if (handler && !handler->IsRegistered())
		_oAssertionLinkHandler(handler);
}

void oAssertion::UnregisterHandler(oIAssertionHandler* handler)
{
	if (handler)
		_oAssertionUnlinkHandler(handler);
}

bool oCDefaultAssertionHandler::OnAssertionFailed(oCAssertParam const&, oCTStr<char> const& title, oCTStr<char> const& message, oCTStr<char> const&)
{
	oCTString<char> const titleZ(title.GetPtr(), title.GetLength()), messageZ(message.GetPtr(), message.GetLength());
	oPlatform::MessageBoxOk(messageZ.GetPtr(), titleZ.GetPtr(), nullptr, oPlatform::oSMessageBoxIcon::EType(1));
	return true;
}

oCDefaultAssertionHandler g_oLastAssertionHandler;

// One function serves both ends: true links the default handler, false takes it out.
static void _oInitTermAssertion(bool start)
{
	if (start)
		g_oLastAssertionHandler.Register();
	else
		g_oLastAssertionHandler.Unregister();
}
static oCGlobalFunction s_oInitTermAssertion(&_oInitTermAssertion, oStartup::c_uPlatform, nullptr);
