// The two kinds of lens-flare element: where the advanced quad and the halo
// land for a table of cameras and lights (expected values worked out here
// from the camera's matrix), what hides them, the depth test they share,
// and their saved forms, typed for the older versions.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Basis/oCamera.h"
#include "Recording3dRenderModule.h"
#include "Render/Module/oRenderSettings.h"
#include "Render/Pipeline/oRenderTarget.h"
#include "Render/Scene/oLensFlareElements.h"
#include "Spatial/oTriangleMesh.h"
#include "Support/TestGraphicLibraries.h"
#include "Support/TestSerialization.h"

namespace
{
	// Depth reads answer the depth the test sets and keep the pixel asked.
	class oCDepthModule : public oCRecording3dRenderModule
	{
	public:
		// The target passed in is ignored: every read gives the same depth, and the count tells
		// whether a read took place at all.
		void ReadRenderTargetDepth(oCRenderTarget&, oCUInt2 const& pixel, float& z) override
		{
			++m_uReads;
			m_u2Pixel = pixel;
			z = m_fDepth;
		}
		float m_fDepth = 1.f; // the far plane: nothing in front
		unsigned m_uReads = 0;
		oCUInt2 m_u2Pixel;
	};

	// The camera looks from (0, 0, -10) at the origin.
	struct oSView
	{
		oSView(unsigned w, unsigned h) : m_u2Size(w, h), m_fAspect(float(w) / float(h))
		{
			m_oCamera.SetPosition(oCVec3(0.f, 0.f, -10.f));
			m_oCamera.SetTarget(oCVec3(0.f, 0.f, 0.f));
			// Has to follow the two calls above, as the matrix is built from the camera's position
			// and target at this moment.
			m_oCamera.ComputeViewProjectionMatrix(m_u2Size, m_m4ViewProjection, false, false);
		}
		// Where a point lands on screen, and its depth.
		oCVec3 Ndc(oCVec3 const& p) const
		{
			float c[4] = {};
			float const in[4] = {p.m_fX, p.m_fY, p.m_fZ, 1.f};
			// The point is a row vector multiplied from the left, so the matrix holds its
			// translation in the last row, m_af[3].
			for (int j = 0; j < 4; ++j)
				for (int i = 0; i < 4; ++i)
					c[j] += in[i] * m_m4ViewProjection.m_af[i][j];
			// Meant for points in front of the camera, where c[3] is positive. For a point in the
			// camera's own plane it would be 0.
			return oCVec3(c[0] / c[3], c[1] / c[3], c[2] / c[3]);
		}
		oCUInt2 m_u2Size;
		float m_fAspect;
		oCCamera m_oCamera;
		oCMatrix4 m_m4ViewProjection;
	};

	// The default direction runs from the origin towards the camera at z = -10, so a light given
	// only a position faces the viewer.
	oSLensFlareEmissionParam Emission(oCVec3 const& position, oCVec3 const& direction = oCVec3(0.f, 0.f, -1.f), float intensity = 1.f)
	{
		oSLensFlareEmissionParam e;
		e.m_v3Position = position;
		e.m_v3Direction = direction;
		e.m_fIntensity = intensity;
		return e;
	}

	// The four corners of the quad starting at vertex first, without rotation.
	void ExpectQuad(oSTriangleMesh const& mesh, unsigned first, oCVec2 const& c, oCVec2 const& h, char const* why)
	{
		// A failed ASSERT leaves only this helper, not the calling test, but it keeps the loop
		// below from reading past the last vertex.
		ASSERT_GE(mesh.GetNbVertices(), first + 4) << why;
		// h holds half extents. The corners start at the lower left and go round
		// counter-clockwise, and the texture checks rely on the same order: vertex 0 is lower
		// left, vertex 2 upper right.
		oCVec2 const corners[4] = {{-h.m_fX, -h.m_fY}, {h.m_fX, -h.m_fY}, {h.m_fX, h.m_fY}, {-h.m_fX, h.m_fY}};
		for (unsigned i = 0; i < 4; ++i)
		{
			oCVec3 const& p = mesh.m_aVertices[first + i].m_v3Position;
			EXPECT_NEAR(p.m_fX, c.m_fX + corners[i].m_fX, 1e-5f) << why << ", corner " << i;
			EXPECT_NEAR(p.m_fY, c.m_fY + corners[i].m_fY, 1e-5f) << why << ", corner " << i;
		}
	}

	class LensFlareElements : public oCGraphicResourceTest
	{
	protected:
		void TearDown() override
		{
			// PointOcclusion switches the depth occlusion setting, which is shared by the program,
			// so it is put back after each test.
			oCRenderSettings::Grab() = m_oSettings;
			oCGraphicResourceTest::TearDown();
			oFlushGraphicLibraries();
		}
		oCRenderSettings m_oSettings = oCRenderSettings::Get();
	};
} // namespace

