// The level-logic objects one by one: registrations and method ids, the
// script values' arithmetic and states, the counter's threshold, the
// timer's loops on the scene clock, the relay's firing paths, the toggles,
// the condition, the delegate call and the detector, and their stored forms in both
// object formats (older minors written by removing the later fields).

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "Basis/oGameReport.h"
#include "Engine/Calls/oGameTest.h"
#include "Game/Logic/oBasicSignalGo.h"
#include "Game/Logic/oConditionGo.h"
#include "Game/Logic/oScriptValueGo.h"
#include "Game/Logic/oTimerGo.h"
#include "Game/Logic/oToggleGo.h"
#include "Game/Objects/oDetectorGo.h"
#include "Game/Objects/oPosRotGo.h"
#include "Kernel/Numbers/oRandom.h"
#include "LogicTestSupport.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oMetaMember.h"
#include "Support/SceneRunner.h"
#include "Support/TestReflection.h"
#include "Support/TestSerialization.h"
#include "Support/TestFiles.h"

namespace
{
	// The lines of a probe without a test in the text form.
	constexpr unsigned c_uEmptyProbeLines = 4;

	// Calls a registered method by id with up to one argument.
	template <class A = int>
	bool InvokeById(oCGameObject& object, unsigned id, A const* argument = nullptr, oCVariant* result = nullptr)
	{
		// The true flag lets the search go on into the super classes, which is how a method of
		// oCToggleGo is reached through a derived object.
		oIMetaMethod const* method = object.GetMetaClass()->FindMethod(id, true);
		// An unregistered id gives false instead of a crash, so the EXPECT_TRUE around a call also
		// proves that the id exists.
		if (!method)
			return false;
		oCVariant arg;
		if (argument)
			arg = oCVariant(const_cast<A*>(argument), *oSTMetaTypeOf<A>::Get(), false);
		// The array has one element even for a call without an argument; the buffer length of 0 or
		// 1 decides what the method sees. A null pointer means "no argument", so a false or a zero
		// has to be passed by address.
		oCVariant const args[1] = {arg};
		return method->Invoke(&object, oCTBuffer<oCVariant const>(args, argument ? 1u : 0u), result);
	}

	// The object's text form with count lines taken out, skip lines above
	// the object's closing brace: an older minor typed from a newer one.
	std::string DropLines(std::string const& text, unsigned skip, unsigned count)
	{
		// With skip 1 and count 1, the lines a, b, c, d, } have the brace at index 4, so index 2
		// goes and a, b, d, } remain. The text must hold a line that is exactly "}" with at least
		// skip + count lines above it, because the unsigned indices are not checked.
		std::vector<std::string> lines;
		size_t at = 0;
		while (at < text.size())
		{
			size_t const end = text.find('\n', at);
			// For a last line without a newline, end is npos and the length is far too large;
			// substr cuts it at the end of the text.
			lines.push_back(text.substr(at, end - at));
			at = end == std::string::npos ? text.size() : end + 1;
		}
		size_t close = lines.size();
		// The search runs from the end and compares whole lines, so a brace with anything in front
		// of it, such as an indented one, is passed over.
		while (close > 0 && lines[close - 1] != "}")
			--close;
		// The loop leaves close one past the brace; this makes it the brace's own index, from
		// which skip and count are measured upwards.
		--close;
		lines.erase(lines.begin() + long(close - skip - count), lines.begin() + long(close - skip));
		std::string out;
		for (std::string const& line : lines)
			out += line + "\n";
		return out;
	}

	// The class-table entry "name[id](M.m)" with another minor.
	std::string WithMinor(std::string text, char const* entry, char const* minor)
	{
		// With "oCToggleGo[6110]" and "1.0", whatever stands in the parentheses after that entry
		// becomes 1.0. Only the first match changes, so the other classes in the table, super
		// classes included, keep their versions.
		size_t const at = text.find(entry);
		// Google Test's fatal assertions need a function returning void, so this one records the
		// failure and the next lines return the text unchanged.
		EXPECT_NE(at, std::string::npos) << entry;
		if (at == std::string::npos)
			return text;
		size_t const open = text.find('(', at);
		size_t const close = text.find(')', open);
		return text.replace(open + 1, close - open - 1, minor);
	}

	std::string TextOf(oISerializable& object) { return oTestSaveObject(object, false); }
} // namespace

// --- registrations ---------------------------------------------------------------------------------

TEST(LevelLogic, Registrations)
{
	// The two numbers before the last flag are the major and minor version. The four classes with
	// a minor above 0 are the ones OlderStoredMinors rewrites to earlier minors, so a raised minor
	// here calls for a matching case there.
	oSTestClassRegistration const rows[] = {
		{"oIScriptValueGO", 44127313, "oIImmaterialGo", 1, 1, true},
		{"oCBoolScriptValueGO", 5488624, "oIScriptValueGO", 1, 0, false},
		{"oCIntScriptValueGO", 5488625, "oIScriptValueGO", 1, 0, false},
		{"oCFloatScriptValueGO", 5488626, "oIScriptValueGO", 1, 0, false},
		{"oCTScriptValueGOState", 236447326, "oIGoState", 1, 0, true},
		{"oCBoolScriptValueGOState", 236448340, "oCTScriptValueGOState", 1, 0, false},
		{"oCIntScriptValueGOState", 236450181, "oCTScriptValueGOState", 1, 0, false},
		{"oCFloatScriptValueGOState", 236450232, "oCTScriptValueGOState", 1, 0, false},
		{"oCCounterGo", 135538472, "oIScriptValueGO", 1, 0, false},
		{"oCCounterGoState", 135538471, "oIGoState", 1, 0, false},
		{"oCTimerGo", 8110, "oIImmaterialGo", 2, 0, false},
		{"oCTimerGoState", 142957673, "oIGoState", 1, 0, false},
		{"oCGoDelegateCall", 8236, "oIGameCall", 1, 0, false},
		{"oCBasicSignalGo", 8100, "oIImmaterialGo", 1, 2, false},
		{"oCGoStateBasicSignalGo", 147613280, "oIGoState", 1, 0, false},
		{"oCToggleGo", 6110, "oIImmaterialGo", 1, 1, false},
		{"oCToggleGoState", 124879848, "oIGoState", 1, 0, false},
		{"oCMultiToggleGo", 137596765, "oIImmaterialGo", 1, 0, false},
		{"oCMultiToggleGoState", 137596832, "oIGoState", 1, 0, false},
		{"oCConditionGo", 8240, "oIImmaterialGo", 1, 1, false},
	};
	for (auto const& row : rows)
		oExpectClassRegistration(row);
	EXPECT_EQ(oTestStr(oCTRegisterClass<oCGoDelegateCall>::MetaClass()->GetLabel()), "Invoke GO method");
	EXPECT_EQ(oTestStr(oCTRegisterClass<oCMultiToggleGo>::MetaClass()->GetLabel()), "Multi Toggle");
}

