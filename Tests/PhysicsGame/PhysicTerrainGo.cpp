// The terrain collision object: registration, sampling its heights from a
// mesh object, where the terrain lies, following the object, its stored
// forms and the refused inputs.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>

#include "Bullet/oBulletTerrain.h"
#include "Game/Meshes/oStaticMeshGo.h"
#include "Math/GeometryRecorder.h"
#include "PhysicsGame/oPhysicTerrainGo.h"
#include "PhysicsScene.h"
#include "Reflection/oMetaMember.h"
#include "Render/Meshes/oGeometry.h"
#include "Render/Meshes/oMesh.h"
#include "Render/Meshes/oMeshBuffer.h"
#include "Support/TestFiles.h"
#include "Support/TestReflection.h"
#include "Support/TestSerialization.h"

namespace
{
	// The source's surface: y = 1 + 0.1 x + 0.2 z (flat: y = 1).
	float oSourceHeight(float x, float z, bool flat)
	{
		// At the first row's box corner (2, 3) the slope gives 1 + 0.2 + 0.6 = 1.8.
		return flat ? 1.f : 1.f + 0.1f * x + 0.2f * z;
	}

	// A mesh object named "Source" showing one quad from (-20, -20) to (20,
	// 20), and a terrain object sampling it, in a scene with Bullet.
	class PhysicTerrainGo : public ::testing::Test
	{
	protected:
		void TearDown() override
		{
			// The scene goes first: its destructor takes the level out and removes m_oSource and
			// m_oTerrain from it through plain pointers, so both objects must still be alive.
			m_pScene.reset();
			g_oGeometryLibrary.Clear();
			g_oMeshLibrary.Clear();
			g_oMeshBufferLibrary.Clear();
		}
		void Source(bool flat)
		{
			oCTResourcePtr<oCGeometry> g = g_oGeometryLibrary.Request(c_rrDynamicResourceRef, oCRscRequest(4));
			oCTResourcePtr<oCMeshBuffer> buffer = g_oMeshBufferLibrary.Request(c_rrDynamicResourceRef, oCRscRequest(4));
			// All four corners lie on one plane, so the two triangles join without a crease and
			// oSourceHeight is exact at every point of the quad, not just at its corners.
			auto corner = [flat](float x, float z) { return oCVec3(x, oSourceHeight(x, z, flat), z); };
			oSTriangleMesh& mesh = buffer->GrabMeshes().GrabSingle();
			// Both triangles are wound so that their normals point up: here the edges run along
			// +z, then +x, and z cross x is +y.
			mesh.AddTriangleAndVertices(corner(-20.f, -20.f), corner(-20.f, 20.f), corner(20.f, -20.f));
			mesh.AddTriangleAndVertices(corner(20.f, -20.f), corner(-20.f, 20.f), corner(20.f, 20.f));
			buffer->RecomputeBBox();
			oCTResourcePtr<oCMesh> m = g_oMeshLibrary.Request(c_rrDynamicResourceRef, oCRscRequest(4));
			m->SetMeshBuffer(buffer);
			g->_AddMesh(m);
			g->RecomputeBBox();
			m_oSource.SetGoName(oCTStr<char>("Source"));
			m_oSource.Ui_GetGeoCpt().SetGeometry(g);
			m_pScene->Add(m_oSource);
		}
		// The terrain object at pos with a box relative to it, sampling "Source".
		void Terrain(oCVec3 const& pos, oCBox3 const& local, oCVec2 const& spacing = oCVec2(1.f, 1.f))
		{
			m_oTerrain.SetInitPos(pos);
			m_oTerrain.GrabTerrainCpt().Ui_SetBox(local);
			// The spacing's x runs along world x and its y along world z.
			m_oTerrain.GrabTerrainCpt().m_v2Precision = spacing;
			m_oTerrain.GrabTerrainCpt().m_oSourceGo.SetTargetName(oCTStr<char>("Source"));
			m_pScene->Add(m_oTerrain);
		}
		bool Probe(float x, float z, float& y)
		{
			oCVec3 hit;
			// The ray only meets surfaces between y = 100 and y = -100. On a miss y keeps the
			// caller's value, so it may be read only after a true result.
			if (!m_pScene->World().RayCast(oCPhysicFilter::All, oCVec3(x, 100.f, z), oCVec3(x, -100.f, z), &hit, nullptr, nullptr))
				return false;
			y = hit.m_fY;
			return true;
		}
		oCPhysicTerrainGoCpt& Cpt() { return m_oTerrain.GrabTerrainCpt(); }

