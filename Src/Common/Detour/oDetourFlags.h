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
// Main thread only.

#include <cstdint>

#include "Kernel/Numbers/oColor.h"
#include "Kernel/Strings/oString.h"

class oISerializer;

// One byte, bit i = flag i (0 to 5).
class oCDetourFlagSet
{
public:
	static constexpr unsigned c_uFlagCount = 6;
	static constexpr uint8_t c_uAllFlags = 63;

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
	void SetFlags(uint8_t flags) { m_uFlags = flags; }
	void SetAllTrue() { m_uFlags = c_uAllFlags; }
	void SetAllFalse() { m_uFlags = 0; }

private:
	uint8_t m_uFlags = 0;
};

class oCDetourFlagsMgr
{
public:
	// Reads or writes what a game stores after the flag byte, given the
	// stored version of the set.
	typedef bool (*oTSerializeHook)(oISerializer& s, oCDetourFlagSet& set, unsigned version);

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

	// Empties the labels.
	void Shutdown();

private:
	bool m_abVisible[oCDetourFlagSet::c_uFlagCount];
	oCTString<char> m_asLabels[oCDetourFlagSet::c_uFlagCount];
	oCColor m_acColors[oCDetourFlagSet::c_uFlagCount];
	oTSerializeHook m_pSerializeHook = nullptr;
};

extern oCDetourFlagsMgr g_oDetourFlagsMgr;
