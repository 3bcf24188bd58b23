/*
 * Tests the batching 2D drawing module against a recording back end, which stores each flushed
 * batch as a draw with its texture, blend flag and quads, and each line as its two end points. The
 * fixture owns the module and the textures it draws. A test issues draw calls, usually flushes the
 * open batch, then reads the recorded draws; without a flush the last quads are still waiting in
 * the batch. The recorder keeps its lists until a test clears them, so tests that check several
 * cases clear them in between. The split tile arithmetic is tested without a module.
 */
#include "Recording2dRenderModule.h"
#include "RecordingRenderModule.h"
#include "Render/2d/oFont.h"
#include "Math/Vectors/oMatrix.h"
#include "Math/Geometry/oRect.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace
{
	// Sets just the horizontal edges, with a width of 1. The left edge doubles as a label, so a
	// test can tell from a recorded quad which one it was: Quad(1000) is the quad whose left is
	// 1000.
	oC2dUvRect Quad(float left)
	{
		oC2dUvRect q;
		q.m_fLeft = left;
		q.m_fRight = left + 1.f;
		return q;
	}

	class Test2dRenderModule : public ::testing::Test
	{
	protected:
		void SetUp() override { m_p2d = std::make_unique<oCRecording2dRenderModule>(); }
		// The module goes first because an unflushed batch still refers to its texture. The
		// fixture's own references follow, and only then are the libraries cleared, fonts before
		// the textures they use as pages.
		void TearDown() override
		{
			m_p2d.reset();
			m_apTextures.clear();
			g_oFontLibrary.Clear();
			g_oTextureLibrary.Clear();
		}
		// The fixture keeps a second reference in m_apTextures, so a texture outlives the local
		// pointer of a test until TearDown. With installed false the texture exists but is not on
		// the GPU, which is the state the dropping cases need.
		oCTResourcePtr<oCTexture> MakeTexture(unsigned w, unsigned h, bool installed = true)
		{
			oCTResourcePtr<oCTexture> t = oCTexture::RequestEmpty(oCUInt2(w, h), oCRscRequest(0));
			EXPECT_NE(t.Get(), nullptr);
			if (installed)
			{
				EXPECT_TRUE(t->InstallResource());
			}
			m_apTextures.push_back(t);
			return t;
		}
		// Compares UV corners 0 and 2, which are top-left and bottom-right. Corners 1 and 3 are
		// not looked at, so a test that cares about them must check them itself.
		static void ExpectQuad(oC2dUvRect const& q, float l, float t, float r, float b, float u0, float v0, float u1, float v1)
		{
			EXPECT_FLOAT_EQ(q.m_fLeft, l);
			EXPECT_FLOAT_EQ(q.m_fTop, t);
			EXPECT_FLOAT_EQ(q.m_fRight, r);
			EXPECT_FLOAT_EQ(q.m_fBottom, b);
			EXPECT_FLOAT_EQ(q.m_av2Uvs[0].m_fX, u0);
			EXPECT_FLOAT_EQ(q.m_av2Uvs[0].m_fY, v0);
			EXPECT_FLOAT_EQ(q.m_av2Uvs[2].m_fX, u1);
			EXPECT_FLOAT_EQ(q.m_av2Uvs[2].m_fY, v1);
		}

		// A fixture member, so it exists before SetUp creates the 2D module and is destroyed after
		// TearDown has released it.
		oCRecordingRenderModule m_oRender; // installs the textures
		std::unique_ptr<oCRecording2dRenderModule> m_p2d;
		std::vector<oCTResourcePtr<oCTexture>> m_apTextures;
	};
}

TEST_F(Test2dRenderModule, IsTheRegisteredTwoDModule)
{
	// Constructing the module is enough to register it as the singleton, and destroying it below
	// takes the registration back.
	EXPECT_EQ(oI2dRenderModule::GetSingleton(), m_p2d.get());
	EXPECT_EQ(m_p2d->GetClassId(), 27251343u);
	EXPECT_EQ(std::string(m_p2d->GetName().GetPtr(), m_p2d->GetName().GetLength()), "2dRenderModule");
	EXPECT_EQ(m_p2d->GetBatchCount(), 0u);
	EXPECT_TRUE(m_p2d->GetBatchBlending()) << "blending is on until a draw says otherwise";
	m_p2d.reset();
	EXPECT_EQ(oI2dRenderModule::GetSingleton(), nullptr);
}

