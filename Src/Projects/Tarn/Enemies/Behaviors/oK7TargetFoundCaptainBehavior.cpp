/*
 * Runs a captain's fight: each step it holds the ring around the hero, then asks for a classic
 * attack when he is near or, once the buff timer is spent, a buff attack on a fellow enemy. A buff
 * has two stages: RequestBuffAttack stores the chosen enemy as pending, and the named event later
 * applies the effect and moves that enemy to the buffed list. One deactivation handler serves both
 * stages and tells them apart by the pending pointer. The settings part loads the distance,
 * cooldown and factors from three layouts.
 */
#include "Tarn/Enemies/Behaviors/oK7TargetFoundCaptainBehavior.h"

#include <cmath>

#include "Engine/Objects/oGameNamedEvent.h"
#include "GameEntity/Combat/oEntityCpntHitPoint.h"
#include "GameEntity/oEntity.h"
#include "Kernel/Runtime/oConsole.h"
#include "Reflection/oMetaClass.h"
#include "Serialization/oSerializer.h"
#include "Tarn/Enemies/Behaviors/oK7MoveNearPlayerBehavior.h"
#include "Tarn/Enemies/oK7Aggro.h"
#include "Tarn/Enemies/oK7AggroAttacker.h"
#include "Tarn/Enemies/oK7EnemyController.h"
#include "Tarn/Enemies/oK7Random.h"

char const* const oCK7EntityCpntTargetFoundCaptainBehaviorSettings::c_szOldClassName = "oCK7EntityCpntMoveNearPlayerSettings";

namespace
{
	// What is not a number at or above 0 is reported and becomes 0.
	float CaptainNonNegative(float value, char const* what)
	{
		// NaN fails the comparison and infinity fails isfinite, so -1, NaN and infinity all become
		// 0 while 1.5 comes back unchanged.
		if (value >= 0.f && std::isfinite(value))
			return value;
		oReportError("Tarn", "a captain behaviour with a %s out of range: 0 taken", what);
		return 0.f;
	}
	constexpr float c_fCaptainUnbuffFactor = 2.f; // not read with false
} // namespace

void oCK7EntityCpntTargetFoundCaptainBehaviorSettings::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Tarn Move Near Player Enemy Behavior");
	meta.SetVersion(oCVersion(1, c_uMinor));
}
oREGISTER_CLASS(oCK7EntityCpntTargetFoundCaptainBehaviorSettings)

oCK7EntityCpntTargetFoundCaptainBehaviorSettings::oCK7EntityCpntTargetFoundCaptainBehaviorSettings()
{
	m_oHealthBuffFactorValuePicker.SetOwnerAndDefaultValue(*this, 2.f);
	m_oSpeedBuffFactorValuePicker.SetOwnerAndDefaultValue(*this, 2.f);
}

oIMetaClass const* oCK7EntityCpntTargetFoundCaptainBehaviorSettings::GetCpntMetaClass() const
{
	return oCTRegisterClass<oCK7EntityCpntTargetFoundCaptainBehavior>::MetaClass();
}

bool oCK7EntityCpntTargetFoundCaptainBehaviorSettings::Serialize(oISerializer& s)
{
	if (!oIK7EntityCpntEnemyBehaviorSettings::Serialize(s))
		return false;
	bool const saving = s.IsSaving();
	// Saving writes the current layout; loading follows the minor version stored with the data.
	unsigned const minor = saving ? c_uMinor : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	if (!(s.Serialize(m_fClassicAttackDistance, nullptr) && s.Serialize(m_fBuffAttackCooldown, nullptr)))
		return false;
	if (saving || minor >= 2)
	{
		if (!(s.Serialize(m_oHealthBuffFactorValuePicker, nullptr) && s.Serialize(m_oSpeedBuffFactorValuePicker, nullptr)))
			return false;
	}
	else if (minor == 1)
	{
		// Minor 1 stored speed before health, the reverse of the pickers above: 1.5 then 3 means
		// speed 1.5 and health 3. The numbers become the pickers' default values. Data of minor 0
		// holds neither, and both factors keep the constructor's 2.
		float speed = 2.f, health = 2.f;
		if (!(s.Serialize(speed, nullptr) && s.Serialize(health, nullptr)))
			return false;
		m_oSpeedBuffFactorValuePicker.GrabDefaultValue().SetValue(speed);
		m_oHealthBuffFactorValuePicker.GrabDefaultValue().SetValue(health);
	}
	if (!saving)
	{
		// Zero has a meaning of its own in PreUpdate: with distance 0 the test d < 0 never holds,
		// so no classic attack comes from there, and with cooldown 0 a buff attack may be asked
		// for at the first update.
		m_fClassicAttackDistance = CaptainNonNegative(m_fClassicAttackDistance, "classic-attack distance");
		m_fBuffAttackCooldown = CaptainNonNegative(m_fBuffAttackCooldown, "buff cooldown");
	}
	return true;
}

