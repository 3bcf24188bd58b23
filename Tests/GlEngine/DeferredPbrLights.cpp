#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "GlSceneFixture.h"
#include "GlTestTarget.h"

// The deferred PBR lights layer on Mesa over a geometry buffer drawn by the
// "u_GBufferSurface" shader (three RGBA16F targets and depth, 320 x 240).
// Single pixels are checked against the light shaders' formula evaluated
// here; the whole frame against a golden, every channel within 2, at most
// 0.5 % of the pixels off. Regenerate with
//     TARN_REGENERATE_GOLDENS=1 ./TestGlEngine --gtest_filter='DeferredPbrLights.*'
namespace
{
	constexpr unsigned c_uFrameWidth = 320;
	constexpr unsigned c_uFrameHeight = 240;

	struct oSVec4
	{
		float v[4];
	};
	// Row vector times matrix, the engine's convention.
	oSVec4 RowMul(oSVec4 const& a, oCMatrix4 const& m)
	{
		oSVec4 r{};
		for (int j = 0; j < 4; ++j)
			for (int i = 0; i < 4; ++i)
				r.v[j] += a.v[i] * m.m_af[i][j];
		return r;
	}
	oCVec3 Normalised(oCVec3 const& v) { return v * (1.f / std::sqrt(v.Dot(v))); }

	// sh_deferred_light.glh's LightSurface for a dielectric or metal surface.
	struct oSLit
	{
		oCVec3 m_v3Diffuse, m_v3Specular;
	};
	oSLit LightSurface(oCVec3 const& albedo, float roughness, float metalness, oCVec3 const& n, oCVec3 const& toLight, oCVec3 const& toEye,
		oCVec3 const& radiance)
	{
		oSLit lit{oCVec3(0.f, 0.f, 0.f), oCVec3(0.f, 0.f, 0.f)};
		float const nl = std::max(n.Dot(toLight), 0.f);
		if (nl <= 0.f)
			return lit;
		oCVec3 const h = Normalised(toLight + toEye);
		float const nv = std::max(n.Dot(toEye), 1e-4f);
		float const nh = std::max(n.Dot(h), 0.f);
		float const a = roughness * roughness, a2 = a * a;
		float const d = nh * nh * (a2 - 1.f) + 1.f;
		float const distribution = a2 / (3.14159265f * d * d);
		float const k = (roughness + 1.f) * (roughness + 1.f) / 8.f;
		float const geometry = (nv / (nv * (1.f - k) + k)) * (nl / (nl * (1.f - k) + k));
		float const schlick = std::pow(1.f - std::max(h.Dot(toEye), 0.f), 5.f);
		float const albedoOf[3] = {albedo.m_fX, albedo.m_fY, albedo.m_fZ};
		float const radianceOf[3] = {radiance.m_fX, radiance.m_fY, radiance.m_fZ};
		float diffuse[3], specular[3];
		for (int c = 0; c < 3; ++c)
		{
			float const f0 = 0.04f + (albedoOf[c] - 0.04f) * metalness;
			float const fresnel = f0 + (1.f - f0) * schlick;
			specular[c] = distribution * geometry * fresnel / (4.f * nv * nl + 1e-4f) * radianceOf[c] * nl;
			diffuse[c] = (1.f - fresnel) * (1.f - metalness) * albedoOf[c] / 3.14159265f * radianceOf[c] * nl;
		}
		lit.m_v3Diffuse = oCVec3(diffuse[0], diffuse[1], diffuse[2]);
		lit.m_v3Specular = oCVec3(specular[0], specular[1], specular[2]);
		return lit;
	}

	class DeferredPbrLights : public GlSceneTest
	{
	protected:
		void SetUp() override
		{
			GlSceneTest::SetUp();
			if (HasFatalFailure())
				return;
			SetUpScene(oCUInt2(c_uFrameWidth, c_uFrameHeight));
		}

