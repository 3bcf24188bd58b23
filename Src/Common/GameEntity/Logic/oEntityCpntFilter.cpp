/*
 * Lets one entity template yield different sets of components, by answering the question whether a
 * given component may be created. The settings keep items, whose pickers name components, and
 * groups built from the item names by RefreshGroupSettings; a separate record keeps the chosen
 * item per group. OnGameRegister connects _CanInitCpntSettings to the template's signal, and that
 * test looks up the entity's record and asks GetItemActivation for the answer. Settings and record
 * share no pointers: they meet through the component id, the group name and the item's full name,
 * so renaming an item or a group detaches the choices stored for it.
 */
#include "GameEntity/Logic/oEntityCpntFilter.h"

#include "GameEntity/oEntity.h"
#include "GameEntity/oEntityDefinitions.h"
#include "GameEntity/oEntitySpawnerGo.h"
#include "Kernel/Runtime/oConsole.h"
#include "Reflection/oIcons.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oMetaCollection.h"
#include "Reflection/oRegisterMember.h"

namespace
{
	// Null entries are passed over. The vector ends up empty, so a later call, from a new read or
	// from the destructor, does not destroy the same objects twice.
	void oDestroyObjects(oCTVector<oISerializable*>& objects)
	{
		for (oISerializable* object : objects)
			if (object)
				oISerializable::DestroyObject(object);
		objects.Clear();
	}

	// A stored group state; another value fails the read.
	bool oSerializeState(oISerializer& s, oSFilterGroupState::EType& state, char const* name)
	{
		// The state travels as an int so that a bad number can be tested before it becomes an enum
		// value; on failure the caller's state stays as it was.
		int value = state;
		if (!s.Serialize(value, name))
			return false;
		if (s.IsSaving())
			return true;
		// The numbers 0 to 3 pass; 4, which is Count, and negative numbers are refused.
		if (!oSFilterGroupState::IsValid(value))
		{
			oReportError("Entity", "a component filter holds the group state %d, which does not exist: it is not read", value);
			return false;
		}
		state = oSFilterGroupState::EType(value);
		return true;
	}

	// Both labels are also file data: the read of a minor-0 group record compares the stored item
	// text with them. Changing the wording here would turn such old records into ordinary item
	// choices.
	oCTStrLiteral<char> const c_sNoneLabel("<None>");
	oCTStrLiteral<char> const c_sUndefinedLabel("Undefined");
} // namespace

oCTStr<char> oSFilterGroupState::GetLabel(int state)
{
	switch (state)
	{
	case Undefined: return c_sUndefinedLabel;
	case None: return c_sNoneLabel;
	case Random: return oCTStrLiteral<char>("Random");
	default: return oCTStr<char>();
	}
}

// --- item dependency ------------------------------------------------------------------------

void oCEntityCpntFilterSettingsItemDependency::StaticConstructor(oCMetaClass& meta) { meta.SetLabel("Dependency"); }
oREGISTER_CLASS(oCEntityCpntFilterSettingsItemDependency)

bool oSTSerialize<oCEntityCpntFilterSettingsItemDependency>::Serialize(oISerializer& s, oCEntityCpntFilterSettingsItemDependency& v, char const*)
{
	// The word has to be passed through the serializer although its value is dropped, because the
	// name comes after it in the stream.
	unsigned word = 0;
	return s.Serialize(word, nullptr) && s.Serialize(v.m_sName, "m_sName");
}

// --- item ---------------------------------------------------------------------------------------

void oCEntityCpntFilterSettingsItem::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Item");
	meta.SetVersion(oCVersion(1, c_uMinor));
}
oREGISTER_CLASS(oCEntityCpntFilterSettingsItem)

oCEntityCpntFilterSettingsItem::~oCEntityCpntFilterSettingsItem() { oDestroyObjects(m_apOldObjects); }

