// The enemy controller's hit entry and what hangs on it: the filters, the
// alert noises, the shield's frontal block and strike back, the stun and
// absence gauges, the adjusted copy of the damage handed to the hittable,
// the reaction state, the ice and fire hooks, and how a dead body settles
// on the ground.
#include <algorithm>
#include <cmath>

#include "Engine/Objects/oGameNamedEvent.h"
#include "GameEntity/Body/oEntityCpntPhysicVolume.h"
#include "GameEntity/Combat/oEntityCpntHitPoint.h"
#include "GameEntity/Combat/oEntityDamage.h"
#include "GameEntity/oEntity.h"
#include "Kernel/Runtime/oConsole.h"
#include "Physics/oPhysicFilter.h"
#include "Physics/oPhysicObject.h"
#include "Tarn/Enemies/oK7EnemyController.h"
#include "Tarn/Enemies/oK7EnemySpawner.h"
#include "Tarn/FrontEnd/oK7PlayerProgression.h"
#include "Tarn/Heroes/Character/oK7EntityCpntPhysic.h"
#include "Tarn/Heroes/Combat/oK7Damage.h"
#include "Tarn/Heroes/Combat/oK7EntityCpntDamage.h"
#include "Tarn/Heroes/oK7HeroController.h"
#include "Tarn/Scene/oK7GameScene.h"
#include "Tarn/Scene/oK7PhysicsUtils.h"
#include "Tarn/World/Zones/oK7EntityCpntDeadZone.h"

namespace
{
	typedef oCK7EntityCpntCrazyEnemyController oCEnemyCtl;
	constexpr int c_iHitShieldSignalId = 291818645;
	constexpr unsigned c_uHitStunFall = 19, c_uHitPowerPotion = 15, c_uHitBarrel = 24;

	template <class T>
	T* HitFind(oCEntity const* entity)
	{
		// A null entity gives null back, so callers can pass an absent attacker or shield without
		// testing it first.
		return entity ? static_cast<T*>(entity->FindFirstEntityCpnt(*oCTRegisterClass<T>::MetaClass(), oCHashId(), false)) : nullptr;
	}
	void HitRaise(oCEntity& entity, char const* name) { entity.TriggerEvent(oCGameNamedEvent(oCTStr<char>(name))); }
	bool HitFiniteMatrix(oCMatrix4 const& m)
	{
		for (unsigned i = 0; i < 4; ++i)
			if (!oIsFiniteVec3(m.GetRow(i)))
				return false;
		return true;
	}
} // namespace

// --- gauges and hooks ----------------------------------------------------------------------------

void oCEnemyCtl::UpdateStun(float stun)
{
	float const value = stun > 0.f ? stun : 0.f; // NaN too
	// An unchanged gauge publishes nothing. Hit can therefore hand the old value back on each blow
	// without sending listeners a signal for it.
	if (value == m_fStun)
		return;
	m_fStun = value;
	_Publish(oSK7EnemySignal::Stun, oCEntityValueUnion(value));
}

void oCEnemyCtl::UpdateAbsence(float absence)
{
	// Written as a comparison rather than a maximum, so that NaN fails it and ends as 0 like a
	// negative value does.
	float const value = absence > 0.f ? absence : 0.f;
	if (value == m_fAbsence)
		return;
	m_fAbsence = value;
	_Publish(oSK7EnemySignal::Absence, oCEntityValueUnion(value));
}

void oCEnemyCtl::ApplyIce(oCEntityHitData const& hit, oCK7Damage& damage)
{
	// Ice only ever gets stronger here: the longer time and the smaller coefficient win. Extra
	// values 3 and 0.4, on an enemy at time 1 and coefficient 1, leave 3 and 0.6. A second value
	// of 1 brings the coefficient to 0, which Hit treats as a full freeze.
	m_fIceTime = std::max(damage.m_fExtraValue1, m_fIceTime);
	m_fIceMoveCoeff = std::min(m_fIceMoveCoeff, 1.f - damage.m_fExtraValue2);
	if (m_fIceTime > 0.f)
		SafeActivateCpnt(m_apLinks[oSK7EnemyLink::IceEffect]);
	SetIsOnFire(false);
	oCK7EntityCpntHittable::ApplyIce(hit, damage);
}