// Placement along the centre-to-light line, rotated by the offset, sized by
// the view's aspect and the texture clamp.
TEST_F(LensFlareElements, AdvancedQuadPlacement)
{
	struct oSCase
	{
		char const* m_szWhy;
		unsigned m_uW, m_uH;
		oCVec3 m_v3Light;
		float m_fDispersal, m_fRotationOffset, m_fRatio;
		oCVec2 m_v2Clamp;
	};
	// A quarter of a full turn, pi / 2 in radians. It takes (x, y) to (-y, x), so with a dispersal
	// of 0.4 the quad's centre is expected at (-0.4 y, 0.4 x).
	float const quarter = 3.1415927f / 2.f;
	oSCase const cases[] = {
		{"on the light at the centre", 1280, 720, oCVec3(0.f, 0.f, 0.f), 1.f, 0.f, 1.f, oCVec2(1.f, 1.f)},
		{"on a light off the centre", 1280, 720, oCVec3(2.f, 1.f, 0.f), 1.f, 0.f, 1.f, oCVec2(1.f, 1.f)},
		{"dispersal 0: the centre", 1280, 720, oCVec3(2.f, 1.f, 0.f), 0.f, 0.f, 1.f, oCVec2(1.f, 1.f)},
		{"dispersal -1: mirrored", 1280, 720, oCVec3(2.f, 1.f, 0.f), -1.f, 0.f, 1.f, oCVec2(1.f, 1.f)},
		{"dispersal 0.4, a quarter turn about the centre", 1280, 720, oCVec3(2.f, 1.f, 0.f), 0.4f, quarter, 1.f, oCVec2(1.f, 1.f)},
		{"ratio 2 at 4:3", 640, 480, oCVec3(-1.f, 0.5f, 0.f), 1.f, 0.f, 2.f, oCVec2(1.f, 1.f)},
		{"a clamped texture shrinks the quad", 640, 480, oCVec3(-1.f, 0.5f, 0.f), 1.f, 0.f, 1.f, oCVec2(0.5f, 0.25f)},
	};
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(c.m_szWhy);
		oSView const view(c.m_uW, c.m_uH);
		oCAdvancedLensRenderQuadParam param;
		param.m_fDispersal = c.m_fDispersal;
		param.m_fRotationOffset = c.m_fRotationOffset;
		param.m_fWidthHeightRatio = c.m_fRatio;
		param.m_v2TextureClamp = c.m_v2Clamp;
		param.m_cColor = oCColor(1.f, 0.5f, 0.25f, 0.8f);
		oSTriangleMesh mesh;
		// The intensity of 0.5 is there to show in both the size and the alpha. The flag is false,
		// so an empty depth target is not needed and none is passed.
		param.BuildMesh(mesh, view.m_m4ViewProjection, view.m_oCamera, view.m_fAspect, Emission(c.m_v3Light, oCVec3(0.f, 0.f, -1.f), 0.5f), false);
		ASSERT_EQ(mesh.GetNbTriangles(), 2u);
		oCVec3 const p = view.Ndc(c.m_v3Light);
		float const co = std::cos(c.m_fRotationOffset), si = std::sin(c.m_fRotationOffset);
		// The projected light is turned about the screen centre first and then scaled by the
		// dispersal: 1 stays on the light, 0 falls on the centre, -1 lands on the opposite side.
		oCVec2 const centre = oCVec2(p.m_fX * co - p.m_fY * si, p.m_fX * si + p.m_fY * co) * c.m_fDispersal;
		// Intensity 0.5 on flat curves: half the height, half the alpha.
		float const h = 0.5f * 0.2f, w = c.m_fRatio * h / view.m_fAspect;
		// At 1280 x 720 with ratio 1, h is 0.1 and w is 0.1 / 1.7778 = 0.05625, which is 36 pixels
		// each way. The clamp then scales each half extent: at 640 x 480 a clamp of (0.5, 0.25)
		// turns (0.075, 0.1) into (0.0375, 0.025).
		ExpectQuad(mesh, 0, centre, oCVec2(w * c.m_v2Clamp.m_fX, h * c.m_v2Clamp.m_fY), c.m_szWhy);
		// The clamp keeps a window about the middle of the texture: 0.5 gives u from 0.25 to 0.75,
		// and 0.25 gives v from 0.375 to 0.625. The quad shrinks by the same factors, so the image
		// is cropped and not squeezed. v runs against y, so the lower corner has the larger v.
		EXPECT_NEAR(mesh.m_aVertices[0].m_v2TexCoord.m_fX, 0.5f - c.m_v2Clamp.m_fX / 2.f, 1e-6f);
		EXPECT_NEAR(mesh.m_aVertices[0].m_v2TexCoord.m_fY, 0.5f + c.m_v2Clamp.m_fY / 2.f, 1e-6f);
		EXPECT_NEAR(mesh.m_aVertices[2].m_v2TexCoord.m_fX, 0.5f + c.m_v2Clamp.m_fX / 2.f, 1e-6f);
		EXPECT_NEAR(mesh.m_aVertices[2].m_v2TexCoord.m_fY, 0.5f - c.m_v2Clamp.m_fY / 2.f, 1e-6f);
		// Only the alpha takes the intensity, 0.8 * 0.5 = 0.4. Red, green and blue come through as
		// set.
		EXPECT_TRUE(mesh.m_aVertices[3].m_oColor == oCColor(1.f, 0.5f, 0.25f, 0.4f));
		// Only an unclamped quad of ratio 1 is meant to be square, so the other rows are left out.
		if (c.m_fRatio == 1.f && c.m_v2Clamp.m_fX == 1.f)
		{
			oCVec3 const& a = mesh.m_aVertices[0].m_v3Position;
			oCVec3 const& b = mesh.m_aVertices[2].m_v3Position;
			// Screen coordinates span 2 across the view, so both products are twice the pixel size
			// and the factor cancels: 0.1125 * 1280 and 0.2 * 720 are both 144.
			EXPECT_NEAR((b.m_fX - a.m_fX) * float(c.m_uW), (b.m_fY - a.m_fY) * float(c.m_uH), 1e-3f) << "square in pixels";
		}
	}
}

