// The enemy controller's state machine on a spawned enemy stepped at
// 1/60 s, with a recording aggro attacker: the way from Base to an attack
// and back to Aggro, the attack chain, the alert ratio's fill, the guards of
// the requests (the current state, Dead and Carried, not stunnable, no
// state at all), the death with its achievements and the corpse's end.
#include <gtest/gtest.h>

#include "Enemies/K7EnemyFight.h"
#include "Tarn/Enemies/oK7Random.h"

oIMetaClass const* oCK7TestAttackerSettings::GetCpntMetaClass() const { return oCTRegisterClass<oCK7TestAttacker>::MetaClass(); }
void oCK7TestAttackerSettings::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCK7TestAttackerSettings)
void oCK7TestAttacker::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCK7TestAttacker)

namespace
{
	oCVec3 const c_v3Hero(1.f, 0.f, 3.f);
}

// A hero comes into view: Alert, Surprised (first contact), TargetFound;
// attached, Aggro; its turn, MoveToAttack; in range, Attack; the attack
// played, Aggro again. Base and Alert take the enemy out of aggro.
TEST(K7EnemyStates, FromBaseToAnAttackAndBackToAggro)
{
	K7Fighter f;
	f.Spawn();
	EXPECT_EQ(f.m_pAttacker->m_uExits, 1u) << "Base's enter";
	f.m_pAttacker->Report(true, c_v3Hero);
	f.Frames(1);
	EXPECT_TRUE(f.m_pBrain->IsStateAlert());
	f.Frames(1);
	EXPECT_TRUE(f.m_pBrain->IsStateSurprised()) << "no increase time: promoted at its first update, first contact";
	EXPECT_EQ(f.m_pAttacker->m_uExits, 2u) << "Alert's enter";
	EXPECT_NEAR(f.m_pBrain->GetLookAtDirection().m_fZ, 1.f, 1e-3f) << "it looks at the hero";
	f.Done("Surprised");
	f.Frames(1);
	EXPECT_TRUE(f.m_pBrain->IsStateTargetFound());
	EXPECT_TRUE(f.m_pBrain->IsInCombat());
	EXPECT_TRUE(f.Cpnt("KnowPlayerPos")->IsActivated());
	f.Frames(1);
	EXPECT_TRUE(f.m_pBrain->IsStateTargetFound()) << "not attached yet";
	f.m_pAttacker->m_bAttached = true;
	f.Frames(1);
	EXPECT_TRUE(f.m_pBrain->IsStateAggro());
	f.m_pBrain->SetStateAsMoveToAttack(); // the turn granted
	f.m_pAttacker->InRange(true);
	f.Frames(1);
	EXPECT_TRUE(f.m_pBrain->IsStateAttack());
	f.m_pAttacker->InRange(false);
	f.Done("Attack");
	f.Frames(1);
	EXPECT_TRUE(f.m_pBrain->IsStateAggro());
	EXPECT_EQ(f.Log(), "Alert Surprised TargetFound Aggro MoveToAttack Attack Aggro");
	EXPECT_EQ(f.m_pAttacker->m_uExits, 2u) << "no exit from aggro in the combat states";
	// Losing the target: Alert with a full ratio; detached: TargetFound.
	f.m_pAttacker->m_bAttached = false;
	f.Frames(1);
	EXPECT_TRUE(f.m_pBrain->IsStateTargetFound());
	f.m_pAttacker->Report(false, c_v3Hero);
	f.Frames(1);
	EXPECT_TRUE(f.m_pBrain->IsStateAlert());
	EXPECT_EQ(f.m_pBrain->GetAlertRatio(), 1.f);
	EXPECT_FALSE(f.m_pBrain->IsInCombat());
}

TEST(K7EnemyStates, AttackChain)
{
	struct
	{
		int m_iChain;
		char const* m_szLog;
		char const* m_szWhy;
	} const rows[] = {
		{3, "MoveToAttack Attack MoveToAttack Attack MoveToAttack Attack Aggro", "three attacks before Aggro"},
		{1, "MoveToAttack Attack Aggro", "the default: one"},
		{0, "MoveToAttack Attack Aggro", "0: back to Aggro after each"},
	};
	for (auto const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		K7Fighter f;
		f.m_pSettings->m_oAttackCountBeforeCooldown.GrabDefaultValue().SetValue(row.m_iChain);
		f.Spawn();
		f.m_pAttacker->Report(true, c_v3Hero);
		f.m_pAttacker->m_bAttached = true;
		f.m_pAttacker->InRange(true);
		f.m_pBrain->SetStateAsMoveToAttack();
		for (unsigned i = 0; i < 12 && !f.m_pBrain->IsStateAggro(); ++i)
		{
			f.Frames(1);
			if (f.m_pBrain->IsStateAttack())
				f.Done("Attack");
		}
		EXPECT_EQ(f.Log(), row.m_szLog);
	}
}