void oCEnemyCtl::TickFireDamage()
{
	// The base tick runs first, so the state below is read after it: an enemy that is dead by then
	// does not activate the received-damage component.
	oCK7EntityCpntHittable::TickFireDamage();
	if (!IsStateDead())
		SafeActivateCpnt(m_apLinks[oSK7EnemyLink::ReceivedDamage]);
}

// While iced the enemy answers 1 and bypasses whatever multiplier the hittable would work out.
float oCEnemyCtl::_GetBumpMultiplier() const { return IsStateIced() ? 1.f : oCK7EntityCpntHittable::_GetBumpMultiplier(); }

// --- the hit -------------------------------------------------------------------------------------

void oCEnemyCtl::Hit(oCEntityHitData const& received)
{
	typedef oSK7Element E;
	oCK7Damage const* source = oK7As<oCK7Damage>(received.m_pDamage);
	oCEntity* const attacker = received.m_pAttacker ? received.m_pAttacker->GetEntity() : nullptr;
	oCEntity& entity = GrabEntity();
	// 1. What is not a game damage, the own blows, a held or flying body,
	// a hit too soon, ignored rock.
	if (m_bInert || !HasState() || !source || attacker == &entity || IsStateCarried() || IsStateFlying() || !CanBeHit() ||
		(source->m_eElement == E::Rock && IgnoreRockAttack()))
		return;
	// Tested before anything is changed: a NaN let through would reach the shield test and the
	// alert position, the slip inertia and the death direction, some of which stay in members
	// after the hit.
	if (!oCheckHitDamage(received) || !oIsFiniteVec3(received.m_v3Position) || !HitFiniteMatrix(received.m_m4AttackMatrix) ||
		!oIsFiniteVec3(source->m_v3AlertPosition) || (attacker && !oIsFiniteVec3(attacker->GetPosition())))
	{
		oReportError("Tarn", "%.*s: a hit with a value that is not a number: ignored", int(GetFullName().GetLength()), GetFullName().GetPtr());
		return;
	}
	// 2. Everything below changes copies only.
	oCK7Damage damage = *source;
	oCEntityHitData hit = received;
	// The copied hit still points at the caller's damage. Redirecting it makes the scaling done
	// below reach the hittable, while source keeps the values as received for step 23.
	hit.m_pDamage = &damage;
	// 3.
	if (!IsDamageFilterMatchWithHittableFilter(damage))
		return;
	// 4. A noise: heard in Base, otherwise only where it came from.
	if (damage.m_eElement == E::Alert)
	{
		oCVec3 noise = damage.m_v3AlertPosition;
		// A position of exactly zero counts as not given, and the attacker's own place is used.
		// Without an attacker the origin is kept as the place of the noise.
		if (noise.m_fX == 0.f && noise.m_fY == 0.f && noise.m_fZ == 0.f && attacker)
			noise = attacker->GetPosition();
		if (IsStateBase())
		{
			SetStateAsAlert(noise, 1.f);
			SafeActivateCpnt(m_apLinks[oSK7EnemyLink::Alerted]);
		}
		else
			UpdateAlertPos(noise);
		// A noise leaves here, ahead of the shield, the gauges and the hittable, so whatever
		// damage amount it carries is not applied.
		return;
	}
	// 5. A hero's blow; the computer-driven partner's takes its settings'
	// reduced amount, and barely pushes an iced enemy.
	oCK7EntityCpntHeroController* const hero = HitFind<oCK7EntityCpntHeroController>(attacker);
	if (hero)
	{
		_Publish(oSK7EnemySignal::SecondHero, oCEntityValueUnion(hero->m_bIsGorvald));
		if (!hero->m_bPlayerMachineActive)
		{
			// The amount is replaced, not scaled, so the lethal test and the hittable below see
			// only the settings' value.
			damage.m_fDamage = hero->HeroSettings().m_fSpare217;
			if (IsStateIced())
				damage.m_fPushForce /= 10.f;
		}
	}
	// 6.-8.
	if (damage.m_eElement == E::Magnetic)
		_UnlinkShield();
	SafeActivateCpnt(m_apLinks[oSK7EnemyLink::ReceivedHit]);
	// Read after the magnetic unlink but before the break. A magnetic blow thus meets an enemy
	// with no shield, while a breaking blow from the front is still stopped by step 9, without a
	// strike back because m_pShield is null by then.
	bool const hadShield = m_pShield != nullptr;
	if (damage.m_bBreakShield)
		_DestroyShield();
	// 9. The frontal sector of the shield.
	if (hadShield && !damage.m_bUnparriable)
	{
		// The setting is the whole sector in radians, halved because the dot product measures from
		// the facing axis. For 120 degrees (2.094) c is 0.5: a blow straight at the face gives -1,
		// which is below -0.5, and is blocked; one from the side gives 0 and goes through.
		float const c = std::cos(_Float(oSK7EnemyValue::ParryAngle) * 0.5f);
		oCVec3 const facing = entity.GetOrientation().ComputeAt();
		oCVec3 direction = hit.m_m4AttackMatrix.GetRow(2);
		// A row too short to normalize is used as it is. With a zero row the dot product is 0,
		// which blocks only when the sector reaches 180 degrees or more.
		if (direction.GetSquareNorm() > c_fMinSquareLength)
			direction.Normalize();
		// An incapacitated enemy cannot block, but surprise, an ongoing parry and burning do not
		// count as such here: the shield keeps working in those three states.
		bool const incapacitated = IsInIncapacitantState() && !IsStateSurprised() && !IsStateParrying() && !IsStateOnFire();
		if (direction.Dot(facing) <= -c && !incapacitated)
		{
			if (m_pShield && attacker)
				_AttackParriedAttacker(*attacker);
			if (_Bool(oSK7EnemyValue::PlayHitReaction))
				SetStateAsParrying();
			// A blocked blow ends here whether or not the parrying state was entered: no stun, no
			// absence, no damage.
			return;
		}
	}
	// 10.-13. The gauges.
	if (damage.m_fStunDuration > 0.f)
		if (oCEnemyCtl const* thrownEnemy = HitFind<oCEnemyCtl>(attacker); thrownEnemy && thrownEnemy->m_bHasFlown)
			_Achieve(c_uHitStunFall);
	// A running stun is lengthened by the extension, and a longer new stun replaces it. With 2
	// left and an extension of 0.5, a blow of 1 gives 2.5 and a blow of 4 gives 4. With no stun
	// running, the extension is not added.
	if (!_Bool(oSK7EnemyValue::IgnoreStun))
		UpdateStun(std::max(damage.m_fStunDuration, m_fStun > 0.f ? m_fStun + _Float(oSK7EnemyValue::StunExtension) : 0.f));
	if (oIEntityCpnt* vulnerable = m_apLinks[oSK7EnemyLink::Vulnerable]; vulnerable && vulnerable->IsActivated() && damage.m_bGrantsEnergyBonus)
	{
		if (hero)
			hero->_ComboIncrementGauge(_Float(oSK7EnemyValue::VulnerableComboGauge));
		damage.m_fPushForce *= _Float(oSK7EnemyValue::VulnerableBumpCoeff);
		damage.m_fBumpDuration *= _Float(oSK7EnemyValue::VulnerableBumpTimeCoeff);
		UpdateAbsence(std::max(_Float(oSK7EnemyValue::VulnerableAbsenceTime), m_fAbsence));
	}
	// Comes after the vulnerability bonus, so the gauge ends at the longest of the three: 1
	// running, 3 from vulnerability and 2 from the blow give 3.
	UpdateAbsence(std::max(damage.m_fAbsenceDuration, m_fAbsence));
	// 14.-16. The damage, a lethal blow's stronger bump, the hittable.
	if (damage.m_fDamage > 0.f)
	{
		_Publish(oSK7EnemySignal::DamageShown, oCEntityValueUnion(damage.m_fHitReactionValue));
		SafeActivateCpnt(m_apLinks[oSK7EnemyLink::ReceivedDamage]);
	}
	// A forecast, made before the damage is applied because the stronger bump has to travel with
	// the blow. Equality is lethal: 30 damage against 30 hit points counts.
	m_bLethalHit = m_pHitPoint && damage.m_fDamage >= m_pHitPoint->GetHitPoint();
	if (m_bLethalHit)
		damage.m_fPushForce *= _Float(oSK7EnemyValue::KillBumpCoeff);
	// The flag is up exactly while the hittable applies the blow, and is lowered before the first
	// return that follows.
	m_bInHit = true;
	oCK7EntityCpntHittable::Hit(hit);
	m_bInHit = false;
	if (!HasState())
		return; // the hit's own reactions deactivated the enemy
	// 17.-18.
	oCVec3 const attackerFacing = attacker ? attacker->GetOrientation().ComputeAt() : entity.GetOrientation().ComputeAt();
	// Without an attacker the slip inertia keeps its former value; only the facing falls back to
	// the enemy's own.
	if (attacker)
		m_v3SlipInertia = attackerFacing * _Float(oSK7EnemyValue::HitSlipSpeed);
	// The hit points are read again, since what the hittable really took decides, not the
	// forecast. An enemy without a hit point component counts as dead here, although m_bLethalHit
	// is false for it.
	bool const dead = !m_pHitPoint || m_pHitPoint->GetHitPoint() <= 0.f;
	m_bLethal = dead;
	// The gauge already includes this blow's own stun, so a blow that stuns can throw or launch at
	// once.
	bool const stunnedEnough = !damage.m_bOnlyOnStunnedTarget || m_fStun > 0.f;
	// 19. Thrown, or thrown again while thrown; ice breaks first.
	if ((damage.m_bThrowTarget && stunnedEnough) || (IsStateThrowed() && damage.m_eElement != E::UppercutLoading))
	{
		if (!IsStateIced())
		{
			// Throwing and launching return ahead of the death branch. A killing blow that throws
			// therefore leads to the thrown state, and the outcome stays in m_bLethal.
			SetStateAsThrowed(attackerFacing, false, hero);
			return;
		}
		// The blow only uses up the ice and goes on to the next steps; with the time at 0, the
		// freeze test of step 22 cannot pass again.
		m_fIceTime = 0.f;
	}
	// 20. Knocked into the air.
	if (damage.m_bSendFlying && stunnedEnough)
	{
		if (!IsStateIced())
		{
			SetStateAsFlying();
			return;
		}
		m_fIceTime = 0.f;
	}
	// 21. Death.
	if (dead)
	{
		if (damage.m_eElement == E::ExplosiveBarrel)
			_Achieve(c_uHitBarrel);
		oCVec3 const from = attacker ? attacker->GetPosition() : entity.GetPosition();
		oCVec3 const at = entity.GetPosition();
		// The horizontal offset from the enemy to the attacker, at its full length. Without an
		// attacker both points are the same and it is zero.
		m_v3DeathPushDir = oCVec3(from.m_fX - at.m_fX, 0.f, from.m_fZ - at.m_fZ);
		// A dry dead zone's kill is a death of its own kind; water drowns.
		auto const* zone = attacker ? static_cast<oCK7EntityCpntDeadZone const*>(attacker->FindFirstEntityCpnt(
										  *oCTRegisterClass<oCK7EntityCpntDeadZone>::MetaClass(), oCHashId(), false))
									: nullptr;
		bool const deadZone = zone && zone->GetSettings() && !zone->Settings().m_bIsWater;
		SetStateAsDead(deadZone ? oSEntityCpntEnemyDeathType::DeadZone : oSEntityCpntEnemyDeathType::Normal);
		if (damage.m_bFixedAmount)
			_Achieve(c_uHitPowerPotion);
		return;
	}
	// 22. Fire melts ice; a full freeze stops the enemy.
	if (damage.m_eElement == E::Fire)
	{
		if (IsStateIced())
			SafeActivateCpnt(m_apLinks[oSK7EnemyLink::IceMelted]);
		// Both are reset together. ApplyIce keeps the smaller coefficient, so a 0 left here would
		// turn the next light chill into a full freeze.
		m_fIceTime = 0.f;
		m_fIceMoveCoeff = 1.f;
	}
	else if (m_fIceMoveCoeff == 0.f && m_fIceTime > 0.f)
	{
		SetStateAsIced();
		return;
	}
	// 23. The flinch.
	if (m_fStun == 0.f && !_Bool(oSK7EnemyValue::PlayHitReaction) && !damage.m_bForceHitReaction)
		return;
	// The amount is read from source, as received, so a partner's blow reduced to 0 still makes
	// the enemy flinch.
	if (m_fStun > 0.f || source->m_fDamage > 0.f || m_fAbsence > 0.f)
		SetStateAsHitted();
}

