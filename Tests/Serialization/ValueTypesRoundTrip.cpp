// Kernel and math value types through the real text and binary formats: each
// held by a small reflected object, written to memory, read back, compared.

#include "Files/oStream.h"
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
#include "Math/Curves/oBezier.h"
#include "Math/Curves/oQuantizer.h"
#include "Math/Curves/oRamp.h"
#include "Serialization/oMathCurvesSerialize.h"
#include "Reflection/oMetaValueTypes.h"
#include "Reflection/oVariant.h"
#include "Serialization/oReflectionSerialization.h"
#include "Serialization/oEaseSerialize.h"
#include "Serialization/oSerializableBases.h"
#include "Serialization/oValueTypeSerialize.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

// Serializes whatever field the test points it at.
class oCValueTypesTestHolder : public oISerializable
{
	oREFLECTED_VIRTUAL_CLASS(oCValueTypesTestHolder, oISerializable, 0x7C0A0201)
public:
	// Without a field function the holder stores its base part alone, so a default-constructed one
	// can still be serialized.
	bool Serialize(oISerializer& s) override { return oISerializable::Serialize(s) && (!m_pfnField || m_pfnField(s, m_pValue)); }

	// The void pointer lets one registered class carry a field of whatever type a test needs. The
	// function must cast it back to the type that m_pValue was taken from.
	bool (*m_pfnField)(oISerializer&, void*) = nullptr;
	// Not owned; the value has to outlive the holder.
	void* m_pValue = nullptr;
};

void oCValueTypesTestHolder::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCValueTypesTestHolder)

namespace
{
	// Restores the type that the holder's void pointer dropped and hands the value to the
	// serializer specialized for it.
	template <class T>
	bool ValueTypesField(oISerializer& s, void* p)
	{
		return oSTSerialize<T>::Serialize(s, *static_cast<T*>(p), "Value");
	}

	// Takes the function and the address from the same T, which is what keeps the cast in
	// ValueTypesField correct. The returned holder refers to value and must not outlive it.
	template <class T>
	oCValueTypesTestHolder ValueTypesHolder(T& value)
	{
		oCValueTypesTestHolder h;
		h.m_pfnField = &ValueTypesField<T>;
		h.m_pValue = &value;
		return h;
	}

	// value is a non-const reference although saving only reads it, because one Serialize function
	// handles both directions and may write to its argument.
	template <class T>
	bool ValueTypesSaveBinary(T& value, oCMemoryBinaryStream& memory)
	{
		oCValueTypesTestHolder h = ValueTypesHolder(value);
		return oISerializable::SaveContentToBinaryStream(h, memory);
	}

	// Copies length bytes into a fresh stream, so a caller can pass less than was saved; the
	// truncation sweep uses this to cut the data at a chosen byte.
	template <class T>
	bool ValueTypesLoadBinary(T& value, uint8_t const* bytes, unsigned length)
	{
		oCMemoryBinaryStream memory;
		memory.Write(bytes, length);
		memory.SeekToBeginning();
		oCValueTypesTestHolder h = ValueTypesHolder(value);
		return oISerializable::LoadContentFromBinaryStream(h, memory);
	}

	template <class T>
	bool ValueTypesSaveText(T& value, oCTString<char>& text)
	{
		oCMemoryTextStream memory;
		oCValueTypesTestHolder h = ValueTypesHolder(value);
		// text is assigned after the save has succeeded, so a failure leaves the caller's string
		// as it was.
		if (!oISerializable::SaveContentToTextStream(h, memory))
			return false;
		text = memory.GetText();
		return true;
	}

	template <class T>
	bool ValueTypesLoadText(T& value, oCTStr<char> const& text)
	{
		oCMemoryTextStream in;
		in.SetText(text);
		oCValueTypesTestHolder h = ValueTypesHolder(value);
		return oISerializable::LoadContentFromTextStream(h, in);
	}

	// The const value is copied because the save path needs a mutable one. The caller supplies out
	// and may pass an object that already holds something, as the bit vector test does to see what
	// an empty source leaves behind.
	template <class T>
	bool ValueTypesRoundTrip(T const& value, T& out, bool binary)
	{
		T in = value;
		if (binary)
		{
			oCMemoryBinaryStream memory;
			return ValueTypesSaveBinary(in, memory) &&
				   ValueTypesLoadBinary(out, memory.GetContent().GetData(), unsigned(memory.GetLength()));
		}
		oCTString<char> text;
		return ValueTypesSaveText(in, text) && ValueTypesLoadText(out, text);
	}

	// --- comparisons of the types without their own == ------------------------------

