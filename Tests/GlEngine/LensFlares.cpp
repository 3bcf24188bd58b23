#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "GlSceneFixture.h"
#include "Render/Pipeline/oQueryRenderLayer.h"
#include "Render/Scene/oLensFlareElements.h"
#include "Support/TestPng.h"

// A lens flare on Mesa (320 x 240): a halo and three advanced elements of a
// light in view, drawn additively over a view layer's image; a wall moved
// in front of the light hides it through the occlusion query (a frame late
// when the query of the frame before is read) or through the depth buffer.
// The open frame matches its golden, every channel within 2, at most 0.5 %
// of the pixels off. Regenerate with
//     TARN_REGENERATE_GOLDENS=1 ./TestGlEngine --gtest_filter='LensFlares.*'
namespace
{
	constexpr unsigned c_uFlareWidth = 320, c_uFlareHeight = 240;

	class LensFlares : public GlSceneTest
	{
	protected:
		void SetUp() override
		{
			GlSceneTest::SetUp();
			if (HasFatalFailure())
				return;
			SetUpScene(oCUInt2(c_uFlareWidth, c_uFlareHeight));
			m_pDiffuse = Build("u_Diffuse").m_pShader;
			m_pFlare = Build("LensFlare").m_pShader;
			m_oCamera.SetPosition(oCVec3(0.f, 0.f, 5.f));
			m_oCamera.SetLookAt(oCVec3(0.f, 0.f, 0.f));
			m_oCamera.SetHeightFovInDegree(40.f);
			m_oCamera.SetNear(0.5f);
			m_oCamera.SetFar(50.f);
			m_oCamera.SetClearColor(oCColor(0.05f, 0.05f, 0.1f, 1.f));
		}
		void TearDown() override
		{
			if (m_pLens)
				m_oPool.RemoveFromLayer();
			m_oPool.Clear();
			// The elements hold the fixture's materials, which go with it.
			while (!m_oGroup.GetSettings().IsEmpty())
				m_oGroup.DeleteSetting(*m_oGroup.GetSettings()[0]);
			if (m_pQuery)
				m_pQuery->UnregisterPrimitive(m_oPrim);
			m_pQuery.reset();
			m_pLens.reset();
			GlSceneTest::TearDown();
		}