// What the advanced element leaves out.
TEST_F(LensFlareElements, AdvancedQuadRejections)
{
	oSView const view(1280, 720);
	struct oSCase
	{
		char const* m_szWhy;
		oCVec3 m_v3Light, m_v3Direction;
		float m_fIntensity, m_fEmissionMax, m_fIncidenceMax, m_fRotation, m_fDispersal;
		oCColor m_cColor;
		unsigned m_uTriangles;
	};
	float const pi = 3.1415927f;
	oCColor const white(1.f, 1.f, 1.f, 1.f);
	// 0.2 high at the centre, so x = 1.1 + w is just off screen; a corner of
	// the eighth-turned quad would reach back in.
	float const w = 0.2f / (1280.f / 720.f);
	oSView const probe(1280, 720);
	// The half width w is 0.1125, so the centre goes to 1.1225 and the quad's left edge to 1.01,
	// just past the screen's edge at 1.
	float const right = 1.f + w + 0.01f;
	// The light whose projection is right at y 0: x scaled along the depth of the origin.
	oCVec3 const offRight(right / probe.Ndc(oCVec3(1.f, 0.f, 0.f)).m_fX, 0.f, 0.f);
	// The eighth-turned row has a corner at about 1.1225 - 0.159 = 0.963, inside the screen, and
	// still expects nothing: the screen test goes by the size before rotation. In the row with
	// both maxima 0 the angle is 0 as well, and 0 / 0 would spoil the intensity; the quad has to
	// appear. The last row is there because a value that is not a number fails every comparison,
	// including one that asks whether the quad is outside.
	oSCase const cases[] = {
		{"a light behind the camera", oCVec3(0.f, 0.f, -20.f), oCVec3(0.f, 0.f, 1.f), 1.f, pi, pi, 0.f, 1.f, white, 0},
		{"behind, within every angle maximum: its depth", oCVec3(0.f, 0.f, -20.f), oCVec3(0.f, 0.f, 1.f), 1.f, pi, pi, 0.f, 1.f, white, 0},
		{"beyond the incidence maximum", oCVec3(0.f, 0.f, -20.f), oCVec3(0.f, 0.f, 1.f), 1.f, pi, 1.f, 0.f, 1.f, white, 0},
		{"pointing away, emission maximum a quarter turn", oCVec3(0.f, 0.f, 0.f), oCVec3(0.f, 0.f, 1.f), 1.f, pi / 2, pi, 0.f, 1.f, white, 0},
		{"an emission maximum of 0 divides nothing", oCVec3(0.f, 0.f, 0.f), oCVec3(0.f, 0.f, -1.f), 1.f, 0.f, 0.f, 0.f, 1.f, white, 2},
		{"the camera on the light", oCVec3(0.f, 0.f, -10.f), oCVec3(0.f, 0.f, -1.f), 1.f, pi, pi, 0.f, 1.f, white, 0},
		{"alpha 0", oCVec3(0.f, 0.f, 0.f), oCVec3(0.f, 0.f, -1.f), 1.f, pi, pi, 0.f, 1.f, oCColor(1.f, 1.f, 1.f, 0.f), 0},
		{"black", oCVec3(0.f, 0.f, 0.f), oCVec3(0.f, 0.f, -1.f), 1.f, pi, pi, 0.f, 1.f, oCColor(0.f, 0.f, 0.f, 1.f), 0},
		{"just off screen", offRight, oCVec3(0.f, 0.f, -1.f), 1.f, pi, pi, 0.f, 1.f, white, 0},
		{"just off screen, rotated an eighth", offRight, oCVec3(0.f, 0.f, -1.f), 1.f, pi, pi, pi / 4, 1.f, white, 0},
		{"not a number", oCVec3(0.f, 0.f, 0.f), oCVec3(0.f, 0.f, -1.f), 1.f, pi, pi, 0.f, std::nanf(""), white, 0},
	};
	for (oSCase const& c : cases)
	{
		oCAdvancedLensRenderQuadParam param;
		param.m_fEmissionAngleMax = c.m_fEmissionMax;
		param.m_fIncidenceAngleMax = c.m_fIncidenceMax;
		param.m_fImageRotation = c.m_fRotation;
		param.m_fDispersal = c.m_fDispersal;
		param.m_cColor = c.m_cColor;
		oSTriangleMesh mesh;
		// The mesh starts empty for each case, so the triangle count is this element's alone.
		param.BuildMesh(mesh, view.m_m4ViewProjection, view.m_oCamera, view.m_fAspect, Emission(c.m_v3Light, c.m_v3Direction, c.m_fIntensity), false);
		EXPECT_EQ(mesh.GetNbTriangles(), c.m_uTriangles) << c.m_szWhy;
	}
}

