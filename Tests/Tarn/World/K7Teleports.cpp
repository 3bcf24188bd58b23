// The entity teleport (and the place it records), the heroes' teleport to
// an object, and the paired teleport doors: who a door takes, the transit
// lists of a trip, a target door that goes mid-trip, and the 1.1 form.

#include "K7WorldFixture.h"

#include "GameEntity/Logic/oEntityCpntStates.h"
#include "GameEntity/Positioning/oEntityCpntGpn.h"
#include "GameEntity/Positioning/oEntityCpntGpnDetector.h"
#include "Support/TestSerialization.h"
#include "Tarn/World/oK7EntityCpntEntityTeleport.h"
#include "Tarn/World/oK7EntityCpntSavedPosition.h"
#include "Tarn/World/oK7EntityCpntSimpleTeleportDoorController.h"
#include "Tarn/World/oK7EntityCpntTeleportPlayersToGo.h"

#include <string>

namespace
{
	// Runs the teleport components in a started game scene and checks where the characters end up.
	// A test first adds its spawners with their settings, then AddLevel brings them into the
	// scene, and only after that are components looked up and activated. Positions, activation
	// flags and recorded calls are read straight after the triggering call, with no frame run in
	// between. The door tests build on the same fixture, but hand their detections to a door
	// directly. The last test leaves the scene aside and compares two stored forms of the door
	// settings.
	class K7Teleports : public K7WorldFixture
	{
	protected:
		void SetUp() override
		{
			// A fatal failure in the base SetUp only returns from that function, so it has to be
			// asked for here before the scene is started.
			K7WorldFixture::SetUp();
			if (!HasFatalFailure())
				m_oScene.GameStart();
		}
		// Compares each coordinate on its own with a tolerance of 1e-4, so a failure names the
		// axis that is off.
		static void ExpectNear(oCVec3 const& a, oCVec3 const& b)
		{
			EXPECT_NEAR(a.m_fX, b.m_fX, 1e-4f);
			EXPECT_NEAR(a.m_fY, b.m_fY, 1e-4f);
			EXPECT_NEAR(a.m_fZ, b.m_fZ, 1e-4f);
		}
		// A rotation whose at axis is world +X. The identity has 0 there, so the x of ComputeAt
		// tells the two apart: 1 when this rotation was taken over, 0 when it was not.
		static oCQuaternion FacingX() { return oCQuaternion::FromAtAndUp(oCVec3(1.f, 0.f, 0.f), oCVec3(0.f, 1.f, 0.f)); }
	};
} // namespace

