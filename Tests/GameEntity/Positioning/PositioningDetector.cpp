// Positioning-node detectors: the four refusals (own node, line of sight,
// duplicates, the caller's test), a root missing at activation, a nested
// query, the auto-detect component's signals, the deprecated in-sight
// variant, and the stored layouts (inline minors, 15 and 16; typed by hand).

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Basis/oGameReport.h"
#include "GameEntity/Sight/oEntityCpntLineOfSight.h"
#include "GameEntity/Sight/oEntityCpntLosOccluder.h"
#include "Positioning/PositioningTypes.h"
#include "Support/TestFiles.h"
#include "Support/TestSerialization.h"

namespace
{
	// The cast is unchecked, so the entry named "Detect" must be a detector or a class derived
	// from it. The in-sight test relies on this to reach its variant through the same helper.
	oCEntityCpntGpnDetector& oDetectorOf(oCEntity const& e) { return *static_cast<oCEntityCpntGpnDetector*>(oLogicCpnt(e, "Detect")); }

	// Starts from an empty list on each call, so no node is refused as a duplicate of an earlier
	// call. Tests that need results carried over call ComputeDetecteds on their own list instead.
	std::vector<oCEntity*> oDetect(oCEntity const& e, oTGpnFilter* test = nullptr)
	{
		oCTVector<oCGlobalPositioningNode const*> found;
		oDetectorOf(e).ComputeDetecteds(found, test);
		return oFoundEntities(found);
	}

	// A detector entry of class T with one traverser of class K, returned.
	template <class K, class T = oCEntityCpntGpnDetectorSettings>
	K& oAddDetector(oSTestTemplate& t, T** detector = nullptr)
	{
		// The name has to stay "Detect": oDetectorOf looks the component up by it.
		T& d = oAddLogicEntry<T>(t, "Detect", true);
		// The return value is the traverser, so a caller that also has to change the detector's
		// common settings gets them through this pointer.
		if (detector)
			*detector = &d;
		return oAddTraverser<K>(d);
	}

	// An active occluder entry: a rectangle of that size.
	void oAddWall(oSTestTemplate& t, oCVec2 const& size)
	{
		auto& wall = oAddLogicEntry<oCEntityCpntLosOccluderSettings>(t, "Wall", true);
		wall.m_eShape = oSLosOccluderShape::Rectangle;
		wall.m_v2Size = size;
	}

	// Returning true keeps a node and false refuses it: x = 1 passes, x = 3 does not.
	struct oSRejectX
	{
		bool Test(oCGlobalPositioningNode const& node) { return node.m_v3Position.m_fX < 2.5f; }
	};
} // namespace

// A second query with the same list adds only what the first did not hold:
// a closest traverser then yields the next-closest node.
TEST(PositioningDetector, SecondQueryAddsTheNextClosest)
{
	oSGpnWorld world;
	oSTestTemplate& t = world.NewTemplate();
	// A maximum of 10 takes in all three targets, at distances 1, 2 and 3, so nearness and not
	// range decides which one is added.
	oAddDetector<oCGpnDetectorClosestTraverserSettings>(t).m_oMaxDistance.GrabDefaultValue().SetValue(10.f);
	oCEntity& near = world.Target(oCVec3(1.f, 0.f, 0.f), 0.2f);
	oCEntity& mid = world.Target(oCVec3(0.f, 0.f, 2.f), 0.2f);
	// At distance 3 this one comes third. Two queries add one node each, so it must not show up in
	// the result.
	world.Target(oCVec3(-3.f, 0.f, 0.f), 0.2f);
	oCEntity& e = world.Spawn(t.Register(), oCVec3(0.f, 0.f, 0.f));
	// Both calls share this list, and that is what moves the second one on: the first adds near at
	// distance 1, the second finds near already held and adds mid at distance 2.
	oCTVector<oCGlobalPositioningNode const*> found;
	oDetectorOf(e).ComputeDetecteds(found, nullptr);
	oDetectorOf(e).ComputeDetecteds(found, nullptr);
	EXPECT_EQ(oFoundEntities(found), (std::vector<oCEntity*>{&near, &mid}));
	// The querying state has to be closed again when a query ends, since a detector that is still
	// querying refuses the next one.
	EXPECT_FALSE(oDetectorOf(e).IsQuerying());

	// The caller's test refuses too; it is asked only for would-be best ones.
	oSRejectX reject;
	oTGpnFilter test(&reject, &oSRejectX::Test);
	found.Clear();
	// Putting near in by hand has the same effect as a first query: it is refused as a duplicate,
	// and mid, whose x of 0 passes the 2.5 limit, is the one added.
	found.AddCopy(&oGpnOf(near).GetGpn());
	oDetectorOf(e).ComputeDetecteds(found, &test);
	EXPECT_EQ(oFoundEntities(found), (std::vector<oCEntity*>{&near, &mid}));
}

