/*
 * Checks integer, unsigned and float rectangles, written as x, y, width, height, against
 * hand-worked results. Shared cases are int arrays that RectMakeRect turns into the form under
 * test, so one template body serves the three types. What differs by type, such as truncation,
 * text output and the corner setter, is checked in the last two tests.
 */
#include "Math/Geometry/oRect.h"

#include "Kernel/Strings/oString.h"

#include <gtest/gtest.h>

// Every case runs through the three forms, which share these rules.
struct SRectCase
{
	// Operands as x, y, width, height. The expected result also covers false outcomes, where it
	// tells a zeroed result from an untouched one.
	int a[4], b[4];
	bool bResult;
	int expected[4];
};

// Declared without a body, so a further rectangle type needs its own specialization. Taking the
// array by reference lets a braced list such as {9, 9, 9, 9} bind directly.
template <class R> static R RectMakeRect(int const (&v)[4]);
template <> oCIntRect RectMakeRect<oCIntRect>(int const (&v)[4]) { return oCIntRect(v[0], v[1], v[2], v[3]); }
template <> oCUIntRect RectMakeRect<oCUIntRect>(int const (&v)[4])
{
	return oCUIntRect(uint32_t(v[0]), uint32_t(v[1]), uint32_t(v[2]), uint32_t(v[3]));
}
template <> oCFloatRect RectMakeRect<oCFloatRect>(int const (&v)[4])
{
	return oCFloatRect(float(v[0]), float(v[1]), float(v[2]), float(v[3]));
}

template <class R> static void RectCheckIntersections()
{
	SRectCase const aCases[] = {
		{{0, 0, 10, 10}, {10, 0, 5, 5}, true, {10, 0, 0, 5}}, // touching: zero width
		{{0, 0, 10, 10}, {2, 3, 4, 20}, true, {2, 3, 4, 7}},
		{{0, 0, 10, 10}, {20, 20, 5, 5}, false, {0, 0, 0, 0}}, // apart: all zeros
		{{0, 0, 10, 10}, {0, 0, 0, 0}, false, {9, 9, 9, 9}},   // empty: untouched
		{{0, 0, 0, 0}, {0, 0, 10, 10}, false, {9, 9, 9, 9}},
		{{0, 0, 10, 0}, {5, 0, 10, 0}, true, {5, 0, 5, 0}}, // one zero size is not empty
	};
	for (SRectCase const& c : aCases)
	{
		// Prefilled with nines so that a result left alone differs from one set to zeros.
		R r = RectMakeRect<R>({9, 9, 9, 9});
		EXPECT_EQ(r.ComputeIntersection(RectMakeRect<R>(c.a), RectMakeRect<R>(c.b)), c.bResult) << c.a[0] << c.b[0];
		EXPECT_TRUE(r == RectMakeRect<R>(c.expected)) << c.a[0] << " " << c.b[0];
	}
}

template <class R> static void RectCheckUnionExpandLerp()
{
	// An empty operand is ignored: counting {0, 0, 0, 0} as a point at the origin would give {0,
	// 0, 7, 7} instead of {5, 5, 2, 2}.
	R r;
	r.ComputeUnion(RectMakeRect<R>({0, 0, 0, 0}), RectMakeRect<R>({5, 5, 2, 2}));
	EXPECT_TRUE(r == RectMakeRect<R>({5, 5, 2, 2}));
	r.ComputeUnion(RectMakeRect<R>({5, 5, 2, 2}), RectMakeRect<R>({0, 0, 0, 0}));
	EXPECT_TRUE(r == RectMakeRect<R>({5, 5, 2, 2}));
	r.ComputeUnion(RectMakeRect<R>({0, 0, 2, 2}), RectMakeRect<R>({5, 5, 2, 2}));
	EXPECT_TRUE(r == RectMakeRect<R>({0, 0, 7, 7}));

	r = RectMakeRect<R>({5, 5, 2, 2});
	// The margin is applied on both sides: x goes from 5 to 4 and the width from 2 to 4. With (1,
	// 2) next, y goes from 4 to 2 and the height from 4 to 8.
	r.Expand(1);
	EXPECT_TRUE(r == RectMakeRect<R>({4, 4, 4, 4}));
	r.Expand(1, 2);
	EXPECT_TRUE(r == RectMakeRect<R>({3, 2, 6, 8}));

	r.Lerp(RectMakeRect<R>({0, 0, 10, 10}), RectMakeRect<R>({10, 10, 20, 20}), 0.5f);
	EXPECT_TRUE(r == RectMakeRect<R>({5, 5, 15, 15}));
}