// The halo sits on the light, its radius the world size seen from the eye.
TEST_F(LensFlareElements, HaloQuad)
{
	oCTResourcePtr<oCMaterial> material = oCMaterial::Request(c_rrDynamicResourceRef, oCRscRequest(0));
	struct oSCase
	{
		char const* m_szWhy;
		unsigned m_uW, m_uH;
		float m_fIntensity;
		oCVec3 m_v3Direction;
		bool m_bLinearIntensity, m_bInverseAngle;
		float m_fRatio;
		// Multiplies the size of 0.5 to give the expected world radius; it stands for the product
		// of the intensity and angle curves in that row.
		float m_fRadiusFactor; // of the size, 0: nothing drawn
	};
	oCVec3 const atCamera(0.f, 0.f, -1.f), away(0.f, 0.f, 1.f);
	// The inverse angle curve runs from 1 when the light points away to 0 when it faces the
	// camera, so the fourth row has a radius of 0 and must draw nothing.
	oSCase const cases[] = {
		{"full intensity, flat curves", 1280, 720, 1.f, atCamera, false, false, 1.f, 1.f},
		{"intensity 0.5 on a linear curve: half the radius", 1280, 720, 0.5f, atCamera, true, false, 1.f, 0.5f},
		{"pointing away: the angle curve at 0", 640, 480, 1.f, away, false, true, 1.f, 1.f},
		{"pointing at the camera: the angle curve at 1", 640, 480, 1.f, atCamera, false, true, 1.f, 0.f},
		{"ratio 2: twice as tall", 640, 480, 1.f, atCamera, false, false, 2.f, 1.f},
	};
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(c.m_szWhy);
		oSView const view(c.m_uW, c.m_uH);
		oCLensFlareSettingsGroup group;
		oCHaloLensFlareSettings* halo = oNew<oCHaloLensFlareSettings>();
		// Sets the resource directly, so nothing is loaded from a file. It has to happen before
		// the pool is synchronized, since the runtime made there takes its material from the
		// settings.
		halo->m_rMaterial.m_pResource = material;
		halo->SetSize(0.5f);
		halo->SetColor(oCColor(0.5f, 1.f, 1.f, 0.8f));
		halo->m_fAspectRatio = c.m_fRatio;
		// Added to the emitter's position (0, 1, 0), this puts the halo at (1, 1, 0), the world
		// point projected below.
		halo->m_v3WorldOffset = oCVec3(1.f, 0.f, 0.f);
		if (c.m_bLinearIntensity)
			halo->m_oIntensityToRadius.Linear();
		if (c.m_bInverseAngle)
			halo->m_oAngleToRadius.LinearInv();
		group.AddSetting(*halo);
		oCLensFlareRuntimePool pool;
		ASSERT_TRUE(group.SynchronizeRuntimePool(pool));
		struct oSOwner
		{
			oSLensFlareEmissionParam m_oEmission;
			void Emit(oSLensFlareEmissionParam& p) const { p = m_oEmission; }
		} owner{Emission(oCVec3(0.f, 1.f, 0.f), c.m_v3Direction, c.m_fIntensity)};
		// A halo's BuildMesh takes no emission, so it has to get position, direction and intensity
		// from the owner through the pool's call. owner must therefore live until the mesh is
		// built.
		pool.m_oEmissionCall = oCTCall1<oSLensFlareEmissionParam&>(&owner, &oSOwner::Emit);
		// The cast holds because the halo is the group's only setting, so the pool's first runtime
		// is its own.
		auto* runtime = static_cast<oCHaloLensFlareRuntime*>(pool.GetRuntimes()[0]);
		EXPECT_EQ(runtime->GetMaterial(), material.Get()) << "the quad takes the loaded material";

		oSTriangleMesh mesh;
		runtime->BuildMesh(mesh, view.m_m4ViewProjection, view.m_oCamera, view.m_fAspect, oCTResourcePtr<oCRenderTarget>(), false);
		if (c.m_fRadiusFactor == 0.f)
		{
			EXPECT_EQ(mesh.GetNbTriangles(), 0u);
			// The early exit has to empty the pool as well, as the end of the loop body does for
			// the other rows.
			pool.Clear();
			continue;
		}
		ASSERT_EQ(mesh.GetNbTriangles(), 2u);
		oCVec3 const world(1.f, 1.f, 0.f);
		float const radius = 0.5f * c.m_fRadiusFactor;
		oCVec3 const centre = view.Ndc(world);
		// A step along the camera's left is at right angles to the view, so both points have the
		// same depth and their distance on screen is the radius alone.
		oCVec3 const edge = view.Ndc(world + view.m_oCamera.GetLeftDir() * radius);
		float const r = std::sqrt((centre - edge).Dot(centre - edge));
		// Here the width is given and the height follows, unlike the advanced quad. The aspect
		// makes up for the view being wider than tall and the ratio then stretches the height: at
		// 640 x 480 with ratio 2, the half height is 1.3333 * 2 * r.
		ExpectQuad(mesh, 0, oCVec2(centre.m_fX, centre.m_fY), oCVec2(r, view.m_fAspect * r * c.m_fRatio), c.m_szWhy);
		// In the second row the intensity counts twice: the radius drops to 0.25 through the
		// curve, and the alpha to 0.4 directly.
		EXPECT_NEAR(mesh.m_aVertices[0].m_oColor.m_fA, 0.8f * c.m_fIntensity, 1e-6f) << "the alpha by the intensity";
		oCVec3 const& a = mesh.m_aVertices[0].m_v3Position;
		oCVec3 const& b = mesh.m_aVertices[2].m_v3Position;
		EXPECT_NEAR((b.m_fY - a.m_fY) * float(c.m_uH), c.m_fRatio * (b.m_fX - a.m_fX) * float(c.m_uW), 1e-2f) << "height = ratio x width in pixels";
		pool.Clear();
	}
	// Without its material the halo adds nothing.
	oCHaloLensFlareSettings bare;
	// This runtime is in no pool, so it has no owner to ask and the test has to destroy it itself.
	oIRsRuntime* runtime = bare.CreateRuntimeInstance();
	ASSERT_NE(runtime, nullptr);
	oSView const view(640, 480);
	oSTriangleMesh mesh;
	static_cast<oCHaloLensFlareRuntime*>(runtime)->BuildMesh(mesh, view.m_m4ViewProjection, view.m_oCamera, view.m_fAspect,
		oCTResourcePtr<oCRenderTarget>(), false);
	EXPECT_EQ(mesh.GetNbTriangles(), 0u);
	oIRsRuntime::Destroy(runtime);
}

// The advanced quads of a group, in its order; halos are skipped.
TEST_F(LensFlareElements, IterateQuadParams)
{
	oCLensFlareSettingsGroup group;
	float const dispersals[] = {1.f, 0.4f, -0.6f};
	for (float d : dispersals)
	{
		auto* advanced = oNew<oCAdvancedLensFlareSettings>();
		advanced->m_oParam.m_fDispersal = d;
		group.AddSetting(*advanced);
		// The halo goes in right after the first advanced element, so an iteration that stopped at
		// a foreign element, or counted it, would show in the list.
		if (d == 1.f)
			group.AddSetting(*oNew<oCHaloLensFlareSettings>());
	}
	struct oSVisitor
	{
		std::vector<float> m_afSeen;
		void Visit(oCAdvancedLensRenderQuadParam& p) { m_afSeen.push_back(p.m_fDispersal); }
	} visitor;
	group.IterateQuadParams(oCTCall1<oCAdvancedLensRenderQuadParam&, void>(&visitor, &oSVisitor::Visit));
	// Exact comparison is fine for these floats, as they are passed on and never computed with.
	EXPECT_EQ(visitor.m_afSeen, (std::vector<float>{1.f, 0.4f, -0.6f}));
}