// Stored calls find methods by id: first match, then the super classes.
TEST(LevelLogic, MethodIds)
{
	// Names alone do not identify a method: Sc_IncrementByOne is 44108819 on the integer value and
	// 135538481 on the counter. Nor do the ids follow one sequence per class, as the float
	// comparisons 44108830 and 44108833 lie just past the integer value's 44108826 while 44108929
	// is a float id too. m_szWhy is only printed when a row fails.
	struct
	{
		oIMetaClass const* m_pMeta;
		unsigned m_uId;
		char const* m_szName;
		char const* m_szWhy;
	} const rows[] = {
		{oCTRegisterClass<oCBoolScriptValueGO>::MetaClass(), 44108714, "Sc_Toggle", ""},
		{oCTRegisterClass<oCBoolScriptValueGO>::MetaClass(), 44108715, "Sc_GetCurrentIsInitial", "last bool id"},
		{oCTRegisterClass<oCIntScriptValueGO>::MetaClass(), 44108819, "Sc_IncrementByOne", ""},
		{oCTRegisterClass<oCIntScriptValueGO>::MetaClass(), 44108826, "Sc_GetCurrentIsHigherOrEqualThanInitial", "last int id"},
		{oCTRegisterClass<oCFloatScriptValueGO>::MetaClass(), 44108929, "Sc_GetCurrentIsInitial", ""},
		{oCTRegisterClass<oCFloatScriptValueGO>::MetaClass(), 44108830, "Sc_GetCurrentIsLowerThanInitial", "below the other float ids"},
		{oCTRegisterClass<oCFloatScriptValueGO>::MetaClass(), 44108833, "Sc_GetCurrentIsHigherOrEqualThanInitial", ""},
		{oCTRegisterClass<oCCounterGo>::MetaClass(), 135538481, "Sc_IncrementByOne", ""},
		{oCTRegisterClass<oCCounterGo>::MetaClass(), 137201531, "Sc_IsNotEqualThreshold", ""},
		{oCTRegisterClass<oCTimerGo>::MetaClass(), 8124, "Sc_End", "stored calls of the shared id stop"},
		{oCTRegisterClass<oCTimerGo>::MetaClass(), 8125, "Sc_IsRunning", "second registration"},
		{oCTRegisterClass<oCTimerGo>::MetaClass(), oCTimerGo::c_uAddRunLoopsLeftId, "Sc_AddRunLoopsLeft", "an id of its own"},
		{oCTRegisterClass<oCBasicSignalGo>::MetaClass(), 8106, "Sc_Trigger", ""},
		{oCTRegisterClass<oCToggleGo>::MetaClass(), 140614057, "Sc_GetValueIsOff", ""},
		{oCTRegisterClass<oCMultiToggleGo>::MetaClass(), 137598497, "Sc_IsValue3", ""},
		{oCTRegisterClass<oCMultiToggleGo>::MetaClass(), 137596939, "Sc_GetValueInt", ""},
		{oCTRegisterClass<oCConditionGo>::MetaClass(), 8243, "Sc_TriggerIn", ""},
	};
	for (auto const& row : rows)
	{
		SCOPED_TRACE(row.m_szName);
		oIMetaMethod const* method = row.m_pMeta->FindMethod(row.m_uId, true);
		// Fatal, because the next line dereferences the method.
		ASSERT_NE(method, nullptr) << row.m_szWhy;
		EXPECT_EQ(oTestStr(method->GetName()), row.m_szName) << row.m_szWhy;
	}
	// The counter derives from oIScriptValueGO and not from oCIntScriptValueGO, so the climb
	// through its super classes never meets this id.
	EXPECT_EQ(oCTRegisterClass<oCCounterGo>::MetaClass()->FindMethod(44108819, true), nullptr)
		<< "the counter does not have the integer value's methods";
	EXPECT_EQ(oCTRegisterClass<oCTimerGo>::MetaClass()->FindMethod(123456789, true), nullptr);
}

// --- script values -----------------------------------------------------------------------------------

TEST(LevelLogic, ScriptValueArithmetic)
{
	// The limits separate two behaviours that agree everywhere else: Sc_Increment(1) at INT_MAX
	// goes round to INT_MIN, while Sc_IncrementByOne stays at INT_MAX. Both ends are tried for
	// raising and for lowering.
	int const max = INT_MAX, min = INT_MIN;
	struct
	{
		int m_iStart;
		// The lambdas capture nothing, so they convert to this plain function pointer.
		void (*m_pOp)(oCIntScriptValueGO&);
		int m_iExpected;
		char const* m_szWhy;
	} const ints[] = {
		{max, [](oCIntScriptValueGO& v) { v.Sc_Increment(1); }, min, "Increment wraps"},
		{min, [](oCIntScriptValueGO& v) { v.Sc_Decrement(1); }, max, "Decrement wraps"},
		{min, [](oCIntScriptValueGO& v) { v.Sc_Negate(); }, min, "the smallest int has no opposite"},
		{7, [](oCIntScriptValueGO& v) { v.Sc_Negate(); }, -7, ""},
		{4, [](oCIntScriptValueGO& v) { v.Sc_IncrementByOne(); }, 5, "raises, as its name says (was lowering)"},
		{max, [](oCIntScriptValueGO& v) { v.Sc_IncrementByOne(); }, max, "saturates where it raises"},
		{4, [](oCIntScriptValueGO& v) { v.Sc_DecrementByOne(); }, 3, "lowers, as its name says (was raising)"},
		{min, [](oCIntScriptValueGO& v) { v.Sc_DecrementByOne(); }, min, "saturates where it lowers"},
		{9, [](oCIntScriptValueGO& v) { v.Sc_Reset(); }, 2, "back to the initial value"},
	};
	for (auto const& row : ints)
	{
		SCOPED_TRACE(row.m_szWhy);
		oCIntScriptValueGO v;
		// Only the Sc_Reset row depends on this 2. The object is in no scene and is never started,
		// so the current value is set by hand below.
		v.m_tInitialValue = 2;
		v.Sc_SetCurrent(row.m_iStart);
		row.m_pOp(v);
		EXPECT_EQ(v.Sc_GetCurrent(), row.m_iExpected);
	}

	// The values are halves and whole numbers, which floats hold exactly, so 2.5 + 1 and 3.5 - 2
	// can be compared with EXPECT_EQ.
	oCFloatScriptValueGO f;
	f.m_tInitialValue = 1.0f;
	f.Sc_SetCurrent(2.5f);
	f.Sc_IncrementByOne();
	EXPECT_EQ(f.Sc_GetCurrent(), 3.5f);
	f.Sc_DecrementByOne();
	f.Sc_DecrementByOne();
	EXPECT_EQ(f.Sc_GetCurrent(), 1.5f);
	f.Sc_SetCurrent(0.0f);
	f.Sc_Negate();
	// The sign bit is tested because a comparison with 0.0 would pass for either sign.
	EXPECT_TRUE(std::signbit(f.Sc_GetCurrent())) << "0.0 becomes -0.0";
	f.m_tInitialValue = 0.0f;
	EXPECT_TRUE(f.Sc_GetCurrentIsInitial()) << "-0.0 equals 0.0";
	f.Sc_SetCurrent(std::numeric_limits<float>::quiet_NaN());
	f.Sc_Negate();
	EXPECT_TRUE(std::isnan(f.Sc_GetCurrent()));
	// Any ordered comparison or equality with NaN is false, so each of the five has to be written
	// as its own direct comparison. "Lower or equal" written as "not higher" would answer true
	// here.
	EXPECT_FALSE(f.Sc_GetCurrentIsInitial() || f.Sc_GetCurrentIsLowerThanInitial() || f.Sc_GetCurrentIsLowerOrEqualThanInitial() ||
				 f.Sc_GetCurrentIsHigherThanInitial() || f.Sc_GetCurrentIsHigherOrEqualThanInitial())
		<< "NaN answers false to all five";

	oCBoolScriptValueGO b;
	b.Sc_SetCurrent(true);
	b.Sc_Toggle();
	b.Sc_Toggle();
	EXPECT_TRUE(b.Sc_GetCurrent());
	b.Sc_SetFalse();
	// The current value is false at this point, so this holds only if Sc_GetCurrentIsInitial
	// answers true, that is, if the initial value defaults to false.
	EXPECT_FALSE(b.Sc_GetCurrentIsInitial() == b.Sc_GetCurrent());
}

