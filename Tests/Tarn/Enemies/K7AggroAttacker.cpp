// The aggro attacker on the game scene: which nodes it accepts (aggro
// target, PNJ, the computer-driven partner in Base and Alert), its line of
// sight with the grace time and the move threshold, the attack request it
// carries out, the states that make it leave its hero, and an attacker
// without a controller.
#include <gtest/gtest.h>

#include <cmath>

#include "Enemies/K7AggroFixture.h"
#include "Physics/oPhysicFilter.h"
#include "Physics/oPhysicWorld.h"

namespace
{
	struct oSFlagTap
	{
		std::vector<bool> m_abValues;
		void On(oCEntityValueUnion const& v) { m_abValues.push_back(v.GetBool()); }
	};
} // namespace

class K7AggroAttacker : public K7AggroFixture
{
protected:
	void TearDown() override
	{
		if (m_pWall)
			m_oScene.GetPhysicWorld()->DestroyStaticBox(*m_pWall);
		K7AggroFixture::TearDown();
	}
	// A wall across x in the group the sight rays hit, centred at z.
	void Wall(float z)
	{
		m_pWall = m_oScene.GetPhysicWorld()->CreateStaticBox(oCPhysicFilter(0x0400, 0xFFFF), oCVec3(4.f, 3.f, 0.2f), {});
		m_pWall->SetPosition(oCVec3(0.f, 1.f, z));
		m_pWall->Activate(true);
	}
	oIStaticBox* m_pWall = nullptr;
};

// A node's entity needs an active aggro target, except for a PNJ attacker.
TEST_F(K7AggroAttacker, NodesWithoutAnAggroTarget)
{
	oCEntity* bare = Spawn(Template({Body()}));
	Place(*bare, oCVec3(0.f, 0.f, 0.f));
	oCK7EntityCpntAggroTarget* off = SpawnTarget(oCVec3(100.f, 0.f, 0.f));
	oIEntityCpnt::SafeDeactivate(off);
	struct oSRow
	{
		oEK7AttackerType::EType m_eType;
		float m_fX;
		bool m_bTargets;
		char const* m_szWhy;
	} const rows[] = {
		{oEK7AttackerType::PNJ, 0.f, true, "PNJ: any node"},
		{oEK7AttackerType::Melee, 0.f, false, "Melee: no aggro target"},
		{oEK7AttackerType::Special, 0.f, false, "Special likewise"},
		{oEK7AttackerType::Melee, 100.f, false, "an aggro target switched off counts as none"},
		{oEK7AttackerType::PNJ, 100.f, true, "PNJ: that one too"},
	};
	for (oSRow const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		oSEnemy e = SpawnEnemy(row.m_eType, oCVec3(row.m_fX, 0.f, 4.f));
		Frame();
		EXPECT_EQ(e.m_pAttacker->GetTarget() != nullptr, row.m_bTargets);
		EXPECT_EQ(e.m_pAttacker->GetCurrentAggroTarget(), nullptr);
		oIEntityCpnt::SafeDeactivate(e.m_pAttacker);
	}
}

