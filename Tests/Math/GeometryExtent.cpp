/*
 * Checks a shape that can be a box, sphere, cylinder, cone or capsule, through containment,
 * clamping, penetration, scaling, ray hits, random points, bounds, storage and debug drawing. The
 * kind selects which of the stored sizes a method uses, while the sizes of other kinds stay in the
 * object, so several tests fill them with misleading values. Outputs are preset to odd numbers
 * such as 42 or 9 to show whether a call wrote them. oCOExtentUnion adds a matrix, and the storage
 * and drawing tests use CGeometryFieldStream and CGeometryRecorder to look at single fields and
 * calls.
 */
#include "Math/Geometry/oExtentUnion.h"

#include "Kernel/Numbers/oMath.h"
#include "Kernel/Numbers/oRandom.h"
#include "Math/Geometry/oBox.h"
#include "Math/GeometryRecorder.h"

#include <gtest/gtest.h>

#include <cmath>

static void GeometryExtentNear(oCVec3 const& a, oCVec3 const& b, float tol = 1e-5f)
{
	EXPECT_NEAR(a.m_fX, b.m_fX, tol);
	EXPECT_NEAR(a.m_fY, b.m_fY, tol);
	EXPECT_NEAR(a.m_fZ, b.m_fZ, tol);
}

// The constructors used here make a box from a vector, a sphere from one float, a cylinder from
// two, and a capsule from two and a flag, so a cone needs its setter.
static oCExtentUnion GeometryCone(float halfAngle, float halfHeight)
{
	oCExtentUnion e;
	e.SetCone(halfAngle, halfHeight);
	return e;
}

TEST(GeometryExtent, ConstructionAndKindsKeepTheirSizes)
{
	oCExtentUnion e;
	EXPECT_EQ(e.GetKind(), oSExtent::Box);
	EXPECT_EQ(e.m_v3BoxExtent, oCVec3(1, 1, 1));
	EXPECT_FALSE(e.ContainsPoint(oCVec3(1, 0, 0))); // strict for boxes
	EXPECT_TRUE(e.ContainsPoint(oCVec3(0.99f, -0.99f, 0.99f)));
	// Spheres include their surface, unlike boxes.
	EXPECT_TRUE(oCExtentUnion(1.f).ContainsPoint(oCVec3(1, 0, 0)));
	oCExtentUnion const cyl(2.f, 3.f);
	EXPECT_EQ(cyl.GetKind(), oSExtent::Cylinder);
	// The constructor leaves the box extent at zero, whereas the setters below leave the sizes of
	// other kinds alone.
	EXPECT_EQ(cyl.m_v3BoxExtent, oCVec3::Null);
	oCExtentUnion const cap(0.5f, 2.f, true);
	EXPECT_EQ(cap.GetKind(), oSExtent::Capsule);
	// A capsule is given its full straight height, 2 here, while a cylinder is given its half
	// height.
	EXPECT_EQ(cap.GetHalfHeight(), 1.f);

	e.SetCylinder(2, 1);
	e.SetBox(oCVec3(3, 3, 3));
	EXPECT_EQ(e.m_fCylinderRadius, 2.f);
	EXPECT_EQ(e.m_fCylinderHalfHeight, 1.f);
	e.SetCylinder(2, 1);
	EXPECT_EQ(e.m_v3BoxExtent, oCVec3(3, 3, 3));
	// The half height follows the current kind: 1 from the cylinder, although the box extent still
	// holds 3.
	EXPECT_EQ(e.GetHalfHeight(), 1.f);
	EXPECT_STREQ(oSExtent::GetLabel(3), "Cone");
	EXPECT_STREQ(oSExtent::GetLabel(4), "Capsule");
}

