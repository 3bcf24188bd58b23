/*
 * Pins the float colour oCColor, the byte colour oCColor4u and the conversions between them. Going
 * to bytes clamps and cuts off the fraction; coming back divides by 255. The HSL and HSV
 * conversions are checked against worked values and then back again, and the gamma tables against
 * their formulas. Colour-space conversions leave alpha alone, which odd alpha values such as 0.3
 * bring out.
 */
#include "Kernel/Numbers/oColor.h"
#include "Kernel/Strings/oFormat.h"
#include "Kernel/Strings/oString.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace
{
	// Compares channel by channel. A tolerance of 0 demands exact equality, which suits results
	// that floats represent exactly.
	void ColorExpectNear(oCColor const& c, float r, float g, float b, float a, float tol = 1e-6f)
	{
		EXPECT_NEAR(c.m_fR, r, tol);
		EXPECT_NEAR(c.m_fG, g, tol);
		EXPECT_NEAR(c.m_fB, b, tol);
		EXPECT_NEAR(c.m_fA, a, tol);
	}
} // namespace

TEST(ColorConvert, FloatToByteClamps)
{
	struct SCase
	{
		oCColor c;
		oCColor4u u;
	};
	// A channel is scaled by 255 and cut off, not rounded: 0.5 gives 127.5 and so 127, 0.999 gives
	// 254.745 and so 254. NaN has to end as 0; converting it straight to an integer is undefined
	// in C++.
	SCase const aCases[] = {
		{{1.f, 0.5f, 0.f, 1.f}, {255, 127, 0, 255}},
		{{0.999f, 0.001f, 0.004f, 0.f}, {254, 0, 1, 0}},
		// Out of range clamps instead of wrapping (2.0 once gave 254, -0.5 gave 129).
		{{2.f, -0.5f, 0.f, 1.f}, {255, 0, 0, 255}},
		{{300.f, -300.f, 1.0001f, NAN}, {255, 0, 255, 0}},
	};
	for (SCase const& c : aCases)
	{
		EXPECT_EQ(oCColor4u(c.c), c.u) << c.c.m_fR << " " << c.c.m_fG;
		// Assignment from a float colour must give the same bytes as the constructor.
		oCColor4u a;
		a = c.c;
		EXPECT_EQ(a, c.u);
	}

	// Through Lerp4 and ApplyGamma as well.
	oCColor4u w(255, 255, 255, 255), l;
	l.Lerp4(w, oCColor4u(0, 0, 0, 0), w, oCColor4u(0, 0, 0, 0), -1.f, 0.f); // 2·white − black: beyond 1
	EXPECT_EQ(l, w);
	oCColor4u g;
	g.ApplyGamma(oCColor4u(128, 255, 0, 77), -1.f); // 1.99, 1 and +inf: all clamp to 255
	EXPECT_EQ(g, oCColor4u(255, 255, 255, 77));
	// The second argument is the exponent on the 0 to 1 value: (128/255)^2 * 255 is 64.25, cut to
	// 64, and 64 gives 16.06, cut to 16. Alpha is copied.
	g.ApplyGamma(oCColor4u(128, 64, 255, 9), 2.f);
	EXPECT_EQ(g, oCColor4u(64, 16, 255, 9));
}

TEST(ColorConvert, BytesAndWords)
{
	oCColor c(oCColor4u(0, 51, 255, 102));
	ColorExpectNear(c, 0.f, 0.2f, 1.f, 0.4f);
	// The second argument takes the place of the alpha byte.
	EXPECT_EQ(oCColor(oCColor4u(255, 0, 0, 0), 0.25f).m_fA, 0.25f);
	c.FromUInt(0x80FF0000u); // bytes from the lowest: 0, 0, 255, 128
	ColorExpectNear(c, 0.f, 0.f, 1.f, 0.5019608f);
	EXPECT_EQ(oCColor4u(0x11223344u), oCColor4u(0x44, 0x33, 0x22, 0x11));
	EXPECT_EQ(oCColor4u::Black.GetUInt(), 0xFF000000u);
	// Read as YUV the lowest byte is Y, so black is Y 0 with both chroma bytes at their neutral
	// 128.
	EXPECT_EQ(oCColor4u::BlackYUV.GetUInt(), 0xFF808000u);
	uint8_t const au[4] = {1, 2, 3, 4};
	EXPECT_EQ(oCColor4u(au), oCColor4u(1, 2, 3, 4));

	oCColor4u d(255, 255, 255, 10);
	d.SelfDesaturate();
	EXPECT_EQ(d, oCColor4u(255, 255, 255, 10));
	// The grey is a weighted mean: 85 of red alone gives 18, where a plain mean would give 28.
	// Alpha is kept.
	d = oCColor4u(85, 0, 0, 0);
	d.SelfDesaturate();
	EXPECT_EQ(d, oCColor4u(18, 18, 18, 0));
	// Alpha takes part in the maximum: 200 is the fourth channel.
	EXPECT_EQ(oCColor4u(3, 9, 1, 200).GetMax(), 200);
	EXPECT_EQ(oCColor4u(3, 9, 1, 200).GetMin(), 1);
}

