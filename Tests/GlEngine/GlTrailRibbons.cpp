// Trail ribbons drawn on Mesa from the game's resources: a stick emitter's
// blade swung along the scripted arc and a point emitter's zigzag with
// mitred corners (Support/TestTrailScripts.h), seeded, against a 320 x 240
// golden, every channel within 2, at most 0.5 % of the pixels off; and
// steady frames of trails at their cap allocate nothing and make no GL
// object.
// Regenerate with
//     TARN_REGENERATE_GOLDENS=1 SDL_VIDEODRIVER=offscreen build/test/Tests/GlEngine/TestGlEngine --gtest_filter='GlTrailRibbons.*'

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "GlResourceViewFixture.h"
#include "Kernel/Containers/oAlloc.h"
#include "Render/Trails/oTrailEffect.h"
#include "Support/CountingNewCounter.h"
#include "Support/TestTrailScripts.h"

namespace
{
	constexpr unsigned c_uTrailFrameWidth = GlResourceViewTest::c_uFrameWidth, c_uTrailFrameHeight = GlResourceViewTest::c_uFrameHeight;

	class GlTrailRibbons : public GlResourceViewTest
	{
	protected:
		void SetUp() override
		{
			GlResourceViewTest::SetUp();
			// Facing the XY plane in which both trails are drawn.
			m_oCamera.SetPosition(oCVec3(0.f, -0.5f, 8.f));
			m_oCamera.SetLookAt(oCVec3(0.f, -0.5f, 0.f));
		}
		void ReleaseScene() override
		{
			m_apEffects.clear();
			m_apSettings.clear();
		}

		// The blade of the trace's settings: a stick at 1.5 along X, half a
		// unit either side, swung by its node.
		oC3dTrailEffectSetting& Blade()
		{
			oC3dTrailEffectSetting& settings = NewSettings("TrailBlade.mat.ot");
			oC3dTrailEmitterStickSettings& stick =
				*static_cast<oC3dTrailEmitterStickSettings*>(oISerializable::CreateObjectOfClass(*oCTRegisterClass<oC3dTrailEmitterStickSettings>::MetaClass()));
			stick.m_v3Pos = oCVec3(1.5f, 0.f, 0.f);
			stick.m_v3Direction = oCVec3(2.f, 0.f, 0.f);
			stick.m_fSize = 0.5f;
			stick.m_fLife = 0.5f;
			stick.m_fSegmentLength = 0.06f;
			stick.m_bInterpolate = true;
			settings.m_oEmitters.AddSetting(stick);
			return settings;
		}
		// A flat ribbon across Z, 0.3 wide, with mitred corners.
		oC3dTrailEffectSetting& Zigzag(float life)
		{
			oC3dTrailEffectSetting& settings = NewSettings("TrailRibbon.mat.ot");
			oC3dTrailEmitterPointSettings& point =
				*static_cast<oC3dTrailEmitterPointSettings*>(oISerializable::CreateObjectOfClass(*oCTRegisterClass<oC3dTrailEmitterPointSettings>::MetaClass()));
			point.m_v3Direction = oCVec3(0.f, 0.f, 1.f);
			point.m_fSize = 0.15f;
			point.m_fLife = life;
			point.m_fSegmentLength = 0.2f;
			point.m_bMiterCorners = true;
			settings.m_oEmitters.AddSetting(point);
			return settings;
		}
		oC3dTrailEffectSetting& NewSettings(char const* material)
		{
			m_apSettings.push_back(std::make_unique<oC3dTrailEffectSetting>());
			oC3dTrailEffectSetting& settings = *m_apSettings.back();
			settings.m_uRandomSeed = 17;
			settings.SetMaterialRef(oCResourceRef(oCTStrLiteral<char>("Materials"), oCTStr<char>(material)));
			EXPECT_NE(settings.m_pMaterial.Get(), nullptr);
			return settings;
		}
		// An effect of those settings on a new node, playing.
		oCBasic3dGraphNode& Play(oC3dTrailEffectSetting& settings, oCVec3 const& at)
		{
			oCBasic3dGraphNode* node = oNew<oCBasic3dGraphNode>();
			m_oGraph.AttachToRootNode(*node);
			node->SetTranslation(at);
			node->ForceUpdateWorldTransformRec();
			m_apEffects.push_back(std::make_unique<oC3dTrailEffect>());
			oC3dTrailEffect& effect = *m_apEffects.back();
			settings.SynchronizeRuntime(effect);
			effect.Attach(*node);
			effect.StartEmit(m_oTime);
			EXPECT_TRUE(effect.IsUpdateRegistered());
			return *node;
		}
		std::vector<std::unique_ptr<oC3dTrailEffectSetting>> m_apSettings;
		std::vector<std::unique_ptr<oC3dTrailEffect>> m_apEffects; // after the settings: destroyed first
	};
} // namespace

