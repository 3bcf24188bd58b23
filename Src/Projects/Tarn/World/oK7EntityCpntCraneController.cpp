/*
 * Drives the crane boss as a state machine: idle, hunt a hero from above, attack, lie on the
 * ground, rise and idle again. PreUpdate runs the current state, then places the carried stone,
 * applies the push-back and moves the target marker. Hits count while the crane lies without the
 * stone and are passed to a separate tower entity, whose hit points fill the boss bar. Named
 * events can free the stone or end the fight from outside the update. The durations are working
 * copies of the settings that change as states are left.
 */
#include "Tarn/World/oK7EntityCpntCraneController.h"

#include <algorithm>
#include <cmath>

#include "Engine/Objects/oGameNamedEvent.h"
#include "GameEntity/Combat/oEntityCpntHitPoint.h"
#include "GameEntity/Logic/oEntityCpntStates.h"
#include "GameEntity/Look/oEntityCpnt3dGraphicObject.h"
#include "GameEntity/oEntity.h"
#include "GameEntity/oEntitySceneContext.h"
#include "GameEntity/oEntitySpawnerGo.h"
#include "GameEntity/oEntityValueUnion.h"
#include "Kernel/Runtime/oConsole.h"
#include "Math/Vectors/oMatrix.h"
#include "Math/Vectors/oQuaternion.h"
#include "Physics/oPhysicWorld.h"
#include "Reflection/oIcons.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oRegisterClass.h"
#include "Serialization/oSerializer.h"
#include "Tarn/Enemies/oK7Random.h"
#include "Tarn/Heroes/oK7HeroController.h"
#include "Tarn/Scene/oK7GameScene.h"
#include "Tarn/World/oK7EntityCpntDolmarController.h"

namespace
{
	// Ground, walls and platforms stop the crane's ground probe.
	oCPhysicFilter const c_oCraneGroundFilter(0xFFFF, 0x203);
	// Compared with squared lengths, so vectors shorter than about 0.0017 count as having no
	// direction.
	constexpr float c_fCraneMinSq = 3e-6f;

	// Drops the height and scales to length one. A vector too short to have a direction comes back
	// flattened but unscaled, which avoids a division by zero.
	oCVec3 oCraneFlatUnit(oCVec3 v)
	{
		v.m_fY = 0.f;
		float const sq = v.GetSquareNorm();
		return sq > c_fCraneMinSq ? v * (1.f / std::sqrt(sq)) : v;
	}
	// Height is left out because the crane hangs far above the heroes it is measured against.
	float oCraneFlatDistance(oCVec3 const& a, oCVec3 const& b)
	{
		float const dx = a.m_fX - b.m_fX, dz = a.m_fZ - b.m_fZ;
		return std::sqrt(dx * dx + dz * dz);
	}
	// A factor and floor pair, applied when its state is left.
	float oCraneShrink(float value, float factor, float floor) { return std::max(floor, value * factor); }
} // namespace

// --- settings -------------------------------------------------------------------------------

void oCK7EntityCpntCraneControllerSettings::StaticConstructor(oCMetaClass& meta)
{
	meta.SetVersion(oCVersion(1, c_uMinor));
	meta.SetLabel(oCTStrLiteral<char>("Tarn Crane Controller"));
	meta.SetIcon(oIcons::K7Game);
}
oREGISTER_CLASS(oCK7EntityCpntCraneControllerSettings)

oCEntityCpntPicker* oCK7EntityCpntCraneControllerSettings::_StatePicker(unsigned i)
{
	// The first nine are the state pickers, in the order of the component's state slots; the
	// marker and the hit feedback follow. The constructor relies on that split, so a new state
	// picker must go before the marker and raise its limit of 9.
	oCEntityCpntPicker* const pickers[] = {&m_oIdleStatePicker, &m_oOnGroundDolmarStatePicker, &m_oOnGroundStatePicker,
		&m_oCrushAttackStatePicker, &m_oFallAttackStatePicker, &m_oGrabAttackStatePicker, &m_oSearchTargetStatePicker, &m_oRaiseStatePicker,
		&m_oDeathStatePicker, &m_oTargetMarkerPicker, &m_oHitWithDolmarPicker};
	// Null past the end is what stops the loops that walk the pickers.
	return i < sizeof(pickers) / sizeof(pickers[0]) ? pickers[i] : nullptr;
}

oCK7EntityCpntCraneControllerSettings::oCK7EntityCpntCraneControllerSettings()
	: m_oTowerSpawner(*this, static_cast<oCEntitySpawnerGo*>(nullptr), oSGoPtrContext::Default)
{
	for (unsigned i = 0; oCEntityCpntPicker* picker = _StatePicker(i); ++i)
	{
		picker->SetOwner(*this);
		// Restricts the nine state pickers to state components; the marker gets its own filter
		// below and the hit feedback gets none.
		if (i < 9)
			picker->SetMetaClassFilter(*oCTRegisterClass<oCEntityCpntStateSettings>::MetaClass(), true);
	}
	m_oTargetMarkerPicker.SetMetaClassFilter(*oCTRegisterClass<oCEntityCpnt3dGraphicObjectSettings>::MetaClass(), false);
	m_oDolmarLocator.SetOwner(*this);
	m_oStartWithDolmar.SetOwnerAndDefaultValue(*this, false);
}

oIMetaClass const* oCK7EntityCpntCraneControllerSettings::GetCpntMetaClass() const
{
	return oCTRegisterClass<oCK7EntityCpntCraneController>::MetaClass();
}