// Start takes the initial value; methods by id reach the typed bodies; a
// state restores only savable values; nothing fires.
TEST(LevelLogic, ScriptValueLifeAndStates)
{
	oSLogicScene scene;
	oCIntScriptValueGO& i = scene.Add<oCIntScriptValueGO>("I");
	oCFloatScriptValueGO& f = scene.Add<oCFloatScriptValueGO>("F");
	oCBoolScriptValueGO& b = scene.Add<oCBoolScriptValueGO>("B");
	// The initial values have to be in place before scene.Start, which copies them into the
	// current values.
	i.m_tInitialValue = 40;
	f.m_tInitialValue = -1.5f;
	b.m_tInitialValue = true;
	scene.Start();
	EXPECT_EQ(i.Sc_GetCurrent(), 40);
	EXPECT_EQ(f.Sc_GetCurrent(), -1.5f);
	EXPECT_TRUE(b.Sc_GetCurrent());

	int const two = 2;
	// 40 + 2 by this call and + 1 by the next gives the 43 checked below, so both the argument and
	// the call without one have arrived.
	EXPECT_TRUE(InvokeById(i, 44108817, &two)); // Sc_Increment
	EXPECT_TRUE(InvokeById(i, 44108819));       // Sc_IncrementByOne
	EXPECT_EQ(i.Sc_GetCurrent(), 43);
	oCVariant answer;
	// The template argument is spelled out because A cannot be deduced from a plain nullptr.
	EXPECT_TRUE(InvokeById<int>(i, 44108825, nullptr, &answer)); // Sc_GetCurrentIsHigherThanInitial
	// The result comes back in the variant as a bool; 43 is above the initial 40.
	EXPECT_TRUE(*static_cast<bool const*>(answer.GetData()));
	EXPECT_TRUE(InvokeById(b, 44108714)); // Sc_Toggle
	EXPECT_FALSE(b.Sc_GetCurrent());
	float const half = 0.5f;
	EXPECT_TRUE(InvokeById(f, 44108924, &half)); // Sc_Increment
	EXPECT_EQ(f.Sc_GetCurrent(), -1.0f);

	oCIntScriptValueGOState state;
	i.SaveGoState(state);
	EXPECT_EQ(state.m_tValue, 43);
	// Going back to 40 first makes the restored 43 visible; without it the load could do nothing
	// and still pass.
	i.Sc_Reset();
	i.LoadGoState(state);
	EXPECT_EQ(i.Sc_GetCurrent(), 43) << "savable";
	i.m_bSavable = false;
	i.Sc_Reset();
	i.SaveGoState(state);
	// Written after the save, so the check does not depend on what SaveGoState stores for a value
	// that is not savable. The 99 must not arrive.
	state.m_tValue = 99;
	i.LoadGoState(state);
	EXPECT_EQ(i.Sc_GetCurrent(), 40) << "not savable: the value stays as the start left it";
	// Signal calls are queued and run during a frame, so an empty log means something only after
	// the scene has stepped.
	scene.m_oRun.Steps(2, c_fTick);
	EXPECT_EQ(scene.Log(), "");
}

// --- counter ---------------------------------------------------------------------------------------

TEST(LevelLogic, CounterThreshold)
{
	struct
	{
		int m_iInitial;
		int m_iThreshold;
		char const* m_szScript; // + IncrementByOne, - DecrementByOne, 5 Increment(5), w SetCurrent(max)
		// The string has one letter more than the script, since the first one belongs to the frame
		// after the start. In the second row the counter goes 1, 2, 3, 4, 5, 4, 5, and the two
		// arrivals at 5 give ".....f.f".
		char const* m_szFires;  // one letter per step: f fired, . nothing
		char const* m_szWhy;
	} const rows[] = {
		{0, 5, "++++++", ".....f.", "fires once, at the fifth; not at the sixth"},
		{0, 5, "+++++-+", ".....f.f", "again after 4 -> 5"},
		{0, 5, "5+", "...", "Increment by 5 does not fire"},
		{5, 5, "++", "...", "at the initial value: not by counting up"},
		{5, 5, "-+", "..f", "after lowering"},
		{3, 2, "w+", "...", "below the initial value: after the wrap ..."},
	};
	for (auto const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		oSLogicScene scene;
		oCCounterGo& counter = scene.Add<oCCounterGo>("Counter");
		// Both numbers and the log call are set before the start. Where the initial value equals
		// the threshold, as in 5 and 5, the start must stay silent and the first step by one goes
		// to 6.
		counter.m_tInitialValue = row.m_iInitial;
		counter.m_iThreshold = row.m_iThreshold;
		oTestAddLog(counter.m_oThresholdSignal, "f");
		scene.Start();
		scene.m_oRun.Step(c_fTick);
		// Reading the log also empties it, so each letter tells of its own frame only. That is how
		// the sixth increment can show "." right after the "f" of the fifth.
		std::string fires = scene.Log().empty() ? "." : "f";
		for (char const* c = row.m_szScript; *c; ++c)
		{
			switch (*c)
			{
			case '+': counter.Sc_IncrementByOne(); break;
			case '-': counter.Sc_DecrementByOne(); break;
			case '5': counter.Sc_Increment(5); break;
			case 'w': counter.Sc_SetCurrent(INT_MAX); break;
			}
			// A fired signal only queues its calls; this frame runs them, so the log has to be
			// read after it.
			scene.m_oRun.Step(c_fTick);
			fires += scene.Log().empty() ? "." : "f";
		}
		EXPECT_EQ(fires, row.m_szFires);
	}
	// ... counting up past the wrap reaches it.
	oSLogicScene scene;
	oCCounterGo& counter = scene.Add<oCCounterGo>("Counter");
	counter.m_tInitialValue = 3;
	// This is INT_MIN + 1. From INT_MAX the first increment wraps to INT_MIN and the second lands
	// here, although the threshold lies far below the initial 3.
	counter.m_iThreshold = -2147483647;
	oTestAddLog(counter.m_oThresholdSignal, "f");
	scene.Start();
	counter.Sc_SetCurrent(INT_MAX);
	// Unlike the integer value's method of the same name, which stays at INT_MAX, the counter's
	// Sc_IncrementByOne goes round.
	counter.Sc_IncrementByOne();
	EXPECT_EQ(counter.Sc_GetCurrent(), INT_MIN) << "the counter wraps";
	counter.Sc_IncrementByOne();
	scene.m_oRun.Step(c_fTick);
	EXPECT_EQ(scene.Tags(), "f");
}

// The counter follows m_bSavable as the other script values do (it used
// to restore always).
TEST(LevelLogic, CounterStateFollowsSavable)
{
	for (bool savable : {true, false})
	{
		oCCounterGo counter;
		counter.m_bSavable = savable;
		counter.m_tInitialValue = 1;
		// Stands in for the scene start: it puts the current value at the initial 1, so that the
		// unsavable case has a known value to keep.
		counter.Sc_Reset();
		oCCounterGoState state;
		state.m_iCurrentValue = 4;
		counter.LoadGoState(state);
		EXPECT_EQ(counter.Sc_GetCurrent(), savable ? 4 : 1) << savable;
		counter.Sc_SetCurrent(8);
		// The flag is not looked at when saving. It takes effect in LoadGoState alone, so a state
		// can hold a value that its object will ignore.
		counter.SaveGoState(state);
		EXPECT_EQ(state.m_iCurrentValue, 8) << "always written";
	}
}