bool oCEntityCpntFilterSettingsItem::Serialize(oISerializer& s)
{
	bool const saving = s.IsSaving();
	// A save takes the current minor, so the version tests below describe the newest layout; a
	// load takes the minor of the file being read.
	unsigned const minor = saving ? c_uMinor : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	if (!oISerializable::Serialize(s) || !s.SerializeLink(m_pOwner, "m_pOwner") || !s.SerializeLink(m_pGroup, "m_pGroup") ||
		!s.Serialize(m_sName, "m_sName"))
		return false;
	// The two ways of naming components overlap for one version: minor 0 holds the object
	// pointers, minor 1 the pointers and the pickers, minor 2 the pickers without the pointers.
	if (!saving && minor <= 1)
	{
		oDestroyObjects(m_apOldObjects);
		if (!oSerializeOwnedPtrVector(s, m_apOldObjects, "m_vpCpnts"))
			return false;
	}
	if (!s.Serialize(m_fWeight, "m_fWeight"))
		return false;
	// A minor-0 file leaves the pickers and the dependencies as they were before the read.
	if (minor >= 1 && !oSTSerialize<oCTVector<oCEntityCpntPicker>>::Serialize(s, m_avCpnts, "m_vCpntPickers"))
		return false;
	return minor < 2 || oSTSerialize<oCTVector<oCEntityCpntFilterSettingsItemDependency>>::Serialize(s, m_avDependencies, "m_vDependencies");
}

void oCEntityCpntFilterSettingsItem::RegisterCpntPickers()
{
	// Without an owner nothing is registered, since the pickers need the settings they belong to.
	if (m_pOwner)
		oRegisterCpntPickers(*m_pOwner, m_avCpnts);
}

void oCEntityCpntFilterSettingsItem::UnregisterCpntPickers() { oUnregisterCpntPickers(m_avCpnts); }

void oCEntityCpntFilterSettingsItem::AddCpnt(oCTStr<char> const& name)
{
	oCEntityCpntPicker& picker = m_avCpnts.Add();
	// An item that has no owner yet still gets the named picker; the owner then has to reach it
	// later, at registration.
	if (m_pOwner)
		picker.SetOwner(*m_pOwner);
	picker.SetCpntName(name);
}

// --- group --------------------------------------------------------------------------------------

void oCEntityCpntFilterSettingsGroup::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Cpnt filter group");
	meta.SetVersion(oCVersion(1, c_uMinor));
}
oREGISTER_CLASS(oCEntityCpntFilterSettingsGroup)

bool oCEntityCpntFilterSettingsGroup::Serialize(oISerializer& s)
{
	bool const saving = s.IsSaving();
	unsigned const minor = saving ? c_uMinor : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	if (!oISerializable::Serialize(s) || !s.SerializeLink(m_pOwner, "m_pOwner") || !s.Serialize(m_sName, "m_sName"))
		return false;
	// The items are links: the settings own them.
	char buffer[24] = "";
	// The vector is written by hand, as a length and then one link per item, because an owning
	// vector read would make the group a second owner of the settings' items.
	unsigned count = m_apItems.GetLength();
	if (!s.Serialize(count, "Vector.Length"))
		return false;
	if (!saving)
	{
		// The count comes from the file, so it is tested before the present list is cleared and
		// before memory is reserved for it.
		if (count > c_uReadMaxVectorLength)
			return false;
		m_apItems.Clear();
		m_apItems.Reserve(oReadReserveCount(count));
	}
	for (unsigned i = 0; i < count; ++i)
	{
		// A save visits the existing slots, a load appends a slot per turn. The new slot is set to
		// null first, so that a failed link read does not leave an undefined pointer in the list.
		oCEntityCpntFilterSettingsItem*& item = saving ? m_apItems[i] : m_apItems.Add();
		if (!saving)
			item = nullptr;
		// An element name is built just for serializers that use names; the others get the empty
		// buffer.
		if (!s.SerializeLink(item, s.UsesFieldNames() ? _oVectorElementName(s, i, buffer) : buffer))
			return false;
	}
	if (minor >= 1 && !s.Serialize(m_uValue, "m_uValue"))
		return false;
	return minor < 2 || oSerializeState(s, m_eDefaultState, "m_eDefaultState");
}

// --- settings ------------------------------------------------------------------------------------

