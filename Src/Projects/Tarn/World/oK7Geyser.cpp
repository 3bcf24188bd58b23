/*
 * Runs a timed water column and the forces it exerts. PreUpdate advances the cycle's time, turns
 * it into a height through the settings' curve and sends the four signals; _Push then handles what
 * touches the collision volume and _Lift moves the heroes. These two share m_aEffects, one entry
 * per lifted hero: _Push adds entries or marks them as inside, _Lift uses up the mark and drops
 * entries whose lift has ended. An entry goes with a flag on the hero's controller and a
 * subscription to the entity's destroyed signal, which _AddEffect sets up and _Release undoes.
 * Component pointers and listeners last from Link to Unlink.
 */
#include "Tarn/World/oK7Geyser.h"

#include <algorithm>
#include <cmath>

#include "GameEntity/Body/oEntityCpntCollisionVolume.h"
#include "GameEntity/Body/oEntityCpntPhysicVolume.h"
#include "GameEntity/Look/oEntityCpnt3dGraphicObject.h"
#include "GameEntity/oEntity.h"
#include "Kernel/Runtime/oConsole.h"
#include "Physics/oPhysicObject.h"
#include "Reflection/oIcons.h"
#include "Reflection/oMetaCategory.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oRegisterClass.h"
#include "Serialization/oMathCurvesSerialize.h"
#include "Serialization/oSerializer.h"
#include "Tarn/Heroes/Character/oK7EntityCpntPhysic.h"
#include "Tarn/Heroes/oK7HeroController.h"
#include "Tarn/Scene/oK7GameScene.h"

// --- settings -------------------------------------------------------------------------------

void oCK7EntityCpntGeyserControllerSettings::StaticConstructor(oCMetaClass& meta)
{
	meta.SetVersion(oCVersion(1, c_uMinor));
	meta.SetLabel(oCTStrLiteral<char>("Tarn Geyser"));
	meta.SetIcon(oIcons::K7Game);
	oCMetaClassCategory::Set(meta, oCMetaClassCategory(oCTStrLiteral<char>("Tarn Controller"), oIcons::K7Game));
}
oREGISTER_CLASS(oCK7EntityCpntGeyserControllerSettings)

oCK7EntityCpntGeyserControllerSettings::oCK7EntityCpntGeyserControllerSettings()
{
	// The values set here also serve files of an older minor: Serialize leaves a field it does not
	// find in the file as it was.
	m_oHeightCurve.Linear();
	m_oMaxHeightValuePicker.SetOwnerAndDefaultValue(*this, 2.f);
	m_oPeriodValuePicker.SetOwnerAndDefaultValue(*this, 2.f);
	m_oStartTimeValuePicker.SetOwnerAndDefaultValue(*this, 0.f);
	m_oPushStrengthValuePicker.SetOwnerAndDefaultValue(*this, 2.f);
	m_oMaxLiftSpeedValuePicker.SetOwnerAndDefaultValue(*this, 5.f);
	m_oLiftGorvaldValuePicker.SetOwnerAndDefaultValue(*this, false);
	m_oLiftDecelerationValuePicker.SetOwnerAndDefaultValue(*this, 2.f);
	m_oCollisionVolumeCpnt.SetOwner(*this);
	m_oCollisionVolumeCpnt.SetMetaClassFilter(*oCTRegisterClass<oCEntityCpntCollisionVolumeSettings>::MetaClass(), false);
	m_o3dGraphicObjectCpnt.SetOwner(*this);
	m_o3dGraphicObjectCpnt.SetMetaClassFilter(*oCTRegisterClass<oCEntityCpnt3dGraphicObjectSettings>::MetaClass(), false);
}

oIMetaClass const* oCK7EntityCpntGeyserControllerSettings::GetCpntMetaClass() const
{
	return oCTRegisterClass<oCK7EntityCpntGeyserController>::MetaClass();
}

