// Go-to steering, the path-finding profile's mesh choice and checks, and the
// attack position computer.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "Basis/oGameReport.h"
#include "Detour/Mesh/oDetourNavMeshByTiles.h"
#include "Detour/oDetourWorld.h"
#include "GameEntity/Move/oEntityCpntAttackPosComputer.h"
#include "GameEntity/Move/oEntityCpntGoToSteering.h"
#include "GameEntity/Move/oEntityCpntPathfindingProfile.h"
#include "GameEntity/Positioning/oEntityCpntGpn.h"
#include "GameEntity/Positioning/oGpnDetectorTraversers.h"
#include "Logic/LogicTestTypes.h"
#include "Positioning/PositioningTypes.h"
#include "Support/TestFiles.h"
#include "Support/TestNavCorner.h"
#include "Support/TestSerialization.h"

namespace
{
	// The cast is unchecked: the caller must name a component that exists and is of class T.
	template <class T>
	T& oMoveCpnt(oCEntity const& e, char const* name)
	{
		return *static_cast<T*>(oLogicCpnt(e, name));
	}
} // namespace

// Without a profile the steering heads straight for the target: the last
// leg slows within the slow-down distance, arrival is flat with the height
// within the radius, a NaN target steers nowhere.
TEST(MoveSteering, GoToWithoutProfile)
{
	// The slow-down scales the speed by distance over slow-down distance: 1 m of 2 gives 0.5,
	// while 3 m of 2 is capped at 1.
	struct oSCase
	{
		char const* m_szReason;
		oCVec3 m_v3Target;
		float m_fSlowDown;
		bool m_bDeactivate;
		float m_fSpeed; // wanted along the steering, over the speed 4
		bool m_bArrived;
	} const cases[] = {
		{"1 m away, slow-down 2: half the speed", oCVec3(1.f, 0.f, 0.f), 2.f, false, 0.5f, false},
		{"3 m away, slow-down 2: full speed", oCVec3(3.f, 0.f, 0.f), 2.f, false, 1.f, false},
		{"1 m away, no slow-down: full speed", oCVec3(1.f, 0.f, 0.f), 0.f, false, 1.f, false},
		{"0.1 m away: arrived", oCVec3(0.1f, 0.f, 0.f), 0.f, false, 1.f, true},
		{"0.15 above, flat 0.1 away: arrived, the height within the radius", oCVec3(0.1f, 0.15f, 0.f), 0.f, false, 1.f, true},
		{"0.3 above: wanted velocity zero, not arrived", oCVec3(0.f, 0.3f, 0.f), 0.f, false, 0.f, false},
		{"arrived with deactivate-on-arrival: off, steering zero", oCVec3(0.1f, 0.f, 0.f), 0.f, true, 0.f, true},
		{"NaN target: zero steering, never arrived", oCVec3(std::numeric_limits<float>::quiet_NaN(), 0.f, 0.f), 0.f, false, 0.f, false},
	};
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(c.m_szReason);
		oSEntityWorld world;
		oSTestTemplate t;
		auto& go = oAddLogicEntry<oCEntityCpntGoToSteeringSettings>(t, "Go", true);
		go.m_oSpeed.GrabDefaultValue().SetValue(4.f);
		go.m_oTargetPosition.GrabDefaultValue().SetValue(c.m_v3Target);
		go.m_fSlowDownDistance = c.m_fSlowDown;
		go.m_bDeactivateOnArrival = c.m_bDeactivate;
		oCEntity& e = world.Spawn(t.Register());
		auto& cpnt = oMoveCpnt<oCEntityCpntGoToSteering>(e, "Go");
		oCLogicValueSpy arrival(cpnt, oCEntityCpntGoToSteering::c_iArrivalSignalId);
		// A frame of no length starts the components. Clearing the spy after it leaves exactly
		// what the one 0.02 s step publishes.
		world.Frame(0.f);
		arrival.Clear();
		world.Frame(0.02f);
		oCVec3 const s = cpnt.GetSteering();
		// Once arrived and still active, the row's speed is not compared: the flat length is held
		// against the full length, which agree when Y is 0. Elsewhere the steering is the wanted
		// velocity over the speed 4, so 2 m/s reads 0.5.
		EXPECT_NEAR(std::sqrt(s.m_fX * s.m_fX + s.m_fZ * s.m_fZ), c.m_bArrived && !c.m_bDeactivate ? s.GetNorm() : c.m_fSpeed, 1e-4f);
		EXPECT_EQ(s.m_fY, 0.f) << "steering stays flat";
		// With deactivate-on-arrival the component is off before it publishes, so the text stays
		// empty instead of reading "true".
		EXPECT_EQ(arrival.Text(), c.m_bDeactivate ? "" : c.m_bArrived ? "true"
																	  : "false")
			<< "published every step while active";
		EXPECT_EQ(cpnt.IsActivated(), !(c.m_bArrived && c.m_bDeactivate));
		EXPECT_EQ(cpnt.GetPathLength(), 0.f) << "no profile, no path";
	}
}