TEST_F(Test2dRenderModule, BatchesByTextureAndBlendingInCallOrder)
{
	oCTResourcePtr<oCTexture> const a = MakeTexture(4, 4);
	oCTResourcePtr<oCTexture> const b = MakeTexture(4, 4);
	oCTResourcePtr<oCTexture> const off = MakeTexture(4, 4, false);
	std::vector<oC2dUvRect> many;
	// Each quad's left edge equals its index, so the first left of a draw shows where in the array
	// that draw began. 1100 is chosen to exceed the batch limit of 1024.
	for (unsigned i = 0; i < 1100; ++i)
		many.push_back(Quad(float(i)));

	struct oSDrawn
	{
		oCTexture* m_pTexture;
		size_t m_uCount;
		// Together with the count this identifies the slice drawn: count 100 with first left 1000
		// means quads 1000 to 1099.
		float m_fFirstLeft;
	};
	struct oSCase
	{
		char const* m_szWhy;
		std::function<void(oI2dRenderModule&)> m_fnDraw;
		std::vector<oSDrawn> m_aExpected;
	};
	oSCase const cases[] = {
		{"1024 quads of one texture are one back-end draw",
			[&](oI2dRenderModule& m) { m.Draw2DTexures(a, many.data(), 1024, true); }, {{a.Get(), 1024, 0.f}}},
		{"1025 in one call: the batched quad is drawn first, then the 1025 directly (order kept)",
			[&](oI2dRenderModule& m) {
				// The left of -1 occurs nowhere in the array, so this quad cannot be mistaken for
				// one of the 1025 that follow.
				oC2dUvRect const first = Quad(-1.f);
				m.Draw2DTexure(a, first, true);
				m.Draw2DTexures(a, many.data(), 1025, true);
			},
			{{a.Get(), 1, -1.f}, {a.Get(), 1025, 0.f}}},
		{"two single quads of different textures are two draws",
			[&](oI2dRenderModule& m) {
				m.Draw2DTexure(a, many[0], true);
				m.Draw2DTexure(b, many[1], true);
			},
			{{a.Get(), 1, 0.f}, {b.Get(), 1, 1.f}}},
		{"the same texture with another blending flag starts a new batch",
			[&](oI2dRenderModule& m) {
				m.Draw2DTexure(a, many[0], true);
				m.Draw2DTexure(a, many[1], false);
			},
			{{a.Get(), 1, 0.f}, {a.Get(), 1, 1.f}}},
		{"a batch that would pass 1024 is drawn before the new quads join",
			[&](oI2dRenderModule& m) {
				// 1000 + 100 is 1100, over the limit of 1024, so the first 1000 are drawn alone.
				// The batch is not topped up with 24 of the new quads: the second draw holds all
				// 100 and starts at left 1000.
				m.Draw2DTexures(a, many.data(), 1000, true);
				m.Draw2DTexures(a, many.data() + 1000, 100, true);
			},
			{{a.Get(), 1000, 0.f}, {a.Get(), 100, 1000.f}}},
		{"a texture not on the GPU is dropped, the next batch is not",
			[&](oI2dRenderModule& m) {
				m.Draw2DTexure(off, many[0], true);
				m.Draw2DTexure(a, many[1], true);
			},
			{{a.Get(), 1, 1.f}}},
		{"a call with no quads still makes its texture current",
			[&](oI2dRenderModule& m) {
				m.Draw2DTexure(a, many[0], true);
				// The null pointer goes with a count of 0, so there is nothing to read. The call
				// adds no empty draw of its own: the expected list holds a's quad and b's quad
				// alone.
				m.Draw2DTexures(b, nullptr, 0, true);
				m.Draw2DTexure(b, many[1], true);
			},
			{{a.Get(), 1, 0.f}, {b.Get(), 1, 1.f}}},
		{"more than 1024 quads of an uninstalled texture are dropped too",
			[&](oI2dRenderModule& m) { m.Draw2DTexures(off, many.data(), 1100, true); }, {}},
	};
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(c.m_szWhy);
		// One module serves every case. The list of draws is emptied here, and the flush after
		// each case leaves no batch for the next one to inherit.
		m_p2d->m_aDraws.clear();
		c.m_fnDraw(*m_p2d);
		m_p2d->Flush2DTextureBuffer();
		EXPECT_EQ(m_p2d->GetBatchCount(), 0u);
		EXPECT_EQ(m_p2d->GetBatchTexture(), nullptr) << "a flush releases the texture";
		// Fatal, because the loop below indexes the recorded draws by the expected count. The quad
		// count check inside the loop guards the access to quad 0 in the same way.
		ASSERT_EQ(m_p2d->m_aDraws.size(), c.m_aExpected.size());
		for (size_t i = 0; i < c.m_aExpected.size(); ++i)
		{
			EXPECT_EQ(m_p2d->m_aDraws[i].m_pTexture, c.m_aExpected[i].m_pTexture);
			ASSERT_EQ(m_p2d->m_aDraws[i].m_aQuads.size(), c.m_aExpected[i].m_uCount);
			EXPECT_EQ(m_p2d->m_aDraws[i].m_aQuads[0].m_fLeft, c.m_aExpected[i].m_fFirstLeft);
		}
	}
}

