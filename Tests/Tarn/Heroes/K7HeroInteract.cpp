// Heroes that use the world, on a game scene's entities: a hero built here
// (a state component for each of its 52 state links, a carriable detector
// "Carry", an activable detector "Use" and a collect detector "Collect",
// each seeing the nodes of its own flag within 3, and a walk-to steering),
// objects carrying a positioning node (a crate, a switch, a lever, a crank,
// collectibles), a pair of doors on spawners of their own, and static boxes
// of a Bullet world for the ground, the walls, a hole and a slope. The
// state components stand for the animations: a test switches one off where
// the animation would end. Every named event an object receives is traced.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Bullet/oBulletSceneContext.h"
#include "Detour/Build/oDetourTriangleBuilderOutput.h"
#include "Detour/Mesh/oDetourMeshTile.h"
#include "Detour/Mesh/oDetourNavMeshByTiles.h"
#include "Detour/oDetourWorld.h"
#include "Engine/Objects/oGameNamedEvent.h"
#include "Engine/Scene/oGameLevel.h"
#include "GameEntity/Logic/oEntityCpntStates.h"
#include "GameEntity/Move/oEntityCpntGoToSteering.h"
#include "GameEntity/Move/oEntityCpntPathfindingProfile.h"
#include "GameEntity/Positioning/oEntityCpntGpn.h"
#include "GameEntity/Positioning/oEntityCpntGpnDetector.h"
#include "GameEntity/Positioning/oGpnDetectorTraversers.h"
#include "GameEntity/oEntitySpawnerGo.h"
#include "Input/oInputModule.h"
#include "HeroTestObjects.h"
#include "K7GameSceneFixture.h"
#include "Physics/oPhysicWorld.h"
#include "Spatial/oTriangleMesh.h"
#include "Tarn/FrontEnd/oK7BasicHud.h"

namespace
{
	typedef oCK7EntityCpntHeroController oCUseHero;
	typedef oCK7EntityCpntHeroControllerSettings oCUseHeroSettings;
	// One frame of Step. The frame counts expected further down follow from it: a second is 60
	// frames, and a walk of 2.5 at 4 a second is 37.5.
	constexpr float c_fUseDt = 1.f / 60.f;
	// The keyboard's interaction key, which also carries.
	oSInputKey::EType const c_eUseKey = oSInputKey::EType(oSK7KeyboardControl::GetDefaultKeyKeyboard(oSK7KeyboardControl::HeroInteract));
	// The node flags the three detectors look for.
	constexpr uint32_t c_uCarriableFlag = 1u, c_uActivableFlag = 2u, c_uCollectibleFlag = 4u;
	// State links (the settings' stored order).
	constexpr unsigned c_uCarryState = 11, c_uUseDoorState = 31, c_uAIUseDoorState = 32, c_uUseLeverState = 36,
					   c_uUseCrankState = 42, c_uWalkToLeverState = 43, c_uUseLeverEndState = 44;


	// Compares by distance, not by component. The default of 0.001 suits places that are set
	// exactly; the ends of door walks are compared within 0.15, since one frame at 4 a second
	// already covers about 0.067.
	bool oUseNear(oCVec3 const& a, oCVec3 const& b, float e = 1e-3f) { return std::sqrt((a - b).GetSquareNorm()) <= e; }

	std::string oUseText(oCVec3 const& v)
	{
		char buffer[96];
		std::snprintf(buffer, sizeof(buffer), "(%.3f, %.3f, %.3f)", v.m_fX, v.m_fY, v.m_fZ);
		return buffer;
	}

	// The named events one entity received, in order.
	struct oSUseTrace
	{
		// The name is copied into a string, so the trace does not depend on the event after the
		// call.
		void On(oCGameNamedEvent const& event) { m_asEvents.push_back(event.GetName().GetPtr()); }
		unsigned Count(char const* name) const
		{
			unsigned n = 0;
			for (std::string const& e : m_asEvents)
				n += e == name ? 1 : 0;
			return n;
		}
		std::vector<std::string> m_asEvents;
	};
} // namespace

// A test builds a hero with Hero, puts objects or doors near it, runs frames with Step and reads
// states, positions and event traces. The scene lasts for the whole test, so a loop over rows has
// to switch its hero off and move its objects away before the next row builds new ones.
class K7HeroInteract : public K7GameSceneFixture
{
protected:
	// What Object hands back. m_pActivable and m_pOn are null for an object built without
	// activable settings. The trace belongs to m_aoTraces, and the entity pointer is dead once a
	// test has despawned its spawner.
	struct oSObject
	{
		oCEntity* m_pEntity = nullptr;
		oCK7EntityCpntActivable* m_pActivable = nullptr;
		oIEntityCpnt* m_pOn = nullptr;
		oSUseTrace* m_pTrace = nullptr;
	};

	void SetUp() override
	{
		K7GameSceneFixture::SetUp();
		// A fixed seed makes the heroes' random draws the same in every run.
		oCK7HeroRandom::Seed(7);
		m_oScene.GameStart();
		m_oInput.SetKeyActionSingleActiveFlag(4, true);
	}
	// The scene is emptied before the base fixture takes it down: first the boxes, then the
	// entities on the test's spawners, then the level those spawners belong to. A spawner whose
	// entity a test has already despawned has none left and is passed over.
	void TearDown() override
	{
		m_oBoxes.Clear(m_oScene);
		// The test's spawners let their entities go while those still live.
		for (oCEntitySpawnerGo* spawner : m_apSpawners)
			if (spawner->GetEntity())
				spawner->Despawn();
		if (m_bLevelAdded)
			m_oScene.RemoveLevel(m_oLevel);
		K7GameSceneFixture::TearDown();
	}
	// Runs one frame with exactly the given keys down. Keys of the previous call are released and
	// the new ones pressed before the input is stepped, so a key given in consecutive calls counts
	// as held, and a call without keys releases it. The input runs before the scene's update, so a
	// press acts within the same call.
	void Step(std::initializer_list<oSInputKey::EType> held = {})
	{
		for (oSInputKey::EType k : m_aeHeld)
			m_oInput._SetKeyUp(k);
		m_aeHeld.assign(held.begin(), held.end());
		for (oSInputKey::EType k : m_aeHeld)
			m_oInput._SetKeyDown(k);
		m_oTime.Increment(c_fUseDt);
		m_oInput.StepRun(m_oTime);
		m_oUi.CallWindowUpdates(m_oTime);
		m_oScene._GameUpdate(m_oTime, oSUpdateOptions());
	}
	void Steps(unsigned n)
	{
		for (unsigned i = 0; i < n; ++i)
			Step();
	}
	oSTime Now() const { return m_oScene.GetTime(); }

	// The player's hero at the origin facing +Z: its 52 states "S0".."S51",
	// the three detectors and the walk-to steering "WalkTo" (no path
	// profile: it never has a path).
	oSHero Hero(bool gorvald = false)
	{
		// The hero being built is made player one's before it spawns. A second call for the other
		// hero changes that again, so a test with two heroes has to put both on the player machine
		// itself.
		m_oScene.SetBrannicPlayer1(!gorvald);
		auto* controller = oHeroTestNew<oCUseHeroSettings>("Controller");
		controller->m_bIsGorvald = gorvald;
		controller->m_oLinkToInteractionGpnDetector.SetCpntName(oCTStrLiteral<char>("Carry"));
		controller->m_oLinkToInteractionGpnDetector2.SetCpntName(oCTStrLiteral<char>("Use"));
		controller->m_oLinkToCollectGpnDetector.SetCpntName(oCTStrLiteral<char>("Collect"));
		controller->m_oLinkToWalkToLeverSteering.SetCpntName(oCTStrLiteral<char>("WalkTo"));
		std::vector<oIEntityCpntSettings*> cpnts = {controller};
		std::vector<oIEntityCpntSettings*> inactive;
		// Adds the state components to both lists: they are part of the template, but start
		// switched off.
		oHeroTestStates(*controller, cpnts, inactive);
		cpnts.push_back(oHeroTestDetector("Carry", 3.f, c_uCarriableFlag));
		cpnts.push_back(oHeroTestDetector("Use", 3.f, c_uActivableFlag));
		cpnts.push_back(oHeroTestDetector("Collect", 3.f, c_uCollectibleFlag));
		auto* walk = oHeroTestNew<oCEntityCpntGoToSteeringSettings>("WalkTo");
		// A profile left by WalkingHero is used for one hero only. The pointer is cleared once it
		// is in the list, because a template owns its settings and the next hero must not share
		// them.
		if (m_pWalkProfile)
		{
			cpnts.push_back(m_pWalkProfile);
			walk->m_oProfilePicker.SetCpntName(oCTStrLiteral<char>("Profile"));
			walk->m_oTargetPosition.GrabDefaultValue().SetValue(m_v3WalkTarget);
			m_pWalkProfile = nullptr;
		}
		cpnts.push_back(walk);
		// The steering starts off, so that it runs only when a walk switches it on or a test does.
		inactive.push_back(walk);
		oSHero hero;
		hero.m_pEntity = Spawn(Template(cpnts, inactive));
		hero.m_pController = Find<oCUseHero>(*hero.m_pEntity);
		// The hero is put in place and then updated once, so that its controller has run a frame
		// before a test sets objects around it.
		hero.m_pEntity->Teleport(oCVec3(0.f, 0.f, 0.f), oCQuaternion::Identity);
		Step();
		return hero;
	}
	static oIEntityCpnt* State(oSHero const& hero, unsigned i) { return hero.m_pController->GetStateCpnt(i); }

