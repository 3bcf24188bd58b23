// The aggro target's slots as enemies attach through their aggro attackers
// on the game scene: the default slots, the leader's additional ones and
// what happens when the leader goes, a target without slots of its own, a
// target that needs player input, and the hero's count of free slots.
#include <gtest/gtest.h>

#include "Enemies/K7AggroFixture.h"

class K7AggroSlots : public K7AggroFixture
{
protected:
	// Enemies of the type on a ring of 3 m around the origin, from the angle.
	std::vector<oSEnemy> Ring(oEK7AttackerType::EType type, unsigned count, float from)
	{
		std::vector<oSEnemy> out;
		for (unsigned i = 0; i < count; ++i)
		{
			float const a = from + 0.4f * float(i);
			out.push_back(SpawnEnemy(type, oCVec3(3.f * std::sin(a), 0.f, 3.f * std::cos(a))));
		}
		return out;
	}
	static unsigned Attached(std::vector<oSEnemy> const& enemies)
	{
		unsigned n = 0;
		for (oSEnemy const& e : enemies)
			n += e.m_pAttacker->GetCurrentAggroTarget() != nullptr;
		return n;
	}
	struct oSSlots
	{
		int m_iWeak, m_iOverflow, m_iWeakAndStrong, m_iFreeMelee, m_iFreeStrong;
	};
	static void ExpectSlots(oCK7EntityCpntAggroTarget const& t, oSSlots const& s, char const* why)
	{
		SCOPED_TRACE(why);
		EXPECT_EQ(t.GetNbRemainingWeakMeleeAttackerSlot(), s.m_iWeak);
		EXPECT_EQ(t.GetNbWeakAttackerUsingStrongAttackerSlot(), s.m_iOverflow);
		EXPECT_EQ(t.GetNbRemainingWeakAndStrongMeleeAttackerSlot(), s.m_iWeakAndStrong);
		EXPECT_EQ(t.GetNbFreeSlotForAttackerType(oEK7AttackerType::Melee), s.m_iFreeMelee);
		EXPECT_EQ(t.GetNbFreeSlotForAttackerType(oEK7AttackerType::StrongMelee), s.m_iFreeStrong);
	}
};

// Five Melee fill a default target (three weak slots, then both strong
// ones); a sixth finds no slot, nor does a Strong Melee.
TEST_F(K7AggroSlots, FiveMeleeFillADefaultTarget)
{
	oCK7EntityCpntAggroTarget& target = *SpawnTarget(oCVec3(0.f, 0.f, 0.f));
	ExpectSlots(target, {3, 0, 2, 5, 2}, "empty (3, 2, 2)");
	EXPECT_EQ(target.GetNbRemainingRangedAttackerSlot(), 2);
	std::vector<oSEnemy> melee = Ring(oEK7AttackerType::Melee, 5, 0.f);
	Frame();
	EXPECT_EQ(Attached(melee), 5u);
	ExpectSlots(target, {0, 2, 0, 0, 0}, "five Melee");
	std::vector<oSEnemy> late = Ring(oEK7AttackerType::Melee, 1, 3.f);
	std::vector<oSEnemy> strong = Ring(oEK7AttackerType::StrongMelee, 1, 4.f);
	for (int i = 0; i < 3; ++i)
		Frame();
	EXPECT_EQ(Attached(late), 0u) << "a sixth Melee";
	EXPECT_EQ(Attached(strong), 0u) << "a Strong Melee";
	EXPECT_NE(late[0].m_pAttacker->GetTarget(), nullptr) << "it still follows the hero it sees";
	EXPECT_EQ(target.GetQueue(oEK7AttackerType::Melee).GetLength(), 5u);
}

// A leader granting (1, 0, 0) makes four weak slots: the fifth Melee takes a
// strong slot and leaves one to a Strong Melee. When the leader goes the
// remainders read negative and nobody attaches until enough have left.
TEST_F(K7AggroSlots, TheLeadersSlotsComeAndGo)
{
	oCK7EntityCpntAggroTarget& target = *SpawnTarget(oCVec3(0.f, 0.f, 0.f));
	oSEnemy leader = SpawnEnemy(oEK7AttackerType::Leader, oCVec3(0.f, 0.f, 6.f), nullptr,
		[](oCK7EntityCpntAggroAttackerSettings& s) { s.m_iAdditionalWeakSlot = 1; });
	Frame();
	ASSERT_EQ(m_pArbiter->GetLeader(), leader.m_pAttacker) << "a Leader that acquires a target leads";
	EXPECT_EQ(leader.m_pAttacker->GetCurrentAggroTarget(), nullptr) << "a Leader is never attached";
	ExpectSlots(target, {4, 0, 2, 6, 2}, "with the leader");
	std::vector<oSEnemy> melee = Ring(oEK7AttackerType::Melee, 5, 0.f);
	Frame();
	EXPECT_EQ(Attached(melee), 5u);
	ExpectSlots(target, {0, 1, 1, 1, 1}, "the fifth Melee in a strong slot");
	std::vector<oSEnemy> strong = Ring(oEK7AttackerType::StrongMelee, 2, 3.f);
	Frame();
	EXPECT_EQ(Attached(strong), 1u) << "one strong slot left";
	ExpectSlots(target, {0, 1, 0, 0, 0}, "full");
	EXPECT_EQ(m_pArbiter->GetTotalAttachedAttackerCount(), 6u);
	// The Strong Melee left out would take the next strong slot: it goes.
	for (oSEnemy const& e : strong)
		if (!e.m_pAttacker->GetCurrentAggroTarget())
			oIEntityCpnt::SafeDeactivate(e.m_pAttacker);

	oIEntityCpnt::SafeDeactivate(leader.m_pAttacker);
	EXPECT_EQ(m_pArbiter->GetLeader(), nullptr);
	ExpectSlots(target, {0, 2, -1, -1, -1}, "the leader gone: more attached than slots");
	std::vector<oSEnemy> waiting = Ring(oEK7AttackerType::Melee, 1, 5.f);
	Frame();
	EXPECT_EQ(Attached(waiting), 0u);
	oIEntityCpnt::SafeDeactivate(melee[0].m_pAttacker);
	Frame();
	ExpectSlots(target, {0, 1, 0, 0, 0}, "one Melee left");
	EXPECT_EQ(Attached(waiting), 0u) << "still no free slot";
	oIEntityCpnt::SafeDeactivate(melee[1].m_pAttacker);
	ExpectSlots(target, {0, 0, 1, 1, 1}, "two Melee left");
	Frame();
	EXPECT_EQ(Attached(waiting), 1u) << "now the waiting Melee attaches";
}