	template <class T>
	bool ValueTypesSame(T const& a, T const& b)
	{
		// Serves types that have their own ==. For the types below, overload resolution prefers
		// the exact non-template function. Those overloads have to be declared ahead of
		// ValueTypesCheckTable: argument-dependent lookup does not look into an unnamed namespace,
		// so a later one would be missed and this fallback taken.
		return a == b;
	}
	// Compared without a tolerance, as in the overloads that follow: both formats are expected to
	// return the very same float, not a near one.
	bool ValueTypesSame(oCVec3f const& a, oCVec3f const& b) { return a.m_fX == b.m_fX && a.m_fY == b.m_fY && a.m_fZ == b.m_fZ; }
	bool ValueTypesSame(oCTransform const& a, oCTransform const& b)
	{
		return a.m_oPlacement == b.m_oPlacement && a.m_qRotation == b.m_qRotation && a.m_v3Vector == b.m_v3Vector;
	}
	bool ValueTypesSame(oCSpherical const& a, oCSpherical const& b)
	{
		return a.m_fLongitude == b.m_fLongitude && a.m_fLatitude == b.m_fLatitude && a.m_fRadius == b.m_fRadius;
	}
	bool ValueTypesSame(oCCylindrical const& a, oCCylindrical const& b)
	{
		return a.m_fLongitude == b.m_fLongitude && a.m_fHeight == b.m_fHeight && a.m_fRadius == b.m_fRadius;
	}
	bool ValueTypesSame(oCOBox3 const& a, oCOBox3 const& b) { return a.m_m4Transform == b.m_m4Transform && a.m_b3Box == b.m_b3Box; }
	bool ValueTypesSame(oCSphere const& a, oCSphere const& b)
	{
		// The squared radius is compared as well, so a reader that restores m_fRadius and forgets
		// the value that goes with it is noticed.
		return a.m_v3Center == b.m_v3Center && a.m_fRadius == b.m_fRadius && a.m_fSquareRadius == b.m_fSquareRadius;
	}
	bool ValueTypesSame(oCCylinder const& a, oCCylinder const& b)
	{
		return a.m_v3Center == b.m_v3Center && a.m_fRadius == b.m_fRadius && a.m_fTop == b.m_fTop && a.m_fBottom == b.m_fBottom;
	}
	bool ValueTypesSame(oCCone const& a, oCCone const& b)
	{
		return a.m_v3Apex == b.m_v3Apex && a.m_v3At == b.m_v3At && a.m_fHeight == b.m_fHeight && a.m_fHalfAngle == b.m_fHalfAngle;
	}
	bool ValueTypesSame(oCTruncatedCone const& a, oCTruncatedCone const& b)
	{
		// The casts choose the oCCone overload. Without them the call would pick this function
		// again and recurse without end.
		return ValueTypesSame(static_cast<oCCone const&>(a), static_cast<oCCone const&>(b)) && a.m_fApexRadius == b.m_fApexRadius;
	}
	// Only the sizes of the union's kind are stored.
	bool ValueTypesSame(oCExtentUnion const& a, oCExtentUnion const& b)
	{
		if (a.m_iKind != b.m_iKind)
			return false;
		switch (a.m_iKind)
		{
		case oSExtent::Sphere: return a.m_fSphereRadius == b.m_fSphereRadius;
		case oSExtent::Cylinder: return a.m_fCylinderRadius == b.m_fCylinderRadius && a.m_fCylinderHalfHeight == b.m_fCylinderHalfHeight;
		case oSExtent::Cone: return a.m_fConeHalfAngle == b.m_fConeHalfAngle && a.m_fConeHalfHeight == b.m_fConeHalfHeight;
		case oSExtent::Capsule: return a.m_fCapsuleRadius == b.m_fCapsuleRadius && a.m_fCapsuleHeight == b.m_fCapsuleHeight;
		// Takes the box kind and also unknown ones such as the 7 used in ExtentUnions.
		default: return a.m_v3BoxExtent == b.m_v3BoxExtent;
		}
	}
	bool ValueTypesSame(oCOExtentUnion const& a, oCOExtentUnion const& b)
	{
		return ValueTypesSame(a.m_oExtent, b.m_oExtent) && a.m_m4Matrix == b.m_m4Matrix;
	}
	bool ValueTypesSame(oCLine3d const& a, oCLine3d const& b)
	{
		// The counts are compared first so that the loop can index both lines. The total length is
		// compared too, since equal points do not show that the reader brought the length up to
		// date.
		if (a.GetPointsCount() != b.GetPointsCount() || a.GetTotalLength() != b.GetTotalLength())
			return false;
		for (unsigned i = 0; i < a.GetPointsCount(); ++i)
			if (!(a.GetPoints()[i] == b.GetPoints()[i]))
				return false;
		return true;
	}
	bool ValueTypesSame(oCThickLine3d const& a, oCThickLine3d const& b)
	{
		// Points are left to the base overload, reached through the casts. The widths have a count
		// of their own, which must match before GetWidth is called on both lines with the same
		// index.
		if (!ValueTypesSame(static_cast<oCLine3d const&>(a), static_cast<oCLine3d const&>(b)) ||
			a.GetWidths().GetLength() != b.GetWidths().GetLength())
			return false;
		for (unsigned i = 0; i < a.GetWidths().GetLength(); ++i)
			if (a.GetWidth(i) != b.GetWidth(i))
				return false;
		return true;
	}
	// Two ids can share a name and still differ in number, as the one built without case does in
	// IdentifiersDatesAndVersions, so both parts are compared.
	bool ValueTypesSame(oCHashId const& a, oCHashId const& b) { return a.GetId() == b.GetId() && a.GetName() == b.GetName(); }
	// The date's == leaves the weekday out; the stored form keeps it.
	bool ValueTypesSame(oCDate const& a, oCDate const& b) { return a == b && a.m_uWeekday == b.m_uWeekday; }

	// Sends a row through both formats before moving on to the next format. A failed ASSERT_TRUE
	// leaves this function only, so the calling test goes on with its next table; the format and
	// row number in the message tell which value broke.
	template <class T>
	void ValueTypesCheckTable(std::initializer_list<T> values)
	{
		for (bool binary : {true, false})
		{
			unsigned row = 0;
			for (T const& v : values)
			{
				// Created anew for each row, so values from the row before cannot pass for data
				// that was read.
				T out;
				ASSERT_TRUE(ValueTypesRoundTrip(v, out, binary)) << (binary ? "binary" : "text") << " row " << row;
				EXPECT_TRUE(ValueTypesSame(v, out)) << (binary ? "binary" : "text") << " row " << row;
				++row;
			}
		}
	}

	// Gives sixteen different entries, so that swapped rows and columns or a skipped element show
	// up. With base 1, entry [0][0] is 1 and entry [2][3] is 1 + 0.1 * 11 = 2.1.
	oCMatrix4 ValueTypesMatrix(float base)
	{
		oCMatrix4 m;
		for (unsigned r = 0; r < 4; ++r)
			for (unsigned c = 0; c < 4; ++c)
				m.m_af[r][c] = base + 0.1f * float(r * 4 + c);
		return m;
	}

	oCBox2 ValueTypesBox2(oCVec2 const& min, oCVec2 const& max)
	{
		oCBox2 b;
		b.m_v2Min = min;
		b.m_v2Max = max;
		return b;
	}

	oCBox3 ValueTypesBox3(oCVec3 const& min, oCVec3 const& max)
	{
		oCBox3 b;
		b.m_v3Min = min;
		b.m_v3Max = max;
		return b;
	}

	// Three points with segments of length 5 and 2.5. Widths are set by point index once the
	// points exist; the first point keeps the width that AddPoint gave it, so a set width and an
	// unset one are both stored.
	oCThickLine3d ValueTypesThickLine()
	{
		oCThickLine3d t;
		t.AddPoint(oCVec3(0.f, 0.f, 0.f));
		t.AddPoint(oCVec3(3.f, 4.f, 0.f));
		t.AddPoint(oCVec3(3.f, 4.f, -2.5f));
		t.SetWidth(1, 0.25f);
		t.SetWidth(2, 7.f);
		return t;
	}
} // namespace

