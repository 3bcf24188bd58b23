// Height-map input layers: the samplers, normals, smoothing, sub-layers,
// undo snapshots, image import and export, invalidation edges, selectors,
// older stored forms and damaged input.
#include <gtest/gtest.h>

#include <cfloat>
#include <cstring>
#include <string>
#include <vector>

#include "Game/Terrain/oBasicHeightMapGo.h"
#include "Game/Terrain/oHmInputLayer.h"
#include "Game/Terrain/oHmLayerEffector.h"
#include "Game/Terrain/oHmSampling.h"
#include "Render/Materials/oImage.h"
#include "Render/Materials/oTexture.h"
#include "HmTestParts.h"
#include "Support/TestFiles.h"
#include "Support/TestSerialization.h"

namespace
{
	std::string const c_sLayerData = TARN_TEST_DATA "/";

	// The buffer is built from the vector's own pointer and length. Some tests pass a temporary
	// vector, which lives until the end of the full expression, long enough for the setter to read
	// it.
	template <class T>
	oCTBuffer<T const> oBuf(std::vector<T> const& v)
	{
		return oCTBuffer<T const>(v.data(), unsigned(v.size()));
	}

	// A terrain of size (20, 10) holding the given layers, bound as after a read.
	struct oSTerrain
	{
		oCBasicHeightMapGo m_oHm;
		// SetupAll comes last so that it runs on a terrain with its size and layers in place. The
		// list holds the very objects passed in, as the pointer comparison in
		// SelectorNamesAndClassFilter shows, so tests go on using their own pointers.
		explicit oSTerrain(std::vector<oIHmInputLayer*> layers)
		{
			m_oHm.SetSize(oCVec2(20.f, 10.f));
			for (oIHmInputLayer* l : layers)
				m_oHm.GrabInputLayers().AddCopy(l);
			m_oHm.SetupAll();
		}
	};

	// EXPECT rather than ASSERT, because the fatal form only compiles in functions that return
	// void. A refused grid is reported and the layer still comes back.
	oCHmInputLayerHeight* oNewHeightLayer(oCUInt2 count, std::vector<float> const& heights)
	{
		oCHmInputLayerHeight* l = oHmNewOwned<oCHmInputLayerHeight>();
		EXPECT_TRUE(l->SetHeights(count, oBuf(heights)));
		return l;
	}
	// A selector list bound to a terrain, through the effector that owns it.
	class oCTestEffectorList : public oCHmCharacterInteractionLayerEffector
	{
	public:
		explicit oCTestEffectorList(oCBasicHeightMapGo& hm) { Setup(hm); }
		oCHmInputLayerSelectorList& m_oList = m_oSelectors;
	};

	oCHmInputLayerColor* oNewColorLayer(oCUInt2 count, std::vector<oCColor4u> const& colors)
	{
		oCHmInputLayerColor* l = oHmNewOwned<oCHmInputLayerColor>();
		EXPECT_TRUE(l->SetColors(count, oBuf(colors)));
		return l;
	}
} // namespace

