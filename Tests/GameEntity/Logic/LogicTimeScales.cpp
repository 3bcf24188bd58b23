// Scene time scale and entity time freeze: holding and blending back in
// unscaled time, effects that multiply, blends of 0, freezing and thawing
// an entity, turning a blend around, and a freeze the registry cannot make.
#include <gtest/gtest.h>

#include <vector>

#include "GameEntity/Logic/oEntityCpntTimeScales.h"
#include "LogicTraceTypes.h"
#include "Support/TestFiles.h"
#include "Support/TestReflection.h"
#include "Support/TestSerialization.h"

namespace
{
	// A started scene whose own spawner holds one entity of the template.
	struct oSTimeWorld
	{
		// Declared before the world, so it is destroyed after the world whose entity was made from
		// it. The entity pointer stays null until Spawn, and Cpnt must not be called before that.
		oSTestTemplate m_oTemplate;
		oSLogicWorld m_oWorld;
		oCEntity* m_pEntity = nullptr;

		// Tests fill the template before calling this, as it is registered here. The entity goes
		// to the context's own spawner, which is what lets DespawnAll remove it later.
		oCEntity& Spawn()
		{
			m_oWorld.m_oRun.Start();
			m_pEntity = m_oWorld.m_oContext.CreateNewEntity(m_oTemplate.Register());
			oCEntitySpawnData data;
			m_oWorld.m_oContext.GrabOwnSpawner().AddSpawnableObject(*m_pEntity, data);
			return *m_pEntity;
		}
		float SceneScale() { return m_oWorld.m_oRun.GrabScene().GetTimeScale(); }
		oIEntityCpnt* Cpnt(char const* name) const { return oLogicCpnt(*m_pEntity, name); }
	};
} // namespace

TEST(LogicTimeScales, Registrations)
{
	oSTestClassRegistration const rows[] = {
		{"oCEntityCpntTimeScaleSettings", 276961428, "oIEntityCpntSettings", 1, 2, false},
		{"oCEntityCpntTimeScale", 276961424, "oIEntityCpnt", 1, 0, false},
		{"oCEntityCpntEntityTimeFreezeSettings", 285770000, "oIEntityCpntSettings", 1, 0, false},
		{"oCEntityCpntEntityTimeFreeze", 285770001, "oIEntityCpnt", 1, 0, false},
	};
	for (auto const& row : rows)
		oExpectClassRegistration(row);
	oCEntityCpntTimeScaleSettings scale;
	EXPECT_TRUE(scale.IsAutoDeactivate());
	EXPECT_TRUE(scale.IsAutoDeactivateLocked());
	oCEntityCpntEntityTimeFreezeSettings freeze;
	EXPECT_FALSE(freeze.IsAutoDeactivate());
	EXPECT_TRUE(freeze.IsAutoDeactivateLocked());
	EXPECT_EQ(oCTRegisterClass<oCEntityCpntEntityTimeFreeze>::MetaClass()->CreateObject(), nullptr) << "the registry cannot make a freeze";
	oIEntityCpnt* made = freeze.NewCpnt();
	ASSERT_NE(made, nullptr) << "its settings can";
	EXPECT_EQ(made->GetSettings(), &freeze);
	// No entity has taken this component over, so the test has to destroy it, and does so through
	// the component's own metaclass.
	made->GetMetaClass()->DestroyObject(made);
}