// Batched quads must reach the back end before the view, the clipping or the matrix changes, or
// they would be drawn under the new state. No case calls the flush itself, so a recorded draw
// proves that the action caused it.
TEST_F(Test2dRenderModule, TheRenderModuleAndStateChangesDrawTheBatch)
{
	oCTResourcePtr<oCTexture> const a = MakeTexture(4, 4);
	struct oSCase
	{
		char const* m_szWhy;
		std::function<void()> m_fnAct;
	};
	oSCase const cases[] = {
		{"the UI of a view ends", [&] { m_oRender.EndRenderingUiOnView(); }},
		{"clipping starts", [&] { m_p2d->Enable2dClipping(nullptr, oCInt2(0, 0), oCInt2(8, 8)); }},
		{"clipping ends", [&] { m_p2d->Disable2dClipping(); }},
		{"the 2D matrix changes", [&] { m_p2d->SetMatrix(oCMatrix2()); }},
	};
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(c.m_szWhy);
		m_p2d->m_aDraws.clear();
		m_p2d->Draw2DTexure(a, Quad(0.f), true);
		c.m_fnAct();
		EXPECT_EQ(m_p2d->m_aDraws.size(), 1u);
		EXPECT_EQ(m_p2d->GetBatchCount(), 0u);
	}
}