void oCEntityCpntFilterSettings::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Cpnt filter");
	meta.SetVersion(oCVersion(1, c_uMinor));
	meta.SetHelp(oCTStrLiteral<char>("Filter which components should be created or not"));
	meta.SetIcon("Editor/Icon/icon_entitycpnt_filter_32.png");
}
oREGISTER_CLASS(oCEntityCpntFilterSettings)

oCEntityCpntFilterSettings::~oCEntityCpntFilterSettings() { _DeleteContent(); }

// Items and groups point at each other, but neither destructor follows those links, so destroying
// the items first is harmless to the groups. The vectors are cleared because the destructor and a
// load both come through here.
void oCEntityCpntFilterSettings::_DeleteContent()
{
	for (oCEntityCpntFilterSettingsItem* item : m_apItems)
		if (item)
			oISerializable::DestroyObject(item);
	for (oCEntityCpntFilterSettingsGroup* group : m_apGroups)
		if (group)
			oISerializable::DestroyObject(group);
	m_apItems.Clear();
	m_apGroups.Clear();
	oDestroyObjects(m_apOldObjects);
}

oIMetaClass const* oCEntityCpntFilterSettings::GetCpntMetaClass() const { return oCTRegisterClass<oCNullClass>::MetaClass(); }

bool oCEntityCpntFilterSettings::Serialize(oISerializer& s)
{
	if (!oIEntityCpntSettings::Serialize(s))
		return false;
	bool const saving = s.IsSaving();
	unsigned const minor = saving ? c_uMinor : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	if (!saving)
	{
		// The vectors own their objects, so the old content is destroyed before the read fills
		// them again.
		_DeleteContent();
		if (minor <= 4 && !oSerializeOwnedPtrVector(s, m_apOldObjects, "m_vpOldCpnts"))
			return false;
	}
	// The order and the version limits form the file layout. A minor-2 file, for example, gives
	// the old objects, the items and the groups, has no word, and ends with the bool read below.
	bool ok = (minor < 1 || oSerializeOwnedPtrVector(s, m_apItems, "m_vpItems")) && (minor < 2 || oSerializeOwnedPtrVector(s, m_apGroups, "m_vpGroups")) &&
			  (minor < 3 || s.Serialize(m_uValue, "m_uValue"));
	if (ok && !saving && minor <= 4)
	{
		bool dropped = false;
		// The bool is read just to move past it, so that whatever follows in the stream starts at
		// the right place.
		ok = s.Serialize(dropped, nullptr);
	}
	if (!saving)
	{
		// A null item or group makes the read fail, because registration, the can-init test and
		// FindGroup use the entries without testing them.
		for (oCEntityCpntFilterSettingsItem const* item : m_apItems)
			ok = ok && item;
		for (oCEntityCpntFilterSettingsGroup const* group : m_apGroups)
			ok = ok && group;
		// The reader destroys what it created for a failed read.
		if (!ok)
		{
			// Clearing without DestroyObject gives up ownership here; otherwise the destructor
			// would destroy the same objects again.
			m_apItems.Clear();
			m_apGroups.Clear();
			m_apOldObjects.Clear();
		}
	}
	return ok;
}

void oCEntityCpntFilterSettings::OnGameRegister(oCEntitySettings& owner)
{
	oIEntityCpntSettings::OnGameRegister(owner);
	for (oCEntityCpntFilterSettingsItem* item : m_apItems)
		oRegisterCpntPickers(*this, item->m_avCpnts);
	// The owner is remembered so that unregistering removes the test from the very signal it was
	// added to.
	m_pCanInitOwner = &owner;
	owner.m_oCanInitSignal.Add(this, &oCEntityCpntFilterSettings::_CanInitCpntSettings);
}

