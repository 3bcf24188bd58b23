/*
 * Holds the data of an area mark: a box under a borrowed transform, a flag value with its mask,
 * and a priority. The value and mask are set directly or copied from a preset, and the box is
 * handed out as world bounds or as an oriented box. Reading refuses boxes that cover nothing, by
 * the same test owners can run before registering a mark.
 */
#include "Detour/Marks/oDetourAreaMark.h"

#include <cmath>

#include "Kernel/Runtime/oConsole.h"
#include "Math/Geometry/oImRenderer.h"
#include "Serialization/oSerializer.h"
#include "Serialization/oValueTypeSerialize.h"

oCMatrix4 const& oCDetourAreaMarkBase::SharedIdentity()
{
	// A local static is built on first use, so marks constructed during static initialisation also
	// get a valid address.
	static oCMatrix4 const s_oIdentity;
	return s_oIdentity;
}

oCDetourAreaMarkBase& oCDetourAreaMarkBase::operator=(oCDetourAreaMarkBase const& o)
{
	m_b3Box = o.m_b3Box;
	// The pointer is copied, not the matrix: the copy follows the source's transform and needs it
	// to stay alive.
	m_pTransform = o.m_pTransform;
	m_iPriority = o.m_iPriority;
	m_uPresetId = o.m_uPresetId;
	m_oValue = o.m_oValue;
	m_oMask = o.m_oMask;
	m_bInflate = o.m_bInflate;
	m_pOwner = nullptr;
	m_sName.Clear();
	return *this;
}

bool oCDetourAreaMarkBase::Serialize(oISerializer& s, char const* name)
{
	// Saving writes the current version and so takes every branch below; a field newer than the
	// file's version keeps the value the mark already had.
	unsigned version = c_uVersion;
	if (!s.Serialize(version, name))
		return false;
	// Fields have no lengths to skip by, so a newer record cannot be read past.
	if (!s.IsSaving() && version > c_uVersion)
	{
		oReportError("Detour", "area mark version %u is newer than %u", version, c_uVersion);
		return false;
	}
	if (!oSTSerialize<oCBox3>::Serialize(s, m_b3Box, nullptr))
		return false;
	if (version >= 4 && !s.Serialize(m_uPresetId, nullptr))
		return false;
	if (!m_oValue.Serialize(s, nullptr) || (version >= 1 && !m_oMask.Serialize(s, nullptr)))
		return false;
	if (version >= 2 && !s.Serialize(m_iPriority, nullptr))
		return false;
	if (version >= 3 && !s.Serialize(m_bInflate, nullptr))
		return false;
	// An unset box (the default) is stored as such; a box with a NaN or an
	// inside-out axis would mark nothing or everything.
	if (!s.IsSaving() && !(m_b3Box.m_v3Min == oCBox3::Empty.m_v3Min && m_b3Box.m_v3Max == oCBox3::Empty.m_v3Max) && !HasUsableBox())
	{
		oReportError("Detour", "area mark box (%g %g %g)-(%g %g %g) covers nothing", double(m_b3Box.m_v3Min.m_fX), double(m_b3Box.m_v3Min.m_fY),
			double(m_b3Box.m_v3Min.m_fZ), double(m_b3Box.m_v3Max.m_fX), double(m_b3Box.m_v3Max.m_fY), double(m_b3Box.m_v3Max.m_fZ));
		return false;
	}
	return true;
}

void oCDetourAreaMarkBase::ComputeWorldBounds(oCBox3& out) const { out.Transform(*m_pTransform, m_b3Box.m_v3Min, m_b3Box.m_v3Max); }

void oCDetourAreaMarkBase::ComputeOBox(oCOBox3& out) const
{
	out.m_m4Transform = *m_pTransform;
	out.m_b3Box = m_b3Box;
}

// A flat box of 4 by 0 by 4 passes, a single point does not, and one negative extent fails the
// whole box.
bool oCDetourAreaMarkBase::HasUsableBox() const
{
	oCVec3 const size = m_b3Box.m_v3Max - m_b3Box.m_v3Min;
	float const s[3] = {size.m_fX, size.m_fY, size.m_fZ};
	bool some = false;
	for (float v : s)
	{
		// NaN fails both tests.
		if (!(v >= 0.f) || !std::isfinite(v))
			return false;
		some = some || v > 0.f;
	}
	return some;
}

void oCDetourAreaMarkBase::SetFlagsPresetId(unsigned id)
{
	// Setting the id already held copies nothing, even if the preset or the mark's value has
	// changed since.
	if (id == m_uPresetId)
		return;
	// The custom id has no preset to look up, so it is handled before the search.
	if (id == oCDetourAreaFlagsPreset::c_uCustomId)
	{
		m_uPresetId = id;
		return;
	}
	oCDetourAreaFlagsPreset const* preset = g_oDetourFlagsMgr.FindPreset(id);
	if (!preset)
	{
		oReportError("Detour", "area mark '%.*s': no flags preset of id %u, kept %u", int(m_sName.GetLength()), m_sName.GetPtr(), id, m_uPresetId);
		return;
	}
	m_uPresetId = id;
	m_oValue = preset->m_oValue;
	m_oMask = preset->m_oMask;
}

void oCDetourAreaMarkBase::DebugDraw(oCImRenderer const& renderer, oCImDrawOpt const& options) const
{
	oCColor colour = g_oDetourFlagsMgr.ComputeColor(m_oValue.GetFlags(), m_oMask.GetFlags());
	// The manager chooses the colour, while the caller keeps control of the transparency.
	colour.m_fA = options.m_oColor.m_fA;
	renderer.DrawOBox(m_b3Box, *m_pTransform, oCImDrawOpt(options, colour));
}

oCImDrawOpt oCDetourAreaMarkBase::FilledPassOptions(oCImDrawOpt const& options, float alpha)
{
	oCImDrawOpt filled = options;
	filled.m_bWireframe = false;
	filled.m_fLineWidth = 1.f;
	filled.m_bAlphaBlend = true;
	filled.m_oColor.m_fA = alpha;
	return filled;
}

void oCDetourAreaMark::SetOwner(oIGameAtom const* object, oCTStr<char> const& folder, oCTStr<char> const& name, char const* kind)
{
	m_sName.Clear();
	if (object)
	{
		m_sName = folder;
		m_sName += oCTStrLiteral<char>("/");
		m_sName += name;
	}
	// The kind is appended without a separator and brings its own space: folder Yard, name Gate
	// and kind " [GO]" give "Yard/Gate [GO]". With no object the name is the kind alone.
	m_sName += oCTStr<char>(kind);
	m_pOwner = object;
	m_pGameObject = object;
}

void oCDetourAreaMark::ClearOwner()
{
	m_sName.Clear();
	m_pOwner = nullptr;
	m_pGameObject = nullptr;
}
