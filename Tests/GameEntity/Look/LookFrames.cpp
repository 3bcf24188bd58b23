// The 3D graphic-object component on Mesa: a box entity of two material
// slots (a box and its lid), turned 30° and scaled by its base scale 1.2,
// the lid's slot replaced through the component's override, drawn through
// the tests' deferred pipeline at 160 x 120 under an ambient and a
// directional light. The lit frame matches its golden within 3 per channel
// on all but 0.5 % of the pixels; deactivated, nothing of it is drawn.
// A shader parameter component tints a white box through the albedo colour
// its material reads ("u_color"), matching its golden the same way.
// Regenerate with
//     TARN_REGENERATE_GOLDENS=1 ./TestGameEntity --gtest_filter='LookFrames.*'
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "EntityTestTypes.h"
#include "GameEntity/Look/oEntityCpnt3dGraphicObject.h"
#include "GameEntity/Look/oEntityCpntShaderParam.h"
#include "GlEngine/GlSceneFixture.h"
#include "Logic/LogicTestTypes.h"
#include "Support/TestPng.h"

namespace
{
	constexpr unsigned c_uLookFrameWidth = 160;
	constexpr unsigned c_uLookFrameHeight = 120;

	class LookFrames : public GlSceneTest
	{
	protected:
		void SetUp() override
		{
			GlSceneTest::SetUp();
			if (HasFatalFailure())
				return;
			SetUpScene(oCUInt2(c_uLookFrameWidth, c_uLookFrameHeight));
			m_pWorld = std::make_unique<oSEntityWorld>();
			m_pFrameGraph = &m_pWorld->m_oRun.GrabScene().GrabSceneGraph();
		}
		void TearDown() override
		{
			m_oPipeline.ClearLayers();
			if (m_pWorld)
			{
				m_pWorld->m_oContext.GrabOwnSpawner().DespawnAll();
				for (oI3dGraphNode* light : m_apLights)
					m_pFrameGraph->GrabRootNode().DetachChild(*light);
			}
			for (oI3dGraphNode* light : m_apLights)
				oDelete(light);
			m_pTemplate.reset();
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

		// An ambient and a warm sun from the upper left, the camera above and
		// in front of the box at the origin.
		void LightAndFrameTheBox()
		{
			SceneLight<oC3dAmbientLight>(oCColor(0.4f, 0.4f, 0.5f, 1.f), 0.5f);
			oC3dDirectionalLight& sun = SceneLight<oC3dDirectionalLight>(oCColor(1.f, 0.95f, 0.8f, 1.f), 1.2f);
			sun.SetRotation(oCQuaternion::FromAtAndUp(oCVec3(0.4f, -1.f, -0.3f) * (1.f / std::sqrt(1.25f)), oCVec3(0.f, 0.f, -1.f)));
			m_oCamera.SetPosition(oCVec3(0.f, 2.5f, 4.f));
			m_oCamera.SetLookAt(oCVec3(0.f, 0.3f, 0.f));
			m_oCamera.SetHeightFovInDegree(50.f);
			m_oCamera.SetNear(0.5f);
			m_oCamera.SetFar(50.f);
		}

		std::unique_ptr<oSEntityWorld> m_pWorld;
		std::unique_ptr<oSTestTemplate> m_pTemplate;
		std::vector<oI3dGraphNode*> m_apLights;
	};
} // namespace

TEST_F(LookFrames, BoxOfTwoSlots)
{
	oCMeshBuffer& box = GlSceneTest::Mesh([](oSTriangleMesh& m) { m.BuildCenteredBox(oCVec3(1.4f, 1.4f, 1.4f), oCColor(1.f, 1.f, 1.f, 1.f), false); });
	oCMeshBuffer& lid = GlSceneTest::Mesh([](oSTriangleMesh& mesh) {
		oCTVector<oSVertex>& v = mesh.SetVertexCount(4);
		float const c[4][2] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
		for (unsigned i = 0; i < 4; ++i)
		{
			v[i].m_v3Position = oCVec3(c[i][0], 0.72f, -c[i][1]);
			v[i].m_v3Normal = oCVec3(0.f, 1.f, 0.f);
			v[i].m_v2TexCoord = oCVec2(c[i][0] > 0.f ? 1.f : 0.f, c[i][1] > 0.f ? 1.f : 0.f);
		}
		oCTVector<oSTriangle>& t = mesh.SetTriangleCount(2);
		t[0] = oSTriangle(0, 1, 2);
		t[1] = oSTriangle(2, 3, 0);
	});
	oCTResourcePtr<oCGeometry> geometry = Geometry(box, GBufferMaterial(oCColor(0.3f, 0.45f, 0.8f, 1.f), 0.6f, 0.f));
	lid.RecomputeBBox();
	oCTResourcePtr<oCMesh> lidMesh = g_oMeshLibrary.Request(c_rrDynamicResourceRef, oCRscRequest(4));
	lidMesh->SetMeshBuffer(oCTResourcePtr<oCMeshBuffer>(&lid));
	lidMesh->SetMaterial(oCTResourcePtr<oCMaterial>(GBufferMaterial(oCColor(1.f, 1.f, 1.f, 1.f), 0.6f, 0.f)));
	geometry->_AddMesh(lidMesh);
	geometry->RecomputeBBox();

	m_pTemplate = std::make_unique<oSTestTemplate>();
	auto& s = oAddLogicEntry<oCEntityCpnt3dGraphicObjectSettings>(*m_pTemplate, "Look", true);
	s.SetGivenGeometry(geometry);
	s.m_fScale = 1.2f;
	oCEntity& e = m_pWorld->Spawn(m_pTemplate->Register());
	oCQuaternion turn;
	turn.SetFromAxisAngle(oCVec3(0.f, 1.f, 0.f), 0.5235988f);
	e.SetOrientation(turn);
	auto& look = *static_cast<oCEntityCpnt3dGraphicObject*>(oLogicCpnt(e, "Look"));
	ASSERT_EQ(look.GetMaterialOverrides().GetLength(), 2u);
	look.GetMaterialOverrides()[1]->m_pReplacementMaterial = GBufferMaterial(oCColor(0.95f, 0.55f, 0.2f, 1.f), 0.5f, 0.f);

	LightAndFrameTheBox();

	RenderDeferredFrame();
	std::vector<uint8_t> const shown = LitImage();
	EXPECT_TRUE(oTestMatchGoldenPngWithin(std::string(TARN_TEST_DATA) + "/GraphicObject.png", shown, c_uLookFrameWidth, c_uLookFrameHeight, 3,
		0.005));

	// Deactivated: hidden, so the frame is the empty one.
	oIEntityCpnt::SafeDeactivate(&look);
	RenderDeferredFrame();
	std::vector<uint8_t> const hidden = LitImage();
	ASSERT_EQ(hidden.size(), shown.size());
	unsigned lit = 0;
	for (size_t i = 0; i < hidden.size(); i += 4)
		lit += hidden[i] + hidden[i + 1] + hidden[i + 2] > 0;
	EXPECT_EQ(lit, 0u);
}

TEST_F(LookFrames, ShaderParamTintsTheBox)
{
	oCMeshBuffer& box = GlSceneTest::Mesh([](oSTriangleMesh& m) { m.BuildCenteredBox(oCVec3(1.4f, 1.4f, 1.4f), oCColor(1.f, 1.f, 1.f, 1.f), false); });
	oCTResourcePtr<oCGeometry> geometry = Geometry(box, GBufferMaterial(oCColor(1.f, 1.f, 1.f, 1.f), 0.6f, 0.f));
	m_pTemplate = std::make_unique<oSTestTemplate>();
	auto& look = oAddLogicEntry<oCEntityCpnt3dGraphicObjectSettings>(*m_pTemplate, "Look", true);
	look.SetGivenGeometry(geometry);
	auto& tint = oAddLogicEntry<oCEntityCpntShaderParamSettings>(*m_pTemplate, "Tint", true);
	tint.m_oGraphicObject.SetCpntName("Look");
	tint.m_sName = "u_color";
	tint.m_oValue.GrabDefaultValue().SetValue(oCColor(0.9f, 0.35f, 0.2f, 1.f)); // no source: the default
	oCEntity& e = m_pWorld->Spawn(m_pTemplate->Register());
	oCQuaternion turn;
	turn.SetFromAxisAngle(oCVec3(0.f, 1.f, 0.f), 0.5235988f);
	e.SetOrientation(turn);

	LightAndFrameTheBox();

	RenderDeferredFrame();
	std::vector<uint8_t> const tinted = LitImage();
	EXPECT_TRUE(oTestMatchGoldenPngWithin(std::string(TARN_TEST_DATA) + "/ShaderParamTint.png", tinted, c_uLookFrameWidth, c_uLookFrameHeight, 3,
		0.005));
	// The box's lit pixels lean red: the tint reached the surface.
	unsigned redder = 0, lit = 0;
	for (size_t i = 0; i < tinted.size(); i += 4)
		if (tinted[i] + tinted[i + 1] + tinted[i + 2] > 30)
		{
			++lit;
			redder += tinted[i] > tinted[i + 2] + 20;
		}
	EXPECT_GT(lit, 0u);
	EXPECT_GT(redder, lit * 9 / 10);
}
