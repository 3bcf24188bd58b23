#pragma once
// How the components of one entity find each other: by name.
//
// A component picker, embedded in component settings, names a sibling; it
// resolves against the live entity when the components link. A value picker
// names a sibling and one of its value signals, with a default value; the
// running component holds a value listener that follows that signal.
//
//     // settings constructor
//     m_oTarget.SetOwner(*this);
//     m_oSpeed.SetOwnerAndDefaultValue(*this, 1.f);
//     // component Link()
//     m_pTarget = GetSettings().m_oTarget.GetCpnt(GrabEntity());
//     m_oSpeed.Init(GrabEntity(), GetSettings().m_oSpeed);
//     m_oSpeed.SetChangeCallback(oCTCall1<oCEntityValueUnion const&>(this, &oCMyCpnt::OnSpeed));
//     // component Unlink()
//     m_oSpeed.Destroy();
//
// A picker that does not resolve gives null; a listener that found no
// signal keeps the default for its whole life. Main thread only.

#include "Basis/oGameAtom.h"
#include "GameEntity/oEntityValueUnion.h"
#include "Kernel/Hashes/oHashId.h"

class oCEntity;
class oCEntitySettings;
class oCGameReport;
class oIEntityCpnt;
class oIEntityCpntSettings;
class oIMetaClass;

class oCEntityCpntPicker : public oISerializable
{
	oREFLECTED_VIRTUAL_CLASS(oCEntityCpntPicker, oISerializable, 228062177)
public:
	oCEntityCpntPicker() = default;
	explicit oCEntityCpntPicker(oIEntityCpntSettings& owner) : m_pOwner(&owner) {}
	oCEntityCpntPicker(oCEntityCpntPicker const&) = delete;
	oCEntityCpntPicker& operator=(oCEntityCpntPicker const&) = delete;

	// The selected name, then the manual name.
	bool Serialize(oISerializer& s) override;
	// The base short name, then " (<filter label>)" when filtered.
	void BuildShortName(oCTString<char>& out) const override;

	void SetOwner(oIEntityCpntSettings& owner) { m_pOwner = &owner; }
	oIEntityCpntSettings* GetOwner() const { return m_pOwner; }
	// The class must be oIEntityCpntSettings or derived.
	void SetMetaClassFilter(oIMetaClass const& filter, bool emptyIsFirstFound);
	void SetEmptyIsFirstFound(bool on) { m_bEmptyIsFirstFound = on; }
	bool IsEmptyFirstFound() const { return m_bEmptyIsFirstFound; }
	oIMetaClass const* GetMetaClassFilter() const { return m_pClassFilter; }

	// The editor's choice: "(First found)" and "(None)" clear the selection;
	// any text but "(Manual Name)" also becomes the manual name, so choosing
	// "(Manual Name)" brings back the last one typed.
	void SetCpntName(oCTStr<char> const& text);
	// The manual name when "(Manual Name)" is selected and one is set, else
	// the selected name.
	oCHashId const& GetHashId() const;
	oCHashId const& GetSelectedName() const { return m_oSelected; }
	oCHashId const& GetManualName() const { return m_oManual; }

	// The first component of the effective name, or, when the name is empty
	// and empty-is-first-found is set, the first whose settings are of the
	// class filter's kind (the first of all without a filter); null otherwise.
	oIEntityCpnt* GetCpnt(oCEntity const& entity) const;
	oIEntityCpnt* GetCpnt(oCEntity const& entity, oIMetaClass const& cpntClass) const;
	// The same rule on a template: own entries before inherited ones.
	oIEntityCpntSettings const* GetCpntSettings(oCEntitySettings const& settings) const;
	oIEntityCpntSettings const* GetCpntSettings(oCEntitySettings const& settings, oIMetaClass const& settingsClass) const;

	void OnGameRegister() {}
	void OnGameUnregister() {}
	// Pre-start only: the picker's name must be found in the template.
	void GameCheck(oSGameCheck::EType type, oCGameReport& report, oCEntitySettings const& settings) const;

private:
	oIEntityCpntSettings* m_pOwner = nullptr; // not owned
	oIMetaClass const* m_pClassFilter = nullptr;
	bool m_bEmptyIsFirstFound = false;
	oCHashId m_oSelected;
	oCHashId m_oManual;
};