// In Base and Alert an enemy ignores the partner the computer drives; in
// its other states, or with a player on it, it takes it; choosing it tells
// it is hero 2.
TEST_F(K7AggroAttacker, BaseAndAlertIgnoreTheComputerDrivenPartner)
{
	oSHeroTarget partner = SpawnHeroTarget(true, oCVec3(0.f, 0.f, 0.f));
	ASSERT_EQ(m_oScene.GrabGorvald().m_pController, partner.m_pController);
	oCGlobalPositioningNode const& node = Find<oCEntityCpntGpn>(*partner.m_pEntity)->GetGpn();
	oSEnemy e = SpawnEnemy(oEK7AttackerType::Melee, oCVec3(0.f, 0.f, 4.f));
	typedef oCK7EntityCpntCrazyEnemyController C;
	struct oSRow
	{
		void (*m_pState)(C&);
		bool m_bPlayer;
		bool m_bAccepted;
		char const* m_szWhy;
	} const rows[] = {
		{[](C& c) { c.SetStateAsBase(); }, false, false, "Base, computer-driven"},
		{[](C& c) { c.SetStateAsAlert(oCVec3(0.f, 0.f, 1.f), 0.f); }, false, false, "Alert, computer-driven"},
		{[](C& c) { c.SetStateAsAggro(); }, false, true, "Aggro"},
		{[](C& c) { c.SetStateAsHitted(); }, false, true, "Hitted"},
		{[](C& c) { c.SetStateAsBase(); }, true, true, "Base, a player on it"},
	};
	for (oSRow const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		partner.m_pController->m_bPlayerMachineActive = row.m_bPlayer;
		row.m_pState(*e.m_pBrain);
		EXPECT_EQ(e.m_pAttacker->TestIsAggroTargetValidAndPhysicLineOfSight(node), row.m_bAccepted);
	}
	oSFlagTap tap;
	e.m_pAttacker->GrabValueSignal(303051414)->Add(&tap, &oSFlagTap::On);
	Frame();
	EXPECT_EQ(e.m_pAttacker->GetTarget(), Find<oCEntityCpntGpn>(*partner.m_pEntity));
	EXPECT_EQ(tap.m_abValues, std::vector<bool>{true}) << "the chosen hero is hero 2";
	e.m_pAttacker->GrabValueSignal(303051414)->Remove(&tap, &oSFlagTap::On);
}

// With the detector's line of sight asked: a new ray only once an end moved
// more than 0.05; hero 1 stays accepted 0.25 s after the line is lost,
// another entity not at all.
TEST_F(K7AggroAttacker, LineOfSightGraceAndMoveThreshold)
{
	oSHeroTarget hero = SpawnHeroTarget(false, oCVec3(0.f, 0.f, 0.f));
	ASSERT_EQ(m_oScene.GrabBrannic().m_pEntity, hero.m_pEntity);
	oSEnemy e = SpawnEnemy(oEK7AttackerType::Melee, oCVec3(0.f, 0.f, 6.f), nullptr, {}, true, true);
	Frame();
	ASSERT_NE(e.m_pAttacker->GetTarget(), nullptr);
	EXPECT_TRUE(e.m_pAttacker->IsLineOfSightClear());
	EXPECT_EQ(e.m_pAttacker->GetBrannicSightLostTime(), 0.f);
	unsigned const casts = e.m_pAttacker->GetRayCastCount();
	EXPECT_NEAR(e.m_pAttacker->GetSightTo().m_fY, 1.f, 1e-5f) << "1 m above the node";
	EXPECT_NEAR(e.m_pAttacker->GetSightFrom().m_fY, e.m_pEntity->GetPosition().m_fY + 1.f, 1e-5f) << "1 m above the enemy";
	for (int i = 0; i < 5; ++i)
		Frame();
	EXPECT_EQ(e.m_pAttacker->GetRayCastCount(), casts) << "nothing moved";
	Place(*hero.m_pEntity, oCVec3(0.04f, 0.f, 0.f));
	Frame();
	EXPECT_EQ(e.m_pAttacker->GetRayCastCount(), casts) << "0.04 moved";
	Place(*hero.m_pEntity, oCVec3(0.06f, 0.f, 0.f));
	Frame();
	EXPECT_EQ(e.m_pAttacker->GetRayCastCount(), casts + 1) << "0.06 from the last ray's end";

	Wall(3.f);
	Place(*hero.m_pEntity, oCVec3(0.2f, 0.f, 0.f));
	Frame();
	EXPECT_FALSE(e.m_pAttacker->IsLineOfSightClear());
	EXPECT_NE(e.m_pAttacker->GetTarget(), nullptr) << "lost for one frame";
	for (int i = 0; i < 13; ++i)
		Frame();
	EXPECT_NE(e.m_pAttacker->GetTarget(), nullptr) << "14 frames: 0.233 s";
	EXPECT_EQ(e.m_pAttacker->GetCurrentAggroTarget(), hero.m_pTarget);
	Frame();
	Frame();
	EXPECT_EQ(e.m_pAttacker->GetTarget(), nullptr) << "16 frames: past 0.25 s";
	EXPECT_GT(e.m_pAttacker->GetBrannicSightLostTime(), 0.25f);
	// Another entity behind the wall is refused at once: no grace.
	Place(*hero.m_pEntity, oCVec3(-100.f, 0.f, 0.f));
	SpawnTarget(oCVec3(0.2f, 0.f, 0.f));
	Frame(); // the nodes take their new places
	Frame();
	EXPECT_FALSE(e.m_pAttacker->IsLineOfSightClear());
	EXPECT_EQ(e.m_pAttacker->GetTarget(), nullptr) << "two frames behind the wall";
	// A forced detection casts again without a move.
	unsigned const before = e.m_pAttacker->GetRayCastCount();
	m_pArbiter->ForceUpdateAllAttackerDetection();
	EXPECT_EQ(e.m_pAttacker->GetRayCastCount(), before + 1);
}

