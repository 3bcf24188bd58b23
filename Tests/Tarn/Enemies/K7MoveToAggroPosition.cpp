// The game's attack- and alert-position computers and the behaviour that
// walks an enemy to its slot, in the game scene with its combat arbiter.

#include "K7AggroFixture.h"
#include "Tarn/Enemies/Behaviors/oK7MoveToAggroPositionBehavior.h"
#include "Tarn/Enemies/Behaviors/oK7PosComputers.h"

namespace
{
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
			detect->SetName(oCTStrLiteral<char>("Detect"));
			auto* around = oCTRegisterClass<oCGpnDetectorAroundPositionTraverserSettings>::MetaClass()
							   ->template CreateObjectPtrT<oCGpnDetectorAroundPositionTraverserSettings>();
			around->m_oMaxDistance.GrabDefaultValue().SetValue(30.f);
			detect->AddTraverser(*around);
			detect->m_oCommon.m_oLineOfSight.GrabDefaultValue().SetValue(sight);
			auto* computer = oNew<TSettings>();
			computer->SetName(oCTStrLiteral<char>("Computer"));
			computer->m_oDetectorPicker.SetCpntName(oCTStrLiteral<char>("Detect"));
			oCEntity* entity = Spawn(Template({detect, computer}));
			Place(*entity, at);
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
			Place(*other->GetEntity(), oCVec3(100.f, 0.f, 0.f));
			Frames(3);
			EXPECT_EQ(computer->GetTarget()->GetEntity(), a->GetEntity()) << "the only one detected";
		}
		// Not detected any more, still near enough: kept.
		Place(*other->GetEntity(), oCVec3(4.5f, 0.f, 0.f));
		Frames(3);
		ASSERT_EQ(computer->GetTarget()->GetEntity(), a->GetEntity());
		Place(*a->GetEntity(), oCVec3(-5.f, 0.f, 29.f)); // beyond 30 m: lost by the detector
		Frames(3);
		EXPECT_EQ(computer->GetTarget()->GetEntity(), other->GetEntity()) << "29.4 m against 4.5 m";
	}

	TEST_F(K7PosComputers, NothingDetectedClearsTheTargetOfBothComputers)
	{
		auto* alert = SpawnComputer<oCK7EntityCpntAlertPosComputerSettings, oCK7EntityCpntAlertPosComputer>(oCVec3(0.f, 0.f, 0.f), false);
		auto* attack = SpawnComputer<oCK7EntityCpntAttackPosComputerSettings, oCK7EntityCpntAttackPosComputer>(oCVec3(0.f, 0.f, 1.f), true);
		ASSERT_TRUE(alert && attack);
		oCK7EntityCpntAggroTarget* a = SpawnTarget(oCVec3(5.f, 0.f, 0.f));
		Frame();
		Frame();
		EXPECT_NE(alert->GetTarget(), nullptr);
		EXPECT_NE(attack->GetTarget(), nullptr) << "nothing stands in the way: the node is in sight";
		Place(*a->GetEntity(), oCVec3(100.f, 0.f, 0.f)); // out of the 30 m
		Frame();
		Frame();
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
		ASSERT_GT(casts, 0u);
		Place(*a->GetEntity(), oCVec3(5.04f, 0.f, 0.f));
		Frames(3);
		EXPECT_EQ(attack->GetRayCastCount(), casts) << "0.04 m: the stored answer serves";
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
			auto tune = [this](oCK7EntityCpntCrazyEnemyControllerSettings&, std::vector<oIEntityCpntSettings*>& off) { off.push_back(m_pSettings); };
			m_oEnemy = SpawnEnemy(oEK7AttackerType::Melee, at, nullptr, {}, true, false, tune);
			if (!attacker)
				oIEntityCpnt::SafeDeactivate(m_oEnemy.m_pAttacker);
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
		m_oEnemy.m_pAttacker->SetAggroPosition(oCVec3(10.f, 0.f, 0.f));
		oIEntityCpnt::SafeActivate(m_pChase);
		ASSERT_TRUE(m_pChase->IsActivated());
		EXPECT_EQ(m_pChase->GetAggroAttacker(), m_oEnemy.m_pAttacker);
		Frame();
		EXPECT_FLOAT_EQ(m_pChase->GetPosToMove().m_fX, 10.f) << "the slot is where it walks";
		struct oSRow
		{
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
			EXPECT_FLOAT_EQ(m_pChase->GetPosToMove().m_fX, row.m_fGoalX);
		}
	}

	TEST_F(K7MoveToAggroPosition, ASettledEnemyNearItsGoalIsNotSentBack)
	{
		SpawnChaser(oCVec3(0.f, 0.f, 0.f));
		ASSERT_TRUE(m_pChase && m_oEnemy.m_pAttacker);
		Frame();
		m_oEnemy.m_pAttacker->SetAggroPosition(oCVec3(0.1f, 0.f, 0.f));
		oIEntityCpnt::SafeActivate(m_pChase);
		Frame();
		ASSERT_TRUE(m_pChase->IsTargetReached()) << "within the reach margin of the goal";
		Place(*m_oEnemy.m_pEntity, oCVec3(2.f, 0.f, 0.f)); // pushed, still within 3 m
		Frame();
		EXPECT_FLOAT_EQ(m_pChase->GetPosToMove().m_fX, 2.f) << "the reached target follows the push";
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
		oCEntity* entity = Spawn(Template({brain, hp, chase}, {chase}));
		Place(*entity, oCVec3(3.f, 0.f, 4.f));
		Frame();
		auto* behavior = Find<oCK7EntityCpntMoveToAggroPositionEnemyBehavior>(*entity);
		ASSERT_NE(behavior, nullptr);
		testing::internal::CaptureStderr();
		oIEntityCpnt::SafeActivate(behavior);
		Frame();
		Frame();
		std::string const err = testing::internal::GetCapturedStderr();
		EXPECT_NE(err.find("without an aggro attacker"), std::string::npos) << err;
		EXPECT_EQ(behavior->GetAggroAttacker(), nullptr);
		EXPECT_FLOAT_EQ(behavior->GetPosToMove().m_fX, 3.f);
		EXPECT_FLOAT_EQ(behavior->GetPosToMove().m_fZ, 4.f);
	}
} // namespace