		// The camera's view-projection as the lights layer builds it.
		oCMatrix4 ViewProjection() const
		{
			oCMatrix4 view, projection, viewProjection;
			m_oCamera.ComputeViewMatrix(view);
			m_oCamera.ComputeProjectionMatrix(m_oView.GetSize(), projection, true, false);
			viewProjection.Mul(projection, view);
			return viewProjection;
		}
		// The pixel (bottom row first) a world point falls in.
		void PixelOf(oCVec3 const& p, unsigned& x, unsigned& y) const
		{
			oSVec4 const clip = RowMul(oSVec4{{p.m_fX, p.m_fY, p.m_fZ, 1.f}}, ViewProjection());
			x = unsigned((clip.v[0] / clip.v[3] * 0.5f + 0.5f) * c_uFrameWidth);
			y = unsigned((clip.v[1] / clip.v[3] * 0.5f + 0.5f) * c_uFrameHeight);
		}
		// Where the ray through a pixel's centre meets the plane y = 0.
		oCVec3 FloorUnder(unsigned x, unsigned y) const
		{
			oCMatrix4 inverse;
			EXPECT_TRUE(inverse.TryInvert(ViewProjection()));
			float const nx = (float(x) + 0.5f) / c_uFrameWidth * 2.f - 1.f, ny = (float(y) + 0.5f) / c_uFrameHeight * 2.f - 1.f;
			auto unproject = [&](float z) {
				oSVec4 const w = RowMul(oSVec4{{nx, ny, z, 1.f}}, inverse);
				return oCVec3(w.v[0] / w.v[3], w.v[1] / w.v[3], w.v[2] / w.v[3]);
			};
			oCVec3 const a = unproject(-1.f), b = unproject(1.f);
			float const t = a.m_fY / (a.m_fY - b.m_fY);
			return a + (b - a) * t;
		}
	};
} // namespace

