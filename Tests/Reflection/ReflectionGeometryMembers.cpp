/*
 * Checks geometry classes and math enumerations through their reflected ids. Most tests walk a
 * table of cases, with SCOPED_TRACE naming the row in a failure message. Two helpers find a field
 * by class and id and write a float through it, so that limits and setters take part in the write.
 * The polyline functions are called with variants instead, including some that hold no polyline.
 */
#include <gtest/gtest.h>

#include <string>

#include "Reflection/oMetaGeometryTypes.h"
#include "Reflection/oRegisterMember.h"
#include "Reflection/oVariant.h"

// The members of the solid shapes with their limits, the polyline accessors
// of the editor and the math enumerations.

namespace
{
	// Copies by pointer and length, so no closing zero is needed, and EXPECT_EQ then compares text
	// instead of addresses.
	std::string GeoStr(oCTStr<char> const& s) { return std::string(s.GetPtr(), s.GetLength()); }

	// Gives null both when the class has no metaclass and when it lacks the id, so callers must
	// check.
	template <class T>
	oIMetaField const* GeoField(unsigned id)
	{
		oIMetaClass const* meta = oCTRegisterClass<T>::MetaClass();
		return meta ? meta->FindField(id, false) : nullptr;
	}

	// Returns the value asked for, not the one stored, which a limit may have changed: writing -2
	// to a cone's height returns -2 while the cone holds 0. Read the object to see the result.
	template <class T>
	float GeoWriteFloat(unsigned id, T& object, float value)
	{
		oIMetaField const* field = GeoField<T>(id);
		EXPECT_NE(field, nullptr);
		// EXPECT_NE records a failure but carries on, so the null case has to be skipped here.
		if (field)
		{
			float v = value;
			EXPECT_TRUE(field->SetValue(&object, oCVariant(&v, *oGetMetaType<float>(), false), 0, 0));
		}
		return value;
	}
} // namespace

TEST(ReflectionGeometryMembers, SolidShapesShowTheirMembers)
{
	struct oSCase
	{
		oIMetaClass const* m_pClass;
		unsigned m_uId;
		char const* m_szLabel; // null: none of its own (the registry makes one from the name)
		// A stored member goes by its own name; a field behind accessors joins both names with a
		// slash, as in GetRadius/SetRadius.
		char const* m_szName;
	};
	oSCase const cases[] = {
		{oCTRegisterClass<oCSphere>::MetaClass(), 0x001CBACF, "Center", "m_v3Center"},
		{oCTRegisterClass<oCSphere>::MetaClass(), 0x001CBAD0, "Radius", "GetRadius/SetRadius"},
		{oCTRegisterClass<oCCylinder>::MetaClass(), 0x0284991D, nullptr, "m_v3Center"},
		{oCTRegisterClass<oCCylinder>::MetaClass(), 0x0284991E, nullptr, "m_fRadius"},
		{oCTRegisterClass<oCCylinder>::MetaClass(), 0x0284991F, nullptr, "m_fTop"},
		{oCTRegisterClass<oCCylinder>::MetaClass(), 0x02849920, nullptr, "m_fBottom"},
		{oCTRegisterClass<oCCone>::MetaClass(), 0x000003A4, "Apex", "m_v3Apex"},
		{oCTRegisterClass<oCCone>::MetaClass(), 0x000003A5, "At", "Ui_GetAt/Ui_SetAt"},
		{oCTRegisterClass<oCCone>::MetaClass(), 0x000003A6, "Height", "m_fHeight"},
		{oCTRegisterClass<oCCone>::MetaClass(), 0x000003A7, "Half angle", "m_fHalfAngle"},
	};
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(c.m_szName);
		ASSERT_NE(c.m_pClass, nullptr);
		oIMetaField const* field = c.m_pClass->FindField(c.m_uId, false);
		// ASSERT leaves the whole test, so rows after a missing field are not tried, whereas a
		// wrong name or label lets the loop go on.
		ASSERT_NE(field, nullptr);
		EXPECT_EQ(GeoStr(field->GetName()), c.m_szName);
		if (c.m_szLabel)
		{
			EXPECT_EQ(GeoStr(field->GetLabel()), c.m_szLabel);
		}
	}
	oIMetaClass const* truncated = oCTRegisterClass<oCTruncatedCone>::MetaClass();
	ASSERT_NE(truncated, nullptr);
	EXPECT_EQ(truncated->GetId(), 0x10DFBB1Du);
	EXPECT_EQ(truncated->GetSuperClass(), oCTRegisterClass<oCCone>::MetaClass());
	EXPECT_TRUE(truncated->IsAbstract()) << "code constructs it; the registry does not";
	EXPECT_EQ(GeoStr(truncated->GetLabel()), "TruncatedCone");
}