// Own node: refused unless the rule is off. Rows: ignore own node, found.
TEST(PositioningDetector, OwnNode)
{
	for (bool ignore : {true, false})
	{
		SCOPED_TRACE(ignore ? "ignored" : "found");
		oSGpnWorld world;
		oSTestTemplate& t = world.NewTemplate();
		// The node sits on the detector's own entity, at distance 0 from the centre and well
		// within the maximum of 5, so only the own-node rule can keep it out.
		oAddLogicEntry<oCEntityCpntGpnSettings>(t, "Gpn", true);
		oCEntityCpntGpnDetectorSettings* d = nullptr;
		oAddDetector<oCGpnDetectorAroundPositionTraverserSettings>(t, &d).m_oMaxDistance.GrabDefaultValue().SetValue(5.f);
		d->m_oCommon.m_bIgnoreOwnNode = ignore;
		oCEntity& e = world.Spawn(t.Register(), oCVec3(0.f, 0.f, 0.f));
		// No other target exists in this world, so a size of 1 can only be the entity's own node.
		EXPECT_EQ(oDetect(e).size(), ignore ? 0u : 1u);
	}
}

// Line of sight: with a context a wall between refuses; without one the
// picker is moot but still reported.
TEST(PositioningDetector, LineOfSight)
{
	for (bool context : {true, false})
	{
		SCOPED_TRACE(context ? "a line-of-sight context" : "none");
		oSGpnWorld world(context);
		oSTestTemplate& wallT = world.NewTemplate();
		oAddWall(wallT, oCVec2(4.f, 0.5f));
		// The wall's centre is at z = 2, right on the line from the detector at the origin to the
		// hidden target at z = 4. The seen target lies off along X.
		world.Spawn(wallT.Register(), oCVec3(0.f, 0.f, 2.f));
		oCEntity& hidden = world.Target(oCVec3(0.f, 0.f, 4.f), 0.2f);
		oCEntity& seen = world.Target(oCVec3(3.f, 0.f, 0.f), 0.2f);
		oSTestTemplate& t = world.NewTemplate();
		oCEntityCpntGpnDetectorSettings* d = nullptr;
		// A maximum of 6 reaches both targets, at distances 4 and 3, so a missing one was lost to
		// the sight test and not to range.
		oAddDetector<oCGpnDetectorAroundPositionTraverserSettings>(t, &d).m_oMaxDistance.GrabDefaultValue().SetValue(6.f);
		d->m_oCommon.m_oLineOfSight.GrabDefaultValue().SetValue(true);
		oCEntity& e = world.Spawn(t.Register(), oCVec3(0.f, 0.f, 0.f));
		// Holds in both rows: the call reports what the picker asks for, not whether a context
		// exists to carry it out.
		EXPECT_TRUE(oDetectorOf(e).TestLineOfSight());
		std::vector<oCEntity*> const found = oDetect(e);
		EXPECT_EQ(std::count(found.begin(), found.end(), &seen), 1);
		// Without a context no cast can refuse the target behind the wall, so it is found exactly
		// once, like the seen one.
		EXPECT_EQ(std::count(found.begin(), found.end(), &hidden), context ? 0 : 1);
	}
}