// The fields carry no names, so their order is the format: a new one goes at the end behind a
// higher minor. A file of minor 2, for example, gives the curve, the three cycle values, push
// strength, collision volume and graphic object, then stops; max lift speed stays 5, hero 2 stays
// excluded and the deceleration stays 2.
bool oCK7EntityCpntGeyserControllerSettings::Serialize(oISerializer& s)
{
	if (!oIEntityCpntSettings::Serialize(s))
		return false;
	unsigned const minor = s.IsSaving() ? c_uMinor : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	if (minor > c_uMinor)
		return false; // fields of a later minor are not known here
	if (!oSTSerialize<oCControlPointCurve>::Serialize(s, m_oHeightCurve, nullptr) || !s.Serialize(m_oMaxHeightValuePicker, nullptr) ||
		!s.Serialize(m_oPeriodValuePicker, nullptr) || !s.Serialize(m_oStartTimeValuePicker, nullptr))
		return false;
	if (minor >= 1 && (!s.Serialize(m_oPushStrengthValuePicker, nullptr) || !s.Serialize(m_oCollisionVolumeCpnt, nullptr)))
		return false;
	if (minor >= 2 && !s.Serialize(m_o3dGraphicObjectCpnt, nullptr))
		return false;
	if (minor >= 3 && (!s.Serialize(m_oMaxLiftSpeedValuePicker, nullptr) || !s.Serialize(m_oLiftGorvaldValuePicker, nullptr)))
		return false;
	return minor < 4 || s.Serialize(m_oLiftDecelerationValuePicker, nullptr);
}

void oCK7EntityCpntGeyserControllerSettings::OnGameRegister(oCEntitySettings& owner)
{
	oIEntityCpntSettings::OnGameRegister(owner);
	// The same seven value pickers are listed in OnGameUnregister; one added here has to be added
	// there too.
	for (oCEntityCpntValuePicker* p : {&m_oMaxHeightValuePicker, &m_oPeriodValuePicker, &m_oStartTimeValuePicker, &m_oPushStrengthValuePicker,
			 &m_oMaxLiftSpeedValuePicker, &m_oLiftGorvaldValuePicker, &m_oLiftDecelerationValuePicker})
		p->OnGameRegister();
	m_oCollisionVolumeCpnt.OnGameRegister();
	m_o3dGraphicObjectCpnt.OnGameRegister();
}

void oCK7EntityCpntGeyserControllerSettings::OnGameUnregister(oCEntitySettings& owner)
{
	m_oCollisionVolumeCpnt.OnGameUnregister();
	m_o3dGraphicObjectCpnt.OnGameUnregister();
	for (oCEntityCpntValuePicker* p : {&m_oMaxHeightValuePicker, &m_oPeriodValuePicker, &m_oStartTimeValuePicker, &m_oPushStrengthValuePicker,
			 &m_oMaxLiftSpeedValuePicker, &m_oLiftGorvaldValuePicker, &m_oLiftDecelerationValuePicker})
		p->OnGameUnregister();
	// The base comes last, the reverse of registration, so the pickers are let go while the
	// settings are still registered.
	oIEntityCpntSettings::OnGameUnregister(owner);
}

// --- component ------------------------------------------------------------------------------

void oCK7EntityCpntGeyserController::StaticConstructor(oCMetaClass& meta) { meta.SetVersion(oCVersion(1, 0)); }
oREGISTER_CLASS(oCK7EntityCpntGeyserController)

float oCK7EntityCpntGeyserController::WrapTime(float t, float period)
{
	// fmod, not a loop of subtractions: those never end once the period is
	// below the float spacing of t.
	if (!(t >= period))
		return t;
	// A time of 7.5 with a period of 2 gives 1.5, in one step however many periods were passed.
	float const w = std::fmod(t, period);
	// An infinite t makes fmod return NaN, which fails both comparisons, so the cycle restarts at
	// 0 instead of carrying NaN into every later frame.
	return w >= 0.f && w < period ? w : 0.f;
}

