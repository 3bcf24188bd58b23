/*
 * Turns the answer of a probe into one of two signals. Registration, its second pass and
 * unregistration are handed on to the probe and to both signals, and Sc_TriggerIn then asks the
 * probe and fires the signal that fits. The object keeps no answer between calls.
 */
#include "Game/Logic/oConditionGo.h"

#include "Engine/Objects/oGoCategory.h"
#include "Engine/Scene/oGameScene.h"
#include "Game/Objects/oGameLibDefinitions.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oRegisterMember.h"
#include "Serialization/oSerializer.h"

void oCConditionGo::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Condition");
	meta.SetVersion(oCVersion(1, c_uMinor));
	oSGameObjectClass::SetMetaClassCategory(meta, oGameObjectMetaClassCategory::Code());
	oSGoClassIcon::Set(meta, "Editor/Icon/icon_question_32.png");
	oREGISTER_METHOD(meta, oCConditionGo, Sc_TriggerIn, 8243);
}
oREGISTER_CLASS(oCConditionGo)

bool oCConditionGo::Serialize(oISerializer& s)
{
	if (!oIImmaterialGo::Serialize(s) || !m_oCallTrue.Serialize(s, nullptr))
		return false;
	// The loaded version is asked for only when not saving. A file of minor 0 goes straight from
	// the true signal to the probe, so nothing may be read for the false signal there.
	if ((s.IsSaving() || s.GetLoadedClassInfo(c_uClassId).GetMinorVersion() >= 1) && !m_oCallFalse.Serialize(s, nullptr))
		return false;
	return s.Serialize(static_cast<oISerializable&>(m_oProbe), nullptr);
}

void oCConditionGo::OnGameRegister()
{
	oIImmaterialGo::OnGameRegister();
	m_oProbe.OnGameRegister();
	m_oCallTrue.OnGameRegister(*GetScene());
	m_oCallFalse.OnGameRegister(*GetScene());
}

void oCConditionGo::OnPostGameRegister()
{
	oIImmaterialGo::OnPostGameRegister();
	m_oProbe.OnPostGameRegister();
	m_oCallTrue.OnPostGameRegister();
	m_oCallFalse.OnPostGameRegister();
}

void oCConditionGo::OnGameUnregister()
{
	oIImmaterialGo::OnGameUnregister();
	m_oCallTrue.OnGameUnregister();
	m_oCallFalse.OnGameUnregister();
	m_oProbe.OnGameUnregister();
}

void oCConditionGo::GameCheck(oSGameCheck::EType type, oCGameReport& report) const
{
	oIImmaterialGo::GameCheck(type, report);
	m_oCallTrue.GameCheck(type, report, this);
	m_oCallFalse.GameCheck(type, report, this);
	m_oProbe.GameCheck(type, report, this);
}

void oCConditionGo::Sc_TriggerIn()
{
	bool answer = false;
	// The return value says whether there is an answer at all. Without this exit a failed probe
	// would fire the false signal, because answer starts as false.
	if (!m_oProbe.Call(answer))
		return;
	(answer ? m_oCallTrue : m_oCallFalse).Call(oCGameCallSignalInfo(*this));
}
