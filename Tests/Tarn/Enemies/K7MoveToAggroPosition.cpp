// The game's attack- and alert-position computers and the behaviour that
// walks an enemy to its slot, in the game scene with its combat arbiter;
// the attack position an enemy moving to attack walks to, on the mesh.

#include <memory>

#include "Detour/oDetourWorld.h"
#include "GameEntity/Move/oEntityCpntPathfindingProfile.h"
#include "K7AggroFixture.h"
#include "Support/TestNavCorner.h"
#include "Tarn/Enemies/Behaviors/oK7MoveToAggroPositionBehavior.h"
#include "Tarn/Enemies/Behaviors/oK7PosComputers.h"

namespace
{
	// Builds an entity from a node detector and a position computer that reads it. The tests then
	// move the targets about and look at which one the computer holds.
	class K7PosComputers : public K7AggroFixture
	{
	protected:
		void Frames(int n)
		{
			for (int i = 0; i < n; ++i)
				Frame();
		}
		// A node detector of 30 m (line of sight asked when sight) and the computer.
		template <class TSettings, class TCpnt>
		TCpnt* SpawnComputer(oCVec3 const& at, bool sight)
		{
			auto* detect = oNew<oCEntityCpntGpnDetectorSettings>();
			// The computer's picker below finds the detector by this name, so the two strings must
			// agree.
			detect->SetName(oCTStrLiteral<char>("Detect"));
			auto* around = oCTRegisterClass<oCGpnDetectorAroundPositionTraverserSettings>::MetaClass()
							   ->template CreateObjectPtrT<oCGpnDetectorAroundPositionTraverserSettings>();
			around->m_oMaxDistance.GrabDefaultValue().SetValue(30.f);
			detect->AddTraverser(*around);
			// Decides whether the detector asks for a free line to the node; the tests pass true
			// for the attack computer and false for the alert one.
			detect->m_oCommon.m_oLineOfSight.GrabDefaultValue().SetValue(sight);
			auto* computer = oNew<TSettings>();
			computer->SetName(oCTStrLiteral<char>("Computer"));
			computer->m_oDetectorPicker.SetCpntName(oCTStrLiteral<char>("Detect"));
			oCEntity* entity = Spawn(Template({detect, computer}));
			Place(*entity, at);
			// Found by type, not by name; the tests check the pointer before using it.
			return Find<TCpnt>(*entity);
		}
	};

	// Both computers re-choose the same way; the alert one has no sight test.
	TEST_F(K7PosComputers, ACurrentTargetStaysWhileItIsAtMostOneMetreFartherThanTheFirstDetected)
	{
		auto* computer = SpawnComputer<oCK7EntityCpntAlertPosComputerSettings, oCK7EntityCpntAlertPosComputer>(oCVec3(0.f, 0.f, 0.f), false);
		ASSERT_NE(computer, nullptr);
		oCK7EntityCpntAggroTarget* a = SpawnTarget(oCVec3(5.f, 0.f, 0.f));
		oCK7EntityCpntAggroTarget* other = SpawnTarget(oCVec3(100.f, 0.f, 0.f)); // out of the 30 m
		Frames(3);
		ASSERT_NE(computer->GetTarget(), nullptr);
		EXPECT_EQ(computer->GetTarget()->GetEntity(), a->GetEntity());
		struct oSRow
		{
			// The computer stands at the origin, so x is the distance, against 5 m for the current
			// target. The switch needs a difference above 1 m; 5 and 4 are exact floats, so the
			// middle row lies right on the limit.
			float m_fOtherX;
			bool m_bSwitches;
			char const* m_szWhy;
		} const rows[] = {
			{4.5f, false, "0.5 m nearer: the current one stays"},
			{4.0f, false, "exactly 1.0 m nearer: not more than the margin"},
			{3.5f, true, "1.5 m nearer: the first detected replaces it"},
		};
		for (oSRow const& row : rows)
		{
			SCOPED_TRACE(row.m_szWhy);
			Place(*other->GetEntity(), oCVec3(row.m_fOtherX, 0.f, 0.f));
			Frames(3);
			ASSERT_NE(computer->GetTarget(), nullptr);
			EXPECT_EQ(computer->GetTarget()->GetEntity() == other->GetEntity(), row.m_bSwitches);
			// With the other target out of range the first one is chosen again, even after a
			// switch, so every row starts with the same current target.
			Place(*other->GetEntity(), oCVec3(100.f, 0.f, 0.f));
			Frames(3);
			EXPECT_EQ(computer->GetTarget()->GetEntity(), a->GetEntity()) << "the only one detected";
		}
		// Not detected any more, still near enough: kept.
		Place(*other->GetEntity(), oCVec3(4.5f, 0.f, 0.f));
		// Repeats the first row's setting, 0.5 m nearer and not chosen, so that the next move
		// starts with the farther target still held.
		Frames(3);
		ASSERT_EQ(computer->GetTarget()->GetEntity(), a->GetEntity());
		Place(*a->GetEntity(), oCVec3(-5.f, 0.f, 29.f)); // beyond 30 m: lost by the detector
		Frames(3);
		// The old target is now √(25 + 841), about 29.4 m away. The 24.9 m difference to the other
		// one is far past the 1 m margin.
		EXPECT_EQ(computer->GetTarget()->GetEntity(), other->GetEntity()) << "29.4 m against 4.5 m";
	}