TEST(GeometryExtent, ContainmentOfEveryKind)
{
	oCExtentUnion const cone = GeometryCone(c_fPi / 4.f, 1.f); // apex at y = -1, base radius 2 at y = 1
	oCExtentUnion const cyl(1.f, 2.f);
	oCExtentUnion const cap(1.f, 2.f, true);
	EXPECT_TRUE(cyl.ContainsPoint(oCVec3(1, 2, 0)));
	EXPECT_FALSE(cyl.ContainsPoint(oCVec3(0.8f, 0, 0.8f)));
	// The point is sqrt(0.64 + 0.64) = 1.13 from the axis: outside radius 1, but inside the 1.2
	// that the margin allows.
	EXPECT_TRUE(cyl.ContainsPoint(oCVec3(0.8f, 0, 0.8f), 0.2f));
	// At y = -0.5 the cone has widened for half a unit from its apex, so its radius is 0.5 and
	// lies between 0.4 and 0.6.
	EXPECT_TRUE(cone.ContainsPoint(oCVec3(0, -0.5f, 0.4f)));
	EXPECT_FALSE(cone.ContainsPoint(oCVec3(0, -0.5f, 0.6f)));
	EXPECT_FALSE(cone.ContainsPoint(oCVec3(0, 1.1f, 0)));
	EXPECT_TRUE(cone.ContainsPoint(oCVec3(0, 1.05f, 0), 0.1f));
	EXPECT_FALSE(cap.ContainsPoint(oCVec3(0, 0, 0)));
	EXPECT_TRUE(oCExtentUnion().ContainsPoint(oCVec3(1.05f, 0, 0), 0.1f));
	EXPECT_FALSE(oCExtentUnion(1.f).ContainsPoint(oCVec3(1.05f, 0, 0), -0.1f));

	oCMatrix4 m;
	m.SetRotation(oCVec3(0, c_fHalfPi, 0));
	m.SetTranslation(oCVec3(10, 0, 0));
	oCExtentUnion const flat(oCVec3(3, 1, 0.5f));
	// Turned a quarter about Y, the long local X runs along world Z.
	EXPECT_TRUE(flat.ContainsPoint(oCVec3(10, 0, 2.5f), m));
	// World X is the shape's local Z here, where the half size is only 0.5.
	EXPECT_FALSE(flat.ContainsPoint(oCVec3(12.5f, 0, 0), m));
}

TEST(GeometryExtent, ClampPoint)
{
	oCVec3 const unset(42, 42, 42);
	struct SCase
	{
		oCExtentUnion e;
		oCVec3 p;
		bool bWritten;
		oCVec3 expected;
	};
	oCExtentUnion weird;
	// 7 matches no kind. ClampPoint writes nothing for it, although other methods treat such a
	// kind as a box.
	weird.m_iKind = 7;
	// A cylinder clamps height and radius apart: (0, 5, 3) becomes (0, 1, 1). The rows with radius
	// 0 must end on the centre or axis without a division by zero.
	SCase const aCases[] = {
		{oCExtentUnion(2.f), {10, 0, 0}, true, {2, 0, 0}},
		{oCExtentUnion(0.f), {10, 0, 0}, true, {0, 0, 0}},
		{oCExtentUnion(2.f), {1, 0, 0}, true, {1, 0, 0}},
		{oCExtentUnion(oCVec3(1, 2, 3)), {5, -5, 1}, true, {1, -2, 1}},
		{oCExtentUnion(1.f, 1.f), {0, 5, 3}, true, {0, 1, 1}},
		{oCExtentUnion(0.f, 1.f), {2, -5, 3}, true, {0, -1, 0}},
		{GeometryCone(0.5f, 1.f), {5, 5, 5}, false, {}},
		{oCExtentUnion(1.f, 1.f, true), {5, 5, 5}, false, {}},
		{weird, {5, 5, 5}, false, {}},
	};
	for (SCase const& c : aCases)
	{
		oCVec3 out = unset;
		c.e.ClampPoint(out, c.p);
		GeometryExtentNear(out, c.bWritten ? c.expected : unset);
	}
	oCVec3 out;
	oCExtentUnion(2.f).ClampPoint(out, oCVec3(10, 0, 0), 1.f);
	EXPECT_EQ(out, oCVec3(3, 0, 0));
	// The margin is added to the radius and the sum stops at zero: 2 - 5 would be -3, so the point
	// lands on the centre.
	oCExtentUnion(2.f).ClampPoint(out, oCVec3(10, 0, 0), -5.f);
	EXPECT_EQ(out, oCVec3(0, 0, 0));
	oCExtentUnion(oCVec3(1, 1, 1)).ClampPoint(out, oCVec3(10, -10, 0), 0.5f);
	EXPECT_EQ(out, oCVec3(1.5f, -1.5f, 0));
}