	// An object with a positioning node of the flags, its events traced; an
	// activable one has an on and an off state component.
	oSObject Object(oCVec3 const& at, uint32_t flags, oCK7EntityCpntActivableSettings* activable = nullptr, oCEntitySpawnerGo** spawner = nullptr)
	{
		// Every object gets a positioning node, as the hero's detectors look for nodes and not for
		// entities. The flags given decide which of the three detectors can see it, and flags may
		// be combined for an object of two kinds.
		auto* gpn = oHeroTestNew<oCEntityCpntGpnSettings>("Gpn");
		gpn->m_oRadius.GrabDefaultValue().SetValue(0.3f);
		std::vector<oIEntityCpntSettings*> cpnts = {gpn}, inactive;
		if (activable)
		{
			auto* on = oHeroTestNew<oCEntityCpntStateSettings>("On");
			auto* off = oHeroTestNew<oCEntityCpntStateSettings>("Off");
			activable->m_oOnCpnt.SetCpntName(oCTStrLiteral<char>("On"));
			activable->m_oOffCpnt.SetCpntName(oCTStrLiteral<char>("Off"));
			cpnts.insert(cpnts.end(), {activable, on, off});
			inactive.insert(inactive.end(), {on, off});
		}
		if (flags & c_uCollectibleFlag)
		{
			// Attracted from farther than the hero's detector sees: what
			// reaches it is what the detector offers.
			auto* collectible = oHeroTestNew<oCK7EntityCpntCollectibleSettings>("Collectible");
			collectible->m_bAttractable = true;
			collectible->m_fAttractRange = 20.f;
			cpnts.push_back(collectible);
		}
		oSObject o;
		// An object asked for with a spawner can be destroyed by the test through Despawn. The
		// number of spawners so far goes into the name, which keeps the names apart within the
		// level.
		if (spawner)
		{
			*spawner = Spawner(("Object" + std::to_string(m_apSpawners.size())).c_str());
			m_apSpawners.push_back(*spawner);
			o.m_pEntity = (*spawner)->SpawnEntity(Template(cpnts, inactive));
		}
		else
			o.m_pEntity = Spawn(Template(cpnts, inactive));
		o.m_pEntity->Teleport(at, oCQuaternion::Identity);
		// The node takes the placement at once (else at the next step update).
		oCEntityCpntGpn* node = Find<oCEntityCpntGpn>(*o.m_pEntity);
		oIEntityCpnt::SafeDeactivate(node);
		oIEntityCpnt::SafeActivate(node);
		node->GrabGpn().SetFlags(flags);
		o.m_pActivable = Find<oCK7EntityCpntActivable>(*o.m_pEntity);
		o.m_pOn = o.m_pEntity->FindFirstEntityCpnt(oCHashId("On"), false);
		// The traces are held by pointer, so the address given to the signal stays good when the
		// vector grows.
		m_aoTraces.push_back(std::make_unique<oSUseTrace>());
		o.m_pTrace = m_aoTraces.back().get();
		// The entity keeps a raw link to the trace. Tests that destroy the entity take the link
		// off first.
		o.m_pEntity->m_oNamedEventSignal.Add(o.m_pTrace, &oSUseTrace::On);
		return o;
	}
	// The three flags choose what an activation does. With none the object is simply switched;
	// lever adds the lever state; crank asks for a held key and wins when lever is set as well;
	// walk first sends the hero to its spot.
	static oCK7EntityCpntActivableSettings* Activable(bool walk, bool crank, bool lever)
	{
		auto* s = oHeroTestNew<oCK7EntityCpntActivableSettings>("Activable");
		s->m_bWalkToSpot = walk;
		s->m_bHoldToUse = crank;
		s->m_bPlayUseAnim = lever;
		return s;
	}

	// A static box of the scene's physics world (a Bullet context of the
	// test's), turned by the rotation.
	void Box(oCVec3 const& centre, oCVec3 const& half, oCQuaternion const& rotation = oCQuaternion::Identity)
	{
		// The size is given as half extents, so a box whose top is to lie at y = 0 with a half
		// height of 0.5 is centred at y = -0.5. The world is kept for tests that cast rays of
		// their own.
		m_pWorld = m_oBoxes.Add(m_oScene, centre, half, rotation);
	}

	// A spawner of the test's level, which is added to the scene.
	oCEntitySpawnerGo* Spawner(char const* name)
	{
		// The level joins the scene with the first spawner asked for, so tests without spawners
		// never add it; the flag tells the tear-down whether there is one to remove.
		if (!m_bLevelAdded)
		{
			m_oScene.AddLevel(m_oLevel, true);
			m_bLevelAdded = true;
		}
		oCEntitySpawnerGo* spawner = oNew<oCEntitySpawnerGo>();
		spawner->SetGoName(oCTStr<char>(name));
		m_oLevel.AddGameObject(*spawner);
		return spawner;
	}
	// A door on a spawner of its own at the position, facing +Z, its start
	// point 1 in front (-Z) and its walk-in point 1 inside (+Z).
	oCK7EntityCpntSimpleTeleportDoorController* Door(char const* name, oCVec3 const& at, oCK7EntityCpntSimpleTeleportDoorControllerSettings*& settings)
	{
		// The settings go back to the caller, which needs them to set the target. The two offsets
		// put a door at z = 10 between its walk-in point at z = 11 and its start point at z = 9.
		oCEntitySpawnerGo* spawner = Spawner(name);
		settings = oHeroTestNew<oCK7EntityCpntSimpleTeleportDoorControllerSettings>("Door");
		settings->m_v3EntryOffset = oCVec3(0.f, 0.f, 1.f);
		settings->m_v3ExitOffset = oCVec3(0.f, 0.f, -1.f);
		oCEntity* entity = spawner->SpawnEntity(Template({settings}));
		entity->Teleport(at, oCQuaternion::Identity);
		auto* door = Find<oCK7EntityCpntSimpleTeleportDoorController>(*entity);
		door->Link(); // the points from the placement, as a door placed in a level has them
		m_apSpawners.push_back(spawner);
		return door;
	}
	// Two doors naming each other: A at (0, 0, 10), B at (20, 0, 10).
	void DoorPair()
	{
		m_pDoorA = Door("DoorA", oCVec3(0.f, 0.f, 10.f), m_pDoorASettings);
		// Door adds its spawner to the end of the list, so back() has to be read before the next
		// door is made.
		m_pDoorASpawner = m_apSpawners.back();
		m_pDoorB = Door("DoorB", oCVec3(20.f, 0.f, 10.f), m_pDoorBSettings);
		m_pDoorBSpawner = m_apSpawners.back();
		// The targets are resolved by hand. This has to wait until both spawners exist, as each
		// door points at the other's.
		m_pDoorASettings->m_oTargetDoor._SetResolved(oSGoPtrResolvingChangeReason::NewTargetName, *m_pDoorBSpawner);
		m_pDoorBSettings->m_oTargetDoor._SetResolved(oSGoPtrResolvingChangeReason::NewTargetName, *m_pDoorASpawner);
	}
	// Steps until the hero leaves the door state (at most n).
	unsigned WalkThroughDoor(oSHero const& hero, unsigned n = 600)
	{
		// Returns the frames taken. The limit, 10 seconds by default, ends a walk that hangs; the
		// caller then sees n and a hero still at its door.
		unsigned i = 0;
		while (i < n && hero.m_pController->GetCurrentDoor())
		{
			Step();
			++i;
		}
		return i;
	}

	oCHeroTestBoxes m_oBoxes;
	oIPhysicWorld* m_pWorld = nullptr;
	std::vector<oSInputKey::EType> m_aeHeld;
	std::vector<std::unique_ptr<oSUseTrace>> m_aoTraces;
	oCGameLevel m_oLevel;
	bool m_bLevelAdded = false;
	oIEntityCpntSettings* m_pWalkProfile = nullptr; // the next hero's path-finding profile
	oCVec3 m_v3WalkTarget = oCVec3(0.f, 0.f, 0.f);
	std::vector<oCEntitySpawnerGo*> m_apSpawners;
	oCEntitySpawnerGo* m_pDoorASpawner = nullptr;
	oCEntitySpawnerGo* m_pDoorBSpawner = nullptr;
	oCK7EntityCpntSimpleTeleportDoorController* m_pDoorA = nullptr;
	oCK7EntityCpntSimpleTeleportDoorController* m_pDoorB = nullptr;
	oCK7EntityCpntSimpleTeleportDoorControllerSettings* m_pDoorASettings = nullptr;
	oCK7EntityCpntSimpleTeleportDoorControllerSettings* m_pDoorBSettings = nullptr;
};

// --- objects in range -------------------------------------------------------------------------