// The depth test of one point: projected with w for the target's size,
// read only inside the target.
TEST_F(LensFlareElements, PointOcclusion)
{
	oCDepthModule module;
	oSView const view(320, 240);
	oCTResourcePtr<oCRenderTarget> target = oCRenderTarget::Request(c_rrDynamicResourceRef, oCRscRequest(1));
	// The target needs a real size, because the test for a point being inside goes by it. It
	// matches the view's 320 x 240.
	target->Create(oCUInt2(320, 240));
	target->CreateColor(oSTexturePixelFormat::RGBA8, 0, nullptr);
	oCAdvancedLensFlareSettings settings;
	oIRsRuntime* made = settings.CreateRuntimeInstance();
	ASSERT_NE(made, nullptr);
	auto& runtime = *static_cast<oCAdvancedLensFlareRuntime*>(made);
	// The depth-buffer value whose distance along the view axis is d.
	float const n = view.m_oCamera.GetNear(), f = view.m_oCamera.GetFar();
	// The inverse of a perspective depth, mapped to [0, 1]. At d = n the fraction is (n + f - 2f)
	// / (f - n) = -1 and the result 0; at d = f it is 1 and the result 1.
	auto depthAt = [&](float d) { return 0.5f * ((n + f - 2.f * n * f / d) / (f - n) + 1.f); };
	struct oSCase
	{
		char const* m_szWhy;
		oCVec3 m_v3Point;
		float m_fWallDistance; // 0: the far plane
		bool m_bOccluded;
		unsigned m_uReads;
	};
	// The origin is 10 units from the camera, so a wall at 5 is in front of it and one at 15
	// behind. The second row has a wall that would hide the point if the depth were read, so its
	// result shows that the read is skipped.
	oSCase const cases[] = {
		{"behind the camera: hidden, nothing read", oCVec3(0.f, 0.f, -20.f), 0.f, true, 0},
		{"outside the target: not hidden, nothing read", oCVec3(100.f, 0.f, 0.f), 5.f, false, 0},
		{"a wall in front", oCVec3(0.f, 0.f, 0.f), 5.f, true, 1},
		{"nothing in front", oCVec3(0.f, 0.f, 0.f), 0.f, false, 1},
		{"a wall behind it", oCVec3(0.f, 0.f, 0.f), 15.f, false, 1},
	};
	for (oSCase const& c : cases)
	{
		// Counted per row, to tell a point that was judged without a read from one whose depth was
		// compared.
		module.m_uReads = 0;
		module.m_fDepth = c.m_fWallDistance > 0.f ? depthAt(c.m_fWallDistance) : 1.f;
		EXPECT_EQ(runtime._IsPointOccluded(c.m_v3Point, view.m_m4ViewProjection, view.m_oCamera, target), c.m_bOccluded) << c.m_szWhy;
		EXPECT_EQ(module.m_uReads, c.m_uReads) << c.m_szWhy;
	}
	// The pixel is the one from the last row's read: the origin projects to the middle of the
	// target, half of 320 and half of 240.
	EXPECT_EQ(module.m_u2Pixel, oCUInt2(160, 120)) << "the centre pixel";
	module.m_fDepth = std::nanf("");
	// A comparison with such a depth is false whichever way round it is written, so this fixes the
	// outcome as hidden. A point outside the target goes the other way and counts as seen.
	EXPECT_TRUE(runtime._IsPointOccluded(oCVec3(0.f, 0.f, 0.f), view.m_m4ViewProjection, view.m_oCamera, target)) << "an unreadable depth hides";

	// An occluded advanced element takes back exactly what it added, only
	// with the flag and the setting on; a halo adds nothing.
	oCHaloLensFlareSettings halo;
	halo.m_rMaterial.m_pResource = oCMaterial::Request(c_rrDynamicResourceRef, oCRscRequest(0));
	// Neither this runtime nor the advanced one is in a pool. The rows that expect 4 show that
	// both still build a quad without an owner's call.
	oIRsRuntime* haloMade = halo.CreateRuntimeInstance();
	ASSERT_NE(haloMade, nullptr);
	auto& haloRuntime = *static_cast<oCHaloLensFlareRuntime*>(haloMade);
	struct oSRow
	{
		char const* m_szWhy;
		bool m_bSetting, m_bFlag;
		float m_fWall;
		unsigned m_uAdded;
	};
	// m_uAdded counts vertices, four to a quad. Only the first row has the wall, the setting and
	// the flag together; each of the others lacks one of them and has to draw.
	oSRow const rows[] = {
		{"hidden", true, true, 5.f, 0},
		{"seen", true, true, 0.f, 4},
		{"hidden, the setting off", false, true, 5.f, 4},
		{"hidden, the group's flag off", true, false, 5.f, 4},
	};
	for (oSRow const& r : rows)
	{
		SCOPED_TRACE(r.m_szWhy);
		oCRenderSettings::Grab().m_bLensFlareDepthOcclusion = r.m_bSetting;
		module.m_fDepth = r.m_fWall > 0.f ? depthAt(r.m_fWall) : 1.f;
		oSTriangleMesh mesh;
		// The mesh must not start out empty, or an element that cleared it all instead of taking
		// back its own part would pass unnoticed.
		mesh.Add2dQuadXY(oCVec2(0.5f, 0.5f), oCVec2(0.1f, 0.1f), 0.f); // an earlier element's
		// Copies, not references, since adding and removing vertices may move or overwrite the
		// array.
		oCVec3 const before[4] = {mesh.m_aVertices[0].m_v3Position, mesh.m_aVertices[1].m_v3Position, mesh.m_aVertices[2].m_v3Position,
			mesh.m_aVertices[3].m_v3Position};
		runtime.BuildMesh(mesh, view.m_m4ViewProjection, view.m_oCamera, view.m_fAspect, target, r.m_bFlag);
		ASSERT_EQ(mesh.GetNbVertices(), 4u + r.m_uAdded);
		// A quad has four vertices and two triangles, so the triangles grow by half the vertex
		// count: 4 added vertices make 2 + 2 = 4.
		EXPECT_EQ(mesh.GetNbTriangles(), 2u + r.m_uAdded / 2);
		for (unsigned i = 0; i < 4; ++i)
			EXPECT_TRUE(mesh.m_aVertices[i].m_v3Position == before[i]) << "the earlier quad stays";
		oSTriangleMesh halos;
		haloRuntime.BuildMesh(halos, view.m_m4ViewProjection, view.m_oCamera, view.m_fAspect, target, r.m_bFlag);
		// The halo starts from an empty mesh, so its vertex count is the expected number without
		// the earlier quad's four.
		EXPECT_EQ(halos.GetNbVertices(), r.m_uAdded);
	}
	oIRsRuntime::Destroy(made);
	oIRsRuntime::Destroy(haloMade);
}

