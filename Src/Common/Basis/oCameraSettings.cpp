/*
 * Reads, writes and reflects camera-related values. The fog and memo Serialize methods each handle
 * both directions through a local copy, and only a load checks that copy for infinities and NaN
 * before storing it in the object. A value that fails the check ends in oCameraRecordRefuse, which
 * reports the data source and supplies the false that the caller returns.
 */
#include "Basis/oCameraSettings.h"

#include <cmath>

#include "Kernel/Runtime/oConsole.h"
#include "Reflection/oMetaValueTypes.h"
#include "Reflection/oRegisterMember.h"
#include "Serialization/oValueTypeSerialize.h"

bool oCameraRecordIsFinite(oCVec3 const& v) { return std::isfinite(v.m_fX) && std::isfinite(v.m_fY) && std::isfinite(v.m_fZ); }

bool oCameraRecordRefuse(oISerializer& s, char const* record)
{
	// The name is printed by pointer and length through %.*s, so it needs no terminating zero.
	oCTStr<char> const source = s.GetDebugDataSourceName();
	oReportError("Camera", "%.*s: %s with a value that is not a finite number", int(source.GetLength()), source.GetPtr(), record);
	return false;
}

namespace
{
	bool oIsFiniteColor(oCColor const& c)
	{
		return std::isfinite(c.m_fR) && std::isfinite(c.m_fG) && std::isfinite(c.m_fB) && std::isfinite(c.m_fA);
	}
} // namespace

// --- clear settings ----------------------------------------------------------------

void oCClearSettings::StaticConstructor(oCMetaClass& meta)
{
	oREGISTER_ATTRIBUTE(meta, oCClearSettings, m_cClearColor, c_uColorAttributeId)
	->SetLabel(oCTStrLiteral<char>("Color"));
}
oREGISTER_CLASS(oCClearSettings)

// --- fog settings ------------------------------------------------------------------

void oCFogSettings::StaticConstructor(oCMetaClass& meta)
{
	oREGISTER_ATTRIBUTE(meta, oCFogSettings, m_cColor, 42236187)
	->SetLabel(oCTStrLiteral<char>("Color"));
	oIMetaAttribute* nearField = oREGISTER_ATTRIBUTE(meta, oCFogSettings, m_fNear, 42236185);
	nearField->SetLabel(oCTStrLiteral<char>("Near"));
	nearField->SetUnit(oCUnit::M);
	oIMetaAttribute* farField = oREGISTER_ATTRIBUTE(meta, oCFogSettings, m_fFar, 42236186);
	farField->SetLabel(oCTStrLiteral<char>("Far"));
	farField->SetUnit(oCUnit::M);
	oREGISTER_ATTRIBUTE(meta, oCFogSettings, m_bEnabled, 42236184)
	->SetLabel(oCTStrLiteral<char>("Enabled"));
}
oREGISTER_CLASS(oCFogSettings)

bool oCFogSettings::Serialize(oISerializer& s, char const*)
{
	// Read into a copy: a record that fails leaves the fog as it was.
	oCFogSettings read = *this;
	unsigned version = 0;
	// The chain fixes the stored order, and && stops at the first value that fails, before *this
	// has been touched.
	if (!s.Serialize(version, "Version") || !oSTSerialize<oCColor>::Serialize(s, read.m_cColor, "m_cColor") || !s.Serialize(read.m_fNear, "m_fNear") || !s.Serialize(read.m_fFar, "m_fFar") || !s.Serialize(read.m_bEnabled, "m_bEnabled"))
		return false;
	if (s.IsSaving())
		return true;
	if (!oIsFiniteColor(read.m_cColor) || !std::isfinite(read.m_fNear) || !std::isfinite(read.m_fFar))
		return oCameraRecordRefuse(s, "fog settings");
	*this = read;
	return true;
}

// --- editor memo -------------------------------------------------------------------

void oCEditorMemoCamera::StaticConstructor(oCMetaClass& meta)
{
	// Minor 1 is what tells Serialize that a record holds all eight vectors.
	meta.SetVersion(oCVersion(1, 1));
}
oREGISTER_CLASS(oCEditorMemoCamera)

bool oCEditorMemoCamera::Serialize(oISerializer& s)
{
	// Name i belongs to m_av3Vectors[i], with positions at even indices and look-at points at odd
	// ones, so this list must stay in step with c_uVectorCount.
	static char const* const s_aszNames[c_uVectorCount] = {
		"m_v3Pos", "m_v3LookAt", "m_v3Pos1", "m_v3LookAt1", "m_v3Pos2", "m_v3LookAt2", "m_v3Pos3", "m_v3LookAt3"};
	if (!oISerializable::Serialize(s))
		return false;
	// Records of minor 0 hold the current placement only.
	unsigned const count = s.IsSaving() || s.GetLoadedClassInfo(c_uClassId).GetMinorVersion() >= 1 ? c_uVectorCount : 2;
	oCVec3 read[c_uVectorCount];
	// A save writes from this array, so it has to start with the current values.
	for (unsigned i = 0; i < c_uVectorCount; ++i)
		read[i] = m_av3Vectors[i];
	for (unsigned i = 0; i < count; ++i)
		if (!oSTSerialize<oCVec3>::Serialize(s, read[i], s_aszNames[i]))
			return false;
	if (s.IsSaving())
		return true;
	for (unsigned i = 0; i < count; ++i)
		if (!oCameraRecordIsFinite(read[i]))
			return oCameraRecordRefuse(s, "a camera memo");
	// Copying waits until the last vector has passed the check, so a NaN there cannot leave half a
	// memo behind. A minor 0 record has count 2: indices 0 and 1 are replaced, and 2 to 7 keep
	// what they held before the load.
	for (unsigned i = 0; i < count; ++i)
		m_av3Vectors[i] = read[i];
	return true;
}
