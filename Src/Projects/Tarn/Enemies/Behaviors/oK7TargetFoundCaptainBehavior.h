#pragma once
// The leader's behaviour in combat: it keeps the captain on the ring around
// the hero it fights (oK7RingStep), facing him; a hero nearer than the
// classic-attack distance gets an ordinary attack, otherwise every buff
// cooldown the captain picks one fighting enemy of the scene (the combat
// arbiter's attackers with a target, from a random start, skipping those it
// buffed already) and goes into a buff attack on it. The named event
// "PROCEED_BUFF_ATTACK" on the captain's entity (raised by its attack's
// animation) then gives that enemy a speed or a health buff, one chance in
// two. Two published bools tell the captain's other components which attack
// runs:
//     285597041  classic attack        285597042  buff attack
// A buff lasts until the buffed enemy's controller deactivates, the
// captain's hit points run out or this behaviour is unlinked; each buffed
// enemy is listed once. Main thread only; draws go through oK7Random().

#include "GameEntity/oEntityCpntPicker.h"
#include "Kernel/Containers/oVector.h"
#include "Tarn/Enemies/oK7EnemyBehavior.h"

class oCEntityCpntHitPoint;
class oCGameNamedEvent;
class oCK7EntityCpntAggroAttacker;

class oCK7EntityCpntTargetFoundCaptainBehaviorSettings : public oIK7EntityCpntEnemyBehaviorSettings
{
	oREFLECTED_VIRTUAL_CLASS(oCK7EntityCpntTargetFoundCaptainBehaviorSettings, oIK7EntityCpntEnemyBehaviorSettings, 285604937)
public:
	static constexpr unsigned c_uMinor = 2;
	static char const* const c_szOldClassName; // "oCK7EntityCpntMoveNearPlayerSettings"

	oCK7EntityCpntTargetFoundCaptainBehaviorSettings();
	oIMetaClass const* GetCpntMetaClass() const override;
	// The base, the two floats, then the two factors: pickers from minor 2,
	// two plain floats (speed, then health) at minor 1, none before. A
	// negative or non-numeric distance or cooldown is reported and set to 0.
	bool Serialize(oISerializer& s) override;
	bool OnLoadingChangedClassHierarchy(oCSerializationChangeInfo& info) override;
	void OnGameRegister(oCEntitySettings& owner) override;
	void OnGameUnregister(oCEntitySettings& owner) override;

	float m_fClassicAttackDistance = 1.5f;                  // [Limit: >= 0] [Units: m] horizontal
	float m_fBuffAttackCooldown = 12.f;                     // [Limit: >= 0] [Units: s] also before the first
	oCEntityCpntValuePicker m_oHealthBuffFactorValuePicker; // float 2: times the start maximum of hit points
	oCEntityCpntValuePicker m_oSpeedBuffFactorValuePicker;  // float 2: times the move speed
};

class oCK7EntityCpntTargetFoundCaptainBehavior : public oIK7EntityCpntEnemyBehavior
{
	oREFLECTED_VIRTUAL_CLASS(oCK7EntityCpntTargetFoundCaptainBehavior, oIK7EntityCpntEnemyBehavior, 285604936)
public:
	static constexpr int c_iClassicAttackSignalId = 285597041; // bool
	static constexpr int c_iBuffAttackSignalId = 285597042;    // bool

	oCK7EntityCpntTargetFoundCaptainBehaviorSettings const& CaptainSettings() const
	{
		return GetSettingsAs<oCK7EntityCpntTargetFoundCaptainBehaviorSettings>();
	}

	void Link() override;
	// Drops the pending target and takes back every buff.
	void Unlink() override;
	void PreUpdate(oSTime const& time) override;
	oTEntityValueSignal* GrabValueSignal(int id) override;

	void RequestClassicAttack();
	// Without a fighting enemy the captain only approaches and waits a
	// full cooldown; with every one buffed it only waits.
	void RequestBuffAttack();

	float GetBuffAttackTimer() const { return m_fBuffAttackTimer; }
	int GetBuffKind() const { return m_iBuffKind; } // 1 speed, 0 health
	oCK7EntityCpntCrazyEnemyController* GetBuffTarget() const { return m_pBuffTarget; }
	oCTVector<oCK7EntityCpntCrazyEnemyController*> const& GetBuffedControllers() const { return m_aBuffedControllers; }

protected:
	// Off again at once out of combat; otherwise the first buff waits a cooldown.
	void InternActivate() override;

private:
	void _OnEvent(oCGameNamedEvent const& event);
	void _OnSelfDeath(oCEntityCpntHitPoint& hitPoint);
	void _ProceedBuffAttack();
	void _SetBuffTarget(oCK7EntityCpntCrazyEnemyController* enemy);
	void _BuffTargetKilled(oIEntityCpnt& cpnt);
	void _RemoveBuffedEntity(oCK7EntityCpntCrazyEnemyController& enemy);
	void _SendAttackKind(bool buff);

	oTEntityValueSignal m_oClassicAttackSignal;
	oTEntityValueSignal m_oBuffAttackSignal;
	oCEntityCpntValueListener m_oSpeedBuffFactorListener;
	oCEntityCpntValueListener m_oHealthBuffFactorListener;
	float m_fBuffAttackTimer = 0.f; // [Units: s]
	int m_iBuffKind = 0;
	oCK7EntityCpntCrazyEnemyController* m_pBuffTarget = nullptr;         // not owned
	oCTVector<oCK7EntityCpntCrazyEnemyController*> m_aBuffedControllers; // not owned; buff order
	oCEntityCpntHitPoint* m_pHitPoint = nullptr;                         // not owned; the own one
	oCTVector<oCK7EntityCpntAggroAttacker*> m_aFighters;                 // reused by each buff choice
};
