/*
 * Checks how vertices are classified, compared and packed into byte streams. The packed formats
 * write their quantizers first and then one block named "Tris", which the tests find with
 * FindField to inspect raw bytes before StartReading rewinds the stream for a load.
 * CurvesTwoVertices supplies the shared input. The later tests give the loaders vertex counts that
 * the stream cannot hold, and a legacy record built by hand with Put.
 */
#include "Math/CurvesTestSerializer.h"
#include "Math/Curves/oVertexFormat.h"

#include <gtest/gtest.h>

TEST(CurvesVertex, SkinningForms)
{
	struct
	{
		uint8_t bones[4];
		float weights[4];
		int form;
		unsigned added;
	} const cases[] = {
		{{0, 0, 0, 0}, {1.f, 0.f, 0.f, 0.f}, 0, 3},
		{{5, 0, 0, 0}, {1.f, 0.f, 0.f, 0.f}, 1, 3},
		{{0, 0, 0, 0}, {0.5f, 0.5f, 0.f, 0.f}, 2, 2},
		{{0, 3, 0, 0}, {1.f, 0.f, 0.f, 0.f}, 2, 3},
		{{1, 2, 3, 4}, {0.25f, 0.25f, 0.25f, 0.25f}, 2, 0},
	};
	// Form 0 is full weight on bone 0, form 1 is full weight on another first bone, and form 2 is
	// the rest. {0, 3, 0, 0} gets form 2 although bone 3 has no weight, because the unused index
	// is not zero.
	for (auto const& c : cases)
	{
		oSSkinningWeights w;
		for (int i = 0; i < 4; ++i)
			w.m_auBone[i] = c.bones[i], w.m_afWeight[i] = c.weights[i];
		// Starting at 10 shows that DetectForm adds the number of zero weights to the count rather
		// than setting it: weights {0.5, 0.5, 0, 0} give 12.
		unsigned count = 10;
		EXPECT_EQ(w.DetectForm(count), c.form);
		EXPECT_EQ(count, 10 + c.added);
	}
	oSSkinningWeights w;
	w.SetRigidX(7);
	EXPECT_EQ(w.m_auBone[0], 7);
	EXPECT_EQ(w.m_auBone[1] + w.m_auBone[2] + w.m_auBone[3], 0);
	EXPECT_EQ(w.m_afWeight[0], 1.f);
	EXPECT_EQ(w.m_afWeight[1] + w.m_afWeight[2] + w.m_afWeight[3], 0.f);
}

TEST(CurvesVertex, Equality)
{
	oSVertex a, b;
	EXPECT_TRUE(a == b);
	EXPECT_EQ(a.m_oColor, oCColor(1.f, 1.f, 1.f, 1.f));
	b.m_oColor.m_fA = 0.5f;
	EXPECT_FALSE(a == b);
	b = a;
	b.m_v3Normal.m_fY = NAN;
	// NaN is unequal to itself, so this holds only while the comparison goes by float value and
	// not by bytes.
	EXPECT_FALSE(b == b);
}

namespace
{
	oCTVector<oSVertex> CurvesTwoVertices()
	{
		// The two positions differ on each axis, so one vertex sits at the minimum and the other
		// at the maximum of each quantizer range.
		oCTVector<oSVertex> v;
		oSVertex& a = v.Add();
		a.m_v3Position = oCVec3(-1.f, 2.f, 3.f);
		a.m_v3Normal = oCVec3(0.f, 0.f, 1.f);
		a.m_v2TexCoord = oCVec2(0.f, 1.f);
		a.m_oColor = oCColor(1.f, 0.5f, 0.f, 1.f);
		oSVertex& b = v.Add();
		b.m_v3Position = oCVec3(4.f, -2.f, 0.f);
		b.m_v3Normal = oCVec3(0.f, 1.f, 0.f);
		b.m_v2TexCoord = oCVec2(1.f, 0.f);
		b.m_oColor = oCColor(0.f, 0.f, 1.f, 0.5f);
		return v;
	}
} // namespace

TEST(CurvesVertex, PackedN3F16)
{
	oCTVector<oSVertex> v = CurvesTwoVertices();
	oCCurvesTestSerializer s;
	ASSERT_TRUE(oSVertex_P3F16_N3F16_T2F16_C4U8::Serialize(s, v, 2));
	auto const* tris = s.FindField("Tris");
	ASSERT_NE(tris, nullptr);
	// Each vertex takes 20 bytes: 4 of colour, 6 of position, 6 of normal and 4 of texture
	// coordinates, in that order.
	EXPECT_EQ(tris->m_uSize, 40u);
	// Two point quantizers of 1 + 3 x 13 and 1 + 2 x 13 bytes come before the block.
	EXPECT_EQ(tris->m_uOffset, 40u + 27u);
	uint8_t const* r = s.m_aBytes.data() + tris->m_uOffset;
	EXPECT_EQ(r[0], 255);
	// 0.5 x 255 = 127.5 is cut to 127, which is why the colour reads back as 127/255 further down.
	EXPECT_EQ(r[1], 127);
	EXPECT_EQ(r[2], 0);
	EXPECT_EQ(r[3], 255);
	auto word = [&](unsigned at) { return unsigned(r[at]) | unsigned(r[at + 1]) << 8; };
	// Normal components map from -1..1 to 0..65534, so 0 becomes 32767 and 1 becomes 65534.
	EXPECT_EQ(word(10), 32767u);
	EXPECT_EQ(word(12), 32767u);
	EXPECT_EQ(word(14), 65534u);
	EXPECT_EQ(word(4), 0u);          // x at the minimum
	EXPECT_EQ(word(20 + 4), 65534u); // second vertex x at the maximum

	oCTVector<oSVertex> back;
	s.StartReading();
	ASSERT_TRUE(oSVertex_P3F16_N3F16_T2F16_C4U8::Serialize(s, back, 2));
	ASSERT_EQ(back.GetLength(), 2u);
	EXPECT_EQ(back[0].m_oColor, oCColor(1.f, 0.49803925f, 0.f, 1.f));
	EXPECT_NEAR(back[0].m_v3Normal.m_fZ, 1.f, 1e-6f);
	EXPECT_NEAR(back[0].m_v3Normal.m_fX, 0.f, 1e-4f);
	for (unsigned i = 0; i < 2; ++i)
		for (int k = 0; k < 3; ++k)
			EXPECT_NEAR(back[i].m_v3Position[k], v[i].m_v3Position[k], 1e-3f);
	EXPECT_NEAR(back[1].m_v2TexCoord.m_fX, 1.f, 1e-4f);
}