		// The base view layer, the query layer on its depth, and the lens
		// layer drawing over its image; the flare's group and pool.
		void BuildFlare(bool query, bool occlusionFlag)
		{
			m_pBase = new oCViewRenderLayer;
			m_pBase->SetName(oCTStrLiteral<char>("Base Layer"));
			m_pBase->AddDefaultOpaquePass();
			m_pBase->SetCamera(&m_oCamera);
			m_pBase->SetSceneGraph(&m_oGraph);
			m_pBase->SetOwnClearColor(true, oCColor(0.05f, 0.05f, 0.1f, 1.f));
			m_pBase->SetOutput(true);
			ASSERT_NE(m_pBase->CreateColorAndDepthRt(m_oView, oSTexturePixelFormat::RGBA8, 1), nullptr);
			m_oPipeline.AddLayer(*m_pBase);
			m_oPipeline._ComputeLayersOrdering();
			if (query)
			{
				m_pQuery = std::make_unique<oCQueryRenderLayer>();
				ASSERT_NE(m_pQuery->CreateColorAndLinkedDepthRt(m_oView, m_pBase->GetRenderTarget()->GetDepth().Get(), oSTexturePixelFormat::RGBA8, 1),
					nullptr);
				m_pQuery->SetCamera(&m_oCamera);
				m_oPrim.m_fRadius = 0.1f;
				m_pQuery->RegisterPrimitive(m_oPrim);
			}
			m_pLens = std::make_unique<oCLensRenderLayer>();
			m_pLens->_SetPipeline(&m_oPipeline);
			ASSERT_NE(m_pLens->CreateLinkedColorsAndDepthFromRL(m_oView, *m_pBase), nullptr);
			m_pLens->m_pCamera = &m_oCamera;
			m_pLens->SetDepthBuffer(oCTResourcePtr<oCRenderTarget>(m_pBase->GetRenderTarget()));

			oCMaterial* material = Material(*m_pFlare, oCColor(1.f, 1.f, 1.f, 1.f), oCMaterial::AlphaMode::Additive);
			material->SetFaceCulling(oSFaceCulling::None);
			material->m_bUsesVertexColor = true; // the elements tint by their vertex colour
			auto* halo = oNew<oCHaloLensFlareSettings>();
			halo->m_rMaterial.m_pResource = material;
			halo->m_rTexture.m_pResource = m_pWhite;
			halo->SetSize(0.3f);
			halo->SetColor(oCColor(1.f, 0.6f, 0.2f, 0.8f));
			m_oGroup.AddSetting(*halo);
			struct oSElement
			{
				float m_fDispersal, m_fHalfHeight;
				oCColor m_cColor;
			};
			oSElement const elements[] = {{1.f, 0.05f, oCColor(0.2f, 0.4f, 1.f, 0.9f)}, {0.4f, 0.1f, oCColor(0.3f, 1.f, 0.3f, 0.6f)},
				{-0.6f, 0.15f, oCColor(1.f, 0.2f, 0.6f, 0.5f)}};
			for (oSElement const& e : elements)
			{
				auto* advanced = oNew<oCAdvancedLensFlareSettings>();
				advanced->m_oParam.m_rMaterial.m_pResource = material;
				advanced->m_oParam.m_rTexture.m_pResource = m_pWhite;
				advanced->m_oParam.m_fDispersal = e.m_fDispersal;
				advanced->m_oParam.m_fScreenHalfHeight = e.m_fHalfHeight;
				advanced->m_oParam.m_fImageRotation = 0.3f;
				advanced->m_oParam.m_cColor = e.m_cColor;
				m_oGroup.AddSetting(*advanced);
			}
			ASSERT_TRUE(m_oGroup.SynchronizeRuntimePool(m_oPool));
			m_oPool.m_oEmissionCall = oCTCall1<oSLensFlareEmissionParam&>(this, &LensFlares::Emit);
			m_oPool.AddToLayer(*m_pLens, occlusionFlag);
			if (query)
				m_oPool.m_pQueryPrim = &m_oPrim;
		}
		void Emit(oSLensFlareEmissionParam& p)
		{
			p.m_v3Position = c_v3Light;
			p.m_v3Direction = oCVec3(0.f, 0.f, 1.f);
			p.m_fIntensity = 1.f;
		}
		std::vector<uint8_t> Frame()
		{
			m_oGraph._UpdateSceneGraph();
			m_oPipeline.Render(m_oView);
			if (m_pQuery)
				m_pQuery->Render(m_oPipeline, m_oView);
			// The module gives up on a query after a short wait; on a loaded
			// host the software rasteriser may not be done by then, so the
			// result is made ready before the flare reads it.
			g_oGl.Finish();
			m_pLens->Render(m_oPipeline, m_oView);
			g_oGl.Finish();
			std::vector<float> const f = ReadFloats(m_pBase->GetRenderTarget()->GetColor(0).Get());
			std::vector<uint8_t> rgba(f.size());
			for (size_t i = 0; i < f.size(); ++i)
				rgba[i] = uint8_t(std::lround((i & 3) == 3 ? 255.f : (f[i] < 0.f ? 0.f : f[i] > 1.f ? 1.f
																									: f[i]) *
																		 255.f));
			return rgba;
		}
		// The green of the pixel under the dispersal-0.4 element, off the wall.
		static unsigned Green(std::vector<uint8_t> const& rgba, oCVec2 const& ndc)
		{
			unsigned const x = unsigned((ndc.m_fX * 0.5f + 0.5f) * c_uFlareWidth), y = unsigned((ndc.m_fY * 0.5f + 0.5f) * c_uFlareHeight);
			return rgba.empty() ? 0u : rgba[(size_t(y) * c_uFlareWidth + x) * 4 + 1];
		}
		oCVec2 ElementCentre() const
		{
			oCMatrix4 viewProjection;
			m_oCamera.ComputeViewProjectionMatrix(m_oView.GetSize(), viewProjection, false, false);
			oCVec4 const c = oLensFlareProject(viewProjection, c_v3Light);
			return oCVec2(c.m_fX / c.m_fW, c.m_fY / c.m_fW) * 0.4f;
		}
		// A wall 0.6 m wide in front of the light when shown, far aside when not.
		void Wall(bool shown)
		{
			if (!m_pWall)
				m_pWall = &Place(Quad(0.3f, true), Material(*m_pDiffuse, oCColor(0.5f, 0.5f, 0.5f, 1.f), oCMaterial::AlphaMode::Opaque),
					oCVec3(100.f, 0.f, 0.f));
			// On the line from the eye (0, 0, 5) to the light, 3 m from the eye.
			m_pWall->SetTranslation(shown ? oCVec3(c_v3Light.m_fX * 0.6f, c_v3Light.m_fY * 0.6f, 2.f) : oCVec3(100.f, 0.f, 0.f));
		}

