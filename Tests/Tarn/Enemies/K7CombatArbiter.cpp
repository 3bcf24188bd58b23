// The combat arbiter on the game scene: its step, the attack turns per
// target and type with recording attackers, the number of turn holders,
// the circle slots, and the total the audio reads.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Enemies/K7AggroFixture.h"
#include "Reflection/oMetaClass.h"
#include "Tarn/Enemies/oK7Random.h"

oIMetaClass const* oCK7RecordingAttackerSettings::GetCpntMetaClass() const { return oCTRegisterClass<oCK7RecordingAttacker>::MetaClass(); }
void oCK7RecordingAttackerSettings::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCK7RecordingAttackerSettings)
void oCK7RecordingAttacker::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCK7RecordingAttacker)

namespace
{
	// Every draw the same: 999 never wins the 0.15 multi-attack chance, 0
	// always does.
	int g_iArbiterDraw = 999;
	int ArbiterDraw() { return g_iArbiterDraw; }
	struct oSArbiterDraws
	{
		explicit oSArbiterDraws(int draw)
		{
			g_iArbiterDraw = draw;
			m_pPrevious = oK7SetRandomSource(&ArbiterDraw);
		}
		~oSArbiterDraws() { oK7SetRandomSource(m_pPrevious); }
		oTK7RandomSource m_pPrevious;
	};

	std::vector<std::string> QueueNames(oCK7EntityCpntAggroTarget::oTQueue const& queue)
	{
		std::vector<std::string> names;
		for (oCK7EntityCpntAggroAttacker* a : queue)
			names.push_back(oK7As<oCK7RecordingAttacker>(a) ? oK7As<oCK7RecordingAttacker>(a)->m_sName : "?");
		return names;
	}

	constexpr float c_fArbiterFrame = 1.f / 60.f;
} // namespace

class K7CombatArbiter : public K7AggroFixture
{
protected:
	// Recording attackers attached in the order of the names, 4 m around
	// the target.
	std::vector<oCK7RecordingAttacker*> Attach(oCK7EntityCpntAggroTarget& target, std::vector<char const*> const& names,
		oEK7AttackerType::EType type = oEK7AttackerType::Melee)
	{
		std::vector<oCK7RecordingAttacker*> out;
		for (size_t i = 0; i < names.size(); ++i)
		{
			float const a = float(i) * 0.9f;
			oSEnemy e = SpawnEnemy(type, target.GrabEntity().GetPosition() + oCVec3(4.f * std::sin(a), 0.f, 4.f * std::cos(a)), names[i]);
			target.AttachAttackerToTarget(*e.m_pAttacker);
			out.push_back(e.Recording());
		}
		return out;
	}
};

TEST_F(K7CombatArbiter, RunsAsTheSceneStepBeforeTheEntityPhases)
{
	EXPECT_EQ(oCK7AggroSceneContext::c_uClassId, 279726994u);
	EXPECT_EQ(m_pArbiter->GetUpdateStep().GetPriority(), 7010);
	EXPECT_EQ(m_pArbiter->GetUpdateStep().GetScheduler(), &m_oScene.GrabScheduler());
	oCK7EntityCpntAggroTarget* target = SpawnTarget(oCVec3(0.f, 0.f, 0.f));
	ASSERT_TRUE(target);
	ASSERT_EQ(m_pArbiter->GetTargets().GetLength(), 1u);
	Frame();
	EXPECT_NEAR(target->GetAttackTimer(oEK7AttackerType::Melee), -c_fArbiterFrame, 1e-6f) << "an empty queue only runs its timer down";
	EXPECT_NEAR(target->GetAttackTimer(oEK7AttackerType::Ranged), -c_fArbiterFrame, 1e-6f);
	EXPECT_EQ(target->GetAttackTimer(oEK7AttackerType::Leader), 0.f) << "types never attached get no turns";
}