	TEST_F(K7PosComputers, NothingDetectedClearsTheTargetOfBothComputers)
	{
		auto* alert = SpawnComputer<oCK7EntityCpntAlertPosComputerSettings, oCK7EntityCpntAlertPosComputer>(oCVec3(0.f, 0.f, 0.f), false);
		// Set 1 m beside the alert computer, so the same target is about 5.1 m from this one and 5
		// m from the other, well inside both ranges.
		auto* attack = SpawnComputer<oCK7EntityCpntAttackPosComputerSettings, oCK7EntityCpntAttackPosComputer>(oCVec3(0.f, 0.f, 1.f), true);
		ASSERT_TRUE(alert && attack);
		oCK7EntityCpntAggroTarget* a = SpawnTarget(oCVec3(5.f, 0.f, 0.f));
		Frame();
		Frame();
		// Both must hold a target first; otherwise the null checks at the end would pass on
		// computers that never chose one.
		EXPECT_NE(alert->GetTarget(), nullptr);
		EXPECT_NE(attack->GetTarget(), nullptr) << "nothing stands in the way: the node is in sight";
		Place(*a->GetEntity(), oCVec3(100.f, 0.f, 0.f)); // out of the 30 m
		Frame();
		Frame();
		// The margin that keeps a current target works only against another detected one; with
		// nothing detected the target is dropped.
		EXPECT_EQ(alert->GetTarget(), nullptr);
		EXPECT_EQ(attack->GetTarget(), nullptr);
	}

	TEST_F(K7PosComputers, TheAttackComputerCastsNoNewRayWhileNothingMovesMoreThanFiveCentimetres)
	{
		auto* attack = SpawnComputer<oCK7EntityCpntAttackPosComputerSettings, oCK7EntityCpntAttackPosComputer>(oCVec3(0.f, 0.f, 0.f), true);
		ASSERT_NE(attack, nullptr);
		oCK7EntityCpntAggroTarget* a = SpawnTarget(oCVec3(5.f, 0.f, 0.f));
		Frame();
		Frame();
		unsigned const casts = attack->GetRayCastCount();
		// Shows that this computer does cast rays, without which an unchanged count below would
		// prove nothing.
		ASSERT_GT(casts, 0u);
		Place(*a->GetEntity(), oCVec3(5.04f, 0.f, 0.f));
		Frames(3);
		EXPECT_EQ(attack->GetRayCastCount(), casts) << "0.04 m: the stored answer serves";
		// 0.2 m from where the first rays were cast and 0.16 m from the last place, so over 5 cm
		// by either measure.
		Place(*a->GetEntity(), oCVec3(5.2f, 0.f, 0.f));
		Frames(3);
		EXPECT_GT(attack->GetRayCastCount(), casts) << "0.2 m: cast again";
	}

