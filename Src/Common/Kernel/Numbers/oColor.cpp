/*
 * Converts colours between floats, bytes, text, HSL, HSV and gamma curves, and turns planar video
 * pictures into packed 32-bit pixels. The float colour does the arithmetic: the byte colour's
 * blend and gamma power widen their inputs to floats, compute there and come back by clamping and
 * truncating, while its fixed 2.2 curves are plain table lookups. The video half stands apart from
 * both classes. Its two entry points leave early for an empty picture, check every plane size
 * once, and then run their row loops without further bounds tests. The constant tables are the
 * only shared data, so calls depend on no earlier call.
 */
#include "Kernel/Numbers/oColor.h"

#include "Kernel/Strings/oFormat.h"
#include "Kernel/Strings/oString.h"

#include <cmath>
#include <cstring>

// Stored layouts: four floats r, g, b, a; four bytes r, g, b, a.
static_assert(sizeof(oCColor) == 16 && alignof(oCColor) == 4);
static_assert(sizeof(oCColor4u) == 4);

namespace
{
	inline float oColorClamp01(float f)
	{
		// The test is negated so that NaN, which fails every comparison, also gives 0 and cannot
		// reach the integer casts in ToHexa.
		if (!(f > 0.f))
			return 0.f;
		return f >= 1.f ? 1.f : f;
	}
} // namespace

const uint8_t c_au8Pow22[256] = {
	0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
	0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2,
	2, 2, 3, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 6,
	6, 6, 7, 7, 7, 8, 8, 8, 9, 9, 9, 10, 10, 10, 11, 11,
	12, 12, 13, 13, 13, 14, 14, 15, 15, 16, 16, 17, 17, 18, 18, 19,
	19, 20, 21, 21, 22, 22, 23, 23, 24, 25, 25, 26, 27, 27, 28, 29,
	29, 30, 31, 31, 32, 33, 33, 34, 35, 36, 36, 37, 38, 39, 40, 40,
	41, 42, 43, 44, 45, 45, 46, 47, 48, 49, 50, 51, 52, 53, 54, 55,
	55, 56, 57, 58, 59, 60, 61, 62, 63, 65, 66, 67, 68, 69, 70, 71,
	72, 73, 74, 75, 77, 78, 79, 80, 81, 82, 84, 85, 86, 87, 88, 90,
	91, 92, 93, 95, 96, 97, 99, 100, 101, 103, 104, 105, 107, 108, 109, 111,
	112, 114, 115, 117, 118, 119, 121, 122, 124, 125, 127, 128, 130, 131, 133, 135,
	136, 138, 139, 141, 142, 144, 146, 147, 149, 151, 152, 154, 156, 157, 159, 161,
	162, 164, 166, 168, 169, 171, 173, 175, 176, 178, 180, 182, 184, 186, 187, 189,
	191, 193, 195, 197, 199, 201, 203, 205, 207, 209, 211, 213, 215, 217, 219, 221,
	223, 225, 227, 229, 231, 233, 235, 237, 239, 241, 244, 246, 248, 250, 252, 255};

// Both tables truncate, so going through one and then the other does not restore a byte: 128
// becomes 55 and then 126, and 20 becomes 0 and stays 0.
const uint8_t c_au8Pow1_22[256] = {
	0, 20, 28, 33, 38, 42, 46, 49, 52, 55, 58, 61, 63, 65, 68, 70,
	72, 74, 76, 78, 80, 81, 83, 85, 87, 88, 90, 91, 93, 94, 96, 97,
	99, 100, 102, 103, 104, 106, 107, 108, 109, 111, 112, 113, 114, 115, 117, 118,
	119, 120, 121, 122, 123, 124, 125, 126, 128, 129, 130, 131, 132, 133, 134, 135,
	136, 136, 137, 138, 139, 140, 141, 142, 143, 144, 145, 146, 147, 147, 148, 149,
	150, 151, 152, 153, 153, 154, 155, 156, 157, 158, 158, 159, 160, 161, 162, 162,
	163, 164, 165, 165, 166, 167, 168, 168, 169, 170, 171, 171, 172, 173, 174, 174,
	175, 176, 176, 177, 178, 178, 179, 180, 181, 181, 182, 183, 183, 184, 185, 185,
	186, 187, 187, 188, 189, 189, 190, 190, 191, 192, 192, 193, 194, 194, 195, 196,
	196, 197, 197, 198, 199, 199, 200, 200, 201, 202, 202, 203, 203, 204, 205, 205,
	206, 206, 207, 208, 208, 209, 209, 210, 210, 211, 212, 212, 213, 213, 214, 214,
	215, 216, 216, 217, 217, 218, 218, 219, 219, 220, 220, 221, 222, 222, 223, 223,
	224, 224, 225, 225, 226, 226, 227, 227, 228, 228, 229, 229, 230, 230, 231, 231,
	232, 232, 233, 233, 234, 234, 235, 235, 236, 236, 237, 237, 238, 238, 239, 239,
	240, 240, 241, 241, 242, 242, 243, 243, 244, 244, 245, 245, 246, 246, 247, 247,
	248, 248, 249, 249, 249, 250, 250, 251, 251, 252, 252, 253, 253, 254, 254, 255};

