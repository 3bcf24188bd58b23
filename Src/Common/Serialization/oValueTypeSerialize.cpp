/*
 * Reads and writes value types field by field through an oISerializer, with the same code serving
 * both directions: each field is passed by reference, to be filled on a load or taken on a save.
 * The order of the calls is therefore the stored layout, and moving, adding or dropping one breaks
 * the reading of existing data. Composite types call the entries of their parts, while extents and
 * polylines hand an adapter to their own SerializeFields. Forms that must convert, check or resize
 * on a load branch on IsSaving. A static initializer also hooks the polyline class to this code.
 */
#include "Serialization/oValueTypeSerialize.h"

#include <cstdio>

#include "Kernel/Containers/oBitVector.h"
#include "Kernel/Numbers/oColor.h"
#include "Kernel/Hashes/oHashId.h"
#include "Kernel/Runtime/oTime.h"
#include "Kernel/Hashes/oUniqueId.h"
#include "Math/Geometry/oBox.h"
#include "Math/Geometry/oExtentUnion.h"
#include "Math/Geometry/oInterval.h"
#include "Math/Geometry/oLine3d.h"
#include "Math/Vectors/oMatrix.h"
#include "Math/Vectors/oQuaternion.h"
#include "Math/Geometry/oRect.h"
#include "Math/Geometry/oSolidShapes.h"
#include "Math/Geometry/oThickLine.h"
#include "Math/Vectors/oVec.h"

// Components are read straight into v, so a load that fails at blue leaves red and green already
// replaced.
bool oSTSerialize<oCColor>::Serialize(oISerializer& s, oCColor& v, char const*)
{
	return s.Serialize(v.m_fR, nullptr) && s.Serialize(v.m_fG, nullptr) && s.Serialize(v.m_fB, nullptr) && s.Serialize(v.m_fA, nullptr);
}

bool oSTSerialize<oCVec2>::Serialize(oISerializer& s, oCVec2& v, char const*)
{
	return s.Serialize(v.m_fX, nullptr) && s.Serialize(v.m_fY, nullptr);
}

bool oSTSerialize<oCVec3>::Serialize(oISerializer& s, oCVec3& v, char const*)
{
	return s.Serialize(v.m_fX, nullptr) && s.Serialize(v.m_fY, nullptr) && s.Serialize(v.m_fZ, nullptr);
}

// Unlike oCVec3, this form passes a name with each component, so the two forms differ for a
// serializer that uses names.
bool oSTSerialize<oCVec3f>::Serialize(oISerializer& s, oCVec3f& v, char const*)
{
	return s.Serialize(v.m_fX, "m_fX") && s.Serialize(v.m_fY, "m_fY") && s.Serialize(v.m_fZ, "m_fZ");
}

bool oSTSerialize<oCVec4>::Serialize(oISerializer& s, oCVec4& v, char const*)
{
	return s.Serialize(v.m_fX, nullptr) && s.Serialize(v.m_fY, nullptr) && s.Serialize(v.m_fZ, nullptr) && s.Serialize(v.m_fW, nullptr);
}

bool oSTSerialize<oCInt2>::Serialize(oISerializer& s, oCInt2& v, char const*)
{
	// Both halves pass through locals and are assigned together, so a failed read of y leaves the
	// whole pair as it was.
	int x = v.m_iX, y = v.m_iY;
	if (!s.Serialize(x, nullptr) || !s.Serialize(y, nullptr))
		return false;
	v.m_iX = x;
	v.m_iY = y;
	return true;
}

bool oSTSerialize<oCUInt2>::Serialize(oISerializer& s, oCUInt2& v, char const*)
{
	unsigned x = v.m_uX, y = v.m_uY;
	if (!s.Serialize(x, nullptr) || !s.Serialize(y, nullptr))
		return false;
	v.m_uX = x;
	v.m_uY = y;
	return true;
}

bool oSTSerialize<oCQuaternion>::Serialize(oISerializer& s, oCQuaternion& v, char const*)
{
	return s.Serialize(v.m_fX, nullptr) && s.Serialize(v.m_fY, nullptr) && s.Serialize(v.m_fZ, nullptr) && s.Serialize(v.m_fW, nullptr);
}

