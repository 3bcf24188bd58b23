/*
 * Checks the quantizers for floats, vectors, normals and rotations by converting values to
 * integers and back and bounding the error. A calibration supplies the range, and a quantizer is
 * built from it with a number of quanta, so the highest quantum is one less than that number.
 * Block tests pass the same call a writing and then a reading serializer, and the tolerances
 * follow from the step of each format.
 */
#include "Math/CurvesTestSerializer.h"
#include "Math/Curves/oQuantizer.h"
#include "Math/Vectors/oQuaternion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

TEST(CurvesQuantizer, FloatQuantizeTable)
{
	oCFloatQuantizer const q(oCFloatQuantizerCalibration(0.f, 1.f), 256);
	struct
	{
		float v;
		unsigned q;
	} const cases[] = {{0.f, 0}, {1.f, 255}, {0.5f, 128}, {-1.f, 0}, {2.f, 255}, {0.25f, 64}, {NAN, 0}};
	// Values round to the nearest of 256 quanta: 0.25 * 255 + 0.5 = 64.25 gives 64. Input outside
	// the range is clamped and NaN becomes 0.
	for (auto const& c : cases)
		EXPECT_EQ(q.Quantize(c.v), c.q) << c.v;
	EXPECT_EQ(q.GetQuantumsCount(), 256u);
	EXPECT_FLOAT_EQ(q.Dequantize(255), 1.f);

	struct
	{
		float v;
		// An odd count of 65535 puts 0 exactly on the middle quantum, 32767, so zero survives a
		// round trip.
		unsigned q;
	} const signed16[] = {{-1.f, 0}, {0.f, 32767}, {1.f, 65534}};
	for (auto const& c : signed16)
	{
		EXPECT_EQ(oCFloatQuantizer::SignedNorm16.Quantize(c.v), c.q);
		oCFloatQuantizer const built(oCFloatQuantizerCalibration(-1.f, 1.f), 65535);
		EXPECT_EQ(built.Quantize(c.v), c.q);
		EXPECT_EQ(built.GetStep(), oCFloatQuantizer::SignedNorm16.GetStep());
	}
}

TEST(CurvesQuantizer, SingleValueRangeAndErrorCounts)
{
	oCFloatQuantizerCalibration c;
	c.Add(3.5f);
	oCFloatQuantizer const q(c, 256);
	// A range of one value has no width, so the step is 0 and any quantum gives that value back.
	EXPECT_EQ(q.GetStep(), 0.f);
	for (unsigned k : {0u, 17u, 255u})
		EXPECT_EQ(q.Dequantize(k), 3.5f);

	// The error is half a step: 51 quanta make 50 steps of 0.02 over the unit range, hence 0.01.
	EXPECT_EQ(oCFloatQuantizerCalibration(0.f, 1.f).ComputeQuantumsCountForError(0.01f), 51u);
	EXPECT_FLOAT_EQ(oCFloatQuantizerCalibration(0.f, 1.f).ComputeErrorForQuantumsCount(51), 0.01f);
}

TEST(CurvesQuantizer, ThirtyTwoBitQuantaNeverOverflow)
{
	// Over [0, 7], (v - min) * scale + 0.5 rounds to 2^32 in float for the
	// float just below the maximum, which no unsigned can hold.
	oCFloatQuantizer const q(oCFloatQuantizerCalibration(0.f, 7.f), 0xFFFFFFFFu);
	EXPECT_EQ(q.GetHighestQuantum(), 0xFFFFFFFEu);
	float const below = std::nextafter(7.f, 0.f);
	// This guards the test itself: if the product did not reach 2^32, the next check would prove
	// nothing.
	ASSERT_GE(below * q.GetScale() + 0.5f, 4294967296.f);
	EXPECT_EQ(q.Quantize(below), 0xFFFFFFFEu);
	EXPECT_EQ(q.Quantize(7.f), 0xFFFFFFFEu);
	oCFloatQuantizer const unit(oCFloatQuantizerCalibration(0.f, 1.f), 0xFFFFFFFFu);
	EXPECT_LE(unit.Quantize(0.99999994f), 0xFFFFFFFEu);
	EXPECT_EQ(unit.Quantize(0.5f), 0x80000000u);
}

TEST(CurvesQuantizer, AutoCalibratedBlocksRoundTrip)
{
	oCTVector<oCVec3> points;
	for (int i = 0; i <= 40; ++i)
		points.AddCopy(oCVec3(-3.f + 0.25f * float(i), float(i % 7), 7.f - 0.1f * float(i)));

	oCCurvesTestSerializer s;
	ASSERT_TRUE(oCVec3LinearQuantizer::SerializeQuantizedAutoCalibrated<uint8_t>(s, points.GetBuffer()));
	auto const* buff = s.FindField("Buff");
	// Each of the 41 points takes three one-byte components, 123 bytes in all.
	ASSERT_NE(buff, nullptr);
	ASSERT_EQ(buff->m_uSize, points.GetLength() * 3u);
	uint8_t const* block = s.m_aBytes.data() + buff->m_uOffset;
	uint8_t const highest = *std::max_element(block, block + buff->m_uSize);
	EXPECT_EQ(highest, 254); // 255 quanta: 0..254

	oCTVector<oCVec3> back;
	// The length is set before reading because the buffer decides how many points are expected.
	back.SetLength(points.GetLength());
	s.StartReading();
	ASSERT_TRUE(oCVec3LinearQuantizer::SerializeQuantizedAutoCalibrated<uint8_t>(s, back.GetBuffer()));
	// The widest component, x, runs from -3 to 7, so one step is 10 / 254.
	for (unsigned i = 0; i < points.GetLength(); ++i)
		for (int k = 0; k < 3; ++k)
			EXPECT_NEAR(back[i][k], points[i][k], 10.f / 254.f) << i;

	// 16-bit: a float quantizer's stored form recomputes step and scale.
	s.StartWriting();
	ASSERT_TRUE(oCVec3LinearQuantizer::SerializeQuantizedAutoCalibrated<uint16_t>(s, points.GetBuffer()));
	s.StartReading();
	ASSERT_TRUE(oCVec3LinearQuantizer::SerializeQuantizedAutoCalibrated<uint16_t>(s, back.GetBuffer()));
	for (unsigned i = 0; i < points.GetLength(); ++i)
		EXPECT_NEAR(back[i].m_fX, points[i].m_fX, 1e-3f);
}

