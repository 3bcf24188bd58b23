// Mesh, light and sub-effect particle renderers on Mesa through the deferred
// path (a geometry buffer of "u_GBufferSurface" surfaces lit by the deferred
// PBR lights layer, 320 x 240): seeded crates drawn as one instanced
// primitive, tumbling about their rotation axis, lit by a spark effect whose
// light renderer places ten lights; rockets whose particles carry spark
// children that light the floor. Each frame against its golden, every
// channel within 2, at most 0.5 % of the pixels off; steady frames allocate
// nothing. Regenerate with
//     TARN_REGENERATE_GOLDENS=1 SDL_VIDEODRIVER=offscreen build/test/Tests/GlEngine/TestGlEngine --gtest_filter='GlParticleRenderers.*'

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "GlSceneFixture.h"
#include "GlParticlePlay.h"
#include "GlTestTarget.h"
#include "Render/ParticleRenderers/oLightParticleRenderer.h"
#include "Render/ParticleRenderers/oMeshParticleRenderer.h"
#include "Render/ParticleRenderers/oSubEffectParticleRenderer.h"
#include "Render/Particles/oParticleEffect.h"
#include "Render/Particles/oParticleVolumeEmitters.h"
#include "Support/CountingNewCounter.h"
#include "Support/TestSerialization.h"

namespace
{
	constexpr unsigned c_uSceneWidth = 320, c_uSceneHeight = 240;

	class GlParticleRenderers : public GlSceneTest
	{
	protected:
		void SetUp() override
		{
			GlSceneTest::SetUp();
			if (HasFatalFailure())
				return;
			SetUpScene(oCUInt2(c_uSceneWidth, c_uSceneHeight));
			m_oGraph.SetEditorMode(); // the graph's scheduler runs the effects
			m_oCamera.SetPosition(oCVec3(0.f, 3.5f, 7.f));
			m_oCamera.SetLookAt(oCVec3(0.f, 1.f, 0.f));
			m_oCamera.SetHeightFovInDegree(50.f);
			m_oCamera.SetNear(0.5f);
			m_oCamera.SetFar(50.f);
			Place(Quad(8.f, false), GBufferMaterial(oCColor(0.7f, 0.7f, 0.72f, 1.f), 0.8f, 0.f), oCVec3(0.f, 0.f, 0.f));
			oC3dAmbientLight& ambient = Light<oC3dAmbientLight>(oCVec3(0.f, 0.f, 0.f), oCColor(0.4f, 0.45f, 0.6f, 1.f));
			ambient.m_fDiffuseIntensity = 0.4f;
			ambient.m_eRenderPipeline = oSLightRenderPipeline::Deferred;
		}
		void TearDown() override
		{
			m_apEffects.clear();
			m_apSettings.clear();
			m_oGraph.GrabParticlesMerger().Terminate();
			g_oParticleTankLibrary.Clear(); // the tanks' objects go before the module
			GlSceneTest::TearDown();
		}

		oC3dParticleEffectSetting& NewSettings(uint32_t seed)
		{
			m_apSettings.push_back(std::make_unique<oC3dParticleEffectSetting>());
			m_apSettings.back()->m_uRandomSeed = seed;
			return *m_apSettings.back();
		}
		// A unit box geometry of a geometry-buffer surface of that albedo.
		oCTResourcePtr<oCGeometry> Box(oCColor const& albedo)
		{
			oCMeshBuffer& box = Mesh([](oSTriangleMesh& mesh) { mesh.BuildCenteredBox(oCVec3(1.f, 1.f, 1.f), oCColor(1.f, 1.f, 1.f, 1.f), false); });
			return Geometry(box, GBufferMaterial(albedo, 0.6f, 0.f));
		}
		oI3dMeshParticleRendererSettings& MeshRenderer(oC3dParticleEffectSetting& settings, oCColor const& albedo)
		{
			oI3dMeshParticleRendererSettings& r = oTestNewRecord<oI3dMeshParticleRendererSettings>();
			r.m_pGeometry = Box(albedo);
			settings.m_oRenderers.AddSetting(r);
			return r;
		}
		oC3dLightParticleRendererSettings& LightRenderer(oC3dParticleEffectSetting& settings)
		{
			oC3dLightParticleRendererSettings& r = oTestNewRecord<oC3dLightParticleRendererSettings>();
			settings.m_oRenderers.AddSetting(r);
			return r;
		}
		// An effect of those settings on a new node at `at`, playing.
		oC3dParticleEffect& Play(oC3dParticleEffectSetting& settings, oCVec3 const& at)
		{
			return oTestPlayEffect(m_oGraph, settings, at, m_oTime, m_apEffects);
		}
		void Step()
		{
			m_oTime.Increment(1.f / 60.f);
			m_oGraph.GrabScheduler()->Run(m_oTime);
		}
		// One frame: the effects' update, then the deferred frame.
		oCDeferredPbrLightsRenderLayer& Frame()
		{
			Step();
			return RenderDeferredFrame();
		}