TEST(ReflectionGeometryMembers, ConeLimitsAndSphereRadius)
{
	struct oSCase
	{
		unsigned m_uId;
		float m_fWritten;
		float m_fStored;
		char const* m_szWhy;
	};
	// Values out of range are clamped, not refused: the helper expects SetValue to succeed even
	// for -2. The upper limit of the half angle is pi/2 - 0.1, or 1.5707963 - 0.1 = 1.4707963, so
	// a written 2 is stored as that.
	oSCase const cases[] = {
		{0x000003A6, -2.f, 0.f, "a height is never negative"},
		{0x000003A6, 12.5f, 12.5f, "any positive height"},
		{0x000003A7, 2.f, 1.4707963f, "a tenth of a radian short of a flat cone"},
		{0x000003A7, -0.5f, 0.f, "no negative half angle"},
		{0x000003A7, 0.5f, 0.5f, "within the range"},
	};
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(c.m_szWhy);
		oCCone cone;
		GeoWriteFloat(c.m_uId, cone, c.m_fWritten);
		// The table uses two ids, so anything other than the height's is read back as the half
		// angle. A row for a third field would need its own branch.
		EXPECT_FLOAT_EQ(c.m_uId == 0x000003A6 ? cone.m_fHeight : cone.m_fHalfAngle, c.m_fStored);
	}
	// The radius goes through its setter, which keeps the squared radius.
	oCSphere sphere;
	GeoWriteFloat(0x001CBAD0, sphere, 3.f);
	EXPECT_FLOAT_EQ(sphere.GetRadius(), 3.f);
	// Writing 3 must also bring the square to 9; a plain write to the radius would leave it stale.
	EXPECT_FLOAT_EQ(sphere.m_fSquareRadius, 9.f);
}

