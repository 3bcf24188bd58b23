#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "GlEngine/oGlBuffer.h"
#include "GlSceneFixture.h"
#include "GlTestTarget.h"
#include "Render/Views/oShadowLayer.h"
#include "Render/Views/oViewRenderLayer.h"

// One view layer through its pipeline on Mesa: a 512 x 512 target of its own,
// every channel within 2 of the golden, at most 0.5 % of the pixels off; and
// the depth map of the shadow layer it borrows for a spot light.
// Regenerate with
//     TARN_REGENERATE_GOLDENS=1 ./TestGlEngine --gtest_filter='ViewRenderLayerScene.*'
namespace
{
	constexpr unsigned c_uSceneSize = 512;

	class ViewRenderLayerScene : public GlSceneTest
	{
	protected:
		void SetUp() override
		{
			GlSceneTest::SetUp();
			if (HasFatalFailure())
				return;
			Build("u_ForwardLit");
			SetUpScene(oCUInt2(c_uSceneSize, c_uSceneSize));
		}

		// A forward-lit material of that colour and alpha mode.
		oCMaterial* Material(oCColor const& colour, unsigned alphaMode) { return GlSceneTest::Material(*m_aShaders.front(), colour, alphaMode); }
		// A view layer with the three default passes drawing the graph through
		// the camera into its own target, drawn once through the pipeline.
		oCViewRenderLayer& RenderFrame()
		{
			oCViewRenderLayer* layer = new oCViewRenderLayer;
			layer->SetName(oCTStrLiteral<char>("Base Layer"));
			layer->AddDefaultOpaquePass();
			layer->AddDefaultTransparentPass();
			layer->AddDefaultAdditivePass();
			layer->SetCamera(&m_oCamera);
			layer->SetSceneGraph(&m_oGraph);
			layer->SetOutput(true);
			EXPECT_NE(layer->CreateColorAndDepthRt(m_oView, oSTexturePixelFormat::RGBA8, 1), nullptr);
			m_oPipeline.AddLayer(*layer);
			m_oPipeline._ComputeLayersOrdering();
			m_oPipeline.Render(m_oView);
			return *layer;
		}
	};
} // namespace

TEST_F(ViewRenderLayerScene, OpaqueBlendedAndAdditiveUnderFourLightsGolden)
{
	// The ground, an opaque crate on it, a blended pane in front of the
	// crate and an additive glow beside it.
	Place(Quad(4.f, false), Material(oCColor(0.8f, 0.8f, 0.8f, 1.f), oCMaterial::AlphaMode::Opaque), oCVec3(0.f, 0.f, 0.f));
	oCMeshBuffer& crate = Mesh([](oSTriangleMesh& mesh) { mesh.BuildCenteredBox(oCVec3(1.4f, 1.4f, 1.4f), oCColor(1.f, 1.f, 1.f, 1.f), false); });
	Place(crate, Material(oCColor(0.5f, 0.5f, 0.6f, 1.f), oCMaterial::AlphaMode::Opaque), oCVec3(0.f, 0.7f, -0.5f));
	Place(Quad(0.6f, true), Material(oCColor(0.2f, 0.4f, 1.f, 0.5f), oCMaterial::AlphaMode::Blend), oCVec3(-0.4f, 0.8f, 1.2f));
	Place(Quad(0.5f, true), Material(oCColor(0.6f, 0.3f, 0.1f, 1.f), oCMaterial::AlphaMode::Additive), oCVec3(1.6f, 0.8f, 0.8f));

	// A red omni on the left, a green one on the right, a white spot straight
	// down on the crate and a dim blue ambient.
	oC3dOmniLight& red = Light<oC3dOmniLight>(oCVec3(-2.5f, 1.5f, 1.f), oCColor(1.f, 0.3f, 0.3f, 1.f));
	red.m_fDistMax = 6.f;
	oC3dOmniLight& green = Light<oC3dOmniLight>(oCVec3(2.5f, 1.5f, 1.f), oCColor(0.3f, 1.f, 0.3f, 1.f));
	green.m_fDistMax = 6.f;
	oC3dSpotLight& spot = Light<oC3dSpotLight>(oCVec3(0.f, 4.f, -0.5f), oCColor(1.f, 1.f, 0.9f, 1.f));
	spot.SetRotation(oCQuaternion::FromAtAndUp(oCVec3(0.f, -1.f, 0.f), oCVec3(0.f, 0.f, -1.f)));
	spot.m_fDiffuseIntensity = 0.6f;
	spot.m_fRange = 8.f;
	spot.m_fAngle = 0.35f;
	oC3dAmbientLight& ambient = Light<oC3dAmbientLight>(oCVec3(0.f, 0.f, 0.f), oCColor(0.3f, 0.3f, 0.5f, 1.f));
	ambient.m_fDiffuseIntensity = 0.f;
	ambient.m_fAmbientIntensity = 0.5f;
	m_oGraph._UpdateSceneGraph();
	oCVec3 const axis = spot.GetWorldTransform().GetAt();
	EXPECT_NEAR(axis.m_fY, -1.f, 1e-5f) << "the spot shines down";

	m_oCamera.SetPosition(oCVec3(0.f, 3.5f, 6.f));
	m_oCamera.SetLookAt(oCVec3(0.f, 0.5f, 0.f));
	m_oCamera.SetHeightFovInDegree(50.f);
	m_oCamera.SetNear(0.5f);
	m_oCamera.SetFar(50.f);
	m_oCamera.SetClearColor(oCColor(0.05f, 0.05f, 0.1f, 1.f));

	oCViewRenderLayer& layer = RenderFrame();
	EXPECT_EQ(layer.GetLightConfig().GetTotalLightsCount(), 4u) << "two omni, one spot, one ambient kept";
	oCTexture* colour = layer.GetRenderTarget()->GetColor(0).Get();
	ASSERT_NE(colour, nullptr);
	std::vector<uint8_t> rgba(size_t(c_uSceneSize) * c_uSceneSize * 4);
	ASSERT_TRUE(Module().GetTextureBufferFromVideoMemory(*colour, rgba.data(), oCUInt2(c_uSceneSize, c_uSceneSize)));
	EXPECT_TRUE(oTestMatchGoldenPngWithin(TARN_TEST_DATA "/ViewLayerScene.png", rgba, c_uSceneSize, c_uSceneSize, 2, 0.005));
}