bool oCK7EntityCpntCraneControllerSettings::Serialize(oISerializer& s)
{
	if (!oCK7EntityCpntHittableSettings::Serialize(s))
		return false;
	// Saving takes the newest minor, so the tests below let every current field through; loading
	// takes the file's own.
	unsigned const minor = s.IsSaving() ? c_uMinor : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	if (!s.Serialize(m_oIdleStatePicker, nullptr) || !s.Serialize(m_oOnGroundDolmarStatePicker, nullptr) ||
		!s.Serialize(m_oCrushAttackStatePicker, nullptr))
		return false;
	// Files before minor 2 hold one more picker at this place. It is read and thrown away so that
	// the fall picker behind it is read from the right position.
	if (!s.IsSaving() && minor < 2)
	{
		oCEntityCpntPicker dropped;
		if (!s.Serialize(dropped, nullptr))
			return false;
	}
	if (!s.Serialize(m_oFallAttackStatePicker, nullptr) || !s.Serialize(m_oGrabAttackStatePicker, nullptr) ||
		!s.Serialize(m_oSearchTargetStatePicker, nullptr) || !s.Serialize(m_oDolmarLocator, nullptr) || !s.Serialize(m_fSearchHeight, nullptr) ||
		!s.Serialize(m_fRaiseSpeed, nullptr) || !s.Serialize(m_fCrushHeight, nullptr) || !s.Serialize(m_uGrabAttackWeight, nullptr) ||
		!s.Serialize(m_uFallAttackWeight, nullptr))
		return false;
	// The order of this list is the stored order and has no version test of its own. Inserting or
	// moving an entry would shift the values behind it in existing files; a new float belongs at
	// the end under a new minor.
	float* const floats[] = {&m_fIdleTime, &m_fIdleTimeRandom, &m_fIdleTimeFactor, &m_fIdleTimeMin, &m_fHoverOffsetRandom, &m_fCrushDuration,
		&m_fCrushDurationFactor, &m_fCrushDurationMin, &m_fOnGroundDolmarTime, &m_fOnGroundDolmarTimeFactor, &m_fOnGroundDolmarTimeMin,
		&m_fGrabRadius, &m_fGrabDuration, &m_fGrabDurationFactor, &m_fGrabDurationMin, &m_fFallDuration, &m_fFallDurationFactor,
		&m_fFallDurationMin, &m_fSearchPlacementRandom, &m_fSearchDuration, &m_fSearchDurationRandom, &m_fFollowSpeed, &m_fHoverHeight};
	for (float* f : floats)
		if (!s.Serialize(*f, nullptr))
			return false;
	// Fields added later follow in the order they joined the layout. A minor 5 file ends after the
	// death picker, and the on-ground values, the marker and the hit feedback keep their defaults.
	if (minor >= 1 && !s.Serialize(m_oRaiseStatePicker, nullptr))
		return false;
	if (minor >= 3 && !s.Serialize(m_uTryGrabCount, nullptr))
		return false;
	if (minor >= 4 && !m_oTowerSpawner.Serialize(s, nullptr))
		return false;
	if (minor >= 5 && !s.Serialize(m_oDeathStatePicker, nullptr))
		return false;
	if (minor >= 6 && (!s.Serialize(m_oOnGroundStatePicker, nullptr) || !s.Serialize(m_fOnGroundTime, nullptr) ||
						  !s.Serialize(m_fOnGroundTimeFactor, nullptr) || !s.Serialize(m_fOnGroundTimeMin, nullptr) ||
						  !s.Serialize(m_oStartWithDolmar, nullptr)))
		return false;
	if (minor >= 7 && !s.Serialize(m_oTargetMarkerPicker, nullptr))
		return false;
	return minor < 8 || s.Serialize(m_oHitWithDolmarPicker, nullptr);
}

void oCK7EntityCpntCraneControllerSettings::OnGameRegister(oCEntitySettings& owner)
{
	for (unsigned i = 0; oCEntityCpntPicker* picker = _StatePicker(i); ++i)
		picker->OnGameRegister();
	m_oDolmarLocator.OnGameRegister();
	m_oTowerSpawner._TryToResolve(oSGoPtrResolvingChangeReason::OwnerRegistration);
	m_oStartWithDolmar.OnGameRegister();
	oCK7EntityCpntHittableSettings::OnGameRegister(owner);
}

void oCK7EntityCpntCraneControllerSettings::OnPostGameRegister(oCEntitySettings& owner)
{
	oCK7EntityCpntHittableSettings::OnPostGameRegister(owner);
	m_oTowerSpawner.SceneChanged();
}

void oCK7EntityCpntCraneControllerSettings::OnGameUnregister(oCEntitySettings& owner)
{
	for (unsigned i = 0; oCEntityCpntPicker* picker = _StatePicker(i); ++i)
		picker->OnGameUnregister();
	m_oDolmarLocator.OnGameUnregister();
	m_oTowerSpawner.Unresolve();
	m_oStartWithDolmar.OnGameUnregister();
	oCK7EntityCpntHittableSettings::OnGameUnregister(owner);
}

// Null when the spawner is unresolved, has no entity at the moment or its entity has no hittable
// component. The result can therefore change during play, which is why the component looks for the
// tower at both Link and activation.
oCK7EntityCpntHittable* oCK7EntityCpntCraneControllerSettings::GetHittableTower() const
{
	oCEntitySpawnerGo const* spawner = m_oTowerSpawner.Get();
	oCEntity* tower = spawner ? spawner->GetEntity() : nullptr;
	return tower ? static_cast<oCK7EntityCpntHittable*>(
					   tower->FindFirstEntityCpnt(*oCTRegisterClass<oCK7EntityCpntHittable>::MetaClass(), oCHashId(), false))
				 : nullptr;
}

// --- component ------------------------------------------------------------------------------

void oCK7EntityCpntCraneController::StaticConstructor(oCMetaClass& meta) { meta.SetVersion(oCVersion(1, 0)); }
oREGISTER_CLASS(oCK7EntityCpntCraneController)