// --- timer -----------------------------------------------------------------------------------------

namespace
{
	oCTimerGo& AddTimer(oSLogicScene& scene, float duration, uint32_t loops)
	{
		// Call this before scene.Start, and set m_bBeginOnGameStart in between if the timer is to
		// run by itself. The tags "loop" and "all" are what the expectations below compare.
		oCTimerGo& timer = scene.Add<oCTimerGo>("Timer");
		timer.m_fLoopDuration = duration;
		timer.m_uLoopsCount = loops;
		oTestAddLog(timer.m_oOneLoopEndSignal, "loop");
		oTestAddLog(timer.m_oAllLoopsEndSignal, "all");
		return timer;
	}
} // namespace

TEST(LevelLogic, TimerLoopsOnTheSceneClock)
{
	oSLogicScene scene;
	oCTimerGo& timer = AddTimer(scene, 1.0f, 3);
	timer.m_bBeginOnGameStart = true;
	scene.Start();
	EXPECT_TRUE(timer.Sc_IsRunning());
	// The logged times are 61, 122 and 183 sixtieths of a second. Each loop takes 61 frames, and
	// the next one begins with a full second instead of the remainder. 200 frames leave 17 after
	// the last loop, in which a fourth would have to show no sign.
	scene.m_oRun.Steps(200, c_fTick);
	EXPECT_EQ(scene.Log(), "1.0167 loop Timer\n2.0333 loop Timer\n3.0500 all Timer\n3.0500 loop Timer\n")
		<< "near 1, 2, 3 s (the overshoot is dropped); all-loops runs first among equal due times, queued last";
	EXPECT_FALSE(timer.Sc_IsRunning());
	// A finished timer also leaves the per-frame update, so it costs nothing until it is begun
	// again.
	EXPECT_FALSE(timer.IsInStep());
}

TEST(LevelLogic, TimerEdgeCases)
{
	{
		SCOPED_TRACE("a loop shorter than the frame ends one loop a frame");
		oSLogicScene scene;
		// A frame of a sixtieth of a second is over sixteen times this duration, yet the first
		// step below ends exactly one loop and the three loops need three frames.
		oCTimerGo& timer = AddTimer(scene, 0.001f, 3);
		scene.Start();
		timer.Sc_Begin();
		scene.m_oRun.Step(c_fTick);
		EXPECT_EQ(scene.Tags(), "loop");
		EXPECT_EQ(timer.Sc_GetRunLoopsDone(), 1u);
		scene.m_oRun.Steps(2, c_fTick);
		// The second frame gives "loop"; the third ends the last loop and gives "all,loop", as
		// calls due at the same time run with the last queued first.
		EXPECT_EQ(scene.Tags(), "loop,all,loop");
	}
	{
		SCOPED_TRACE("pause stops it, slow motion runs in scene time");
		oSLogicScene scene;
		oCTimerGo& timer = AddTimer(scene, 1.0f, 1);
		scene.Start();
		timer.Sc_Begin();
		scene.m_oRun.GrabScene().GamePause(true);
		scene.m_oRun.Steps(120, c_fTick);
		// Exact, since a paused scene must not take even a rounding error off the time left.
		EXPECT_EQ(timer.GetCurrentLoopTimeLeft(), 1.0f);
		scene.m_oRun.GrabScene().GamePause(false);
		scene.m_oRun.GrabScene().SetTimeScale(0.5f);
		// 60 frames at half speed are half a second of scene time, which leaves 0.5 of the 1.0.
		// The tolerance covers the rounding of 60 small subtractions.
		scene.m_oRun.Steps(60, c_fTick);
		EXPECT_NEAR(timer.GetCurrentLoopTimeLeft(), 0.5f, 1e-4f);
		EXPECT_EQ(scene.Log(), "");
	}
	{
		SCOPED_TRACE("Sc_End stops silently; Sc_Begin restarts silently");
		oSLogicScene scene;
		oCTimerGo& timer = AddTimer(scene, 1.0f, 3);
		scene.Start();
		timer.Sc_Begin();
		// 70 frames pass the end of the first loop at frame 61 and stop early in the second, so
		// the counts that Sc_Begin has to reset are no longer those of a fresh timer.
		scene.m_oRun.Steps(70, c_fTick);
		EXPECT_EQ(scene.Tags(), "loop");
		timer.Sc_Begin();
		EXPECT_EQ(timer.Sc_GetRunLoopsDone(), 0u);
		EXPECT_EQ(timer.Sc_GetRunLoopsLeft(), 3u);
		EXPECT_TRUE(InvokeById(timer, 8124)); // Sc_End by its stored id
		// The counts are small and unsigned, so a sum of 0 means that all three are 0.
		EXPECT_EQ(timer.Sc_GetRunLoopsTotal() + timer.Sc_GetRunLoopsDone() + timer.Sc_GetRunLoopsLeft(), 0u);
		scene.m_oRun.Steps(200, c_fTick);
		EXPECT_EQ(scene.Log(), "");
	}
	{
		SCOPED_TRACE("Sc_AddRunLoopsLeft: nothing stopped; 1 left + 2 gives three more loops");
		oSLogicScene scene;
		oCTimerGo& timer = AddTimer(scene, 0.1f, 2);
		scene.Start();
		// On a stopped timer the call neither starts it nor leaves anything behind: Sc_Begin takes
		// the count of 2 again, which is why one loop later 1 is left and adding 2 gives 3.
		timer.Sc_AddRunLoopsLeft(5);
		EXPECT_FALSE(timer.Sc_IsRunning());
		timer.Sc_Begin();
		scene.m_oRun.Steps(7, c_fTick);
		EXPECT_EQ(scene.Tags(), "loop");
		uint32_t const two = 2;
		EXPECT_TRUE(InvokeById(timer, oCTimerGo::c_uAddRunLoopsLeftId, &two));
		EXPECT_EQ(timer.Sc_GetRunLoopsLeft(), 3u);
		// A loop of 0.1 s takes about 7 frames, so three of them fit well into 30, with room to
		// show that no fourth follows.
		scene.m_oRun.Steps(30, c_fTick);
		EXPECT_EQ(scene.Tags(), "loop,loop,all,loop");
	}
	{
		SCOPED_TRACE("a saved mid-loop state resumes with its time left");
		oSLogicScene scene;
		oCTimerGo& timer = AddTimer(scene, 1.0f, 2);
		scene.Start();
		timer.Sc_Begin();
		scene.m_oRun.Steps(30, c_fTick);
		oCTimerGoState state;
		timer.SaveGoState(state);
		// Sc_End clears the running timer, so whatever is running after the load must have come
		// from the state, the place in the update list included.
		timer.Sc_End();
		timer.LoadGoState(state);
		EXPECT_TRUE(timer.IsInStep());
		EXPECT_NEAR(timer.GetCurrentLoopTimeLeft(), 0.5f, 1e-4f);
		// 30 frames before the save and 31 after it make the 61 of an unbroken loop.
		scene.m_oRun.Steps(31, c_fTick);
		EXPECT_EQ(scene.Tags(), "loop");
		EXPECT_EQ(timer.Sc_GetRunLoopsLeft(), 1u);
	}
}

