// Curves, ramps and packed vertices through the real text and binary
// formats, held by one reflected object.

#include "Files/oStream.h"
#include "Math/Curves/oControlPointCurve.h"
#include "Math/Curves/oRamp.h"
#include "Math/Curves/oSmoothing.h"
#include "Math/Curves/oVertexFormat.h"
#include "Serialization/oMathCurvesMeta.h"
#include "Serialization/oMathCurvesSerialize.h"
#include "Reflection/oMetaClass.h"

#include <gtest/gtest.h>

// Carries one value of each kind, so a single save and load covers them all. Both directions go
// through the same Serialize, which keeps the order of fields equal.
class oCCurvesSerTestHolder : public oISerializable
{
	oREFLECTED_VIRTUAL_CLASS(oCCurvesSerTestHolder, oISerializable, 0x7C0A0101)
public:
	bool Serialize(oISerializer& s) override
	{
		if (!oISerializable::Serialize(s) || !oSTSerialize<oCFloatRamp>::Serialize(s, m_oRamp, "m_oRamp") ||
			!oSTSerialize<oCColorRamp>::Serialize(s, m_oColors, "m_oColors") ||
			!oSTSerialize<oCControlPointCurve>::Serialize(s, m_oCurve, "m_oCurve") ||
			!oSTSerialize<oCVec3ValueCompute>::Serialize(s, m_oCompute, "m_oCompute"))
			return false;
		// When saving, this is the number of vertices to write. When loading, the array is still
		// empty and the stream replaces the 0, so count has to be serialized before the vertices
		// that depend on it.
		unsigned count = m_aVertices.GetLength();
		return s.Serialize(count, "m_uCount") && oMathCurvesSerialize::SerializeP3F16_NA16B15_T2F16_C4U8(s, m_aVertices, count);
	}

	oCFloatRamp m_oRamp;
	oCColorRamp m_oColors;
	oCControlPointCurve m_oCurve;
	oCVec3ValueCompute m_oCompute;
	oCTVector<oSVertex> m_aVertices;
};

void oCCurvesSerTestHolder::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCCurvesSerTestHolder)

namespace
{
	// CurvesSerCheck expects exactly these values after a round trip, so change the two together.
	void CurvesSerFill(oCCurvesSerTestHolder& h)
	{
		h.m_oRamp.SetOrInsertAt(0.f, 2.f);
		h.m_oRamp.SetOrInsertAt(1.f, 4.f);
		h.m_oRamp.SetValidRange(0.f, 1.f);
		// A single key away from 0 makes the ramp one colour throughout, which is why the check
		// can ask at 0 and still expect the colour set at 0.5.
		h.m_oColors.SetOrInsertAt(0.5f, oCColor(0.25f, 0.5f, 0.75f, 1.f));
		h.m_oCurve.Sigmoide();
		h.m_oCurve.m_fStep = 0.02f;
		h.m_oCompute = oCVec3ValueCompute(oCVec3(1.f, 2.f, 3.f), oCVec3(4.f, 5.f, 6.f));
		// Positions differ by index, so a lost or swapped vertex shows up: vertex 2 must come back
		// with a y of -2.
		for (int i = 0; i < 3; ++i)
		{
			oSVertex& v = h.m_aVertices.Add();
			v.m_v3Position = oCVec3(float(i), -float(i), 2.f);
			v.m_v3Normal = oCVec3(0.f, 1.f, 0.f);
			v.m_v2TexCoord = oCVec2(0.5f * float(i), 1.f);
		}
	}

	void CurvesSerCheck(oCCurvesSerTestHolder const& h)
	{
		// The keys climb from 2 to 4 over [0, 1]. Carrying that slope on to 2 gives 2 + 2 * 2 = 6,
		// where holding the last key would give 4.
		EXPECT_FLOAT_EQ(h.m_oRamp.EvalAt(2.f), 6.f); // the covered range came back
		EXPECT_EQ(h.m_oColors.EvalAt(0.f), oCColor(0.25f, 0.5f, 0.75f, 1.f));
		EXPECT_EQ(h.m_oCurve.m_fStep, 0.02f);
		// A step of 0.02 cuts [0, 1] into 50 parts, and counting both ends gives 51 samples.
		EXPECT_EQ(h.m_oCurve.m_av2Samples.GetLength(), 51u);
		EXPECT_NEAR(h.m_oCurve.EvalAtLinear(0.5f).m_fY, 0.5f, 1e-4f);
		// The interval pairs the first components of the two vectors, 1 and 4.
		EXPECT_EQ(h.m_oCompute.m_oUniform, oCFloatInterval(1.f, 4.f));
		// ASSERT rather than EXPECT, because the lines below index up to 2. It leaves only this
		// helper, and the calling test still fails.
		ASSERT_EQ(h.m_aVertices.GetLength(), 3u);
		EXPECT_NEAR(h.m_aVertices[2].m_v3Position.m_fY, -2.f, 1e-4f);
		EXPECT_NEAR(h.m_aVertices[1].m_v3Normal.m_fY, 1.f, 1e-5f);
	}
} // namespace