TEST(ColorConvert, Hexa)
{
	struct SCase
	{
		oCColor c;
		char const* sHex;
	};
	SCase const aCases[] = {{{1.f, 0.5f, 0.f, 1.f}, "ff7f00ff"}, {{2.f, -1.f, 0.f, 0.5f}, "ff00007f"},
		{{0.f, 0.f, 0.f, 0.f}, "00000000"}};
	for (SCase const& c : aCases)
	{
		// The leading "x" shows that ToHexa appends.
		oCString s("x");
		c.c.ToHexa(s);
		EXPECT_STREQ(s.Sz(), (std::string("x") + c.sHex).c_str());
	}
	oCColor c(0.2f, 0.2f, 0.2f, 0.2f);
	// Six digits set alpha to 1 whatever it was before; with eight, the last pair is the alpha,
	// and 0x80 gives 128/255.
	c.FromHexa("ff8000");
	ColorExpectNear(c, 1.f, 0.5019608f, 0.f, 1.f);
	c.FromHexa("00ff0080");
	ColorExpectNear(c, 0.f, 1.f, 0.f, 0.5019608f);
	// No digits: the colour stays, clamped.
	c = oCColor(2.f, 0.5f, -1.f, 0.25f);
	c.FromHexa("zz");
	ColorExpectNear(c, 1.f, 0.5f, 0.f, 0.25f);
	// A null text acts like one without digits.
	c.FromHexa(nullptr);
	ColorExpectNear(c, 1.f, 0.5f, 0.f, 0.25f);
}

TEST(ColorConvert, Arithmetic)
{
	oCColor out;
	float f = 0.f;
	// The largest of red, green and blue is returned as the factor and the three are divided by
	// it: with 2, (2, 1, 0) becomes (1, 0.5, 0). Alpha stays 0.5.
	oCColor(2.f, 1.f, 0.f, 0.5f).NormalizeTo(out, f);
	ColorExpectNear(out, 1.f, 0.5f, 0.f, 0.5f, 0.f);
	EXPECT_EQ(f, 2.f);
	// Alpha 3 doesn't count towards the maximum, so the factor is 1.
	oCColor(0.5f, 1.f, 0.f, 3.f).NormalizeTo(out, f);
	ColorExpectNear(out, 0.5f, 1.f, 0.f, 3.f, 0.f);
	EXPECT_EQ(f, 1.f);

	// Differences are added up, 0.25 + 0.25 = 0.5, and the sum must be strictly below the
	// tolerance. A Euclidean distance would be about 0.354 and pass the first check.
	oCColor a(0.f, 0.f, 0.f, 0.f), b(0.25f, 0.25f, 0.f, 0.f);
	EXPECT_FALSE(a.IsNearlyEqual(b, 0.5f)); // exactly the tolerance
	EXPECT_TRUE(a.IsNearlyEqual(b, 0.50001f));

	oCColor m(1.f, 0.5f, 0.25f, 1.f);
	// Alpha is scaled too, and nothing is clamped.
	m.Multiply(2.f);
	ColorExpectNear(m, 2.f, 1.f, 0.5f, 2.f, 0.f);
	oCColor l;
	l.Lerp(oColors::Black, oColors::White, 0.25f);
	ColorExpectNear(l, 0.25f, 0.25f, 0.25f, 1.f, 0.f);
	// At (0.5, 0.5) each of the four corners weighs a quarter.
	l.Lerp4(oColors::Black, oColors::Red, oColors::Green, oColors::Blue, 0.5f, 0.5f);
	ColorExpectNear(l, 0.25f, 0.25f, 0.25f, 1.f);
	oCColor c(-1.f, 0.5f, 7.f, 1.f);
	c.Clamp01();
	ColorExpectNear(c, 0.f, 0.5f, 1.f, 1.f, 0.f);
}