		oCStaticMeshGO m_oSource;
		oCPhysicTerrainGo m_oTerrain;
		// Declared after the two objects, so it is destroyed before them even if TearDown has not
		// reset it.
		std::unique_ptr<oCPhysicsScene> m_pScene = std::make_unique<oCPhysicsScene>();
	};
} // namespace

TEST_F(PhysicTerrainGo, Registration)
{
	oSTestClassRegistration const rows[] = {
		{"oCPhysicTerrainGo", 246976292, "oCPosRotGo", 1, 0, false},
		{"oCPhysicTerrainGoCpt", 246978425, "oITransformedGoCpt", 1, 4, false},
	};
	for (auto const& row : rows)
		oExpectClassRegistration(row);
	EXPECT_TRUE(m_oTerrain.GetMetaClass()->GetLabel() == "Terrain Col");
	EXPECT_TRUE(Cpt().GetMetaClass()->GetLabel() == "Terrain Col component");
	// Id and name must match on the same method; two methods with one match each would not do.
	bool method = false;
	for (oIMetaMethod const* m : m_oTerrain.GetMetaClass()->GetMethods())
		method = method || (m->GetId() == 246977161 && m->GetName() == "Sc_RecomputeHeightMapFromGo");
	EXPECT_TRUE(method);
	ASSERT_EQ(m_oTerrain.GetComponents().GetLength(), 1u);
	EXPECT_EQ(m_oTerrain.GetComponents()[0], &Cpt());
	EXPECT_TRUE(Cpt().GetName().IsEmpty());
	EXPECT_TRUE(Cpt().GetFollowGoTransform());
	EXPECT_TRUE(Cpt().m_oFilter == oCPhysicFilter::DefaultStatic);
	EXPECT_TRUE(Cpt().m_v2Precision == oCVec2(1.f, 1.f));
	EXPECT_TRUE(Cpt().GetHeights().IsEmpty());
}

