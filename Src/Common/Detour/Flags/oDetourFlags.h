#pragma once
// The six area flags of navigation polygons and their manager. A flag says
// that a polygon is a kind of ground some agents may or may not cross; the
// engine names them "Flag 0" to "Flag 5", and the game gives them its own
// labels, debug colours and a hook that reads older stored flag sets:
//
//     g_oDetourFlagsMgr.SetFlagLabel(0, oCTStrLiteral<char>("No respawn"));
//     g_oDetourFlagsMgr.SetFlagColor(0, oColors::Black);
//     g_oDetourFlagsMgr.SetSerializeHook(&_oMyGameSerializeDetourFlags);
//
// In a tile build the flag byte is the polygon's Recast area (0 is not
// walkable, 63 all flags) and its Detour flags; at run time marks rewrite it
// under a mask: new = (old AND NOT mask) OR (value AND mask). Main thread only.

#include <cstdint>

#include "Kernel/Containers/oVector.h"
#include "Kernel/Numbers/oColor.h"
#include "Kernel/Strings/oString.h"
#include "Reflection/oRegisterClass.h"

class oISerializer;

// One byte, bit i = flag i (0 to 5); the operations never set bits 6 and 7.
class oCDetourFlagSet
{
	oREFLECTED_CLASS(oCDetourFlagSet, oCNullClass, 57846)
public:
	static constexpr unsigned c_uFlagCount = 6;
	static constexpr uint8_t c_uAllFlags = 63;
	// What Serialize writes; readers take 0 to this one.
	static constexpr unsigned c_uVersion = 3;

	oCDetourFlagSet() = default;
	explicit oCDetourFlagSet(uint8_t flags) : m_uFlags(flags) {}

	bool GetFlag(unsigned i) const { return i < c_uFlagCount && (m_uFlags >> i) & 1u; }
	// Indexes past the six flags are ignored.
	void SetFlag(unsigned i, bool on)
	{
		if (i < c_uFlagCount)
			m_uFlags = uint8_t(on ? m_uFlags | (1u << i) : m_uFlags & ~(1u << i));
	}
	uint8_t GetFlags() const { return m_uFlags; }
	// Stored unchanged, bits 6 and 7 included.
	void SetFlags(uint8_t flags) { m_uFlags = flags; }
	void SetAllTrue() { m_uFlags = c_uAllFlags; }
	void SetAllFalse() { m_uFlags = 0; }
	void FlipAllFlags() { m_uFlags = uint8_t(~m_uFlags & c_uAllFlags); }
	void FlipFlags(oCDetourFlagSet const& other) { m_uFlags = uint8_t((m_uFlags ^ other.m_uFlags) & c_uAllFlags); }
	// The manager's colour of the six flags.
	oCColor ComputeColor() const;

	bool operator==(oCDetourFlagSet const& o) const { return m_uFlags == o.m_uFlags; }
	bool operator!=(oCDetourFlagSet const& o) const { return m_uFlags != o.m_uFlags; }

	// Its own versioned record: version, the byte (and the game's hook), then
	// from version 1 an obsolete byte and from version 2 an obsolete bool.
	// A version newer than c_uVersion is refused.
	bool Serialize(oISerializer& s, char const* name);

private:
	uint8_t m_uFlags = 0;
};

// A named value and mask that designers pick for area marks.
struct oCDetourAreaFlagsPreset
{
	// Not a preset: a mark's own value and mask. Never stored in the list.
	static constexpr unsigned c_uCustomId = 0xFFFFFFFFu;

	oCTString<char> m_sLabel;
	oCTString<char> m_sIconPath;
	unsigned m_uId = c_uCustomId;
	oCDetourFlagSet m_oValue;
	oCDetourFlagSet m_oMask;

	void Set(oCTStr<char> const& label, oCTStr<char> const& icon, unsigned id, uint8_t value, uint8_t mask);
};

