// The enemy controller's hit entry on a spawned enemy: the reaction each
// kind of blow chooses, the stun extension, the shield's frontal block and
// strike back (its damage record released), throws while thrown or iced,
// the lethal bump, alert noises, bad hits, and the dead body's pose.
#include <gtest/gtest.h>

#include <cmath>

#include "Enemies/K7EnemyFight.h"
#include "Engine/Objects/oGameNamedEvent.h"
#include "Kernel/Containers/oAlloc.h"
#include "Tarn/Heroes/Combat/oK7EntityCpntDamage.h"

namespace
{
	typedef oCK7EntityCpntCrazyEnemyController oCEnemy;
	typedef oSK7EnemyState S;

	// Fills in the amount and a push force of 1, and leaves every other field at its default for
	// the caller to set. The unit push makes a doubled bump read as exactly 2.
	oCK7Damage Blow(float amount)
	{
		oCK7Damage d;
		d.m_fDamage = amount;
		d.m_fPushForce = 1.f;
		return d;
	}

	// The named events an entity receives.
	struct K7Events
	{
		std::vector<std::string> m_asNames;
		// The name is copied by pointer and length into a string of its own, so the list does not
		// depend on the event after the call. Order and repeats are kept, because the tests
		// compare the whole list.
		void On(oCGameNamedEvent const& e) { m_asNames.emplace_back(e.GetName().GetPtr(), e.GetName().GetLength()); }
	};

	// The enemy with a shield: a spawner of its own spawns it; the
	// controller, started again, takes it.
	struct K7Shielded : K7Fighter
	{
		K7Events m_oShieldEvents;
		// This only prepares settings on the model, so it must run before Spawn. The controller's
		// settings reach the spawner and the parry damage by component name, so "ShieldSpawn" and
		// "Parry" must be spelled the same in both places.
		K7Shielded()
		{
			oCEntitySettingsGo& shield = m_oWorld.AddModel("Shield");
			m_oWorld.Add<oCEntityCpntStateSettings>(shield, "Look");
			auto& spawner = m_oWorld.Add<oCK7EntityCpntEnemySpawnerSettings>(*m_pModel, "ShieldSpawn");
			spawner.m_oEntityModel.SetTargetName(oCTStrLiteral<char>("Shield"));
			spawner.SetActivateOnStart(true);
			m_pSettings->m_oShieldSpawner.SetCpntName(oCTStrLiteral<char>("ShieldSpawn"));
			auto& parry = m_oWorld.Add<oCK7EntityCpntDamageSettings>(*m_pModel, "Parry");
			parry.m_oAmount.GrabDefaultValue().SetValue(1.f);
			m_pSettings->m_oParryDamage.SetCpntName(oCTStrLiteral<char>("Parry"));
		}
		// Replaces a bare Spawn for shielded enemies. The controller is started again only if its
		// first start found no shield. The listener is added after that, once there is a shield to
		// listen to, and the log is emptied last so that it holds nothing from the set-up.
		void Arm()
		{
			Spawn();
			if (!m_pBrain->HasShield())
			{
				oIEntityCpnt::SafeDeactivate(m_pBrain);
				oIEntityCpnt::SafeActivate(m_pBrain);
			}
			if (m_pBrain->GetShield())
				m_pBrain->GetShield()->m_oNamedEventSignal.Add(&m_oShieldEvents, &K7Events::On);
			m_asLog.clear();
		}
		// The subscription points at m_oShieldEvents, which is destroyed just after this body, so
		// it has to be removed here while the base fixture still holds the brain. With no shield
		// left, as after a breaking blow, there is nothing to remove it from.
		~K7Shielded()
		{
			if (m_pBrain && m_pBrain->GetShield())
				m_pBrain->GetShield()->m_oNamedEventSignal.Remove(&m_oShieldEvents, &K7Events::On);
		}
	};
} // namespace