// Frames of 0.1 s: the scale each frame leaves for the next.
TEST(LogicTimeScales, SceneTimeScale)
{
	struct oSRow
	{
		char const* m_szWhy;
		float m_fHold, m_fBlend;
		unsigned m_uCount;             // effects started together
		std::vector<float> m_afScales; // at the activation, then after each frame
	};
	// With a hold and a blend of 0.2 s, the scale is 0.2 up to 0.2 s, and at 0.3 s half of the
	// blend is done: 0.2 + 0.8 * 0.5 = 0.6. Two effects give 0.2 * 0.2 = 0.04 while held and 0.6 *
	// 0.6 = 0.36 halfway through the blend.
	oSRow const rows[] = {
		{"defaults: 0.2 for 0.2 s, 0.6 at 0.3 s, gone from 0.4 s", 0.2f, 0.2f, 1, {0.2f, 0.2f, 0.2f, 0.6f, 1.f, 1.f}},
		{"two at once multiply", 0.2f, 0.2f, 2, {0.04f, 0.04f, 0.04f, 0.36f, 1.f, 1.f}},
		{"a blend of 0 snaps back after the hold", 0.2f, 0.f, 1, {0.2f, 0.2f, 1.f, 1.f}},
	};
	for (oSRow const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		oSTimeWorld w;
		for (unsigned i = 0; i < row.m_uCount; ++i)
		{
			auto& s = oAddLogicEntry<oCEntityCpntTimeScaleSettings>(w.m_oTemplate, "Slow");
			s.m_fHoldTime = row.m_fHold;
			s.m_fBlendTime = row.m_fBlend;
		}
		w.Spawn();
		// With two effects both entries have the same name, so a lookup by name would not reach
		// both; going through the component list does.
		for (oIEntityCpnt* cpnt : w.m_pEntity->GetComponents())
			oIEntityCpnt::SafeActivate(cpnt);
		EXPECT_FALSE(w.Cpnt("Slow")->IsActivated()) << "it deactivates at once, the effect runs on";
		std::vector<float> scales{w.SceneScale()};
		for (size_t frame = 1; frame < row.m_afScales.size(); ++frame)
		{
			// The effect counts the full 0.1 s of the step. If it counted time slowed down by its
			// own scale of 0.2, a frame would be worth 0.02 s and the hold would last 10 frames
			// instead of 2.
			w.m_oWorld.m_oRun.Step(0.1f);
			scales.push_back(w.SceneScale());
		}
		ASSERT_EQ(scales.size(), row.m_afScales.size());
		for (size_t i = 0; i < scales.size(); ++i)
			EXPECT_NEAR(scales[i], row.m_afScales[i], 1e-5f) << "frame " << i;
		// Compared exactly: once the modifiers are gone, no factor close to 1 may remain in the
		// product.
		EXPECT_EQ(w.SceneScale(), 1.f) << "exactly 1 once every effect ended";
		EXPECT_EQ(w.m_oWorld.m_oContext.GrabTimeScaleModifiers().GetModCount(), 0u);
	}
}

// An effect started again while it runs starts over; one whose entity
// goes releases its modifier.
TEST(LogicTimeScales, RestartAndDestruction)
{
	oSTimeWorld w;
	oAddLogicEntry<oCEntityCpntTimeScaleSettings>(w.m_oTemplate, "Slow");
	w.Spawn();
	oIEntityCpnt::SafeActivate(w.Cpnt("Slow"));
	w.m_oWorld.m_oRun.Steps(3, 0.1f);
	EXPECT_NEAR(w.SceneScale(), 0.6f, 1e-5f);
	oIEntityCpnt::SafeActivate(w.Cpnt("Slow"));
	// One more frame would have completed the first blend and given 1, so 0.2 shows that the hold
	// began again.
	w.m_oWorld.m_oRun.Step(0.1f);
	EXPECT_NEAR(w.SceneScale(), 0.2f, 1e-5f) << "held again";
	// The effect is still holding, so its modifier is registered at this point and has to be
	// released by the destruction.
	w.m_oWorld.m_oContext.GrabOwnSpawner().DespawnAll();
	EXPECT_EQ(w.SceneScale(), 1.f);
	EXPECT_EQ(w.m_oWorld.m_oContext.GrabTimeScaleModifiers().GetModCount(), 0u);
	// Runs a frame without the entity, in which nothing may call into the destroyed component any
	// more.
	w.m_oWorld.m_oRun.Step(0.1f);
}