TEST(ReflectionGeometryMembers, PolylineAccessorsOfTheEditor)
{
	oCLine3d line;
	oCThickLine3d wide;
	for (float x : {0.f, 1.f, 3.f})
	{
		line.AddPoint(oCVec3(x, 0.f, 0.f));
		wide.AddPoint(oCVec3(0.f, x, 0.f));
	}
	oCLine3d single;
	single.AddPoint(oCVec3());
	oCSphere notALine;
	struct oSCase
	{
		oCVariant m_oValue;
		unsigned m_uPoints;
		unsigned m_uSegments;
		char const* m_szWhy;
	};
	// The variants refer to the locals above without owning them, so a write through cases[1]
	// changes wide itself. Later checks pick rows by position, so reordering the table would break
	// them.
	oSCase const cases[] = {
		{oCVariant(&line, *oCTRegisterClass<oCLine3d>::MetaClass(), false), 3, 2, "a polyline"},
		{oCVariant(&wide, *oCTRegisterClass<oCThickLine3d>::MetaClass(), false), 3, 2, "a thick line is a polyline"},
		{oCVariant(&single, *oCTRegisterClass<oCLine3d>::MetaClass(), false), 1, 0, "one point has no segment"},
		{oCVariant(&notALine, *oCTRegisterClass<oCSphere>::MetaClass(), false), 0, 0, "another value"},
		{oCVariant(), 0, 0, "nothing"},
	};
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(c.m_szWhy);
		EXPECT_EQ(oCLine3d::PointsCount(c.m_oValue), c.m_uPoints);
		// Segments are one fewer than points, 3 giving 2 and 1 giving 0. Values without points
		// must also give 0, since 0 - 1 would wrap around in an unsigned.
		EXPECT_EQ(oCLine3d::SegmentsCount(c.m_oValue), c.m_uSegments);
	}
	// Each polyline answers its own metaclass, through a base reference too.
	oCLine3d const& base = wide;
	EXPECT_EQ(line.GetMetaClass(), oCTRegisterClass<oCLine3d>::MetaClass());
	// The reference is typed as oCLine3d, yet the answer follows the real type of the object.
	EXPECT_EQ(base.GetMetaClass(), oCTRegisterClass<oCThickLine3d>::MetaClass());
	EXPECT_EQ(GeoStr(line.GetMetaClass()->GetLabel()), "Line 3D");

	oCVec3 point;
	ASSERT_TRUE(_oCLine3d_GetPtPos(cases[0].m_oValue, 2, point));
	EXPECT_FLOAT_EQ(point.m_fX, 3.f);
	ASSERT_TRUE(_oCLine3d_SetPtPos(cases[1].m_oValue, 1, oCVec3(0.f, 5.f, 0.f)));
	EXPECT_FLOAT_EQ(wide.GetPoint(1).m_fY, 5.f);
	// Three points make 2 the last valid index.
	EXPECT_FALSE(_oCLine3d_GetPtPos(cases[0].m_oValue, 3, point)) << "past the last point";
	EXPECT_FALSE(_oCLine3d_SetPtPos(cases[3].m_oValue, 0, point)) << "not a polyline";
}

TEST(ReflectionGeometryMembers, MathEnumerations)
{
	struct oSCase
	{
		oIMetaType const* m_pType;
		char const* m_szName;
		unsigned m_uId;
		int m_iValue;
		char const* m_szLabel;
	};
	// The registered name need not match the C++ type: oSAxisValueComputeMode::EType is found as
	// oEInputMethod.
	oSCase const cases[] = {
		{oGetMetaType<oEGfxAlign::Type>(), "oEGfxAlign", 118751313, oEGfxAlign::Left, "Left/Top"},
		{oGetMetaType<oEGfxAlign::Type>(), "oEGfxAlign", 118751313, oEGfxAlign::Center, "Center"},
		{oGetMetaType<oEGfxAlign::Type>(), "oEGfxAlign", 118751313, oEGfxAlign::Right, "Right/Bottom"},
		{oGetMetaType<oSAxisValueComputeMode::EType>(), "oEInputMethod", 283610547, oSAxisValueComputeMode::Single, "Single"},
		{oGetMetaType<oSAxisValueComputeMode::EType>(), "oEInputMethod", 283610547, oSAxisValueComputeMode::Separate, "Separate"},
	};
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(c.m_szLabel);
		ASSERT_NE(c.m_pType, nullptr);
		// The cast is unchecked, so the table may hold enumeration types only.
		oCEnumMetaClass const& meta = static_cast<oCEnumMetaClass const&>(*c.m_pType);
		EXPECT_EQ(GeoStr(meta.GetName()), c.m_szName);
		EXPECT_EQ(meta.GetId(), c.m_uId);
		// Looked up by numeric value, not by position or label.
		oCMetaEnumValue const* value = meta.FindEnumValue(c.m_iValue);
		ASSERT_NE(value, nullptr);
		EXPECT_EQ(GeoStr(value->GetLabel()), c.m_szLabel);
	}
	EXPECT_EQ(GeoStr(oGetMetaType<oSAxisValueComputeMode::EType>()->GetLabel()), "Axis value compute enum");
	// Each checked layer has its own id: this one belongs to the value Right, while 118751313
	// above is that of the enumeration.
	EXPECT_EQ(static_cast<oCEnumMetaClass const*>(oGetMetaType<oEGfxAlign::Type>())->FindEnumValue(oEGfxAlign::Right)->GetId(), 118751318u);
}
