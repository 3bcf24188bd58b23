/*
 * Keeps one tagged value whose kinds each have a member of their own, with m_eType naming the one
 * in use. The setters switch the tag and write the matching member, leaving the other kinds'
 * members as they were. CopyValue and FormatValue then act on the member the tag selects, while
 * Serialize stores the plain members whatever the tag is. The registration functions at the end
 * give the kinds and units their ids and labels, taken from the same GetLabel functions.
 */
#include "GameEntity/oEntityValueUnion.h"

#include <cmath>

#include "Kernel/Strings/oFormat.h"
#include "Reflection/oIcons.h"
#include "Reflection/oMetaClass.h"
#include "Serialization/oValueTypeSerialize.h"

oCTStr<char> oEEntityValueUnionDataUnit::GetLabel(int unit)
{
	switch (unit)
	{
	case Default:
		return oCTStrLiteral<char>("Default");
	case Angle:
		return oCTStrLiteral<char>("Angle");
	case Ratio:
		return oCTStrLiteral<char>("Ratio");
	default:
		return oCTStr<char>();
	}
}

void oCEntityValueUnion::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Entity Value");
	// The minor number goes with the 3u that Serialize uses when saving; a field added to the
	// stream needs both raised and a minor test of its own.
	meta.SetVersion(oCVersion(1, 3));
	meta.SetIcon(oIcons::Script);
}
oREGISTER_CLASS(oCEntityValueUnion)

oCTStr<char> oCEntityValueUnion::GetLabel(int kind)
{
	// Indexed by the kind, so the names must stay in EType order. A kind added without a name here
	// would leave a null entry that still passes the range test below.
	static char const* const s_aszLabels[Count] = {"Float", "Int", "Bool", "Vec3", "Color", "String", "Texture", "Ptr"};
	return kind >= 0 && kind < Count ? oCTStr<char>(s_aszLabels[kind]) : oCTStr<char>();
}

bool oCEntityValueUnion::Serialize(oISerializer& s)
{
	if (!oISerializable::Serialize(s))
		return false;
	bool const saving = s.IsSaving();
	// Saving takes the newest layout, so every minor test below passes. A loaded minor 1 record
	// has the string but neither texture nor unit, and those two members keep their current
	// values.
	unsigned const minor = saving ? 3u : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	int kind = m_eType;
	if (!(saving ? _oSaveEnumValue(s, kind, "m_eType", 0, Count) : _oLoadEnumValue(s, kind, "m_eType", 0, Count)))
		return false;
	m_eType = EType(kind);
	// These are stored even when another kind is in use, so the layout never depends on m_eType.
	// The enum class and the typed pointer are not stored at all.
	if (!s.Serialize(m_fValue, "m_fValue") || !s.Serialize(m_iValue, "m_iValue") || !s.Serialize(m_bValue, "m_bValue") ||
		!oSTSerialize<oCVec3>::Serialize(s, m_v3Value, "m_v3Value") || !oSTSerialize<oCColor>::Serialize(s, m_cValue, "m_cValue"))
		return false;
	// The tests follow stream order, not version order: the texture came with minor 2 yet sits
	// before the minor 1 string, so swapping them would misread existing data.
	if (minor >= 2 && !m_oTextureRef.Serialize(s, "m_oTexture"))
		return false;
	if (minor >= 1 && !s.Serialize(m_sValue, "m_sValue"))
		return false;
	if (minor >= 3)
	{
		int unit = m_eUnit;
		if (!(saving ? _oSaveEnumValue(s, unit, "m_eUnit", 0, oEEntityValueUnionDataUnit::Count)
					 : _oLoadEnumValue(s, unit, "m_eUnit", 0, oEEntityValueUnionDataUnit::Count)))
			return false;
		m_eUnit = oEEntityValueUnionDataUnit::EType(unit);
	}
	return true;
}

void oCEntityValueUnion::SetValue(float v)
{
	m_eType = Float;
	m_fValue = v;
}

void oCEntityValueUnion::SetValue(int v)
{
	m_eType = Int;
	m_iValue = v;
	// Drops the enum class left by an earlier enum value, so that a plain integer is not taken for
	// one.
	m_pEnumClass = nullptr;
}

void oCEntityValueUnion::SetValue(int v, oCEnumMetaClass const& enumClass)
{
	m_eType = Int;
	m_iValue = v;
	// Only the address is kept, so the metaclass must outlive this value.
	m_pEnumClass = &enumClass;
}

void oCEntityValueUnion::SetValue(bool v)
{
	m_eType = Bool;
	m_bValue = v;
}

void oCEntityValueUnion::SetValue(oCVec3 const& v)
{
	m_eType = Vec3;
	m_v3Value = v;
}

void oCEntityValueUnion::SetValue(oCColor const& v)
{
	m_eType = Color;
	m_cValue = v;
}

void oCEntityValueUnion::SetValue(oCTStr<char> const& v)
{
	m_eType = String;
	m_sValue = v;
}

void oCEntityValueUnion::SetValue(oCResourceRef const& texture)
{
	m_eType = Texture;
	m_oTextureRef = texture;
}

void oCEntityValueUnion::SetValue(oCTypedPtr const& v)
{
	m_eType = Ptr;
	m_oPtr = v;
}