bool oCK7EntityCpntTargetFoundCaptainBehaviorSettings::OnLoadingChangedClassHierarchy(oCSerializationChangeInfo& info)
{
	// Data saved under the old class name is taken over by this class; other changes go to the
	// base.
	if (info.HandleClassNameChange(c_szOldClassName, ClassName()))
		return true;
	return oIK7EntityCpntEnemyBehaviorSettings::OnLoadingChangedClassHierarchy(info);
}

void oCK7EntityCpntTargetFoundCaptainBehaviorSettings::OnGameRegister(oCEntitySettings& owner)
{
	oIK7EntityCpntEnemyBehaviorSettings::OnGameRegister(owner);
	m_oHealthBuffFactorValuePicker.OnGameRegister();
	m_oSpeedBuffFactorValuePicker.OnGameRegister();
}

void oCK7EntityCpntTargetFoundCaptainBehaviorSettings::OnGameUnregister(oCEntitySettings& owner)
{
	m_oSpeedBuffFactorValuePicker.OnGameUnregister();
	m_oHealthBuffFactorValuePicker.OnGameUnregister();
	oIK7EntityCpntEnemyBehaviorSettings::OnGameUnregister(owner);
}

// --- component -----------------------------------------------------------------------------------

void oCK7EntityCpntTargetFoundCaptainBehavior::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCK7EntityCpntTargetFoundCaptainBehavior)

void oCK7EntityCpntTargetFoundCaptainBehavior::Link()
{
	oIK7EntityCpntEnemyBehavior::Link();
	oCEntity& entity = GrabEntity();
	entity.m_oNamedEventSignal.Add(this, &oCK7EntityCpntTargetFoundCaptainBehavior::_OnEvent);
	// The lookup may find nothing. The captain then works without the death handler, and its buffs
	// end through Unlink or the buffed enemy's own deactivation.
	m_pHitPoint = static_cast<oCEntityCpntHitPoint*>(
		entity.FindFirstEntityCpnt(*oCTRegisterClass<oCEntityCpntHitPoint>::MetaClass(), oCHashId(), false));
	if (m_pHitPoint)
		m_pHitPoint->m_oDeathSignal.Add(this, &oCK7EntityCpntTargetFoundCaptainBehavior::_OnSelfDeath);
	m_oHealthBuffFactorListener.Init(entity, CaptainSettings().m_oHealthBuffFactorValuePicker);
	m_oSpeedBuffFactorListener.Init(entity, CaptainSettings().m_oSpeedBuffFactorValuePicker);
}

void oCK7EntityCpntTargetFoundCaptainBehavior::Unlink()
{
	// The pending target goes first, so its handler is removed too. The loop ends because
	// _RemoveBuffedEntity takes the entry at index 0 out of the list at each call. Handlers left
	// behind on other enemies would call into an unlinked component.
	_SetBuffTarget(nullptr);
	while (m_aBuffedControllers.GetLength())
		_RemoveBuffedEntity(*m_aBuffedControllers[0]);
	GrabEntity().m_oNamedEventSignal.Remove(this, &oCK7EntityCpntTargetFoundCaptainBehavior::_OnEvent);
	if (m_pHitPoint)
		m_pHitPoint->m_oDeathSignal.Remove(this, &oCK7EntityCpntTargetFoundCaptainBehavior::_OnSelfDeath);
	m_pHitPoint = nullptr;
	m_oHealthBuffFactorListener.Destroy();
	m_oSpeedBuffFactorListener.Destroy();
	oIK7EntityCpntEnemyBehavior::Unlink();
}

oTEntityValueSignal* oCK7EntityCpntTargetFoundCaptainBehavior::GrabValueSignal(int id)
{
	switch (id)
	{
	case c_iClassicAttackSignalId: return &m_oClassicAttackSignal;
	case c_iBuffAttackSignalId: return &m_oBuffAttackSignal;
	default: return oIK7EntityCpntEnemyBehavior::GrabValueSignal(id);
	}
}

