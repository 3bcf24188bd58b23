/*
 * Checks what a render context holds when built by default and when built from a view and a
 * projection: matrices, their inverses, frustum planes, fog and flags. Matrices are written row by
 * row with the translation in the last row, so the view acts first and the projection scales its
 * translation.
 */
#include <gtest/gtest.h>

#include "Render/Module/oRenderContext.h"

namespace
{
	// The tolerance of 1e-5 allows for rounding in products and inverses; a failure names the row
	// and column.
	void ExpectMatrix(oCMatrix4 const& m, oCMatrix4 const& expected, char const* what)
	{
		for (int r = 0; r < 4; ++r)
			for (int c = 0; c < 4; ++c) EXPECT_NEAR(m(r, c), expected(r, c), 1e-5f) << what << " (" << r << ", " << c << ")";
	}

	oCMatrix4 const c_m4Identity(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
}

TEST(RenderContext, DefaultsAreIdentityAndWhiteFogOff)
{
	oCRenderContext const c;
	EXPECT_EQ(c.m_oFrustum.m_uCount, 6u);
	for (oCPlane const& p : c.m_oFrustum.m_aPlanes) EXPECT_EQ(p.m_fDistance, 0.f);
	for (oCMatrix4 const* m : {&c.m_m4View, &c.m_m4InvView, &c.m_m4View2, &c.m_m4Projection, &c.m_m4ViewProjection, &c.m_m4InvView2})
		ExpectMatrix(*m, c_m4Identity, "identity");
	EXPECT_EQ(c.m_fFogNear, 200.f);
	EXPECT_EQ(c.m_fFogFar, 400.f);
	EXPECT_FALSE(c.m_bFog);
	// Opaque white: four channels of 1 add up to 4.
	EXPECT_EQ(c.m_cFogColor.m_fR + c.m_cFogColor.m_fG + c.m_cFogColor.m_fB + c.m_cFogColor.m_fA, 4.f);
	for (void* link : c.m_apLinks) EXPECT_EQ(link, nullptr);
}

TEST(RenderContext, BuiltFromViewAndProjectionFieldByField)
{
	// A view moving the world by (1, 2, 3) and a projection scaling by
	// (2, 3, 4): view first, so the combined matrix's translation is
	// (2, 6, 12); the unit clip cube is the world box x in [-1.5, -0.5],
	// y in [-7/3, -5/3], z in [-13/4, -11/4].
	oCMatrix4 const view(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 2, 3, 1);
	oCMatrix4 const projection(2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 0, 0, 0, 1);
	oCRenderContext const c(view, projection);
	ExpectMatrix(c.m_m4View, view, "view");
	ExpectMatrix(c.m_m4View2, view, "second view");
	ExpectMatrix(c.m_m4Projection, projection, "projection");
	ExpectMatrix(c.m_m4ViewProjection, oCMatrix4(2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 2, 6, 12, 1), "view-projection");
	// The view only translates, so its inverse negates the offset. The camera position comes from
	// there, hence z = -3 below.
	oCMatrix4 const eye(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -1, -2, -3, 1);
	ExpectMatrix(c.m_m4InvView, eye, "inverse view");
	ExpectMatrix(c.m_m4InvView2, eye, "second inverse view");
	EXPECT_NEAR(c.GetCameraPosition().m_fZ, -3.f, 1e-6f);

	// Outward planes: a point is outside when normal . p > distance.
	struct
	{
		// The rows follow the frustum's plane order: low x, high x, high y, low y, low z, high z.
		// For low x, 2 * (x + 1) = -1 gives x = -1.5, and with the normal (-1, 0, 0) the distance
		// is 1.5.
		float m_fX, m_fY, m_fZ, m_fD;
	} const planes[6] = {{-1, 0, 0, 1.5f}, {1, 0, 0, -0.5f}, {0, 1, 0, -5.f / 3}, {0, -1, 0, 7.f / 3}, {0, 0, -1, 3.25f}, {0, 0, 1, -2.75f}};
	ASSERT_EQ(c.m_oFrustum.m_uCount, 6u);
	for (int i = 0; i < 6; ++i)
	{
		oCPlane const& p = c.m_oFrustum.m_aPlanes[i];
		EXPECT_NEAR(p.m_v3Normal.m_fX, planes[i].m_fX, 1e-5f) << "plane " << i;
		EXPECT_NEAR(p.m_v3Normal.m_fY, planes[i].m_fY, 1e-5f) << "plane " << i;
		EXPECT_NEAR(p.m_v3Normal.m_fZ, planes[i].m_fZ, 1e-5f) << "plane " << i;
		EXPECT_NEAR(p.m_fDistance, planes[i].m_fD, 1e-5f) << "plane " << i;
	}
	EXPECT_EQ(c.m_fFogNear, 200.f);
	EXPECT_EQ(c.m_fFogFar, 400.f);
	EXPECT_FALSE(c.m_bFog);
	EXPECT_EQ(c.m_uUserFlags, 0u);
	EXPECT_TRUE(c.m_bLighting);
	EXPECT_TRUE(c.m_bOverride);
	EXPECT_TRUE(c.m_bKeepParamState);
	for (void* link : c.m_apLinks) EXPECT_EQ(link, nullptr);
}

TEST(RenderContext, TheOriginalEyeReplacesOnlyTheFirstInverseView)
{
	oCMatrix4 const lightView(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 10, 1);
	oCRenderContext c(lightView, c_m4Identity);
	// A view matrix goes in and its inverse is stored, so (4, 5, 6) becomes (-4, -5, -6). The
	// second inverse still belongs to the light's view and keeps -10 on z.
	c.SetOriginalEyeView(oCMatrix4(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 4, 5, 6, 1));
	ExpectMatrix(c.m_m4InvView, oCMatrix4(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -4, -5, -6, 1), "the eye's transform");
	ExpectMatrix(c.m_m4InvView2, oCMatrix4(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, -10, 1), "the light's, kept");
}