// Points 1 apart on a 2 × 2 grid, unless the row says otherwise.
TEST(HmSampling, FloatSamplerTable)
{
	std::vector<float> const h = {0.f, 10.f, 20.f, 30.f}; // (0,0)=0 (1,0)=10 (0,1)=20 (1,1)=30
	struct oSCase
	{
		oCVec2 m_v2Pos;
		float m_fWant;
		char const* m_szWhy;
	};
	// Each axis is clamped on its own, so (7, 9) lands on point (1, 1). The centre is (0 + 10 + 20
	// + 30) / 4 = 15; at (0.25, 1) only the far row counts: 20 + 0.25 x 10 = 22.5.
	oSCase const cases[] = {
		{oCVec2(0.5f, 0.f), 5.f, "halfway between 0 and 10 reads 5"},
		{oCVec2(-3.f, -1.f), 0.f, "a negative coordinate reads the first point"},
		{oCVec2(1.f, 0.f), 10.f, "exactly (N - 1) x s reads the last point"},
		{oCVec2(7.f, 9.f), 30.f, "past the end on both axes reads the last point"},
		{oCVec2(0.5f, 0.5f), 15.f, "the centre blends all four"},
		{oCVec2(0.25f, 1.f), 22.5f, "the far row at a quarter"},
	};
	for (oSCase const& c : cases)
		EXPECT_FLOAT_EQ(oHmGetLocalHeightAtLocalPos(oBuf(h), oCUInt2(2, 2), oCVec2(1.f, 1.f), c.m_v2Pos), c.m_fWant) << c.m_szWhy;
	// Spacing 2 on X: halfway is x = 1.
	EXPECT_FLOAT_EQ(oHmGetLocalHeightAtLocalPos(oBuf(h), oCUInt2(2, 2), oCVec2(2.f, 1.f), oCVec2(1.f, 0.f)), 5.f);
	// No cell to blend: zero, never point -1.
	EXPECT_EQ(oHmGetLocalHeightAtLocalPos(oBuf(h), oCUInt2(1, 4), oCVec2(1.f, 1.f), oCVec2(0.5f, 0.5f)), 0.f);
	// The grid needs 9 points and the buffer has 4. The cell under (0.5, 0.5) would use indices 0,
	// 1, 3 and 4, the last of them past the end.
	EXPECT_EQ(oHmGetLocalHeightAtLocalPos(oBuf(h), oCUInt2(3, 3), oCVec2(1.f, 1.f), oCVec2(0.5f, 0.5f)), 0.f)
		<< "a buffer shorter than its grid";
}

TEST(HmSampling, ColorsBlendPerChannelAndBytesKeepUniformValues)
{
	std::vector<oCColor4u> const c = {oCColor4u(0, 100, 200, 255), oCColor4u(100, 100, 0, 255), oCColor4u(0, 100, 200, 255),
		oCColor4u(100, 100, 0, 255)};
	// Both rows hold the same two colours, so y = 0.3 must change nothing: red (0 + 100) / 2 = 50,
	// blue (200 + 0) / 2 = 100.
	oCColor4u const mid = oHmGetColorAtLocalPos(oBuf(c), oCUInt2(2, 2), oCVec2(1.f, 1.f), oCVec2(0.5f, 0.3f));
	EXPECT_EQ(mid, oCColor4u(50, 100, 100, 255));

	struct oSCase
	{
		unsigned char m_auBytes[4];
		oCVec2 m_v2Pos;
		unsigned char m_uWant;
		char const* m_szWhy;
	};
	// Weights run to 255 on each axis, so the four products sum to 255 x 255 = 65025, not 65536.
	// For a uniform 200, 200 x 65025 / 65536 truncates to 198, while dividing by 65025 gives 200
	// back. Halfway, 0.5 x 255 = 127.5 is cut to 127.
	oSCase const cases[] = {
		{{200, 200, 200, 200}, oCVec2(0.37f, 0.61f), 200, "a uniform 200 reads 200 (a shift by 16 bits gave 198)"},
		{{255, 255, 255, 255}, oCVec2(0.5f, 0.5f), 255, "a full mask reads 255 everywhere"},
		{{255, 255, 255, 255}, oCVec2(0.f, 0.f), 255, "on a point too"},
		{{0, 255, 0, 255}, oCVec2(0.5f, 0.f), 127, "halfway: weight 127 of 255"},
		{{0, 0, 0, 0}, oCVec2(0.9f, 0.9f), 0, "zero stays zero"},
	};
	for (oSCase const& k : cases)
		EXPECT_EQ(oHmGetByteAtLocalPos(k.m_auBytes, 1, oCUInt2(2, 2), oCVec2(1.f, 1.f), k.m_v2Pos), k.m_uWant) << k.m_szWhy;
	// Stride 4 reads one channel of RGBA points: the blue byte.
	unsigned char const* bytes = reinterpret_cast<unsigned char const*>(c.data());
	// The offset of 2 picks blue only as long as oCColor4u keeps its bytes in the order red,
	// green, blue, alpha.
	EXPECT_EQ(oHmGetByteAtLocalPos(bytes + 2, 4, oCUInt2(2, 2), oCVec2(1.f, 1.f), oCVec2(0.f, 0.f)), 200);
	EXPECT_EQ(oHmGetByteAtLocalPos(bytes + 2, 4, oCUInt2(2, 2), oCVec2(1.f, 1.f), oCVec2(1.f, 0.f)), 0);
}