		// A seeded burst of crates in a box, tumbling (rotation axis), and a
		// seeded burst of twelve orange sparks on a sphere above them.
		void CratesAndSparks()
		{
			oC3dParticleEffectSetting& crates = NewSettings(3);
			oC3dParticleEmitterBoxSettings& box = oTestNewRecord<oC3dParticleEmitterBoxSettings>();
			box.m_oExtent = {oCVec3(-3.f, 0.4f, -2.f), oCVec3(3.f, 2.2f, 1.f)};
			box.m_fRate = 0.f;
			box.m_uBurstCount = 14;
			box.m_oLife = oCFloatInterval(100.f, 100.f);
			box.m_oSize = oCFloatInterval(0.45f, 0.7f);
			box.m_oRotationSpeed = oCFloatInterval(0.8f, 2.f);
			box.m_oColor = oCColorValueCompute(oCColor(1.f, 1.f, 1.f, 1.f), oCColor(1.f, 1.f, 1.f, 1.f));
			crates.m_oEmitters.AddSetting(box);
			MeshRenderer(crates, oCColor(0.75f, 0.5f, 0.25f, 1.f)).m_v3RotationAxis = oCVec3(1.f, 0.6f, 0.3f);
			Play(crates, oCVec3(0.f, 0.f, 0.f));

			oC3dParticleEffectSetting& sparks = NewSettings(8);
			oC3dParticleEmitterSphereSettings& sphere = oTestNewRecord<oC3dParticleEmitterSphereSettings>();
			sphere.m_fRadius = 2.6f;
			sphere.m_fRate = 0.f;
			sphere.m_uBurstCount = 12;
			sphere.m_oLife = oCFloatInterval(100.f, 100.f);
			sphere.m_oSize = oCFloatInterval(1.5f, 2.f);
			sphere.m_oColor = oCColorValueCompute(oCColor(1.f, 0.55f, 0.2f, 1.f), oCColor(1.f, 0.55f, 0.2f, 1.f));
			sparks.m_oEmitters.AddSetting(sphere);
			oC3dLightParticleRendererSettings& lights = LightRenderer(sparks);
			lights.m_fRangeFactor = 3.f;
			lights.m_fDiffuseIntensity = 3.f;
			Play(sparks, oCVec3(0.f, 1.2f, 0.f));
		}

		std::vector<std::unique_ptr<oC3dParticleEffectSetting>> m_apSettings;
		std::vector<std::unique_ptr<oC3dParticleEffect>> m_apEffects; // after the settings: destroyed first
		oSTime m_oTime;
	};
} // namespace

TEST_F(GlParticleRenderers, TumblingCratesLitBySparksGolden)
{
	CratesAndSparks();
	for (int i = 0; i < 40; ++i)
		Step();
	oCDeferredPbrLightsRenderLayer& layer = Frame();
	EXPECT_EQ(layer.GetLightList(oSLightType::Omni).GetLength(), 10u) << "twelve sparks, a budget of ten lights";
	EXPECT_EQ(g_oGl.GetError(), GLenum(GL_NO_ERROR));
	std::vector<uint8_t> const rgba = LitImage();
	ASSERT_EQ(rgba.size(), size_t(c_uSceneWidth) * c_uSceneHeight * 4);
	EXPECT_TRUE(oTestMatchGoldenPngWithin(TARN_TEST_DATA "/ParticleMeshesLights.png", rgba, c_uSceneWidth, c_uSceneHeight, 2, 0.005));
}

