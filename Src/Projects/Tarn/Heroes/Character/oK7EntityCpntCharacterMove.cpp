/*
 * Drives a character's locomotion from its settings and declares the pad steering component with
 * its own. Link copies the settings into m_oMotion and starts a listener on the move coefficient;
 * _UpdateWithMoveCoeff then derives the scaled speeds and sends the minimum and maximum to the
 * value signals. The listener lives from Link to Unlink, but its change callback is attached only
 * between InternActivate and InternDeactivate. Both settings classes register their value pickers
 * with the game and release them in reverse order.
 */
#include "Tarn/Heroes/Character/oK7EntityCpntCharacterMove.h"

#include <algorithm>

#include "GameEntity/Look/oEntityCpnt3dGraphicObject.h"
#include "GameEntity/oEntity.h"
#include "GameEntity/oEntityDefinitions.h"
#include "Reflection/oIcons.h"
#include "Reflection/oMetaClass.h"
#include "Serialization/oSerializer.h"

// --- character move settings -----------------------------------------------------------------

void oCK7EntityCpntCharacterMoveSettings::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Tarn Character Locomotion");
	meta.SetVersion(oCVersion(1, c_uMinor));
	oCMetaClassCategory::Set(meta, oEntityCpntSettingsMetaClassCategory::Move());
}
oREGISTER_CLASS(oCK7EntityCpntCharacterMoveSettings)

oCK7EntityCpntCharacterMoveSettings::oCK7EntityCpntCharacterMoveSettings()
{
	m_oSteeringValuePicker.SetOwnerAndDefaultValue(*this, oCVec3(0.f, 0.f, 0.f));
	m_oLookAtValuePicker.SetOwnerAndDefaultValue(*this, oCVec3(0.f, 0.f, 0.f));
	m_oGraphicObject.SetOwner(*this);
	m_oGraphicObject.SetMetaClassFilter(*oCTRegisterClass<oCEntityCpnt3dGraphicObjectSettings>::MetaClass(), false);
	m_oLinkToIdleState.SetOwner(*this);
	m_oLinkToMoveState.SetOwner(*this);
	// A default of 1 leaves the configured speeds unchanged.
	m_oMoveCoeffValuePicker.SetOwnerAndDefaultValue(*this, 1.f);
}

oIMetaClass const* oCK7EntityCpntCharacterMoveSettings::GetCpntMetaClass() const
{
	return oCTRegisterClass<oCK7EntityCpntCharacterMove>::MetaClass();
}

bool oCK7EntityCpntCharacterMoveSettings::Serialize(oISerializer& s)
{
	if (!oIEntityCpntSettings::Serialize(s))
		return false;
	bool const saving = s.IsSaving();
	// Saving uses the current layout, while loading follows the minor version found in the data.
	// Minor 0 holds an extra bool before the coefficient and nothing after it; minor 1 has neither
	// the bool nor the later fields; minor 2 adds the two minimum times, minor 3 the reserved flag
	// and minor 4 the turning speed flag. Fields the data lacks keep the values they had.
	unsigned const minor = saving ? c_uMinor : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	if (!s.Serialize(m_fMinMoveSpeed, nullptr) || !s.Serialize(m_fMaxMoveSpeed, nullptr) || !s.Serialize(m_fMoveTurningSpeed, nullptr) ||
		!s.Serialize(m_fMoveAcceleration, nullptr) || !s.Serialize(m_oSteeringValuePicker, nullptr) || !s.Serialize(m_oLookAtValuePicker, nullptr) ||
		!s.Serialize(m_bStrafe, nullptr) || !s.Serialize(m_bOrientWithSpeed, nullptr) || !s.Serialize(m_fStaticToMoveSteering, nullptr) ||
		!s.Serialize(m_fMoveToStaticSteering, nullptr) || !s.Serialize(m_oTurnSettings, nullptr) || !s.Serialize(m_fSlowMoveAnimSpeed, nullptr) ||
		!s.Serialize(m_fFastMoveAnimSpeed, nullptr) || !s.Serialize(m_oGraphicObject, nullptr) || !s.Serialize(m_oLinkToIdleState, nullptr) ||
		!s.Serialize(m_oLinkToMoveState, nullptr))
		return false;
	if (!saving && minor == 0)
	{
		// Read only to step over it; without this the coefficient picker would start reading at
		// the wrong place.
		bool dropped = false;
		if (!s.Serialize(dropped, nullptr))
			return false;
	}
	if (!s.Serialize(m_oMoveCoeffValuePicker, nullptr))
		return false;
	if (minor >= 2 && (!s.Serialize(m_fStaticStateMinimumTime, nullptr) || !s.Serialize(m_fMoveStateMinimumTime, nullptr)))
		return false;
	if (minor >= 3 && !s.Serialize(m_bReservedFlag, nullptr))
		return false;
	// Older data ends before this flag, which counts as a success and not as a failed read.
	return minor < 4 || s.Serialize(m_bDoNotApplyMoveCoeffToTurningSpeed, nullptr);
}

