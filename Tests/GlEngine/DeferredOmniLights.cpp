/*
 * Renders a floor and a box into a three-target geometry buffer, then has a deferred omni-lights
 * layer read that buffer and write its light into a float target. Layers creates and connects both
 * layers, so it has to run before Render and ReadOmniLight. The matrix helpers go from a world
 * point to its pixel and from that pixel's centre back to the floor, which lets the test evaluate
 * the light formula at the point that was shaded. The same read-back, turned into 8-bit pixels,
 * then goes to the golden comparison.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "GlSceneFixture.h"
#include "Render/PostFx/oDeferredLightsRenderLayer.h"
#include "Render/Shaders/oShaderParam.h"
#include "Support/TestPng.h"

// The deferred omni-lights layer on Mesa over a geometry buffer of a floor
// and a box drawn by the "u_GBufferSurface" shader (320 x 240): the pixel
// under each light is checked against the "PrepassLightsOmni" formula, the
// whole frame against a golden, every channel within 2, at most 0.5 % of the
// pixels off. Regenerate with
//     TARN_REGENERATE_GOLDENS=1 ./TestGlEngine --gtest_filter='DeferredOmniLights.*'
namespace
{
	constexpr unsigned c_uOmniWidth = 320, c_uOmniHeight = 240;

	class DeferredOmniLights : public GlSceneTest
	{
	protected:
		void SetUp() override
		{
			GlSceneTest::SetUp();
			if (HasFatalFailure())
				return;
			SetUpScene(oCUInt2(c_uOmniWidth, c_uOmniHeight));
		}

		// The geometry buffer ("Base Layer") and the omni-lights layer reading it.
		oCDeferredLightsRenderLayer& Layers()
		{
			// Pixels that no surface covers keep zeros in the geometry buffer's colours.
			m_oCamera.SetClearColor(oCColor(0.f, 0.f, 0.f, 0.f));
			m_pBase = new oCViewRenderLayer;
			m_pBase->SetName(oCTStrLiteral<char>("Base Layer"));
			m_pBase->AddDefaultOpaquePass();
			m_pBase->SetCamera(&m_oCamera);
			m_pBase->SetSceneGraph(&m_oGraph);
			oSTexturePixelFormat::Type const formats[3] = {oSTexturePixelFormat::RGBA16F, oSTexturePixelFormat::RGBA16F, oSTexturePixelFormat::RGBA16F};
			EXPECT_NE(m_pBase->CreateColorsAndDepthRt(m_oView, formats, 3), nullptr);
			m_pOmni = new oCDeferredLightsRenderLayer;
			m_pOmni->SetName(oCTStrLiteral<char>("Omni Lights"));
			EXPECT_NE(m_pOmni->CreateColorOnlyRt(m_oView, oSTexturePixelFormat::RGBA16F, 1), nullptr);
			oCRenderTarget* gbuffer = m_pBase->GetRenderTarget();
			oCShaderParamSet& params = m_pOmni->GrabParams();
			// Binds the geometry buffer by parameter name: depth to "u_Z", colour 2 to "u_NZ" and
			// colour 0 to "u_AS". The casts are unchecked, so these names must belong to texture
			// parameters.
			static_cast<oCTextureShaderParam*>(params._FindParam(oCGfxId("u_Z")))->SetValue(oTTexturePtr(gbuffer->GetDepth().Get()));
			static_cast<oCTextureShaderParam*>(params._FindParam(oCGfxId("u_NZ")))->SetValue(oTTexturePtr(gbuffer->GetColor(2).Get()));
			static_cast<oCTextureShaderParam*>(params._FindParam(oCGfxId("u_AS")))->SetValue(oTTexturePtr(gbuffer->GetColor(0).Get()));
			// Declares that this layer reads the base layer's result; the ordering computed below
			// needs it to put the geometry buffer first.
			m_pOmni->AddInputDependency(*m_pBase);
			m_pOmni->SetSceneGraph(&m_oGraph);
			m_pOmni->m_pCamera = &m_oCamera;
			m_pOmni->SetOutput(true);
			m_oPipeline.AddLayer(*m_pBase);
			m_oPipeline.AddLayer(*m_pOmni);
			m_oPipeline._ComputeLayersOrdering();
			return *m_pOmni;
		}
		void Render()
		{
			m_oGraph._UpdateSceneGraph();
			m_oPipeline.Render(m_oView);
		}
		std::vector<float> ReadOmniLight() const { return ReadFloats(m_pOmni->GetRenderTarget()->GetColor(0).Get()); }

		oCMatrix4 ViewProjection() const
		{
			oCMatrix4 view, projection, viewProjection;
			m_oCamera.ComputeViewMatrix(view);
			m_oCamera.ComputeProjectionMatrix(m_oView.GetSize(), projection, false, false);
			// For the row vectors Transform uses, this product applies the view first and the
			// projection second.
			viewProjection.Mul(projection, view);
			return viewProjection;
		}
		// Row vector (p, w) times m, divided by its w.
		static oCVec3 Transform(oCVec3 const& p, float w, oCMatrix4 const& m)
		{
			// r[3] is the divisor, so the point must not map to a w of zero, as one in the
			// camera's own plane would.
			float r[4] = {};
			float const v[4] = {p.m_fX, p.m_fY, p.m_fZ, w};
			for (int j = 0; j < 4; ++j)
				for (int i = 0; i < 4; ++i)
					r[j] += v[i] * m.m_af[i][j];
			return oCVec3(r[0] / r[3], r[1] / r[3], r[2] / r[3]);
		}
		// The pixel (bottom row first) a world point falls in.
		void PixelOf(oCVec3 const& p, unsigned& x, unsigned& y) const
		{
			oCVec3 const ndc = Transform(p, 1.f, ViewProjection());
			// The point must be in view. The cast truncates: ndc 0 gives column 160, while ndc 1
			// gives 320, one past the last, which the test's ASSERT_LT catches.
			x = unsigned((ndc.m_fX * 0.5f + 0.5f) * c_uOmniWidth);
			y = unsigned((ndc.m_fY * 0.5f + 0.5f) * c_uOmniHeight);
		}
		// Where the ray through a pixel's centre meets the floor (y = 0).
		oCVec3 FloorUnder(unsigned x, unsigned y) const
		{
			oCMatrix4 inverse;
			EXPECT_TRUE(inverse.TryInvert(ViewProjection()));
			oCVec3 const ndc((float(x) + 0.5f) / c_uOmniWidth * 2.f - 1.f, (float(y) + 0.5f) / c_uOmniHeight * 2.f - 1.f, -1.f);
			oCVec3 const a = Transform(ndc, 1.f, inverse), b = Transform(oCVec3(ndc.m_fX, ndc.m_fY, 1.f), 1.f, inverse);
			// Both ends lie on the pixel's ray, and the factor is where its height reaches zero:
			// heights 3 and -1 give 3 / 4 of the way from a to b. A ray parallel to the floor has
			// no such point.
			return a + (b - a) * (a.m_fY / (a.m_fY - b.m_fY));
		}

		oCViewRenderLayer* m_pBase = nullptr;           // owned by the pipeline
		oCDeferredLightsRenderLayer* m_pOmni = nullptr; // owned by the pipeline
	};
}

TEST_F(DeferredOmniLights, ThreeLightsOverAFloorOneFadedByDistanceGolden)
{
	// Values a half float holds exactly, so storing them in the RGBA16F target adds no rounding
	// error.
	oCVec3 const albedo(0.75f, 0.625f, 0.5f);
	Place(Quad(8.f, false), GBufferMaterial(oCColor(albedo.m_fX, albedo.m_fY, albedo.m_fZ, 1.f), 0.5f, 0.f), oCVec3(0.f, 0.f, 0.f));
	oCMeshBuffer& box = Mesh([](oSTriangleMesh& mesh) { mesh.BuildCenteredBox(oCVec3(1.f, 1.f, 1.f), oCColor(1.f, 1.f, 1.f, 1.f), false); });
	Place(box, GBufferMaterial(oCColor(0.9f, 0.9f, 0.9f, 1.f), 0.5f, 0.f), oCVec3(0.3f, 0.5f, -1.2f));

	struct
	{
		oCVec3 m_v3At;
		oCColor m_cColour;
		float m_fRange;
		char const* m_szWhy;
	} const lights[] = {
		{oCVec3(-2.f, 0.5f, 0.5f), oCColor(1.f, 0.25f, 0.2f, 1.f), 2.5f, "a red light, near"},
		{oCVec3(2.f, 0.5f, -0.5f), oCColor(0.2f, 0.8f, 1.f, 1.f), 3.f, "a cyan light, near"},
		{oCVec3(-0.5f, 0.5f, -5.f), oCColor(1.f, 1.f, 1.f, 1.f), 3.f, "a white light, half faded by distance"},
	};
	for (auto const& l : lights)
	{
		oC3dOmniLight& omni = Light<oC3dOmniLight>(l.m_v3At, l.m_cColour);
		omni.m_fDistMax = l.m_fRange;
	}
	m_oCamera.SetPosition(oCVec3(0.f, 4.f, 5.f));
	m_oCamera.SetLookAt(oCVec3(0.f, 0.f, -1.5f));
	m_oCamera.SetHeightFovInDegree(60.f);
	m_oCamera.SetNear(0.5f);
	m_oCamera.SetFar(50.f);
	oCDeferredLightsRenderLayer& layer = Layers();
	layer.m_fFadeStartDistance = 6.f;
	layer.m_fMaxDistance = 16.f;
	// Two frames are drawn and the second is read, so anything the first left behind would reach
	// the checks below.
	Render();
	Render();
	std::vector<float> const light = ReadOmniLight();
	ASSERT_EQ(light.size(), size_t(c_uOmniWidth) * c_uOmniHeight * 4);
	EXPECT_EQ(g_oGl.GetError(), GLenum(GL_NO_ERROR));

	// Under each light: albedo × colour × fade × n.l × (1 - d² / r²)² at the
	// floor point of the pixel's centre.
	for (auto const& l : lights)
	{
		SCOPED_TRACE(l.m_szWhy);
		unsigned x = 0, y = 0;
		PixelOf(oCVec3(l.m_v3At.m_fX, 0.f, l.m_v3At.m_fZ), x, y);
		ASSERT_LT(x, c_uOmniWidth);
		ASSERT_LT(y, c_uOmniHeight);
		oCVec3 const floor = FloorUnder(x, y);
		oCVec3 const eye = m_oCamera.GetPosition();
		float const distance = std::sqrt((l.m_v3At - eye).Dot(l.m_v3At - eye));
		// Repeats the layer's settings, a start of 6 and an end of 16. The white light is about
		// 10.61 from the eye and keeps 0.54; the cyan one, at 6.82, keeps 0.92.
		float const fade = distance > 6.f ? (16.f - distance) / 10.f : 1.f;
		oCVec3 const offset = l.m_v3At - floor;
		float const square = offset.Dot(offset);
		// Clamped before it is squared below, since squaring a negative value would light points
		// beyond the range. For the red light, about 0.5 above the floor with range 2.5, this is 1
		// - 0.25 / 6.25 = 0.96.
		float const falloff = std::max(1.f - square / (l.m_fRange * l.m_fRange), 0.f);
		// The floor's normal is (0, 1, 0), so n.l is just the height part of the normalised
		// offset.
		float const lambert = offset.m_fY / std::sqrt(square);
		float const colour[3] = {l.m_cColour.m_fR, l.m_cColour.m_fG, l.m_cColour.m_fB};
		float const base[3] = {albedo.m_fX, albedo.m_fY, albedo.m_fZ};
		size_t const i = (size_t(y) * c_uOmniWidth + x) * 4;
		for (int c = 0; c < 3; ++c)
		{
			float const expected = base[c] * colour[c] * fade * lambert * falloff * falloff;
			EXPECT_NEAR(light[i + c], expected, 2e-3f + 2e-3f * expected) << "channel " << c;
		}
	}
	// Beyond every light's range, nothing: the top right corner.
	EXPECT_EQ(light[(size_t(c_uOmniHeight - 5) * c_uOmniWidth + c_uOmniWidth - 5) * 4 + 0], 0.f);

	std::vector<uint8_t> rgba(light.size());
	// Every fourth value is alpha and becomes 255 whatever the layer wrote there. Light above 1
	// saturates, so the golden cannot tell 1 from 2; the float checks above can.
	for (size_t i = 0; i < rgba.size(); ++i)
		rgba[i] = uint8_t(std::lround(((i & 3) == 3 ? 1.f : std::clamp(light[i], 0.f, 1.f)) * 255.f));
	EXPECT_TRUE(oTestMatchGoldenPngWithin(TARN_TEST_DATA "/DeferredOmniLights.png", rgba, c_uOmniWidth, c_uOmniHeight, 2, 0.005));
}