// The arbiter's request becomes MoveToAttack once the enemy is hostile and
// not incapacitated; until then it stays pending.
TEST_F(K7AggroAttacker, AttackRequests)
{
	struct oSRow
	{
		bool m_bHostile;
		bool m_bIncapacitated;
		bool m_bMoves;
		char const* m_szWhy;
	} const rows[] = {
		{false, false, false, "not hostile since Base: pending"},
		{true, true, false, "dead: pending"},
		{true, false, true, "hostile and able: MoveToAttack"},
	};
	for (oSRow const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		oSEnemy e = SpawnEnemy(oEK7AttackerType::Melee, oCVec3(0.f, 0.f, 0.f));
		if (row.m_bHostile)
			e.m_pBrain->SetStateAsTargetFound(); // hostile until it enters Base again
		e.m_pBrain->SetStateAsAggro();
		if (row.m_bIncapacitated)
			e.m_pBrain->SetStateAsDead(oSEntityCpntEnemyDeathType::Normal);
		ASSERT_EQ(e.m_pBrain->WasHostile(), row.m_bHostile);
		e.m_pAttacker->RequestAttack();
		Frame();
		EXPECT_EQ(e.m_pBrain->IsStateMoveToAttack(), row.m_bMoves);
		EXPECT_EQ(e.m_pAttacker->IsAttackRequested(), !row.m_bMoves);
		oIEntityCpnt::SafeDeactivate(e.m_pAttacker);
	}
}

// The states whose entry makes the attacker leave its hero, Throwed among
// them (a thrown enemy flies off as a flying one does), and with it any
// pending attack request; the others keep both.
TEST_F(K7AggroAttacker, StatesThatLeaveAggro)
{
	typedef void (*oTRequest)(oCK7EntityCpntCrazyEnemyController&);
	typedef oCK7EntityCpntCrazyEnemyController C;
	struct oSRow
	{
		oTRequest m_pRequest;
		bool m_bLeaves;
		char const* m_szWhy;
	} const rows[] = {
		{[](C& c) { c.SetStateAsBase(); }, true, "Base"},
		{[](C& c) { c.SetStateAsAlert(oCVec3(0.f, 0.f, 1.f), 1.f); }, true, "Alert"},
		{[](C& c) { c.SetStateAsStunned(); }, true, "Stun"},
		{[](C& c) { c.SetStateAsIced(); }, true, "Iced"},
		{[](C& c) { c.SetStateAsOnFire(); }, true, "OnFire"},
		{[](C& c) { c.SetStateAsFlying(); }, true, "Flying"},
		{[](C& c) { c.SetStateAsThrowed(oCVec3(1.f, 0.f, 0.f), false, nullptr); }, true, "Throwed: the gap settled"},
		{[](C& c) { c.SetStateAsAbsence(); }, true, "Absence"},
		{[](C& c) { c.SetStateAsDead(oSEntityCpntEnemyDeathType::Normal); }, true, "Dead"},
		{[](C& c) { c.SetStateAsFleeing(); }, true, "Fleeing"},
		{[](C& c) { c.SetStateAsHitted(); }, false, "Hitted"},
		{[](C& c) { c.SetStateAsParrying(); }, false, "Parrying"},
		{[](C& c) { c.SetStateAsMoveToAttack(); }, false, "MoveToAttack"},
		{[](C& c) { c.SetStateAsAttack(); }, false, "Attack"},
		{[](C& c) { c.SetStateAsSurprised(); }, false, "Surprised"},
		{[](C& c) { c.SetStateAsCarried(); }, false, "Carried"},
	};
	oCK7EntityCpntAggroTarget& target = *SpawnTarget(oCVec3(0.f, 0.f, 0.f));
	for (oSRow const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		oSEnemy e = SpawnEnemy(oEK7AttackerType::Melee, oCVec3(0.f, 0.f, 3.f));
		e.m_pBrain->SetStateAsAggro();
		Frame();
		ASSERT_EQ(e.m_pAttacker->GetCurrentAggroTarget(), &target);
		e.m_pAttacker->RequestAttack();
		row.m_pRequest(*e.m_pBrain);
		EXPECT_EQ(e.m_pAttacker->GetCurrentAggroTarget() == nullptr, row.m_bLeaves);
		EXPECT_EQ(e.m_pAttacker->IsAttackRequested(), !row.m_bLeaves) << "a turn is held on a target: leaving it drops the request";
		EXPECT_EQ(target.IsAttackerAttachedToTarget(*e.m_pAttacker), !row.m_bLeaves);
		EXPECT_EQ(e.m_pAttacker->GetLastAggroTarget(), &target) << "the last target is kept";
		oIEntityCpnt::SafeDeactivate(e.m_pAttacker);
		EXPECT_EQ(target.GetAttachedAttackerCount(), 0u) << "deactivated: detached";
	}
}

