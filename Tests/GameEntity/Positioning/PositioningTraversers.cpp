// Detector traversers, one table per kind: the geometry each accepts, the
// detection centre and forward direction they read, the height band, and
// the common settings' stored layouts (typed by hand).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Positioning/PositioningTypes.h"
#include "Support/TestFiles.h"
#include "Support/TestSerialization.h"

namespace
{
	// A detector entity at the origin facing +Z turned by heading, with a
	// sibling "Source" that publishes values, and targets placed by the rows.
	struct oSDetectScene
	{
		oSDetectScene()
		{
			m_pTemplate = &m_oWorld.NewTemplate();
			m_pTemplate->Add("Source", true);
			m_pDetector = &oAddLogicEntry<oCEntityCpntGpnDetectorSettings>(*m_pTemplate, "Detect", true);
		}
		template <class T>
		T& Add()
		{
			return oAddTraverser<T>(*m_pDetector);
		}
		oCEntity& Start(float heading = 0.f)
		{
			m_pEntity = &m_oWorld.Spawn(m_pTemplate->Register(), oCVec3(0.f, 0.f, 0.f), heading);
			return *m_pEntity;
		}
		oCEntityCpntGpnDetector& Detector() const { return *static_cast<oCEntityCpntGpnDetector*>(oLogicCpnt(*m_pEntity, "Detect")); }
		std::vector<oCEntity*> Found()
		{
			oCTVector<oCGlobalPositioningNode const*> found;
			Detector().ComputeDetecteds(found, nullptr);
			return oFoundEntities(found);
		}
		void Publish(oCEntityValueUnion const& v) { oTestCpnt(*m_pEntity, "Source")->Publish(v); }

		oSGpnWorld m_oWorld;
		oSTestTemplate* m_pTemplate = nullptr;
		oCEntityCpntGpnDetectorSettings* m_pDetector = nullptr;
		oCEntity* m_pEntity = nullptr;
	};

	bool oHas(std::vector<oCEntity*> const& found, oCEntity const* e)
	{
		for (oCEntity* f : found)
			if (f == e)
				return true;
		return false;
	}
} // namespace

// Around position: the ring [min, max] widened by the node's radius. Rows:
// min, max, ignore radius, target position and radius, found, why.
TEST(PositioningTraversers, AroundPosition)
{
	struct oSRow
	{
		float m_fMin, m_fMax;
		bool m_bIgnoreRadius;
		oCVec3 m_v3At;
		float m_fRadius;
		bool m_bFound;
		char const* m_szWhy;
	} const rows[] = {
		{2.f, 5.f, false, oCVec3(1.6f, 0.f, 0.f), 0.5f, true, "inside the ring's inner edge by less than its radius"},
		{2.f, 5.f, true, oCVec3(1.6f, 0.f, 0.f), 0.5f, false, "the same as a point"},
		{2.f, 5.f, false, oCVec3(0.f, 0.f, 5.4f), 0.5f, true, "beyond the outer edge by less than its radius"},
		{2.f, 5.f, false, oCVec3(0.f, 0.f, 5.6f), 0.5f, false, "beyond the outer edge by more"},
		{0.f, 5.f, false, oCVec3(-5.4f, 0.f, 0.f), 0.5f, true, "no minimum: within max + r"},
		{0.f, 5.f, false, oCVec3(0.f, 7.f, 0.f), 0.5f, true, "height is not distance"},
	};
	for (oSRow const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		oSDetectScene scene;
		auto& t = scene.Add<oCGpnDetectorAroundPositionTraverserSettings>();
		t.m_oMinDistance.GrabDefaultValue().SetValue(row.m_fMin);
		t.m_oMaxDistance.GrabDefaultValue().SetValue(row.m_fMax);
		t.m_bIgnoreRadius = row.m_bIgnoreRadius;
		oCEntity& target = scene.m_oWorld.Target(row.m_v3At, row.m_fRadius);
		scene.Start();
		EXPECT_EQ(oHas(scene.Found(), &target), row.m_bFound);
	}
}