	class K7MoveToAggroPosition : public K7AggroFixture
	{
	protected:
		// An enemy with a real attacker and the behaviour, off until Start().
		void SpawnChaser(oCVec3 const& at, bool attacker = true)
		{
			m_pSettings = oNew<oCK7EntityCpntMoveToAggroPositionEnemyBehaviorSettings>();
			m_pSettings->SetName(oCTStrLiteral<char>("Chase"));
			m_pSettings->m_fLeaveDistance = 3.f;
			// Hands the behaviour over in the list of components that start switched off, so a
			// test can set the slot before activating it.
			auto tune = [this](oCK7EntityCpntCrazyEnemyControllerSettings&, std::vector<oIEntityCpntSettings*>& off) { off.push_back(m_pSettings); };
			m_oEnemy = SpawnEnemy(oEK7AttackerType::Melee, at, nullptr, {}, true, false, tune);
			if (!attacker)
				oIEntityCpnt::SafeDeactivate(m_oEnemy.m_pAttacker);
			// Valid only after SpawnChaser(); the tests check it before use.
			m_pChase = Find<oCK7EntityCpntMoveToAggroPositionEnemyBehavior>(*m_oEnemy.m_pEntity);
		}
		oCK7EntityCpntMoveToAggroPositionEnemyBehaviorSettings* m_pSettings = nullptr;
		oSEnemy m_oEnemy;
		oCK7EntityCpntMoveToAggroPositionEnemyBehavior* m_pChase = nullptr;
	};

	TEST_F(K7MoveToAggroPosition, TheGoalFollowsTheSlotOnlyPastTheLeaveDistance)
	{
		SpawnChaser(oCVec3(0.f, 0.f, 0.f));
		ASSERT_TRUE(m_pChase && m_oEnemy.m_pAttacker);
		Frame();
		// The slot is set by hand before the activation, so the behaviour has a goal to take from
		// its first frame.
		m_oEnemy.m_pAttacker->SetAggroPosition(oCVec3(10.f, 0.f, 0.f));
		oIEntityCpnt::SafeActivate(m_pChase);
		ASSERT_TRUE(m_pChase->IsActivated());
		EXPECT_EQ(m_pChase->GetAggroAttacker(), m_oEnemy.m_pAttacker);
		Frame();
		EXPECT_FLOAT_EQ(m_pChase->GetPosToMove().m_fX, 10.f) << "the slot is where it walks";
		struct oSRow
		{
			// The rows build on one another. The first two leave the goal at (10, 0, 0), so the
			// third is a shift of 13.5 - 10 = 3.5 m, over the leave distance of 3, and the goal
			// moves.
			oCVec3 m_v3Slot;
			float m_fGoalX;
			char const* m_szWhy;
		} const rows[] = {
			{oCVec3(12.5f, 0.f, 0.f), 10.f, "2.5 m shift, under the leave distance: the goal stays"},
			{oCVec3(10.f, 5.f, 2.9f), 10.f, "the height does not count: 2.9 m flat"},
			{oCVec3(13.5f, 0.f, 0.f), 13.5f, "3.5 m shift: the goal takes the slot"},
		};
		for (oSRow const& row : rows)
		{
			SCOPED_TRACE(row.m_szWhy);
			m_oEnemy.m_pAttacker->SetAggroPosition(row.m_v3Slot);
			Frame();
			EXPECT_FLOAT_EQ(m_pChase->GetAggroGoal().m_fX, row.m_fGoalX);
			// The enemy has not arrived, so the point it walks to is the goal itself. Once it has
			// arrived the two can differ, as the next test shows.
			EXPECT_FLOAT_EQ(m_pChase->GetPosToMove().m_fX, row.m_fGoalX);
		}
	}

	TEST_F(K7MoveToAggroPosition, ASettledEnemyNearItsGoalIsNotSentBack)
	{
		SpawnChaser(oCVec3(0.f, 0.f, 0.f));
		ASSERT_TRUE(m_pChase && m_oEnemy.m_pAttacker);
		Frame();
		// Only 0.1 m from the enemy, so the goal counts as reached without any walking.
		m_oEnemy.m_pAttacker->SetAggroPosition(oCVec3(0.1f, 0.f, 0.f));
		oIEntityCpnt::SafeActivate(m_pChase);
		Frame();
		ASSERT_TRUE(m_pChase->IsTargetReached()) << "within the reach margin of the goal";
		// 1.9 m from the goal at x 0.1. Because the goal was reached before the push, the enemy's
		// own position becomes its target and it stays.
		Place(*m_oEnemy.m_pEntity, oCVec3(2.f, 0.f, 0.f)); // pushed, still within 3 m
		Frame();
		EXPECT_FLOAT_EQ(m_pChase->GetPosToMove().m_fX, 2.f) << "the reached target follows the push";
		// 3.9 m from the goal, over the leave distance of 3, so the goal at 0.1 is the target
		// again.
		Place(*m_oEnemy.m_pEntity, oCVec3(4.f, 0.f, 0.f)); // past the leave distance
		Frame();
		EXPECT_FLOAT_EQ(m_pChase->GetPosToMove().m_fX, 0.1f) << "walks back to the goal";
	}