TEST_F(DeferredPbrLights, OmniOverAFloorFollowsItsFormulaThroughTheVolumeAndTheQuad)
{
	// A floor of albedo (0.75, 0.625, 0.5), roughness 0.5, not metallic;
	// values a half float holds exactly.
	oCVec3 const albedo(0.75f, 0.625f, 0.5f);
	constexpr float c_fRoughness = 0.5f;
	Place(Quad(8.f, false), GBufferMaterial(oCColor(albedo.m_fX, albedo.m_fY, albedo.m_fZ, 1.f), c_fRoughness, 0.f), oCVec3(0.f, 0.f, 0.f));
	oCVec3 const at(0.f, 0.5f, 0.f);
	constexpr float c_fRadius = 2.f;
	oC3dOmniLight& omni = Light<oC3dOmniLight>(at, oCColor(1.f, 0.875f, 0.75f, 1.f));
	omni.m_fRange = c_fRadius;
	omni.m_eRenderPipeline = oSLightRenderPipeline::Deferred;
	// A forward-only light straight over the third point: the layer leaves it.
	oC3dOmniLight& forward = Light<oC3dOmniLight>(oCVec3(0.f, 0.5f, -2.6f), oCColor(1.f, 1.f, 1.f, 1.f));
	forward.m_fRange = c_fRadius;
	forward.m_eRenderPipeline = oSLightRenderPipeline::Forward;

	struct
	{
		oCVec3 m_v3Eye;
		float m_fNear;
		char const* m_szWhy;
	} const cameras[] = {
		{oCVec3(0.f, 4.f, 3.f), 0.1f, "outside the sphere: drawn as its volume"},
		// 1.28 m from the light, near 1: the quad, which must sit on the near
		// plane for the point under the light (1.7 m away) to pass the depth test.
		{oCVec3(0.f, 1.5f, 0.8f), 1.f, "inside the sphere: drawn as the full-screen quad"},
	};
	struct
	{
		oCVec3 m_v3Point;
		char const* m_szWhy;
	} const points[] = {
		{oCVec3(0.f, 0.f, 0.f), "under the light"},
		{oCVec3(0.f, 0.f, -1.f), "half its radius out"},
		{oCVec3(0.f, 0.f, -2.6f), "beyond its radius"},
	};
	for (auto const& c : cameras)
	{
		SCOPED_TRACE(c.m_szWhy);
		m_oCamera.SetPosition(c.m_v3Eye);
		m_oCamera.SetLookAt(oCVec3(0.f, 0.f, -0.8f));
		m_oCamera.SetHeightFovInDegree(90.f);
		m_oCamera.SetNear(c.m_fNear);
		m_oCamera.SetFar(50.f);
		oCDeferredPbrLightsRenderLayer& layer = RenderDeferredFrame();
		ASSERT_EQ(layer.GetLightList(oSLightType::Omni).GetLength(), 1u) << "the forward-only light is not taken";
		std::vector<float> const diffuse = ReadLight(0), specular = ReadLight(1);
		ASSERT_EQ(diffuse.size(), size_t(c_uFrameWidth) * c_uFrameHeight * 4);
		ASSERT_EQ(specular.size(), diffuse.size());
		for (auto const& p : points)
		{
			SCOPED_TRACE(p.m_szWhy);
			unsigned x = 0, y = 0;
			PixelOf(p.m_v3Point, x, y);
			ASSERT_LT(x, c_uFrameWidth);
			ASSERT_LT(y, c_uFrameHeight);
			oCVec3 const position = FloorUnder(x, y);
			oCVec3 const offset = at - position;
			float const square = offset.Dot(offset);
			float const falloff = std::clamp(1.f - square / (c_fRadius * c_fRadius), 0.f, 1.f);
			oCVec3 const toEye = Normalised(c.m_v3Eye - position + oCVec3(0.f, 0.f, 1e-6f));
			oCVec3 const radiance = oCVec3(1.f, 0.875f, 0.75f) * (falloff * falloff);
			oSLit const lit = LightSurface(albedo, c_fRoughness, 0.f, oCVec3(0.f, 1.f, 0.f), Normalised(offset), toEye, radiance);
			size_t const i = (size_t(y) * c_uFrameWidth + x) * 4;
			float const expected[2][3] = {{lit.m_v3Diffuse.m_fX, lit.m_v3Diffuse.m_fY, lit.m_v3Diffuse.m_fZ},
				{lit.m_v3Specular.m_fX, lit.m_v3Specular.m_fY, lit.m_v3Specular.m_fZ}};
			for (int ch = 0; ch < 3; ++ch)
			{
				if (falloff == 0.f)
				{
					EXPECT_EQ(diffuse[i + ch], 0.f) << "channel " << ch;
					EXPECT_EQ(specular[i + ch], 0.f) << "channel " << ch;
					continue;
				}
				EXPECT_GT(expected[0][ch], 0.01f) << "a lit point";
				EXPECT_NEAR(diffuse[i + ch], expected[0][ch], 1e-3f * expected[0][ch] + 1e-5f) << "diffuse, channel " << ch;
				EXPECT_NEAR(specular[i + ch], expected[1][ch], 1e-3f * expected[1][ch] + 1e-5f) << "specular, channel " << ch;
			}
		}
	}
}

