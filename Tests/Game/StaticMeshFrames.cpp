// Static mesh objects and placed lights of a level on Mesa: a floor, a box
// and a sphere (oCStaticMeshGO with their geometry components) lit by
// placed ambient, directional, omni and spot lights at 320 x 240. Placed
// lights are deferred only, so the frames go through a geometry buffer and
// the deferred lights layer. Every frame matches its golden within 2 per
// channel on all but 0.5 % of the pixels. Regenerate with
//     TARN_REGENERATE_GOLDENS=1 ./TestGame --gtest_filter='StaticMeshFrames.*'
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Engine/Scene/oGameLevel.h"
#include "Engine/Scene/oGameScene.h"
#include "Game/Lights/oLightGo.h"
#include "Game/Meshes/oStaticMeshGo.h"
#include "GlEngine/GlSceneFixture.h"
#include "GlEngine/GlTestTarget.h"
#include "PlacedLights.h"
#include "Support/SceneRunner.h"

namespace
{
	constexpr unsigned c_uFrameWidth = 320;
	constexpr unsigned c_uFrameHeight = 240;

	class StaticMeshFrames : public GlSceneTest
	{
	protected:
		void SetUp() override
		{
			GlSceneTest::SetUp();
			if (HasFatalFailure())
				return;
			SetUpScene(oCUInt2(c_uFrameWidth, c_uFrameHeight));
			m_pLevel = std::make_unique<oCGameLevel>();
			m_pRun = std::make_unique<oCSceneRunner>();
			m_pFrameGraph = &m_pRun->GrabScene().GrabSceneGraph();
		}
		void TearDown() override
		{
			// The objects hold the geometries, and through them the materials.
			m_oPipeline.ClearLayers();
			m_pRun.reset();
			m_pLevel.reset();
			GlSceneTest::TearDown();
		}

		oCStaticMeshGO& Mesh(char const* name, oCMeshBuffer& buffer, oCMaterial* material, oCVec3 const& at)
		{
			oCStaticMeshGO* mesh = oNew<oCStaticMeshGO>();
			mesh->SetGoName(oCTStr<char>(name));
			mesh->Ui_GetGeoCpt().SetGeometry(Geometry(buffer, material));
			mesh->SetInitialPos(at);
			m_pLevel->AddGameObject(*mesh);
			return *mesh;
		}
		std::string Golden(char const* name) const { return std::string(TARN_TEST_DATA) + "/" + name; }

		std::unique_ptr<oCGameLevel> m_pLevel; // outlives the run, which takes it out
		std::unique_ptr<oCSceneRunner> m_pRun;
	};
} // namespace

