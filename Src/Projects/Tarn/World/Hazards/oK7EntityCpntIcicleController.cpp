/*
 * Runs a hanging icicle through waiting, falling, shattered and regrown, and stores the settings
 * that tune it. Link turns each value picker into a listener and each component picker into a
 * pointer; the state code then reads the listeners when it needs a value, so a setting may change
 * during play. PreUpdate serves one state a frame. Hit and the collision attack's contact signal
 * cut in from outside it, and both end in the same state changers. Those changers write all four
 * state flags together, which keeps exactly one set. Link has to precede activation, because
 * InternActivate reads the listeners and subscribes to the attack found there.
 */
#include "Tarn/World/Hazards/oK7EntityCpntIcicleController.h"

#include <algorithm>
#include <cmath>

#include "GameEntity/Body/oEntityCpntCollisionVolume.h"
#include "GameEntity/Combat/oEntityCpntAttacks.h"
#include "GameEntity/Positioning/oEntityCpntGpnDetector.h"
#include "GameEntity/oEntity.h"
#include "Kernel/Runtime/oConsole.h"
#include "Reflection/oIcons.h"
#include "Reflection/oMetaCategory.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oRegisterClass.h"
#include "Serialization/oSerializer.h"
#include "Serialization/oValueTypeSerialize.h"
#include "Tarn/Enemies/oK7Random.h"
#include "Tarn/World/oK7EntityCpntDolmarController.h"

// --- settings -------------------------------------------------------------------------------

void oCK7EntityCpntIcicleControllerSettings::StaticConstructor(oCMetaClass& meta)
{
	meta.SetVersion(oCVersion(1, c_uMinor));
	meta.SetLabel(oCTStrLiteral<char>("Tarn Icicle Controller"));
	meta.SetIcon(oIcons::K7Game);
	oCMetaClassCategory::Set(meta, oCMetaClassCategory(oCTStrLiteral<char>("Tarn Controller"), oIcons::K7Game));
}
oREGISTER_CLASS(oCK7EntityCpntIcicleControllerSettings)

oCK7EntityCpntIcicleControllerSettings::oCK7EntityCpntIcicleControllerSettings()
{
	// With these defaults both automatic drops are off: until a setting turns one on, only Hit or
	// a direct StartDrop call makes the icicle fall.
	m_oGroundOffsetValuePicker.SetOwnerAndDefaultValue(*this, oCVec3(0.f, 0.f, 0.f));
	m_oFallSpeedValuePicker.SetOwnerAndDefaultValue(*this, 2.f);
	m_oDestroyedDelayValuePicker.SetOwnerAndDefaultValue(*this, 1.f);
	m_oInactiveDelayValuePicker.SetOwnerAndDefaultValue(*this, 1.f);
	m_oRandomDropValuePicker.SetOwnerAndDefaultValue(*this, false);
	m_oDetectDropValuePicker.SetOwnerAndDefaultValue(*this, false);
	m_oRandomDropTimeValuePicker.SetOwnerAndDefaultValue(*this, 10.f);
	m_oRandomDelayValuePicker.SetOwnerAndDefaultValue(*this, false);
	m_oMinDelayValuePicker.SetOwnerAndDefaultValue(*this, 0.f);
	m_oMaxDelayValuePicker.SetOwnerAndDefaultValue(*this, 0.15f);
	for (oCEntityCpntPicker* p : {&m_oCollisionAttackCpnt, &m_oCollisionVolumeCpnt, &m_oGpnDetectorCpnt, &m_oDropCpnt, &m_oTouchGroundCpnt,
			 &m_oTouchEntityCpnt, &m_oRespawnCpnt})
		p->SetOwner(*this);
	// The filters name settings classes, while Link asks for the matching component classes and
	// casts to them; each pair has to stay of one kind.
	m_oCollisionAttackCpnt.SetMetaClassFilter(*oCTRegisterClass<oCEntityCpntCollisionAttackSettings>::MetaClass(), false);
	m_oCollisionVolumeCpnt.SetMetaClassFilter(*oCTRegisterClass<oCEntityCpntCollisionVolumeSettings>::MetaClass(), false);
	m_oGpnDetectorCpnt.SetMetaClassFilter(*oCTRegisterClass<oCEntityCpntGpnDetectorSettings>::MetaClass(), false);
}

