// "Disable shadows" on Mesa: a box on a ground plane under a spot that
// casts shadows, drawn forward-lit at 128 x 128 before the blocks of an
// entity cinematic and inside them. The two frames differ only where the
// box's shadow falls: every pixel that changes (beyond 6 in its summed
// channels) is one the shadow darkened, and there are enough of them to be
// the shadow cast on the ground beside the box.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "GameEntity/Cinematic/oDisableShadowCineBloc.h"
#include "GameEntity/Cinematic/oEntityCpntCinematic.h"
#include "GlEngine/GlSceneFixture.h"
#include "Logic/LogicTestTypes.h"
#include "Render/Module/oRenderSettings.h"

namespace
{
	constexpr unsigned c_uShadowFrameSize = 128;

	class CinematicShadowFrames : public GlSceneTest
	{
	protected:
		void SetUp() override
		{
			GlSceneTest::SetUp();
			if (HasFatalFailure())
				return;
			Build("u_ForwardLit");
			SetUpScene(oCUInt2(c_uShadowFrameSize, c_uShadowFrameSize));
		}
		oCMaterial* Lit(oCColor const& colour) { return GlSceneTest::Material(*m_aShaders.front(), colour, oCMaterial::AlphaMode::Opaque); }
		std::vector<uint8_t> Frame()
		{
			if (!m_pLayer)
			{
				m_pLayer = new oCViewRenderLayer;
				m_pLayer->SetName(oCTStrLiteral<char>("Base Layer"));
				m_pLayer->AddDefaultOpaquePass();
				m_pLayer->SetCamera(&m_oCamera);
				m_pLayer->SetSceneGraph(&m_oGraph);
				m_pLayer->SetOutput(true);
				EXPECT_NE(m_pLayer->CreateColorAndDepthRt(m_oView, oSTexturePixelFormat::RGBA8, 1), nullptr);
				m_oPipeline.AddLayer(*m_pLayer);
				m_oPipeline._ComputeLayersOrdering();
			}
			m_oGraph._UpdateSceneGraph();
			m_oPipeline.Render(m_oView);
			std::vector<uint8_t> rgba(size_t(c_uShadowFrameSize) * c_uShadowFrameSize * 4);
			EXPECT_TRUE(Module().GetTextureBufferFromVideoMemory(*m_pLayer->GetRenderTarget()->GetColor(0).Get(), rgba.data(),
				oCUInt2(c_uShadowFrameSize, c_uShadowFrameSize)));
			return rgba;
		}
		oCViewRenderLayer* m_pLayer = nullptr; // the pipeline's
	};
} // namespace

TEST_F(CinematicShadowFrames, DifferOnlyInTheBoxShadow)
{
	Place(Quad(4.f, false), Lit(oCColor(0.8f, 0.8f, 0.8f, 1.f)), oCVec3(0.f, 0.f, 0.f));
	oCMeshBuffer& box = Mesh([](oSTriangleMesh& mesh) { mesh.BuildCenteredBox(oCVec3(1.f, 1.f, 1.f), oCColor(1.f, 1.f, 1.f, 1.f), false); });
	Place(box, Lit(oCColor(0.5f, 0.6f, 0.9f, 1.f)), oCVec3(0.f, 0.5f, 0.f));
	oCRenderSettings::Grab().m_uShadowMapSize = 512;
	oCRenderSettings::Grab().m_bShadows = true;
	// Slanted, so the shadow falls on the ground beside the box.
	oC3dSpotLight& spot = Light<oC3dSpotLight>(oCVec3(-3.5f, 4.f, 0.f), oCColor(1.f, 1.f, 1.f, 1.f));
	spot.SetRotation(oCQuaternion::FromAtAndUp(oCVec3(0.75f, -1.f, 0.f) * (1.f / std::sqrt(1.5625f)), oCVec3(0.f, 0.f, -1.f)));
	spot.m_fRange = 12.f;
	spot.m_fAngle = 0.5f;
	spot.m_bCastsShadows = true;
	m_oCamera.SetPosition(oCVec3(0.f, 6.f, 5.f));
	m_oCamera.SetLookAt(oCVec3(0.5f, 0.f, 0.f));
	m_oCamera.SetHeightFovInDegree(50.f);
	m_oCamera.SetNear(0.5f);
	m_oCamera.SetFar(50.f);
	m_oCamera.SetClearColor(oCColor(0.f, 0.f, 0.f, 1.f));

	oSTestTemplate t;
	auto& s = oAddLogicEntry<oCEntityCpntCinematicSettings>(t, "Cine");
	s.m_oCinematic.SetDuration(4.f);
	for (float start : {1.f, 1.5f})
	{
		auto* bloc = oCTRegisterClass<oCDisableShadowCineBloc>::MetaClass()->CreateObjectPtrT<oCDisableShadowCineBloc>();
		bloc->SetStartTime(start);
		bloc->SetDuration(1.f);
		s.m_oCinematic.AddBloc(*bloc);
	}
	auto world = std::make_unique<oSEntityWorld>();
	oCEntity& e = world->Spawn(t.Register());
	oIEntityCpnt::SafeActivate(oLogicCpnt(e, "Cine"));
	world->Frame(0.5f);
	ASSERT_TRUE(oCRenderSettings::Get().m_bShadows);
	std::vector<uint8_t> const shadowed = Frame();
	world->Frame(1.25f); // 1.75 s: inside both blocks
	ASSERT_FALSE(oCRenderSettings::Get().m_bShadows);
	std::vector<uint8_t> const plain = Frame();

	unsigned changed = 0, darkerWithShadow = 0;
	for (size_t i = 0; i < plain.size(); i += 4)
	{
		int const a = shadowed[i] + shadowed[i + 1] + shadowed[i + 2];
		int const b = plain[i] + plain[i + 1] + plain[i + 2];
		if (std::abs(a - b) <= 6)
			continue;
		++changed;
		darkerWithShadow += a < b;
	}
	EXPECT_GT(changed, 60u) << "the shadow covers part of the ground";
	EXPECT_EQ(darkerWithShadow, changed) << "every changed pixel is one the shadow darkened";
	world->Frame(2.f); // 3.75 s: past both blocks, shadows back
	EXPECT_TRUE(oCRenderSettings::Get().m_bShadows);
	world.reset();
}
