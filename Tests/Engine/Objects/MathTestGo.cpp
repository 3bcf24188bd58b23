/*
 * Tests three objects used to try out geometry and curves: one that draws the frustum an eye sees
 * behind a rectangle, and two that hold a float or colour ramp. For drawing, a test sets the
 * public fields, calls DebugDraw on a CGeometryRecorder and inspects the recorded calls by name.
 * The other tests create objects from class ids, save and load them as text and binary, and reach
 * a ramp through reflection. Objects come from oNew or from the class id, and the test gives each
 * one back with oDelete.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/Objects/oMathTestGo.h"
#include "Math/GeometryRecorder.h"
#include "Reflection/oMetaMember.h"
#include "Serialization/oMathCurvesMeta.h"
#include "Support/TestReflection.h"
#include "Support/TestSerialization.h"

namespace
{
	// Eye at (0, 0, 5), the rectangle at the origin unrotated, 4 by 2.
	oCFrustumTestGo* oNewLookingDown()
	{
		oCFrustumTestGo* go = oNew<oCFrustumTestGo>();
		go->m_v3EyePos = oCVec3(0, 0, 5);
		// The size is measured from the centre: (2, 1) puts the corners at x = -2 and 2, y = -1
		// and 1, which makes the 4 by 2 rectangle. The caller deletes the object.
		go->m_v2QuadSize = oCVec2(2, 1);
		return go;
	}

	// For computed points, where rounding is expected; values that are merely stored are compared
	// exactly elsewhere.
	void oExpectNear(oCVec3 const& a, oCVec3 const& b)
	{
		EXPECT_NEAR(a.m_fX, b.m_fX, 1e-5f);
		EXPECT_NEAR(a.m_fY, b.m_fY, 1e-5f);
		EXPECT_NEAR(a.m_fZ, b.m_fZ, 1e-5f);
	}

	template <class T>
	T* oCreateByClassId(unsigned id)
	{
		// An unknown id gives null. The cast is unchecked, so T has to be the class registered
		// under that id, and the caller owns the result.
		oIMetaClass const* meta = oCMetaClassLister::GrabInstance()->TryFindMetaClass(id);
		return meta ? static_cast<T*>(oISerializable::CreateObjectOfClass(*meta)) : nullptr;
	}
} // namespace

TEST(MathTestGo, Registered)
{
	oSTestClassRegistration const rows[] = {
		{"oCFrustumTestGo", 947, "oIImmaterialGo", 1, 0, false},
		{"oCFloatRampTestGo", 957, "oIImmaterialGo", 1, 0, false},
		{"oCColorRampTestGo", 954, "oIImmaterialGo", 1, 0, false},
	};
	for (auto const& row : rows)
		oExpectClassRegistration(row);
	// Created from the class id with the defaults.
	oCFrustumTestGo* frustum = oCreateByClassId<oCFrustumTestGo>(947);
	ASSERT_NE(frustum, nullptr);
	EXPECT_EQ(frustum->m_v3EyePos, oCVec3(1, 1, 1));
	EXPECT_EQ(frustum->m_v2QuadSize, oCVec2(1, 1));
	EXPECT_EQ(frustum->m_b3InsideTestedBox, (oCBox3{oCVec3(-1.f), oCVec3(1.f)}));
	oDelete(frustum);
	oCColorRampTestGo* colours = oCreateByClassId<oCColorRampTestGo>(954);
	ASSERT_NE(colours, nullptr);
	// An ASSERT on the count first: the two evaluations below then test the ends of a ramp with
	// exactly two keys.
	ASSERT_EQ(colours->m_oRamp.GetKeysCount(), 2u);
	EXPECT_TRUE(colours->m_oRamp.EvalAt(0.f) == oCColor(0, 0, 0.5f, 1));
	EXPECT_TRUE(colours->m_oRamp.EvalAt(1.f) == oColors::Orange);
	oDelete(colours);
}

TEST(MathTestGo, FrustumOutline)
{
	oCFrustumTestGo* go = oNewLookingDown();
	CGeometryRecorder recorder;
	recorder.m_bKeepPolylines = true; // each polyline as one call
	oCDebugDrawInfo info;
	info.m_oOptions.m_oColor = oColors::Cyan;
	go->DebugDraw(recorder, info);
	std::vector<SGeometryDrawCall> const lines = recorder.Named("Line3d");
	ASSERT_EQ(lines.size(), 1u);
	std::vector<oCVec3> const& outline = lines[0].m_aPoints;
	// The first six points and the last are pinned down; those between are covered by the count
	// alone.
	ASSERT_EQ(outline.size(), 21u);
	// Four corners, the first again, then a point on the plane through the eye and the top edge.
	// From (0, 0, 5) that plane rises 1 in y for every 5 in z, so at z = -60/13 the height is (5 +
	// 60/13) / 5 = 25/13.
	oCVec3 const start[6] = {oCVec3(-2, 1, 0), oCVec3(-2, -1, 0), oCVec3(2, -1, 0), oCVec3(2, 1, 0), oCVec3(-2, 1, 0),
		oCVec3(-2, 25.f / 13.f, -60.f / 13.f)};
	for (unsigned i = 0; i < 6; ++i)
	{
		SCOPED_TRACE(i);
		oExpectNear(outline[i], start[i]);
	}
	EXPECT_EQ(outline[20], outline[0]) << "the outline closes on the first corner";
	EXPECT_TRUE(lines[0].m_oColor == oColors::Cyan) << "the info's options";
	// The eye's sphere in the info's options.
	std::vector<SGeometryDrawCall> const spheres = recorder.Named("Sphere");
	// The eye's sphere comes first and the tested point's second; PointAndBoxColours relies on the
	// same order.
	ASSERT_EQ(spheres.size(), 2u);
	EXPECT_EQ(spheres[0].m_m4Matrix.GetTranslation(), oCVec3(0, 0, 5));
	EXPECT_EQ(spheres[0].m_aValues[0], 0.2f);
	EXPECT_TRUE(spheres[0].m_oColor == oColors::Cyan);

	// No rectangle, or one of no height: no frustum, nothing drawn.
	for (oCVec2 size : {oCVec2(0, 0), oCVec2(2, 0)})
	{
		// A recorder keeps its calls, so each size gets a new one. Empty means that the spheres
		// and the box are left out too, not just the outline.
		CGeometryRecorder none;
		none.m_bKeepPolylines = true; // each polyline as one call
		go->m_v2QuadSize = size;
		go->DebugDraw(none, info);
		EXPECT_TRUE(none.m_aCalls.empty());
	}
	// An eye on the line of an edge: that side plane cannot be built.
	go->m_v2QuadSize = oCVec2(2, 1);
	// The size was left at (2, 0) by the loop and is restored first, so the eye is the sole cause
	// here. At (5, 1, 0) it is in line with the top corners (-2, 1, 0) and (2, 1, 0), and three
	// points on a line define no plane.
	go->m_v3EyePos = oCVec3(5, 1, 0);
	CGeometryRecorder flat;
	flat.m_bKeepPolylines = true; // each polyline as one call
	go->DebugDraw(flat, info);
	EXPECT_TRUE(flat.m_aCalls.empty());
	oDelete(go);
}

TEST(MathTestGo, PointAndBoxColours)
{
	// The frustum is the volume hidden behind the rectangle: z below 0
	// inside the pyramid. The point is green outside, the box green inside.
	struct
	{
		// The two colours have opposite meanings: red is a point inside but a box not inside.
		char const* m_szWhy;
		oCVec3 m_v3Point;
		oCBox3 m_b3Box;
		oCColor m_oPoint, m_oBox;
	} const rows[] = {
		{"both behind the rectangle", oCVec3(0, 0, -1), {oCVec3(-0.1f, -0.1f, -2), oCVec3(0.1f, 0.1f, -1)}, oColors::Red, oColors::Green},
		{"both beside it", oCVec3(10, 0, -1), {oCVec3(9, -0.1f, -2), oCVec3(10, 0.1f, -1)}, oColors::Green, oColors::Red},
		{"point between eye and rectangle, box across the rectangle", oCVec3(0, 0, 2), {oCVec3(-1.f), oCVec3(1.f)}, oColors::Green, oColors::Red},
	};
	// Row one: at z = -1 the pyramid reaches 2 * 6 / 5 = 2.4 to each side, so (0, 0, -1) is
	// inside. Row two: x = 10 is far beyond that. Row three: the point lies in front of the
	// rectangle, and the box from -1 to 1 is half in front of it, so being partly inside is not
	// enough for green.
	for (auto const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		oCFrustumTestGo* go = oNewLookingDown();
		go->m_v3InsideTestedPoint = row.m_v3Point;
		go->m_b3InsideTestedBox = row.m_b3Box;
		CGeometryRecorder recorder;
		recorder.m_bKeepPolylines = true; // each polyline as one call
		oCDebugDrawInfo info;
		go->DebugDraw(recorder, info);
		std::vector<SGeometryDrawCall> const spheres = recorder.Named("Sphere");
		std::vector<SGeometryDrawCall> const boxes = recorder.Named("AABox");
		// ASSERTs, because the second sphere and the first box are indexed below.
		ASSERT_EQ(spheres.size(), 2u);
		ASSERT_EQ(boxes.size(), 1u);
		EXPECT_EQ(spheres[1].m_aValues[0], 0.1f);
		EXPECT_EQ(spheres[1].m_m4Matrix.GetTranslation(), row.m_v3Point);
		EXPECT_TRUE(spheres[1].m_oColor == row.m_oPoint);
		EXPECT_TRUE(boxes[0].m_oColor == row.m_oBox);
		EXPECT_EQ(boxes[0].m_aPoints[0], row.m_b3Box.m_v3Min);
		oDelete(go);
	}
}

TEST(MathTestGo, StoredFormsInBothFormats)
{
	for (bool binary : {false, true})
	{
		SCOPED_TRACE(binary ? "binary" : "text");
		oCFrustumTestGo* frustum = oNewLookingDown();
		// Of unit length, as 0.36 + 0.64 = 1, and different from the identity, so a rotation lost
		// in storage would show.
		frustum->m_qQuadRot = oCQuaternion(0, 0.6f, 0, 0.8f);
		// Six different numbers, so swapped corners or components cannot go unnoticed.
		frustum->m_b3InsideTestedBox = {oCVec3(1, 2, 3), oCVec3(4, 5, 6)};
		std::string const data = oTestSaveObject(*frustum, binary);
		oCFrustumTestGo* loaded = oNew<oCFrustumTestGo>();
		EXPECT_TRUE(oTestLoadObject(*loaded, data, binary));
		EXPECT_EQ(loaded->m_v3EyePos, oCVec3(0, 0, 5));
		EXPECT_EQ(loaded->m_v2QuadSize, oCVec2(2, 1));
		EXPECT_TRUE(loaded->m_qQuadRot == frustum->m_qQuadRot);
		EXPECT_EQ(loaded->m_b3InsideTestedBox, frustum->m_b3InsideTestedBox);
		// Three quarters of the data must be refused in either format. The object's content is not
		// examined afterwards, just deleted.
		oCFrustumTestGo* cut = oNew<oCFrustumTestGo>();
		EXPECT_FALSE(oTestLoadObject(*cut, data.substr(0, data.size() * 3 / 4), binary)) << "a truncated object";
		oDelete(cut);
		oDelete(loaded);
		oDelete(frustum);

		// The default ramps come back as they were saved.
		oCFloatRampTestGo* ramp = oNew<oCFloatRampTestGo>();
		std::string const rampData = oTestSaveObject(*ramp, binary);
		oCFloatRampTestGo* read = oNew<oCFloatRampTestGo>();
		// A new object already has the default keys. Clearing them ensures that the two keys
		// checked below were read from the data.
		read->m_oRamp.Clear();
		EXPECT_TRUE(oTestLoadObject(*read, rampData, binary));
		ASSERT_EQ(read->m_oRamp.GetKeysCount(), 2u);
		EXPECT_EQ(read->m_oRamp.GetData()[0].m_Key, 0.f);
		EXPECT_EQ(read->m_oRamp.GetData()[0].m_Value, 0.2f);
		EXPECT_EQ(read->m_oRamp.GetData()[1].m_Key, 1.f);
		EXPECT_EQ(read->m_oRamp.GetData()[1].m_Value, 0.9f);
		oCFloatRampTestGo* cutRamp = oNew<oCFloatRampTestGo>();
		EXPECT_FALSE(oTestLoadObject(*cutRamp, rampData.substr(0, rampData.size() - 10), binary)) << "a truncated ramp";
		oDelete(cutRamp);
		oDelete(read);
		oDelete(ramp);

		oCColorRampTestGo* colours = oNew<oCColorRampTestGo>();
		// A third key between the two default ones makes this ramp differ from a new one, so no
		// Clear is needed before loading.
		colours->m_oRamp.SetOrInsertAt(0.5f, oColors::Green);
		std::string const colourData = oTestSaveObject(*colours, binary);
		oCColorRampTestGo* readColours = oNew<oCColorRampTestGo>();
		EXPECT_TRUE(oTestLoadObject(*readColours, colourData, binary));
		ASSERT_EQ(readColours->m_oRamp.GetKeysCount(), 3u);
		EXPECT_TRUE(readColours->m_oRamp.EvalAt(0.5f) == oColors::Green);
		oDelete(readColours);
		oDelete(colours);
	}
}

TEST(MathTestGo, PropertyAndAttributeShareOneRamp)
{
	oCFloatRampTestGo* go = oNew<oCFloatRampTestGo>();
	oIMetaClass const& meta = *oCTRegisterClass<oCFloatRampTestGo>::MetaClass();
	// Two fields with different ids and labels that must lead to the same ramp in the object.
	oIMetaField const* attribute = meta.FindField(958, false);
	oIMetaField const* property = meta.FindField(959, false);
	ASSERT_TRUE(attribute && property);
	EXPECT_TRUE(attribute->GetLabel() == oCTStrLiteral<char>("Attribute"));
	EXPECT_TRUE(property->GetLabel() == oCTStrLiteral<char>("Property"));

	oCFloatRamp ramp;
	ramp.SetOrInsertAt(0.25f, 3.f);
	ramp.SetValidRange(0.f, 2.f);
	// Written through the property and read back through the attribute: with separate ramps, the
	// attribute would still show the default two keys and not this single one.
	ASSERT_TRUE(property->SetValue(go, oCVariant(&ramp, *oSTMetaTypeOf<oCFloatRamp>::Get(), false), oIMetaField::c_uWholeField, 0));
	oCVariant read;
	ASSERT_TRUE(attribute->_GetValue(go, read, oIMetaField::c_uWholeField, 0));
	oCFloatRamp const* seen = read.GetPtrAs<oCFloatRamp>(oSTMetaTypeOf<oCFloatRamp>::Get());
	// GetPtrAs is given the ramp's type; the pointer is checked before use, as the checks below
	// dereference it.
	ASSERT_NE(seen, nullptr);
	ASSERT_EQ(seen->GetKeysCount(), 1u);
	EXPECT_EQ(seen->GetData()[0].m_Key, 0.25f);
	// The valid range must be copied along with the keys.
	EXPECT_EQ(seen->GetValidRangeMax(), 2.f);
	EXPECT_EQ(seen->EvalAt(0.25f), 3.f) << "the evaluation routine came along";
	oDelete(go);
}