void oCK7EntityCpntCharacterMoveSettings::OnGameRegister(oCEntitySettings& owner)
{
	oIEntityCpntSettings::OnGameRegister(owner);
	m_oSteeringValuePicker.OnGameRegister();
	m_oLookAtValuePicker.OnGameRegister();
	m_oMoveCoeffValuePicker.OnGameRegister();
}

void oCK7EntityCpntCharacterMoveSettings::OnGameUnregister(oCEntitySettings& owner)
{
	m_oMoveCoeffValuePicker.OnGameUnregister();
	m_oLookAtValuePicker.OnGameUnregister();
	m_oSteeringValuePicker.OnGameUnregister();
	oIEntityCpntSettings::OnGameUnregister(owner);
}

// --- character move --------------------------------------------------------------------------

void oCK7EntityCpntCharacterMove::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCK7EntityCpntCharacterMove)

oCK7EntityCpntCharacterMove::oCK7EntityCpntCharacterMove()
{
	m_oMotion.m_bAntiWiggle = true;
	m_oMotion.m_bTurnRatePerSecond = true;
	// A zero reference or base scale plays nothing rather than at infinity.
	m_fZeroDivisorPlayRate = 0.f;
}

void oCK7EntityCpntCharacterMove::Link()
{
	// Calls oIEntityCpnt directly and not oCEntityCpntCharacterMove, whose inputs are linked below
	// by _LinkInputs from this class's settings.
	oIEntityCpnt::Link();
	oCK7EntityCpntCharacterMoveSettings const& s = K7Settings();
	m_oMotion.m_fStaticToMoveSteering = s.m_fStaticToMoveSteering;
	m_oMotion.m_fMoveToStaticSteering = s.m_fMoveToStaticSteering;
	m_oMotion.m_bStrafe = s.m_bStrafe;
	m_oMotion.m_bOrientWithSpeed = s.m_bOrientWithSpeed;
	// Keeps the scale away from zero: a maximum speed of 0 gives 1, a maximum of 6 gives 6. It
	// takes the configured speed, so a change of coefficient does not move it.
	m_oMotion.m_fAntiWiggleSteeringScale = s.m_fMaxMoveSpeed < 1e-7f ? 1.f : s.m_fMaxMoveSpeed;
	_LinkInputs(s.m_oSteeringValuePicker, s.m_oLookAtValuePicker, nullptr, s.m_oGraphicObject, s.m_oLinkToIdleState, s.m_oLinkToMoveState,
		s.m_oTurnSettings);
	m_oMoveCoeffListener.Init(GrabEntity(), s.m_oMoveCoeffValuePicker);
	// No callback is attached yet, so this call gives the motion its speeds before the first
	// activation.
	_UpdateWithMoveCoeff(m_oMoveCoeffListener.GetValue());
}

void oCK7EntityCpntCharacterMove::Unlink()
{
	// The listener was set up last in Link, so it goes first.
	m_oMoveCoeffListener.Destroy();
	oCEntityCpntCharacterMove::Unlink();
}

