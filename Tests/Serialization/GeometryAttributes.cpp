/*
 * Checks geometry types as reflected attributes: their registered ids and labels, editing a box
 * through a computed property, and saving in both formats. One holder class registers a member of
 * each kind and lets reflection serialize them, so the round trip passes through the attribute
 * types. A second holder registers nothing and calls a polyline's own Serialize through a base
 * pointer, which covers the other way such data is stored.
 */
#include <gtest/gtest.h>

#include "Files/oStream.h"

#include "Reflection/oMetaGeometryTypes.h"
#include "Reflection/oRegisterMember.h"
#include "Reflection/oSubject.h"
#include "Serialization/oReflectionSerialization.h"

// A level object's geometry as reflected attributes: a spawn box, an
// oriented detector, a placement, a path.
class oCGeoTestHolder : public oISerializable
{
	oREFLECTED_VIRTUAL_CLASS(oCGeoTestHolder, oISerializable, 95801)
public:
	bool Serialize(oISerializer& s) override
	{
		// Pairs the object with its metaclass so that the registered fields drive the saving. A
		// new member therefore needs a line in StaticConstructor rather than one here.
		oCVariant self(this, *GetMetaClass(), false);
		return oISerializable::Serialize(s) && oReflectionSerialization::SerializeFields(s, oCSubject(self, nullptr, 0));
	}
	oCBox3 m_b3Spawn;
	oCBox2 m_b2Footprint;
	oCOBox3 m_ob3Detector;
	oCTransform m_oPlacement;
	oCSphere m_oSphere;
	oCLine3d m_oPath;
	oCThickLine3d m_oWidePath;
	oCCone m_oViewCone;
	oCCylinder m_oColumn;
};

void oCGeoTestHolder::StaticConstructor(oCMetaClass& meta)
{
	oREGISTER_ATTRIBUTE(meta, oCGeoTestHolder, m_b3Spawn, 95811);
	oREGISTER_ATTRIBUTE(meta, oCGeoTestHolder, m_b2Footprint, 95812);
	oREGISTER_ATTRIBUTE(meta, oCGeoTestHolder, m_ob3Detector, 95813);
	oREGISTER_ATTRIBUTE(meta, oCGeoTestHolder, m_oPlacement, 95814);
	oREGISTER_ATTRIBUTE(meta, oCGeoTestHolder, m_oSphere, 95815);
	oREGISTER_ATTRIBUTE(meta, oCGeoTestHolder, m_oPath, 95816);
	oREGISTER_ATTRIBUTE(meta, oCGeoTestHolder, m_oWidePath, 95817);
	oREGISTER_ATTRIBUTE(meta, oCGeoTestHolder, m_oViewCone, 95818);
	oREGISTER_ATTRIBUTE(meta, oCGeoTestHolder, m_oColumn, 95819);
}
oREGISTER_CLASS(oCGeoTestHolder)

TEST(GeometryAttributes, RegisteredUnderTheirIdsAndLabels)
{
	struct
	{
		char const* m_szName;
		unsigned m_uId;
		char const* m_szLabel; // null: none of its own
	} const rows[] = {
		{"oCTransform", 0x0066E2BB, nullptr},
		{"oCBox3", 0x028498F2, nullptr},
		{"oCBox2", 0x10877B89, nullptr},
		{"oCOBox3", 0x0820AE2F, nullptr},
		{"oCSphere", 0x001CBACE, "Sphere"},
		{"oCCone", 0x000003A3, "Cone"},
		{"oCExtentUnion", 0x0000208A, nullptr},
		{"oCOExtentUnion", 0x000020EE, nullptr},
		{"oCLine3d", 0x002442C7, "Line 3D"},
		{"oCThickLine3d", 0x01CCE393, "Soldiers path"},
	};
	for (auto const& row : rows)
	{
		SCOPED_TRACE(row.m_szName);
		oIMetaClass const* meta = oCMetaClassLister::GrabInstance()->TryFindMetaClassByName(row.m_szName, true);
		ASSERT_NE(meta, nullptr);
		EXPECT_EQ(meta->GetId(), row.m_uId);
		// Rows with a null label skip this check; whatever label the class reports is accepted.
		if (row.m_szLabel)
		{
			EXPECT_STREQ(meta->GetLabel().Sz(), row.m_szLabel);
		}
	}
	// The thick line must keep the plain line as its registered base, not just as its C++ base.
	EXPECT_EQ(oCTRegisterClass<oCThickLine3d>::MetaClass()->GetSuperClass(), oCTRegisterClass<oCLine3d>::MetaClass());
}

