// The alert variant of the enemy controller on the entity scene fixture: an
// attack-position computer that the test drives stands in for the real one.

#include "GameEntity/Move/oEntityCpntAttackPosComputer.h"
#include "K7EnemyFight.h"
#include "Tarn/Enemies/oK7AlertEnemyController.h"

// The computer's values come from the test only: nothing runs in its step.
class oCK7TestPosComputerSettings : public oCEntityCpntAttackPosComputerSettings
{
	oREFLECTED_VIRTUAL_CLASS(oCK7TestPosComputerSettings, oCEntityCpntAttackPosComputerSettings, 0x7E5A1230)
public:
	oIMetaClass const* GetCpntMetaClass() const override;
};

// Target and InRange call the value signals directly, so the listeners run inside the call and a
// test can check the brain on the next line without stepping a frame.
class oCK7TestPosComputer : public oCEntityCpntAttackPosComputer
{
	oREFLECTED_VIRTUAL_CLASS(oCK7TestPosComputer, oCEntityCpntAttackPosComputer, 0x7E5A1231)
public:
	void StepUpdate(oSTime const&) override {}
	void Target(oCVec3 const& at) { GrabValueSignal(c_iTargetPosSignalId)->Call(oCEntityValueUnion(at)); }
	void InRange(bool in) { GrabValueSignal(c_iInRangeSignalId)->Call(oCEntityValueUnion(in)); }
	// Counts whoever listens to that signal, so a test compares it with a count taken earlier, not
	// with zero.
	unsigned Listeners(int id) { return GrabValueSignal(id)->GetLength(); }
};

oIMetaClass const* oCK7TestPosComputerSettings::GetCpntMetaClass() const { return oCTRegisterClass<oCK7TestPosComputer>::MetaClass(); }
void oCK7TestPosComputerSettings::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCK7TestPosComputerSettings)
void oCK7TestPosComputer::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCK7TestPosComputer)

namespace
{
	typedef oSK7EnemyState S;

	struct K7AlertFighter : K7Fighter
	{
		// The settings go onto the model before Start spawns the entity from it; a computer added
		// after Spawn would not be found by the lookup in Start.
		K7AlertFighter() : K7Fighter(true) { m_oWorld.Add<oCK7TestPosComputerSettings>(*m_pModel, "Computer").SetActivateOnStart(true); }
		void Start()
		{
			Spawn();
			Frames(1);
			m_pComputer = K7EnemyWorld::Find<oCK7TestPosComputer>(*m_pEntity, "Computer");
			// The same object as m_pBrain, seen as the alert class. Both pointers stay null until
			// Start has run.
			m_pAlert = oK7As<oCK7EntityCpntAlertEnemyController>(m_pBrain);
		}
		oCK7TestPosComputer* m_pComputer = nullptr;
		oCK7EntityCpntAlertEnemyController* m_pAlert = nullptr;
	};

	// Spotted, it walks where the computer says the hero is, strikes at the
	// first in-range report and is back in Base once its attack has played.
	TEST(K7AlertEnemyController, TheCycleFromBaseThroughAlertAndAttackBackToBase)
	{
		K7AlertFighter f;
		f.Start();
		ASSERT_NE(f.m_pAlert, nullptr);
		ASSERT_EQ(f.m_pAlert->GetAttackPosComputer(), static_cast<oCEntityCpntAttackPosComputer*>(f.m_pComputer)) << "the first computer, the picker unnamed";
		ASSERT_TRUE(f.m_pBrain->IsStateBase());
		f.m_pAttacker->Report(true, oCVec3(1.f, 0.f, 3.f)); // the controller's target position
		f.m_pBrain->SetStateAsTargetFound();
		// Read on entering TargetFound and compared again 51 frames later (1 + 30 + 20), so a
		// cooldown that ran in any of these states would show.
		float const cooldown = f.m_pBrain->GetAttackCooldown();
		EXPECT_TRUE(f.m_pBrain->IsStateTargetFound());
		f.Frames(1);
		ASSERT_TRUE(f.m_pBrain->IsStateAlert()) << "TargetFound lasts one update";
		EXPECT_EQ(f.m_pBrain->GetAlertPos().m_fZ, 3.f);
		EXPECT_EQ(f.m_pBrain->GetPosToMove().m_fZ, 1.f) << "stands where it entered Alert";
		// The rows depend on their order: each report is measured against the move target the row
		// before left. 6.03 is 0.03 m from the kept 6 (about 0.042 m across both axes) and is
		// dropped, while 7 is a metre from it and is taken.
		struct oSRow
		{
			oCVec3 m_v3Reported;
			float m_fMoveZ;
			char const* m_szWhy;
		} const rows[] = {
			{oCVec3(4.f, 0.f, 6.f), 6.f, "the computer's target becomes the move target"},
			{oCVec3(4.03f, 0.f, 6.03f), 6.f, "under 0.05 m on every axis (and across): unchanged"},
			{oCVec3(4.f, 0.f, 7.f), 7.f, "a metre on: followed"},
		};
		for (oSRow const& row : rows)
		{
			SCOPED_TRACE(row.m_szWhy);
			f.m_pComputer->Target(row.m_v3Reported);
			EXPECT_EQ(f.m_pBrain->GetPosToMove().m_fZ, row.m_fMoveZ);
		}
		f.Frames(30);
		EXPECT_TRUE(f.m_pBrain->IsStateAlert()) << "no gauge: it stays in Alert until in range";
		// The false report comes first to show that the value decides, not the mere arrival of the
		// signal.
		f.m_pComputer->InRange(false);
		EXPECT_TRUE(f.m_pBrain->IsStateAlert());
		f.m_pComputer->InRange(true);
		ASSERT_TRUE(f.m_pBrain->IsStateAttack());
		// The last row left the move target at z 7, so a 9 here would mean the brain still
		// listened after leaving Alert.
		f.m_pComputer->Target(oCVec3(9.f, 0.f, 9.f));
		EXPECT_EQ(f.m_pBrain->GetPosToMove().m_fZ, 7.f) << "left Alert: no longer listened to";
		f.Frames(20);
		EXPECT_TRUE(f.m_pBrain->IsStateAttack()) << "while the attack component runs";
		EXPECT_EQ(f.m_pBrain->GetAttackCooldown(), cooldown) << "no cooldown counted in this variant";
		// Ending the attack component does not change the state by itself; the brain notices in
		// its next update, hence the single frame.
		f.Done("Attack");
		f.Frames(1);
		EXPECT_TRUE(f.m_pBrain->IsStateBase()) << "the first update after the attack ended";
		EXPECT_EQ(f.Log(), "TargetFound Alert Attack Idle");
	}

