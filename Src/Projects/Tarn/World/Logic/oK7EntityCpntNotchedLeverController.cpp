/*
 * Turns the component's activation state into one float that moves a step per frame, and sends it
 * through a value signal when it changes. Link hooks PreUpdate and binds two listeners to the
 * duration pickers held by the settings, PreUpdate integrates the travel from whichever listener
 * applies, and Unlink undoes both steps.
 */
#include "Tarn/World/Logic/oK7EntityCpntNotchedLeverController.h"

#include "GameEntity/oEntity.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oRegisterClass.h"
#include "Serialization/oSerializer.h"

void oCK7EntityCpntNotchedLeverControllerSettings::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel(oCTStrLiteral<char>("Tarn Notched Lever Controller"));
}
oREGISTER_CLASS(oCK7EntityCpntNotchedLeverControllerSettings)

oCK7EntityCpntNotchedLeverControllerSettings::oCK7EntityCpntNotchedLeverControllerSettings()
{
	m_oRiseTimeValuePicker.SetOwnerAndDefaultValue(*this, 1.f);
	m_oFallTimeValuePicker.SetOwnerAndDefaultValue(*this, 1.f);
}

oIMetaClass const* oCK7EntityCpntNotchedLeverControllerSettings::GetCpntMetaClass() const
{
	return oCTRegisterClass<oCK7EntityCpntNotchedLeverController>::MetaClass();
}

bool oCK7EntityCpntNotchedLeverControllerSettings::Serialize(oISerializer& s)
{
	return oIEntityCpntSettings::Serialize(s) && s.Serialize(m_oRiseTimeValuePicker, nullptr) && s.Serialize(m_oFallTimeValuePicker, nullptr);
}

void oCK7EntityCpntNotchedLeverControllerSettings::OnGameRegister(oCEntitySettings& owner)
{
	oIEntityCpntSettings::OnGameRegister(owner);
	m_oRiseTimeValuePicker.OnGameRegister();
	m_oFallTimeValuePicker.OnGameRegister();
}

void oCK7EntityCpntNotchedLeverControllerSettings::OnGameUnregister(oCEntitySettings& owner)
{
	m_oFallTimeValuePicker.OnGameUnregister();
	m_oRiseTimeValuePicker.OnGameUnregister();
	oIEntityCpntSettings::OnGameUnregister(owner);
}

void oCK7EntityCpntNotchedLeverController::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCK7EntityCpntNotchedLeverController)

void oCK7EntityCpntNotchedLeverController::Link()
{
	oIEntityCpnt::Link();
	ConnectToPreUpdate(1000);
	m_bConnected = true;
	m_oRiseTimeListener.Init(GrabEntity(), Settings().m_oRiseTimeValuePicker);
	m_oFallTimeListener.Init(GrabEntity(), Settings().m_oFallTimeValuePicker);
}

void oCK7EntityCpntNotchedLeverController::Unlink()
{
	// The flag makes a second Unlink, or one with no Link before it, skip the disconnection.
	if (m_bConnected)
		DisconnectToPreUpdate(1000);
	m_bConnected = false;
	m_oRiseTimeListener.Destroy();
	m_oFallTimeListener.Destroy();
	oIEntityCpnt::Unlink();
}

oTEntityValueSignal* oCK7EntityCpntNotchedLeverController::GrabValueSignal(int id)
{
	return id == c_iTravelSignalId ? &m_oTravelSignal : oIEntityCpnt::GrabValueSignal(id);
}

void oCK7EntityCpntNotchedLeverController::PreUpdate(oSTime const& time)
{
	// A frame of no time (or a time going back) moves nothing: with a
	// duration of 0 it would divide 0 by 0.
	if (!(time.m_fDelta > 0.f))
		return;
	bool const rising = IsActivated();
	// Read afresh each frame, so a duration that changes halfway alters the speed of the remaining
	// travel, not the part already covered.
	float const duration = (rising ? m_oRiseTimeListener : m_oFallTimeListener).GetValue().GetFloat();
	float travel;
	// Written as a negation so that a NaN duration also takes the jump. Otherwise a rise time of 2
	// and a frame of 0.5 add 0.25: from 0.9 that gives 1.15, which the clamp below cuts to 1.
	if (!(duration > 0.f))
		travel = rising ? 1.f : 0.f;
	else
		travel = m_fTravel + (rising ? time.m_fDelta / duration : -time.m_fDelta / duration);
	if (!(travel > 0.f))
		travel = 0.f;
	else if (travel > 1.f)
		travel = 1.f;
	if (travel == m_fTravel)
		return;
	// Stored before the signal goes out, so a listener that calls GetTravel reads the value it is
	// being sent.
	m_fTravel = travel;
	m_oTravelSignal.Call(oCEntityValueUnion(travel));
}
