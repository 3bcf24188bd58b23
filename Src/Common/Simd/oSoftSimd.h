#pragma once
// Portable four-lane vectors: plain structures of four floats or four 32-bit
// integers, every operation lane by lane. This is the implementation the
// shipped configuration uses on every processor family.

#include <bit>
#include <cmath>
#include <cstdint>

namespace oSoftSimd
{
	struct oC4UInt32;

	// Four floats; lanes 0-3 are also called x, y, z, w.
	struct oC4Float
	{
		float x, y, z, w;

		constexpr oC4Float() : x(0.f), y(0.f), z(0.f), w(0.f) {}
		constexpr oC4Float(float a, float b, float c, float d) : x(a), y(b), z(c), w(d) {}
		constexpr explicit oC4Float(float v) : x(v), y(v), z(v), w(v) {}

		// Every lane holds the float whose bits are u.
		static constexpr oC4Float FromBits(uint32_t u)
		{
			float f = std::bit_cast<float>(u);
			return oC4Float(f, f, f, f);
		}
		static constexpr oC4Float FromBits(uint32_t a, uint32_t b, uint32_t c, uint32_t d)
		{
			return oC4Float(std::bit_cast<float>(a), std::bit_cast<float>(b), std::bit_cast<float>(c),
				std::bit_cast<float>(d));
		}

		constexpr float operator[](int i) const { return i == 0 ? x : i == 1 ? y
																  : i == 2   ? z
																			 : w; }
		constexpr float& operator[](int i) { return i == 0 ? x : i == 1 ? y
															 : i == 2   ? z
																		: w; }
	};

	// Four unsigned 32-bit integers (also the lane masks: all bits set is true).
	struct oC4UInt32
	{
		uint32_t x, y, z, w;

		constexpr oC4UInt32() : x(0), y(0), z(0), w(0) {}
		constexpr oC4UInt32(uint32_t a, uint32_t b, uint32_t c, uint32_t d) : x(a), y(b), z(c), w(d) {}
		constexpr explicit oC4UInt32(uint32_t v) : x(v), y(v), z(v), w(v) {}

		constexpr uint32_t operator[](int i) const { return i == 0 ? x : i == 1 ? y
																	 : i == 2   ? z
																				: w; }
		constexpr uint32_t& operator[](int i) { return i == 0 ? x : i == 1 ? y
																: i == 2   ? z
																		   : w; }
	};

	// ---- reinterpretation and conversion ----
	constexpr oC4UInt32 AsUInt(oC4Float const& v)
	{
		return oC4UInt32(std::bit_cast<uint32_t>(v.x), std::bit_cast<uint32_t>(v.y), std::bit_cast<uint32_t>(v.z),
			std::bit_cast<uint32_t>(v.w));
	}
	constexpr oC4Float AsFloat(oC4UInt32 const& v)
	{
		return oC4Float::FromBits(v.x, v.y, v.z, v.w);
	}
	// Float to signed integer, truncated toward zero (lanes hold the int32 bits).
	inline oC4UInt32 ToIntTrunc(oC4Float const& v)
	{
		return oC4UInt32((uint32_t)(int32_t)v.x, (uint32_t)(int32_t)v.y, (uint32_t)(int32_t)v.z,
			(uint32_t)(int32_t)v.w);
	}
	// Signed integer lanes to float.
	inline oC4Float FromInt(oC4UInt32 const& v)
	{
		return oC4Float((float)(int32_t)v.x, (float)(int32_t)v.y, (float)(int32_t)v.z, (float)(int32_t)v.w);
	}

