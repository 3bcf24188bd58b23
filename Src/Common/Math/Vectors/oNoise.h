#pragma once
// Noise and random vectors.
//
// oCPerlinNoise1d and oCPerlinNoise2d are smooth value noises over an integer
// lattice hash (the 2D one also fills ARGB images with octaves);
// oCPerlinNoise3d is three-dimensional simplex noise. The seeds are shared
// globals: the image generators set the 2D seed and must not run alongside
// another 2D noise call.
//
// oCRandVec2 and oCRandVec3 draw vectors from the engine's linear
// congruential generator, one draw per component, x first.

#include "Kernel/Numbers/oRandom.h"
#include "Math/Vectors/oVec.h"

class oCPerlinNoise1d
{
public:
	static int32_t ms_iSeed;

	// Lattice value in (-1, 1].
	static float Noise(int32_t x);
	// Noise(x) + Noise(x - 1) + 0.5·Noise(x + 1): a range of ±2.5.
	static float SmoothNoise25(int32_t x);
	// Cosine blend of the smooth values around x (integer part by truncation).
	static float InterpolatedNoise25(float x);
	// InterpolatedNoise25 mapped onto [0, 1].
	static float NormalizedNoise(float x) { return InterpolatedNoise25(x) * 0.2f + 0.5f; }
};

class oCPerlinNoise2d
{
public:
	static int32_t ms_iSeed;

	static float Noise(int32_t x, int32_t y);
	// Centre/4 + edge neighbours/8 + corner neighbours/16.
	static float SmoothNoise(int32_t x, int32_t y);
	static float InterpolatedNoise(float x, float y);

	// Fill width × height pixels 0xAARRGGBB row by row with the octave sum
	// (frequency doubling from 1, amplitude times persistence from 1); each
	// channel is (sum + 1)·factor·127.5, truncated and clamped to 0..255.
	static void Generate(uint32_t* pixels, float persistence, int octaves, uint32_t width, uint32_t height,
		float red, float green, float blue, int32_t seed, float zoom);
	// The same sums spread over the full range [min(0, sums), max(0, sums)];
	// factors relative to the largest. A picture of zero sums is black.
	static void GenerateNormalized(uint32_t* pixels, float persistence, int octaves, uint32_t width,
		uint32_t height, float red, float green, float blue, int32_t seed, float zoom);
};

class oCPerlinNoise3d
{
public:
	// Simplex noise, about [-1, 1].
	static float Noise(float x, float y, float z);
	// The gradient dot product of the low four bits of hash.
	static float Grad(int32_t hash, float x, float y, float z);
};

// The permutation of 0..255 of improved Perlin noise, stored once; indexes
// are taken modulo 256.
extern const uint8_t perm[256];

class oCRandVec3
{
public:
	oCRandom m_oRandom;
	float m_fMin;
	float m_fMax;

	oCRandVec3(float minimum, float maximum, uint32_t seed) : m_oRandom(seed), m_fMin(minimum), m_fMax(maximum) {}
	// The range [0, 1].
	explicit oCRandVec3(uint32_t seed) : m_oRandom(seed), m_fMin(0.f), m_fMax(1.f) {}

	oCVec3 Get()
	{
		oCVec3 v;
		Set(v);
		return v;
	}
	void Set(oCVec3& v)
	{
		v.m_fX = m_oRandom.GetFloat(m_fMin, m_fMax);
		v.m_fY = m_oRandom.GetFloat(m_fMin, m_fMax);
		v.m_fZ = m_oRandom.GetFloat(m_fMin, m_fMax);
	}

	// Each component in [min.k, max.k], from the caller's generator.
	static oCVec3 GetBetween(oCRandom& random, oCVec3 const& min, oCVec3 const& max)
	{
		float x = random.GetFloat(min.m_fX, max.m_fX);
		float y = random.GetFloat(min.m_fY, max.m_fY);
		float z = random.GetFloat(min.m_fZ, max.m_fZ);
		return oCVec3(x, y, z);
	}
	// Each component in [centre.k − halfRange.k, centre.k + halfRange.k].
	static oCVec3 GetAround(oCRandom& random, oCVec3 const& centre, oCVec3 const& halfRange)
	{
		float x = random.GetFloatAround(centre.m_fX, halfRange.m_fX);
		float y = random.GetFloatAround(centre.m_fY, halfRange.m_fY);
		float z = random.GetFloatAround(centre.m_fZ, halfRange.m_fZ);
		return oCVec3(x, y, z);
	}
};

// The same three fields for 2D vectors (aggregate: {generator, min, max}).
class oCRandVec2
{
public:
	oCRandom m_oRandom;
	float m_fMin;
	float m_fMax;

	oCVec2 Get()
	{
		oCVec2 v;
		Set(v);
		return v;
	}
	void Set(oCVec2& v)
	{
		v.m_fX = m_oRandom.GetFloat(m_fMin, m_fMax);
		v.m_fY = m_oRandom.GetFloat(m_fMin, m_fMax);
	}
};