TEST_F(K7HeroInteract, OnlyTheNearerObjectsPromptIsShownAndTheActivableWinsATie)
{
	// Of the two candidates the nearer is offered, and at equal distance the activable: a crate at
	// x = 1 and a switch at x = -1 are both 1 away, so the switch gets the prompt. An entity that
	// is both kinds is not in competition with itself and counts as carriable.
	struct oSRow
	{
		char const* m_szWhy;
		oCVec3 m_v3Crate, m_v3Switch;
		bool m_bSame; // one entity that is both
		bool m_bCrateShown, m_bSwitchShown;
	} const rows[] = {
		{"at one distance: the activable", oCVec3(1.f, 0.f, 0.f), oCVec3(-1.f, 0.f, 0.f), false, false, true},
		{"the crate nearer", oCVec3(0.f, 0.f, 1.f), oCVec3(0.f, 0.f, 2.f), false, true, false},
		{"the switch nearer", oCVec3(0.f, 0.f, 2.f), oCVec3(0.f, 0.f, -1.f), false, false, true},
		{"one entity of both kinds: the carriable only", oCVec3(0.f, 0.f, 1.f), oCVec3(), true, true, false},
	};
	for (oSRow const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		oSHero hero = Hero();
		oSObject crate = Object(row.m_v3Crate, row.m_bSame ? c_uCarriableFlag | c_uActivableFlag : c_uCarriableFlag,
			row.m_bSame ? Activable(false, false, true) : nullptr);
		// For the row with one entity both names stand for the same object, so its prompts must
		// not be added up twice in the total below.
		oSObject other = row.m_bSame ? crate : Object(row.m_v3Switch, c_uActivableFlag, Activable(false, false, false));
		Step();
		oCUseHero const& c = *hero.m_pController;
		EXPECT_EQ(c.GetCarriableInRange(), row.m_bCrateShown ? crate.m_pEntity : nullptr);
		EXPECT_EQ(c.GetActivableInRange(), row.m_bSwitchShown ? other.m_pEntity : nullptr);
		if (!row.m_bSame)
		{
			EXPECT_EQ(crate.m_pTrace->Count("SHOW_UI_INTERACTION"), row.m_bCrateShown ? 1u : 0u);
			EXPECT_EQ(other.m_pTrace->Count("SHOW_UI_INTERACTION"), row.m_bSwitchShown ? 1u : 0u);
		}
		else
			EXPECT_EQ(crate.m_pTrace->Count("SHOW_UI_INTERACTION"), 1u);
		// Nothing moves for three frames. The total has to stay at one, which shows that the
		// prompt is sent on a change and not on each update.
		Steps(3);
		EXPECT_EQ(crate.m_pTrace->Count("SHOW_UI_INTERACTION") + (row.m_bSame ? 0 : other.m_pTrace->Count("SHOW_UI_INTERACTION")), 1u)
			<< "unchanged candidates: no new prompt";
		// The row's hero is switched off and its objects go to x = 50, far beyond the detectors'
		// 3, so that the next row's hero finds its own objects alone.
		oIEntityCpnt::SafeDeactivate(hero.m_pController);
		crate.m_pEntity->Teleport(oCVec3(50.f, 0.f, 0.f), oCQuaternion::Identity);
		other.m_pEntity->Teleport(oCVec3(50.f, 0.f, 0.f), oCQuaternion::Identity);
	}
}

// Sight is tested by one ray per kind, at different heights: 0.2 for the carriable and 0.5 for the
// activable. A ledge of 0.3 therefore blocks the first and lets the second pass over it, while a
// wall of 1.0 stops both.
TEST_F(K7HeroInteract, AnObjectBehindAWallIsNotOffered)
{
	struct oSRow
	{
		char const* m_szWhy;
		float m_fWallTop; // 0: no wall
		bool m_bCrate, m_bSwitch;
	} const rows[] = {
		{"no wall: both in sight (each alone)", 0.f, true, true},
		{"a 0.3 ledge hides the crate's 0.2 ray, not the switch's 0.5 ray", 0.3f, false, true},
		{"a 1.0 wall hides both", 1.f, false, false},
	};
	for (oSRow const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		Box(oCVec3(0.f, -0.5f, 0.f), oCVec3(10.f, 0.5f, 10.f)); // the ground: below both rays
		// The wall stands at z = 1, halfway between the hero and the object at z = 2. Centring it
		// at half its height puts its foot on the ground, so no ray can pass beneath.
		if (row.m_fWallTop > 0.f)
			Box(oCVec3(0.f, row.m_fWallTop * 0.5f, 1.f), oCVec3(2.f, row.m_fWallTop * 0.5f, 0.1f));
		// Each kind gets its turn alone. Side by side at the same distance, the rule for ties
		// would hide the crate and say nothing about the wall.
		for (bool crate : {true, false})
		{
			oSHero hero = Hero();
			oSObject o = crate ? Object(oCVec3(0.f, 0.f, 2.f), c_uCarriableFlag) : Object(oCVec3(0.f, 0.f, 2.f), c_uActivableFlag);
			Step();
			bool const offered = crate ? hero.m_pController->GetCarriableInRange() == o.m_pEntity
									   : hero.m_pController->GetActivableInRange() == o.m_pEntity;
			EXPECT_EQ(offered, crate ? row.m_bCrate : row.m_bSwitch) << (crate ? "crate" : "switch");
			EXPECT_EQ(o.m_pTrace->Count("SHOW_UI_INTERACTION"), offered ? 1u : 0u);
			oIEntityCpnt::SafeDeactivate(hero.m_pController);
			o.m_pEntity->Teleport(oCVec3(50.f, 0.f, 0.f), oCQuaternion::Identity);
		}
		m_oBoxes.RemoveBoxes();
	}
}

TEST_F(K7HeroInteract, PromptsFollowTheObjectsInRangeAndGoWhileCarryingOrWithoutInputs)
{
	oSHero hero = Hero();
	oCUseHero& c = *hero.m_pController;
	oSObject crate = Object(oCVec3(0.f, 0.f, 1.f), c_uCarriableFlag);
	auto* refusing = Activable(false, false, true);
	refusing->m_bForbidBrannic = true;
	// The forbidden object is placed at 2, behind the hero and farther than the crate at 1, so the
	// crate is offered first. It becomes the activable in range once the crate has left, though
	// without a prompt.
	oSObject forbidden = Object(oCVec3(0.f, 0.f, -2.f), c_uActivableFlag, refusing);
	Step();
	ASSERT_EQ(c.GetCarriableInRange(), crate.m_pEntity);
	crate.m_pEntity->Teleport(oCVec3(0.f, 0.f, 5.f), oCQuaternion::Identity);
	Steps(2);
	EXPECT_EQ(crate.m_pTrace->Count("HIDE_UI_INTERACTION"), 1u) << "out of range: hidden";
	EXPECT_EQ(c.GetActivableInRange(), forbidden.m_pEntity) << "kept, in range";
	EXPECT_EQ(forbidden.m_pTrace->Count("SHOW_UI_INTERACTION"), 0u) << "a forbidden hero sees no prompt";
	EXPECT_FALSE(c._ActivableTryActivateObject()) << "nor may it interact";
	crate.m_pEntity->Teleport(oCVec3(0.f, 0.f, 1.f), oCQuaternion::Identity);
	Steps(2);
	ASSERT_EQ(c.GetCarriableInRange(), crate.m_pEntity);
	// Switching the inputs off must clear both candidates and hide the crate's prompt, its second
	// hiding after the one at z = 5. With the inputs back a single update offers the crate again,
	// so that it can be grabbed.
	c.DeactivateInputs();
	Step();
	EXPECT_EQ(c.GetCarriableInRange(), nullptr) << "inputs off: both forgotten";
	EXPECT_EQ(crate.m_pTrace->Count("HIDE_UI_INTERACTION"), 2u);
	c.ActivateInputs();
	Step();
	ASSERT_TRUE(c._CarryObjectTryToGrabAnObject());
	Step();
	EXPECT_EQ(c.GetCarriableInRange(), nullptr) << "carrying: none offered";
	EXPECT_EQ(c.GetActivableInRange(), nullptr);
}

TEST_F(K7HeroInteract, AnObjectTheOtherHeroStillHasInRangeKeepsItsPrompt)
{
	// Co-op: both heroes run the player machine, each with its own prompt.
	oSHero brannic = Hero(false);
	oSHero gorvald = Hero(true);
	// Hero makes the last one built player one's, so both are put on the player machine by hand; a
	// hero on the partner machine would take no part in the prompts.
	for (oSHero const* hero : {&brannic, &gorvald})
		hero->m_pController->SwitchToPlayerStateMachine(Now());
	ASSERT_EQ(brannic.m_pController->GrabPartnerHeroController(), gorvald.m_pController);
	gorvald.m_pEntity->Teleport(oCVec3(2.f, 0.f, 0.f), oCQuaternion::Identity);
	// The crate lies between the heroes, 1 from each. Moving Brannic to x = -5 puts him 6 away
	// while Gorvald stays at 1, and moving Gorvald to x = 7 puts him 6 away too. Only that second
	// loss may hide the prompt.
	oSObject crate = Object(oCVec3(1.f, 0.f, 0.f), c_uCarriableFlag);
	Step();
	ASSERT_EQ(brannic.m_pController->GetCarriableInRange(), crate.m_pEntity);
	ASSERT_EQ(gorvald.m_pController->GetCarriableInRange(), crate.m_pEntity);
	brannic.m_pEntity->Teleport(oCVec3(-5.f, 0.f, 0.f), oCQuaternion::Identity);
	Step();
	EXPECT_EQ(brannic.m_pController->GetCarriableInRange(), nullptr);
	EXPECT_EQ(crate.m_pTrace->Count("HIDE_UI_INTERACTION"), 0u) << "Gorvald still sees it: its prompt stays";
	gorvald.m_pEntity->Teleport(oCVec3(7.f, 0.f, 0.f), oCQuaternion::Identity);
	Step();
	EXPECT_EQ(crate.m_pTrace->Count("HIDE_UI_INTERACTION"), 1u) << "no hero sees it: hidden";
}

// --- carrying ---------------------------------------------------------------------------------

