// The hero controller's slippery ground, swimming and geyser shadow: the
// inertia that carries the hero on slippery ground and spins it while it
// stands, floating in deep water until the scene respawns the hero, and the
// shadow that marks where a falling hero will land on a geyser.
#include <algorithm>
#include <cmath>

#include "Engine/Objects/oGameNamedEvent.h"
#include "GameEntity/Body/oEntityCpntCollisionVolume.h"
#include "GameEntity/oEntity.h"
#include "Math/Vectors/oQuaternion.h"
#include "Physics/oPhysicSceneContext.h"
#include "Physics/oPhysicWorld.h"
#include "Tarn/Enemies/oK7EnemySpawner.h"
#include "Tarn/Heroes/Character/oK7EntityCpntPhysic.h"
#include "Tarn/Heroes/oK7HeroController.h"
#include "Tarn/Scene/oK7GameScene.h"
#include "Tarn/Scene/oK7PhysicsUtils.h"
#include "Tarn/World/oK7Geyser.h"

namespace
{
	// Its own, not the frame's of the same unity batch.
	typedef oCK7EntityCpntHeroControllerSettings oTSwimSettings;
	typedef oCK7EntityCpntHeroController oTSwimHero;
	// Compared with a squared length, so it stands for a length of about 0.0017; a shorter vector
	// is not normalised.
	constexpr float c_fSwimZeroSquare = 0.000003f;
	constexpr uint32_t c_uSlipBit = 1u << oSK7PhysicsUserFlags::Slip;
	// The shadow's ray: group 128, mask 64.
	oCPhysicFilter const c_oGeyserShadowFilter(uint16_t(128), uint16_t(64));

	// Exact comparison without tolerance: the slightest horizontal speed counts as moving, and a
	// NaN component is not zero.
	bool oSwimIsZero(oCVec3 const& v) { return v.m_fX == 0.f && v.m_fY == 0.f && v.m_fZ == 0.f; }
	bool oSwimIsFinite(oCVec3 const& v) { return std::isfinite(v.m_fX) && std::isfinite(v.m_fY) && std::isfinite(v.m_fZ); }
	float oSwimLength(oCVec3 const& v) { return std::sqrt(v.GetSquareNorm()); }
} // namespace

// --- slippery ground ------------------------------------------------------------------------

bool oCK7EntityCpntHeroController::_ShouldSlip() const
{
	// The permission is a count, so slipping needs it above zero as well as ground contact and the
	// slip bit in the ground's user flags. The excluded states below are read from the player
	// machine.
	if (!m_pPhysic || m_iSlipPermission <= 0 || !m_pPhysic->m_bOnGround || (m_pPhysic->m_uGroundUserFlags & c_uSlipBit) == 0)
		return false;
	oTState const state = GetPlayerState();
	for (oTState other : {&oTSwimHero::_PlayerStateDead, &oTSwimHero::_PlayerStateDown, &oTSwimHero::_PlayerStateFall,
			 &oTSwimHero::_PlayerStateSwim, &oTSwimHero::_PlayerStateFallReception, &oTSwimHero::_PlayerStateSlide})
		if (state == other)
			return false;
	// The door state is the interactions' topic: not built yet.
	return true;
}