// The leader's slots never open a target without slots of its own: no
// melee attacker on a (0, 0, 2) target, ranged ones still.
TEST_F(K7AggroSlots, ATargetWithoutMeleeSlotsGetsNoMeleeAttacker)
{
	oCK7EntityCpntAggroTarget& target = *SpawnTarget(oCVec3(0.f, 0.f, 0.f), [](oCK7EntityCpntAggroTargetSettings& s) {
		s.m_oNbWeakMeleeSlotValuePicker.GrabDefaultValue().SetValue(0);
		s.m_oNbStrongMeleeSlotValuePicker.GrabDefaultValue().SetValue(0);
	});
	SpawnEnemy(oEK7AttackerType::Leader, oCVec3(0.f, 0.f, 6.f), nullptr, [](oCK7EntityCpntAggroAttackerSettings& s) {
		s.m_iAdditionalWeakSlot = 1;
		s.m_iAdditionalWeakOrStrongSlot = 1;
	});
	Frame();
	ASSERT_NE(m_pArbiter->GetLeader(), nullptr);
	EXPECT_EQ(target.GetNbFreeSlotForAttackerType(oEK7AttackerType::Melee), 2) << "the leader's slots are free";
	EXPECT_EQ(target.GrabNbSlotForAttackerType(oEK7AttackerType::Melee), 0) << "but the target has none of its own";
	std::vector<oSEnemy> melee = Ring(oEK7AttackerType::Melee, 2, 0.f);
	std::vector<oSEnemy> strong = Ring(oEK7AttackerType::StrongMelee, 1, 1.f);
	std::vector<oSEnemy> ranged = Ring(oEK7AttackerType::Ranged, 1, 2.f);
	for (int i = 0; i < 3; ++i)
		Frame();
	EXPECT_EQ(Attached(melee) + Attached(strong), 0u);
	EXPECT_EQ(Attached(ranged), 1u);
}

// A hero whose target needs player input offers nothing while its player
// has none, and loses every attacker at its next pre-update.
TEST_F(K7AggroSlots, ATargetNeedingInputDropsItsAttackersWithoutInput)
{
	oSHeroTarget hero = SpawnHeroTarget(false, oCVec3(0.f, 0.f, 0.f),
		[](oCK7EntityCpntAggroTargetSettings& s) { s.m_oNeedPlayerInputValuePicker.GrabDefaultValue().SetValue(true); });
	ASSERT_TRUE(hero.m_pTarget && hero.m_pTarget->IsActivated());
	ASSERT_TRUE(m_oScene.PlayerHasInput());
	std::vector<oSEnemy> melee = Ring(oEK7AttackerType::Melee, 3, 0.f);
	Frame();
	ASSERT_EQ(Attached(melee), 3u);
	hero.m_pController->m_iInputActivation = 0;
	ASSERT_FALSE(m_oScene.PlayerHasInput());
	EXPECT_EQ(hero.m_pTarget->GetNbFreeSlotForAttackerType(oEK7AttackerType::Melee), 0);
	EXPECT_EQ(hero.m_pTarget->GetAttachedAttackerCount(), 3u) << "until its pre-update";
	Frame();
	EXPECT_EQ(hero.m_pTarget->GetAttachedAttackerCount(), 0u);
	EXPECT_EQ(Attached(melee), 0u) << "and none attaches again";
	hero.m_pController->m_iInputActivation = 1;
	Frame();
	EXPECT_EQ(Attached(melee), 3u) << "input back: slots back";
}

// The hero's crowding: the free weak, weak-and-strong and ranged slots of
// its aggro target; a component of another class counts as no target.
TEST_F(K7AggroSlots, TheHerosFreeSlotCount)
{
	oSHeroTarget hero = SpawnHeroTarget(false, oCVec3(0.f, 0.f, 0.f));
	EXPECT_EQ(hero.m_pController->ComputeAggroTargetNbTotalRemainingAttackerSlot(), 7);
	Ring(oEK7AttackerType::Melee, 4, 0.f);
	Ring(oEK7AttackerType::Ranged, 1, 3.f);
	Frame();
	EXPECT_EQ(hero.m_pController->ComputeAggroTargetNbTotalRemainingAttackerSlot(), 0 + 1 + 1) << "four Melee, one Ranged";
	hero.m_pController->DeactivateAggroTarget();
	EXPECT_EQ(hero.m_pController->ComputeAggroTargetNbTotalRemainingAttackerSlot(), 0) << "deactivated: no arbiter, no slot";
	EXPECT_EQ(m_pArbiter->GetTotalAttachedAttackerCount(), 0u);
}