	TEST_F(K7MoveToAggroPosition, WithoutAnAggroAttackerItStaysInPlaceAndReportsIt)
	{
		auto* brain = oNew<oCK7EntityCpntCrazyEnemyControllerSettings>();
		brain->SetName(oCTStrLiteral<char>("Brain"));
		auto* chase = oNew<oCK7EntityCpntMoveToAggroPositionEnemyBehaviorSettings>();
		auto* hp = oNew<oCEntityCpntHitPointSettings>();
		// Built by hand without an attacker component. The second list names what starts switched
		// off, so the behaviour stays off until the test activates it.
		oCEntity* entity = Spawn(Template({brain, hp, chase}, {chase}));
		Place(*entity, oCVec3(3.f, 0.f, 4.f));
		Frame();
		auto* behavior = Find<oCK7EntityCpntMoveToAggroPositionEnemyBehavior>(*entity);
		ASSERT_NE(behavior, nullptr);
		// Capturing starts before the activation and ends after two frames, so the message is
		// caught whether it comes from switching on or from an update.
		testing::internal::CaptureStderr();
		oIEntityCpnt::SafeActivate(behavior);
		Frame();
		Frame();
		std::string const err = testing::internal::GetCapturedStderr();
		EXPECT_NE(err.find("without an aggro attacker"), std::string::npos) << err;
		EXPECT_EQ(behavior->GetAggroAttacker(), nullptr);
		// With no slot to go to, the move target is the enemy's own position, (3, 4) on the
		// ground.
		EXPECT_FLOAT_EQ(behavior->GetPosToMove().m_fX, 3.f);
		EXPECT_FLOAT_EQ(behavior->GetPosToMove().m_fZ, 4.f);
	}

	// Two rooms of a navigation tile (eroded by 0.6) side by side, x 0..6 and
	// x 7..14 by z 0..16, the 1 m wall between them (x 6..7) open only along
	// the south strip z 0..4. The hero stands by the wall in the east room.
	class K7AttackPosOnMesh : public K7AggroFixture
	{
	protected:
		void SetUp() override
		{
			K7AggroFixture::SetUp();
			// A fatal assertion in the base SetUp() only leaves that function, so without this
			// test the code below would go on with a scene that failed to set up.
			if (HasFatalFailure())
				return;
			ASSERT_NE(m_oScene.GetDetourContext(), nullptr);
			// Each rectangle is given as lowest x, lowest z, highest x, highest z. The third, x
			// 6..7 by z 0..4, is the passage joining the two rooms.
			m_pRooms = std::make_unique<oSTestNavCorner>(m_oScene.GetDetourContext()->GrabWorld(),
				std::initializer_list<oSTestNavCorner::oSRect>{{0.f, 0.f, 6.f, 16.f}, {7.f, 0.f, 14.f, 16.f}, {6.f, 0.f, 7.f, 4.f}});
			ASSERT_TRUE(m_pRooms->m_bBuilt);
		}
		void TearDown() override
		{
			// Reverse order of building: the entities go while the mesh is still there, then the
			// rooms, which were built in the scene's navigation world, and last the scene itself.
			m_oScene.GetEntityContext()->GrabOwnSpawner().DespawnAll();
			m_pRooms.reset();
			K7AggroFixture::TearDown();
		}
		std::unique_ptr<oSTestNavCorner> m_pRooms;
	};