TEST_F(K7HeroInteract, GrabCarryAndDropOnTheKey)
{
	Box(oCVec3(0.f, -0.5f, 0.f), oCVec3(10.f, 0.5f, 10.f));
	oSHero hero = Hero();
	oCUseHero& c = *hero.m_pController;
	oSObject crate = Object(oCVec3(0.f, 0.f, 1.5f), c_uCarriableFlag);
	bool carried = false;
	// Listens to the hero's carried signal. It lives on the test's stack, which is why it is taken
	// off the signal before the test ends.
	struct oSFlag
	{
		bool* m_pValue;
		void On(oCEntityValueUnion const& v) { *m_pValue = v.GetBool(); }
	} flag{&carried};
	c.GrabValueSignal(oCUseHero::ObjectCarried)->Add(&flag, &oSFlag::On);
	// A frame without keys comes first, so that the crate is already in range when the key goes
	// down.
	Step();
	Step({c_eUseKey});
	ASSERT_EQ(c.GetCarriedObject(), crate.m_pEntity) << "the carry key grabs the crate in range";
	EXPECT_STREQ(c.GetPlayerStateName(), "_PlayerStateCarryObject");
	EXPECT_TRUE(State(hero, c_uCarryState)->IsActivated());
	EXPECT_TRUE(c.m_abInterrupt[oCUseHero::AllowUppercutLoading]);
	EXPECT_TRUE(carried) << "raised on the carried signal";
	EXPECT_EQ(crate.m_pTrace->Count("OBJECT_CARRIED_BY_PLAYER"), 1u);
	Step();
	EXPECT_TRUE(oUseNear(crate.m_pEntity->GetPosition(), hero.m_pEntity->GetPosition())) << "held at the locator (the hero's node)";
	// The hero is moved and turned to face +X at once. The crate must follow both, and the later
	// drop shows the new direction: 2 + 1 ahead + 0.05 gives x = 3.05.
	hero.m_pEntity->Teleport(oCVec3(2.f, 0.f, 0.f), oCQuaternion::FromAtAndUp(oCVec3(1.f, 0.f, 0.f), oCVec3(0.f, 1.f, 0.f)));
	Step();
	EXPECT_TRUE(oUseNear(crate.m_pEntity->GetPosition(), oCVec3(2.f, 0.f, 0.f))) << oUseText(crate.m_pEntity->GetPosition());
	EXPECT_TRUE(oUseNear(crate.m_pEntity->GetOrientation().ComputeAt(), oCVec3(1.f, 0.f, 0.f))) << "looking along the hero";
	EXPECT_TRUE(oUseNear(c.GetCarriedOffset(), oCVec3(0.f, 0.f, 0.f)));
	// A frame without the key, so that the next one is a fresh press and not the first one still
	// held.
	Step();
	Step({c_eUseKey});
	EXPECT_EQ(c.GetCarriedObject(), nullptr) << "the key again drops it";
	EXPECT_STREQ(c.GetPlayerStateName(), "_PlayerStateMove");
	EXPECT_FALSE(carried);
	EXPECT_EQ(crate.m_pTrace->Count("OBJECT_DROPPED_BY_PLAYER"), 1u);
	EXPECT_TRUE(oUseNear(crate.m_pEntity->GetPosition(), oCVec3(3.05f, 0.f, 0.f))) << "one unit ahead on flat ground, 0.05 on";
	c.GrabValueSignal(oCUseHero::ObjectCarried)->Remove(&flag, &oSFlag::On);
}

TEST_F(K7HeroInteract, TheDropPlaceAgainstAWallOverAHoleAndOnASlope)
{
	float const slope = 0.3f;
	oCQuaternion tilt;
	tilt.SetFromAxisAngle(oCVec3(1.f, 0.f, 0.f), slope);
	struct oSRow
	{
		char const* m_szWhy;
		int m_iGround; // 0 flat, 1 a hole ahead, 2 a slope, 3 a ledge above lower ground
		bool m_bWall;
		float m_fHeroY;
		oCVec3 m_v3Expected; // (the slope's is measured)
	} const rows[] = {
		{"against the wall, pulled 0.05 back", 0, true, 0.f, oCVec3(0.f, 0.2f, 0.45f)},
		{"over the hole: one unit ahead plus 0.05, at the hero's height", 1, false, 0.f, oCVec3(0.f, 0.f, 1.05f)},
		{"on flat ground ahead, unturned", 0, false, 0.f, oCVec3(0.f, 0.f, 1.05f)},
		{"on the slope, facing down it", 2, false, 0.f, oCVec3()},
		{"ground below a ledge, out of sight: ahead at the hero's height", 3, false, 0.8f, oCVec3(0.f, 0.8f, 1.05f)},
	};
	for (oSRow const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		switch (row.m_iGround)
		{
		case 0: Box(oCVec3(0.f, -0.5f, 0.f), oCVec3(5.f, 0.5f, 5.f)); break;
		// This ground ends at z = -0.5, so there is none under the drop place at z = 1.
		case 1: Box(oCVec3(0.f, -0.5f, -5.f), oCVec3(5.f, 0.5f, 4.5f)); break;
		case 2: Box(oCVec3(0.f, -0.5f, 1.f), oCVec3(5.f, 0.5f, 5.f), tilt); break;
		default:
			Box(oCVec3(0.f, -0.5f, 0.f), oCVec3(5.f, 0.5f, 5.f));
			Box(oCVec3(0.f, 0.4f, -5.f), oCVec3(5.f, 0.4f, 5.5f)); // top 0.8, edge at z = 0.5
			break;
		}
		if (row.m_bWall)
			Box(oCVec3(0.f, 1.f, 0.6f), oCVec3(2.f, 1.f, 0.1f)); // its face at z = 0.5
		oCVec3 ground(0.f, 0.f, 0.f), normal(0.f, 1.f, 0.f);
		float heroY = row.m_fHeroY;
		if (row.m_iGround == 2)
		{
			// The slope's height is measured instead of computed. The first ray finds where the
			// hero stands at z = 0; the second, one unit ahead, finds the ground and the normal
			// that the dropped object should take. Both write to the same variable, so the hero's
			// height is saved in between.
			ASSERT_TRUE(m_pWorld->RayCast(oCPhysicFilter(0xFFFF, 0x203), oCVec3(0.f, 5.f, 0.f), oCVec3(0.f, -5.f, 0.f), &ground, nullptr, nullptr));
			heroY = ground.m_fY; // the hero stands on the slope
			ASSERT_TRUE(m_pWorld->RayCast(oCPhysicFilter(0xFFFF, 0x203), oCVec3(0.f, heroY + 1.f, 1.f), oCVec3(0.f, heroY - 1.f, 1.f), &ground,
				&normal, nullptr));
			ASSERT_GT(normal.m_fZ, 0.1f) << "the slope descends ahead";
		}
		oSHero hero = Hero();
		hero.m_pEntity->Teleport(oCVec3(0.f, heroY, 0.f), oCQuaternion::Identity);
		oSObject crate = Object(oCVec3(0.5f, heroY, 0.f), c_uCarriableFlag);
		Step();
		ASSERT_TRUE(hero.m_pController->_CarryObjectTryToGrabAnObject());
		hero.m_pController->DropCarriedObject(false);
		// The slope's place is the measured ground point with the 0.05 added along z; its height
		// is not corrected for that small step.
		oCVec3 const expected = row.m_iGround == 2 ? ground + oCVec3(0.f, 0.f, 0.05f) : row.m_v3Expected;
		EXPECT_TRUE(oUseNear(crate.m_pEntity->GetPosition(), expected)) << oUseText(crate.m_pEntity->GetPosition()) << " wanted " << oUseText(expected);
		// The object should look along the normal less the up vector, brought to length one. For a
		// slope of 0.3 that is (0, -0.045, 0.296) and so about (0, -0.15, 0.99), which points down
		// the slope but less steeply than the surface itself.
		oCVec3 down = normal - oCVec3(0.f, 1.f, 0.f);
		oCVec3 const at = row.m_iGround == 2 ? down * (1.f / std::sqrt(down.GetSquareNorm())) : oCVec3(0.f, 0.f, 1.f);
		EXPECT_TRUE(oUseNear(crate.m_pEntity->GetOrientation().ComputeAt(), at)) << oUseText(crate.m_pEntity->GetOrientation().ComputeAt());
		oIEntityCpnt::SafeDeactivate(hero.m_pController);
		crate.m_pEntity->Teleport(oCVec3(50.f, 0.f, 0.f), oCQuaternion::Identity);
		m_oBoxes.RemoveBoxes();
	}
}

TEST_F(K7HeroInteract, ADropAskedAtTheOriginLandsThere)
{
	// A place given is a place, the origin too: only the call without one
	// lets the hero choose.
	Box(oCVec3(0.f, -0.5f, 0.f), oCVec3(20.f, 0.5f, 20.f));
	oSHero hero = Hero();
	// The hero stands away from the origin, where its own choice would be (5, 0, 6.05). A crate
	// found near the origin therefore proves that the given place was used. A given place is moved
	// 0.05 back towards the hero's side, here to z = -0.05.
	hero.m_pEntity->Teleport(oCVec3(5.f, 0.f, 5.f), oCQuaternion::Identity);
	oSObject crate = Object(oCVec3(5.f, 0.f, 6.f), c_uCarriableFlag);
	Step();
	ASSERT_TRUE(hero.m_pController->_CarryObjectTryToGrabAnObject());
	hero.m_pController->DropCarriedObject(true, oCVec3(0.f, 0.f, 0.f));
	EXPECT_TRUE(oUseNear(crate.m_pEntity->GetPosition(), oCVec3(0.f, 0.f, -0.05f))) << oUseText(crate.m_pEntity->GetPosition());
	EXPECT_EQ(hero.m_pController->GetCarriedObject(), nullptr);
}

TEST_F(K7HeroInteract, ACarriedObjectDestroyedEndsTheCarryAndTheHeroMovesOn)
{
	oSHero hero = Hero();
	oCUseHero& c = *hero.m_pController;
	oCEntitySpawnerGo* spawner = nullptr;
	oSObject crate = Object(oCVec3(0.f, 0.f, 1.f), c_uCarriableFlag, nullptr, &spawner);
	Step();
	ASSERT_TRUE(c._CarryObjectTryToGrabAnObject());
	Step();
	// The trace is taken off while the entity still exists; after the Despawn neither the entity
	// nor its signal may be touched.
	crate.m_pEntity->m_oNamedEventSignal.Remove(crate.m_pTrace, &oSUseTrace::On);
	spawner->Despawn();
	// Two updates are given for the loss to be noticed and the state to change. The hero must not
	// stay in the carry state with nothing in its hands.
	Step();
	Step();
	EXPECT_EQ(c.GetCarriedObject(), nullptr);
	EXPECT_FALSE(c.m_bCarrying);
	EXPECT_STREQ(c.GetPlayerStateName(), "_PlayerStateMove") << "the hero stays in control";
	EXPECT_FALSE(State(hero, c_uCarryState)->IsActivated());
}