void oCEnemyCtl::_AttackParriedAttacker(oCEntity& attacker)
{
	oCEntity& entity = GrabEntity();
	if (m_pShield)
		HitRaise(*m_pShield, "HIT_SHIELD");
	oCK7EntityCpntDamage* parry = oK7As<oCK7EntityCpntDamage>(m_apLinks[oSK7EnemyLink::ParryDamage]);
	if (!parry)
		return;
	// The strike back is an ordinary hit with this enemy as its attacker, and its record comes
	// from the ParryDamage component.
	oCBasicDamage* record = parry->NewDamage();
	if (!record)
		return;
	oCEntityHitData hit;
	hit.m_pDamage = record;
	hit.m_pAttacker = this;
	hit.m_v3Position = entity.GetPosition();
	// Laid out the way Hit reads it: row 2 gives the direction of the blow, here the enemy's
	// facing, and row 3 its place.
	hit.m_m4AttackMatrix = oCMatrix4::Identity;
	hit.m_m4AttackMatrix.SetOrientation(entity.GetOrientation());
	hit.m_m4AttackMatrix.SetRow(3, entity.GetPosition());
	attacker.OnHit(hit);
	// The record is the caller's: released once the hit has been taken.
	parry->DeleteDamage(*record);
}

// --- shield --------------------------------------------------------------------------------------

