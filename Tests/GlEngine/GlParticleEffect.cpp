// Particle effects drawn on Mesa from the game's resources: the default
// sphere-billboard setup (the samples archive's additive material), seeded,
// after 60 steps of 1/60 s, against a 320 x 240 golden, every channel within
// 2, at most 0.5 % of the pixels off; and small effects of one material
// merged into one draw while a larger one draws itself; and a smoke puff
// given its look by effectors (colour, alpha and size ramps, self rotation,
// the cells of a 4 x 4 sheet over the life) after 90 steps, against its own
// golden with the same tolerance.
// Regenerate with
//     TARN_REGENERATE_GOLDENS=1 SDL_VIDEODRIVER=offscreen build/test/Tests/GlEngine/TestGlEngine --gtest_filter='GlParticleEffect.*'

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "GlParticlePlay.h"
#include "GlResourceViewFixture.h"
#include "Render/Particles/oBillboardParticleRenderer.h"
#include "Render/Particles/oParticleColorEffectors.h"
#include "Render/Particles/oParticleEffect.h"
#include "Render/Particles/oParticleEffectorHelpers.h"
#include "Render/Particles/oParticleOrientEffectors.h"
#include "Render/Particles/oParticleSizeEffectors.h"
#include "Render/Particles/oParticleSubImageEffectors.h"
#include "Render/Particles/oShapeEmitter.h"
#include "Support/CountingNewCounter.h"
#include "Support/TestSerialization.h"

namespace
{
	constexpr unsigned c_uEffectFrameWidth = GlResourceViewTest::c_uFrameWidth, c_uEffectFrameHeight = GlResourceViewTest::c_uFrameHeight;

	class GlParticleEffect : public GlResourceViewTest
	{
	protected:
		void SetUp() override
		{
			GlResourceViewTest::SetUp();
			// From the side of the emitter's +Z stream.
			m_oCamera.SetPosition(oCVec3(5.f, 1.5f, 2.f));
			m_oCamera.SetLookAt(oCVec3(0.f, 0.f, 2.f));
		}
		void ReleaseScene() override
		{
			m_apEffects.clear();
			m_apSettings.clear();
		}

		// An effect of those settings on a new node at `at`, playing.
		oC3dParticleEffect& Play(oC3dParticleEffectSetting& settings, oCVec3 const& at)
		{
			return oTestPlayEffect(m_oGraph, settings, at, m_oTime, m_apEffects);
		}
		oC3dParticleEffectSetting& NewSettings()
		{
			m_apSettings.push_back(std::make_unique<oC3dParticleEffectSetting>());
			return *m_apSettings.back();
		}

		std::vector<std::unique_ptr<oC3dParticleEffectSetting>> m_apSettings;
		std::vector<std::unique_ptr<oC3dParticleEffect>> m_apEffects; // after the settings: destroyed first
	};
} // namespace

TEST_F(GlParticleEffect, TheDefaultSetupAfterOneSecondGolden)
{
	oC3dParticleEffectSetting& settings = NewSettings();
	settings.CreateDefaultSphereBillboardSetup();
	settings.m_uRandomSeed = 5;
	oC3dParticleEffect& effect = Play(settings, oCVec3(0.f, 0.f, 0.f));
	for (int i = 0; i < 60; ++i)
		Step();
	EXPECT_GT(effect.GetHolder().GetTank().GetParticleCount(), 5u);
	std::vector<uint8_t> const rgba = Render();
	EXPECT_EQ(g_oGl.GetError(), GLenum(GL_NO_ERROR));
	EXPECT_TRUE(oTestMatchGoldenPngWithin(TARN_TEST_DATA "/ParticleEffect.png", rgba, c_uEffectFrameWidth, c_uEffectFrameHeight, 2, 0.005));
}

