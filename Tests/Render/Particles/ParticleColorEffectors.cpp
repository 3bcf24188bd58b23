// The colour and alpha effectors on particle records: the colour ramp over
// the life, the constant colour then the parent tint, the alpha ramp and
// its factor selection, the constant-colour traverser and the editor
// callback.

#include <vector>

#include "ParticleTestSupport.h"
#include "Reflection/oSubject.h"
#include "Render/Particles/oParticleColorEffectors.h"

namespace
{
	// The tolerance of 1e-5 absorbs ramp interpolation and repeated multiplication. Alpha is
	// compared as well, as several effectors change it.
	void ExpectColor(oCColor const& got, oCColor const& want, char const* why)
	{
		EXPECT_NEAR(got.m_fR, want.m_fR, 1e-5f) << why;
		EXPECT_NEAR(got.m_fG, want.m_fG, 1e-5f) << why;
		EXPECT_NEAR(got.m_fB, want.m_fB, 1e-5f) << why;
		EXPECT_NEAR(got.m_fA, want.m_fA, 1e-5f) << why;
	}
} // namespace

// The ramp is read at the fraction of life already spent, 1 - life / total: 1 s left of 2 s gives
// 0.5. With a total of 0 the fraction is taken as 1, so the particle gets the last key.
TEST(ParticleColorEffectors, ColorRampOverTheLife)
{
	struct oSCase
	{
		char const* m_szWhy;
		float m_fLife, m_fTotal;
		bool m_bNoKeys;
		oCColor m_oWant;
	} const cases[] = {
		{"at birth: the first key, opaque red", 2.f, 2.f, false, oCColor(1.f, 0.f, 0.f, 1.f)},
		{"at mid-life: halfway, alpha included", 1.f, 2.f, false, oCColor(0.5f, 0.f, 0.f, 0.5f)},
		{"at the end: transparent black", 0.f, 2.f, false, oCColor(0.f, 0.f, 0.f, 0.f)},
		{"no life at all reads as fraction 1, not a division by zero", 0.f, 0.f, false, oCColor(0.f, 0.f, 0.f, 0.f)},
		{"a ramp without keys: opaque white", 1.f, 2.f, true, oCColor(1.f, 1.f, 1.f, 1.f)},
	};
	for (oSCase const& c : cases)
	{
		oSTEffectorRig<oC3dParticleEffectorColorRampSettings> rig;
		if (c.m_bNoKeys)
			rig.m_oSettings.m_oColorOverTime.Clear();
		unsigned const i = rig.Add(c.m_fLife, c.m_fTotal);
		// This colour equals none of the expected ones, so a ramp that multiplied the old colour
		// or left it alone would fail.
		rig.P(i).m_oColor = oCColor(0.2f, 0.3f, 0.4f, 0.6f);
		rig.Update();
		ExpectColor(rig.P(i).m_oColor, c.m_oWant, c.m_szWhy);
	}
}

TEST(ParticleColorEffectors, ConstantColourThenParentTintCompounds)
{
	oSTEffectorRig<oC3dParticleEffectorColorConstantSettings> constant;
	oSTEffectorRig<oC3dParticleEffectorApplyParentColorSettings> parent;
	ExpectColor(static_cast<oC3dParticleEffectorColorConstant*>(constant.m_pEffector)->m_oColor, oCColor(1.f, 0.f, 0.f, 1.f),
		"the settings' colour is bound");

	unsigned const i = parent.Add(1.f, 1.f);
	// The particle belongs to the other rig's tank. Initialising it needs just the record, which
	// lets one particle pass through both effectors in turn.
	constant.m_pEffector->InitNewParticle(parent.P(i));
	ExpectColor(parent.P(i).m_oColor, oCColor(1.f, 0.f, 0.f, 1.f), "a new particle takes the constant colour");

	parent.Update();
	ExpectColor(parent.P(i).m_oColor, oCColor(1.f, 0.f, 0.f, 1.f), "no parent particle: nothing changes");

	oCParticleTankSprite carrier;
	carrier.m_oColor = oCColor(0.5f, 0.5f, 0.5f, 1.f);
	// The context keeps a plain pointer, so the carrier must stay alive for as long as the rig is
	// updated with it.
	parent.m_oContext.m_pParentParticle = &carrier;
	// The tint multiplies the colour already in the record and is not reset between updates: 1 ×
	// 0.5 × 0.5 × 0.5 = 0.125. The carrier's alpha is 1, so alpha does not fade.
	parent.Update(3);
	ExpectColor(parent.P(i).m_oColor, oCColor(0.125f, 0.f, 0.f, 1.f), "three updates: the red is 1/8");
}