void oCEnemyCtl::_SetupShield()
{
	// Does nothing while a shield is held or before the spawner has produced one, so repeated
	// calls take one shield at most.
	if (!m_pShieldSpawner || m_pShieldSpawner->GetSpawned().GetLength() == 0 || m_pShield)
		return;
	m_pShield = m_pShieldSpawner->GetSpawned()[0];
	m_bHasShield = true;
	_Publish(oSK7EnemySignal::Shield, oCEntityValueUnion(true));
	HitRaise(*m_pShield, "LINK_SHIELD");
	// Both ways of letting the shield go, _UnlinkShield and _OnShieldDestroy, remove this
	// connection again.
	m_pShield->m_oDestroyedSignal.Add(this, &oCEnemyCtl::_OnShieldDestroy);
	m_pShieldPhysicVolume = HitFind<oCEntityCpntPhysicVolume>(m_pShield);
	UpdateShieldPos();
}

void oCEnemyCtl::UpdateShieldPos()
{
	if (!m_pShield || !m_pShieldSpawner)
		return;
	if (!m_pShieldPhysicVolume)
		m_pShieldPhysicVolume = HitFind<oCEntityCpntPhysicVolume>(m_pShield);
	// Letting go of a shield activates its volume, so a held shield whose volume is active is told
	// again that it is linked before it is placed.
	if (m_pShieldPhysicVolume && m_pShieldPhysicVolume->IsActivated())
		HitRaise(*m_pShield, "LINK_SHIELD");
	oCMatrix4 place;
	m_pShieldSpawner->ComputeSpawnLocatorWorldMatrix(place);
	oCQuaternion orientation;
	orientation.SetFromMatrix(place);
	oCVec3 const position = place.GetRow(3);
	m_pShield->SetPosition(position);
	m_pShield->SetOrientation(orientation);
	oCEntity const& entity = GrabEntity();
	// Kept in the enemy's own frame, so that _OnPositionUpdated can turn it back with any later
	// orientation. An unturned enemy at (10, 0, 0) with its shield at (10, 1, 1) stores (0, 1, 1);
	// moved to (12, 0, 0), it puts the shield at (12, 1, 1).
	m_v3ShieldOffset = entity.GetOrientation().InvTransformVector(position - entity.GetPosition());
}

