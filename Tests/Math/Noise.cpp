/*
 * Checks lattice noise in one and two dimensions, the pictures generated from it,
 * three-dimensional noise and the random vector sources. The 2D noise folds x, y and the seed into
 * one index of the 1D noise, and Generate sums octaves of its interpolated form into ARGB pixels.
 * The seed is a static that the generators overwrite and leave set, so the tests that change it
 * put it back to 0. The random vectors are checked by replaying a second generator with the same
 * seed, which makes the order of draws part of the contract.
 */
#include "Math/Vectors/oNoise.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
	// Truncated and clamped to a byte.
	uint32_t NoiseByte(float f) { return f <= 0.f ? 0u : (f >= 255.f ? 255u : uint32_t(f)); }
} // namespace

// Reference values computed independently in single precision.
TEST(Noise, OneDimensional)
{
	// The reference values hold for seed 0 only, so any other seed ends the test at once.
	ASSERT_EQ(oCPerlinNoise1d::ms_iSeed, 0);
	// The quotient is computed in double and rounded to float once, which allows the exact
	// comparison.
	EXPECT_EQ(oCPerlinNoise1d::Noise(0), float(1.0 - 1376312589.0 / 1073741824.0));
	EXPECT_FLOAT_EQ(oCPerlinNoise1d::Noise(0), -0.28179098f);
	struct SLattice
	{
		int32_t x;
		float fNoise;
	};
	SLattice const aLattice[] = {{1, -0.22637304663658142f}, {-5, -0.07692848145961761f}};
	for (SLattice const& c : aLattice)
		EXPECT_EQ(oCPerlinNoise1d::Noise(c.x), c.fNoise) << c.x;
	struct SSmooth
	{
		int32_t x;
		float f;
	};
	SSmooth const aSmooth[] = {{0, 0.5051487684249878f}, {3, 0.3293280601501465f}, {-2, -0.13011345267295837f}};
	for (SSmooth const& c : aSmooth)
		EXPECT_EQ(oCPerlinNoise1d::SmoothNoise25(c.x), c.f) << c.x;

	struct SInterp
	{
		float x, f;
	};
	SInterp const aInterp[] = {{0.3f, 0.326557457447052f},
		{-0.5f, 0.07190057635307312f},
		{7.75f, -0.5987274050712585f},
		{-3.25f, 0.2924376130104065f}};
	for (SInterp const& c : aInterp)
		EXPECT_NEAR(oCPerlinNoise1d::InterpolatedNoise25(c.x), c.f, 1e-6f) << c.x;
	// Integers give the smooth value exactly; -0.5 blends 0 and 1 half and half.
	EXPECT_EQ(oCPerlinNoise1d::InterpolatedNoise25(3.f), oCPerlinNoise1d::SmoothNoise25(3));
	// Rounding down would put -0.5 between -1 and 0. The expected value shows that it falls into
	// the cell from 0 to 1 instead.
	EXPECT_NEAR(oCPerlinNoise1d::InterpolatedNoise25(-0.5f),
		(oCPerlinNoise1d::SmoothNoise25(0) + oCPerlinNoise1d::SmoothNoise25(1)) * 0.5f, 1e-6f);

	// The extremes start at the opposite ends of the range so that the samples replace them. The
	// limits 0.3 and 0.7 further down keep a nearly constant function from passing.
	float fMin = 1.f, fMax = 0.f;
	for (int i = -2000; i < 2000; ++i)
	{
		float f = oCPerlinNoise1d::NormalizedNoise(i * 0.37f);
		fMin = std::fmin(fMin, f);
		fMax = std::fmax(fMax, f);
	}
	EXPECT_GE(fMin, 0.f);
	EXPECT_LE(fMax, 1.f);
	EXPECT_LT(fMin, 0.3f);
	EXPECT_GT(fMax, 0.7f);
}

TEST(Noise, TwoDimensional)
{
	// Set explicitly, because the static may hold the seed of an earlier picture.
	oCPerlinNoise2d::ms_iSeed = 0;
	EXPECT_EQ(oCPerlinNoise2d::Noise(3, 0), oCPerlinNoise1d::Noise(3));
	// 1 + 57 · 2 = 115. Different points can share an index: (57, 0) and (0, 1) both give 57.
	EXPECT_EQ(oCPerlinNoise2d::Noise(1, 2), oCPerlinNoise1d::Noise(115)); // x + 57·y
	EXPECT_EQ(oCPerlinNoise2d::SmoothNoise(0, 0), 0.007429828867316246f);
	EXPECT_EQ(oCPerlinNoise2d::SmoothNoise(3, -2), 0.13880378007888794f);
	struct SCase
	{
		float x, y, f;
	};
	SCase const aCases[] = {{1.5f, 2.25f, -0.19804826378822327f},
		{-3.7f, 0.2f, -0.12364092469215393f},
		{10.1f, 5.9f, 0.03176905959844589f}};
	for (SCase const& c : aCases)
		EXPECT_NEAR(oCPerlinNoise2d::InterpolatedNoise(c.x, c.y), c.f, 1e-6f) << c.x << " " << c.y;
	// The seed shifts the lattice.
	oCPerlinNoise2d::ms_iSeed = 57;
	// The seed is added to the index, so seed 57 at (0, 0) reads the same value as the 1D noise at
	// 57.
	EXPECT_EQ(oCPerlinNoise2d::Noise(0, 0), oCPerlinNoise1d::Noise(57));
	oCPerlinNoise2d::ms_iSeed = 0;
}