void oCK7EntityCpntGeyserController::Link()
{
	oIEntityCpnt::Link();
	oCEntity& entity = GrabEntity();
	oCK7EntityCpntGeyserControllerSettings const& s = Settings();
	m_oMaxHeightListener.Init(entity, s.m_oMaxHeightValuePicker);
	m_oPeriodListener.Init(entity, s.m_oPeriodValuePicker);
	m_oStartTimeListener.Init(entity, s.m_oStartTimeValuePicker);
	m_oPushStrengthListener.Init(entity, s.m_oPushStrengthValuePicker);
	m_oMaxLiftSpeedListener.Init(entity, s.m_oMaxLiftSpeedValuePicker);
	m_oLiftGorvaldListener.Init(entity, s.m_oLiftGorvaldValuePicker);
	m_oLiftDecelerationListener.Init(entity, s.m_oLiftDecelerationValuePicker);
	// The cast relies on the metaclass passed to GetCpnt. The result may be null, which _Push
	// tests: the column then still cycles and sends its signals but pushes nothing.
	m_pCollisionVolume = static_cast<oCEntityCpntCollisionVolume*>(
		s.m_oCollisionVolumeCpnt.GetCpnt(entity, *oCTRegisterClass<oCEntityCpntCollisionVolume>::MetaClass()));
	m_p3dGraphicObject = static_cast<oCEntityCpnt3dGraphicObject*>(
		s.m_o3dGraphicObjectCpnt.GetCpnt(entity, *oCTRegisterClass<oCEntityCpnt3dGraphicObject>::MetaClass()));
	m_oStartTimeListener.SetChangeCallback(oCEntityCpntValueListener::oTChangeCall(this, &oCK7EntityCpntGeyserController::_OnStartTimeChange));
	// The cycle begins at the start time, not at 0. It need not lie below the period: the first
	// PreUpdate wraps it.
	m_fCurrentTime = _Float(m_oStartTimeListener);
}

void oCK7EntityCpntGeyserController::Unlink()
{
	// The callback is emptied before the listeners are destroyed, so nothing can call
	// _OnStartTimeChange during the teardown.
	m_oStartTimeListener.SetChangeCallback(oCEntityCpntValueListener::oTChangeCall());
	for (oCEntityCpntValueListener* l : {&m_oMaxHeightListener, &m_oPeriodListener, &m_oStartTimeListener, &m_oPushStrengthListener,
			 &m_oMaxLiftSpeedListener, &m_oLiftGorvaldListener, &m_oLiftDecelerationListener})
		l->Destroy();
	m_pCollisionVolume = nullptr;
	m_p3dGraphicObject = nullptr;
	oIEntityCpnt::Unlink();
}

// A change while running makes the cycle jump to the new time. With a period of 2, a value of 5
// puts the next update at 1 plus that frame's delta.
void oCK7EntityCpntGeyserController::_OnStartTimeChange(oCEntityValueUnion const& value) { m_fCurrentTime = value.GetFloat(); }

void oCK7EntityCpntGeyserController::InternActivate()
{
	oIEntityCpnt::InternActivate();
	ConnectToPreUpdate(c_iPrePriority);
}

void oCK7EntityCpntGeyserController::InternDeactivate()
{
	DisconnectToPreUpdate(c_iPrePriority);
	// Each _Release removes the entity's entry, so the array shrinks and the loop ends. Without
	// this the heroes would keep their in-geyser flag and their destroyed signals would still call
	// this component.
	while (!m_aEffects.IsEmpty())
		_Release(*m_aEffects[m_aEffects.GetLength() - 1].m_pEntity);
	oIEntityCpnt::InternDeactivate();
}

// The signals are members, so a returned pointer is valid only as long as this component. Ids not
// listed here go to the base class.
oTEntityValueSignal* oCK7EntityCpntGeyserController::GrabValueSignal(int id)
{
	switch (id)
	{
	case c_iHeightSignalId: return &m_oHeightSignal;
	case c_iHeightOffsetSignalId: return &m_oHeightOffsetSignal;
	case c_iTopPositionSignalId: return &m_oTopPositionSignal;
	case c_iHeightRatioSignalId: return &m_oHeightRatioSignal;
	default: return oIEntityCpnt::GrabValueSignal(id);
	}
}

