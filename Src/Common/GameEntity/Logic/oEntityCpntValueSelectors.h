#pragma once
// Value selectors: one published value chosen among candidates.
//
// The value selector (oCEntityCpntValueSelector) publishes, on 265472356
// plus its value type, the value of the first entry whose bool condition
// holds. It chooses only while active (activated on start by default): the
// activation sends the chosen value, a condition change switches the
// current entry at once, inside the notification, and sends the new value;
// a change of the current entry's value is sent, another entry's is not.
// With no entry holding nothing is sent and consumers keep their value.
//
// The platform-profile selector (oCEntityCpntPlatformProfileSelector)
// publishes on 292772178 the value of the first entry whose profiles hold
// the current platform profile, or its default value. It works from link to
// unlink, active or not: it sends once at link and again at every change of
// any value it listens to (the profile is read then, not followed). Its
// settings come in bool, int and float flavours that differ only in the
// default value's type.
//
// Stored forms: value selector (1.1) value type (a kind outside the value
// union's fails the read), entries (minor 1 on), each a condition picker
// then a value picker; platform-profile selector (1.1) default value picker
// then entries, each a value picker and (minor 1 on) its profiles.
// Main thread only.

#include "Game/Objects/oPlatformProfileSelector.h"
#include "GameEntity/oEntityCpnt.h"

class oCEntityCpntValueSelectorEntrySettings : public oISerializable
{
	oREFLECTED_VIRTUAL_CLASS(oCEntityCpntValueSelectorEntrySettings, oISerializable, 275759363)
public:
	oCEntityCpntValueSelectorEntrySettings() = default;
	// The condition picker, then the value picker.
	bool Serialize(oISerializer& s) override;

	oCEntityCpntValuePicker m_oCondition; // bool
	oCEntityCpntValuePicker m_oValue;     // of the selector's value type
};

class oCEntityCpntValueSelectorSettings : public oIEntityCpntSettings
{
	oREFLECTED_VIRTUAL_CLASS(oCEntityCpntValueSelectorSettings, oIEntityCpntSettings, 275758955)
public:
	static constexpr unsigned c_uMinor = 1;

	// Activated on start.
	oCEntityCpntValueSelectorSettings();
	oIMetaClass const* GetCpntMetaClass() const override;
	bool Serialize(oISerializer& s) override;
	void OnGameRegister(oCEntitySettings& owner) override;
	void OnGameUnregister(oCEntitySettings& owner) override;
	bool GetDefaultActivateOnStart() const override { return true; }

	oCEntityValueUnion::EType m_eValueType = oCEntityValueUnion::Float;
	oCTVector<oCEntityCpntValueSelectorEntrySettings> m_avEntries; // in priority order
};

class oCEntityCpntValueSelector : public oIEntityCpnt
{
	oREFLECTED_VIRTUAL_CLASS(oCEntityCpntValueSelector, oIEntityCpnt, 275758952)
public:
	static constexpr int c_iFirstValueSignalId = 265472356; // + the value type

	struct oSEntry
	{
		oCEntityCpntValueListener m_oValue;
		oCEntityCpntValueListener m_oCondition;
	};

	oCEntityCpntValueSelector() = default;
	void Link() override;
	void Unlink() override;
	oTEntityValueSignal* GrabValueSignal(int id) override;
	// The entry whose value is sent; null when none holds or inactive.
	oSEntry const* GetCurrentEntry() const { return m_pCurrent; }

protected:
	void InternActivate() override;
	void InternDeactivate() override;

private:
	oSEntry* _GetBestEntry();
	void _SetCurrentEntry(oSEntry* entry);
	void _OnIsCurEntryChange(oCEntityValueUnion const&) { _SetCurrentEntry(_GetBestEntry()); }
	void _OnCurValueChange(oCEntityValueUnion const& value) { m_oOutput.Call(value); }

	oCTVector<oSEntry> m_aEntries; // built in place at link
	oSEntry* m_pCurrent = nullptr;
	oTEntityValueSignal m_oOutput;
};

class oCEntityCpntPlatformProfileSelectorEntrySettings : public oISerializable
{
	oREFLECTED_VIRTUAL_CLASS(oCEntityCpntPlatformProfileSelectorEntrySettings, oISerializable, 262383459)
public:
	static constexpr unsigned c_uMinor = 1;
	oCEntityCpntPlatformProfileSelectorEntrySettings() = default;
	// The value picker, then (minor 1 on; every profile before) the profiles.
	bool Serialize(oISerializer& s) override;