// ---------------------------------------------------------------------------
// oCColor

oCColor::oCColor(oCColor4u const& c)
	: m_fR(c.m_uR * c_fColorInv255), m_fG(c.m_uG * c_fColorInv255), m_fB(c.m_uB * c_fColorInv255),
	  m_fA(c.m_uA * c_fColorInv255)
{
}

oCColor::oCColor(oCColor4u const& c, float alpha)
	: m_fR(c.m_uR * c_fColorInv255), m_fG(c.m_uG * c_fColorInv255), m_fB(c.m_uB * c_fColorInv255), m_fA(alpha)
{
}

void oCColor::Set(oCColor4u const& c)
{
	*this = oCColor(c);
}

void oCColor::FromUInt(uint32_t u)
{
	*this = oCColor(oCColor4u(u));
}

void oCColor::ToHexa(oCTString<char>& s) const
{
	// The clamp keeps each component to two digits: 2.0 unclamped would be 510 and print as "1fe".
	// The cast truncates, so 0.5 gives 127, printed as "7f".
	s.AddPrint("%02x%02x%02x%02x", unsigned(oColorClamp01(m_fR) * 255.f), unsigned(oColorClamp01(m_fG) * 255.f),
		unsigned(oColorClamp01(m_fB) * 255.f), unsigned(oColorClamp01(m_fA) * 255.f));
}

void oCColor::FromHexa(char const* text)
{
	// Alpha starts at 255, so six-digit text gives an opaque colour. Values go to this array
	// first, so that text failing after one or two of them leaves the components unmixed.
	unsigned au[4] = {0, 0, 0, 255};
	int iRead = text ? oStrScan(text, "%02x%02x%02x%02x", &au[0], &au[1], &au[2], &au[3]) : 0;
	if (iRead >= 3)
	{
		m_fR = au[0] * c_fColorInv255;
		m_fG = au[1] * c_fColorInv255;
		m_fB = au[2] * c_fColorInv255;
		m_fA = (iRead >= 4 ? au[3] : 255u) * c_fColorInv255;
	}
	Clamp01();
}

namespace
{
	template <class C>
	void oColorFormatT(oCColor const& c, oCTString<C>& s)
	{
		// One-character strings are built from C, so the same body serves char and wchar_t without
		// separate literals.
		C const acOpen[2] = {C('['), 0}, acBar[2] = {C('|'), 0}, acClose[2] = {C(']'), 0};
		s += acOpen;
		oStringFormat(c.m_fR, s);
		s += acBar;
		oStringFormat(c.m_fG, s);
		s += acBar;
		oStringFormat(c.m_fB, s);
		s += acBar;
		oStringFormat(c.m_fA, s);
		s += acClose;
	}
} // namespace

void oCColor::Format(oCTString<char>& s) const { oColorFormatT(*this, s); }
void oCColor::Format(oCTString<wchar_t>& s) const { oColorFormatT(*this, s); }

void oCColor::NormalizeTo(oCColor& out, float& factor) const
{
	// Alpha takes no part in the maximum and is passed on undivided. For example (2, 1, 0.5) gives
	// (1, 0.5, 0.25) with factor 2. The result is built before it is assigned, so out may be this
	// same colour.
	float m = std::fmax(m_fR, std::fmax(m_fG, m_fB));
	if (m > 1.f)
	{
		out = oCColor(m_fR / m, m_fG / m, m_fB / m, m_fA);
		factor = m;
	}
	else
	{
		out = *this;
		factor = 1.f;
	}
}