TEST_F(K7HeroInteract, AHeroSwitchedOffDropsWhatItCarries)
{
	oSHero hero = Hero();
	oSObject crate = Object(oCVec3(0.f, 0.f, 1.f), c_uCarriableFlag);
	Step();
	ASSERT_TRUE(hero.m_pController->_CarryObjectTryToGrabAnObject());
	Step();
	// No frame follows, so the drop has to happen within the deactivation itself. There is no
	// ground in this test, and the crate still lands one unit and 0.05 ahead.
	oIEntityCpnt::SafeDeactivate(hero.m_pController);
	EXPECT_EQ(hero.m_pController->GetCarriedObject(), nullptr);
	EXPECT_EQ(crate.m_pTrace->Count("OBJECT_DROPPED_BY_PLAYER"), 1u);
	EXPECT_TRUE(oUseNear(crate.m_pEntity->GetPosition(), oCVec3(0.f, 0.f, 1.05f))) << "ahead of the hero";
}

TEST_F(K7HeroInteract, AHeroThatCannotCarryInItsStateDropsTheObject)
{
	oSHero hero = Hero();
	oCUseHero& c = *hero.m_pController;
	oSObject crate = Object(oCVec3(0.f, 0.f, 1.f), c_uCarriableFlag);
	Step();
	ASSERT_TRUE(c._CarryObjectTryToGrabAnObject());
	// The hit state is forced on the machine without going through damage. The next update must
	// see that the new state does not allow carrying and let the crate go.
	c.PlayerMachine().ChangeState(&oCUseHero::_PlayerStateHit, Now());
	Step();
	EXPECT_EQ(c.GetCarriedObject(), nullptr) << "hit: no carrying";
	EXPECT_EQ(crate.m_pTrace->Count("OBJECT_DROPPED_BY_PLAYER"), 1u);
}

// --- activating -------------------------------------------------------------------------------

TEST_F(K7HeroInteract, ActivatingBySettingsSwitchLeverAndCrank)
{
	// The object is interacted with at once in all three rows, and its on component shows it. What
	// differs is the hero: a plain switch needs nothing more and is forgotten, while a lever and a
	// crank stay the current activable until their state ends. The crank row sets both flags and
	// still lands in the crank state.
	struct oSRow
	{
		char const* m_szWhy;
		bool m_bCrank, m_bLever;
		char const* m_szState;
		bool m_bKept;
	} const rows[] = {
		{"a plain switch: switched, forgotten", false, false, "_PlayerStateMove", false},
		{"a lever: the lever state", false, true, "_PlayerStateUseLever", true},
		{"a crank: the crank state", true, true, "_PlayerStateUseCrank", true},
	};
	for (oSRow const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		oSHero hero = Hero();
		oCUseHero& c = *hero.m_pController;
		oSObject o = Object(oCVec3(0.f, 0.f, 1.f), c_uActivableFlag, Activable(false, row.m_bCrank, row.m_bLever));
		Step();
		ASSERT_TRUE(c._ActivableTryActivateObject());
		EXPECT_TRUE(o.m_pOn->IsActivated()) << "interacted";
		EXPECT_STREQ(c.GetPlayerStateName(), row.m_szState);
		EXPECT_EQ(c.GetCurrentActivable() != nullptr, row.m_bKept);
		oIEntityCpnt::SafeDeactivate(hero.m_pController);
		o.m_pEntity->Teleport(oCVec3(50.f, 0.f, 0.f), oCQuaternion::Identity);
	}
	{
		// Without an activable component there is nothing to interact with, so the object gets a
		// named event instead, and the attempt still counts as a success.
		SCOPED_TRACE("an object without an activable gets the activation event");
		oSHero hero = Hero();
		oSObject o = Object(oCVec3(0.f, 0.f, 1.f), c_uActivableFlag);
		Step();
		EXPECT_TRUE(hero.m_pController->_ActivableTryActivateObject());
		EXPECT_EQ(o.m_pTrace->Count("OBJECT_ACTIVATED_BY_PLAYER"), 1u);
	}
}

TEST_F(K7HeroInteract, TheLeverPlaysItsPullOrPushBackUntilItEnds)
{
	oSHero hero = Hero();
	oCUseHero& c = *hero.m_pController;
	auto* settings = Activable(false, false, true);
	oSObject lever = Object(oCVec3(0.f, 0.f, 1.f), c_uActivableFlag, settings);
	Step();
	ASSERT_TRUE(c._ActivableTryActivateObject());
	EXPECT_TRUE(State(hero, c_uUseLeverState)->IsActivated()) << "switched on: the pull";
	Step();
	// A state component that goes off stands for an animation that has finished. The lever state
	// sees this at its next update and returns to the move state, letting the object go.
	oIEntityCpnt::SafeDeactivate(State(hero, c_uUseLeverState)); // its animation ends
	Step();
	EXPECT_STREQ(c.GetPlayerStateName(), "_PlayerStateMove");
	EXPECT_EQ(c.GetCurrentActivable(), nullptr);
	// One more frame in the move state before the lever is used again. This second use toggles it
	// off, and the hero then plays the end state in place of the pull.
	Step();
	ASSERT_TRUE(c._ActivableTryActivateObject()) << "toggled back";
	EXPECT_FALSE(lever.m_pOn->IsActivated());
	EXPECT_TRUE(State(hero, c_uUseLeverEndState)->IsActivated()) << "switched off: the push back";
	EXPECT_FALSE(State(hero, c_uUseLeverState)->IsActivated());
}

TEST_F(K7HeroInteract, TheCrankTurnsWhileTheKeyIsHeld)
{
	oSHero hero = Hero();
	oCUseHero& c = *hero.m_pController;
	oSObject crank = Object(oCVec3(0.f, 0.f, 1.f), c_uActivableFlag, Activable(false, true, true));
	Step();
	// The crank is started with the real key and not by a direct call, because its state lasts
	// only as long as that key stays down.
	Step({c_eUseKey});
	ASSERT_STREQ(c.GetPlayerStateName(), "_PlayerStateUseCrank") << "the interaction key starts it";
	EXPECT_TRUE(c.m_bInCrankUseState);
	EXPECT_TRUE(c.IsBusy()) << "no other input while cranking";
	EXPECT_TRUE(State(hero, c_uUseCrankState)->IsActivated());
	// Ten more frames with the key given each time. Step releases and presses it between two input
	// updates, which must not be taken for a release.
	for (int i = 0; i < 10; ++i)
		Step({c_eUseKey});
	EXPECT_STREQ(c.GetPlayerStateName(), "_PlayerStateUseCrank") << "held: cranking";
	EXPECT_EQ(c.GetCarriedObject(), nullptr) << "the same key grabs nothing meanwhile";
	// The first frame without the key ends the state, and with it the interaction: the object
	// hears EndInteract once and goes back to its off component.
	Step();
	EXPECT_STREQ(c.GetPlayerStateName(), "_PlayerStateMove") << "released: done";
	EXPECT_FALSE(c.m_bInCrankUseState);
	EXPECT_FALSE(crank.m_pOn->IsActivated()) << "the interaction ended: back to its off component";
	EXPECT_EQ(crank.m_pActivable->m_oCalls.Count("EndInteract"), 1u);
}