TEST(Noise, Generate)
{
	uint32_t const w = 9, h = 7;
	std::vector<uint32_t> a(w * h);
	oCPerlinNoise2d::Generate(a.data(), 1.f, 1, w, h, 1.f, 1.f, 1.f, 42, 1.f);
	EXPECT_EQ(oCPerlinNoise2d::ms_iSeed, 42); // the seed stays
	for (uint32_t i = 0; i < w * h; ++i)
	{
		uint32_t p = a[i];
		EXPECT_EQ(p >> 24, 0xFFu);
		// Equal channel factors give grey.
		EXPECT_EQ((p >> 16) & 0xFF, (p >> 8) & 0xFF) << i;
		EXPECT_EQ((p >> 8) & 0xFF, p & 0xFF) << i;
	}
	// Pixel (x, y) at y·width + x, one octave at zoom 1 reads the lattice points.
	uint32_t x = 4, y = 3;
	// This read depends on the seed 42 that Generate left behind. Adding 1 and multiplying by
	// 127.5 maps -1 to 0 and 1 to 255.
	float v = oCPerlinNoise2d::SmoothNoise(4, 3) + 1.f;
	EXPECT_EQ(a[y * w + x] & 0xFF, NoiseByte(v * 127.5f));

	// Two octaves with per-channel factors.
	oCPerlinNoise2d::Generate(a.data(), 0.5f, 2, w, h, 1.f, 0.5f, 0.f, 7, 4.f);
	// Pixel (5, 2) at zoom 4 reads (1.25, 0.5), then (2.5, 1) at half amplitude. The offset of 1
	// is added once, after all octaves.
	float s = oCPerlinNoise2d::InterpolatedNoise(5.f / 4.f, 2.f / 4.f) +
			  oCPerlinNoise2d::InterpolatedNoise(10.f / 4.f, 4.f / 4.f) * 0.5f + 1.f;
	uint32_t p = a[2 * w + 5];
	EXPECT_EQ((p >> 16) & 0xFF, NoiseByte(s * 1.f * 127.5f));
	EXPECT_EQ((p >> 8) & 0xFF, NoiseByte(s * 0.5f * 127.5f));
	EXPECT_EQ(p & 0xFF, 0u);

	// Channels beyond a byte saturate instead of wrapping; negative ones are 0.
	oCPerlinNoise2d::Generate(a.data(), 0.9f, 6, w, h, 100.f, -1.f, 1.f, 7, 2.f);
	for (uint32_t i = 0; i < w * h; ++i)
	{
		// The bytes are compared exactly, so the sum is rebuilt in float, octave by octave, with
		// the offset last; another order could round differently and tip a truncated byte. A sum
		// of 1 gives 12750 in red, which saturates to 255, where wrapping would leave 206.
		float fSum = 0.f;
		float fFreq = 1.f, fAmp = 1.f;
		for (int k = 0; k < 6; ++k, fFreq *= 2.f, fAmp *= 0.9f)
			fSum += oCPerlinNoise2d::InterpolatedNoise(float(i % w) * fFreq / 2.f, float(i / w) * fFreq / 2.f) * fAmp;
		fSum += 1.f;
		EXPECT_EQ((a[i] >> 16) & 0xFF, NoiseByte(fSum * 100.f * 127.5f)) << i;
		EXPECT_EQ((a[i] >> 8) & 0xFF, 0u) << i;
		EXPECT_EQ(a[i] & 0xFF, NoiseByte(fSum * 127.5f)) << i;
	}
	oCPerlinNoise2d::ms_iSeed = 0;
}

TEST(Noise, GenerateNormalized)
{
	uint32_t const w = 16, h = 16;
	std::vector<uint32_t> a(w * h);
	// The factors 2, 1 and 0 are taken relative to the largest, so red spans the full byte, green
	// is half of it and blue stays 0.
	oCPerlinNoise2d::GenerateNormalized(a.data(), 0.5f, 3, w, h, 2.f, 1.f, 0.f, 3, 5.f);
	uint32_t uMin = 255, uMax = 0;
	for (uint32_t p : a)
	{
		EXPECT_EQ(p >> 24, 0xFFu);
		EXPECT_EQ(p & 0xFF, 0u);
		uint32_t r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF;
		// Each channel becomes a whole number by itself, so green may differ from half of red by a
		// fraction: 255 goes with 127 or 128.
		EXPECT_NEAR(double(g), r * 0.5, 1.0);
		uMin = r < uMin ? r : uMin;
		uMax = r > uMax ? r : uMax;
	}
	// The range spans the picture (red, the largest factor, reaches 255).
	EXPECT_EQ(uMax, 255u);
	EXPECT_LT(uMin, 128u);

	// Zero octaves: every sum is 0, a zero range: black, not a division by zero.
	oCPerlinNoise2d::GenerateNormalized(a.data(), 0.5f, 0, w, h, 1.f, 1.f, 1.f, 3, 5.f);
	for (uint32_t p : a)
		EXPECT_EQ(p, 0xFF000000u);
	oCPerlinNoise2d::ms_iSeed = 0;
}