// A detector activated before its root existed stays detached until it is
// activated again; a deactivated one answers nothing.
TEST(PositioningDetector, RootMissingAtActivation)
{
	oSGpnWorld world;
	oSTestTemplate& t = world.NewTemplate();
	oCEntityCpntGpnDetectorSettings* d = nullptr;
	oAddDetector<oCGpnDetectorAroundPositionTraverserSettings>(t, &d).m_oMaxDistance.GrabDefaultValue().SetValue(5.f);
	// No root is registered for id 9 at this point, so the detector activates with nothing to
	// attach to.
	d->m_oCommon.m_oFilter.m_iGpnId = 9;
	oCEntity& e = world.Spawn(t.Register(), oCVec3(0.f, 0.f, 0.f));
	EXPECT_EQ(world.m_oGpn.GetGpnRoot(9), nullptr) << "a detector never creates a root";
	// Activating this node creates the root for id 9, but only after the detector has looked for
	// it.
	oCEntity& target = world.Target(oCVec3(1.f, 0.f, 0.f), 0.2f, 9);
	EXPECT_TRUE(oDetect(e).empty());
	oCEntityCpntGpnDetector& detector = oDetectorOf(e);
	// Both calls are needed: the root is looked up during activation, and an already active
	// detector has to be deactivated before it can go through that again.
	oIEntityCpnt::SafeDeactivate(&detector);
	oIEntityCpnt::SafeActivate(&detector);
	EXPECT_EQ(oDetect(e), std::vector<oCEntity*>{&target});
	oIEntityCpnt::SafeDeactivate(&detector);
	EXPECT_TRUE(oDetect(e).empty());
}

// A query started from the caller's test of a running query of the same
// detector: it would overwrite the running one's state.
TEST(PositioningDetector, NestedQueryIsRefused)
{
	oSGpnWorld world;
	oSTestTemplate& t = world.NewTemplate();
	oAddDetector<oCGpnDetectorAroundPositionTraverserSettings>(t).m_oMaxDistance.GrabDefaultValue().SetValue(5.f);
	world.Target(oCVec3(1.f, 0.f, 0.f), 0.2f);
	oCEntity& e = world.Spawn(t.Register(), oCVec3(0.f, 0.f, 0.f));
	struct oSNested
	{
		bool Test(oCGlobalPositioningNode const&)
		{
			oCTVector<oCGlobalPositioningNode const*> inner;
			// The inner query has its own list and passes no test, so it cannot call back into
			// Test and recurse without end.
			m_pDetector->ComputeDetecteds(inner, nullptr);
			m_uInner = inner.GetLength();
			return true;
		}
		// Must stay the first member: the brace initialiser of nested fills members in order and
		// gives only this one a value.
		oCEntityCpntGpnDetector* m_pDetector;
		// Starts at a value the nested query cannot leave behind, so the 0 expected later proves
		// that Test ran and stored the inner length.
		unsigned m_uInner = 99;
	} nested{&oDetectorOf(e)};
	oTGpnFilter test(&nested, &oSNested::Test);
	// Wrapped in a lambda so that both build kinds run the same call: one expects it to die on the
	// assertion, the other checks its result.
	auto const run = [&] {
		oCTVector<oCGlobalPositioningNode const*> found;
		oDetectorOf(e).ComputeDetecteds(found, &test);
		return found.GetLength();
	};
#if oDEV_ASSERTS
	// The death test runs the call in a child process, so the assertion ends that process and not
	// the test run. The text is matched against the assertion's output.
	EXPECT_DEATH(run(), "m_iCurrentTraverser < 0");
#else
	// Test returns true for the one target, so the outer query still delivers it although a nested
	// query was attempted in the middle.
	EXPECT_EQ(run(), 1u);
	EXPECT_EQ(nested.m_uInner, 0u) << "the nested query adds nothing";
#endif
}