TEST_F(GlParticleEffect, ASmokePuffLookedByEffectorsGolden)
{
	oC3dParticleEffectSetting& settings = NewSettings();
	settings.CreateDefaultSphereBillboardSetup();
	settings.m_uRandomSeed = 9;
	oC3dParticleEmitterSettings& emitter = *static_cast<oC3dParticleEmitterSettings*>(settings.m_oEmitters.GetSetting(0));
	emitter.m_fRate = 24.f;
	emitter.m_oLife = oCFloatInterval(1.4f, 1.6f);
	emitter.m_oSize = oCFloatInterval(1.2f, 1.6f);
	emitter.m_v3SpeedMean = oCVec3(0.f, 0.f, 1.5f);
	emitter.m_v3SpeedBias = oCVec3(0.3f, 0.3f, 0.3f);
	static_cast<oI3dBillboardParticleRendererSettings*>(settings.m_oRenderers.GetSetting(0))
		->Ui_SetMaterialRef(oCResourceRef(oCTStrLiteral<char>("samples"), oCTStrLiteral<char>("Materials/smoke_sheet.mat.ot")));
	auto add = [&](auto& effector) -> decltype(auto) {
		settings.m_oModifiers.AddSetting(effector);
		return effector;
	};
	auto& colour = add(oTestNewRecord<oC3dParticleEffectorColorRampSettings>());
	colour.m_oColorOverTime.Clear();
	colour.m_oColorOverTime.SetOrInsertAt(0.f, oCColor(1.f, 0.85f, 0.6f, 1.f));
	colour.m_oColorOverTime.SetOrInsertAt(1.f, oCColor(0.35f, 0.35f, 0.4f, 1.f));
	add(oTestNewRecord<oC3dParticleEffectorAlphaRampSettings>()).m_oAlphaOverTime.ParableInv();
	auto& size = add(oTestNewRecord<oC3dParticleEffectorSizeRampSettings>());
	size.m_oSizeOverTime = oParticleLinearCurve(0.6f, 2.f);
	add(oTestNewRecord<oC3dParticleEffectorSelfRotateSettings>()).UiSetSpeed(1.5f);
	auto& cells = add(oTestNewRecord<oC3dParticleEffectorSubImageIndexSettings>());
	cells.m_oIndexOverTime = oParticleLinearCurve(0.f, 15.99f);

	oC3dParticleEffect& effect = Play(settings, oCVec3(0.f, 0.f, 0.f));
	for (int i = 0; i < 90; ++i)
		Step();
	EXPECT_GT(effect.GetHolder().GetTank().GetParticleCount(), 20u);
	std::vector<uint8_t> const rgba = Render();
	EXPECT_EQ(g_oGl.GetError(), GLenum(GL_NO_ERROR));
	EXPECT_TRUE(oTestMatchGoldenPngWithin(TARN_TEST_DATA "/ParticleLooks.png", rgba, c_uEffectFrameWidth, c_uEffectFrameHeight, 2, 0.005));
}

// Two effects of 49 particles of one material share one merged draw; one of
// 50 draws itself.
TEST_F(GlParticleEffect, SmallEffectsShareADrawLargerOnesDrawThemselves)
{
	unsigned const counts[3] = {49, 49, 50};
	for (unsigned e = 0; e < 3; ++e)
	{
		oC3dParticleEffectSetting& settings = NewSettings();
		settings.CreateDefaultSphereBillboardSetup();
		settings.m_uRandomSeed = 11 + e;
		oC3dParticleEmitterSettings& emitter = *static_cast<oC3dParticleEmitterSettings*>(settings.m_oEmitters.GetSetting(0));
		emitter.m_fRate = 0.f;
		emitter.m_uBurstCount = counts[e];
		emitter.m_oLife = oCFloatInterval(10.f, 10.f);
		oC3dParticleEffect& effect = Play(settings, oCVec3(0.f, 1.5f * float(e) - 1.5f, 0.f));
		ASSERT_EQ(effect.GetHolder().GetTank().GetParticleCount(), counts[e]);
	}
	Step();
	m_oGraph._UpdateSceneGraph();
	g_oGl.ResetCounts();
	m_oPipeline.Render(m_oView);
	EXPECT_EQ(g_oGl.GetCount(oCGlFunctions::eDrawElements), uint64_t(2)) << "the merged pair, then the one of 50";
	EXPECT_EQ(g_oGl.GetError(), GLenum(GL_NO_ERROR));
}

// Once the tank and the merge group have grown, frames of emission, update
// and drawing allocate nothing.
TEST_F(GlParticleEffect, SteadyFramesAllocateNothing)
{
	oC3dParticleEffectSetting& settings = NewSettings();
	settings.CreateDefaultSphereBillboardSetup();
	settings.m_uRandomSeed = 5;
	Play(settings, oCVec3(0.f, 0.f, 0.f));
	for (int i = 0; i < 180; ++i)
	{
		Step();
		m_oGraph._UpdateSceneGraph();
		m_oPipeline.Render(m_oView);
	}
	oTestCountingNew::Start();
	for (int i = 0; i < 30; ++i)
		Step();
	unsigned const updating = oTestCountingNew::Stop();
	oTestCountingNew::Start();
	for (int i = 0; i < 30; ++i)
	{
		Step();
		m_oGraph._UpdateSceneGraph();
		m_oPipeline.Render(m_oView);
	}
	unsigned const drawing = oTestCountingNew::Stop();
	EXPECT_EQ(updating, 0u) << "emission, effectors, the tank and the renderer";
	EXPECT_EQ(drawing, 0u) << "the frames drawn as well";
	EXPECT_EQ(g_oGl.GetError(), GLenum(GL_NO_ERROR));
}