// An element whose material or texture did not load (the library's stand-in
// came back) says so once and adds nothing; with both loaded it draws.
TEST_F(LensFlareElements, StandInsDrawNothing)
{
	oCRecording3dRenderModule module;
	oSView const view(320, 240);
	oCTResourcePtr<oCMaterial> loaded = oCMaterial::Request(c_rrDynamicResourceRef, oCRscRequest(0));
	oCTResourcePtr<oCTexture> texture = oCTexture::Request(c_rrDynamicResourceRef, oCRscRequest(0));
	oCTResourcePtr<oCMaterial> missing =
		oCMaterial::Request(oCResourceRef(oCTStrLiteral<char>("nowhere"), oCTStrLiteral<char>("Lens9.mat.ot")), oCRscRequest::DefaultMaterial);
	oCTResourcePtr<oCTexture> missingTexture =
		oCTexture::Request(oCResourceRef(oCTStrLiteral<char>("nowhere"), oCTStrLiteral<char>("Ghost.png")), oCRscRequest(0));
	ASSERT_TRUE(missing->IsDefaultLoaded());
	ASSERT_TRUE(missingTexture->IsDefaultLoaded());
	struct oSCase
	{
		char const* m_szWhy;
		oCMaterial* m_pMaterial;
		oCTexture* m_pTexture;
		char const* m_szError; // null: no report
		unsigned m_uVertices;
	};
	// A texture that was never set is no error and the element draws without it. Only one that was
	// asked for and did not load stops the element.
	oSCase const cases[] = {
		{"both loaded", loaded.Get(), texture.Get(), nullptr, 4},
		{"no texture", loaded.Get(), nullptr, nullptr, 4},
		{"the material missing", missing.Get(), texture.Get(), "material did not load", 0},
		{"the texture missing", loaded.Get(), missingTexture.Get(), "texture did not load", 0},
	};
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(c.m_szWhy);
		oCAdvancedLensFlareSettings advanced;
		advanced.m_oParam.m_rMaterial.m_pResource = c.m_pMaterial;
		advanced.m_oParam.m_rTexture.m_pResource = c.m_pTexture;
		oCHaloLensFlareSettings halo;
		halo.m_rMaterial.m_pResource = c.m_pMaterial;
		halo.m_rTexture.m_pResource = c.m_pTexture;
		// Both kinds of element are held to the same rows, so the loop goes through their common
		// settings base.
		for (oILensFlareRsSettings* settings : {static_cast<oILensFlareRsSettings*>(&advanced), static_cast<oILensFlareRsSettings*>(&halo)})
		{
			// The capture covers only the creation of the runtime, as that is where the report is
			// made. It has to be ended before any ASSERT can leave the test.
			testing::internal::CaptureStderr();
			oIRsRuntime* made = settings->CreateRuntimeInstance();
			std::string const errors = testing::internal::GetCapturedStderr();
			ASSERT_NE(made, nullptr);
			if (c.m_szError)
			{
				// A search, not an equality, so the report may say more around these words.
				EXPECT_NE(errors.find(c.m_szError), std::string::npos) << errors;
			}
			else
			{
				EXPECT_EQ(errors, "");
			}
			oSTriangleMesh mesh;
			static_cast<oILensFlareRsRuntime*>(made)->BuildMesh(
				mesh, view.m_m4ViewProjection, view.m_oCamera, view.m_fAspect, oCTResourcePtr<oCRenderTarget>(), false);
			EXPECT_EQ(mesh.GetNbVertices(), c.m_uVertices);
			oIRsRuntime::Destroy(made);
		}
	}
}