// With the factor on, a particle is selected when its id modulo the ratio's second number is below
// the first. For (2, 4) these are ids 0, 1, 4 and 5. A selected alpha is the curve times the
// random value clamped to the range: 0.5 × 0.3 = 0.15, or 0.5 × 0.4 = 0.2 when the minimum is 0.4.
// A second number of 0 must be caught before the modulo.
TEST(ParticleColorEffectors, AlphaRampAndItsFactor)
{
	// Eight particles of ids 0 to 7 at mid-life, each of random value 0.3,
	// over a curve from 1 down to 0 (0.5 at mid-life).
	struct oSCase
	{
		char const* m_szWhy;
		bool m_bFactor;
		oCUInt2 m_oRatio;
		oCFloatInterval m_oRange;
		std::vector<float> m_afWant; // by id
	} const cases[] = {
		{"factor off: the curve", false, {2, 4}, {0.f, 1.f}, {0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f}},
		{"ratio (0, 5): as if off", true, {0, 5}, {0.f, 1.f}, {0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f}},
		{"ratio (2, 4): ids 0 and 1 modulo 4 scaled by their random value", true, {2, 4}, {0.f, 1.f},
			{0.15f, 0.15f, 0.5f, 0.5f, 0.15f, 0.15f, 0.5f, 0.5f}},
		{"ratio (1, 3): every third", true, {1, 3}, {0.f, 1.f}, {0.15f, 0.5f, 0.5f, 0.15f, 0.5f, 0.5f, 0.15f, 0.5f}},
		{"a period of 0 selects no particle", true, {2, 0}, {0.f, 1.f}, {0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f}},
		{"the random value clamped up to the range's minimum", true, {1, 1}, {0.4f, 0.9f},
			{0.2f, 0.2f, 0.2f, 0.2f, 0.2f, 0.2f, 0.2f, 0.2f}},
		{"... and down to its maximum", true, {1, 1}, {0.f, 0.2f}, {0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f}},
	};
	for (oSCase const& c : cases)
	{
		oSTEffectorRig<oC3dParticleEffectorAlphaRampSettings> rig;
		rig.m_oSettings.m_oAlphaOverTime.LinearInv();
		rig.m_oSettings.m_bUseRampFactor = c.m_bFactor;
		rig.m_oSettings.m_oRampFactorRatio = c.m_oRatio;
		rig.m_oSettings.m_oRampFactorRange = c.m_oRange;
		for (uint32_t id = 0; id < 8; ++id)
		{
			// In a fresh rig the slots are handed out in order from 0, so slot and id are equal.
			// The checks after the update rely on this when they index by id.
			unsigned const i = rig.Add(1.f, 2.f);
			rig.P(i).m_uId = id;
			rig.P(i).m_fRandom = 0.3f;
			rig.P(i).m_oColor = oCColor(0.25f, 0.5f, 0.75f, 0.9f);
		}
		rig.Update();
		for (uint32_t id = 0; id < 8; ++id)
		{
			EXPECT_NEAR(rig.P(id).m_oColor.m_fA, c.m_afWant[id], 1e-5f) << c.m_szWhy << ", id " << id;
			EXPECT_EQ(rig.P(id).m_oColor.m_fR, 0.25f) << "red, green and blue stay";
		}
	}
	oSTEffectorRig<oC3dParticleEffectorAlphaRampSettings> plain;
	unsigned const i = plain.Add(0.f, 0.f);
	plain.Update();
	EXPECT_EQ(plain.P(i).m_oColor.m_fA, 1.f) << "the default curve is 1, also at fraction 1";
}