TEST(HmSampling, NormalsAtTheBorderAndInside)
{
	// 3 × 3, spacing (2, 4): h(i, j) = i + 10 j.
	std::vector<float> h(9);
	for (unsigned j = 0; j < 3; ++j)
		for (unsigned i = 0; i < 3; ++i)
			h[j * 3 + i] = float(i) + 10.f * float(j);
	oCVec3 n, b, t;
	for (oCUInt2 border : {oCUInt2(0, 1), oCUInt2(1, 0), oCUInt2(2, 1), oCUInt2(1, 2)})
	{
		// The middle of each edge lacks a neighbour on one side. The fixed upright frame is
		// expected there, although this grid slopes everywhere.
		oHmComputeNormalBinormalTangent(oBuf(h), oCUInt2(3, 3), oCVec2(2.f, 4.f), border.m_uX, border.m_uY, n, b, t);
		EXPECT_EQ(n, oCVec3(0.f, 1.f, 0.f));
		EXPECT_EQ(b, oCVec3(0.f, 0.f, 1.f));
		EXPECT_EQ(t, oCVec3(1.f, 0.f, 0.f));
	}
	// Central differences: along z, h(1, 2) - h(1, 0) = 21 - 1 = 20 over 2 x 4 = 8; along x, h(2,
	// 1) - h(0, 1) = 12 - 10 = 2 over 2 x 2 = 4.
	oHmComputeNormalBinormalTangent(oBuf(h), oCUInt2(3, 3), oCVec2(2.f, 4.f), 1, 1, n, b, t);
	// binormal = normalize(0, 20, 8), tangent = normalize(4, 2, 0), normal = b x t.
	oCVec3 const wb = oCVec3(0.f, 20.f, 8.f).GetNormalized(), wt = oCVec3(4.f, 2.f, 0.f).GetNormalized();
	EXPECT_NEAR(b.m_fY, wb.m_fY, 1e-6f);
	EXPECT_NEAR(b.m_fZ, wb.m_fZ, 1e-6f);
	EXPECT_NEAR(t.m_fX, wt.m_fX, 1e-6f);
	// The product is not normalised again. The two unit vectors are not perpendicular here, so its
	// length is about 0.91, and the sampler's normal has to match that too.
	oCVec3 const wn = wb.Cross(wt);
	EXPECT_NEAR(n.m_fX, wn.m_fX, 1e-6f);
	EXPECT_NEAR(n.m_fY, wn.m_fY, 1e-6f);
	EXPECT_NEAR(n.m_fZ, wn.m_fZ, 1e-6f);
	EXPECT_LT(n.m_fX, 0.f) << "the surface rises along +X: the normal leans back";
}

// Column by column, the smoothed points feed their neighbours.
TEST(HmInputLayer, SmoothInPlaceColumnByColumn)
{
	// 2 columns × 2 rows: a = (0,0)=4, b = (1,0)=8, c = (0,1)=0, d = (1,1)=12.
	oCHmInputLayerHeight layer;
	ASSERT_TRUE(layer.SetHeights(oCUInt2(2, 2), oBuf(std::vector<float>{4.f, 8.f, 0.f, 12.f})));
	// A missing neighbour is replaced by the point itself. Only the last value tells smoothing in
	// place from smoothing into a second buffer: with the old c = 0, point (1, 1) would be (12 + 0
	// + 12 + 8) / 4 = 8, not 9.
	layer.Smooth();
	// (0,0): (b + a + c + a) / 4 = (8 + 4 + 0 + 4) / 4 = 4
	// (0,1): (d + c + c + a') / 4 = (12 + 0 + 0 + 4) / 4 = 4
	// (1,0): (b + a' + d + b) / 4 = (8 + 4 + 12 + 8) / 4 = 8
	// (1,1): (d + c' + d + b') / 4 = (12 + 4 + 12 + 8) / 4 = 9
	std::vector<float> const want = {4.f, 8.f, 4.f, 9.f};
	for (unsigned i = 0; i < 4; ++i)
		EXPECT_FLOAT_EQ(layer.GetHeights()[i], want[i]) << i;
	// The flag is read before the getter is called, so the check does not depend on what the
	// getter does to it. The heights set at the start ranged from 0 to 12; the smoothed ones give
	// (4, 9).
	EXPECT_TRUE(layer.IsMinMaxStale());
	EXPECT_EQ(layer.GetMinMaxHeights(), oCVec2(4.f, 9.f));
}

