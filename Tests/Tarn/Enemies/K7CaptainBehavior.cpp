// The leader's behaviour in the game scene with its combat arbiter: real
// fighters attached to a hero, and a captain whose controller a recording
// attacker keeps in combat (the test says where the hero is).

#include "Engine/Objects/oGameNamedEvent.h"
#include "K7AggroFixture.h"
#include "K7BehaviorDraws.h"
#include "K7EnemyFight.h"
#include "GameEntity/Logic/oEntityCpntStates.h"
#include "LegacyForms.h"
#include "Tarn/Enemies/Behaviors/oK7TargetFoundCaptainBehavior.h"

namespace
{
	typedef oCK7EntityCpntTargetFoundCaptainBehavior oCCaptain;
	typedef oCK7EntityCpntCrazyEnemyController oCEnemy;
	// The captain is placed at x 2 as well, so its distance to the hero is simply its z minus 2:
	// at z 4.5 it stands 2.5 m away.
	oCVec3 const c_v3Hero(2.f, 0.f, 2.f);

	// A buff attack has two halves: RequestBuffAttack picks a pending target and a kind, and the
	// named event sent by Proceed lands the blow on that target. Tests that need both call
	// SpawnFighters before SpawnCaptain; the captain's pointers are null until the latter has run.
	class K7Captain : public K7AggroFixture
	{
	protected:
		void Frames(int n)
		{
			for (int i = 0; i < n; ++i)
				Frame();
		}

		// The captain at the place, in TargetFound knowing the hero, its behaviour on.
		void SpawnCaptain(oCVec3 const& at, float cooldown = 12.f)
		{
			auto* brain = oNew<oCK7EntityCpntCrazyEnemyControllerSettings>();
			// The controller finds its attacker by this name, so it must match the one given to
			// the attacker settings below.
			brain->m_oAggroAttacker.SetCpntName(oCTStrLiteral<char>("Attacker"));
			auto* hp = oNew<oCEntityCpntHitPointSettings>();
			hp->m_oMaxHitPoint.GrabDefaultValue().SetValue(10.f);
			auto* body = oNew<oCK7EntityCpntPhysicSettings>();
			body->m_eMode = oSK7PhysicMode::Inert;
			auto* attacker = oNew<oCK7TestAttackerSettings>();
			attacker->SetName(oCTStrLiteral<char>("Attacker"));
			auto* captain = oNew<oCK7EntityCpntTargetFoundCaptainBehaviorSettings>();
			// With no inner radius the ring's middle is 1.5 m from the hero, which is where a
			// captain outside the ring walks to.
			captain->m_fReachDistance = 0.f;
			captain->m_fLeaveDistance = 3.f;
			captain->m_fBuffAttackCooldown = cooldown;
			m_pCaptainEntity = Spawn(Template({brain, hp, body, attacker, captain}, {captain}));
			Place(*m_pCaptainEntity, at);
			Frames(1);
			m_pCaptainBrain = Find<oCEnemy>(*m_pCaptainEntity);
			m_pCaptainBrain->SetStateAsTargetFound(); // before the hero is reported: not Alert first
			Find<oCK7TestAttacker>(*m_pCaptainEntity)->Report(true, c_v3Hero);
			m_pCaptain = Find<oCCaptain>(*m_pCaptainEntity);
			// Switched on last, once the controller is in TargetFound: out of combat the behaviour
			// would switch itself off again.
			oIEntityCpnt::SafeActivate(m_pCaptain);
			ASSERT_TRUE(m_pCaptainBrain->IsStateTargetFound());
			ASSERT_TRUE(m_pCaptain->IsActivated());
		}