void oCEnemyCtl::_OnPositionUpdated(oCVec3 const& position)
{
	if (m_pShield)
		m_pShield->SetPosition(position + GrabEntity().GetOrientation().TransformVector(m_v3ShieldOffset));
}

void oCEnemyCtl::_UnlinkShield()
{
	if (!m_pShield)
		return;
	oCEntity& shield = *m_pShield;
	HitRaise(shield, "UNLINK_SHIELD");
	// The shield entity lives on as a loose object, and its later destruction must no longer reach
	// this enemy.
	shield.m_oDestroyedSignal.Remove(this, &oCEnemyCtl::_OnShieldDestroy);
	if (m_pShieldPhysicVolume)
	{
		// Activated before its body is asked for. When there is no body, the shield is released
		// without the upward speed.
		SafeActivateCpnt(m_pShieldPhysicVolume);
		if (oIDynamicBody* body = m_pShieldPhysicVolume->GetBody())
			body->SetSpeed(oCVec3(0.f, _Float(oSK7EnemyValue::ShieldEjectSpeed), 0.f));
	}
	m_pShield = nullptr;
	m_pShieldPhysicVolume = nullptr;
	_Publish(oSK7EnemySignal::Shield, oCEntityValueUnion(false));
}

void oCEnemyCtl::_DestroyShield()
{
	if (!m_pShield)
		return;
	// Raised while the pointer is still set, since _UnlinkShield clears it. The entity is not
	// deleted here: it gets the event and is then released as usual.
	HitRaise(*m_pShield, "DESTROY_SHIELD");
	_UnlinkShield();
}

