// Matrix and extent objects: the rotation quaternion and the matrix rows in
// step through every setter, the dynamic matrix's initial rotation taking
// the current position back, extent queries through a rotated and scaled
// placement, the world boxes, drawing, and shapes of unknown kinds refused.
#include <gtest/gtest.h>

#include <vector>

#include "Kernel/Numbers/oRandom.h"
#include "Math/Geometry/oBox.h"
#include "Math/Geometry/oImRenderer.h"
#include "PlacedGoTestTypes.h"
#include "Support/TestSerialization.h"

namespace
{
	oCQuaternion const c_qQuarterY(0.f, 0.70710678f, 0.f, 0.70710678f);
	oCQuaternion const c_qThird(0.5f, 0.5f, 0.5f, 0.5f);

	// The rows the quaternion gives, translation aside.
	void oExpectRowsOf(oCMatrix4 const& m, oCQuaternion const& q, char const* what)
	{
		SCOPED_TRACE(what);
		oCMatrix4 expected = m;
		expected.SetOrientation(q);
		for (int row = 0; row < 3; ++row)
			EXPECT_EQ(oTestVec(m.GetRow(row)), oTestVec(expected.GetRow(row))) << row;
	}

	// Rotated a quarter turn about Y, axes scaled 2, 1 and 0.5, moved to
	// (10, 0, 0).
	oCMatrix4 oScaledPlacement()
	{
		oCMatrix4 m = oCMatrix4::Identity;
		m.SetOrientation(c_qQuarterY, oCVec3(2.f, 1.f, 0.5f));
		m.SetTranslation(oCVec3(10.f, 0.f, 0.f));
		return m;
	}

	class oCSphereRecorder : public oCNullImRenderer
	{
	public:
		using oCNullImRenderer::DrawSphere;
		void DrawSphere(oCMatrix4 const& m, float r, oCImDrawOpt const& o) const override
		{
			m_aRadii.push_back(r);
			m_aColors.push_back(o.m_oColor);
			m_aMatrices.push_back(m);
		}
		mutable std::vector<float> m_aRadii;
		mutable std::vector<oCColor> m_aColors;
		mutable std::vector<oCMatrix4> m_aMatrices;
	};
} // namespace

// Each setter of the static and dynamic matrix kinds keeps the quaternion
// and the rows together; the position setters leave the rows alone.
TEST(MatrixGo, RotationAndRowsStayInStep)
{
	oCTestDynMatrixGo go;
	go.SetInitPos(oCVec3(1.f, 2.f, 3.f));
	go.SetInitRot(c_qQuarterY);
	oExpectRowsOf(go.GetInitialMatrix(), go.GetInitialRot(), "initial after SetInitialRot");
	oExpectRowsOf(go.GetCurMatrix(), go.GetRot(), "current after SetInitialRot");
	EXPECT_EQ(oTestVec(go.GetPos()), oTestVec(oCVec3(1.f, 2.f, 3.f)));

	go.SetCurRot(c_qThird);
	oExpectRowsOf(go.GetCurMatrix(), c_qThird, "current after SetRot");
	oExpectRowsOf(go.GetInitialMatrix(), c_qQuarterY, "initial untouched by SetRot");
	go.SetCurPos(oCVec3(7.f, 8.f, 9.f));
	oExpectRowsOf(go.GetCurMatrix(), c_qThird, "current after SetPos");
	go.SetInitPos(oCVec3(4.f, 5.f, 6.f));
	EXPECT_EQ(oTestVec(go.GetPos()), oTestVec(oCVec3(4.f, 5.f, 6.f)));
	oExpectRowsOf(go.GetCurMatrix(), c_qThird, "current rows kept by SetInitialPos");

	// The initial rotation copies the whole initial matrix into the current
	// one: the moved position goes back too.
	go.SetCurPos(oCVec3(7.f, 8.f, 9.f));
	go.SetInitRot(c_qThird);
	EXPECT_EQ(oTestVec(go.GetPos()), oTestVec(oCVec3(4.f, 5.f, 6.f)));
	EXPECT_EQ(oTestQuat(go.GetRot()), oTestQuat(c_qThird));
	EXPECT_TRUE(go.GetCurMatrix() == go.GetInitialMatrix());

	oCTestMatrixGo fixed;
	fixed.SetInitPos(oCVec3(1.f, 2.f, 3.f));
	fixed.SetInitRot(c_qThird);
	oExpectRowsOf(fixed.GetInitialMatrix(), c_qThird, "static kind");
	EXPECT_EQ(oTestVec(fixed.GetInitialMatrix().GetTranslation()), oTestVec(oCVec3(1.f, 2.f, 3.f)));
	fixed.SetCurPos(oCVec3(9.f, 9.f, 9.f));
	fixed.SetCurRot(c_qQuarterY);
	EXPECT_EQ(oTestVec(fixed.GetPos()), oTestVec(oCVec3(1.f, 2.f, 3.f)));
	EXPECT_EQ(oTestQuat(fixed.GetRot()), oTestQuat(c_qThird));
}