float oCK7EntityCpntCraneController::_Draw(float value, float random) { return value + (2.f * oK7RandomFraction() - 1.f) * random; }

oCK7EntityCpntCraneController::EState oCK7EntityCpntCraneController::GetState() const
{
	// The position in this table is the EState value, so both must keep the same order. The null
	// entry at 0 matches a machine with no state running, which gives None.
	oTState const states[] = {nullptr, &oCK7EntityCpntCraneController::StateIdle, &oCK7EntityCpntCraneController::StateSearchTarget,
		&oCK7EntityCpntCraneController::StateGrabAttack, &oCK7EntityCpntCraneController::StateFallAttack,
		&oCK7EntityCpntCraneController::StateCrushDolmarAttack, &oCK7EntityCpntCraneController::StateOnGround,
		&oCK7EntityCpntCraneController::StateOnGroundDolmar, &oCK7EntityCpntCraneController::StateRaise,
		&oCK7EntityCpntCraneController::StateDeath};
	for (unsigned i = 0; i < sizeof(states) / sizeof(states[0]); ++i)
		if (IsCurrentState(states[i]))
			return EState(i);
	return None;
}

void oCK7EntityCpntCraneController::Link()
{
	oCK7EntityCpntHittable::Link();
	oCEntity& entity = GrabEntity();
	oCK7EntityCpntCraneControllerSettings const& s = Settings();
	// The order must match the state slots: m_apStates is read by slot name, and a swapped pair
	// would switch on the wrong state component.
	oCEntityCpntPicker const* const pickers[StateSlotCount] = {&s.m_oIdleStatePicker, &s.m_oOnGroundDolmarStatePicker, &s.m_oOnGroundStatePicker,
		&s.m_oCrushAttackStatePicker, &s.m_oFallAttackStatePicker, &s.m_oGrabAttackStatePicker, &s.m_oSearchTargetStatePicker,
		&s.m_oRaiseStatePicker, &s.m_oDeathStatePicker};
	// Only state components: an empty picker's first-found fallback must
	// never find the crane itself.
	for (unsigned i = 0; i < StateSlotCount; ++i)
		m_apStates[i] = pickers[i]->GetCpnt(entity, *oCTRegisterClass<oCEntityCpntState>::MetaClass());
	m_pTargetMarker = s.m_oTargetMarkerPicker.GetCpnt(entity, *oCTRegisterClass<oCEntityCpnt3dGraphicObject>::MetaClass());
	m_pHitWithDolmar = s.m_oHitWithDolmarPicker.GetCpnt(entity);
	// This lookup has no class filter and may return the crane itself; a hit would then try to
	// activate the crane instead of a feedback.
	if (m_pHitWithDolmar == this)
		m_pHitWithDolmar = nullptr;
	// The tower may not be spawned yet; InternActivate tries again.
	_FindTower();
	m_oStartWithDolmar.Init(entity, s.m_oStartWithDolmar);
}

void oCK7EntityCpntCraneController::Unlink()
{
	// The destroyed handlers on the tower and the target must go while their entities are still
	// known, so this comes before the pointers are cleared.
	if (m_pTowerEntity)
		m_pTowerEntity->m_oDestroyedSignal.Remove(this, &oCK7EntityCpntCraneController::_TowerDestroyed);
	_SetTarget(nullptr);
	m_pTower = nullptr;
	m_pTowerEntity = nullptr;
	for (oIEntityCpnt*& state : m_apStates)
		state = nullptr;
	m_pTargetMarker = m_pHitWithDolmar = nullptr;
	m_oStartWithDolmar.Destroy();
	m_pDolmar = nullptr;
	oCK7EntityCpntHittable::Unlink();
}

void oCK7EntityCpntCraneController::_FindTower()
{
	// A tower already found is kept, so the second call from InternActivate does not add the
	// destroyed handler twice.
	if (m_pTower)
		return;
	m_pTower = Settings().GetHittableTower();
	m_pTowerEntity = m_pTower ? m_pTower->GetEntity() : nullptr;
	if (m_pTowerEntity)
		m_pTowerEntity->m_oDestroyedSignal.Add(this, &oCK7EntityCpntCraneController::_TowerDestroyed);
}

// Forgets the tower so that Hit no longer forwards to it. The state machine goes on; the crane
// simply has nowhere to send damage.
void oCK7EntityCpntCraneController::_TowerDestroyed(oCEntity& entity)
{
	entity.m_oDestroyedSignal.Remove(this, &oCK7EntityCpntCraneController::_TowerDestroyed);
	m_pTower = nullptr;
	m_pTowerEntity = nullptr;
}

oTEntityValueSignal* oCK7EntityCpntCraneController::GrabValueSignal(int id)
{
	return id == c_iHoldsDolmarSignal ? &m_oHoldsDolmarSignal : oCK7EntityCpntHittable::GrabValueSignal(id);
}