void oCEnemyCtl::_OnShieldDestroy(oCEntity& shield)
{
	shield.m_oDestroyedSignal.Remove(this, &oCEnemyCtl::_OnShieldDestroy);
	m_pShield = nullptr;
	m_pShieldPhysicVolume = nullptr;
	m_bHasShield = false;
	_Publish(oSK7EnemySignal::Shield, oCEntityValueUnion(false));
}

// --- dead body -----------------------------------------------------------------------------------

bool oK7SettleDeathPose(bool const (&hits)[3], oCVec3 const (&normals)[3], unsigned minValid, oCQuaternion& turn)
{
	unsigned count = 0;
	oCVec3 sum(0.f, 0.f, 0.f);
	for (unsigned i = 0; i < 3; ++i)
		if (hits[i] && oIsFiniteVec3(normals[i]))
		{
			++count;
			sum = sum + normals[i];
		}
	turn = oCQuaternion();
	// The second test covers a minimum of 0, where no valid normal at all would otherwise lead to
	// a division by zero.
	if (count < minValid || count == 0)
		return false;
	// Normals (0, 1, 0) and (0.6, 0.8, 0) average to (0.3, 0.9, 0), a ground tilted by about 18
	// degrees. A missed or non-finite ray is left out of the average.
	oCVec3 mean = sum * (1.f / float(count));
	if (mean.GetSquareNorm() <= 3e-6f)
		return false; // normals that cancel out name no ground
	mean.Normalize();
	turn.SetRotationFromTo(oCVec3(0.f, 1.f, 0.f), mean, oCVec3(1.f, 0.f, 0.f));
	return true;
}

void oCEnemyCtl::_CheckDeathValidPose()
{
	for (oCWorldLocator const& locator : m_aoDeathPoseLocators)
		if (!locator.GetNode())
			return;
	oCGameScene* scene = oK7GetScene(*this);
	if (!scene)
		return;
	bool hits[3] = {};
	oCVec3 normals[3];
	float const up = Settings().m_fDeathPoseRayUp, down = Settings().m_fDeathPoseRayDown;
	for (unsigned i = 0; i < 3; ++i)
	{
		oCMatrix4 world;
		m_aoDeathPoseLocators[i].ComputeWorldMatrix(world);
		oCVec3 const p = world.GetRow(3);
		oCVec3 point;
		// Each ray starts above its locator, so a point sunk a little into the ground still finds
		// it. With 0.5 up and 1 down, a locator at height 2 is cast from 2.5 to 1.
		hits[i] = oK7PhysicsUtils::QuickRayCast(*scene, p + oCVec3(0.f, up, 0.f), p - oCVec3(0.f, down, 0.f), oCPhysicRaycastFilter(3, 0, 0xFFFF),
			&point, &normals[i]);
	}
	oCQuaternion turn;
	if (!oK7SettleDeathPose(hits, normals, Settings().m_uDeathPoseMinValidPoints, turn))
	{
		SafeActivateCpnt(m_apLinks[oSK7EnemyLink::DeathPoseFallback]);
		return;
	}
	oCEntity& entity = GrabEntity();
	// The turn is combined with the current orientation instead of replacing it. On level ground
	// the mean normal is the up axis and the body stays as it lies.
	entity.SetOrientation(turn * entity.GetOrientation());
}
