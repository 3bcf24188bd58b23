/*
 * Checks two converters that turn planar Y, U and V into four bytes per pixel, one giving RGBA and
 * the other just interleaving the planes with alpha 255. Synthetic pictures are converted and
 * compared pixel by pixel with a simple reference. Chroma is halved in both directions, so one U
 * and V pair serves a block of 2 by 2 pixels. Bad sizes must be refused before anything is
 * written.
 */
#include "Kernel/Numbers/oColor.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace
{
	// A synthetic planar 4:2:0 picture with strides larger than its width.
	struct SColorYuvFrame
	{
		uint32_t m_uWidth, m_uHeight, m_uStrideY, m_uStrideUV;
		std::vector<uint8_t> m_aY, m_aU, m_aV;

		// Chroma sizes are rounded up so that an odd last column or row still has a sample: a
		// width of 7 needs 4 chroma columns.
		SColorYuvFrame(uint32_t w, uint32_t h, uint32_t padY, uint32_t padUV)
			: m_uWidth(w), m_uHeight(h), m_uStrideY(w + padY), m_uStrideUV((w + 1) / 2 + padUV)
		{
			m_aY.resize(size_t(m_uStrideY) * h);
			m_aU.resize(size_t(m_uStrideUV) * ((h + 1) / 2));
			m_aV.resize(m_aU.size());
			// The odd multiplier runs through 256 different bytes before repeating. Row padding is
			// filled as well, so a converter that steps by the width instead of the stride picks
			// up wrong values.
			for (size_t i = 0; i < m_aY.size(); ++i)
				m_aY[i] = uint8_t(i * 37 + 11);
			for (size_t i = 0; i < m_aU.size(); ++i)
			{
				m_aU[i] = uint8_t(i * 53 + 7);
				m_aV[i] = uint8_t(i * 29 + 200);
			}
		}
	};

	int ColorYuvClamp(int v) { return v < 0 ? 0 : (v > 255 ? 255 : v); }

	// The BT.601 video-range conversion written out per pixel.
	uint32_t ColorYuvReference(int y, int u, int v)
	{
		// Fixed point with 16 fraction bits; 32768 is one half, added for rounding. For (81, 90,
		// 240), yy is 4992853 and red is (4992853 + 104597 * 112) >> 16 = 254. Blue comes out
		// negative and is clamped to 0.
		int yy = 76309 * (y - 16) + 32768;
		int r = ColorYuvClamp((yy + 104597 * (v - 128)) >> 16);
		int g = ColorYuvClamp((yy - 25675 * (u - 128) - 53279 * (v - 128)) >> 16);
		int b = ColorYuvClamp((yy + 132201 * (u - 128)) >> 16);
		// Red sits in the lowest byte, which little-endian memory stores first.
		return uint32_t(r) | uint32_t(g) << 8 | uint32_t(b) << 16 | 0xFF000000u;
	}

	uint32_t ColorYuvRead(std::vector<uint8_t> const& a, size_t offset)
	{
		uint32_t u;
		// memcpy reads the four bytes without any demand on alignment and without breaking
		// aliasing rules.
		std::memcpy(&u, a.data() + offset, 4);
		return u;
	}
} // namespace

TEST(ColorYuv, KnownValues)
{
	struct SCase
	{
		uint8_t y, u, v;
		uint32_t uRgba;
	};
	// Y, U and V of 0 still give green 136 (0x88): with chroma 128 below neutral both green terms
	// add, while red and blue fall below 0 and are clamped.
	SCase const aCases[] = {
		{16, 128, 128, 0xFF000000u},  // black
		{235, 128, 128, 0xFFFFFFFFu}, // white
		{81, 90, 240, 0xFF0000FEu},   // red: (254, 0, 0)
		{0, 0, 0, 0xFF008800u},       // below video range
		{255, 255, 255, 0xFFFF7DFFu},
	};
	for (SCase const& c : aCases)
	{
		// The starting values differ from the expected bytes, so a byte left unwritten, alpha
		// included, is noticed.
		uint8_t au8Dst[4] = {1, 2, 3, 4};
		ASSERT_TRUE(oColorConversion::YUV422_TO_RGBA32(au8Dst, 4, &c.y, 1, &c.u, &c.v, 1, 1, 1, 4, 1, 1));
		uint32_t u;
		std::memcpy(&u, au8Dst, 4);
		EXPECT_EQ(u, c.uRgba) << int(c.y) << " " << int(c.u) << " " << int(c.v);
		EXPECT_EQ(u, ColorYuvReference(c.y, c.u, c.v));
	}
}