TEST(GeometryExtent, PenetrationAndNormal)
{
	struct SCase
	{
		oCExtentUnion e;
		oCVec3 p;
		float depth;
		oCVec3 normal;
	};
	// Depth is positive inside and negative outside, and the normal belongs to the nearest
	// surface. In the box (1, 2, 3) the point z = -2.5 is 0.5 from its face against 1 and 2 on the
	// other axes, so -Z wins. At a sphere's centre there is no direction, and +Y is used.
	SCase const aCases[] = {
		{oCExtentUnion(), {0, 0, 0}, 1.f, {1, 0, 0}}, // lowest axis, + for 0
		{oCExtentUnion(), {0, -0.5f, 0}, 0.5f, {0, -1, 0}},
		{oCExtentUnion(oCVec3(1, 2, 3)), {0, 0, -2.5f}, 0.5f, {0, 0, -1}},
		{oCExtentUnion(), {3, 0, 0}, -2.f, {1, 0, 0}},
		{oCExtentUnion(2.f), {0, 0, 0}, 2.f, {0, 1, 0}},
		{oCExtentUnion(2.f), {0, 0, 3}, -1.f, {0, 0, 1}},
		{oCExtentUnion(2.f, 1.f), {0, 0.5f, 0}, 0.5f, {0, 1, 0}}, // nearer the cap
		{oCExtentUnion(2.f, 1.f), {0, -0.5f, 0}, 0.5f, {0, -1, 0}},
		{oCExtentUnion(1.f, 3.f), {0.5f, 0, 0}, 0.5f, {1, 0, 0}}, // nearer the side
		{oCExtentUnion(1.f, 3.f), {0, 0, 0}, 1.f, {1, 0, 0}},     // on the axis
		{oCExtentUnion(1.f, 1.f), {0, 0, 0}, 1.f, {1, 0, 0}},     // a tie goes to the side
		{GeometryCone(c_fPi / 4.f, 1.f), {0, 0.9f, 0}, 0.1f, {0, 1, 0}},
		{GeometryCone(c_fPi / 4.f, 1.f), {0, -1.5f, 0}, -0.5f, {0, -1, 0}},
	};
	for (SCase const& c : aCases)
	{
		oCVec3 n(9, 9, 9);
		EXPECT_NEAR(c.e.ComputePenetrationAndNormal(c.p, n), c.depth, 1e-5f);
		GeometryExtentNear(n, c.normal);
		// Both methods must report the same depth.
		EXPECT_NEAR(c.e.ComputePenetration(c.p), c.depth, 1e-5f);
	}
	oCVec3 n(9, 9, 9);
	EXPECT_EQ(oCExtentUnion(1.f, 1.f, true).ComputePenetrationAndNormal(oCVec3(), n), 0.f);
	EXPECT_EQ(n, oCVec3(9, 9, 9));
}

TEST(GeometryExtent, ScaleAndInflate)
{
	oCExtentUnion const aKinds[] = {oCExtentUnion(oCVec3(1, 2, 3)), oCExtentUnion(2.f), oCExtentUnion(2.f, 1.f),
		GeometryCone(0.6f, 1.5f), oCExtentUnion(0.5f, 2.f, true)};
	for (oCExtentUnion const& k : aKinds)
	{
		oCExtentUnion e = k;
		// A factor of 1 on each axis has to leave each kind as it was.
		e.Scale(oCVec3(1, 1, 1));
		EXPECT_EQ(e.m_v3BoxExtent, k.m_v3BoxExtent);
		EXPECT_EQ(e.m_fSphereRadius, k.m_fSphereRadius);
		EXPECT_EQ(e.m_fCylinderRadius, k.m_fCylinderRadius);
		// Only the angle gets a tolerance, since scaling a cone works on the tangent of its half
		// angle and the way there and back can round.
		EXPECT_NEAR(e.m_fConeHalfAngle, k.m_fConeHalfAngle, 1e-6f);
		EXPECT_EQ(e.m_fConeHalfHeight, k.m_fConeHalfHeight);
		EXPECT_EQ(e.m_fCapsuleHeight, k.m_fCapsuleHeight);
	}
	oCExtentUnion s(2.f);
	s.Scale(oCVec3(0.5f, 0.5f, 0.5f));
	EXPECT_EQ(s.m_fSphereRadius, 1.f);
	// A sphere has a single radius, so one factor is picked: 3 is 2 away from 1 and 0.5 only 0.5,
	// giving 1 x 3.
	s.Scale(oCVec3(1.f, 3.f, 0.5f)); // y lies farthest from 1
	EXPECT_EQ(s.m_fSphereRadius, 3.f);
	oCExtentUnion c(2.f, 1.f);
	c.Scale(oCVec3(1.5f, 2.f, 0.8f)); // x farther from 1 than z
	// The radius takes 1.5, which is 0.5 away from 1, over 0.8, which is 0.2 away. The half height
	// takes y alone.
	EXPECT_EQ(c.m_fCylinderRadius, 3.f);
	EXPECT_EQ(c.m_fCylinderHalfHeight, 2.f);
	oCExtentUnion b(oCVec3(1, 2, 3));
	b.Scale(oCVec3(2, 0.5f, 1));
	EXPECT_EQ(b.m_v3BoxExtent, oCVec3(2, 1, 3));
	// Doubling a cone's radius alone doubles tan(half angle).
	oCExtentUnion k = GeometryCone(0.5f, 1.f);
	k.Scale(oCVec3(2, 1, 2));
	EXPECT_NEAR(std::tan(k.m_fConeHalfAngle), 2.f * std::tan(0.5f), 1e-5f);

	oCExtentUnion i(2.f);
	i.Inflate(-5);
	EXPECT_EQ(i.m_fSphereRadius, 0.f);
	oCExtentUnion cap(0.5f, 2.f, true);
	cap.Inflate(0.25f);
	// The height is a full height and so grows at both ends: 2 + 2 x 0.25 = 2.5, while the radius
	// grows by 0.25 once.
	EXPECT_EQ(cap.m_fCapsuleHeight, 2.5f);
	EXPECT_EQ(cap.m_fCapsuleRadius, 0.75f);
	oCExtentUnion bx(oCVec3(1, 2, 3));
	bx.Inflate(-1.5f);
	// Each axis stops at zero on its own: 1 - 1.5 gives 0, and the others give 0.5 and 1.5.
	EXPECT_EQ(bx.m_v3BoxExtent, oCVec3(0, 0.5f, 1.5f));
	oCExtentUnion cone = GeometryCone(0.5f, 1.f);
	cone.Inflate(3);
	// Inflate leaves cones unchanged.
	EXPECT_EQ(cone.m_fConeHalfAngle, 0.5f);
	EXPECT_EQ(cone.m_fConeHalfHeight, 1.f);
}

