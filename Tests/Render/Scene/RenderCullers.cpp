/*
 * Drives the frustum, sphere, plane-set and cone cullers with boxes, spheres and cones whose right
 * answers can be worked out by hand. A small camera supplies one frustum, and tables of shapes
 * with a reason string are run through each culler in turn. A culler must be set up, or have its
 * fields filled in, before its answers mean anything for a view. The last test leaves hand-made
 * cases behind: it takes the plane set's own box test as the reference and compares the cullers
 * with it over thousands of boxes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "Basis/oCamera.h"
#include "Kernel/Numbers/oRandom.h"
#include "Render/Scene/oRenderCuller.h"

namespace
{
	// From (0, 0, 10) towards the origin, 90 degrees, near 1, far 100, a
	// square viewport: at the origin the view spans -10..10 on x and y.
	oCFrustum TestFrustum()
	{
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

	// Only x varies between cases, so x alone decides most rows: Box(5, 6) runs from (5, -1, -1)
	// to (6, 1, 1).
	oCBox3 Box(float x0, float x1, float half = 1.f)
	{
		return oCBox3{oCVec3(x0, -half, -half), oCVec3(x1, half, half)};
	}

	// The six planes of the axis box -h..h.
	oCPlaneSet AxisBoxVolume(float h)
	{
		// The normals point outwards, so a point is inside while its dot product with each normal
		// is at most h. With h = 2, x = 3 gives 3 on the first plane and is outside.
		oCPlaneSet set;
		oCVec3 const normals[6] = {oCVec3(1.f, 0.f, 0.f), oCVec3(-1.f, 0.f, 0.f), oCVec3(0.f, 1.f, 0.f),
			oCVec3(0.f, -1.f, 0.f), oCVec3(0.f, 0.f, 1.f), oCVec3(0.f, 0.f, -1.f)};
		for (unsigned i = 0; i < 6; ++i)
			set.m_aPlanes[i] = oCPlane{normals[i], h};
		// The planes are written straight into the array, so the count has to be set by hand.
		set.m_uCount = 6;
		return set;
	}

	// The box and the sphere of a row stand in about the same place, so one expected answer serves
	// both.
	struct oSShape
	{
		oCBox3 m_oBox;
		oCVec3 m_v3Centre;
		float m_fRadius;
		bool m_bCulled;
		char const* m_szReason;
	};

	// The eye is at z = 10 and looks along -z, which puts the near plane at z = 9 and the far
	// plane at z = -90. The view is as wide to each side as it is deep: at z = -1 it reaches x =
	// -11, still short of a box that ends at x = -20.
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
	// Eye, near and far repeat the values in TestFrustum, so that all arguments describe the same
	// view.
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
	// This cone starts at z = 12 and runs towards larger z, so it never gets back to the near
	// plane at z = 9.
	EXPECT_TRUE(culler.IsConeCulled(oCVec3(0.f, 0.f, 12.f), oCVec3(0.f, 0.f, 1.f), 20.f, 0.3f));
}

TEST(RenderCullers, SphereCullerKeepsWhatTouchesItsSphere)
{
	oCSphereRenderCuller culler;
	EXPECT_EQ(culler.m_fRadius, 0.f);
	// The sphere is the caller's to fill in; the centre stays at its default, the origin.
	culler.m_fRadius = 2.f;
	// Setup belongs to the owner's sphere: it changes nothing.
	culler.Setup(oCMatrix4(), TestFrustum(), oCVec3(9.f, 9.f, 9.f), 1.f, 2.f);
	// Taking the eye passed to Setup as the centre would show here as (9, 9, 9).
	EXPECT_EQ(culler.m_v3Centre, oCVec3(0.f, 0.f, 0.f));
	EXPECT_EQ(culler.m_fRadius, 2.f);

	struct oSCase
	{
		float m_fDistance;
		bool m_bCulled;
		char const* m_szReason;
	};
	// With the culler's radius 2 and a sphere of radius 1 the limit is 3 * 3 = 9. A distance of 3
	// gives 9 and is kept, 3.1 gives about 9.61 and is culled, so equality has to count as
	// touching.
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
	// The box is judged by its point nearest to the centre: (1.5, 0, 0) is within radius 2, while
	// (2.5, 0, 0) in the next check is not.
	EXPECT_FALSE(culler.IsBoxCulled(Box(1.5f, 3.f))) << "a box reaching into the sphere";
	EXPECT_TRUE(culler.IsBoxCulled(Box(2.5f, 3.5f))) << "a box 2.5 away";
	// Apex and axis are the same in both cone checks and only the range differs: 5 - 4 = 1 lies
	// inside radius 2, 5 - 2 = 3 does not.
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
	// With no occluder in the list only the frustum can cull, which is why the two cullers must
	// agree below.
	EXPECT_TRUE(culler.GetOccluders().IsEmpty());
	EXPECT_EQ(culler.GetFrustumPlanes().GetCount(), 6u);
	for (oSShape const& s : c_aFrustumShapes)
	{
		SCOPED_TRACE(s.m_szReason);
		EXPECT_EQ(culler.IsBoxCulled(s.m_oBox), reference.IsBoxCulled(s.m_oBox));
		EXPECT_EQ(culler.IsSphereCulled(s.m_v3Centre, s.m_fRadius), reference.IsSphereCulled(s.m_v3Centre, s.m_fRadius));
		// The table has no expected answer for cones, so these are only compared between the two
		// cullers, with the row's radius used as the range.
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
	// The callback captures nothing and reaches its state through the data pointer. The owner is
	// declared before the culler and so outlives it.
	culler.SetSetupCall(&owner, [](void* data, oCPlanesetsRenderCuller& c, oSRenderCullerSetup const& setup) {
		oSOwner& o = *static_cast<oSOwner*>(data);
		o.m_oSeen = setup;
		++o.m_iCalls;
		// Emptying the list first keeps a second Setup from piling new occluders on top of the old
		// ones.
		c.GrabOccluders().Truncate(0);
		c.GrabOccluders().AddCopy(AxisBoxVolume(100.f)); // large: holds every small shape near the origin
		c.GrabOccluders().AddCopy(AxisBoxVolume(2.f));
	});
	oCMatrix4 view;
	view.SetTranslation(oCVec3(0.f, 0.f, -10.f));
	oCFrustum const frustum = TestFrustum();
	culler.Setup(view, frustum, oCVec3(0.f, 0.f, 10.f), 1.f, 100.f);
	ASSERT_EQ(owner.m_iCalls, 1);
	// Addresses are compared, not contents: the callback is handed pointers to the caller's own
	// view and frustum.
	EXPECT_EQ(owner.m_oSeen.m_pView, &view);
	EXPECT_EQ(owner.m_oSeen.m_pFrustum, &frustum);
	EXPECT_EQ(owner.m_oSeen.m_v3Eye, oCVec3(0.f, 0.f, 10.f));
	EXPECT_EQ(owner.m_oSeen.m_fNear, 1.f);
	EXPECT_EQ(owner.m_oSeen.m_fFar, 100.f);
	ASSERT_EQ(culler.GetOccluders().GetLength(), 2u);

	// One small occluder at the origin.
	oCPlanesetsRenderCuller small;
	// This callback ignores its data argument, so null will do.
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
	// The occluder spans -2..2 on each axis. Box(1, 3) ends at x = 3, past its side, and one part
	// sticking out is enough to keep the box. The last row is not inside the occluder at all; the
	// frustum culls it.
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
	// The farthest point decides here: radius 1 stays within the occluder's 2, radius 3 in the
	// next check reaches past it.
	EXPECT_TRUE(small.IsSphereCulled(oCVec3(0.f, 0.f, 0.f), 1.f)) << "a sphere inside the occluder";
	EXPECT_FALSE(small.IsSphereCulled(oCVec3(0.f, 0.f, 0.f), 3.f)) << "a sphere larger than the occluder";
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
	// At z = 5 an angle of 0.4 from the axis reaches x = 5 * tan(0.4), about 2.1, so the case at x
	// = 8 is well clear of the cone.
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
		// The half size equals the sphere's radius, and the cone below has the same length, so one
		// expected answer fits all three shapes.
		oCBox3 const box{c.m_v3Centre - oCVec3(0.5f), c.m_v3Centre + oCVec3(0.5f)};
		EXPECT_EQ(culler.IsBoxCulled(box), c.m_bCulled);
		EXPECT_EQ(culler.IsConeCulled(c.m_v3Centre, oCVec3(1.f, 0.f, 0.f), 0.5f, 0.2f), c.m_bCulled);
	}
}

// The cullers answer boxes from a lane copy of their planes: it must agree
// with the plane set's own IsBoxOutside on every box, the awkward ones and
// those that sit on a plane's limit to the last bit included.
TEST(RenderCullers, BoxAnswersAreThePlaneSetsForEveryBox)
{
	float const inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN(),
				big = std::numeric_limits<float>::max(), tiny = std::numeric_limits<float>::denorm_min();

	struct oSSet
	{
		oCFrustum m_oPlanes;
		char const* m_szReason;
	};
	std::vector<oSSet> sets;
	sets.push_back({TestFrustum(), "a camera's six planes"});
	{
		oCMatrix4 view, proj, viewProj;
		view.SetRotation(oCVec3(0.3f, -1.1f, 0.2f));
		view.SetTranslation(oCVec3(4.f, -2.f, 7.f));
		proj.PerspectiveRH(1.f, 1.6f, 0.25f, 80.f, false);
		viewProj.Mul(proj, view);
		oCFrustum f;
		f.ComputePlanesFromMatrix(viewProj);
		sets.push_back({f, "a turned, moved view: no normal along an axis"});
		// push_back stored a copy, so lowering the count here leaves the sets already added as
		// they were.
		f.m_uCount = 5;
		sets.push_back({f, "five planes counted: the sixth plays no part"});
		f.m_uCount = 4;
		sets.push_back({f, "four planes: one group of lanes"});
		f.m_uCount = 1;
		sets.push_back({f, "one plane"});
		f.m_uCount = 0;
		sets.push_back({f, "no plane: nothing is outside"});
	}
	{
		oCFrustum f;
		// A zero normal gives a dot product of 0 for a finite box, which is above this plane's
		// limit of -1 + 0.001.
		f.m_aPlanes[0] = oCPlane{oCVec3(-0.f, -0.f, -0.f), -1.f};
		f.m_aPlanes[1] = oCPlane{oCVec3(0.f, 0.f, 0.f), 0.f};
		f.m_aPlanes[2] = oCPlane{oCVec3(-0.f, 1.f, 0.f), 3.f};
		f.m_aPlanes[3] = oCPlane{oCVec3(1.f, -0.f, -0.f), inf};
		f.m_aPlanes[4] = oCPlane{oCVec3(nan, 0.f, 1.f), 2.f};
		f.m_aPlanes[5] = oCPlane{oCVec3(0.f, -1.f, 0.f), nan};
		sets.push_back({f, "signed zeros, a zero normal, infinite and NaN values in the planes"});
	}

	// These are 13 boxes, and the loop that builds boxes on the planes relies on that number to
	// skip them.
	std::vector<oCBox3> boxes = {
		oCBox3::Empty,
		oCBox3{oCVec3(1.f, 1.f, 1.f), oCVec3(-1.f, -1.f, -1.f)},
		oCBox3{oCVec3(0.f, 0.f, 0.f), oCVec3(0.f, 0.f, 0.f)},
		oCBox3{oCVec3(-big, -big, -big), oCVec3(big, big, big)},
		oCBox3{oCVec3(-inf, -inf, -inf), oCVec3(inf, inf, inf)},
		oCBox3{oCVec3(inf, inf, inf), oCVec3(inf, inf, inf)},
		oCBox3{oCVec3(-inf, 0.f, 0.f), oCVec3(-inf, 1.f, 1.f)},
		oCBox3{oCVec3(nan, nan, nan), oCVec3(nan, nan, nan)},
		oCBox3{oCVec3(nan, 0.f, 0.f), oCVec3(1.f, 1.f, 1.f)},
		oCBox3{oCVec3(0.f, 0.f, 0.f), oCVec3(1.f, 1.f, nan)},
		oCBox3{oCVec3(-tiny, -tiny, -tiny), oCVec3(tiny, tiny, tiny)},
		oCBox3{oCVec3(-0.f, -0.f, -0.f), oCVec3(-0.f, -0.f, -0.f)},
		oCBox3{oCVec3(1e30f, 1e30f, 1e30f), oCVec3(2e30f, 2e30f, 2e30f)},
	};
	// The fixed seed gives the same boxes on each run, so a reported box index can be looked up
	// again.
	oCRandom random(33);
	for (unsigned i = 0; i < 2000; ++i)
	{
		oCVec3 const c(random.GetFloatAroundZero(120.f), random.GetFloatAroundZero(120.f), random.GetFloatAroundZero(120.f));
		// Half sizes start at 0, so c - h never exceeds c + h and the random boxes are well
		// formed.
		oCVec3 const h(random.GetFloat(0.f, 10.f), random.GetFloat(0.f, 10.f), random.GetFloat(0.f, 10.f));
		boxes.push_back(oCBox3{c - h, c + h});
	}
	// Random boxes moved so that their corner nearest to a plane lies on
	// the plane's limit (distance + 0.001), then a step or two either side.
	for (oSSet const& set : sets)
		for (uint32_t p = 0; p < set.m_oPlanes.m_uCount; ++p)
			for (unsigned i = 0; i < 40; ++i)
			{
				oCPlane const& plane = set.m_oPlanes.m_aPlanes[p];
				// Index 13 is the first random box. It is copied because the push_back calls below
				// may move the vector's storage.
				oCBox3 b = boxes[13 + i];
				// The gap is how far the near corner must travel along a unit normal to reach the
				// limit. For normal (1, 0, 0), distance 10 and a corner at x = 4 it is 6.001,
				// which brings the corner to 10.001.
				float const gap = plane.m_fDistance + 0.001f - plane.m_v3Normal.Dot(plane._NearCorner(b));
				b.m_v3Min += plane.m_v3Normal * gap;
				b.m_v3Max += plane.m_v3Normal * gap;
				boxes.push_back(b);
				for (float to : {-inf, inf})
				{
					oCBox3 n = b;
					// One float step on x and two on z, for both corners, tip the box just over or
					// just short of the limit, where a different rounding in the lanes would show.
					n.m_v3Min.m_fX = std::nextafter(n.m_v3Min.m_fX, to);
					n.m_v3Max.m_fX = std::nextafter(n.m_v3Max.m_fX, to);
					n.m_v3Min.m_fZ = std::nextafter(std::nextafter(n.m_v3Min.m_fZ, to), to);
					n.m_v3Max.m_fZ = std::nextafter(std::nextafter(n.m_v3Max.m_fZ, to), to);
					boxes.push_back(n);
				}
			}

	// Each set sees all boxes, including those built on the planes of the other sets.
	for (oSSet const& set : sets)
	{
		SCOPED_TRACE(set.m_szReason);
		oCFrustumRenderCuller frustum;
		frustum.Setup(oCMatrix4(), set.m_oPlanes, oCVec3(0.f, 0.f, 0.f), 1.f, 100.f);
		oCPlanesetsRenderCuller planesets;
		planesets.Setup(oCMatrix4(), set.m_oPlanes, oCVec3(0.f, 0.f, 0.f), 1.f, 100.f);
		unsigned culled = 0, differ = 0;
		for (size_t i = 0; i < boxes.size(); ++i)
		{
			bool const expected = set.m_oPlanes.IsBoxOutside(boxes[i]);
			culled += expected;
			// The plane-set culler has no set-up call here, so it holds no occluders and must give
			// the frustum's answer.
			bool const bad = frustum.IsBoxCulled(boxes[i]) != expected || planesets.IsBoxCulled(boxes[i]) != expected;
			differ += bad;
			// At most five boxes are printed per set, while differ goes on counting the rest.
			if (bad && differ <= 5)
				ADD_FAILURE() << "box " << i << " (" << boxes[i].m_v3Min.m_fX << ", " << boxes[i].m_v3Min.m_fY << ", "
							  << boxes[i].m_v3Min.m_fZ << ") - (" << boxes[i].m_v3Max.m_fX << ", " << boxes[i].m_v3Max.m_fY
							  << ", " << boxes[i].m_v3Max.m_fZ << "): the plane set says " << expected;
		}
		EXPECT_EQ(differ, 0u);
		// Each set culls some boxes and keeps others, but for no plane.
		if (set.m_oPlanes.m_uCount)
		{
			// Without this, a set that culled nothing could agree everywhere and prove little.
			EXPECT_GT(culled, 0u);
		}
		EXPECT_LT(culled, boxes.size());
	}

	// A culler never set up culls nothing, as its zeroed planes say.
	oCFrustumRenderCuller fresh;
	for (oCBox3 const& b : boxes)
		ASSERT_EQ(fresh.IsBoxCulled(b), fresh.GetPlanes().IsBoxOutside(b));
}