// Options of collecting the polygons of a box.
struct oCDetourAreaParams
{
	bool m_bInsideOnly = true;
	bool m_bIncludeDisabled = false;
	bool m_bInflate = false;
};

struct oCDetourChangeAreaFlagsParams : oCDetourAreaParams
{
	oCDetourChangeAreaFlagsParams(uint8_t value, uint8_t mask) : m_uValue(value), m_uMask(mask) {}
	uint8_t m_uValue;
	uint8_t m_uMask;
};

class oCDetourFlagsMgr
{
public:
	// Reads or writes what a game stores after the flag byte, given the
	// stored version of the set.
	typedef bool (*oTSerializeHook)(oISerializer& s, oCDetourFlagSet& set, unsigned version);
	// A game's colour of a flag byte (the six flags only).
	typedef oCColor (*oTColorHook)(uint8_t flags);

	oCDetourFlagsMgr();
	oCDetourFlagsMgr(oCDetourFlagsMgr const&) = delete;
	oCDetourFlagsMgr& operator=(oCDetourFlagsMgr const&) = delete;

	// Indexes 0 to 5; others are ignored (read: hidden, empty, black).
	bool GetFlagVisible(unsigned i) const { return i < oCDetourFlagSet::c_uFlagCount && m_abVisible[i]; }
	void SetFlagVisible(unsigned i, bool visible);
	oCTStr<char> GetFlagLabel(unsigned i) const;
	void SetFlagLabel(unsigned i, oCTStr<char> const& label);
	oCColor const& GetFlagColor(unsigned i) const;
	void SetFlagColor(unsigned i, oCColor const& color);

	void SetSerializeHook(oTSerializeHook hook) { m_pSerializeHook = hook; }
	oTSerializeHook GetSerializeHook() const { return m_pSerializeHook; }
	// The flag byte, then the hook when one is installed (its answer).
	bool SerializeFlags(oISerializer& s, oCDetourFlagSet& set, unsigned version) const;

	void SetColorHook(oTColorHook hook) { m_pColorHook = hook; }
	oTColorHook GetColorHook() const { return m_pColorHook; }
	// The hook's colour, or the default rule, of value AND mask: the mean of
	// the set flags' colours (each component clamped to 1), black for none.
	oCColor ComputeColor(uint8_t value, uint8_t mask) const;

	// The custom id is refused (false, nothing added).
	bool AddAreaFlagsPreset(oCTStr<char> const& label, oCTStr<char> const& icon, unsigned id, uint8_t value, uint8_t mask);
	oCTVector<oCDetourAreaFlagsPreset> const& GetPresets() const { return m_aPresets; }
	// The first preset of that id, or null.
	oCDetourAreaFlagsPreset const* FindPreset(unsigned id) const;

	// Empties the labels and the presets.
	void Shutdown();

private:
	bool m_abVisible[oCDetourFlagSet::c_uFlagCount];
	oCTString<char> m_asLabels[oCDetourFlagSet::c_uFlagCount];
	oCColor m_acColors[oCDetourFlagSet::c_uFlagCount];
	oTColorHook m_pColorHook = nullptr;
	oTSerializeHook m_pSerializeHook = nullptr;
	oCTVector<oCDetourAreaFlagsPreset> m_aPresets;
};

extern oCDetourFlagsMgr g_oDetourFlagsMgr;

// A change that sets all six flags' mask with bit 0x40 of the value clear:
// run-time changes skip it (a full-mask mark only acts in tile builds).
inline bool oDetourIsFullMaskAndAllFlagsNull(uint8_t mask, uint8_t value)
{
	return (mask & oCDetourFlagSet::c_uAllFlags) == oCDetourFlagSet::c_uAllFlags && (value & 0x40) == 0;
}

// The debug colour of a Recast area, as the library's debug drawing packs
// it (red in the low byte): the manager's colour of area AND 63 with its
// alpha scaled by alpha / 255.
unsigned _oDetourAreaToCol(unsigned char area, int alpha);