// A spot 2 m over a floor, pointing down, lights a disc whose radius its cone
// gives (2 tan a): a point well inside is lit in full, one just inside the
// edge is in the cone's fading band, one just outside is dark. The same
// points under the default 56.25 degree cone are all lit in full. A lit
// range that starts beyond the floor leaves the disc unfaded.
TEST_F(DeferredPbrLights, SpotLightsTheDiscOfItsCone)
{
	Place(Quad(8.f, false), GBufferMaterial(oCColor(0.75f, 0.75f, 0.75f, 1.f), 0.5f, 0.f), oCVec3(0.f, 0.f, 0.f));
	constexpr float c_fHeight = 2.f;
	oC3dSpotLight& spot = Light<oC3dSpotLight>(oCVec3(0.f, c_fHeight, 0.f), oCColor(1.f, 1.f, 1.f, 1.f));
	spot.SetRotation(oCQuaternion::FromAtAndUp(oCVec3(0.f, -1.f, 0.f), oCVec3(0.f, 0.f, -1.f)));
	spot.m_fRange = 6.f;
	spot.m_fDiffuseIntensity = 1.f;
	spot.m_eRenderPipeline = oSLightRenderPipeline::Deferred;
	m_oCamera.SetPosition(oCVec3(0.f, 4.5f, 2.5f));
	m_oCamera.SetLookAt(oCVec3(0.f, 0.f, 0.f));
	m_oCamera.SetHeightFovInDegree(60.f);
	m_oCamera.SetNear(0.5f);
	m_oCamera.SetFar(50.f);

	constexpr float c_fNarrow = 0.39269909f; // 22.5 degrees
	float const radius = c_fHeight * std::tan(c_fNarrow);
	enum EExpected
	{
		Full,   // within 1 % of the light straight under the spot's formula
		Fading, // lit, but less than the full cone gives
		Dark,   // no light at all
	};
	struct
	{
		float m_fAngle, m_fMinDistance, m_fAt; // at: distance from the disc's centre, in radii
		EExpected m_eExpected;
		char const* m_szWhy;
	} const cases[] = {
		{c_fNarrow, 0.f, 0.5f, Full, "22.5 degrees, inside the disc"},
		{c_fNarrow, 0.f, 0.97f, Fading, "22.5 degrees, at the disc's edge"},
		{c_fNarrow, 0.f, 1.08f, Dark, "22.5 degrees, outside the disc"},
		{oC3dSpotLight::c_fDefaultAngle, 0.f, 0.97f, Full, "56.25 degrees, at the narrow disc's edge"},
		{oC3dSpotLight::c_fDefaultAngle, 0.f, 1.08f, Full, "56.25 degrees, outside the narrow disc"},
		{c_fNarrow, 4.f, 0.5f, Full, "a lit range from 4 m: no distance fade before it"},
	};
	for (auto const& c : cases)
	{
		SCOPED_TRACE(c.m_szWhy);
		spot.m_fAngle = c.m_fAngle;
		spot.m_fDistMin = c.m_fMinDistance;
		RenderDeferredFrame();
		std::vector<float> const diffuse = ReadLight(0);
		ASSERT_EQ(diffuse.size(), size_t(c_uFrameWidth) * c_uFrameHeight * 4);
		unsigned x = 0, y = 0;
		PixelOf(oCVec3(radius * c.m_fAt, 0.f, 0.f), x, y);
		ASSERT_LT(x, c_uFrameWidth);
		ASSERT_LT(y, c_uFrameHeight);
		oCVec3 const position = FloorUnder(x, y);
		oCVec3 const offset = oCVec3(0.f, c_fHeight, 0.f) - position;
		float const distance = std::sqrt(offset.Dot(offset));
		float const past = std::max(distance - c.m_fMinDistance, 0.f) / (spot.m_fRange - c.m_fMinDistance);
		float const falloff = 1.f - past * past;
		oCVec3 const toEye = Normalised(m_oCamera.GetPosition() - position + oCVec3(0.f, 0.f, 1e-6f));
		oSLit const lit = LightSurface(oCVec3(0.75f, 0.75f, 0.75f), 0.5f, 0.f, oCVec3(0.f, 1.f, 0.f), Normalised(offset), toEye,
			oCVec3(1.f, 1.f, 1.f) * (falloff * falloff));
		float const got = diffuse[(size_t(y) * c_uFrameWidth + x) * 4];
		float const full = lit.m_v3Diffuse.m_fX;
		ASSERT_GT(full, 0.01f);
		switch (c.m_eExpected)
		{
		case Full:
			EXPECT_NEAR(got, full, 0.01f * full);
			break;
		case Fading:
			EXPECT_GT(got, 0.02f * full);
			EXPECT_LT(got, 0.98f * full);
			break;
		case Dark:
			EXPECT_EQ(got, 0.f);
			break;
		}
	}
}