TEST(GeometryExtent, SegmentHits)
{
	oCVec3 h;
	// Sphere: through it from outside hits where it enters; ending inside is no hit.
	EXPECT_TRUE(oCExtentUnion(1.f).IntersectsRay(oCVec3(-3, 0, 0), oCVec3(3, 0, 0), h));
	GeometryExtentNear(h, oCVec3(-1, 0, 0));
	EXPECT_FALSE(oCExtentUnion(1.f).IntersectsRay(oCVec3(-3, 0, 0), oCVec3(0, 0, 0), h));
	EXPECT_FALSE(oCExtentUnion(1.f).IntersectsRay(oCVec3(-3, 2, 0), oCVec3(3, 2, 0), h));
	// Box.
	EXPECT_TRUE(oCExtentUnion().IntersectsRay(oCVec3(0, 5, 0), oCVec3(0, -5, 0), h));
	GeometryExtentNear(h, oCVec3(0, 1, 0));
	EXPECT_FALSE(oCExtentUnion(1.f, 1.f, true).IntersectsRay(oCVec3(0, 5, 0), oCVec3(0, -5, 0), h));

	// Cylinder and cone test their own shape, whatever the box extent holds.
	oCExtentUnion cyl;
	// The box extent is much smaller than the cylinder, so a test against the box first would lose
	// the hits below.
	cyl.SetBox(oCVec3(0.1f, 0.1f, 0.1f));
	cyl.SetCylinder(2, 1);
	EXPECT_TRUE(cyl.IntersectsRay(oCVec3(-5, 0, 0), oCVec3(5, 0, 0), h));
	GeometryExtentNear(h, oCVec3(-2, 0, 0));
	EXPECT_TRUE(cyl.IntersectsRay(oCVec3(0, 5, 1.5f), oCVec3(0, -5, 1.5f), h));
	GeometryExtentNear(h, oCVec3(0, 1, 1.5f));
	EXPECT_TRUE(cyl.IntersectsRay(oCVec3(-5, 0, 1.95f), oCVec3(5, 0, 1.95f), h));
	// Here x is sqrt(4 - 3.8025), about 0.444. Close to the rim a small rounding error in the
	// radius moves the hit a lot, hence the wider tolerance.
	GeometryExtentNear(h, oCVec3(-std::sqrt(4.f - 1.95f * 1.95f), 0, 1.95f), 1e-4f);
	EXPECT_TRUE(cyl.IntersectsRay(oCVec3(0.5f, 0, 0), oCVec3(5, 0, 0), h)); // starting inside
	// A ray that starts inside the cylinder reports its own start point as the hit.
	GeometryExtentNear(h, oCVec3(0.5f, 0, 0));
	// Now the box extent is larger than the cylinder, so the rays at height 1.5 and at z = 2.5
	// cross the box but must still miss.
	oCExtentUnion big;
	big.SetBox(oCVec3(3, 3, 3));
	big.SetCylinder(2, 1);
	EXPECT_FALSE(big.IntersectsRay(oCVec3(-5, 1.5f, 0), oCVec3(5, 1.5f, 0), h)); // above the top
	EXPECT_FALSE(big.IntersectsRay(oCVec3(-5, 0, 2.5f), oCVec3(5, 0, 2.5f), h)); // beside it
	EXPECT_FALSE(big.IntersectsRay(oCVec3(-5, 0, 0), oCVec3(-3, 0, 0), h));      // stopping short

	oCExtentUnion cone = GeometryCone(c_fPi / 4.f, 1.f);
	cone.m_v3BoxExtent = oCVec3(5, 5, 5);
	EXPECT_TRUE(cone.IntersectsRay(oCVec3(-5, 0, 0), oCVec3(5, 0, 0), h)); // radius 1 at mid height
	GeometryExtentNear(h, oCVec3(-1, 0, 0));
	EXPECT_TRUE(cone.IntersectsRay(oCVec3(0.5f, 5, 0), oCVec3(0.5f, -5, 0), h)); // through the base
	// Coming from above, the ray meets the flat base at y = 1, where 0.5 is well within the radius
	// of 2.
	GeometryExtentNear(h, oCVec3(0.5f, 1, 0));
	// At y = -0.9 the radius is only 0.1, so a ray 0.5 off the axis passes by.
	EXPECT_FALSE(cone.IntersectsRay(oCVec3(-5, -0.9f, 0.5f), oCVec3(5, -0.9f, 0.5f), h)); // near the apex
	EXPECT_FALSE(cone.IntersectsRay(oCVec3(0, -1.5f, -5), oCVec3(0, -1.5f, 5), h));       // below the apex
	EXPECT_FALSE(cone.IntersectsRay(oCVec3(-5, 2, 0), oCVec3(5, 2, 0), h));               // above the base
}