TEST(GeometryAttributes, BoxPropertiesReadAndWriteThroughRecordSubjects)
{
	oCGeoTestHolder holder;
	holder.m_b3Spawn.m_v3Min = oCVec3(0.f, 0.f, 0.f);
	holder.m_b3Spawn.m_v3Max = oCVec3(2.f, 4.f, 6.f);
	oIMetaClass const& meta = *holder.GetMetaClass();
	// Editing goes down a chain of subjects: the holder, its box field, then the box's centre
	// property. Each child starts with an empty variant and a field, and BuildFieldChild on the
	// parent gives it its value, so the parent must be built first.
	oCRecSubject root(oCVariant(&holder, meta, false), meta.GetDefaultAspect(), 0, nullptr, oCRecSubject::c_uWholeField);
	oCRecSubject box(oCVariant(), nullptr, 0, meta.FindField(95811, false), oCRecSubject::c_uWholeField);
	root.BuildFieldChild(box);
	oIMetaClass const& boxMeta = *oCTRegisterClass<oCBox3>::MetaClass();
	oCRecSubject centerY(oCVariant(), nullptr, 0, boxMeta.FindField(0x02849957, false), oCRecSubject::c_uWholeField);
	box.BuildFieldChild(centerY);
	// Guards the GetRef below, which needs a value to refer to.
	ASSERT_FALSE(centerY.GetValue().IsEmpty());
	// The box spans 0 to 4 in Y, so its centre is (0 + 4) / 2 = 2.
	EXPECT_FLOAT_EQ(centerY.GetValue().GetRef<float>(), 2.f);
	EXPECT_STREQ(centerY.GetLabel().Sz(), "CenterY");

	float moved = 10.f;
	// Writing the property reaches back into the holder's own box. The half extent in Y is 2, so a
	// centre of 10 gives 10 - 2 = 8 and 10 + 2 = 12.
	ASSERT_TRUE(centerY.SetValue(oCVariant(&moved, *oSTMetaTypeOf<float>::Get(), false)));
	EXPECT_FLOAT_EQ(holder.m_b3Spawn.m_v3Min.m_fY, 8.f) << "the extent is kept, the centre moves";
	EXPECT_FLOAT_EQ(holder.m_b3Spawn.m_v3Max.m_fY, 12.f);
}

TEST(GeometryAttributes, RoundTripThroughBothFormats)
{
	oCGeoTestHolder holder;
	holder.m_b3Spawn.m_v3Min = oCVec3(-1.f, 0.f, 2.f);
	holder.m_b3Spawn.m_v3Max = oCVec3(3.f, 5.f, 7.f);
	holder.m_b2Footprint.m_v2Min = oCVec2(1.f, 2.f);
	holder.m_b2Footprint.m_v2Max = oCVec2(3.f, 4.f);
	holder.m_ob3Detector.m_b3Box = holder.m_b3Spawn;
	holder.m_ob3Detector.m_m4Transform.SetTranslation(oCVec3(9.f, 0.f, 1.f));
	holder.m_oPlacement.m_v3Vector = oCVec3(0.5f, 0.25f, 0.125f);
	holder.m_oSphere = oCSphere(oCVec3(1.f, 1.f, 1.f), 2.f);
	// The two lines run along different axes, so mixing them up on load would show. The uneven
	// spacing puts the point at index 2 at 3.
	for (float x : {0.f, 1.f, 3.f})
	{
		holder.m_oPath.AddPoint(oCVec3(x, 0.f, 0.f));
		holder.m_oWidePath.AddPoint(oCVec3(0.f, x, 0.f));
	}
	// Widths are set by point index, so the points have to be there first.
	holder.m_oWidePath.SetWidth(1, 4.f);
	holder.m_oViewCone = oCCone(oCVec3(1.f, 2.f, 3.f), oCVec3(0.f, 0.f, 1.f), 10.f, 0.5f);
	holder.m_oColumn = oCCylinder(oCVec3(4.f, 0.f, 4.f), 1.5f, 3.f, -1.f);

	oCTString<char> text;
	oCTVector<uint8_t> bytes;
	ASSERT_TRUE(oISerializable::CopyInstanceToString(holder, text));
	ASSERT_TRUE(oISerializable::CopyInstanceToMemory(holder, bytes));
	// Pass 0 reads the text and pass 1 the bytes, each into a fresh holder, so nothing carries
	// over from one format to the other.
	for (int binary = 0; binary < 2; ++binary)
	{
		SCOPED_TRACE(binary ? "binary" : "text");
		oCGeoTestHolder back;
		ASSERT_TRUE(binary ? oISerializable::PasteInstanceFromMemory(bytes, back) : oISerializable::PasteInstanceFromString(text, back));
		// The == checks compare stored members directly, while EXPECT_FLOAT_EQ tolerates a few
		// units in the last place.
		EXPECT_TRUE(back.m_b3Spawn == holder.m_b3Spawn);
		EXPECT_TRUE(back.m_b2Footprint == holder.m_b2Footprint);
		EXPECT_TRUE(back.m_ob3Detector.m_b3Box == holder.m_ob3Detector.m_b3Box);
		EXPECT_TRUE(back.m_ob3Detector.m_m4Transform == holder.m_ob3Detector.m_m4Transform);
		EXPECT_TRUE(back.m_oPlacement.m_v3Vector == holder.m_oPlacement.m_v3Vector);
		EXPECT_TRUE(back.m_oSphere.m_v3Center == holder.m_oSphere.m_v3Center);
		EXPECT_FLOAT_EQ(back.m_oSphere.GetRadius(), 2.f);
		ASSERT_EQ(back.m_oPath.GetPointsCount(), 3u);
		EXPECT_TRUE(back.m_oPath.GetPoint(2) == oCVec3(3.f, 0.f, 0.f));
		ASSERT_EQ(back.m_oWidePath.GetPointsCount(), 3u);
		EXPECT_FLOAT_EQ(back.m_oWidePath.GetWidth(1), 4.f);
		EXPECT_TRUE(back.m_oViewCone.m_v3Apex == holder.m_oViewCone.m_v3Apex);
		EXPECT_TRUE(back.m_oViewCone.Ui_GetAt() == holder.m_oViewCone.Ui_GetAt());
		EXPECT_FLOAT_EQ(back.m_oViewCone.m_fHeight, 10.f);
		EXPECT_FLOAT_EQ(back.m_oViewCone.m_fHalfAngle, 0.5f);
		EXPECT_TRUE(back.m_oColumn.m_v3Center == holder.m_oColumn.m_v3Center);
		EXPECT_FLOAT_EQ(back.m_oColumn.m_fRadius, 1.5f);
		EXPECT_FLOAT_EQ(back.m_oColumn.m_fTop, 3.f);
		EXPECT_FLOAT_EQ(back.m_oColumn.m_fBottom, -1.f);
	}
}