// --- one round trip per type, both formats -------------------------------------

TEST(ValueTypesRoundTrip, Vectors)
{
	ValueTypesCheckTable<oCVec2>({oCVec2(1.5f, -2.25f), oCVec2(0.1f, 1e-30f)});
	ValueTypesCheckTable<oCVec3>({oCVec3(1.f, 2.f, 3.f), oCVec3(-0.1f, 1e20f, -0.f)});
	ValueTypesCheckTable<oCVec3f>({oCVec3f(1.f, 2.f, 3.f), oCVec3f(-0.3f, 7.f, 1e-7f)});
	// 0.33333334f needs eight significant digits in decimal to come back as the same float; text
	// written with six would fail the exact comparison.
	ValueTypesCheckTable<oCVec4>({oCVec4(1.f, 2.f, 3.f, 4.f), oCVec4(-1.f, 0.5f, 0.33333334f, 1e-3f)});
	// The integer rows reach both ends of the 32-bit range, where a lost sign or a detour through
	// float would change the value.
	ValueTypesCheckTable<oCInt2>({oCInt2(-7, 12), oCInt2(INT32_MIN, INT32_MAX)});
	ValueTypesCheckTable<oCUInt2>({oCUInt2(3u, 4u), oCUInt2(0u, UINT32_MAX)});
}

TEST(ValueTypesRoundTrip, MatricesRotationsAndColours)
{
	ValueTypesCheckTable<oCMatrix4>({ValueTypesMatrix(1.f), ValueTypesMatrix(-3.7f)});
	// The three parts get values that do not belong together, so a reader that worked one out from
	// another instead of reading it would fail.
	oCTransform t;
	t.m_oPlacement = ValueTypesMatrix(2.f);
	t.m_qRotation = oCQuaternion(0.1f, 0.2f, 0.3f, 0.9f);
	t.m_v3Vector = oCVec3(5.f, 6.f, 7.f);
	ValueTypesCheckTable<oCTransform>({t});
	ValueTypesCheckTable<oCQuaternion>({oCQuaternion(0.f, 0.f, 0.f, 1.f), oCQuaternion(0.5f, -0.5f, 0.5f, -0.5f)});
	ValueTypesCheckTable<oCSpherical>({oCSpherical(1.f, 0.5f, 3.f), oCSpherical(-2.f, -1.f, 0.25f)});
	ValueTypesCheckTable<oCCylindrical>({oCCylindrical(1.f, 2.f, 3.f), oCCylindrical(-0.1f, -5.f, 0.f)});
	// The second colour has components outside 0 to 1, which must come back without being clamped.
	ValueTypesCheckTable<oCColor>({oCColor(0.1f, 0.2f, 0.3f, 0.4f), oCColor(2.f, -1.f, 0.f, 1.f)});
	ValueTypesCheckTable<oCColor4u>({oCColor4u(uint8_t(1), uint8_t(2), uint8_t(3), uint8_t(4)), oCColor4u(0xFF808000u)});
}

TEST(ValueTypesRoundTrip, BoxesAndShapes)
{
	ValueTypesCheckTable<oCBox2>({ValueTypesBox2(oCVec2(-1.f, -2.f), oCVec2(3.f, 4.f))});
	ValueTypesCheckTable<oCBox3>({ValueTypesBox3(oCVec3(-1.f, -2.f, -3.f), oCVec3(4.f, 5.f, 6.5f))});
	oCOBox3 ob;
	ob.m_m4Transform = ValueTypesMatrix(0.5f);
	ob.m_b3Box = ValueTypesBox3(oCVec3(-1.f, -1.f, -1.f), oCVec3(2.f, 3.f, 4.f));
	ValueTypesCheckTable<oCOBox3>({ob});
	ValueTypesCheckTable<oCSphere>({oCSphere(oCVec3(1.f, 2.f, 3.f), 1.5f)});
	ValueTypesCheckTable<oCCylinder>({oCCylinder(oCVec3(1.f, 2.f, 3.f), 0.5f, 4.f, -1.f)});
	ValueTypesCheckTable<oCCone>({oCCone(oCVec3(1.f, 2.f, 3.f), oCVec3(0.f, -1.f, 0.f), 2.f, 0.4f)});
	// The cone's own fields travel with the apex radius.
	ValueTypesCheckTable<oCTruncatedCone>({oCTruncatedCone(oCVec3(1.f, 2.f, 3.f), oCVec3(0.f, 0.f, 1.f), 0.3f, 5.f, 0.7f)});
}

TEST(ValueTypesRoundTrip, ExtentUnions)
{
	oCExtentUnion odd;
	odd.m_iKind = 7; // an unknown kind is kept and stored as a box
	odd.m_v3BoxExtent = oCVec3(2.f, 3.f, 4.f);
	ValueTypesCheckTable<oCExtentUnion>({oCExtentUnion(oCVec3(1.f, 2.f, 3.f)), oCExtentUnion(2.5f), oCExtentUnion(1.f, 3.f),
		oCExtentUnion(0.5f, 2.f, true), odd});
	// The cone is set up field by field: the kind, a cleared box extent, then the two sizes that
	// the comparison looks at for this kind.
	oCExtentUnion cone;
	cone.m_iKind = oSExtent::Cone;
	cone.m_v3BoxExtent = oCVec3::Null;
	cone.m_fConeHalfAngle = 0.6f;
	cone.m_fConeHalfHeight = 1.25f;
	ValueTypesCheckTable<oCExtentUnion>({cone});
	ValueTypesCheckTable<oCOExtentUnion>({oCOExtentUnion(oCExtentUnion(1.f, 3.f), ValueTypesMatrix(4.f))});
}