void oCK7EntityCpntTargetFoundCaptainBehavior::InternActivate()
{
	oIK7EntityCpntEnemyBehavior::InternActivate();
	// The target-found and aggro states switch their component on before
	// they enter combat: a leader switched on by their entry is in combat.
	bool const entering = m_pEnemyController && (m_pEnemyController->IsStateTargetFound() || m_pEnemyController->IsStateAggro());
	// Without a controller this takes the else branch; the next PreUpdate then switches the
	// component off.
	if (m_pEnemyController && !m_pEnemyController->IsInCombat() && !entering)
		AutoDeactivate();
	else
		m_fBuffAttackTimer = CaptainSettings().m_fBuffAttackCooldown;
}

void oCK7EntityCpntTargetFoundCaptainBehavior::PreUpdate(oSTime const& time)
{
	if (!m_pEnemyController || !m_pEnemyController->IsInCombat())
	{
		oIEntityCpnt::SafeDeactivate(this);
		return;
	}
	oCK7EntityCpntTargetFoundCaptainBehaviorSettings const& s = CaptainSettings();
	oCK7EntityCpntCrazyEnemyController& controller = *m_pEnemyController;
	oCVec3 const target = controller.GetTargetPos(), at = GrabEntity().GetPosition();
	// Height is left out: a hero 1 m aside and 3 m above counts as 1 m away, within the default
	// classic distance of 1.5 m.
	float const dx = at.m_fX - target.m_fX, dz = at.m_fZ - target.m_fZ;
	float const d = std::sqrt(dx * dx + dz * dz);
	oK7RingStep(*this, target, s.m_fReachDistance, s.m_fLeaveDistance);
	// The classic attack comes first, so a spent buff timer waits while the hero stays near. The
	// controller test in both branches keeps a running attack or its cooldown from being asked for
	// again at each step.
	if (d < s.m_fClassicAttackDistance && !controller.IsMovingToAttackOrIsAttackingOrIsInAttackCooldown())
		RequestClassicAttack();
	else if (m_fBuffAttackTimer <= 0.f && !controller.IsMovingToAttackOrIsAttackingOrIsInAttackCooldown())
		RequestBuffAttack();
	SetDirectionToLook(target - at);
	// The countdown comes after the tests, so a timer reaching 0 here is acted on at the next
	// update. It also runs while an attack is under way.
	if (m_fBuffAttackTimer > 0.f)
		m_fBuffAttackTimer -= time.m_fDelta;
}

void oCK7EntityCpntTargetFoundCaptainBehavior::_SendAttackKind(bool buff)
{
	// Both bools go out at each choice, so the one left from the previous attack is taken back and
	// exactly one ends up true.
	m_oBuffAttackSignal.Call(oCEntityValueUnion(buff));
	m_oClassicAttackSignal.Call(oCEntityValueUnion(!buff));
}

void oCK7EntityCpntTargetFoundCaptainBehavior::RequestClassicAttack()
{
	_SendAttackKind(false);
	if (m_pEnemyController)
		m_pEnemyController->SetStateAsAttack();
}

void oCK7EntityCpntTargetFoundCaptainBehavior::RequestBuffAttack()
{
	float const cooldown = CaptainSettings().m_fBuffAttackCooldown;
	oCK7AggroSceneContext* arbiter = oK7FindAggroContext(*this);
	// Cleared here as well because without an arbiter nothing else would empty it, and the
	// fighters of an earlier choice would be used again.
	m_aFighters.Clear();
	if (arbiter)
		arbiter->ComputeAttackerInAggroList(m_aFighters);
	unsigned const n = m_aFighters.GetLength();
	if (n == 0)
	{
		_SendAttackKind(false);
		if (m_pEnemyController)
			m_pEnemyController->SetStateAsMoveToAttack();
		m_fBuffAttackTimer = cooldown;
		return;
	}
	unsigned const start = oK7RandomChoice(n);
	m_iBuffKind = int(oK7RandomChoice(2));
	for (unsigned i = 0; i < n; ++i)
	{
		// The walk wraps around: with 4 fighters and start 3 it visits 3, 0, 1, 2, so each is
		// looked at once before giving up.
		oCK7EntityCpntCrazyEnemyController* candidate = m_aFighters[(start + i) % n]->GetEnemyController();
		if (!candidate || m_aBuffedControllers.Find(candidate))
			continue;
		_SendAttackKind(true);
		if (m_pEnemyController)
			m_pEnemyController->SetStateAsAttack();
		// The timer restarts when the buff takes effect.
		_SetBuffTarget(candidate);
		return;
	}
	// Reached when no fighter could be taken. No attack starts, and without the restart the search
	// and its two draws would repeat at each free step.
	m_fBuffAttackTimer = cooldown;
}