TEST(ColorConvert, HSL)
{
	struct SCase
	{
		oCColor c;
		float h, s, l;
	};
	// Hue is a fraction of a turn, not degrees. For (0.2, 0.4, 0.3) the maximum is green and the
	// spread 0.2: hue (2 + (0.3 - 0.2) / 0.2) / 6 = 5/12, lightness 0.3, saturation 0.2 / 0.6 =
	// 1/3. Grey has no spread to divide by and reports hue and saturation 0.
	SCase const aCases[] = {
		{{1.f, 0.f, 0.f}, 0.f, 1.f, 0.5f},
		{{0.f, 0.f, 1.f}, 2.f / 3.f, 1.f, 0.5f},
		{{0.f, 1.f, 0.f}, 1.f / 3.f, 1.f, 0.5f},
		{{0.5f, 0.5f, 0.5f}, 0.f, 0.f, 0.5f},
		{{1.f, 0.f, 1.f}, 5.f / 6.f, 1.f, 0.5f},
		{{0.75f, 0.25f, 0.25f}, 0.f, 0.5f, 0.5f},
		{{0.2f, 0.4f, 0.3f}, 5.f / 12.f, 1.f / 3.f, 0.3f},
	};
	for (SCase const& c : aCases)
	{
		float h, s, l;
		c.c.GetToHSL(h, s, l);
		EXPECT_NEAR(h, c.h, 1e-6f) << c.c.m_fR << " " << c.c.m_fG << " " << c.c.m_fB;
		EXPECT_NEAR(s, c.s, 1e-6f);
		EXPECT_NEAR(l, c.l, 1e-6f);
		// The 9s must be overwritten, while the alpha 0.3 must survive.
		oCColor back(9.f, 9.f, 9.f, 0.3f);
		back.SetFromHSL(h, s, l);
		ColorExpectNear(back, c.c.m_fR, c.c.m_fG, c.c.m_fB, 0.3f, 1e-6f);
	}
}

TEST(ColorConvert, HSV)
{
	struct SCase
	{
		oCColor c;
		float h, s, v;
	};
	// Value is the largest channel and saturation is the spread divided by it. (1, 0, 0.5) has
	// blue above green, so its hue starts as -0.5/6 and gains a full turn to become 11/12.
	SCase const aCases[] = {
		{{0.f, 0.f, 1.f}, 2.f / 3.f, 1.f, 1.f},
		{{1.f, 0.f, 0.f}, 0.f, 1.f, 1.f},
		{{0.f, 1.f, 1.f}, 0.5f, 1.f, 1.f},
		{{0.25f, 0.25f, 0.25f}, 0.f, 0.f, 0.25f},
		{{1.f, 0.f, 0.5f}, 11.f / 12.f, 1.f, 1.f},
		{{0.5f, 0.25f, 0.f}, 1.f / 12.f, 1.f, 0.5f},
		{{0.4f, 0.8f, 0.6f}, 5.f / 12.f, 0.5f, 0.8f},
	};
	for (SCase const& c : aCases)
	{
		float h, s, v;
		c.c.GetToHSV(h, s, v);
		EXPECT_NEAR(h, c.h, 1e-6f) << c.c.m_fR << " " << c.c.m_fG << " " << c.c.m_fB;
		EXPECT_NEAR(s, c.s, 1e-6f);
		EXPECT_NEAR(v, c.v, 1e-6f);
		oCColor back(9.f, 9.f, 9.f, 0.3f);
		back.SetFromHSV(h, s, v);
		ColorExpectNear(back, c.c.m_fR, c.c.m_fG, c.c.m_fB, 0.3f, 1e-5f);
	}
	oCColor c;
	c.SetFromHSV(0.5f, 1.f, 1.f);
	ColorExpectNear(c, 0.f, 1.f, 1.f, 1.f, 1e-5f);
	c.SetFromHSV(1.f, 1.f, 1.f); // a full turn wraps to 0
	ColorExpectNear(c, 1.f, 0.f, 0.f, 1.f, 1e-6f);
	c.SetFromHSV(-0.25f, 1.f, 1.f); // -90 degrees is 270
	// 270 degrees lies halfway from blue at 240 to magenta at 300, hence red 0.5.
	ColorExpectNear(c, 0.5f, 0.f, 1.f, 1.f, 1e-5f);
}

TEST(ColorConvert, Gamma)
{
	oCColor c;
	// The curve is a plain power of 2.2, not the piecewise curve of the sRGB standard; 0.5 gives
	// about 0.218.
	c.SetFromSRGB(oCColor(0.5f, 1.f, 0.f, 0.3f));
	ColorExpectNear(c, std::pow(0.5f, 2.2f), 1.f, 0.f, 0.3f, 1e-6f);
	c.SetToSRGB(oCColor(0.5f, 1.f, 0.f, 0.3f));
	ColorExpectNear(c, std::pow(0.5f, 0.45454544f), 1.f, 0.f, 0.3f, 1e-6f);

	oCColor4u u;
	u.SetToSRGB(oCColor4u(1, 0, 255, 7));
	EXPECT_EQ(u, oCColor4u(20, 0, 255, 7));
	uint8_t const au8Start[8] = {0, 20, 28, 33, 38, 42, 46, 49};
	EXPECT_EQ(std::memcmp(c_au8Pow1_22, au8Start, 8), 0);
	// For 128 the formula gives 55.98, so the expected 55 also shows that the table is cut off,
	// not rounded.
	u.SetFromSRGB(oCColor4u(128, 255, 0, 1));
	EXPECT_EQ(u, oCColor4u(55, 255, 0, 1));
	// Both tables are the formulas in double precision, truncated.
	for (int i = 0; i < 256; ++i)
	{
		EXPECT_EQ(c_au8Pow22[i], uint8_t(255.0 * std::pow(i / 255.0, 2.2))) << i;
		EXPECT_EQ(c_au8Pow1_22[i], uint8_t(255.0 * std::pow(i / 255.0, 1.0 / 2.2))) << i;
	}
}