TEST(GeometryExtent, RandomPoints)
{
	// A fixed seed makes the draws the same on each run.
	oCRandom r(1234);
	oCExtentUnion const box(oCVec3(1, 2, 3));
	oCExtentUnion const sph(2.f);
	oCExtentUnion const cyl(1.f, 3.f);
	for (int i = 0; i < 200; ++i)
	{
		oCVec3 p;
		box.ComputeRandomPoint(p, r);
		// The small margin allows for rounding and for the box test being strict at its faces.
		EXPECT_TRUE(box.ContainsPoint(p, 1e-5f));
		sph.ComputeRandomPoint(p, r);
		EXPECT_LE(p.GetNorm(), 2.f + 1e-5f);
		sph.ComputeRandomPoint(p, r, 1.f);
		// The margin of 1 widens the radius from 2 to 3.
		EXPECT_LE(p.GetNorm(), 3.f + 1e-5f);
		cyl.ComputeRandomPoint(p, r);
		EXPECT_TRUE(cyl.ContainsPoint(p, 1e-5f));
	}
	// The box draws x, y then z from the generator.
	oCRandom a(99), b(99);
	oCVec3 p;
	box.ComputeRandomPoint(p, a);
	// The draws stand in one declaration because its variables are initialised from left to right.
	// As arguments of the oCVec3 constructor they could be evaluated in another order, and x, y
	// and z could be exchanged.
	float const x = b.GetFloatAroundZero(1), y = b.GetFloatAroundZero(2), z = b.GetFloatAroundZero(3);
	EXPECT_EQ(p, oCVec3(x, y, z));
	// Equal seeds afterwards show that the box made exactly three draws, so code that shares the
	// generator stays in step.
	EXPECT_EQ(a.GetSeed(), b.GetSeed());

	oCVec3 const unset(42, 42, 42);
	// For cones and capsules the point keeps the value it had, placed by a matrix or not, so a
	// caller has to give it one beforehand.
	p = unset;
	GeometryCone(0.5f, 1.f).ComputeRandomPoint(p, r);
	EXPECT_EQ(p, unset);
	oCOExtentUnion const placed(oCExtentUnion(1.f, 1.f, true), oCMatrix4::Identity);
	placed.ComputeRandomPoint(p, r);
	EXPECT_EQ(p, unset);
	oCMatrix4 m;
	m.SetTranslation(oCVec3(100, 0, 0));
	oCOExtentUnion(oCExtentUnion(1.f), m).ComputeRandomPoint(p, r);
	// The placed shape returns world coordinates, within radius 1 of its translation.
	EXPECT_LE(p.GetDistance(oCVec3(100, 0, 0)), 1.f + 1e-5f);
}