// What each blow makes of an enemy in Aggro, and its gauges after.
TEST(K7EnemyHitReception, ReactionTable)
{
	// Each row starts from a plain blow of 1 in Aggro and changes one side of it: the settings,
	// the enemy's state or the damage record. A state of Aggro in the expected column therefore
	// means that no reaction was chosen.
	struct
	{
		void (*m_pSetup)(K7Fighter&);
		// May be null, which leaves the enemy in Aggro. The set-up and damage functions are called
		// without a test, so a row with nothing to change there still needs an empty lambda.
		void (*m_pState)(oCEnemy&);
		void (*m_pDamage)(oCK7Damage&);
		S::EType m_eState;
		// Read straight after the hit with no frame in between, so the gauges have not begun to
		// run down. The last row's 4 is the 1 s given to UpdateStun plus 3 of extension.
		float m_fStun, m_fAbsence;
		char const* m_szWhy;
	} const rows[] = {
		{[](K7Fighter&) {}, nullptr, [](oCK7Damage&) {}, S::Hitted, 0.f, 0.f, "a plain blow: Hitted"},
		{[](K7Fighter&) {}, nullptr, [](oCK7Damage& d) { d.m_fStunDuration = 2.f; }, S::Hitted, 2.f, 0.f, "a stunning blow: Hitted first, stun 2"},
		{[](K7Fighter&) {}, nullptr, [](oCK7Damage& d) { d.m_fAbsenceDuration = 1.5f; }, S::Hitted, 0.f, 1.5f, "absence 1.5"},
		{[](K7Fighter&) {}, nullptr, [](oCK7Damage& d) { d.m_fDamage = 0.f; }, S::Aggro, 0.f, 0.f, "no damage, no gauge: no flinch"},
		{[](K7Fighter& f) { f.m_pSettings->m_oPlayHitReaction.GrabDefaultValue().SetValue(false); }, nullptr, [](oCK7Damage&) {}, S::Aggro, 0.f, 0.f,
			"no hit reaction: no flinch"},
		{[](K7Fighter& f) { f.m_pSettings->m_oPlayHitReaction.GrabDefaultValue().SetValue(false); }, nullptr,
			[](oCK7Damage& d) { d.m_bForceHitReaction = true; }, S::Hitted, 0.f, 0.f, "a forced reaction"},
		{[](K7Fighter& f) { f.m_pSettings->m_oIgnoreStun.GrabDefaultValue().SetValue(true); }, nullptr,
			[](oCK7Damage& d) { d.m_fStunDuration = 2.f; }, S::Hitted, 0.f, 0.f, "stun ignored"},
		{[](K7Fighter&) {}, nullptr, [](oCK7Damage& d) { d.m_bThrowTarget = true; }, S::Throwed, 0.f, 0.f, "a throw"},
		{[](K7Fighter&) {}, nullptr, [](oCK7Damage& d) { d.m_bThrowTarget = d.m_bOnlyOnStunnedTarget = true; }, S::Hitted, 0.f, 0.f,
			"a throw for the stunned only"},
		{[](K7Fighter&) {}, nullptr, [](oCK7Damage& d) { d.m_bThrowTarget = d.m_bOnlyOnStunnedTarget = true, d.m_fStunDuration = 1.f; }, S::Throwed, 1.f,
			0.f, "the same, stunning: thrown"},
		{[](K7Fighter&) {}, nullptr, [](oCK7Damage& d) { d.m_bSendFlying = true; }, S::Flying, 0.f, 0.f, "knocked into the air"},
		{[](K7Fighter&) {}, nullptr, [](oCK7Damage& d) { d.m_fDamage = 10.f; }, S::Dead, 0.f, 0.f, "lethal"},
		{[](K7Fighter&) {}, nullptr, [](oCK7Damage& d) { d.m_eElement = oSK7Element::Ice, d.m_fExtraValue1 = 3.f, d.m_fExtraValue2 = 1.f; }, S::Iced, 0.f,
			0.f, "a full freeze"},
		{[](K7Fighter&) {}, nullptr, [](oCK7Damage& d) { d.m_eElement = oSK7Element::Ice, d.m_fExtraValue1 = 3.f, d.m_fExtraValue2 = 0.5f; }, S::Hitted,
			0.f, 0.f, "half slowed: a flinch"},
		{[](K7Fighter&) {}, [](oCEnemy& e) { e.SetStateAsCarried(); }, [](oCK7Damage& d) { d.m_fStunDuration = 2.f; }, S::Carried, 0.f, 0.f,
			"carried: ignored"},
		{[](K7Fighter&) {}, [](oCEnemy& e) { e.SetStateAsFlying(); }, [](oCK7Damage& d) { d.m_fStunDuration = 2.f; }, S::Flying, 0.f, 0.f,
			"flying: ignored"},
		{[](K7Fighter&) {}, [](oCEnemy& e) { oIEntityCpnt::SafeActivate(e.GetLink(oSK7EnemyLink::Vulnerable)); }, [](oCK7Damage&) {}, S::Hitted,
			0.f, 2.f, "vulnerable: at least the vulnerable absence"},
		{[](K7Fighter&) {}, [](oCEnemy& e) { oIEntityCpnt::SafeActivate(e.GetLink(oSK7EnemyLink::Vulnerable)); },
			[](oCK7Damage& d) { d.m_bGrantsEnergyBonus = false; }, S::Hitted, 0.f, 0.f, "vulnerable, a blow without the bonus"},
		{[](K7Fighter&) {}, [](oCEnemy& e) { e.SetStateAsStunned(), e.UpdateStun(1.f); }, [](oCK7Damage&) {}, S::Hitted, 4.f, 0.f,
			"stunned: the stun runs on by the extension"},
	};
	for (auto const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		K7Fighter f;
		row.m_pSetup(f); // the settings, before the spawn
		f.Spawn();
		f.m_pAttacker->Report(true, oCVec3(1.f, 0.f, 3.f));
		// Aggro comes before the row's own state function, so that function can replace it with
		// Carried, Flying or Stunned, or add the Vulnerable component on top of it.
		f.m_pBrain->SetStateAsAggro();
		if (row.m_pState)
			row.m_pState(*f.m_pBrain);
		oCK7Damage damage = Blow(1.f);
		row.m_pDamage(damage);
		// A copy to compare with after the hit. The lethal row gives the comparison its weight: a
		// lethal blow's bump is doubled, and the caller's record must still hold a push of 1
		// afterwards.
		oCK7Damage const sent = damage;
		f.Hit(damage);
		EXPECT_EQ(f.m_pBrain->GetState(), row.m_eState) << f.Log();
		EXPECT_FLOAT_EQ(f.m_pBrain->GetStun(), row.m_fStun);
		EXPECT_FLOAT_EQ(f.m_pBrain->GetAbsence(), row.m_fAbsence);
		EXPECT_EQ(damage.m_fPushForce, sent.m_fPushForce) << "the sent record is never changed";
	}
}

