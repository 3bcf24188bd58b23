#pragma once
// oIMetaItem: the base of everything reflected (types, members, arguments,
// enumeration values): name, editor label, 32-bit id, 32-bit flag word and
// typed user data. Also the class version word and the full type id of
// composed types.

#include <cstddef>
#include <cstdint>

#include "Kernel/Runtime/oConsole.h"
#include "Kernel/Strings/oString.h"
#include "Kernel/Containers/oVector.h"

// Bits of the flag word. Several bits mean one thing on types and another on
// members; both names are given.
struct oSMetaFlags
{
	enum : uint32_t
	{
		Foreign = 0x01,     // member: owned by someone else, Clear leaves it alive
		Kind1 = 0x02,       // first constructor flag
		Kind2 = 0x04,       // second constructor flag (script-callable members)
		Const = 0x08,       // plain or pointer meta type of a const value
		Initialized = 0x10, // class: Initialize has run
		Saved = 0x10,       // field: written and read by reflection serialization
		Plain = 0x20,       // type: objects have no virtual-table pointer
		ReadOnly = 0x20,    // member: not settable through editors and record subjects
		Abstract = 0x40,    // class: never created by factories
		Obsolete = 0x80,    // class: kept for loading old data only
	};
};

// Item kinds answered by GetItemType.
struct oSMetaItemType
{
	enum : unsigned
	{
		Class = 0,
		PointerType = 2,
		ReferenceType = 3,
		Property = 4,
		Attribute = 5,
		Function = 6,
		Method = 7,
		Argument = 8,
		Adapter = 9,
		Aspect = 10,
		EnumValue = 11,
		PlainType = 13,
	};
};

// Class data versions are oCVersion values (Kernel/oConsole.h); static
// constructors give them as one word, major in the low half, minor in the high half.
inline constexpr oCVersion oVersionFromWord(uint32_t word) { return oCVersion(uint16_t(word & 0xFFFF), uint16_t(word >> 16)); }
inline constexpr uint32_t oVersionToWord(oCVersion const& version)
{
	return uint32_t(version.m_u16Major) | (uint32_t(version.m_u16Minor) << 16);
}

// Typed extra data attached to an item by other subsystems.
class oIMetaItemUserData
{
public:
	explicit oIMetaItemUserData(unsigned typeId) : m_uTypeId(typeId) {}
	oIMetaItemUserData(oIMetaItemUserData const&) = default;
	virtual ~oIMetaItemUserData() = default;
	virtual void Clear() {}
	unsigned GetTypeId() const { return m_uTypeId; }

private:
	unsigned m_uTypeId;
};

template <class T>
class oCTMetaItemUserData : public oIMetaItemUserData
{
public:
	oCTMetaItemUserData(unsigned typeId, T const& value) : oIMetaItemUserData(typeId), m_oValue(value) {}
	T& GetValue() { return m_oValue; }
	T const& GetValue() const { return m_oValue; }

private:
	T m_oValue;
};

// Holds an owned object, deleted with the record.
template <class T>
class oCTOwnPointerMetaItemUserData : public oIMetaItemUserData
{
public:
	oCTOwnPointerMetaItemUserData(unsigned typeId, T* value) : oIMetaItemUserData(typeId), m_pValue(value) {}
	oCTOwnPointerMetaItemUserData(oCTOwnPointerMetaItemUserData const&) = delete;
	~oCTOwnPointerMetaItemUserData() override { oDelete(m_pValue); }
	T* GetValue() const { return m_pValue; }

private:
	T* m_pValue;
};

// Creates a record holding a copy of the value.
template <class Record, class T>
Record* _oNewParam(unsigned typeId, T const& value)
{
	return oNew<Record>(typeId, value);
}

// Icon-image records (type c_uIconTextureMetaItemUserDataId) are made and read
// by the render side through this provider; the reflection core only stores them.
class oIIconMetaItemUserDataApi
{
public:
	virtual ~oIIconMetaItemUserDataApi() = default;
};
constexpr unsigned c_uIconTextureMetaItemUserDataId = 14860;

class oIMetaItem
{
public:
	oIMetaItem(bool flag1, bool flag2, unsigned id);
	oIMetaItem(oIMetaItem const& other);
	oIMetaItem& operator=(oIMetaItem const&) = delete;
	virtual ~oIMetaItem();

	virtual void Clear();
	virtual unsigned GetItemType() const = 0;
	virtual void SetName(oCTStr<char> const& name);
	virtual void SetLabel(oCTStr<char> const& label);