void oCK7EntityCpntHeroController::_SlipUpdateInertia(oSTime const& time)
{
	oTSwimSettings const& s = HeroSettings();
	oCEntity& entity = GrabEntity();
	float const scale = entity.GetTimeScale();
	// Written as a negated comparison so that a NaN time scale is refused along with zero and
	// negative ones; the division by the scale below relies on it. While the hero does not slip,
	// the inertia copies the averaged velocity, so a slide starts with the speed the hero brought
	// onto the ground.
	if (!_ShouldSlip() || !(scale > 0.f))
	{
		_Raise(Slipping, oCEntityValueUnion(false));
		m_v3SlipInertiaDirection = m_v3AveragedVelocity;
		return;
	}
	float const dt = time.m_fDelta;
	oCVec3 v = entity.ComputeCurVelocity() * (1.f / scale);
	v.m_fY = 0.f;
	oCVec3& inertia = m_v3SlipInertiaDirection;
	bool const still = oSwimIsZero(v);
	// Moves the inertia a fraction of the way to the hero's own velocity. With a rate of 2 and a
	// step of 0.02 s, 4 % of the gap closes in this frame. The idle rate sets how long a hero
	// without input keeps sliding.
	inertia = inertia + (v - inertia) * (dt * (still ? s.m_fSlipInertiaRateIdle : s.m_fSlipInertiaRateMoving));
	oCVec3 const& normal = m_pPhysic->m_v3GroundNormal;
	// On a slope the normal leans downhill. A normal of (0.6, 0.8, 0) gives a push along (0.6,
	// -0.2, 0), so the inertia gains a downward part too. Flat ground adds nothing.
	if (normal.m_fX != 0.f || normal.m_fY != 1.f || normal.m_fZ != 0.f)
		inertia = inertia + (normal - oCVec3(0.f, 1.f, 0.f)) * (s.m_fSlipSlopePush * dt);
	// The dash and combo tests are asked only while the player machine runs; a hero driven by the
	// partner machine never counts as dashing here.
	bool const dashing = m_bPlayerMachineActive && (_DashIsPlayerBrannicAndDashing() || _DashIsPlayerGorvaldAndDashing() ||
													   IsPlayerState(&oTSwimHero::_PlayerStateSpecialComboBrannicPowerCharge) ||
													   IsPlayerState(&oTSwimHero::_PlayerStateSpecialComboGorvaldPowerCharge));
	if (still && !oSwimIsZero(inertia) && !dashing)
	{
		float const limit = s.m_fSlipSpinSpeed;
		// Zero means that no spin is running. The random seed mainly picks the direction, since
		// the growth below keeps its sign; a seed of exactly zero turns the positive way.
		if (m_fSlipSpinSpeed == 0.f)
			m_fSlipSpinSpeed = (2.f * oCK7HeroRandom::Fraction() - 1.f) * dt;
		if (std::fabs(m_fSlipSpinSpeed) > limit)
			m_fSlipSpinSpeed = m_fSlipSpinSpeed < 0.f ? -limit : limit;
		// Adds the limit times the step in the current direction, so the spin needs about one
		// second to build up from its tiny seed. The clamp before it stops further growth from
		// piling up.
		m_fSlipSpinSpeed += (m_fSlipSpinSpeed < 0.f ? -limit : limit) * dt;
		// The turn scales with the slide's length, so it dies away together with the inertia.
		float const angle = oSwimLength(inertia) * m_fSlipSpinSpeed;
		if (std::isfinite(angle))
		{
			oCQuaternion spin;
			spin.SetFromAxisAngle(oCVec3(0.f, 1.f, 0.f), angle);
			entity.SetOrientation(entity.GetOrientation() * spin);
		}
		_Raise(Slipping, oCEntityValueUnion(oSwimLength(inertia) > s.m_fSlipSignalSpeed));
	}
	else
	{
		_Raise(Slipping, oCEntityValueUnion(false));
		m_fSlipSpinSpeed = 0.f;
	}
	// An idle hero's inertia would fade to nothing; below the minimum it is pushed along the last
	// slide direction instead. With a minimum of 0.5 and a step of 0.02 s the push adds 0.01 in
	// this frame.
	if (oSwimLength(inertia) < s.m_fSlipMinSpeed && still)
	{
		float const square = m_v3LastSlipDirection.GetSquareNorm();
		if (square > c_fSwimZeroSquare)
			m_v3LastSlipDirection = m_v3LastSlipDirection * (1.f / std::sqrt(square));
		inertia = inertia + m_v3LastSlipDirection * (s.m_fSlipMinSpeed * dt);
	}
	// A zero inertia leaves the former direction in place, so the minimum push still has one to
	// follow. Height is dropped to keep that push horizontal.
	if (!oSwimIsZero(inertia))
		m_v3LastSlipDirection = oCVec3(inertia.m_fX, 0.f, inertia.m_fZ);
	// Adds just the difference between the inertia and the hero's own velocity. With inertia (2,
	// 0, 0), velocity (0.5, 0, 0) and a step of 0.02 s the extra move is 0.03 along x; equal
	// vectors add nothing.
	oCVec3 const target = entity.GetPosition() + (inertia - v) * dt;
	if (oSwimIsFinite(target))
		entity.MoveTo(target);
	else
		inertia = oCVec3(0.f, 0.f, 0.f); // a NaN never spreads into the position
}

// --- swimming -------------------------------------------------------------------------------

bool oCK7EntityCpntHeroController::IsSwimming() const
{
	return m_bPlayerMachineActive ? IsPlayerState(&oTSwimHero::_PlayerStateSwim) : oTPartnerMachine::IsCurrentState(&oTSwimHero::_AIStateSwim);
}

void oCK7EntityCpntHeroController::StartSwimming(float surfaceY)
{
	if (!std::isfinite(surfaceY))
		return;
	// Holds the height the hero's origin floats at, not the water's: a surface at 10 with a depth
	// of 1.2 gives 8.8. It is refreshed before the swimming test, so repeated calls follow moving
	// water without restarting the state and its timer.
	m_fSwimSurface = surfaceY - HeroSettings().m_fSwimDepth;
	if (IsSwimming())
		return;
	oSTime const time = _SceneTimeRecord();
	if (m_bPlayerMachineActive)
	{
		if (GetPlayerState())
			oTPlayerMachine::ChangeState(&oTSwimHero::_PlayerStateSwim, time);
	}
	else if (GetPartnerState())
		oTPartnerMachine::ChangeState(&oTSwimHero::_AIStateSwim, time);
}