// A second stunning blow during a stun: the larger of its own stun and
// what is left plus the extension.
TEST(K7EnemyHitReception, StunExtension)
{
	// The result is max(second, left + extension), with 1 s left of the first stun: max(2, 1 + 3)
	// = 4, max(5, 1 + 3) = 5 and max(0.5, 1 + 0) = 1.
	struct
	{
		float m_fSecond, m_fExtension, m_fStun;
		char const* m_szWhy;
	} const rows[] = {
		{2.f, 3.f, 4.f, "1 s left + 3 beats 2"},
		{5.f, 3.f, 5.f, "5 beats 1 + 3"},
		{0.5f, 0.f, 1.f, "no extension: what is left"},
	};
	for (auto const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		K7Fighter f;
		f.m_pSettings->m_oStunExtension.GrabDefaultValue().SetValue(row.m_fExtension);
		f.Spawn();
		// No damage at all, so neither blow can kill and the stun gauge alone is at work. A stun
		// duration is enough for such a blow to be taken.
		oCK7Damage first = Blow(0.f);
		first.m_fStunDuration = 2.f;
		f.Hit(first);
		ASSERT_FLOAT_EQ(f.m_pBrain->GetStun(), 2.f);
		f.Frames(60);
		// 60 frames make one second, which takes the gauge from 2 to 1. The tolerance allows for
		// rounding over 60 small steps.
		ASSERT_NEAR(f.m_pBrain->GetStun(), 1.f, 1e-3f);
		oCK7Damage second = Blow(0.f);
		second.m_fStunDuration = row.m_fSecond;
		f.Hit(second);
		EXPECT_NEAR(f.m_pBrain->GetStun(), row.m_fStun, 1e-3f);
	}
}