// Point counts by truncation; heights never below the box; each point where
// it was sampled and at its own height.
TEST_F(PhysicTerrainGo, SamplesTheSourceAndLiesOnIt)
{
	struct Row
	{
		char const* m_szWhy;
		bool m_bFlat;
		oCBox3 m_oLocal;
		oCVec2 m_v2Spacing;
		// A count is the whole part of size / spacing, plus one: 10 / 1 gives 11, 10.5 / 1 gives
		// 10 + 1 = 11, 12 / 2 gives 7 and 4 / 0.5 gives 9.
		unsigned m_uNx, m_uNz;
		// Only the flat row reaches its floor, 2 over a surface at 1. In the other rows the lowest
		// sampled height is 0.6 or more, far above -5.
		float m_fFloor; // heights never below it
	} const rows[] = {
		{"10 m at spacing 1: 11 points a row", false, oCBox3{oCVec3(0.f, -5.f, 0.f), oCVec3(10.f, 10.f, 10.f)}, oCVec2(1.f, 1.f), 11, 11,
			-5.f},
		{"10.5 m: still 11, the points kept from the box's corner", false, oCBox3{oCVec3(0.f, -5.f, 0.f), oCVec3(10.5f, 10.f, 10.5f)},
			oCVec2(1.f, 1.f), 11, 11, -5.f},
		{"a box minimum of 2 over a flat source at 1 stores 2", true, oCBox3{oCVec3(0.f, 2.f, 0.f), oCVec3(10.f, 4.f, 10.f)},
			oCVec2(1.f, 1.f), 11, 11, 2.f},
		{"spacing (2, 0.5) over a box off the object's origin", false, oCBox3{oCVec3(-6.f, -5.f, -3.f), oCVec3(6.f, 10.f, 1.f)},
			oCVec2(2.f, 0.5f), 7, 9, -5.f},
	};
	for (Row const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		// Each row gets a new scene, because the end of the loop body destroys the last one. That
		// also removed both objects from the old level, so Source and Terrain can add them again.
		m_pScene = std::make_unique<oCPhysicsScene>();
		// Without this the grid sampled by the row before would build a terrain at registration,
		// and the check for no terrain below would fail.
		m_oTerrain.GrabTerrainCpt().GrabHeights().Clear();
		Source(row.m_bFlat);
		Terrain(oCVec3(2.f, 0.f, 3.f), row.m_oLocal, row.m_v2Spacing);
		m_pScene->Register();
		EXPECT_EQ(Cpt().GetTerrain(), nullptr) << "no heights yet";
		// The object is already registered here, so a successful sampling has to build the terrain
		// at once; the GetTerrain check after the loops relies on it.
		ASSERT_TRUE(Cpt().ComputeHeightMapFromGo());
		oCTVector2<float> const& h = Cpt().GetHeights();
		ASSERT_EQ(h.GetWidth(), row.m_uNx);
		ASSERT_EQ(h.GetHeight(), row.m_uNz);
		oCBox3 const world = Cpt().m_oWorldBox;
		for (unsigned iz = 0; iz < row.m_uNz; ++iz)
			for (unsigned ix = 0; ix < row.m_uNx; ++ix)
			{
				// Points are laid out from the box's minimum corner, not centred in it. With a
				// size of 10.5 the last point is 10 from the corner and the remaining 0.5 has no
				// terrain.
				float const x = world.m_v3Min.m_fX + float(ix) * row.m_v2Spacing.m_fX;
				float const z = world.m_v3Min.m_fZ + float(iz) * row.m_v2Spacing.m_fY;
				ASSERT_NEAR(h(ix, iz), std::fmax(row.m_fFloor, oSourceHeight(x, z, row.m_bFlat)), 1e-4f) << ix << ", " << iz;
			}
		ASSERT_NE(Cpt().GetTerrain(), nullptr);
		// Downward rays over the sampled span meet the source's surface.
		float const spanX = float(row.m_uNx - 1) * row.m_v2Spacing.m_fX, spanZ = float(row.m_uNz - 1) * row.m_v2Spacing.m_fY;
		// The fractions stay just inside the rim, and most fall between grid points. Since the
		// source is a plane, interpolating a cell gives its exact height whichever way the cell is
		// split, so the tolerance can stay at 1e-4.
		for (float fx : {0.001f, 0.3f, 0.5f, 0.77f, 0.999f})
			for (float fz : {0.001f, 0.25f, 0.6f, 0.999f})
			{
				float const x = world.m_v3Min.m_fX + fx * spanX, z = world.m_v3Min.m_fZ + fz * spanZ;
				float y = 0.f;
				ASSERT_TRUE(Probe(x, z, y)) << x << ", " << z;
				EXPECT_NEAR(y, std::fmax(row.m_fFloor, oSourceHeight(x, z, row.m_bFlat)), 1e-4f) << x << ", " << z;
			}
		float y = 0.f;
		// The source's quad reaches out to -20 and so lies under this ray too: a miss also shows
		// that the source object itself does not collide.
		EXPECT_FALSE(Probe(world.m_v3Min.m_fX - 0.01f, world.m_v3Min.m_fZ + 1.f, y)) << "nothing before the first point";
		// Only the scene goes; the component lives on in the fixture, so its terrain pointer can
		// still be read afterwards.
		m_pScene.reset();
		EXPECT_EQ(Cpt().GetTerrain(), nullptr) << "unregistration gives it back";
	}
}