void oCK7EntityCpntGeyserController::PreUpdate(oSTime const& time)
{
	float const dt = time.m_fDelta;
	float const period = _Float(m_oPeriodListener);
	float const maxHeight = _Float(m_oMaxHeightListener);
	// A NaN period is as unusable as a negative one.
	if (!(period > 0.f) || !std::isfinite(period))
	{
		// NaN fails this comparison too, so NaN and infinity are reported, while a period of 0 or
		// less, the plain way to switch the geyser off, stays silent.
		if (!(period <= 0.f))
			oReportError("Tarn", "%s: the geyser's period is not a number: switched off", GetFullName().GetPtr());
		SafeDeactivate(this);
	}
	else
	{
		m_fCurrentTime = WrapTime(m_fCurrentTime + dt, period);
		// The curve is read at the phase, not at the time: 0.5 s into a period of 2 s is phase
		// 0.25. If the curve gives 0.3 there, a max height of 2 m makes the column 0.6 m high.
		m_fCurrentHeight = Settings().m_oHeightCurve.EvalAtLinear(m_fCurrentTime / period).m_fY * maxHeight;
		oCVec3 const offset(0.f, m_fCurrentHeight, 0.f);
		m_oHeightSignal.Call(oCEntityValueUnion(m_fCurrentHeight));
		m_oHeightOffsetSignal.Call(oCEntityValueUnion(offset));
		m_oTopPositionSignal.Call(oCEntityValueUnion(GrabEntity().GetPosition() + offset));
		// A max height of 0 would make this 0 / 0, so the ratio is then sent as 0.
		m_oHeightRatioSignal.Call(oCEntityValueUnion(maxHeight != 0.f ? m_fCurrentHeight / maxHeight : 0.f));
	}
	// _Push has to come first: it sets the inside marks that _Lift reads and clears in the same
	// frame.
	_Push(dt);
	_Lift(dt);
}

void oCK7EntityCpntGeyserController::_Push(float dt)
{
	if (!m_pCollisionVolume || !m_pCollisionVolume->IsActivated())
		return;
	float const strength = _Float(m_oPushStrengthListener);
	// A strength that is not finite stops here, before any entry is marked as inside. As _Lift
	// uses the strength only for marked entries, it never reaches a hero's speed; heroes already
	// lifted just lose theirs.
	if (!std::isfinite(strength))
		return;
	m_pCollisionVolume->ProcessCollisions();
	// Once per touched component: a body touching at four points is still
	// pushed once a frame.
	m_oTouched.Gather(*m_pCollisionVolume);
	oCEntity& self = GrabEntity();
	// The push follows the entity's own up axis, so a tilted geyser pushes at a slant, whereas the
	// published height offset stays on world Y.
	oCVec3 const up = self.GetOrientation().ComputeUp();
	for (oIEntityCpnt* touched : m_oTouched)
	{
		oCEntity* entity = touched->GetEntity();
		// The volume may touch components of the geyser's own entity, which must not be pushed.
		if (!entity || entity == &self)
			continue;
		auto* volume = static_cast<oCEntityCpntPhysicVolume*>(
			entity->FindFirstEntityCpnt(*oCTRegisterClass<oCEntityCpntPhysicVolume>::MetaClass(), oCHashId(), false));
		if (volume && volume->IsActivated())
		{
			// Scaling by dt makes the total independent of the frame rate: a strength of 2 gives
			// an impulse of 2 over a second, at 30 frames or at 60.
			if (oIDynamicBody* body = volume->GetBody())
				body->ApplyCentralImpulse(up * (strength * dt));
			// An entity with an active physic volume is done here even if it has no body, so it
			// never gets both an impulse and a lift.
			continue;
		}
		if (!entity->FindFirstEntityCpnt(*oCTRegisterClass<oCK7EntityCpntPhysic>::MetaClass(), oCHashId(), false))
			continue;
		auto* hero = static_cast<oCK7EntityCpntHeroController*>(
			entity->FindFirstEntityCpnt(*oCTRegisterClass<oCK7EntityCpntHeroController>::MetaClass(), oCHashId(), false));
		if (!hero || (hero->IsGorvald() && !m_oLiftGorvaldListener.GetValue().GetBool()))
			continue; // enemies are never lifted; hero 2 only where the level allows it
		// One entry per entity: a hero touched through several components, or still inside from
		// the last frame, is only marked again. A second entry would lift him twice a frame.
		auto found = std::find_if(m_aEffects.begin(), m_aEffects.end(), [entity](oSK7PhysicGeyserEffect const& e) { return e.m_pEntity == entity; });
		if (found != m_aEffects.end())
			found->m_bInside = true;
		else
			_AddEffect(*entity);
	}
}