		// The hero, then three fighters around it until each holds a target.
		void SpawnFighters()
		{
			SpawnHeroTarget(false, c_v3Hero);
			// Each place is 3 m from the hero, on a different side.
			oCVec3 const places[] = {oCVec3(5.f, 0.f, 2.f), oCVec3(2.f, 0.f, -1.f), oCVec3(-1.f, 0.f, 2.f)};
			for (oCVec3 const& at : places)
				m_aoFighters.push_back(SpawnEnemy(oEK7AttackerType::Melee, at));
			oCTVector<oCK7EntityCpntAggroAttacker*> list;
			// Attackers join the arbiter's list over several frames. The loop ends as soon as
			// three are in it and gives up after 120 frames, so a missing one fails the check
			// below instead of hanging the test.
			for (int i = 0; i < 120 && list.GetLength() < 3; ++i)
			{
				Frame();
				m_pArbiter->ComputeAttackerInAggroList(list);
			}
			ASSERT_EQ(list.GetLength(), 3u);
			// The random start is an index into this list, so the tests may write Fighter(i) for
			// draw i only while the two orders agree.
			for (unsigned i = 0; i < 3; ++i)
				ASSERT_EQ(list[i], m_aoFighters[i].m_pAttacker) << "the arbiter lists them in spawn order";
		}

		oCEnemy* Fighter(unsigned i) const { return m_aoFighters[i].m_pBrain; }
		void Proceed() { m_pCaptainEntity->TriggerEvent(oCGameNamedEvent(oCTStrLiteral<char>("PROCEED_BUFF_ATTACK"))); }
		// A buff attack on the draws, then its blow.
		void Buff(int start, int kind)
		{
			// The order of the draws matters: first the index where the search starts, then the
			// kind, 0 for health and 1 for speed. The injected source lasts until this function
			// returns.
			K7BehaviorDraws draws({start, kind});
			m_pCaptain->RequestBuffAttack();
			Proceed();
		}

		oCEntity* m_pCaptainEntity = nullptr;
		oCEnemy* m_pCaptainBrain = nullptr;
		oCCaptain* m_pCaptain = nullptr;
		std::vector<oSEnemy> m_aoFighters;
	};

	// Ring (0, 3) around the hero: from 5 m it walks to 1.5 m, stops under
	// 3 m, and only under 1.5 m asks for a classic attack.
	TEST_F(K7Captain, TheRingAndTheClassicAttackUnderItsDistance)
	{
		// The default cooldown of 12 s is far longer than the few frames of this test, so no buff
		// attack mixes with the classic one.
		SpawnCaptain(oCVec3(2.f, 0.f, 7.f));
		K7SignalTrace trace;
		trace.Watch(*m_pCaptain, {oCCaptain::c_iBuffAttackSignalId, oCCaptain::c_iClassicAttackSignalId});
		struct oSRow
		{
			float m_fZ;
			bool m_bReached;
			float m_fTargetZ;
			char const* m_szWhy;
		} const rows[] = {
			{7.f, false, 3.5f, "5 m: towards the point 1.5 m from the hero"},
			{4.9f, true, 4.9f, "2.9 m: inside the ring, it stops"},
			{3.6f, true, 3.6f, "1.6 m: still no attack"},
		};
		for (oSRow const& row : rows)
		{
			SCOPED_TRACE(row.m_szWhy);
			Place(*m_pCaptainEntity, oCVec3(2.f, 0.f, row.m_fZ));
			Frame();
			ASSERT_TRUE(m_pCaptain->IsActivated());
			EXPECT_EQ(m_pCaptain->IsTargetReached(), row.m_bReached);
			EXPECT_NEAR(m_pCaptain->GetPosToMove().m_fZ, row.m_fTargetZ, 1e-4f);
			EXPECT_NEAR(m_pCaptain->GetDirectionToLook().m_fZ, c_v3Hero.m_fZ - row.m_fZ, 1e-4f) << "faces the hero, not normalised";
			EXPECT_TRUE(m_pCaptainBrain->IsStateTargetFound());
		}
		// Nothing was signalled in the three rows, so the two entries checked below come from the
		// frame at 1.4 m alone.
		EXPECT_TRUE(trace.m_aoEntries.empty());
		Place(*m_pCaptainEntity, oCVec3(2.f, 0.f, 3.4f));
		Frame();
		EXPECT_TRUE(m_pCaptainBrain->IsStateAttack()) << "1.4 m: a classic attack";
		// The buff signal goes out as false before the classic one goes out as true, so a listener
		// to both sees the first cleared before the second is set.
		ASSERT_EQ(trace.Ids(), (std::vector<int>{oCCaptain::c_iBuffAttackSignalId, oCCaptain::c_iClassicAttackSignalId}));
		EXPECT_FALSE(trace.m_aoEntries[0].m_oValue.GetBool());
		EXPECT_TRUE(trace.m_aoEntries[1].m_oValue.GetBool());
	}