TEST(ParticleColorEffectors, TheTraverserRecoloursOnlyConstantColourRuntimesAndVisitsAll)
{
	oC3dParticleEffectSetting settings;
	settings.m_oModifiers.AddSetting(oTestNewRecord<oC3dParticleEffectorColorRampSettings>());
	settings.m_oModifiers.AddSetting(oTestNewRecord<oC3dParticleEffectorColorConstantSettings>());
	settings.m_oModifiers.AddSetting(oTestNewRecord<oC3dParticleEffectorColorConstantSettings>());
	// The effect is declared after its settings and is therefore destroyed before them.
	oC3dParticleEffect effect;
	ASSERT_TRUE(settings.SynchronizeRuntime(effect));
	oC3dParticleEffectorConstantColorTraverser traverser(oCColor(0.f, 1.f, 0.f, 1.f));
	EXPECT_TRUE(effect.TraverseRuntimes(traverser)) << "the walk is never stopped";

	// This second walk gathers the runtimes in m_apOffered so that they can be inspected one by
	// one, whatever their class.
	oCRefusingTraverser all(nullptr);
	effect.TraverseRuntimes(all);
	unsigned recoloured = 0;
	for (oIRsRuntime* r : all.m_apOffered)
	{
		// A runtime of another class also has to answer true, because false would end the walk
		// before later constant-colour runtimes are reached.
		EXPECT_TRUE(traverser.OnRuntime(*r));
		// The class id is checked before the cast, since the list also holds the colour ramp's
		// runtime.
		if (r->GetClassId() == oC3dParticleEffectorColorConstant::c_uClassId)
		{
			ExpectColor(static_cast<oC3dParticleEffectorColorConstant*>(r)->m_oColor, oCColor(0.f, 1.f, 0.f, 1.f), "recoloured");
			++recoloured;
		}
	}
	EXPECT_EQ(recoloured, 2u);
	EXPECT_EQ(static_cast<oC3dParticleEffectorColorConstantSettings*>(settings.m_oModifiers.GetSetting(1))->m_oColor,
		oCColor(1.f, 0.f, 0.f, 1.f))
		<< "the settings keep their colour";
}

// The callback receives the subject of a field and finds the settings through that subject's
// parent. This is why the test builds a parent bound to the record and a child below it.
TEST(ParticleColorEffectors, TheFactorFieldsShowOnlyWithTheFactorOn)
{
	oC3dParticleEffectorAlphaRampSettings& settings = oTestNewRecord<oC3dParticleEffectorAlphaRampSettings>();
	oCRecSubject parent;
	parent.Set(&settings, *settings.GetMetaClass(), nullptr, 0, nullptr, oCRecSubject::c_uWholeField);
	oCRecSubject child;
	parent.BuildFieldChild(child);
	EXPECT_FALSE(_oC3dParticleEffectorAlphaRampSettings_Ui_GetRampFactorVarsVisible(child));
	settings.m_bUseRampFactor = true;
	EXPECT_TRUE(_oC3dParticleEffectorAlphaRampSettings_Ui_GetRampFactorVarsVisible(child));
	// The factor is on at this point, so the answer is false because of the absent parent and not
	// because of the flag.
	EXPECT_FALSE(_oC3dParticleEffectorAlphaRampSettings_Ui_GetRampFactorVarsVisible(parent)) << "a subject without a parent";
	// The child is unlinked while both subjects still exist, and the record they describe is
	// destroyed last.
	parent.RemoveChild(child);
	oISerializable::DestroyObject(&settings);
}