TEST_F(GlParticleRenderers, RocketsCarryingSparksGolden)
{
	// Rockets rising from the floor, each carrying a burst and a stream of
	// little orange boxes, one light per rocket.
	oC3dParticleEffectSetting& rockets = NewSettings(21);
	oC3dParticleEmitterBoxSettings& launcher = oTestNewRecord<oC3dParticleEmitterBoxSettings>();
	launcher.m_oExtent = {oCVec3(-2.5f, 0.2f, -1.5f), oCVec3(2.5f, 0.2f, 1.f)};
	launcher.m_fRate = 3.f;
	launcher.m_uBurstCount = 1;
	launcher.m_oLife = oCFloatInterval(2.f, 2.f);
	launcher.m_oSize = oCFloatInterval(0.3f, 0.3f);
	launcher.m_v3SpeedMean = oCVec3(0.f, 1.2f, 0.f);
	launcher.SetSpeedBias(oCVec3(0.5f, 0.3f, 0.2f));
	launcher.m_oColor = oCColorValueCompute(oCColor(1.f, 1.f, 1.f, 1.f), oCColor(1.f, 1.f, 1.f, 1.f));
	rockets.m_oEmitters.AddSetting(launcher);
	MeshRenderer(rockets, oCColor(0.85f, 0.85f, 0.9f, 1.f));
	oC3dSubParticleRendererSettings& carried = oTestNewRecord<oC3dSubParticleRendererSettings>();
	oC3dParticleEffectSetting& sparks = carried.m_oSubEffect;
	sparks.m_uRandomSeed = 4;
	sparks.m_eSimulationSpace = oS3dParticleEffectSimulationSpace::World;
	oC3dParticleEmitterSphereSettings& burst = oTestNewRecord<oC3dParticleEmitterSphereSettings>();
	burst.m_fRadius = 0.15f;
	burst.m_fRate = 20.f;
	burst.m_uBurstCount = 4;
	burst.m_oLife = oCFloatInterval(0.4f, 0.6f);
	burst.m_oSize = oCFloatInterval(0.12f, 0.18f);
	burst.m_v3ShapeSpeed = oCVec3(1.2f, 0.f, 0.f);
	burst.m_oColor = oCColorValueCompute(oCColor(1.f, 0.6f, 0.2f, 1.f), oCColor(1.f, 0.6f, 0.2f, 1.f));
	sparks.m_oEmitters.AddSetting(burst);
	MeshRenderer(sparks, oCColor(1.f, 0.6f, 0.2f, 1.f));
	oC3dLightParticleRendererSettings& glow = LightRenderer(sparks);
	glow.m_iMaxLights = 1;
	glow.m_fRangeFactor = 80.f; // the child's node carries its rocket's size: its sparks are small
	glow.m_fDiffuseIntensity = 3.f;
	rockets.m_oRenderers.AddSetting(carried);
	oC3dParticleEffect& effect = Play(rockets, oCVec3(0.f, 0.f, 0.f));
	for (int i = 0; i < 70; ++i)
		Frame();
	auto& renderer = *static_cast<oC3dSubParticleRenderer*>(effect.m_oRendererPool.GetRuntime(1));
	EXPECT_GE(renderer.GetChildCount(), 3u) << "a child per rocket";
	oCDeferredPbrLightsRenderLayer& layer = Frame();
	EXPECT_GE(layer.GetLightList(oSLightType::Omni).GetLength(), 3u) << "each rocket's sparks light the floor";
	EXPECT_EQ(g_oGl.GetError(), GLenum(GL_NO_ERROR));
	std::vector<uint8_t> const rgba = LitImage();
	ASSERT_EQ(rgba.size(), size_t(c_uSceneWidth) * c_uSceneHeight * 4);
	EXPECT_TRUE(oTestMatchGoldenPngWithin(TARN_TEST_DATA "/ParticleSubEffects.png", rgba, c_uSceneWidth, c_uSceneHeight, 2, 0.005));
}

// Once the effects have grown, frames of update and deferred drawing of
// instanced crates and particle lights allocate nothing.
TEST_F(GlParticleRenderers, SteadyFramesAllocateNothing)
{
	CratesAndSparks();
	for (int i = 0; i < 10; ++i)
		Frame();
	oTestCountingNew::Start();
	for (int i = 0; i < 20; ++i)
		Frame();
	EXPECT_EQ(oTestCountingNew::Stop(), 0u);
	EXPECT_EQ(g_oGl.GetError(), GLenum(GL_NO_ERROR));
}