	// Switched on by the controller's state: the target-found state switches
	// its component on before it enters combat, yet the leader it starts
	// leads (a leader that left at once would never lead); switched on in
	// Base (out of combat) it leaves again at once.
	TEST_F(K7Captain, TheTargetFoundStatesLeaderLeadsOneSwitchedOnOutOfCombatLeaves)
	{
		struct oSRow
		{
			bool m_bByTargetFound;
			bool m_bLeads;
			char const* m_szWhy;
		} const rows[] = {
			{true, true, "by the target-found state's entry: it leads"},
			{false, false, "by hand in Base: not in combat, it leaves"},
		};
		for (oSRow const& row : rows)
		{
			SCOPED_TRACE(row.m_szWhy);
			auto* brain = oNew<oCK7EntityCpntCrazyEnemyControllerSettings>();
			brain->m_oAggroAttacker.SetCpntName(oCTStrLiteral<char>("Attacker"));
			// The chain under test: the controller switches on the component named Found when it
			// enters the state, and Found in turn switches Lead on, and off again when it ends.
			// The names have to match for the chain to hold.
			brain->m_oTargetFoundStateCpnt.SetCpntName(oCTStrLiteral<char>("Found"));
			auto* found = oNew<oCEntityCpntStateSettings>();
			found->SetName(oCTStrLiteral<char>("Found"));
			found->AddTo(oCEntityCpntStateSettings::ActivateOnActivation, oCTStrLiteral<char>("Lead"));
			found->AddTo(oCEntityCpntStateSettings::DeactivateOnDeactivation, oCTStrLiteral<char>("Lead"));
			auto* hp = oNew<oCEntityCpntHitPointSettings>();
			auto* body = oNew<oCK7EntityCpntPhysicSettings>();
			body->m_eMode = oSK7PhysicMode::Inert;
			auto* attacker = oNew<oCK7TestAttackerSettings>();
			attacker->SetName(oCTStrLiteral<char>("Attacker"));
			auto* captain = oNew<oCK7EntityCpntTargetFoundCaptainBehaviorSettings>();
			captain->SetName(oCTStrLiteral<char>("Lead"));
			oCEntity* entity = Spawn(Template({brain, found, hp, body, attacker, captain}, {found, captain}));
			Place(*entity, oCVec3(2.f, 0.f, 7.f));
			Frames(1);
			auto* enemy = Find<oCEnemy>(*entity);
			auto* lead = Find<oCCaptain>(*entity);
			ASSERT_TRUE(enemy->IsStateBase());
			if (row.m_bByTargetFound)
			{
				Find<oCK7TestAttacker>(*entity)->Report(true, c_v3Hero);
				enemy->SetStateAsTargetFound();
				ASSERT_TRUE(enemy->IsStateTargetFound());
			}
			else
				oIEntityCpnt::SafeActivate(lead);
			EXPECT_EQ(lead->IsActivated(), row.m_bLeads);
			// A leader that left must also be gone as the controller's current behaviour, not just
			// be inactive.
			EXPECT_EQ(enemy->GetCurrentBehavior() == lead, row.m_bLeads);
			// Checked again after two updates, since a leader can survive the state's entry and
			// still leave in its first step.
			Frames(2);
			EXPECT_EQ(lead->IsActivated(), row.m_bLeads) << "the next frames";
			EXPECT_EQ(enemy->IsInCombat(), row.m_bLeads);
			// The entity goes before the next row, so only one captain is in the scene at a time.
			entity->Despawn(false);
			Frames(1);
		}
	}