// Prepares the fight in an order that matters: tower, working durations, time, first state,
// listeners, boss bar. Ending early without a tower leaves no state running, and PreUpdate then
// stops right after the base's part.
void oCK7EntityCpntCraneController::InternActivate()
{
	oCK7EntityCpntHittable::InternActivate();
	oCEntity& entity = GrabEntity();
	oCK7EntityCpntCraneControllerSettings const& s = Settings();
	s.m_oDolmarLocator.SetupLocator(entity, m_oDolmarLocator);
	_FindTower();
	m_bFirstFrame = true;
	if (!m_pTower)
	{
		// A boss nobody can beat: it stays where it is.
		oReportError("Tarn", "%s: the crane has no tower to take its hits: it stays inert", GetFullName().GetPtr());
		return;
	}
	// The idle time is drawn once per activation: a random fraction of 0.75 gives the set time
	// plus half the random part. Later rises scale this drawn value and do not draw again.
	m_fIdleTime = _Draw(s.m_fIdleTime, s.m_fIdleTimeRandom);
	// Copies, because leaving a state changes them and the settings must stay as designed.
	// Activating again brings back the full durations.
	m_fGrabDuration = s.m_fGrabDuration;
	m_fFallDuration = s.m_fFallDuration;
	m_fCrushDuration = s.m_fCrushDuration;
	m_fOnGroundTime = s.m_fOnGroundTime;
	m_fOnGroundDolmarTime = s.m_fOnGroundDolmarTime;
	// Must be set before the first state starts, since _Change passes m_oTime on to the states.
	m_oTime = GetLastTime();
	StartState(&oCK7EntityCpntCraneController::StateIdle, m_oTime);
	// Listens on its own entity and on the scene's context, so the events work from either source.
	entity.m_oNamedEventSignal.Add(this, &oCK7EntityCpntCraneController::_OnEvent);
	oCK7GameScene* scene = oK7GetScene(*this);
	if (scene && scene->GetEntityContext())
		scene->GetEntityContext()->m_oNamedEventSignal.Add(this, &oCK7EntityCpntCraneController::_OnEvent);
	m_bListening = true;
	oCEntity* tower = m_pTower->GetEntity();
	auto* hitPoint = tower ? static_cast<oCEntityCpntHitPoint*>(
								 tower->FindFirstEntityCpnt(*oCTRegisterClass<oCEntityCpntHitPoint>::MetaClass(), oCHashId(), false))
						   : nullptr;
	// The bar shows the tower's hit points, as the tower takes the damage. Without a hit point
	// component the fight runs with no bar.
	if (hitPoint && scene)
	{
		scene->GrabHud().ShowBossBar(*hitPoint);
		m_bBossBarShown = true;
	}
}

void oCK7EntityCpntCraneController::InternDeactivate()
{
	// Clears the running state before the listeners and the bar are taken away.
	ClearState(m_oTime);
	oCK7GameScene* scene = oK7GetScene(*this);
	if (m_bListening)
	{
		GrabEntity().m_oNamedEventSignal.Remove(this, &oCK7EntityCpntCraneController::_OnEvent);
		if (scene && scene->GetEntityContext())
			scene->GetEntityContext()->m_oNamedEventSignal.Remove(this, &oCK7EntityCpntCraneController::_OnEvent);
		m_bListening = false;
	}
	// StateDeath may have hidden the bar already; the flag prevents hiding it a second time.
	if (m_bBossBarShown && scene)
		scene->GrabHud().HideBossBar();
	m_bBossBarShown = false;
	oCK7EntityCpntHittable::InternDeactivate();
}

// Keeps the destroyed handler on the current target alone: off the old one, on the new one. Null
// just lets go, and the same target changes nothing.
void oCK7EntityCpntCraneController::_SetTarget(oCEntity* target)
{
	if (m_pTarget == target)
		return;
	if (m_pTarget)
		m_pTarget->m_oDestroyedSignal.Remove(this, &oCK7EntityCpntCraneController::_TargetDestroyed);
	m_pTarget = target;
	if (m_pTarget)
		m_pTarget->m_oDestroyedSignal.Add(this, &oCK7EntityCpntCraneController::_TargetDestroyed);
}

void oCK7EntityCpntCraneController::PreUpdate(oSTime const& time)
{
	oCK7EntityCpntHittable::PreUpdate(time);
	// Kept for the state changes that come from event handlers, which get no time of their own.
	m_oTime = time;
	if (GetCurrentState() == nullptr)
		return;
	if (m_bFirstFrame)
	{
		m_bFirstFrame = false;
		// Its death state already on (a save written after its fall): the
		// crane stays beaten, without a second end.
		if (m_apStates[DeathSlot] && m_apStates[DeathSlot]->IsActivated())
		{
			// Returns at once, so a beaten crane does not take the stone even if it is set to
			// start with it.
			_Change(&oCK7EntityCpntCraneController::StateDeath);
			return;
		}
		// Done before the first state update, so the first hunt already finds the stone and picks
		// the crush attack.
		if (m_oStartWithDolmar.GetValue().GetBool())
			_GrabDolmar();
	}
	UpdateState(time);
	// After the state has moved the crane, so the stone follows in the same frame instead of
	// trailing by one.
	if (m_pDolmar)
		_UpdateDolmarPos();
	if (m_fBumpTimer > 0.f)
		_UpdateBump(time.m_fDelta);
	_UpdateTargetMarker();
}

// Hangs the stone on the locator's node, or on the crane's own placement when the locator has
// none.
void oCK7EntityCpntCraneController::_UpdateDolmarPos()
{
	oCEntity* stone = m_pDolmar ? m_pDolmar->GetEntity() : nullptr;
	if (!stone)
		return;
	oCMatrix4 m = oCMatrix4::Identity;
	if (m_oDolmarLocator.GetNode())
		m_oDolmarLocator.ComputeWorldMatrix(m);
	else
		m.SetPlacement(GrabEntity().GetOrientation(), oCVec3(1.f, 1.f, 1.f), GrabEntity().GetPosition());
	stone->SetPosition(m.GetTranslation());
	// Scaling each row back to length one removes the node's scale, since a quaternion can be
	// taken from a pure rotation alone. A row too short to normalize becomes its own axis.
	for (unsigned row = 0; row < 3; ++row)
		m.SetRow(row, m.GetRow(row).GetSafeNormalized(oCVec3(row == 0 ? 1.f : 0.f, row == 1 ? 1.f : 0.f, row == 2 ? 1.f : 0.f)));
	oCQuaternion q;
	q.SetFromMatrix(m);
	stone->SetOrientation(q);
}

