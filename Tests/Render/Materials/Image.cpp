/*
 * Checks image resizing, flipping, sampling, ownership and the whole-image tests. Two helpers fill
 * the sources: one with pseudo-random channels, so that a wrong blend shows, the other with
 * channels that tell a pixel's position. Expected pixels are mostly rebuilt from the source
 * through Lerp4, the colour type's own blend, and compared exactly. The odd-sized cases also pin
 * which stored elements are folded in and with what weights.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "Render/Materials/oImage.h"
#include "Support/TestFiles.h"

namespace
{
	typedef oCTBuffer2<oCColor4u> View;

	// An image whose pixel i holds distinct, reproducible channels.
	void ImageFill(oCImage& image, uint32_t w, uint32_t h, unsigned seed = 1)
	{
		// The language does not fix the order in which the four rand calls of a pixel run, so
		// expectations must be built from the filled image and not from literal channel values.
		image.SetSize(oCUInt2(w, h));
		std::srand(seed);
		for (uint32_t i = 0; i < w * h; ++i)
			image.GetData()[i] = oCColor4u(uint8_t(std::rand()), uint8_t(std::rand()), uint8_t(std::rand()), uint8_t(std::rand()));
	}

	// As used here, a and b are the upper pair, c and d the lower pair; u blends from left to
	// right and v from top to bottom.
	oCColor4u Lerp4(oCColor4u a, oCColor4u b, oCColor4u c, oCColor4u d, float u, float v)
	{
		oCColor4u out;
		out.Lerp4(a, b, c, d, u, v);
		return out;
	}

	// Position-coded pixels: red = 10·x, green = 10·y.
	void ImageFillPositions(oCImage& image, uint32_t w, uint32_t h)
	{
		// With steps of 60 a byte holds positions up to 4 (240); position 5 would wrap from 300 to
		// 44. The largest image filled this way has 5 rows.
		image.SetSize(oCUInt2(w, h));
		for (uint32_t y = 0; y < h; ++y)
			for (uint32_t x = 0; x < w; ++x)
				image.At(x, y) = oCColor4u(uint8_t(60 * x), uint8_t(60 * y), 7, 255);
	}
} // namespace

TEST(Image, HalvingAnEvenImageBlendsEachTwoByTwoBlock)
{
	oCImage source, half;
	ImageFill(source, 6, 4);
	half.ResizeFrom(source, oCUInt2(3, 2));
	ASSERT_EQ(half.GetSize(), oCUInt2(3, 2));
	for (uint32_t y = 0; y < 2; ++y)
		for (uint32_t x = 0; x < 3; ++x)
			EXPECT_EQ(half.At(x, y),
				Lerp4(source.At(2 * x, 2 * y), source.At(2 * x + 1, 2 * y), source.At(2 * x, 2 * y + 1), source.At(2 * x + 1, 2 * y + 1), 0.5f, 0.5f))
				<< x << "," << y;
}

TEST(Image, HalvingAnOddImageFoldsTheLastColumnAndRowAtTheirStoredIndices)
{
	oCImage source, half;
	ImageFill(source, 7, 5, 3);
	half.ResizeFrom(source, oCUInt2(3, 2));
	ASSERT_EQ(half.GetSize(), oCUInt2(3, 2)) << "integer halves take the halving path";
	oCColor4u const* s = source.GetData();
	unsigned const W = 7;
	// The blocks, then the last column (elements (2y+1)W + W-2 and (2y+2)W + W-2),
	// then the last row (elements (2h-1)W + 2x+1 and + 2x+2, h = 2).
	oCColor4u want[2][3];
	// The blocks cover columns 0 to 5 and rows 0 to 3 of the 7 × 5 source. The folds below then
	// change the last column and row of the result.
	for (uint32_t y = 0; y < 2; ++y)
		for (uint32_t x = 0; x < 3; ++x)
			want[y][x] = Lerp4(source.At(2 * x, 2 * y), source.At(2 * x + 1, 2 * y), source.At(2 * x, 2 * y + 1), source.At(2 * x + 1, 2 * y + 1), 0.5f, 0.5f);
	// With u = 1/3 and v = 1/2 the block keeps 2/3 and each stored element adds 1/6. For y = 0 the
	// elements are 12 and 19.
	for (uint32_t y = 0; y < 2; ++y)
		want[y][2] = Lerp4(want[y][2], s[(2 * y + 1) * W + W - 2], want[y][2], s[(2 * y + 2) * W + W - 2], 1.f / 3.f, 0.5f);
	// This must follow the column fold, because want[1][2] takes both and each blend truncates to
	// bytes. For x = 0 the elements are 22 and 23, again weighing 1/6 each.
	for (uint32_t x = 0; x < 3; ++x)
		want[1][x] = Lerp4(want[1][x], want[1][x], s[3 * W + 2 * x + 1], s[3 * W + 2 * x + 2], 0.5f, 1.f / 3.f);
	for (uint32_t y = 0; y < 2; ++y)
		for (uint32_t x = 0; x < 3; ++x)
			EXPECT_EQ(half.At(x, y), want[y][x]) << x << "," << y;
	// 2/3·d + 1/6·(s1 + s2), within the byte truncation.
	oCColor4u const d = Lerp4(source.At(4, 0), source.At(5, 0), source.At(4, 1), source.At(5, 1), 0.5f, 0.5f);
	// The row fold does not touch want[0][2], so it can be checked by plain arithmetic. d is
	// already truncated, which leaves a single further truncation of less than 1, plus float
	// rounding.
	oCColor4u const s1 = s[1 * W + 5], s2 = s[2 * W + 5];
	EXPECT_NEAR(float(want[0][2].m_uR), 2.f / 3.f * d.m_uR + (s1.m_uR + s2.m_uR) / 6.f, 1.01f);
}

TEST(Image, TheFastHalvingMatchesLerp4OnEveryPixel)
{
	// Guards the inlined blend against the colour type's own: any rounding
	// difference shows on some of 33 × 17 random pixels.
	oCImage source, half;
	ImageFill(source, 66, 34, 9);
	// DownScaleHalf writes into the view it is given, so the destination is sized beforehand. 66 ×
	// 34 is even both ways, which keeps the folding of odd edges out of this comparison.
	half.SetSize(oCUInt2(33, 17));
	oImage::DownScaleHalf(source.GetPixels(), half.GetPixels());
	for (uint32_t y = 0; y < 17; ++y)
		for (uint32_t x = 0; x < 33; ++x)
			ASSERT_EQ(half.At(x, y).GetUInt(),
				Lerp4(source.At(2 * x, 2 * y), source.At(2 * x + 1, 2 * y), source.At(2 * x, 2 * y + 1), source.At(2 * x + 1, 2 * y + 1), 0.5f, 0.5f).GetUInt())
				<< x << "," << y;
}

TEST(Image, EnlargingSamplesWithoutHalfPixelOffsetAndClampsTheLastColumn)
{
	oCImage source, big;
	ImageFillPositions(source, 4, 4);
	big.ResizeFrom(source, oCUInt2(8, 8));
	// Destination x samples source x / 2: (0, 0), (0.5, 0), (1, 0) ...
	for (uint32_t x = 0; x < 7; ++x)
	{
		// For example, x = 5 gives x0 = 2 and f = 0.5, halfway between red 120 and 180.
		uint32_t const x0 = x / 2;
		float const f = (x % 2) ? 0.5f : 0.f;
		EXPECT_EQ(big.At(x, 0), Lerp4(source.At(x0, 0), source.At(x0 + 1, 0), source.At(x0, 1), source.At(x0 + 1, 1), f, 0.f)) << x;
	}
	// x = 3.5 lies past W - 1: fx = 1 between columns 2 and 3.
	EXPECT_EQ(big.At(7, 0), Lerp4(source.At(2, 0), source.At(3, 0), source.At(2, 1), source.At(3, 1), 1.f, 0.f));
	// Column 3 holds red 60 · 3 = 180, so the clamped sample equals the last column.
	EXPECT_EQ(big.At(7, 0).m_uR, 180);
	EXPECT_EQ(big.At(2, 4), source.GetPixelBilinear(1.f, 2.f));
}

TEST(Image, FlipSwapsRowsAroundTheMiddleOne)
{
	oCImage image;
	ImageFillPositions(image, 3, 5);
	oImage::FlipUpsideDown(image.GetPixels());
	// Row 0 must show 240, the green of the former row 4, and row 2 keeps its 120.
	for (uint32_t y = 0; y < 5; ++y)
		EXPECT_EQ(image.At(1, y).m_uG, uint8_t(60 * (4 - y))) << "row " << y << " (row 2 stays)";
	oCImage one;
	ImageFillPositions(one, 2, 1);
	oImage::FlipUpsideDown(one.GetPixels());
	EXPECT_EQ(one.At(1, 0).m_uR, 60) << "a single row is left alone";
}

TEST(Image, OnePixelWideOrHighImagesSampleTheirSingleColumnOrRow)
{
	oCImage column, row;
	ImageFillPositions(column, 1, 3);
	ImageFillPositions(row, 3, 1);
	// The cases refer to column and row instead of copying them, so both images must outlive the
	// table.
	struct
	{
		oCImage const& m_rImage;
		float m_fX, m_fY;
		oCColor4u m_oWant;
		char const* m_szWhy;
	} const cases[] = {
		{column, 0.f, 0.f, column.At(0, 0), "the pixel itself"},
		{column, 5.f, 1.f, column.At(0, 1), "x past the single column clamps to it"},
		{column, -2.f, 0.5f, Lerp4(column.At(0, 0), column.At(0, 0), column.At(0, 1), column.At(0, 1), 0.f, 0.5f), "between rows"},
		{row, 1.5f, 9.f, Lerp4(row.At(1, 0), row.At(2, 0), row.At(1, 0), row.At(2, 0), 0.5f, 0.f), "y past the single row"},
		{row, 2.f, -1.f, row.At(2, 0), "the last column"},
	};
	for (auto const& c : cases)
		EXPECT_EQ(c.m_rImage.GetPixelBilinear(c.m_fX, c.m_fY), c.m_oWant) << c.m_szWhy;

	oCImage empty;
	EXPECT_EQ(empty.GetPixelBilinear(0.f, 0.f), oCColor4u(0, 0, 0, 0)) << "an empty image is transparent black";

	// Halving 1 × 4 gives 0 × 2: no last column to fold; nothing is written.
	oCColor4u guard[2] = {oCColor4u(1, 2, 3, 4), oCColor4u(1, 2, 3, 4)};
	oCImage tall;
	ImageFillPositions(tall, 1, 4);
	// These views have no pixels but point at real memory, so a fold that ran regardless could
	// show in guard.
	oImage::DownScaleHalf(tall.GetPixels(), View(guard, 0, 2));
	oImage::DownScaleHalf(row.GetPixels(), View(guard, 1, 0)); // 3 × 1 into 1 × 0
	EXPECT_EQ(guard[0], oCColor4u(1, 2, 3, 4));
	// 3 × 2 into 1 × 1: the odd column folds; its indices stay inside.
	oCImage small, one;
	ImageFill(small, 3, 2);
	one.ResizeFrom(small, oCUInt2(1, 1));
	// With W = 3 and y = 0 the fold's formula gives elements 1 · 3 + 1 = 4 and 2 · 3 + 1 = 7,
	// while the image has only 6.
	oCColor4u const d = Lerp4(small.At(0, 0), small.At(1, 0), small.At(0, 1), small.At(1, 1), 0.5f, 0.5f);
	EXPECT_EQ(one.At(0, 0), Lerp4(d, small.GetData()[4], d, small.GetData()[5], 1.f / 3.f, 0.5f)) << "element 7 clamps to the last, 5";
	// Resizing a 1-pixel image upwards repeats it.
	oCImage dot, wide;
	ImageFill(dot, 1, 1);
	wide.ResizeFrom(dot, oCUInt2(3, 2));
	for (uint32_t i = 0; i < 6; ++i)
		EXPECT_EQ(wide.GetData()[i], dot.At(0, 0));
}

TEST(Image, OwnershipSizesAndWholeImageTests)
{
	oCImage image;
	EXPECT_TRUE(image.HasAllPixelsOpaque()) << "empty";
	EXPECT_TRUE(image.HasAllPixelsGrey()) << "empty";
	image.SetSize(oCUInt2(2, 1));
	image.At(0, 0) = oCColor4u(9, 9, 9, 255);
	image.At(1, 0) = oCColor4u(1, 2, 3, 0);
	EXPECT_TRUE(image.HasAllPixelsGrey()) << "a transparent pixel's colour does not count";
	EXPECT_FALSE(image.HasAllPixelsOpaque());
	// The smallest non-zero alpha is enough to make the colour (1, 2, 3) count.
	image.At(1, 0).m_uA = 1;
	EXPECT_FALSE(image.HasAllPixelsGrey());

	oCImage copy;
	copy.CopyFrom(image);
	EXPECT_EQ(copy.At(1, 0), image.At(1, 0));
	// Comparing the address, not just the pixels, shows that a resize to the same size keeps the
	// buffer, so pointers into it stay usable.
	oCColor4u* const before = copy.GetData();
	copy.SelfResize(oCUInt2(2, 1));
	EXPECT_EQ(copy.GetData(), before) << "same size: nothing happens";

	// The buffer passes to the caller and copy is left empty. Whoever steals it must see to its
	// release, which here falls to a second image.
	oCTBuffer2<oCColor4u> stolen = copy.StealPixels();
	EXPECT_EQ(copy.GetData(), nullptr);
	EXPECT_EQ(copy.GetSize(), oCUInt2(0, 0));
	oCImage adopted(stolen, oIMemoryManager::GetBasic()); // frees it
	EXPECT_EQ(adopted.At(0, 0), oCColor4u(9, 9, 9, 255));
	adopted.Clear();
	EXPECT_EQ(adopted.GetData(), nullptr);
}

TEST(Image, NothingIsDecodedAndScreenshotsAreOnlyNamed)
{
	oCImage image;
	oSImageFileInfo info;
	EXPECT_FALSE(image.LoadFromMemory("\x89PNG", oSImageFileFormat::Png, &info)) << "nothing read is no success";
	EXPECT_TRUE(info.m_oSRGB.IsUndefined());
	EXPECT_EQ(oTestStr(oCImage::TakeScreenShot(oCTStrLiteral<char>("shot.png"))), "shot.png");
	// An empty name asks for a generated one, which differs from call to call so that two shots in
	// a row do not share a file name.
	std::string const first = oTestStr(oCImage::TakeScreenShot(oCTStr<char>()));
	std::string const second = oTestStr(oCImage::TakeScreenShot(oCTStr<char>()));
	EXPECT_NE(first.find("-ScreenShot_"), std::string::npos) << first;
	EXPECT_EQ(first.substr(first.size() - 4), ".png");
	EXPECT_NE(first, second) << "the counter numbers each one";
}