	// ---- float arithmetic ----
	inline oC4Float operator+(oC4Float const& a, oC4Float const& b) { return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w}; }
	inline oC4Float operator-(oC4Float const& a, oC4Float const& b) { return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w}; }
	inline oC4Float operator*(oC4Float const& a, oC4Float const& b) { return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w}; }
	inline oC4Float operator/(oC4Float const& a, oC4Float const& b) { return {a.x / b.x, a.y / b.y, a.z / b.z, a.w / b.w}; }
	inline oC4Float Min(oC4Float const& a, oC4Float const& b)
	{
		return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y, a.z < b.z ? a.z : b.z, a.w < b.w ? a.w : b.w};
	}
	inline oC4Float Max(oC4Float const& a, oC4Float const& b)
	{
		return {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y, a.z > b.z ? a.z : b.z, a.w > b.w ? a.w : b.w};
	}

	// ---- integer arithmetic and bit operations ----
	inline oC4UInt32 operator+(oC4UInt32 const& a, oC4UInt32 const& b) { return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w}; }
	inline oC4UInt32 operator-(oC4UInt32 const& a, oC4UInt32 const& b) { return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w}; }
	inline oC4UInt32 operator&(oC4UInt32 const& a, oC4UInt32 const& b) { return {a.x & b.x, a.y & b.y, a.z & b.z, a.w & b.w}; }
	inline oC4UInt32 operator|(oC4UInt32 const& a, oC4UInt32 const& b) { return {a.x | b.x, a.y | b.y, a.z | b.z, a.w | b.w}; }
	inline oC4UInt32 operator^(oC4UInt32 const& a, oC4UInt32 const& b) { return {a.x ^ b.x, a.y ^ b.y, a.z ^ b.z, a.w ^ b.w}; }
	inline oC4UInt32 operator~(oC4UInt32 const& a) { return {~a.x, ~a.y, ~a.z, ~a.w}; }
	inline oC4UInt32 operator<<(oC4UInt32 const& a, int n) { return {a.x << n, a.y << n, a.z << n, a.w << n}; }
	// Logical shift right.
	inline oC4UInt32 operator>>(oC4UInt32 const& a, int n) { return {a.x >> n, a.y >> n, a.z >> n, a.w >> n}; }
	// a AND NOT b.
	inline oC4UInt32 AndNot(oC4UInt32 const& a, oC4UInt32 const& b) { return a & ~b; }

	// Bit operations on float lanes.
	inline oC4Float And(oC4Float const& a, oC4Float const& b) { return AsFloat(AsUInt(a) & AsUInt(b)); }
	inline oC4Float Or(oC4Float const& a, oC4Float const& b) { return AsFloat(AsUInt(a) | AsUInt(b)); }
	inline oC4Float Xor(oC4Float const& a, oC4Float const& b) { return AsFloat(AsUInt(a) ^ AsUInt(b)); }

	// ---- comparisons: lane masks ----
	inline uint32_t MaskOf(bool b) { return b ? 0xFFFFFFFFu : 0u; }
	inline oC4UInt32 CmpLT(oC4Float const& a, oC4Float const& b)
	{
		return {MaskOf(a.x < b.x), MaskOf(a.y < b.y), MaskOf(a.z < b.z), MaskOf(a.w < b.w)};
	}
	inline oC4UInt32 CmpLE(oC4Float const& a, oC4Float const& b)
	{
		return {MaskOf(a.x <= b.x), MaskOf(a.y <= b.y), MaskOf(a.z <= b.z), MaskOf(a.w <= b.w)};
	}
	inline oC4UInt32 CmpGT(oC4Float const& a, oC4Float const& b) { return CmpLT(b, a); }
	inline oC4UInt32 CmpEq(oC4UInt32 const& a, oC4UInt32 const& b)
	{
		return {MaskOf(a.x == b.x), MaskOf(a.y == b.y), MaskOf(a.z == b.z), MaskOf(a.w == b.w)};
	}
	// Lanes of a where the mask is set, of b elsewhere.
	inline oC4Float Select(oC4UInt32 const& mask, oC4Float const& a, oC4Float const& b)
	{
		return AsFloat((AsUInt(a) & mask) | AndNot(AsUInt(b), mask));
	}

	// Lane selection for Normalize, the value of the character constant 'xyz'
	// (spelt out: multi-character constants warn): x, y, z normalised, w kept.
	inline constexpr int c_iLanesXYZ = ('x' << 16) | ('y' << 8) | 'z';

	// Scales lanes x, y, z by 1/sqrt(x² + y² + z²) and keeps lane w; a zero
	// length gives non-finite lanes (callers pass non-zero vectors).
	template <int TLanes, int TOption>
	inline oC4Float Normalize(oC4Float const& v)
	{
		static_assert(TLanes == c_iLanesXYZ && TOption == 0, "only the xyz normalisation exists");
		float fInv = 1.f / std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
		return oC4Float(v.x * fInv, v.y * fInv, v.z * fInv, v.w);
	}
} // namespace oSoftSimd