bool oSTSerialize<oCMatrix4>::Serialize(oISerializer& s, oCMatrix4& v, char const*)
{
	// Sixteen floats go row by row under one shared name, so only their position tells them apart.
	// A load failing at r = 2, c = 1 has already replaced nine elements.
	for (int r = 0; r < 4; ++r)
		for (int c = 0; c < 4; ++c)
			if (!s.Serialize(v.m_af[r][c], "value[]"))
				return false;
	return true;
}

bool oSTSerialize<oCUniqueId>::Serialize(oISerializer& s, oCUniqueId& v, char const*)
{
	// The four words are committed only once all have been read; a partial load would otherwise
	// leave a mix of two ids.
	unsigned a = v.m_u32Val1, b = v.m_u32Val2, c = v.m_u32Val3, d = v.m_u32Val4;
	if (!s.Serialize(a, "m_u32Val1") || !s.Serialize(b, "m_u32Val2") || !s.Serialize(c, "m_u32Val3") || !s.Serialize(d, "m_u32Val4"))
		return false;
	v.m_u32Val1 = a;
	v.m_u32Val2 = b;
	v.m_u32Val3 = c;
	v.m_u32Val4 = d;
	return true;
}

bool oSTSerialize<oCHashId>::Serialize(oISerializer& s, oCHashId& v, char const*)
{
	// The stored form is the name, not the hash value. A load hands the text to SetName, while a
	// save leaves v untouched.
	oCTString<char> name(v.GetName());
	if (!s.Serialize(name, nullptr))
		return false;
	if (!s.IsSaving())
		v.SetName(name);
	return true;
}

bool oSTSerialize<oCDate>::Serialize(oISerializer& s, oCDate& v, char const*)
{
	// The weekday sits between month and day in the stored order. The table holds pointers so that
	// a load writes into v directly.
	unsigned short* const fields[] = {&v.m_uYear, &v.m_uMonth, &v.m_uWeekday, &v.m_uDay, &v.m_uHour, &v.m_uMinute, &v.m_uSecond, &v.m_uMillisecond};
	for (unsigned short* f : fields)
		if (!s.Serialize(*f, nullptr))
			return false;
	return true;
}

bool oSTSerialize<oCVersion>::Serialize(oISerializer& s, oCVersion& v, char const*)
{
	return s.Serialize(v.m_u16Major, "m_u16Major") && s.Serialize(v.m_u16Minor, "m_u16Minor");
}

namespace
{
	// The field interface that the geometry's SerializeFields templates expect,
	// over an oISerializer.
	class oCValueTypesFieldAdapter
	{
	public:
		explicit oCValueTypesFieldAdapter(oISerializer& s) : m_oSerializer(s) {}

		bool IsLoading() const { return !m_oSerializer.IsSaving(); }
		// Only the minor half of the file version reaches the geometry code, so its layout choices
		// cannot depend on the major half.
		uint32_t GetFileMinorVersion() const { return m_oSerializer.GetFileVersion().m_u16Minor; }
		bool Field(uint32_t& v) { return m_oSerializer.Serialize(v, nullptr); }
		bool Field(int32_t& v) { return m_oSerializer.Serialize(v, nullptr); }
		bool Field(float& v, char const* name) { return m_oSerializer.Serialize(v, name); }
		// The name is passed on, but the oCVec3 entry ignores it, so the three components stay
		// unnamed; the float overload above does pass its name to the serializer.
		bool Field(oCVec3& v, char const* name) { return oSTSerialize<oCVec3>::Serialize(m_oSerializer, v, name); }
		bool Field(oCMatrix4& v) { return oSTSerialize<oCMatrix4>::Serialize(m_oSerializer, v, nullptr); }
		bool Field(oCTVector<oCVec3>& v) { return oSTSerialize<oCTVector<oCVec3>>::Serialize(m_oSerializer, v, nullptr); }
		bool Field(oCTVector<float>& v) { return oSTSerialize<oCTVector<float>>::Serialize(m_oSerializer, v, nullptr); }

	private:
		// Held by reference: the adapter must not outlive the serializer, which is why each entry
		// builds one on the stack for a single call.
		oISerializer& m_oSerializer;
	};