// Points given by their place in the shape's own frame, taken to the world
// by the scaled placement: the queries see the shape scaled with the axes.
TEST(MatrixGo, ExtentQueriesFollowAScaledPlacement)
{
	oCTestExtentGo extent;
	oCMatrix4 const placement = oScaledPlacement();
	extent.GrabInitialMatrix() = placement;
	struct oSCase
	{
		bool m_bSphere;
		oCVec3 m_v3Local;
		bool m_bInside;
		bool m_bInsideWithMargin; // margin 0.25
		char const* m_szWhy;
	};
	oSCase const cases[] = {
		{false, oCVec3(0.9f, 0.f, 0.f), true, true, "inside along the axis scaled by 2"},
		{false, oCVec3(1.1f, 0.f, 0.f), false, true, "just out, back in with the margin"},
		{false, oCVec3(0.f, 0.f, 1.2f), false, true, "out along the axis scaled by 0.5"},
		{false, oCVec3(0.f, 1.3f, 0.f), false, false, "beyond the margin"},
		{false, oCVec3(0.f, -0.99f, 0.99f), true, true, "near a corner"},
		{true, oCVec3(0.f, 0.f, 0.95f), true, true, "a sphere becomes an ellipsoid"},
		{true, oCVec3(0.75f, 0.75f, 0.f), false, true, "outside the radius, inside the margin"},
		{true, oCVec3(1.3f, 0.f, 0.f), false, false, "outside both"},
	};
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(c.m_szWhy);
		if (c.m_bSphere)
			extent.GrabExtent().SetSphere(1.f);
		else
			extent.GrabExtent().SetBox(oCVec3(1.f, 1.f, 1.f));
		oCVec3 const world = placement.TransformPoint(c.m_v3Local);
		EXPECT_EQ(extent.ContainsPoint(world), c.m_bInside);
		EXPECT_EQ(extent.ContainsPoint(world, 0.25f), c.m_bInsideWithMargin);
		float const penetration = extent.ComputePenetration(world);
		EXPECT_EQ(penetration, c.m_bInside ? 1.f : 0.f);
	}

	// Clamping works in the shape's frame and answers in the world.
	extent.GrabExtent().SetBox(oCVec3(1.f, 1.f, 1.f));
	oCVec3 clamped;
	extent.ClampPoint(clamped, placement.TransformPoint(oCVec3(3.f, 0.5f, -0.25f)), 0.f);
	oCVec3 const expected = placement.TransformPoint(oCVec3(1.f, 0.5f, -0.25f));
	EXPECT_NEAR(clamped.m_fX, expected.m_fX, 1e-4f);
	EXPECT_NEAR(clamped.m_fY, expected.m_fY, 1e-4f);
	EXPECT_NEAR(clamped.m_fZ, expected.m_fZ, 1e-4f);
	extent.ClampPoint(clamped, placement.TransformPoint(oCVec3(3.f, 0.f, 0.f)), 0.5f);
	oCVec3 const grown = placement.TransformPoint(oCVec3(1.5f, 0.f, 0.f));
	EXPECT_NEAR(clamped.m_fX, grown.m_fX, 1e-4f);
	EXPECT_NEAR(clamped.m_fZ, grown.m_fZ, 1e-4f);

	// Random points (fixed seed) lie in the placed shape, or in the shape
	// grown by the margin; a small tolerance covers the float round trip.
	oCRandom random(1234);
	for (int i = 0; i < 200; ++i)
	{
		oCVec3 p;
		extent.ComputeRandomPoint(p, random);
		ASSERT_TRUE(extent.ContainsPoint(p, 1e-4f)) << i << " " << oTestVec(p);
		extent.ComputeRandomPoint(p, random, 0.5f);
		ASSERT_TRUE(extent.ContainsPoint(p, 0.5f + 1e-4f)) << i << " " << oTestVec(p);
	}
	extent.GrabExtent().SetSphere(1.f);
	for (int i = 0; i < 200; ++i)
	{
		oCVec3 p;
		extent.ComputeRandomPoint(p, random);
		ASSERT_TRUE(extent.ContainsPoint(p, 1e-4f)) << i << " " << oTestVec(p);
	}
}