void oCK7EntityCpntCraneController::_StartBump(oCVec3 const& direction)
{
	m_fBumpTimer = Settings().m_fBumpDuration;
	// Too short a direction is kept as it is, which gives practically no push instead of a
	// division by zero.
	m_v3BumpDirection = direction.GetSquareNorm() > c_fCraneMinSq ? direction * (1.f / direction.GetNorm()) : direction;
}

// Pushes the crane against the stored direction, fading with the square of the time left: with
// half the duration to go, k is 0.5 and the speed a quarter of the full one.
void oCK7EntityCpntCraneController::_UpdateBump(float dt)
{
	oCK7EntityCpntCraneControllerSettings const& s = Settings();
	m_fBumpTimer -= dt;
	// A duration of zero gives no push, and a timer below zero counts as zero, so the last step
	// cannot grow again by squaring a negative.
	float const k = s.m_fBumpDuration > 0.f ? std::max(0.f, m_fBumpTimer / s.m_fBumpDuration) : 0.f;
	oCEntity& entity = GrabEntity();
	entity.SetPosition(entity.GetPosition() - m_v3BumpDirection * (s.m_fBumpSpeed * k * k * dt));
}

void oCK7EntityCpntCraneController::_UpdateTargetMarker()
{
	if (!m_pTargetMarker || !m_pTargetMarker->IsActivated())
		return;
	// The marker goes off as soon as there is no target, whether the hero was destroyed or
	// StateRaise let go of it.
	if (!m_pTarget)
	{
		oIEntityCpnt::SafeDeactivate(m_pTargetMarker);
		return;
	}
	// Under the crane, just above the hunted hero's feet: its node hangs
	// from the crane's, so the point goes into the crane's frame.
	auto* marker = static_cast<oCEntityCpnt3dGraphicObject*>(m_pTargetMarker);
	oCBasic3dGraphNode* node = marker->GetAttachNode();
	if (!node)
		return;
	oCEntity const& entity = GrabEntity();
	oCVec3 const at = entity.GetPosition();
	oCVec3 const below(at.m_fX, m_pTarget->GetPosition().m_fY + c_fMarkerLift, at.m_fZ);
	// The offset is in world axes; the inverse rotation turns it into the crane's, so the marker
	// stays straight below however the crane is turned.
	node->SetTranslation(entity.GetOrientation().InvTransformVector(below - at));
}

// Casts from 1 m above the crane to the search height plus 1 m below it. On a miss height is left
// unchanged, which StateFallAttack relies on.
bool oCK7EntityCpntCraneController::_GetGroundHeight(float& height) const
{
	oCK7GameScene* scene = oK7GetScene(*this);
	oIPhysicWorld* world = scene ? scene->GetPhysicWorld() : nullptr;
	oCVec3 const at = GrabEntity().GetPosition();
	oCVec3 hit;
	if (!world || !world->RayCast(c_oCraneGroundFilter, at + oCVec3(0.f, 1.f, 0.f), at - oCVec3(0.f, Settings().m_fSearchHeight + 1.f, 0.f), &hit,
					  nullptr, nullptr, false))
		return false;
	height = hit.m_fY;
	return true;
}

// Moves from m_v3Start to m_v3End with growing speed, and returns true once the time is up. With a
// duration of 2 and 1 left, f is 0.5 and a quarter of the way is done. The state must set both
// points and the timer on entering; the end may still move meanwhile.
bool oCK7EntityCpntCraneController::_Ease(float& timer, float duration, float dt)
{
	timer -= dt;
	// A timer at or below zero gives exactly 1, so the last step lands on the end point. A
	// duration of zero gets there in one step.
	float const f = duration > 0.f ? 1.f - std::max(0.f, timer / duration) : 1.f;
	GrabEntity().MoveTo(m_v3Start + (m_v3End - m_v3Start) * (f * f));
	return timer <= 0.f;
}

// --- states ---------------------------------------------------------------------------------

void oCK7EntityCpntCraneController::StateIdle(oStateEvent::EType event, oSTime const& time)
{
	if (event == oStateEvent::Enter)
	{
		m_fIdleEnterTime = time.m_fCurrent;
		_Activate(m_apStates[IdleSlot], true);
	}
	else if (event == oStateEvent::Exit)
		_Activate(m_apStates[IdleSlot], false);
	else if (time.m_fCurrent - m_fIdleEnterTime > m_fIdleTime)
		_Change(&oCK7EntityCpntCraneController::StateSearchTarget);
}

// Sets exactly one of the three flags, which _LaunchAttack reads when the hunt is over. With the
// stone in hand there is no draw: it is the crush attack.
void oCK7EntityCpntCraneController::_ChooseAttack()
{
	oCK7EntityCpntCraneControllerSettings const& s = Settings();
	m_bCrushAttack = m_bFallAttack = m_bGrabAttack = false;
	if (m_pDolmar)
	{
		m_bCrushAttack = true;
		return;
	}
	oCK7GameScene* scene = oK7GetScene(*this);
	bool const available = scene && scene->IsDolmarAvailable() && scene->m_pDolmarController;
	// With weights 3 for the grab and 1 for the fall, a fraction of 0.5 gives 2, which is below 3
	// and means a grab; 0.8 gives 3.2 and a fall. If the stone cannot be had, or both weights are
	// 0, it is a fall.
	float const r = oK7RandomFraction() * float(s.m_uGrabAttackWeight + s.m_uFallAttackWeight);
	if (float(s.m_uGrabAttackWeight) > r && available)
		m_bGrabAttack = true;
	else
		m_bFallAttack = true;
}

void oCK7EntityCpntCraneController::_LaunchAttack()
{
	// The crush also needs the stone to be still held. Otherwise no other flag is set and the
	// crane rises again.
	if (m_bCrushAttack && m_pDolmar)
		_Change(&oCK7EntityCpntCraneController::StateCrushDolmarAttack);
	else if (m_bGrabAttack)
		_Change(&oCK7EntityCpntCraneController::StateGrabAttack);
	else if (m_bFallAttack)
		_Change(&oCK7EntityCpntCraneController::StateFallAttack);
	else
		_Change(&oCK7EntityCpntCraneController::StateRaise);
}

