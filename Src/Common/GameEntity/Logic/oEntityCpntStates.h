#pragma once
// States and state machines: switchboards built from sibling components.
//
// A state (oCEntityCpntState), when activated, deactivates its
// deactivate-on-activation list, then activates its activate-on-activation
// list and either its during-start list (activated by its entity's start) or
// its after-start list (any other time). When deactivated it deactivates its
// deactivate-on-deactivation list and, unless the whole entity is stopping,
// activates its activate-on-deactivation list.
//
// A state machine (oCEntityCpntStateMachine), while active, keeps at most
// one of its members active: activating it activates the first member, and
// any member that starts its activation deactivates the others first (from
// the member's activating signal). Deactivating the machine leaves the
// active member as it is.
//
// Both act only inside activation calls, through SafeActivate and
// SafeDeactivate, in list order; pickers naming nothing are dropped. A list
// naming the component itself, or machines naming each other, end: requests
// to a component already active are ignored. Main thread only.

#include "GameEntity/oEntityCpnt.h"

class oCEntityCpntStateSettings : public oIEntityCpntSettings
{
	oREFLECTED_VIRTUAL_CLASS(oCEntityCpntStateSettings, oIEntityCpntSettings, 260095302)
public:
	static constexpr unsigned c_uMinor = 1;
	enum EList : unsigned
	{
		ActivateOnActivation = 0,
		DeactivateOnActivation = 1,
		ActivateDuringStart = 2,
		ActivateAfterStart = 3,
		ActivateOnDeactivation = 4,
		DeactivateOnDeactivation = 5,
		ListCount = 6,
	};

	oCEntityCpntStateSettings() = default;
	oIMetaClass const* GetCpntMetaClass() const override;
	// The base; minor 0: a bool that is the auto-deactivate flag; the six
	// lists in EList order.
	bool Serialize(oISerializer& s) override;
	void OnGameRegister(oCEntitySettings& owner) override;
	void OnGameUnregister(oCEntitySettings& owner) override;
	int GetDisplayPriority() const override { return 990; }

	// Appends a picker naming the component (tests and tools).
	void AddTo(EList list, oCTStr<char> const& name);

	oCTVector<oCEntityCpntPicker> m_avLists[ListCount];
};

class oCEntityCpntState : public oIEntityCpnt
{
	oREFLECTED_VIRTUAL_CLASS(oCEntityCpntState, oIEntityCpnt, 260095307)
public:
	oCEntityCpntState() = default;
	void Link() override;
	void Unlink() override;
	oCTVector<oIEntityCpnt*> const& GetList(oCEntityCpntStateSettings::EList list) const { return m_aapLists[list]; }

protected:
	void InternActivate() override;
	void InternDeactivate() override;

private:
	void _Switch(oCEntityCpntStateSettings::EList list, bool on) const;

	oCTVector<oIEntityCpnt*> m_aapLists[oCEntityCpntStateSettings::ListCount]; // siblings
};

class oCEntityCpntStateMachineSettings : public oIEntityCpntSettings
{
	oREFLECTED_VIRTUAL_CLASS(oCEntityCpntStateMachineSettings, oIEntityCpntSettings, 277897762)
public:
	oCEntityCpntStateMachineSettings() = default;
	oIMetaClass const* GetCpntMetaClass() const override;
	// The base, then the members.
	bool Serialize(oISerializer& s) override;
	void OnGameRegister(oCEntitySettings& owner) override;
	void OnGameUnregister(oCEntitySettings& owner) override;
	int GetDisplayPriority() const override { return 990; }
	void AddMember(oCTStr<char> const& name);

	oCTVector<oCEntityCpntPicker> m_avMembers;
};

class oCEntityCpntStateMachine : public oIEntityCpnt
{
	oREFLECTED_VIRTUAL_CLASS(oCEntityCpntStateMachine, oIEntityCpnt, 277897763)
public:
	oCEntityCpntStateMachine() = default;
	void Link() override;
	void Unlink() override;
	oCTVector<oIEntityCpnt*> const& GetMembers() const { return m_apMembers; }

protected:
	void InternActivate() override;
	void InternDeactivate() override;

private:
	void _Listen(bool on);
	void _OnMemberActivating(oIEntityCpnt& member);

	oCTVector<oIEntityCpnt*> m_apMembers; // siblings
	bool m_bListening = false;
};