oIMetaClass const* oCK7EntityCpntIcicleControllerSettings::GetCpntMetaClass() const
{
	return oCTRegisterClass<oCK7EntityCpntIcicleController>::MetaClass();
}

bool oCK7EntityCpntIcicleControllerSettings::Serialize(oISerializer& s)
{
	if (!oCK7EntityCpntHittableSettings::Serialize(s))
		return false;
	// A save writes the current layout; a load follows the minor stored in its file, so a group of
	// fields is read only when that file holds it.
	unsigned const minor = s.IsSaving() ? c_uMinor : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	if (minor > c_uMinor)
		return false; // fields of a later minor are not known here
	// The order of these calls is the file format: with no names stored, swapping two of them
	// would misread everything behind.
	if (!s.Serialize(m_oGroundOffsetValuePicker, nullptr) || !s.Serialize(m_oCollisionAttackCpnt, nullptr) ||
		!s.Serialize(m_oCollisionVolumeCpnt, nullptr) || !s.Serialize(m_oFallSpeedValuePicker, nullptr) ||
		!s.Serialize(m_oDestroyedDelayValuePicker, nullptr) || !s.Serialize(m_oInactiveDelayValuePicker, nullptr))
		return false;
	// These three values lie in the middle of a minor 0 record, so they have to be consumed for
	// the detector picker to be read from its right place.
	if (minor == 0)
	{
		// The first files' own random drop, read and dropped.
		bool oldFlag = false, oldFlag2 = false;
		oCFloatInterval oldInterval;
		if (!s.Serialize(oldFlag, nullptr) || !oSTSerialize<oCFloatInterval>::Serialize(s, oldInterval, nullptr) || !s.Serialize(oldFlag2, nullptr))
			return false;
	}
	if (!s.Serialize(m_oGpnDetectorCpnt, nullptr) || !s.Serialize(m_oDropCpnt, nullptr) || !s.Serialize(m_oTouchGroundCpnt, nullptr) ||
		!s.Serialize(m_oTouchEntityCpnt, nullptr) || !s.Serialize(m_oRespawnCpnt, nullptr))
		return false;
	if (minor >= 1 && (!s.Serialize(m_oRandomDropValuePicker, nullptr) || !s.Serialize(m_oDetectDropValuePicker, nullptr) ||
						  !s.Serialize(m_oRandomDropTimeValuePicker, nullptr)))
		return false;
	// A minor 1 file ends here and loads successfully; the three delay pickers are left untouched,
	// so fresh settings keep no random delay.
	return minor < 2 || (s.Serialize(m_oRandomDelayValuePicker, nullptr) && s.Serialize(m_oMinDelayValuePicker, nullptr) &&
							s.Serialize(m_oMaxDelayValuePicker, nullptr));
}

// Two loops because the value and component pickers are different types, which is also why the
// callers pass a generic lambda. A new picker has to be listed here, or it is neither registered
// nor unregistered.
template <class F>
void oCK7EntityCpntIcicleControllerSettings::_ForEachPicker(F&& f)
{
	for (oCEntityCpntValuePicker* p : {&m_oGroundOffsetValuePicker, &m_oFallSpeedValuePicker, &m_oDestroyedDelayValuePicker,
			 &m_oInactiveDelayValuePicker, &m_oRandomDropValuePicker, &m_oDetectDropValuePicker, &m_oRandomDropTimeValuePicker,
			 &m_oRandomDelayValuePicker, &m_oMinDelayValuePicker, &m_oMaxDelayValuePicker})
		f(*p);
	for (oCEntityCpntPicker* p : {&m_oCollisionAttackCpnt, &m_oCollisionVolumeCpnt, &m_oGpnDetectorCpnt, &m_oDropCpnt, &m_oTouchGroundCpnt,
			 &m_oTouchEntityCpnt, &m_oRespawnCpnt})
		f(*p);
}