// Lists of pickers as settings hold them: each gets the owner and is
// registered; resolving appends one component per picker, in order, either
// only those found or a null for each picker that finds none.
void oRegisterCpntPickers(oIEntityCpntSettings& owner, oCTVector<oCEntityCpntPicker>& pickers);
void oUnregisterCpntPickers(oCTVector<oCEntityCpntPicker>& pickers);
void oResolveCpntPickers(oCEntity const& entity, oCTVector<oCEntityCpntPicker> const& pickers, oCTVector<oIEntityCpnt*>& out, bool keepNulls);

class oCEntityCpntValuePicker : public oISerializable
{
	oREFLECTED_VIRTUAL_CLASS(oCEntityCpntValuePicker, oISerializable, 228062178)
public:
	oCEntityCpntValuePicker() = default;
	oCEntityCpntValuePicker(oCEntityCpntValuePicker const&) = delete;
	oCEntityCpntValuePicker& operator=(oCEntityCpntValuePicker const&) = delete;

	// The component name, the value-signal id, then (minor 1 on) the default
	// value; older files keep the default the owner's constructor set.
	bool Serialize(oISerializer& s) override;
	void BuildShortName(oCTString<char>& out) const override { oISerializable::BuildShortName(out); }

	void SetOwnerAndValueType(oIEntityCpntSettings& owner, oCEntityValueUnion::EType kind);
	template <class T>
	void SetOwnerAndDefaultValue(oIEntityCpntSettings& owner, T const& value)
	{
		m_pOwner = &owner;
		m_oDefault.SetValue(value);
	}
	void SetOwnerAndDefaultValue(oIEntityCpntSettings& owner, int value, oCEnumMetaClass const& enumClass)
	{
		m_pOwner = &owner;
		m_oDefault.SetValue(value, enumClass);
	}
	// Names the publisher (editor and tests).
	void SetCpntAndSignal(oCTStr<char> const& cpntName, int signalId)
	{
		m_oCpntName.SetName(cpntName);
		m_iSignalId = signalId;
	}
	// No publisher: empty name, id -1.
	void ClearValue();

	void OnGameRegister() { m_oDefault.OnGameRegister(); }
	void OnGameUnregister() { m_oDefault.OnGameUnregister(); }

	oIEntityCpntSettings* GetOwner() const { return m_pOwner; }
	oCHashId const& GetCpntName() const { return m_oCpntName; }
	int GetSignalId() const { return m_iSignalId; }
	oCEntityValueUnion const& GetDefaultValue() const { return m_oDefault; }
	oCEntityValueUnion& GrabDefaultValue() { return m_oDefault; }

private:
	oIEntityCpntSettings* m_pOwner = nullptr; // not owned
	oCHashId m_oCpntName;
	int m_iSignalId = -1;
	oCEntityValueUnion m_oDefault;
};

// The run-time end of a value picker, held by a component. Its destructor
// disconnects, so a component that skipped Destroy leaves no call behind;
// the publisher must still outlive it (components are torn down together).
class oCEntityCpntValueListener
{
public:
	typedef oCTCall1<oCEntityValueUnion const&> oTChangeCall;

	oCEntityCpntValueListener() = default;
	oCEntityCpntValueListener(oCEntityCpntValueListener const&) = delete;
	oCEntityCpntValueListener& operator=(oCEntityCpntValueListener const&) = delete;
	~oCEntityCpntValueListener() { Destroy(); }

	// The picker's default (every slot), then the named sibling's signal of
	// the picker's id when it publishes one.
	void Init(oCEntity& entity, oCEntityCpntValuePicker const& picker);
	// Leaves the signal; the value stays.
	void Destroy();
	// Copies the value in; only a real change reaches the callback.
	void OnValueChange(oCEntityValueUnion const& value);

	void SetChangeCallback(oTChangeCall const& call) { m_oCallback = call; }
	bool IsConnected() const { return m_bConnected; }
	bool IsNotifying() const { return m_bNotifying; }
	oCEntityValueUnion const& GetValue() const { return m_oValue; }

private:
	bool m_bConnected = false;
	oTEntityValueSignal* m_pSignal = nullptr; // the publisher's
	bool m_bNotifying = false;
	oCEntityValueUnion m_oValue;
	oTChangeCall m_oCallback;
};