void oCK7EntityCpntGeyserController::_Lift(float dt)
{
	float const strength = _Float(m_oPushStrengthListener);
	float const maxLift = _Float(m_oMaxLiftSpeedListener);
	float const deceleration = _Float(m_oLiftDecelerationListener);
	oCVec3 const up = GrabEntity().GetOrientation().ComputeUp();
	// Runs backwards because _Release removes the entry at i; the entries still to come keep their
	// index.
	for (unsigned i = m_aEffects.GetLength(); i-- > 0;)
	{
		oSK7PhysicGeyserEffect& e = m_aEffects[i];
		if (!e.m_pPhysic)
		{
			_Release(*e.m_pEntity);
			continue;
		}
		float const fall = e.m_pPhysic->m_fFallSpeed;
		// A positive fall speed lowers the cap: with a max lift speed of 5 and a fall speed of 3,
		// the lift can reach 2 at most. From a fall speed of 5 on, the cap is 0 or less and the
		// entry is released below.
		float const limit = maxLift - std::max(fall, 0.f);
		if (e.m_bInside)
		{
			// The speed builds up over the frames: a strength of 2 adds 0.2 m/s in a frame of 0.1
			// s, until the cap is reached.
			e.m_fSpeed += strength * dt;
			e.m_pPhysic->m_bMoveAlongSlopeActive = false;
		}
		else
		{
			e.m_fSpeed -= deceleration * dt;
			e.m_pPhysic->m_bMoveAlongSlopeActive = true;
		}
		e.m_fSpeed = std::min(limit, e.m_fSpeed);
		// Inside the column a positive speed is enough. Outside it the fall speed must also be
		// negative; once it is 0 or more, the lift ends even if some speed is left.
		if (e.m_fSpeed > 0.f && (fall < 0.f || e.m_bInside))
		{
			e.m_pEntity->MoveTo(e.m_pEntity->GetPosition() + up * (e.m_fSpeed * dt));
			// In the column the water carries him: his physic keeps the rise
			// rather than snapping him back to the floor. Out of it he coasts
			// under gravity against the fading lift.
			if (e.m_bInside)
				e.m_pPhysic->CarryUp();
			// The mark holds for one step. Unless _Push finds the hero touching again next frame,
			// _Lift takes the decelerating branch.
			e.m_bInside = false;
		}
		else
			_Release(*e.m_pEntity);
	}
}

void oCK7EntityCpntGeyserController::_SetInGeyser(oCEntity& entity, bool on)
{
	oCK7GameScene* scene = oK7GetScene(*this);
	if (!scene || !scene->IsStarted())
		return;
	// The controller is taken from the scene's hero slots, so an entity that fills neither slot is
	// left alone. Without a started scene no flag is changed.
	for (oSK7HeroSlot* slot : {&scene->GrabBrannic(), &scene->GrabGorvald()})
		if (slot->m_pEntity == &entity && slot->m_pController)
			slot->m_pController->SetIsInGeyser(on);
}

void oCK7EntityCpntGeyserController::_AddEffect(oCEntity& entity)
{
	_SetInGeyser(entity, true);
	// A new entry starts at speed 0 and marked as inside, so the _Lift of the same frame already
	// speeds it up.
	oSK7PhysicGeyserEffect e;
	e.m_pEntity = &entity;
	e.m_pPhysic = static_cast<oCK7EntityCpntPhysic*>(
		entity.FindFirstEntityCpnt(*oCTRegisterClass<oCK7EntityCpntPhysic>::MetaClass(), oCHashId(), false));
	m_aEffects.AddCopy(e);
	// The entry holds a bare pointer to the entity; this subscription drops the entry when the
	// entity is destroyed, before _Lift could use it again.
	entity.m_oDestroyedSignal.Add(this, &oCK7EntityCpntGeyserController::_OnEntityDestroyed);
}

// Called when a lift ends, on deactivation and when the entity is destroyed. It takes the entity
// rather than an index, as the signal knows only the entity.
void oCK7EntityCpntGeyserController::_Release(oCEntity& entity)
{
	_SetInGeyser(entity, false);
	for (unsigned i = m_aEffects.GetLength(); i-- > 0;)
		if (m_aEffects[i].m_pEntity == &entity)
			m_aEffects.Remove(i);
	entity.m_oDestroyedSignal.Remove(this, &oCK7EntityCpntGeyserController::_OnEntityDestroyed);
}