// A hit during an attack switches the interruption on before Hitted.
TEST(K7EnemyHitReception, HitDuringAttackInterruptsItFirst)
{
	K7Fighter f;
	f.Spawn();
	f.m_pBrain->SetStateAsAttack();
	oCK7Damage damage = Blow(1.f);
	f.Hit(damage);
	EXPECT_TRUE(f.m_pBrain->IsStateHitted());
	// Comparing the whole log checks the order as well as the names: AttackInterrupted has to come
	// on before Hitted, and nothing else may come on between them.
	EXPECT_EQ(f.Log(), "Attack AttackInterrupted Hitted");
}

// The shield blocks what comes from the front, unless the enemy is
// incapacitated (Surprised and Parrying still block); a block strikes back
// with the parry damage, whose record is released.
TEST(K7EnemyHitReception, ShieldBlocksFrontalHits)
{
	struct
	{
		void (*m_pSetup)(oCEnemy&);
		bool m_bBehind, m_bUnparriable;
		bool m_bBlocked;
		char const* m_szWhy;
	} const rows[] = {
		{[](oCEnemy& e) { e.SetStateAsAggro(); }, false, false, true, "Aggro, from the front: blocked"},
		{[](oCEnemy& e) { e.SetStateAsAggro(); }, true, false, false, "from behind: through"},
		{[](oCEnemy& e) { e.SetStateAsAggro(); }, false, true, false, "a blow that ignores shields"},
		{[](oCEnemy& e) { e.SetStateAsStunned(); }, false, false, false, "stunned: through"},
		{[](oCEnemy& e) { e.SetStateAsParrying(); }, false, false, true, "parrying: blocked again"},
		{[](oCEnemy& e) { e.SetStateAsSurprised(); }, false, false, true, "surprised: blocked"},
	};
	for (auto const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		K7Shielded f;
		f.Arm();
		ASSERT_TRUE(f.m_pBrain->HasShield());
		EXPECT_FALSE(f.m_pBrain->IsGrabbable()) << "a shielded enemy cannot be grabbed";
		// Runs after Arm, because Arm may start the controller again, and the state under test has
		// to be set on the controller as it will be when the blow lands.
		row.m_pSetup(*f.m_pBrain);
		if (row.m_bBehind)
		{
			// The hero otherwise stands at z 3 and faces along -z. Both its place and its facing
			// are changed, so that the blow's origin and its direction agree that it comes from
			// behind.
			f.m_pHero->SetPosition(oCVec3(1.f, 0.f, -1.f));
			f.m_pHero->SetOrientation(oCQuaternion());
		}
		oCK7Damage damage = Blow(1.f);
		damage.m_bUnparriable = row.m_bUnparriable;
		float const hp = f.HitPoints();
		// Taken as the last step before the hit, so that only what the hit allocates and fails to
		// release can change the count.
		uint64_t const bytes = oCBasicAllocator::GetBytesInUse();
		f.Hit(damage);
		if (row.m_bBlocked)
		{
			// Compared before the other checks of this branch. An equal count means that the
			// strike back, which is made during the block, has given back all it took from this
			// allocator.
			EXPECT_EQ(oCBasicAllocator::GetBytesInUse(), bytes) << "the parry damage's record released";
			EXPECT_TRUE(f.m_pBrain->IsStateParrying());
			EXPECT_EQ(f.HitPoints(), hp);
			EXPECT_EQ(f.m_oShieldEvents.m_asNames, (std::vector<std::string>{"HIT_SHIELD"}));
		}
		else
		{
			EXPECT_TRUE(f.m_pBrain->IsStateHitted()) << f.Log();
			EXPECT_EQ(f.HitPoints(), hp - 1.f);
		}
	}
	// A shield-breaking blow is still blocked; the shield is gone after it.
	K7Shielded f;
	f.Arm();
	K7SignalTrace trace;
	// The brain exists only once Arm has spawned the enemy, so the trace is attached here and sees
	// just what the breaking blow sends.
	trace.Watch(*f.m_pBrain, {291818645});
	oCK7Damage damage = Blow(1.f);
	damage.m_bBreakShield = true;
	f.Hit(damage);
	// A breaking blow sends these two names in this order and no HIT_SHIELD. The listener still
	// hears the second one, so the shield's signal is connected until then.
	EXPECT_EQ(f.m_oShieldEvents.m_asNames, (std::vector<std::string>{"DESTROY_SHIELD", "UNLINK_SHIELD"}));
	EXPECT_FALSE(f.m_pBrain->HasShield());
	EXPECT_TRUE(f.m_pBrain->IsStateParrying());
	// Stops the test here if the signal came not at all, since the next line reads entry 0. A
	// second entry would be wrong too: the change is told once, with the value false.
	ASSERT_EQ(trace.m_aoEntries.size(), 1u);
	EXPECT_FALSE(trace.m_aoEntries[0].m_oValue.GetBool());
	// Ends the parry, so that the second blow meets an enemy that is no longer parrying. The same
	// record is sent again, and with no shield to break it lands as an ordinary hit.
	f.Done("Parrying");
	f.Hit(damage);
	EXPECT_TRUE(f.m_pBrain->IsStateHitted()) << "no shield left";
}

