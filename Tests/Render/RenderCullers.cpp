/*
 * Checks the frustum, sphere, plane-set and cone cullers by asking each whether boxes, spheres and
 * cones at known places can be skipped. A true answer means culled, and a shape that merely
 * touches or straddles the kept region has to stay. The frustum and plane-set cullers receive
 * their view through Setup, and the plane-set one can also run a callback there that fills its
 * occluder list. The sphere and cone cullers work from fields their owner writes directly. The
 * frustum and its table of shapes are shared, so the plane-set culler can be compared with the
 * plain frustum culler.
 */
#include <gtest/gtest.h>

#include "Basis/oCamera.h"
#include "Render/oRenderCuller.h"

namespace
{
	// From (0, 0, 10) towards the origin, 90 degrees, near 1, far 100, a
	// square viewport: at the origin the view spans -10..10 on x and y.
	oCFrustum TestFrustum()
	{
		// The camera looks down -z, so the near plane lies at z = 9 and the far plane at z = -90.
		oCCamera camera;
		camera.SetPos(oCVec3(0.f, 0.f, 10.f));
		camera.SetLookAt(oCVec3(0.f, 0.f, 0.f));
		camera.SetHeightFovInDegree(90.f);
		camera.SetNear(1.f);
		camera.SetFar(100.f);
		oCFrustum frustum;
		camera.ComputeFrustum(frustum, oCUInt2(100, 100));
		return frustum;
	}

	// Spans x0 to x1 on x and is centred on the axis in y and z, so the cases differ only along x.
	oCBox3 Box(float x0, float x1, float half = 1.f)
	{
		return oCBox3{oCVec3(x0, -half, -half), oCVec3(x1, half, half)};
	}

	// The six planes of the axis box -h..h.
	oCPlaneSet AxisBoxVolume(float h)
	{
		oCPlaneSet set;
		// The normals come in opposite pairs sharing one h, so each pair bounds its axis to -h..h.
		oCVec3 const normals[6] = {oCVec3(1.f, 0.f, 0.f), oCVec3(-1.f, 0.f, 0.f), oCVec3(0.f, 1.f, 0.f),
			oCVec3(0.f, -1.f, 0.f), oCVec3(0.f, 0.f, 1.f), oCVec3(0.f, 0.f, -1.f)};
		for (unsigned i = 0; i < 6; ++i)
			set.m_aPlanes[i] = oCPlane{normals[i], h};
		// The planes are written straight into the array, so the count has to be set by hand.
		set.m_uCount = 6;
		return set;
	}

	// The box and the sphere of a row sit at about the same place, which is why one expected
	// answer serves both.
	struct oSShape
	{
		oCBox3 m_oBox;
		oCVec3 m_v3Centre;
		float m_fRadius;
		bool m_bCulled;
		char const* m_szReason;
	};

	oSShape const c_aFrustumShapes[] = {
		{Box(-1.f, 1.f), oCVec3(0.f, 0.f, 0.f), 1.f, false, "in the middle of the view"},
		{Box(-15.f, -5.f), oCVec3(-10.f, 0.f, 0.f), 2.f, false, "straddling the left plane"},
		{Box(-30.f, -20.f), oCVec3(-25.f, 0.f, 0.f), 2.f, true, "wholly left of the view"},
		{oCBox3{oCVec3(-1.f, -1.f, 11.f), oCVec3(1.f, 1.f, 12.f)}, oCVec3(0.f, 0.f, 11.5f), 0.5f, true,
			"behind the eye"},
		{oCBox3{oCVec3(-1.f, -1.f, -200.f), oCVec3(1.f, 1.f, -150.f)}, oCVec3(0.f, 0.f, -180.f), 5.f, true,
			"beyond the far plane"},
	};
} // namespace

TEST(RenderCullers, FrustumCullerCullsOnlyWhatLiesOutside)
{
	oCFrustumRenderCuller culler;
	oCFrustum const frustum = TestFrustum();
	culler.Setup(oCMatrix4(), frustum, oCVec3(0.f, 0.f, 10.f), 1.f, 100.f);
	EXPECT_EQ(culler.GetPlanes().GetCount(), 6u);
	for (oSShape const& s : c_aFrustumShapes)
	{
		SCOPED_TRACE(s.m_szReason);
		EXPECT_EQ(culler.IsBoxCulled(s.m_oBox), s.m_bCulled);
		EXPECT_EQ(culler.IsSphereCulled(s.m_v3Centre, s.m_fRadius), s.m_bCulled);
	}
	// A cone from the eye down the view axis stays; one pointing away from
	// the view, behind the eye, goes.
	EXPECT_FALSE(culler.IsConeCulled(oCVec3(0.f, 0.f, 10.f), oCVec3(0.f, 0.f, -1.f), 20.f, 0.3f));
	EXPECT_TRUE(culler.IsConeCulled(oCVec3(0.f, 0.f, 12.f), oCVec3(0.f, 0.f, 1.f), 20.f, 0.3f));
}