void oCK7EntityCpntCraneController::StateSearchTarget(oStateEvent::EType event, oSTime const& time)
{
	oCK7EntityCpntCraneControllerSettings const& s = Settings();
	oCEntity& entity = GrabEntity();
	if (event == oStateEvent::Enter)
	{
		_Activate(m_apStates[SearchSlot], true);
		m_fSearchTimer = _Draw(s.m_fSearchDuration, s.m_fSearchDurationRandom);
		// The attack is chosen before the target because a grab goes for Gorvald alone; for the
		// other attacks an odd random number picks Brannic.
		_ChooseAttack();
		oCK7GameScene* scene = oK7GetScene(*this);
		bool const odd = (oK7Random() & 1) != 0;
		oCEntity* target = scene ? (odd && !m_bGrabAttack ? scene->GrabBrannic().m_pEntity : scene->GrabGorvald().m_pEntity) : nullptr;
		_SetTarget(target);
		if (target)
		{
			float const rx = (2.f * oK7RandomFraction() - 1.f) * s.m_fSearchPlacementRandom;
			float const rz = (2.f * oK7RandomFraction() - 1.f) * s.m_fSearchPlacementRandom;
			// Jumps to a random point high above the hero; the updates that follow bring the crane
			// down to hover height.
			entity.SetPosition(target->GetPosition() + oCVec3(rx, s.m_fSearchHeight, rz));
		}
		float const hx = (2.f * oK7RandomFraction() - 1.f) * s.m_fHoverOffsetRandom;
		float const hz = (2.f * oK7RandomFraction() - 1.f) * s.m_fHoverOffsetRandom;
		// Drawn once per hunt, so the crane hovers at a steady offset from the hero.
		// StateGrabAttack uses the same offset to tell whether the hero is still below.
		m_v3HoverOffset = oCVec3(hx, 0.f, hz);
		_Activate(m_pTargetMarker, true);
		return;
	}
	if (event == oStateEvent::Exit)
	{
		_Activate(m_apStates[SearchSlot], false);
		return;
	}
	// The hero was destroyed, or there was none to hunt on entering; rising leads back to idle and
	// a new choice.
	if (!m_pTarget)
	{
		_Change(&oCK7EntityCpntCraneController::StateRaise);
		return;
	}
	float const dt = time.m_fDelta;
	oCVec3 const position = entity.GetPosition();
	oCVec3 const goal = m_pTarget->GetPosition() + m_v3HoverOffset + oCVec3(0.f, s.m_fHoverHeight, 0.f);
	oCVec3 const v = goal - position;
	// Beyond 1 m the crane moves at the follow speed; nearer, the step shrinks with the distance.
	// At speed 5 and 0.02 s, a step is 0.1 m when far and 0.05 m from 0.5 m away. Capping the
	// factor at 1 keeps a long frame from overshooting.
	if (v.GetSquareNorm() > 1.f)
		entity.MoveTo(position + v * (s.m_fFollowSpeed * dt / v.GetNorm()));
	else
		entity.MoveTo(position + v * std::min(1.f, s.m_fFollowSpeed * dt));
	m_fSearchTimer -= dt;
	if (m_fSearchTimer <= 0.f)
		_LaunchAttack();
}

void oCK7EntityCpntCraneController::StateGrabAttack(oStateEvent::EType event, oSTime const& time)
{
	oCK7EntityCpntCraneControllerSettings const& s = Settings();
	if (event == oStateEvent::Enter)
	{
		_Activate(m_apStates[GrabSlot], true);
		m_fGrabTimer = m_fGrabDuration;
		m_v3Start = GrabEntity().GetPosition();
		// Without a target the end is the start, so the crane stays put until the first update
		// sends it up.
		m_v3End = m_pTarget ? m_pTarget->GetPosition() : m_v3Start;
		return;
	}
	if (event == oStateEvent::Exit)
	{
		_Activate(m_apStates[GrabSlot], false);
		// Later grabs get quicker or slower by the factor, but not under the floor: 2 s with
		// factor 0.8 and floor 1.5 gives 1.6, then 1.5. The other states change their durations in
		// the same way.
		m_fGrabDuration = oCraneShrink(m_fGrabDuration, s.m_fGrabDurationFactor, s.m_fGrabDurationMin);
		return;
	}
	// Compares the place where the dive began with where the hero is now, not the crane's present
	// position. A hero escapes by moving away from that spot during the dive.
	bool const onTarget = m_pTarget && oCraneFlatDistance(m_v3Start, m_pTarget->GetPosition() + m_v3HoverOffset) < s.m_fGrabRadius;
	if (m_pTarget && m_fGrabTimer > 0.f)
	{
		// While the hero stays in the radius the dive follows him; once out, it goes on to the
		// last point where he was within it.
		if (onTarget)
			m_v3End = m_pTarget->GetPosition();
		// The result is not needed: when the timer has run out, the next update passes by this
		// block and ends the attack.
		_Ease(m_fGrabTimer, m_fGrabDuration, time.m_fDelta);
		return;
	}
	oCK7GameScene* scene = oK7GetScene(*this);
	// Asked again at the end of the dive, as the stone may have been taken since the attack was
	// chosen.
	if (onTarget && scene && scene->IsDolmarAvailable())
		_GrabDolmar();
	_Change(&oCK7EntityCpntCraneController::StateRaise);
}