TEST(ValueTypesRoundTrip, Polylines)
{
	oCLine3d line;
	line.AddPoint(oCVec3(0.f, 0.f, 0.f));
	line.AddPoint(oCVec3(3.f, 4.f, 0.f));
	// Shared by both passes on purpose: the text pass reads into a line that already has two
	// points, so a reader that appended instead of replacing would end with four.
	oCLine3d back;
	for (bool binary : {true, false})
	{
		ASSERT_TRUE(ValueTypesRoundTrip(line, back, binary));
		ASSERT_EQ(back.GetPointsCount(), 2u);
		EXPECT_EQ(back.GetPoints()[1], oCVec3(3.f, 4.f, 0.f));
		// The only segment runs from the origin to (3, 4, 0), so the length is the square root of
		// 9 + 16, which is 5.
		EXPECT_FLOAT_EQ(back.GetTotalLength(), 5.f);
	}
	// Lines without points check that a count of zero is written and read like other counts.
	ValueTypesCheckTable<oCLine3d>({oCLine3d()});
	ValueTypesCheckTable<oCThickLine3d>({ValueTypesThickLine(), oCThickLine3d()});

	// A thick line reached through its base entry is stored whole.
	oCThickLine3d thick = ValueTypesThickLine();
	oCThickLine3d thickBack;
	oCMemoryBinaryStream memory;
	// Naming oCLine3d picks the base type's serializer for an object that is really a thick line.
	// The widths checked below can come back only if that serializer finds the real type both when
	// saving and when loading.
	ASSERT_TRUE(ValueTypesSaveBinary<oCLine3d>(thick, memory));
	oCLine3d& base = thickBack;
	ASSERT_TRUE(ValueTypesLoadBinary<oCLine3d>(base, memory.GetContent().GetData(), unsigned(memory.GetLength())));
	ASSERT_EQ(thickBack.GetWidths().GetLength(), 3u);
	EXPECT_EQ(thickBack.GetWidth(2), 7.f);
}

TEST(ValueTypesRoundTrip, IdentifiersDatesAndVersions)
{
	ValueTypesCheckTable<oCHashId>({oCHashId("Hero_Spawn"), oCHashId(), oCHashId(oCTStrLiteral<char>("a b/c"))});
	// An id built without case is rebuilt case-sensitively from its name.
	oCHashId folded(oCTStrLiteral<char>("MixedCase"), oCHashId::c_uFlagIgnoreCase);
	for (bool binary : {true, false})
	{
		oCHashId back;
		ASSERT_TRUE(ValueTypesRoundTrip(folded, back, binary));
		EXPECT_EQ(back.GetName(), folded.GetName());
		// The expected id is built with no flags, so it depends on the stored name alone. This is
		// also why folded is not a row in the table above: ValueTypesSame compares ids, and the id
		// read back follows the case-sensitive rule.
		EXPECT_EQ(back.GetId(), oCHashId::BuildId(oCTStrLiteral<char>("MixedCase"), 0));
	}
	ValueTypesCheckTable<oCUniqueId>({oCUniqueId(1u, 0x89ABCDEFu, 0u, UINT32_MAX), oCUniqueId()});
	ValueTypesCheckTable<oCDate>({oCDate(2024, 3, 9, 7, 5, 2, 999, 7), oCDate(), oCDate(65535, 12, 31, 23, 59, 59, 0, 2)});
	ValueTypesCheckTable<oCVersion>({oCVersion(1, 16), oCVersion(65535, 0)});
	// The last string holds a quote, a backslash and a line break, which a text format built on
	// lines has to write in a form that does not end the value early.
	ValueTypesCheckTable<oCTString<char>>({oCTString<char>("plain"), oCTString<char>(), oCTString<char>("quote \" and \\ and\nline")});
}

TEST(ValueTypesRoundTrip, IntervalsTriBoolsAndRects)
{
	ValueTypesCheckTable<oCFloatInterval>({oCFloatInterval(-1.5f, 2.25f)});
	ValueTypesCheckTable<oCIntInterval>({oCIntInterval(-7, 9), oCIntInterval(INT32_MIN, INT32_MAX)});
	ValueTypesCheckTable<oCUIntInterval>({oCUIntInterval(3u, UINT32_MAX)});
	ValueTypesCheckTable<oCVec3Interval>({oCVec3Interval(oCVec3(1.f, 2.f, 3.f), oCVec3(4.f, 5.f, 6.f))});
	ValueTypesCheckTable<oCColorInterval>({oCColorInterval(oCColor(0.f, 0.1f, 0.2f, 0.3f), oCColor(1.f, 0.9f, 0.8f, 0.7f))});
	ValueTypesCheckTable<oCTriBool>({oCTriBool(oCTriBool::eFalse), oCTriBool(oCTriBool::eTrue), oCTriBool(oCTriBool::eUndefined)});
	ValueTypesCheckTable<oCIntRect>({oCIntRect(oCInt2(-3, 4), oCInt2(100, 200))});
	// Values above INT32_MAX matter here because this type shares its stored form with the signed
	// rectangle: 4294967295 travels as -1 and has to turn back into 4294967295.
	ValueTypesCheckTable<oCUIntRect>({oCUIntRect(oCUInt2(3u, 4u), oCUInt2(UINT32_MAX, 0x80000000u))});
	ValueTypesCheckTable<oCFloatRect>({oCFloatRect(oCVec2(0.5f, -0.5f), oCVec2(10.f, 20.f))});
}

// --- stored forms and refused values ---------------------------------------------

TEST(ValueTypesStoredForm, UnsignedRectIsStoredAsTheSignedOne)
{
	// 0xFFFFFFFE is 4294967294, and less 2^32 that is -2, so both rectangles have the same 32-bit
	// patterns and should be stored alike.
	oCUIntRect u(oCUInt2(0xFFFFFFFEu, 4u), oCUInt2(5u, 6u));
	oCIntRect i(oCInt2(-2, 4), oCInt2(5, 6));
	oCMemoryBinaryStream mu, mi;
	ASSERT_TRUE(ValueTypesSaveBinary(u, mu));
	ASSERT_TRUE(ValueTypesSaveBinary(i, mi));
	// The holder's class table is the same; only the field differs in type.
	EXPECT_EQ(mu.GetContent().GetLength(), mi.GetContent().GetLength());
	oCIntRect asSigned;
	ASSERT_TRUE(ValueTypesLoadBinary(asSigned, mu.GetContent().GetData(), unsigned(mu.GetLength())));
	EXPECT_EQ(asSigned, i);
}