// Durations that never end a loop are brought into range when read.
TEST(LevelLogic, TimerStoredDurationIsClamped)
{
	// NaN has its own row because it compares false with both limits, so a plain pair of range
	// checks would let it through. It must come out as the minimum, like 0 and the negative value.
	struct
	{
		float m_fStored;
		float m_fRead;
	} const rows[] = {
		{std::numeric_limits<float>::quiet_NaN(), oCTimerGo::c_fMinLoopDuration},
		{0.0f, oCTimerGo::c_fMinLoopDuration},
		{-3.0f, oCTimerGo::c_fMinLoopDuration},
		{5000.0f, oCTimerGo::c_fMaxLoopDuration},
		{2.0f, 2.0f},
	};
	for (auto const& row : rows)
		for (bool binary : {false, true})
		{
			oCTimerGo source;
			source.m_fLoopDuration = row.m_fStored;
			oCTimerGo read;
			ASSERT_TRUE(oTestLoadObject(read, oTestSaveObject(source, binary), binary));
			EXPECT_EQ(read.m_fLoopDuration, row.m_fRead) << row.m_fStored;
		}
}

// --- relay -----------------------------------------------------------------------------------------

TEST(LevelLogic, RelayFiringPaths)
{
	struct
	{
		bool m_bActive, m_bOnStart, m_bEveryFrame, m_bFirstUpdate;
		// The count includes the call made on start, which runs in the first of the frames. An
		// inactive relay with on-start and every-frame set thus gives 1 + 3 = 4, while every-frame
		// together with first-update gives 3, not 4.
		unsigned m_uFired; // over 3 frames
		char const* m_szWhy;
	} const rows[] = {
		{true, true, false, false, 1, "on start only"},
		{true, false, false, true, 1, "first update only"},
		{true, false, true, true, 3, "every frame wins over first update"},
		{false, true, true, false, 4, "inactive still fires on start and updates"},
		{true, false, false, false, 0, "nothing asked"},
	};
	for (auto const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		oSLogicScene scene;
		oCBasicSignalGo& relay = scene.Add<oCBasicSignalGo>("Relay");
		relay.m_bActiveOnStart = row.m_bActive;
		relay.m_bTriggerSignalOnStart = row.m_bOnStart;
		relay.m_bTriggerEveryFrame = row.m_bEveryFrame;
		relay.m_bTriggerOnFirstUpdate = row.m_bFirstUpdate;
		oTestAddLog(relay.m_oSignal, "fired");
		scene.Start();
		scene.m_oRun.Steps(3, c_fTick);
		std::string const log = scene.Log();
		// Each call that ran is one line in the log, so the newlines are the number of firings.
		EXPECT_EQ(unsigned(std::count(log.begin(), log.end(), '\n')), row.m_uFired);
	}

	oSLogicScene scene;
	oCBasicSignalGo& relay = scene.Add<oCBasicSignalGo>("Relay");
	relay.m_bActiveOnStart = false;
	relay.m_bTriggerEveryFrame = true;
	oTestAddLog(relay.m_oSignal, "fired");
	scene.Start();
	// The active flag gates this method but not the relay's own start and update firing, so the
	// frame below logs one call where an active relay would log two.
	relay.Sc_Trigger();
	scene.m_oRun.Step(c_fTick);
	EXPECT_EQ(scene.Tags(), "fired") << "Sc_Trigger refused while inactive: only the update fired";
	bool const on = true;
	EXPECT_TRUE(InvokeById(relay, 8107, &on)); // Sc_SetEnabled
	relay.Sc_Trigger();
	scene.m_oRun.Step(c_fTick);
	// One call from Sc_Trigger and one from the every-frame update.
	EXPECT_EQ(scene.Tags(), "fired,fired");
	oCGoStateBasicSignalGo state;
	// Being active and being in the update list are two things: loading false clears both, while
	// loading true sets the flag alone. The save at the end therefore reads true from a relay that
	// no longer steps.
	state.m_bActive = false;
	relay.LoadGoState(state);
	EXPECT_FALSE(relay.IsInStep()) << "a restored false stops the every-frame relay";
	state.m_bActive = true;
	relay.LoadGoState(state);
	EXPECT_FALSE(relay.IsInStep()) << "and true does not restart it";
	scene.m_oRun.Steps(2, c_fTick);
	EXPECT_EQ(scene.Log(), "");
	relay.SaveGoState(state);
	EXPECT_TRUE(state.m_bActive);
}

// --- toggles ---------------------------------------------------------------------------------------

TEST(LevelLogic, ToggleFiresOnChangeOnly)
{
	oSLogicScene scene;
	oCToggleGo& toggle = scene.Add<oCToggleGo>("Toggle");
	// Different from the default, so the start has a value to take over; it must do so without
	// firing m_oCallTrue.
	toggle.m_bInitValue = true;
	oTestAddLog(toggle.m_oCallToggle, "toggle");
	oTestAddLog(toggle.m_oCallTrue, "true");
	oTestAddLog(toggle.m_oCallFalse, "false");
	scene.Start();
	scene.m_oRun.Step(c_fTick);
	EXPECT_TRUE(toggle.Sc_GetValueIsOn());
	EXPECT_EQ(scene.Log(), "") << "starts on silently";
	// Both setters are asked for the value the toggle already has, and neither may queue a call.
	toggle.Sc_SetValueOn();
	toggle.Sc_SetValue(true);
	scene.m_oRun.Step(c_fTick);
	EXPECT_EQ(scene.Log(), "") << "no change, nothing fired";
	toggle.Sc_ToggleValue();
	scene.m_oRun.Step(c_fTick);
	EXPECT_EQ(scene.Tags(), "false,toggle") << "the value signal, queued last, runs first at equal due time";
	EXPECT_TRUE(toggle.Sc_GetValueIsOff());
	oCToggleGoState state;
	// The opposite of the current value, so the load really changes something and its silence is
	// worth checking.
	state.m_bCurrentValue = true;
	toggle.LoadGoState(state);
	scene.m_oRun.Step(c_fTick);
	EXPECT_TRUE(toggle.Sc_GetValueIsOn());
	EXPECT_EQ(scene.Log(), "") << "restored silently";
}