TEST_F(K7Teleports, TheEntityTeleportMovesTheLinkedEntityAndRecordsItsOwnPlace)
{
	auto* saved = oNew<oCK7EntityCpntSavedPositionSettings>();
	saved->SetActivateOnStart(true);
	oCEntitySpawnerGo& crate = AddSpawner("Crate", {saved}, oCVec3(1.f, 0.f, 2.f));
	auto* hp = oNew<oCEntityCpntHitPointSettings>();
	oCEntitySpawnerGo& plain = AddSpawner("Plain", {hp}, oCVec3(-1.f, 0.f, 2.f));
	auto* none = oNew<oCEntityCpntHitPointSettings>();
	oCEntitySpawnerGo& nobody = AddSpawner("Nobody", {none}, oCVec3(0.f, 0.f, -3.f));
	// The name still resolves to a spawner, but that spawner has no entity. This is the third
	// row's case, and GetEntity must still be null at the end.
	nobody.SetSpawnAtStart(false);
	struct Row
	{
		char const* m_szWhy;
		char const* m_szLinked;
		oCVec3 m_v3Mover;
	};
	Row const rows[] = {
		{"the crate goes to the mover and keeps that place", "level:Crate", oCVec3(6.f, 0.f, 3.f)},
		{"an entity without saved position only moves", "level:Plain", oCVec3(-6.f, 0.f, 3.f)},
		{"a spawner without entity: nothing moves", "level:Nobody", oCVec3(0.f, 0.f, 9.f)},
	};
	oCK7EntityCpntEntityTeleportSettings* settings[3] = {};
	oCEntitySpawnerGo* movers[3] = {};
	for (int i = 0; i < 3; ++i)
	{
		settings[i] = oNew<oCK7EntityCpntEntityTeleportSettings>();
		// The link is by name and is set before AddLevel.
		settings[i]->m_oLinkedEntity.SetTargetName(oCTStr<char>(rows[i].m_szLinked));
		settings[i]->m_bSavePosition = true;
		movers[i] = &AddSpawner(("Mover" + std::to_string(i)).c_str(), {settings[i]}, rows[i].m_v3Mover);
		// Each mover is turned as well as placed, so the crate's check can show that the
		// orientation travels with the position.
		movers[i]->SetRot(FacingX());
	}
	AddLevel();
	EXPECT_TRUE(settings[0]->IsAutoDeactivate()) << "one move per activation";
	for (int i = 0; i < 3; ++i)
	{
		SCOPED_TRACE(rows[i].m_szWhy);
		auto* teleport = FindOn<oCK7EntityCpntEntityTeleport>(*movers[i]);
		ASSERT_NE(teleport, nullptr);
		EXPECT_FALSE(teleport->IsActivated());
		// The whole move happens inside this call: the component is already off again on the next
		// line, and the positions are checked without a frame.
		oIEntityCpnt::SafeActivate(teleport);
		EXPECT_FALSE(teleport->IsActivated()) << "it switches itself off";
	}
	ExpectNear(crate.GetEntity()->GetPosition(), rows[0].m_v3Mover);
	EXPECT_NEAR(crate.GetEntity()->GetOrientation().ComputeAt().m_fX, 1.f, 1e-4f) << "facing along the locator's z row";
	ExpectNear(plain.GetEntity()->GetPosition(), rows[1].m_v3Mover);
	EXPECT_EQ(nobody.GetEntity(), nullptr);

	// The crate's record took the mover's place: a respawn puts it there.
	crate.Respawn();
	// The crate's spawner was added at (1, 0, 2), so finding the new entity at (6, 0, 3) means
	// that the saved place was used and not the spawner's own.
	ExpectNear(crate.GetEntity()->GetPosition(), rows[0].m_v3Mover);
	EXPECT_NEAR(crate.GetEntity()->GetOrientation().ComputeAt().m_fX, 1.f, 1e-4f);
}

TEST_F(K7Teleports, TheHeroesGoToAnObjectButNeverToTheWorldOrigin)
{
	SpawnHeroes();
	oCGameLevel spots;
	oCEntitySpawnerGo* spot = oNew<oCEntitySpawnerGo>();
	spot->SetGoName(oCTStrLiteral<char>("Spot"));
	spot->SetSpawnAtStart(false);
	spots.AddGameObject(*spot);
	// The level is a local object of this test, so it has to be taken out of the scene again
	// before the test returns.
	m_oScene.AddLevel(spots, true);
	struct Row
	{
		char const* m_szWhy;
		bool m_bResolved;
		oCVec3 m_v3Target;
		bool m_bOrientation;
		bool m_bMoves;
	};
	Row const rows[] = {
		{"onto the object, with the identity", true, oCVec3(3.f, 0.f, 4.f), false, true},
		{"onto the object, with its orientation", true, oCVec3(-2.f, 1.f, 4.f), true, true},
		{"an object at the world origin moves nobody", true, oCVec3(0.f, 0.f, 0.f), false, false},
		{"an unresolved object moves nobody", false, oCVec3(5.f, 0.f, 5.f), false, false},
	};
	for (Row const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		spot->SetPos(row.m_v3Target);
		spot->SetRot(FacingX());
		// The heroes start each row at two different places and with the identity. This undoes the
		// row before, and makes a row that moves nobody distinguishable from one that does.
		m_oHero1.m_pEntity->Teleport(oCVec3(9.f, 0.f, 9.f), oCQuaternion::Identity);
		m_oHero2.m_pEntity->Teleport(oCVec3(8.f, 0.f, 9.f), oCQuaternion::Identity);
		// The flag would otherwise keep the value from an earlier row that moved the heroes, and
		// the rows that move nobody could not be checked.
		m_oScene.SetTeleportCameraFlag(false);
		auto* settings = oNew<oCK7EntityCpntTeleportPlayersToGoSettings>();
		settings->m_bUseTargetOrientation = row.m_bOrientation;
		oCEntity* entity = Spawn(Template({settings}, {settings}));
		// The target is resolved by hand instead of by name. In the last row it stays unresolved
		// although the spot stands at (5, 0, 5), so only the missing link can keep the heroes
		// where they are.
		if (row.m_bResolved)
			settings->m_oTargetGo._SetResolved(oSGoPtrResolvingChangeReason::NewTargetName, *spot);
		auto* teleport = Find<oCK7EntityCpntTeleportPlayersToGo>(*entity);
		oIEntityCpnt::SafeActivate(teleport);
		EXPECT_FALSE(teleport->IsActivated());
		// In a row that moves nobody, hero 1 must still be at its starting place (9, 0, 9). Hero 2
		// is compared only in the rows that move.
		oCVec3 const where = row.m_bMoves ? row.m_v3Target : oCVec3(9.f, 0.f, 9.f);
		ExpectNear(m_oHero1.m_pEntity->GetPosition(), where);
		if (row.m_bMoves)
			ExpectNear(m_oHero2.m_pEntity->GetPosition(), row.m_v3Target); // both on the same point
		EXPECT_EQ(m_oScene.GetTeleportCameraFlag(), row.m_bMoves);
		// The spot faces +X in every row, so this is 1 only where the orientation is asked for.
		// The first row moves the heroes too, but leaves them with the identity and gives 0.
		EXPECT_NEAR(m_oHero1.m_pEntity->GetOrientation().ComputeAt().m_fX, row.m_bMoves && row.m_bOrientation ? 1.f : 0.f, 1e-4f);
		// Drops the link to the spot before the next row, and in the end before the spot's level
		// leaves the scene.
		settings->m_oTargetGo.Unresolve();
	}
	m_oScene.RemoveLevel(spots);
}