oTEntityValueSignal* oCK7EntityCpntCharacterMove::GrabValueSignal(int id)
{
	switch (id)
	{
	case c_iMinSpeedSignalId: return &m_oMinSpeedSignal;
	case c_iMaxSpeedSignalId: return &m_oMaxSpeedSignal;
	case c_iTurnRateSignalId: return &m_oTurnSignal;
	case c_iStrafeSignalId: return &m_oStrafeSignal;
	case c_iAnimSpeedSignalId: return &m_oPlayRateSignal;
	case c_iSpeedRatioSignalId: return &m_oSpeedRatioSignal;
	case c_iStaticSignalId: return &m_oStaticSignal;
	default: return oIEntityCpnt::GrabValueSignal(id);
	}
}

void oCK7EntityCpntCharacterMove::_InitializeValueSignals()
{
	// These are the configured speeds, without coefficient or time scale. On activation
	// _UpdateWithMoveCoeff follows and replaces them.
	m_oMinSpeedSignal.Call(oCEntityValueUnion(K7Settings().m_fMinMoveSpeed));
	m_oMaxSpeedSignal.Call(oCEntityValueUnion(K7Settings().m_fMaxMoveSpeed));
	m_oStrafeSignal.Call(oCEntityValueUnion(0.f));
	m_oTurnSignal.Call(oCEntityValueUnion(0.f));
}

void oCK7EntityCpntCharacterMove::_UpdateWithMoveCoeff(oCEntityValueUnion const& value)
{
	oCK7EntityCpntCharacterMoveSettings const& s = K7Settings();
	float c = value.GetFloat();
	if (!std::isfinite(c))
		c = 1.f; // a coefficient that is not a number scales nothing
	m_fMoveCoeff = c;
	// Everything is computed afresh from the settings, so coefficients do not pile up: with a
	// maximum of 6, receiving 0.5 twice gives 3 both times. Acceleration shrinks alike, so an
	// acceleration of 10 becomes 5 and the time from rest to full speed stays 0.6.
	m_oMotion.m_fMinSpeed = s.m_fMinMoveSpeed * c;
	m_oMotion.m_fMaxSpeed = s.m_fMaxMoveSpeed * c;
	m_oMotion.m_fAcceleration = s.m_fMoveAcceleration * c;
	// With a turning speed of 360 and a coefficient of 0.5, the flag keeps 360; otherwise the
	// character turns at 180.
	m_oMotion.m_fTurningSpeed = s.m_bDoNotApplyMoveCoeffToTurningSpeed ? s.m_fMoveTurningSpeed : s.m_fMoveTurningSpeed * c;
	// Scaled like the move speeds, so a speed keeps its proportion to the animation speeds: 3
	// against 1.5 is the same as 6 against 3.
	m_oMotion.m_fSlowAnimSpeed = s.m_fSlowMoveAnimSpeed * c;
	m_oMotion.m_fFastAnimSpeed = s.m_fFastMoveAnimSpeed * c;
	// The motion is up to date at this point; only the signals need the entity, for its time
	// scale.
	if (!GetEntity())
		return;
	// What others read as this character's speeds runs on the entity's
	// clock; its own motion is already scaled by that clock.
	float const scale = std::max(1.f, GetEntity()->GetTimeScale());
	// A time scale below 1 counts as 1. With a maximum of 3, a scale of 2 sends 6, while a scale
	// of 0.5 still sends 3.
	m_oMinSpeedSignal.Call(oCEntityValueUnion(m_oMotion.m_fMinSpeed * scale));
	m_oMaxSpeedSignal.Call(oCEntityValueUnion(m_oMotion.m_fMaxSpeed * scale));
}

void oCK7EntityCpntCharacterMove::InternActivate()
{
	oCEntityCpntCharacterMove::InternActivate();
	// Has to precede _UpdateWithMoveCoeff: in the other order the unscaled speeds would overwrite
	// the scaled ones in the signals.
	_InitializeValueSignals();
	m_oMoveCoeffListener.SetChangeCallback(oCEntityCpntValueListener::oTChangeCall(this, &oCK7EntityCpntCharacterMove::_UpdateWithMoveCoeff));
	// The coefficient may have changed while no callback was attached, so the current value is
	// applied by hand.
	_UpdateWithMoveCoeff(m_oMoveCoeffListener.GetValue());
}