TEST_F(StaticMeshFrames, FloorBoxAndSphereUnderEachPlacedLightKind)
{
	oCMeshBuffer& floor = Quad(6.f, false);
	oCMeshBuffer& box = GlSceneTest::Mesh([](oSTriangleMesh& m) { m.BuildCenteredBox(oCVec3(1.4f, 1.4f, 1.4f), oCColor(1.f, 1.f, 1.f, 1.f), false); });
	oCMeshBuffer& sphere = GlSceneTest::Mesh([](oSTriangleMesh& m) {
		m.BuildSphere(oCVec3(0.f, 0.f, 0.f), 0.8f, 32, 24);
		m.GenerateNormals();
	});
	Mesh("Floor", floor, GBufferMaterial(oCColor(0.7f, 0.7f, 0.7f, 1.f), 0.8f, 0.f), oCVec3(0.f, 0.f, 0.f));
	Mesh("Box", box, GBufferMaterial(oCColor(0.3f, 0.45f, 0.8f, 1.f), 0.6f, 0.f), oCVec3(-1.3f, 0.7f, -0.4f));
	Mesh("Sphere", sphere, GBufferMaterial(oCColor(0.9f, 0.5f, 0.3f, 1.f), 0.4f, 0.1f), oCVec3(1.2f, 0.8f, 0.3f));

	oCAmbientLightGo& ambient = oTestPlacedLight<oCAmbientLightGo>(*m_pLevel, "Ambient", oCVec3(0.f, 2.f, 0.f), oCColor(0.4f, 0.4f, 0.5f, 1.f), 0.5f);
	oCDirectionnalLightGo& sun = oTestPlacedLight<oCDirectionnalLightGo>(*m_pLevel, "Sun", oCVec3(0.f, 6.f, 0.f), oCColor(1.f, 0.95f, 0.8f, 1.f), 1.2f);
	sun.SetInitialRot(oCQuaternion::FromAtAndUp(oCVec3(0.4f, -1.f, -0.3f) * (1.f / std::sqrt(1.25f)), oCVec3(0.f, 0.f, -1.f)));
	oCOmniLightGo& omni = oTestPlacedLight<oCOmniLightGo>(*m_pLevel, "Omni", oCVec3(-0.2f, 0.6f, 1.3f), oCColor(1.f, 0.6f, 0.2f, 1.f), 1.f);
	omni.GrabOmni().SetRadius(3.5f);
	oCSpotLightGo& spot = oTestPlacedLight<oCSpotLightGo>(*m_pLevel, "Spot", oCVec3(1.2f, 3.5f, 0.3f), oCColor(0.6f, 1.f, 0.7f, 1.f), 2.5f);
	spot.SetInitialRot(oCQuaternion::FromAtAndUp(oCVec3(0.f, -1.f, 0.f), oCVec3(0.f, 0.f, -1.f)));
	spot.GrabSpot().SetDistance(8.f);
	m_pRun->AddLevel(*m_pLevel);
	oCBaseLightGo* const lights[3] = {&sun, &omni, &spot};
	for (oCBaseLightGo* light : lights)
	{
		ASSERT_NE(light->GrabLightComponent().GetLight(), nullptr);
		EXPECT_EQ(light->GrabLightComponent().GetLight()->m_eRenderPipeline, oSLightRenderPipeline::Deferred) << "placed lights are deferred only";
	}
	ambient.SetVisible(true);

	m_oCamera.SetPosition(oCVec3(0.f, 3.5f, 6.f));
	m_oCamera.SetLookAt(oCVec3(0.f, 0.5f, 0.f));
	m_oCamera.SetHeightFovInDegree(50.f);
	m_oCamera.SetNear(0.5f);
	m_oCamera.SetFar(50.f);

	// The ambient frame: the three others hidden.
	for (oCBaseLightGo* light : lights)
		light->SetVisible(false);
	RenderDeferredFrame();
	EXPECT_TRUE(oTestMatchGoldenPngWithin(Golden("StaticMeshesAmbient.png"), LitImage(), c_uFrameWidth, c_uFrameHeight, 2, 0.005));

	// Each light shown and camera enabled alone, beside the ambient one.
	struct
	{
		oCBaseLightGo* m_pLight;
		unsigned m_uType;
		char const* m_szGolden;
	} const frames[] = {
		{&sun, oSLightType::Directional, "StaticMeshesDirectional.png"},
		{&omni, oSLightType::Omni, "StaticMeshesOmni.png"},
		{&spot, oSLightType::Spot, "StaticMeshesSpot.png"},
	};
	for (oCBaseLightGo* light : lights)
		light->SetVisible(true);
	for (auto const& f : frames)
	{
		SCOPED_TRACE(f.m_szGolden);
		for (oCBaseLightGo* light : lights)
			light->SetCameraEnabled(light == f.m_pLight);
		oCDeferredPbrLightsRenderLayer& layer = RenderDeferredFrame();
		for (unsigned type = 1; type < oCDeferredPbrLightsRenderLayer::c_uTypeCount; ++type)
			EXPECT_EQ(layer.GetLightList(type).GetLength(), type == f.m_uType ? 1u : 0u) << "light type " << type;
		EXPECT_EQ(layer.GetLightList(oSLightType::Ambient).GetLength(), 1u);
		EXPECT_TRUE(oTestMatchGoldenPngWithin(Golden(f.m_szGolden), LitImage(), c_uFrameWidth, c_uFrameHeight, 2, 0.005));
	}

	// Visible but camera disabled, all three: the ambient frame again (never
	// rewritten from here).
	for (oCBaseLightGo* light : lights)
		light->SetCameraEnabled(false);
	RenderDeferredFrame();
	std::vector<uint8_t> const dark = LitImage();
	std::vector<uint8_t> golden;
	unsigned w = 0, h = 0;
	ASSERT_TRUE(oTestReadPng(Golden("StaticMeshesAmbient.png"), golden, w, h));
	ASSERT_EQ(golden.size(), dark.size());
	size_t off = 0;
	for (size_t i = 0; i < dark.size(); ++i)
		off += std::abs(int(dark[i]) - int(golden[i])) > 2;
	EXPECT_LE(double(off), 0.005 * c_uFrameWidth * c_uFrameHeight) << off << " channels off";
}