TEST(GeometryExtent, Bounds)
{
	struct SCase
	{
		oCExtentUnion e;
		oCVec3 half;
	};
	// The cone's widest radius is its height of 2 times tan 45 degrees. The capsule's half height
	// is 2 / 2 plus the dome radius, 1.5.
	SCase const aCases[] = {
		{oCExtentUnion(oCVec3(1, 2, 3)), {1, 2, 3}},
		{oCExtentUnion(2.f), {2, 2, 2}},
		{oCExtentUnion(1.f, 3.f), {1, 3, 1}},
		{GeometryCone(c_fPi / 4.f, 1.f), {2, 1, 2}},
		{oCExtentUnion(0.5f, 2.f, true), {0.5f, 1.5f, 0.5f}},
	};
	for (SCase const& c : aCases)
	{
		oCBox3 b;
		c.e.ComputeBounding(b);
		GeometryExtentNear(b.m_v3Max, c.half);
		GeometryExtentNear(b.m_v3Min, -c.half);
	}
	oCMatrix4 m;
	m.SetRotation(oCVec3(0.5f, 0.5f, 0));
	m.SetTranslation(oCVec3(10, 0, 0));
	// ExtendBounding only grows a box, so it has to start from Empty to give the bounds of the
	// shape alone.
	oCBox3 b = oCBox3::Empty;
	oCExtentUnion(2.f).ExtendBounding(b, m); // the sphere ignores the rotation
	EXPECT_EQ(b, (oCBox3{oCVec3(8, -2, -2), oCVec3(12, 2, 2)}));
	oCBox3 c = oCBox3::Empty;
	oCExtentUnion(oCVec3(1, 1, 1)).ExtendBounding(c, m);
	EXPECT_GT(c.m_v3Max.m_fX - 10.f, 1.f); // the rotated cube reaches farther
	oCBox3 d{oCVec3(0, 0, 0), oCVec3(5, 5, 5)};
	oCExtentUnion().ExtendBounding(d);
	// The upper corner keeps its 5 because the shape reaches only 1.
	EXPECT_EQ(d, (oCBox3{oCVec3(-1, -1, -1), oCVec3(5, 5, 5)}));

	oCOExtentUnion const o(oCExtentUnion(oCVec3(1, 2, 3)), m);
	oCOBox3 ob{oCMatrix4::Identity, oCBox3{oCVec3(0, 0, 0), oCVec3(4, 4, 4)}};
	o.ComputeBounding(ob);
	// ComputeBounding into an oriented box extends the box already there, so the old maximum of 4
	// stays, while the transform is replaced by the shape's own.
	EXPECT_EQ(ob.m_b3Box, (oCBox3{oCVec3(-1, -2, -3), oCVec3(4, 4, 4)}));
	EXPECT_EQ(ob.m_m4Transform, m);
}

TEST(GeometryExtent, OrientedPenetration)
{
	oCMatrix4 m;
	m.SetRotation(oCVec3(0, c_fHalfPi, 0));
	m.SetTranslation(oCVec3(10, 0, 0));
	oCOExtentUnion const o(oCExtentUnion(oCVec3(1, 1, 5)), m);
	oCVec3 n;
	// A point 0.8 along the local X axis: the +X face is nearest.
	float const d = o.ComputePenetrationAndNormalOrthonormal(m.GetTranslation() + m.GetRight() * 0.8f, n);
	EXPECT_NEAR(d, 0.2f, 1e-5f);
	GeometryExtentNear(n, m.GetRight());
	oCMatrix4 s = m;
	s.SetRight(s.GetRight() * 2.f);
	s.SetUp(s.GetUp() * 2.f);
	s.SetAt(s.GetAt() * 2.f);
	oCOExtentUnion const os(oCExtentUnion(oCVec3(1, 1, 5)), s);
	float const ds = os.ComputePenetrationAndNormalOrthogonal(s.GetTranslation() + s.GetRight() * 0.8f, n);
	// The offset is 1.6 in the world but 0.8 in local units, and the depth stays in local units: 1
	// - 0.8 = 0.2. The normal is the scaled axis, so a caller that needs unit length must
	// normalise it.
	EXPECT_NEAR(ds, 0.2f, 1e-5f);
	EXPECT_NEAR(n.GetNorm(), 2.f, 1e-5f); // not normalised
}

TEST(GeometryExtent, OddKindBehavesAsABox)
{
	oCExtentUnion e;
	e.m_iKind = 7;
	e.m_v3BoxExtent = oCVec3(1, 2, 3);
	EXPECT_TRUE(e.ContainsPoint(oCVec3(0.5f, 1.5f, 2.5f)));
	EXPECT_FLOAT_EQ(e.ComputePenetration(oCVec3(0.5f, 0, 0)), 0.5f);
	oCBox3 b;
	e.ComputeBounding(b);
	EXPECT_EQ(b.m_v3Max, oCVec3(1, 2, 3));
	e.Scale(oCVec3(2, 2, 2));
	EXPECT_EQ(e.m_v3BoxExtent, oCVec3(2, 4, 6));
	// For an unknown kind the half height is the y of the box extent, doubled here from 2 to 4.
	EXPECT_EQ(e.GetHalfHeight(), 4.f);
	CGeometryFieldStream s;
	ASSERT_TRUE(e.SerializeFields(s));
	// The fields are the version, the kind and the sizes of that kind.
	ASSERT_EQ(s.m_aFields.size(), 3u);
	EXPECT_EQ(s.m_aFields[2].m_sName, "Box extent");
}