TEST_F(DeferredPbrLights, FloorBoxAndSphereUnderOneLightOfEachKindGolden)
{
	Place(Quad(6.f, false), GBufferMaterial(oCColor(0.7f, 0.7f, 0.7f, 1.f), 0.8f, 0.f), oCVec3(0.f, 0.f, 0.f));
	oCMeshBuffer& box = Mesh([](oSTriangleMesh& mesh) { mesh.BuildCenteredBox(oCVec3(1.4f, 1.4f, 1.4f), oCColor(1.f, 1.f, 1.f, 1.f), false); });
	Place(box, GBufferMaterial(oCColor(0.8f, 0.35f, 0.2f, 1.f), 0.6f, 0.f), oCVec3(-1.3f, 0.7f, -0.4f));
	oCMeshBuffer& sphere = Mesh([](oSTriangleMesh& mesh) {
		mesh.BuildSphere(oCVec3(0.f, 0.f, 0.f), 0.8f, 32, 24);
		mesh.GenerateNormals();
	});
	Place(sphere, GBufferMaterial(oCColor(0.9f, 0.8f, 0.3f, 1.f), 0.35f, 0.25f), oCVec3(1.2f, 0.8f, 0.3f));

	// A dim blue ambient, a warm directional from the upper left bounded to
	// a 4 m square box, a green omni by the box and a white spot down on the
	// sphere; all deferred only.
	oC3dAmbientLight& ambient = Light<oC3dAmbientLight>(oCVec3(0.f, 0.f, 0.f), oCColor(0.3f, 0.35f, 0.5f, 1.f));
	ambient.m_fDiffuseIntensity = 0.25f;
	oC3dDirectionalLight& sun = Light<oC3dDirectionalLight>(oCVec3(-2.f, 6.f, 1.f), oCColor(1.f, 0.9f, 0.7f, 1.f));
	sun.SetRotation(oCQuaternion::FromAtAndUp(Normalised(oCVec3(0.35f, -1.f, -0.2f)), oCVec3(0.f, 0.f, -1.f)));
	sun.m_bBounded = true;
	sun.SetExtent(oCVec2(4.f, 4.f));
	sun.m_fNear = 0.f;
	sun.m_fFar = 12.f;
	sun.m_fDiffuseIntensity = 1.5f;
	oC3dOmniLight& omni = Light<oC3dOmniLight>(oCVec3(-0.2f, 1.f, 1.2f), oCColor(0.3f, 1.f, 0.4f, 1.f));
	omni.m_fRange = 2.5f;
	oC3dSpotLight& spot = Light<oC3dSpotLight>(oCVec3(1.4f, 3.f, 0.5f), oCColor(1.f, 1.f, 1.f, 1.f));
	spot.SetRotation(oCQuaternion::FromAtAndUp(oCVec3(0.f, -1.f, 0.f), oCVec3(0.f, 0.f, -1.f)));
	spot.m_fRange = 8.f;
	spot.m_fDiffuseIntensity = 3.f;
	for (oC3dLightBase* light : std::initializer_list<oC3dLightBase*>{&ambient, &sun, &omni, &spot})
		light->m_eRenderPipeline = oSLightRenderPipeline::Deferred;

	m_oCamera.SetPosition(oCVec3(0.f, 3.5f, 6.f));
	m_oCamera.SetLookAt(oCVec3(0.f, 0.5f, 0.f));
	m_oCamera.SetHeightFovInDegree(50.f);
	m_oCamera.SetNear(0.5f);
	m_oCamera.SetFar(50.f);
	oCDeferredPbrLightsRenderLayer& layer = RenderDeferredFrame();
	for (unsigned type = 0; type < oCDeferredPbrLightsRenderLayer::c_uTypeCount; ++type)
		EXPECT_EQ(layer.GetLightList(type).GetLength(), 1u) << "light type " << type;
	std::vector<uint8_t> const rgba = LitImage();
	ASSERT_EQ(rgba.size(), size_t(c_uFrameWidth) * c_uFrameHeight * 4);
	EXPECT_TRUE(oTestMatchGoldenPngWithin(TARN_TEST_DATA "/DeferredLights.png", rgba, c_uFrameWidth, c_uFrameHeight, 2, 0.005));
}