TEST(RenderCullers, SphereCullerKeepsWhatTouchesItsSphere)
{
	oCSphereRenderCuller culler;
	// A new culler has radius 0, so the owner has to set one before its answers are useful.
	EXPECT_EQ(culler.m_fRadius, 0.f);
	culler.m_fRadius = 2.f;
	// Setup belongs to the owner's sphere: it changes nothing.
	culler.Setup(oCMatrix4(), TestFrustum(), oCVec3(9.f, 9.f, 9.f), 1.f, 2.f);
	EXPECT_EQ(culler.m_v3Centre, oCVec3(0.f, 0.f, 0.f));
	EXPECT_EQ(culler.m_fRadius, 2.f);

	struct oSCase
	{
		float m_fDistance;
		bool m_bCulled;
		char const* m_szReason;
	};
	// Touching counts as kept. With R = 2 and r = 1 the limit is (2 + 1)² = 9: a distance of 3
	// gives 9 and stays, 3.1 gives 9.61 and goes.
	oSCase const spheres[] = {
		{3.f, false, "radius 1 at 3: the spheres touch, (r + R)^2 equals d^2"},
		{3.1f, true, "radius 1 at 3.1: a gap"},
		{0.f, false, "concentric"},
	};
	for (oSCase const& c : spheres)
	{
		SCOPED_TRACE(c.m_szReason);
		EXPECT_EQ(culler.IsSphereCulled(oCVec3(c.m_fDistance, 0.f, 0.f), 1.f), c.m_bCulled);
	}
	// What counts is the box's nearest point to the centre: x = 1.5 is within radius 2, x = 2.5 is
	// not.
	EXPECT_FALSE(culler.IsBoxCulled(Box(1.5f, 3.f))) << "a box reaching into the sphere";
	EXPECT_TRUE(culler.IsBoxCulled(Box(2.5f, 3.5f))) << "a box 2.5 away";
	// Cone arguments are apex, direction, range and angle. From x = 5 towards the origin, range 4
	// ends at x = 1, inside the sphere, while range 2 stops at x = 3.
	EXPECT_FALSE(culler.IsConeCulled(oCVec3(5.f, 0.f, 0.f), oCVec3(-1.f, 0.f, 0.f), 4.f, 0.3f)) << "a cone reaching x = 1";
	EXPECT_TRUE(culler.IsConeCulled(oCVec3(5.f, 0.f, 0.f), oCVec3(-1.f, 0.f, 0.f), 2.f, 0.3f)) << "a cone ending at x = 3";
}

TEST(RenderCullers, PlanesetsCullerWithoutOccludersIsTheFrustumCuller)
{
	oCFrustum const frustum = TestFrustum();
	oCFrustumRenderCuller reference;
	reference.Setup(oCMatrix4(), frustum, oCVec3(0.f, 0.f, 10.f), 1.f, 100.f);
	oCPlanesetsRenderCuller culler;
	// No set-up call: Setup only copies the frustum.
	culler.Setup(oCMatrix4(), frustum, oCVec3(0.f, 0.f, 10.f), 1.f, 100.f);
	EXPECT_TRUE(culler.GetOccluders().IsEmpty());
	EXPECT_EQ(culler.GetFrustumPlanes().GetCount(), 6u);
	for (oSShape const& s : c_aFrustumShapes)
	{
		SCOPED_TRACE(s.m_szReason);
		// Compared with the reference culler instead of the table's flag, so the two have to agree
		// whatever the answer is.
		EXPECT_EQ(culler.IsBoxCulled(s.m_oBox), reference.IsBoxCulled(s.m_oBox));
		EXPECT_EQ(culler.IsSphereCulled(s.m_v3Centre, s.m_fRadius), reference.IsSphereCulled(s.m_v3Centre, s.m_fRadius));
		EXPECT_EQ(culler.IsConeCulled(s.m_v3Centre, oCVec3(0.f, 1.f, 0.f), s.m_fRadius, 0.2f),
			reference.IsConeCulled(s.m_v3Centre, oCVec3(0.f, 1.f, 0.f), s.m_fRadius, 0.2f));
	}
}

