#pragma once
// Colours: oCColor, the working colour of four floats (nominally 0..1, not
// limited), and oCColor4u, the storage colour of four bytes (red in the low
// byte of the little-endian word, alpha in the high byte). Also the named
// colours, hexadecimal text, HSL/HSV and gamma conversions, and the planar
// YUV video picture conversion.

#include <cstdint>

template <class T>
class oCTString;
template <class T, class C>
struct oSTStringFormat;
class oITypeFormatParam;

class oCColor4u;

// Byte to float and back, as the colour conversions do them: a byte times
// c_fColorInv255; a float clamped to [0, 1] (NaN gives 0), times 255, truncated.
inline constexpr float c_fColorInv255 = 0.003921569f;
inline uint8_t oColorFloatToByte(float f)
{
	if (!(f > 0.f))
		return 0;
	if (f >= 1.f)
		return 255;
	return uint8_t(f * 255.f);
}

class oCColor
{
public:
	float m_fR, m_fG, m_fB, m_fA;

	// White.
	constexpr oCColor() : m_fR(1.f), m_fG(1.f), m_fB(1.f), m_fA(1.f) {}
	constexpr oCColor(float r, float g, float b, float a = 1.f) : m_fR(r), m_fG(g), m_fB(b), m_fA(a) {}
	// Each byte times 1/255.
	explicit oCColor(oCColor4u const& c);
	// r, g, b from the bytes, alpha from the argument.
	oCColor(oCColor4u const& c, float alpha);

	void Set(float r, float g, float b, float a = 1.f)
	{
		m_fR = r;
		m_fG = g;
		m_fB = b;
		m_fA = a;
	}
	void Set(oCColor4u const& c);
	// Red from the low byte, alpha from the high byte.
	void FromUInt(uint32_t u);

	// Appends eight lowercase hexadecimal digits RRGGBBAA (components clamped).
	void ToHexa(oCTString<char>& s) const;
	// Reads RRGGBB or RRGGBBAA; with fewer than three values the colour keeps
	// its components. The result is clamped in every case.
	void FromHexa(char const* text);
	// Appends "[r|g|b|a]".
	void Format(oCTString<char>& s) const;
	void Format(oCTString<wchar_t>& s) const;

	// Divides r, g, b by their largest when it is above 1 (factor = that
	// largest), else copies (factor = 1).
	void NormalizeTo(oCColor& out, float& factor) const;
	// All four components, alpha included.
	void Multiply(float f)
	{
		m_fR *= f;
		m_fG *= f;
		m_fB *= f;
		m_fA *= f;
	}
	// Summed absolute differences strictly below the tolerance.
	bool IsNearlyEqual(oCColor const& other, float tolerance) const;
	void Lerp(oCColor const& c0, oCColor const& c1, float t);
	void LerpAligned16(oCColor const& c0, oCColor const& c1, float t) { Lerp(c0, c1, t); }
	// Bilinear: (1 − v)·(c00·(1 − u) + c10·u) + v·(c01·(1 − u) + c11·u).
	void Lerp4(oCColor const& c00, oCColor const& c10, oCColor const& c01, oCColor const& c11, float u, float v);
	void Clamp01();
	void Clamp01(oCColor const& other)
	{
		*this = other;
		Clamp01();
	}

	// Hue is a fraction of a turn in [0, 1]; alpha is never changed.
	void GetToHSL(float& h, float& s, float& l) const;
	void SetFromHSL(float h, float s, float l);
	void GetToHSV(float& h, float& s, float& v) const;
	void SetFromHSV(float h, float s, float v);

	// r, g, b raised to the power p; alpha copied.
	void ApplyGamma(oCColor const& col, float p);
	// Pure power curves of 2.2 and 1/2.2 (not the piecewise sRGB curve).
	void SetFromSRGB(oCColor const& col) { ApplyGamma(col, 2.2f); }
	void SetToSRGB(oCColor const& col) { ApplyGamma(col, 0.45454544f); }