// The layer clears only what its last frame wrote, or lets its first
// full-screen light replace the old contents: every frame of a sequence must
// equal the same frame drawn after ForgetLitArea (a whole clear), bit for bit.
TEST_F(DeferredPbrLights, ClearsWhatTheLastFrameLitAndKeepsNoLightOfIt)
{
	Place(Quad(10.f, false), GBufferMaterial(oCColor(0.75f, 0.625f, 0.5f, 1.f), 0.5f, 0.f), oCVec3(0.f, 0.f, 0.f));
	oC3dOmniLight& left = Light<oC3dOmniLight>(oCVec3(-2.f, 0.5f, 0.f), oCColor(1.f, 0.875f, 0.75f, 1.f));
	oC3dOmniLight& right = Light<oC3dOmniLight>(oCVec3(2.f, 0.5f, 0.f), oCColor(0.75f, 1.f, 0.875f, 1.f));
	oC3dAmbientLight& ambient = Light<oC3dAmbientLight>(oCVec3(0.f, 0.f, 0.f), oCColor(0.25f, 0.25f, 0.5f, 1.f));
	oC3dDirectionalLight& sun = Light<oC3dDirectionalLight>(oCVec3(0.f, 5.f, 0.f), oCColor(1.f, 1.f, 1.f, 1.f));
	sun.SetRotation(oCQuaternion::FromAtAndUp(Normalised(oCVec3(0.3f, -1.f, -0.2f)), oCVec3(0.f, 0.f, -1.f)));
	oC3dLightBase* const lights[4] = {&left, &right, &ambient, &sun};
	for (oC3dLightBase* light : lights)
	{
		light->m_eRenderPipeline = oSLightRenderPipeline::Deferred;
		light->m_fRange = 1.5f;
	}
	m_oCamera.SetPosition(oCVec3(0.f, 5.f, 4.f));
	m_oCamera.SetLookAt(oCVec3(0.f, 0.f, 0.f));
	m_oCamera.SetHeightFovInDegree(60.f);
	m_oCamera.SetNear(0.5f);
	m_oCamera.SetFar(50.f);

	enum : unsigned
	{
		L = 1,
		R = 2,
		A = 4,
		D = 8
	};
	struct
	{
		unsigned m_uLights;
		char const* m_szWhy;
	} const frames[] = {
		{L, "the first frame: the whole target is cleared"},
		{R, "the left volume's rectangle is cleared, the right one drawn"},
		{L | R, "both volumes over the right one's rectangle"},
		{A, "the ambient light replaces everything"},
		{R, "after a full-screen frame the whole target is cleared"},
		{0, "no light: the last rectangle is cleared"},
		{0, "no light twice: nothing is left to clear"},
		{D | L, "the directional light replaces, the volume adds"},
		{A | D | R, "two full-screen lights: the first replaces, the second adds"},
		{L, "a volume again"},
	};
	for (auto const& f : frames)
	{
		SCOPED_TRACE(f.m_szWhy);
		for (unsigned i = 0; i < 4; ++i)
			lights[i]->m_fDiffuseIntensity = (f.m_uLights >> i) & 1 ? 1.f : 0.f;
		oCDeferredPbrLightsRenderLayer& layer = RenderDeferredFrame();
		std::vector<float> const diffuse = ReadLight(0), specular = ReadLight(1);
		ASSERT_EQ(diffuse.size(), size_t(c_uFrameWidth) * c_uFrameHeight * 4);
		oCIntRect const lit = layer.GetLitRect();
		layer.ForgetLitArea();
		RenderDeferredFrame();
		EXPECT_TRUE(ReadLight(0) == diffuse) << "diffuse";
		EXPECT_TRUE(ReadLight(1) == specular) << "specular";
		// Every pixel the lights reach lies in the rectangle the layer keeps.
		size_t outside = 0;
		for (unsigned y = 0; y < c_uFrameHeight; ++y)
			for (unsigned x = 0; x < c_uFrameWidth; ++x)
			{
				bool const in = int(x) >= lit.m_i2TopLeft.m_iX && int(x) < lit.GetRight() && int(y) >= lit.m_i2TopLeft.m_iY &&
								int(y) < lit.GetBottom();
				size_t const i = (size_t(y) * c_uFrameWidth + x) * 4;
				outside += !in && (diffuse[i] != 0.f || diffuse[i + 3] != 0.f || specular[i + 3] != 0.f);
			}
		EXPECT_EQ(outside, 0u);
	}
}