// --- teleport doors ---------------------------------------------------------------------------

namespace
{
	// Two doors that target each other, two heroes and the dog. SetUpDoorsAndHeroes must run
	// first, since the other helpers rely on the doors and characters it stores.
	class K7TeleportDoors : public K7Teleports
	{
	protected:
		// Keeps the spawner and looks the component up on each call instead of storing it, so a
		// door that was despawned in mid-test is seen as gone. State needs a living entity, as it
		// uses GetEntity unchecked.
		struct oSDoor
		{
			oCEntitySpawnerGo* m_pSpawner = nullptr;
			oCK7EntityCpntSimpleTeleportDoorControllerSettings* m_pSettings = nullptr;
			oCK7EntityCpntSimpleTeleportDoorController* Cpnt() const { return FindOn<oCK7EntityCpntSimpleTeleportDoorController>(*m_pSpawner); }
			oIEntityCpnt* State(char const* name) const { return m_pSpawner->GetEntity()->FindFirstEntityCpnt(oCHashId(name), false); }
		};
		// Must be called before AddLevel. A door may name a target that is added later, as DoorA
		// does with DoorB. With the exit offset of (0, 0, 2), a door at (10, 0, 0) has its exit
		// point at (10, 0, 2).
		oSDoor AddDoor(char const* name, char const* target, oCVec3 const& at)
		{
			oSDoor door;
			door.m_pSettings = oNew<oCK7EntityCpntSimpleTeleportDoorControllerSettings>();
			door.m_pSettings->SetActivateOnStart(true);
			door.m_pSettings->m_oTargetDoor.SetTargetName(oCTStr<char>(target));
			door.m_pSettings->m_v3EntryOffset = oCVec3(0.f, 0.f, 1.f);
			door.m_pSettings->m_v3ExitOffset = oCVec3(0.f, 0.f, 2.f);
			door.m_pSettings->m_oDepartureCpnt.SetCpntName(oCTStrLiteral<char>("Leave"));
			door.m_pSettings->m_oArrivalCpnt.SetCpntName(oCTStrLiteral<char>("Arrive"));
			auto* zone = oNew<oCEntityCpntGpnAutoDetectSettings>();
			auto* leave = oNew<oCEntityCpntStateSettings>();
			leave->SetName(oCTStrLiteral<char>("Leave"));
			auto* arrive = oNew<oCEntityCpntStateSettings>();
			arrive->SetName(oCTStrLiteral<char>("Arrive"));
			door.m_pSpawner = &AddSpawner(name, {door.m_pSettings, zone, leave, arrive}, at);
			return door;
		}
		// A character with a positioning node, as a door's zone sees it.
		oCEntity* SpawnWithNode(oIEntityCpntSettings* controller, oCEntityCpntGpn*& gpn)
		{
			auto* node = oNew<oCEntityCpntGpnSettings>();
			auto* hp = oNew<oCEntityCpntHitPointSettings>();
			hp->m_oMaxHitPoint.GrabDefaultValue().SetValue(20.f);
			oCEntity* entity = Spawn(Template({controller, hp, node}));
			gpn = Find<oCEntityCpntGpn>(*entity);
			return entity;
		}
		// Fills the arrays in a fixed order that Detect and Uses rely on: 0 is hero 1, 1 is hero 2
		// and 2 is the dog. The doors enter the scene before the characters are spawned.
		void SetUpDoorsAndHeroes()
		{
			m_oA = AddDoor("DoorA", "level:DoorB", oCVec3(0.f, 0.f, 0.f));
			m_oB = AddDoor("DoorB", "level:DoorA", oCVec3(10.f, 0.f, 0.f));
			AddLevel();
			for (int i = 0; i < 2; ++i)
			{
				auto* controller = oNew<oCK7EntityCpntHeroControllerSettings>();
				controller->m_bIsGorvald = i == 1;
				oCEntity* entity = SpawnWithNode(controller, m_apNodes[i]);
				m_apHeroes[i] = Find<oCK7EntityCpntHeroController>(*entity);
			}
			m_apHeroes[1]->m_bHasFirstPad = false;
			m_apHeroes[1]->m_bPlayerMachineActive = false; // the computer drives hero 2
			m_pDogEntity = SpawnWithNode(oNew<oCK7EntityCpntPipkinControllerSettings>(), m_apNodes[2]);
			m_pDog = Find<oCK7EntityCpntPipkinController>(*m_pDogEntity);
			// Away from both doors and from their exit points, so a trip through a door shows in
			// the dog's position.
			m_pDogEntity->Teleport(oCVec3(0.f, 0.f, -5.f), oCQuaternion::Identity);
		}
		// Calls the door's detection callback directly with the nodes of the listed characters, in
		// the order given. Where the characters stand plays no part in who is listed.
		void Detect(oSDoor const& door, std::initializer_list<int> who)
		{
			oCTVector<oCGlobalPositioningNode const*> nodes;
			for (int i : who)
				nodes.AddCopy(&m_apNodes[i]->GetGpn());
			door.Cpnt()->OnDetect(nodes, m_oTime);
		}
		// Counts the UseDoor calls recorded on the character itself; any index from 2 up reads the
		// dog's record.
		unsigned Uses(int hero) const { return hero < 2 ? m_apHeroes[hero]->m_oCalls.Count("UseDoor") : m_pDog->m_oCalls.Count("UseDoor"); }
		// A trip lists the hero at both doors, so both are asked to release it. A door without a
		// component is skipped, which is needed once a test has despawned one.
		void ClearCalls()
		{
			// The heroes' trips of an earlier row keep them in transit: a row
			// starts with both free at both doors.
			for (oCK7EntityCpntHeroController* hero : m_apHeroes)
				for (oSDoor const* door : {&m_oA, &m_oB})
					if (door->Cpnt())
						door->Cpnt()->ReleaseFromTransit(*hero);
			m_apHeroes[0]->m_oCalls.Clear();
			m_apHeroes[1]->m_oCalls.Clear();
			m_pDog->m_oCalls.Clear();
		}

