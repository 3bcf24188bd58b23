// The static wall: its shapes along the control line, their turns and
// sizes, the control points following the object's transform, its filter
// and stored form, and its drawing.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "CollisionFixture.h"
#include "Math/GeometryRecorder.h"
#include "PhysicsGame/oStaticWallGo.h"
#include "PhysicsScene.h"
#include "Support/TestSerialization.h"

namespace
{
	class StaticWallGo : public ::testing::Test
	{
	protected:
		void TearDown() override { m_pScene.reset(); }
		void Line(std::initializer_list<oCVec3> points)
		{
			m_oWall.GrabControlLine().Clear();
			for (oCVec3 const& p : points)
				m_oWall.GrabControlLine().AddPoint(p);
		}
		void Register()
		{
			m_pScene->Add(m_oWall);
			m_pScene->Register();
		}
		oCMatrix4 TransformOf(unsigned i)
		{
			oCMatrix4 m;
			m_oWall.GetPhysicObjects()[i]->GetTransform(m);
			return m;
		}

		oCStaticWallGo m_oWall;
		std::unique_ptr<oCPhysicsScene> m_pScene = std::make_unique<oCPhysicsScene>();
	};

	// The yaw of a box matrix: its z axis turned from +Z towards +X.
	float oYawOf(oCMatrix4 const& m) { return std::atan2(m.GetRow(2).m_fX, m.GetRow(2).m_fZ); }
} // namespace

TEST_F(StaticWallGo, Defaults)
{
	ASSERT_EQ(m_oWall.GetControlLine().GetPointsCount(), 2u);
	EXPECT_TRUE(m_oWall.GetControlLine().GetPoint(0) == oCVec3(1.f, 0.f, 0.f));
	EXPECT_TRUE(m_oWall.GetControlLine().GetPoint(1) == oCVec3(-1.f, 0.f, 0.f));
	EXPECT_EQ(m_oWall.m_fHeight, 0.5f);
	EXPECT_EQ(m_oWall.m_fThickness, 0.25f);
	EXPECT_TRUE(m_oWall.m_oFilter == oCPhysicFilter::DefaultStatic) << "a new wall collides as static";
}

// Three points along +Z: cylinder, box, cylinder, box, cylinder; each box
// unturned, half as long as its segment, as high as the height plus the
// segment's rise.
TEST_F(StaticWallGo, ShapesAlongTheLine)
{
	Line({oCVec3(0.f, 0.f, 0.f), oCVec3(0.f, 0.f, 2.f), oCVec3(0.f, 1.f, 6.f)});
	m_oWall.m_fHeight = 2.f;
	m_oWall.m_fThickness = 0.5f;
	Register();
	oCTVector<oIRigidObject*> const& shapes = m_oWall.GetPhysicObjects();
	ASSERT_EQ(shapes.GetLength(), 5u);
	int const kinds[] = {oSPhysicObjectKind::StaticCylinder, oSPhysicObjectKind::StaticBox, oSPhysicObjectKind::StaticCylinder,
		oSPhysicObjectKind::StaticBox, oSPhysicObjectKind::StaticCylinder};
	for (unsigned i = 0; i < 5; ++i)
	{
		EXPECT_EQ(shapes[i]->GetKind(), kinds[i]) << i;
		EXPECT_TRUE(shapes[i]->IsActive());
		EXPECT_TRUE(shapes[i]->GetFilter() == oCPhysicFilter::DefaultStatic);
	}
	oIStaticCylinder const& post = *static_cast<oIStaticCylinder*>(shapes[2]);
	EXPECT_EQ(post.GetRadius(), 0.25f);
	EXPECT_EQ(post.GetHalfHeight(), 1.f);
	EXPECT_TRUE(TransformOf(2).GetTranslation() == oCVec3(0.f, 0.f, 2.f));
	oIStaticBox const& first = *static_cast<oIStaticBox*>(shapes[1]);
	GeometryRecorderNear(first.GetHalfExtent(), oCVec3(0.25f, 1.f, 1.f), 1e-5f);
	EXPECT_NEAR(oYawOf(TransformOf(1)), 0.f, 1e-6f);
	GeometryRecorderNear(TransformOf(1).GetTranslation(), oCVec3(0.f, 0.f, 1.f));
	oIStaticBox const& second = *static_cast<oIStaticBox*>(shapes[3]);
	GeometryRecorderNear(second.GetHalfExtent(), oCVec3(0.25f, 1.5f, 2.f), 1e-5f);
	GeometryRecorderNear(TransformOf(3).GetTranslation(), oCVec3(0.f, 0.5f, 4.f));
	float y = 0.f;
	ASSERT_TRUE(oProbeDown(m_pScene->World(), 0.f, 1.f, y));
	EXPECT_NEAR(y, 1.f, 1e-3f);
	m_pScene->Unregister();
	EXPECT_TRUE(m_oWall.GetPhysicObjects().IsEmpty());
	EXPECT_EQ(m_pScene->World().GetDynamicsWorld().getNumCollisionObjects(), 0);
}