// 2 s to fill at the edge of 10, 3 times faster at the enemy: a hero 5 away
// fills (0.5 × 3 + 0.5) × dt / 2 = dt per frame, full after one second.
TEST(K7EnemyStates, AlertRatioFillsWithDistance)
{
	struct
	{
		float m_fIncrease, m_fHeroZ;
		bool m_bHostile;
		unsigned m_uFrames; // until promoted; 0 never within 2 s
		char const* m_szWhy;
	} const rows[] = {
		{2.f, 6.f, false, 60, "5 away: one second"},
		{2.f, 12.f, false, 0, "beyond the alert distance: never"},
		{0.f, 6.f, false, 2, "no increase time: at Alert's first update"},
		{2.f, 6.f, true, 60, "hostile before: TargetFound instead of Surprised"},
	};
	for (auto const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		K7Fighter f;
		f.m_pSettings->m_oAlertIncreaseTime.GrabDefaultValue().SetValue(row.m_fIncrease);
		f.m_pSettings->m_oAlertDistance.GrabDefaultValue().SetValue(10.f);
		f.m_pSettings->m_oAlertNearCoeff.GrabDefaultValue().SetValue(3.f);
		f.Spawn();
		if (row.m_bHostile)
		{
			f.m_pBrain->SetStateAsParrying(); // a hostile state
			f.m_pBrain->SetStateAsAlert(oCVec3(1.f, 0.f, 6.f), 0.f);
			ASSERT_TRUE(f.m_pBrain->WasHostile());
		}
		f.m_pAttacker->Report(true, oCVec3(1.f, 0.f, row.m_fHeroZ));
		unsigned frames = 0;
		for (unsigned i = 1; i <= 120 && !frames; ++i)
		{
			f.Frames(1);
			if (!f.m_pBrain->IsStateAlert() && !f.m_pBrain->IsStateBase())
				frames = i;
		}
		if (row.m_uFrames > 2)
			EXPECT_NEAR(float(frames), float(row.m_uFrames), 2.f);
		else
			EXPECT_EQ(frames, row.m_uFrames);
		if (frames)
		{
			EXPECT_TRUE(row.m_bHostile ? f.m_pBrain->IsStateTargetFound() : f.m_pBrain->IsStateSurprised());
		}
	}
}

// No target, the alert position reached: the ratio falls by dt / 5 s and
// the enemy goes back to Base at 0; an alert at exactly the origin is Base.
TEST(K7EnemyStates, AlertFallsBackToBase)
{
	K7Fighter f;
	f.m_pSettings->m_oAlertDecreaseTime.GrabDefaultValue().SetValue(0.5f);
	f.Spawn();
	f.m_pBrain->SetStateAsAlert(oCVec3(4.f, 0.f, 4.f), 1.f);
	ASSERT_TRUE(f.m_pBrain->IsStateAlert());
	f.Frames(10);
	EXPECT_TRUE(f.m_pBrain->IsStateAlert()) << "the alert position not reached: the ratio holds";
	EXPECT_EQ(f.m_pBrain->GetAlertRatio(), 1.f);
	f.m_pBrain->_ReachedTargetPosition(oCEntityValueUnion(true));
	f.Frames(15);
	EXPECT_TRUE(f.m_pBrain->IsStateAlert());
	EXPECT_NEAR(f.m_pBrain->GetAlertRatio(), 0.5f, 0.01f);
	f.Frames(16);
	EXPECT_TRUE(f.m_pBrain->IsStateBase());
	EXPECT_EQ(f.m_pBrain->GetAlertRatio(), 0.f);

	K7Fighter g;
	g.Spawn();
	g.m_pEntity->SetPosition(oCVec3(0.f, 0.f, 0.f));
	g.m_pBrain->SetStateAsAlert(oCVec3(0.f, 0.f, 0.f), 1.f);
	EXPECT_TRUE(g.m_pBrain->IsStateBase()) << "the unset alert position of an enemy at the origin";
	g.m_pBrain->SetStateAsAlert(oCVec3(NAN, 0.f, 0.f), 1.f);
	EXPECT_TRUE(g.m_pBrain->IsStateBase()) << "not a number: refused";
}

