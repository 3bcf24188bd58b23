/*
 * Switches groups of sibling components on and off when a state or state machine is itself
 * activated or deactivated. The settings store pickers, Link resolves them into sibling pointers
 * with the unresolved ones left out, and the activation hooks walk those lists. A state acts once
 * per activation or deactivation and then watches nothing. A state machine instead subscribes to
 * its members' activating signals while it is active, so a member started by anyone makes it stop
 * the others. Unlink has to drop those subscriptions while the member list still exists.
 */
#include "GameEntity/Logic/oEntityCpntStates.h"

#include "GameEntity/oEntity.h"
#include "GameEntity/oEntityDefinitions.h"
#include "Reflection/oMetaClass.h"

namespace
{
	// The minor number describes the stored layout: a settings class whose Serialize changes
	// layout needs a new one, or old data cannot be told from new when loading.
	void oRegisterLogicSettings(oCMetaClass& meta, char const* label, unsigned minor, char const* icon, oCTStr<char> const& help)
	{
		meta.SetLabel(label);
		meta.SetVersion(oCVersion(1, minor));
		meta.SetIcon(icon);
		meta.SetHelp(help);
		oCMetaClassCategory::Set(meta, oEntityCpntSettingsMetaClassCategory::Scripting());
	}
} // namespace

// --- state -----------------------------------------------------------------------------------

void oCEntityCpntStateSettings::StaticConstructor(oCMetaClass& meta)
{
	oRegisterLogicSettings(meta, "State", c_uMinor, "Editor/Icon/state16.png",
		oCTStrLiteral<char>("Allow to activate/deactivate a list of cpnts when activated/deactivated."));
}
oREGISTER_CLASS(oCEntityCpntStateSettings)

oIMetaClass const* oCEntityCpntStateSettings::GetCpntMetaClass() const { return oCTRegisterClass<oCEntityCpntState>::MetaClass(); }

bool oCEntityCpntStateSettings::Serialize(oISerializer& s)
{
	if (!oIEntityCpntSettings::Serialize(s))
		return false;
	// Only data of minor 0 holds this flag, between the base and the lists. The saving test comes
	// first because the loaded class info has a meaning only while loading. Saving writes no such
	// field, as the current minor is 1.
	if (!s.IsSaving() && s.GetLoadedClassInfo(c_uClassId).GetMinorVersion() == 0)
	{
		bool autoDeactivate = false;
		if (!s.Serialize(autoDeactivate, "m_bAutoDeactivate"))
			return false;
		SetAutoDeactivate(autoDeactivate);
	}
	// The order must follow EList, since the loop uses one index for both: index 2 is
	// ActivateDuringStart and reads m_vActivateDuringStart. Swapping two names would load lists
	// into the wrong role without any error.
	static char const* const s_aszNames[ListCount] = {"m_vActivateOnActivation", "m_vDeactivateOnActivation", "m_vActivateDuringStart",
		"m_vActivateAfterStart", "m_vActivateOnDeactivation", "m_vDeactivateOnDeactivation"};
	for (unsigned list = 0; list < ListCount; ++list)
		if (!oSTSerialize<oCTVector<oCEntityCpntPicker>>::Serialize(s, m_avLists[list], s_aszNames[list]))
			return false;
	return true;
}

void oCEntityCpntStateSettings::OnGameRegister(oCEntitySettings& owner)
{
	oIEntityCpntSettings::OnGameRegister(owner);
	for (oCTVector<oCEntityCpntPicker>& list : m_avLists)
		oRegisterCpntPickers(*this, list);
}

void oCEntityCpntStateSettings::OnGameUnregister(oCEntitySettings& owner)
{
	// Undoes OnGameRegister in reverse order: the pickers first, the base last.
	for (oCTVector<oCEntityCpntPicker>& list : m_avLists)
		oUnregisterCpntPickers(list);
	oIEntityCpntSettings::OnGameUnregister(owner);
}

void oCEntityCpntStateSettings::AddTo(EList list, oCTStr<char> const& name)
{
	oCEntityCpntPicker& picker = m_avLists[list].Add();
	picker.SetOwner(*this);
	picker.SetCpntName(name);
}

void oCEntityCpntState::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCEntityCpntState)

void oCEntityCpntState::Link()
{
	oIEntityCpnt::Link();
	oCEntityCpntStateSettings const& settings = GetSettingsAs<oCEntityCpntStateSettings>();
	// False as the last argument leaves out pickers that name nothing, so _Switch can pass each
	// pointer on without a null check. Indices here may therefore differ from those in the
	// settings.
	for (unsigned list = 0; list < oCEntityCpntStateSettings::ListCount; ++list)
		oResolveCpntPickers(GrabEntity(), settings.m_avLists[list], m_aapLists[list], false);
}

void oCEntityCpntState::Unlink()
{
	for (oCTVector<oIEntityCpnt*>& list : m_aapLists)
		list.Clear();
	oIEntityCpnt::Unlink();
}