	// Its turn come, the enemy's move takes the attack position: in front of
	// the hero (radius 0.5 + approach 1), walked back from him over the mesh
	// so that it never lies beyond the wall, where the path would end on the
	// enemy's own side.
	TEST_F(K7AttackPosOnMesh, TheMoveToAttackTargetLiesOnTheMeshOnTheHerosSide)
	{
		oSHeroTarget hero = SpawnHeroTarget(false, oCVec3(7.9f, 0.f, 12.f));
		// Adds a path profile named "Path", the name the attacker's picker is given below. Its
		// search size of 2 m reaches 1 m to each side, the limit the third row goes beyond.
		auto addProfile = [](oCK7EntityCpntCrazyEnemyControllerSettings&, std::vector<oIEntityCpntSettings*>& more) {
			auto* path = oNew<oCEntityCpntPathfindingProfileSettings>();
			path->SetName(oCTStrLiteral<char>("Path"));
			path->m_fPolySearchSize = 2.f;
			more.push_back(path);
		};
		oSEnemy enemy = SpawnEnemy(
			oEK7AttackerType::Melee, oCVec3(3.f, 0.f, 12.f), nullptr,
			[](oCK7EntityCpntAggroAttackerSettings& s) { s.m_oProfilePicker.SetCpntName(oCTStrLiteral<char>("Path")); }, true, false, addProfile);
		ASSERT_TRUE(hero.m_pTarget && enemy.m_pBrain && enemy.m_pAttacker);
		struct oSRow
		{
			oCVec3 m_v3Hero, m_v3Enemy;
			// Bounds for the target. Across the wall, 7.9 - 1.5 = 6.4 is 1.0 m from the west
			// room's edge and 1.2 m from the east one's, so simply taking the nearest mesh point
			// would land on the wrong side; a lowest x of 7.5 rules that out. In the open, 10 +
			// 1.5 = 11.5. Off the mesh, z is 18 - 1.5 = 16.5.
			float m_fMinX, m_fMaxX, m_fZ;
			bool m_bOnMesh;
			char const* m_szWhy;
		} const rows[] = {
			{oCVec3(7.9f, 0.f, 12.f), oCVec3(3.f, 0.f, 12.f), 7.5f, 7.9f, 12.f, true,
				"across the wall: 1.5 m in front of him is x 6.4, nearer the west room's edge (5.4) than his (7.6); brought back to his side"},
			{oCVec3(10.f, 0.f, 12.f), oCVec3(13.f, 0.f, 12.f), 11.49f, 11.51f, 12.f, true, "in his room, the way free: 1.5 m in front of him"},
			{oCVec3(10.f, 0.f, 18.f), oCVec3(10.f, 0.f, 12.f), 9.99f, 10.01f, 16.5f, false,
				"the hero 2.6 m off the mesh, beyond the 1 m search: left as computed (the path ends near it)"},
		};
		for (oSRow const& row : rows)
		{
			SCOPED_TRACE(row.m_szWhy);
			Place(*hero.m_pEntity, row.m_v3Hero);
			Place(*enemy.m_pEntity, row.m_v3Enemy);
			// Gives the attacker time to find the hero at his new place before the state that
			// needs him as target is set.
			for (int i = 0; i < 4; ++i)
				Frame();
			ASSERT_NE(enemy.m_pAttacker->GetTarget(), nullptr) << "the hero found";
			// The state is set by hand, so the test does not wait for the enemy's turn.
			enemy.m_pBrain->SetStateAsMoveToAttack();
			Frame();
			ASSERT_TRUE(enemy.m_pBrain->IsStateMoveToAttack());
			oCVec3 const to = enemy.m_pBrain->GetPosToMove();
			EXPECT_GE(to.m_fX, row.m_fMinX);
			EXPECT_LE(to.m_fX, row.m_fMaxX);
			EXPECT_NEAR(to.m_fZ, row.m_fZ, 0.01f);
			EXPECT_NEAR(to.m_fY, 0.f, 0.25f) << "on the mesh, a cell above the ground";
			unsigned ref = 0;
			// The search box is 1 cm wide, so a point merely near the mesh does not count, and 0.5
			// in height, since the mesh lies a little above the ground. A search that finds
			// nothing still succeeds and leaves ref at 0, which the third row expects.
			ASSERT_TRUE(m_pRooms->m_oMesh.FindPolyRefFromPosition(to, oCVec3(0.01f, 0.5f, 0.01f), ref, nullptr));
			EXPECT_EQ(ref != 0, row.m_bOnMesh);
			// Leaves the state, so the next row enters it anew with both placed elsewhere.
			enemy.m_pBrain->SetStateAsAggro();
			Frame();
		}
	}
} // namespace