	// A noise changes nothing here, where the base controller would turn to
	// it; any other element is the base's hit.
	TEST(K7AlertEnemyController, AnAlertHitChangesNothingAndOtherHitsAreTheBaseControllers)
	{
		// The first two rows differ only in the brain, so the ignored noise is down to the alert
		// variant and not to the damage.
		struct oSRow
		{
			oSK7Element::EType m_eElement;
			bool m_bAlertBrain;
			S::EType m_eState;
			bool m_bHurt;
			char const* m_szWhy;
		} const rows[] = {
			{oSK7Element::Alert, true, S::Base, false, "a noise: ignored whole"},
			{oSK7Element::Alert, false, S::Alert, false, "the base controller turns to a noise"},
			{oSK7Element::Rock, true, S::Hitted, true, "a blow: the base's reaction"},
		};
		for (oSRow const& row : rows)
		{
			SCOPED_TRACE(row.m_szWhy);
			// A new fighter for each row, so that neither state nor lost hit points carry over.
			K7Fighter f(row.m_bAlertBrain);
			f.Spawn();
			f.Frames(1);
			oCK7Damage damage;
			damage.m_fDamage = 3.f;
			damage.m_fPushForce = 1.f;
			damage.m_eElement = row.m_eElement;
			damage.m_v3AlertPosition = oCVec3(7.f, 0.f, 7.f);
			f.Hit(damage);
			EXPECT_EQ(f.m_pBrain->GetState(), row.m_eState);
			EXPECT_EQ(f.HitPoints() < 10.f, row.m_bHurt);
			EXPECT_EQ(f.m_pBrain->GetStun(), 0.f);
		}
	}

	// The brain listens to the computer only while in Alert, and must let go of it when
	// deactivated there. Otherwise the computer would go on calling a component that is switched
	// off.
	TEST(K7AlertEnemyController, DeactivatedInAlertItLeavesTheComputerAndComesBackOnce)
	{
		K7AlertFighter f;
		f.Start();
		constexpr int c_iTarget = oCEntityCpntAttackPosComputer::c_iTargetPosSignalId, c_iRange = oCEntityCpntAttackPosComputer::c_iInRangeSignalId;
		// Taken in Base, before the brain subscribes, so the +1 in the loop is its own listener.
		unsigned const targetBase = f.m_pComputer->Listeners(c_iTarget), rangeBase = f.m_pComputer->Listeners(c_iRange);
		// The second round catches leftovers: a listener kept from the first, or added twice on
		// reactivation, would give base + 2.
		for (int round = 0; round < 2; ++round)
		{
			SCOPED_TRACE(round ? "reactivated" : "first time");
			f.m_pBrain->SetStateAsAlert(oCVec3(1.f, 0.f, 4.f), 1.f);
			ASSERT_TRUE(f.m_pBrain->IsStateAlert());
			EXPECT_EQ(f.m_pComputer->Listeners(c_iTarget), targetBase + 1);
			EXPECT_EQ(f.m_pComputer->Listeners(c_iRange), rangeBase + 1);
			oIEntityCpnt::SafeDeactivate(f.m_pBrain);
			f.Frames(1);
			ASSERT_FALSE(f.m_pBrain->IsActivated());
			EXPECT_EQ(f.m_pAlert->GetAttackPosComputer(), nullptr);
			EXPECT_EQ(f.m_pComputer->Listeners(c_iTarget), targetBase);
			EXPECT_EQ(f.m_pComputer->Listeners(c_iRange), rangeBase);
			// Reactivation has to look the computer up again, as the pointer was cleared, and it
			// starts in Base, which the next round relies on.
			oIEntityCpnt::SafeActivate(f.m_pBrain);
			f.Frames(1);
			ASSERT_TRUE(f.m_pBrain->IsStateBase());
		}
	}

	// No computer: Alert holds the enemy where it stood, nothing attacks.
	TEST(K7AlertEnemyController, WithoutAComputerAlertOnlyHoldsTheEnemy)
	{
		// The alert brain again, but on the plain fighter, whose model gets no computer.
		K7Fighter f(true);
		f.Spawn();
		f.Frames(1);
		// The alert lies at z 6 and the enemy stands at z 1. With nobody reporting a target, the
		// move target remains 1 even after 60 frames: the alert position alone does not draw it.
		f.m_pBrain->SetStateAsAlert(oCVec3(1.f, 0.f, 6.f), 1.f);
		f.Frames(60);
		EXPECT_TRUE(f.m_pBrain->IsStateAlert());
		EXPECT_EQ(f.m_pBrain->GetPosToMove().m_fZ, 1.f);
	}
} // namespace