// Without an enemy controller the attacker is refused at Link: reported,
// never registered, it detects nothing and the frame runs.
TEST_F(K7AggroAttacker, WithoutAControllerItStaysInert)
{
	SpawnTarget(oCVec3(0.f, 0.f, 0.f));
	unsigned const registered = m_pArbiter->GetAttackers().GetLength();
	testing::internal::CaptureStderr();
	oSEnemy e = SpawnEnemy(oEK7AttackerType::Melee, oCVec3(0.f, 0.f, 3.f), nullptr, {}, false);
	std::string const err = testing::internal::GetCapturedStderr();
	EXPECT_NE(err.find("without an enemy controller"), std::string::npos) << err;
	ASSERT_TRUE(e.m_pAttacker);
	EXPECT_EQ(e.m_pAttacker->GetEnemyController(), nullptr);
	EXPECT_EQ(m_pArbiter->GetAttackers().GetLength(), registered);
	Frame();
	EXPECT_EQ(e.m_pAttacker->GetTarget(), nullptr);
	EXPECT_EQ(e.m_pAttacker->GetCurrentAggroTarget(), nullptr);
	e.m_pAttacker->ForceExitAggroMode();
	e.m_pAttacker->ForceUpdateDetection();
	m_pArbiter->ForceUpdateAllAttackerDetection();
	Frame();
}

// Pickers that resolve to nothing: an attacker whose detector is missing
// sees nobody; a target whose value publishers are missing keeps its
// defaults.
TEST_F(K7AggroAttacker, UnresolvedPickers)
{
	oCK7EntityCpntAggroTarget& target = *SpawnTarget(oCVec3(0.f, 0.f, 0.f), [](oCK7EntityCpntAggroTargetSettings& s) {
		s.m_oNbWeakMeleeSlotValuePicker.SetCpntAndSignal(oCTStrLiteral<char>("Nobody"), 5);
		s.m_oAttackerPerAttackRatioValuePicker.SetCpntAndSignal(oCTStrLiteral<char>("Aggro"), 12345);
	});
	EXPECT_EQ(target.GetNbFreeSlotForAttackerType(oEK7AttackerType::Melee), 5);
	EXPECT_FLOAT_EQ(target.GetAttackerPerAttackRatio(), 3.f);
	oSEnemy blind = SpawnEnemy(oEK7AttackerType::Melee, oCVec3(0.f, 0.f, 3.f), nullptr,
		[](oCK7EntityCpntAggroAttackerSettings& s) { s.m_oDetectorPicker.SetCpntName(oCTStrLiteral<char>("Missing")); });
	EXPECT_EQ(blind.m_pAttacker->GetDetector(), nullptr);
	Frame();
	EXPECT_EQ(blind.m_pAttacker->GetTarget(), nullptr);
	EXPECT_EQ(target.GetAttachedAttackerCount(), 0u);
	m_pArbiter->ForceUpdateAllAttackerDetection();
	Frame();
	EXPECT_EQ(target.GetAttachedAttackerCount(), 0u);
}