TEST(ColorConvert, NamedColours)
{
	struct SCase
	{
		// Bound to the named constant itself, not to a copy.
		oCColor const& c;
		float r, g, b, a;
	};
	SCase const aCases[] = {
		{oColors::White, 1, 1, 1, 1},
		{oColors::LightGray, 0.75f, 0.75f, 0.75f, 1},
		{oColors::Gray, 0.5f, 0.5f, 0.5f, 1},
		{oColors::DarkGray, 0.25f, 0.25f, 0.25f, 1},
		{oColors::Black, 0, 0, 0, 1},
		{oColors::Red, 1, 0, 0, 1},
		{oColors::DarkRed, 0.5f, 0, 0, 1},
		{oColors::LightRed, 1, 0.5f, 0.5f, 1},
		{oColors::Green, 0, 1, 0, 1},
		{oColors::DarkGreen, 0, 0.5f, 0, 1},
		{oColors::LightGreen, 0.5f, 1, 0.5f, 1},
		{oColors::Blue, 0, 0, 1, 1},
		{oColors::DarkBlue, 0, 0, 0.5f, 1},
		{oColors::LightBlue, 0.5f, 0.5f, 1, 1},
		{oColors::Yellow, 1, 1, 0, 1},
		{oColors::DarkYellow, 0.6f, 0.6f, 0, 1},
		{oColors::LightYellow, 1, 1, 0.6f, 1},
		{oColors::Magenta, 1, 0, 1, 1},
		{oColors::DarkMagenta, 0.5f, 0, 0.5f, 1},
		{oColors::LightMagenta, 1, 0.5f, 1, 1},
		{oColors::Cyan, 0, 1, 1, 1},
		{oColors::DarkCyan, 0, 0.6f, 0.6f, 1},
		{oColors::LightCyan, 0.6f, 1, 1, 1},
		{oColors::Brown, 0.34f, 0.16f, 0, 1},
		{oColors::Orange, 1, 0.6f, 0, 1},
		{oColors::Pink, 1, 0.376f, 0.815f, 1},
		{oColors::UISelection, 0.7f, 0.7f, 1, 1},
		{oColors::UIFilter, 1, 1, 0, 1},
		{oColors::UICategoryBg, 0.7f, 0.9f, 0.9f, 1},
		{oColors::TransparentBlack, 0, 0, 0, 0},
	};
	for (SCase const& c : aCases)
		EXPECT_EQ(c.c, oCColor(c.r, c.g, c.b, c.a)) << c.r << " " << c.g << " " << c.b;

	// References, not copies.
	EXPECT_EQ(&oColors::Purple, &oColors::Magenta);
	// Addresses are compared because an equal value alone would not prove an alias.
	EXPECT_EQ(&oColors::Disable, &oColors::Gray);
	EXPECT_EQ(&oColors::Hover, &oColors::Orange);
	EXPECT_EQ(&oColors::Snap, &oColors::Green);
	EXPECT_EQ(&oColors::Help, &oColors::Blue);
	EXPECT_EQ(&oColors::SelectBase, &oColors::DarkRed);
	EXPECT_EQ(&oColors::SelectGlow, &oColors::Red);
	EXPECT_EQ(&oColors::PreSelectBase, &oColors::DarkYellow);
	EXPECT_EQ(&oColors::PreSelectGlow, &oColors::Yellow);
	// Compared by value, so these may be objects of their own.
	EXPECT_EQ(oColors::Select, oColors::White);
	EXPECT_EQ(oColors::PreSelect, oColors::White);
	EXPECT_EQ(oCColor(), oColors::White);
}

TEST(ColorConvert, Format)
{
	oCString s;
	oCColor(1.f, 0.5f, 0.f, 0.25f).Format(s);
	EXPECT_STREQ(s.Sz(), "[1|0.5|0|0.25]");
	oCString t;
	// The {0} placeholder has to lead to the same bracketed text as calling Format directly.
	oStringBlindFormat(t, "c={0}", oColors::Red);
	EXPECT_STREQ(t.Sz(), "c=[1|0|0|1]");
	oCStringW w;
	oColors::Blue.Format(w);
	EXPECT_TRUE(w == oCStringW(L"[0|0|1|1]"));
}