	// Returns true in every case so that it can stand at the head of an && chain. For type
	// "oCIntRect" and name "Bounds" the note reads "typeof(oCIntRect) Bounds"; a null or empty
	// name leaves out the last part.
	bool oValueTypesRectNote(oISerializer& s, char const* type, char const* name)
	{
		// snprintf cuts longer text to 127 characters plus the terminator, so a long name shortens
		// the note and cannot overrun the buffer.
		char note[128];
		if (name && *name)
			std::snprintf(note, sizeof(note), "typeof(%s) %s", type, name);
		else
			std::snprintf(note, sizeof(note), "typeof(%s)", type);
		s.AddDebug(note);
		return true;
	}
} // namespace

// --- transforms, coordinates, packed colours ------------------------------------

bool oSTSerialize<oCTransform>::Serialize(oISerializer& s, oCTransform& v, char const*)
{
	// A load puts the stored word in this local and drops it. The call must stay all the same,
	// because it moves the stream on to the matrix.
	unsigned version = 0;
	return s.Serialize(version, nullptr) && oSTSerialize<oCMatrix4>::Serialize(s, v.m_oPlacement, nullptr) &&
		   oSTSerialize<oCQuaternion>::Serialize(s, v.m_qRotation, nullptr) &&
		   oSTSerialize<oCVec3>::Serialize(s, v.m_v3Vector, nullptr);
}

bool oSTSerialize<oCSpherical>::Serialize(oISerializer& s, oCSpherical& v, char const*)
{
	return s.Serialize(v.m_fLongitude, nullptr) && s.Serialize(v.m_fLatitude, nullptr) && s.Serialize(v.m_fRadius, nullptr);
}

bool oSTSerialize<oCCylindrical>::Serialize(oISerializer& s, oCCylindrical& v, char const*)
{
	return s.Serialize(v.m_fLongitude, nullptr) && s.Serialize(v.m_fHeight, nullptr) && s.Serialize(v.m_fRadius, nullptr);
}

bool oSTSerialize<oCColor4u>::Serialize(oISerializer& s, oCColor4u& v, char const*)
{
	return s.Serialize(v.m_uR, nullptr) && s.Serialize(v.m_uG, nullptr) && s.Serialize(v.m_uB, nullptr) &&
		   s.Serialize(v.m_uA, nullptr);
}

// --- boxes and solid shapes ----------------------------------------------------

bool oSTSerialize<oCBox2>::Serialize(oISerializer& s, oCBox2& v, char const*)
{
	return oSTSerialize<oCVec2>::Serialize(s, v.m_v2Min, nullptr) && oSTSerialize<oCVec2>::Serialize(s, v.m_v2Max, nullptr);
}

bool oSTSerialize<oCBox3>::Serialize(oISerializer& s, oCBox3& v, char const*)
{
	return oSTSerialize<oCVec3>::Serialize(s, v.m_v3Min, nullptr) && oSTSerialize<oCVec3>::Serialize(s, v.m_v3Max, nullptr);
}

bool oSTSerialize<oCOBox3>::Serialize(oISerializer& s, oCOBox3& v, char const*)
{
	return oSTSerialize<oCMatrix4>::Serialize(s, v.m_m4Transform, nullptr) && oSTSerialize<oCBox3>::Serialize(s, v.m_b3Box, nullptr);
}

bool oSTSerialize<oCSphere>::Serialize(oISerializer& s, oCSphere& v, char const*)
{
	// The squared radius is stored as a float of its own and is not recomputed on a load, so code
	// that changes the radius has to update both before saving.
	return oSTSerialize<oCVec3>::Serialize(s, v.m_v3Center, nullptr) && s.Serialize(v.m_fRadius, nullptr) &&
		   s.Serialize(v.m_fSquareRadius, nullptr);
}

bool oSTSerialize<oCCylinder>::Serialize(oISerializer& s, oCCylinder& v, char const*)
{
	return oSTSerialize<oCVec3>::Serialize(s, v.m_v3Center, nullptr) && s.Serialize(v.m_fRadius, nullptr) &&
		   s.Serialize(v.m_fTop, nullptr) && s.Serialize(v.m_fBottom, nullptr);
}

