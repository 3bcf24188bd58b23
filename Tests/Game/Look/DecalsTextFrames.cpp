// Decals and 3D text on Mesa, in the first level's test scene: the courtyard
// of the cooked TarnResources/ tree seen from its "Camera" object through
// the deferred path at 320 x 240, with a level of the test's own beside it:
// a two-tread step, a checker decal on the flagstones, a crate decal across
// the step's edge (the treads' triangles, lifted) and a camera-facing 3D
// text "GATE". The lit frame matches its golden within 2 per channel on
// all but 0.5 % of the pixels. Regenerate with
//     TARN_REGENERATE_GOLDENS=1 ./TestGame --gtest_filter='DecalsTextFrames.*'
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Engine/Scene/oGameLevel.h"
#include "Engine/Scene/oGameScene.h"
#include "FirstLevelSetup.h"
#include "Game/Look/o3dTextGo.h"
#include "Game/Look/oDecalGo.h"
#include "Game/Look/oMainViewPipeline.h"
#include "Game/Lights/oGoCptLensFlareRuntime.h"
#include "Game/Meshes/oStaticMeshGo.h"
#include "GlEngine/GlSceneFixture.h"
#include "GlEngine/oGlFunctions.h"
#include "Support/SceneRunner.h"
#include "Support/TestPng.h"

namespace
{
	constexpr unsigned c_uLookWidth = 320;
	constexpr unsigned c_uLookHeight = 240;
	oCRenderPipeline* g_pLookFramesPipeline = nullptr;

	oCQuaternion LookingDown(float turn)
	{
		oCQuaternion q;
		q.SetFromEuler(oCVec3(1.5707963f, turn, 0.f));
		return q;
	}

	class DecalsTextFrames : public GlSceneTest
	{
	protected:
		void WriteProbes() override
		{
			oFirstLevelCopyCookedWithVariantLists(m_sRoot, {"Meshes", "Materials", "Textures", "samples", "Levels", "ui"});
		}
		void SetUp() override
		{
			GlSceneTest::SetUp();
			if (HasFatalFailure())
				return;
			g_oLibraryManager.Init(g_oArchiveManager);
			SetUpScene(oCUInt2(c_uLookWidth, c_uLookHeight));
			oFirstLevelBuildPipeline(m_oView, oEFirstLevelPost::None);
			m_oView.GrabPipeline()._ComputeLayersOrdering();
			g_pLookFramesPipeline = &m_oView.GrabPipeline();
			oCLensFlareRuntimeHelper::ms_pfFindMainPipeline = [] { return g_pLookFramesPipeline; };
			oSetMainViewPipelineFinder([] { return g_pLookFramesPipeline; });
			m_pRun = std::make_unique<oCSceneRunner>();
			m_pCourtyard = std::make_unique<oCGameLevel>();
			ASSERT_TRUE(m_pRun->LoadLevel(*m_pCourtyard, m_sRoot + "Levels/First/Courtyard.level.ot"));
			oFirstLevelAttachView(m_pRun->GrabScene(), m_oCamera, &m_oView.GrabPipeline());
			m_pRun->GrabGame().GrabGameCamera() = m_oCamera;
			BuildLook();
		}
		void TearDown() override
		{
			if (m_pRun)
			{
				if (m_pLook)
					m_pRun->RemoveLevel(*m_pLook);
				oFirstLevelDetachView(&m_oView.GrabPipeline());
			}
			m_pRun.reset();
			m_pLook.reset();
			m_pCourtyard.reset();
			m_pStep.Clear();
			oSetMainViewPipelineFinder(nullptr);
			oCLensFlareRuntimeHelper::ms_pfFindMainPipeline = nullptr;
			g_pLookFramesPipeline = nullptr;
			m_oView.SetPipeline(new oCRenderPipeline);
			g_oLibraryManager.ShutDown();
			GlSceneTest::TearDown();
		}