// A request for the current state does nothing, but for the reactions that
// restart and a forced cinematic request; guarded states stay.
TEST(K7EnemyStates, RequestsForTheCurrentStateAndTheGuards)
{
	typedef oCK7EntityCpntCrazyEnemyController oCEnemy;
	struct
	{
		void (*m_pEnter)(oCEnemy&);
		void (*m_pAgain)(oCEnemy&);
		char const* m_szCpnt;
		unsigned m_uActivations; // of the state's component, after both
		char const* m_szWhy;
	} const rows[] = {
		{[](oCEnemy&) {}, [](oCEnemy& e) { e.SetStateAsBase(); }, "Idle", 0, "Base again: nothing"},
		{[](oCEnemy& e) { e.SetStateAsAggro(); }, [](oCEnemy& e) { e.SetStateAsAggro(); }, "Aggro", 1, "Aggro again: nothing"},
		{[](oCEnemy& e) { e.SetStateAsHitted(); }, [](oCEnemy& e) { e.SetStateAsHitted(); }, "Hitted", 2, "Hitted restarts its reaction"},
		{[](oCEnemy& e) { e.SetStateAsParrying(); }, [](oCEnemy& e) { e.SetStateAsParrying(); }, "Parrying", 2, "Parrying restarts"},
		{[](oCEnemy& e) { e.SetStateAsStunned(); }, [](oCEnemy& e) { e.SetStateAsStunned(); }, "Stun", 1, "Stun again: ignored"},
		{[](oCEnemy& e) { e.SetStateAsDead(oSEntityCpntEnemyDeathType::Normal); }, [](oCEnemy& e) { e.SetStateAsHitted(); }, "Dead", 1,
			"Dead ignores Hitted"},
		{[](oCEnemy& e) { e.SetStateAsDead(oSEntityCpntEnemyDeathType::Normal); }, [](oCEnemy& e) { e.SetStateAsStunned(); }, "Dead", 1,
			"Dead ignores Stunned"},
		{[](oCEnemy& e) { e.SetStateAsForcedToMove(oCVec3(5.f, 0.f, 5.f)); }, [](oCEnemy& e) { e.SetStateAsForcedToMove(oCVec3(6.f, 0.f, 6.f)); },
			"ForcedToMove", 1, "ForcedToMove keeps its state, takes the new place"},
	};
	for (auto const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		K7Fighter f;
		f.Spawn();
		row.m_pEnter(*f.m_pBrain);
		oSK7EnemyState::EType const state = f.m_pBrain->GetState();
		row.m_pAgain(*f.m_pBrain);
		EXPECT_EQ(f.m_pBrain->GetState(), state);
		EXPECT_EQ(std::count(f.m_asLog.begin(), f.m_asLog.end(), std::string(row.m_szCpnt)), long(row.m_uActivations)) << f.Log();
	}
	// Dead and Carried keep their state and the death type they had.
	for (bool carried : {false, true})
	{
		K7Fighter f;
		f.Spawn();
		carried ? f.m_pBrain->SetStateAsCarried() : f.m_pBrain->SetStateAsDead(oSEntityCpntEnemyDeathType::Fall);
		f.m_pBrain->SetStateAsDead(oSEntityCpntEnemyDeathType::DeadZone);
		EXPECT_EQ(f.m_pBrain->GetDeathType(), carried ? oSEntityCpntEnemyDeathType::Normal : oSEntityCpntEnemyDeathType::Fall);
		EXPECT_TRUE(carried ? f.m_pBrain->IsStateCarried() : f.m_pBrain->IsStateDead());
	}
}