bool oSTSerialize<oCCone>::Serialize(oISerializer& s, oCCone& v, char const*)
{
	return oSTSerialize<oCVec3>::Serialize(s, v.m_v3Apex, nullptr) && oSTSerialize<oCVec3>::Serialize(s, v.m_v3At, nullptr) &&
		   s.Serialize(v.m_fHeight, nullptr) && s.Serialize(v.m_fHalfAngle, nullptr);
}

// The cone's own part comes first so that a truncated cone held by value is
// stored whole, not as its apex radius alone.
bool oSTSerialize<oCTruncatedCone>::Serialize(oISerializer& s, oCTruncatedCone& v, char const*)
{
	return oSTSerialize<oCCone>::Serialize(s, v, nullptr) && s.Serialize(v.m_fApexRadius, nullptr);
}

// --- extents and polylines -----------------------------------------------------

bool oSTSerialize<oCExtentUnion>::Serialize(oISerializer& s, oCExtentUnion& v, char const*)
{
	// The extent decides its own layout; the adapter only gives it the direction, the minor
	// version and the field calls.
	oCValueTypesFieldAdapter fields(s);
	return v.SerializeFields(fields);
}

bool oSTSerialize<oCOExtentUnion>::Serialize(oISerializer& s, oCOExtentUnion& v, char const*)
{
	oCValueTypesFieldAdapter fields(s);
	return v.SerializeFields(fields);
}

bool oSTSerialize<oCLine3d>::Serialize(oISerializer& s, oCLine3d& v, char const* name)
{
	// Owners may hold a thick line through its base type, so the class id picks the fuller form
	// and makes the downcast valid. The thick entry never calls back here, so the two cannot loop.
	if (v.GetClassId() == oCThickLine3d::c_uClassId)
		return oSTSerialize<oCThickLine3d>::Serialize(s, static_cast<oCThickLine3d&>(v), name);
	oCValueTypesFieldAdapter fields(s);
	return v.SerializeFields(fields);
}

bool oSTSerialize<oCThickLine3d>::Serialize(oISerializer& s, oCThickLine3d& v, char const*)
{
	oCValueTypesFieldAdapter fields(s);
	return v.SerializeFields(fields);
}

// The polyline's own Serialize goes through the same form.
static bool oLine3dSerialize(oCLine3d& line, oISerializer& s)
{
	// Entering through the base entry keeps the class id test, so a thick line that arrives by the
	// hook still stores its widths.
	return oSTSerialize<oCLine3d>::Serialize(s, line, nullptr);
}
// The comma expression installs the hook during static initialization and yields true for the
// otherwise unread constant. Initialization order between source files is not fixed, so static
// initializers elsewhere must not count on the hook being set.
[[maybe_unused]] static bool const g_bLine3dSerializeHook = (oCLine3d::ms_pSerializeHook = &oLine3dSerialize, true);

// --- intervals and the tri-state bool ------------------------------------------

bool oSTSerialize<oCFloatInterval>::Serialize(oISerializer& s, oCFloatInterval& v, char const*)
{
	return s.Serialize(v.m_fMin, nullptr) && s.Serialize(v.m_fMax, nullptr);
}

bool oSTSerialize<oCIntInterval>::Serialize(oISerializer& s, oCIntInterval& v, char const*)
{
	return s.Serialize(v.m_iMin, nullptr) && s.Serialize(v.m_iMax, nullptr);
}

bool oSTSerialize<oCUIntInterval>::Serialize(oISerializer& s, oCUIntInterval& v, char const*)
{
	return s.Serialize(v.m_uMin, nullptr) && s.Serialize(v.m_uMax, nullptr);
}

bool oSTSerialize<oCVec3Interval>::Serialize(oISerializer& s, oCVec3Interval& v, char const*)
{
	return oSTSerialize<oCVec3>::Serialize(s, v.m_v3Min, nullptr) && oSTSerialize<oCVec3>::Serialize(s, v.m_v3Max, nullptr);
}

bool oSTSerialize<oCColorInterval>::Serialize(oISerializer& s, oCColorInterval& v, char const*)
{
	return oSTSerialize<oCColor>::Serialize(s, v.m_oMin, nullptr) && oSTSerialize<oCColor>::Serialize(s, v.m_oMax, nullptr);
}