TEST(MoveSteering, GoToVersions)
{
	// Minor 0 stores neither boolean, minor 1 only deactivate-on-arrival:
	// a file of the current minor read as if older keeps the defaults.
	oCEntityCpntGoToSteeringSettings s;
	// These two defaults are what a file that lacks the fields ends up with, so changing one
	// changes how older files behave.
	EXPECT_TRUE(s.m_bMoveStraightWithoutPath);
	EXPECT_FALSE(s.m_bDeactivateOnArrival);
	EXPECT_EQ(oCEntityCpntGoToSteeringSettings::c_uMinor, 2u);
	oExpectLogicRoundTrip(s);
}

// Files of the older minors, typed as those minors stored them: minor 0
// holds neither boolean, minor 1 only deactivate-on-arrival; what a file
// lacks keeps its default.
TEST(MoveSteering, GoToReadsItsOlderMinors)
{
	// Deactivate-on-arrival is off by default, so true in the second row can only have been read
	// from the file, while false in the first is the default left in place.
	struct oSCase
	{
		char const* m_szFile;
		char const* m_szReason;
		bool m_bDeactivate;
	} const cases[] = {
		{"GoToSteering.minor0.ot", "1.0: no deactivate-on-arrival, no straight-move switch", false},
		{"GoToSteering.minor1.ot", "1.1: deactivate-on-arrival stored, no straight-move switch", true},
	};
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(c.m_szReason);
		oCEntityCpntGoToSteeringSettings s;
		// A failed load ends the test here, because the checks below would only be reading
		// defaults.
		ASSERT_TRUE(oTestLoadObject(s, oTestReadFile(std::string(TARN_TEST_DATA) + "/" + c.m_szFile), false));
		EXPECT_TRUE(s.m_oProfilePicker.GetHashId() == oCHashId(oCTStr<char>("Profile")));
		EXPECT_FLOAT_EQ(s.m_oSpeed.GetDefaultValue().GetFloat(), 3.5f);
		EXPECT_FLOAT_EQ(s.m_fSlowDownDistance, 1.5f);
		EXPECT_EQ(s.m_oTargetPosition.GetDefaultValue().GetVec3(), oCVec3(1.f, 2.f, 3.f));
		EXPECT_FLOAT_EQ(s.m_fArrivalRadius, 0.25f);
		EXPECT_EQ(s.m_bDeactivateOnArrival, c.m_bDeactivate);
		EXPECT_TRUE(s.m_bMoveStraightWithoutPath) << "the default";
	}
}