// 11 x 11 points at spacing 1 in the box (0, _, 0)-(10, _, 10): the grid is
// centred at (5, _, 5), its corners at 0 and 10.
TEST_F(PhysicTerrainGo, StoredGridBuildsAtRegistration)
{
	Cpt().GrabHeights().Resize(11, 11);
	// i % 11 is the column along x and i / 11 the row along z: i = 13 is point (2, 1), and i = 120
	// is (10, 10).
	for (unsigned i = 0; i < 121; ++i)
		Cpt().GrabHeights()(i % 11, i / 11) = 3.f;
	// One raised corner shows which end of the grid lies where: a mirrored grid would fail the two
	// corner probes below. At 7 it is also above the box's top of 5.
	Cpt().GrabHeights()(10, 10) = 7.f;
	m_oTerrain.GrabTerrainCpt().Ui_SetBox(oCBox3{oCVec3(0.f, 0.f, 0.f), oCVec3(10.f, 5.f, 10.f)});
	m_pScene->Add(m_oTerrain);
	m_pScene->Register();
	oIPhysicTerrain* t = Cpt().GetTerrain();
	ASSERT_NE(t, nullptr);
	EXPECT_TRUE(t->IsActive());
	EXPECT_TRUE(t->GetPointCount() == oCUInt2(11, 11));
	EXPECT_TRUE(t->GetMinMaxY() == oCVec2(3.f, 7.f)) << "the grid's own range, above the box's top";
	EXPECT_TRUE(t->m_oUserData.GetTarget() == &Cpt());
	oCMatrix4 m;
	t->GetTransform(m);
	// Bullet centres a height field on the middle of its height range, so the body stands at y =
	// (3 + 7) / 2 = 5. The box's own middle would be 2.5.
	EXPECT_TRUE(m.GetTranslation() == oCVec3(5.f, 5.f, 5.f));
	float y = 0.f;
	ASSERT_TRUE(Probe(0.001f, 0.001f, y));
	EXPECT_NEAR(y, 3.f, 1e-4f);
	ASSERT_TRUE(Probe(9.9999f, 9.9999f, y)) << "the last corner at (10, 10)";
	// The tolerance is wider here because the last cell climbs from 3 to 7 within 1 m: 0.0001
	// short of the corner on both axes the surface is up to 0.0008 below 7.
	EXPECT_NEAR(y, 7.f, 1e-2f) << "a height above the box still collides";
	EXPECT_FALSE(Probe(10.01f, 5.f, y));

	// Moving the object moves its box, not the terrain.
	m_oTerrain.SetInitPos(oCVec3(100.f, 0.f, 0.f));
	EXPECT_FLOAT_EQ(Cpt().m_oWorldBox.m_v3Min.m_fX, 100.f);
	oCOBox3 box;
	m_oTerrain.GetWorldOBox(box);
	EXPECT_FLOAT_EQ(box.m_b3Box.m_v3Max.m_fX, 110.f);
	t->GetTransform(m);
	EXPECT_TRUE(m.GetTranslation() == oCVec3(5.f, 5.f, 5.f));
	// The old place still collides although the box now starts at x = 100.
	ASSERT_TRUE(Probe(5.f, 5.f, y));

	// Unregistering, rather than destroying the scene, keeps the Bullet world alive so that its
	// objects can be counted.
	m_pScene->Unregister();
	EXPECT_EQ(Cpt().GetTerrain(), nullptr);
	EXPECT_EQ(m_pScene->World().GetDynamicsWorld().getNumCollisionObjects(), 0);
}

