// Trails behind particles and ropes drawn on Mesa from the game's
// resources, seeded, against 320 x 240 goldens, every channel within 2, at
// most 0.5 % of the pixels off: a spark fountain whose particles carry a
// trail renderer beside their billboards, after one second; two ropes
// between their anchors after 120 frames, one taut and settled, one slack
// and still sagging towards its line. Steady frames of sparks allocate
// nothing once the trails have grown.
// Regenerate with
//     TARN_REGENERATE_GOLDENS=1 SDL_VIDEODRIVER=offscreen build/test/Tests/GlEngine/TestGlEngine --gtest_filter='GlParticleTrails.*'

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "GlResourceViewFixture.h"
#include "Kernel/Containers/oAlloc.h"
#include "Math/Vectors/oQuaternion.h"
#include "Render/Particles/oParticleEffect.h"
#include "Render/Particles/oShapeEmitter.h"
#include "Render/Trails/oRopeTrail3dObject.h"
#include "Render/Trails/oTrailParticleRenderer.h"
#include "Support/CountingNewCounter.h"

namespace
{
	constexpr unsigned c_uSparkFrameWidth = GlResourceViewTest::c_uFrameWidth, c_uSparkFrameHeight = GlResourceViewTest::c_uFrameHeight;

	class GlParticleTrails : public GlResourceViewTest
	{
	protected:
		void ReleaseScene() override
		{
			m_apEffects.clear();
			m_apSettings.clear();
			m_pRopes.reset();
		}

		// The default fountain (seeded) with short lives, its particles each
		// leaving a thin trail.
		oC3dParticleEffect& PlaySparks(bool steady = false)
		{
			m_apSettings.push_back(std::make_unique<oC3dParticleEffectSetting>());
			oC3dParticleEffectSetting& settings = *m_apSettings.back();
			settings.CreateDefaultSphereBillboardSetup();
			settings.m_uRandomSeed = 23;
			auto& emitter = *static_cast<oC3dParticleEmitterSettings*>(settings.m_oEmitters.GetSetting(0));
			emitter.m_fRate = 40.f;
			emitter.m_oLife = oCFloatInterval(0.5f, 0.8f);
			emitter.m_oSize = oCFloatInterval(0.1f, 0.15f);
			emitter.m_v3SpeedBias = oCVec3(2.f, 2.f, 1.f);
			auto& trails =
				*static_cast<oC3dTrailParticleRendererSettings*>(oISerializable::CreateObjectOfClass(*oCTRegisterClass<oC3dTrailParticleRendererSettings>::MetaClass()));
			trails.Ui_SetMaterial(oCResourceRef(oCTStrLiteral<char>("Materials"), oCTStrLiteral<char>("TrailRibbon.mat.ot")));
			EXPECT_NE(trails.m_pMaterial.Get(), nullptr);
			trails.m_fPersistence = 0.3f;
			trails.m_fSegmentLengthMax = 0.1f;
			trails.m_fSizeFactor = 0.5f;
			if (steady)
			{
				// One particle a frame, each of the same life, each trail of
				// two points: the counts, and so the buffers, stop growing.
				emitter.m_fRate = 60.f;
				emitter.m_oLife = oCFloatInterval(0.5f, 0.5f);
				trails.m_fSegmentLengthMax = 100.f;
			}
			settings.m_oRenderers.AddSetting(trails);

			oCBasic3dGraphNode* node = oNew<oCBasic3dGraphNode>();
			m_oGraph.AttachToRootNode(*node);
			// The fountain's +Z turned up the screen's Y.
			oCQuaternion up;
			up.SetFromAxisAngle(oCVec3(1.f, 0.f, 0.f), -1.5707964f);
			node->SetRotation(up);
			node->SetTranslation(oCVec3(0.f, -1.5f, 0.f));
			m_apEffects.push_back(std::make_unique<oC3dParticleEffect>());
			oC3dParticleEffect& effect = *m_apEffects.back();
			settings.SynchronizeRuntime(effect);
			effect.Attach(*node);
			effect.SetAllowAutoEmit(true);
			effect.StartEmit(m_oTime);
			return effect;
		}
		oC3dTrailParticleRenderer& TrailsOf(oC3dParticleEffect& effect)
		{
			return *static_cast<oC3dTrailParticleRenderer*>(effect.m_oRendererPool.GetRuntime(1));
		}
		// Steps and frames drawn, as the game runs them.
		void Run(unsigned frames)
		{
			for (unsigned i = 0; i < frames; ++i)
			{
				Step();
				Draw();
			}
		}

		std::vector<std::unique_ptr<oC3dParticleEffectSetting>> m_apSettings;
		std::vector<std::unique_ptr<oC3dParticleEffect>> m_apEffects; // after the settings: destroyed first
		std::unique_ptr<oCRopeTrail3dObject> m_pRopes;
	};
} // namespace