TEST(HmInputLayer, SubLayersAndUndoSnapshots)
{
	oCHmInputLayerColor color;
	EXPECT_EQ(color.GetSubLayerCount(), 5u);
	color.m_bFourSubLayers = true;
	EXPECT_EQ(color.GetSubLayerCount(), 4u);
	EXPECT_EQ(oTestStr(color.GetSubLayerDisplayName(3)), "Alpha");

	oCHmInputLayerHeight height;
	height.SetDisplayName(oCTStr<char>("Ground"));
	EXPECT_EQ(height.GetSubLayerCount(), 1u);
	EXPECT_EQ(oTestStr(height.GetSubLayerDisplayName(7)), "Ground");

	ASSERT_TRUE(height.SetHeights(oCUInt2(2, 2), oBuf(std::vector<float>{1.f, 2.f, 3.f, 4.f})));
	oCTVector<unsigned char> const snapshot = height.SaveForUndo();
	ASSERT_EQ(snapshot.GetLength(), 16u);
	height.GrabHeights()[0] = 99.f;
	// Cleared so that the invalidation checks below show what RestoreFromUndo does, not what
	// earlier writes left behind.
	height.ClearInvalidation();
	// A snapshot of another size is ignored: nothing copied, nothing invalidated.
	height.RestoreFromUndo(oCTBuffer<unsigned char const>(snapshot.GetData(), 12));
	EXPECT_EQ(height.GetHeights()[0], 99.f);
	EXPECT_FALSE(height.IsBufferRectInvalidated(oCIntRect(0, 0, 2, 2)));
	height.RestoreFromUndo(snapshot);
	EXPECT_EQ(height.GetHeights()[0], 1.f);
	EXPECT_TRUE(height.IsBufferRectInvalidated(oCIntRect(0, 0, 2, 2)));

	oCHmInputLayerByteColorChannel bytes;
	EXPECT_TRUE(bytes.SaveForUndo().IsEmpty()) << "an empty buffer gives an empty snapshot";
}