void oCK7EntityCpntTargetFoundCaptainBehavior::_SetBuffTarget(oCK7EntityCpntCrazyEnemyController* enemy)
{
	// The handler moves together with the pointer: the old pending enemy is no longer listened to
	// before the new one is. Null just drops the pending one.
	if (m_pBuffTarget)
		m_pBuffTarget->m_oDeactivatedSignal.Remove(this, &oCK7EntityCpntTargetFoundCaptainBehavior::_BuffTargetKilled);
	m_pBuffTarget = enemy;
	if (enemy)
		enemy->m_oDeactivatedSignal.Add(this, &oCK7EntityCpntTargetFoundCaptainBehavior::_BuffTargetKilled);
}

void oCK7EntityCpntTargetFoundCaptainBehavior::_OnEvent(oCGameNamedEvent const& event)
{
	if (event.GetName() == oCTStrLiteral<char>("PROCEED_BUFF_ATTACK"))
		_ProceedBuffAttack();
}

void oCK7EntityCpntTargetFoundCaptainBehavior::_ProceedBuffAttack()
{
	if (oCK7EntityCpntCrazyEnemyController* target = m_pBuffTarget)
	{
		// The factor is read when the event arrives, not when the enemy was chosen, so a value
		// that changed in between counts.
		if (m_iBuffKind == 1)
			target->SetIsSpeedBuffed(true, m_oSpeedBuffFactorListener.GetValue().GetFloat());
		else
			target->SetIsHealthBuffed(true, m_oHealthBuffFactorListener.GetValue().GetFloat());
		// Listed, its deactivation still heard; no longer pending.
		m_aBuffedControllers.AddCopy(target);
		// Set directly, since _SetBuffTarget(nullptr) would remove the handler that must still
		// report this enemy's deactivation while it is buffed.
		m_pBuffTarget = nullptr;
	}
	// This runs without a pending target too, for instance when the chosen enemy deactivated
	// during the attack; the captain then waits a full cooldown before the next choice.
	m_fBuffAttackTimer = CaptainSettings().m_fBuffAttackCooldown;
}

void oCK7EntityCpntTargetFoundCaptainBehavior::_BuffTargetKilled(oIEntityCpnt& cpnt)
{
	// A pending enemy has no buff yet, so forgetting it is enough; a listed one also has its buff
	// taken back.
	if (&cpnt == m_pBuffTarget)
	{
		_SetBuffTarget(nullptr);
		return;
	}
	for (oCK7EntityCpntCrazyEnemyController* buffed : m_aBuffedControllers)
		if (buffed == &cpnt)
		{
			// Removing the entry changes the list this loop walks, so the function must return at
			// once.
			_RemoveBuffedEntity(*buffed);
			return;
		}
}

void oCK7EntityCpntTargetFoundCaptainBehavior::_RemoveBuffedEntity(oCK7EntityCpntCrazyEnemyController& enemy)
{
	unsigned index = 0;
	if (m_aBuffedControllers.Find(&enemy, index))
		m_aBuffedControllers.Remove(index);
	enemy.m_oDeactivatedSignal.Remove(this, &oCK7EntityCpntTargetFoundCaptainBehavior::_BuffTargetKilled);
	// The list does not record which kind an enemy received, so both are switched off.
	enemy.SetIsHealthBuffed(false, c_fCaptainUnbuffFactor);
	enemy.SetIsSpeedBuffed(false, c_fCaptainUnbuffFactor);
}

void oCK7EntityCpntTargetFoundCaptainBehavior::_OnSelfDeath(oCEntityCpntHitPoint&)
{
	// Buffs end here without waiting for Unlink, whose own loop then finds the list empty unless a
	// buff was given since.
	while (m_aBuffedControllers.GetLength())
		_RemoveBuffedEntity(*m_aBuffedControllers[0]);
}