bool oCEntityValueUnion::CopyValue(oCEntityValueUnion const& other)
{
	// The unit is copied without counting as a change. The kind is not copied: a Float receiver
	// given an Int source reads the source's m_fValue, not its integer.
	m_eUnit = other.m_eUnit;
	switch (m_eType)
	{
	case Float:
		// Written as "not equal" so that a NaN on either side is a change.
		if (!(m_fValue != other.m_fValue || std::isnan(m_fValue) || std::isnan(other.m_fValue)))
			return false;
		// Two NaNs also arrive here, so a NaN source reports a change on every call.
		m_fValue = other.m_fValue;
		return true;
	case Int:
		if (m_iValue == other.m_iValue)
			return false;
		m_iValue = other.m_iValue;
		m_pEnumClass = other.m_pEnumClass;
		return true;
	case Bool:
		if (m_bValue == other.m_bValue)
			return false;
		m_bValue = other.m_bValue;
		return true;
	case Vec3:
		if (m_v3Value.m_fX == other.m_v3Value.m_fX && m_v3Value.m_fY == other.m_v3Value.m_fY && m_v3Value.m_fZ == other.m_v3Value.m_fZ)
			return false;
		m_v3Value = other.m_v3Value;
		return true;
	case Color:
		if (m_cValue.m_fR == other.m_cValue.m_fR && m_cValue.m_fG == other.m_cValue.m_fG && m_cValue.m_fB == other.m_cValue.m_fB &&
			m_cValue.m_fA == other.m_cValue.m_fA)
			return false;
		m_cValue = other.m_cValue;
		return true;
	case String:
		if (m_sValue == other.m_sValue)
			return false;
		m_sValue = other.m_sValue;
		return true;
	case Texture:
		if (m_oTextureRef == other.m_oTextureRef)
			return false;
		m_oTextureRef = other.m_oTextureRef;
		return true;
	case Ptr:
		if (m_oPtr.GetTarget() == other.m_oPtr.GetTarget())
			return false;
		m_oPtr = other.m_oPtr;
		return true;
	default:
		return false;
	}
}

void oCEntityValueUnion::FormatValue(oCTString<char>& out) const
{
	oCTTextTypeFormatParam<char> param;
	// Adds to out without emptying it, with a separator before each number but the first: three
	// components give two commas.
	auto const floats = [&](float const* v, unsigned n) {
		for (unsigned i = 0; i < n; ++i)
		{
			if (i)
				out += ", ";
			oSTStringFormat<float, char>::Format(v[i], out, param);
		}
	};
	switch (m_eType)
	{
	case Float:
		floats(&m_fValue, 1);
		return;
	case Int:
		oSTStringFormat<int, char>::Format(m_iValue, out, param);
		return;
	case Bool:
		out += m_bValue ? "true" : "false";
		return;
	case Vec3:
	{
		float const v[3] = {m_v3Value.m_fX, m_v3Value.m_fY, m_v3Value.m_fZ};
		floats(v, 3);
		return;
	}
	case Color:
	{
		float const v[4] = {m_cValue.m_fR, m_cValue.m_fG, m_cValue.m_fB, m_cValue.m_fA};
		floats(v, 4);
		return;
	}
	case String:
		out += m_sValue;
		return;
	case Texture:
		// Nothing is loaded yet: no address to show.
		oSTStringFormat<unsigned long long, char>::Format(0ull, out, param);
		return;
	case Ptr:
		oSTStringFormat<unsigned long long, char>::Format(reinterpret_cast<uintptr_t>(m_oPtr.GetTarget()), out, param);
		return;
	default:
		out += "???";
		return;
	}
}

// --- enumerations -------------------------------------------------------------------------

void oEnumStaticConstructor(oCEnumMetaClass& meta, oCEntityValueUnion::EType*)
{
	// The unnamed pointer parameter is never read; its type alone tells the two overloads apart.
	meta.SetName(oCTStrLiteral<char>("oCEntityValueUnion"));
	meta.SetLabel(oCTStrLiteral<char>("Value Union type"));
	// Ids run on from the first one in kind order, so Vec3, at index 3, gets c_uFirstValueId + 3.
	// Inserting a kind in the middle shifts the ids after it.
	for (int kind = 0; kind < oCEntityValueUnion::Count; ++kind)
		meta.AddEnumValue(oCEntityValueUnion::c_uFirstValueId + unsigned(kind), kind, oCEntityValueUnion::GetLabel(kind),
			oCEntityValueUnion::GetLabel(kind));
}
oREGISTER_ENUM(oCEntityValueUnion::EType)

void oEnumStaticConstructor(oCEnumMetaClass& meta, oEEntityValueUnionDataUnit::EType*)
{
	meta.SetName(oCTStrLiteral<char>("oEEntityValueUnionDataUnit"));
	meta.SetLabel(oCTStrLiteral<char>("Value Union Data Unit"));
	// A new unit needs its own case in GetLabel, or it is registered with an empty label.
	for (int unit = 0; unit < oEEntityValueUnionDataUnit::Count; ++unit)
		meta.AddEnumValue(oEEntityValueUnionDataUnit::c_uFirstValueId + unsigned(unit), unit, oEEntityValueUnionDataUnit::GetLabel(unit),
			oEEntityValueUnionDataUnit::GetLabel(unit));
}
oREGISTER_ENUM(oEEntityValueUnionDataUnit::EType)