TEST(Noise, Simplex)
{
	EXPECT_EQ(oCPerlinNoise3d::Noise(0, 0, 0), 0.f);
	struct SCase
	{
		float x, y, z, f;
	};
	SCase const aCases[] = {{0.1f, 0.2f, 0.3f, 0.7837175130844116f},
		{1.5f, -2.25f, 3.75f, -0.589909017086029f},
		{-0.7f, 10.1f, 4.4f, -0.4576646387577057f}};
	for (SCase const& c : aCases)
		EXPECT_NEAR(oCPerlinNoise3d::Noise(c.x, c.y, c.z), c.f, 1e-6f) << c.x << " " << c.y << " " << c.z;

	EXPECT_EQ(perm[0], 151);
	EXPECT_EQ(perm[5], 15);
	EXPECT_EQ(perm[255], 180);
	struct SGrad
	{
		int32_t h;
		float f;
	};
	// x = 1, y = 2, z = 4
	SGrad const aGrad[] = {{0, 3}, {1, 1}, {2, -1}, {3, -3}, {4, 5}, {7, -5}, {8, 6},
		{11, -6}, {12, 3}, {13, 2}, {14, 1}, {15, -6}, {16, 3}};
	// Only the low four bits of the hash select the gradient, so 16 gives the same 3 as 0. Hash 13
	// gives -y + z = -2 + 4 = 2.
	for (SGrad const& g : aGrad)
		EXPECT_EQ(oCPerlinNoise3d::Grad(g.h, 1.f, 2.f, 4.f), g.f) << g.h;

	float fMax = 0.f;
	for (int i = 0; i < 5000; ++i)
		fMax = std::fmax(fMax, std::fabs(oCPerlinNoise3d::Noise(i * 0.173f, i * -0.091f, i * 0.057f)));
	// The peak may pass 1 slightly, so callers should not count on a strict bound of 1. The lower
	// limit rules out noise that is almost flat.
	EXPECT_LE(fMax, 1.05f);
	EXPECT_GT(fMax, 0.5f);
}

TEST(Noise, RandomVectors)
{
	oCRandVec3 a(99), b(99);
	for (int i = 0; i < 100; ++i)
	{
		oCVec3 v = a.Get(), w;
		// Set and Get must draw alike: from the same seed both yield the same vector at each step.
		b.Set(w);
		EXPECT_EQ(v, w);
		EXPECT_GE(v.GetAbsMin(), 0.f);
		EXPECT_LE(v.GetAbsMax(), 1.f);
	}
	// Components in order x, y, z from the own generator.
	oCRandVec3 r(-2.f, 2.f, 5);
	oCRandom oCopy(5);
	oCVec3 v = r.Get();
	// Each call advances the copy, so these checks must stay in the order x, y, z.
	EXPECT_EQ(v.m_fX, oCopy.GetFloat(-2.f, 2.f));
	EXPECT_EQ(v.m_fY, oCopy.GetFloat(-2.f, 2.f));
	EXPECT_EQ(v.m_fZ, oCopy.GetFloat(-2.f, 2.f));

	oCRandom g(11), g2(11);
	oCVec3 bw = oCRandVec3::GetBetween(g, oCVec3(0, 10, -1), oCVec3(1, 20, 1));
	EXPECT_EQ(bw.m_fX, g2.GetFloat(0, 1));
	EXPECT_EQ(bw.m_fY, g2.GetFloat(10, 20));
	EXPECT_EQ(bw.m_fZ, g2.GetFloat(-1, 1));
	oCVec3 ar = oCRandVec3::GetAround(g, oCVec3(5, 5, 5), oCVec3(1, 0, 2));
	EXPECT_EQ(ar.m_fX, g2.GetFloatAround(5, 1));
	EXPECT_EQ(ar.m_fY, g2.GetFloatAround(5, 0)); // a zero half range still draws
	EXPECT_EQ(ar.m_fZ, g2.GetFloatAround(5, 2));
	// Equal seeds at the end show that both generators took the same number of steps, so later
	// draws stay reproducible.
	EXPECT_EQ(g.GetSeed(), g2.GetSeed());

	// Both components share the bounds 1 and 2, and x is drawn before y.
	oCRandVec2 r2{oCRandom(3), 1.f, 2.f};
	oCRandom c2(3);
	oCVec2 v2 = r2.Get();
	EXPECT_EQ(v2.m_fX, c2.GetFloat(1, 2));
	EXPECT_EQ(v2.m_fY, c2.GetFloat(1, 2));
}