void oCK7EntityCpntCraneController::StateFallAttack(oStateEvent::EType event, oSTime const& time)
{
	oCK7EntityCpntCraneControllerSettings const& s = Settings();
	if (event == oStateEvent::Enter)
	{
		_Activate(m_apStates[FallSlot], true);
		m_fFallTimer = m_fFallDuration;
		// Start and end share X and Z, so the crane drops straight down where it hovered.
		m_v3Start = m_v3End = GrabEntity().GetPosition();
		// Over a hole the crane keeps its height.
		_GetGroundHeight(m_v3End.m_fY);
		return;
	}
	if (event == oStateEvent::Exit)
	{
		_Activate(m_apStates[FallSlot], false);
		m_fFallDuration = oCraneShrink(m_fFallDuration, s.m_fFallDurationFactor, s.m_fFallDurationMin);
		return;
	}
	// Landing leads to the one state in which hits are passed to the tower.
	if (_Ease(m_fFallTimer, m_fFallDuration, time.m_fDelta))
		_Change(&oCK7EntityCpntCraneController::StateOnGround);
}

void oCK7EntityCpntCraneController::StateCrushDolmarAttack(oStateEvent::EType event, oSTime const& time)
{
	oCK7EntityCpntCraneControllerSettings const& s = Settings();
	if (event == oStateEvent::Enter)
	{
		_Activate(m_apStates[CrushSlot], true);
		m_fCrushTimer = m_fCrushDuration;
		m_v3Start = m_v3End = GrabEntity().GetPosition();
		// Uses a local height because the crush height is added to it; when the ray misses, the
		// end keeps the crane's own height.
		float ground = 0.f;
		if (_GetGroundHeight(ground))
			m_v3End.m_fY = ground + s.m_fCrushHeight;
		return;
	}
	if (event == oStateEvent::Exit)
	{
		_Activate(m_apStates[CrushSlot], false);
		m_fCrushDuration = oCraneShrink(m_fCrushDuration, s.m_fCrushDurationFactor, s.m_fCrushDurationMin);
		return;
	}
	if (_Ease(m_fCrushTimer, m_fCrushDuration, time.m_fDelta))
		_Change(&oCK7EntityCpntCraneController::StateOnGroundDolmar);
}

void oCK7EntityCpntCraneController::StateOnGround(oStateEvent::EType event, oSTime const& time)
{
	oCK7EntityCpntCraneControllerSettings const& s = Settings();
	// The lying time goes in by reference, so _Lie can change the working copy as the state is
	// left.
	_Lie(event, time, OnGroundSlot, m_fOnGroundTime, s.m_fOnGroundTimeFactor, s.m_fOnGroundTimeMin, false);
}

void oCK7EntityCpntCraneController::StateOnGroundDolmar(oStateEvent::EType event, oSTime const& time)
{
	oCK7EntityCpntCraneControllerSettings const& s = Settings();
	// Leaves early once the stone is gone: after _LoseDolmar frees it, the next update sends the
	// crane up without waiting for the timer.
	_Lie(event, time, OnGroundDolmarSlot, m_fOnGroundDolmarTime, s.m_fOnGroundDolmarTimeFactor, s.m_fOnGroundDolmarTimeMin, !m_pDolmar);
}

// Both lying states: the heroes' pads shake on the landing, the lying time
// grows towards its floor at each exit, and the crane rises when it has run
// out (or when told to leave early).
void oCK7EntityCpntCraneController::_Lie(oStateEvent::EType event, oSTime const& time, unsigned slot, float& lyingTime, float factor, float floor,
	bool leave)
{
	if (event == oStateEvent::Enter)
	{
		_Activate(m_apStates[slot], true);
		m_fLyingTimer = lyingTime;
		if (oCK7GameScene* scene = oK7GetScene(*this))
			for (oSK7HeroSlot* hero : {&scene->GrabBrannic(), &scene->GrabGorvald()})
				if (hero->m_pController)
					hero->m_pController->VibrateController(0.5f, 0.4f, 1u, true, GrabEntity().GetPosition(), 20.f);
		_Activate(m_pTargetMarker, false);
		return;
	}
	if (event == oStateEvent::Exit)
	{
		_Activate(m_apStates[slot], false);
		lyingTime = oCraneShrink(lyingTime, factor, floor);
		return;
	}
	m_fLyingTimer -= time.m_fDelta;
	if (m_fLyingTimer <= 0.f || leave)
		_Change(&oCK7EntityCpntCraneController::StateRaise);
}

void oCK7EntityCpntCraneController::StateRaise(oStateEvent::EType event, oSTime const& time)
{
	oCK7EntityCpntCraneControllerSettings const& s = Settings();
	oCEntity& entity = GrabEntity();
	if (event == oStateEvent::Enter)
	{
		_Activate(m_apStates[RaiseSlot], true);
		float ground = 0.f;
		// Over a hole the rise ends where it is.
		m_v3End = entity.GetPosition();
		if (_GetGroundHeight(ground))
			m_v3End.m_fY = ground + s.m_fSearchHeight;
		// Letting go of the hero also makes _UpdateTargetMarker switch the marker off, which
		// matters after a grab, as that attack does not pass through a lying state.
		_SetTarget(nullptr);
		return;
	}
	if (event == oStateEvent::Exit)
	{
		_Activate(m_apStates[RaiseSlot], false);
		// Sets the next idle time, so the pause between attacks changes from one round to the next
		// until it reaches its floor.
		m_fIdleTime = oCraneShrink(m_fIdleTime, s.m_fIdleTimeFactor, s.m_fIdleTimeMin);
		m_fIdleEnterTime = time.m_fCurrent;
		return;
	}
	oCVec3 const position = entity.GetPosition();
	// Covers a crane that is already high enough, as over a hole, where the end is its own
	// position.
	if (position.m_fY >= m_v3End.m_fY)
	{
		_Change(&oCK7EntityCpntCraneController::StateIdle);
		return;
	}
	// The step is cut to what is left: at speed 4 and 0.1 s it would be 0.4 m, but with 0.25 m to
	// go it is 0.25.
	entity.MoveTo(position + oCVec3(0.f, std::min(s.m_fRaiseSpeed * time.m_fDelta, m_v3End.m_fY - position.m_fY), 0.f));
	if (entity.GetPosition().m_fY >= m_v3End.m_fY)
		_Change(&oCK7EntityCpntCraneController::StateIdle);
}