void oCK7EntityCpntIcicleControllerSettings::OnGameRegister(oCEntitySettings& owner)
{
	oCK7EntityCpntHittableSettings::OnGameRegister(owner);
	_ForEachPicker([](auto& p) { p.OnGameRegister(); });
}

void oCK7EntityCpntIcicleControllerSettings::OnGameUnregister(oCEntitySettings& owner)
{
	// The reverse of registration: the pickers go first, while the base is still registered.
	_ForEachPicker([](auto& p) { p.OnGameUnregister(); });
	oCK7EntityCpntHittableSettings::OnGameUnregister(owner);
}

// --- component ------------------------------------------------------------------------------

void oCK7EntityCpntIcicleController::StaticConstructor(oCMetaClass& meta) { meta.SetVersion(oCVersion(1, 0)); }
oREGISTER_CLASS(oCK7EntityCpntIcicleController)

void oCK7EntityCpntIcicleController::Link()
{
	oCK7EntityCpntHittable::Link();
	oCEntity& entity = GrabEntity();
	oCK7EntityCpntIcicleControllerSettings const& s = Settings();
	// Entry i feeds the listener that _Flag and _Float read as EListener i, so this order has to
	// follow the enum: entry 5 is the random drop time, entry 6 the detect flag. The settings
	// declare those two the other way round.
	oCEntityCpntValuePicker const* const pickers[ListenerCount] = {&s.m_oGroundOffsetValuePicker, &s.m_oFallSpeedValuePicker,
		&s.m_oDestroyedDelayValuePicker, &s.m_oInactiveDelayValuePicker, &s.m_oRandomDropValuePicker, &s.m_oRandomDropTimeValuePicker,
		&s.m_oDetectDropValuePicker, &s.m_oRandomDelayValuePicker, &s.m_oMinDelayValuePicker, &s.m_oMaxDelayValuePicker};
	for (unsigned i = 0; i < ListenerCount; ++i)
		m_aoIcicleListeners[i].Init(entity, *pickers[i]);
	m_pCollisionAttack = static_cast<oCEntityCpntCollisionAttack*>(
		s.m_oCollisionAttackCpnt.GetCpnt(entity, *oCTRegisterClass<oCEntityCpntCollisionAttack>::MetaClass()));
	m_pCollisionVolume = static_cast<oCEntityCpntCollisionVolume*>(
		s.m_oCollisionVolumeCpnt.GetCpnt(entity, *oCTRegisterClass<oCEntityCpntCollisionVolume>::MetaClass()));
	m_pGpnDetector =
		static_cast<oCEntityCpntGpnDetector*>(s.m_oGpnDetectorCpnt.GetCpnt(entity, *oCTRegisterClass<oCEntityCpntGpnDetector>::MetaClass()));
	m_pDropCpnt = s.m_oDropCpnt.GetCpnt(entity);
	m_pTouchGroundCpnt = s.m_oTouchGroundCpnt.GetCpnt(entity);
	m_pTouchEntityCpnt = s.m_oTouchEntityCpnt.GetCpnt(entity);
	m_pRespawnCpnt = s.m_oRespawnCpnt.GetCpnt(entity);
	// Where it grows back: the place it was linked at, not where it is
	// when armed.
	m_v3InitialPos = entity.GetPosition();
}

void oCK7EntityCpntIcicleController::Unlink()
{
	// InternDeactivate needs the attack pointer to take its subscription off, so deactivation has
	// to come before this.
	m_pDropCpnt = m_pTouchGroundCpnt = m_pTouchEntityCpnt = m_pRespawnCpnt = nullptr;
	m_pGpnDetector = nullptr;
	m_pCollisionVolume = nullptr;
	m_pCollisionAttack = nullptr;
	for (oCEntityCpntValueListener& l : m_aoIcicleListeners)
		l.Destroy();
	oCK7EntityCpntHittable::Unlink();
}

