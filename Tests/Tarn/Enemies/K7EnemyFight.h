#pragma once
// An enemy ready to fight on the headless enemy world: every state of its
// controller names a state component of its own (named after the state),
// a recording aggro attacker stands in for the arbiter's (it reports a
// target when told and counts the exits from aggro), and the enemy counts
// its achievements into a progression of the test's own. Another entity,
// "Hero", is the attacker of the hits the tests deliver. The state log
// lists the state components in the order they went on after the spawn.

#include <memory>
#include <string>
#include <vector>

#include "Enemies/K7EnemyWorld.h"
#include "GameEntity/Combat/oEntityDamage.h"
#include "Tarn/Enemies/oK7EnemyAggroAttacker.h"
#include "Tarn/FrontEnd/oK7PlayerProgression.h"
#include "Tarn/Heroes/Combat/oK7Damage.h"

class oCK7TestAttackerSettings : public oIEntityCpntSettings
{
	oREFLECTED_VIRTUAL_CLASS(oCK7TestAttackerSettings, oIEntityCpntSettings, 0x7E57E003)
public:
	oIMetaClass const* GetCpntMetaClass() const override;
};

// The aggro attacker as the controller sees it, driven by the test.
class oCK7TestAttacker : public oIEntityCpnt, public oIK7EnemyAggroAttacker
{
	oREFLECTED_VIRTUAL_CLASS(oCK7TestAttacker, oIEntityCpnt, 0x7E57E004)
public:
	static constexpr int c_aiIds[5] = {272381007, 272381008, 272381005, 272381004, 272381006};
	oTEntityValueSignal* GrabValueSignal(int id) override
	{
		for (unsigned i = 0; i < 5; ++i)
			if (c_aiIds[i] == id)
				return &m_aoSignals[i];
		return oIEntityCpnt::GrabValueSignal(id);
	}
	void ForceExitAggroMode() override { ++m_uExits; }
	bool HasCurrentAggroTarget() const override { return m_bAttached; }
	bool IsLeaderAttacker() const override { return m_bLeader; }
	float GetApproachOffset() const override { return m_fOffset; }

	// A target at a place, or none.
	void Report(bool found, oCVec3 const& at = oCVec3(0.f, 0.f, 0.f))
	{
		m_aoSignals[2].Call(oCEntityValueUnion(at));
		m_aoSignals[0].Call(oCEntityValueUnion(found));
	}
	void InRange(bool inRange) { m_aoSignals[1].Call(oCEntityValueUnion(inRange)); }

	unsigned m_uExits = 0;
	bool m_bAttached = false, m_bLeader = false;
	float m_fOffset = 1.f;
	oTEntityValueSignal m_aoSignals[5];
};

struct K7Fighter
{
	// The state components, by the state they serve (Base keeps "Idle").
	static constexpr char const* c_aszStates[] = {"Surprised", "Alert", "TargetFound", "Aggro", "MoveToAttack", "Attack", "Stun", "Hitted",
		"Iced", "Parrying", "OnFire", "Flying", "Throwed", "Absence", "Dead", "Carried", "Fleeing", "ForcedToMove"};
	// Feedback components switched on at moments.
	static constexpr char const* c_aszFeedback[] = {"AttackInterrupted", "Alerted", "ReceivedHit", "ReceivedDamage", "IceMelted",
		"DeathPoseFallback", "Vulnerable", "KnowPlayerPos"};

	K7EnemyWorld m_oWorld;
	oCK7EntityCpntCrazyEnemyControllerSettings* m_pSettings = nullptr;
	oCEntitySettingsGo* m_pModel = nullptr;
	oCEntitySettingsGo* m_pHeroModel = nullptr;
	oCEntity* m_pEntity = nullptr;
	oCEntity* m_pHero = nullptr;
	oCK7EntityCpntCrazyEnemyController* m_pBrain = nullptr;
	oCK7TestAttacker* m_pAttacker = nullptr;
	oCK7TestAttacker* m_pHeroCpnt = nullptr; // the hits' attacker
	oCK7AchievementProgression m_oAchievements;
	std::vector<std::string> m_asLog;

	struct oSTap
	{
		K7Fighter* m_pOwner;
		std::string m_sName;
		void On(oIEntityCpnt&) { m_pOwner->m_asLog.push_back(m_sName); }
	};
	std::vector<std::unique_ptr<oSTap>> m_aoTaps;