TEST(ColorYuv, OddSizesAndStrides)
{
	struct SCase
	{
		uint32_t w, h, padY, padUV, padDst;
	};
	SCase const aCases[] = {{7, 5, 9, 3, 12}, {8, 6, 0, 0, 0}, {1, 1, 3, 1, 4}, {33, 17, 31, 5, 8}, {2, 3, 1, 0, 4}};
	for (SCase const& c : aCases)
	{
		SColorYuvFrame f(c.w, c.h, c.padY, c.padUV);
		uint32_t const uDstStride = c.w * 4 + c.padDst;
		// 0xCD marks bytes that the converter must not touch.
		std::vector<uint8_t> aRgba(size_t(uDstStride) * c.h, 0xCD), aYuv(aRgba);
		ASSERT_TRUE(oColorConversion::YUV422_TO_RGBA32(aRgba.data(), aRgba.size(), f.m_aY.data(), f.m_aY.size(),
			f.m_aU.data(), f.m_aV.data(), f.m_aU.size(), c.w, c.h,
			uDstStride, f.m_uStrideY, f.m_uStrideUV));
		ASSERT_TRUE(oColorConversion::YUV422_TO_YUV32(aYuv.data(), aYuv.size(), f.m_aY.data(), f.m_aY.size(),
			f.m_aU.data(), f.m_aV.data(), f.m_aU.size(), c.w, c.h,
			uDstStride, f.m_uStrideY, f.m_uStrideUV));
		// Mismatches are counted and reported once per picture instead of once per pixel.
		int iBad = 0;
		for (uint32_t y = 0; y < c.h; ++y)
		{
			for (uint32_t x = 0; x < c.w; ++x)
			{
				int iY = f.m_aY[y * f.m_uStrideY + x];
				// Halving rounds down, so pixels 0 and 1 share chroma column 0, and in a picture 7
				// wide pixel 6 has column 3 to itself.
				int iU = f.m_aU[(y / 2) * f.m_uStrideUV + x / 2], iV = f.m_aV[(y / 2) * f.m_uStrideUV + x / 2];
				size_t const uOffset = size_t(y) * uDstStride + x * 4;
				iBad += ColorYuvRead(aRgba, uOffset) != ColorYuvReference(iY, iU, iV);
				iBad += ColorYuvRead(aYuv, uOffset) != (uint32_t(iY) | uint32_t(iU) << 8 | uint32_t(iV) << 16 | 0xFF000000u);
			}
			// The padding of each destination row is left alone.
			for (uint32_t x = c.w * 4; x < uDstStride; ++x)
				iBad += aRgba[size_t(y) * uDstStride + x] != 0xCD;
		}
		EXPECT_EQ(iBad, 0) << c.w << "x" << c.h;
	}
}

TEST(ColorYuv, SizesAreChecked)
{
	SColorYuvFrame f(7, 5, 2, 1);
	uint32_t const uStride = 7 * 4;
	std::vector<uint8_t> aDst(size_t(uStride) * 5, 0xAB);
	std::vector<uint8_t> const aBefore(aDst);
	uint8_t* d = aDst.data();
	uint8_t const *y = f.m_aY.data(), *u = f.m_aU.data(), *v = f.m_aV.data();
	uint64_t const uDst = aDst.size(), uY = f.m_aY.size(), uUV = f.m_aU.size();
	uint32_t const sY = f.m_uStrideY, sUV = f.m_uStrideUV;
	struct SCase
	{
		char const* sWhat;
		uint8_t* d;
		uint64_t uDst;
		uint8_t const *y, *u, *v;
		uint64_t uY, uUV;
		uint32_t w, h, sDst, sY, sUV;
	};
	// Each row breaks one condition. The Y plane holds 9 * 5 = 45 bytes but needs 9 * 4 + 7 = 43,
	// so uY - 3 is one short; chroma holds 15 and needs 5 * 2 + 4 = 14, so uUV - 2 is one short.
	// For height 6 the destination is doubled, leaving the Y plane as what fails.
	SCase const aCases[] = {
		{"null destination", nullptr, uDst, y, u, v, uY, uUV, 7, 5, uStride, sY, sUV},
		{"null plane", d, uDst, y, nullptr, v, uY, uUV, 7, 5, uStride, sY, sUV},
		{"destination stride below width", d, uDst, y, u, v, uY, uUV, 7, 5, uStride - 1, sY, sUV},
		{"Y stride below width", d, uDst, y, u, v, uY, uUV, 7, 5, uStride, 6, sUV},
		{"chroma stride below half width", d, uDst, y, u, v, uY, uUV, 7, 5, uStride, sY, 3},
		{"destination too small", d, uDst - 1, y, u, v, uY, uUV, 7, 5, uStride, sY, sUV},
		{"Y plane too small", d, uDst, y, u, v, uY - 3, uUV, 7, 5, uStride, sY, sUV},
		{"chroma planes too small", d, uDst, y, u, v, uY, uUV - 2, 7, 5, uStride, sY, sUV},
		{"height beyond the planes", d, uDst * 2, y, u, v, uY, uUV, 7, 6, uStride, sY, sUV},
	};
	for (SCase const& c : aCases)
	{
		EXPECT_FALSE(oColorConversion::YUV422_TO_RGBA32(c.d, c.uDst, c.y, c.uY, c.u, c.v, c.uUV, c.w, c.h, c.sDst,
			c.sY, c.sUV))
			<< c.sWhat;
		EXPECT_FALSE(oColorConversion::YUV422_TO_YUV32(c.d, c.uDst, c.y, c.uY, c.u, c.v, c.uUV, c.w, c.h, c.sDst,
			c.sY, c.sUV))
			<< c.sWhat;
		// A refused call must leave the destination as it was, so the checks have to come before
		// the first write.
		EXPECT_EQ(aDst, aBefore) << c.sWhat;
	}
	// The exact sizes pass: the last row needs only its pixels, not a whole stride.
	EXPECT_TRUE(oColorConversion::YUV422_TO_RGBA32(d, uDst, y, uY - 2, u, v, uUV - 1, 7, 5, uStride, sY, sUV));
	// An empty picture has nothing to convert.
	EXPECT_TRUE(oColorConversion::YUV422_TO_RGBA32(nullptr, 0, nullptr, 0, nullptr, nullptr, 0, 0, 0, 0, 0, 0));
}
