#include "Physics/oPhysicFilter.h"

#include <algorithm>
#include <cstdio>

#include "Kernel/Runtime/oConsole.h"
#include "Kernel/Runtime/oGlobalFunction.h"
#include "Kernel/Runtime/oStartupOrder.h"
#include "Math/Geometry/oImRenderer.h"
#include "Serialization/oSerializer.h"

oCPhysicFlagsMgr g_oDefaultPhysicFlagsMgr;

// --- oCPhysicFlagSet ---------------------------------------------------------------

void oCPhysicFlagSet::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCPhysicFlagSet)

void oCPhysicFlagSet::SetFlag(unsigned index, bool on)
{
	if (index >= oCPhysicFlagsMgr::c_uFlagCount)
	{
		oReportError("Physics", "flag %u is out of the 16 collision flags", index);
		return;
	}
	uint16_t const bit = uint16_t(1u << index);
	m_u16Flags = on ? uint16_t(m_u16Flags | bit) : uint16_t(m_u16Flags & ~bit);
}

oCPhysicFlagsMgr& oCPhysicFlagSet::GetMgr()
{
	return g_oDefaultPhysicFlagsMgr;
}

bool oCPhysicFlagSet::Serialize(oISerializer& s, char const*)
{
	unsigned reserved = 0;
	unsigned char pad = 0;
	uint16_t flags = m_u16Flags;
	if (!s.Serialize(reserved, "Reserved") || !s.Serialize(flags, "Flags") || !s.Serialize(pad, "Pad"))
		return false;
	m_u16Flags = flags;
	return true;
}

// --- oCPhysicFilter ----------------------------------------------------------------

const oCPhysicFilter oCPhysicFilter::DefaultStatic(0x0001, 0xFFFE);
const oCPhysicFilter oCPhysicFilter::DefaultDynamic(0x0002, 0xFFFF);
const oCPhysicFilter oCPhysicFilter::All(0xFFFF, 0xFFFF);

void oCPhysicFilter::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCPhysicFilter)

void oCPhysicFilter::SetPreset(unsigned id)
{
	if (id == c_uCustom)
	{
		m_uPresetId = c_uCustom;
		return;
	}
	if (oCPhysicFilterPreset const* preset = g_oDefaultPhysicFlagsMgr.FindFilterPreset(id))
	{
		m_uPresetId = preset->m_uId;
		m_u16Group = preset->m_u16Group;
		m_u16Mask = preset->m_u16Mask;
	}
}

oCPhysicFlagsMgr& oCPhysicFilter::GetMgr()
{
	return g_oDefaultPhysicFlagsMgr;
}

bool oCPhysicFilter::Serialize(oISerializer& s, char const*)
{
	if (s.IsSaving())
	{
		uint16_t version = c_u16Version;
		return s.Serialize(version, "Version") && s.Serialize(m_uPresetId, "PresetId") && s.Serialize(m_u16Group, "Group") &&
			   s.Serialize(m_u16Mask, "Mask");
	}
	// Read aside: a refused or truncated filter keeps what it had.
	uint16_t version = 0;
	if (!s.Serialize(version, "Version"))
		return false;
	if (version > c_u16Version)
	{
		oReportError("Physics", "collision filter version %u is newer than %u", unsigned(version), unsigned(c_u16Version));
		return false;
	}
	uint32_t presetId = m_uPresetId;
	uint16_t group = 0, mask = 0;
	if ((version != 0 && !s.Serialize(presetId, "PresetId")) || !s.Serialize(group, "Group") || !s.Serialize(mask, "Mask"))
		return false;
	m_uPresetId = presetId;
	m_u16Group = group;
	m_u16Mask = mask;
	if (m_uPresetId != c_uCustom && !g_oDefaultPhysicFlagsMgr.KeepsStoredWordsOf(m_uPresetId))
		SetPreset(m_uPresetId);
	return true;
}

// --- oCPhysicFlagsMgr --------------------------------------------------------------

oCPhysicFlagsMgr::oCPhysicFlagsMgr()
{
	static oCColor const s_aoDefault[c_uFlagCount] = {oColors::Blue, oColors::Green, oColors::Red, oColors::Cyan, oColors::Purple,
		oColors::Yellow, oColors::DarkBlue, oColors::DarkGreen, oColors::DarkRed, oColors::White, oColors::LightGray, oColors::DarkGray,
		oColors::LightBlue, oColors::LightGreen, oColors::LightRed, oColors::Orange};
	char label[16];
	for (unsigned i = 0; i < c_uFlagCount; ++i)
	{
		m_abVisible[i] = true;
		int const n = std::snprintf(label, sizeof(label), "Flag %u", i);
		m_asLabels[i] = oCTStr<char>(label, uint32_t(n));
		m_aoColors[i] = s_aoDefault[i];
	}
}

