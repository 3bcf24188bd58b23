/*
 * Checks spheres, cylinders and cones against small hand-computed cases, then draws them through
 * the recorder to see which primitives they turn into. The recorder is used with m_bKeepPolylines
 * off, so polylines and segment lists are counted as single "Line" entries. Steps within a test
 * share one recorder and clear its list before counting again.
 */
#include "Math/Geometry/oSolidShapes.h"

#include "Kernel/Numbers/oMath.h"
#include "Math/Geometry/oImRenderer.h"
#include "Math/Geometry/oLine3d.h"
#include "Math/GeometryRecorder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

static void GeometryShapesNear(oCVec3 const& a, oCVec3 const& b, float tol = 1e-5f)
{
	EXPECT_NEAR(a.m_fX, b.m_fX, tol);
	EXPECT_NEAR(a.m_fY, b.m_fY, tol);
	EXPECT_NEAR(a.m_fZ, b.m_fZ, tol);
}

TEST(GeometrySphere, RadiusContainersAndRandomPoints)
{
	oCSphere s;
	s.SetRadius(2);
	EXPECT_EQ(s.m_fSquareRadius, 4.f);
	// The two points are taken as ends of a diameter: the centre is their midpoint and the radius
	// half their distance of 2.
	s.SetContains(oCVec3(0, 0, 0), oCVec3(2, 0, 0));
	EXPECT_EQ(s.m_v3Center, oCVec3(1, 0, 0));
	EXPECT_EQ(s.GetRadius(), 1.f);
	EXPECT_EQ(s.m_fSquareRadius, 1.f);
	// At 45 degrees and height 1 the base radius is tan 45° = 1. The base centre (1, 2, 1) is then
	// 1 away from both the apex and the rim, so the sphere sits there with radius 1.
	s.SetContainsCone(oCVec3(1, 1, 1), oCVec3(0, 1, 0), c_fPi / 4.f, 1);
	EXPECT_NEAR(s.GetRadius(), 1.f, 1e-6f);
	GeometryShapesNear(s.m_v3Center, oCVec3(1, 2, 1));

	oCSphere const r(oCVec3(5, 0, 0), 3);
	// A fixed seed repeats the same std::rand sequence on each run.
	std::srand(17);
	for (int i = 0; i < 300; ++i)
		EXPECT_LE(r.ComputeRandomPoint().GetDistance(r.m_v3Center), 3.f + 1e-5f);
}

TEST(GeometryCylinder, GrowingAndContainment)
{
	oCCylinder c;
	// The radius grows to the horizontal distance, √(3² + 4²) = 5, and Y = 2 raises the top; the
	// bottom stays at its initial 0.
	c.Extend(oCVec3(3, 2, 4));
	EXPECT_EQ(c.m_fRadius, 5.f);
	EXPECT_EQ(c.m_fTop, 2.f);
	EXPECT_EQ(c.m_fBottom, 0.f);
	c.ExtendFromSphere(oCVec3(0, -1, 0), 1);
	EXPECT_EQ(c.m_fBottom, -2.f);
	EXPECT_EQ(c.m_fRadius, 5.f);
	oCCylinder b;
	b.ExtendFromBox(oCBox3{oCVec3(-1, -2, -1), oCVec3(1, 3, 1)});
	EXPECT_FLOAT_EQ(b.m_fRadius, std::sqrt(2.f));
	EXPECT_EQ(b.m_fTop, 3.f);
	EXPECT_EQ(b.m_fBottom, -2.f);
	// Placed boxes: the exact corners, or the looser world box of them.
	oCMatrix4 m;
	// Turning the square by 45 degrees leaves its corners √2 from the axis. Its world box reaches
	// √2 along both X and Z, so that box's corners are √2 · √2 = 2 away.
	m.SetRotation(oCVec3(0, c_fPi / 4.f, 0));
	oCCylinder exact, loose;
	exact.ExtendFromBox(m, oCBox3{oCVec3(-1, 0, -1), oCVec3(1, 1, 1)});
	loose.ExtendFromBox(m, oCVec3(-1, 0, -1), oCVec3(1, 1, 1));
	EXPECT_NEAR(exact.m_fRadius, std::sqrt(2.f), 1e-5f);
	EXPECT_NEAR(loose.m_fRadius, 2.f, 1e-5f);

	// Top and bottom are offsets from the centre: with centre Y 1, the cylinder spans Y 0 to 4.
	oCCylinder const k(oCVec3(0, 1, 0), 2, 3, -1);
	EXPECT_TRUE(k.Contains(oCVec3(2, 0, 0))); // on the rim
	EXPECT_TRUE(k.Contains(oCVec3(0, 4, 1))); // on the top face
	// Both coordinates are below the radius, but √(1.5² + 1.5²) is about 2.12, more than 2.
	EXPECT_FALSE(k.Contains(oCVec3(1.5f, 1, 1.5f)));
	EXPECT_FALSE(k.Contains(oCVec3(0, 4.1f, 0)));
	EXPECT_TRUE(k.ContainsSphere(oCVec3(0, 1, 0), 1));
	EXPECT_FALSE(k.ContainsSphere(oCVec3(0, 1, 0), 2.5f)); // wider than the cylinder
	EXPECT_FALSE(k.ContainsSphere(oCVec3(0, 3.5f, 0), 1));

	oCBox3 box;
	k.ComputeBoudingBox(box);
	EXPECT_EQ(box, (oCBox3{oCVec3(-2, 0, -2), oCVec3(2, 4, 2)}));
	oCSphere s;
	// Radius 3 and half height 4 put the rim √(9 + 16) = 5 from the centre.
	oCCylinder(oCVec3(1, 2, 3), 3, 4, -4).ComputeBoudingSphere(s);
	EXPECT_EQ(s.m_v3Center, oCVec3(1, 2, 3));
	EXPECT_EQ(s.GetRadius(), 5.f);
}

