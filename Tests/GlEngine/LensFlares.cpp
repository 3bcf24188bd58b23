#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "GlSceneFixture.h"
#include "Render/Pipeline/oQueryRenderLayer.h"
#include "Render/Scene/oLensFlareElements.h"
#include "Support/TestPng.h"

// A lens flare on Mesa (320 x 240): a halo and three advanced elements of a
// light in view, drawn additively over a view layer's image, each with a
// texture of its own (the halo a soft glow, the elements a ring, a disc
// and a glow, their alpha the shape); two elements shrink with the angle
// between the view direction and the light (their incidence curves fall
// from 1 to 0), and the halo's radius follows the light's intensity. A wall
// moved in front of the light hides it through the occlusion query (a frame
// late when the query of the frame before is read) or through the depth
// buffer. The open frame matches its golden, every channel within 2, at
// most 0.5 % of the pixels off. Regenerate with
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
			for (oCTResourcePtr<oCTexture>& texture : m_apTextures)
				texture.Clear();
			GlSceneTest::TearDown();
		}

		// A 64 x 64 white texture whose alpha is shape(r), r the distance
		// from its centre over its half width (1 at the middle of an edge).
		template <class TShape>
		oCTexture* Shaped(TShape shape)
		{
			constexpr unsigned c_uSide = 64;
			oCTResourcePtr<oCTexture> texture = oCTexture::Request(c_rrDynamicResourceRef, oCRscRequest(oCRscRequest::InstallNow));
			texture->Lock();
			texture->SetDimensions(oCUInt2(c_uSide, c_uSide));
			uint8_t* pixels = static_cast<uint8_t*>(texture->GetOrAllocPixelsRaw(4, 4));
			for (unsigned y = 0; pixels && y < c_uSide; ++y)
				for (unsigned x = 0; x < c_uSide; ++x)
				{
					float const dx = (float(x) + 0.5f) / (c_uSide * 0.5f) - 1.f, dy = (float(y) + 0.5f) / (c_uSide * 0.5f) - 1.f;
					float const a = shape(std::sqrt(dx * dx + dy * dy));
					uint8_t* p = pixels + (size_t(y) * c_uSide + x) * 4;
					p[0] = p[1] = p[2] = 255;
					p[3] = uint8_t(std::lround(255.f * (a < 0.f ? 0.f : a > 1.f ? 1.f
																				: a)));
				}
			texture->Unlock();
			m_apTextures.push_back(texture);
			return texture.Get();
		}
		static float Glow(float r) { return r >= 1.f ? 0.f : (1.f - r) * (1.f - r); }
		static float Disc(float r) { return r >= 1.f ? 0.f : r <= 0.8f ? 1.f
																	   : (1.f - r) * 5.f; }
		static float Ring(float r) { return std::fabs(r - 0.75f) >= 0.2f ? 0.f : 1.f - std::fabs(r - 0.75f) * 5.f; }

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
			// The halo: a glow of 0.4 m about the light, its radius over the
			// intensity a line from 0 to 1 (full for the open light).
			auto* halo = oNew<oCHaloLensFlareSettings>();
			halo->m_rMaterial.m_pResource = material;
			halo->m_rTexture.m_pResource = Shaped(&Glow);
			halo->SetSize(0.4f);
			halo->SetColor(oCColor(1.f, 0.6f, 0.2f, 0.8f));
			halo->m_oIntensityToRadius.Linear();
			m_oGroup.AddSetting(*halo);
			struct oSElement
			{
				float m_fDispersal, m_fHalfHeight;
				oCColor m_cColor;
				float (*m_pShape)(float);
				bool m_bFades; // smaller the farther the light is from the view direction
			};
			oSElement const elements[] = {{1.f, 0.08f, oCColor(0.2f, 0.4f, 1.f, 0.9f), &Glow, false},
				{0.4f, 0.1f, oCColor(0.3f, 1.f, 0.3f, 0.6f), &Disc, true}, {-0.6f, 0.2f, oCColor(1.f, 0.2f, 0.6f, 0.7f), &Ring, true}};
			for (oSElement const& e : elements)
			{
				auto* advanced = oNew<oCAdvancedLensFlareSettings>();
				advanced->m_oParam.m_rMaterial.m_pResource = material;
				advanced->m_oParam.m_rTexture.m_pResource = Shaped(e.m_pShape);
				advanced->m_oParam.m_fDispersal = e.m_fDispersal;
				advanced->m_oParam.m_fScreenHalfHeight = e.m_fHalfHeight;
				advanced->m_oParam.m_fImageRotation = 0.3f;
				advanced->m_oParam.m_cColor = e.m_cColor;
				if (e.m_bFades)
				{
					// The light lies 0.23 rad off the view direction: 0.71 of the size.
					advanced->m_oParam.m_fIncidenceAngleMax = 0.8f;
					advanced->m_oParam.m_oIncidenceAngleIntensity.LinearInv();
				}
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
		// A channel of the pixel at a point in device coordinates.
		static unsigned Channel(std::vector<uint8_t> const& rgba, oCVec2 const& ndc, unsigned channel)
		{
			unsigned const x = unsigned((ndc.m_fX * 0.5f + 0.5f) * c_uFlareWidth), y = unsigned((ndc.m_fY * 0.5f + 0.5f) * c_uFlareHeight);
			return rgba.empty() || x >= c_uFlareWidth || y >= c_uFlareHeight ? 0u : rgba[(size_t(y) * c_uFlareWidth + x) * 4 + channel];
		}
		// The green of the pixel under the dispersal-0.4 element, off the wall.
		static unsigned Green(std::vector<uint8_t> const& rgba, oCVec2 const& ndc) { return Channel(rgba, ndc, 1); }
		static unsigned Red(std::vector<uint8_t> const& rgba, oCVec2 const& ndc) { return Channel(rgba, ndc, 0); }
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
		std::vector<oCTResourcePtr<oCTexture>> m_apTextures;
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
	// The textures shape the quads: the ring's element is dark at its
	// centre and bright on its ring; the green disc is bright at its centre.
	oCVec2 const light = ElementCentre() * (1.f / 0.4f);
	oCVec2 const ring = light * -0.6f;
	unsigned const background = 13;
	EXPECT_LE(Red(rgba, ring), background + 2) << "the ring's hole";
	float const ringRadius = 0.2f * 0.71f * 0.75f; // half height x incidence fade x the ring's radius
	EXPECT_GT(Red(rgba, ring + oCVec2(0.f, ringRadius)), background + 60) << "on the ring";
	EXPECT_GT(Green(rgba, light * 0.4f), background + 100) << "the disc's middle";
	EXPECT_LE(Red(rgba, ring + oCVec2(0.f, 0.2f * 1.05f)), background + 2) << "the faded ring is smaller than its full size";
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