TEST(ValueTypesStoredForm, TriBoolRefusesStatesFromThreeUp)
{
	struct
	{
		unsigned m_uStored;
		bool m_bAccepted;
	} const cases[] = {{0u, true}, {2u, true}, {3u, false}, {7u, false}, {UINT32_MAX, false}};
	// UINT32_MAX is among the cases because it would be -1 as a signed int and slip through a bare
	// less-than-three comparison.
	for (bool binary : {true, false})
		for (auto const& c : cases)
		{
			// A plain unsigned is saved and then loaded as a tri-bool. Both go through the holder
			// under the same field name, which yields stored states that a tri-bool could not be
			// set to first.
			unsigned stored = c.m_uStored;
			oCTriBool back(oCTriBool::eTrue);
			bool ok;
			if (binary)
			{
				oCMemoryBinaryStream memory;
				ASSERT_TRUE(ValueTypesSaveBinary(stored, memory));
				ok = ValueTypesLoadBinary(back, memory.GetContent().GetData(), unsigned(memory.GetLength()));
			}
			else
			{
				oCTString<char> text;
				ASSERT_TRUE(ValueTypesSaveText(stored, text));
				ok = ValueTypesLoadText(back, text);
			}
			EXPECT_EQ(ok, c.m_bAccepted) << c.m_uStored << (binary ? " binary" : " text");
			if (ok)
			{
				EXPECT_EQ(uint32_t(back.Get()), c.m_uStored);
			}
		}
	// A refused state leaves the target as it was (checked on the value
	// directly: a failed load may reset the holding object).
	oCTriBool direct(oCTriBool::eTrue);
	// 7 is also one of the refused rows above; here the return value and the untouched state can
	// be seen together.
	EXPECT_FALSE(direct.SetFromStored(7u));
	EXPECT_TRUE(direct.IsTrue());
}

namespace
{
	// Several value types in one object, for the truncation sweeps.
	struct oSValueTypesBundle
	{
		oCTransform m_oTransform;
		oCOExtentUnion m_oExtent = oCOExtentUnion(oCExtentUnion(1.f, 3.f), ValueTypesMatrix(1.f));
		oCThickLine3d m_oLine = ValueTypesThickLine();
		oCHashId m_oHash = oCHashId("Bundle");
		oCDate m_oDate = oCDate(2024, 3, 9, 7, 5, 2, 999, 7);
		oCTriBool m_oTri = oCTriBool(true);
		oCUIntRect m_oRect = oCUIntRect(oCUInt2(1u, 2u), oCUInt2(3u, 4u));
	};
} // namespace

// Stands outside the unnamed namespace because a specialization has to be declared in a namespace
// that encloses the primary template, and comes before the tests because it must be known ahead of
// the first use that would instantiate it.
template <>
struct oSTSerialize<oSValueTypesBundle>
{
	// The chain stops at the first member that fails and passes the failure up, so a cut inside
	// one member makes the whole load fail. Members bring their own names, which leaves the last
	// parameter unused.
	static bool Serialize(oISerializer& s, oSValueTypesBundle& b, char const*)
	{
		return oSTSerialize<oCTransform>::Serialize(s, b.m_oTransform, "m_oTransform") &&
			   oSTSerialize<oCOExtentUnion>::Serialize(s, b.m_oExtent, "m_oExtent") &&
			   oSTSerialize<oCThickLine3d>::Serialize(s, b.m_oLine, "m_oLine") &&
			   oSTSerialize<oCHashId>::Serialize(s, b.m_oHash, "m_oHash") && oSTSerialize<oCDate>::Serialize(s, b.m_oDate, "m_oDate") &&
			   oSTSerialize<oCTriBool>::Serialize(s, b.m_oTri, "m_oTri") && oSTSerialize<oCUIntRect>::Serialize(s, b.m_oRect, "m_oRect");
	}
};

TEST(ValueTypesStoredForm, TruncatedBinaryIsRefused)
{
	oSValueTypesBundle bundle;
	oCMemoryBinaryStream memory;
	ASSERT_TRUE(ValueTypesSaveBinary(bundle, memory));
	uint8_t const* bytes = memory.GetContent().GetData();
	unsigned const length = unsigned(memory.GetLength());
	// Tries each prefix from no bytes at all to one byte short, which puts the cut at least once
	// inside every stored number and string. bytes points into memory, so that stream must stay
	// unchanged during the loop.
	for (unsigned cut = 0; cut < length; ++cut)
	{
		oSValueTypesBundle back;
		EXPECT_FALSE(ValueTypesLoadBinary(back, bytes, cut)) << cut << " of " << length;
	}
	// The uncut data must load; otherwise the refusals above could have a cause other than the
	// missing bytes.
	oSValueTypesBundle back;
	ASSERT_TRUE(ValueTypesLoadBinary(back, bytes, length));
	EXPECT_TRUE(ValueTypesSame(back.m_oLine, bundle.m_oLine));
	EXPECT_TRUE(ValueTypesSame(back.m_oDate, bundle.m_oDate));
}

TEST(ValueTypesStoredForm, TruncatedTextIsRefused)
{
	oSValueTypesBundle bundle;
	oCTString<char> text;
	ASSERT_TRUE(ValueTypesSaveText(bundle, text));
	unsigned const length = text.GetLength();
	// Steps by three characters to keep the sweep short. The bound leaves out the prefix that
	// lacks just the final character: for a length of 101 the last cut is 99. Writing cut + 1
	// instead of length - 1 also avoids unsigned wrap-around if the length were 0.
	for (unsigned cut = 0; cut + 1 < length; cut += 3)
	{
		oCTString<char> part(oCTStr<char>(text.GetPtr(), cut));
		oSValueTypesBundle back;
		EXPECT_FALSE(ValueTypesLoadText(back, part)) << cut << " of " << length;
	}
}

// --- files older than the extent's version field ---------------------------------