void oCEntityCpntFilterSettings::OnGameUnregister(oCEntitySettings& owner)
{
	// The pointer is null before registration and after an unregistration, so a repeated call
	// removes nothing. The connection must be gone before these settings are destroyed, since the
	// signal calls into them.
	if (m_pCanInitOwner)
		m_pCanInitOwner->m_oCanInitSignal.Remove(this, &oCEntityCpntFilterSettings::_CanInitCpntSettings);
	m_pCanInitOwner = nullptr;
	for (oCEntityCpntFilterSettingsItem* item : m_apItems)
		item->UnregisterCpntPickers();
	oIEntityCpntSettings::OnGameUnregister(owner);
}

oCEntityCpntPersistentData* oCEntityCpntFilterSettings::NewPersistentData() const
{
	return oCTRegisterClass<oCEntityCpntFilterPersistentData>::MetaClass()->CreateObjectPtrT<oCEntityCpntFilterPersistentData>();
}

void oCEntityCpntFilterSettings::_CanInitCpntSettings(oIEntityCpntSettings const& settings, oCEntity const& entity, bool& can)
{
	// The search uses this filter's own component id, so two filters in one template each follow
	// their own record.
	oCEntityCpntPersistentData const* found =
		entity.FindEntityCpntPersistentData(*oCTRegisterClass<oCEntityCpntFilterPersistentData>::MetaClass(), GetCpntId());
	// Without a record the filter gives no opinion, and the flag keeps the value it came in with.
	if (!found)
		return;
	auto const& record = static_cast<oCEntityCpntFilterPersistentData const&>(*found);
	uint32_t const id = settings.GetCpntId().GetId();
	for (oCEntityCpntFilterSettingsItem const* item : m_apItems)
	{
		// GetItemActivation answers false for an item without a group, which would block the
		// component. Skipping the item leaves the decision to a later grouped item or to the
		// default.
		if (!item->m_pGroup)
			continue;
		for (oCEntityCpntPicker const& picker : item->m_avCpnts)
			if (picker.GetHashId().GetId() == id)
			{
				// The answer replaces the incoming flag in both directions. With the choice
				// "Hat|Red", a component named by the item "Hat|Red" gets true and one named by
				// "Hat|Blue" gets false.
				can = record.GetItemActivation(*item);
				return;
			}
	}
}

oCEntityCpntFilterSettingsGroup* oCEntityCpntFilterSettings::FindGroup(oCTStr<char> const& name) const
{
	for (oCEntityCpntFilterSettingsGroup* group : m_apGroups)
		if (group->m_sName.Equals(name))
			return group;
	return nullptr;
}

oCEntityCpntFilterSettingsItem& oCEntityCpntFilterSettings::AddItem(oCTStr<char> const& name)
{
	// Created through the metaclass to match DestroyObject in _DeleteContent. The item has no
	// group yet, so the can-init test ignores it until RefreshGroupSettings has run.
	oCEntityCpntFilterSettingsItem* item = oCTRegisterClass<oCEntityCpntFilterSettingsItem>::MetaClass()->CreateObjectPtrT<oCEntityCpntFilterSettingsItem>();
	item->m_pOwner = this;
	item->m_sName = name;
	m_apItems.AddCopy(item);
	return *item;
}