		oSDoor m_oA, m_oB;
		oCK7EntityCpntHeroController* m_apHeroes[2] = {};
		oCEntityCpntGpn* m_apNodes[3] = {};
		oCEntity* m_pDogEntity = nullptr;
		oCK7EntityCpntPipkinController* m_pDog = nullptr;
	};
} // namespace

TEST_F(K7TeleportDoors, WhoADoorTakes)
{
	SetUpDoorsAndHeroes();
	ASSERT_TRUE(m_oA.Cpnt() && m_oB.Cpnt());
	ASSERT_EQ(m_oA.Cpnt()->GetTargetDoor(), m_oB.Cpnt());
	EXPECT_TRUE(m_oA.Cpnt()->IsActivated()) << "its zone keeps it on";
	ExpectNear(m_oB.Cpnt()->m_v3ExitPoint, oCVec3(10.f, 0.f, 2.f));
	ASSERT_EQ(m_oScene.GetPipkin(), m_pDogEntity);
	struct Row
	{
		char const* m_szWhy;
		bool m_bUsableByAi;
		std::initializer_list<int> m_aWho; // 0 hero 1 (a player's), 1 hero 2 (the computer's), 2 the dog
		unsigned m_auUses[3];
		bool m_bDogMoves;
	};
	// Calls and movement are checked apart because they can differ. In the first row hero 2 is not
	// in the detection and still gets its UseDoor through hero 1, while the dog gets one as well
	// but stays at (0, 0, -5).
	Row const rows[] = {
		{"a player's hero brings its partner in the same callback; the dog stays", false, {0, 2}, {1, 1, 1}, false},
		{"a computer-driven hero alone is ignored", false, {1}, {0, 0, 0}, false},
		{"unless the door is usable by AI; the dog goes then too", true, {1, 2}, {0, 1, 1}, true},
	};
	for (Row const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		ClearCalls();
		m_pDogEntity->Teleport(oCVec3(0.f, 0.f, -5.f), oCQuaternion::Identity);
		// Changed on the settings of a running door; the rows depend on the door reading it at the
		// next detection.
		m_oA.m_pSettings->m_bUsableByAi = row.m_bUsableByAi;
		Detect(m_oA, row.m_aWho);
		for (int i = 0; i < 3; ++i)
			EXPECT_EQ(Uses(i), row.m_auUses[i]) << "character " << i;
		ExpectNear(m_pDogEntity->GetPosition(), row.m_bDogMoves ? m_oB.Cpnt()->m_v3ExitPoint : oCVec3(0.f, 0.f, -5.f));
	}
}