bool oSTSerialize<oCTriBool>::Serialize(oISerializer& s, oCTriBool& v, char const* name)
{
	// The state travels as a 32-bit integer. On a load SetFromStored judges the value and its
	// answer becomes the result; on a save the || stops before it, so v is not modified.
	uint32_t state = static_cast<uint32_t>(v.Get());
	if (!s.Serialize(state, name))
		return false;
	return s.IsSaving() || v.SetFromStored(state);
}

// --- rectangles ------------------------------------------------------------------

bool oSTSerialize<oCIntRect>::Serialize(oISerializer& s, oCIntRect& v, char const* name)
{
	// The labels go to the pair entry, which ignores its name argument, so the integers themselves
	// are stored unnamed. If the size fails to load, the new corner stays and the old size is
	// kept.
	return oValueTypesRectNote(s, "oCIntRect", name) && oSTSerialize<oCInt2>::Serialize(s, v.m_i2TopLeft, "TopLeft") &&
		   oSTSerialize<oCInt2>::Serialize(s, v.m_i2Size, "Size");
}

bool oSTSerialize<oCUIntRect>::Serialize(oISerializer& s, oCUIntRect& v, char const* name)
{
	// The casts keep the bit pattern: 4294967295 is stored as -1 and turns back into 4294967295 on
	// a load.
	oCInt2 topLeft(int32_t(v.m_u2TopLeft.m_uX), int32_t(v.m_u2TopLeft.m_uY));
	oCInt2 size(int32_t(v.m_u2Size.m_uX), int32_t(v.m_u2Size.m_uY));
	if (!oValueTypesRectNote(s, "oCUIntRect", name) || !oSTSerialize<oCInt2>::Serialize(s, topLeft, "TopLeft"))
		return false;
	// The result is held back rather than returned at once, because a corner that was read must
	// still reach v when the size fails, as happens in oCIntRect.
	bool const ok = oSTSerialize<oCInt2>::Serialize(s, size, "Size");
	if (!s.IsSaving())
	{
		// What was read is kept, as the signed pairs would keep it.
		v.m_u2TopLeft = oCUInt2(uint32_t(topLeft.m_iX), uint32_t(topLeft.m_iY));
		if (ok)
			v.m_u2Size = oCUInt2(uint32_t(size.m_iX), uint32_t(size.m_iY));
	}
	return ok;
}

bool oSTSerialize<oCFloatRect>::Serialize(oISerializer& s, oCFloatRect& v, char const* name)
{
	// The float pairs are read in place, so here a failure can leave half a pair replaced, which
	// the integer rectangles avoid.
	return oValueTypesRectNote(s, "oCFloatRect", name) && oSTSerialize<oCVec2>::Serialize(s, v.m_v2TopLeft, "TopLeft") &&
		   oSTSerialize<oCVec2>::Serialize(s, v.m_v2Size, "Size");
}

bool _oSerializeBitsVector(oISerializer& s, oCBitsVector& v, char const* name)
{
	s.AddDebug("oCBitsVector");
	// The count goes into a local, so the vector keeps its length until the stored count has
	// passed the checks below.
	unsigned bits = v.GetLength();
	if (!s.Serialize(bits, "BitsCount"))
		return false;
	// A zero count has no blob after it in either direction, so reader and writer stay in step.
	if (bits == 0)
		return true;
	// Rounds up to whole bytes: 9 bits give 16 / 8 = 2. The sum is 64-bit because 4294967295 + 7
	// would wrap to 6 in 32 bits and give 0 bytes instead of 536870912.
	unsigned const bytes = unsigned((uint64_t(bits) + 7) / 8);
	if (s.IsSaving())
		return s.Serialize(v.GetData(), bytes, "Bytes");
	// The bytes must be there before the vector grows to hold them.
	if (bytes > oISerializer::c_uMaxStringLength || bytes > s.GetBytesLeftHint())
		return false;
	// The length must be set before GetData is called, so that the buffer has room for the blob.
	// If the blob read then fails, the vector keeps its new length.
	v.SetLength(bits);
	return s.Serialize(v.GetData(), bytes, "Bytes");
}