// Joining comes before cleaning up. After a rename from "Hat|Red" to "Cap|Red", the first pass
// puts the item into "Cap" and the second takes it out of "Hat", where m_pGroup already points at
// "Cap" and is left alone.
void oCEntityCpntFilterSettings::RefreshGroupSettings()
{
	// 1. Each item joins the group its name gives, made when missing.
	for (oCEntityCpntFilterSettingsItem* item : m_apItems)
	{
		oCTString<char> const& name = item->m_sName;
		// Searches backwards for the last bar and stops one past it. "Hat|Red" gives 4 and the
		// group name "Hat"; "Hat|Big|Red" gives 8 and "Hat|Big"; a name without a bar gives 0 and
		// joins no group.
		uint32_t bar = name.GetLength();
		while (bar > 0 && name[bar - 1] != '|')
			--bar;
		if (bar == 0)
			continue;
		oCTStr<char> const groupName(name.GetPtr(), bar - 1);
		oCEntityCpntFilterSettingsGroup* group = FindGroup(groupName);
		if (!group)
		{
			group = oCTRegisterClass<oCEntityCpntFilterSettingsGroup>::MetaClass()->CreateObjectPtrT<oCEntityCpntFilterSettingsGroup>();
			group->m_pOwner = this;
			group->m_sName = groupName;
			m_apGroups.AddCopy(group);
		}
		// The test keeps a repeated refresh from listing the same item twice.
		if (!group->m_apItems.Find(item))
			group->m_apItems.AddCopy(item);
		item->m_pGroup = group;
	}
	// 2. and 3. Entries that left the settings or whose name no longer
	// names the group go; an empty group goes with them.
	for (unsigned g = m_apGroups.GetLength(); g-- > 0;)
	{
		// Both loops run from the end, so removing an entry does not shift those still to be
		// visited.
		oCEntityCpntFilterSettingsGroup* group = m_apGroups[g];
		for (unsigned i = group->m_apItems.GetLength(); i-- > 0;)
		{
			oCEntityCpntFilterSettingsItem* item = group->m_apItems[i];
			// An item no longer held may be gone: it is not read.
			bool const held = m_apItems.Find(item);
			bool named = false;
			if (held)
			{
				oCTString<char> const& name = item->m_sName;
				uint32_t const length = group->m_sName.GetLength();
				// The length is tested first, so that the index is valid, and it demands text
				// after the bar: "Hat|" has 4 characters, not more than 3 + 1, and leaves the
				// group "Hat".
				named = name.GetLength() > length + 1 && name[length] == '|' && oCTStr<char>(name.GetPtr(), length).Equals(group->m_sName);
			}
			if (held && named)
				continue;
			group->m_apItems.Remove(i);
			// A group that goes leaves no item pointing at it.
			if (held && item->m_pGroup == group)
				item->m_pGroup = nullptr;
		}
		if (group->m_apItems.IsEmpty())
		{
			// The group leaves the owning vector before it is destroyed, so the vector does not
			// keep a dead pointer.
			m_apGroups.Remove(g);
			oISerializable::DestroyObject(group);
		}
	}
}

// --- records -----------------------------------------------------------------------------------------

void oCEntityCpntFilterGroupPersistentData::StaticConstructor(oCMetaClass& meta) { meta.SetVersion(oCVersion(1, c_uMinor)); }
oREGISTER_CLASS(oCEntityCpntFilterGroupPersistentData)

bool oCEntityCpntFilterGroupPersistentData::Serialize(oISerializer& s)
{
	bool const saving = s.IsSaving();
	unsigned const minor = saving ? c_uMinor : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	if (!oISerializable::Serialize(s) || !s.SerializeLink(m_pOwner, "m_pOwner") || !s.Serialize(m_sGroupName, "m_sGroupName") ||
		!s.Serialize(m_sItem, "m_sItem"))
		return false;
	if (minor >= 1 && !oSerializeState(s, m_eState, "m_eState"))
		return false;
	if (minor >= 2 && !s.Serialize(m_uValue, "m_uValue"))
		return false;
	if (!saving && minor == 0)
	{
		// The state was the item text then.
		if (m_sItem.Equals(c_sUndefinedLabel))
			m_eState = oSFilterGroupState::Undefined;
		else if (m_sItem.Equals(c_sNoneLabel))
			m_eState = oSFilterGroupState::None;
		else
			m_eState = oSFilterGroupState::Item;
		// GetItemActivation compares the item text and does not look at the state, so a label left
		// here would count as the name of a chosen item.
		if (m_eState != oSFilterGroupState::Item)
			m_sItem.Clear();
	}
	return true;
}

void oCEntityCpntFilterGroupPersistentData::BuildShortName(oCTString<char>& out) const
{
	out += m_sGroupName;
	out += " >> ";
	out += m_sItem;
}

void oCEntityCpntFilterPersistentData::StaticConstructor(oCMetaClass& meta)
{
	meta.SetVersion(oCVersion(1, c_uMinor));
	meta.SetIcon("Editor/Icon/icon_entitycpnt_filter_32.png");
	oREGISTER_ATTRIBUTE(meta, oCEntityCpntFilterPersistentData, m_vpGroupData, c_uGroupDataAttributeId);
}
oREGISTER_CLASS(oCEntityCpntFilterPersistentData)