// Auto-detect over three nodes: count 3 once, position and direction every
// step, the start reported once with its two siblings.
TEST(PositioningDetector, AutoDetect)
{
	oSGpnWorld world;
	oSTestTemplate& t = world.NewTemplate();
	t.Add("OnDetect");
	t.Add("While");
	oAddDetector<oCGpnDetectorAroundPositionTraverserSettings>(t).m_oMaxDistance.GrabDefaultValue().SetValue(5.f);
	auto& a = oAddLogicEntry<oCEntityCpntGpnAutoDetectSettings>(t, "Auto", true);
	// The three links are resolved by name among the entity's components, so these strings must
	// match the names given to the entries above.
	a.m_oDetector.SetCpntName(oCTStrLiteral<char>("Detect"));
	a.m_oOnDetect.SetCpntName(oCTStrLiteral<char>("OnDetect"));
	a.m_oWhileDetecting.SetCpntName(oCTStrLiteral<char>("While"));
	oCEntity& e = world.Spawn(t.Register(), oCVec3(0.f, 0.f, 0.f));
	auto& autoDetect = *static_cast<oCEntityCpntGpnAutoDetect*>(oLogicCpnt(e, "Auto"));
	ASSERT_EQ(autoDetect.GetDetector(), &oDetectorOf(e));
	// The spies are attached before any target exists and before the first frame, so they record
	// the first published value as well as the later ones.
	oCLogicValueSpy count(autoDetect, oCEntityCpntGpnAutoDetect::c_iCountSignalId);
	oCLogicValueSpy detected(autoDetect, oCEntityCpntGpnAutoDetect::c_iDetectedSignalId);
	oCLogicValueSpy position(autoDetect, oCEntityCpntGpnAutoDetect::c_iPositionSignalId);
	oCLogicValueSpy direction(autoDetect, oCEntityCpntGpnAutoDetect::c_iDirectionSignalId);
	// The targets are 2, about 1.41 and about 1.41 away, all within the maximum of 5, which gives
	// the count of 3.
	world.Target(oCVec3(0.f, 0.f, 2.f), 0.2f);
	world.Target(oCVec3(1.f, 0.f, 1.f), 0.2f);
	world.Target(oCVec3(-1.f, 0.f, 1.f), 0.2f);
	// Two frames are the least that can tell a value published once from one published every step:
	// the count must show one entry, the position two.
	world.Frame();
	world.Frame();
	EXPECT_EQ(count.Text(), "3") << "published once";
	EXPECT_EQ(detected.Text(), "true");
	std::string const positions = position.Text(), directions = direction.Text();
	// A vector is written as "(x, y, z)", so the number of opening brackets is the number of
	// values published.
	EXPECT_EQ(std::count(positions.begin(), positions.end(), '('), 2) << "every step: " << positions;
	EXPECT_EQ(std::count(directions.begin(), directions.end(), '('), 2) << "every step: " << directions;
	EXPECT_TRUE(oLogicCpnt(e, "OnDetect")->IsActivated());
	EXPECT_TRUE(oLogicCpnt(e, "While")->IsActivated());

	// Deactivating ends the detection: it publishes a count of 0 and detected as false, and stops
	// the while-detecting component.
	oIEntityCpnt::SafeDeactivate(&autoDetect);
	EXPECT_FALSE(oLogicCpnt(e, "While")->IsActivated());
	EXPECT_TRUE(oLogicCpnt(e, "OnDetect")->IsActivated()) << "the on-detect component is not touched";
	EXPECT_EQ(count.Text(), "3 0");
	EXPECT_EQ(detected.Text(), "true false");
}

