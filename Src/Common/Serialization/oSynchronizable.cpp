#include "Serialization/oSynchronizable.h"

#include "Reflection/oMetaMember.h"
#include "Reflection/oMetaValueTypes.h"
#include "Reflection/oRegisterMember.h"
#include "Reflection/oVariant.h"

namespace
{
	char const* const c_asSyncModeLabels[] = {"Desync", "Sync", "Disabled"};
}

oCTStr<char> oSSyncMode::GetLabel(unsigned index)
{
	return index < 3 ? oCTStr<char>(c_asSyncModeLabels[index]) : oCTStr<char>();
}

void oEnumStaticConstructor(oCEnumMetaClass& meta, oSSyncMode::EType*)
{
	meta.SetName(oCTStrLiteral<char>("oSSyncMode::EType"));
	meta.SetLabel(oCTStrLiteral<char>("Synchronization mode"));
	for (unsigned i = 0; i < 3; ++i)
		meta.AddEnumValue(218558820 + i, int(i), oCTStr<char>(c_asSyncModeLabels[i]), oCTStr<char>(c_asSyncModeLabels[i]));
}
oREGISTER_ENUM(oSSyncMode::EType)

void oSetSyncMode(oIMetaItem& item, unsigned mode)
{
	item.RemoveUserDataValue(c_uSyncModeUserDataId);
	item.AddUserData(*oNew<oCTMetaItemUserData<unsigned>>(c_uSyncModeUserDataId, mode));
}

unsigned oGetSyncMode(oIMetaItem const& item)
{
	oIMetaItemUserData const* data = item.FindUserData(c_uSyncModeUserDataId);
	return data ? static_cast<oCTMetaItemUserData<unsigned> const*>(data)->GetValue() : unsigned(oSSyncMode::NotSet);
}

unsigned oGetMetaClassSyncMode(oIMetaClass const& meta)
{
	for (oIMetaClass const* m = &meta; m; m = m->GetSuperClass())
	{
		unsigned const mode = oGetSyncMode(*m);
		if (mode != oSSyncMode::NotSet)
			return mode;
	}
	return oSSyncMode::NotSet;
}

unsigned oGetMetaFieldSyncMode(oIMetaField const& field)
{
	unsigned const own = oGetSyncMode(field);
	if (own != oSSyncMode::NotSet)
		return own;
	oIMetaType const* type = field.GetType();
	if (!type)
		return oSSyncMode::NotSet;
	if (type->GetItemType() == oSMetaItemType::Class)
		return oGetMetaClassSyncMode(*static_cast<oIMetaClass const*>(type));
	return oGetSyncMode(*type);
}

unsigned oSSyncFieldInfo::GetFieldId() const
{
	return m_pField ? m_pField->GetId() : 0;
}

oCTString<char> oSSyncFieldInfo::Ui_GetFieldLabel() const
{
	return m_pField ? oCTString<char>(m_pField->GetLabel()) : oCTString<char>();
}

void oSSyncFieldInfo::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel(oCTStrLiteral<char>("Synchronization field info"));
	oREGISTER_READ_ONLY_PROPERTY(meta, oSSyncFieldInfo, Ui_GetFieldLabel, c_uFieldLabelPropertyId)
	->SetLabel("Field");
	oREGISTER_READ_ONLY_PROPERTY(meta, oSSyncFieldInfo, GetMode, c_uModePropertyId)
	->SetLabel("Mode");
}
oREGISTER_CLASS(oSSyncFieldInfo)

void oISynchronizable::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel(oCTStrLiteral<char>("Synchronized"));
	meta.SetVersion(oCVersion(1, 1));
}
oREGISTER_CLASS(oISynchronizable)

oISynchronizable::oISynchronizable(oISynchronizable const& other)
	: oISerializable(other), oCTNodeListNode<oISynchronizable, 0>(), m_aoSyncFieldInfos(other.m_aoSyncFieldInfos),
	  m_bSyncAllowed(other.m_bSyncAllowed), m_bModesRefreshed(other.m_bModesRefreshed), m_uDefaultSyncMode(other.m_uDefaultSyncMode)
{
}

oISynchronizable::~oISynchronizable()
{
	// Children should be gone; links are undone either way so none dangles.
	ClearAllSyncChildren();
	ClearSyncParent();
}