bool oCColor::IsNearlyEqual(oCColor const& other, float tolerance) const
{
	// The four differences share one tolerance: being 0.01 off in each component adds up to 0.04.
	// A NaN component makes the result false, and so does a tolerance of 0, even for equal
	// colours.
	return std::fabs(m_fR - other.m_fR) + std::fabs(m_fG - other.m_fG) + std::fabs(m_fB - other.m_fB) +
			   std::fabs(m_fA - other.m_fA) <
		   tolerance;
}

// t is not limited, so values outside 0 to 1 extrapolate. The sum is complete before the
// assignment, so either input may be this colour.
void oCColor::Lerp(oCColor const& c0, oCColor const& c1, float t)
{
	*this = c0 * (1.f - t) + c1 * t;
}

void oCColor::Lerp4(oCColor const& c00, oCColor const& c10, oCColor const& c01, oCColor const& c11, float u,
	float v)
{
	*this = (c00 * (1.f - u) + c10 * u) * (1.f - v) + (c01 * (1.f - u) + c11 * u) * v;
}

void oCColor::Clamp01()
{
	m_fR = oColorClamp01(m_fR);
	m_fG = oColorClamp01(m_fG);
	m_fB = oColorClamp01(m_fB);
	m_fA = oColorClamp01(m_fA);
}

void oCColor::GetToHSL(float& h, float& s, float& l) const
{
	float fMax = std::fmax(m_fR, std::fmax(m_fG, m_fB));
	float fMin = std::fmin(m_fR, std::fmin(m_fG, m_fB));
	l = (fMax + fMin) / 2.f;
	// Greys leave here because the divisions below need a non-zero spread; their hue is reported
	// as 0.
	if (fMax == fMin)
	{
		h = 0.f;
		s = 0.f;
		l = fMax;
		return;
	}
	float d = fMax - fMin;
	s = l < 0.5f ? d / (fMax + fMin) : d / (2.f - fMax - fMin);
	// Each term is a channel's distance below the maximum in sixths of a turn. The added 0.5
	// cancels when two terms are subtracted. For (1, 0.5, 0), db - dg is 1/6 - 1/12, so the hue is
	// 1/12, with s = 1 and l = 0.5.
	float dr = (fMax - m_fR) / (6.f * d) + 0.5f;
	float dg = (fMax - m_fG) / (6.f * d) + 0.5f;
	float db = (fMax - m_fB) / (6.f * d) + 0.5f;
	if (m_fR == fMax)
		h = db - dg;
	else if (m_fG == fMax)
		h = 1.f / 3.f + dr - db;
	else
		h = 2.f / 3.f + dg - dr;
	// Hues between magenta and red come out negative: magenta (1, 0, 1) gives -1/6, which wraps to
	// 5/6.
	if (h < 0.f)
		h += 1.f;
	else if (h > 1.f)
		h -= 1.f;
}

namespace
{
	// Evaluates one channel as a trapezoid over the turn: it rises from lo to hi in the first
	// sixth, holds until one half, falls until two thirds, then stays at lo. The caller shifts x
	// by a third of a turn per channel.
	float oColorHueToChannel(float lo, float hi, float x)
	{
		// A single correction is enough for hues in [0, 1], since the shifts by a third keep x
		// between -1/3 and 4/3.
		if (x < 0.f)
			x += 1.f;
		else if (x > 1.f)
			x -= 1.f;
		float f;
		if (x < 1.f / 6.f)
			f = lo + (hi - lo) * 6.f * x;
		else if (x < 0.5f)
			f = hi;
		else if (x < 2.f / 3.f)
			f = lo + (hi - lo) * (2.f / 3.f - x) * 6.f;
		else
			f = lo;
		return oColorClamp01(f);
	}
} // namespace

void oCColor::SetFromHSL(float h, float s, float l)
{
	// With no saturation the hue is irrelevant, and l is stored as given, without the clamp that
	// the coloured path applies.
	if (s == 0.f)
	{
		m_fR = m_fG = m_fB = l;
		return;
	}
	// hi and lo are placed so that their mean is l. For h = 1/12, s = 1, l = 0.5 they are 1 and 0,
	// and the channels become (1, 0.5, 0), the inverse of the GetToHSL example.
	float hi = l < 0.5f ? l * (1.f + s) : (l + s) - s * l;
	float lo = 2.f * l - hi;
	m_fR = oColorHueToChannel(lo, hi, h + 1.f / 3.f);
	m_fG = oColorHueToChannel(lo, hi, h);
	m_fB = oColorHueToChannel(lo, hi, h - 1.f / 3.f);
}