	// The model (the alert controller's when asked); the tests change its
	// settings before the spawn.
	explicit K7Fighter(bool alertBrain = false)
	{
		m_pModel = &m_oWorld.AddEnemyModel("Grunt", true, true, alertBrain);
		m_pSettings = const_cast<oCK7EntityCpntCrazyEnemyControllerSettings*>(static_cast<oCK7EntityCpntCrazyEnemyControllerSettings const*>(
			m_pModel->GrabEntitySettings().FindFirstEntityCpntSettings(oCHashId("Brain"), false)));
		oCEntityCpntPicker* const pickers[] = {&m_pSettings->m_oSurprisedStateCpnt, &m_pSettings->m_oAlertStateCpnt,
			&m_pSettings->m_oTargetFoundStateCpnt, &m_pSettings->m_oAggroStateCpnt, &m_pSettings->m_oMoveToAttackStateCpnt,
			&m_pSettings->m_oAttackStateCpnt, &m_pSettings->m_oStunStateCpnt, &m_pSettings->m_oHittedStateCpnt,
			&m_pSettings->m_oIcedStateCpnt, &m_pSettings->m_oParryingStateCpnt, &m_pSettings->m_oOnFireStateCpnt,
			&m_pSettings->m_oFlyingStateCpnt, &m_pSettings->m_oThrowedStateCpnt, &m_pSettings->m_oAbsenceStateCpnt,
			&m_pSettings->m_oDeadStateCpnt, &m_pSettings->m_oCarriedStateCpnt, &m_pSettings->m_oFleeingStateCpnt,
			&m_pSettings->m_oForcedToMoveStateCpnt};
		for (unsigned i = 0; i < std::size(c_aszStates); ++i)
		{
			pickers[i]->SetCpntName(oCTStr<char>(c_aszStates[i]));
			m_oWorld.Add<oCEntityCpntStateSettings>(*m_pModel, c_aszStates[i]);
		}
		oCEntityCpntPicker* const feedback[] = {&m_pSettings->m_oAttackInterruptedCpnt, &m_pSettings->m_oAlertedCpnt,
			&m_pSettings->m_oReceivedHitCpnt, &m_pSettings->m_oReceivedDamageCpnt, &m_pSettings->m_oIceMeltedCpnt,
			&m_pSettings->m_oDeathPoseFallbackCpnt, &m_pSettings->m_oVulnerableCpnt, &m_pSettings->m_oKnowPlayerPosCpnt};
		for (unsigned i = 0; i < std::size(c_aszFeedback); ++i)
		{
			feedback[i]->SetCpntName(oCTStr<char>(c_aszFeedback[i]));
			m_oWorld.Add<oCEntityCpntStateSettings>(*m_pModel, c_aszFeedback[i]);
		}
		m_oWorld.Add<oCK7TestAttackerSettings>(*m_pModel, "Attacker").SetActivateOnStart(true);
		m_pSettings->m_oAggroAttacker.SetCpntName(oCTStrLiteral<char>("Attacker"));
		m_pHeroModel = &m_oWorld.AddModel("Hero");
		m_oWorld.Add<oCK7TestAttackerSettings>(*m_pHeroModel, "Fists");
	}

	// Spawns the enemy at (1, 0, 1) facing +z and the hero 2 in front of it, facing it.
	void Spawn()
	{
		m_pHero = &m_oWorld.Spawn(*m_pHeroModel, oCVec3(1.f, 0.f, 3.f));
		m_pHero->SetOrientation(oCQuaternion::FromAtAndUp(oCVec3(0.f, 0.f, -1.f), oCVec3(0.f, 1.f, 0.f)));
		m_pHeroCpnt = K7EnemyWorld::Find<oCK7TestAttacker>(*m_pHero, "Fists");
		m_pEntity = &m_oWorld.Spawn(*m_pModel);
		m_pBrain = K7EnemyWorld::Find<oCK7EntityCpntCrazyEnemyController>(*m_pEntity, "Brain");
		m_pAttacker = K7EnemyWorld::Find<oCK7TestAttacker>(*m_pEntity, "Attacker");
		m_pBrain->SetAchievementProgression(&m_oAchievements);
		for (char const* name : c_aszStates)
			Tap(name);
		Tap("Idle");
		Tap("AttackInterrupted");
	}
	void Tap(char const* name)
	{
		m_aoTaps.push_back(std::make_unique<oSTap>(oSTap{this, name}));
		Cpnt(name)->m_oActivatedSignal.Add(m_aoTaps.back().get(), &oSTap::On);
	}
	oIEntityCpnt* Cpnt(char const* name) const { return K7EnemyWorld::Find<oIEntityCpnt>(*m_pEntity, name); }
	// The state's component has played out (its clip ended).
	void Done(char const* name) const { oIEntityCpnt::SafeDeactivate(Cpnt(name)); }
	std::string Log() const
	{
		std::string text;
		for (std::string const& line : m_asLog)
			text += (text.empty() ? "" : " ") + line;
		return text;
	}
	void Frames(unsigned count)
	{
		for (unsigned i = 0; i < count; ++i)
			m_oWorld.Frame();
	}
	// A hit of the hero on the enemy with this damage, the attack along
	// the hero's facing.
	void Hit(oCBasicDamage& damage)
	{
		oCEntityHitData hit;
		hit.m_pDamage = &damage;
		hit.m_pAttacker = m_pHeroCpnt;
		hit.m_v3Position = m_pEntity->GetPosition();
		hit.m_m4AttackMatrix = oCMatrix4::Identity;
		hit.m_m4AttackMatrix.SetOrientation(m_pHero->GetOrientation());
		hit.m_m4AttackMatrix.SetRow(3, m_pHero->GetPosition());
		m_pEntity->OnHit(hit);
	}
	float HitPoints() const { return m_pBrain->GetHitPoint()->GetHitPoint(); }
	unsigned Achieved(unsigned id) const { return m_oAchievements.GetUIntAchievedValue(id); }
};