TEST_F(Test2dRenderModule, TexelCornersBecomeUvs)
{
	oCTResourcePtr<oCTexture> const t = MakeTexture(64, 32);
	// The texel corners run clockwise from top-left. Across, 16 / 64 is 0.25 and 48 / 64 is 0.75;
	// down, 8 / 32 is 0.25 and 24 / 32 is 0.75. The texture is not square, so dividing by the
	// wrong side would show: 16 / 32 is 0.5.
	m_p2d->Draw2DTexure(t, oCVec2(16, 8), oCVec2(48, 8), oCVec2(48, 24), oCVec2(16, 24), oCVec2(1, 2), oCVec2(3, 4), oCColor(1, 0, 0, 1), true);
	m_p2d->Flush2DTextureBuffer();
	ASSERT_EQ(m_p2d->m_aDraws.size(), 1u);
	oC2dUvRect const& q = m_p2d->m_aDraws[0].m_aQuads[0];
	ExpectQuad(q, 1, 2, 3, 4, 0.25f, 0.25f, 0.75f, 0.75f);
	// Corners 1 and 3 are the two that ExpectQuad leaves out.
	EXPECT_FLOAT_EQ(q.m_av2Uvs[1].m_fX, 0.75f);
	EXPECT_FLOAT_EQ(q.m_av2Uvs[3].m_fY, 0.75f);
	EXPECT_EQ(q.m_oColor.m_fG, 0.f);

	oC2dQuadUv uv;
	// The last two values are a width and a height, not a far corner: 16 + 32 is 48 and 8 + 16 is
	// 24, the same rectangle as above.
	uv.SetAsPixelRect(oCIntRect(16, 8, 32, 16), *t);
	float const expected[4][2] = {{0.25f, 0.25f}, {0.75f, 0.25f}, {0.75f, 0.75f}, {0.25f, 0.75f}};
	for (unsigned i = 0; i < 4; ++i)
	{
		EXPECT_FLOAT_EQ(uv.m_av2Uvs[i].m_fX, expected[i][0]) << "corner " << i << " top-left, top-right, bottom-right, bottom-left";
		EXPECT_FLOAT_EQ(uv.m_av2Uvs[i].m_fY, expected[i][1]) << "corner " << i;
	}
	oC2dQuadUv corners;
	corners.SetAsPixelRect(oCInt2(16, 8), oCInt2(48, 24), *t);
	EXPECT_FLOAT_EQ(corners.m_av2Uvs[2].m_fX, 0.75f) << "two corners give the same rectangle";

	oCVec2 out[4];
	// Here too the rectangle is position and size, giving x from 1 to 4 and y from 2 to 6. The
	// corner order differs from SetAsPixelRect, which starts at top-left and runs clockwise, so
	// the two results cannot be swapped for each other.
	oComputeUvs(oCFloatRect(1.f, 2.f, 3.f, 4.f), out);
	float const order[4][2] = {{1, 6}, {4, 6}, {4, 2}, {1, 2}};
	for (unsigned i = 0; i < 4; ++i)
	{
		EXPECT_EQ(out[i].m_fX, order[i][0]) << "bottom-left first, then anticlockwise: corner " << i;
		EXPECT_EQ(out[i].m_fY, order[i][1]) << "corner " << i;
	}
}

// The computed count is (inner - border) / border / (middle / middle start). For 144, 16, 32, 16
// that is 128 / 16 / 2, or 4. The result is at least 1 and at most the cap, and inputs that would
// divide by zero or turn negative give 1.
TEST(Test2dSplitTiles, CountsAreComputedGuardedAndCapped)
{
	struct oSCase
	{
		char const* m_szWhy;
		// Zero asks for a computed count; another value is taken as given, up to the cap.
		unsigned m_uGiven;
		int m_iInner, m_iBorder, m_iMiddle, m_iMiddleStart;
		unsigned m_uTiles;
	};
	unsigned const cap = oI2dRenderModule::c_uMaxSplitTiles;
	oSCase const cases[] = {
		{"128 / 16 / (32 / 16): four middles of natural proportion", 0, 144, 16, 32, 16, 4},
		{"a given count is used as it stands", 1, 144, 16, 32, 16, 1},
		{"a computed 0 becomes 1", 0, 17, 16, 32, 16, 1},
		{"2.5 rounds down", 0, 96, 16, 32, 16, 2},
		{"2.625 rounds up", 0, 100, 16, 32, 16, 3},
		{"border 0 (UI data) is one tile, not a division by zero", 0, 144, 0, 32, 16, 1},
		{"b at 0 is one tile", 0, 144, 16, 32, 0, 1},
		{"a middle of no texels is one tile", 0, 144, 16, 0, 16, 1},
		{"an inner offset smaller than the border is one tile", 0, 4, 16, 32, 16, 1},
		{"a huge computed count is capped", 0, 1000000, 1, 1, 1, cap},
		{"a huge given count is capped", 100000, 144, 16, 32, 16, cap},
	};
	for (oSCase const& c : cases)
		EXPECT_EQ(oI2dRenderModule::ComputeSplitTiles(c.m_uGiven, c.m_iInner, c.m_iBorder, c.m_iMiddle, c.m_iMiddleStart), c.m_uTiles) << c.m_szWhy;
}