	constexpr bool operator==(oCColor const& c) const
	{
		return m_fR == c.m_fR && m_fG == c.m_fG && m_fB == c.m_fB && m_fA == c.m_fA;
	}
	constexpr bool operator!=(oCColor const& c) const { return !(*this == c); }
	constexpr oCColor operator+(oCColor const& c) const
	{
		return {m_fR + c.m_fR, m_fG + c.m_fG, m_fB + c.m_fB, m_fA + c.m_fA};
	}
	constexpr oCColor operator-(oCColor const& c) const
	{
		return {m_fR - c.m_fR, m_fG - c.m_fG, m_fB - c.m_fB, m_fA - c.m_fA};
	}
	constexpr oCColor operator*(float f) const { return {m_fR * f, m_fG * f, m_fB * f, m_fA * f}; }
	// Component-wise product (modulation).
	constexpr oCColor operator*(oCColor const& c) const
	{
		return {m_fR * c.m_fR, m_fG * c.m_fG, m_fB * c.m_fB, m_fA * c.m_fA};
	}
};

class oCColor4u
{
public:
	uint8_t m_uR, m_uG, m_uB, m_uA;

	constexpr oCColor4u() : m_uR(0), m_uG(0), m_uB(0), m_uA(0) {}
	constexpr oCColor4u(uint8_t r, uint8_t g, uint8_t b, uint8_t a) : m_uR(r), m_uG(g), m_uB(b), m_uA(a) {}
	// The four bytes in order.
	explicit oCColor4u(uint8_t const* p) : m_uR(p[0]), m_uG(p[1]), m_uB(p[2]), m_uA(p[3]) {}
	// The little-endian word, stored unchanged.
	constexpr explicit oCColor4u(uint32_t u)
		: m_uR(uint8_t(u)), m_uG(uint8_t(u >> 8)), m_uB(uint8_t(u >> 16)), m_uA(uint8_t(u >> 24))
	{
	}
	// Each component clamped to [0, 1], times 255, truncated.
	explicit oCColor4u(oCColor const& c);
	oCColor4u& operator=(oCColor const& c)
	{
		*this = oCColor4u(c);
		return *this;
	}

	static const oCColor4u Black;    // (0, 0, 0, 255)
	static const oCColor4u BlackYUV; // (0, 128, 128, 255): black as a packed Y, U, V, A pixel

	void Set(uint8_t r, uint8_t g, uint8_t b, uint8_t a)
	{
		m_uR = r;
		m_uG = g;
		m_uB = b;
		m_uA = a;
	}
	constexpr uint32_t GetUInt() const
	{
		return uint32_t(m_uR) | uint32_t(m_uG) << 8 | uint32_t(m_uB) << 16 | uint32_t(m_uA) << 24;
	}
	constexpr bool operator==(oCColor4u const& c) const { return GetUInt() == c.GetUInt(); }
	constexpr bool operator!=(oCColor4u const& c) const { return !(*this == c); }

	// r, g, b become (18·r + 61·g + 6·b) / 85; alpha unchanged.
	void SelfDesaturate();
	// Largest and smallest of all four bytes, alpha included.
	uint8_t GetMax() const;
	uint8_t GetMin() const;
	// Through oCColor and back.
	void Lerp4(oCColor4u const& c00, oCColor4u const& c10, oCColor4u const& c01, oCColor4u const& c11, float u,
		float v);
	void ApplyGamma(oCColor4u const& col, float p);
	// Through the 256-entry power tables; alpha copied.
	void SetFromSRGB(oCColor4u const& col);
	void SetToSRGB(oCColor4u const& col);
};

// Text formatter: "[r|g|b|a]" whatever the format code.
template <class C>
struct oSTStringFormat<oCColor, C>
{
	static void Format(oCColor const& c, oCTString<C>& out, oITypeFormatParam&) { c.Format(out); }
};

inline constexpr oCColor4u oCColor4u::Black{0, 0, 0, 255};
inline constexpr oCColor4u oCColor4u::BlackYUV{0, 128, 128, 255};

// entry i = truncate(255·(i/255)^2.2) and truncate(255·(i/255)^(1/2.2)).
extern const uint8_t c_au8Pow22[256];
extern const uint8_t c_au8Pow1_22[256];