namespace
{
	// The navigation corner (TestNavCorner.h) and an entity with a profile
	// and go-to steering on it.
	struct oSCornerWorld
	{
		oSCornerWorld()
		{
			m_oWorld.m_oRun.GrabScene().AddSceneContext(m_oNavigation);
			// The corner is built by its member initialiser, before this body runs; here its
			// result is only checked.
			EXPECT_TRUE(m_oCorner.m_bBuilt);
		}
		// Entities go first, while the navigation they use is still in the scene. The context must
		// then be removed by hand: m_oWorld is declared first and so destroyed last, and its scene
		// would outlive m_oNavigation.
		~oSCornerWorld()
		{
			m_oWorld.m_oContext.GrabOwnSpawner().DespawnAll();
			m_oWorld.m_oRun.GrabScene().RemoveSceneContext(m_oNavigation);
		}
		// Call it once per world, since each call adds "Profile" and "Go" to the same template. It
		// returns after one real step, with a path requested and a steering computed.
		oCEntityCpntGoToSteering& Spawn(oCVec3 const& at, oCVec3 const& target, float slowDown)
		{
			auto& p = oAddLogicEntry<oCEntityCpntPathfindingProfileSettings>(m_oTemplate, "Profile");
			p.m_oRadius.GrabDefaultValue().SetValue(0.3f);
			p.m_fPolySearchSize = 2.f;
			auto& go = oAddLogicEntry<oCEntityCpntGoToSteeringSettings>(m_oTemplate, "Go", true);
			go.m_oProfilePicker.SetCpntName(oCTStr<char>("Profile"));
			go.m_oSpeed.GrabDefaultValue().SetValue(4.f);
			go.m_oTargetPosition.GrabDefaultValue().SetValue(target);
			go.m_fSlowDownDistance = slowDown;
			oCEntity& e = m_oWorld.Spawn(m_oTemplate.Register());
			// The entity is placed before the first frame, so the path starts from here and not
			// from the spawn position.
			e.SetPosition(at);
			m_oWorld.Frame(0.f);
			m_oWorld.Frame(0.02f);
			return oMoveCpnt<oCEntityCpntGoToSteering>(e, "Go");
		}

		oSEntityWorld m_oWorld;
		oCDetourSceneContext m_oNavigation;
		// Must stay below m_oNavigation, whose world it takes while being constructed.
		oSTestNavCorner m_oCorner{m_oNavigation.GrabWorld()};
		oSTestTemplate m_oTemplate;
	};
} // namespace

// On the mesh only the path's last leg slows: with two points (the entity
// and the target) the slow-down applies; with a corner ahead the entity
// goes at full speed, however near that corner is.
TEST(MoveSteering, GoToSlowsOnTheLastLegOnly)
{
	// The slow-down of 12 is longer than the straight line to the target, about 11.3 m in the
	// first row and 8.5 m in the second. A slow-down measured on that line would give about 0.94
	// and 0.71 instead of 1.
	struct oSCase
	{
		char const* m_szReason;
		oCVec3 m_v3At, m_v3Target;
		float m_fSlowDown;
		bool m_bCorners; // three points or more
		float m_fSpeed;  // the steering's length from rest, over the speed
	} const cases[] = {
		{"around the corner, slow-down 12: full speed", oCVec3(10.f, 0.f, 2.f), oCVec3(2.f, 0.f, 10.f), 12.f, true, 1.f},
		{"the corner 2 m ahead, slow-down 12: full speed", oCVec3(5.f, 0.f, 2.f), oCVec3(2.f, 0.f, 10.f), 12.f, true, 1.f},
		{"two points, 1 m to go, slow-down 2: half speed", oCVec3(2.f, 0.f, 9.f), oCVec3(2.f, 0.f, 10.f), 2.f, false, 0.5f},
	};
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(c.m_szReason);
		oSCornerWorld w;
		oCEntityCpntGoToSteering& go = w.Spawn(c.m_v3At, c.m_v3Target, c.m_fSlowDown);
		// Stops here without a path, since the entity could also steer straight at the target and
		// the speeds would then say nothing about the path.
		ASSERT_GE(go.GetRequest().GetPointCount(), 2u) << "a path";
		EXPECT_EQ(go.GetRequest().GetPointCount() >= 3, c.m_bCorners);
		EXPECT_NEAR(go.GetSteering().GetNorm(), c.m_fSpeed, 1e-3f);
		EXPECT_GT(go.GetPathLength(), 0.f);
	}
}

