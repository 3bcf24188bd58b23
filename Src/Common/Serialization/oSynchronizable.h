#pragma once
// Synchronizable objects: chosen fields mirror the values of a sync parent
// of the same class; changes of a parent are pushed down to its children.

#include "Kernel/Containers/oList.h"
#include "Reflection/oMetaEnum.h"
#include "Serialization/oSerializer.h"

class oIMetaField;
class oIMetaItem;

struct oSSyncMode
{
	enum EType
	{
		Desync = 0,   // takes part, keeps its own value for now
		Sync = 1,     // takes its value from the sync parent
		Disabled = 2, // never takes part
		NotSet = 3,   // no mode given
	};
	static constexpr unsigned c_uClassId = 218558843;
	static oCTStr<char> GetLabel(unsigned index);
};
oDECLARE_ENUM(oSSyncMode::EType, oSSyncMode::c_uClassId)

constexpr unsigned c_uSyncModeUserDataId = 218548872;

void oSetSyncMode(oIMetaItem& item, unsigned mode);
unsigned oGetSyncMode(oIMetaItem const& item);
unsigned oGetMetaClassSyncMode(oIMetaClass const& meta);
unsigned oGetMetaFieldSyncMode(oIMetaField const& field);

// One field of a synchronizable object and its mode; reflected for the
// editor with the read-only properties "Field" (the field's label) and "Mode".
struct oSSyncFieldInfo
{
	oIMetaField const* m_pField = nullptr;
	unsigned m_uMode = oSSyncMode::Sync;

	oIMetaField const* GetField() const { return m_pField; }
	unsigned GetFieldId() const;
	oSSyncMode::EType GetMode() const { return oSSyncMode::EType(m_uMode); }
	oCTString<char> Ui_GetFieldLabel() const;

	static constexpr unsigned c_uFieldLabelPropertyId = 218558844;
	static constexpr unsigned c_uModePropertyId = 218558845;
	oREFLECTED_CLASS(oSSyncFieldInfo, oCNullClass, 218558769)
};

class oISynchronizable : public oISerializable, public oCTNodeListNode<oISynchronizable, 0>
{
	oREFLECTED_VIRTUAL_CLASS(oISynchronizable, oISerializable, 836570)
public:
	oISynchronizable() = default;
	oISynchronizable(oISynchronizable const& other);
	~oISynchronizable() override;

	bool Serialize(oISerializer& s) override;
	virtual oIMetaField const& GetSyncActualField(oIMetaField const& field) const { return field; }

	static bool IsSyncFieldAllowed(oIMetaField const& field);
	void SetSyncAllowed(bool allowed);
	bool IsSyncAllowed() const { return m_bSyncAllowed; }
	void RefreshSyncFieldModes();
	unsigned GetSyncFieldMode(oIMetaField const& field) const;
	unsigned GetSyncFieldMode(unsigned fieldId) const;
	void SetSyncFieldMode(oIMetaField const& field, unsigned mode);
	oISynchronizable const* GetSyncFieldSource(unsigned fieldId) const;
	bool HasSyncAncestor(oISynchronizable const& ancestor) const;
	void SetSyncParent(oISynchronizable& parent);
	void ClearSyncParent();
	void ClearAllSyncChildren();
	void SyncFieldApplyFromParent(oIMetaField const& field);
	void SyncFieldApplyToChildrenRec(oIMetaField const& field) const;
	void SyncFieldApplyAllFromParent();
	void SyncFieldApplyAllToChildrenRec() const;

	oISynchronizable* GetSyncParent() const { return m_pSyncParent; }
	oCTVector<oSSyncFieldInfo> const& GetSyncFieldInfos() const { return m_aoSyncFieldInfos; }
	oCTNodeList<oISynchronizable, 0> const& GetSyncChildren() const { return m_oSyncChildren; }
	unsigned GetDefaultSyncMode() const { return m_uDefaultSyncMode; }
	void SetDefaultSyncMode(unsigned mode) { m_uDefaultSyncMode = mode; }

private:
	oSSyncFieldInfo const* _FindInfo(unsigned fieldId) const;
	void* _Object() const { return dynamic_cast<void*>(const_cast<oISynchronizable*>(this)); }

	// What registration and unregistration read comes last, beside the
	// flags of the classes above (game atoms), so that a pass over many
	// objects pays for as few cache lines as it can.
	oCTVector<oSSyncFieldInfo> m_aoSyncFieldInfos;
	mutable oCTNodeList<oISynchronizable, 0> m_oSyncChildren;
	oISynchronizable* m_pSyncParent = nullptr;
	bool m_bSyncAllowed = false;
	bool m_bModesRefreshed = false;
	unsigned m_uDefaultSyncMode = oSSyncMode::Sync;
};
