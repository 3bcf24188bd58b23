// The entity scale modifier: the factor of a sibling's float times the
// scale the entity had at its link, live while active, the base scale back
// when deactivated, and the default factor 1 without a source.
#include <gtest/gtest.h>

#include "GameEntity/Look/oEntityCpntEntityScaleModifier.h"
#include "Logic/LogicTestTypes.h"
#include "Support/TestReflection.h"

namespace
{
	oCEntity& SpawnScaled(oSEntityWorld& world, oCEntitySettings const& settings, oCVec3 const& scale)
	{
		oCEntity* entity = world.m_oContext.CreateNewEntity(settings);
		oCEntitySpawnData data;
		data.m_v3Scale = scale;
		world.m_oContext.GrabOwnSpawner().AddSpawnableObject(*entity, data);
		return *entity;
	}
	void ExpectScale(oCEntity const& e, float x, float y, float z)
	{
		oCVec3 const s = e.GetScale();
		EXPECT_FLOAT_EQ(s.m_fX, x);
		EXPECT_FLOAT_EQ(s.m_fY, y);
		EXPECT_FLOAT_EQ(s.m_fZ, z);
	}
} // namespace

TEST(LookScale, Registrations)
{
	oExpectClassRegistration({"oCEntityCpntEntityScaleModifierSettings", 290524539, "oIEntityCpntSettings", 1, 0, false});
	oExpectClassRegistration({"oCEntityCpntEntityScaleModifier", 290524540, "oIEntityCpnt", 1, 0, false});
	oCEntityCpntEntityScaleModifierSettings s;
	EXPECT_EQ(s.m_oScaleValuePicker.GetDefaultValue().GetFloat(), 1.f);
	EXPECT_EQ(s.GetDisplayPriority(), 1000);
	EXPECT_TRUE(s.IsAutoDeactivateLocked());
	EXPECT_FALSE(s.GetDefaultAutoDeactivate());
	oExpectLogicRoundTrip(s);
}

TEST(LookScale, FollowsItsSourceWhileActive)
{
	oSTestTemplate t;
	t.Add("Src");
	auto& scale = oAddLogicEntry<oCEntityCpntEntityScaleModifierSettings>(t, "Scale");
	scale.m_oScaleValuePicker.SetCpntAndSignal("Src", c_iLogicFloat);
	oSEntityWorld world;
	oCEntity& e = SpawnScaled(world, t.Register(), oCVec3(1.f, 2.f, 1.f));
	oTestCpnt(e, "Src")->Publish(oCEntityValueUnion(3.f));
	ExpectScale(e, 1.f, 2.f, 1.f); // inactive: untouched
	oIEntityCpnt::SafeActivate(oLogicCpnt(e, "Scale"));
	ExpectScale(e, 3.f, 6.f, 3.f);
	oTestCpnt(e, "Src")->Publish(oCEntityValueUnion(0.5f));
	ExpectScale(e, 0.5f, 1.f, 0.5f); // at once, not cumulative
	oIEntityCpnt::SafeDeactivate(oLogicCpnt(e, "Scale"));
	ExpectScale(e, 1.f, 2.f, 1.f);
	oTestCpnt(e, "Src")->Publish(oCEntityValueUnion(7.f));
	ExpectScale(e, 1.f, 2.f, 1.f); // later changes are ignored
}

TEST(LookScale, NoSourceLeavesTheScale)
{
	oSTestTemplate t;
	oAddLogicEntry<oCEntityCpntEntityScaleModifierSettings>(t, "Scale");
	oSEntityWorld world;
	oCEntity& e = SpawnScaled(world, t.Register(), oCVec3(2.f, 0.5f, 4.f));
	oIEntityCpnt::SafeActivate(oLogicCpnt(e, "Scale"));
	ExpectScale(e, 2.f, 0.5f, 4.f);
}