namespace
{
	// A text file of one element settings object whose stored class has the
	// given minor version, its body the lines given.
	std::string ElementFile(char const* classLine, std::vector<std::string> const& body)
	{
		// Each class line gives its own id in square brackets and its parent's after "<". The
		// chain runs from Class3 through oILensFlareRsSettings and oIRsSettings to oISerializable,
		// and Object=C3 makes the one object of the last class.
		std::string text = "//KORVANIS oCTextSaver\n//V1.15\n//FLAGS=0\n*Classes=4\n*Class0=oISerializable[1941868](1.0)\n"
						   "*Class1=oILensFlareRsSettings[79609642](1.0)<[79609644]\n*Class2=oIRsSettings[79609644](1.0)<[1941868]\n";
		text += std::string("*Class3=") + classLine + "<[79609642]\n*Objects=0\nObject=C3\n{\n";
		for (std::string const& line : body)
			text += line + "\n";
		return text + "}\n";
	}
	// std::to_string writes six decimals, 0.3 as "0.300000", which is enough for the values used
	// here to read back as the same float.
	std::string F(float v) { return "f|(null)=" + std::to_string(v); }
	std::string U(unsigned v) { return "u|(null)=" + std::to_string(v); }
	std::string S(char const* v) { return std::string("s|(null)=") + v; }
	// A float ramp from 0.5 at 0 to 1 at 1.
	std::vector<std::string> const c_asRamp = {U(0), F(0.f), F(1.f), "u|Vector.Length=2", F(0.f), F(0.5f), F(1.f), F(1.f)};

	// An advanced record of version v, typed field by field.
	std::vector<std::string> AdvancedRecord(unsigned v, std::string const& red = F(1.f))
	{
		// The lines carry no field names, only (null), so a reader can go by position alone. Each
		// later version's fields must be inserted exactly where they stand here. The first line is
		// the record's own version.
		std::vector<std::string> b = {U(v), S(""), S("")};
		if (v >= 1)
			b.insert(b.end(), {S(""), S("")});
		b.push_back(F(2.f));
		b.insert(b.end(), c_asRamp.begin(), c_asRamp.end());
		b.push_back(F(1.5f));
		b.insert(b.end(), c_asRamp.begin(), c_asRamp.end());
		// The colour is followed by two floats whose meaning depends on the version. Below 2 they
		// are the half width 0.6 and half height 0.3, from 2 on the half height 0.3 and the ratio
		// 0.6 / 0.3 = 2, so every version should load to the same pair.
		b.insert(b.end(), {red, F(0.5f), F(0.25f), F(1.f)});
		if (v < 2)
			b.insert(b.end(), {F(0.6f), F(0.3f)}); // the half size as a vector
		else
			b.insert(b.end(), {F(0.3f), F(2.f)});
		b.insert(b.end(), {F(0.1f), F(-0.6f)});
		if (v >= 3)
			b.push_back("b|(null)=1");
		// From here on the blocks add up: a version 5 record has the clamp of version 4 and then
		// its own rotation offset.
		if (v >= 4)
			b.insert(b.end(), {F(0.5f), F(0.75f)});
		if (v >= 5)
			b.push_back(F(0.2f));
		return b;
	}
} // namespace

// Older advanced records read with the later fields at their defaults and
// their ramps as curves; a newer version or a value that is not a number
// is refused.
TEST_F(LensFlareElements, AdvancedRecordVersions)
{
	struct oSCase
	{
		unsigned m_uVersion;
		oCVec2 m_v2Clamp;
		float m_fRotationOffset;
	};
	// The clamp reads (1, 1) below version 4 and the rotation offset 0 below version 5, the values
	// that leave the quad uncropped and unturned.
	oSCase const cases[] = {{0, {1.f, 1.f}, 0.f}, {1, {1.f, 1.f}, 0.f}, {2, {1.f, 1.f}, 0.f}, {3, {1.f, 1.f}, 0.f}, {4, {0.5f, 0.75f}, 0.f},
		{5, {0.5f, 0.75f}, 0.2f}};
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE("version " + std::to_string(c.m_uVersion));
		oCAdvancedLensFlareSettings settings;
		// The class line says (1.0) for every row. Only the number at the head of the record tells
		// the versions apart.
		ASSERT_TRUE(oTestLoadObject(settings, ElementFile("oCAdvancedLensFlareSettings[79609646](1.0)", AdvancedRecord(c.m_uVersion)), false));
		oCAdvancedLensRenderQuadParam const& p = settings.m_oParam;
		EXPECT_FLOAT_EQ(p.m_fEmissionAngleMax, 2.f);
		EXPECT_FLOAT_EQ(p.m_fIncidenceAngleMax, 1.5f);
		// The stored ramp goes from 0.5 at 0 to 1 at 1. One curve is checked at its start and the
		// other at its end, with a looser tolerance because they are converted.
		EXPECT_NEAR(p.m_oEmissionAngleIntensity.EvalAtLinear(0.f).m_fY, 0.5f, 1e-4f) << "the ramp converted";
		EXPECT_NEAR(p.m_oIncidenceAngleIntensity.EvalAtLinear(1.f).m_fY, 1.f, 1e-4f);
		EXPECT_TRUE(p.m_cColor == oCColor(1.f, 0.5f, 0.25f, 1.f));
		EXPECT_FLOAT_EQ(p.m_fScreenHalfHeight, 0.3f) << "below 2 from the vector's y";
		EXPECT_FLOAT_EQ(p.m_fWidthHeightRatio, 2.f) << "below 2 as x / y";
		EXPECT_FLOAT_EQ(p.m_fImageRotation, 0.1f);
		EXPECT_FLOAT_EQ(p.m_fDispersal, -0.6f);
		EXPECT_TRUE(p.m_v2TextureClamp == c.m_v2Clamp);
		EXPECT_FLOAT_EQ(p.m_fRotationOffset, c.m_fRotationOffset);
	}
	oCAdvancedLensFlareSettings refused;
	std::vector<std::string> seven = AdvancedRecord(5);
	// Only the version number is changed and the body stays a good version 5 record, so the
	// refusal can come from nothing else.
	seven[0] = U(7);
	EXPECT_FALSE(oTestLoadObject(refused, ElementFile("oCAdvancedLensFlareSettings[79609646](1.0)", seven), false)) << "version 7";
	EXPECT_FALSE(oTestLoadObject(refused, ElementFile("oCAdvancedLensFlareSettings[79609646](1.0)", AdvancedRecord(5, "f|(null)=nan")), false))
		<< "a colour that is not a number";
}