bool oCK7EntityCpntHeroController::_SwimUpdate(oSTime const& time, bool partner)
{
	oCEntity& entity = GrabEntity();
	float const dt = time.m_fDelta;
	oCVec3 p = entity.GetPosition();
	// A spring towards the floating height. One unit below it, a step of 0.02 s adds 0.07 to the
	// speed, and the new speed then moves the hero 0.0014 up.
	m_fSwimVerticalSpeed += (m_fSwimSurface - p.m_fY) * 3.5f * dt;
	float const y = p.m_fY + m_fSwimVerticalSpeed * dt;
	// Damping acts above the floating height alone and caps the upward speed at 1. The height for
	// this frame is already computed, so the damped speed counts from the next one.
	if (y > m_fSwimSurface)
		m_fSwimVerticalSpeed = std::min(1.f, m_fSwimVerticalSpeed / (4.f * dt + 1.f));
	p.m_fY = y;
	if (std::isfinite(y))
		entity.MoveTo(p);
	else
		m_fSwimVerticalSpeed = 0.f;
	float const delay = HeroSettings().m_fSwimRespawnDelay;
	// True in the one frame where the timer crosses the delay: with a delay of 2 and a step of
	// 0.02, 1.99 passes and 2.01 no longer does. The respawn is thus asked once per swim, and a
	// delay of zero asks for none.
	if (m_fTimeInWater < delay && delay <= m_fTimeInWater + dt)
		if (oCK7GameScene* scene = oK7GetScene(*this))
		{
			if (partner)
				scene->InstantRespawnHeroToLastValidPosition(*this, true, false);
			else
				scene->FadeToRespawnHeroToLastValidPosition(*this);
		}
	m_fTimeInWater += dt;
	oIEntityCpnt const* cpnt = _StateCpnt(partner ? &oTSwimSettings::m_oLinkToAISwimState : &oTSwimSettings::m_oLinkToSwimState);
	// Swimming ends once the state's component is no longer active. A missing component ends it at
	// the first update.
	return !cpnt || !cpnt->IsActivated();
}

void oCK7EntityCpntHeroController::_PlayerStateSwim(oStateEvent::EType event, oSTime const& time)
{
	oIEntityCpnt* cpnt = _StateCpnt(&oTSwimSettings::m_oLinkToSwimState);
	switch (event)
	{
	case oStateEvent::Enter:
		SafeActivateCpnt(cpnt);
		// Keeps 30 % of the vertical speed at entry, so a fall at -10 starts the swim at -3 and
		// the hero dips before the spring lifts it.
		m_fSwimVerticalSpeed = m_v3AveragedVelocity.m_fY * 0.3f;
		m_fTimeInWater = 0.f;
		break;
	case oStateEvent::Update:
		if (_SwimUpdate(time, false))
			oTPlayerMachine::ChangeState(&oTSwimHero::_PlayerStateMove, time);
		break;
	case oStateEvent::Exit:
		SafeDeactivateCpnt(cpnt);
		_ClearInterrupts();
		break;
	}
}

void oCK7EntityCpntHeroController::_AIStateSwim(oStateEvent::EType event, oSTime const& time)
{
	oIEntityCpnt* cpnt = _StateCpnt(&oTSwimSettings::m_oLinkToAISwimState);
	switch (event)
	{
	case oStateEvent::Enter:
		SafeActivateCpnt(cpnt);
		m_fSwimVerticalSpeed = m_v3AveragedVelocity.m_fY * 0.4f;
		m_fTimeInWater = 0.f;
		// Marks the partner as busy for the whole swim; _CanTriggerAutoTeleport refuses a busy
		// partner outside the follow state.
		m_bPartnerBusy = true;
		break;
	case oStateEvent::Update:
		if (_SwimUpdate(time, true))
			oTPartnerMachine::ChangeState(&oTSwimHero::_AIStateFollow, time);
		break;
	case oStateEvent::Exit:
		SafeDeactivateCpnt(cpnt);
		m_bPartnerBusy = false;
		break;
	}
}

// --- geyser and its shadow ------------------------------------------------------------------

void oCK7EntityCpntHeroController::SetIsInGeyser(bool inGeyser)
{
	// The signal is raised on a change alone, so repeated calls with the same value stay silent.
	if (inGeyser == m_bInGeyser)
		return;
	m_bInGeyser = inGeyser;
	_Raise(InGeyser, oCEntityValueUnion(inGeyser));
}