// Thrown, a blow throws it again along the new attacker's facing, but for
// "Uppercut Loading"; an iced enemy's throw breaks the ice instead.
TEST(K7EnemyHitReception, ThrownAgainOrIceBroken)
{
	for (int element : {int(oSK7Element::None), int(oSK7Element::UppercutLoading)})
	{
		SCOPED_TRACE(element);
		K7Fighter f;
		f.Spawn();
		oCK7Damage throwing = Blow(1.f);
		throwing.m_bThrowTarget = true;
		f.Hit(throwing);
		ASSERT_TRUE(f.m_pBrain->IsStateThrowed());
		EXPECT_NEAR(f.m_pBrain->m_v3ThrowDirection.m_fZ, -1.f, 1e-4f) << "along the hero's facing";
		// Turns the hero from -z to +x between the two blows. A throw direction kept from the
		// first blow would have an x of 0, so an x of 1 can only come from the new facing.
		f.m_pHero->SetOrientation(oCQuaternion::FromAtAndUp(oCVec3(1.f, 0.f, 0.f), oCVec3(0.f, 1.f, 0.f)));
		// The record does not ask for a throw. It is the Throwed state that turns an ordinary blow
		// into another throw, and the element alone decides between the two cases.
		oCK7Damage again = Blow(1.f);
		again.m_eElement = element;
		f.Hit(again);
		if (element == oSK7Element::None)
		{
			EXPECT_TRUE(f.m_pBrain->IsStateThrowed());
			EXPECT_NEAR(f.m_pBrain->m_v3ThrowDirection.m_fX, 1.f, 1e-4f) << "the new facing";
		}
		else
			EXPECT_TRUE(f.m_pBrain->IsStateHitted()) << "not thrown again: a flinch";
	}
	K7Fighter f;
	f.Spawn();
	oCK7Damage ice = Blow(0.f);
	ice.m_eElement = oSK7Element::Ice;
	ice.m_fExtraValue1 = 3.f;
	// The 1 here is what makes the freeze a full one and leads to Iced. With 0.5, as in the
	// reaction table, the enemy just flinches.
	ice.m_fExtraValue2 = 1.f;
	f.Hit(ice);
	ASSERT_TRUE(f.m_pBrain->IsStateIced());
	oCK7Damage throwing = Blow(1.f);
	// On an iced enemy the throw request is spent on the ice: the ice time drops to 0 and the
	// enemy ends in Hitted, not in Throwed.
	throwing.m_bThrowTarget = true;
	f.Hit(throwing);
	EXPECT_EQ(f.m_pBrain->GetIceTime(), 0.f) << "the ice breaks";
	EXPECT_TRUE(f.m_pBrain->IsStateHitted()) << "then the ordinary reaction";
	// Fire melts an iced enemy.
	f.Hit(ice);
	// The throw left the enemy in Hitted. Iced is set by hand so that the fire meets that state,
	// whatever reaction the second freeze chose.
	f.m_pBrain->SetStateAsIced();
	oCK7Damage fire = Blow(0.f);
	fire.m_eElement = oSK7Element::Fire;
	f.Hit(fire);
	EXPECT_TRUE(f.Cpnt("IceMelted")->IsActivated());
	EXPECT_EQ(f.m_pBrain->GetIceTime(), 0.f);
	EXPECT_EQ(f.m_pBrain->GetIceMoveCoeff(), 1.f);
}