TEST(GeometryExtent, SaveFormAcrossVersions)
{
	// Every kind through a save and a load.
	oCExtentUnion const aKinds[] = {oCExtentUnion(oCVec3(1, 2, 3)), oCExtentUnion(2.f), oCExtentUnion(2.f, 1.f),
		GeometryCone(0.6f, 1.5f), oCExtentUnion(0.5f, 2.f, true)};
	for (oCExtentUnion const& k : aKinds)
	{
		oCExtentUnion src = k;
		CGeometryFieldStream s;
		ASSERT_TRUE(src.SerializeFields(s));
		EXPECT_EQ(s.m_aFields[0].m_aValues[0], 2.f); // the version
		s.Rewind();
		// The target starts with other sizes, so matching bounds can only come from the loaded
		// fields.
		oCExtentUnion dst(oCVec3(9, 9, 9));
		ASSERT_TRUE(dst.SerializeFields(s));
		EXPECT_EQ(dst.GetKind(), k.GetKind());
		oCBox3 b1, b2;
		k.ComputeBounding(b1);
		dst.ComputeBounding(b2);
		// Comparing bounds covers the sizes of each kind in one check, the capsule's included, so
		// this version does store those.
		EXPECT_EQ(b1, b2) << k.GetKind();
	}

	// A version 0 file (minor version 5 carries none): sizes become positive.
	CGeometryFieldStream v0;
	v0.m_bLoading = true;
	v0.m_uFileMinorVersion = 5;
	// With no version in the file, the first field is already the kind, 2 for a cylinder.
	v0.m_aFields = {{"", {2}}, {"Cylinder radius", {-3}}, {"Cylinder half height", {-1}}};
	oCExtentUnion e;
	ASSERT_TRUE(e.SerializeFields(v0));
	EXPECT_EQ(e.GetKind(), oSExtent::Cylinder);
	EXPECT_EQ(e.m_fCylinderRadius, 3.f);
	EXPECT_EQ(e.m_fCylinderHalfHeight, 1.f);

	// A version 1 file keeps signs; its capsules carry no sizes.
	CGeometryFieldStream v1;
	v1.m_bLoading = true;
	// Version 1, then kind 4. The box extent is a decoy: the checks below show that it is not read
	// for a capsule, whose sizes stay as they were before the load.
	v1.m_aFields = {{"", {1}}, {"", {4}}, {"Box extent", {7, 7, 7}}};
	oCExtentUnion c(0.5f, 2.f, true);
	ASSERT_TRUE(c.SerializeFields(v1));
	EXPECT_EQ(c.GetKind(), oSExtent::Capsule);
	EXPECT_EQ(c.m_fCapsuleRadius, 0.5f);
	EXPECT_EQ(c.m_v3BoxExtent, oCVec3::Null);

	// A capsule in an old file without a version.
	CGeometryFieldStream old;
	old.m_bLoading = true;
	old.m_uFileMinorVersion = 3;
	old.m_aFields = {{"", {4}}};
	oCExtentUnion oc;
	ASSERT_TRUE(oc.SerializeFields(old));
	EXPECT_EQ(oc.GetKind(), oSExtent::Capsule);

	// A missing kind reads as 5 and loads the box extent.
	CGeometryFieldStream none;
	none.m_bLoading = true;
	none.m_aFields = {{"", {2}}};
	oCExtentUnion n;
	// Absent fields do not make the load fail.
	ASSERT_TRUE(n.SerializeFields(none));
	EXPECT_EQ(n.GetKind(), 5);
	// No extent was stored either, so the default of 1 on each axis remains, and kind 5 is tested
	// as a box.
	EXPECT_TRUE(n.ContainsPoint(oCVec3(0.5f, 0, 0)));

	// A failing element stops the load.
	for (int iFail = 0; iFail < 3; ++iFail)
	{
		CGeometryFieldStream f;
		f.m_iFailAt = iFail;
		oCExtentUnion b(2.f, 1.f);
		EXPECT_FALSE(b.SerializeFields(f)) << iFail;
		// Failing at element n leaves exactly n fields in the stream, so nothing more is written
		// after the failure.
		EXPECT_EQ(int(f.m_aFields.size()), iFail);
	}

	// The oriented union adds its matrix.
	oCMatrix4 m;
	m.SetTranslation(oCVec3(1, 2, 3));
	oCOExtentUnion o(oCExtentUnion(2.f), m);
	CGeometryFieldStream so;
	ASSERT_TRUE(o.SerializeFields(so));
	so.Rewind();
	oCOExtentUnion back;
	ASSERT_TRUE(back.SerializeFields(so));
	EXPECT_EQ(back.m_m4Matrix, m);
	EXPECT_EQ(back.m_oExtent.m_fSphereRadius, 2.f);
}