// A halo of minor 1: no texture clamp, both ramps converted.
TEST_F(LensFlareElements, HaloMinorOne)
{
	// By position: the size, four strings, the four colour values, the aspect ratio, the world
	// offset (0, 1, 0) and the rotation. The two ramps are appended below.
	std::vector<std::string> body = {F(2.f), S(""), S(""), S(""), S(""), F(1.f), F(0.5f), F(0.5f), F(1.f), F(1.5f), F(0.f), F(1.f), F(0.f), F(0.3f)};
	body.insert(body.end(), c_asRamp.begin(), c_asRamp.end());
	body.insert(body.end(), c_asRamp.begin(), c_asRamp.end());
	oCHaloLensFlareSettings halo;
	// Unlike the advanced record, this one has no version in its body; the minor 1 is in the class
	// line, (1.1).
	ASSERT_TRUE(oTestLoadObject(halo, ElementFile("oCHaloLensFlareSettings[132508267](1.1)", body), false));
	EXPECT_FLOAT_EQ(halo.m_fSize, 2.f);
	EXPECT_FLOAT_EQ(halo.m_fAspectRatio, 1.5f);
	EXPECT_TRUE(halo.m_v3WorldOffset == oCVec3(0.f, 1.f, 0.f));
	EXPECT_FLOAT_EQ(halo.m_fRotation, 0.3f);
	EXPECT_TRUE(halo.m_v2TextureClamp == oCVec2(1.f, 1.f));
	EXPECT_NEAR(halo.m_oIntensityToRadius.EvalAtLinear(0.f).m_fY, 0.5f, 1e-4f);
	EXPECT_NEAR(halo.m_oAngleToRadius.EvalAtLinear(0.f).m_fY, 0.5f, 1e-4f);
	// The intensity 0 reads 0.5 from its ramp, and the facing of -3 is clamped to 0 and reads 0.5
	// as well, so the size of 2 becomes 2 * 0.5 * 0.5 = 0.5.
	EXPECT_NEAR(halo.GetDynamicSize(0.f, -3.f), 2.f * 0.5f * 0.5f, 1e-4f) << "intensity and facing clamped to [0, 1]";
}

// Both element settings and a group of four round-trip through both formats.
TEST_F(LensFlareElements, RoundTrips)
{
	for (bool binary : {false, true})
	{
		SCOPED_TRACE(binary ? "binary" : "text");
		oCLensFlareSettingsGroup group;
		auto* halo = oNew<oCHaloLensFlareSettings>();
		halo->m_rMaterial = oCResourceRef();
		halo->SetSize(3.f);
		halo->m_v2TextureClamp = oCVec2(0.5f, 0.25f);
		halo->m_oAngleToRadius.Linear();
		group.AddSetting(*halo);
		float const dispersals[] = {1.f, 0.4f, -0.6f};
		for (float d : dispersals)
		{
			auto* advanced = oNew<oCAdvancedLensFlareSettings>();
			advanced->m_oParam.m_rMaterial = oCResourceRef();
			advanced->m_oParam.m_fDispersal = d;
			// The offset and clamp are made from d, so every element differs from the others and a
			// swap between them would show. With d = -0.6 the clamp is negative and has to be
			// stored as it is.
			advanced->m_oParam.m_fRotationOffset = d * 0.5f;
			advanced->m_oParam.m_v2TextureClamp = oCVec2(d, 1.f);
			advanced->m_oParam.m_oIncidenceAngleIntensity.LinearInv();
			group.AddSetting(*advanced);
		}
		std::string const saved = oTestSaveObject(group, binary);
		oCLensFlareSettingsGroup loaded;
		ASSERT_TRUE(oTestLoadObject(loaded, saved, binary));
		ASSERT_EQ(loaded.GetSettings().GetLength(), 4u);
		// The dynamic cast checks that the element came back as its own class and not just as some
		// settings object.
		auto* h = dynamic_cast<oCHaloLensFlareSettings*>(loaded.GetSettings()[0]);
		ASSERT_NE(h, nullptr);
		EXPECT_FLOAT_EQ(h->m_fSize, 3.f);
		EXPECT_TRUE(h->m_v2TextureClamp == oCVec2(0.5f, 0.25f));
		// Sampled at 0.25 because a rising and a falling curve meet at 0.5. Here the halo's gives
		// 0.25, and the inverse ones of the advanced elements 0.75.
		EXPECT_NEAR(h->m_oAngleToRadius.EvalAtLinear(0.25f).m_fY, 0.25f, 1e-4f);
		for (unsigned i = 0; i < 3; ++i)
		{
			// The halo was added first and sits at index 0, so the advanced elements start at 1.
			auto* a = dynamic_cast<oCAdvancedLensFlareSettings*>(loaded.GetSettings()[i + 1]);
			ASSERT_NE(a, nullptr);
			EXPECT_FLOAT_EQ(a->m_oParam.m_fDispersal, dispersals[i]);
			EXPECT_FLOAT_EQ(a->m_oParam.m_fRotationOffset, dispersals[i] * 0.5f);
			EXPECT_TRUE(a->m_oParam.m_v2TextureClamp == oCVec2(dispersals[i], 1.f));
			EXPECT_NEAR(a->m_oParam.m_oIncidenceAngleIntensity.EvalAtLinear(0.25f).m_fY, 0.75f, 1e-4f);
		}
		// Comparing the whole output also covers the fields not checked one by one above, as far
		// as they are saved.
		EXPECT_EQ(oTestSaveObject(loaded, binary), saved) << "saved again the same";
	}
}