TEST_F(PhysicTerrainGo, SamplingRefusals)
{
	Source(false);
	Terrain(oCVec3(), oCBox3{oCVec3(0.f, 0.f, 0.f), oCVec3(4.f, 4.f, 4.f)});
	m_pScene->Register();
	// One good sampling first, 4 / 1 + 1 = 5 points a side, gives each refusal below a grid and a
	// terrain to leave untouched.
	ASSERT_TRUE(Cpt().ComputeHeightMapFromGo());
	oIPhysicTerrain* const before = Cpt().GetTerrain();
	ASSERT_NE(before, nullptr);
	struct Row
	{
		char const* m_szWhy;
		char const* m_szSource;
		oCVec2 m_v2Spacing;
		oCBox3 m_oBox;
	} const rows[] = {
		{"no source named", "", oCVec2(1.f, 1.f), oCBox3{oCVec3(0.f), oCVec3(4.f)}},
		{"a source that is not there", "Nowhere", oCVec2(1.f, 1.f), oCBox3{oCVec3(0.f), oCVec3(4.f)}},
		{"a source with no geometry component", "Terrain", oCVec2(1.f, 1.f), oCBox3{oCVec3(0.f), oCVec3(4.f)}},
		{"a spacing of 0 would divide by zero", "Source", oCVec2(0.f, 1.f), oCBox3{oCVec3(0.f), oCVec3(4.f)}},
		{"a negative spacing", "Source", oCVec2(1.f, -1.f), oCBox3{oCVec3(0.f), oCVec3(4.f)}},
		{"a NaN box", "Source", oCVec2(1.f, 1.f), oCBox3{oCVec3(NAN, 0.f, 0.f), oCVec3(4.f)}},
		{"a box turned over", "Source", oCVec2(1.f, 1.f), oCBox3{oCVec3(4.f), oCVec3(0.f)}},
		{"more points than a grid may hold", "Source", oCVec2(0.001f, 0.001f), oCBox3{oCVec3(0.f), oCVec3(100.f)}},
	};
	// The third row needs this name to find an object that is in the scene but has no geometry
	// component.
	m_oTerrain.SetGoName(oCTStr<char>("Terrain"));
	for (Row const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		// The reference may still hold the object found for an earlier row; it is dropped so that
		// the new name is looked up.
		Cpt().m_oSourceGo.Unresolve();
		Cpt().m_oSourceGo.SetTargetName(oCTStr<char>(row.m_szSource));
		Cpt().m_v2Precision = row.m_v2Spacing;
		// The world box is written directly, so the NaN and turned-over boxes reach the sampling
		// as they stand. In the last row 100 / 0.001 asks for about 100,001 points a side, some
		// ten thousand million in all.
		Cpt().m_oWorldBox = row.m_oBox;
		EXPECT_FALSE(Cpt().ComputeHeightMapFromGo());
		EXPECT_EQ(Cpt().GetHeights().GetWidth(), 5u) << "the grid unchanged";
		EXPECT_EQ(Cpt().GetTerrain(), before) << "the terrain unchanged";
	}
}