// Three attackers, one turn: A goes back and B is asked at once; the timer
// stands while B approaches and runs while it strikes; C is asked only once
// B is idle and 0.5 s have run out.
TEST_F(K7CombatArbiter, TurnsRotateThroughTheQueue)
{
	oSArbiterDraws draws(999);
	oCK7EntityCpntAggroTarget& target = *SpawnTarget(oCVec3(0.f, 0.f, 0.f));
	std::vector<oCK7RecordingAttacker*> abc = Attach(target, {"A", "B", "C"});
	oCK7RecordingAttacker& b = *abc[1];
	EXPECT_EQ(target.ComputeMaxAttackingAttackerForType(oEK7AttackerType::Melee), 1);
	Frame();
	EXPECT_EQ(QueueNames(target.GetQueue(oEK7AttackerType::Melee)), (std::vector<std::string>{"B", "C", "A"}));
	EXPECT_EQ(m_asRequests, (std::vector<std::string>{"B"}));
	EXPECT_FLOAT_EQ(target.GetAttackTimer(oEK7AttackerType::Melee), 0.5f) << "pending request: the approach holds the timer";
	ASSERT_TRUE(b.m_bApproaching) << "B took its request in its step";
	for (int i = 0; i < 60; ++i)
		Frame();
	EXPECT_FLOAT_EQ(target.GetAttackTimer(oEK7AttackerType::Melee), 0.5f) << "the timer stands while B approaches";
	EXPECT_EQ(m_asRequests.size(), 1u);
	// B strikes and cools down: busy, the timer runs.
	b.m_bApproaching = false;
	b.m_bBusy = true;
	for (int i = 0; i < 40; ++i)
		Frame();
	EXPECT_LT(target.GetAttackTimer(oEK7AttackerType::Melee), 0.f);
	EXPECT_EQ(m_asRequests.size(), 1u) << "B busy holds its turn whatever the timer";
	b.m_bBusy = false;
	Frame();
	EXPECT_EQ(QueueNames(target.GetQueue(oEK7AttackerType::Melee)), (std::vector<std::string>{"C", "A", "B"}));
	EXPECT_EQ(m_asRequests, (std::vector<std::string>{"B", "C"}));
}

// B idle again before the timer ran out waits for it.
TEST_F(K7CombatArbiter, AnIdleHolderWaitsForTheTimer)
{
	oSArbiterDraws draws(999);
	oCK7EntityCpntAggroTarget& target = *SpawnTarget(oCVec3(0.f, 0.f, 0.f));
	std::vector<oCK7RecordingAttacker*> abc = Attach(target, {"A", "B", "C"});
	Frame();
	abc[1]->m_bApproaching = false; // B gives up at once: idle
	int frames = 0;
	while (m_asRequests.size() == 1 && frames < 100)
	{
		Frame();
		++frames;
	}
	EXPECT_EQ(m_asRequests, (std::vector<std::string>{"B", "C"}));
	EXPECT_NEAR(frames, 31, 1) << "0.5 s at 1/60 s: 30 frames, and the one that sees the timer out";
}

// A head attacker knocked out of control goes to the back at once, and the
// next one is asked, whatever the timer.
TEST_F(K7CombatArbiter, AHolderOutOfControlGoesBackAtOnce)
{
	oSArbiterDraws draws(999);
	oCK7EntityCpntAggroTarget& target = *SpawnTarget(oCVec3(0.f, 0.f, 0.f));
	std::vector<oCK7RecordingAttacker*> abc = Attach(target, {"A", "B", "C"});
	Frame();
	ASSERT_EQ(m_asRequests, (std::vector<std::string>{"B"}));
	Frame();
	abc[1]->m_bInControl = false;
	Frame();
	EXPECT_EQ(QueueNames(target.GetQueue(oEK7AttackerType::Melee)), (std::vector<std::string>{"C", "A", "B"}));
	EXPECT_EQ(m_asRequests, (std::vector<std::string>{"B", "C"}));
	EXPECT_FLOAT_EQ(target.GetAttackTimer(oEK7AttackerType::Melee), 0.5f) << "the timer from the one that went back";
}

// Four attackers hold two turns: A goes back and the one at position 1 is
// asked; with the multi-attack chance won at every draw, each visit sends
// its attacker back and asks the next holder.
TEST_F(K7CombatArbiter, TurnHoldersAndMultiAttacks)
{
	{
		oSArbiterDraws draws(999);
		oCK7EntityCpntAggroTarget& target = *SpawnTarget(oCVec3(0.f, 0.f, 0.f));
		Attach(target, {"A", "B", "C", "D"});
		EXPECT_EQ(target.ComputeMaxAttackingAttackerForType(oEK7AttackerType::Melee), 2) << "ceil(4 / 3)";
		Frame();
		EXPECT_EQ(QueueNames(target.GetQueue(oEK7AttackerType::Melee)), (std::vector<std::string>{"B", "C", "D", "A"}));
		EXPECT_EQ(m_asRequests, (std::vector<std::string>{"C"})) << "the holder at position max - 1";
	}
	m_asRequests.clear();
	oSArbiterDraws draws(0);
	oCK7EntityCpntAggroTarget& target = *SpawnTarget(oCVec3(100.f, 0.f, 0.f));
	Attach(target, {"E", "F", "G"});
	Frame();
	EXPECT_EQ(m_asRequests, (std::vector<std::string>{"F", "G", "E"})) << "three visits, each one multi";
	EXPECT_EQ(QueueNames(target.GetQueue(oEK7AttackerType::Melee)), (std::vector<std::string>{"E", "F", "G"}));
}