	// The first buff attack waits one full cooldown (1 s here); without a
	// fighter the captain only moves to attack and waits again.
	TEST_F(K7Captain, TheFirstBuffAttackWaitsOneCooldown)
	{
		// The pass without fighters has to come first: those spawned in the second pass stay in
		// the scene.
		for (bool fighters : {false, true})
		{
			SCOPED_TRACE(fighters ? "three fighters" : "nobody fighting");
			if (fighters)
				SpawnFighters();
			SpawnCaptain(oCVec3(2.f, 0.f, 4.5f), 1.f);
			// 59 frames of 1/60 s make about 0.983 s, just short of the cooldown of 1 s. The three
			// frames after them bring it to about 1.033 s, which leaves room for rounding in the
			// summed steps.
			Frames(59);
			EXPECT_TRUE(m_pCaptainBrain->IsStateTargetFound()) << "under a second";
			EXPECT_EQ(m_pCaptain->GetBuffTarget(), nullptr);
			Frames(3);
			if (fighters)
			{
				EXPECT_TRUE(m_pCaptainBrain->IsStateAttack());
				EXPECT_NE(m_pCaptain->GetBuffTarget(), nullptr);
			}
			else
			{
				EXPECT_TRUE(m_pCaptainBrain->IsStateMoveToAttack());
				EXPECT_NEAR(m_pCaptain->GetBuffAttackTimer(), 1.f - 1.f / 60.f, 1e-5f) << "a full cooldown again, less the frame that reset it";
			}
			m_pCaptainEntity->Despawn(false);
			Frame();
		}
	}

	// A and B buffed: the third is picked from every start; all three
	// buffed, the captain only waits.
	TEST_F(K7Captain, TheUnbuffedFighterIsPickedWhateverTheDraws)
	{
		SpawnFighters();
		// At 2.5 m the captain is inside its ring but beyond the 1.5 m of the classic attack, so
		// it neither walks nor attacks on its own while the test drives the buffs.
		SpawnCaptain(oCVec3(2.f, 0.f, 4.5f));
		Buff(0, 0);
		// Starts at A again; A is already buffed, so the search steps on to B.
		Buff(0, 1);
		ASSERT_EQ(m_pCaptain->GetBuffedControllers().GetLength(), 2u);
		EXPECT_TRUE(Fighter(0)->IsHealthBuffed()) << "kind 0: health";
		// The start maximum of 10 times the health factor of 2.
		EXPECT_FLOAT_EQ(Fighter(0)->GetHitPoint()->GetMaxHitPoint(), 20.f);
		EXPECT_FLOAT_EQ(Fighter(0)->GetHitPoint()->GetHitPoint(), 20.f) << "refilled";
		EXPECT_TRUE(Fighter(1)->IsSpeedBuffed()) << "A skipped from start 0; kind 1: speed";
		struct oSRow
		{
			int m_iStart;
			char const* m_szWhy;
		} const rows[] = {{0, "from A"}, {1, "from B"}, {2, "from C itself"}, {7, "a draw past the count"}};
		for (oSRow const& row : rows)
		{
			SCOPED_TRACE(row.m_szWhy);
			K7BehaviorDraws draws({row.m_iStart, 1});
			// No blow follows inside the loop, so C stays unbuffed and each request picks afresh
			// from the same situation.
			m_pCaptain->RequestBuffAttack();
			EXPECT_EQ(m_pCaptain->GetBuffTarget(), Fighter(2));
			// Exactly two draws even when fighters are skipped: the search steps along the list
			// and does not draw again.
			EXPECT_EQ(K7BehaviorDraws::Taken(), 2u) << "the start, then the kind";
		}
		// Lands the last row's choice on C, which empties the pending target and completes the
		// list of three.
		Proceed();
		ASSERT_EQ(m_pCaptain->GetBuffedControllers().GetLength(), 3u);
		EXPECT_EQ(m_pCaptain->GetBuffTarget(), nullptr);
		m_pCaptain->RequestBuffAttack();
		EXPECT_EQ(m_pCaptain->GetBuffTarget(), nullptr) << "every one buffed: nothing chosen";
		// With nothing to choose, the request itself puts the timer back to the full cooldown of
		// 12 s.
		EXPECT_FLOAT_EQ(m_pCaptain->GetBuffAttackTimer(), 12.f);
		Proceed();
		EXPECT_EQ(m_pCaptain->GetBuffedControllers().GetLength(), 3u) << "a blow without a pending target only restarts the cooldown";
	}