oCEntityCpntFilterPersistentData::~oCEntityCpntFilterPersistentData() { _DeleteGroupData(); }

void oCEntityCpntFilterPersistentData::_DeleteGroupData()
{
	for (oCEntityCpntFilterGroupPersistentData* group : m_vpGroupData)
		if (group)
			oISerializable::DestroyObject(group);
	m_vpGroupData.Clear();
}

bool oCEntityCpntFilterPersistentData::Serialize(oISerializer& s)
{
	if (!oCEntityCpntPersistentData::Serialize(s))
		return false;
	bool const saving = s.IsSaving();
	if (!saving)
	{
		_DeleteGroupData();
		bool dropped = false;
		// In minor 0 the bool stands before the word, so it must be consumed first or the word
		// would be read from the wrong place.
		if (s.GetLoadedClassInfo(c_uClassId).GetMinorVersion() == 0 && !s.Serialize(dropped, nullptr))
			return false;
	}
	bool ok = s.Serialize(m_uValue, "m_uValue") && oSerializeOwnedPtrVector(s, m_vpGroupData, "m_vpGroupData");
	if (!saving)
	{
		// GetItemActivation and SetChoice use the records without a null test, so a null one is
		// refused here. As in the settings, a failed read clears the vector without destroying
		// anything.
		for (oCEntityCpntFilterGroupPersistentData const* group : m_vpGroupData)
			ok = ok && group;
		if (!ok)
			m_vpGroupData.Clear();
	}
	return ok;
}

// The first record with the group's name decides and later ones are not consulted. A state of None
// or Random with an empty item therefore activates none of the group's named items.
bool oCEntityCpntFilterPersistentData::GetItemActivation(oCEntityCpntFilterSettingsItem const& item) const
{
	if (!item.m_pGroup)
		return false;
	for (oCEntityCpntFilterGroupPersistentData const* group : m_vpGroupData)
		if (group->m_sGroupName.Equals(item.m_pGroup->m_sName))
			return group->m_sItem.Equals(item.m_sName);
	return false;
}

oCEntityCpntFilterSettings const* oCEntityCpntFilterPersistentData::FindFilterCpntSettings() const
{
	// The record may belong to something other than an entity spawner; the cast then gives null
	// and there is no template to search.
	oCEntitySpawnerGo const* spawner = dynamic_cast<oCEntitySpawnerGo const*>(GetActualOwner());
	if (!spawner)
		return nullptr;
	return static_cast<oCEntityCpntFilterSettings const*>(spawner->GetEntitySettings().FindFirstEntityCpntSettings(
		c_oEmptyHashId, *oCTRegisterClass<oCEntityCpntFilterSettings>::MetaClass(), true));
}

void oCEntityCpntFilterPersistentData::RefreshItemsActivation()
{
	if (oCEntitySpawnerGo* spawner = dynamic_cast<oCEntitySpawnerGo*>(GetActualOwner()))
		spawner->Respawn();
}

// The item must be given by its full name: "Hat|Red" matches, "Red" alone does not. Neither text
// is checked against the template, and nothing is respawned until RefreshItemsActivation is
// called.
void oCEntityCpntFilterPersistentData::SetChoice(oCTStr<char> const& group, oCTStr<char> const& item, oSFilterGroupState::EType state)
{
	oCEntityCpntFilterGroupPersistentData* record = nullptr;
	for (oCEntityCpntFilterGroupPersistentData* each : m_vpGroupData)
		if (each->m_sGroupName.Equals(group))
		{
			record = each;
			break;
		}
	if (!record)
	{
		record = oCTRegisterClass<oCEntityCpntFilterGroupPersistentData>::MetaClass()->CreateObjectPtrT<oCEntityCpntFilterGroupPersistentData>();
		record->m_sGroupName = group;
		m_vpGroupData.AddCopy(record);
	}
	record->m_sItem = item;
	record->m_eState = state;
}

void oCEntityCpntFilter::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCEntityCpntFilter)