namespace
{
	// A reader that hands out a scripted list of numbers and reports a chosen
	// file version, for stored forms that no current writer produces.
	class oCValueTypesScriptReader : public oISerializer
	{
	public:
		// The script is held as floats whatever type is asked for later, so its numbers should be
		// ones a float represents exactly, such as the small kinds and versions used below.
		oCValueTypesScriptReader(oCVersion version, std::initializer_list<float> values) : m_oVersion(version)
		{
			for (float v : values)
				m_afValues.AddCopy(v);
		}
		// Makes a serializer take its reading branch, where it asks GetFileVersion which layout to
		// expect.
		bool IsSaving() const override { return false; }
		bool ProcessObjectAndPointers(oISerializable&, char const*) override { return false; }
		// Objects, strings and raw blocks are refused, so a serializer that asked for one would
		// fail at once instead of reading on from the wrong place in the script.
		bool Serialize(oISerializable*&, char const*) override { return false; }
		bool Serialize(oISerializable&, char const*) override { return false; }
		bool Serialize(int& v, char const*) override { return _Next(v); }
		bool Serialize(unsigned int& v, char const*) override { return _Next(v); }
		bool Serialize(long long& v, char const*) override { return _Next(v); }
		bool Serialize(unsigned long long& v, char const*) override { return _Next(v); }
		bool Serialize(float& v, char const*) override { return _Next(v); }
		bool Serialize(bool& v, char const*) override { return _Next(v); }
		bool Serialize(unsigned char& v, char const*) override { return _Next(v); }
		bool Serialize(oCTString<char>&, char const*) override { return false; }
		bool Serialize(oCTString<wchar_t>&, char const*) override { return false; }
		bool Serialize(char*, unsigned, char const*) override { return false; }
		bool Serialize(void*, unsigned, char const*) override { return false; }
		oCVersion GetFileVersion() const override { return m_oVersion; }
		// Tells a test that the serializer took the whole script. Success alone would not show
		// that trailing numbers were left over.
		bool IsFullyRead() const { return m_uNext == m_afValues.GetLength(); }

	private:
		// Hands out the next number, converted to the requested type. At the end of the script it
		// returns false and leaves v unchanged, which is how the test imitates a file cut short.
		template <class T>
		bool _Next(T& v)
		{
			if (m_uNext >= m_afValues.GetLength())
				return false;
			v = T(m_afValues[m_uNext++]);
			return true;
		}
		oCVersion m_oVersion;
		oCTVector<float> m_afValues;
		// One position shared by the number and bool overloads, so the script is consumed in call
		// order regardless of type.
		unsigned m_uNext = 0;
	};
} // namespace

TEST(ValueTypesStoredForm, ExtentFromFilesWithoutVersion)
{
	oCVersion const old(1, 5);
	{
		// Version 0 sizes are made non-negative.
		oCValueTypesScriptReader r(old, {float(oSExtent::Cylinder), -2.f, -0.5f});
		// At file version 1.5 the first number is taken as the kind, with no version before it;
		// the stored -2 and -0.5 then become 2 and 0.5.
		oCExtentUnion e;
		ASSERT_TRUE(oSTSerialize<oCExtentUnion>::Serialize(r, e, nullptr));
		EXPECT_TRUE(r.IsFullyRead());
		EXPECT_EQ(e.m_iKind, oSExtent::Cylinder);
		EXPECT_EQ(e.m_fCylinderRadius, 2.f);
		EXPECT_EQ(e.m_fCylinderHalfHeight, 0.5f);
	}
	{
		// An old capsule carries no sizes; the next field stays in place.
		oCValueTypesScriptReader r(old, {float(oSExtent::Capsule), 42.f});
		oCExtentUnion e;
		ASSERT_TRUE(oSTSerialize<oCExtentUnion>::Serialize(r, e, nullptr));
		EXPECT_EQ(e.m_iKind, oSExtent::Capsule);
		float next = 0.f;
		// Reads straight from the script where the extent stopped. Had the extent taken a size for
		// the capsule, 42 would be used up and this read would fail.
		ASSERT_TRUE(r.Serialize(next, nullptr));
		EXPECT_EQ(next, 42.f);
	}
	{
		// From minor 6 on, the version comes first; a version 2 capsule has sizes.
		oCValueTypesScriptReader r(oCVersion(1, 6), {2.f, float(oSExtent::Capsule), 0.5f, 3.f});
		// The script reads as version 2, the kind, radius 0.5 and height 3, and IsFullyRead
		// confirms that nothing is left.
		oCExtentUnion e;
		ASSERT_TRUE(oSTSerialize<oCExtentUnion>::Serialize(r, e, nullptr));
		EXPECT_TRUE(r.IsFullyRead());
		EXPECT_EQ(e.m_fCapsuleRadius, 0.5f);
		EXPECT_EQ(e.m_fCapsuleHeight, 3.f);
	}
	{
		// Cut short inside the sizes.
		oCValueTypesScriptReader r(oCVersion(1, 6), {2.f, float(oSExtent::Cone), 0.5f});
		// A cone has two sizes and the script gives one, so the fourth read finds the end and the
		// failure must reach the caller.
		oCExtentUnion e;
		EXPECT_FALSE(oSTSerialize<oCExtentUnion>::Serialize(r, e, nullptr));
	}
}

// --- quantizers and quantized point blocks ----------------------------------------

namespace
{
	struct oSValueTypesQuantBlock
	{
		// Selects the stored precision but is not stored itself, so the reading side must be given
		// the same value as the writing side before the round trip.
		unsigned m_uBits = 16;
		oCTVector<oCVec3> m_aPoints;
	};
} // namespace

template <>
struct oSTSerialize<oSValueTypesQuantBlock>
{
	static bool Serialize(oISerializer& s, oSValueTypesQuantBlock& b, char const*)
	{
		unsigned count = b.m_aPoints.GetLength();
		// The bound is tested before the array is sized, so a damaged count cannot ask for a huge
		// allocation. It holds for saving as well: a block of more than 4096 points is refused.
		if (!s.Serialize(count, "Count") || count > 4096)
			return false;
		// On reading, the array must have its final length before the buffer below takes its
		// address, since resizing may move the elements.
		if (!s.IsSaving())
			b.m_aPoints.SetLength(count);
		oCTBuffer<oCVec3> const points(b.m_aPoints.GetData(), count);
		switch (b.m_uBits)
		{
		case 8: return oMathCurvesSerialize::SerializeQuantizedAutoCalibrated8(s, points);
		case 16: return oMathCurvesSerialize::SerializeQuantizedAutoCalibrated16(s, points);
		// Widths other than 8 and 16 end up here, not just 32.
		default: return oMathCurvesSerialize::SerializeQuantizedAutoCalibrated32(s, points);
		}
	}
};