void oCColor::GetToHSV(float& h, float& s, float& v) const
{
	float r = m_fR, g = m_fG, b = m_fB;
	if (r == g && g == b)
	{
		h = 0.f;
		s = 0.f;
		v = r;
		return;
	}
	// On a tie red wins over green, and blue must be strictly larger. The choice does not alter
	// the hue: for yellow, the red and green formulas both give sector 1.
	int iMax = r < g ? 1 : 0;
	float fMax = r < g ? g : r;
	if (b > fMax)
	{
		iMax = 2;
		fMax = b;
	}
	float fMin = (b < r && b < g) ? b : (r > g ? g : r);
	float delta = fMax - fMin;
	// The hue in sixths of a turn, within one of 0, 2 or 4 depending on the largest channel. (1,
	// 0, 0.5) gives -0.5, which wraps to 5.5 and a hue of about 0.917.
	float sector = iMax == 0 ? (g - b) / delta : (iMax == 1 ? 2.f + (b - r) / delta : 4.f + (r - g) / delta);
	if (sector < 0.f)
	{
		// fmod keeps the sign of its first argument, so a negative sector still needs the 6 added
		// afterwards.
		sector = std::fmod(sector, 6.f);
		if (sector < 0.f)
			sector += 6.f;
	}
	else if (sector >= 6.f)
		sector = std::fmod(sector, 6.f);
	h = sector / 6.f;
	h = h < 0.f ? 0.f : (h > 1.f ? 1.f : h);
	// For non-negative components fMax is above 0 here, because black has already left through the
	// grey branch.
	s = delta / fMax;
	v = fMax;
}

void oCColor::SetFromHSV(float h, float s, float v)
{
	constexpr float c_fTwoPi = 6.2831855f;
	float a = h * c_fTwoPi;
	if (a < 0.f)
		a = c_fTwoPi - std::fmod(-a, c_fTwoPi);
	else if (a >= c_fTwoPi)
		a = std::fmod(a, c_fTwoPi);
	// 0.31830987 is 1/pi, so this turns radians into sixths of a turn. A hue of 0.25 gives sector
	// 1.5, so i = 1 and f = 0.5; with s = v = 1 the colour is (0.5, 1, 0).
	float sector = a * 3.f * 0.31830987f;
	int i = int(sector);
	float f = sector - float(i);
	// p is the lowest channel, q falls from v to p across the sector and t rises from p to v.
	// Neighbouring cases therefore meet: case 0 ends and case 1 starts at (v, v, p).
	float p = v * (1.f - s);
	float q = v * (1.f - f * s);
	float t = v * (1.f - (1.f - f) * s);
	switch (i)
	{
	case 0:
		m_fR = v;
		m_fG = t;
		m_fB = p;
		break;
	case 1:
		m_fR = q;
		m_fG = v;
		m_fB = p;
		break;
	case 2:
		m_fR = p;
		m_fG = v;
		m_fB = t;
		break;
	case 3:
		m_fR = p;
		m_fG = q;
		m_fB = v;
		break;
	case 4:
		m_fR = t;
		m_fG = p;
		m_fB = v;
		break;
	default:
		m_fR = v;
		m_fG = p;
		m_fB = q;
		break;
	}
}

// Works in place, as each component depends only on its own source. A negative component with a
// fractional power gives NaN, which the byte conversion later turns into 0.
void oCColor::ApplyGamma(oCColor const& col, float p)
{
	m_fR = std::pow(col.m_fR, p);
	m_fG = std::pow(col.m_fG, p);
	m_fB = std::pow(col.m_fB, p);
	m_fA = col.m_fA;
}

// ---------------------------------------------------------------------------
// oCColor4u

oCColor4u::oCColor4u(oCColor const& c)
	: m_uR(oColorFloatToByte(c.m_fR)), m_uG(oColorFloatToByte(c.m_fG)), m_uB(oColorFloatToByte(c.m_fB)),
	  m_uA(oColorFloatToByte(c.m_fA))
{
}

void oCColor4u::SelfDesaturate()
{
	// The weights add up to 85, so a grey keeps its value and the quotient cannot exceed 255. Pure
	// green gives 61 * 255 / 85 = 183.
	uint8_t grey = uint8_t((18u * m_uR + 61u * m_uG + 6u * m_uB) / 85u);
	m_uR = m_uG = m_uB = grey;
}

