// Modifiers holders and computers: folding, duplicates, timed entries and
// their shared update step.
#include <gtest/gtest.h>

#include "GameEntity/oEntityModifiers.h"
#include "Support/TestReflection.h"

namespace
{
	struct oSChanges
	{
		// Number of signals received, whether or not the holder's content really changed.
		int m_iCount = 0;
		void On(oCEntityModifiersHolder const&) { ++m_iCount; }
	};
} // namespace

TEST(EntityModifiers, Registrations)
{
	oSTestClassRegistration const rows[] = {
		{"oIEntityModifier", 274696935, "oISerializable", 1, 0, true},
		{"oCEntityFloatModifier", 274696937, "oIEntityModifier", 1, 0, false},
		{"oCEntityVec3Modifier", 276532031, "oIEntityModifier", 1, 0, false},
		{"oIEntityModifierComputer", 294068015, nullptr, 1, 0, true},
		{"oCEntityModifierFloatAddComputer", 294072016, "oIEntityModifierComputer", 1, 0, false},
		{"oCEntityModifierFloatMulComputer", 294070263, "oIEntityModifierComputer", 1, 0, false},
		{"oCEntityModifierFloatMinComputer", 295865878, "oIEntityModifierComputer", 1, 0, false},
		{"oCEntityModifierFloatMaxComputer", 295865973, "oIEntityModifierComputer", 1, 0, false},
		{"oCEntityModifierVec3AddComputer", 294070769, "oIEntityModifierComputer", 1, 0, false},
		{"oCEntityModifierSliceCountComputer", 294072289, "oIEntityModifierComputer", 1, 0, false},
		{"oCEntityTempModifier", 274696961, nullptr, 1, 0, false},
		{"oCEntityModifiersHolder", 274696950, nullptr, 1, 0, false},
	};
	for (auto const& row : rows)
		oExpectClassRegistration(row);
}

TEST(EntityModifiers, EmptyHolderLeavesComputersAtTheirStart)
{
	oCEntityModifiersHolder holder;
	oCEntityModifierFloatAddComputer add;
	oCEntityModifierFloatMulComputer mul;
	oCEntityModifierFloatMinComputer min;
	oCEntityModifierFloatMaxComputer max;
	oCEntityModifierVec3AddComputer vec;
	struct oSCase
	{
		// The interface pointer drives the fold and m_pResult points into the same computer, since
		// the result is read through the concrete type.
		oIEntityModifierComputer* m_pComputer;
		float const* m_pResult;
		float m_fExpected;
		char const* m_szWhy;
	};
	// These starts are neutral for their fold, so the first modifier decides the result: 0 + v, 1
	// * v, and the minimum or maximum of v and the opposite extreme all give v.
	oSCase const cases[] = {
		{&add, &add.m_fResult, 0.f, "a sum starts at 0"},
		{&mul, &mul.m_fResult, 1.f, "a product starts at 1"},
		{&min, &min.m_fResult, 3.4028235e38f, "a minimum starts at the largest float"},
		{&max, &max.m_fResult, -3.4028235e38f, "a maximum starts at the lowest float"},
	};
	for (oSCase const& c : cases)
	{
		holder.ComputeModValue(*c.m_pComputer);
		EXPECT_EQ(*c.m_pResult, c.m_fExpected) << c.m_szWhy;
	}
	// Kept out of the table because its result is a vector, while the rows point at floats.
	holder.ComputeModValue(vec);
	EXPECT_EQ(vec.m_v3Result.m_fX, 0.f);
	EXPECT_FALSE(holder.HasAnyMod());
}

