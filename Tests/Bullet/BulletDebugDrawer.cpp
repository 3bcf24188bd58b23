/*
 * Exercises the debug drawing of physics shapes by giving the drawer a recorder in place of a
 * renderer and then reading back the logged calls. The first test calls the drawer's primitives
 * directly, the second goes through a whole world and its display switches, and the third asks one
 * triangle mesh to draw itself. Calls are told apart by name, so the counts show what was drawn,
 * while values, points, matrix and colour show how. The options passed in are translucent on
 * purpose, because the drawn output has to be opaque whatever alpha they carry.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Bullet/oBulletDebugDrawer.h"
#include "Bullet/oBulletObjects.h"
#include "Bullet/oBulletWorld.h"
#include "Math/GeometryRecorder.h"
#include "Physics/oPhysicFilter.h"
#include "Spatial/oTriangleMesh.h"

namespace
{
	// The geometry recorder, with the capsule logged as the drawer calls it.
	class CPhysicsRecorder : public CGeometryRecorder
	{
	public:
		void DrawCapsule(float radius, float height, oCImDrawOpt const& o) const override
		{
			// The two sizes are kept as received, so a test can tell a full height from a half
			// height. Placement is readable only through the options' matrix, as the point list
			// stays empty.
			m_aCalls.push_back(SGeometryDrawCall{"Capsule", {}, {radius, height}, o.m_m4Matrix, o.m_oColor});
		}
		size_t Count(char const* name) const { return Named(name).size(); }
	};

	// Red, green and blue all differ, so a swapped channel shows up. The alpha of 0.25 makes the
	// later checks for 1 meaningful: options merely passed through would fail them.
	oCImDrawOpt oTranslucent()
	{
		oCImDrawOpt o;
		o.m_oColor = oCColor(0.2f, 0.3f, 0.4f, 0.25f);
		return o;
	}
} // namespace

TEST(BulletDebugDrawer, PrimitivesAreOpaqueAndPlaced)
{
	CPhysicsRecorder r;
	oCBulletDebugDrawer drawer;
	drawer.Initialize(r, oTranslucent());
	// Three different offsets let one matrix element identify its axis: element (3, 1) must be 2
	// and (3, 2) must be 3, since row 3 holds the translation.
	btTransform const placed(btQuaternion::getIdentity(), btVector3(1, 2, 3));
	drawer.drawLine(btVector3(0, 0, 0), btVector3(NAN, 0, 0), btVector3(1, 0, 0));
	drawer.drawLine(btVector3(0, 0, 0), btVector3(1, 0, 0), btVector3(1, 0, 0));
	drawer.drawCapsule(0.5f, 1.f, 1, placed, btVector3(0, 1, 0));
	// Bullet passes half heights here too: 2 becomes a top at 2 and a bottom at -2, while the
	// capsule's 1 above becomes one full height of 2.
	drawer.drawCylinder(0.5f, 2.f, 1, placed, btVector3(0, 0, 1));
	drawer.drawAabb(btVector3(0, 0, 0), btVector3(1, 1, 1), btVector3(1, 1, 0));
	drawer.drawTriangle(btVector3(0, 0, 0), btVector3(1, 0, 0), btVector3(0, 1, 0), btVector3(1, 0, 1), 0.1f);

	// Fatal on a mismatch, because entry 0 is read below.
	ASSERT_EQ(r.Count("LineOptions"), 1u) << "the line with a NaN end is dropped, the next drawn";
	for (SGeometryDrawCall const& c : r.m_aCalls)
		EXPECT_EQ(c.m_oColor.m_fA, 1.f) << c.m_sName << " is opaque";
	EXPECT_EQ(r.Named("LineOptions")[0].m_oColor.m_fR, 1.f);
	auto const capsule = r.Named("Capsule");
	ASSERT_EQ(capsule.size(), 1u);
	EXPECT_EQ(capsule[0].m_aValues, (std::vector<float>{0.5f, 2.f})) << "radius and twice the half height";
	EXPECT_EQ(capsule[0].m_m4Matrix(3, 1), 2.f) << "the transform travels in the options";
	auto const cylinder = r.Named("CylinderPlaced");
	ASSERT_EQ(cylinder.size(), 1u);
	EXPECT_EQ(cylinder[0].m_aValues, (std::vector<float>{0.5f, 2.f, -2.f})) << "radius, top and bottom";
	EXPECT_EQ(cylinder[0].m_m4Matrix(3, 2), 3.f);
	EXPECT_EQ(r.Count("AABox"), 1u);
	EXPECT_EQ(r.Count("Triangle"), 1u);

	// Without a renderer nothing is drawn.
	drawer.Terminate();
	// The same line was accepted earlier, so only the terminated drawer can keep the count at 1.
	drawer.drawLine(btVector3(0, 0, 0), btVector3(1, 0, 0), btVector3(1, 0, 0));
	EXPECT_EQ(r.Count("LineOptions"), 1u);
}

TEST(BulletDebugDrawer, WorldDrawing)
{
	oCBulletWorld world(1.f / 60.f, 0);
	world.SetShowDebugDraw(true);
	oIStaticSphere* sphere = world.CreateStaticSphere(oCPhysicFilter::DefaultStatic, 1.f, {});
	sphere->Activate(true);
	oIStaticBox* box = world.CreateStaticBox(oCPhysicFilter::DefaultStatic, oCVec3(1.f), {});
	box->SetPosition(oCVec3(5, 0, 0));
	box->Activate(true);
	// A compound with a box child, straight in Bullet.
	btBoxShape child(btVector3(0.5f, 0.5f, 0.5f));
	btCompoundShape compound;
	compound.addChildShape(btTransform::getIdentity(), &child);
	btCollisionObject compoundObject;
	compoundObject.setCollisionShape(&compound);
	compoundObject.getWorldTransform().setOrigin(btVector3(-5, 0, 0));
	world.GetDynamicsWorld().addCollisionObject(&compoundObject);

	struct Row
	{
		char const* m_szWhy;
		bool m_bFrames;
		bool m_bHideBoxes;
		// The two boxes are the static box and the compound's child. Three objects with three axes
		// each give 9 lines; hiding boxes removes one object and leaves 6.
		size_t m_uSpheres, m_uBoxes, m_uLines;
	} const rows[] = {
		{"every shape, no frames", false, false, 1, 2, 0},
		{"frames on: three axes per object, none of its own for the compound's child", true, false, 1, 2, 9},
		{"boxes hidden: the box and the compound's child go", false, true, 1, 0, 0},
		{"boxes hidden, frames on: the compound keeps its own frame", true, true, 1, 0, 6},
	};
	for (Row const& row : rows)
	{
		// The recorder starts empty for each row, but the world's switches persist, so both are
		// set again every time.
		CPhysicsRecorder r;
		world.SetShowDebugDrawFrames(row.m_bFrames);
		world._UiSetShowDebugDrawShape(!row.m_bHideBoxes, BOX_SHAPE_PROXYTYPE);
		world.DebugDraw(r, oTranslucent());
		EXPECT_EQ(r.Count("Sphere"), row.m_uSpheres) << row.m_szWhy;
		EXPECT_EQ(r.Count("OBox"), row.m_uBoxes) << row.m_szWhy;
		EXPECT_EQ(r.Count("LineOptions"), row.m_uLines) << row.m_szWhy;
		for (SGeometryDrawCall const& c : r.m_aCalls)
			EXPECT_EQ(c.m_oColor.m_fA, 1.f) << row.m_szWhy;
		// Each axis runs 1 from the object's origin, the three at right angles.
		auto const lines = r.Named("LineOptions");
		for (size_t i = 0; i < lines.size(); ++i)
		{
			oCVec3 const axis = lines[i].m_aPoints[1] - lines[i].m_aPoints[0];
			EXPECT_NEAR(std::sqrt(axis.Dot(axis)), 1.f, 1e-5f) << row.m_szWhy << ", line " << i;
			// Lines come in groups of three per object. The first of a group is compared with the
			// second: same starting point, and a dot product of zero.
			if (i % 3 == 0 && i + 2 < lines.size())
			{
				EXPECT_EQ(lines[i + 1].m_aPoints[0], lines[i].m_aPoints[0]) << row.m_szWhy << ", frame " << i / 3;
				EXPECT_NEAR(axis.Dot(lines[i + 1].m_aPoints[1] - lines[i + 1].m_aPoints[0]), 0.f, 1e-5f) << row.m_szWhy;
			}
		}
	}
	// Switches are kept per shape type, so hiding boxes has left spheres shown.
	EXPECT_TRUE(world._UiGetShowDebugDrawShape(SPHERE_SHAPE_PROXYTYPE));

	// Off: the renderer is not touched.
	CPhysicsRecorder quiet;
	// The last row left frames on, so this also shows that the main switch overrides them.
	world.SetShowDebugDraw(false);
	world.DebugDraw(quiet, oTranslucent());
	EXPECT_TRUE(quiet.m_aCalls.empty());

	// Added straight to Bullet, this object has to be removed by hand. It is a local declared
	// after the world and is destroyed first, which would leave the world holding a dangling
	// pointer.
	world.GetDynamicsWorld().removeCollisionObject(&compoundObject);
	world.DestroyStaticSphere(*sphere);
	world.DestroyStaticBox(*box);
}

TEST(BulletDebugDrawer, TriangleMeshDrawsItselfWithNormalsOnRequest)
{
	oCBulletWorld world(1.f / 60.f, 0);
	oSTriangleMesh quad;
	// Two triangles sharing an edge form a unit square in the plane y = 0, hence two triangle
	// calls and, on request, two normals.
	quad.AddTriangleAndVertices(oCVec3(0, 0, 0), oCVec3(0, 0, 1), oCVec3(1, 0, 0));
	quad.AddTriangleAndVertices(oCVec3(1, 0, 0), oCVec3(0, 0, 1), oCVec3(1, 0, 1));
	oIStaticTriangleMesh* mesh = world.CreateStaticTriangleMesh(oCPhysicFilter::DefaultStatic, quad, {});
	mesh->Activate(true);
	struct Row
	{
		char const* m_szWhy;
		bool m_bNormals;
		size_t m_uNormals;
	} const rows[] = {
		{"edges only", false, 0},
		{"with normals: one line per triangle", true, 2},
	};
	for (Row const& row : rows)
	{
		CPhysicsRecorder r;
		world.SetShowDebugDrawNormals(row.m_bNormals);
		oCImDrawOpt options = oTranslucent();
		mesh->DebugDraw(r, options);
		// The edges are each triangle drawn in the options' wireframe.
		EXPECT_EQ(r.Count("Triangle"), 2u) << row.m_szWhy;
		EXPECT_EQ(r.Count("LineOptions"), row.m_uNormals) << row.m_szWhy;
		// Normals come in Bullet's own colour; every call is opaque.
		for (SGeometryDrawCall const& c : r.m_aCalls)
			EXPECT_EQ(c.m_oColor.m_fA, 1.f);
		for (SGeometryDrawCall const& c : r.Named("Triangle"))
		{
			EXPECT_FLOAT_EQ(c.m_oColor.m_fR, 0.2f) << "the options' colour";
			EXPECT_FLOAT_EQ(c.m_oColor.m_fB, 0.4f);
		}
	}
	// The drawer is detached again.
	EXPECT_EQ(world.GetDynamicsWorld().getDebugDrawer(), nullptr);
	world.DestroyStaticTriangleMesh(*mesh);
}