TEST_F(ViewRenderLayerScene, ASpotOverAPlaneGetsThePlanesDepthInItsShadowMap)
{
	// A thin slab 4 m in front of the light, wider than its cone: the map
	// holds its far face (shadow casters cull their front faces) at 4.01 m.
	constexpr float c_fDistance = 4.01f;
	oCMeshBuffer& slab = Mesh([](oSTriangleMesh& mesh) { mesh.BuildCenteredBox(oCVec3(20.f, 20.f, 0.02f), oCColor(1.f, 1.f, 1.f, 1.f), false); });
	Place(slab, Material(oCColor(1.f, 1.f, 1.f, 1.f), oCMaterial::AlphaMode::Opaque), oCVec3(0.f, 0.f, -4.f));
	oCRenderSettings::Grab().m_uShadowMapSize = 256;
	oCRenderSettings::Grab().m_bShadows = true;
	oC3dSpotLight* spot = &Light<oC3dSpotLight>(oCVec3(0.f, 0.f, 0.f), oCColor(1.f, 1.f, 1.f, 1.f));
	spot->SetRotation(oCQuaternion::FromAtAndUp(oCVec3(0.f, 0.f, -1.f), oCVec3(0.f, 1.f, 0.f)));
	spot->m_fRange = 10.f;
	spot->m_fAngle = 0.5f;
	spot->m_bCastsShadows = true;
	m_oGraph._UpdateSceneGraph();

	m_oCamera.SetPosition(oCVec3(0.f, 0.f, 5.f));
	m_oCamera.SetLookAt(oCVec3(0.f, 0.f, -4.f));
	RenderFrame();

	// Back in the cache after the frame, with the matrices it drew with.
	oCShadowRenderLayer const* shadow = m_oPipeline.GrabShadowLayerCache().GetFreeLayers().GetFirst();
	ASSERT_NE(shadow, nullptr) << "the spot borrowed a shadow layer";
	oCTexture* depth = shadow->GetSurface().m_pDepthTexture.Get();
	ASSERT_NE(depth, nullptr);
	oCGlTexture const* gl = static_cast<oCGlTexture const*>(depth->m_pApiData);
	ASSERT_NE(gl, nullptr);
	ASSERT_EQ(gl->m_uWidth, 256u);
	std::vector<float> values(size_t(gl->m_uWidth) * gl->m_uHeight, -1.f);
	gl->Bind();
	g_oGl.GetTexImage(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT, GL_FLOAT, values.data());
	g_oGl.BindTexture(GL_TEXTURE_2D, 0);
	ASSERT_EQ(g_oGl.GetError(), GLenum(GL_NO_ERROR));

	// Window depth back to a distance along the axis through the inverse
	// projection the pass drew with (GL's -1..1 clip depth).
	oCMatrix4 const& projection = shadow->GetPass().m_m4LightProjection;
	auto distanceAt = [&](unsigned x, unsigned y) {
		float const d = values[size_t(y) * gl->m_uWidth + x];
		float const ndc = 2.f * d - 1.f;
		// Row vectors: clip z = z p22 + p32, clip w = z p23 + p33.
		float const a = projection.m_af[2][2], b = projection.m_af[3][2], c = projection.m_af[2][3], e = projection.m_af[3][3];
		float const z = (b - ndc * e) / (ndc * c - a);
		return -z;
	};
	struct
	{
		unsigned m_uX, m_uY;
		char const* m_szWhy;
	} const samples[] = {
		{128, 128, "on the axis"},
		{40, 128, "towards the left edge of the map"},
		{128, 215, "towards the top"},
		{30, 30, "a corner: farther along its ray, the same along the axis"},
	};
	for (auto const& s : samples)
		EXPECT_NEAR(distanceAt(s.m_uX, s.m_uY), c_fDistance, 0.02f) << s.m_szWhy;
}