// The bump the hittable applies: doubled by a lethal blow; the kill counts.
TEST(K7EnemyHitReception, LethalBlowDoublesTheBump)
{
	struct oSBumps
	{
		std::vector<float> m_afPush;
		// The push is copied out during the call, so the list does not rely on the damage record
		// afterwards.
		void On(oCEntityHitData const& hit) { m_afPush.push_back(hit.m_pDamage->m_fPushForce); }
	};
	K7Fighter f;
	f.Spawn();
	oSBumps bumps;
	f.m_pBrain->m_oHitSignal.Add(&bumps, &oSBumps::On);
	oCK7Damage blow = Blow(4.f);
	f.Hit(blow);
	// Ends the first reaction before the killing blow. The first blow has taken 4 of the 10
	// points, which leaves exactly the 6 that the next one takes.
	f.Done("Hitted");
	oCK7Damage kill = Blow(6.f);
	kill.m_eElement = oSK7Element::ExplosiveBarrel;
	kill.m_bFixedAmount = true;
	f.Hit(kill);
	// The listener is a local declared after the fixture, so it is destroyed first and must be
	// disconnected before then.
	f.m_pBrain->m_oHitSignal.Remove(&bumps, &oSBumps::On);
	EXPECT_EQ(bumps.m_afPush, (std::vector<float>{1.f, 2.f})) << "6 takes the last 6 points: lethal";
	EXPECT_TRUE(f.m_pBrain->IsStateDead());
	EXPECT_TRUE(f.m_pBrain->IsLethalHit());
	// One death raises all four of these counters, once each: the kill itself, and the ones for
	// how it was done, which follow the record's element and its fixed amount.
	EXPECT_EQ(f.Achieved(10), 1u);
	EXPECT_EQ(f.Achieved(11), 1u);
	EXPECT_EQ(f.Achieved(24), 1u) << "a barrel's kill";
	EXPECT_EQ(f.Achieved(15), 1u) << "a special amount's kill";
}