TEST_F(Test2dRenderModule, SplitBitmapTilesTheMiddleInOrder)
{
	oCTResourcePtr<oCTexture> const t = MakeTexture(64, 64);
	// A 16-texel border around a 32-texel middle, over 16 + 128 + 16 pixels.
	m_p2d->Draw2DSplitBitmap(t, oCInt2(0, 0), oCInt2(16, 16), oCInt2(48, 48), oCInt2(64, 64), oCInt2(16, 16), oCInt2(144, 144), oCInt2(0, 0),
		oCInt2(160, 160), oCUInt2(0, 0), oCColor(1, 1, 1, 1));
	m_p2d->Flush2DTextureBuffer();
	ASSERT_EQ(m_p2d->m_aDraws.size(), 1u) << "all quads in one call";
	EXPECT_TRUE(m_p2d->m_aDraws[0].m_bBlend);
	std::vector<oC2dUvRect> const& q = m_p2d->m_aDraws[0].m_aQuads;
	ASSERT_EQ(q.size(), 36u) << "(4 + 2) x (4 + 2)";
	ExpectQuad(q[0], 0, 0, 16, 16, 0, 0, 0.25f, 0.25f);            // top-left corner
	ExpectQuad(q[1], 16, 0, 48, 16, 0.25f, 0, 0.75f, 0.25f);       // top tiles, 32 wide
	ExpectQuad(q[4], 112, 0, 144, 16, 0.25f, 0, 0.75f, 0.25f);     //
	ExpectQuad(q[5], 144, 0, 160, 16, 0.75f, 0, 1, 0.25f);         // top-right corner
	ExpectQuad(q[6], 0, 16, 16, 48, 0, 0.25f, 0.25f, 0.75f);       // left tiles, top to bottom
	ExpectQuad(q[9], 0, 112, 16, 144, 0, 0.25f, 0.25f, 0.75f);     //
	ExpectQuad(q[10], 16, 16, 48, 48, 0.25f, 0.25f, 0.75f, 0.75f); // centre, column by column
	ExpectQuad(q[11], 16, 48, 48, 80, 0.25f, 0.25f, 0.75f, 0.75f); //
	ExpectQuad(q[14], 48, 16, 80, 48, 0.25f, 0.25f, 0.75f, 0.75f); //
	ExpectQuad(q[26], 144, 16, 160, 48, 0.75f, 0.25f, 1, 0.75f);   // right tiles
	ExpectQuad(q[30], 0, 144, 16, 160, 0, 0.75f, 0.25f, 1);        // bottom-left corner
	ExpectQuad(q[31], 16, 144, 48, 160, 0.25f, 0.75f, 0.75f, 1);   // bottom tiles
	ExpectQuad(q[35], 144, 144, 160, 160, 0.75f, 0.75f, 1, 1);     // bottom-right corner

	// This ends the life of the vector q refers to, so the checks below go through m_aDraws again.
	m_p2d->m_aDraws.clear();
	// Same geometry with one tile per axis. The order is unchanged, three on top, then left,
	// centre, right and three below, which puts the centre at index 4.
	m_p2d->Draw2DSplitStretchBitmap(t, oCInt2(0, 0), oCInt2(16, 16), oCInt2(48, 48), oCInt2(64, 64), oCInt2(16, 16), oCInt2(144, 144),
		oCInt2(0, 0), oCInt2(160, 160), oCColor(1, 1, 1, 1));
	m_p2d->Flush2DTextureBuffer();
	ASSERT_EQ(m_p2d->m_aDraws.size(), 1u);
	ASSERT_EQ(m_p2d->m_aDraws[0].m_aQuads.size(), 9u) << "tiles (1, 1): the middle stretched once";
	ExpectQuad(m_p2d->m_aDraws[0].m_aQuads[4], 16, 16, 144, 144, 0.25f, 0.25f, 0.75f, 0.75f);

	m_p2d->m_aDraws.clear();
	// With the inner corner at 0 the border is 0 in texels and in pixels. The tile count falls
	// back to 1, and the border cells without area still count among the 9 quads.
	m_p2d->Draw2DSplitBitmap(t, oCInt2(0, 0), oCInt2(0, 0), oCInt2(48, 48), oCInt2(64, 64), oCInt2(0, 0), oCInt2(144, 144), oCInt2(0, 0),
		oCInt2(160, 160), oCUInt2(0, 0), oCColor(1, 1, 1, 1));
	m_p2d->Flush2DTextureBuffer();
	ASSERT_EQ(m_p2d->m_aDraws.size(), 1u) << "zero borders draw, with one tile";
	EXPECT_EQ(m_p2d->m_aDraws[0].m_aQuads.size(), 9u);
}