TEST(LevelLogic, MultiToggleSteps)
{
	struct
	{
		// A value runs from 0 to m_uMax inclusive, so the draws are taken modulo m_uMax + 1. With
		// maximum 0 each draw gives 0, and the force-change method must return at once, as drawing
		// until the value differs would never end.
		uint32_t m_uMax, m_uStart;
		void (*m_pOp)(oCMultiToggleGo&);
		uint32_t m_uExpected;
		char const* m_szTags;
		char const* m_szWhy;
	} const rows[] = {
		{0, 0, [](oCMultiToggleGo& m) { m.Sc_IncreaseValueLoop(); }, 0, "", "maximum 0: loop does nothing"},
		{0, 0, [](oCMultiToggleGo& m) { m.Sc_RandomValueForceChange(); }, 0, "", "maximum 0: force change does nothing"},
		{0, 0, [](oCMultiToggleGo& m) { m.Sc_RandomValue(); }, 0, "", "maximum 0: draws 0, nothing"},
		{2, 2, [](oCMultiToggleGo& m) { m.Sc_IncreaseValueLoop(); }, 0, "v0,toggle", "loop from 2 to 0"},
		{2, 0, [](oCMultiToggleGo& m) { m.Sc_DecreaseValueLoop(); }, 2, "v2,toggle", "down from 0 to the maximum"},
		{2, 2, [](oCMultiToggleGo& m) { m.Sc_IncreaseValue(); }, 2, "", "refused at the maximum"},
		{2, 0, [](oCMultiToggleGo& m) { m.Sc_DecreaseValue(); }, 0, "", "refused at 0"},
		{2, 0, [](oCMultiToggleGo& m) { m.Sc_SetValue3(); }, 0, "", "set above the maximum refused"},
		{2, 0, [](oCMultiToggleGo& m) { m.Sc_SetValueMax(); }, 2, "v2,toggle", ""},
		{2, 1, [](oCMultiToggleGo& m) { m.Sc_SetValue(1); }, 1, "", "the value it has: nothing"},
		{3, 1, [](oCMultiToggleGo& m) { m.Sc_RandomValue(); }, 3, "v3,toggle", "draw 7 mod 4"},
		{3, 3, [](oCMultiToggleGo& m) { m.Sc_RandomValue(); }, 3, "", "a draw equal to the value: nothing"},
		{3, 3, [](oCMultiToggleGo& m) { m.Sc_RandomValueForceChange(); }, 2, "v2,toggle", "draws until it differs"},
	};
	// For maximum 3 these give 7 mod 4 = 3 and 6 mod 4 = 2. Starting from 3, the force-change row
	// rejects the first draw and takes the second. They are static so that the lambda can use them
	// without a capture, which a plain function hook requires.
	static int s_aDraws[] = {7, 6};
	static unsigned s_uDraw = 0;
	// The hook outlives this test unless it is put back after the loop. The loop therefore uses
	// only EXPECT, since an ASSERT would return before the restore.
	oTRandHook const previous = oSetRandHook([] { return s_aDraws[s_uDraw++ % 2]; });
	for (auto const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		// Each row has to start with the 7, however many draws the row before it used.
		s_uDraw = 0;
		oSLogicScene scene;
		oCMultiToggleGo& multi = scene.Add<oCMultiToggleGo>("Multi");
		multi.m_uMaxValue = row.m_uMax;
		multi.m_uInitValue = row.m_uStart;
		oTestAddLog(multi.m_oCallToggle, "toggle");
		char const* tags[] = {"v0", "v1", "v2", "v3"};
		// One signal for each value from 0 to 3, tagged with its number, so the tags show which
		// value was announced.
		for (unsigned k = 0; k < 4; ++k)
			oTestAddLog(multi.m_aCalls[k], tags[k]);
		scene.Start();
		row.m_pOp(multi);
		scene.m_oRun.Step(c_fTick);
		EXPECT_EQ(multi.Sc_GetValue(), row.m_uExpected);
		EXPECT_EQ(scene.Tags(), row.m_szTags);
	}
	oSetRandHook(previous);

	oCMultiToggleGo multi;
	multi.m_uMaxValue = 2;
	oCMultiToggleGoState state;
	state.m_uCurrentValue = 3;
	// No scene and no start are needed: the load alone brings the stored value down to this
	// object's maximum.
	multi.LoadGoState(state);
	EXPECT_EQ(multi.Sc_GetValue(), 2u) << "a restored 3 into maximum 2";
	EXPECT_EQ(multi.Sc_GetValueInt(), 2);
}

// --- condition and delegate call -------------------------------------------------------------------

TEST(LevelLogic, ConditionAsksItsProbe)
{
	oSLogicScene scene;
	oCToggleGo& toggle = scene.Add<oCToggleGo>("Toggle");
	// A condition whose probe has no test fires neither signal; it is not taken as false.
	oCConditionGo& empty = scene.Add<oCConditionGo>("Empty");
	oTestAddLog(empty.m_oCallTrue, "true");
	oTestAddLog(empty.m_oCallFalse, "false");
	oCConditionGo& condition = scene.Add<oCConditionGo>("Condition");
	oCBoolGoDelegateGameTest* test = oNew<oCBoolGoDelegateGameTest>();
	condition.m_oProbe.SetTest(test);
	test->m_oDelegate.GrabTarget().SetTargetName(oCTStr<char>("Toggle"));
	// The id is resolved on the object named "Toggle". It answers the toggle's value, as the
	// expectations show: false at first, true after Sc_SetValueOn.
	test->m_oDelegate.SetMethodId(6116);
	oTestAddLog(condition.m_oCallTrue, "true");
	oTestAddLog(condition.m_oCallFalse, "false");
	scene.Start();
	empty.Sc_TriggerIn();
	scene.m_oRun.Step(c_fTick);
	EXPECT_EQ(scene.Log(), "") << "no test, no signal";
	condition.Sc_TriggerIn();
	condition.Sc_TriggerIn();
	scene.m_oRun.Step(c_fTick);
	EXPECT_EQ(scene.Tags(), "false,false") << "twice in a frame fires twice";
	// The toggle's own signals have no log calls, so the single "true" below can only come from
	// the condition.
	toggle.Sc_SetValueOn();
	EXPECT_TRUE(InvokeById(condition, 8243));
	scene.m_oRun.Step(c_fTick);
	EXPECT_EQ(scene.Tags(), "true");
}

namespace
{
	// A super class method and one taking an argument, for the delegate call.
	class oCTestDelegateTargetGo : public oCToggleGo
	{
		// The class adds nothing of its own, so any method id found on it comes from oCToggleGo
		// and the delegate's search has to climb.
		oREFLECTED_VIRTUAL_CLASS(oCTestDelegateTargetGo, oCToggleGo, 1420143)
	};
} // namespace
void oCTestDelegateTargetGo::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCTestDelegateTargetGo)

TEST(LevelLogic, DelegateCall)
{
	oSLogicScene scene;
	oCBasicSignalGo& relay = scene.Add<oCBasicSignalGo>("Relay");
	oCTestDelegateTargetGo& target = scene.Add<oCTestDelegateTargetGo>("Target");
	// All four calls hang on one signal, so a single trigger shows that a call which cannot be
	// carried out does not keep the others from running.
	oCGoDelegateCall& inherited = oTestAddDelegate(relay.m_oSignal, "Target", 6114);    // Sc_ToggleValue of the super class
	oCGoDelegateCall& missing = oTestAddDelegate(relay.m_oSignal, "Nobody", 6114);      // no such object
	oCGoDelegateCall& unknown = oTestAddDelegate(relay.m_oSignal, "Target", 987654321); // no such method
	oCGoDelegateCall& withArgument = oTestAddDelegate(relay.m_oSignal, "Target", 6115); // Sc_SetValue(bool)
	scene.Start();
	oCTString<char> name;
	inherited.BuildShortName(name);
	// The short form is the target's name and the method's name without its "Sc_" prefix.
	EXPECT_EQ(oTestStr(name), "Target.ToggleValue");
	relay.Sc_Trigger();
	scene.m_oRun.Step(c_fTick);
	EXPECT_TRUE(inherited.HasInvoked());
	// The toggle starts off, so a second run of the same call would have turned it off again.
	EXPECT_TRUE(target.Sc_GetValueIsOn()) << "the super class method ran, once";
	EXPECT_FALSE(missing.HasInvoked());
	EXPECT_FALSE(unknown.HasInvoked());
	EXPECT_FALSE(withArgument.HasInvoked()) << "a method taking an argument is refused without one";

	// Until now the delegate held a method id but no argument, and the call was refused. The setup
	// creates the argument with its default, false for a bool, and the same call goes through.
	withArgument.GrabDelegate().SetupArguments();
	relay.Sc_Trigger();
	scene.m_oRun.Step(c_fTick);
	EXPECT_TRUE(withArgument.HasInvoked()) << "with the argument records set up, defaults are passed";
	EXPECT_FALSE(target.Sc_GetValueIsOn()) << "toggled on, then set to the default false";

	oCGameReport report;
	missing.GameCheck(oSGameCheck::PreStart, report, nullptr);
	// Errors and warnings are added up, so the test requires a report but leaves its severity
	// open.
	EXPECT_GE(report.GetEntryCount(oSGameReportLevel::Error) + report.GetEntryCount(oSGameReportLevel::Warn), 1u)
		<< "the missing target is reported";
	oCGameReport quiet;
	inherited.GameCheck(oSGameCheck::PreStart, quiet, nullptr);
	// The counterpart: a call whose target and method both resolve must add no entry of any level,
	// or the check above would prove little.
	EXPECT_EQ(quiet.GetEntries().GetLength(), 0u);
}