// A node at the entity's own position: the direction is the entity's forward.
TEST(PositioningDetector, AutoDetectAtOwnPosition)
{
	oSGpnWorld world;
	oSTestTemplate& t = world.NewTemplate();
	oAddDetector<oCGpnDetectorAroundPositionTraverserSettings>(t).m_oMaxDistance.GrabDefaultValue().SetValue(5.f);
	oAddLogicEntry<oCEntityCpntGpnAutoDetectSettings>(t, "Auto", true).m_oDetector.SetCpntName(oCTStrLiteral<char>("Detect"));
	world.Target(oCVec3(3.f, 0.f, 0.f), 0.2f);
	// The entity stands exactly on the target, so the vector between them has no length to make a
	// direction from. The heading of pi turns its forward from +Z to -Z, which tells the fallback
	// apart from a fixed +Z.
	oCEntity& e = world.Spawn(t.Register(), oCVec3(3.f, 0.f, 0.f), 3.1415927f);
	auto& autoDetect = *static_cast<oCEntityCpntGpnAutoDetect*>(oLogicCpnt(e, "Auto"));
	oCLogicValueSpy direction(autoDetect, oCEntityCpntGpnAutoDetect::c_iDirectionSignalId);
	oCLogicValueSpy position(autoDetect, oCEntityCpntGpnAutoDetect::c_iPositionSignalId);
	world.Frame();
	EXPECT_EQ(autoDetect.GetDetectedCount(), 1);
	EXPECT_EQ(position.Text(), "(3, 0, 0)");
	std::string const text = direction.Text();
	// Only the end of the text, the z value, is compared: pi as a float is not exact, so x may
	// come out as a tiny number instead of 0.
	EXPECT_EQ(text.substr(text.size() - 4), " -1)") << "facing -Z: " << text;
}

// The in-sight variant refuses own nodes, duplicates and the caller's
// refusals like the base, then casts from each target to its entity; its
// settings report the deprecation before start.
TEST(PositioningDetector, InSightVariant)
{
	oSGpnWorld world(true);
	oSTestTemplate& wallT = world.NewTemplate();
	oAddWall(wallT, oCVec2(4.f, 0.5f));
	world.Spawn(wallT.Register(), oCVec3(0.f, 0.f, 2.f));
	// Each target tests one rule, as all lie within the maximum of 6: this one is behind the wall,
	// the next is already in the list, and the last has x = 3, over the 2.5 limit of the caller's
	// test.
	oCEntity& hidden = world.Target(oCVec3(0.f, 0.f, 4.f), 0.2f);
	oCEntity& seen = world.Target(oCVec3(1.f, 0.f, 0.f), 0.2f);
	oCEntity& refused = world.Target(oCVec3(3.f, 0.f, 0.f), 0.2f);
	oSTestTemplate& t = world.NewTemplate();
	oAddLogicEntry<oCEntityCpntGpnSettings>(t, "Gpn", true);
	oCEntityCpntGpnDetectorInLosSettings* d = nullptr;
	oAddDetector<oCGpnDetectorAroundPositionTraverserSettings, oCEntityCpntGpnDetectorInLosSettings>(t, &d)
		.m_oMaxDistance.GrabDefaultValue()
		.SetValue(6.f);
	oCEntity& e = world.Spawn(t.Register(), oCVec3(0.f, 0.f, 0.f));
	// The helper casts to the base class, so this checks that the variant's settings really
	// created the variant's component.
	ASSERT_NE(dynamic_cast<oCEntityCpntGpnDetectorInLos*>(&oDetectorOf(e)), nullptr);
	oSRejectX reject;
	oTGpnFilter test(&reject, &oSRejectX::Test);
	oCTVector<oCGlobalPositioningNode const*> found;
	// Seeded so that it counts as a duplicate. The query should then add nothing, and the list
	// must come out just as it went in.
	found.AddCopy(&oGpnOf(seen).GetGpn());
	oDetectorOf(e).ComputeDetecteds(found, &test);
	EXPECT_EQ(oFoundEntities(found), std::vector<oCEntity*>{&seen}) << "own node, duplicate, refused and hidden all left out";
	(void)hidden;
	(void)refused;

	// It is stored as its base is, through the base's version gates.
	auto* copy = oCTRegisterClass<oCEntityCpntGpnDetectorInLosSettings>::MetaClass()->CreateObjectPtrT<oCEntityCpntGpnDetectorInLosSettings>();
	// Saves the settings used above and loads them into a fresh object, so the traverser and its
	// maximum of 6 must survive the trip.
	ASSERT_TRUE(oTestLoadObject(*copy, oTestSaveObject(*d, false), false));
	ASSERT_EQ(copy->m_apTraversers.GetLength(), 1u);
	EXPECT_EQ(static_cast<oCGpnDetectorAroundPositionTraverserSettings*>(copy->m_apTraversers[0])->m_oMaxDistance.GetDefaultValue().GetFloat(), 6.f);
	oExpectLogicRoundTrip(*copy);
	oISerializable::DestroyObject(copy);

	oCGameReport report;
	d->GameCheck(oSGameCheck::PreStart, report, t.m_oSettings);
	// Must stop the test when the report is empty: the length is unsigned, and length - 1 below
	// would wrap to a huge index.
	ASSERT_GE(report.GetEntries().GetLength(), 1u);
	// The deprecation is looked for in the last entry, so other findings may come before it
	// without breaking the test.
	oCGameReportEntry const& last = *report.GetEntries()[report.GetEntries().GetLength() - 1];
	EXPECT_EQ(oGpnText(last.GetText()), "oCEntityCpntGpnDetectorInLosSettings : Deprecated Cpnt => Use normal GPN Detector instead");
	EXPECT_EQ(last.GetLevel(), oSGameReportLevel::Error);
}