// The yaw of a segment: atan2(dx, dz), and a segment with no z turned a
// quarter either way by the sign of x.
TEST_F(StaticWallGo, SegmentYaws)
{
	struct
	{
		char const* m_szWhy;
		oCVec3 m_v3To;
		float m_fYaw;
	} const rows[] = {
		{"along +Z", oCVec3(0.f, 0.f, 3.f), 0.f},
		{"along +X", oCVec3(3.f, 0.f, 0.f), 1.5707964f},
		{"along -X", oCVec3(-3.f, 0.f, 0.f), -1.5707964f},
		{"along +X with a hair of z", oCVec3(3.f, 0.f, 0.0000001f), 1.5707964f},
		{"along -Z", oCVec3(0.f, 0.f, -3.f), 3.1415927f},
		{"diagonal", oCVec3(2.f, 0.f, 2.f), 0.7853982f},
	};
	for (auto const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		oCMatrix4 m;
		oCVec3 half;
		oCStaticWallGo::_GetBoxValues(oCVec3(1.f, 0.f, 1.f), oCVec3(1.f, 0.f, 1.f) + row.m_v3To, 0.5f, 0.25f, m, half);
		EXPECT_NEAR(std::fabs(oYawOf(m)), std::fabs(row.m_fYaw), 1e-5f);
		EXPECT_NEAR(m.GetRow(2).m_fX, std::sin(row.m_fYaw), 1e-5f);
		EXPECT_NEAR(half.m_fZ, row.m_v3To.GetNorm() * 0.5f, 1e-5f);
		EXPECT_TRUE(m.GetTranslation() == oCVec3(1.f, 0.f, 1.f) + row.m_v3To * 0.5f);
	}
}

// One point makes one post, none nothing; moving or turning the object
// moves its control points about its position and rebuilds the shapes.
TEST_F(StaticWallGo, PointsFollowTheObject)
{
	Line({oCVec3(2.f, 0.f, 0.f)});
	Register();
	ASSERT_EQ(m_oWall.GetPhysicObjects().GetLength(), 1u);
	EXPECT_EQ(m_oWall.GetPhysicObjects()[0]->GetKind(), int(oSPhysicObjectKind::StaticCylinder));
	Line({});
	m_oWall._ControlLineModified(m_oWall.GetControlLine());
	EXPECT_TRUE(m_oWall.GetPhysicObjects().IsEmpty());

	Line({oCVec3(1.f, 0.f, 0.f), oCVec3(3.f, 0.f, 0.f)});
	m_oWall._ControlLineModified(m_oWall.GetControlLine());
	m_oWall.SetInitialRot(oCQuaternion(0.f, 0.70710678f, 0.f, 0.70710678f));
	GeometryRecorderNear(m_oWall.GetControlLine().GetPoint(0), oCVec3(0.f, 0.f, -1.f), 1e-6f);
	GeometryRecorderNear(m_oWall.GetControlLine().GetPoint(1), oCVec3(0.f, 0.f, -3.f), 1e-6f);
	m_oWall.SetInitialPos(oCVec3(5.f, 0.f, 0.f));
	GeometryRecorderNear(m_oWall.GetControlLine().GetPoint(1), oCVec3(5.f, 0.f, -3.f), 1e-6f);
	// Turned again about the new position: the delta from the old rotation.
	m_oWall.SetInitialRot(oCQuaternion(0.f, 1.f, 0.f, 0.f));
	GeometryRecorderNear(m_oWall.GetControlLine().GetPoint(1), oCVec3(2.f, 0.f, 0.f), 1e-5f);
	GeometryRecorderNear(TransformOf(2).GetTranslation(), oCVec3(2.f, 0.f, 0.f), 1e-5f); // the shapes moved with the points
	float y = 0.f;
	EXPECT_TRUE(oProbeDown(m_pScene->World(), 3.f, 0.f, y));
	EXPECT_FALSE(oProbeDown(m_pScene->World(), 1.f, 0.f, y));
	oCOBox3 box;
	box.m_m4Transform.SetTranslation(oCVec3(9.f));
	m_oWall.GetWorldOBox(box);
	GeometryRecorderNear(box.m_b3Box.m_v3Min, oCVec3(2.f, 0.f, 0.f), 1e-5f);
	EXPECT_TRUE(box.m_m4Transform.GetTranslation() == oCVec3(9.f)) << "only the box part is set";
}