// The centre: a position picker that no sibling feeds leaves it on the
// entity whatever its default; a fed one moves it. The height band holds
// both its ends.
TEST(PositioningTraversers, CentreAndHeightBand)
{
	oSDetectScene scene;
	auto& t = scene.Add<oCGpnDetectorAroundPositionTraverserSettings>();
	t.m_oMaxDistance.GrabDefaultValue().SetValue(1.f);
	t.m_oPosition.GrabDefaultValue().SetValue(oCVec3(50.f, 0.f, 50.f));
	oCEntity& near = scene.m_oWorld.Target(oCVec3(0.5f, 0.f, 0.f), 0.1f);
	oCEntity& far = scene.m_oWorld.Target(oCVec3(50.f, 0.f, 50.f), 0.1f);
	scene.Start();
	EXPECT_EQ(scene.Found(), std::vector<oCEntity*>{&near}) << "an unlinked picker's default is never the centre";

	oSDetectScene fed;
	auto& f = fed.Add<oCGpnDetectorAroundPositionTraverserSettings>();
	f.m_oMaxDistance.GrabDefaultValue().SetValue(1.f);
	f.m_oPosition.SetCpntAndSignal(oCTStrLiteral<char>("Source"), c_iLogicVec3);
	oCEntity& there = fed.m_oWorld.Target(oCVec3(20.f, 0.f, 0.f), 0.1f);
	fed.Start();
	fed.Publish(oCEntityValueUnion(oCVec3(20.f, 0.f, 0.5f)));
	EXPECT_EQ(fed.Found(), std::vector<oCEntity*>{&there});
	(void)far;

	// Rows: node height relative to the centre, found, why.
	struct oSRow
	{
		float m_fY;
		bool m_bFound;
		char const* m_szWhy;
	} const rows[] = {
		{-0.5f, true, "the lower end"},
		{1.5f, true, "the upper end"},
		{-0.51f, false, "below"},
		{1.51f, false, "above"},
		{0.f, true, "level"},
	};
	for (oSRow const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		oSDetectScene band;
		band.m_pDetector->m_oCommon.m_oHeightTest.GrabDefaultValue().SetValue(true);
		band.Add<oCGpnDetectorAroundPositionTraverserSettings>().m_oMaxDistance.GrabDefaultValue().SetValue(3.f);
		oCEntity& target = band.m_oWorld.Target(oCVec3(1.f, row.m_fY, 0.f), 0.2f);
		band.Start();
		EXPECT_EQ(oHas(band.Found(), &target), row.m_bFound);
	}
}

// Two overlapping around-position traversers give each node once, in the
// first one's order; an inactive traverser adds nothing.
TEST(PositioningTraversers, OverlappingTraversersGiveEachNodeOnce)
{
	oSDetectScene scene;
	scene.Add<oCGpnDetectorAroundPositionTraverserSettings>().m_oMaxDistance.GrabDefaultValue().SetValue(3.f);
	scene.Add<oCGpnDetectorAroundPositionTraverserSettings>().m_oMaxDistance.GrabDefaultValue().SetValue(6.f);
	auto& off = scene.Add<oCGpnDetectorAroundPositionTraverserSettings>();
	off.m_oMaxDistance.GrabDefaultValue().SetValue(20.f);
	off.m_oActive.GrabDefaultValue().SetValue(false);
	oCEntity& a = scene.m_oWorld.Target(oCVec3(1.f, 0.f, 0.f), 0.2f);
	oCEntity& b = scene.m_oWorld.Target(oCVec3(0.f, 0.f, 2.f), 0.2f);
	oCEntity& c = scene.m_oWorld.Target(oCVec3(5.f, 0.f, 0.f), 0.2f);
	scene.m_oWorld.Target(oCVec3(15.f, 0.f, 0.f), 0.2f);
	scene.Start();
	std::vector<oCEntity*> const found = scene.Found();
	ASSERT_EQ(found.size(), 3u) << "each node once; the inactive traverser adds the far one not";
	EXPECT_TRUE(oHas({found[0], found[1]}, &a) && oHas({found[0], found[1]}, &b)) << "the first traverser's nodes first";
	EXPECT_EQ(found[2], &c);
}