// Import replaces the layer, rebuilds the terrain's colour texture and
// invalidates everything; export writes what was imported.
TEST(HmInputLayer, ImageImportAndExport)
{
	oCHmInputLayerHeight* height = oNewHeightLayer(oCUInt2(2, 2), {0.f, 0.f, 0.f, 0.f});
	oCHmInputLayerColor* color = oNewColorLayer(oCUInt2(2, 2), std::vector<oCColor4u>(4));
	oCHmInputLayerByteColorChannel* mask = oHmNewOwned<oCHmInputLayerByteColorChannel>();
	oSTerrain t({height, color, mask});
	// This pass runs while the colour layer is still 2 x 2. No other follows, so the 3 x 2 texture
	// checked below has to come from ReadFromImage itself.
	t.m_oHm.GenMeshes(oCHmGenerationOptions());

	oCImage image;
	image.SetSize(oCUInt2(3, 2));
	for (unsigned i = 0; i < 6; ++i)
		image.GetData()[i] = oCColor4u(uint8_t(10 * i), uint8_t(i), 0, uint8_t(200 + i));
	ASSERT_TRUE(color->ReadFromImage(image));
	EXPECT_EQ(color->GetPointCount(), oCUInt2(3, 2));
	// Point (2, 1) exists only in the new grid: the invalidated area has to follow the imported
	// size, not the old one.
	EXPECT_TRUE(color->IsBufferRectInvalidated(oCIntRect(2, 1, 1, 1)));
	oCTexture* texture = t.m_oHm.GetColorTexture().Get();
	ASSERT_NE(texture, nullptr);
	EXPECT_EQ(texture->GetSize(), oCUInt2(3, 2)) << "the texture grew with the layer";
	EXPECT_EQ(static_cast<oCColor4u const*>(texture->GetRawPixels())[5], oCColor4u(50, 5, 0, 205));
	oCImage out;
	color->WriteToImage(out);
	ASSERT_EQ(out.GetSize(), oCUInt2(3, 2));
	EXPECT_EQ(out.GetData()[4], oCColor4u(40, 4, 0, 204));

	// The mask keeps one byte per point: point 3 has red 10 x 3 = 30. Export repeats that byte in
	// red, green and blue with alpha 255, so the image's other channels are not recovered.
	ASSERT_TRUE(mask->ReadFromImage(image));
	EXPECT_EQ(mask->GetBytes()[3], 30) << "the red channel";
	mask->WriteToImage(out);
	EXPECT_EQ(out.GetData()[3], oCColor4u(30, 30, 30, 255));

	// A refused import leaves the layer as it was, still 3 x 2, whereas a refused load in
	// DamagedLayersAreRefused leaves a layer without points.
	oCImage tiny;
	tiny.SetSize(oCUInt2(1, 5));
	EXPECT_FALSE(mask->ReadFromImage(tiny)) << "one column cannot be sampled";
	EXPECT_EQ(mask->GetPointCount(), oCUInt2(3, 2));
}

// Point spacing (2, 1) on a 10 × 10 grid (size 20 × 10).
TEST(HmInputLayer, InvalidationEdges)
{
	oCHmInputLayerHeight* height = oNewHeightLayer(oCUInt2(10, 10), std::vector<float>(100));
	oSTerrain t({height});
	t.m_oHm.GenMeshes(oCHmGenerationOptions());
	EXPECT_FALSE(height->IsBufferRectInvalidated(oCIntRect(0, 0, 10, 10))) << "empty after a generation";
	EXPECT_FALSE(height->IsRectInvalidated(oCFloatRect(0.f, 0.f, 20.f, 10.f)));

	oCHmInputLayerHeight& layer = *height;
	// Invalidated points x 4 to 5, y 2 to 4 (x 4, y 2, width 2, height 3).
	struct oSCase
	{
		oCIntRect m_oRect;
		bool m_bWant;
		char const* m_szWhy;
	};
	// Rectangles are x, y, width, height with the end excluded, so touching is not overlapping. In
	// the last row 2147483640 + 100 exceeds the largest 32-bit int, 2147483647, so an end computed
	// in that type would overflow.
	oSCase const buffer[] = {
		{oCIntRect(0, 0, 4, 10), false, "ends where the rectangle starts: strict"},
		{oCIntRect(0, 0, 5, 10), true, "one point in"},
		{oCIntRect(6, 0, 3, 10), false, "starts where it ends"},
		{oCIntRect(5, 4, 1, 1), true, "its last point"},
		{oCIntRect(5, 5, 1, 1), false, "below its last row"},
		{oCIntRect(2147483640, 0, 100, 10), false, "no overflow past the int range"},
	};
	layer.InvalidateAll();
	EXPECT_TRUE(layer.IsBufferRectInvalidated(oCIntRect(9, 9, 1, 1)));
	layer.ClearInvalidation();
	layer.InvalidateRect(oCIntRect(4, 2, 1, 3));
	// Joining gives the bounding box: only (4, 2) to (4, 4) and (5, 3) were painted, yet (5, 2)
	// and (5, 4) become invalid as well. The row for (5, 4) above relies on this.
	layer.InvalidateRect(oCIntRect(5, 3, 1, 1));
	EXPECT_EQ(layer.GetInvalidRect(), oCIntRect(4, 2, 2, 3)) << "painted rectangles join";
	for (oSCase const& c : buffer)
		EXPECT_EQ(layer.IsBufferRectInvalidated(c.m_oRect), c.m_bWant) << c.m_szWhy;

	// Local units: x / 2 and y / 1 truncated; the far edges count.
	struct oSFloatCase
	{
		oCFloatRect m_oRect;
		bool m_bWant;
		char const* m_szWhy;
	};
	// This test reaches wider than the one on points: one is added to the truncated end, and a
	// start equal to the far edge counts. For (12, 5), 12 / 2 = 6 meets 4 + 2 and 5 meets 2 + 3,
	// so it hits, while the point rectangle starting at x = 6 above does not.
	oSFloatCase const local[] = {
		{oCFloatRect(0.f, 0.f, 6.f, 2.f), false, "x reaches 3 + 1 = 4, not past the start at 4"},
		{oCFloatRect(0.f, 0.f, 7.f, 2.f), false, "7 / 2 truncates to 3"},
		{oCFloatRect(0.f, 0.f, 8.f, 2.f), true, "8 / 2 = 4: reaches 4 + 1"},
		{oCFloatRect(0.f, 0.f, 8.f, 1.f), false, "y reaches 1 + 1 = 2, not past the start at 2"},
		{oCFloatRect(12.f, 5.f, 2.f, 2.f), true, "starts at point 6 = 4 + 2: the far edge is inclusive"},
		{oCFloatRect(14.f, 5.f, 2.f, 2.f), false, "starts at point 7"},
		{oCFloatRect(0.f, 6.f, 20.f, 2.f), false, "starts at row 6, past 2 + 3"},
	};
	for (oSFloatCase const& c : local)
		EXPECT_EQ(layer.IsRectInvalidated(c.m_oRect), c.m_bWant) << c.m_szWhy;
}