uint8_t oCColor4u::GetMax() const
{
	uint8_t a = m_uR > m_uG ? m_uR : m_uG, b = m_uB > m_uA ? m_uB : m_uA;
	return a > b ? a : b;
}

uint8_t oCColor4u::GetMin() const
{
	uint8_t a = m_uR < m_uG ? m_uR : m_uG, b = m_uB < m_uA ? m_uB : m_uA;
	return a < b ? a : b;
}

void oCColor4u::Lerp4(oCColor4u const& c00, oCColor4u const& c10, oCColor4u const& c01, oCColor4u const& c11,
	float u, float v)
{
	// c_fColorInv255 as a float lies slightly above 1/255, so an unblended byte survives the trip
	// despite truncation: u = v = 0 returns c00 exactly.
	oCColor c;
	c.Lerp4(oCColor(c00), oCColor(c10), oCColor(c01), oCColor(c11), u, v);
	*this = oCColor4u(c);
}

void oCColor4u::ApplyGamma(oCColor4u const& col, float p)
{
	oCColor c;
	c.ApplyGamma(oCColor(col), p);
	*this = oCColor4u(c);
}

void oCColor4u::SetFromSRGB(oCColor4u const& col)
{
	*this = oCColor4u(c_au8Pow22[col.m_uR], c_au8Pow22[col.m_uG], c_au8Pow22[col.m_uB], col.m_uA);
}

void oCColor4u::SetToSRGB(oCColor4u const& col)
{
	*this = oCColor4u(c_au8Pow1_22[col.m_uR], c_au8Pow1_22[col.m_uG], c_au8Pow1_22[col.m_uB], col.m_uA);
}

// ---------------------------------------------------------------------------
// oColorConversion

namespace
{
	// Clamp table for the indices -384 to 639 (every index the conversion can
	// produce): the index clamped to [0, 255].
	struct oSColorClipTable
	{
		uint8_t m_au8[1024];
		constexpr oSColorClipTable() : m_au8{}
		{
			for (int i = 0; i < 1024; ++i)
			{
				int v = i - 384;
				m_au8[i] = uint8_t(v < 0 ? 0 : (v > 255 ? 255 : v));
			}
		}
		// There is no bounds test; the offset of 384 only makes room for negative indices. The
		// conversion's extremes both come from blue, -277 and 534, so changed coefficients must be
		// checked against the table's range.
		uint8_t operator[](int32_t i) const { return m_au8[i + 384]; }
	};
	constexpr oSColorClipTable c_oColorClip;

	// Validates the planes of a picture (see oColorConversion).
	bool oColorCheckPicture(uint8_t const* dst, uint64_t dstSize, uint8_t const* planeY, uint64_t sizeY,
		uint8_t const* planeU, uint8_t const* planeV, uint64_t sizeUV, uint32_t width,
		uint32_t height, uint32_t dstStride, uint32_t strideY, uint32_t strideUV)
	{
		if (!dst || !planeY || !planeU || !planeV)
			return false;
		// Widening before the addition keeps the largest 32-bit width or height from wrapping to
		// 0.
		uint64_t const uChromaW = (uint64_t(width) + 1) / 2, uChromaH = (uint64_t(height) + 1) / 2;
		if (uint64_t(dstStride) < uint64_t(width) * 4 || strideY < width || strideUV < uChromaW)
			return false;
		// The last row needs only its pixels, not a full stride: 5 by 3 luma with stride 8 needs 8
		// * 2 + 5 = 21 bytes. height must not be 0, or height - 1 wraps. The stride tests above
		// come first and also keep these 64-bit sums from overflowing.
		return uint64_t(dstStride) * (height - 1) + uint64_t(width) * 4 <= dstSize &&
			   uint64_t(strideY) * (height - 1) + width <= sizeY &&
			   uint64_t(strideUV) * (uChromaH - 1) + uChromaW <= sizeUV;
	}

	inline void oColorStorePixel(uint8_t* p, uint32_t u)
	{
		// memcpy is used because neither dst nor its stride has to be a multiple of 4. Red lands
		// in the first byte on a little-endian processor.
		std::memcpy(p, &u, 4);
	}