void oCEntityCpntState::_Switch(oCEntityCpntStateSettings::EList list, bool on) const
{
	for (oIEntityCpnt* cpnt : m_aapLists[list])
		SafeSetActivate(cpnt, on);
}

void oCEntityCpntState::InternActivate()
{
	// Off comes before on, so a component named in both lists is stopped and then started again,
	// and ends up active. In the opposite order it would end up inactive.
	_Switch(oCEntityCpntStateSettings::DeactivateOnActivation, false);
	_Switch(oCEntityCpntStateSettings::ActivateOnActivation, true);
	// Picks one of the two lists, never both: an activation made while the entity starts uses
	// ActivateDuringStart, a later one ActivateAfterStart.
	bool const starting = GrabEntity().IsStarting();
	_Switch(starting ? oCEntityCpntStateSettings::ActivateDuringStart : oCEntityCpntStateSettings::ActivateAfterStart, true);
}

void oCEntityCpntState::InternDeactivate()
{
	// The off list is applied even while the entity stops; only the on list is held back then, so
	// that a stopping entity gets no new activations from here.
	_Switch(oCEntityCpntStateSettings::DeactivateOnDeactivation, false);
	if (!GrabEntity().IsStopping())
		_Switch(oCEntityCpntStateSettings::ActivateOnDeactivation, true);
}

// --- state machine ---------------------------------------------------------------------------

void oCEntityCpntStateMachineSettings::StaticConstructor(oCMetaClass& meta)
{
	oCTString<char> help("While activated, ensure only one cpnt of a list is activated at once.");
	help += "\t\t\t\t\t\t\n";
	help += "When activated, activates the first cpnt of the list by default.";
	oRegisterLogicSettings(meta, "State Machine", 0, "Editor/Icon/checkbox-tree.png", help);
}
oREGISTER_CLASS(oCEntityCpntStateMachineSettings)

oIMetaClass const* oCEntityCpntStateMachineSettings::GetCpntMetaClass() const
{
	return oCTRegisterClass<oCEntityCpntStateMachine>::MetaClass();
}

bool oCEntityCpntStateMachineSettings::Serialize(oISerializer& s)
{
	return oIEntityCpntSettings::Serialize(s) && oSTSerialize<oCTVector<oCEntityCpntPicker>>::Serialize(s, m_avMembers, "m_vMembers");
}

void oCEntityCpntStateMachineSettings::OnGameRegister(oCEntitySettings& owner)
{
	oIEntityCpntSettings::OnGameRegister(owner);
	oRegisterCpntPickers(*this, m_avMembers);
}

void oCEntityCpntStateMachineSettings::OnGameUnregister(oCEntitySettings& owner)
{
	oUnregisterCpntPickers(m_avMembers);
	oIEntityCpntSettings::OnGameUnregister(owner);
}

void oCEntityCpntStateMachineSettings::AddMember(oCTStr<char> const& name)
{
	oCEntityCpntPicker& picker = m_avMembers.Add();
	picker.SetOwner(*this);
	picker.SetCpntName(name);
}

void oCEntityCpntStateMachine::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCEntityCpntStateMachine)

void oCEntityCpntStateMachine::Link()
{
	oIEntityCpnt::Link();
	oResolveCpntPickers(GrabEntity(), GetSettingsAs<oCEntityCpntStateMachineSettings>().m_avMembers, m_apMembers, false);
}

void oCEntityCpntStateMachine::Unlink()
{
	// Must run before the clear: _Listen walks m_apMembers to remove the callbacks, and with an
	// empty list they would stay on the members.
	_Listen(false);
	m_apMembers.Clear();
	oIEntityCpnt::Unlink();
}

void oCEntityCpntStateMachine::_Listen(bool on)
{
	// Makes repeated calls harmless to the subscriptions: Unlink after a normal deactivation finds
	// the flag already false and removes nothing twice.
	if (on == m_bListening)
		return;
	m_bListening = on;
	for (oIEntityCpnt* member : m_apMembers)
		if (on)
			member->m_oActivatingSignal.Add(this, &oCEntityCpntStateMachine::_OnMemberActivating);
		else
			member->m_oActivatingSignal.Remove(this, &oCEntityCpntStateMachine::_OnMemberActivating);
}

void oCEntityCpntStateMachine::InternActivate()
{
	// Without members there is no first one to start; the machine is then active but listens to
	// nothing.
	if (m_apMembers.IsEmpty())
		return;
	// Listening starts before the first member does, so that member's own signal clears the rest.
	// With members A, B, C and C already running, activating A deactivates B and C.
	_Listen(true);
	SafeActivate(m_apMembers[0]);
}

// Only the callbacks go. From here on several members can be active together, until the machine is
// activated again.
void oCEntityCpntStateMachine::InternDeactivate() { _Listen(false); }

void oCEntityCpntStateMachine::_OnMemberActivating(oIEntityCpnt& member)
{
	// Compares pointers, not positions, so a member listed twice does not deactivate itself.
	for (oIEntityCpnt* other : m_apMembers)
		if (other != &member)
			SafeDeactivate(other);
}