// Not stunnable: a Stun or an Absence request leaves at once for Base (the
// stun component never goes on, Base's enter runs again).
TEST(K7EnemyStates, NotStunnableGoesBackToBase)
{
	for (bool absence : {false, true})
	{
		SCOPED_TRACE(absence ? "Absence" : "Stun");
		K7Fighter f;
		f.m_pSettings->m_oCanBeStunned.GrabDefaultValue().SetValue(false);
		f.Spawn();
		f.m_pBrain->SetStateAsAggro();
		unsigned const exits = f.m_pAttacker->m_uExits;
		absence ? f.m_pBrain->SetStateAsAbsence() : f.m_pBrain->SetStateAsStunned();
		EXPECT_TRUE(f.m_pBrain->IsStateBase());
		EXPECT_EQ(f.Log(), "Aggro Idle") << "no stun component, Base entered again";
		EXPECT_EQ(f.m_pAttacker->m_uExits, exits + 1) << "Base's enter only";
		EXPECT_FALSE(f.m_pBrain->WasHostile());
	}
}

// Dead: the hit points go, 10 and 11 count at each death, the body stays
// 40 s and is then despawned.
TEST(K7EnemyStates, DeathCountsAndTheCorpseGoesAfterFortySeconds)
{
	K7Fighter f;
	f.Spawn();
	unsigned deaths = 0;
	struct oSDeaths
	{
		unsigned* m_pCount;
		void On(oCEntityCpntHitPoint&) { ++*m_pCount; }
	} counter{&deaths};
	f.m_pBrain->GetHitPoint()->m_oDeathSignal.Add(&counter, &oSDeaths::On);
	f.m_pBrain->SetIsHealthBuffed(true, 2.f);
	f.m_pBrain->SetStateAsDead(oSEntityCpntEnemyDeathType::Normal);
	EXPECT_EQ(f.HitPoints(), 0.f);
	EXPECT_EQ(deaths, 1u) << "the health buff goes without bringing it back first";
	EXPECT_EQ(f.Achieved(10), 1u);
	EXPECT_EQ(f.Achieved(11), 1u);
	EXPECT_EQ(f.m_pAttacker->m_uExits, 2u);
	f.m_pBrain->GetHitPoint()->m_oDeathSignal.Remove(&counter, &oSDeaths::On);
	struct oSGone
	{
		bool m_bGone = false;
		void On(oCEntity&) { m_bGone = true; }
	} gone;
	f.m_pEntity->m_oDestroyedSignal.Add(&gone, &oSGone::On);
	f.Frames(60 * 40 - 2);
	EXPECT_FALSE(gone.m_bGone) << "the body stays";
	f.Frames(4);
	EXPECT_TRUE(gone.m_bGone) << "despawned past 40 s";
	if (!gone.m_bGone)
		f.m_pEntity->m_oDestroyedSignal.Remove(&gone, &oSGone::On);
}

// Once per enemy: the first stun, ice and burn.
TEST(K7EnemyStates, FirstStunIceAndBurnCountOnce)
{
	K7Fighter a, b;
	a.Spawn();
	b.Spawn();
	b.m_pBrain->SetAchievementProgression(&a.m_oAchievements);
	for (K7Fighter* f : {&a, &a, &b})
	{
		f->m_pBrain->SetStateAsStunned();
		f->m_pBrain->SetStateAsIced();
		f->m_pBrain->SetStateAsOnFire();
		f->m_pBrain->SetStateAsBase();
	}
	for (unsigned id : {12u, 13u, 14u})
		EXPECT_EQ(a.Achieved(id), 2u) << id << ": twice for the first enemy, once for the second";
}

// Without a state (deactivated) every request is refused and reported.
TEST(K7EnemyStates, RequestWithoutAStateIsRefused)
{
	K7Fighter f;
	f.Spawn();
	oIEntityCpnt::SafeDeactivate(f.m_pBrain);
	ASSERT_FALSE(f.m_pBrain->HasState());
	testing::internal::CaptureStderr();
	f.m_pBrain->SetStateAsAggro();
	f.m_pBrain->SetStateAsHitted();
	f.m_pBrain->SetStateAsDead(oSEntityCpntEnemyDeathType::Normal);
	std::string const err = testing::internal::GetCapturedStderr();
	EXPECT_FALSE(f.m_pBrain->HasState());
	EXPECT_NE(err.find("without a state"), std::string::npos) << err;
	EXPECT_EQ(f.Achieved(10), 0u);
}