// A noise in Aggro only moves the alert position; in Base it alerts fully.
TEST(K7EnemyHitReception, AlertNoise)
{
	for (bool base : {true, false})
	{
		SCOPED_TRACE(base ? "Base" : "Aggro");
		K7Fighter f;
		f.Spawn();
		if (!base)
			f.m_pBrain->SetStateAsAggro();
		// The amount of 5 is there to be ignored: a noise treated as an ordinary blow would take
		// hit points and switch ReceivedHit on.
		oCK7Damage noise = Blow(5.f);
		noise.m_eElement = oSK7Element::Alert;
		noise.m_v3AlertPosition = oCVec3(7.f, 0.f, 7.f);
		float const hp = f.HitPoints();
		f.Hit(noise);
		EXPECT_EQ(f.m_pBrain->GetAlertPos().m_fX, 7.f);
		EXPECT_EQ(f.HitPoints(), hp) << "a noise does no damage";
		EXPECT_EQ(f.m_pBrain->GetState(), base ? S::Alert : S::Aggro);
		EXPECT_EQ(f.m_pBrain->GetAlertRatio(), base ? 1.f : 0.f);
		EXPECT_EQ(f.Cpnt("Alerted")->IsActivated(), base);
		EXPECT_FALSE(f.Cpnt("ReceivedHit")->IsActivated());
	}
	K7Fighter f;
	f.Spawn();
	// The alert position is left at its default, which counts as no place given. The attacker's
	// own position is used in its stead, hence the z of 3.
	oCK7Damage noise = Blow(0.f);
	noise.m_eElement = oSK7Element::Alert;
	f.Hit(noise);
	EXPECT_EQ(f.m_pBrain->GetAlertPos().m_fZ, 3.f) << "at the attacker when the damage names no place";
}

// Bad hits change nothing: a record of a foreign class, values that are
// not numbers, the enemy's own blow.
TEST(K7EnemyHitReception, BadHitsChangeNothing)
{
	K7Fighter f;
	f.Spawn();
	// Starting in Aggro, any of the four hits below that got through would show as a flinch, lost
	// hit points or a stun, so one set of checks at the end covers them all.
	f.m_pBrain->SetStateAsAggro();
	float const hp = f.HitPoints();
	oCBasicDamage foreign;
	foreign.m_fDamage = 5.f;
	f.Hit(foreign);
	// The record itself holds ordinary numbers. What is not a number goes into the hit around it,
	// first the position and then a row of the attack matrix. The stun of 2 would show if either
	// hit were taken.
	oCK7Damage nan = Blow(1.f);
	nan.m_fStunDuration = 2.f;
	oCEntityHitData hit;
	hit.m_pDamage = &nan;
	hit.m_pAttacker = f.m_pHeroCpnt;
	hit.m_v3Position = oCVec3(NAN, 0.f, 0.f);
	testing::internal::CaptureStderr();
	f.m_pEntity->OnHit(hit);
	// The position is made valid again, so that the matrix is the only reason left to refuse the
	// second hit.
	hit.m_v3Position = f.m_pEntity->GetPosition();
	hit.m_m4AttackMatrix.SetRow(2, oCVec3(0.f, NAN, 0.f));
	f.m_pEntity->OnHit(hit);
	std::string const err = testing::internal::GetCapturedStderr();
	EXPECT_NE(err.find("not a number"), std::string::npos) << err;
	oCK7Damage own = Blow(1.f);
	// Starts from an empty hit to drop the bad matrix row. The attacker, the enemy's own
	// controller, is then the reason for refusal.
	hit = oCEntityHitData();
	hit.m_pDamage = &own;
	hit.m_pAttacker = f.m_pBrain;
	f.m_pEntity->OnHit(hit);
	EXPECT_TRUE(f.m_pBrain->IsStateAggro());
	EXPECT_EQ(f.HitPoints(), hp);
	EXPECT_EQ(f.m_pBrain->GetStun(), 0.f);
}