bool oCPhysicFlagsMgr::_CheckIndex(unsigned i) const
{
	if (i < c_uFlagCount)
		return true;
	oReportError("Physics", "flag %u is out of the 16 collision flags", i);
	return false;
}

bool oCPhysicFlagsMgr::GetFlagVisible(unsigned i) const
{
	return _CheckIndex(i) && m_abVisible[i];
}

void oCPhysicFlagsMgr::SetFlagVisible(unsigned i, bool visible)
{
	if (_CheckIndex(i))
		m_abVisible[i] = visible;
}

oCTStr<char> oCPhysicFlagsMgr::GetFlagLabel(unsigned i) const
{
	return _CheckIndex(i) ? oCTStr<char>(m_asLabels[i]) : oCTStr<char>();
}

void oCPhysicFlagsMgr::SetFlagLabel(unsigned i, oCTStr<char> const& label)
{
	if (_CheckIndex(i))
		m_asLabels[i] = label;
}

oCColor oCPhysicFlagsMgr::GetFlagColor(unsigned i) const
{
	return _CheckIndex(i) ? m_aoColors[i] : oColors::Black;
}

void oCPhysicFlagsMgr::SetFlagColor(unsigned i, oCColor const& colour)
{
	if (_CheckIndex(i))
		m_aoColors[i] = colour;
}

oCColor oCPhysicFlagsMgr::ComputeColor(uint16_t flags) const
{
	if (m_pfColor)
		return m_pfColor(flags);
	// The default colouring reads the default manager's colours, whichever
	// manager is asked.
	oCColor const* colours = g_oDefaultPhysicFlagsMgr.m_aoColors;
	oCColor c = oColors::Black;
	unsigned count = 0;
	for (unsigned i = 0; i < c_uFlagCount; ++i)
	{
		if (!(flags & (1u << i)))
			continue;
		c.m_fR = std::min(c.m_fR + colours[i].m_fR, 1.f);
		c.m_fG = std::min(c.m_fG + colours[i].m_fG, 1.f);
		c.m_fB = std::min(c.m_fB + colours[i].m_fB, 1.f);
		c.m_fA = std::min(c.m_fA + colours[i].m_fA, 1.f);
		++count;
	}
	if (count > 0)
	{
		float const f = 1.f / float(count);
		c.m_fR = std::min(c.m_fR * f, 1.f);
		c.m_fG = std::min(c.m_fG * f, 1.f);
		c.m_fB = std::min(c.m_fB * f, 1.f);
		c.m_fA = std::min(c.m_fA * f, 1.f);
	}
	return c;
}

void oCPhysicFlagsMgr::ComputeDebugDrawOptions(uint16_t flags, oCImDrawOpt const& base, oCImDrawOpt& wire, oCImDrawOpt& fill) const
{
	oCColor const c = ComputeColor(flags);
	wire = oCImDrawOpt(base, c);
	wire.m_bWireframe = true;
	wire.m_fLineWidth = 1.f;
	wire.m_bAlphaBlend = false;
	fill = oCImDrawOpt(base, oCColor(c.m_fR, c.m_fG, c.m_fB, 0.25f));
	fill.m_bWireframe = false;
	fill.m_fLineWidth = 1.f;
	fill.m_bAlphaBlend = true;
	fill.m_bDepthWrite = false;
}

void oCPhysicFlagsMgr::AddFilterPreset(oCTStr<char> const& name, oCTStr<char> const& icon, unsigned id, uint16_t group, uint16_t mask)
{
	m_vPresets.Add().Set(name, icon, id, group, mask);
}

oCPhysicFilterPreset const* oCPhysicFlagsMgr::FindFilterPreset(unsigned id) const
{
	for (unsigned i = 0; i < m_vPresets.GetLength(); ++i)
		if (m_vPresets[i].m_uId == id)
			return &m_vPresets[i];
	return nullptr;
}

void oCPhysicFlagsMgr::KeepStoredWordsOf(unsigned id)
{
	if (!KeepsStoredWordsOf(id))
		m_vKeptIds.AddCopy(id);
}

void oCPhysicFlagsMgr::Shutdown()
{
	m_vPresets.Clear();
	m_vKeptIds.Clear();
	for (oCTString<char>& label : m_asLabels)
		label.Clear();
}

void _oCleanupPhysicFlagsMgr(bool start)
{
	if (!start)
		g_oDefaultPhysicFlagsMgr.Shutdown();
}
static oCGlobalFunction s_oCleanupPhysicFlagsMgrHook(&_oCleanupPhysicFlagsMgr, oStartup::c_uFlagManagers, "_oCleanupPhysicFlagsMgr");