TEST(EntityModifiers, FoldsDuplicatesAndKinds)
{
	oCEntityModifiersHolder holder;
	oSChanges changes;
	holder.m_oChangedSignal.Add(&changes, &oSChanges::On);
	oCEntityFloatModifier two(2.f), three(3.f), minusOne(-1.f);
	oCEntityVec3Modifier push(oCVec3(1.f, 0.f, 0.f));
	holder.AddMod(two);
	holder.AddMod(two);
	holder.AddMod(three);
	holder.AddMod(push);
	oCEntityModifierFloatMulComputer mul;
	holder.ComputeModValue(mul);
	// 2 * 2 * 3 = 12, with push leaving the product alone.
	EXPECT_EQ(mul.m_fResult, 12.f) << "a modifier added twice counts twice; vectors are skipped";
	holder.RemoveMod(two);
	oCEntityModifierFloatAddComputer add;
	holder.ComputeModValue(add);
	// 2 + 3 = 5; had the removal taken both occurrences of two, the sum would be 3.
	EXPECT_EQ(add.m_fResult, 5.f) << "one occurrence removed";
	holder.RemoveMod(minusOne);
	// Four additions and two removals make 6. The two folds in between signal nothing.
	EXPECT_EQ(changes.m_iCount, 6) << "removing an absent modifier still signals";

	oCEntityModifiersHolder slices;
	oCEntityFloatModifier sliceThree(3.f);
	slices.AddMod(sliceThree);
	slices.AddMod(minusOne);
	oCEntityModifierSliceCountComputer count;
	// Has to be set before the fold, which divides this amount by the modifiers' values.
	count.m_fAmount = 10.f;
	slices.ComputeModValue(count);
	EXPECT_EQ(count.m_fCount, 3.f) << "10 / 3 truncated; a value of 0 or less adds nothing";
	oCEntityModifierFloatMinComputer min;
	slices.ComputeModValue(min);
	// The minimum of 3 and -1: here the negative value counts, unlike in the slice count above.
	EXPECT_EQ(min.m_fResult, -1.f);
}

// Timed entries count down in a shared step on the holder's scheduler; an
// entry of duration 0 goes at the next update, with its signal.
TEST(EntityModifiers, TimedEntries)
{
	// Declared before the holders, so it is destroyed after them.
	oCScheduler scheduler;
	oCEntityModifiersHolder holder, other;
	holder.Initialize(scheduler, oCTStrLiteral<char>("Velocity"), 0);
	other.Initialize(scheduler, oCTStrLiteral<char>("Other"), 0);
	oSChanges changes;
	holder.m_oChangedSignal.Add(&changes, &oSChanges::On);
	oCEntityFloatModifier m(2.f);
	holder.AddNewTempMod(m, 0.f);
	EXPECT_TRUE(holder.IsConnected());
	EXPECT_EQ(scheduler.GetStepsCount(), 1u);
	// The same modifier sits in both holders, and each holder keeps its own remaining time for it.
	other.AddNewTempMod(m, 1.f);
	EXPECT_EQ(scheduler.GetStepsCount(), 1u) << "holders of one scheduler and priority share a step";
	// The addition alone has signalled so far. The entry of duration 0 is still held until the
	// scheduler runs.
	EXPECT_EQ(changes.m_iCount, 1);
	oSTime time;
	time.Increment(0.1f);
	scheduler.Run(time);
	EXPECT_EQ(changes.m_iCount, 2) << "removed at the next update, with its signal";
	EXPECT_FALSE(holder.HasTempMod(m));
	// A holder without timed entries leaves the shared step, while other stays in it with its own
	// entry.
	EXPECT_FALSE(holder.IsConnected());
	EXPECT_FLOAT_EQ(other.GetTempModActualTime(m), 0.9f);

	// Two entries of one modifier both count; RemoveTempMod takes the earlier.
	holder.AddNewTempMod(m, 5.f);
	holder.AddNewTempMod(m, 2.f);
	oCEntityModifierFloatAddComputer add;
	holder.ComputeModValue(add);
	// 2 + 2 = 4: a second timed entry neither replaces nor prolongs the first.
	EXPECT_EQ(add.m_fResult, 4.f);
	holder.RemoveTempMod(m);
	// The 5 s entry was added first and goes, although it would have lasted longer. Exact equality
	// holds because no update has run since the 2 s entry was added.
	EXPECT_EQ(holder.GetTempModActualTime(m), 2.f);
	holder.Terminate();
	// This holder still has an entry with about 0.9 s left, so the shared step can be gone only
	// after this call.
	other.Terminate();
	EXPECT_FALSE(holder.HasAnyMod());
	EXPECT_EQ(scheduler.GetStepsCount(), 0u);
}