TEST(ValueTypesRoundTrip, QuantizedPointBlocks)
{
	struct
	{
		unsigned m_uBits;
		// With 8 bits a step is 10 / 255, about 0.039, and half of it 0.0196, just under 0.021.
		// With 16 bits half a step is about 7.6e-5. With 32 bits the rounding of the floats
		// outweighs the step.
		float m_fTolerance; // half a quantum over the 10-unit range, and some
	} const cases[] = {{8, 0.021f}, {16, 1e-4f}, {32, 2e-6f}};
	for (bool binary : {true, false})
		for (auto const& c : cases)
		{
			oSValueTypesQuantBlock in;
			in.m_uBits = c.m_uBits;
			// The axes cover different ranges: x runs from -5 to 5, y from 0 to 3.7, and z takes
			// 1, 1.5 and 2 in turn. The tolerance is set for the widest one, x.
			for (int i = 0; i < 11; ++i)
				in.m_aPoints.AddCopy(oCVec3(float(i) - 5.f, 0.37f * float(i), 1.f + 0.5f * float(i % 3)));
			oSValueTypesQuantBlock out;
			out.m_uBits = c.m_uBits;
			ASSERT_TRUE(ValueTypesRoundTrip(in, out, binary)) << c.m_uBits;
			ASSERT_EQ(out.m_aPoints.GetLength(), in.m_aPoints.GetLength());
			for (unsigned i = 0; i < in.m_aPoints.GetLength(); ++i)
			{
				EXPECT_NEAR(out.m_aPoints[i].m_fX, in.m_aPoints[i].m_fX, c.m_fTolerance) << c.m_uBits << " " << i;
				EXPECT_NEAR(out.m_aPoints[i].m_fY, in.m_aPoints[i].m_fY, c.m_fTolerance) << c.m_uBits << " " << i;
				EXPECT_NEAR(out.m_aPoints[i].m_fZ, in.m_aPoints[i].m_fZ, c.m_fTolerance) << c.m_uBits << " " << i;
			}
		}
}

TEST(ValueTypesRoundTrip, Quantizers)
{
	oCFloatQuantizer const fq(oCFloatQuantizerCalibration(-2.f, 6.f), 1000);
	oCVec3LinearQuantizer vq;
	oCVec3LinearQuantizer::oCCalibration cal;
	cal.Set(oCVec3(-1.f, 0.f, 2.f), oCVec3(1.f, 10.f, 3.f));
	vq.Set(cal, 255);
	oCA16B15NormalQuantizer nq;
	nq.Set(2, 0);
	for (bool binary : {true, false})
	{
		oCFloatQuantizer fqBack;
		ASSERT_TRUE(ValueTypesRoundTrip(fq, fqBack, binary));
		EXPECT_EQ(fqBack.GetRangeMin(), -2.f);
		EXPECT_EQ(fqBack.GetRangeMax(), 6.f);
		EXPECT_EQ(fqBack.GetHighestQuantum(), fq.GetHighestQuantum());
		EXPECT_EQ(fqBack.GetStep(), fq.GetStep()); // recomputed on reading
		// Beyond the stored fields, the restored quantizer has to behave the same, so one value is
		// put through both.
		EXPECT_EQ(fqBack.Quantize(1.234f), fq.Quantize(1.234f));
		oCVec3LinearQuantizer vqBack;
		ASSERT_TRUE(ValueTypesRoundTrip(vq, vqBack, binary));
		for (unsigned k = 0; k < 3; ++k)
		{
			EXPECT_EQ(vqBack.GetAxis(k).GetRangeMin(), vq.GetAxis(k).GetRangeMin()) << k;
			EXPECT_EQ(vqBack.GetAxis(k).GetHighestQuantum(), vq.GetAxis(k).GetHighestQuantum()) << k;
		}
		oCA16B15NormalQuantizer nqBack;
		ASSERT_TRUE(ValueTypesRoundTrip(nq, nqBack, binary));
		EXPECT_EQ(nqBack.m_uA, 2u);
		EXPECT_EQ(nqBack.m_uB, 0u);
		// Set was given two numbers, and m_uC is not one of them, so the restored value is
		// compared with the original's instead of a literal.
		EXPECT_EQ(nqBack.m_uC, nq.m_uC);
	}
}

TEST(ValueTypesRoundTrip, Vec2RampsAndTimeCurves)
{
	oCVec2Ramp ramp;
	ramp.SetOrInsertAt(0.f, oCVec2(1.f, 2.f));
	ramp.SetOrInsertAt(1.f, oCVec2(3.f, -4.f));
	oCTimeCurve curve;
	curve.AddKey(0.f, oCVec3(1.f, 2.f, 3.f));
	curve.AddKey(2.5f, oCVec3(-1.f, 0.f, 7.f));
	for (bool binary : {true, false})
	{
		oCVec2Ramp rampBack;
		ASSERT_TRUE(ValueTypesRoundTrip(ramp, rampBack, binary));
		// Halfway between the keys the result depends on how the ramp interpolates, so it is
		// compared with the source ramp. At the last key the stored value itself is expected.
		EXPECT_EQ(rampBack.EvalAt(0.5f), ramp.EvalAt(0.5f));
		EXPECT_EQ(rampBack.EvalAt(1.f), oCVec2(3.f, -4.f));
		oCTimeCurve curveBack;
		ASSERT_TRUE(ValueTypesRoundTrip(curve, curveBack, binary));
		ASSERT_EQ(curveBack.GetKeys().GetLength(), 2u);
		EXPECT_EQ(curveBack.GetKeys()[1].m_fTime, 2.5f);
		EXPECT_EQ(curveBack.GetKeys()[1].m_v3Position, oCVec3(-1.f, 0.f, 7.f));
		// The box is not one of the keys added above, so it has to be stored with them or worked
		// out again on reading.
		EXPECT_EQ(curveBack.GetWorldBBox(), curve.GetWorldBBox());
	}
}

