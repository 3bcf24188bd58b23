/*
 * Flag sets hold only a byte; their colour and the core of their stored record come from the
 * global manager, which can pass both on to hooks a game installs. The manager's constructor gives
 * each flag a visible state, a label and a colour, and the setters replace these one by one.
 * Presets share one list, which the shutdown function empties together with the labels.
 */
#include "Detour/Flags/oDetourFlags.h"

#include <algorithm>
#include <cstdio>

#include "Kernel/Runtime/oConsole.h"
#include "Kernel/Runtime/oGlobalFunction.h"
#include "Kernel/Runtime/oStartupOrder.h"
#include "Serialization/oSerializer.h"

oCDetourFlagsMgr g_oDetourFlagsMgr;

void oCDetourFlagSet::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCDetourFlagSet)

oCColor oCDetourFlagSet::ComputeColor() const { return g_oDetourFlagsMgr.ComputeColor(m_uFlags, c_uAllFlags); }

bool oCDetourFlagSet::Serialize(oISerializer& s, char const* name)
{
	// When loading, this call overwrites version with the stored number, which then decides what
	// else is read. Older records end sooner: version 0 has neither trailing field, version 1 only
	// the byte.
	unsigned version = c_uVersion;
	if (!s.Serialize(version, name))
		return false;
	if (!s.IsSaving() && version > c_uVersion)
	{
		oReportError("Detour", "area-flag set version %u is newer than %u", version, c_uVersion);
		return false;
	}
	if (!g_oDetourFlagsMgr.SerializeFlags(s, *this, version))
		return false;
	if (version >= 1)
	{
		// The value goes nowhere, but it must still be read and written to keep the stream in step
		// with the record's layout.
		uint8_t obsolete = 0;
		if (!s.Serialize(obsolete, nullptr))
			return false;
	}
	if (version >= 2)
	{
		bool obsolete = false;
		if (!s.Serialize(obsolete, nullptr))
			return false;
	}
	return true;
}

void oCDetourAreaFlagsPreset::Set(oCTStr<char> const& label, oCTStr<char> const& icon, unsigned id, uint8_t value, uint8_t mask)
{
	m_sLabel = label;
	m_sIconPath = icon;
	m_uId = id;
	// All eight bits are kept, so bit 0x40 of a value is still there for
	// oDetourIsFullMaskAndAllFlagsNull to test.
	m_oValue.SetFlags(value);
	m_oMask.SetFlags(mask);
}

oCDetourFlagsMgr::oCDetourFlagsMgr()
{
	oCColor const colors[oCDetourFlagSet::c_uFlagCount] = {oColors::Blue, oColors::Green, oColors::Red, oColors::Cyan, oColors::Purple,
		oColors::Yellow};
	for (unsigned i = 0; i < oCDetourFlagSet::c_uFlagCount; ++i)
	{
		char label[8];
		std::snprintf(label, sizeof(label), "Flag %u", i);
		m_abVisible[i] = true;
		m_asLabels[i] = oCTStr<char>(label);
		m_acColors[i] = colors[i];
	}
}

void oCDetourFlagsMgr::SetFlagVisible(unsigned i, bool visible)
{
	if (i < oCDetourFlagSet::c_uFlagCount)
		m_abVisible[i] = visible;
}

oCTStr<char> oCDetourFlagsMgr::GetFlagLabel(unsigned i) const
{
	return i < oCDetourFlagSet::c_uFlagCount ? oCTStr<char>(m_asLabels[i]) : oCTStr<char>();
}

void oCDetourFlagsMgr::SetFlagLabel(unsigned i, oCTStr<char> const& label)
{
	if (i < oCDetourFlagSet::c_uFlagCount)
		m_asLabels[i] = label;
}

oCColor const& oCDetourFlagsMgr::GetFlagColor(unsigned i) const
{
	return i < oCDetourFlagSet::c_uFlagCount ? m_acColors[i] : oColors::Black;
}