// Frames of 0.125 s: the entity's time scale after each.
TEST(LogicTimeScales, EntityTimeFreeze)
{
	struct oSRow
	{
		char const* m_szWhy;
		float m_fBlendIn, m_fBlendOut;
		unsigned m_uDeactivateAfter; // frames
		std::vector<float> m_afScales;
	};
	// The step is frame time over blend time, 0.125 / 0.5 = 0.25, whatever distance is left. Going
	// in, the fourth step would reach 0 and is held at the freeze scale 0.2; coming out, 0.95 +
	// 0.25 is held at 1. In the third row the way back starts from 0.75, so a single frame is
	// enough.
	oSRow const rows[] = {
		{"blend times of 0.5 s, frames of 0.125 s: 0.25 a frame, to 0.2 and back", 0.5f, 0.5f, 4, {0.75f, 0.5f, 0.25f, 0.2f, 0.45f, 0.7f, 0.95f, 1.f, 1.f}},
		{"blend-out 0: 1 at the next pre-update", 0.5f, 0.f, 2, {0.75f, 0.5f, 1.f, 1.f}},
		{"deactivated halfway, it turns around from where it is", 0.5f, 0.5f, 1, {0.75f, 1.f, 1.f}},
		{"blend-in 0 freezes at once", 0.f, 0.5f, 2, {0.2f, 0.2f, 0.45f}},
	};
	for (oSRow const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		oSTimeWorld w;
		auto& freeze = oAddLogicEntry<oCEntityCpntEntityTimeFreezeSettings>(w.m_oTemplate, "Freeze");
		freeze.m_fBlendInTime = row.m_fBlendIn;
		freeze.m_fBlendOutTime = row.m_fBlendOut;
		oCEntity& e = w.Spawn();
		oIEntityCpnt::SafeActivate(w.Cpnt("Freeze"));
		std::vector<float> scales;
		for (size_t frame = 0; frame < row.m_afScales.size(); ++frame)
		{
			// The deactivation comes before the step of that frame, so the scale at this index is
			// already the first one of the blend-out.
			if (frame == row.m_uDeactivateAfter)
				oIEntityCpnt::SafeDeactivate(w.Cpnt("Freeze"));
			w.m_oWorld.m_oRun.Step(0.125f);
			scales.push_back(e.GetTimeScale());
		}
		for (size_t i = 0; i < scales.size(); ++i)
			EXPECT_NEAR(scales[i], row.m_afScales[i], 1e-6f) << "frame " << i + 1;
		// The last row ends at 0.45, in the middle of its blend. The others must return to
		// precisely 1, which the tolerance above would not prove.
		if (row.m_afScales.back() == 1.f)
		{
			EXPECT_EQ(e.GetTimeScale(), 1.f) << "back to 1, exactly";
		}
	}
}

TEST(LogicTimeScales, StoredForms)
{
	oCEntityCpntTimeScaleSettings old;
	ASSERT_TRUE(oTestLoadObject(old, oTestReadFile(TARN_TEST_DATA "/Logic/TimeScale.minor0.ot"), false));
	// A new object has this flag set, so false can only have come from the file, even though the
	// setting is locked.
	EXPECT_FALSE(old.IsAutoDeactivate()) << "the old flag, read into auto-deactivate";
	EXPECT_EQ(old.m_fScale, 0.2f) << "minor 0 stored no scale";
	EXPECT_EQ(old.m_fHoldTime, 0.5f);
	EXPECT_EQ(old.m_fBlendTime, 1.f);
	oCEntityCpntEntityTimeFreezeSettings freeze;
	freeze.m_fScale = 0.1f;
	oExpectLogicRoundTrip(old, 4);
	oExpectLogicRoundTrip(freeze, 4);
	// The same settings with finite times have just passed the round trip, so the NaN is the only
	// reason for this read to fail.
	freeze.m_fBlendOutTime = std::nanf("");
	oCEntityCpntEntityTimeFreezeSettings bad;
	EXPECT_FALSE(oTestLoadObject(bad, oTestSaveObject(freeze, false), false)) << "a time that is not a number";
}