bool oISynchronizable::IsSyncFieldAllowed(oIMetaField const& field)
{
	oCMetaClass const* owner = field.GetClass();
	oIMetaAspect const* aspect = field.GetAspect();
	if (aspect && owner && aspect != owner->GetDefaultAspect())
		return false;
	return !field._IsIndexed() && !field.HasFlags(oSMetaFlags::ReadOnly) && field._CanSetValue() &&
		   oGetMetaFieldSyncMode(field) != oSSyncMode::Disabled;
}

void oISynchronizable::SetSyncAllowed(bool allowed)
{
	m_bSyncAllowed = allowed;
	if (allowed)
		RefreshSyncFieldModes();
	else
	{
		m_pSyncParent = nullptr;
		m_aoSyncFieldInfos.Clear();
		m_bModesRefreshed = false;
	}
}

void oISynchronizable::RefreshSyncFieldModes()
{
	if (!m_bSyncAllowed || m_bModesRefreshed)
		return;
	m_bModesRefreshed = true;
	oIMetaClass const* meta = GetMetaClass();
	if (!meta)
		return;
	oCTVector<oIMetaField const*> fields;
	meta->GetFields(fields, true);
	for (oIMetaField const* field : fields)
	{
		unsigned index = 0;
		bool found = false;
		for (; index < m_aoSyncFieldInfos.GetLength(); ++index)
			if (m_aoSyncFieldInfos[index].m_pField == field)
			{
				found = true;
				break;
			}
		bool const allowed = IsSyncFieldAllowed(*field);
		if (found && !allowed)
			m_aoSyncFieldInfos.Remove(index);
		else if (!found && allowed)
		{
			unsigned mode = oGetMetaFieldSyncMode(*field);
			if (mode == oSSyncMode::NotSet)
				mode = m_uDefaultSyncMode;
			m_aoSyncFieldInfos.AddCopy(oSSyncFieldInfo{field, mode});
		}
	}
}

oSSyncFieldInfo const* oISynchronizable::_FindInfo(unsigned fieldId) const
{
	for (oSSyncFieldInfo const& info : m_aoSyncFieldInfos)
		if (info.GetFieldId() == fieldId)
			return &info;
	return nullptr;
}

unsigned oISynchronizable::GetSyncFieldMode(unsigned fieldId) const
{
	if (!m_bSyncAllowed)
		return oSSyncMode::NotSet;
	oSSyncFieldInfo const* info = _FindInfo(fieldId);
	return info ? info->m_uMode : unsigned(oSSyncMode::Disabled);
}

unsigned oISynchronizable::GetSyncFieldMode(oIMetaField const& field) const
{
	return GetSyncFieldMode(field.GetId());
}

void oISynchronizable::SetSyncFieldMode(oIMetaField const& field, unsigned mode)
{
	for (oSSyncFieldInfo& info : m_aoSyncFieldInfos)
		if (info.m_pField == &field)
			info.m_uMode = mode;
}

oISynchronizable const* oISynchronizable::GetSyncFieldSource(unsigned fieldId) const
{
	oISynchronizable const* at = this;
	while (at->m_pSyncParent)
	{
		oSSyncFieldInfo const* info = at->_FindInfo(fieldId);
		if (!info || info->m_uMode != oSSyncMode::Sync)
			break;
		at = at->m_pSyncParent;
	}
	return at;
}

bool oISynchronizable::HasSyncAncestor(oISynchronizable const& ancestor) const
{
	for (oISynchronizable const* p = m_pSyncParent; p; p = p->m_pSyncParent)
		if (p == &ancestor)
			return true;
	return false;
}

void oISynchronizable::SetSyncParent(oISynchronizable& parent)
{
	// A parent of another class or among the descendants would make a loop.
	if (&parent == this || parent.HasSyncAncestor(*this) || parent.GetMetaClass() != GetMetaClass())
		return;
	ClearSyncParent();
	m_pSyncParent = &parent;
	parent.m_oSyncChildren.InsertFirst(this);
	SyncFieldApplyAllFromParent();
	SyncFieldApplyAllToChildrenRec();
}

