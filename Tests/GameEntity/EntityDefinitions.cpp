/*
 * Checks the category accessors, the constant names and ids, and the two helpers that turn a stick
 * position into a direction on the ground plane. Two of the three tests walk a table whose label
 * or reason goes to SCOPED_TRACE, so a failure names its row and a new case is one more row. The
 * tests share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include "GameEntity/oEntityDefinitions.h"
#include "Reflection/oIcons.h"

TEST(EntityDefinitions, CategoriesAreBuiltOnce)
{
	using namespace oEntityCpntSettingsMetaClassCategory;
	struct oSCase
	{
		// Holds the accessor rather than its result, so that the loop can call it twice and
		// compare what the two calls return.
		oCMetaClassCategory const& (*m_pfGet)();
		char const* m_szLabel;
	};
	oSCase const cases[] = {
		{&Basic, "Basic"},
		{&Random, "Random"},
		{&Graphic, "Graphic"},
		{&Anim, "Animation"},
		{&Gpn, "GPN"},
		{&LineOfSight, "Line of sight"},
		{&GameUi, "Game UI"},
		{&Camera, "Camera"},
		{&Physic, "Physic"},
		{&PathFinding, "Path finding"},
		{&Move, "Move"},
		{&Attack, "Attack"},
		{&Quest, "Quest"},
		{&IA, "IA"},
		{&Scripting, "Scripting"},
		{&Value, "Value"},
		{&oGetGameEntityCategory, "Game Entity"},
	};
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(c.m_szLabel);
		// Compares addresses, not contents: an accessor that built a new category per call would
		// fail here even with equal names.
		EXPECT_EQ(&c.m_pfGet(), &c.m_pfGet());
		EXPECT_TRUE(c.m_pfGet().GetName() == c.m_szLabel);
		EXPECT_TRUE(c.m_pfGet().GetIcon().IsNotEmpty());
	}
	EXPECT_TRUE(Basic().GetIcon() == "Editor/Icon/icon_entity_cpnt_16.png");
	EXPECT_TRUE(GameUi().GetIcon() == "Editor/Icon/2dDesc.png");
	EXPECT_TRUE(oGetGameEntityCategory().GetIcon() == "Editor/Icon/icon_entity_16.png");
}

TEST(EntityDefinitions, NamesAndIds)
{
	EXPECT_TRUE(c_sNone.Equals(oCTStr<char>("(None)")));
	EXPECT_TRUE(c_sEntityCpntNoneString == "(None)");
	EXPECT_TRUE(c_sEventAttack.Equals(oCTStr<char>("ATTACK")));
	EXPECT_TRUE(c_sEventAttackHit.Equals(oCTStr<char>("ATTACK_HIT")));
	EXPECT_EQ(c_oEmptyHashId.GetId(), 0u);
	EXPECT_EQ(c_oFirstFoundId.GetId(), oCHashId(oCTStr<char>("(First found)")).GetId());
	EXPECT_NE(c_oFirstFoundId.GetId(), c_oManualNameId.GetId());
	EXPECT_TRUE(oSEntityEventScope::GetLabel(1).Equals(oCTStr<char>("Entity Scene Context")));
	// The scope values are 0 and 1, so 2 is the first one past the end; it must give an empty
	// label.
	EXPECT_TRUE(oSEntityEventScope::GetLabel(2).IsEmpty());
	EXPECT_TRUE(oIcons::CpntValueAnim.Equals(oCTStr<char>("Editor/Icon/16-sinus.png")));
}

TEST(EntityDefinitions, DirectionFromStick)
{
	// A camera looking down +z with its left along -x, and a turned one.
	oCVec3 const left(-1.f, 0.f, 0.f), forward(0.f, 0.f, 1.f);
	oCVec3 const turnedLeft(0.f, 0.f, 1.f), turnedForward(1.f, 0.f, 0.f);
	struct oSCase
	{
		oCVec3 m_v3Left, m_v3Forward;
		oCVec2 m_v2Stick;
		float m_fDeadZone;
		oCVec3 m_v3Expected;
		char const* m_szReason;
	};
	// The rows follow -left * x - forward * y. For the turned camera with stick (1, -1) that is
	// (0, 0, -1) + (1, 0, 0) = (1, 0, -1). Length is not rescaled beyond the dead zone: 0.5 with a
	// zone of 0.2 stays 0.5, not 0.375.
	oSCase const cases[] = {
		{left, forward, oCVec2(0.f, 0.f), 0.f, oCVec3(0.f, 0.f, 0.f), "a centred stick with no dead zone"},
		{left, forward, oCVec2(0.6f, 0.8f), 1.f, oCVec3(0.f, 0.f, 0.f), "exactly on the dead-zone circle"},
		{left, forward, oCVec2(0.1f, 0.1f), 0.2f, oCVec3(0.f, 0.f, 0.f), "inside the dead zone"},
		{left, forward, oCVec2(1.f, 0.f), 0.2f, oCVec3(1.f, 0.f, 0.f), "full right: against the left direction"},
		{left, forward, oCVec2(0.f, 1.f), 0.2f, oCVec3(0.f, 0.f, -1.f), "stick y pushes against forward (stick y grows downward)"},
		{left, forward, oCVec2(0.f, 0.5f), 0.2f, oCVec3(0.f, 0.f, -0.5f), "not normalised: half deflection, half length"},
		{turnedLeft, turnedForward, oCVec2(1.f, -1.f), 0.2f, oCVec3(1.f, 0.f, -1.f), "a turned camera turns the result"},
		{oCVec3(-2.f, 0.f, 0.f), forward, oCVec2(1.f, 0.f), 0.2f, oCVec3(2.f, 0.f, 0.f), "follows the length of the left direction"},
	};
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(c.m_szReason);
		oCVec3 const dir = _GetDirFromInputs(c.m_v3Left, c.m_v3Forward, c.m_v2Stick, c.m_fDeadZone);
		EXPECT_FLOAT_EQ(dir.m_fX, c.m_v3Expected.m_fX);
		EXPECT_EQ(dir.m_fY, 0.f);
		EXPECT_FLOAT_EQ(dir.m_fZ, c.m_v3Expected.m_fZ);
		oCVec2 const planar = _ComputeViewRelatedPosition(c.m_v3Left, c.m_v3Forward, c.m_v2Stick, c.m_fDeadZone);
		// The planar form carries the same x and z, with z in its second component. The comparison
		// is exact, so both helpers must reach bit-equal values.
		EXPECT_EQ(planar.m_fX, dir.m_fX);
		EXPECT_EQ(planar.m_fY, dir.m_fZ);
	}
}