TEST_F(GlParticleTrails, SparksWithTrailsGolden)
{
	m_oCamera.SetPosition(oCVec3(1.f, 0.5f, 6.f));
	m_oCamera.SetLookAt(oCVec3(0.f, 0.5f, 0.f));
	oC3dParticleEffect& effect = PlaySparks();
	Run(60);
	oC3dTrailParticleRenderer& trails = TrailsOf(effect);
	EXPECT_GT(trails.GetEmitPointCount(), 10u);
	EXPECT_EQ(trails.GetEmitPointCount(), effect.GetHolder().GetTank().GetParticleCount()) << "one head per living particle";
	EXPECT_GT(trails.GetGraphicObject().GetMeshBuffer()->GetVertexCount(), 0u);
	std::vector<uint8_t> const rgba = Render();
	EXPECT_EQ(g_oGl.GetError(), GLenum(GL_NO_ERROR));
	EXPECT_TRUE(oTestMatchGoldenPngWithin(TARN_TEST_DATA "/ParticleTrails.png", rgba, c_uSparkFrameWidth, c_uSparkFrameHeight, 2, 0.005));
}

// Particles are born and die every frame; once the trails, heads, index and
// buffers have grown, frames allocate nothing and make no GL object.
TEST_F(GlParticleTrails, SteadyFramesOfSparksAllocateNothing)
{
	m_oCamera.SetPosition(oCVec3(5.f, 1.5f, 2.f));
	m_oCamera.SetLookAt(oCVec3(0.f, 0.f, 1.5f));
	oC3dTrailParticleRenderer& trails = TrailsOf(PlaySparks(true));
	Run(300);
	unsigned const heads = trails.GetEmitPointCount();
	unsigned const trailCount = trails.GetGraphicObject().GetTank().GetTrailCount();
	uint64_t const bytes = oCBasicAllocator::GetTotalAlloc();
	g_oGl.ResetCounts();
	oTestCountingNew::Start();
	Run(30);
	unsigned const news = oTestCountingNew::Stop();
	EXPECT_EQ(news, 0u) << "operator new in the steady frames";
	EXPECT_EQ(oCBasicAllocator::GetTotalAlloc() - bytes, 0u) << "bytes the steady frames allocated";
	EXPECT_EQ(g_oGl.GetKindCount(oCGlFunctions::eKindCreate), 0u) << "GL objects made";
	EXPECT_GT(heads, 20u);
	EXPECT_EQ(trails.GetGraphicObject().GetTank().GetTrailCount(), trailCount) << "trails reused, none made";
	EXPECT_NEAR(double(trails.GetEmitPointCount()), double(heads), 2.0) << "particles still born and dying";
	EXPECT_EQ(g_oGl.GetError(), GLenum(GL_NO_ERROR));
}

TEST_F(GlParticleTrails, RopesBetweenTheirAnchorsGolden)
{
	m_oCamera.SetPosition(oCVec3(0.f, 0.f, 7.f));
	m_oCamera.SetLookAt(oCVec3(0.f, 0.f, 0.f));
	oCBasic3dGraphNode* node = oNew<oCBasic3dGraphNode>();
	m_oGraph.AttachToRootNode(*node);
	// At a seventh of their size the ropes' unit half-width draws thin.
	node->SetScale(oCVec3(1.f / 7.f, 1.f / 7.f, 1.f / 7.f));
	m_pRopes = std::make_unique<oCRopeTrail3dObject>();
	m_pRopes->SetMaterial(oCMaterial::Request(oCResourceRef(oCTStrLiteral<char>("Materials"), oCTStrLiteral<char>("TrailRibbon.mat.ot")),
		oCRscRequest(oCRscRequest::DefaultMaterial))
							  .Get());
	ASSERT_NE(m_pRopes->GetMaterial(), nullptr);
	node->AttachObject(*m_pRopes);
	oCRopeTrail3dObject::oCRope& taut = *m_pRopes->CreateRope(oCVec3(-14.f, 7.f, 0.f), oCVec3(14.f, 5.f, 0.f), 16);
	oCRopeTrail3dObject::oCRope& slack = *m_pRopes->CreateRope(oCVec3(-14.f, -3.f, 0.f), oCVec3(14.f, -1.f, 0.f), 16);
	slack.m_fLength = 400.f; // nearly no tension: it relaxes lazily
	// Both start hanging in a deep curve between their anchors.
	for (oCRopeTrail3dObject::oCRope* rope : {&taut, &slack})
		for (unsigned i = 1; i + 1 < 16; ++i)
		{
			float const t = float(i) / 15.f;
			rope->m_pTrail->m_aPoints[i].m_v3Pos = rope->m_v3Start * (1.f - t) + rope->m_v3End * t - oCVec3(0.f, 12.f * t * (1.f - t), 0.f);
		}
	Run(120);
	std::vector<uint8_t> const rgba = Render();
	EXPECT_EQ(g_oGl.GetError(), GLenum(GL_NO_ERROR));
	EXPECT_TRUE(oTestMatchGoldenPngWithin(TARN_TEST_DATA "/RopeTrail.png", rgba, c_uSparkFrameWidth, c_uSparkFrameHeight, 2, 0.005));
}