TEST(GeometryCone, AxisEditingAndKinds)
{
	oCCone c(oCVec3(1, 2, 3), oCVec3(1, 0, 0), 2, 0.5f);
	// A zero vector has no direction, so the old axis is kept; the next call shows that other
	// input is normalised.
	c.Ui_SetAt(oCVec3(0, 0, 0));
	EXPECT_EQ(c.Ui_GetAt(), oCVec3(1, 0, 0));
	c.Ui_SetAt(oCVec3(0, 2, 0));
	EXPECT_EQ(c.Ui_GetAt(), oCVec3(0, 1, 0));
	EXPECT_NEAR(c.GetBaseRadius(), 2.f * std::tan(0.5f), 1e-6f);
	EXPECT_EQ(c.GetClassId(), 0x000003A3u);

	oCTruncatedCone const t(oCVec3(0, 0, 0), oCVec3(0, 1, 0), 0.25f, 3, 0.3f);
	EXPECT_EQ(t.m_fApexRadius, 0.25f);
	EXPECT_EQ(t.m_fHeight, 3.f);
	EXPECT_EQ(t.m_fHalfAngle, 0.3f);
	oCCone const& asCone = t;
	// Called through a cone reference, this still returns the truncated cone's id, so the call
	// depends on the object's own type.
	EXPECT_EQ(asCone.GetClassId(), 0x10DFBB1Du);
	_oCNoInitArg no;
	oCTruncatedCone const u(no);
	EXPECT_EQ(u.m_fHeight, 0.f);
}