// The spot and the facing are kept in the object's frame, so both turn with it. At (0, 0, 2) and
// turned so that its +Z is the world's +X, Brannic's spot (0, 0, -1) comes out at (-1, 0, 2) and
// Gorvald's (1, 0, 0) at (0, 0, 1).
TEST_F(K7HeroInteract, TheWalkToASpotPlacesTheHeroAndInteracts)
{
	struct oSRow
	{
		char const* m_szWhy;
		bool m_bGorvald;
		oCVec3 m_v3Spot, m_v3Facing; // the settings', in the object's frame
	} const rows[] = {
		{"Brannic's spot and facing, turned by the object", false, oCVec3(0.f, 0.f, -1.f), oCVec3(0.f, 0.f, 1.f)},
		{"Gorvald's own", true, oCVec3(1.f, 0.f, 0.f), oCVec3(-1.f, 0.f, 0.f)},
	};
	for (oSRow const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		oSHero hero = Hero(row.m_bGorvald);
		oCUseHero& c = *hero.m_pController;
		auto* settings = Activable(true, false, true);
		(row.m_bGorvald ? settings->m_v3GorvaldSpot : settings->m_v3BrannicSpot) = row.m_v3Spot;
		(row.m_bGorvald ? settings->m_v3GorvaldFacing : settings->m_v3BrannicFacing) = row.m_v3Facing;
		(row.m_bGorvald ? settings->m_v3BrannicSpot : settings->m_v3GorvaldSpot) = oCVec3(9.f, 9.f, 9.f); // the other hero's
		oSObject lever = Object(oCVec3(0.f, 0.f, 2.f), c_uActivableFlag, settings);
		// The object turned a quarter about +Y: +Z of its frame is +X of the world.
		lever.m_pEntity->Teleport(oCVec3(0.f, 0.f, 2.f), oCQuaternion::FromAtAndUp(oCVec3(1.f, 0.f, 0.f), oCVec3(0.f, 1.f, 0.f)));
		oCVec3 raised(0.f, 0.f, 0.f);
		// Keeps the last point raised on the walk-to signal, the value a steering would follow.
		// Like any listener on the stack it is removed before the row ends.
		struct oSPoint
		{
			oCVec3* m_pValue;
			void On(oCEntityValueUnion const& v) { *m_pValue = v.GetVec3(); }
		} point{&raised};
		c.GrabValueSignal(oCUseHero::c_iWalkToPointSignal)->Add(&point, &oSPoint::On);
		Step();
		ASSERT_TRUE(c._ActivableTryActivateObject());
		EXPECT_STREQ(c.GetPlayerStateName(), "_PlayerStateWalkToLever");
		oCQuaternion const r = lever.m_pEntity->GetOrientation();
		oCVec3 const spot = oCVec3(0.f, 0.f, 2.f) + r.TransformVector(row.m_v3Spot);
		EXPECT_TRUE(oUseNear(c.GetWalkToPoint(), spot)) << oUseText(c.GetWalkToPoint());
		EXPECT_TRUE(oUseNear(raised, spot)) << "raised for the walk-to steering";
		EXPECT_TRUE(oUseNear(c.GetWalkToOrientation().ComputeAt(), r.TransformVector(row.m_v3Facing)));
		// Asking for the activation only starts the walk here. The object must not switch until
		// the hero is on its spot, which takes the next update.
		EXPECT_FALSE(lever.m_pOn->IsActivated()) << "not yet";
		Step();
		// The steering has no path: the hero is put on its spot at once.
		EXPECT_TRUE(oUseNear(hero.m_pEntity->GetPosition(), spot)) << oUseText(hero.m_pEntity->GetPosition());
		EXPECT_TRUE(oUseNear(hero.m_pEntity->GetOrientation().ComputeAt(), r.TransformVector(row.m_v3Facing)));
		EXPECT_TRUE(lever.m_pOn->IsActivated()) << "then it interacts";
		EXPECT_STREQ(c.GetPlayerStateName(), "_PlayerStateUseLever");
		EXPECT_FALSE(State(hero, c_uWalkToLeverState)->IsActivated());
		c.GrabValueSignal(oCUseHero::c_iWalkToPointSignal)->Remove(&point, &oSPoint::On);
		oIEntityCpnt::SafeDeactivate(hero.m_pController);
		lever.m_pEntity->Teleport(oCVec3(50.f, 0.f, 0.f), oCQuaternion::Identity);
	}
}

// A walk-to steering with a path: one navigation tile over flat ground
// around the origin, built here; the hero's "Profile" finds it.
class K7HeroInteractWalk : public K7HeroInteract
{
protected:
	// The parent's set-up comes first, as the mesh goes into its scene's Detour world. The order
	// after that matters: bounds and tile size before the grid is built, the grid before the mesh
	// is registered, and the tile linked and built before it is inserted.
	void SetUp() override
	{
		K7HeroInteract::SetUp();
		m_oGround.SetVertexCount(4);
		m_oGround.SetTriangleCount(2);
		oCVec3 const corners[4] = {oCVec3(-8.f, 0.f, -8.f), oCVec3(-8.f, 0.f, 8.f), oCVec3(8.f, 0.f, 8.f), oCVec3(8.f, 0.f, -8.f)};
		for (unsigned i = 0; i < 4; ++i)
			m_oGround.m_aVertices[i].m_v3Position = corners[i];
		// The two triangles share the diagonal from corner 0 to corner 2 and cover the whole 16 by
		// 16 square.
		m_oGround.m_aTriangles[0].Set(0, 1, 2);
		m_oGround.m_aTriangles[1].Set(0, 2, 3);
		m_oMesh.GrabConfig().SetTileSize(64);
		m_oMesh.SetLocalBounds(oCBox3{oCVec3(-9.6f, -1.f, -9.6f), oCVec3(9.6f, 1.f, 9.6f)});
		ASSERT_TRUE(m_oMesh.BuildGrid());
		m_oMesh.SetEnabled(true);
		m_oScene.GetDetourContext()->GrabWorld().RegisterNavMesh(m_oMesh);
		oCParamOutDetourTriangleBuilder out;
		out.AddMesh(m_oGround, oCDetourFlagSet::c_uAllFlags, false);
		m_oTile.SetIndex(oCInt2(0, 0));
		m_oTile.LinkTile(m_oMesh);
		m_oTile.BuildTile(m_oMesh, oCDetourNavMeshBuildInfo{&out});
		ASSERT_TRUE(m_oTile.InsertInNavMesh(m_oMesh));
		m_bMesh = true;
	}
	void TearDown() override
	{
		// Undone in the reverse order of the set-up: the tile leaves the mesh, then the mesh
		// leaves the world, and all of it before the parent takes the scene down. The flag keeps
		// this from running on a mesh that was never finished.
		if (m_bMesh)
		{
			m_oTile.RemoveFromNavMesh(m_oMesh);
			m_oTile.UnlinkTile(m_oMesh);
			m_oScene.GetDetourContext()->GrabWorld().UnregisterNavMesh(m_oMesh);
		}
		K7HeroInteract::TearDown();
	}
	// The player's hero whose walk-to steering, on, searches paths to the spot.
	oSHero WalkingHero(oCVec3 const& spot)
	{
		// The profile and the target are left in members that Hero reads while it builds the
		// steering, so they have to be set before that call. The target is a fixed value here, so
		// it must be the same spot that the activable's settings lead to.
		auto* profile = oHeroTestNew<oCEntityCpntPathfindingProfileSettings>("Profile");
		profile->m_oRadius.GrabDefaultValue().SetValue(0.3f);
		profile->m_fPolySearchSize = 2.f;
		m_pWalkProfile = profile;
		m_v3WalkTarget = spot;
		return Hero();
	}
	oSTriangleMesh m_oGround;
	oCDetourNavMeshByTiles m_oMesh;
	oCDetourMeshTile m_oTile;
	bool m_bMesh = false;
};

// Compares the two ways a walk with a path can end. A hero 0.1 from its spot but turned away is
// taken over from the steering and turned by hand. One that nothing moves towards its spot waits
// until the walk's longest time is over. Both must end on the spot and pull the lever.
TEST_F(K7HeroInteractWalk, AHeroNearItsSpotIsEasedInThenPlacedAndATimeoutPlacesItToo)
{
	struct oSRow
	{
		char const* m_szWhy;
		oCVec3 m_v3Start;
		bool m_bNear; // inside the steering's arrival radius, turned away
	} const rows[] = {
		{"near, turned away: eased in by hand, then placed", oCVec3(-1.1f, 0.f, 2.f), true},
		{"far, never arriving (nothing moves it): placed at the timeout", oCVec3(4.f, 0.f, -4.f), false},
	};
	for (oSRow const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		oCVec3 const spot(-1.f, 0.f, 2.f);
		oSHero hero = WalkingHero(spot);
		oCUseHero& c = *hero.m_pController;
		auto* settings = Activable(true, false, true);
		// The object is not turned in this test, so the spot is simply (0, 0, 2) + (-1, 0, 0) =
		// (-1, 0, 2), the steering's own target.
		settings->m_v3BrannicSpot = oCVec3(-1.f, 0.f, 0.f);
		settings->m_fWalkToMaxTime = 1.f;
		oSObject lever = Object(oCVec3(0.f, 0.f, 2.f), c_uActivableFlag, settings);
		Step();
		auto* walk = Find<oCEntityCpntGoToSteering>(*hero.m_pEntity);
		ASSERT_NE(walk, nullptr);
		ASSERT_TRUE(c._ActivableTryActivateObject());
		ASSERT_TRUE(oUseNear(c.GetWalkToPoint(), spot));
		hero.m_pEntity->Teleport(row.m_v3Start, oCQuaternion::FromAtAndUp(oCVec3(0.f, 0.f, -1.f), oCVec3(0.f, 1.f, 0.f)));
		oIEntityCpnt::SafeActivate(walk); // as the walk's state component does
		Step();
		// The path is a precondition for what follows. A steering without one would have the hero
		// put on its spot at once, and neither row would test anything.
		ASSERT_GT(walk->GetRequest().GetPointCount(), 0u) << "the steering holds a path";
		unsigned frames = 0, eased = 0;
		// Counts the frames of the walk, and among them those in which the hero was turned. The
		// state is asked again after the step, because the final placing turns the hero too and
		// must not count as easing. At most 200 frames are run, well past the 60 of the timeout.
		while (c.PlayerMachine().IsCurrentState(&oCUseHero::_PlayerStateWalkToLever) && frames < 200)
		{
			oCQuaternion const before = hero.m_pEntity->GetOrientation();
			Step();
			++frames;
			if (c.PlayerMachine().IsCurrentState(&oCUseHero::_PlayerStateWalkToLever) && hero.m_pEntity->GetOrientation() != before)
				++eased;
		}
		EXPECT_STREQ(c.GetPlayerStateName(), "_PlayerStateUseLever");
		EXPECT_TRUE(lever.m_pOn->IsActivated());
		EXPECT_TRUE(oUseNear(hero.m_pEntity->GetPosition(), spot)) << oUseText(hero.m_pEntity->GetPosition());
		if (row.m_bNear)
		{
			// The steering handed over lets its path go: the ease lasts a
			// frame, then the hero is put on the spot.
			EXPECT_GE(eased, 1u) << "turned by hand first";
			EXPECT_FALSE(walk->IsActivated()) << "the steering handed over";
			EXPECT_LT(float(frames), 55.f) << "placed before the timeout";
		}
		else
		{
			EXPECT_EQ(eased, 0u);
			EXPECT_NEAR(float(frames), 60.f, 2.f) << "the 1 s timeout";
		}
		oIEntityCpnt::SafeDeactivate(hero.m_pController);
		lever.m_pEntity->Teleport(oCVec3(50.f, 0.f, 0.f), oCQuaternion::Identity);
	}
}