void oCK7EntityCpntIcicleController::InternActivate()
{
	oCK7EntityCpntHittable::InternActivate();
	// Each activation starts armed, whatever state the last one ended in.
	_EnterWaiting();
	// The flag keeps a second activation from adding the handler twice, which would report one
	// contact two times.
	if (m_pCollisionAttack && !m_bTouchSubscribed)
		if (oTEntityValueSignal* contact = m_pCollisionAttack->GrabValueSignal(oCEntityCpntCollisionAttack::c_iContactPointSignalId))
		{
			contact->Add(this, &oCK7EntityCpntIcicleController::_OnTouchEntity);
			m_bTouchSubscribed = true;
		}
}

void oCK7EntityCpntIcicleController::InternDeactivate()
{
	if (m_pCollisionAttack && m_bTouchSubscribed)
		if (oTEntityValueSignal* contact = m_pCollisionAttack->GrabValueSignal(oCEntityCpntCollisionAttack::c_iContactPointSignalId))
			contact->Remove(this, &oCK7EntityCpntIcicleController::_OnTouchEntity);
	m_bTouchSubscribed = false;
	oCK7EntityCpntHittable::InternDeactivate();
}

oCK7EntityCpntIcicleController::EState oCK7EntityCpntIcicleController::GetState() const
{
	// One flag is set at a time, so the order of the tests does not matter; waiting is what
	// remains when the other three are clear.
	return m_bDropping ? EState::Dropping : m_bDestroyed ? EState::Destroyed
										: m_bInactive    ? EState::Inactive
														 : EState::WaitingToDrop;
}

void oCK7EntityCpntIcicleController::Hit(oCEntityHitData const& hit)
{
	// No hittable reaction: only the stone's blow does anything.
	oCEntity const* attacker = hit.m_pAttacker ? hit.m_pAttacker->GetEntity() : nullptr;
	// The attacker is recognised by a Dolmar controller on its entity; a blow without an attacker
	// or entity is ignored. The base Hit is not called, which keeps its reactions out.
	if (attacker && attacker->FindFirstEntityCpnt(*oCTRegisterClass<oCK7EntityCpntDolmarController>::MetaClass(), oCHashId(), false))
		StartDrop();
}

void oCK7EntityCpntIcicleController::_EnterWaiting()
{
	m_bDropping = m_bDestroyed = m_bInactive = false;
	m_bWaitingToDrop = true;
	// The countdown is read anew at each arming, so a changed time counts from the next one.
	if (_Flag(RandomDrop))
		m_fRandomDropTimer = _Float(RandomDropTime);
}

void oCK7EntityCpntIcicleController::StartDrop()
{
	// Cleared first, so that a drop without random delay does not inherit what was left of an
	// earlier wait.
	m_fDropDelay = 0.f;
	if (_Flag(RandomDelay))
	{
		float const lo = _Float(MinDelay), hi = _Float(MaxDelay);
		// With bounds 0 and 0.15, a fraction of 0.5 gives a wait of 0.075 s. A result that is not
		// finite becomes 0, and a negative one also means no wait, since _Fall tests for above 0.
		float const delay = lo + (hi - lo) * oK7RandomFraction();
		m_fDropDelay = std::isfinite(delay) ? delay : 0.f;
	}
	oIEntityCpnt::SafeActivateCpnt(m_pDropCpnt);
	m_bDestroyed = m_bInactive = m_bWaitingToDrop = false;
	m_bDropping = true;
}

void oCK7EntityCpntIcicleController::_EnterDestroyed()
{
	m_bDropping = m_bInactive = m_bWaitingToDrop = false;
	m_bDestroyed = true;
	m_fDestroyedTimer = _Float(DestroyedDelay);
}