// ceil(n / ratio) as an integer, never more than the queue: a ratio that
// is not above 0 (or not a number) is clamped, an infinite quotient never
// becomes an integer.
TEST_F(K7CombatArbiter, TurnHolderCount)
{
	struct oSRow
	{
		unsigned m_uAttackers;
		float m_fRatio;
		int m_iMax;
		char const* m_szWhy;
	} const rows[] = {
		{4, 3.f, 2, "ceil(4 / 3)"},
		{3, 3.f, 1, "one per started group of three"},
		{0, 3.f, 0, "nobody attached"},
		{5, 2.5f, 2, "a float ratio"},
		{2, 0.5f, 2, "a ratio below 1 is capped by the queue"},
		{2, 0.f, 2, "ratio 0: every attacker holds a turn"},
		{2, -1.f, 2, "a negative ratio likewise"},
		{2, std::numeric_limits<float>::quiet_NaN(), 2, "not a number likewise"},
		{1, std::numeric_limits<float>::denorm_min(), 1, "an infinite quotient stays a float"},
		{3, std::numeric_limits<float>::infinity(), 0, "an infinite ratio: ceil(0) turns"},
	};
	float x = 0.f;
	for (oSRow const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		float const ratio = row.m_fRatio;
		oCK7EntityCpntAggroTarget& target =
			*SpawnTarget(oCVec3(x += 100.f, 0.f, 0.f), [ratio](oCK7EntityCpntAggroTargetSettings& s) { s.m_oAttackerPerAttackRatioValuePicker.GrabDefaultValue().SetValue(ratio); });
		for (unsigned i = 0; i < row.m_uAttackers; ++i)
			target.AttachAttackerToTarget(*SpawnEnemy(oEK7AttackerType::Melee, oCVec3(x, 0.f, 3.f + float(i)), "R").m_pAttacker);
		EXPECT_EQ(target.ComputeMaxAttackingAttackerForType(oEK7AttackerType::Melee), row.m_iMax);
		Frame();
		EXPECT_EQ(target.GetAttachedAttackerCount(), row.m_uAttackers) << "the turn step runs without harm";
	}
}

// Five attackers sit 72 degrees apart from the circle angle, each on the
// slot nearest to it; a lone one sits on the circle point nearest to it.
TEST_F(K7CombatArbiter, SlotPositionsOnTheCircle)
{
	oCK7EntityCpntAggroTarget& target = *SpawnTarget(oCVec3(1.f, 0.f, 1.f));
	float const step = 6.28318530718f / 5.f;
	// Attached in an order that is not the slots': slot k goes to the one
	// standing near it.
	int const slotOf[5] = {3, 0, 4, 1, 2};
	std::vector<oSEnemy> enemies;
	for (int i = 0; i < 5; ++i)
	{
		float const a = float(slotOf[i]) * step;
		enemies.push_back(SpawnEnemy(oEK7AttackerType::Melee, oCVec3(1.f + 2.5f * std::sin(a), 0.f, 1.f + 2.5f * std::cos(a)), "R"));
		target.AttachAttackerToTarget(*enemies.back().m_pAttacker);
	}
	Frame();
	EXPECT_EQ(target.GetAggroCircleAngle(), 0.f) << "five attached: the angle stays";
	for (int i = 0; i < 5; ++i)
	{
		float const a = float(slotOf[i]) * step;
		oCVec3 const p = enemies[size_t(i)].m_pAttacker->GetAggroPosition();
		EXPECT_NEAR(p.m_fX, 1.f + 2.f * std::sin(a), 1e-4f) << "attacker " << i;
		EXPECT_NEAR(p.m_fZ, 1.f + 2.f * std::cos(a), 1e-4f) << "attacker " << i;
		EXPECT_EQ(p.m_fY, 0.f);
	}
	// A lone attacker at (3, 4) from another target.
	oCK7EntityCpntAggroTarget& lone = *SpawnTarget(oCVec3(100.f, 0.f, 0.f));
	oSEnemy e = SpawnEnemy(oEK7AttackerType::Melee, oCVec3(103.f, 0.f, 4.f), "L");
	lone.AttachAttackerToTarget(*e.m_pAttacker);
	Frame(); // the target's pre-update turns the circle after the arbiter's step
	Frame();
	EXPECT_NEAR(e.m_pAttacker->GetAggroPosition().m_fX, 100.f + 2.f * 0.6f, 1e-4f);
	EXPECT_NEAR(e.m_pAttacker->GetAggroPosition().m_fZ, 2.f * 0.8f, 1e-4f);
	// Ranged attackers get no slot.
	oSEnemy ranged = SpawnEnemy(oEK7AttackerType::Ranged, oCVec3(100.f, 0.f, 5.f), "Ra");
	lone.AttachAttackerToTarget(*ranged.m_pAttacker);
	Frame();
	EXPECT_EQ(ranged.m_pAttacker->GetAggroPosition().m_fX, 0.f);
	EXPECT_EQ(ranged.m_pAttacker->GetAggroPosition().m_fZ, 0.f);
}