// --- stored forms ----------------------------------------------------------------------------------

TEST(LevelLogic, StoredFormsRoundTrip)
{
	// Both formats go through the same checks. The values differ from the defaults where possible,
	// so a field left out on either side shows up as its default.
	for (bool binary : {false, true})
	{
		SCOPED_TRACE(binary ? "binary" : "text");
		oCFloatScriptValueGO f;
		f.m_bSavable = false;
		f.m_tInitialValue = 2.25f;
		oCFloatScriptValueGO f2;
		ASSERT_TRUE(oTestLoadObject(f2, oTestSaveObject(f, binary), binary));
		EXPECT_FALSE(f2.m_bSavable);
		EXPECT_EQ(f2.m_tInitialValue, 2.25f);

		oCCounterGo c;
		c.m_tInitialValue = -4;
		c.m_iThreshold = 9;
		// The delay belongs to the call and not to the signal, so this also checks that the calls
		// in a signal's list are stored with their own fields.
		oTestAddLog(c.m_oThresholdSignal, "x", 0.5f);
		oCCounterGo c2;
		ASSERT_TRUE(oTestLoadObject(c2, oTestSaveObject(c, binary), binary));
		EXPECT_EQ(c2.m_tInitialValue, -4);
		EXPECT_EQ(c2.m_iThreshold, 9);
		ASSERT_EQ(c2.m_oThresholdSignal.GetGameCalls().GetLength(), 1u);
		EXPECT_EQ(c2.m_oThresholdSignal.GetGameCalls().GetFirst()->m_fDelay, 0.5f);

		oCTimerGo t;
		t.m_fLoopDuration = 0.75f;
		t.m_uLoopsCount = 4;
		t.m_bBeginOnGameStart = true;
		t.m_bLog = true;
		// No object named "Somebody" exists. The target is stored as a name, so loading must keep
		// it without finding the object.
		oTestAddDelegate(t.m_oAllLoopsEndSignal, "Somebody", 6114);
		oCTimerGo t2;
		ASSERT_TRUE(oTestLoadObject(t2, oTestSaveObject(t, binary), binary));
		EXPECT_EQ(t2.m_fLoopDuration, 0.75f);
		EXPECT_EQ(t2.m_uLoopsCount, 4u);
		EXPECT_TRUE(t2.m_bBeginOnGameStart && t2.m_bLog);
		ASSERT_EQ(t2.m_oAllLoopsEndSignal.GetGameCalls().GetLength(), 1u);
		// The list holds game calls of different classes; the cast proves that the concrete class
		// was created again on loading.
		oCGoDelegateCall const* call = dynamic_cast<oCGoDelegateCall const*>(t2.m_oAllLoopsEndSignal.GetGameCalls().GetFirst());
		ASSERT_NE(call, nullptr);
		EXPECT_EQ(call->GetDelegate().GetMethodId(), 6114u);
		EXPECT_EQ(oTestStr(call->GetDelegate().GetTarget().GetTargetName()), "Somebody");

		oCBasicSignalGo r;
		r.m_bActiveOnStart = false;
		r.m_bTriggerSignalOnStart = r.m_bTriggerEveryFrame = r.m_bTriggerOnFirstUpdate = true;
		oCBasicSignalGo r2;
		ASSERT_TRUE(oTestLoadObject(r2, oTestSaveObject(r, binary), binary));
		EXPECT_TRUE(!r2.m_bActiveOnStart && r2.m_bTriggerSignalOnStart && r2.m_bTriggerEveryFrame && r2.m_bTriggerOnFirstUpdate);

		oCToggleGo g;
		g.m_bInitValue = true;
		oTestAddLog(g.m_oCallToggle, "t");
		oCToggleGo g2;
		ASSERT_TRUE(oTestLoadObject(g2, oTestSaveObject(g, binary), binary));
		EXPECT_TRUE(g2.m_bInitValue);
		EXPECT_EQ(g2.m_oCallToggle.GetGameCalls().GetLength(), 1u);

		oCMultiToggleGo m;
		m.m_uMaxValue = 4; // the editor allows 4
		m.m_uInitValue = 4;
		oCMultiToggleGo m2;
		ASSERT_TRUE(oTestLoadObject(m2, oTestSaveObject(m, binary), binary));
		// The object has a signal for each of the values 0 to 3, so 3 is the highest maximum it
		// can serve, and the initial value follows it down.
		EXPECT_EQ(m2.m_uMaxValue, 3u) << "a stored maximum 4 is read as 3";
		EXPECT_EQ(m2.m_uInitValue, 3u);
		m.m_uMaxValue = 1;
		m.m_uInitValue = 3;
		// m2 still holds 3 and 3 from the load before, so both fields have to be overwritten. The
		// initial 3 must be held against the newly read maximum 1, which needs the maximum first.
		ASSERT_TRUE(oTestLoadObject(m2, oTestSaveObject(m, binary), binary));
		EXPECT_EQ(m2.m_uInitValue, 1u) << "the initial value is clamped to the maximum";

		oCConditionGo k;
		oTestAddLog(k.m_oCallFalse, "f");
		oCConditionGo k2;
		ASSERT_TRUE(oTestLoadObject(k2, oTestSaveObject(k, binary), binary));
		EXPECT_EQ(k2.m_oCallFalse.GetGameCalls().GetLength(), 1u);
	}
}

// Older minors: the later fields are absent and keep their defaults.
TEST(LevelLogic, OlderStoredMinors)
{
	{
		oCIntScriptValueGO v;
		v.m_bSavable = false;
		v.m_tInitialValue = 6;
		// Versions are kept per class, so the entry of the super class that owns m_bSavable is the
		// one rewritten. Its line is the last but one, above m_tInitialValue, hence skip 1 and
		// count 1. The source holds false, so a true after loading can only be the default.
		std::string const text = WithMinor(DropLines(TextOf(v), 1, 1), "oIScriptValueGO[44127313]", "1.0");
		oCIntScriptValueGO read;
		ASSERT_TRUE(oTestLoadObject(read, text, false)) << text;
		EXPECT_TRUE(read.m_bSavable) << "a 1.0 file loads savable";
		EXPECT_EQ(read.m_tInitialValue, 6);
	}
	for (char const* minor : {"1.0", "1.1"})
	{
		oCBasicSignalGo r;
		r.m_bTriggerEveryFrame = r.m_bTriggerOnFirstUpdate = true;
		bool const old = minor[2] == '0';
		// Minor 1.0 has neither of the last two flags and 1.1 lacks only the first-update one, so
		// two lines or one are cut from the end. Both are true in the source, which makes a value
		// that fell back to its default visible.
		std::string const text = WithMinor(DropLines(TextOf(r), 0, old ? 2 : 1), "oCBasicSignalGo[8100]", minor);
		oCBasicSignalGo read;
		ASSERT_TRUE(oTestLoadObject(read, text, false)) << text;
		EXPECT_EQ(read.m_bTriggerEveryFrame, !old) << minor;
		EXPECT_FALSE(read.m_bTriggerOnFirstUpdate) << minor;
	}
	{
		oCToggleGo g;
		g.m_bInitValue = true;
		// This takes out the four lines of m_oCallToggle and keeps the nine below it. The numbers
		// fit a toggle whose signals are all empty, so adding a call to this object, or a stored
		// field to the class, means counting again.
		std::string const text = WithMinor(DropLines(TextOf(g), 9, 4), "oCToggleGo[6110]", "1.0");
		oCToggleGo read;
		ASSERT_TRUE(oTestLoadObject(read, text, false)) << text;
		EXPECT_TRUE(read.m_bInitValue);
		EXPECT_EQ(read.m_oCallToggle.GetGameCalls().GetLength(), 0u);
	}
	{
		oCConditionGo k;
		std::string const full = TextOf(k);
		// m_oCallFalse is stored above the probe, so the probe's lines are skipped and the four of
		// the empty signal are cut. A failure prints the uncut text, from which the counts can be
		// checked.
		std::string const text = WithMinor(DropLines(full, c_uEmptyProbeLines, 4), "oCConditionGo[8240]", "1.0");
		oCConditionGo read;
		ASSERT_TRUE(oTestLoadObject(read, text, false)) << full;
		EXPECT_EQ(read.m_oCallFalse.GetGameCalls().GetLength(), 0u);
	}
}