// The dog goes through a door only while it follows: fetching a badge,
// chasing or kept by a cinematic it stays behind.
TEST_F(K7TeleportDoors, OnlyAFollowingDogGoesThrough)
{
	SetUpDoorsAndHeroes();
	typedef oCK7EntityCpntPipkinController oCDog;
	struct Row
	{
		oCDog::oTState m_pState;
		bool m_bMoves;
		char const* m_szWhy;
	} const rows[] = {
		{&oCDog::_AIStateFollow, true, "following"},
		{&oCDog::_AIStateCollect, false, "fetching a badge"},
		{&oCDog::_AIStateWander, false, "wandering"},
		{&oCDog::_CinematicStatePlayAnim, false, "in a cinematic"},
	};
	// With this on, hero 2 and the dog together make the dog move, as the last row of the test
	// above shows. That leaves the dog's state as the only difference between these rows.
	m_oA.m_pSettings->m_bUsableByAi = true;
	for (Row const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		ClearCalls();
		// The first row moves the dog to the exit of DoorB, so it has to be put back before a row
		// can expect it to stay.
		m_pDogEntity->Teleport(oCVec3(0.f, 0.f, -5.f), oCQuaternion::Identity);
		m_pDog->ChangeState(row.m_pState, m_oTime);
		Detect(m_oA, {1, 2});
		// The dog's UseDoor is recorded once in every row, also where it stays behind, so only its
		// position tells the rows apart.
		EXPECT_EQ(Uses(2), 1u);
		ExpectNear(m_pDogEntity->GetPosition(), row.m_bMoves ? m_oB.Cpnt()->m_v3ExitPoint : oCVec3(0.f, 0.f, -5.f));
	}
}

TEST_F(K7TeleportDoors, AHeroInTransitIsNotTakenBackUntilItsTripEnds)
{
	SetUpDoorsAndHeroes();
	oCK7EntityCpntHeroController& hero = *m_apHeroes[0];
	ClearCalls();
	// Despite its name this call begins the trip: the hero is listed as in transit at the door
	// used and at its target.
	m_oA.Cpnt()->HeroStopUsingDoor(hero, true);
	EXPECT_TRUE(m_oA.State("Leave")->IsActivated()) << "departure at the door used";
	EXPECT_TRUE(m_oA.Cpnt()->IsInTransit(hero));
	EXPECT_TRUE(m_oB.Cpnt()->IsInTransit(hero));
	Detect(m_oB, {0});
	Detect(m_oA, {0});
	EXPECT_EQ(Uses(0), 0u) << "neither door takes it meanwhile";

	// Ends the trip. It is called on the departure door A, yet the arrival component that starts
	// is the one on its target B.
	m_oA.Cpnt()->HeroStartUsingDoor(hero, true);
	EXPECT_TRUE(m_oB.State("Arrive")->IsActivated()) << "arrival at the target door";
	EXPECT_FALSE(m_oA.State("Arrive")->IsActivated());
	EXPECT_FALSE(m_oA.Cpnt()->IsInTransit(hero));
	EXPECT_FALSE(m_oB.Cpnt()->IsInTransit(hero));
	// B was refused this hero a few lines above with the same detection, so the one UseDoor call
	// now comes from the released transit alone.
	Detect(m_oB, {0});
	EXPECT_EQ(Uses(0), 1u) << "free again";
}

