// Game variables: the delay variable's cool-down against the caller's clock,
// the unsigned variable's bounded steps, and the stored form (initial value
// only).
#include <gtest/gtest.h>

#include <cfloat>
#include <string>

#include "Basis/oGameVariables.h"
#include "Reflection/oMetaClass.h"
#include "Support/TestSerialization.h"

namespace
{
	// One call on a delay variable and what it must answer afterwards.
	struct oSDelayStep
	{
		enum EOp
		{
			TryStart,
			Postpone,
			Reset,
			Stop,
			ForceStart,
		} m_eOp;
		float m_fTime;
		float m_fExtra; // Postpone only
		bool m_bResult; // TryStart only
		float m_fNext;  // n afterwards (FLT_MAX: stopped)
		float m_fDelay; // d afterwards
		char const* m_sReason;
	};

	// Plays the steps in order on one variable, so each row starts from the state the row above
	// left. The next ready time and the delay are compared after each step, which also catches a
	// refused call that changed something.
	void oRunDelaySteps(oCDelayGameVar& var, std::initializer_list<oSDelayStep> steps)
	{
		for (oSDelayStep const& step : steps)
		{
			SCOPED_TRACE(step.m_sReason);
			switch (step.m_eOp)
			{
			case oSDelayStep::TryStart:
				EXPECT_EQ(var.TryStart(step.m_fTime), step.m_bResult);
				break;
			case oSDelayStep::Postpone:
				var.PostponeNextReady(step.m_fTime, step.m_fExtra);
				break;
			case oSDelayStep::Reset:
				var.Reset();
				break;
			case oSDelayStep::Stop:
				var.Stop();
				break;
			case oSDelayStep::ForceStart:
				var.ForceStart(step.m_fTime);
				break;
			}
			// FLT_MAX is only the table's mark for "stopped". The variable itself holds
			// StoppedTime(), which is -FLT_MAX, so the mark is translated before comparing.
			if (step.m_fNext == FLT_MAX)
				EXPECT_EQ(var.GetNextReadyTime(), oCDelayGameVar::StoppedTime());
			else
				EXPECT_EQ(var.GetNextReadyTime(), step.m_fNext);
			EXPECT_EQ(var.GetCurrentValue(), step.m_fDelay);
		}
	}
} // namespace

// A variable never started and one started then reset must behave alike. The start at 100 with a
// delay of 2 would block until 102, so being ready at -1e30 shows that Reset dropped the wait.
TEST(GameVariables, StoppedDelayIsReadyAtAnyTime)
{
	oCDelayGameVar fresh(2.0f);
	oCDelayGameVar reset(2.0f);
	reset.TryStart(100.0f);
	reset.Reset();
	for (oCDelayGameVar* var : {&fresh, &reset})
	{
		for (float t : {-1e30f, -5.0f, 0.0f, 7.5f, 1e30f})
		{
			EXPECT_TRUE(var->IsStopped(t)) << t;
			EXPECT_FALSE(var->IsStarted(t)) << t;
			EXPECT_EQ(var->GetTimeLeftToNextReady(t), 0.0f) << t;
		}
		// Comes after the loop over times because a successful start ends the stopped state.
		EXPECT_TRUE(var->TryStart(0.0f));
	}
	uint32_t bits;
	float const stopped = oCDelayGameVar::StoppedTime();
	// The bits are compared to pin the exact value: 0xFF7FFFFF is -FLT_MAX, the lowest finite
	// float, so no finite clock value lies before it.
	memcpy(&bits, &stopped, sizeof bits);
	EXPECT_EQ(bits, 0xFF7FFFFFu);
}

TEST(GameVariables, DelayCoolDownTable)
{
	oCDelayGameVar var(2.0f);
	oRunDelaySteps(var, {
							{oSDelayStep::TryStart, 10, 0, true, 12, 2, "ready: starts, next ready at t + d"},
							{oSDelayStep::TryStart, 11, 0, false, 12, 2, "still waiting: refused, nothing changes"},
							{oSDelayStep::TryStart, 12, 0, true, 14, 2, "t equal to n counts as ready"},
						});
	// The table left n at 14, so one second remains at 13. At 14 the variable already counts as
	// stopped, the same boundary that TryStart uses.
	EXPECT_EQ(var.GetTimeLeftToNextReady(13.0f), 1.0f);
	EXPECT_TRUE(var.IsStarted(13.0f));
	EXPECT_TRUE(var.IsStopped(14.0f));

	// Postponing by 3 at time 11 moves n from 12 to 15 and d from 2 to 5, so the start at 15 waits
	// until 20. Reset is what brings d back to 2.
	oCDelayGameVar postponed(2.0f);
	oRunDelaySteps(postponed, {
								  {oSDelayStep::TryStart, 10, 0, true, 12, 2, "started at 10"},
								  {oSDelayStep::Postpone, 11, 3, false, 15, 5, "running: the wait and the delay both grow"},
								  {oSDelayStep::TryStart, 15, 0, true, 20, 5, "later waits keep the longer delay"},
								  {oSDelayStep::Reset, 0, 0, false, FLT_MAX, 2, "reset: initial delay, stopped"},
								  {oSDelayStep::Postpone, 0, 3, false, FLT_MAX, 2, "stopped: postponing does nothing"},
								  {oSDelayStep::ForceStart, 1, 0, false, 3, 2, "forced whatever the state"},
								  {oSDelayStep::ForceStart, 2, 0, false, 4, 2, "forced again while running"},
								  {oSDelayStep::Postpone, 4, 1, false, 4, 2, "t at n is not running: nothing"},
								  {oSDelayStep::Stop, 0, 0, false, FLT_MAX, 2, "stop keeps the delay"},
							  });
	oCDelayGameVar waiting(2.0f);
	ASSERT_TRUE(waiting.TryStart(10.0f));
	EXPECT_EQ(waiting.GetTimeLeftToNextReady(11.0f), 1.0f);
}

