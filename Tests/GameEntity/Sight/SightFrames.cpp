// The sight fan on Mesa: an eye of radius 1 with no occluder shows the
// square around its circle (corners at r x 1.4142135), white through a
// geometry-buffer material, drawn through the tests' deferred pipeline at
// 160 x 120 from above and lit by an ambient and a directional light. The
// frame matches its golden within 3 per channel on all but 0.5 % of the
// pixels; a rectangle occluder beside the eye cuts a lit part away, and a
// deactivated eye shows nothing.
// Regenerate with
//     TARN_REGENERATE_GOLDENS=1 ./TestGameEntity --gtest_filter='SightFrames.*'
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "GameEntity/Sight/oEntityCpntLineOfSight.h"
#include "GameEntity/Sight/oEntityCpntLosOccluder.h"
#include "GlEngine/GlSceneFixture.h"
#include "Positioning/PositioningTypes.h"
#include "Support/TestPng.h"

namespace
{
	constexpr unsigned c_uSightFrameWidth = 160;
	constexpr unsigned c_uSightFrameHeight = 120;

	class SightFrames : public GlSceneTest
	{
	protected:
		void SetUp() override
		{
			GlSceneTest::SetUp();
			if (HasFatalFailure())
				return;
			SetUpScene(oCUInt2(c_uSightFrameWidth, c_uSightFrameHeight));
			m_pWorld = std::make_unique<oSGpnWorld>(true);
			m_pFrameGraph = &m_pWorld->m_oEntities.m_oRun.GrabScene().GrabSceneGraph();
		}
		void TearDown() override
		{
			m_oPipeline.ClearLayers();
			if (m_pWorld)
			{
				m_pWorld->m_oEntities.m_oContext.GrabOwnSpawner().DespawnAll();
				for (oI3dGraphNode* light : m_apLights)
					m_pFrameGraph->GrabRootNode().DetachChild(*light);
			}
			for (oI3dGraphNode* light : m_apLights)
				oDelete(light);
			m_pWorld.reset();
			m_pFrameGraph = &m_oGraph;
			GlSceneTest::TearDown();
		}
		template <class T>
		T& SceneLight(oCColor const& colour, float intensity)
		{
			T* light = oNew<T>();
			m_pFrameGraph->AttachToRootNode(*light);
			light->m_cColor = colour;
			light->m_fDiffuseIntensity = intensity;
			m_apLights.push_back(light);
			return *light;
		}
		static unsigned Lit(std::vector<uint8_t> const& image)
		{
			unsigned lit = 0;
			for (size_t i = 0; i < image.size(); i += 4)
				lit += image[i] + image[i + 1] + image[i + 2] > 0;
			return lit;
		}

		std::unique_ptr<oSGpnWorld> m_pWorld;
		std::vector<oI3dGraphNode*> m_apLights;
	};
} // namespace

TEST_F(SightFrames, SquareFanAndItsClipping)
{
	oSTestTemplate& t = m_pWorld->NewTemplate();
	auto& s = oAddLogicEntry<oCEntityCpntLineOfSightSettings>(t, "Sight", true);
	s.m_oRadius.GrabDefaultValue().SetValue(1.f);
	s.m_rMaterial.m_pResource = GBufferMaterial(oCColor(0.9f, 0.9f, 0.9f, 1.f), 0.7f, 0.f);
	oCEntity& e = m_pWorld->Spawn(t.Register(), oCVec3(0.f, 0.f, 0.f));
	auto& sight = *static_cast<oCEntityCpntLineOfSight*>(oLogicCpnt(e, "Sight"));
	ASSERT_EQ(sight.GetPolygon().GetLength(), 4u);

	SceneLight<oC3dAmbientLight>(oCColor(0.4f, 0.4f, 0.5f, 1.f), 0.5f);
	oC3dDirectionalLight& sun = SceneLight<oC3dDirectionalLight>(oCColor(1.f, 0.95f, 0.8f, 1.f), 1.2f);
	sun.SetRotation(oCQuaternion::FromAtAndUp(oCVec3(0.3f, -1.f, -0.2f) * (1.f / std::sqrt(1.13f)), oCVec3(0.f, 0.f, -1.f)));
	m_oCamera.SetPosition(oCVec3(0.f, 3.5f, 2.5f));
	m_oCamera.SetLookAt(oCVec3(0.f, 0.f, 0.f));
	m_oCamera.SetHeightFovInDegree(50.f);
	m_oCamera.SetNear(0.5f);
	m_oCamera.SetFar(50.f);

	RenderDeferredFrame();
	std::vector<uint8_t> const square = LitImage();
	EXPECT_TRUE(oTestMatchGoldenPngWithin(std::string(TARN_TEST_DATA) + "/SightFan.png", square, c_uSightFrameWidth, c_uSightFrameHeight,
		3, 0.005));
	unsigned const full = Lit(square);
	EXPECT_GT(full, 1000u) << "the fan is seen";

	// A box beside the eye, the eye recomputed: the far side is cut away.
	oSTestTemplate& w = m_pWorld->NewTemplate();
	auto& wall = oAddLogicEntry<oCEntityCpntLosOccluderSettings>(w, "Wall", true);
	wall.m_eShape = oSLosOccluderShape::Rectangle;
	wall.m_v2Size = oCVec2(0.2f, 1.f);
	m_pWorld->Spawn(w.Register(), oCVec3(0.5f, 0.f, 0.f));
	oIEntityCpnt::SafeDeactivate(&sight);
	oIEntityCpnt::SafeActivate(&sight);
	RenderDeferredFrame();
	unsigned const clipped = Lit(LitImage());
	EXPECT_LT(clipped, full * 9 / 10) << "the occluder hides a part";
	EXPECT_GT(clipped, full / 2);

	oIEntityCpnt::SafeDeactivate(&sight);
	RenderDeferredFrame();
	EXPECT_EQ(Lit(LitImage()), 0u) << "deactivated: hidden";
}