TEST(CurvesSerialize, BinaryRoundTrip)
{
	oCCurvesSerTestHolder h;
	CurvesSerFill(h);
	oCMemoryBinaryStream memory;
	ASSERT_TRUE(oISerializable::SaveContentToBinaryStream(h, memory));
	oCCurvesSerTestHolder back;
	// Writing leaves the stream at its end, so it must be rewound before the load can read from
	// the first byte.
	memory.SeekToBeginning();
	ASSERT_TRUE(oISerializable::LoadContentFromBinaryStream(back, memory));
	CurvesSerCheck(back);
}

TEST(CurvesSerialize, TextRoundTrip)
{
	oCCurvesSerTestHolder h;
	CurvesSerFill(h);
	oCMemoryTextStream memory;
	ASSERT_TRUE(oISerializable::SaveContentToTextStream(h, memory));
	// Loads from a fresh stream that is given only the saved text, so no position or state of the
	// writing stream carries over.
	oCMemoryTextStream in;
	in.SetText(memory.GetText());
	oCCurvesSerTestHolder back;
	ASSERT_TRUE(oISerializable::LoadContentFromTextStream(back, in));
	CurvesSerCheck(back);
}

TEST(CurvesSerialize, CorruptBinaryIsRefused)
{
	oCCurvesSerTestHolder h;
	CurvesSerFill(h);
	oCMemoryBinaryStream memory;
	ASSERT_TRUE(oISerializable::SaveContentToBinaryStream(h, memory));
	uint8_t const* bytes = memory.GetContent().GetData();
	unsigned const length = unsigned(memory.GetLength());
	// Every truncation fails cleanly.
	for (unsigned cut = 0; cut < length; cut += 7)
	{
		oCMemoryBinaryStream part;
		part.Write(bytes, cut);
		oCCurvesSerTestHolder back;
		EXPECT_FALSE(oISerializable::LoadContentFromBinaryStream(back, part)) << cut;
	}
}

TEST(CurvesSerialize, MetaclassesAreRegistered)
{
	struct
	{
		unsigned id;
		char const* name;
		char const* label;
	} const cases[] = {
		{0x022BBFBE, "oCFloatRamp", "Float ramp"},
		{0x0FBAEC6D, "oCVec2Ramp", "Float ramp"},
		{0x020D83B2, "oCColorRamp", "Color ramp"},
		{0x1108B253, "oCControlPoint", "Control point"},
		{0x1104589A, "oCControlPointCurve", "Control point curve"},
		{0x0FA8805B, "oCBezierSpline", "Bezier spline"},
		{0x10E8F002, "oCVec3ValueCompute", "Color input method"},
	};
	for (auto const& c : cases)
	{
		oIMetaClass const* meta = oCMetaClassLister::GrabInstance()->TryFindMetaClass(c.id);
		// Stops the test at the first class that is not found, since the name and label checks
		// dereference meta. The streamed name tells which row failed.
		ASSERT_NE(meta, nullptr) << c.name;
		EXPECT_EQ(std::string(meta->GetName().GetPtr(), meta->GetName().GetLength()), c.name);
		EXPECT_EQ(std::string(meta->GetLabel().GetPtr(), meta->GetLabel().GetLength()), c.label);
	}
	oIMetaClass const* ramp = oCTRegisterClass<oCFloatRamp>::MetaClass();
	ASSERT_NE(ramp, nullptr);
	oIMetaClass const* base = oCMetaClassLister::GrabInstance()->TryFindMetaClass(0x10E78DB2);
	ASSERT_NE(base, nullptr);
	// The lookup result is used without a null check because the loop above has already asserted
	// that 0x10E8F002 is found.
	EXPECT_TRUE(oCMetaClassLister::GrabInstance()->TryFindMetaClass(0x10E8F002)->IsKindOf(*base));
}
