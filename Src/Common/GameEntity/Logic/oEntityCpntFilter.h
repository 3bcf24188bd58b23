#pragma once
// The component filter: one entity template, several variants.
//
// Inside a template, the filter settings sort sibling components into items
// ("<group>|<item>") and the items into groups. The filter's save record
// (oCEntityCpntFilterPersistentData, usually a starting record of the entity
// spawner) holds one choice per group. When an entity creates its
// components, a component that an item of a group names is created only
// while the record's choice for that group is exactly that item's full name
// (an empty choice, or no choice for the group, creates none of the group's
// items); components no grouped item names are created as usual. The first
// item naming a component decides it; names compare byte for byte.
//
// The settings make no component (their component class is the null class):
// all the work is the can-init test the settings add to their template's
// can-init signal at registration. A changed choice counts from the next
// spawn. Grouping (RefreshGroupSettings) and choosing are editing work.
//
// The record owns its group records; a copy of the record (the spawner
// copies its starting records through their metaclass) copies them.
// Stored states outside the four of oSFilterGroupState fail the read.
// Main thread only.

#include "GameEntity/oEntityCpnt.h"

class oCEntityCpntFilterSettings;
class oCEntityCpntFilterSettingsGroup;

struct oSFilterGroupState
{
	enum EType : int
	{
		Undefined = 0,
		None = 1,
		Random = 2,
		Item = 3,
		Count = 4,
	};
	// "Undefined", "<None>", "Random", and empty for Item (the item's name
	// stands for it) and out of range.
	static oCTStr<char> GetLabel(int state);
	static bool IsValid(int state) { return state >= 0 && state < Count; }
};

// A name an item depends on: stored, not evaluated.
class oCEntityCpntFilterSettingsItemDependency
{
	oREFLECTED_CLASS(oCEntityCpntFilterSettingsItemDependency, oCNullClass, 283936020)
public:
	oCTString<char> m_sName;
};

// A word written as 0 and ignored when read, then the name.
template <>
struct oSTSerialize<oCEntityCpntFilterSettingsItemDependency>
{
	static bool Serialize(oISerializer& s, oCEntityCpntFilterSettingsItemDependency& v, char const* name);
};

class oCEntityCpntFilterSettingsItem : public oISerializable
{
	oREFLECTED_VIRTUAL_CLASS(oCEntityCpntFilterSettingsItem, oISerializable, 283936060)
public:
	static constexpr unsigned c_uMinor = 2;

	oCEntityCpntFilterSettingsItem() = default;
	oCEntityCpntFilterSettingsItem(oCEntityCpntFilterSettingsItem const&) = delete;
	oCEntityCpntFilterSettingsItem& operator=(oCEntityCpntFilterSettingsItem const&) = delete;
	// Destroys what old files held in place of the pickers.
	~oCEntityCpntFilterSettingsItem() override;

	// Owner, group (links), name; minor 1 and older: object pointers, kept
	// unread; the float; the pickers (minor 1 on); the dependencies (minor 2 on).
	bool Serialize(oISerializer& s) override;
	void BuildShortName(oCTString<char>& out) const override { out += m_sName; }
	// Each picker gets the owner settings and is registered.
	void RegisterCpntPickers();
	void UnregisterCpntPickers();
	// Appends a picker naming the component.
	void AddCpnt(oCTStr<char> const& name);

	oCEntityCpntFilterSettings* m_pOwner = nullptr;      // not owned
	oCEntityCpntFilterSettingsGroup* m_pGroup = nullptr; // not owned; null while in no group
	oCTString<char> m_sName;                             // "<group>|<item>"
	float m_fWeight = 1.f;
	oCTVector<oCEntityCpntPicker> m_avCpnts;
	oCTVector<oCEntityCpntFilterSettingsItemDependency> m_avDependencies;

private:
	oCTVector<oISerializable*> m_apOldObjects; // owned, never used
};

class oCEntityCpntFilterSettingsGroup : public oISerializable
{
	oREFLECTED_VIRTUAL_CLASS(oCEntityCpntFilterSettingsGroup, oISerializable, 283936050)
public:
	static constexpr unsigned c_uMinor = 2;

	oCEntityCpntFilterSettingsGroup() = default;
	// Owner (link), name, items (links to the settings' items), the word
	// (minor 1 on), the default state (minor 2 on).
	bool Serialize(oISerializer& s) override;
	void BuildShortName(oCTString<char>& out) const override { out += m_sName; }

	oCEntityCpntFilterSettings* m_pOwner = nullptr; // not owned
	oCTString<char> m_sName;
	unsigned m_uValue = 0;
	oSFilterGroupState::EType m_eDefaultState = oSFilterGroupState::Undefined;
	oCTVector<oCEntityCpntFilterSettingsItem*> m_apItems; // not owned
};