TEST_F(GlTrailRibbons, ABladeAndAMitredZigzagGolden)
{
	oCBasic3dGraphNode& blade = Play(Blade(), oCVec3(0.f, 0.f, 0.f));
	oCVec3 const zigzagAt(-2.f, -3.6f, 0.f);
	oCBasic3dGraphNode& zigzag = Play(Zigzag(2.f), zigzagAt);
	for (unsigned i = 1; i <= 45; ++i)
	{
		blade.SetRotation(oTrailArc::Rotation(i));
		zigzag.SetTranslation(zigzagAt + oTrailArc::Zigzag(i));
		Step(oTrailArc::c_fStep);
	}
	std::vector<uint8_t> const rgba = Render();
	EXPECT_EQ(g_oGl.GetError(), GLenum(GL_NO_ERROR));
	EXPECT_TRUE(oTestMatchGoldenPngWithin(TARN_TEST_DATA "/TrailRibbons.png", rgba, c_uTrailFrameWidth, c_uTrailFrameHeight, 2, 0.005));
}

// A zigzag that outlives its 100 points: once its trail is at the cap and
// its buffers have grown, steps and frames allocate nothing.
TEST_F(GlTrailRibbons, SteadyFramesAllocateNothing)
{
	oCVec3 const at(-4.f, 0.f, 0.f);
	oCBasic3dGraphNode& zigzag = Play(Zigzag(100.f), at);
	unsigned frame = 0;
	auto run = [&](unsigned frames, bool draw) {
		for (unsigned i = 0; i < frames; ++i)
		{
			zigzag.SetTranslation(at + oTrailArc::Zigzag(++frame));
			Step(oTrailArc::c_fStep);
			if (draw)
				Draw();
		}
	};
	run(600, true);
	oC3dTrailEffect const& effect = *m_apEffects.back();
	ASSERT_EQ(effect.GetGraphicObject().GetTank().GetTrail(0)->GetPointCount(), 100u) << "at the cap";
	uint64_t const bytes = oCBasicAllocator::GetTotalAlloc();
	g_oGl.ResetCounts();
	oTestCountingNew::Start();
	run(60, true);
	unsigned const news = oTestCountingNew::Stop();
	EXPECT_EQ(news, 0u) << "operator new in the steady frames";
	EXPECT_EQ(oCBasicAllocator::GetTotalAlloc() - bytes, 0u) << "bytes the steady frames allocated";
	EXPECT_EQ(g_oGl.GetKindCount(oCGlFunctions::eKindCreate), 0u) << "GL objects made: the buffers and vertex arrays are kept";
	EXPECT_GE(g_oGl.GetCount(oCGlFunctions::eBufferData), 60u) << "the ribbons were uploaded every frame";
	EXPECT_EQ(effect.GetGraphicObject().GetMeshBuffer()->GetVertexCount(), 200u);
	EXPECT_EQ(g_oGl.GetError(), GLenum(GL_NO_ERROR));
}