	oCEntityCpntValuePicker m_oValue;
	oCPlatformProfileSelector m_oProfiles;
};

class oCEntityCpntPlatformProfileSelectorSettings : public oIEntityCpntSettings
{
	oREFLECTED_VIRTUAL_CLASS(oCEntityCpntPlatformProfileSelectorSettings, oIEntityCpntSettings, 262383460)
public:
	static constexpr unsigned c_uMinor = 1;
	static constexpr unsigned c_uNoEntry = ~0u;

	// A float selector.
	oCEntityCpntPlatformProfileSelectorSettings() : oCEntityCpntPlatformProfileSelectorSettings(oCEntityValueUnion::Float) {}
	oIMetaClass const* GetCpntMetaClass() const override;
	// The base, the default value picker, the entries.
	bool Serialize(oISerializer& s) override;
	void OnGameRegister(oCEntitySettings& owner) override;
	void OnGameUnregister(oCEntitySettings& owner) override;

	// The type of the default value.
	oCEntityValueUnion::EType GetValueType() const { return m_oDefaultValue.GetDefaultValue().GetType(); }
	// The first entry whose profiles hold the current profile; c_uNoEntry
	// (all bits set) when none does.
	unsigned GetReleventEntryIndex() const;

	oCEntityCpntValuePicker m_oDefaultValue;
	oCTVector<oCEntityCpntPlatformProfileSelectorEntrySettings> m_avEntries; // in priority order

protected:
	explicit oCEntityCpntPlatformProfileSelectorSettings(oCEntityValueUnion::EType kind);
};

class oCEntityCpntBoolPlatformProfileSelectorSettings : public oCEntityCpntPlatformProfileSelectorSettings
{
	oREFLECTED_VIRTUAL_CLASS(oCEntityCpntBoolPlatformProfileSelectorSettings, oCEntityCpntPlatformProfileSelectorSettings, 262373461)
public:
	oCEntityCpntBoolPlatformProfileSelectorSettings() : oCEntityCpntPlatformProfileSelectorSettings(oCEntityValueUnion::Bool) {}
};

class oCEntityCpntIntPlatformProfileSelectorSettings : public oCEntityCpntPlatformProfileSelectorSettings
{
	oREFLECTED_VIRTUAL_CLASS(oCEntityCpntIntPlatformProfileSelectorSettings, oCEntityCpntPlatformProfileSelectorSettings, 262373462)
public:
	oCEntityCpntIntPlatformProfileSelectorSettings() : oCEntityCpntPlatformProfileSelectorSettings(oCEntityValueUnion::Int) {}
};

class oCEntityCpntFloatPlatformProfileSelectorSettings : public oCEntityCpntPlatformProfileSelectorSettings
{
	oREFLECTED_VIRTUAL_CLASS(oCEntityCpntFloatPlatformProfileSelectorSettings, oCEntityCpntPlatformProfileSelectorSettings, 262373463)
public:
	oCEntityCpntFloatPlatformProfileSelectorSettings() : oCEntityCpntPlatformProfileSelectorSettings(oCEntityValueUnion::Float) {}
};

class oCEntityCpntPlatformProfileSelector;

class oCEntityCpntPlatformProfileSelectorEntry
{
public:
	void Link(oCEntity& entity, oCEntityCpntPlatformProfileSelector& selector, oCEntityCpntPlatformProfileSelectorEntrySettings const& settings);
	void Unlink();

	oCEntityCpntValueListener m_oValue;
};

class oCEntityCpntPlatformProfileSelector : public oIEntityCpnt
{
	oREFLECTED_VIRTUAL_CLASS(oCEntityCpntPlatformProfileSelector, oIEntityCpnt, 262383461)
public:
	static constexpr int c_iValueSignalId = 292772178;

	oCEntityCpntPlatformProfileSelector() = default;
	void Link() override;
	void Unlink() override;
	oTEntityValueSignal* GrabValueSignal(int id) override;
	oCEntityCpntPlatformProfileSelectorSettings const& GetSelectorSettings() const
	{
		return GetSettingsAs<oCEntityCpntPlatformProfileSelectorSettings>();
	}

	void _OnValueChange(oCEntityValueUnion const&) { _SendValue(); }

private:
	void _SendValue();

	oCTVector<oCEntityCpntPlatformProfileSelectorEntry> m_aEntries; // built in place at link
	oCEntityCpntValueListener m_oDefault;
	oTEntityValueSignal m_oOutput;
};