// Has no update part and so no way out of its own: the crane stays here until it is deactivated or
// the state is changed from elsewhere.
void oCK7EntityCpntCraneController::StateDeath(oStateEvent::EType event, oSTime const&)
{
	if (event == oStateEvent::Enter)
	{
		_Activate(m_apStates[DeathSlot], true);
		_Activate(m_pTargetMarker, false);
		// Gives the stone back to the scene, so the heroes are not left without it after the
		// fight.
		if (m_pDolmar)
			_LoseDolmar();
		// A dead boss has no bar, whatever ended it (its tower's last hit
		// point or a designer's "BOSS_DESTROYED").
		oCK7GameScene* scene = oK7GetScene(*this);
		if (m_bBossBarShown && scene)
			scene->GrabHud().HideBossBar();
		m_bBossBarShown = false;
	}
	else if (event == oStateEvent::Exit)
		_Activate(m_apStates[DeathSlot], false);
}

// --- hits, events, the stone ----------------------------------------------------------------

void oCK7EntityCpntCraneController::Hit(oCEntityHitData const& hit)
{
	if (IsCurrentState(&oCK7EntityCpntCraneController::StateOnGround))
	{
		oCVec3 const at = GrabEntity().GetPosition();
		oCEntity const* attacker = hit.m_pAttacker ? hit.m_pAttacker->GetEntity() : nullptr;
		// The direction points towards the attacker, or to the hit position without one, and
		// _UpdateBump moves the other way.
		_StartBump((attacker ? attacker->GetPosition() : hit.m_v3Position) - at);
		if (m_pTower)
			m_pTower->Hit(hit);
		oCK7EntityCpntHittable::Hit(hit);
	}
	else if (IsCurrentState(&oCK7EntityCpntCraneController::StateOnGroundDolmar))
		_Activate(m_pHitWithDolmar, true);
}

void oCK7EntityCpntCraneController::_OnEvent(oCGameNamedEvent const& event)
{
	// Accepted in whatever state the crane is, since the tower may be beaten at a moment when the
	// crane is not lying down.
	if (event.GetName() == oCTStr<char>(c_szBossDestroyed))
	{
		_Change(&oCK7EntityCpntCraneController::StateDeath);
		return;
	}
	if (event.GetName() != oCTStr<char>(c_szTryGrabDolmar) || !IsCurrentState(&oCK7EntityCpntCraneController::StateOnGroundDolmar))
		return;
	// With a count of 3, two tries just add up and the third frees the stone. Tries in other
	// states were turned away above and do not count.
	if (++m_uTryCount < Settings().m_uTryGrabCount)
		return;
	// The stone is released before Gorvald is sent to grab it, so the scene already lists it as
	// available when his state begins.
	_LoseDolmar();
	oCK7GameScene* scene = oK7GetScene(*this);
	if (scene && scene->IsStarted() && scene->GrabGorvald().m_pController)
		scene->GrabGorvald().m_pController->ChangeStateToGrabDolmar();
}

void oCK7EntityCpntCraneController::_GrabDolmar()
{
	oCK7GameScene* scene = oK7GetScene(*this);
	oCK7EntityCpntDolmarController* stone = scene ? scene->m_pDolmarController : nullptr;
	// Reported and left without the stone; m_pDolmar stays null, and the crane goes on with its
	// other attacks.
	if (!stone)
	{
		oReportError("Tarn", "%s: no standing stone in the scene for the crane to take", GetFullName().GetPtr());
		return;
	}
	stone->ChangeElementalState(oSK7DolmarElementalState::Rock);
	// Marks the stone as taken, so it is not offered to others while the crane carries it.
	scene->SetDolmarAvailable(false, true);
	m_pDolmar = stone;
	m_oHoldsDolmarSignal.Call(oCEntityValueUnion(true));
	// Places the stone at once, without waiting for PreUpdate to reach that step.
	_UpdateDolmarPos();
	// Tries made against an earlier hold do not count towards this one.
	m_uTryCount = 0;
}

void oCK7EntityCpntCraneController::_LoseDolmar()
{
	oCK7EntityCpntCraneControllerSettings const& s = Settings();
	m_oHoldsDolmarSignal.Call(oCEntityValueUnion(false));
	m_pDolmar = nullptr;
	// Both durations tied to the stone go back to their set values, so the next time the crane
	// holds it the crush and the lying start from the designed lengths. The grab, fall and idle
	// times keep their progress.
	m_fCrushDuration = s.m_fCrushDuration;
	m_fOnGroundDolmarTime = s.m_fOnGroundDolmarTime;
	oCK7GameScene* scene = oK7GetScene(*this);
	if (scene)
		scene->SetDolmarAvailable(true, true);
	m_uTryCount = 0;
	oCEntity* gorvald = scene ? scene->GrabGorvald().m_pEntity : nullptr;
	// Pushes the crane away from Gorvald along the ground; flattening the direction keeps a height
	// difference from lifting or sinking it.
	if (gorvald)
		_StartBump(oCraneFlatUnit(gorvald->GetPosition() - GrabEntity().GetPosition()));
}

// Uses the time stored by the last update, so states, hits and events can change state alike.
// Before activation has set m_oTime there is no valid time to pass.
void oCK7EntityCpntCraneController::_Change(oTState state) { ChangeState(state, m_oTime); }