TEST_F(Test2dRenderModule, NineCellCornersKeepTheirTexelSize)
{
	oCTResourcePtr<oCTexture> const t = MakeTexture(32, 32);
	// This overload takes no inner pixel corners and derives them from the 8-texel borders: 10 + 8
	// is 18 and 110 - 8 is 102 across, 20 + 8 is 28 and 70 - 8 is 62 down.
	m_p2d->Draw2DSplitStretchBitmap(t, oCInt2(0, 0), oCInt2(8, 8), oCInt2(24, 24), oCInt2(32, 32), oCInt2(10, 20), oCInt2(110, 70),
		oCColor(1, 1, 1, 1));
	m_p2d->Flush2DTextureBuffer();
	ASSERT_EQ(m_p2d->m_aDraws.size(), 1u);
	std::vector<oC2dUvRect> const& q = m_p2d->m_aDraws[0].m_aQuads;
	ASSERT_EQ(q.size(), 9u);
	ExpectQuad(q[0], 10, 20, 18, 28, 0, 0, 0.25f, 0.25f);
	ExpectQuad(q[2], 102, 20, 110, 28, 0.75f, 0, 1, 0.25f);
	ExpectQuad(q[4], 18, 28, 102, 62, 0.25f, 0.25f, 0.75f, 0.75f); // the middle stretches
	ExpectQuad(q[6], 10, 62, 18, 70, 0, 0.75f, 0.25f, 1);
	ExpectQuad(q[8], 102, 62, 110, 70, 0.75f, 0.75f, 1, 1);
}

TEST_F(Test2dRenderModule, ArrowsAndLineStripsGoThroughLines)
{
	// Start and end coincide, so there is no direction to normalise. All three lines must still
	// have finite ends. Lines are recorded at once, without a flush.
	m_p2d->Draw2DArrow(oCVec2(5, 5), oCVec2(5, 5), 10.f, 1.f, oCColor(1, 1, 1, 1));
	ASSERT_EQ(m_p2d->m_aLines.size(), 3u);
	for (auto const& line : m_p2d->m_aLines)
	{
		EXPECT_EQ(line.m_v2From, oCVec2(5, 5)) << "a zero-length arrow draws its lines from one point";
		EXPECT_EQ(line.m_v2To, oCVec2(5, 5));
	}
	m_p2d->m_aLines.clear();
	// The shaft comes first, then the two head lines. With head size 2 they end 2 x 2 behind the
	// tip, at x 10 - 4, or 6, and 2 to either side.
	m_p2d->Draw2DArrow(oCVec2(0, 0), oCVec2(10, 0), 2.f, 1.f, oCColor(1, 1, 1, 1));
	ASSERT_EQ(m_p2d->m_aLines.size(), 3u);
	EXPECT_EQ(m_p2d->m_aLines[0].m_v2To, oCVec2(10, 0));
	EXPECT_EQ(m_p2d->m_aLines[1].m_v2To, oCVec2(6, -2)) << "head 2 x headSize long, half as wide each side";
	EXPECT_EQ(m_p2d->m_aLines[2].m_v2To, oCVec2(6, 2));

	m_p2d->m_aLines.clear();
	oCVec2 const points[] = {oCVec2(0, 0), oCVec2(1, 0), oCVec2(1, 1)};
	m_p2d->Draw2DLineStrip(points, 3, 1.f, oCColor(1, 1, 1, 1));
	ASSERT_EQ(m_p2d->m_aLines.size(), 2u);
	EXPECT_EQ(m_p2d->m_aLines[1].m_v2From, oCVec2(1, 0));
	// The list is not cleared before this call, so a count still at 2 means that nothing was
	// added.
	m_p2d->Draw2DLineStrip(points, 0, 1.f, oCColor(1, 1, 1, 1));
	EXPECT_EQ(m_p2d->m_aLines.size(), 2u) << "no points, no lines";
}