		// Treads of 0.25 m cells: the lower one at 0.2 m over z 2..3, the
		// upper one at 0.5 m over z 1..2, x -0.5..1.5, and the riser between.
		oCTResourcePtr<oCGeometry> StepGeometry()
		{
			oCTResourcePtr<oCMeshBuffer> buffer = g_oMeshBufferLibrary.Request(c_rrDynamicResourceRef, oCRscRequest(5));
			buffer->Lock();
			oSTriangleMesh& mesh = buffer->GrabMeshes().GrabSingle();
			auto const quad = [&mesh](oCVec3 const& a, oCVec3 const& b, oCVec3 const& c, oCVec3 const& d, oCVec3 const& n) {
				unsigned const first = mesh.AddQuads(1);
				oCVec3 const corners[4] = {a, b, c, d};
				for (unsigned k = 0; k < 4; ++k)
				{
					oSVertex& v = mesh.m_aVertices[first + k];
					v.m_v3Position = corners[k];
					v.m_v3Normal = n;
					v.m_v2TexCoord = oCVec2(corners[k].m_fX, corners[k].m_fZ + corners[k].m_fY);
					v.m_oColor = oCColor(1.f, 1.f, 1.f, 1.f);
				}
			};
			oCVec3 const up(0.f, 1.f, 0.f);
			for (float x = -0.5f; x < 1.49f; x += 0.25f)
				for (float z = 1.f; z < 2.99f; z += 0.25f)
				{
					float const y = z < 1.99f ? 0.5f : 0.2f;
					quad(oCVec3(x, y, z), oCVec3(x, y, z + 0.25f), oCVec3(x + 0.25f, y, z + 0.25f), oCVec3(x + 0.25f, y, z), up);
				}
			quad(oCVec3(-0.5f, 0.5f, 2.f), oCVec3(-0.5f, 0.2f, 2.f), oCVec3(1.5f, 0.2f, 2.f), oCVec3(1.5f, 0.5f, 2.f), oCVec3(0.f, 0.f, 1.f));
			quad(oCVec3(-0.5f, 0.2f, 3.f), oCVec3(-0.5f, 0.f, 3.f), oCVec3(1.5f, 0.f, 3.f), oCVec3(1.5f, 0.2f, 3.f), oCVec3(0.f, 0.f, 1.f));
			buffer->AddLockFlags(oCMeshBuffer::c_uLockVertices);
			buffer->Unlock();
			oCTResourcePtr<oCMesh> m = g_oMeshLibrary.Request(c_rrDynamicResourceRef, oCRscRequest(1));
			m->SetMeshBuffer(buffer);
			m->SetMaterial(oCMaterial::Request(oCResourceRef(oCTStrLiteral<char>("Materials"), oCTStrLiteral<char>("Crate.mat.ot")),
				oCRscRequest(oCRscRequest::DefaultMaterial)));
			oCTResourcePtr<oCGeometry> geometry = g_oGeometryLibrary.Request(c_rrDynamicResourceRef, oCRscRequest(1));
			geometry->_AddMesh(m);
			geometry->RecomputeBBox();
			return geometry;
		}
		void BuildLook()
		{
			m_pLook = std::make_unique<oCGameLevel>();
			m_pStep = StepGeometry();
			oCStaticMeshGO* step = oNew<oCStaticMeshGO>();
			step->SetGoName(oCTStrLiteral<char>("Step"));
			step->Ui_GetGeoCpt().SetGeometry(m_pStep);
			m_pLook->AddGameObject(*step);

			oCDecalGo* floor = oNew<oCDecalGo>();
			floor->SetGoName(oCTStrLiteral<char>("Painted"));
			floor->SetInitialRot(LookingDown(0.5f));
			floor->SetInitialPos(oCVec3(-1.6f, 0.5f, 3.f));
			floor->m_fSize = 0.6f;
			floor->m_oColor = oCColor(1.f, 0.55f, 0.3f, 0.85f);
			floor->m_rTexture = oCTResourceRef<oCTexture>(oCTStrLiteral<char>("Textures"), oCTStrLiteral<char>("Checker.png"));
			m_pLook->AddGameObject(*floor);

			oCDecalGo* edge = oNew<oCDecalGo>();
			edge->SetGoName(oCTStrLiteral<char>("Edge"));
			edge->SetInitialRot(LookingDown(0.f));
			edge->SetInitialPos(oCVec3(0.5f, 1.2f, 2.f));
			edge->m_fSize = 0.45f;
			edge->m_fDepth = 1.1f;
			edge->m_fOffset = 0.01f;
			edge->m_oColor = oCColor(0.4f, 0.9f, 0.5f, 0.9f);
			edge->m_rTexture = oCTResourceRef<oCTexture>(oCTStrLiteral<char>("Textures"), oCTStrLiteral<char>("Checker.png"));
			m_pLook->AddGameObject(*edge);

			oC3dTextGo* sign = oNew<oC3dTextGo>();
			sign->SetGoName(oCTStrLiteral<char>("Sign"));
			sign->GrabText().UpdateText(oCTStrLiteral<char>("GATE"));
			sign->GrabText().m_oColor = oCColor(1.f, 0.9f, 0.3f, 1.f);
			sign->m_bFaceCamera = true;
			// Hundredths, as the zoom: at most 1.5 m wide.
			sign->m_fSize = 8.f;
			sign->m_fMaxWidth = 150.f;
			sign->SetInitialPos(oCVec3(0.5f, 1.6f, 0.5f));
			m_pLook->AddGameObject(*sign);
			m_pRun->AddLevel(*m_pLook);
		}
		template <class T>
		T* Find(char const* name)
		{
			return dynamic_cast<T*>(m_pRun->GrabScene().FindGameObjectByName(oCTStr<char>(name)));
		}
		// A scene step, the facing text's main-scheduler step, then the lit frame.
		std::vector<uint8_t> Frame()
		{
			m_pRun->Step(1.f / 60.f);
			if (oC3dTextGo* sign = Find<oC3dTextGo>("Sign"))
				sign->StepRun(oSTime());
			m_oView.GrabPipeline().Render(m_oView);
			oIRenderLayer* lens = m_oView.GrabPipeline().FindLayerByName(oCTStrLiteral<char>("lens"));
			return oFirstLevelToRgba8(ReadFloats(lens && lens->GetRenderTarget() ? lens->GetRenderTarget()->GetColor(0).Get() : nullptr));
		}