TEST(CurvesVertex, PackedA16B15)
{
	oCTVector<oSVertex> v = CurvesTwoVertices();
	oCCurvesTestSerializer s;
	ASSERT_TRUE(oSVertex_P3F16_NA16B15_T2F16_C4U8::Serialize(s, v, 2));
	auto const* tris = s.FindField("Tris");
	ASSERT_NE(tris, nullptr);
	// Here the normal takes 4 bytes instead of 6, giving 18 bytes per vertex.
	EXPECT_EQ(tris->m_uSize, 36u);
	EXPECT_EQ(tris->m_uOffset, 40u + 3u + 27u); // position, normal, texture-coordinate quantizers

	oCTVector<oSVertex> back;
	s.StartReading();
	ASSERT_TRUE(oSVertex_P3F16_NA16B15_T2F16_C4U8::Serialize(s, back, 2));
	for (unsigned i = 0; i < 2; ++i)
	{
		EXPECT_NEAR(back[i].m_v3Normal.GetNorm(), 1.f, 1e-5f);
		for (int k = 0; k < 3; ++k)
			EXPECT_NEAR(back[i].m_v3Normal[k], v[i].m_v3Normal[k], 1e-3f);
	}
	EXPECT_EQ(back[1].m_oColor.m_fB, 1.f);
	EXPECT_FLOAT_EQ(back[1].m_oColor.m_fA, 127.f / 255.f);
}

TEST(CurvesVertex, PackedCountsFromTheFileAreChecked)
{
	oCTVector<oSVertex> none;
	oCCurvesTestSerializer s;
	ASSERT_TRUE(oSVertex_P3F16_N3F16_T2F16_C4U8::Serialize(s, none, 0));
	s.StartReading();
	oCTVector<oSVertex> back;
	// A count of zero is a valid load, not an error.
	EXPECT_TRUE(oSVertex_P3F16_N3F16_T2F16_C4U8::Serialize(s, back, 0));
	EXPECT_EQ(back.GetLength(), 0u);

	oCTVector<oSVertex> v = CurvesTwoVertices();
	s.StartWriting();
	ASSERT_TRUE(oSVertex_P3F16_NA16B15_T2F16_C4U8::Serialize(s, v, 2));
	// The stream holds 36 bytes of vertices. Three vertices need 54, and 0x0E38E38F x 18 leaves
	// just 14 in 32 bits, which would seem to fit, so the size has to be compared without
	// wrapping.
	for (unsigned count : {3u, 1000000u, 0x0E38E38Fu /* x 18 wraps 32 bits */, 0xFFFFFFFFu})
	{
		s.StartReading();
		oCTVector<oSVertex> out;
		EXPECT_FALSE(oSVertex_P3F16_NA16B15_T2F16_C4U8::Serialize(s, out, count)) << count;
		EXPECT_EQ(out.GetLength(), 0u);
	}
}

TEST(CurvesVertex, LegacyVertexKeepsItsFields)
{
	oCCurvesTestSerializer s;
	for (float f : {1.f, 2.f, 3.f, 0.f, 1.f, 0.f, 0.5f, 0.25f})
		s.Put(f);
	for (int i = 0; i < 4; ++i)
	{
		// The cast matters because Put appends sizeof(T) bytes: a plain int would add four and
		// shift all that follows.
		s.Put(uint8_t(i + 1));
		s.Put(i == 0 ? 1.f : 0.f);
	}
	for (int i = 0; i < 6; ++i)
		s.Put(9.f);
	for (float f : {0.1f, 0.2f, 0.3f, 0.4f})
		s.Put(f);
	s.StartReading(1, 16);
	oSVertex_V0 v;
	ASSERT_TRUE(v.Serialize(s));
	// All 92 bytes must be consumed, including the six floats of 9 that stand between the skin and
	// the colour.
	EXPECT_EQ(s.m_uPos, s.m_aBytes.size());
	oSVertex const w = v.ToVertex();
	EXPECT_EQ(w.m_v3Position, oCVec3(1.f, 2.f, 3.f));
	EXPECT_EQ(w.m_v2TexCoord, oCVec2(0.5f, 0.25f));
	EXPECT_EQ(w.m_oColor, oCColor(0.1f, 0.2f, 0.3f, 0.4f));
	EXPECT_EQ(v.m_oSkin.m_auBone[3], 4);
	// One byte short cuts into the last colour float, so the load has to fail.
	s.m_aBytes.resize(s.m_aBytes.size() - 1);
	s.StartReading();
	EXPECT_FALSE(v.Serialize(s));
}