	// The captain listens to the deactivation of each enemy it buffs or has chosen, so that it
	// does not keep one that is switched off. The listener must go together with the entry.
	TEST_F(K7Captain, ADeactivatedBuffedFighterLosesBothBuffsAndLeavesTheList)
	{
		SpawnFighters();
		SpawnCaptain(oCVec3(2.f, 0.f, 4.5f));
		unsigned const listeners = Fighter(0)->m_oDeactivatedSignal.GetLength();
		Buff(0, 0);
		// Set past the captain, which only gave A the health buff; the cleanup is expected to
		// clear this one too.
		Fighter(0)->SetIsSpeedBuffed(true, 3.f); // a speed buff of its own too
		EXPECT_EQ(Fighter(0)->m_oDeactivatedSignal.GetLength(), listeners + 1);
		oIEntityCpnt::SafeDeactivate(Fighter(0));
		Frame();
		ASSERT_FALSE(Fighter(0)->IsActivated());
		EXPECT_EQ(m_pCaptain->GetBuffedControllers().GetLength(), 0u);
		EXPECT_FALSE(Fighter(0)->IsHealthBuffed());
		EXPECT_FALSE(Fighter(0)->IsSpeedBuffed()) << "both switched off";
		EXPECT_FLOAT_EQ(Fighter(0)->GetHitPoint()->GetMaxHitPoint(), 10.f);
		EXPECT_EQ(Fighter(0)->m_oDeactivatedSignal.GetLength(), listeners) << "no longer listened to";
		// A pending target that deactivates is dropped the same way.
		K7BehaviorDraws draws({1, 0});
		m_pCaptain->RequestBuffAttack();
		oCEnemy* const pending = m_pCaptain->GetBuffTarget();
		ASSERT_TRUE(pending == Fighter(1) || pending == Fighter(2)) << "the second of the list, whether A is still in it or not";
		oIEntityCpnt::SafeDeactivate(pending);
		Frame();
		EXPECT_EQ(m_pCaptain->GetBuffTarget(), nullptr);
		// The blow arrives after its target was dropped, so it must not buff the deactivated
		// fighter.
		Proceed();
		EXPECT_FALSE(pending->IsHealthBuffed());
	}

	// The captain's death: every enemy it buffed (speed too) is back at its
	// start maximum, refilled; a pending target stays pending.
	TEST_F(K7Captain, TheCaptainsDeathRestoresEveryBuffedFighter)
	{
		SpawnFighters();
		SpawnCaptain(oCVec3(2.f, 0.f, 4.5f));
		Buff(0, 0);
		Buff(1, 1);
		// A's maximum was doubled to 20 and refilled, so losing 5 leaves 15. B has only the speed
		// buff and goes from 10 to 6.
		Fighter(0)->GetHitPoint()->LoseHitPoints(5.f);
		ASSERT_FLOAT_EQ(Fighter(0)->GetHitPoint()->GetHitPoint(), 15.f);
		Fighter(1)->GetHitPoint()->LoseHitPoints(4.f);
		{
			// Chooses C without a blow, which leaves the captain to die with two buffed fighters
			// and one pending.
			K7BehaviorDraws draws({2, 0});
			m_pCaptain->RequestBuffAttack();
		}
		ASSERT_EQ(m_pCaptain->GetBuffTarget(), Fighter(2));
		// Far more than the captain's 10 hit points. No frame is stepped before the checks, so the
		// buffs have to be undone within this very call.
		Find<oCEntityCpntHitPoint>(*m_pCaptainEntity)->LoseHitPoints(100.f);
		EXPECT_EQ(m_pCaptain->GetBuffedControllers().GetLength(), 0u);
		for (unsigned i = 0; i < 2; ++i)
		{
			SCOPED_TRACE(i ? "speed-buffed" : "health-buffed");
			EXPECT_FALSE(Fighter(i)->IsHealthBuffed());
			EXPECT_FALSE(Fighter(i)->IsSpeedBuffed());
			EXPECT_FLOAT_EQ(Fighter(i)->GetHitPoint()->GetMaxHitPoint(), 10.f);
			// For A this is a drop from 15 to the restored maximum; for B it is a gain from 6,
			// though its maximum never changed.
			EXPECT_FLOAT_EQ(Fighter(i)->GetHitPoint()->GetHitPoint(), 10.f) << "refilled";
		}
		EXPECT_EQ(m_pCaptain->GetBuffTarget(), Fighter(2));
	}
} // namespace

