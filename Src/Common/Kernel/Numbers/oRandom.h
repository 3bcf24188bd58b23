// The engine's small seedable pseudo-random generator: a 32-bit linear
// congruential generator with 15-bit output. Sequences are reproducible from
// the seed, which is what emitters and random vectors rely on; it is not
// suitable for anything that must be unpredictable.
#pragma once

#include <cstdint>

class oCRandom
{
public:
	static constexpr uint32_t c_uMaxValue = 0x7FFFu;
	// The float nearest to 1/32767: scales a draw to 0..1, both included.
	static constexpr float c_fInvMaxValue = 1.0f / 32767.0f;

	explicit oCRandom(uint32_t seed = 0) : m_u32Seed(seed) {}

	void SetSeed(uint32_t seed) { m_u32Seed = seed; }
	uint32_t GetSeed() const { return m_u32Seed; }

	// One step: state = state * 214013 + 2531011; the draw is bits 16 to 30.
	uint32_t GetValue()
	{
		m_u32Seed = m_u32Seed * 214013u + 2531011u;
		return (m_u32Seed >> 16) & c_uMaxValue;
	}
	// A draw scaled to [0, 1].
	float GetUnit() { return static_cast<float>(GetValue()) * c_fInvMaxValue; }

	bool GetBool() { return (GetValue() & 1u) != 0; }

	// A value from 0 to n. Up to n = 32767 this is one draw modulo n + 1 (the
	// historical sequence); larger n combine three draws and reject the top
	// remainder so every value up to n stays reachable and equally likely.
	// A negative n gives 0 (after one draw, like n = 0).
	int GetInt(int n)
	{
		if (n <= static_cast<int>(c_uMaxValue))
		{
			uint32_t const u = GetValue();
			return n > 0 ? static_cast<int>(u % (static_cast<uint32_t>(n) + 1u)) : 0;
		}
		uint64_t const u64Range = static_cast<uint64_t>(n) + 1u;
		uint64_t const u64Span = uint64_t(1) << 45;
		uint64_t const u64Limit = u64Span - u64Span % u64Range;
		for (;;)
		{
			uint64_t const u64Draw = (static_cast<uint64_t>(GetValue()) << 30) | (static_cast<uint64_t>(GetValue()) << 15) |
									 static_cast<uint64_t>(GetValue());
			if (u64Draw < u64Limit) return static_cast<int>(u64Draw % u64Range);
		}
	}

	float GetFloat(float min, float max) { return min + GetUnit() * (max - min); }
	float GetFloatAround(float centre, float radius)
	{
		float const fLow = centre - radius;
		float const fHigh = centre + radius;
		return fLow + GetUnit() * (fHigh - fLow);
	}
	float GetFloatAroundZero(float radius) { return radius * 2.0f * GetUnit() - radius; }

	uint32_t m_u32Seed;
};

// A float range with its own generator state.
class oCRandomFloat
{
public:
	oCRandomFloat(float min = 0.0f, float max = 1.0f, uint32_t seed = 0) : m_u32Seed(seed), m_fMin(min), m_fMax(max) {}

	float Get()
	{
		oCRandom oRandom(m_u32Seed);
		float const f = oRandom.GetFloat(m_fMin, m_fMax);
		m_u32Seed = oRandom.GetSeed();
		return f;
	}

	uint32_t m_u32Seed;
	float m_fMin;
	float m_fMax;
};

// The C library generator, behind one door so that tests can hand in the
// draws (its sequence differs between C libraries). The engine seeds it with
// the time at start-up. Main thread only.
using oTRandHook = int (*)();
// std::rand(), or the hook's draw while one is set.
int oRand();
// Sets the hook (null: std::rand again); answers the previous one.
oTRandHook oSetRandHook(oTRandHook hook);