void oCK7EntityCpntHeroController::_ShadowActivate()
{
	auto* spawner = oK7KindCast<oCK7EntityCpntEnemySpawner>(HeroSettings().m_oLinkToEntitySpawner.GetCpnt(GrabEntity()));
	if (!spawner)
		return;
	oIEntityCpnt::SafeActivate(spawner);
	// A shadow already held is kept, since replacing it would leave its destroy handler
	// registered. The spawned list is read right after the activation; if it is still empty, no
	// shadow is taken in this call.
	if (spawner->GetSpawned().IsEmpty() || m_pShadowEntity)
		return;
	m_pShadowEntity = spawner->GetSpawned()[0];
	m_pShadowEntity->m_oDestroyedSignal.Add(this, &oTSwimHero::_OnShadowDestroy);
}

void oCK7EntityCpntHeroController::_ShadowDeactivate()
{
	if (!m_pShadowEntity)
		return;
	oCEntity* shadow = m_pShadowEntity;
	// The pointer is cleared and the handler removed before the despawn, so destroying the shadow
	// cannot call back into this controller.
	m_pShadowEntity = nullptr;
	shadow->m_oDestroyedSignal.Remove(this, &oTSwimHero::_OnShadowDestroy);
	shadow->Despawn(false);
}

void oCK7EntityCpntHeroController::_OnShadowDestroy(oCEntity& entity)
{
	entity.m_oDestroyedSignal.Remove(this, &oTSwimHero::_OnShadowDestroy);
	if (&entity == m_pShadowEntity)
		m_pShadowEntity = nullptr;
}

void oCK7EntityCpntHeroController::_UpdateGeyserState()
{
	// Reset before the early return, so the count describes this update even without a shadow.
	m_uGeyserShadowRays = 0;
	if (!m_pShadowEntity)
		return;
	oCK7GameScene* scene = oK7GetScene(*this);
	oIPhysicWorld* world = scene && scene->GetPhysicsContext() ? scene->GetPhysicsContext()->GetWorld() : nullptr;
	oTSwimSettings const& s = HeroSettings();
	oCVec3 const hero = GrabEntity().GetPosition();
	// Any other player state, a missing physics world or a non-finite position skips the casts and
	// hides the shadow at the end.
	if (world && IsPlayerState(&oTSwimHero::_PlayerStateFall) && oSwimIsFinite(hero))
	{
		// The ray starts above the hero and runs straight down. With a height of 1 and a length of
		// 20 it covers from 1 above to 19 below.
		oCVec3 from = hero + oCVec3(0.f, s.m_fGeyserShadowRayHeight, 0.f);
		oCVec3 const to = from - oCVec3(0.f, s.m_fGeyserShadowRayLength, 0.f);
		oIMetaClass const& geyser = *oCTRegisterClass<oCK7EntityCpntGeyserController>::MetaClass();
		// Each further cast starts a step past the last hit, so a surface
		// at the start is not found again; the casts are capped.
		while (m_uGeyserShadowRays < c_uGeyserShadowMaxRays && from.m_fY > to.m_fY)
		{
			++m_uGeyserShadowRays;
			oCVec3 point, normal;
			oIPhysicObject* object = nullptr;
			if (!world->RayCast(c_oGeyserShadowFilter, from, to, &point, &normal, &object))
				break;
			// The cast comes before the type is known; the metaclass test below clears the pointer
			// for other kinds before anything reads through it.
			auto* volume = object ? static_cast<oCEntityCpntCollisionVolume*>(object->m_oUserData.GetTarget()) : nullptr;
			oIMetaClass const* meta = object ? object->m_oUserData.GetMetaClass() : nullptr;
			if (!meta || !meta->IsKindOf(*oCTRegisterClass<oCEntityCpntCollisionVolume>::MetaClass()))
				volume = nullptr;
			oCEntity* owner = volume ? volume->GetEntity() : nullptr;
			if (normal.m_fY > s.m_fGeyserShadowMinNormalY && owner && owner->FindFirstEntityCpnt(geyser, oCHashId(), false))
			{
				m_pShadowEntity->TriggerEvent(oCGameNamedEvent(oCTStrLiteral<char>("SHOW_SHADOW")));
				m_pShadowEntity->MoveTo(point);
				// With an offset of 10 and a factor of 0.1, a hero 2 above the hit gives 0.8, and
				// one 7 above gives 0.3, raised to 0.5. The shadow grows as the hero comes down.
				float const scale = std::clamp((point.m_fY + s.m_fGeyserShadowHeightOffset - hero.m_fY) * s.m_fGeyserShadowScaleFactor, 0.5f, 1.f);
				m_pShadowEntity->SetScale(oCVec3(scale, scale, scale));
				return;
			}
			from = oCVec3(from.m_fX, point.m_fY - c_fGeyserShadowRayStep, from.m_fZ);
		}
	}
	m_pShadowEntity->TriggerEvent(oCGameNamedEvent(oCTStrLiteral<char>("HIDE_SHADOW")));
}