TEST_F(K7TeleportDoors, ATargetDoorThatGoesMidTripReleasesTheHero)
{
	SetUpDoorsAndHeroes();
	oCK7EntityCpntHeroController& hero = *m_apHeroes[0];
	m_oB.Cpnt()->HeroStopUsingDoor(hero, true); // a trip from B to A
	ASSERT_TRUE(m_oA.Cpnt()->IsInTransit(hero));
	// Takes the door the trip started from, which is also A's target. The hero is listed at A by
	// then, and no call to end the trip has come yet.
	m_oB.m_pSpawner->Despawn();
	EXPECT_FALSE(m_oA.Cpnt()->IsInTransit(hero)) << "not listed at A for ever";
	// The hero's side may still report the end of the trip after the target has gone, so this call
	// has to cope with a door that leads nowhere.
	m_oA.Cpnt()->HeroStartUsingDoor(hero, true); // the hero's side ends its trip: nothing to reach
	EXPECT_EQ(m_oA.Cpnt()->GetTargetDoor(), nullptr);
	ClearCalls();
	Detect(m_oA, {0});
	EXPECT_EQ(Uses(0), 0u);
	EXPECT_FALSE(m_oA.Cpnt()->IsActivated()) << "a door without target switches itself off";
}

TEST_F(K7TeleportDoors, AnOldFormKeepsTheLaterFieldsAtTheirDefaults)
{
	oCK7EntityCpntSimpleTeleportDoorControllerSettings& door = oTestNewRecord<oCK7EntityCpntSimpleTeleportDoorControllerSettings>();
	door.m_oTargetDoor.SetTargetName(oCTStrLiteral<char>("level:DoorB"));
	// This 2 and the fade's false below form the text at which the older form is cut: "f|(null)=2"
	// followed by "b|(null)=0". Changing either value means changing that marker too.
	door.m_v3ExitOffset = oCVec3(0.f, 0.f, 2.f);
	door.m_bFadeToBlack = false;
	door.m_oArrivalCpnt.SetCpntName(oCTStrLiteral<char>("Arrive"));
	door.m_oDepartureCpnt2.SetCpntName(oCTStrLiteral<char>("Leave"));
	// This and the two flags after it are set against their defaults of true, true and false, so a
	// field that was read can be told from one left alone.
	door.m_bKeepCarriedObject = false;
	door.m_bBringPartner = false;
	door.m_bUsableByAi = true;
	std::string const current = oTestSaveObject(door, false);
	// The 1.1 form ends with the fade, after the exit offset.
	std::string old = current.substr(0, current.find("f|(null)=2\nb|(null)=0\n") + std::string("f|(null)=2\nb|(null)=0\n").size()) + "}\n";
	// Only the version in the header is exchanged, and the replacement has the same five
	// characters.
	old.replace(old.find("(1.5)"), 5, "(1.1)");
	// The cast gives both pointers the same type, without which the braced list could not be
	// deduced: old is not const, current is.
	for (std::string const* text : {&current, static_cast<std::string const*>(&old)})
	{
		bool const isOld = text == &old;
		SCOPED_TRACE(isOld ? "1.1" : "1.5");
		oCK7EntityCpntSimpleTeleportDoorControllerSettings& read = oTestNewRecord<oCK7EntityCpntSimpleTeleportDoorControllerSettings>();
		ASSERT_TRUE(oTestLoadObject(read, *text, false));
		EXPECT_EQ(std::string(read.m_oTargetDoor.GetTargetName().GetPtr()), "level:DoorB");
		EXPECT_EQ(read.m_v3ExitOffset.m_fZ, 2.f);
		EXPECT_FALSE(read.m_bFadeToBlack);
		// A name that was never set has the hash id 0, which is what the older form must leave
		// here.
		EXPECT_EQ(read.m_oArrivalCpnt.GetHashId().GetId(), isOld ? 0u : oCHashId("Arrive").GetId());
		EXPECT_EQ(read.m_oDepartureCpnt2.GetHashId().GetId(), isOld ? 0u : oCHashId("Leave").GetId());
		EXPECT_EQ(read.m_bKeepCarriedObject, isOld);
		EXPECT_EQ(read.m_bBringPartner, isOld);
		EXPECT_EQ(read.m_bUsableByAi, !isOld);
		// Twelve characters off the end break the record. In the 1.1 form they are the closing
		// brace with its newline and ten of the eleven characters of the last field, which leaves
		// a lone "b".
		EXPECT_FALSE(oTestLoadObject(read, text->substr(0, text->size() - 12), false)) << "cut";
		oDelete(&read);
	}
	oDelete(&door);
}