class oCEntityCpntFilterSettings : public oIEntityCpntSettings
{
	oREFLECTED_VIRTUAL_CLASS(oCEntityCpntFilterSettings, oIEntityCpntSettings, 283936076)
public:
	static constexpr unsigned c_uMinor = 5;

	oCEntityCpntFilterSettings() = default;
	// Deletes the items, then the groups.
	~oCEntityCpntFilterSettings() override;

	// The null class: no component.
	oIMetaClass const* GetCpntMetaClass() const override;
	// The base; minor 4 and older: object pointers, kept unread; items
	// (minor 1 on, owned); groups (minor 2 on, owned); the word (minor 3 on);
	// minor 4 and older: a bool, dropped. A read replaces the content.
	bool Serialize(oISerializer& s) override;
	// The base, every item's pickers, then the can-init test.
	void OnGameRegister(oCEntitySettings& owner) override;
	void OnGameUnregister(oCEntitySettings& owner) override;
	oCEntityCpntPersistentData* NewPersistentData() const override;
	int GetDisplayPriority() const override { return 990; }

	// The first group of that name, or null.
	oCEntityCpntFilterSettingsGroup* FindGroup(oCTStr<char> const& name) const;
	// Rebuilds the groups from the item names (editing).
	void RefreshGroupSettings();
	// A new item of that full name (made through its metaclass), appended.
	oCEntityCpntFilterSettingsItem& AddItem(oCTStr<char> const& name);

	// Whether the component of S is created in E (the can-init signal's call).
	void _CanInitCpntSettings(oIEntityCpntSettings const& settings, oCEntity const& entity, bool& can);

	oCTVector<oCEntityCpntFilterSettingsItem*> m_apItems;   // owned
	oCTVector<oCEntityCpntFilterSettingsGroup*> m_apGroups; // owned
	unsigned m_uValue = 0;

private:
	void _DeleteContent();

	oCEntitySettings* m_pCanInitOwner = nullptr; // whose signal holds the test
	oCTVector<oISerializable*> m_apOldObjects;   // owned, never used
};

// The choice for one group.
class oCEntityCpntFilterGroupPersistentData : public oISerializable
{
	oREFLECTED_VIRTUAL_CLASS(oCEntityCpntFilterGroupPersistentData, oISerializable, 283936030)
public:
	static constexpr unsigned c_uMinor = 2;

	oCEntityCpntFilterGroupPersistentData() = default;
	// Owner (link), group name, item, state (minor 1 on; a minor-0 record
	// takes it from the item text: "Undefined" and "<None>" give their state
	// and an empty item, any other text Item), the word (minor 2 on).
	bool Serialize(oISerializer& s) override;
	// "<group name> >> <item>".
	void BuildShortName(oCTString<char>& out) const override;

	oISerializable* m_pOwner = nullptr; // not owned
	oCTString<char> m_sGroupName;
	oCTString<char> m_sItem; // "<group>|<item>", empty for no item
	oSFilterGroupState::EType m_eState = oSFilterGroupState::Undefined;
	unsigned m_uValue = 0;
};

class oCEntityCpntFilterPersistentData : public oCEntityCpntPersistentData
{
	oREFLECTED_VIRTUAL_CLASS(oCEntityCpntFilterPersistentData, oCEntityCpntPersistentData, 283936040)
public:
	static constexpr unsigned c_uMinor = 1;
	static constexpr unsigned c_uGroupDataAttributeId = 283936044;

	oCEntityCpntFilterPersistentData() = default;
	oCEntityCpntFilterPersistentData(oCEntityCpntFilterPersistentData const&) = delete;
	oCEntityCpntFilterPersistentData& operator=(oCEntityCpntFilterPersistentData const&) = delete;
	// Deletes the group records.
	~oCEntityCpntFilterPersistentData() override;

	// The base; minor 0: a bool, dropped; the word; the group records
	// (owned). A read replaces them; a null record fails it.
	bool Serialize(oISerializer& s) override;
	// Whether the record chooses the item: the first record of the item's
	// group holds exactly the item's name.
	bool GetItemActivation(oCEntityCpntFilterSettingsItem const& item) const;
	// The filter settings of the owning entity spawner's template (own
	// entries first), or null.
	oCEntityCpntFilterSettings const* FindFilterCpntSettings() const;
	// Respawns the owning entity spawner, so that a changed choice counts.
	void RefreshItemsActivation();
	// Sets the group's choice (a new record, or the group's first one).
	void SetChoice(oCTStr<char> const& group, oCTStr<char> const& item, oSFilterGroupState::EType state);

	unsigned m_uValue = 0;
	oCTVector<oCEntityCpntFilterGroupPersistentData*> m_vpGroupData; // owned

private:
	void _DeleteGroupData();
};

// The filter's component class: registered, never made from the settings.
class oCEntityCpntFilter : public oIEntityCpnt
{
	oREFLECTED_VIRTUAL_CLASS(oCEntityCpntFilter, oIEntityCpnt, 283936090)
public:
	oCEntityCpntFilter() = default;
};