TEST(CurvesQuantizer, BlockLargerThanStreamIsRefused)
{
	oCTVector<oCVec2> points;
	points.SetLength(4);
	oCCurvesTestSerializer s;
	ASSERT_TRUE(oCVec2LinearQuantizer::SerializeQuantizedAutoCalibrated<uint16_t>(s, points.GetBuffer()));
	oCTVector<oCVec2> big;
	big.SetLength(5000); // the stream holds 4 points
	s.StartReading();
	EXPECT_FALSE(oCVec2LinearQuantizer::SerializeQuantizedAutoCalibrated<uint16_t>(s, big.GetBuffer()));
	// Truncated stream: the quantizers themselves fail.
	s.m_aBytes.resize(5);
	s.StartReading();
	EXPECT_FALSE(oCVec2LinearQuantizer::SerializeQuantizedAutoCalibrated<uint16_t>(s, points.GetBuffer()));
}

TEST(CurvesQuantizer, A16B15Normals)
{
	oCA16B15NormalQuantizerCalibration c;
	// The axis with the smallest sum, y, becomes A, the next, z, becomes B, and the largest, x, is
	// left as C.
	c.m_afSum[0] = 10.f, c.m_afSum[1] = 1.f, c.m_afSum[2] = 5.f;
	oCA16B15NormalQuantizer q;
	q.Set(c);
	EXPECT_EQ(q.m_uA, 1u);
	EXPECT_EQ(q.m_uB, 2u);
	EXPECT_EQ(q.m_uC, 0u);

	q.Set(1, 0);
	EXPECT_EQ(q.m_uC, 2u);
	uint32_t const packed = q.Quantize(oCVec3(0.6f, 0.f, -0.8f));
	// C is not stored as a value; the top bit keeps its sign, here that of z = -0.8. Its size
	// follows from unit length: sqrt(1 - 0.36 - 0) = 0.8.
	EXPECT_TRUE(packed & 0x80000000u);
	oCVec3 out;
	q.Dequantize(packed, out);
	EXPECT_NEAR(out.m_fX, 0.6f, 2.f / 32766.f);
	EXPECT_NEAR(out.m_fY, 0.f, 2.f / 65534.f);
	EXPECT_NEAR(out.m_fZ, -0.8f, 2.f / 32766.f);

	// Round trip through the stored form, every result normalised.
	oCCurvesTestSerializer s;
	ASSERT_TRUE(q.Serialize(s));
	oCA16B15NormalQuantizer r;
	s.StartReading();
	ASSERT_TRUE(r.Serialize(s));
	EXPECT_EQ(r.m_uA, 1u);
	EXPECT_EQ(r.m_uC, 2u);
	oCVec3 const normals[] = {{0.f, 0.f, 1.f}, {1.f, 2.f, 3.f}, {-0.3f, 0.9f, -0.1f}, {0.f, -1.f, 0.f}, {0.f, 0.f, -0.f}};
	for (oCVec3 const& n : normals)
	{
		// A null vector has no direction, so no normalised result can be compared with it.
		if (n.IsNull())
			continue;
		r.Dequantize(r.Quantize(n), out);
		EXPECT_NEAR(out.GetNorm(), 1.f, 1e-5f);
		oCVec3 const unit = n.GetNormalized();
		for (int k = 0; k < 3; ++k)
			EXPECT_NEAR(out[k], unit[k], 2e-3f);
	}
	// A stored axis beyond z cannot index the table.
	s.m_aBytes = {0, 3, 0};
	s.StartReading();
	EXPECT_FALSE(r.Serialize(s));
}

TEST(CurvesQuantizer, FourF16Rotations)
{
	oC4F16QuaternionQuantizer const q;
	unsigned short w[4];
	oCQuaternion out;
	q.Quantize(oCQuaternion(), w);
	q.Dequantize(w, out);
	EXPECT_NEAR(out.m_fW, 1.f, 1e-6f);
	EXPECT_NEAR(out.m_fX, 0.f, 1e-4f);

	float const h = 0.6f;
	oCVec3 const axis = oCVec3(1.f, 2.f, -2.f).GetNormalized();
	oCQuaternion const r(axis * std::sin(h), std::cos(h));
	// The angle gives r a positive w of about 0.825, so -r enters with a negative w and must come
	// back with all four signs flipped.
	for (oCQuaternion const& in : {r, -r})
	{
		q.Quantize(in, w);
		q.Dequantize(w, out);
		// -r is the same rotation; it comes back as r.
		EXPECT_NEAR(out.m_fX, r.m_fX, 1e-3f);
		EXPECT_NEAR(out.m_fY, r.m_fY, 1e-3f);
		EXPECT_NEAR(out.m_fZ, r.m_fZ, 1e-3f);
		EXPECT_NEAR(out.m_fW, r.m_fW, 1e-3f);
	}
}