// In cone: the full angle, a forward from a fed direction, or the entity's
// Z axis when the fed vector has no length. Rows: heading of the entity,
// fed direction (or none), target, found, why.
TEST(PositioningTraversers, InCone)
{
	struct oSRow
	{
		float m_fHeading;
		bool m_bFed;
		oCVec3 m_v3Fed;
		float m_fMax;
		oCVec3 m_v3At;
		bool m_bFound;
		char const* m_szWhy;
	} const rows[] = {
		{1.5707964f, true, oCVec3(0.f, 0.f, 0.f), 5.f, oCVec3(3.f, 0.f, 0.f), true, "a zero vector: the entity's Z axis (+X)"},
		{1.5707964f, true, oCVec3(0.f, 0.f, 0.f), 5.f, oCVec3(0.f, 0.f, 3.f), false, "a zero vector: not the default +Z"},
		{0.f, true, oCVec3(-2.f, 0.f, 0.f), 5.f, oCVec3(-3.f, 0.f, 0.f), true, "a fed direction, normalised"},
		{0.f, false, oCVec3(), 5.f, oCVec3(0.f, 0.f, 3.f), true, "no value: the entity's Z axis"},
		{0.f, false, oCVec3(), 5.f, oCVec3(2.f, 0.f, 2.f), false, "45 degrees off a 1 radian cone"},
		{0.f, false, oCVec3(), 0.f, oCVec3(0.f, 0.f, 0.f), false, "a max of exactly 0 accepts nothing"},
	};
	for (oSRow const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		oSDetectScene scene;
		auto& t = scene.Add<oCGpnDetectorInConeTraverserSettings>();
		t.m_oMaxDistance.GrabDefaultValue().SetValue(row.m_fMax);
		t.m_oAngle.GrabDefaultValue().SetValue(1.f);
		if (row.m_bFed)
			t.m_oDirection.SetCpntAndSignal(oCTStrLiteral<char>("Source"), c_iLogicVec3);
		oCEntity& target = scene.m_oWorld.Target(row.m_v3At, 0.1f);
		scene.Start(row.m_fHeading);
		if (row.m_bFed)
			scene.Publish(oCEntityValueUnion(row.m_v3Fed));
		EXPECT_EQ(oHas(scene.Found(), &target), row.m_bFound);
	}
}

// In line: the corridor from the centre along the forward direction. Rows:
// target, found, why.
TEST(PositioningTraversers, InLine)
{
	struct oSRow
	{
		oCVec3 m_v3At;
		bool m_bFound;
		char const* m_szWhy;
	} const rows[] = {
		{oCVec3(0.f, 0.f, 7.f), true, "on the axis"},
		{oCVec3(1.2f, 0.f, 4.f), true, "beside it, the radius reaching in"},
		{oCVec3(1.5f, 0.f, 4.f), false, "beside it, out of reach"},
		{oCVec3(0.f, 0.f, 8.5f), false, "past the end"},
	};
	for (oSRow const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		oSDetectScene scene;
		auto& t = scene.Add<oCGpnDetectorInLineTraverserSettings>();
		t.m_oWidth.GrabDefaultValue().SetValue(2.f);
		t.m_oLength.GrabDefaultValue().SetValue(8.f);
		oCEntity& target = scene.m_oWorld.Target(row.m_v3At, 0.3f);
		scene.Start();
		EXPECT_EQ(oHas(scene.Found(), &target), row.m_bFound);
	}
}

// Closest: one node; max 0 searches the whole root but keeps only a node
// that overlaps the centre. Rows: max, two targets, which is found (-1 none).
TEST(PositioningTraversers, Closest)
{
	struct oSRow
	{
		float m_fMax;
		oCVec3 m_av3At[2];
		int m_iFound;
		char const* m_szWhy;
	} const rows[] = {
		{10.f, {oCVec3(4.f, 0.f, 0.f), oCVec3(0.f, 0.f, -3.f)}, 1, "the nearer"},
		{2.f, {oCVec3(4.f, 0.f, 0.f), oCVec3(0.f, 0.f, -3.f)}, -1, "none within max"},
		{0.f, {oCVec3(0.3f, 0.f, 0.f), oCVec3(900.f, 0.f, 0.f)}, 0, "max 0: an overlapping node"},
		{0.f, {oCVec3(0.6f, 0.f, 0.f), oCVec3(900.f, 0.f, 0.f)}, -1, "max 0: nothing that does not overlap"},
	};
	for (oSRow const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		oSDetectScene scene;
		scene.Add<oCGpnDetectorClosestTraverserSettings>().m_oMaxDistance.GrabDefaultValue().SetValue(row.m_fMax);
		oCEntity* targets[2] = {&scene.m_oWorld.Target(row.m_av3At[0], 0.5f), &scene.m_oWorld.Target(row.m_av3At[1], 0.5f)};
		scene.Start();
		std::vector<oCEntity*> const found = scene.Found();
		if (row.m_iFound < 0)
			EXPECT_TRUE(found.empty());
		else
			EXPECT_EQ(found, std::vector<oCEntity*>{targets[row.m_iFound]});
	}
}