// Minor 3 stores no local box: it is the world box less the object's
// position. The current forms go through both formats; damaged grids and
// values that are not numbers are refused.
TEST_F(PhysicTerrainGo, StoredForms)
{
	oCPhysicTerrainGo old;
	ASSERT_TRUE(oTestLoadObject(old, oTestReadFile(TARN_TEST_DATA "/TerrainGo.m3.ot"), false));
	oCPhysicTerrainGoCpt const& c = old.GetTerrainCpt();
	EXPECT_TRUE(old.GetInitialPos() == oCVec3(10.f, 1.f, 20.f));
	EXPECT_TRUE(c.m_oWorldBox.m_v3Min == oCVec3(8.f, 0.f, 18.f));
	EXPECT_TRUE(c.m_oWorldBox.m_v3Max == oCVec3(12.f, 3.f, 22.f));
	// World minimum less position: 8 - 10 = -2, 0 - 1 = -1, 18 - 20 = -2. The maximum likewise
	// gives 12 - 10, 3 - 1 and 22 - 20, each 2.
	EXPECT_TRUE(c.m_oLocalBox.m_v3Min == oCVec3(-2.f, -1.f, -2.f));
	EXPECT_TRUE(c.m_oLocalBox.m_v3Max == oCVec3(2.f, 2.f, 2.f));
	EXPECT_TRUE(c.m_v2Precision == oCVec2(2.f, 2.f));
	EXPECT_TRUE(c.m_oSourceGo.GetTargetName() == "level:Hill");
	ASSERT_EQ(c.GetHeights().GetWidth(), 3u);
	ASSERT_EQ(c.GetHeights().GetHeight(), 2u);
	// The last column of the last row: with width and height exchanged this index would lie
	// outside the grid.
	EXPECT_EQ(c.GetHeights()(2, 1), 2.5f);
	EXPECT_EQ(c.m_oFilter.GetGroup(), 0x0003);
	EXPECT_EQ(c.m_oFilter.GetMask(), 0x00F0);

	for (bool binary : {false, true})
	{
		SCOPED_TRACE(binary ? "binary" : "text");
		oCPhysicTerrainGo back;
		// Saving the object loaded from the old form writes the current one, so this pass covers
		// the local box as a stored value rather than a derived one.
		ASSERT_TRUE(oTestLoadObject(back, oTestSaveObject(old, binary), binary));
		oCPhysicTerrainGoCpt const& b = back.GetTerrainCpt();
		EXPECT_TRUE(b.m_oLocalBox.m_v3Min == c.m_oLocalBox.m_v3Min);
		EXPECT_TRUE(b.m_oWorldBox.m_v3Max == c.m_oWorldBox.m_v3Max);
		EXPECT_TRUE(b.m_v2Precision == c.m_v2Precision);
		EXPECT_TRUE(b.m_oSourceGo.GetTargetName() == "level:Hill");
		ASSERT_EQ(b.GetHeights().GetLength(), 6u);
		EXPECT_EQ(b.GetHeights()(2, 1), 2.5f);
		EXPECT_TRUE(b.m_oFilter == c.m_oFilter);
	}

	std::string const good = oTestReadFile(TARN_TEST_DATA "/TerrainGo.m3.ot");
	struct Row
	{
		char const* m_szWhy;
		char const* m_szFrom;
		char const* m_szTo;
	} const rows[] = {
		{"six values stored for a 3 x 3 grid", "u|=2\nu|Vector.Length", "u|=3\nu|Vector.Length"},
		{"a height that is not a number", "f|=2.5", "f|=nan"},
		{"a spacing that is not a number", "f|=2\nf|=2\n", "f|=nan\nf|=2\n"},
	};
	for (Row const& row : rows)
	{
		std::string bad = good;
		size_t const at = bad.find(row.m_szFrom);
		// If the data file no longer holds the text to damage, the test stops here instead of
		// loading an undamaged copy. Only the first occurrence is replaced.
		ASSERT_NE(at, std::string::npos) << row.m_szWhy;
		bad.replace(at, std::strlen(row.m_szFrom), row.m_szTo);
		oCPhysicTerrainGo refused;
		EXPECT_FALSE(oTestLoadObject(refused, bad, false)) << row.m_szWhy;
		// A refused load must not leave a partly read grid in the object.
		EXPECT_TRUE(refused.GetTerrainCpt().GetHeights().IsEmpty()) << row.m_szWhy;
	}
}

// The world box always; the cells' edges in blue only when selected.
TEST_F(PhysicTerrainGo, DebugDrawing)
{
	Cpt().Ui_SetBox(oCBox3{oCVec3(0.f, 0.f, 0.f), oCVec3(2.f, 1.f, 1.f)});
	Cpt().GrabHeights().Resize(3, 2);
	Cpt().GrabHeights()(1, 0) = 0.5f;
	Cpt().GrabHeights()(2, 1) = 0.75f;
	for (bool selected : {false, true})
	{
		SCOPED_TRACE(selected ? "selected" : "not selected");
		oCDebugDrawInfo info;
		info.m_bSelected = selected;
		// A new recorder for each pass, so the unselected pass adds nothing to the selected one's
		// counts.
		CGeometryRecorder recorder;
		Cpt().DebugDraw(recorder, info);
		ASSERT_EQ(recorder.Named("OBox").size(), 1u);
		GeometryRecorderNear(recorder.Named("OBox")[0].m_aPoints[1], oCVec3(2.f, 1.f, 1.f));
		std::vector<SGeometryDrawCall> const lines = recorder.Named("LineOptions");
		// 3 x 2 points make 2 x 1 cells, and two lines for each give 4.
		ASSERT_EQ(lines.size(), selected ? 4u : 0u) << "two lines a cell, two cells";
		if (!selected)
			continue;
		for (SGeometryDrawCall const& line : lines)
			EXPECT_EQ(line.m_oOptions.m_oColor, oColors::Blue);
		// The first line ends at point (1, 0) with its height 0.5, and the last at point (2, 1)
		// with 0.75, so the lines follow the stored heights and not the box.
		GeometryRecorderNear(lines[0].m_aPoints[1], oCVec3(1.f, 0.5f, 0.f));
		GeometryRecorderNear(lines[3].m_aPoints[1], oCVec3(2.f, 0.75f, 1.f));
	}
}