TEST(RenderCullers, PlanesetsCullerCullsWhatAnOccluderHolds)
{
	struct oSOwner
	{
		oSRenderCullerSetup m_oSeen{};
		int m_iCalls = 0;
	} owner;
	oCPlanesetsRenderCuller culler;
	// The lambda captures nothing; its state comes through the pointer given here, so owner has to
	// live for as long as Setup may be called.
	culler.SetSetupCall(&owner, [](void* data, oCPlanesetsRenderCuller& c, oSRenderCullerSetup const& setup) {
		oSOwner& o = *static_cast<oSOwner*>(data);
		o.m_oSeen = setup;
		++o.m_iCalls;
		// The list is emptied first because it belongs to the culler and lasts between calls;
		// otherwise every Setup would add the same occluders again.
		c.GrabOccluders().Truncate(0);
		c.GrabOccluders().AddCopy(AxisBoxVolume(100.f)); // large: holds every small shape near the origin
		c.GrabOccluders().AddCopy(AxisBoxVolume(2.f));
	});
	oCMatrix4 view;
	view.SetTranslation(oCVec3(0.f, 0.f, -10.f));
	oCFrustum const frustum = TestFrustum();
	culler.Setup(view, frustum, oCVec3(0.f, 0.f, 10.f), 1.f, 100.f);
	ASSERT_EQ(owner.m_iCalls, 1);
	// The callback gets pointers to the caller's own matrix and frustum, not copies, so they are
	// good only while those objects live.
	EXPECT_EQ(owner.m_oSeen.m_pView, &view);
	EXPECT_EQ(owner.m_oSeen.m_pFrustum, &frustum);
	EXPECT_EQ(owner.m_oSeen.m_v3Eye, oCVec3(0.f, 0.f, 10.f));
	EXPECT_EQ(owner.m_oSeen.m_fNear, 1.f);
	EXPECT_EQ(owner.m_oSeen.m_fFar, 100.f);
	ASSERT_EQ(culler.GetOccluders().GetLength(), 2u);

	// One small occluder at the origin.
	oCPlanesetsRenderCuller small;
	small.SetSetupCall(nullptr, [](void*, oCPlanesetsRenderCuller& c, oSRenderCullerSetup const&) {
		c.GrabOccluders().Truncate(0);
		c.GrabOccluders().AddCopy(AxisBoxVolume(2.f));
	});
	small.Setup(view, frustum, oCVec3(0.f, 0.f, 10.f), 1.f, 100.f);
	struct oSCase
	{
		oCBox3 m_oBox;
		bool m_bCulled;
		char const* m_szReason;
	};
	// A shape is culled when it is outside the frustum or wholly inside an occluder. The occluder
	// spans -2..2, so a box from 1 to 3 sticks out and stays.
	oSCase const cases[] = {
		{Box(-1.f, 1.f), true, "wholly inside the occluder"},
		{Box(1.f, 3.f), false, "crossing the occluder's side"},
		{Box(5.f, 6.f), false, "beside the occluder, in view"},
		{Box(-30.f, -20.f), true, "outside the frustum"},
	};
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(c.m_szReason);
		EXPECT_EQ(small.IsBoxCulled(c.m_oBox), c.m_bCulled);
	}
	EXPECT_TRUE(small.IsSphereCulled(oCVec3(0.f, 0.f, 0.f), 1.f)) << "a sphere inside the occluder";
	EXPECT_FALSE(small.IsSphereCulled(oCVec3(0.f, 0.f, 0.f), 3.f)) << "a sphere larger than the occluder";
	// Range 1 ends at x = 1, inside the side at x = 2; range 5 passes through it.
	EXPECT_TRUE(small.IsConeCulled(oCVec3(0.f, 0.f, 0.f), oCVec3(1.f, 0.f, 0.f), 1.f, 0.3f)) << "a cone inside";
	EXPECT_FALSE(small.IsConeCulled(oCVec3(0.f, 0.f, 0.f), oCVec3(1.f, 0.f, 0.f), 5.f, 0.3f)) << "a cone leaving it";
	// The first culler's large occluder holds the in-view box too.
	EXPECT_TRUE(culler.IsBoxCulled(Box(5.f, 6.f)));
}

TEST(RenderCullers, ConeCullerKeepsWhatTouchesItsCone)
{
	oCConeRenderCuller culler;
	culler.m_v3Apex = oCVec3(0.f, 0.f, 0.f);
	culler.m_v3Direction = oCVec3(0.f, 0.f, 1.f);
	culler.m_fRange = 10.f;
	// Taken as a half-angle in radians, 0.4 makes the cone about 2.1 wide from its axis at z = 5,
	// so the case at x = 8 is well clear.
	culler.m_fAngle = 0.4f;
	struct oSCase
	{
		oCVec3 m_v3Centre;
		bool m_bCulled;
		char const* m_szReason;
	};
	oSCase const cases[] = {
		{oCVec3(0.f, 0.f, 5.f), false, "on the axis"},
		{oCVec3(0.f, 0.f, -5.f), true, "behind the apex"},
		{oCVec3(0.f, 0.f, 15.f), true, "beyond the range"},
		{oCVec3(8.f, 0.f, 5.f), true, "beside the cone"},
	};
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(c.m_szReason);
		EXPECT_EQ(culler.IsSphereCulled(c.m_v3Centre, 0.5f), c.m_bCulled);
		// The box has the sphere's extent, and the small cone below starts at the same centre and
		// reaches 0.5 along x. All three fill nearly the same spot, so one expected answer covers
		// them.
		oCBox3 const box{c.m_v3Centre - oCVec3(0.5f), c.m_v3Centre + oCVec3(0.5f)};
		EXPECT_EQ(culler.IsBoxCulled(box), c.m_bCulled);
		EXPECT_EQ(culler.IsConeCulled(c.m_v3Centre, oCVec3(1.f, 0.f, 0.f), 0.5f, 0.2f), c.m_bCulled);
	}
}