TEST(HmInputLayer, SelectorNamesAndClassFilter)
{
	oCHmInputLayerHeight* height = oNewHeightLayer(oCUInt2(2, 2), std::vector<float>(4));
	height->SetDisplayName(oCTStr<char>("Heights"));
	oCHmInputLayerColor* color = oNewColorLayer(oCUInt2(2, 2), std::vector<oCColor4u>(4));
	oSTerrain t({height, color});
	struct oSCase
	{
		uint32_t m_uLayer, m_uSub;
		bool m_bColorClass;
		char const* m_szWant;
		bool m_bFound;
	};
	// Heights are layer 0 and colours layer 1, so index 2 is the first invalid one. Sub-layer 4
	// has an empty name, but its layer is still found; the height layer gives its display name
	// even for sub-layer 3.
	oSCase const cases[] = {
		{oCHmInputLayerSelector::c_uNone, 0, true, "-", false},
		{1, 2, true, "Blue", true},
		{1, 4, true, "", true},
		{0, 0, true, "*** Index 0 is not of type 'RGBA layer' ***", false},
		{0, 3, false, "Heights", true},
		{2, 0, true, "*** Index 2 invalid ***", false},
		{1, 0, false, "*** Index 1 is not of type 'Height layer' ***", false},
	};
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(c.m_szWant);
		// Each row gets a fresh list; in a shared one, an index registered by an earlier row could
		// satisfy the dependency check below. Declared before the selector, the list is also
		// destroyed after it.
		oCTestEffectorList list(t.m_oHm);
		oCHmInputLayerSelector sel(c.m_uLayer, c.m_uSub);
		if (c.m_bColorClass)
			sel.Setup(list.m_oList, *oCTRegisterClass<oCHmInputLayerColor>::MetaClass());
		else
			sel.Setup(list.m_oList, *oCTRegisterClass<oCHmInputLayerHeight>::MetaClass());
		EXPECT_EQ(oTestStr(sel.UiGetName()), c.m_szWant);
		EXPECT_EQ(sel.GetLayer() != nullptr, c.m_bFound);
		// The dependency is expected in each row, including those where the index is invalid, the
		// class is wrong or no layer is chosen.
		EXPECT_EQ(list.m_oList.GetDependOnInputIndex(c.m_uLayer), true);
	}
	// A byte layer is a kind of byte layer: the abstract class accepts the RGBA layer.
	oCTestEffectorList list(t.m_oHm);
	oCHmInputLayerSelector sel(1, 0);
	sel.Setup(list.m_oList, *oCTRegisterClass<oIHmColorByteInputLayer>::MetaClass());
	EXPECT_EQ(sel.GetLayer(), color);
}