// The stored form, typed from the field table: the base at minor 3, then
// the two floats and the factors by the captain's minor.
namespace
{
	using namespace oLegacyForms;

	// Builds the stored file by hand for one minor and one class name. The class keeps the same id
	// and parent whichever name is passed, so the old-name row of the test changes nothing but the
	// name.
	oSLegacyFile oCaptainFile(unsigned minor, char const* className)
	{
		oSLegacyFile file;
		file.m_aoClasses = {c_oSerializable, c_oCpntSettings, c_oPicker, c_oValuePicker,
			{"oIK7EntityCpntEnemyBehaviorSettings", 274528044, 3, 207651625}, {className, 285604937, minor, 274528044}};
		file.m_aoItems = oCpntSettingsItems("Captain");
		oAddRows(file, 3, {{1, c_uLatest, 'P', "Brain"}, {2, c_uLatest, 'f', "3"}, {2, c_uLatest, 'f', "0"}, {3, c_uLatest, 'f', "1"}});
		// The first two numbers of a row are the first and last minor that hold it. The two
		// leading floats are in every minor, 1.5 and 3 in minor 1 only, and the pickers from minor
		// 2 on, so a file of minor 0 ends after the 8.
		oAddRows(file, minor,
			{{0, c_uLatest, 'f', "2"}, {0, c_uLatest, 'f', "8"}, {1, 1, 'f', "1.5"}, {1, 1, 'f', "3"}, {2, c_uLatest, 'V', "Health"},
				{2, c_uLatest, 'V', "Speed"}});
		return file;
	}
} // namespace

// The two buff factors changed form between minors: absent in 0, plain floats in 1, pickers in 2.
// Whatever the form, they must end up in the same two value pickers, and the fields before them
// must read alike.
TEST(K7CaptainStoredForm, MinorsAndTheOldClassName)
{
	struct
	{
		unsigned m_uMinor;
		char const* m_szClass;
		float m_fSpeed, m_fHealth;
		char const* m_szSpeedCpnt;
		char const* m_szWhy;
	} const rows[] = {
		{0, "oCK7EntityCpntTargetFoundCaptainBehaviorSettings", 2.f, 2.f, "", "minor 0: both factors 2"},
		{1, "oCK7EntityCpntTargetFoundCaptainBehaviorSettings", 1.5f, 3.f, "", "minor 1: speed 1.5 then health 3.0 as floats"},
		{2, "oCK7EntityCpntTargetFoundCaptainBehaviorSettings", 2.f, 2.f, "Speed", "minor 2: two pickers, health first"},
		{1, "oCK7EntityCpntMoveNearPlayerSettings", 1.5f, 3.f, "", "stored under the old class name"},
	};
	for (auto const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		// Fresh records for each row, so a value loaded by one cannot hide a field the next fails
		// to load. The row owns both and deletes them at its end.
		auto& text = oTestNewRecord<oCK7EntityCpntTargetFoundCaptainBehaviorSettings>();
		auto& binary = oTestNewRecord<oCK7EntityCpntTargetFoundCaptainBehaviorSettings>();
		oExpectBothFormats(oCaptainFile(row.m_uMinor, row.m_szClass), text, binary);
		oCK7EntityCpntTargetFoundCaptainBehaviorSettings const& s = binary;
		EXPECT_EQ(s.m_fLeaveDistance, 3.f);
		EXPECT_EQ(s.m_fClassicAttackDistance, 2.f);
		EXPECT_EQ(s.m_fBuffAttackCooldown, 8.f);
		// At minor 2 the file stores only component names, so the default value of 2 remains
		// beside the name.
		EXPECT_FLOAT_EQ(s.m_oSpeedBuffFactorValuePicker.GetDefaultValue().GetFloat(), row.m_fSpeed);
		EXPECT_FLOAT_EQ(s.m_oHealthBuffFactorValuePicker.GetDefaultValue().GetFloat(), row.m_fHealth);
		// Also proves the order of the pickers: read the other way round, this name would be
		// Health.
		EXPECT_EQ(Name(s.m_oSpeedBuffFactorValuePicker), row.m_szSpeedCpnt);
		oDelete(&text);
		oDelete(&binary);
	}
}