namespace oColors
{
	inline constexpr oCColor White{1.f, 1.f, 1.f};
	inline constexpr oCColor LightGray{0.75f, 0.75f, 0.75f};
	inline constexpr oCColor Gray{0.5f, 0.5f, 0.5f};
	inline constexpr oCColor DarkGray{0.25f, 0.25f, 0.25f};
	inline constexpr oCColor Black{0.f, 0.f, 0.f};
	inline constexpr oCColor Red{1.f, 0.f, 0.f};
	inline constexpr oCColor DarkRed{0.5f, 0.f, 0.f};
	inline constexpr oCColor LightRed{1.f, 0.5f, 0.5f};
	inline constexpr oCColor Green{0.f, 1.f, 0.f};
	inline constexpr oCColor DarkGreen{0.f, 0.5f, 0.f};
	inline constexpr oCColor LightGreen{0.5f, 1.f, 0.5f};
	inline constexpr oCColor Blue{0.f, 0.f, 1.f};
	inline constexpr oCColor DarkBlue{0.f, 0.f, 0.5f};
	inline constexpr oCColor LightBlue{0.5f, 0.5f, 1.f};
	inline constexpr oCColor Yellow{1.f, 1.f, 0.f};
	inline constexpr oCColor DarkYellow{0.6f, 0.6f, 0.f};
	inline constexpr oCColor LightYellow{1.f, 1.f, 0.6f};
	inline constexpr oCColor Magenta{1.f, 0.f, 1.f};
	inline constexpr oCColor DarkMagenta{0.5f, 0.f, 0.5f};
	inline constexpr oCColor LightMagenta{1.f, 0.5f, 1.f};
	inline constexpr oCColor Cyan{0.f, 1.f, 1.f};
	inline constexpr oCColor DarkCyan{0.f, 0.6f, 0.6f};
	inline constexpr oCColor LightCyan{0.6f, 1.f, 1.f};
	inline constexpr oCColor Brown{0.34f, 0.16f, 0.f};
	inline constexpr oCColor Orange{1.f, 0.6f, 0.f};
	inline constexpr oCColor Pink{1.f, 0.376f, 0.815f};
	inline constexpr oCColor UISelection{0.7f, 0.7f, 1.f};
	inline constexpr oCColor UIFilter{1.f, 1.f, 0.f};
	inline constexpr oCColor UICategoryBg{0.7f, 0.9f, 0.9f};
	inline constexpr oCColor TransparentBlack{0.f, 0.f, 0.f, 0.f};

	// References to the colours named.
	inline constexpr oCColor const& Purple = Magenta;
	inline constexpr oCColor const& Disable = Gray;
	inline constexpr oCColor const& Hover = Orange;
	inline constexpr oCColor const& Snap = Green;
	inline constexpr oCColor const& Help = Blue;
	inline constexpr oCColor const& SelectBase = DarkRed;
	inline constexpr oCColor const& SelectGlow = Red;
	inline constexpr oCColor const& PreSelectBase = DarkYellow;
	inline constexpr oCColor const& PreSelectGlow = Yellow;

	// Pulsing selection colours, set every frame by the engine's main step
	// (blends of SelectBase/SelectGlow and PreSelectBase/PreSelectGlow).
	inline oCColor Select{1.f, 1.f, 1.f, 1.f};
	inline oCColor PreSelect{1.f, 1.f, 1.f, 1.f};
} // namespace oColors

// Conversion of decoded planar YUV 4:2:0 video pictures (one U and one V
// sample per 2x2 block of pixels, ITU-R BT.601 video range) into 32-bit pixels
// in oCColor4u order. One picture at a time.
//
// dstStride is in bytes, strideY and strideUV in samples (bytes); the sizes
// are the bytes available behind each pointer. The chroma planes must hold
// (height + 1) / 2 rows of (width + 1) / 2 samples: an odd last column or row
// takes the chroma of its half block. Each returns false, writing nothing,
// when a pointer is null, a stride is too small for the width or a plane is
// too small for the picture.
class oColorConversion
{
public:
	static bool YUV422_TO_RGBA32(uint8_t* dst, uint64_t dstSize, uint8_t const* planeY, uint64_t sizeY,
		uint8_t const* planeU, uint8_t const* planeV, uint64_t sizeUV, uint32_t width,
		uint32_t height, uint32_t dstStride, uint32_t strideY, uint32_t strideUV);
	// Repacks the same picture into (Y, U, V, 255) pixels for conversion on the GPU.
	static bool YUV422_TO_YUV32(uint8_t* dst, uint64_t dstSize, uint8_t const* planeY, uint64_t sizeY,
		uint8_t const* planeU, uint8_t const* planeV, uint64_t sizeUV, uint32_t width,
		uint32_t height, uint32_t dstStride, uint32_t strideY, uint32_t strideUV);
};