		std::unique_ptr<oCGameLevel> m_pCourtyard; // outlive the run, which takes them out
		std::unique_ptr<oCGameLevel> m_pLook;
		std::unique_ptr<oCSceneRunner> m_pRun;
		oCTResourcePtr<oCGeometry> m_pStep;
	};
} // namespace

// The floor decal collapses to one quad; the one across the step keeps the
// treads' cells under it; the sign is built facing the camera; the frame
// matches its golden and leaves no GL error.
TEST_F(DecalsTextFrames, DecalsOnTheFloorAndTheStepAndAFacingSign)
{
	oCDecalGo* floor = Find<oCDecalGo>("Painted");
	oCDecalGo* edge = Find<oCDecalGo>("Edge");
	oC3dTextGo* sign = Find<oC3dTextGo>("Sign");
	ASSERT_TRUE(floor && edge && sign);
	EXPECT_EQ(floor->GetMeshBuffer()->GetMeshes().GetSingle().GetNbVertices(), 4u) << "one quad on the flagstones";
	EXPECT_GT(edge->GetTriangleCount(), 2u) << "the treads' cells, not a quad";
	EXPECT_TRUE(edge->GetNode()->IsVisible());
	EXPECT_TRUE(sign->GetText().IsBuilt());
	EXPECT_TRUE(sign->IsInMainScheduler());
	Frame();
	std::vector<uint8_t> const frame = Frame();
	EXPECT_EQ(g_oGl.GetError(), GLenum(GL_NO_ERROR));
	EXPECT_TRUE(oTestMatchGoldenPngWithin(TARN_TEST_DATA "/DecalsText.png", frame, c_uLookWidth, c_uLookHeight, 2, 0.005));
}
