// A seeded fountain moved by effectors, drawn on Mesa from the game's
// resources: a point emitter shooting up, a force field pulling down,
// damping, a stop plane at the ground and noise, after 90 steps of 1/60 s,
// against a 320 x 240 golden, every channel within 2, at most 0.5 % of the
// pixels off.
// Regenerate with
//     TARN_REGENERATE_GOLDENS=1 SDL_VIDEODRIVER=offscreen build/test/Tests/GlEngine/TestGlEngine --gtest_filter='GlParticleForces.*'

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "GlResourceViewFixture.h"
#include "Render/Particles/Motion/oParticleCollisionEffectors.h"
#include "Render/Particles/Motion/oParticleForceEffectors.h"
#include "Render/Particles/Motion/oParticlePlacementEffectors.h"
#include "Render/Particles/Motion/oParticleSpeedEffectors.h"
#include "Render/Particles/oParticleEffect.h"
#include "Render/Particles/oParticleEffectorHelpers.h"
#include "Render/Particles/oShapeEmitter.h"
#include "Support/TestSerialization.h"

namespace
{
	// Holds one effect and its settings; the test fills the settings in first, then synchronizes
	// the effect from them.
	class GlParticleForces : public GlResourceViewTest
	{
	protected:
		void SetUp() override
		{
			GlResourceViewTest::SetUp();
			m_oCamera.SetPosition(oCVec3(5.f, 1.f, 3.f));
			m_oCamera.SetLookAt(oCVec3(0.f, 0.2f, 0.f));
		}
		void ReleaseScene() override
		{
			// The effect goes before the settings it was synchronized from.
			m_pEffect.reset();
			m_pSettings.reset();
		}

		std::unique_ptr<oC3dParticleEffectSetting> m_pSettings = std::make_unique<oC3dParticleEffectSetting>();
		// Bound to the object m_pSettings owns, so it must be declared after it, and it must not
		// be used once ReleaseScene has run.
		oC3dParticleEffectSetting& m_oSettings = *m_pSettings;
		std::unique_ptr<oC3dParticleEffect> m_pEffect;
	};
} // namespace

TEST_F(GlParticleForces, AFountainGolden)
{
	m_oSettings.CreateDefaultSphereBillboardSetup();
	m_oSettings.m_uRandomSeed = 21;
	oC3dParticleEmitterSettings& emitter = *static_cast<oC3dParticleEmitterSettings*>(m_oSettings.m_oEmitters.GetSetting(0));
	emitter.m_eShape = oSShapeType::Point;
	emitter.m_fRate = 80.f;
	emitter.m_oLife = oCFloatInterval(1.8f, 2.2f);
	emitter.m_oSize = oCFloatInterval(0.15f, 0.25f);
	emitter.m_v3SpeedMean = oCVec3(0.f, 5.5f, 0.f);
	emitter.m_v3SpeedBias = oCVec3(1.2f, 0.6f, 1.2f);
	// decltype(auto) on the reference parameter returns a reference, so fields set after the call
	// reach the very record that was added, not a copy.
	auto add = [&](auto& effector) -> decltype(auto) {
		m_oSettings.m_oModifiers.AddSetting(effector);
		return effector;
	};
	add(oTestNewRecord<oC3dParticleEffectorForceFieldSettings>()).UiSetForceDir(oCVec3(0.f, -9.8f, 0.f));
	add(oTestNewRecord<oC3dParticleEffectorDampingSettings>()).m_oForceOverTime = oParticleLinearCurve(0.2f, 0.8f);
	auto& ground = add(oTestNewRecord<oC3dParticleEffectorCollisionPlaneSettings>());
	ground.m_v3Position = oCVec3(0.f, -0.8f, 0.f);
	// A turn of -90 degrees about X, stored x, y, z, w: sin(-45°) = -0.7071 and cos(-45°) =
	// 0.7071.
	ground.m_qOrientation = oCQuaternion(-0.70710678f, 0.f, 0.f, 0.70710678f); // +Z turned to +Y
	add(oTestNewRecord<oC3dParticleEffectorNoiseSettings>()).m_fFactor = 0.5f;

	oCBasic3dGraphNode* node = oNew<oCBasic3dGraphNode>();
	m_oGraph.AttachToRootNode(*node);
	m_pEffect = std::make_unique<oC3dParticleEffect>();
	ASSERT_TRUE(m_oSettings.SynchronizeRuntime(*m_pEffect));
	m_pEffect->Attach(*node);
	m_pEffect->SetAllowAutoEmit(true);
	m_pEffect->StartEmit(m_oTime);
	// 90 steps are 1.5 s. Leaving damping, noise and the speed spread aside, a particle shot up at
	// 5.5 against 9.8 rises for 5.5 / 9.8 = 0.56 s and reaches the plane at -0.8 after about 1.25
	// s. So the oldest have landed while the youngest still climb, which the two counts below rely
	// on.
	for (int i = 0; i < 90; ++i)
		Step();
	oCParticleTank const& tank = m_pEffect->GetHolder().GetTank();
	// A rate of 80 over 1.5 s gives about 120 particles, and the shortest life, 1.8 s, has not run
	// out yet, so the bound leaves ample room.
	EXPECT_GT(tank.GetParticleCount(), 60u);
	unsigned grounded = 0, rising = 0;
	for (unsigned i = 0; i < tank.GetParticleCount(); ++i)
	{
		oCParticleTankSprite const& p = tank.GetParticle(i);
		// An exact comparison: slow particles near the top of their arc do not count, only those
		// whose speed is zero on all three axes.
		grounded += p.m_v3Speed == oCVec3(0.f) ? 1u : 0u;
		rising += p.m_v3Speed.m_fY > 0.f ? 1u : 0u;
	}
	EXPECT_GT(grounded, 0u) << "some have come down and stopped";
	EXPECT_GT(rising, 0u) << "new ones still go up";
	std::vector<uint8_t> const rgba = Render();
	EXPECT_EQ(g_oGl.GetError(), GLenum(GL_NO_ERROR));
	EXPECT_TRUE(oTestMatchGoldenPngWithin(TARN_TEST_DATA "/ParticleForces.png", rgba, c_uFrameWidth, c_uFrameHeight, 2, 0.005));
}