TEST(GeometryImRenderer, CompositesBuildOnThePrimitives)
{
	CGeometryRecorder r;
	oCImDrawOpt const opt(oColors::Green);
	oCVec3 const three[3] = {oCVec3(0, 0, 0), oCVec3(1, 0, 0), oCVec3(1, 1, 0)};
	r.DrawLine3d(oCTBuffer<oCVec3 const>(three, 1), opt);
	EXPECT_TRUE(r.m_aCalls.empty());
	r.DrawLine3d(oCTBuffer<oCVec3 const>(three, 3), opt);
	EXPECT_EQ(r.Named("Line").size(), 2u);
	EXPECT_EQ(r.m_aCalls[0].m_oColor, oColors::Green);

	r.m_aCalls.clear();
	oCVec3 const five[5] = {oCVec3(0, 0, 0), oCVec3(1, 0, 0), oCVec3(2, 0, 0), oCVec3(3, 0, 0), oCVec3(4, 0, 0)};
	// Points are taken in pairs, so the fifth is left over and the second segment starts at index
	// 2. The colour argument wins over the green of the options.
	r.DrawSegments(oCTBuffer<oCVec3 const>(five, 5), 2.f, oColors::Blue, opt);
	ASSERT_EQ(r.m_aCalls.size(), 2u);
	EXPECT_EQ(r.m_aCalls[1].m_aPoints[0], oCVec3(2, 0, 0));
	EXPECT_EQ(r.m_aCalls[1].m_oColor, oColors::Blue);

	// Invalid boxes draw nothing.
	r.m_aCalls.clear();
	r.DrawAABox(oCBox3{oCVec3(2, 0, 0), oCVec3(1, 1, 1)}, opt);
	r.DrawOBox(oCBox3::Empty, oCMatrix4::Identity, opt);
	EXPECT_TRUE(r.m_aCalls.empty());
	oCMatrix4 m;
	m.SetTranslation(oCVec3(0, 5, 0));
	oCBox3 const unit{oCVec3(0, 0, 0), oCVec3(1, 1, 1)};
	unit.ImDraw(m, r, opt);
	r.DrawOBox(oCOBox3{m, unit}, opt);
	ASSERT_EQ(r.Named("OBox").size(), 2u);
	EXPECT_EQ(r.m_aCalls[0].m_m4Matrix, m);

	// A sphere placed in the matrix's own frame.
	r.m_aCalls.clear();
	oCMatrix4 turned;
	turned.SetRotation(oCVec3(0, c_fHalfPi, 0));
	oCSphere(oCVec3(1, 0, 0), 2).ImDraw(turned, r, opt);
	ASSERT_EQ(r.m_aCalls.size(), 1u);
	GeometryShapesNear(r.m_aCalls[0].m_m4Matrix.GetTranslation(), turned.GetRight());
	r.DrawSphere(oCVec3(3, 4, 5), 1, opt);
	EXPECT_EQ(r.m_aCalls[1].m_m4Matrix.GetTranslation(), oCVec3(3, 4, 5));

	r.m_aCalls.clear();
	oCCylinder(oCVec3(), 1, 2, -2).ImDraw(m, r, opt);
	ASSERT_EQ(r.m_aCalls.size(), 1u);
	EXPECT_EQ(r.m_aCalls[0].m_sName, "CylinderPlaced");

	// A truncated cone: four side lines and the two end circles.
	r.m_aCalls.clear();
	// The far radius is height · tan 45° = 2 and does not add the apex radius of 0.5.
	r.DrawTruncatedCone(oCTruncatedCone(oCVec3(), oCVec3(0, 1, 0), 0.5f, 2, c_fPi / 4.f), opt, false);
	auto const lines = r.Named("Line");
	ASSERT_EQ(lines.size(), 4u);
	EXPECT_NEAR(lines[0].m_aPoints[0].GetNorm(), 0.5f, 1e-6f);
	EXPECT_NEAR((lines[0].m_aPoints[1] - oCVec3(0, 2, 0)).GetNorm(), 2.f, 1e-6f);
	auto const circles = r.Named("Circle");
	ASSERT_EQ(circles.size(), 2u);
	EXPECT_EQ(circles[0].m_aValues[0], 2.f);
	EXPECT_EQ(circles[1].m_aValues[0], 0.5f);

	// The cone drawn from the apex only, or across its base too.
	r.m_aCalls.clear();
	oCCone const cone(oCVec3(), oCVec3(0, 0, 1), 1, c_fPi / 4.f);
	r.DrawCone(cone, opt, true);
	auto const fromApex = r.Named("Line");
	ASSERT_EQ(fromApex.size(), 8u);
	// The outline runs apex, rim, apex, opposite rim, so its second line ends back at the apex.
	EXPECT_EQ(fromApex[1].m_aPoints[1], oCVec3());

	r.m_aCalls.clear();
	oCLine3d l;
	l.AddPoint(oCVec3(0, 0, 0));
	l.AddPoint(oCVec3(0, 1, 0));
	l.AddPoint(oCVec3(0, 1, 1));
	r.DrawLine3d(l, opt);
	EXPECT_EQ(r.Named("Line").size(), 2u);

	// The null renderer takes every call.
	oCImRenderer const& n = oCImRenderer::GetNull();
	n.DrawCapsule(1, 2, opt);
	n.DrawCone(cone, opt, false);
	n.DrawLine3d(l, opt);
	EXPECT_EQ(&n, &oCImRenderer::GetNull());
}

TEST(GeometryImRenderer, OptionsAndDebugInfo)
{
	oCImDrawOpt a(oColors::Red);
	EXPECT_EQ(a.m_oColor, oColors::Red);
	EXPECT_TRUE(a.m_bWireframe);
	EXPECT_EQ(a.m_fLineWidth, 1.f);
	oCImDrawOpt b(a, oColors::Blue);
	b.m_m4Matrix.SetTranslation(oCVec3(1, 2, 3));
	EXPECT_TRUE(a.EqualsForAccumulation(b)); // colour and matrix do not count
	b.m_fLineWidth = 2.f;
	EXPECT_FALSE(a.EqualsForAccumulation(b));
	EXPECT_EQ(oCImDrawOpt::DefaultValues.m_oColor, oColors::White);

	oCDebugDrawInfo info;
	EXPECT_FALSE(info.HasFlag(302440769));
	oCDebugDrawInfo::ms_pfIsFlagActive = [](int id) { return id == 302440769; };
	EXPECT_TRUE(info.HasFlag(302440769));
	EXPECT_FALSE(info.HasFlag(1));
	// The hook is static, so it is reset to keep later tests from seeing this lambda.
	oCDebugDrawInfo::ms_pfIsFlagActive = nullptr;
}