// Something goes wrong between the request and the next update, in four different ways. Each time
// the hero must be back in the move state, still at the origin, with no current activable and
// without having switched the object.
TEST_F(K7HeroInteract, AWalkThatCannotGoOnEndsInTheMoveState)
{
	struct oSRow
	{
		char const* m_szWhy;
		int m_iCase; // 0 the walk's component ends, 1 the object refuses, 2 the object is destroyed, 3 the spot is not a number
	} const rows[] = {
		{"the walk's component ended", 0},
		{"the object refuses the hero now", 1},
		{"the object is destroyed meanwhile", 2},
		{"a spot of broken data is not jumped onto", 3},
	};
	for (oSRow const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		oSHero hero = Hero();
		oCUseHero& c = *hero.m_pController;
		auto* settings = Activable(true, false, true);
		settings->m_v3BrannicSpot = row.m_iCase == 3 ? oCVec3(std::nanf(""), 0.f, 0.f) : oCVec3(0.f, 0.f, -1.f);
		oCEntitySpawnerGo* spawner = nullptr;
		oSObject lever = Object(oCVec3(0.f, 0.f, 2.f), c_uActivableFlag, settings, &spawner);
		Step();
		ASSERT_TRUE(c._ActivableTryActivateObject());
		ASSERT_STREQ(c.GetPlayerStateName(), "_PlayerStateWalkToLever");
		// Each case breaks one thing the walk depends on. The settings are changed in place, so
		// the refusal has to be asked again during the walk and not just at its start. The row of
		// the broken spot needs nothing here, as its NaN was set before the request.
		if (row.m_iCase == 0)
			oIEntityCpnt::SafeDeactivate(State(hero, c_uWalkToLeverState));
		else if (row.m_iCase == 1)
			settings->m_bForbidBrannic = true;
		else if (row.m_iCase == 2)
		{
			lever.m_pEntity->m_oNamedEventSignal.Remove(lever.m_pTrace, &oSUseTrace::On);
			spawner->Despawn();
		}
		Step();
		EXPECT_STREQ(c.GetPlayerStateName(), "_PlayerStateMove") << "the hero stays in control";
		EXPECT_EQ(c.GetCurrentActivable(), nullptr);
		EXPECT_TRUE(oUseNear(hero.m_pEntity->GetPosition(), oCVec3(0.f, 0.f, 0.f))) << "not placed";
		// A destroyed lever cannot be looked at or moved away any more, so both are left out for
		// that row.
		if (row.m_iCase != 2)
		{
			EXPECT_FALSE(lever.m_pOn->IsActivated()) << "no interaction";
			lever.m_pEntity->Teleport(oCVec3(50.f, 0.f, 0.f), oCQuaternion::Identity);
		}
		oIEntityCpnt::SafeDeactivate(hero.m_pController);
	}
}

// --- collecting -------------------------------------------------------------------------------

TEST_F(K7HeroInteract, CollectiblesInRangeAreOfferedThePlayersHero)
{
	oSHero hero = Hero();
	oSObject near = Object(oCVec3(0.f, 0.f, 1.f), c_uCollectibleFlag);
	// At 8 the second collectible is well within its own attraction range of 20 but beyond the
	// detector's 3, so the detector decides what is offered.
	oSObject far = Object(oCVec3(0.f, 0.f, 8.f), c_uCollectibleFlag);
	Step();
	auto* a = Find<oCK7EntityCpntCollectible>(*near.m_pEntity);
	auto* b = Find<oCK7EntityCpntCollectible>(*far.m_pEntity);
	EXPECT_EQ(a->GetTarget(), hero.m_pController);
	EXPECT_EQ(b->GetTarget(), nullptr) << "out of the detector's range";
	hero.m_pController->SwitchToAIStateMachine(Now());
	Step();
	EXPECT_EQ(b->GetTarget(), nullptr) << "the partner machine collects nothing";
}

// --- doors ------------------------------------------------------------------------------------

TEST_F(K7HeroInteract, AHeroOffTheDoorsLineOrTooFarSnapsToItsStartPoint)
{
	DoorPair();
	ASSERT_EQ(m_pDoorASettings->GetTargetDoorController(), m_pDoorB);
	oCVec3 const start = m_pDoorA->m_v3ExitPoint; // (0, 0, 9)
	// The angle is taken at the walk-in point (0, 0, 11), the distance from the start point. At z
	// = 8 the walk-in point is 3 away, so tan(0.384) x 3, about 1.21 to the side, is 22 degrees
	// and tan(0.402) x 3, about 1.28, is 23; the limit lies between them. At z = 4.4 the hero is
	// in line but 4.6 from the start point, just over the 4.5 allowed.
	struct oSRow
	{
		char const* m_szWhy;
		oCVec3 m_v3At;
		bool m_bSnapped;
	} const rows[] = {
		{"in line, near: walks from where it is", oCVec3(0.f, 0.f, 6.f), false},
		{"22 degrees off, near: walks", oCVec3(std::tan(0.384f) * 3.f, 0.f, 8.f), false},
		{"23 degrees off: snapped", oCVec3(std::tan(0.402f) * 3.f, 0.f, 8.f), true},
		{"in line beyond 4.5: snapped", oCVec3(0.f, 0.f, 4.4f), true},
		{"from the side: snapped", oCVec3(3.f, 0.f, 9.f), true},
	};
	for (oSRow const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		oSHero hero = Hero();
		oCUseHero& c = *hero.m_pController;
		// The hero looks along +X, across the door's line, so that its turn towards the door shows
		// in each row.
		hero.m_pEntity->Teleport(row.m_v3At, oCQuaternion::FromAtAndUp(oCVec3(1.f, 0.f, 0.f), oCVec3(0.f, 1.f, 0.f)));
		c.UseDoor(m_pDoorA);
		EXPECT_STREQ(c.GetPlayerStateName(), "_CommonStateUseDoor");
		EXPECT_EQ(oUseNear(hero.m_pEntity->GetPosition(), start), row.m_bSnapped) << oUseText(hero.m_pEntity->GetPosition());
		oCVec3 const at = hero.m_pEntity->GetOrientation().ComputeAt();
		// Worked out from where the hero is now, after the snap if there was one.
		oCVec3 const in = m_pDoorA->m_v3EntryPoint - hero.m_pEntity->GetPosition();
		EXPECT_TRUE(oUseNear(at, in * (1.f / std::sqrt(in.GetSquareNorm())))) << "turned towards the walk-in point";
		oIEntityCpnt::SafeDeactivate(hero.m_pController);
	}
}

TEST_F(K7HeroInteract, TheDoorWalkWithTheBlackScreenAndTheCameraCut)
{
	DoorPair();
	oSHero hero = Hero();
	oCUseHero& c = *hero.m_pController;
	oCK7BasicHud& hud = m_oScene.GrabHud();
	ASSERT_TRUE(m_oScene.IsHudBuilt());
	// From z = 8.5 the walk-in point at z = 11 is 2.5 away, and the hero is near enough and in
	// line, so it is not snapped and walks that full length.
	hero.m_pEntity->Teleport(oCVec3(0.f, 0.f, 8.5f), oCQuaternion::Identity);
	// The permission is a counter, so it is compared with its value before the walk. Asking for
	// the same door again must not lower it a second time, or the hero could not be hit after the
	// walk, which gives back one.
	int const hitEnable = c.m_iHitPermission;
	c.UseDoor(m_pDoorA);
	ASSERT_EQ(c.GetCurrentDoor(), m_pDoorA);
	EXPECT_TRUE(State(hero, c_uUseDoorState)->IsActivated());
	EXPECT_EQ(c.m_iHitPermission, hitEnable - 1) << "not hittable on the way";
	EXPECT_TRUE(m_pDoorA->IsInTransit(c) && m_pDoorB->IsInTransit(c)) << "neither door takes it again";
	EXPECT_TRUE(hud.IsBlackScreenWanted()) << "player one's hero: the black screen";
	EXPECT_TRUE(c.IsBusy());
	c.UseDoor(m_pDoorA);
	EXPECT_EQ(c.GetCurrentDoor(), m_pDoorA) << "the current door again: nothing";
	EXPECT_EQ(c.m_iHitPermission, hitEnable - 1) << "the current door again: nothing";
	// Cleared before the walk goes on, so that finding it set later shows that the passage to the
	// other door set it.
	m_oScene.SetTeleportCameraFlag(false);
	unsigned frames = 0;
	while (!c.IsWalkingOutOfDoor() && frames < 120)
	{
		Step();
		++frames;
	}
	ASSERT_TRUE(c.IsWalkingOutOfDoor());
	EXPECT_NEAR(float(frames), 2.5f / 4.f * 60.f, 3.f) << "2.5 at 4 a second";
	EXPECT_TRUE(oUseNear(hero.m_pEntity->GetPosition(), m_pDoorB->m_v3EntryPoint)) << "out of the target's walk-in point";
	EXPECT_TRUE(oUseNear(hero.m_pEntity->GetOrientation().ComputeAt(), oCVec3(0.f, 0.f, -1.f))) << "facing its start point";
	EXPECT_FALSE(hud.IsBlackScreenWanted()) << "the black screen goes";
	EXPECT_TRUE(m_oScene.GetTeleportCameraFlag()) << "the camera cuts";
	// The way out leads from z = 11 to z = 9 at the target, 2 units and so about 30 frames. The
	// walk ends with everything it took given back: the permission, the hold on both doors and the
	// state component.
	unsigned const out = WalkThroughDoor(hero);
	EXPECT_NEAR(float(out), 2.f / 4.f * 60.f, 3.f) << "then 2 out to the target's start point";
	EXPECT_TRUE(oUseNear(hero.m_pEntity->GetPosition(), m_pDoorB->m_v3ExitPoint, 0.15f)) << oUseText(hero.m_pEntity->GetPosition());
	EXPECT_STREQ(c.GetPlayerStateName(), "_PlayerStateMove");
	EXPECT_EQ(c.m_iHitPermission, hitEnable);
	EXPECT_FALSE(m_pDoorA->IsInTransit(c) || m_pDoorB->IsInTransit(c)) << "released";
	EXPECT_FALSE(State(hero, c_uUseDoorState)->IsActivated());
}