void oCK7EntityCpntCharacterMove::InternDeactivate()
{
	// An empty callback detaches this component, so a later change no longer reaches it while
	// inactive. The listener itself stays until Unlink.
	m_oMoveCoeffListener.SetChangeCallback(oCEntityCpntValueListener::oTChangeCall());
	oCEntityCpntCharacterMove::InternDeactivate();
}

void oCK7EntityCpntCharacterMove::EndOfStarting()
{
	oCEntityCpntCharacterMove::EndOfStarting();
	_InitializeValueSignals();
}

// --- pad steering ----------------------------------------------------------------------------

void oCK7EntityCpntPadSteeringSettings::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Tarn Pad Steering");
	meta.SetVersion(oCVersion(1, c_uMinor));
	oCMetaClassCategory::Set(meta, oEntityCpntSettingsMetaClassCategory::Move());
}
oREGISTER_CLASS(oCK7EntityCpntPadSteeringSettings)

oCK7EntityCpntPadSteeringSettings::oCK7EntityCpntPadSteeringSettings()
{
	// Defaults of a slow speed of 2, a fast speed of 5 and a stick at rest.
	m_oSlowSpeedValuePicker.SetOwnerAndDefaultValue(*this, 2.f);
	m_oStickValuePicker.SetOwnerAndDefaultValue(*this, oCVec3(0.f, 0.f, 0.f));
	m_oFastSpeedValuePicker.SetOwnerAndDefaultValue(*this, 5.f);
}

oIMetaClass const* oCK7EntityCpntPadSteeringSettings::GetCpntMetaClass() const { return oCTRegisterClass<oCK7EntityCpntPadSteering>::MetaClass(); }

bool oCK7EntityCpntPadSteeringSettings::Serialize(oISerializer& s)
{
	// The same five fields are read whatever minor version was stored, unlike the character move
	// settings.
	return oIEntityCpntSettings::Serialize(s) && s.Serialize(m_oSlowSpeedValuePicker, nullptr) && s.Serialize(m_oStickValuePicker, nullptr) &&
		   s.Serialize(m_oFastSpeedValuePicker, nullptr) && s.Serialize(m_fMinStickLength, nullptr) && s.Serialize(m_fMaxStickLength, nullptr);
}

void oCK7EntityCpntPadSteeringSettings::OnGameRegister(oCEntitySettings& owner)
{
	oIEntityCpntSettings::OnGameRegister(owner);
	m_oSlowSpeedValuePicker.OnGameRegister();
	m_oStickValuePicker.OnGameRegister();
	m_oFastSpeedValuePicker.OnGameRegister();
}

void oCK7EntityCpntPadSteeringSettings::OnGameUnregister(oCEntitySettings& owner)
{
	m_oFastSpeedValuePicker.OnGameUnregister();
	m_oStickValuePicker.OnGameUnregister();
	m_oSlowSpeedValuePicker.OnGameUnregister();
	oIEntityCpntSettings::OnGameUnregister(owner);
}

void oCK7EntityCpntPadSteering::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCK7EntityCpntPadSteering)

void oCK7EntityCpntPadSteering::Link()
{
	oIEntityCpnt::Link();
	oCK7EntityCpntPadSteeringSettings const& s = GetSettingsAs<oCK7EntityCpntPadSteeringSettings>();
	// The stick comes first here but second in Serialize. Swapping the slow and fast pickers, or
	// the two lengths, would still compile.
	_LinkInputs(s.m_oStickValuePicker, s.m_oSlowSpeedValuePicker, s.m_oFastSpeedValuePicker, s.m_fMinStickLength, s.m_fMaxStickLength);
}

oTEntityValueSignal* oCK7EntityCpntPadSteering::GrabValueSignal(int id)
{
	// Ids other than the steering signal's are left to the base.
	return id == c_iSteeringSignalId ? &m_oSteeringSignal : oIEntityCpnt::GrabValueSignal(id);
}