// The inline layouts of minors 14 and below build one traverser; minor 15
// copies the common former position and locator into every traverser;
// minor 16 keeps the traverser's own.
TEST(PositioningDetector, StoredForms)
{
	// The caller owns the returned object and has to release it with DestroyObject.
	auto const load = [](char const* file) {
		auto* s = oCTRegisterClass<oCEntityCpntGpnDetectorSettings>::MetaClass()->CreateObjectPtrT<oCEntityCpntGpnDetectorSettings>();
		// An EXPECT and not an ASSERT, because a fatal assertion returns without a value and this
		// lambda returns a pointer.
		EXPECT_TRUE(oTestLoadObject(*s, oTestReadFile(std::string(TARN_TEST_DATA) + "/Positioning/" + file), false)) << file;
		return s;
	};
	{
		SCOPED_TRACE("minor 14: an in-cone traverser with everything inline");
		auto* s = load("Detector.minor14.ot");
		ASSERT_EQ(s->m_apTraversers.GetLength(), 1u);
		// The layout has no traverser list, so the class built here shows that the stored kind was
		// read and turned into the matching traverser.
		auto* cone = dynamic_cast<oCGpnDetectorInConeTraverserSettings*>(s->m_apTraversers[0]);
		ASSERT_NE(cone, nullptr);
		EXPECT_EQ(cone->m_oMinDistance.GetDefaultValue().GetFloat(), 0.5f);
		EXPECT_EQ(cone->m_oMaxDistance.GetDefaultValue().GetFloat(), 8.f);
		EXPECT_EQ(cone->m_oAngle.GetDefaultValue().GetFloat(), 1.2f);
		EXPECT_EQ(cone->m_oDirection.GetDefaultValue().GetVec3(), oCVec3(1.f, 0.f, 0.f));
		EXPECT_EQ(oGpnText(cone->m_oDirectionLocator.m_sLocatorName), "Eye");
		EXPECT_TRUE(cone->m_bIgnoreRadius);
		EXPECT_TRUE(cone->m_oActive.GetDefaultValue().GetBool());
		oCGpnDetectorTraverserCommonSettings const& c = s->m_oCommon;
		EXPECT_EQ(c.m_oFilter.m_iGpnId, 2);
		EXPECT_EQ(oGpnText(c.m_oFormerLocator.m_sLocatorName), "Former");
		EXPECT_TRUE(c.m_oHeightTest.GetDefaultValue().GetBool());
		EXPECT_EQ(c.m_fMaxHeight, 2.f);
		EXPECT_EQ(c.m_fMinHeight, -1.f);
		EXPECT_FALSE(c.m_bIgnoreOwnNode);
		EXPECT_TRUE(c.m_oLineOfSight.GetDefaultValue().GetBool());
		ASSERT_EQ(c.m_oFilter.m_aOrFlags.GetLength(), 1u);
		ASSERT_EQ(c.m_oFilter.m_aAndFlags.GetLength(), 2u);
		// The length check above must stay fatal, as index 1 exists only with two flags. A false
		// entry is a set state of its own, distinct from undefined.
		EXPECT_TRUE(c.m_oFilter.m_aAndFlags[1].IsFalse());
		oExpectLogicRoundTrip(*s);
		oISerializable::DestroyObject(s);
	}
	{
		SCOPED_TRACE("minor 3: around position, no minimum, kind or angle yet");
		auto* s = load("Detector.minor3.ot");
		ASSERT_EQ(s->m_apTraversers.GetLength(), 1u);
		auto* around = dynamic_cast<oCGpnDetectorAroundPositionTraverserSettings*>(s->m_apTraversers[0]);
		ASSERT_NE(around, nullptr);
		EXPECT_EQ(around->m_oMaxDistance.GetDefaultValue().GetFloat(), 8.f);
		// Values this layout does not hold yet must come out neutral: minimum 0, radius not
		// ignored, no line-of-sight test.
		EXPECT_EQ(around->m_oMinDistance.GetDefaultValue().GetFloat(), 0.f);
		EXPECT_FALSE(around->m_bIgnoreRadius);
		EXPECT_FALSE(s->m_oCommon.m_oLineOfSight.GetDefaultValue().GetBool());
		EXPECT_TRUE(s->m_oCommon.m_oHeightTest.GetDefaultValue().GetBool());
		EXPECT_EQ(s->m_oCommon.m_fMinHeight, -1.f);
		oISerializable::DestroyObject(s);
	}
	struct oSRow
	{
		char const* m_szFile;
		char const* m_szLocator;
		char const* m_szPositionCpnt;
		char const* m_szWhy;
	} const rows[] = {
		{"Detector.minor15.ot", "Hand", "Mover", "the common former ones copied in"},
		{"Detector.minor16.ot", "Chest", "", "the traverser's own"},
	};
	for (oSRow const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		auto* s = load(row.m_szFile);
		ASSERT_EQ(s->m_apTraversers.GetLength(), 1u);
		auto* closest = dynamic_cast<oCGpnDetectorClosestTraverserSettings*>(s->m_apTraversers[0]);
		ASSERT_NE(closest, nullptr);
		EXPECT_EQ(closest->m_oMaxDistance.GetDefaultValue().GetFloat(), 6.f);
		EXPECT_TRUE(closest->m_bIgnoreRadius);
		// This tells the two layouts apart: in minor 15 the traverser must show "Hand", taken from
		// the common settings, while in minor 16 it must show its own "Chest", which a copy made
		// there too would overwrite.
		EXPECT_EQ(oGpnText(closest->m_oLocator.m_sLocatorName), row.m_szLocator);
		EXPECT_EQ(oGpnText(closest->m_oPosition.GetCpntName().GetName()), row.m_szPositionCpnt);
		EXPECT_EQ(s->m_oCommon.m_oFilter.m_iGpnId, 2);
		// Run on the converted object, so what was built from an older layout must also survive
		// being saved and loaded again.
		oExpectLogicRoundTrip(*s);
		oISerializable::DestroyObject(s);
	}
}