TEST_F(K7HeroInteract, ADoorTouchedDuringAWalkStartsAFreshWalk)
{
	DoorPair();
	struct oSRow
	{
		// The usual rule for snapping applies to the second door as well. A hero still at door A
		// is some 20 units from B and is put on B's start point. One that is already coming out of
		// B is in line and near, so it turns round from where it is.
		char const* m_szWhy;
		bool m_bWalkingOut;
		bool m_bSnapped; // onto the touched door's start point first
	} const rows[] = {
		{"walking in, the target touched: snapped to its start", false, true},
		{"walking out of the target, touching it: no snap", true, false},
	};
	for (oSRow const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		oSHero hero = Hero();
		oCUseHero& c = *hero.m_pController;
		hero.m_pEntity->Teleport(m_pDoorA->m_v3ExitPoint, oCQuaternion::Identity);
		c.UseDoor(m_pDoorA);
		Step();
		if (row.m_bWalkingOut)
		{
			while (!c.IsWalkingOutOfDoor())
				Step();
			// Taken so that the hero stands a little outside the walk-in point. A walk back in
			// then has a way to go.
			Step(); // a step out, along the target's line
		}
		oCVec3 const before = hero.m_pEntity->GetPosition();
		c.UseDoor(m_pDoorB);
		EXPECT_EQ(c.GetCurrentDoor(), m_pDoorB) << "the touched door's walk";
		EXPECT_FALSE(c.IsWalkingOutOfDoor());
		oCVec3 const expected = row.m_bSnapped ? m_pDoorB->m_v3ExitPoint : before;
		EXPECT_TRUE(oUseNear(hero.m_pEntity->GetPosition(), expected)) << oUseText(hero.m_pEntity->GetPosition());
		oIEntityCpnt::SafeDeactivate(hero.m_pController);
	}
}

TEST_F(K7HeroInteract, ThePartnerWalksThroughOnItsOwnMachineWithoutTheBlackScreen)
{
	DoorPair();
	oSHero hero = Hero();
	oCUseHero& c = *hero.m_pController;
	// The same door state now runs on the partner machine. It uses a state component of its own
	// and marks the partner busy, and it leaves the black screen alone, which belongs to player
	// one's hero.
	c.SwitchToAIStateMachine(Now());
	hero.m_pEntity->Teleport(m_pDoorA->m_v3ExitPoint, oCQuaternion::Identity);
	c.UseDoor(m_pDoorA);
	EXPECT_STREQ(c.GetPartnerStateName(), "_CommonStateUseDoor");
	EXPECT_TRUE(State(hero, c_uAIUseDoorState)->IsActivated());
	EXPECT_TRUE(c.m_bPartnerBusy);
	EXPECT_FALSE(m_oScene.GrabHud().IsBlackScreenWanted());
	WalkThroughDoor(hero);
	EXPECT_STREQ(c.GetPartnerStateName(), "_AIStateFollow");
	EXPECT_FALSE(c.m_bPartnerBusy);
	EXPECT_TRUE(oUseNear(hero.m_pEntity->GetPosition(), m_pDoorB->m_v3ExitPoint, 0.15f));
}

TEST_F(K7HeroInteract, ACarriedObjectIsDroppedAtADoorThatLetsNoneThrough)
{
	DoorPair();
	for (bool keep : {false, true})
	{
		SCOPED_TRACE(keep ? "a door that lets it through: carried on" : "a door that lets none through: dropped at its start");
		// The setting is changed on door A because that is the one touched; the target's own
		// setting is left as it is.
		m_pDoorASettings->m_bKeepCarriedObject = keep;
		oSHero hero = Hero();
		oCUseHero& c = *hero.m_pController;
		hero.m_pEntity->Teleport(oCVec3(0.f, 0.f, 8.f), oCQuaternion::Identity);
		oSObject crate = Object(oCVec3(0.f, 0.f, 8.5f), c_uCarriableFlag);
		Step();
		ASSERT_TRUE(c._CarryObjectTryToGrabAnObject());
		c.UseDoor(m_pDoorA);
		Step();
		EXPECT_EQ(c.GetCarriedObject() != nullptr, keep);
		if (!keep)
		{
			// The hero is 1 short of the start point when it touches the door, yet the crate goes
			// to the door's start point at z = 9. The same 0.05 as for any given place is taken
			// off, which makes 8.95.
			EXPECT_TRUE(oUseNear(crate.m_pEntity->GetPosition(), m_pDoorA->m_v3ExitPoint - oCVec3(0.f, 0.f, 0.05f)))
				<< oUseText(crate.m_pEntity->GetPosition());
			EXPECT_EQ(crate.m_pTrace->Count("OBJECT_DROPPED_BY_PLAYER"), 1u);
		}
		WalkThroughDoor(hero);
		EXPECT_EQ(c.GetCarriedObject() != nullptr, keep);
		if (keep)
		{
			EXPECT_TRUE(oUseNear(crate.m_pEntity->GetPosition(), hero.m_pEntity->GetPosition())) << "it came along";
		}
		oIEntityCpnt::SafeDeactivate(hero.m_pController);
		crate.m_pEntity->Teleport(oCVec3(50.f, 0.f, 0.f), oCQuaternion::Identity);
	}
}

// A downed hero must stay down, so the door moves it straight to the target's start point at (20,
// 0, 9). It is never in transit, has no current door, and keeps looking along +X as it did before.
TEST_F(K7HeroInteract, ADownedHeroTouchingADoorMovesToTheTargetsStartWithoutTheWalk)
{
	DoorPair();
	oSHero hero = Hero();
	oCUseHero& c = *hero.m_pController;
	hero.m_pEntity->Teleport(oCVec3(1.f, 0.f, 8.f), oCQuaternion::FromAtAndUp(oCVec3(1.f, 0.f, 0.f), oCVec3(0.f, 1.f, 0.f)));
	c.PlayerMachine().ChangeState(&oCUseHero::_PlayerStateDown, Now());
	c.UseDoor(m_pDoorA);
	EXPECT_TRUE(c.PlayerMachine().IsCurrentState(&oCUseHero::_PlayerStateDown)) << "no door walk";
	EXPECT_EQ(c.GetCurrentDoor(), nullptr);
	EXPECT_TRUE(oUseNear(hero.m_pEntity->GetPosition(), m_pDoorB->m_v3ExitPoint));
	EXPECT_TRUE(oUseNear(hero.m_pEntity->GetOrientation().ComputeAt(), oCVec3(1.f, 0.f, 0.f))) << "its orientation kept";
	EXPECT_FALSE(m_pDoorA->IsInTransit(c));
}

TEST_F(K7HeroInteract, ADoorWithoutTargetOrGoneMidwayLeavesTheHeroInControl)
{
	{
		SCOPED_TRACE("a door whose target does not resolve: ignored");
		oCK7EntityCpntSimpleTeleportDoorControllerSettings* settings = nullptr;
		// This door stands alone and its target is never resolved. Touching it, or passing no door
		// at all, has to leave the state and the place of the hero unchanged.
		oCK7EntityCpntSimpleTeleportDoorController* lone = Door("Lone", oCVec3(0.f, 0.f, 10.f), settings);
		oSHero hero = Hero();
		hero.m_pController->UseDoor(lone);
		hero.m_pController->UseDoor(nullptr);
		EXPECT_STREQ(hero.m_pController->GetPlayerStateName(), "_PlayerStateMove");
		EXPECT_TRUE(oUseNear(hero.m_pEntity->GetPosition(), oCVec3(0.f, 0.f, 0.f)));
		oIEntityCpnt::SafeDeactivate(hero.m_pController);
	}
	DoorPair();
	struct oSRow
	{
		char const* m_szWhy;
		bool m_bDestroyDoor;
	} const rows[] = {
		{"the target unresolved midway", false},
		{"the door destroyed midway", true},
	};
	for (oSRow const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		oSHero hero = Hero();
		oCUseHero& c = *hero.m_pController;
		int const hitEnable = c.m_iHitPermission;
		// The second row goes through door B, because the first has taken away door A's target for
		// the rest of the test. B still leads to A.
		c.UseDoor(row.m_bDestroyDoor ? m_pDoorB : m_pDoorA);
		Step();
		if (row.m_bDestroyDoor)
			m_pDoorBSpawner->Despawn();
		else
			m_pDoorASettings->m_oTargetDoor.Unresolve();
		// Two updates let the walk notice the loss and end. Whatever it had taken must be given
		// back on this way out too: the hit permission, the black screen and the hold on the door
		// that still exists.
		Step();
		Step();
		EXPECT_STREQ(c.GetPlayerStateName(), "_PlayerStateMove") << "the hero stays in control";
		EXPECT_EQ(c.GetCurrentDoor(), nullptr);
		EXPECT_EQ(c.m_iHitPermission, hitEnable);
		EXPECT_FALSE(m_oScene.GrabHud().IsBlackScreenWanted()) << "no black screen left behind";
		if (row.m_bDestroyDoor)
		{
			EXPECT_FALSE(m_pDoorA->IsInTransit(c)) << "released from the door it was going to: it may take it again";
		}
		oIEntityCpnt::SafeDeactivate(hero.m_pController);
	}
}
