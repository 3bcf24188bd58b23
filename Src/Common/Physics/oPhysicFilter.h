#pragma once
// Collision flags and filters: every physics object and query carries an
// oCPhysicFilter of two 16-bit words, the groups it belongs to and the mask
// of groups it collides with. Named presets bundle a group and a mask under a
// 32-bit id so that level data naming a preset picks up later changes to it.
//
//     oCPhysicFilter filter;
//     filter.SetPreset(c_uPlayerPreset);          // unknown ids change nothing
//     bool const hit = filter.Accepts(oCPhysicFilter::DefaultStatic);
//
// oCPhysicFlagsMgr holds the 16 flag labels, colours and visibility used by
// editors and debug drawing, and the preset list. g_oDefaultPhysicFlagsMgr is
// the one filters look presets up in; the game fills it at start-up and the
// hook of priority 1750 empties it at shut-down. Flag indices outside 0-15 are
// refused with an error (setters change nothing, getters answer defaults).
// Main thread only.

#include <cstdint>

#include "Kernel/Numbers/oColor.h"
#include "Kernel/Strings/oString.h"
#include "Kernel/Containers/oVector.h"
#include "Reflection/oRegisterClass.h"

class oISerializer;
class oCImDrawOpt;
class oCPhysicFlagsMgr;

class oCPhysicFlagSet
{
	oREFLECTED_CLASS(oCPhysicFlagSet, oCNullClass, 207474449)
public:
	oCPhysicFlagSet() = default;
	oCPhysicFlagSet(oCPhysicFlagSet const&) = default;
	oCPhysicFlagSet& operator=(oCPhysicFlagSet const&) = default;
	explicit oCPhysicFlagSet(uint16_t flags) : m_u16Flags(flags) {}

	void SetFlags(uint16_t flags) { m_u16Flags = flags; }
	uint16_t GetFlags() const { return m_u16Flags; }
	// Bits above 15 are refused with an error.
	void SetFlag(unsigned index, bool on);
	void SetAllTrue() { m_u16Flags = 0xFFFF; }
	void SetAllFalse() { m_u16Flags = 0; }
	static oCPhysicFlagsMgr& GetMgr();

	// A reserved word 0, the flag word, a reserved byte 0 (both ignored when read).
	bool Serialize(oISerializer& s, char const* name);

private:
	uint16_t m_u16Flags = 0;
};

class oCPhysicFilter
{
	oREFLECTED_CLASS(oCPhysicFilter, oCNullClass, 207475000)
public:
	static constexpr uint32_t c_uCustom = 0xFFFFFFFFu;
	static constexpr uint16_t c_u16Version = 1;

	oCPhysicFilter() = default;
	oCPhysicFilter(oCPhysicFilter const&) = default;
	oCPhysicFilter& operator=(oCPhysicFilter const&) = default;
	oCPhysicFilter(uint16_t group, uint16_t mask) : m_u16Group(group), m_u16Mask(mask) {}

	static const oCPhysicFilter DefaultStatic;
	static const oCPhysicFilter DefaultDynamic;
	static const oCPhysicFilter All;

	void Set(uint16_t group, uint16_t mask)
	{
		m_uPresetId = c_uCustom;
		m_u16Group = group;
		m_u16Mask = mask;
	}
	// c_uCustom makes the filter custom; a registered id copies that preset's
	// id, group and mask; an unknown id leaves the filter as it is.
	void SetPreset(unsigned id);

	uint32_t GetPresetId() const { return m_uPresetId; }
	uint16_t GetGroup() const { return m_u16Group; }
	uint16_t GetMask() const { return m_u16Mask; }
	bool IsCustom() const { return m_uPresetId == c_uCustom; }
	// Each one's group meets the other's mask.
	bool Accepts(oCPhysicFilter const& other) const
	{
		return (m_u16Group & other.m_u16Mask) != 0 && (other.m_u16Group & m_u16Mask) != 0;
	}

	// Group and mask only: the preset id is not compared.
	bool operator==(oCPhysicFilter const& o) const { return m_u16Group == o.m_u16Group && m_u16Mask == o.m_u16Mask; }
	bool operator!=(oCPhysicFilter const& o) const { return !(*this == o); }

	static oCPhysicFlagsMgr& GetMgr();