// Without an Attack component the controller says so at Link and an attack
// ends as it starts: back to Aggro at the next frame.
TEST(K7EnemyStates, MissingAttackComponentEndsAttacksAtOnce)
{
	K7Fighter f;
	f.m_pSettings->m_oAttackStateCpnt.SetCpntName(oCTStr<char>());
	testing::internal::CaptureStderr();
	f.Spawn();
	std::string const err = testing::internal::GetCapturedStderr();
	EXPECT_NE(err.find("no Attack state component"), std::string::npos) << err;
	f.m_pAttacker->Report(true, c_v3Hero);
	f.m_pAttacker->m_bAttached = true;
	f.m_pBrain->SetStateAsAttack();
	EXPECT_TRUE(f.m_pBrain->IsStateAttack());
	f.Frames(1);
	EXPECT_TRUE(f.m_pBrain->IsStateAggro());
}

// MoveToAttack stuck for a second: TargetFound when still far from the
// target, Attack when within the approach offset; a detached non-leader
// leaves for TargetFound, a leader keeps going.
TEST(K7EnemyStates, MoveToAttackStuckOrDetached)
{
	struct
	{
		float m_fHeroZ;
		bool m_bAttached, m_bLeader;
		unsigned m_uFrames;
		char const* m_szLog; // how it starts
		char const* m_szWhy;
	} const rows[] = {
		{3.f, true, false, 62, "MoveToAttack TargetFound", "stuck 2 away, offset 1: TargetFound"},
		{1.5f, true, false, 62, "MoveToAttack Attack", "stuck 0.5 away: Attack"},
		{3.f, true, false, 30, "MoveToAttack", "half a second: still moving"},
		{3.f, false, false, 1, "MoveToAttack TargetFound", "detached: TargetFound"},
		{3.f, false, true, 30, "MoveToAttack", "a leader keeps moving to attack"},
	};
	for (auto const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		K7Fighter f;
		f.Spawn();
		f.m_pAttacker->Report(true, oCVec3(1.f, 0.f, row.m_fHeroZ));
		f.m_pAttacker->m_bAttached = row.m_bAttached;
		f.m_pAttacker->m_bLeader = row.m_bLeader;
		f.m_pBrain->SetStateAsMoveToAttack();
		f.Frames(row.m_uFrames);
		std::string const log = f.Log();
		EXPECT_EQ(log.substr(0, std::string(row.m_szLog).size() + 1), std::string(row.m_szLog) + (log.size() > strlen(row.m_szLog) ? " " : ""))
			<< log;
	}
}

// Hitted, once its reaction has played, goes by the gauges, the fire and
// the chase.
TEST(K7EnemyStates, HittedEndsByTheGauges)
{
	struct
	{
		float m_fStun, m_fAbsence;
		bool m_bChased;
		oSK7EnemyState::EType m_eState;
		char const* m_szWhy;
	} const rows[] = {
		{1.f, 1.f, false, oSK7EnemyState::Stun, "stun first"},
		{0.f, 1.f, false, oSK7EnemyState::Absence, "then absence"},
		{0.f, 0.f, false, oSK7EnemyState::TargetFound, "neither: TargetFound"},
		{0.f, 1.f, true, oSK7EnemyState::Fleeing, "chased: Fleeing"},
	};
	for (auto const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		K7Fighter f;
		f.Spawn();
		f.m_pAttacker->Report(true, c_v3Hero);
		if (row.m_bChased)
		{
			f.m_pBrain->SetIsChased(true);
			ASSERT_TRUE(f.m_pBrain->IsStateFleeing());
		}
		f.m_pBrain->SetStateAsHitted();
		f.m_pBrain->UpdateStun(row.m_fStun);
		f.m_pBrain->UpdateAbsence(row.m_fAbsence);
		f.Frames(1);
		EXPECT_TRUE(f.m_pBrain->IsStateHitted()) << "the reaction plays";
		f.Done("Hitted");
		f.Frames(1);
		EXPECT_EQ(f.m_pBrain->GetState(), row.m_eState) << f.Log();
	}
}