TEST(ValueTypesRoundTrip, BitVectorsEasingsAndStringPointers)
{
	// 9 bits take 2 bytes; no bits write the count alone and leave the target as it is.
	oCBitsVector bits;
	for (bool b : {true, false, true, true, false, false, false, false, true})
		bits.AddBit(b);
	for (bool binary : {false, true})
	{
		oCBitsVector back;
		ASSERT_TRUE(ValueTypesRoundTrip(bits, back, binary)) << binary;
		EXPECT_TRUE(back == bits) << binary;
		oCBitsVector empty, kept;
		kept.AddBit(true);
		ASSERT_TRUE(ValueTypesRoundTrip(empty, kept, binary)) << binary;
		EXPECT_EQ(kept.GetLength(), 1u) << binary;
	}
	oCTString<char> text;
	ASSERT_TRUE(ValueTypesSaveText(bits, text));
	// Nine bits round up to (9 + 7) / 8 = 2 bytes, hence LEN 2. The search ends before the bytes
	// themselves, so it fixes the layout of the header and not how the bits are packed.
	EXPECT_NE(std::string(text.GetPtr(), text.GetLength()).find("// oCBitsVector\nu|BitsCount=9\nBytes(bin)=LEN 2 "), std::string::npos);

	// Easings 0..30 are read; 31 fails and leaves the field unchanged.
	for (int stored : {30, 31})
	{
		int value = stored;
		oCTString<char> easeText;
		ASSERT_TRUE(ValueTypesSaveText(value, easeText));
		// Starts at InSine, whose number is 0, so an unchanged field after the refused 31 shows as
		// 0 in the last check. The stored value is written as a plain int, which allows a number
		// that is not an easing.
		oSEase::EType ease = oSEase::InSine;
		EXPECT_EQ(ValueTypesLoadText(ease, easeText), stored == 30) << stored;
		EXPECT_EQ(int(ease), stored == 30 ? 30 : 0) << stored;
	}

	// A string pointer: version 1 and the name; pointers compare by name.
	oIStringPtr ptr, back;
	ptr.SetName(oCTStrLiteral<char>("Door"));
	for (bool binary : {false, true})
	{
		oCValueTypesTestHolder out, in;
		// Calls the pointer's own Serialize instead of going through oSTSerialize. The lambda
		// captures nothing, which is what lets it convert to the plain function pointer that the
		// holder keeps.
		auto field = [](oISerializer& s, void* p) { return static_cast<oIStringPtr*>(p)->Serialize(s, "Ptr"); };
		out.m_pfnField = field;
		out.m_pValue = &ptr;
		in.m_pfnField = field;
		in.m_pValue = &back;
		if (binary)
		{
			oCMemoryBinaryStream memory;
			ASSERT_TRUE(oISerializable::SaveContentToBinaryStream(out, memory));
			memory.SeekToBeginning();
			ASSERT_TRUE(oISerializable::LoadContentFromBinaryStream(in, memory));
		}
		else
		{
			oCMemoryTextStream memory;
			ASSERT_TRUE(oISerializable::SaveContentToTextStream(out, memory));
			std::string const written(memory.GetText().GetPtr(), memory.GetText().GetLength());
			// The fields are written without a name, which the text shows as (null): first the int
			// version, then the string.
			EXPECT_NE(written.find("i|(null)=1\ns|(null)=Door\n"), std::string::npos);
			oCMemoryTextStream again;
			again.SetText(memory.GetText());
			ASSERT_TRUE(oISerializable::LoadContentFromTextStream(in, again));
		}
		EXPECT_TRUE(back == ptr) << binary;
		// Clears the name so that the second pass cannot succeed on what the first one read, and
		// shows along the way that a different name makes the pointers unequal.
		back.SetName(oCTStrLiteral<char>(""));
		EXPECT_TRUE(back != ptr);
	}
}

namespace
{
	// An owned copy of value in a variant, written and read back in both formats.
	template <class T>
	void ValueTypesVariantRoundTrip(T const& value, oIMetaType const* type)
	{
		// The type is dereferenced a few lines down, so a missing one has to stop the function
		// here.
		ASSERT_NE(type, nullptr);
		oCVariant source;
		// The temporary variant is built on the address of value, hence the const_cast. Copying it
		// gives source a value of its own, so the save path never works on the caller's const
		// object.
		source.ConstructCopy(oCVariant(const_cast<T*>(&value), *type, false));
		for (bool binary : {false, true})
		{
			oCVariant back;
			ASSERT_TRUE(ValueTypesRoundTrip(source, back, binary)) << type->GetName().Sz() << binary;
			// The pointer is requested for the expected type and checked before it is read, so a
			// variant that came back empty or as another type fails with a message and no null is
			// dereferenced.
			T const* got = back.GetPtrAs<T>(type);
			ASSERT_NE(got, nullptr) << type->GetName().Sz() << binary;
			EXPECT_TRUE(*got == value) << type->GetName().Sz() << binary;
		}
	}
} // namespace

// The value types that delegate arguments and field lists hold.
TEST(ValueTypesRoundTrip, VariantsOfSmallIntegersAndVectors)
{
	// The integers lie where a wrong sign would show: 200 read as a signed char is -56, and 60000
	// read as a signed short is -5536.
	ValueTypesVariantRoundTrip<unsigned char>(200, oSTMetaTypeOf<unsigned char>::Get());
	ValueTypesVariantRoundTrip<unsigned short>(60000, oSTMetaTypeOf<unsigned short>::Get());
	ValueTypesVariantRoundTrip<short>(-30000, oSTMetaTypeOf<short>::Get());
	ValueTypesVariantRoundTrip(oCVec2(1.5f, -2.f), oCTRegisterClass<oCVec2>::MetaClass());
	ValueTypesVariantRoundTrip(oCVec3(1.f, 2.f, -3.25f), oCTRegisterClass<oCVec3>::MetaClass());
	// An empty variant copies into nothing and leaves the target empty.
	int three = 3;
	oCVariant target;
	// The target is filled first, so that its being empty at the end is the work of the failed
	// copy and not its starting state.
	ASSERT_TRUE(target.ConstructCopy(oCVariant(&three, *oSTMetaTypeOf<int>::Get(), false)));
	EXPECT_FALSE(target.ConstructCopy(oCVariant()));
	EXPECT_TRUE(target.IsEmpty());
}