// Best facing: the full angle halved and bounded by pi; a node behind the
// entity scores its nearness alone under an angle of 2 pi or more; with both
// weights 0 nothing scores above 0. Rows: angle, weights, target, found, why.
TEST(PositioningTraversers, BestFacing)
{
	struct oSRow
	{
		float m_fAngle, m_fAngleWeight, m_fDistanceWeight;
		oCVec3 m_v3At;
		bool m_bFound;
		char const* m_szWhy;
	} const rows[] = {
		{6.2831855f, 1.f, 1.f, oCVec3(0.f, 0.f, -3.f), true, "2 pi: behind is within pi"},
		{7.f, 1.f, 1.f, oCVec3(0.f, 0.f, -3.f), true, "past 2 pi: still pi"},
		{3.1415927f, 1.f, 1.f, oCVec3(0.f, 0.f, -3.f), false, "pi: behind is out"},
		{1.f, 1.f, 1.f, oCVec3(0.f, 0.f, 3.f), true, "ahead"},
		{6.2831855f, 0.f, 0.f, oCVec3(0.f, 0.f, 3.f), false, "both weights 0: no score"},
		{1.f, 1.f, 1.f, oCVec3(0.f, 0.f, 7.f), false, "past the distance"},
	};
	for (oSRow const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		oSDetectScene scene;
		auto& t = scene.Add<oCGpnDetectorFacingTraverserSettings>();
		t.m_oMaxDistance.GrabDefaultValue().SetValue(6.f);
		t.m_oAngle.GrabDefaultValue().SetValue(row.m_fAngle);
		t.m_fAngleWeight = row.m_fAngleWeight;
		t.m_fDistanceWeight = row.m_fDistanceWeight;
		oCEntity& target = scene.m_oWorld.Target(row.m_v3At, 0.2f);
		scene.Start();
		EXPECT_EQ(oHas(scene.Found(), &target), row.m_bFound);
	}
}

// The common settings' layouts: the two bools turn into the pickers'
// defaults only in the minors before those pickers are stored. Rows: file,
// height test, line of sight, why.
TEST(PositioningTraversers, CommonStoredForms)
{
	struct oSRow
	{
		char const* m_szFile;
		bool m_bHeightTest, m_bLineOfSight;
		char const* m_szWhy;
	} const rows[] = {
		{"Common.minor0.ot", true, true, "both from the bools"},
		{"Common.minor1.ot", true, false, "the line-of-sight picker stored"},
		{"Common.minor2.ot", false, false, "both pickers stored"},
	};
	for (oSRow const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		auto* s = oCTRegisterClass<oCGpnDetectorTraverserCommonSettings>::MetaClass()->CreateObjectPtrT<oCGpnDetectorTraverserCommonSettings>();
		ASSERT_TRUE(oTestLoadObject(*s, oTestReadFile(std::string(TARN_TEST_DATA) + "/Positioning/" + row.m_szFile), false));
		EXPECT_EQ(s->m_oFilter.m_iGpnId, 2);
		ASSERT_EQ(s->m_oFilter.m_aOrFlags.GetLength(), 2u);
		EXPECT_TRUE(s->m_oFilter.m_aOrFlags[0].IsTrue());
		EXPECT_TRUE(s->m_oFilter.m_aOrFlags[1].IsUndefined());
		ASSERT_EQ(s->m_oFilter.m_aAndFlags.GetLength(), 1u);
		EXPECT_TRUE(s->m_oFilter.m_aAndFlags[0].IsFalse());
		EXPECT_EQ(oGpnText(s->m_oFormerPosition.GetCpntName().GetName()), "Mover");
		EXPECT_EQ(s->m_oFormerPosition.GetDefaultValue().GetVec3(), oCVec3(1.f, 2.f, 3.f));
		EXPECT_EQ(oGpnText(s->m_oFormerLocator.m_sLocatorName), "Hand");
		EXPECT_EQ(s->m_fMaxHeight, 2.5f);
		EXPECT_EQ(s->m_fMinHeight, -1.f);
		EXPECT_FALSE(s->m_bIgnoreOwnNode);
		EXPECT_EQ(s->m_oHeightTest.GetDefaultValue().GetBool(), row.m_bHeightTest);
		EXPECT_EQ(s->m_oLineOfSight.GetDefaultValue().GetBool(), row.m_bLineOfSight);
		oExpectLogicRoundTrip(*s);
		oISerializable::DestroyObject(s);
	}
}
