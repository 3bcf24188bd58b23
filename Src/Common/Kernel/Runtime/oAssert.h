#pragma once
// Assertions in the shipped configuration: the check functions are empty and
// no trigger is built by them; what remains is the failure machinery. A failed
// assertion shows "A fatal error occurred" (titled "Fatal error") through the
// failure function, and its trigger then ends the process with status 1000.

#include <cstdint>

template <class T> class oCTStr;
class oCAssertParam;

// --- development assertions ---------------------------------------------------------
//
// oASSERT(condition) checks an invariant of the engine's own making (an index
// within its vector, a node taken out of the list it is in, a task set's
// pending count). It is on in Debug and sanitizer builds (TARN_DEV_ASSERTS)
// and compiled out of Release, where the condition is not even evaluated, so
// the shipped program keeps none. Outside input (files, saves, settings,
// user text) is never checked this way: it gets a false result in every build.
//
// A failure prints the condition and its place to standard error and aborts
// at once, without the failure machinery below: the broken invariant may be
// in the very containers and strings that machinery uses.
#if !defined(NDEBUG) || defined(TARN_DEV_ASSERTS)
#define oDEV_ASSERTS 1
#define oASSERT(condition) ((condition) ? void(0) : _oDevAssertFailed(#condition, __FILE__, __LINE__))
#else
#define oDEV_ASSERTS 0
#define oASSERT(condition) ((void)sizeof(!(condition)))
#endif

[[noreturn]] void _oDevAssertFailed(char const* condition, char const* file, int line);

namespace oAssertion
{
	enum EType : std::int32_t
	{
		Assertion = 0,
		Warning = 1,
	};
	extern char const* const c_asAssertionTypeLabel[2];
	char const* GetTypeLabel(EType type);

	// Answers true to go on, false to stop.
	typedef bool (*oTFailureFunction)(oCAssertParam const& param);

	inline void TestUIntEq(std::uint64_t, std::uint64_t, bool, char const*, char const*, std::uint64_t) {}
	inline void TestUIntGt(std::uint64_t, std::uint64_t, char const*, char const*, std::uint64_t) {}
	inline void TestIntEq(std::int64_t, std::int64_t, bool, char const*, char const*, std::uint64_t) {}
	inline void TestIntGt(std::int64_t, std::int64_t, char const*, char const*, std::uint64_t) {}
	inline void TestFloatGt(float, float, char const*, char const*, std::uint64_t) {}
	inline void TestFloatGte(float, float, char const*, char const*, std::uint64_t) {}
	inline void TestPtrEq(void const*, void const*, bool, char const*, char const*, std::uint64_t) {}

	// Hands the failure to the failure function. A failure raised while one is
	// being handled (by the message box, say) does not recurse: it is printed
	// to the console and answered as in silent mode.
	bool Failure(oCAssertParam const& param);
	// Warnings go on silently; an assertion shows the fatal-error box and stops.
	bool DefaultFailure(oCAssertParam const& param);
	// A null function is refused (the box is shown, the current one stays).
	void SetFailureFunction(oTFailureFunction function);
	oTFailureFunction GetFailureFunction();
	bool IsFailureRunning();
	void SetSilent(bool silent);
	bool IsSilent();

	inline void AddSkipRule(char const*, unsigned) {}
	inline void AddCrashEmailAddress(char const*) {}
} // namespace oAssertion

// A named value attached to a failure; the value is a private copy.
class oCAssertNode
{
public:
	oCAssertNode(char const* name, char const* value);
	~oCAssertNode();
	oCAssertNode(oCAssertNode const&) = delete;
	oCAssertNode& operator=(oCAssertNode const&) = delete;
	// Appends a node after this one (before the former next) and returns it.
	oCAssertNode* AddNext(char const* name, char const* value);

	char const* m_szName;
	char* m_szValue;
	oCAssertNode* m_pNext = nullptr;
};

class oCAssertParam
{
public:
	oCAssertParam(char const* first, char const* second, std::uint64_t line, oAssertion::EType type)
		: m_szFirst(first), m_szSecond(second), m_u64Line(line), m_eType(type)
	{
	}
	~oCAssertParam();
	oCAssertParam(oCAssertParam const&) = delete;
	oCAssertParam& operator=(oCAssertParam const&) = delete;
	// Starts the chain of named values, or appends to its end.
	oCAssertNode* AddNode(char const* name, char const* value);

	char const* m_szFirst;
	char const* m_szSecond;
	oCAssertNode* m_pFirstNode = nullptr;
	std::uint64_t m_u64Line;
	oAssertion::EType m_eType;
};

// Reports its failure when it goes; an answer of false ends the process (1000).
class oCAssertTrigger
{
public:
	oCAssertTrigger(char const* first, char const* second, std::uint64_t line, oAssertion::EType type) : m_oParam(first, second, line, type) {}
	~oCAssertTrigger();
	oCAssertParam& GetParam() { return m_oParam; }

private:
	oCAssertParam m_oParam;
};

class oIAssertionHandler;

// Handlers in descending priority (see oAssertion::RegisterHandler).
struct oSAssertionHandlerList
{
	oIAssertionHandler* m_pFirst = nullptr;
	oIAssertionHandler* GetFirst() const { return m_pFirst; }
};
extern oSAssertionHandlerList g_lAssertionHandlers;

class oIAssertionHandler
{
public:
	explicit oIAssertionHandler(std::int32_t priority) : m_iPriority(priority) {}
	virtual ~oIAssertionHandler();
	virtual bool OnAssertionFailed(oCAssertParam const& param, oCTStr<char> const& title, oCTStr<char> const& message, oCTStr<char> const& details) = 0;
	void Register();
	void Unregister();
	bool IsRegistered() const { return m_pList != nullptr; }
	std::int32_t GetPriority() const { return m_iPriority; }
	oIAssertionHandler* GetNext() const { return m_pNext; }

private:
	friend void _oAssertionLinkHandler(oIAssertionHandler* handler);
	friend void _oAssertionUnlinkHandler(oIAssertionHandler* handler);
	oIAssertionHandler* m_pNext = nullptr;
	oIAssertionHandler* m_pPrevious = nullptr;
	oSAssertionHandlerList* m_pList = nullptr;
	std::int32_t m_iPriority;
};

namespace oAssertion
{
	// Goes first only when its priority is greater than the first handler's;
	// otherwise right after the first handler whose priority is not greater
	// than its own, or last.
	void RegisterHandler(oIAssertionHandler* handler);
	void UnregisterHandler(oIAssertionHandler* handler);
} // namespace oAssertion

// Shows warnings in a message box (the message as text, the title as heading).
class oCDefaultAssertionHandler : public oIAssertionHandler
{
public:
	oCDefaultAssertionHandler() : oIAssertionHandler(-100000) {}
	bool OnAssertionFailed(oCAssertParam const& param, oCTStr<char> const& title, oCTStr<char> const& message, oCTStr<char> const& details) override;
};
extern oCDefaultAssertionHandler g_oLastAssertionHandler;