// Truncated objects are refused whole, without a crash.
TEST(LevelLogic, TruncatedObjectsAreRefused)
{
	oCTimerGo t;
	oCToggleGo g;
	oCMultiToggleGo m;
	oCCounterGo c;
	oCBasicSignalGo r;
	oISerializable* objects[] = {&t, &g, &m, &c, &r};
	for (oISerializable* object : objects)
	{
		std::string const binary = oTestSaveObject(*object, true);
		// Makes sure that cutting three bytes leaves a real beginning of an object and that the
		// unsigned subtraction below cannot wrap.
		ASSERT_GT(binary.size(), 8u);
		// The new object has the same class as the stored one, so a refusal cannot be put down to
		// a class that does not match.
		oISerializable* fresh = oISerializable::CreateObjectOfClass(*object->GetMetaClass());
		ASSERT_NE(fresh, nullptr);
		// Not fatal, so that the object is still destroyed when the check fails and the other
		// classes get their turn.
		EXPECT_FALSE(oTestLoadObject(*fresh, binary.substr(0, binary.size() - 3), true)) << object->GetMetaClass()->GetName().GetPtr();
		oISerializable::DestroyObject(fresh);
	}
}

TEST(LevelLogic, DetectorFiresOnTheTransitionsOfItsTargets)
{
	// Each row: the detector's switches, then per frame where the targets
	// stand ('i' inside, 'o' outside, '-' detection switched off first,
	// '+' switched on first) and the calls that frame runs: enters and is-in
	// are queued in that order at one due time, and the delayed-call step
	// runs the one queued last first.
	struct Row
	{
		char const* m_szWhy;
		unsigned m_uTargets;
		bool m_bAllRequired;
		bool m_bStopOnFirst;
		// Besides the letters above, 'f' places a target exactly on the box's face. A string is
		// empty where there are no targets, and m_asFired needs one entry for each frame.
		std::vector<std::string> m_asFrames; // per frame: one letter per target, a switch before
		std::vector<std::string> m_asFired;
	};
	// The two empty lists follow from the rule asked for: "all of none" is true from the first
	// frame on, "any of none" is never true. The rows that switch detection off show that the
	// detector remembers being inside: back on and still inside gives no second "enters", and a
	// target gone meanwhile gives its "leaves" late.
	Row const rows[] = {
		{"in, stays, out", 1, false, false, {"o", "i", "i", "o", "o"}, {"", "isin,enters", "isin", "leaves", ""}},
		{"once only: nothing after the first entry", 1, false, true, {"i", "i", "o", "i"}, {"isin,enters", "", "", ""}},
		{"an empty list detects when all are required", 0, true, false, {"", ""}, {"isin,enters", "isin"}},
		{"an empty list never detects otherwise", 0, false, false, {"", ""}, {"", ""}},
		{"all required: enters with the second, leaves with either", 2, true, false, {"io", "ii", "oi"},
			{"", "isin,enters", "leaves"}},
		{"any one: enters with the first", 2, false, false, {"io", "ii", "oo"}, {"isin,enters", "isin", "leaves"}},
		{"off while inside: no leaves; on again inside: only is-in", 1, false, false, {"i", "-i", "+i"},
			{"isin,enters", "", "isin"}},
		{"off while inside, left meanwhile: leaves when on again", 1, false, false, {"i", "-o", "+o"},
			{"isin,enters", "", "leaves"}},
		{"on the box's face is outside", 1, false, false, {"f", "i"}, {"", "isin,enters"}},
	};
	for (Row const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		oSLogicScene scene;
		oCDetectorGo& detector = scene.Add<oCDetectorGo>("Detector");
		detector.SetInitialPos(oCVec3(10.f, 0.f, 0.f));
		// The numbers are half sizes: around x = 10 the box reaches from 9 to 11, so 10.5 is
		// inside, 11 is on the face and 0 is outside.
		detector.GrabExtent().SetBox(oCVec3(1.f, 1.f, 1.f));
		detector.m_bAllTargetsRequired = row.m_bAllRequired;
		detector.m_bStopOnFirstDetection = row.m_bStopOnFirst;
		std::vector<oCDummyGo*> targets;
		for (unsigned t = 0; t < row.m_uTargets; ++t)
		{
			std::string const name = "Target" + std::to_string(t);
			targets.push_back(&scene.Add<oCDummyGo>(name.c_str()));
			// Targets are given by name, so this must be the same string that the object was added
			// under.
			detector.m_oTargets.AddTargetName(oCTStr<char>(name.c_str()));
		}
		oTestAddLog(detector.m_oCallTargetEnters, "enters");
		oTestAddLog(detector.m_oCallTargetIsIn, "isin");
		oTestAddLog(detector.m_oCallTargetLeaves, "leaves");
		scene.Start();
		// Reading empties the log, so whatever ran during the start is not counted in the first
		// frame.
		scene.Log();
		for (size_t f = 0; f < row.m_asFrames.size(); ++f)
		{
			std::string places = row.m_asFrames[f];
			// The switch is applied before the targets move and before the frame steps, so "-o"
			// means that detection is already off when the target leaves.
			if (!places.empty() && (places[0] == '-' || places[0] == '+'))
			{
				if (places[0] == '-')
					detector.Sc_DisableDetection();
				else
					detector.Sc_EnableDetection();
				// Taken off so that the position of a letter is again the index of its target.
				places.erase(0, 1);
			}
			for (size_t t = 0; t < places.size(); ++t)
				targets[t]->SetPos(places[t] == 'i' ? oCVec3(10.5f, 0.f, 0.f) : places[t] == 'f' ? oCVec3(11.f, 0.f, 0.f)
																								 : oCVec3(0.f, 0.f, 0.f));
			scene.m_oRun.Step(c_fTick);
			EXPECT_EQ(scene.Tags(), row.m_asFired[f]) << "frame " << f;
		}
		// Stopping the scene switches detection off, also in the rows that never touched the
		// switch.
		scene.m_oRun.Stop();
		EXPECT_FALSE(detector.IsDetectionEnabled()) << "off at stop";
	}
}