// Hand-written older files: minor 0 of the height layer, and layers stored
// before the byte-layer class stood between them and oIHmInputLayer.
TEST(HmInputLayer, OlderStoredForms)
{
	oCHmInputLayerHeight height;
	ASSERT_TRUE(oTestLoadObject(height, oTestReadFile(c_sLayerData + "HmHeightLayer.m0.ot"), false));
	EXPECT_EQ(height.GetPointCount(), oCUInt2(2, 2));
	EXPECT_EQ(height.GetHeights()[1], 10.f);
	// The stored pair is returned as it is, without a look at the heights: it stays (0, 0)
	// although point 1 is 10.
	EXPECT_EQ(height.GetStoredMinMaxHeights(), oCVec2(0.f, 0.f)) << "minor 0 stores no pair";
	EXPECT_FALSE(height.IsMinMaxStale()) << "reading clears the stale flag all the same";

	oCHmInputLayerColor color;
	ASSERT_TRUE(oTestLoadObject(color, oTestReadFile(c_sLayerData + "HmColorLayer.OldParent.ot"), false));
	EXPECT_EQ(oTestStr(color.GetDisplayName()), "Ground");
	ASSERT_EQ(color.GetColors().GetLength(), 4u);
	EXPECT_EQ(color.GetColors()[3], oCColor4u(0, 0, 0, 40));
	EXPECT_TRUE(color.m_bFourSubLayers) << "minor 1 stores the flag";
	EXPECT_EQ(oTestStr(color.GetSubLayerDisplayName(0)), "Red") << "minor 1 stores no names";

	oCHmInputLayerByteColorChannel mask;
	ASSERT_TRUE(oTestLoadObject(mask, oTestReadFile(c_sLayerData + "HmByteLayer.OldParent.ot"), false));
	ASSERT_EQ(mask.GetBytes().GetLength(), 4u);
	EXPECT_EQ(mask.GetBytes()[3], 255);
	EXPECT_EQ(oHmGetByteAtLocalPos(mask.GetSampleHelper(0), oCVec2(-1.f, -1.f)), 0);
}

TEST(HmInputLayer, EveryLayerRoundTripsInBothFormats)
{
	oCHmInputLayerHeight height;
	height.SetDisplayName(oCTStr<char>("Heights"));
	ASSERT_TRUE(height.SetHeights(oCUInt2(3, 2), oBuf(std::vector<float>{0.f, 1.5f, -2.f, 3.f, 4.f, 5.f})));
	// GetStoredMinMaxHeights is checked after the load, so the range has to be up to date before
	// the save: the lowest height is -2, the highest 5.
	height._RecomputeMinMaxHeights();
	oCHmInputLayerColor color;
	ASSERT_TRUE(color.SetColors(oCUInt2(2, 2), oBuf(std::vector<oCColor4u>{oCColor4u(1, 2, 3, 4), oCColor4u(5, 6, 7, 8),
												   oCColor4u(9, 10, 11, 12), oCColor4u(13, 14, 15, 16)})));
	color.m_bFourSubLayers = true;
	// With four sub-layers the count ends at index 3, but the fifth name must still be saved and
	// come back.
	color.m_asNames[4] = "Rock";
	oCHmInputLayerByteColorChannel mask;
	ASSERT_TRUE(mask.SetBytes(oCUInt2(2, 3), oBuf(std::vector<unsigned char>{0, 50, 100, 150, 200, 250})));
	// A grid of (0, 0) has to load, although the height layer refuses a grid with just one empty
	// side, such as (0, 4).
	oCHmInputLayerColor emptyColor; // never painted: (0, 0) points
	for (bool binary : {false, true})
	{
		SCOPED_TRACE(binary ? "binary" : "text");
		std::string const h = oTestSaveObject(height, binary);
		oCHmInputLayerHeight h2;
		ASSERT_TRUE(oTestLoadObject(h2, h, binary));
		// Comparing the second save with the first covers whatever is stored without listing it. A
		// value that is never written would not show up, so chosen members are checked as well.
		EXPECT_EQ(oTestSaveObject(h2, binary), h);
		EXPECT_EQ(h2.GetStoredMinMaxHeights(), oCVec2(-2.f, 5.f));
		std::string const c = oTestSaveObject(color, binary);
		oCHmInputLayerColor c2;
		ASSERT_TRUE(oTestLoadObject(c2, c, binary));
		EXPECT_EQ(oTestSaveObject(c2, binary), c);
		EXPECT_EQ(oTestStr(c2.GetSubLayerDisplayName(4)), "Rock");
		std::string const m = oTestSaveObject(mask, binary);
		oCHmInputLayerByteColorChannel m2;
		ASSERT_TRUE(oTestLoadObject(m2, m, binary));
		EXPECT_EQ(oTestSaveObject(m2, binary), m);
		oCHmInputLayerColor e2;
		EXPECT_TRUE(oTestLoadObject(e2, oTestSaveObject(emptyColor, binary), binary));
	}
}