	// One pixel of BT.601 video range in 16.16 fixed point; ru, gu, bu are the
	// chroma terms of its block.
	inline uint32_t oColorYuvPixel(uint8_t y, int32_t rv, int32_t guv, int32_t bu)
	{
		// 32768 is one half in 16.16, so the later shift rounds to nearest. With neutral chroma,
		// luma 16 gives 0 and luma 235 gives 255.
		int32_t yy = 76309 * (int32_t(y) - 16) + 32768;
		return uint32_t(c_oColorClip[(yy + rv) >> 16]) | uint32_t(c_oColorClip[(yy + guv) >> 16]) << 8 |
			   uint32_t(c_oColorClip[(yy + bu) >> 16]) << 16 | 0xFF000000u;
	}
} // namespace

bool oColorConversion::YUV422_TO_RGBA32(uint8_t* dst, uint64_t dstSize, uint8_t const* planeY, uint64_t sizeY,
	uint8_t const* planeU, uint8_t const* planeV, uint64_t sizeUV,
	uint32_t width, uint32_t height, uint32_t dstStride, uint32_t strideY,
	uint32_t strideUV)
{
	// An empty picture succeeds even with null pointers, and it must leave before the check, which
	// subtracts 1 from the height.
	if (width == 0 || height == 0)
		return true;
	if (!oColorCheckPicture(dst, dstSize, planeY, sizeY, planeU, planeV, sizeUV, width, height, dstStride, strideY,
			strideUV))
		return false;
	for (uint32_t y = 0; y < height; ++y)
	{
		uint8_t const* pY = planeY + uint64_t(y) * strideY;
		// Two successive rows read the same chroma row, so the planes are halved vertically as
		// well as horizontally, whatever the method's name suggests.
		uint8_t const* pU = planeU + uint64_t(y >> 1) * strideUV;
		uint8_t const* pV = planeV + uint64_t(y >> 1) * strideUV;
		uint8_t* pDst = dst + uint64_t(y) * dstStride;
		uint32_t const uPairs = width >> 1;
		for (uint32_t c = 0; c < uPairs; ++c)
		{
			int32_t u = int32_t(pU[c]) - 128, v = int32_t(pV[c]) - 128;
			// The chroma terms are computed once for both pixels of a pair. In 16.16 the factors
			// are about 1.596 for red, -0.392 and -0.813 for green, and 2.017 for blue.
			int32_t rv = 104597 * v, guv = -25675 * u - 53279 * v, bu = 132201 * u;
			oColorStorePixel(pDst + uint64_t(c) * 8, oColorYuvPixel(pY[2 * c], rv, guv, bu));
			oColorStorePixel(pDst + uint64_t(c) * 8 + 4, oColorYuvPixel(pY[2 * c + 1], rv, guv, bu));
		}
		if (width & 1)
		{
			// The odd last column takes the chroma of its half block.
			int32_t u = int32_t(pU[uPairs]) - 128, v = int32_t(pV[uPairs]) - 128;
			oColorStorePixel(pDst + uint64_t(width - 1) * 4,
				oColorYuvPixel(pY[width - 1], 104597 * v, -25675 * u - 53279 * v, 132201 * u));
		}
	}
	return true;
}

bool oColorConversion::YUV422_TO_YUV32(uint8_t* dst, uint64_t dstSize, uint8_t const* planeY, uint64_t sizeY,
	uint8_t const* planeU, uint8_t const* planeV, uint64_t sizeUV, uint32_t width,
	uint32_t height, uint32_t dstStride, uint32_t strideY, uint32_t strideUV)
{
	if (width == 0 || height == 0)
		return true;
	if (!oColorCheckPicture(dst, dstSize, planeY, sizeY, planeU, planeV, sizeUV, width, height, dstStride, strideY,
			strideUV))
		return false;
	for (uint32_t y = 0; y < height; ++y)
	{
		uint8_t const* pY = planeY + uint64_t(y) * strideY;
		uint8_t const* pU = planeU + uint64_t(y >> 1) * strideUV;
		uint8_t const* pV = planeV + uint64_t(y >> 1) * strideUV;
		uint8_t* pDst = dst + uint64_t(y) * dstStride;
		for (uint32_t x = 0; x < width; ++x)
		{
			// x >> 1 also reaches the half block of an odd last column, so no separate tail is
			// needed: at width 5, column 4 reads chroma sample 2.
			uint32_t uUV = uint32_t(pU[x >> 1]) << 8 | uint32_t(pV[x >> 1]) << 16 | 0xFF000000u;
			oColorStorePixel(pDst + uint64_t(x) * 4, uint32_t(pY[x]) | uUV);
		}
	}
	return true;
}