TEST_F(Test2dRenderModule, TextIsBatchedWithTheFontPage)
{
	oCTResourcePtr<oCTexture> const page = MakeTexture(64, 64);
	oCTResourcePtr<oCTexture> const other = MakeTexture(4, 4);
	// A font without a file: its line height, its glyph and its page are filled in by hand below.
	oCTResourcePtr<oCFont> const font = oCFont::Request(c_rrDynamicResourceRef, oCRscRequest(0));
	ASSERT_NE(font.Get(), nullptr);
	font->GrabBmFont().m_uLineHeight = 10;
	oCBmFontChar* a = font->GrabBmFont().AddChar('A');
	ASSERT_NE(a, nullptr);
	a->m_fWidth = 8.f;
	a->m_fHeight = 10.f;
	a->m_fXAdvance = 9.f;
	font->SetPageTexture(page);

	m_p2d->Draw2DTexure(other, Quad(0.f), true);
	m_p2d->Draw2DText(oCTStr<char>(""), oCVec2(0, 0), oCColor(1, 1, 1, 1), font, 1.f, nullptr);
	EXPECT_EQ(m_p2d->GetBatchCount(), 1u) << "an empty text leaves the batch alone";
	EXPECT_EQ(m_p2d->GetBatchTexture(), other.Get());
	EXPECT_TRUE(m_p2d->m_aDraws.empty());

	// At scale 2 the 8 by 10 glyph covers 16 by 20 pixels, so the first quad runs from (100, 50)
	// to (116, 70). Its UVs stay unscaled: 8 / 64 and 10 / 64.
	m_p2d->Draw2DText(oCTStrLiteral<char>("AA"), oCVec2(100, 50), oCColor(1, 1, 1, 1), font, 2.f, nullptr);
	EXPECT_EQ(m_p2d->m_aDraws.size(), 1u) << "the other texture's quad went first";
	EXPECT_EQ(m_p2d->GetBatchTexture(), page.Get());
	EXPECT_EQ(m_p2d->GetBatchCount(), 2u);
	EXPECT_GE(m_p2d->GetTextQuadCache().GetLength(), 2u);

	// Alignment measures the text by its advance of 9, not by the glyph width of 8, which would
	// have put the left edge at 92.
	m_p2d->Draw2DTextInRect(oCTStrLiteral<char>("A"), oCVec2(0, 0), oCVec2(100, 40), oEGfxAlign::Right, oEGfxAlign::Left, oCColor(1, 1, 1, 1), font,
		1.f, false, nullptr);
	m_p2d->Flush2DTextureBuffer();
	ASSERT_EQ(m_p2d->m_aDraws.size(), 2u);
	std::vector<oC2dUvRect> const& q = m_p2d->m_aDraws[1].m_aQuads;
	ASSERT_EQ(q.size(), 3u) << "both texts in one batch";
	ExpectQuad(q[0], 100, 50, 116, 70, 0, 0, 0.125f, 10.f / 64.f);
	EXPECT_FLOAT_EQ(q[1].m_fLeft, 118.f) << "advance 9 x scale 2";
	EXPECT_FLOAT_EQ(q[2].m_fLeft, 91.f) << "right-aligned in the box: 100 - 9";

	m_p2d->ClearCache();
	EXPECT_EQ(m_p2d->GetTextQuadCache().GetLength(), 0u);
	// The flush above left the batch empty, so a count of 0 shows that the null font added
	// nothing.
	m_p2d->Draw2DText(oCTStrLiteral<char>("A"), oCVec2(0, 0), oCColor(1, 1, 1, 1), oCTResourcePtr<oCFont>(), 1.f, nullptr);
	EXPECT_EQ(m_p2d->GetBatchCount(), 0u) << "no font and no default font yet: nothing drawn";
}