// A step moves towards the limit and lands on it instead of passing it. The returned value is also
// the one stored, and the initial value stays as constructed.
TEST(GameVariables, UIntStepsStopAtTheLimit)
{
	struct
	{
		bool m_bIncrement;
		// Comparing after the arithmetic would go wrong because unsigned values wrap: 0xFFFFFFF0 +
		// 0x20 gives 0x10, which looks below the limit, and 5 - 0x80000000 gives 0x80000005, which
		// looks above 0.
		unsigned m_uCurrent, m_uStep, m_uLimit, m_uResult;
		char const* m_sReason;
	} const cases[] = {
		{true, 2, 3, 10, 5, "far from the limit: one step"},
		{true, 8, 3, 10, 10, "a step past the limit stops at it"},
		{true, 7, 3, 10, 10, "a step onto the limit"},
		{true, 10, 3, 10, 10, "at the limit: stays"},
		{true, 12, 3, 10, 10, "beyond the limit: back to it"},
		{true, 0xFFFFFFF0u, 0x20, 0xFFFFFFFFu, 0xFFFFFFFFu, "no wrap near the top of the range"},
		{true, 4, 0, 10, 4, "a zero step"},
		{false, 9, 3, 2, 6, "far from the limit: one step down"},
		{false, 4, 3, 2, 2, "a step past the limit stops at it"},
		{false, 2, 3, 2, 2, "at the limit: stays"},
		{false, 1, 3, 2, 2, "below the limit: back to it"},
		{false, 5, 0x80000000u, 0, 0, "no wrap below zero"},
	};
	for (auto const& c : cases)
	{
		oCUIntGameVar var(c.m_uCurrent);
		unsigned const result = c.m_bIncrement ? var.IncrementValue(c.m_uStep, c.m_uLimit) : var.DecrementValue(c.m_uStep, c.m_uLimit);
		EXPECT_EQ(result, c.m_uResult) << c.m_sReason;
		EXPECT_EQ(var.GetCurrentValue(), c.m_uResult) << c.m_sReason;
		EXPECT_EQ(var.GetInitialValue(), c.m_uCurrent) << c.m_sReason;
	}
}

// A file sets the initial value only: the current value is the constructed
// one until Reset.
TEST(GameVariables, ReadingSetsOnlyTheInitialValue)
{
	oCFloatGameVar stored(2.5f);
	for (bool binary : {false, true})
	{
		SCOPED_TRACE(binary ? "binary" : "text");
		std::string const data = oTestSaveObject(stored, binary);
		oCFloatGameVar read(7.0f);
		// 9 differs from both the constructed 7 and the stored 2.5, so the checks below can tell
		// which value a read or a reset put in place.
		read.SetCurrentValue(9.0f);
		ASSERT_TRUE(oTestLoadObject(read, data, binary));
		EXPECT_EQ(read.GetInitialValue(), 2.5f);
		EXPECT_EQ(read.GetCurrentValue(), 9.0f);
		read.Reset();
		EXPECT_EQ(read.GetCurrentValue(), 2.5f);
	}
	// Looks into the text itself, since a round trip alone would still pass if the field were
	// renamed for both writing and reading.
	EXPECT_NE(oTestSaveObject(stored, false).find("f|InitialValue=2.5"), std::string::npos);
}

// Created by class id, each kind starts at its default; the unsigned kind is
// registered below oISerializable.
TEST(GameVariables, CreatedByClassId)
{
	oCDelayGameVar* delay = static_cast<oCDelayGameVar*>(oISerializable::CreateObjectOfClass(*oCTRegisterClass<oCDelayGameVar>::MetaClass()));
	ASSERT_NE(delay, nullptr);
	EXPECT_EQ(delay->GetInitialValue(), 1.0f);
	EXPECT_EQ(delay->GetCurrentValue(), 1.0f);
	EXPECT_TRUE(delay->IsStopped(0.0f));
	oISerializable::DestroyObject(delay);

	oIMetaClass const* uintMeta = oCTRegisterClass<oCUIntGameVar>::MetaClass();
	ASSERT_NE(uintMeta, nullptr);
	// The two kinds have different parents, so walking up from the unsigned kind in the metadata
	// does not meet oIGameVar.
	EXPECT_EQ(uintMeta->GetSuperClass(), oCTRegisterClass<oISerializable>::MetaClass());
	EXPECT_EQ(oCTRegisterClass<oCFloatGameVar>::MetaClass()->GetSuperClass(), oCTRegisterClass<oIGameVar>::MetaClass());
	EXPECT_EQ(oCTStr<char>(oCTRegisterClass<oCDelayGameVar>::MetaClass()->GetLabel()), oCTStr<char>("Delay"));
}