	// Version (1), preset id (absent in version 0), group, mask. A read of a
	// version above 1 or a truncated one fails and keeps the filter; a read
	// naming a registered preset takes that preset's current words, unless
	// the manager keeps the stored words of that id; version 0 keeps the
	// preset id the filter had.
	bool Serialize(oISerializer& s, char const* name);

private:
	uint32_t m_uPresetId = c_uCustom;
	uint16_t m_u16Group = 0;
	uint16_t m_u16Mask = 0;
};

inline constexpr uint16_t c_u16PhysicFilterAllGroups = 0xFFFF;

class oCPhysicRaycastFilter
{
public:
	oCPhysicRaycastFilter(uint16_t include, uint16_t exclude, uint16_t accept) : m_u16Include(include), m_u16Exclude(exclude), m_u16Accept(accept) {}
	bool operator==(oCPhysicRaycastFilter const& o) const
	{
		return m_u16Include == o.m_u16Include && m_u16Exclude == o.m_u16Exclude && m_u16Accept == o.m_u16Accept;
	}
	bool operator!=(oCPhysicRaycastFilter const& o) const { return !(*this == o); }

	uint16_t m_u16Include; // groups a ray may hit
	uint16_t m_u16Exclude; // groups it must not hit
	uint16_t m_u16Accept;  // tested against each candidate's mask
};

class oCPhysicFilterPreset
{
public:
	void Set(oCTStr<char> const& name, oCTStr<char> const& icon, unsigned id, uint16_t group, uint16_t mask)
	{
		m_sName = name;
		m_sIcon = icon;
		m_uId = id;
		m_u16Group = group;
		m_u16Mask = mask;
	}

	oCTString<char> m_sName;
	oCTString<char> m_sIcon;
	uint32_t m_uId = 0;
	uint16_t m_u16Group = 0;
	uint16_t m_u16Mask = 0;
};

class oCPhysicFlagsMgr
{
public:
	static constexpr unsigned c_uFlagCount = 16;
	typedef oCColor (*oTColorFunction)(uint16_t flags);

	oCPhysicFlagsMgr();
	oCPhysicFlagsMgr(oCPhysicFlagsMgr const&) = delete;
	oCPhysicFlagsMgr& operator=(oCPhysicFlagsMgr const&) = delete;

	// Out of range: an error; getters answer false, an empty label, black.
	bool GetFlagVisible(unsigned i) const;
	void SetFlagVisible(unsigned i, bool visible);
	oCTStr<char> GetFlagLabel(unsigned i) const;
	void SetFlagLabel(unsigned i, oCTStr<char> const& label);
	oCColor GetFlagColor(unsigned i) const;
	void SetFlagColor(unsigned i, oCColor const& colour);
	void SetColorFunction(oTColorFunction f) { m_pfColor = f; }

	// The mean of the colours of the set flags (each running sum clamped to
	// 1), opaque black for none; the colour function instead when installed.
	oCColor ComputeColor(uint16_t flags) const;
	// wire: base in that colour, wireframe, width 1, no blending; fill: its
	// red, green, blue at alpha 0.25, filled, width 1, blended, no depth write.
	void ComputeDebugDrawOptions(uint16_t flags, oCImDrawOpt const& base, oCImDrawOpt& wire, oCImDrawOpt& fill) const;

	void AddFilterPreset(oCTStr<char> const& name, oCTStr<char> const& icon, unsigned id, uint16_t group, uint16_t mask);
	// The first preset of that id, or null.
	oCPhysicFilterPreset const* FindFilterPreset(unsigned id) const;
	// A filter read with this preset id keeps its stored words instead of
	// taking the preset's (an id that once named two presets).
	void KeepStoredWordsOf(unsigned id);
	bool KeepsStoredWordsOf(unsigned id) const { return m_vKeptIds.Find(id); }
	oCTVector<oCPhysicFilterPreset> const& GetFilterPresets() const { return m_vPresets; }

	// Empties the preset list and the kept ids and clears the 16 labels.
	void Shutdown();

private:
	bool _CheckIndex(unsigned i) const;

	bool m_abVisible[c_uFlagCount];
	oCTString<char> m_asLabels[c_uFlagCount];
	oCColor m_aoColors[c_uFlagCount];
	oTColorFunction m_pfColor = nullptr;
	oCTVector<oCPhysicFilterPreset> m_vPresets;
	oCTVector<unsigned> m_vKeptIds;
};

extern oCPhysicFlagsMgr g_oDefaultPhysicFlagsMgr;

void _oCleanupPhysicFlagsMgr(bool start);
