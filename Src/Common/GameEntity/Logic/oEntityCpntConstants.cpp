/*
 * Provides a component that publishes one settable value through a typed signal, and settings that
 * call a game signal on behalf of their game object. The constant's value and its signal are the
 * same object, so setting the value also notifies the listeners. The game signal follows the
 * settings through registration, post-registration and unregistration, the last two only if the
 * first took place.
 */
#include "GameEntity/Logic/oEntityCpntConstants.h"

#include "Engine/Objects/oGameObject.h"
#include "GameEntity/oEntity.h"
#include "GameEntity/oEntityDefinitions.h"
#include "Reflection/oMetaClass.h"

// --- constant value ---------------------------------------------------------------------------

void oCEntityCpntConstantValueSettings::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Constant Value");
	meta.SetIcon("Editor/Icon/gear.png");
	oCMetaClassCategory::Set(meta, oEntityCpntSettingsMetaClassCategory::Value());
}
oREGISTER_CLASS(oCEntityCpntConstantValueSettings)

oCEntityCpntConstantValueSettings::oCEntityCpntConstantValueSettings() : m_oValue(0.f) { SetActivateOnStart(true); }

oIMetaClass const* oCEntityCpntConstantValueSettings::GetCpntMetaClass() const
{
	return oCTRegisterClass<oCEntityCpntConstantValue>::MetaClass();
}

bool oCEntityCpntConstantValueSettings::Serialize(oISerializer& s) { return oIEntityCpntSettings::Serialize(s) && s.Serialize(m_oValue, "m_oValue"); }

void oCEntityCpntConstantValue::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCEntityCpntConstantValue)

oTEntityValueSignal* oCEntityCpntConstantValue::GrabValueSignal(int id)
{
	// The id depends on the value type: a type numbered 2 answers only to the first id plus 2. Ids
	// of the other types fall through to the base.
	return id == c_iFirstValueSignalId + int(GetValueType()) ? &m_oValue : oIEntityCpnt::GrabValueSignal(id);
}

void oCEntityCpntConstantValue::SetValue(oCEntityValueUnion const& value)
{
	// A value of another type is dropped without an error, so listeners linked through a typed id
	// never receive a different type from here.
	if (value.GetType() == GetValueType())
		m_oValue.Call(value);
}

// --- game call --------------------------------------------------------------------------------

void oCEntityCpntGameCallSettings::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Game Call");
	meta.SetVersion(oCVersion(1, c_uMinor));
	meta.SetIcon("Editor/Icon/icon_signal_go_32.png");
	oCMetaClassCategory::Set(meta, oEntityCpntSettingsMetaClassCategory::Scripting());
}
oREGISTER_CLASS(oCEntityCpntGameCallSettings)

oCEntityCpntGameCallSettings::oCEntityCpntGameCallSettings() : m_oSignal(*this), m_oOldSignal(*this) { SetAutoDeactivate(true); }

oIMetaClass const* oCEntityCpntGameCallSettings::GetCpntMetaClass() const { return oCTRegisterClass<oCEntityCpntGameCall>::MetaClass(); }

bool oCEntityCpntGameCallSettings::Serialize(oISerializer& s)
{
	if (!oIEntityCpntSettings::Serialize(s))
		return false;
	// Minor 0 stored a picker, the signal and a second signal, in that order; later minors store
	// the signal alone.
	bool const old = !s.IsSaving() && s.GetLoadedClassInfo(c_uClassId).GetMinorVersion() == 0;
	if (old)
	{
		oCEntityCpntPicker dropped;
		if (!s.Serialize(dropped, "m_oCpnt"))
			return false;
	}
	if (!m_oSignal.Serialize(s, "m_oSignal"))
		return false;
	// Cleared on every load, before the optional read below, so loading newer data over a used
	// object leaves no earlier second signal behind.
	if (!s.IsSaving())
		m_oOldSignal.Clear();
	if (old && !m_oOldSignal.Serialize(s, "m_oSignal2"))
		return false;
	// Locked on: a stored flag never turns it off.
	SetAutoDeactivate(true);
	return true;
}

void oCEntityCpntGameCallSettings::OnGameRegister(oCEntitySettings& owner)
{
	oIEntityCpntSettings::OnGameRegister(owner);
	oCGameObject* go = owner.GetGoOwner();
	// Without a game object or a scene the signal stays unregistered, which is why the later
	// phases ask IsRegistered first.
	if (go && go->GetScene())
		m_oSignal.OnGameRegister(*go->GetScene());
}

void oCEntityCpntGameCallSettings::OnPostGameRegister(oCEntitySettings& owner)
{
	oIEntityCpntSettings::OnPostGameRegister(owner);
	if (m_oSignal.IsRegistered())
		m_oSignal.OnPostGameRegister();
}

void oCEntityCpntGameCallSettings::OnGameUnregister(oCEntitySettings& owner)
{
	// Undoes registration in reverse: the signal goes before the base.
	if (m_oSignal.IsRegistered())
		m_oSignal.OnGameUnregister();
	oIEntityCpntSettings::OnGameUnregister(owner);
}

void oCEntityCpntGameCallSettings::GameCheck(oSGameCheck::EType type, oCGameReport& report, oCEntitySettings const& owner) const
{
	oIEntityCpntSettings::GameCheck(type, report, owner);
	m_oSignal.GameCheck(type, report, owner.GetGoOwner());
}

void oCEntityCpntGameCallSettings::Fire() const
{
	// The call info needs a game object to refer to; settings without one fire nothing.
	if (oCGameObject* go = GetGoOwner())
		m_oSignal.Call(oCGameCallSignalInfo(*go));
}

void oCEntityCpntGameCall::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCEntityCpntGameCall)