void oCK7EntityCpntIcicleController::_OnTouchEntity(oCEntityValueUnion const&)
{
	// The attack may touch things in any state, but only a falling icicle shatters. The first
	// contact leaves Dropping, so further ones in the same fall are ignored. The wait before the
	// fall already counts as Dropping.
	if (!m_bDropping)
		return;
	oIEntityCpnt::SafeActivateCpnt(m_pTouchEntityCpnt);
	_EnterDestroyed();
}

void oCK7EntityCpntIcicleController::_Fall(float dt)
{
	// The frame that uses up the wait does not move the icicle, and its surplus is lost: 0.075 s
	// at 0.05 s a frame goes to 0.025, then below 0, and the third frame falls.
	if (m_fDropDelay > 0.f)
	{
		m_fDropDelay -= dt;
		return;
	}
	oCEntity& entity = GrabEntity();
	oCVec3 const at = entity.GetPosition();
	float offset = m_aoIcicleListeners[GroundOffset].GetValue().GetVec3().m_fY;
	float speed = _Float(FallSpeed);
	if (!std::isfinite(offset) || !std::isfinite(speed))
	{
		oReportError("Tarn", "%s: the icicle's fall speed or ground offset is not a number: it shatters where it hangs", GetFullName().GetPtr());
		// With both at 0 the ground equals the current height, so the landing test below succeeds
		// in this very frame and no invalid number reaches MoveTo.
		offset = speed = 0.f;
	}
	float const ground = at.m_fY + offset;
	// The larger of the two stops the fall at the ground. From height 5 at speed 2 and a 0.016 s
	// frame it would reach 4.968; an offset of -0.02 puts the ground at 4.98, so it lands there.
	float const height = std::max(ground, at.m_fY - speed * dt);
	entity.MoveTo(oCVec3(at.m_fX, height, at.m_fZ));
	// Exact comparison works because max returns one of its two arguments unchanged.
	if (height == ground)
	{
		oIEntityCpnt::SafeActivateCpnt(m_pTouchGroundCpnt);
		_EnterDestroyed();
	}
	else if (m_v3InitialPos.m_fY - height > c_fLostDepth)
	{
		// Nothing below to land on: it would fall for ever.
		oIEntityCpnt::SafeDeactivateCpnt(m_pCollisionAttack);
		_EnterDestroyed();
	}
}

void oCK7EntityCpntIcicleController::PreUpdate(oSTime const& time)
{
	oCK7EntityCpntHittable::PreUpdate(time);
	float const dt = time.m_fDelta;
	if (m_bDropping)
		_Fall(dt);
	else if (m_bDestroyed)
	{
		m_fDestroyedTimer -= dt;
		// Overshoot is not carried over: a 1 s delay at 0.4 s a frame ends after 1.2 s, and the
		// inactive delay then starts in full.
		if (m_fDestroyedTimer <= 0.f)
		{
			// Moved back before the respawn component starts, so that the regrowth plays where the
			// icicle hangs.
			GrabEntity().MoveTo(m_v3InitialPos);
			oIEntityCpnt::SafeActivateCpnt(m_pRespawnCpnt);
			m_bDestroyed = m_bDropping = m_bWaitingToDrop = false;
			m_bInactive = true;
			m_fInactiveTimer = _Float(InactiveDelay);
		}
	}
	else if (m_bInactive)
	{
		m_fInactiveTimer -= dt;
		if (m_fInactiveTimer <= 0.f)
			_EnterWaiting();
	}
	else
	{
		if (_Flag(DetectDrop) && m_pGpnDetector)
		{
			// Emptied first, so that the test below sees this frame's finds alone.
			m_aFound.Clear();
			m_pGpnDetector->ComputeDetecteds(m_aFound, nullptr);
			if (!m_aFound.IsEmpty())
				StartDrop();
		}
		// Once the detector has dropped it the countdown is not served: the
		// drop plays once.
		if (_Flag(RandomDrop) && m_bWaitingToDrop)
		{
			m_fRandomDropTimer -= dt;
			if (m_fRandomDropTimer <= 0.f)
				StartDrop();
		}
	}
}