// The ends of the other states: ice, fire, parrying, fleeing, the forced
// move; each row starts in Aggro with a target in view, not attached.
TEST(K7EnemyStates, OtherStatesEnd)
{
	struct
	{
		void (*m_pStart)(K7Fighter&);
		unsigned m_uFrames;
		oSK7EnemyState::EType m_eState;
		char const* m_szWhy;
	} const rows[] = {
		{[](K7Fighter& f) {
			 oCK7Damage ice;
			 ice.m_eElement = oSK7Element::Ice, ice.m_fExtraValue1 = 0.5f, ice.m_fExtraValue2 = 1.f;
			 f.Hit(ice);
		 },
			20, oSK7EnemyState::Iced, "iced for 0.5 s: still"},
		{[](K7Fighter& f) {
			 oCK7Damage ice;
			 ice.m_eElement = oSK7Element::Ice, ice.m_fExtraValue1 = 0.5f, ice.m_fExtraValue2 = 1.f;
			 f.Hit(ice);
		 },
			40, oSK7EnemyState::TargetFound, "the ice over: TargetFound"},
		{[](K7Fighter& f) { f.m_pBrain->SetIsOnFire(true); }, 1, oSK7EnemyState::OnFire, "burning in Aggro: OnFire"},
		{[](K7Fighter& f) {
			 f.m_pBrain->SetStateAsOnFire();
			 f.m_pBrain->SetIsOnFire(false);
		 },
			1, oSK7EnemyState::TargetFound, "the fire out: TargetFound"},
		{[](K7Fighter& f) {
			 f.m_pBrain->SetStateAsParrying();
			 f.m_pBrain->SetIsOnFire(true);
			 f.Done("Parrying");
		 },
			1, oSK7EnemyState::OnFire, "parried while burning: OnFire"},
		{[](K7Fighter& f) {
			 f.m_pBrain->SetStateAsParrying();
			 f.Done("Parrying");
		 },
			1, oSK7EnemyState::TargetFound, "parried: TargetFound"},
		{[](K7Fighter& f) { f.m_pBrain->SetStateAsFleeing(); }, 80, oSK7EnemyState::Fleeing, "fleeing 1.5 s: still"},
		{[](K7Fighter& f) {
			 f.m_pBrain->SetStateAsFleeing();
			 f.m_pAttacker->Report(false);
		 },
			100, oSK7EnemyState::Base, "fled, nobody in view: Base"},
		{[](K7Fighter& f) { f.m_pBrain->SetStateAsForcedToMove(oCVec3(1.3f, 0.f, 1.3f)); }, 1, oSK7EnemyState::Alert,
			"forced to a place within 0.5: reached, Alert"},
		{[](K7Fighter& f) { f.m_pBrain->SetStateAsForcedToMove(oCVec3(4.f, 0.f, 4.f)); }, 10, oSK7EnemyState::ForcedToMove,
			"forced to a place away: on the way"},
	};
	for (auto const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		K7Fighter f;
		f.Spawn();
		f.m_pAttacker->Report(true, c_v3Hero);
		f.m_pBrain->SetStateAsAggro();
		row.m_pStart(f);
		f.Frames(row.m_uFrames);
		EXPECT_EQ(f.m_pBrain->GetState(), row.m_eState) << f.Log();
	}
	// Fleeing says so on 307889981 when it starts and ends.
	K7Fighter f;
	f.Spawn();
	K7SignalTrace trace;
	trace.Watch(*f.m_pBrain, {307889981});
	f.m_pBrain->SetStateAsFleeing();
	f.Frames(100);
	ASSERT_EQ(trace.m_aoEntries.size(), 2u);
	EXPECT_TRUE(trace.m_aoEntries[0].m_oValue.GetBool());
	EXPECT_FALSE(trace.m_aoEntries[1].m_oValue.GetBool());
}

// The idle pulse in Base: true in the frame its period ends, false in the
// next, then a new period.
TEST(K7EnemyStates, IdlePulse)
{
	K7Fighter f;
	f.m_pSettings->m_fIdlePulseMinTime = f.m_pSettings->m_fIdlePulseMaxTime = 0.5f;
	f.Spawn();
	K7SignalTrace trace;
	trace.Watch(*f.m_pBrain, {293358027});
	f.Frames(29);
	EXPECT_TRUE(trace.m_aoEntries.empty());
	f.Frames(3);
	ASSERT_EQ(trace.m_aoEntries.size(), 2u);
	EXPECT_TRUE(trace.m_aoEntries[0].m_oValue.GetBool());
	EXPECT_FALSE(trace.m_aoEntries[1].m_oValue.GetBool());
}