	oCTString<char> const& GetName() const { return m_sName; }
	// The label, or the name when the label is empty.
	oCTStr<char> GetLabel() const { return m_sLabel.IsEmpty() ? oCTStr<char>(m_sName) : oCTStr<char>(m_sLabel); }
	oCTString<char>& GrabLabel() { return m_sLabel; }
	bool HasLabel() const { return m_sLabel.IsNotEmpty(); }

	unsigned GetId() const { return m_uId; }
	void SetId(unsigned id) { m_uId = id; }

	uint32_t GetFlags() const { return m_uFlags; }
	void SetFlags(uint32_t flags) { m_uFlags = flags; }
	bool HasFlags(uint32_t flags) const { return (m_uFlags & flags) == flags; }
	void AddFlags(uint32_t flags) { m_uFlags |= flags; }
	void RemoveFlags(uint32_t flags) { m_uFlags &= ~flags; }
	void ChangeFlags(uint32_t flags, bool set) { set ? AddFlags(flags) : RemoveFlags(flags); }

	// User data: owned, in insertion order; look-ups return the first of a type.
	void AddUserData(oIMetaItemUserData& data) { m_vpUserData.AddCopy(&data); }
	oIMetaItemUserData* FindUserData(unsigned typeId) const;
	bool RemoveUserDataValue(unsigned typeId);
	oIMetaItemUserData* GetIconData() const { return FindUserData(c_uIconTextureMetaItemUserDataId); }
	static void SetIconApi(oIIconMetaItemUserDataApi* api);
	static oIIconMetaItemUserDataApi* GetIconApi();

	// Help texts, documentation links and icon names are not kept.
	void SetHelp(oCTStr<char> const&) {}
	void SetDocLink(oCTStr<char> const&) {}
	void SetIcon(oCTStr<char> const&) {}
	oCTStr<char> GetHelp() const { return c_sEmpty; }
	oCTStr<char> GetDocLink() const { return c_sEmpty; }
	oCTStr<char> GetIcon() const { return c_sEmpty; }

	// Returns the counter's value, then decrements it (first 0xFFFFFFFF).
	static unsigned GetNewDynamicId();

	// The name without leading underscores and the silent prefixes "Ui", "UI", "Sc", "SC".
	static oCTStr<char> GetCleanName(oCTStr<char> const& name);
	// Appends an editor label made from an identifier: 'MaxLifeTime' gives 'Max life time'.
	static void BuildDummyLabel(oCTStr<char> const& source, oCTString<char>& label);

	// Text form: 'i' id, 'l' label, 'n' name, 'x' address, other characters as they are.
	void FormatTo(oCTString<char>& out, oCTStr<char> const& format = oCTStrLiteral<char>("l(i)")) const;

protected:
	oCTString<char> m_sName;
	oCTString<char> m_sLabel;
	unsigned m_uId;
	uint32_t m_uFlags;
	oCTVector<oIMetaItemUserData*> m_vpUserData;
};

// The full type id of a composed type: up to eight ids, one flag bit each.
class oCMetaTypeFullId
{
public:
	static constexpr unsigned c_uMaxIds = 8;

	oCMetaTypeFullId() = default;
	oCMetaTypeFullId(unsigned id, bool flag) { Append(id, flag); }

	// False (and nothing stored) when all eight places are used: a ninth id
	// would not fit, and a shortened id must not match another type.
	bool Append(unsigned id, bool flag);
	bool Append(oCMetaTypeFullId const& other);
	void Clear();

	unsigned GetCount() const { return m_uCount; }
	unsigned GetId(unsigned i) const { return m_auIds[i]; }
	bool GetFlag(unsigned i) const { return (m_uFlags >> i) & 1; }
	// Set when an Append was refused; such an id names no type.
	bool IsOverflowed() const { return m_bOverflow; }

	bool operator==(oCMetaTypeFullId const& o) const;
	bool operator!=(oCMetaTypeFullId const& o) const { return !(*this == o); }
	uint64_t ComputeHash() const;

	// The ids in decimal separated by blanks; an empty id prints "0".
	void FormatTo(oCTString<char>& out) const;

private:
	unsigned m_auIds[c_uMaxIds] = {};
	uint8_t m_uFlags = 0;
	uint8_t m_uCount = 0;
	bool m_bOverflow = false;
};

inline bool _oAppendFullId(oCMetaTypeFullId& fullId, unsigned id, bool flag) { return fullId.Append(id, flag); }