namespace
{
	// Meshes (no tiles: their bounds answer the choice) of the given agent
	// radii over 0..19 m around an entity with a profile "Profile".
	struct oSProfileWorld
	{
		// The order of the radii is the order in m_apMeshes, which the tests index.
		explicit oSProfileWorld(std::initializer_list<float> radii)
		{
			m_oWorld.m_oRun.GrabScene().AddSceneContext(m_oNavigation);
			for (float r : radii)
				AddMesh(r);
		}
		// The order matters: entities first, so no profile still uses a mesh or signals this
		// object; then the meshes, while the navigation world exists; then the context, which the
		// scene would otherwise outlive.
		~oSProfileWorld()
		{
			m_oWorld.m_oContext.GrabOwnSpawner().DespawnAll();
			for (auto& mesh : m_apMeshes)
				m_oNavigation.GrabWorld().UnregisterNavMesh(*mesh);
			m_oWorld.m_oRun.GrabScene().RemoveSceneContext(m_oNavigation);
		}
		// Tile size, radius and bounds are set before the grid is built, and the mesh is enabled
		// before it is registered, so a profile choosing at the registration sees it complete. The
		// returned reference stays valid when the vector grows, because the vector holds pointers.
		oCDetourNavMeshByTiles& AddMesh(float r)
		{
			auto mesh = std::make_unique<oCDetourNavMeshByTiles>();
			mesh->GrabConfig().SetTileSize(64);
			mesh->GrabConfig().SetWalkableRadius(r);
			mesh->SetLocalBounds(oCBox3{oCVec3(0.f, -1.f, 0.f), oCVec3(19.f, 1.f, 19.f)});
			EXPECT_TRUE(mesh->BuildGrid());
			mesh->SetEnabled(true);
			m_oNavigation.GrabWorld().RegisterNavMesh(*mesh);
			m_apMeshes.push_back(std::move(mesh));
			return *m_apMeshes.back();
		}
		oCEntityCpntPathfindingProfile& Spawn(float radius)
		{
			auto& p = oAddLogicEntry<oCEntityCpntPathfindingProfileSettings>(m_oTemplate, "Profile");
			// The default value serves until "Radius" publishes for the first time; from then on
			// the published value counts.
			p.m_oRadius.SetCpntAndSignal(oCTStr<char>("Radius"), c_iLogicFloat);
			p.m_oRadius.GrabDefaultValue().SetValue(radius);
			p.m_fPolySearchSize = 2.f;
			m_oTemplate.Add("Radius", true);
			m_pEntity = &m_oWorld.Spawn(m_oTemplate.Register());
			// Well inside the bounds of the meshes, 0 to 19 m, so only the radius decides between
			// them.
			m_pEntity->SetPosition(oCVec3(5.f, 0.f, 5.f));
			m_oWorld.Frame(0.f);
			auto& profile = oMoveCpnt<oCEntityCpntPathfindingProfile>(*m_pEntity, "Profile");
			// Connected after the first frame, so the initial choice is not counted and m_iChanges
			// starts from 0.
			profile.m_oNavMeshChangedSignal.Add(this, &oSProfileWorld::_OnChange);
			return profile;
		}
		// Needs a spawned entity, as m_pEntity is null before Spawn. The profile chooses again
		// within the publish, so the tests read the result without stepping a frame.
		void SetRadius(float r) { oMoveCpnt<oCTestCpnt>(*m_pEntity, "Radius").Publish(oCEntityValueUnion(r)); }
		void _OnChange(oCDetourNavMeshByTiles const*) { ++m_iChanges; }

		oSEntityWorld m_oWorld;
		oCDetourSceneContext m_oNavigation;
		std::vector<std::unique_ptr<oCDetourNavMeshByTiles>> m_apMeshes;
		oSTestTemplate m_oTemplate;
		oCEntity* m_pEntity = nullptr;
		int m_iChanges = 0;
	};
} // namespace