// Attackers or a target at no number: no crash, the others still get slots
// and turns, and nobody is handed a position that is not a number.
TEST_F(K7CombatArbiter, PositionsThatAreNotNumbers)
{
	float const nan = std::numeric_limits<float>::quiet_NaN();
	oCK7EntityCpntAggroTarget& target = *SpawnTarget(oCVec3(0.f, 0.f, 0.f));
	oSEnemy good = SpawnEnemy(oEK7AttackerType::Melee, oCVec3(0.f, 0.f, 3.f), "G");
	oSEnemy bad = SpawnEnemy(oEK7AttackerType::Melee, oCVec3(0.f, 0.f, -3.f), "N");
	target.AttachAttackerToTarget(*bad.m_pAttacker);
	target.AttachAttackerToTarget(*good.m_pAttacker);
	Place(*bad.m_pEntity, oCVec3(nan, 0.f, nan));
	Frame();
	Frame();
	oCVec3 const g = good.m_pAttacker->GetAggroPosition(), b = bad.m_pAttacker->GetAggroPosition();
	EXPECT_TRUE(std::isfinite(g.m_fX) && std::isfinite(g.m_fZ));
	EXPECT_TRUE(std::isfinite(b.m_fX) && std::isfinite(b.m_fZ)) << "the last slot, not a number";
	EXPECT_NEAR(g.m_fZ, 2.f, 1e-4f) << "the good one takes the slot nearest to it";
	EXPECT_EQ(target.GetAttachedAttackerCount(), 2u);
	oCK7EntityCpntAggroTarget& lost = *SpawnTarget(oCVec3(100.f, 0.f, 0.f));
	oSEnemy other = SpawnEnemy(oEK7AttackerType::Melee, oCVec3(100.f, 0.f, 3.f), "O");
	lost.AttachAttackerToTarget(*other.m_pAttacker);
	Place(lost.GrabEntity(), oCVec3(nan, nan, nan));
	Frame();
	EXPECT_EQ(other.m_pAttacker->GetAggroPosition().m_fX, 0.f) << "a target at no number hands out no slot";
}

// The total the audio reads: every attached attacker of every target.
TEST_F(K7CombatArbiter, TotalAttachedAttackerCount)
{
	EXPECT_EQ(m_pArbiter->GetTotalAttachedAttackerCount(), 0u);
	oCK7EntityCpntAggroTarget& one = *SpawnTarget(oCVec3(0.f, 0.f, 0.f));
	oCK7EntityCpntAggroTarget& two = *SpawnTarget(oCVec3(100.f, 0.f, 0.f));
	Attach(one, {"A", "B"});
	oCK7RecordingAttacker* c = Attach(two, {"C"}, oEK7AttackerType::Ranged)[0];
	EXPECT_EQ(m_pArbiter->GetTotalAttachedAttackerCount(), 3u);
	oIEntityCpnt::SafeDeactivate(&two);
	EXPECT_EQ(m_pArbiter->GetTotalAttachedAttackerCount(), 2u) << "a target gone takes its attackers along";
	EXPECT_EQ(m_pArbiter->GetTargets().GetLength(), 1u);
	EXPECT_EQ(c->GetCurrentAggroTarget(), nullptr);
	EXPECT_EQ(c->GetLastAggroTarget(), nullptr) << "a target gone is no last target: no bonus for what takes its place";
}