// A grid that the samplers cannot address, or a block that is not the
// grid's size, is refused, and the layer is left empty.
TEST(HmInputLayer, DamagedLayersAreRefused)
{
	std::string const good = oTestReadFile(c_sLayerData + "HmHeightLayer.m0.ot");
	ASSERT_FALSE(good.empty());
	struct oSCase
	{
		char const* m_szFrom;
		char const* m_szTo;
		char const* m_szWhy;
	};
	// The file holds 2 x 2 floats, 16 bytes. The 1 x 4 grid also has 4 points, so its size matches
	// the block and only the rule on sides can refuse it. 4000000000 still fits in 32 unsigned
	// bits, but the product of the two sides does not.
	oSCase const cases[] = {
		{"u|(null)=2\nu|(null)=2", "u|(null)=1\nu|(null)=4", "one column: no cell to sample"},
		{"u|(null)=2\nu|(null)=2", "u|(null)=0\nu|(null)=4", "one side empty"},
		{"u|(null)=2\nu|(null)=2", "u|(null)=3\nu|(null)=2", "a grid of 6 points, a block of 4"},
		{"u|(null)=2\nu|(null)=2", "u|(null)=9000\nu|(null)=2", "past the side limit"},
		{"u|(null)=2\nu|(null)=2", "u|(null)=4000000000\nu|(null)=4000000000", "a count far past the data"},
		{"LEN 16", "LEN 12", "a block shorter than the grid"},
	};
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(c.m_szWhy);
		std::string broken = good;
		size_t const at = broken.find(c.m_szFrom);
		// If the stored text changes and the pattern is no longer found, the test stops here;
		// replace would throw on npos.
		ASSERT_NE(at, std::string::npos);
		broken.replace(at, strlen(c.m_szFrom), c.m_szTo);
		oCHmInputLayerHeight layer;
		EXPECT_FALSE(oTestLoadObject(layer, broken, false));
		EXPECT_EQ(layer.GetPointCount(), oCUInt2(0, 0));
		EXPECT_TRUE(layer.GetHeights().IsEmpty());
	}
	oCHmInputLayerColor full;
	ASSERT_TRUE(full.SetColors(oCUInt2(2, 2), oBuf(std::vector<oCColor4u>(4))));
	std::string const saved = oTestSaveObject(full, true);
	// One cut falls in the middle, the other takes only the last 5 bytes; a file that is almost
	// whole must fail too.
	for (size_t cut : {saved.size() / 2, saved.size() - 5})
	{
		oCHmInputLayerColor back;
		EXPECT_FALSE(oTestLoadObject(back, saved.substr(0, cut), true)) << cut;
	}
}