// The choice is the smallest walkable radius that is not below the entity's: a larger mesh only
// costs some passages, a smaller one would lead the entity too close to walls.
TEST(MoveSteering, ProfileChoosesTheMeshForItsRadius)
{
	struct oSCase
	{
		char const* m_szReason;
		float m_fRadius;
		int m_iMesh; // index among 0.3, 0.6, 1.2; -1: none
	} const cases[] = {
		{"0.5: the next larger, 0.6", 0.5f, 1},
		{"0.6: its own", 0.6f, 1},
		{"1.5: none is large enough", 1.5f, -1},
	};
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(c.m_szReason);
		oSProfileWorld w({0.3f, 0.6f, 1.2f});
		auto& profile = w.Spawn(c.m_fRadius);
		EXPECT_EQ(profile.GetNavMesh(), c.m_iMesh < 0 ? nullptr : w.m_apMeshes[c.m_iMesh].get());
	}
	oSProfileWorld w({0.3f, 0.6f, 1.2f});
	auto& profile = w.Spawn(0.5f);
	// The entity starts on the 0.6 mesh, which is too small for 0.8, so the profile has to move to
	// the next one up.
	w.SetRadius(0.8f);
	EXPECT_EQ(profile.GetNavMesh(), w.m_apMeshes[2].get()) << "0.8: the 1.2 mesh";
	EXPECT_EQ(w.m_iChanges, 1) << "one signal";
	w.SetRadius(0.5f);
	EXPECT_EQ(w.m_iChanges, 2) << "back again";
	// Inside the current mesh's bounds nothing changes, a better mesh or not.
	oCDetourNavMeshByTiles& better = w.AddMesh(0.55f);
	EXPECT_EQ(profile.GetNavMesh(), &better) << "a registration chooses again";
	w.SetRadius(0.5f);
	// Taken before the mesh is disabled, so a signal from the disabling would be noticed as well
	// as one from the search.
	int const changes = w.m_iChanges;
	better.SetEnabled(false);
	// (6, 0, 6) lies within the current mesh's bounds, so the search keeps that mesh even though
	// it is disabled.
	profile.TryToFindNewNavMeshElsewhere(oCVec3(6.f, 0.f, 6.f));
	EXPECT_EQ(profile.GetNavMesh(), &better);
	EXPECT_EQ(w.m_iChanges, changes);
	better.SetEnabled(true);
}

TEST(MoveSteering, ProfileChecks)
{
	struct oSCase
	{
		char const* m_szReason;
		// One bit for each of the six flags: 63 sets them all, and 2 is bit 1, the flag with index
		// 1.
		uint8_t m_uInclude;
		uint8_t m_uExclude;
		std::vector<std::string> m_asWarnings;
	} const cases[] = {
		{"defaults: nothing to say", 63, 0, {}},
		{"nothing included", 0, 0, {"All Include Flags are false, no path will be found"}},
		{"everything excluded", 63, 63, {}},
		{"one flag in both", 63, 2, {}},
	};
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(c.m_szReason);
		oSTestTemplate t;
		auto& p = oAddLogicEntry<oCEntityCpntPathfindingProfileSettings>(t, "Profile");
		p.m_oIncludeFlags.SetFlags(c.m_uInclude);
		p.m_oExcludeFlags.SetFlags(c.m_uExclude);
		oCGameReport report;
		p.GameCheck(oSGameCheck::PreStart, report, t.m_oSettings);
		std::vector<std::string> texts;
		for (oCGameReportEntry const* entry : report.GetEntries())
			texts.push_back(entry->GetText().GetPtr());
		// The rows hold only fixed texts. Messages that name a flag are put together here, because
		// labels and visibility come from the flags manager; a hidden flag gives no message.
		std::vector<std::string> expected = c.m_asWarnings;
		if (c.m_uExclude == 63)
			for (unsigned i = 0; i < 6; ++i)
				if (g_oDetourFlagsMgr.GetFlagVisible(i))
					expected.push_back(std::string(g_oDetourFlagsMgr.GetFlagLabel(i).GetPtr()) + " flag is in included and excluded flag lists");
		// Follows the messages for the single flags: the lists are compared whole, so the order of
		// the warnings counts too.
		if (c.m_uExclude == 63)
			expected.push_back("All Exclude Flags are true, no path will be found");
		if (c.m_uExclude == 2 && g_oDetourFlagsMgr.GetFlagVisible(1))
			expected.push_back(std::string(g_oDetourFlagsMgr.GetFlagLabel(1).GetPtr()) + " flag is in included and excluded flag lists");
		EXPECT_EQ(texts, expected);
	}
}