// The death pose from the three points' rays: fewer than the minimum that
// find ground is the fallback; otherwise the body turns from up to the
// mean normal.
TEST(K7EnemyHitReception, DeathPose)
{
	oCVec3 const up(0.f, 1.f, 0.f), slope = oCVec3(0.f, 1.f, 1.f) * (1.f / std::sqrt(2.f));
	struct
	{
		// A normal counts only if its ray hit. In the slope row the third normal is up but its ray
		// missed; if it were averaged in, the body would lean less than the 45 degrees of the
		// slope.
		bool m_abHits[3];
		oCVec3 m_av3Normals[3];
		// Compared with the usable points, not with the rays cast. In the last row three rays hit
		// but one normal is not a number, so 2 of the required 3 remain and the pose falls back.
		unsigned m_uMin;
		bool m_bSettled;
		oCVec3 m_v3Up; // the turned up axis
		char const* m_szWhy;
	} const rows[] = {
		{{true, false, false}, {up, up, up}, 2, false, up, "one ground of two: the fallback, not turned"},
		{{true, true, false}, {slope, slope, up}, 2, true, slope, "two on a slope: along it"},
		{{true, true, true}, {up, up, up}, 2, true, up, "flat: as it is"},
		{{false, false, false}, {up, up, up}, 0, false, up, "no ground at all, even with no minimum"},
		{{true, true, true}, {up, up, oCVec3(NAN, 0.f, 0.f)}, 3, false, up, "a normal that is not a number does not count"},
	};
	for (auto const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		oCQuaternion turn;
		EXPECT_EQ(oK7SettleDeathPose(row.m_abHits, row.m_av3Normals, row.m_uMin, turn), row.m_bSettled);
		// The turn is applied in the fallback rows too, where it has to leave up unchanged. None
		// of the expected axes has an x part, so y and z are enough to compare.
		oCVec3 const turned = turn.TransformVector(up);
		EXPECT_NEAR(turned.m_fY, row.m_v3Up.m_fY, 1e-4f);
		EXPECT_NEAR(turned.m_fZ, row.m_v3Up.m_fZ, 1e-4f);
	}
}

// Hit points gone without a hit (a loss, a lowered maximum) kill the
// enemy as a plain blow would; a lethal hit keeps its own reaction.
TEST(K7EnemyHitReception, HitPointsGoneOutsideAHit)
{
	// The first three rows change the hit points directly, without OnHit, and no frame runs before
	// the checks. The death must therefore follow at once from the change itself.
	struct
	{
		void (*m_pDo)(K7Fighter&);
		bool m_bDead;
		S::EType m_eState;
		char const* m_szWhy;
	} const rows[] = {
		{[](K7Fighter& f) { f.m_pBrain->GetHitPoint()->LoseHitPoints(10.f); }, true, S::Dead, "all 10 lost: it dies"},
		{[](K7Fighter& f) { f.m_pBrain->GetHitPoint()->LoseHitPoints(4.f); }, false, S::Base, "4 of 10 lost: it lives"},
		{[](K7Fighter& f) { f.m_pBrain->GetHitPoint()->SetMaxHitPoint(0.f, false); }, true, S::Dead, "its maximum taken to 0"},
		{[](K7Fighter& f) {
			 // Takes all 10 points and asks for the flight at once. The hit points are gone here
			 // too, yet the death for lost points must not cut in: the state has to be Flying, not
			 // Dead.
			 oCK7Damage fly = Blow(10.f);
			 fly.m_bSendFlying = true;
			 f.Hit(fly);
		 },
			false, S::Flying, "a lethal blow that sends it flying: it dies as it lands"},
	};
	for (auto const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		K7Fighter f;
		f.Spawn();
		row.m_pDo(f);
		EXPECT_EQ(f.m_pBrain->IsStateDead(), row.m_bDead);
		EXPECT_EQ(f.m_pBrain->GetState(), row.m_eState);
		if (row.m_bDead)
		{
			EXPECT_EQ(f.m_pBrain->GetDeathType(), oSEntityCpntEnemyDeathType::Normal);
			EXPECT_EQ(f.Achieved(10), 1u) << "the kill counts";
		}
	}
}