TEST(Rect, IntersectionInAllForms)
{
	RectCheckIntersections<oCIntRect>();
	RectCheckIntersections<oCUIntRect>();
	RectCheckIntersections<oCFloatRect>();
}

TEST(Rect, UnionExpandLerpInAllForms)
{
	RectCheckUnionExpandLerp<oCIntRect>();
	RectCheckUnionExpandLerp<oCUIntRect>();
	RectCheckUnionExpandLerp<oCFloatRect>();
}

TEST(Rect, IntegerForms)
{
	oCIntRect oInt(5, 5, 2, 2);
	// The point (1, 9) pulls the left edge to 1 while the right edge stays at 7, giving width 6;
	// the bottom moves from 7 to 9, giving height 4.
	oInt.Extend(oCInt2(1, 9));
	EXPECT_EQ(oInt, oCIntRect(1, 5, 6, 4));
	oCUIntRect oUInt(5, 5, 2, 2);
	oUInt.Extend(oCUInt2(1, 9));
	EXPECT_EQ(oUInt, oCUIntRect(1, 5, 6, 4));
	// Extending by a rectangle has no empty-rectangle rule.
	oCIntRect oBox(2, 2, 1, 1);
	oBox.Extend(oCIntRect(0, 0, 0, 0));
	EXPECT_EQ(oBox, oCIntRect(0, 0, 3, 3));
	// A negative lerp truncates toward zero.
	oInt.Lerp(oCIntRect(0, 0, 0, 0), oCIntRect(-3, 3, -3, 3), 0.5f);
	EXPECT_EQ(oInt, oCIntRect(-1, 1, -1, 1));

	// From a float rectangle: truncation toward zero.
	oCFloatRect const oFloat(1.9f, -1.9f, 2.5f, 3.99f);
	EXPECT_EQ(oCIntRect(oFloat), oCIntRect(1, -1, 2, 3));
	// C++ leaves a direct cast of -1.9 to unsigned undefined, so this pins the value: truncated to
	// -1, then wrapped to 0xFFFFFFFF.
	EXPECT_EQ(oCUIntRect(oFloat), oCUIntRect(1, 0xFFFFFFFFu, 2, 3));

	oCTString<char> s;
	oCIntRect(0, -2, 10, 20).Format(s);
	EXPECT_STREQ(s.Sz(), "[[0,-2]|[10,20]]");
	oCTString<wchar_t> w;
	oCUIntRect(1, 2, 3, 4).Format(w);
	EXPECT_TRUE(w.Equals(L"[[1,2]|[3,4]]"));
	EXPECT_TRUE(oCIntRect::Null.IsEmpty());
	EXPECT_TRUE(oCUIntRect::Null.IsEmpty());
}

TEST(Rect, FloatForm)
{
	EXPECT_EQ(oCFloatRect::Unit, oCFloatRect(0, 0, 1, 1));
	EXPECT_TRUE(oCFloatRect::Null.IsEmpty());
	oCFloatRect r(1, 2, 3, 4);
	EXPECT_EQ(r.GetBottomRight(), oCVec2(4, 6));
	// The position stays and the size follows: 2 - 1 = 1 wide, 2 - 2 = 0 high.
	r.Ui_SetBootomRight(oCVec2(2, 2));
	EXPECT_EQ(r, oCFloatRect(1, 2, 1, 0));
	oCFloatRect oHalf;
	EXPECT_TRUE(oHalf.ComputeIntersection(oCFloatRect::Unit, oCFloatRect(0.5f, 0.25f, 1, 1)));
	EXPECT_EQ(oHalf, oCFloatRect(0.5f, 0.25f, 0.5f, 0.75f));
}