// A volume, and the quad of a sphere the near plane reaches, are drawn within
// the scissor of the sphere's screen rectangle: that must never cut the
// light. Every floor point well within the omni light's reach is lit, and
// the light's rectangle is small when the volume is.
TEST_F(DeferredPbrLights, OmniVolumeScissorKeepsEveryLitPixel)
{
	Place(Quad(20.f, false), GBufferMaterial(oCColor(0.75f, 0.625f, 0.5f, 1.f), 0.5f, 0.f), oCVec3(0.f, 0.f, 0.f));
	oCVec3 const at(0.5f, 0.5f, -0.5f);
	constexpr float c_fRadius = 2.f;
	oC3dOmniLight& omni = Light<oC3dOmniLight>(at, oCColor(1.f, 1.f, 1.f, 1.f));
	omni.m_fRange = c_fRadius;
	omni.m_eRenderPipeline = oSLightRenderPipeline::Deferred;
	struct
	{
		oCVec3 m_v3Eye;
		float m_fNear;
		float m_fMaxLitShare;
		char const* m_szWhy;
	} const cameras[] = {
		{oCVec3(0.f, 12.f, 2.f), 0.5f, 0.25f, "from high above: a small rectangle"},
		{oCVec3(-7.f, 2.f, 5.f), 0.5f, 0.5f, "low from the side"},
		{oCVec3(0.f, 3.2f, 2.2f), 0.5f, 1.f, "close: the volume fills most of the view"},
		{oCVec3(1.5f, 2.4f, 1.2f), 0.5f, 1.f, "closer: the view's bottom and right edges cut the volume and the lit floor"},
		{oCVec3(0.f, 2.6f, 1.6f), 1.f, 1.f, "the sphere reaches the near plane: its quad, within the sphere's rectangle"},
	};
	for (auto const& c : cameras)
	{
		SCOPED_TRACE(c.m_szWhy);
		m_oCamera.SetPosition(c.m_v3Eye);
		m_oCamera.SetLookAt(oCVec3(0.f, 0.f, 0.f));
		m_oCamera.SetHeightFovInDegree(60.f);
		m_oCamera.SetNear(c.m_fNear);
		m_oCamera.SetFar(50.f);
		oCDeferredPbrLightsRenderLayer& layer = RenderDeferredFrame();
		std::vector<float> const diffuse = ReadLight(0);
		ASSERT_EQ(diffuse.size(), size_t(c_uFrameWidth) * c_uFrameHeight * 4);
		oCIntRect const lit = layer.GetLitRect();
		EXPECT_LE(double(lit.m_i2Size.m_iX) * lit.m_i2Size.m_iY, c.m_fMaxLitShare * c_uFrameWidth * c_uFrameHeight);
		size_t unlit = 0, reached = 0;
		for (unsigned y = 0; y < c_uFrameHeight; y += 2)
			for (unsigned x = 0; x < c_uFrameWidth; x += 2)
			{
				oCVec3 const offset = FloorUnder(x, y) - at;
				// The volume's mesh lies inside the true sphere: its 16 x 12
				// faces are at least 0.97 of the radius from the centre.
				if (offset.Dot(offset) > 0.9f * c_fRadius * c_fRadius)
					continue;
				++reached;
				unlit += !(diffuse[(size_t(y) * c_uFrameWidth + x) * 4] > 0.f);
			}
		EXPECT_GT(reached, 100u);
		EXPECT_EQ(unlit, 0u);
	}
}