// The target's edge distance, range and attack position, from the first
// node of an around-position detector; no profile: always reachable.
TEST(MoveSteering, AttackPosition)
{
	// The edge distance is the flat distance less the target's radius of 1, never below 0: 5 gives
	// 4, 2.5 gives 1.5, and 0.5 would give -0.5 and is clamped.
	struct oSCase
	{
		char const* m_szReason;
		oCVec3 m_v3Target;
		float m_fEdge;
		bool m_bInRange;
	} const cases[] = {
		{"5 m, radius 1: edge 4, out of range", oCVec3(5.f, 0.f, 0.f), 4.f, false},
		{"2.5 m: edge 1.5, in range", oCVec3(0.f, 0.f, 2.5f), 1.5f, true},
		{"0.5 m: edge clamped to 0, in range", oCVec3(0.5f, 0.f, 0.f), 0.f, true},
		{"5 m, 3 higher: heights ignored", oCVec3(5.f, 3.f, 0.f), 4.f, false},
	};
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(c.m_szReason);
		oSGpnWorld world;
		oSTestTemplate& t = world.NewTemplate();
		auto& detector = oAddLogicEntry<oCEntityCpntGpnDetectorSettings>(t, "Detect", true);
		// 40 m is far beyond the farthest target, so detection never decides a row.
		oAddTraverser<oCGpnDetectorAroundPositionTraverserSettings>(detector).m_oMaxDistance.GrabDefaultValue().SetValue(40.f);
		auto& attack = oAddLogicEntry<oCEntityCpntAttackPosComputerSettings>(t, "Attack", true);
		attack.m_oDetectorPicker.SetCpntName(oCTStr<char>("Detect"));
		oCEntity& target = world.Target(c.m_v3Target, 1.f);
		oCEntity& e = world.Spawn(t.Register(), oCVec3(0.f, 0.f, 0.f));
		world.Frame();
		world.Frame();
		auto& cpnt = oMoveCpnt<oCEntityCpntAttackPosComputer>(e, "Attack");
		// The target is the other entity's node component, not the entity itself. Without it the
		// distances below would mean nothing, so the test stops.
		ASSERT_EQ(cpnt.GetTarget(), &oGpnOf(target));
		EXPECT_NEAR(cpnt.GetEdgeDistance(), c.m_fEdge, 1e-4f);
		EXPECT_EQ(cpnt.IsInRange(), c.m_bInRange);
		EXPECT_TRUE(cpnt.IsReachable()) << "no profile: reachable";
		oCVec3 const a = cpnt.GetAttackPosition();
		// The position lies on a circle around the target, not on the way there: even the entity
		// that stands 0.5 m away gets a point 2 m from the centre.
		float const flat = std::hypot(a.m_fX - c.m_v3Target.m_fX, a.m_fZ - c.m_v3Target.m_fZ);
		EXPECT_NEAR(flat, 2.f, 1e-4f) << "radius 1 + approach 1 from the centre";
		EXPECT_NEAR(a.m_fY, c.m_v3Target.m_fY, 1e-5f) << "the target's height kept";
		// Its node switched off: no target at once.
		oIEntityCpnt::SafeDeactivate(&oGpnOf(target));
		// No frame runs in between, so the target has to be dropped by the deactivation itself or
		// when it is asked for, not at the next step.
		EXPECT_EQ(cpnt.GetTarget(), nullptr);
	}
}