TEST(GeometryExtent, DebugDrawing)
{
	CGeometryRecorder r;
	oCMatrix4 m;
	m.SetTranslation(oCVec3(1, 2, 3));
	oCImDrawOpt const opt(oColors::Red);

	// The last argument selects the solid view; false further down draws the footprint on the
	// ground.
	oCExtentUnion(2.f).DebugDraw(r, m, opt, true);
	ASSERT_EQ(r.m_aCalls.size(), 1u);
	EXPECT_EQ(r.m_aCalls[0].m_sName, "Sphere");
	EXPECT_EQ(r.m_aCalls[0].m_aValues[0], 2.f);
	EXPECT_EQ(r.m_aCalls[0].m_m4Matrix, m);

	r.m_aCalls.clear();
	oCExtentUnion(oCVec3(1, 2, 3)).DebugDraw3d(r, m, opt);
	ASSERT_EQ(r.m_aCalls.size(), 1u);
	EXPECT_EQ(r.m_aCalls[0].m_sName, "OBox");
	// The corners are in local space, so the placement has to come from the matrix passed along
	// with them.
	EXPECT_EQ(r.m_aCalls[0].m_aPoints[0], oCVec3(-1, -2, -3));
	EXPECT_EQ(r.m_aCalls[0].m_aPoints[1], oCVec3(1, 2, 3));

	r.m_aCalls.clear();
	oCExtentUnion(2.f, 1.f).DebugDraw3d(r, m, opt);
	ASSERT_EQ(r.m_aCalls.size(), 1u);
	EXPECT_EQ(r.m_aCalls[0].m_sName, "CylinderPlaced");
	// The values are the radius and the two end heights, plus and minus the half height.
	EXPECT_EQ(r.m_aCalls[0].m_aValues, (std::vector<float>{2.f, 1.f, -1.f}));

	r.m_aCalls.clear();
	oCExtentUnion(0.5f, 2.f, true).DebugDraw3d(r, m, opt);
	auto const cyl = r.Named("Cylinder");
	ASSERT_EQ(cyl.size(), 1u);
	EXPECT_EQ(cyl[0].m_m4Matrix, m); // the options carry the placement
	// The cylinder part spans only the straight section of the capsule, 1 each way, without the
	// domes.
	EXPECT_EQ(cyl[0].m_aValues, (std::vector<float>{0.5f, 1.f, -1.f}));
	EXPECT_EQ(r.Named("Circle").size(), 2u);     // both equators
	EXPECT_EQ(r.Named("Semicircle").size(), 4u); // two half circles per dome

	r.m_aCalls.clear();
	GeometryCone(c_fPi / 4.f, 1.f).DebugDraw3d(r, m, opt);
	auto const lines = r.Named("Line");
	ASSERT_EQ(lines.size(), 8u);                       // nine points joined
	EXPECT_EQ(lines[0].m_aPoints[0], oCVec3(1, 1, 3)); // the apex, half height below the centre
	auto const base = r.Named("Circle");
	ASSERT_EQ(base.size(), 1u);
	GeometryExtentNear(base[0].m_aPoints[0], oCVec3(1, 3, 3));
	// Full height 2 times tan 45 degrees gives the base radius, as in the bounds test.
	EXPECT_NEAR(base[0].m_aValues[0], 2.f, 1e-5f);

	// On the ground: the box as a closed line, the others as circles.
	r.m_aCalls.clear();
	oCExtentUnion(oCVec3(1, 2, 3)).DebugDraw(r, m, opt, false);
	auto const edges = r.Named("Line");
	ASSERT_EQ(edges.size(), 4u);
	// The footprint lies at the centre's height: x is 1 - 1, z is 3 + 3 and y stays 2.
	EXPECT_EQ(edges[0].m_aPoints[0], oCVec3(0, 2, 6));
	// The last edge ends where the first began, which closes the outline.
	EXPECT_EQ(edges[3].m_aPoints[1], oCVec3(0, 2, 6));
	EXPECT_EQ(edges[0].m_oColor, oColors::Red);
	r.m_aCalls.clear();
	oCExtentUnion(0.5f, 2.f, true).DebugDraw2d(r, m, opt);
	ASSERT_EQ(r.m_aCalls.size(), 1u);
	EXPECT_EQ(r.m_aCalls[0].m_sName, "Circle");
	// Seen from above, a capsule is just its radius; its height plays no part.
	EXPECT_EQ(r.m_aCalls[0].m_aValues[0], 0.5f);
}