void oCDetourFlagsMgr::SetFlagColor(unsigned i, oCColor const& color)
{
	if (i < oCDetourFlagSet::c_uFlagCount)
		m_acColors[i] = color;
}

bool oCDetourFlagsMgr::SerializeFlags(oISerializer& s, oCDetourFlagSet& set, unsigned version) const
{
	uint8_t flags = set.GetFlags();
	if (!oSTSerialize<uint8_t>::Serialize(s, flags, "flags"))
		return false;
	// The byte is in the set before the hook runs, so a hook that reads an old version can
	// translate it in place.
	set.SetFlags(flags);
	return m_pSerializeHook ? m_pSerializeHook(s, set, version) : true;
}

oCColor oCDetourFlagsMgr::ComputeColor(uint8_t value, uint8_t mask) const
{
	uint8_t const flags = uint8_t(value & mask);
	if (m_pColorHook)
		return m_pColorHook(flags);
	oCColor sum(0.f, 0.f, 0.f, 1.f);
	unsigned count = 0;
	for (unsigned i = 0; i < oCDetourFlagSet::c_uFlagCount; ++i)
		if ((flags >> i) & 1u)
		{
			sum = sum + m_acColors[i];
			// The running sum is clamped before the division below: red parts of 0.75 and 0.5 add
			// up to 1.25, are cut to 1 and end as 0.5, not 0.625.
			sum.m_fR = std::min(sum.m_fR, 1.f);
			sum.m_fG = std::min(sum.m_fG, 1.f);
			sum.m_fB = std::min(sum.m_fB, 1.f);
			sum.m_fA = std::min(sum.m_fA, 1.f);
			++count;
		}
	if (count == 0)
		return sum;
	sum.Multiply(1.f / float(count));
	sum.m_fR = std::min(sum.m_fR, 1.f);
	sum.m_fG = std::min(sum.m_fG, 1.f);
	sum.m_fB = std::min(sum.m_fB, 1.f);
	sum.m_fA = std::min(sum.m_fA, 1.f);
	return sum;
}

bool oCDetourFlagsMgr::AddAreaFlagsPreset(oCTStr<char> const& label, oCTStr<char> const& icon, unsigned id, uint8_t value, uint8_t mask)
{
	// With this id kept out of the list, FindPreset returns null for it. Other ids are not tested
	// for duplicates; the preset added first is the one found.
	if (id == oCDetourAreaFlagsPreset::c_uCustomId)
	{
		oReportError("Detour", "area-flag preset \"%.*s\": id -1 stands for a custom value and mask", int(label.GetLength()),
			label.GetPtr());
		return false;
	}
	m_aPresets.Add().Set(label, icon, id, value, mask);
	return true;
}

oCDetourAreaFlagsPreset const* oCDetourFlagsMgr::FindPreset(unsigned id) const
{
	for (oCDetourAreaFlagsPreset const& preset : m_aPresets)
		if (preset.m_uId == id)
			return &preset;
	return nullptr;
}

void oCDetourFlagsMgr::Shutdown()
{
	// The default labels are made only in the constructor, so they do not come back after this.
	for (oCTString<char>& label : m_asLabels)
		label.Clear();
	m_aPresets.Clear();
}

unsigned _oDetourAreaToCol(unsigned char area, int alpha)
{
	oCColor c = g_oDetourFlagsMgr.ComputeColor(area, oCDetourFlagSet::c_uAllFlags);
	c.m_fA *= float(alpha) / 255.f;
	oCColor4u const u(c);
	// Bytes 255, 0, 0 and alpha 128 pack to 0x800000FF.
	return unsigned(u.m_uR) | unsigned(u.m_uG) << 8 | unsigned(u.m_uB) << 16 | unsigned(u.m_uA) << 24;
}

namespace
{
	void _oDetourFlagsShutdown(bool start)
	{
		if (!start)
			g_oDetourFlagsMgr.Shutdown();
	}
	oCGlobalFunction g_oDetourFlagsShutdownHook(&_oDetourFlagsShutdown, oStartup::c_uFlagManagers, "Detour flags");
} // namespace