		static constexpr oCVec3 c_v3Light = oCVec3(1.f, 0.6f, 0.f);
		oCShader* m_pDiffuse = nullptr;
		oCShader* m_pFlare = nullptr;
		oCViewRenderLayer* m_pBase = nullptr; // owned by the pipeline
		// Drawn after the pipeline's frame, in this order, over the base layer.
		std::unique_ptr<oCQueryRenderLayer> m_pQuery;
		std::unique_ptr<oCLensRenderLayer> m_pLens;
		oCBasic3dGraphNode* m_pWall = nullptr;
		oCQueryRenderLayerPrim m_oPrim;
		oCLensFlareSettingsGroup m_oGroup;
		oCLensFlareRuntimePool m_oPool;
	};
} // namespace

TEST_F(LensFlares, AHaloAndThreeElementsGolden)
{
	BuildFlare(true, false);
	Wall(false);
	Frame(); // the first query
	std::vector<uint8_t> const rgba = Frame();
	EXPECT_EQ(g_oGl.GetError(), GLenum(GL_NO_ERROR));
	EXPECT_TRUE(oTestMatchGoldenPngWithin(TARN_TEST_DATA "/LensFlares.png", rgba, c_uFlareWidth, c_uFlareHeight, 2, 0.005));
}

// With "LastFrameLensFlareQuery" the flare reads the query of the frame
// before: a wall hides it a frame late; without, in the same frame.
TEST_F(LensFlares, AWallHidesTheFlare)
{
	for (bool lastFrame : {true, false})
	{
		SCOPED_TRACE(lastFrame ? "last frame's query" : "this frame's query");
		oCRenderSettings::Grab().m_bLastFrameLensFlareQuery = lastFrame;
		if (!m_pLens)
			BuildFlare(true, false);
		Wall(false);
		Frame();
		Frame();
		unsigned const background = 13; // the clear colour's green
		oCVec2 const centre = ElementCentre();
		EXPECT_GT(Green(Frame(), centre), background + 50) << "open";
		Wall(true);
		unsigned const first = Green(Frame(), centre);
		if (lastFrame)
			EXPECT_GT(first, background + 50) << "the frame before saw it";
		else
			EXPECT_LE(first, background + 1) << "hidden at once";
		EXPECT_LE(Green(Frame(), centre), background + 1) << "hidden on the next frame";
	}
	EXPECT_EQ(g_oGl.GetError(), GLenum(GL_NO_ERROR));
}

// The depth read-back: with the setting on and the group's flag, a wall in
// front of the light takes the elements back; an open light keeps them.
TEST_F(LensFlares, DepthReadHidesTheFlare)
{
	oCRenderSettings::Grab().m_bLensFlareDepthOcclusion = true;
	BuildFlare(false, true);
	oCVec2 const centre = ElementCentre();
	Wall(false);
	EXPECT_GT(Green(Frame(), centre), 63u) << "open";
	Wall(true);
	EXPECT_LE(Green(Frame(), centre), 14u) << "hidden in the same frame";
	EXPECT_EQ(g_oGl.GetError(), GLenum(GL_NO_ERROR));
}