// The extent's world box is the shape's bounds placed by the initial
// matrix; the scale of the shape goes through Scale.
TEST(MatrixGo, ExtentWorldBoxAndScale)
{
	oCTestExtentGo extent;
	extent.GrabInitialMatrix() = oScaledPlacement();
	extent.GrabExtent().SetCylinder(0.75f, 2.f);
	oCOBox3 box;
	extent.GetWorldOBox(box);
	EXPECT_EQ(oTestVec(box.m_b3Box.m_v3Min), oTestVec(oCVec3(-0.75f, -2.f, -0.75f)));
	EXPECT_EQ(oTestVec(box.m_b3Box.m_v3Max), oTestVec(oCVec3(0.75f, 2.f, 0.75f)));
	EXPECT_TRUE(box.m_m4Transform == oScaledPlacement());

	extent.GrabExtent().SetBox(oCVec3(1.f, 2.f, 3.f));
	extent.Scale(oCVec3(2.f, 0.5f, 1.f));
	EXPECT_EQ(oTestVec(extent.GetExtent().m_v3BoxExtent), oTestVec(oCVec3(2.f, 1.f, 3.f)));
}

// The extent draws its shape at the initial matrix in the colour of the
// request, in 3D when highlighted; the dummy draws nothing.
TEST(MatrixGo, ExtentDrawsItsShape)
{
	oCTestExtentGo extent;
	extent.GrabInitialMatrix() = oScaledPlacement();
	extent.GrabExtent().SetSphere(1.5f);
	oCDebugDrawInfo info;
	info.m_oColor = oCColor(0.f, 1.f, 0.f, 1.f);
	info.m_bSelected = true;
	oCSphereRecorder recorder;
	extent.DebugDraw(recorder, info);
	ASSERT_EQ(recorder.m_aRadii.size(), 1u);
	EXPECT_EQ(recorder.m_aRadii[0], 1.5f);
	EXPECT_TRUE(recorder.m_aColors[0] == info.m_oColor);
	EXPECT_TRUE(recorder.m_aMatrices[0] == oScaledPlacement());

	info.m_bSelected = false; // not highlighted: the outline on the ground, no sphere
	extent.DebugDraw(recorder, info);
	EXPECT_EQ(recorder.m_aRadii.size(), 1u);

	oCDummyGo dummy;
	info.m_bSelected = true;
	dummy.DebugDraw(recorder, info);
	EXPECT_EQ(recorder.m_aRadii.size(), 1u);
}

// A shape kind outside box to capsule is refused: the queries trust it.
// Unknown kinds read the box's sizes, so only the kind check stops them.
TEST(MatrixGo, ExtentOfUnknownKindIsRefused)
{
	oCTestExtentGo source;
	source.GrabExtent().SetBox(oCVec3(1.f, 2.f, 3.f));
	std::string const text = oTestSaveObject(source, false);
	// The kind is the object's only signed integer.
	size_t const kind = text.rfind("\ni|");
	ASSERT_NE(kind, std::string::npos);
	size_t const end = text.find('\n', kind + 1);
	std::string const kindLine = text.substr(kind, end - kind);
	ASSERT_EQ(kindLine.substr(kindLine.size() - 2), "=0");
	struct oSCase
	{
		char const* m_szKind;
		bool m_bLoads;
		char const* m_szWhy;
	};
	oSCase const cases[] = {
		{"0", true, "the box as written"},
		{"5", false, "one past the capsule"},
		{"-1", false, "negative"},
		{"2147483647", false, "the largest integer"},
	};
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(c.m_szWhy);
		std::string broken = text;
		broken.replace(kind, kindLine.size(), kindLine.substr(0, kindLine.size() - 1) + c.m_szKind);
		oCTestExtentGo target;
		EXPECT_EQ(oTestLoadObject(target, broken, false), c.m_bLoads);
	}
}