// A polyline stores itself through its own Serialize: a thick line held
// through a base pointer keeps its widths.
class oCGeoLineHolder : public oISerializable
{
	oREFLECTED_VIRTUAL_CLASS(oCGeoLineHolder, oISerializable, 95802)
public:
	bool Serialize(oISerializer& s) override
	{
		// The pointer has the base type, but Serialize is virtual, so the thick line's version
		// runs and the widths are included.
		return oISerializable::Serialize(s) && m_pLine->Serialize(s);
	}
	oCThickLine3d m_oWide;
	// Aims at this object's own member. A member-wise copy of the holder would still point at the
	// line of its source.
	oCLine3d* m_pLine = &m_oWide;
};
// Registers no attributes on purpose: the line travels only through Serialize above.
void oCGeoLineHolder::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCGeoLineHolder)

TEST(GeometryAttributes, PolylinesSerializeThemselves)
{
	oCGeoLineHolder written;
	written.m_oWide.AddPoint(oCVec3(0.f, 0.f, 0.f));
	// The single segment is a 3-4-5 triangle's long side, which gives the total length of 5
	// checked after the load.
	written.m_oWide.AddPoint(oCVec3(3.f, 4.f, 0.f));
	written.m_oWide.SetWidth(1, 2.5f);
	for (bool binary : {false, true})
	{
		SCOPED_TRACE(binary ? "binary" : "text");
		oCGeoLineHolder read;
		if (binary)
		{
			oCMemoryBinaryStream memory;
			ASSERT_TRUE(oISerializable::SaveContentToBinaryStream(written, memory));
			// Writing leaves the position at the end, so the stream is rewound before the same
			// stream is read.
			memory.SeekToBeginning();
			ASSERT_TRUE(oISerializable::LoadContentFromBinaryStream(read, memory));
		}
		else
		{
			oCMemoryTextStream memory;
			ASSERT_TRUE(oISerializable::SaveContentToTextStream(written, memory));
			// The text is handed to a second stream, so reading starts at the beginning without a
			// rewind.
			oCMemoryTextStream in;
			in.SetText(memory.GetText());
			ASSERT_TRUE(oISerializable::LoadContentFromTextStream(read, in));
		}
		ASSERT_EQ(read.m_oWide.GetPointsCount(), 2u);
		EXPECT_FLOAT_EQ(read.m_oWide.GetWidth(1), 2.5f);
		// Both points must be in place before the length can come out as 5, so this also shows
		// that the load does not leave the empty line's value behind.
		EXPECT_FLOAT_EQ(read.m_oWide.GetTotalLength(), 5.f) << "the cached length is recomputed";
	}
}