// Stored: control line, height, thickness, filter; a stored filter is kept
// (even one that collides with nothing); points that are not numbers are
// refused.
TEST_F(StaticWallGo, StoredForm)
{
	Line({oCVec3(0.f, 1.f, 2.f), oCVec3(3.f, 4.f, 5.f)});
	m_oWall.m_fHeight = 3.f;
	m_oWall.m_fThickness = 0.75f;
	m_oWall.m_oFilter = oCPhysicFilter(0, 0);
	for (bool binary : {false, true})
	{
		SCOPED_TRACE(binary ? "binary" : "text");
		oCStaticWallGo back;
		ASSERT_TRUE(oTestLoadObject(back, oTestSaveObject(m_oWall, binary), binary));
		ASSERT_EQ(back.GetControlLine().GetPointsCount(), 2u);
		EXPECT_TRUE(back.GetControlLine().GetPoint(1) == oCVec3(3.f, 4.f, 5.f));
		EXPECT_EQ(back.m_fHeight, 3.f);
		EXPECT_EQ(back.m_fThickness, 0.75f);
		EXPECT_EQ(back.m_oFilter.GetGroup(), 0);
		EXPECT_EQ(back.m_oFilter.GetMask(), 0);
	}
	std::string text = oTestSaveObject(m_oWall, false);
	size_t const at = text.find("f|(null)=4\n");
	ASSERT_NE(at, std::string::npos);
	text.replace(at, 11, "f|(null)=nan\n");
	oCStaticWallGo refused;
	EXPECT_FALSE(oTestLoadObject(refused, text, false));
}

// The base drawing, the line in green and, with the physics flag, each
// shape in the filter's wire and fill options.
TEST_F(StaticWallGo, DebugDrawing)
{
	Line({oCVec3(0.f, 0.f, 0.f), oCVec3(0.f, 0.f, 2.f)});
	oCDebugDrawInfo info;
	CGeometryRecorder plain;
	plain.m_bKeepPolylines = true;
	m_oWall.DebugDraw(plain, info);
	std::vector<SGeometryDrawCall> const line = plain.Named("Line3d");
	ASSERT_FALSE(line.empty());
	EXPECT_EQ(line.back().m_oColor, oColors::Green);
	EXPECT_TRUE(plain.Named("CylinderPlaced").empty() && plain.Named("OBox").empty());
	oCPhysicDrawFlagOn flag;
	CGeometryRecorder shapes;
	m_oWall.DebugDraw(shapes, info);
	std::vector<SGeometryDrawCall> const posts = shapes.Named("CylinderPlaced");
	std::vector<SGeometryDrawCall> const boxes = shapes.Named("OBox");
	ASSERT_EQ(boxes.size(), 2u) << "fill and wire";
	EXPECT_EQ(posts.size(), 4u) << "two posts, fill and wire";
	EXPECT_FALSE(boxes[0].m_oOptions.m_bWireframe);
	EXPECT_EQ(boxes[0].m_oColor, oCColor(0.f, 0.f, 1.f, 0.25f)) << "the static group's blue, filled";
	EXPECT_TRUE(boxes[1].m_oOptions.m_bWireframe);
	GeometryRecorderNear(boxes[1].m_aPoints[1], oCVec3(0.125f, 0.25f, 1.f));
}