void oISynchronizable::ClearSyncParent()
{
	if (m_pSyncParent && IsInList())
		m_pSyncParent->m_oSyncChildren.Remove(this);
	m_pSyncParent = nullptr;
}

void oISynchronizable::ClearAllSyncChildren()
{
	while (oISynchronizable* child = m_oSyncChildren.GetFirst())
	{
		m_oSyncChildren.Remove(child);
		child->m_pSyncParent = nullptr;
	}
}

void oISynchronizable::SyncFieldApplyFromParent(oIMetaField const& field)
{
	if (!m_pSyncParent)
		return;
	oCVariant value;
	if (field._GetValue(m_pSyncParent->_Object(), value, oIMetaField::c_uWholeField, 0) && !value.IsEmpty())
		field.SetValue(_Object(), value, oIMetaField::c_uWholeField, 0);
}

void oISynchronizable::SyncFieldApplyToChildrenRec(oIMetaField const& field) const
{
	for (oISynchronizable* child = m_oSyncChildren.GetFirst(); child; child = child->GetNext())
	{
		oSSyncFieldInfo const* info = child->_FindInfo(field.GetId());
		if (child->m_bSyncAllowed && info && info->m_uMode == oSSyncMode::Sync)
		{
			child->SyncFieldApplyFromParent(field);
			child->SyncFieldApplyToChildrenRec(field);
		}
	}
}

void oISynchronizable::SyncFieldApplyAllFromParent()
{
	oIMetaClass const* meta = GetMetaClass();
	if (!meta || !m_pSyncParent)
		return;
	oCTVector<oIMetaField const*> fields;
	meta->GetFields(fields, true);
	for (oIMetaField const* field : fields)
	{
		if (!IsSyncFieldAllowed(*field) || !m_bSyncAllowed)
			continue;
		oSSyncFieldInfo const* info = _FindInfo(field->GetId());
		if (info && info->m_uMode == oSSyncMode::Sync)
			SyncFieldApplyFromParent(*field);
	}
}

void oISynchronizable::SyncFieldApplyAllToChildrenRec() const
{
	for (oISynchronizable* child = m_oSyncChildren.GetFirst(); child; child = child->GetNext())
	{
		child->SyncFieldApplyAllFromParent();
		child->SyncFieldApplyAllToChildrenRec();
	}
}

bool oISynchronizable::Serialize(oISerializer& s)
{
	if (!oISerializable::Serialize(s))
		return false;
	unsigned const v = s.IsSaving() ? 1u : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	if ((s.IsSaving() || v >= 1) && !s.Serialize(m_bSyncAllowed, nullptr))
		return false;
	if (!s.IsSaving() && v == 0)
		m_bSyncAllowed = false;
	if (m_bSyncAllowed)
	{
		if ((s.IsSaving() || v >= 1) && !s.Serialize(m_uDefaultSyncMode, nullptr))
			return false;
		if (s.IsSaving())
		{
			unsigned count = m_aoSyncFieldInfos.GetLength();
			if (!s.Serialize(count, nullptr))
				return false;
			for (oSSyncFieldInfo& info : m_aoSyncFieldInfos)
			{
				unsigned id = info.GetFieldId(), mode = info.m_uMode;
				if (!s.Serialize(id, nullptr) || !s.Serialize(mode, nullptr))
					return false;
			}
		}
		else
		{
			m_aoSyncFieldInfos.Clear();
			m_bModesRefreshed = false;
			unsigned count = 0;
			if (v >= 1 && (!s.Serialize(count, nullptr) || uint64_t(count) > s.GetBytesLeftHint()))
				return false;
			oIMetaClass const* meta = GetMetaClass();
			for (unsigned i = 0; i < count; ++i)
			{
				unsigned id = 0, mode = 0;
				if (!s.Serialize(id, nullptr) || !s.Serialize(mode, nullptr))
					return false;
				oIMetaField const* field = meta ? meta->FindField(id, true) : nullptr;
				if (field)
					m_aoSyncFieldInfos.AddCopy(oSSyncFieldInfo{field, mode < 3 ? mode : unsigned(oSSyncMode::Sync)});
			}
		}
	}
	if (!s.IsSaving())
		RefreshSyncFieldModes();
	return true;
}
