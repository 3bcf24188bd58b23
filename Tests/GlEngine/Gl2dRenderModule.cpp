// The GL 2D module on Mesa: the global module draws into a 256 x 256 test
// target (set up through the render module's UI pass) with the GLSL module's
// resources (its white texture) and the game's shader sources.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "GlEngine/oGl2dRenderModule.h"
#include "GlTestTarget.h"
#include "GlslModuleFixture.h"
#include "Render/2d/o2dDrawer.h"
#include "Render/Module/oGfxView.h"
#include "Render/Pipeline/oRenderTarget.h"
#include "Support/CountingNew.h"

namespace
{
	// Channels are ints, so a failed check prints numbers rather than characters and the
	// differences taken later can go below zero. Equality is exact and includes alpha.
	struct oSRgba
	{
		int r, g, b, a;
		bool operator==(oSRgba const& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
	};
	// Found by argument-dependent lookup because it sits in the same namespace as oSRgba; gtest
	// uses it to print both sides of a failed EXPECT_EQ.
	std::ostream& operator<<(std::ostream& out, oSRgba const& c) { return out << c.r << "," << c.g << "," << c.b << "," << c.a; }

	// The fixture drives the global 2D module: SetUp loads its programs and opens the UI pass on
	// m_oTarget, a test queues shapes, then Read flushes the batch and copies the target into
	// m_aFrame, where At and LitInColumn look. The module outlives the test, so TearDown has to
	// undo whatever state a test left on it.
	class Gl2dRenderModule : public GlslModuleTest
	{
	protected:
		static constexpr unsigned c_uSize = oCGlTestTarget::c_uSize;

		void SetUp() override
		{
			GlslModuleTest::SetUp();
			// A fatal failure inside the base SetUp returns from that function alone, so it has to
			// be asked for here before its module is used.
			if (HasFatalFailure())
				return;
			g_oGl2dRenderModule.LoadModuleResources();
			ASSERT_TRUE(g_oShaderTextureColor.IsLoaded());
			ASSERT_TRUE(g_oShaderTextureColor_SplitAlphaChannelY.IsLoaded());
			ASSERT_TRUE(g_oShaderTextureColor_AlphaTest.IsLoaded());
			ASSERT_TRUE(m_oTarget.Create(Module()));
			BeginUi();
			// Set last: when an ASSERT above returns early, TearDown skips the 2D module's
			// clean-up and still releases what the fixture holds.
			m_bReady = true;
		}
		void TearDown() override
		{
			if (m_bReady)
			{
				// The flush comes first because queued quads still need the programs and textures
				// that the lines below let go.
				g_oGl2dRenderModule.Flush2DTextureBuffer();
				g_oGl2dRenderModule.Disable2dClipping();
				g_oGl2dRenderModule.DisableCustomShader();
				g_oGl2dRenderModule.FreeModuleResources();
				// A view of no size leaves the module unable to draw until the next BeginUi gives
				// it a size again.
				g_oGl2dRenderModule.SetViewSize(oCUInt2(0u, 0u));
			}
			m_apTextures.clear();
			m_apTargets.clear();
			m_oTarget.Release();
			GlslModuleTest::TearDown();
		}

		// A 2D program that writes green whatever it samples, and one that
		// does not compile.
		void WriteProbes() override
		{
			// The colour and the texture are read but multiplied by zero, so the program takes the
			// same inputs as a normal 2D program while its output stays (0, 1, 0, 1) for every
			// texture.
			WriteShader("Probe2dGreen",
				"in vec4 vPosition; in vec4 vColor; in vec4 vTexCoord;\n"
				"uniform mat4 m4transform;\n"
				"out vec4 pixelUvs;\n"
				"void main() { gl_Position = m4transform * vPosition; pixelUvs = vTexCoord + vColor * 0.0; }\n",
				"uniform sampler2D Texture0;\n"
				"in vec4 pixelUvs; out vec4 fragOutColor;\n"
				"void main() { fragOutColor = vec4(0.0, 1.0, 0.0, 1.0) + 0.0 * texture(Texture0, pixelUvs.xy); }\n");
			WriteShader("Probe2dBroken", "void main() { this is not GLSL }\n");
		}

		// The UI pass of the render module, drawing into the test target.
		void BeginUi()
		{
			// The target is set after the pass begins and before the clear, so that the clear
			// lands in m_oTarget. Calling this again in the middle of a test wipes the frame to
			// opaque black and sets the view size back to 256 x 256, which tests use to start a
			// fresh picture.
			Module().BeginRenderingUiOnView(oCUInt2(c_uSize, c_uSize)); // the 2D module's view size
			Module().SetRenderTarget(m_oTarget.Get());
			Module().Clear(oCColor(0.f, 0.f, 0.f, 1.f), true, true, false);
		}

		// An installed RGBA8 texture, nearest, clamped, without mips.
		oCTResourcePtr<oCTexture> Texture(unsigned w, unsigned h, std::function<oSRgba(unsigned, unsigned)> const& pixel)
		{
			// Size, filter, clamping and pixels are all set between Lock and Unlock; the check
			// after Unlock expects the GL side of the texture to exist by then. Nearest filtering
			// without mips makes a sampled pixel equal one texel exactly, so tests can compare
			// colours without a tolerance.
			oCTResourcePtr<oCTexture> t = oCTexture::Request(c_rrDynamicResourceRef, oCRscRequest(oCRscRequest::InstallNow));
			t->Lock();
			t->SetDimensions(oCUInt2(w, h));
			t->SetFilterMode(oSTextureFilterMode::Nearest, oSTextureFilterMode::Nearest);
			t->SetUvClampMode(oSTextureUvClampMode::ClampToEdge);
			t->SetNoMips(true);
			uint8_t* p = static_cast<uint8_t*>(t->GetOrAllocPixelsRaw(4, 4));
			for (unsigned y = 0; y < h; ++y)
				for (unsigned x = 0; x < w; ++x)
				{
					oSRgba const c = pixel(x, y);
					// Rows are tightly packed, top row first, four bytes a texel: in a texture 2
					// wide, texel (1, 1) starts at byte 4 * (1 * 2 + 1) = 12.
					uint8_t* q = p + 4 * (y * w + x);
					q[0] = uint8_t(c.r), q[1] = uint8_t(c.g), q[2] = uint8_t(c.b), q[3] = uint8_t(c.a);
				}
			t->Unlock();
			EXPECT_NE(t->m_pApiData, nullptr);
			// The fixture keeps a reference until TearDown, so a texture outlives a test body that
			// ends with quads still queued.
			m_apTextures.push_back(t);
			return t;
		}
		// A 32 x 32 render target whose colour the module drew: two halves
		// (top, bottom), and a white diagonal when asked; the UI pass is
		// back on the test target afterwards.
		oCRenderTarget& DrawnTarget(oCColor const& top, oCColor const& bottom, bool diagonal)
		{
			// Any test calling this should do so before its own drawing: the BeginUi at the end
			// clears the test target, and whatever was drawn there earlier is lost.
			oCTResourcePtr<oCRenderTarget> rt = oCRenderTarget::Request(c_rrDynamicResourceRef, oCRscRequest(oCRscRequest::InstallNow));
			rt->Create(oCUInt2(32u, 32u));
			rt->CreateColor(oSTexturePixelFormat::RGBA8, 0, nullptr);
			EXPECT_TRUE(rt->InstallResource());
			m_apTargets.push_back(rt);
			Module().SetRenderTarget(rt.Get());
			// SetRenderTarget is not followed by a UI pass here, so the view size is given by
			// hand. With the test target's 256 pixels still in force, a 32 pixel rectangle would
			// cover an eighth of this target's width.
			g_oGl2dRenderModule.SetViewSize(oCUInt2(32u, 32u));
			g_oGl2dRenderModule.Draw2DRect(oCVec2(0, 0), oCVec2(32, 16), top);
			g_oGl2dRenderModule.Draw2DRect(oCVec2(0, 16), oCVec2(32, 16), bottom);
			if (diagonal)
				g_oGl2dRenderModule.Draw2DLine(oCVec2(0, 0), oCVec2(32, 32), 3.f, oCColor(1, 1, 1, 1));
			// The rectangles are batched, so they must be sent while this target is still bound;
			// BeginUi then binds the other one.
			g_oGl2dRenderModule.Flush2DTextureBuffer();
			BeginUi();
			return *rt;
		}
		// Four quarters: red, green / blue, white (top row first).
		oCTResourcePtr<oCTexture> Quarters(unsigned size = 2)
		{
			return Texture(size, size, [size](unsigned x, unsigned y) {
				oSRgba const c[4] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 255}};
				// Integer division picks the half: with size 4, texel (3, 1) gives row 1 * 2 / 4 =
				// 0 and column 3 * 2 / 4 = 1, so c[1], green. The size should be even for equal
				// quarters.
				return c[(y * 2 / size) * 2 + x * 2 / size];
			});
		}

		// The UV corners keep the values oC2dUvRect starts with, which the tests rely on to show
		// the whole texture upright. A test that wants other UVs overwrites m_av2Uvs afterwards.
		static oC2dUvRect Quad(float l, float t, float r, float b, oCColor const& colour = oCColor(1, 1, 1, 1))
		{
			oC2dUvRect q;
			q.m_fLeft = l, q.m_fTop = t, q.m_fRight = r, q.m_fBottom = b;
			q.m_oColor = colour;
			return q;
		}

		// The frame, read once per call; x, y from the top-left.
		std::vector<uint8_t> const& Read()
		{
			// Quads still in the batch would be missing from the picture without this flush. The
			// returned reference is to m_aFrame, so the next Read replaces its contents.
			g_oGl2dRenderModule.Flush2DTextureBuffer();
			m_aFrame = m_oTarget.ReadBack();
			return m_aFrame;
		}
		// Looks at the copy made by the last Read, not at the target. Read must have run first,
		// since m_aFrame starts empty and the index is not checked.
		oSRgba At(unsigned x, unsigned y) const
		{
			// The read-back has GL's bottom row first, so y is turned over: At(4, 4) takes row 255
			// - 4 = 251 and starts at byte 4 * (251 * 256 + 4) = 257040.
			size_t const i = 4 * (size_t(c_uSize - 1 - y) * c_uSize + x);
			return oSRgba{m_aFrame[i], m_aFrame[i + 1], m_aFrame[i + 2], m_aFrame[i + 3]};
		}
		// Judges by the red channel alone: white and red pixels count, pure blue or green ones do
		// not.
		unsigned LitInColumn(unsigned x) const
		{
			unsigned n = 0;
			for (unsigned y = 0; y < c_uSize; ++y)
				n += At(x, y).r > 0 ? 1 : 0;
			return n;
		}

		// GL_PRIMITIVES_GENERATED of what draw sends.
		unsigned Primitives(std::function<void()> const& draw)
		{
			// Counts what reaches GL between begin and end. Batched quads count when they are
			// flushed, not when they are queued, so a callback that batches has to flush inside
			// itself. Fetching the result waits for it, and registers as one query in g_oGl's own
			// counts.
			GLuint query = 0;
			g_oGl.GenQueries(1, &query);
			g_oGl.BeginQuery(GL_PRIMITIVES_GENERATED, query);
			draw();
			g_oGl.EndQuery(GL_PRIMITIVES_GENERATED);
			GLuint primitives = 0;
			g_oGl.GetQueryObjectuiv(query, GL_QUERY_RESULT, &primitives);
			g_oGl.DeleteQueries(1, &query);
			return primitives;
		}

		oCGlTestTarget m_oTarget;
		std::vector<oCTResourcePtr<oCTexture>> m_apTextures;
		std::vector<oCTResourcePtr<oCRenderTarget>> m_apTargets;
		std::vector<uint8_t> m_aFrame;
		bool m_bReady = false;
	};

	// White as given to a draw call; c_oFull below is the same colour as it is read back.
	oCColor const c_oWhite(1.f, 1.f, 1.f, 1.f);
	oSRgba const c_oRed{255, 0, 0, 255}, c_oGreen{0, 255, 0, 255}, c_oBlue{0, 0, 255, 255}, c_oBlack{0, 0, 0, 255};
	oSRgba const c_oFull{255, 255, 255, 255};
} // namespace

TEST_F(Gl2dRenderModule, IsTheGlobalTwoDModule)
{
	EXPECT_EQ(oI2dRenderModule::GetSingleton(), &g_oGl2dRenderModule);
	EXPECT_EQ(oCGl2dRenderModule::GetGlSingleton(), &g_oGl2dRenderModule);
	EXPECT_EQ(g_oGl2dRenderModule.GetClassId(), 27251691u);
	EXPECT_EQ(oTestStr(g_oGl2dRenderModule.GetName()), "GL 2D graphics engine");
	bool listed = false;
	for (oIEngineModule* m = oIEngineModule::GetGlobalList()->GetFirst(); m; m = m->GetNext())
		listed |= m == &g_oGl2dRenderModule;
	EXPECT_TRUE(listed) << "on the engine's module list";
	oIMetaClass const* meta = oCMetaClassLister::GrabInstance()->TryFindMetaClassByName("oCGl2dRenderModule", true);
	ASSERT_NE(meta, nullptr);
	EXPECT_TRUE(meta->IsAbstract()) << "not made by reflection";
	EXPECT_EQ(g_oGl2dRenderModule.GetViewSize(), oCUInt2(c_uSize, c_uSize)) << "given by the render module's UI pass";
}

TEST_F(Gl2dRenderModule, PixelsMapToClipSpaceAndTheMatrixComesFirst)
{
	g_oGl2dRenderModule.SetViewSize(oCUInt2(800u, 600u));
	// Pixel (0, 0) is the top-left and y grows downwards, while clip space has y up: x becomes 2x
	// / 800 - 1 and y becomes 1 - 2y / 600.
	EXPECT_EQ(g_m2ProjMatrix2d.TransformPoint(oCVec2(0, 0)), oCVec2(-1, 1));
	EXPECT_EQ(g_m2ProjMatrix2d.TransformPoint(oCVec2(800, 600)), oCVec2(1, -1));
	EXPECT_EQ(g_m2ProjMatrix2d.TransformPoint(oCVec2(400, 300)), oCVec2(0, 0));

	oCTResourcePtr<oCTexture> const t = Quarters();
	g_oGl2dRenderModule.Draw2DTexure(t, Quad(0, 0, 8, 8), true);
	// Reset after the quad is queued, so the one draw counted below can come from nothing but
	// SetMatrix flushing it.
	g_oGl.ResetCounts();
	oCMatrix2 const m(2.f, 0.f, 0.f, 2.f, 100.f, 50.f); // scale by 2, then move
	g_oGl2dRenderModule.SetMatrix(m);
	EXPECT_EQ(g_oGl.GetCount(oCGlFunctions::eDrawArrays), 1u) << "the pending batch drew first, with the former matrix";
	EXPECT_EQ(g_oGl2dRenderModule.GetBatchCount(), 0u);
	// (150, 125) scaled by 2 and moved by (100, 50) is (400, 300), the middle of the 800 x 600
	// view, hence clip (0, 0). Moving before scaling would give (500, 350) and miss it.
	oCVec2 const centre = g_m2WorldViewProjMatrix2d.TransformPoint(oCVec2(150, 125));
	EXPECT_NEAR(centre.m_fX, 0.f, 1e-6f) << "projection x matrix: the matrix first";
	EXPECT_NEAR(centre.m_fY, 0.f, 1e-6f);
	g_oGl2dRenderModule.SetViewSize(oCUInt2(800u, 600u));
	EXPECT_EQ(g_m2WorldViewProjMatrix2d.TransformPoint(oCVec2(150, 125)), g_m2ProjMatrix2d.TransformPoint(oCVec2(150, 125)))
		<< "a new view size is the projection alone";

	// Drawn: the matrix moves what is drawn.
	BeginUi();
	// The rectangle's columns 10 to 30 move to 110 to 130, so (120, 20) is lit and (20, 20) stays
	// black. BeginUi has already put the view back to 256 x 256.
	g_oGl2dRenderModule.SetMatrix(oCMatrix2(1.f, 0.f, 0.f, 1.f, 100.f, 0.f));
	g_oGl2dRenderModule.Draw2DRect(oCVec2(10, 10), oCVec2(20, 20), c_oWhite);
	Read();
	EXPECT_EQ(At(120, 20), c_oFull);
	EXPECT_EQ(At(20, 20), c_oBlack);
}

TEST_F(Gl2dRenderModule, ClippingSetsTheScissorInGlRows)
{
	oCTResourcePtr<oCGfxView> view = oCGfxView::Request(c_rrDynamicResourceRef, oCRscRequest(0));
	view->SetSize(oCUInt2(800u, 600u));
	g_oGl2dRenderModule.Enable2dClipping(view.Get(), oCInt2(10, 20), oCInt2(100, 50));
	GLint box[4] = {};
	g_oGl.GetIntegerv(GL_SCISSOR_BOX, box);
	// GL counts scissor rows from the bottom. The box starts one column to the left, 10 - 1 = 9,
	// and is one larger each way, 101 x 51; its lowest row is 600 - (20 + 50) - 1 = 529.
	EXPECT_EQ((std::vector<GLint>{box[0], box[1], box[2], box[3]}), (std::vector<GLint>{9, 529, 101, 51}));
	EXPECT_TRUE(IsOn(GL_SCISSOR_TEST));
	g_oGl2dRenderModule.Disable2dClipping();
	EXPECT_FALSE(IsOn(GL_SCISSOR_TEST)) << "disabling restores";

	// Without a view the module's own view size; degenerate boxes stay valid.
	struct oSCase
	{
		char const* m_szWhy;
		oCInt2 m_i2Pos, m_i2Size;
		std::vector<GLint> m_aBox;
	};
	// The bottom row still follows from position plus size when the size is negative: 5 - 3 = 2
	// gives 256 - 2 - 1 = 253. In the last case 2147483647 + (-2147483648) = -1, so the row is 256
	// + 1 - 1 = 256. The smallest int is written as a subtraction because 2147483648 does not fit
	// an int literal.
	oSCase const cases[] = {
		{"the view size the UI pass gave", oCInt2(10, 20), oCInt2(100, 50), {9, 185, 101, 51}},
		{"a size of -1 keeps a box of one row of no width: all clipped", oCInt2(0, 0), oCInt2(-1, -1), {-1, 256, 0, 1}},
		{"a negative size is no area, not a GL error", oCInt2(5, 5), oCInt2(-40, -3), {4, 253, 0, 1}},
		{"the drawer's no-clipping rectangle does not overflow", oCInt2(2147483647, 2147483647), oCInt2(-2147483647 - 1, -2147483647 - 1),
			{2147483646, 256, 0, 1}},
	};
	for (oSCase const& c : cases)
	{
		g_oGl2dRenderModule.Enable2dClipping(nullptr, c.m_i2Pos, c.m_i2Size);
		g_oGl.GetIntegerv(GL_SCISSOR_BOX, box);
		EXPECT_EQ((std::vector<GLint>{box[0], box[1], box[2], box[3]}), c.m_aBox) << c.m_szWhy;
		EXPECT_TRUE(IsOn(GL_SCISSOR_TEST)) << c.m_szWhy;
		// glScissor raises GL_INVALID_VALUE for a negative width or height, so a box passed on
		// without clamping would show up here.
		EXPECT_EQ(g_oGl.GetError(), GLenum(GL_NO_ERROR)) << c.m_szWhy;
	}
	g_oGl2dRenderModule.Disable2dClipping();

	// Clipped drawing: only the box is drawn, and pending quads are drawn before it applies.
	g_oGl2dRenderModule.Draw2DRect(oCVec2(0, 0), oCVec2(8, 8), c_oWhite);
	oC2dDrawer drawer;
	// Clips to columns 100 to 119 and rows 101 to 120. The white rectangle above is still queued
	// at this point and lies wholly outside that box, so it can show only if it was drawn before
	// the scissor came on.
	drawer.Enable2dClipping(nullptr, oCIntRect(101, 101, 19, 19));
	drawer.Draw2DRect(oCVec2(90, 90), oCVec2(60, 60), oCColor(0, 1, 0, 1));
	// Sends the green rectangle while the box is still in force.
	g_oGl2dRenderModule.Flush2DTextureBuffer();
	drawer.Disable2dClipping();
	Read();
	EXPECT_EQ(At(4, 4), c_oFull) << "drawn before the clipping";
	// The box (x - 1, y) to (x + w - 1, y + h) in the drawer's rows.
	EXPECT_EQ(At(100, 110), c_oGreen) << "one column left of the rectangle";
	EXPECT_EQ(At(119, 110), c_oGreen);
	EXPECT_EQ(At(99, 110), c_oBlack);
	EXPECT_EQ(At(120, 110), c_oBlack);
	EXPECT_EQ(At(110, 101), c_oGreen);
	EXPECT_EQ(At(110, 120), c_oGreen) << "one row below the rectangle";
	EXPECT_EQ(At(110, 100), c_oBlack);
	EXPECT_EQ(At(110, 121), c_oBlack);
}

TEST_F(Gl2dRenderModule, ABatchIsOneDrawOfTwoTrianglesPerQuad)
{
	oCTResourcePtr<oCTexture> const t = Quarters();
	std::vector<oC2dUvRect> quads;
	for (unsigned i = 0; i < 5; ++i)
		quads.push_back(Quad(float(10 + 20 * i), 10, float(26 + 20 * i), 26));
	g_oGl.ResetCounts();
	// The flush sits inside the measured callback because the quads are merely queued by
	// Draw2DTexures. Five quads of two triangles make the 10 expected below.
	unsigned const triangles = Primitives([&] {
		g_oGl2dRenderModule.Draw2DTexures(t, quads.data(), 5, true);
		g_oGl2dRenderModule.Flush2DTextureBuffer();
	});
	EXPECT_EQ(g_oGl.GetCount(oCGlFunctions::eDrawArrays), 1u);
	EXPECT_EQ(triangles, 10u);
	EXPECT_EQ(g_oGl.GetKindCount(oCGlFunctions::eKindQuery), 1u) << "only the test's own query result";

	// Corner order 0, 1, 2 / 0, 2, 3: UV corners given a quarter turn turn the picture.
	BeginUi();
	oC2dUvRect plain = Quad(0, 0, 64, 64), turned = Quad(100, 0, 164, 64);
	// The corners run clockwise from the top-left. Corner 0 samples (0, 1), the bottom-left texel,
	// so blue moves to the top-left and red to the top-right: the picture turned a quarter
	// clockwise.
	oCVec2 const uvs[4] = {oCVec2(0, 1), oCVec2(0, 0), oCVec2(1, 0), oCVec2(1, 1)};
	for (unsigned i = 0; i < 4; ++i)
		turned.m_av2Uvs[i] = uvs[i];
	g_oGl2dRenderModule.Draw2DTexure(t, plain, false);
	g_oGl2dRenderModule.Draw2DTexure(t, turned, false);
	Read();
	EXPECT_EQ(At(16, 16), c_oRed) << "top-left texel at the top-left";
	EXPECT_EQ(At(48, 16), c_oGreen);
	EXPECT_EQ(At(16, 48), c_oBlue);
	EXPECT_EQ(At(48, 48), c_oFull);
	EXPECT_EQ(At(116, 16), c_oBlue) << "corner 0 samples the bottom-left texel";
	EXPECT_EQ(At(148, 16), c_oRed);
	EXPECT_EQ(At(148, 48), c_oGreen);
	EXPECT_EQ(At(116, 48), c_oFull);
}

TEST_F(Gl2dRenderModule, BlendingOnAndOffAndTheSplitAlphaProgram)
{
	// Half alpha is 128 / 255, about 0.502. Over opaque blue that gives red 128 and blue 255 *
	// 0.498 = 127, and alpha is blended by the same factors: 128 * 0.502 + 255 * 0.498 = 191.
	oCTResourcePtr<oCTexture> const half = Texture(2, 2, [](unsigned, unsigned) { return oSRgba{255, 0, 0, 128}; });
	// Colour above, alpha as grey below (what the alpha split writes): red at half alpha.
	oCTResourcePtr<oCTexture> const split =
		Texture(2, 4, [](unsigned, unsigned y) { return y < 2 ? oSRgba{255, 0, 0, 255} : oSRgba{128, 128, 128, 255}; });
	// Texture() has already unlocked and installed it, so the mode is changed under a second lock.
	// The 2 x 4 texture then shows as a 2 x 2 picture: rows 0 and 1 give the colour, rows 2 and 3
	// the alpha.
	split->Lock();
	split->SetAlphaBlendMode(oSTextureAlphaBlendMode::SplitAlphaChannelY);
	split->Unlock();
	oCTResourcePtr<oCTexture> const white = Texture(1, 1, [](unsigned, unsigned) { return c_oFull; });
	// The opaque blue ground is queued first and the other quads use different textures, so the
	// results also depend on batches being drawn in call order.
	g_oGl2dRenderModule.Draw2DTexure(white, Quad(0, 0, 256, 256, oCColor(0, 0, 1, 1)), false);
	g_oGl2dRenderModule.Draw2DTexure(half, Quad(0, 0, 32, 32), true);
	g_oGl2dRenderModule.Draw2DTexure(half, Quad(40, 0, 72, 32), false);
	g_oGl2dRenderModule.Draw2DTexure(split, Quad(80, 0, 112, 32), true);
	g_oGl.ResetCounts();
	Read();
	EXPECT_EQ(At(16, 16), (oSRgba{128, 0, 127, 191})) << "blended over the blue";
	EXPECT_EQ(At(56, 16), (oSRgba{255, 0, 0, 128})) << "written as it is";
	EXPECT_EQ(At(96, 16), (oSRgba{128, 0, 127, 191})) << "the split texture: colour from the top, alpha from the bottom";
	EXPECT_FALSE(IsOn(GL_CULL_FACE));
}

TEST_F(Gl2dRenderModule, ARenderTargetTextureStandsUpright)
{
	// Into the target: red on the top half, blue below.
	oCRenderTarget& rt = DrawnTarget(oCColor(1, 0, 0, 1), oCColor(0, 0, 1, 1), false);
	oCTResourcePtr<oCTexture> const colour = rt.GetColor(0);
	ASSERT_EQ(colour->GetKind(), oCTexture::KindRtColor);
	// GL keeps a drawn target's bottom row first, whereas Texture() stores the top row first. The
	// same default UVs therefore have to be treated differently for this kind of texture, or blue
	// would appear on top.
	g_oGl2dRenderModule.Draw2DTexure(colour, Quad(64, 64, 128, 128), false);
	Read();
	EXPECT_EQ(At(96, 70), c_oRed) << "(0, 0)-(1, 1) shows the target's top at the top";
	EXPECT_EQ(At(96, 120), c_oBlue);
}

TEST_F(Gl2dRenderModule, LinesStripsAndWideLines)
{
	g_oGl.ResetCounts();
	oCVec2 const one[1] = {oCVec2(5, 5)};
	g_oGl2dRenderModule.Draw2DLineStrip(one, 1, 1.f, c_oWhite, 1.f, oCVec2(0, 0));
	EXPECT_EQ(g_oGl.GetCount(oCGlFunctions::eDrawArrays), 0u) << "one point draws nothing";
	oCVec2 const three[3] = {oCVec2(10, 10), oCVec2(20, 10), oCVec2(20, 20)};
	// Three points make two lines. Scale 2 and offset (100.5, 0.5) map them to (120.5, 20.5),
	// (140.5, 20.5) and (140.5, 40.5); the halves put the thin lines on pixel centres, so which
	// pixels they cover is not in doubt.
	unsigned const lines = Primitives([&] { g_oGl2dRenderModule.Draw2DLineStrip(three, 3, 1.f, c_oWhite, 2.f, oCVec2(100.5f, 0.5f)); });
	EXPECT_EQ(lines, 2u);
	EXPECT_EQ(g_oGl.GetCount(oCGlFunctions::eDrawArrays), 2u) << "one draw per line";
	g_oGl.ResetCounts();
	g_oGl2dRenderModule.Draw2DLineRect(oCVec2(10.5f, 200.5f), oCVec2(20, 20), 1.f, c_oWhite);
	EXPECT_EQ(g_oGl.GetCount(oCGlFunctions::eDrawArrays), 4u) << "a line rectangle is four lines";
	// Three pixels across for width 3, drawn as two triangles.
	unsigned const triangles = Primitives([&] { g_oGl2dRenderModule.Draw2DLine(oCVec2(20, 100), oCVec2(200, 100), 3.f, oCColor(1, 0, 0, 1)); });
	EXPECT_EQ(triangles, 2u);
	Read();
	// Width 3 about y = 100 spans 98.5 to 101.5. The centres of rows 99 and 100 are well inside,
	// while those of rows 98 and 101 lie exactly on the edges. The test therefore asks for three
	// lit rows but names just the two middle ones.
	EXPECT_EQ(LitInColumn(150), 3u);
	EXPECT_EQ(At(150, 99), c_oRed);
	EXPECT_EQ(At(150, 100), c_oRed);
	EXPECT_EQ(LitInColumn(20), 3u + 2u) << "the wide line, and the line rectangle's edges one pixel each";
	EXPECT_EQ(At(121, 20), c_oFull) << "the strip's points mapped by scale and offset: (20, 10) x 2 + (100.5, 0.5)";
	EXPECT_EQ(At(140, 30), c_oFull);
	EXPECT_EQ(At(30, 20), c_oBlack) << "not where the unmapped points are";
}

TEST_F(Gl2dRenderModule, ShapesKeepCallOrder)
{
	// A rectangle batched, then a line over it: the line is drawn after it.
	g_oGl2dRenderModule.Draw2DRect(oCVec2(0, 0), oCVec2(64, 64), oCColor(0, 0, 1, 1));
	// Lines are not batched with quads, so the pending rectangle has to be flushed before this one
	// is drawn or it would cover the line.
	g_oGl2dRenderModule.Draw2DLine(oCVec2(0, 32), oCVec2(64, 32), 4.f, oCColor(1, 0, 0, 1));
	// A gradient and a fan over a batched rectangle.
	g_oGl2dRenderModule.Draw2DRect(oCVec2(100, 0), oCVec2(64, 64), oCColor(0, 0, 1, 1));
	// Clockwise from the top-left: red, green, blue, white.
	oCColor const corners[4] = {oCColor(1, 0, 0, 1), oCColor(0, 1, 0, 1), oCColor(0, 0, 1, 1), oCColor(1, 1, 1, 1)};
	g_oGl2dRenderModule.Draw2DGradientRect(oCVec2(100, 0), oCVec2(64, 64), corners);
	g_oGl2dRenderModule.Draw2DRect(oCVec2(0, 100), oCVec2(64, 64), oCColor(0, 0, 1, 1));
	oC2dDrawer().Draw2DCircleFilled(oCVec2(32, 132), 20.f, 1.f, oCColor(0, 1, 0, 1));
	Read();
	EXPECT_EQ(At(32, 32), c_oRed) << "the line over the rectangle";
	EXPECT_EQ(At(32, 10), c_oBlue);
	// A corner pixel's centre is half a pixel inside the 64 pixel rectangle, which shifts a
	// channel by about 2 per axis, so at most about 4; 6 leaves room for rounding. Alpha is not
	// compared.
	auto near = [](oSRgba const& a, oSRgba const& b) { return std::abs(a.r - b.r) <= 6 && std::abs(a.g - b.g) <= 6 && std::abs(a.b - b.b) <= 6; };
	EXPECT_TRUE(near(At(100, 0), c_oRed)) << At(100, 0) << ": each corner its colour";
	EXPECT_TRUE(near(At(163, 0), c_oGreen)) << At(163, 0);
	EXPECT_TRUE(near(At(163, 63), c_oBlue)) << At(163, 63);
	EXPECT_TRUE(near(At(100, 63), c_oFull)) << At(100, 63);
	EXPECT_EQ(At(32, 132), c_oGreen) << "a filled circle draws";
	EXPECT_EQ(At(32, 115), c_oGreen);
	EXPECT_EQ(At(2, 102), c_oBlue) << "outside the circle";
	// Tells which diagonal splits the rectangle. Along top-left to bottom-right the middle is
	// halfway from red to blue, with no green; split the other way it would be halfway from green
	// to white, with green at full.
	oSRgba const middle = At(132, 32);
	EXPECT_TRUE(near(middle, oSRgba{128, 0, 128, 255})) << middle << ": on the diagonal both triangles share, halfway from red to blue";
}

TEST_F(Gl2dRenderModule, CustomShaderReplacesTheQuadProgramOnly)
{
	oCTResourcePtr<oCTexture> const t = Quarters();
	oCTResourcePtr<oCShader> shader = oCShader::Request(c_rrDynamicResourceRef, oCRscRequest(0));
	// The entry is set by hand to a source that WriteProbes wrote, so the shader builds its
	// variants from the probe.
	shader->m_pEntry = g_oArchiveManager.FindArchiveEntry(oCResourceRef("shaders", "Probe2dGreen.px.ot"));
	ASSERT_NE(shader->m_pEntry, nullptr);
	oCTResourcePtr<oCShader> broken = oCShader::Request(c_rrDynamicResourceRef, oCRscRequest(0));
	broken->m_pEntry = g_oArchiveManager.FindArchiveEntry(oCResourceRef("shaders", "Probe2dBroken.px.ot"));
	ASSERT_NE(broken->m_pEntry, nullptr);
	m_aShaders.push_back(shader);
	m_aShaders.push_back(broken);
	oCShaderCompileParam const word(0);

	bool const saved = oPlatform::IsCommandLineMode();
	oPlatform::SetCommandLineMode(true);
	// The failure to build is expected, so what it writes to stderr is captured and dropped. The
	// command-line mode is not the test's own state and is put back right after.
	testing::internal::CaptureStderr();
	g_oGl2dRenderModule.EnableCustomShader(*broken, word);
	testing::internal::GetCapturedStderr();
	oPlatform::SetCommandLineMode(saved);
	DrainGlErrors(); // the compiler's report of the broken probe
	EXPECT_FALSE(g_oGl2dRenderModule.IsCustomShaderActive()) << "a variant that does not build changes nothing";
	EXPECT_EQ(g_oGl2dRenderModule.GetCurrentProgram(), &g_oShaderTextureColor);

	g_oGl2dRenderModule.EnableCustomShader(*shader, word);
	ASSERT_TRUE(g_oGl2dRenderModule.IsCustomShaderActive());
	// Asking with the same word as EnableCustomShader gives the same variant, so the two program
	// names can be compared.
	GLuint const program = Program(*shader->GetVariant(word));
	ASSERT_NE(program, 0u);
	EXPECT_EQ(GLuint(g_oGl2dRenderModule.GetCustomProgram().GetProgram()), program) << "the variant's own program";
	// The built-in program would show red at (8, 8), the top-left quarter of the texture, and red
	// for the rectangle below; green in both places can come from the probe alone.
	g_oGl2dRenderModule.Draw2DTexure(t, Quad(0, 0, 32, 32), false);
	g_oGl2dRenderModule.Draw2DRect(oCVec2(40, 0), oCVec2(32, 32), oCColor(1, 0, 0, 1)); // quads too
	g_oGl2dRenderModule.Draw2DLine(oCVec2(0, 50.5f), oCVec2(64, 50.5f), 1.f, oCColor(1, 0, 0, 1));
	Read();
	EXPECT_EQ(At(8, 8), c_oGreen) << "through the custom program";
	EXPECT_EQ(At(50, 8), c_oGreen);
	EXPECT_EQ(At(32, 50), c_oRed) << "lines keep the built-in program";

	g_oGl2dRenderModule.DisableCustomShader();
	EXPECT_FALSE(g_oGl2dRenderModule.IsCustomShaderActive());
	using oTIsProgram = GLboolean(GLAPIENTRY*)(GLuint);
	// Asks GL itself whether the program name is still alive. Deleting it on DisableCustomShader
	// would break the variant, which goes on using it.
	static oTIsProgram const isProgram = reinterpret_cast<oTIsProgram>(SDL_GL_GetProcAddress("glIsProgram"));
	EXPECT_EQ(isProgram(program), GL_TRUE) << "the variant keeps its program";
	// Clears the green left by the custom program before the same quad is drawn again.
	BeginUi();
	g_oGl2dRenderModule.Draw2DTexure(t, Quad(0, 0, 32, 32), false);
	Read();
	EXPECT_EQ(At(8, 8), c_oRed) << "the built-in program again";
}

TEST_F(Gl2dRenderModule, AContextLossForgetsTheProgramsAndTheRestoreBuildsThem)
{
	// Taken before the loss, after which the module no longer knows the name. The context here is
	// really still alive, so the test deletes this program itself once the new ones are built.
	GLuint const before = GLuint(g_oShaderTextureColor.GetProgram());
	g_oGl.ResetCounts();
	g_oGl2dRenderModule.HardwareContextLost();
	EXPECT_EQ(g_oGl.GetTotalCount(), 0u) << "no GL call: the context is gone";
	EXPECT_FALSE(g_oShaderTextureColor.IsLoaded());
	EXPECT_FALSE(g_oShaderTextureColor_SplitAlphaChannelY.IsLoaded());
	EXPECT_FALSE(g_oShaderTextureColor_AlphaTest.IsLoaded());
	// With no program loaded, both the queueing and the flush have to pass without touching GL;
	// the total checked below still counts from the reset before the loss.
	g_oGl2dRenderModule.Draw2DRect(oCVec2(0, 0), oCVec2(8, 8), c_oWhite);
	g_oGl2dRenderModule.Flush2DTextureBuffer();
	EXPECT_EQ(g_oGl.GetTotalCount(), 0u) << "nothing drawn meanwhile";
	g_oGl2dRenderModule.HardwareContextRestored();
	EXPECT_TRUE(g_oShaderTextureColor.IsLoaded());
	EXPECT_TRUE(g_oShaderTextureColor_SplitAlphaChannelY.IsLoaded());
	EXPECT_TRUE(g_oShaderTextureColor_AlphaTest.IsLoaded());
	g_oGl.DeleteProgram(before); // this context did survive: what the loss forgot
	g_oGl2dRenderModule.Draw2DRect(oCVec2(0, 0), oCVec2(8, 8), c_oWhite);
	Read();
	EXPECT_EQ(At(4, 4), c_oFull);
}

TEST_F(Gl2dRenderModule, BadInputDrawsNothing)
{
	oCTResourcePtr<oCTexture> const t = Quarters();
	oCTResourcePtr<oCTexture> const off = oCTexture::RequestEmpty(oCUInt2(4u, 4u), oCRscRequest(0)); // never installed
	m_apTextures.push_back(off);
	oC2dUvRect const q = Quad(0, 0, 32, 32);
	g_oGl.ResetCounts();
	// Calls the inner function directly, so these two inputs meet its own checks rather than those
	// of Draw2DTexure.
	g_oGl2dRenderModule.InternalDraw2DTextures(*off, &q, 1, true);
	g_oGl2dRenderModule.InternalDraw2DTextures(*t, nullptr, 3, true);
	g_oGl2dRenderModule.Draw2DTexure(off, q, true);
	g_oGl2dRenderModule.Flush2DTextureBuffer();
	oC2dDrawer drawer;
	drawer.Draw2DTexure(oCTResourcePtr<oCTexture>(), oCInt2(0, 0), oCInt2(8, 8), c_oWhite, true);
	// A scale of 0 with a turn of 1 radian: the quad shrinks to nothing.
	drawer.Draw2DTexureSizeRot(t, 0.f, 1.f, oCInt2(0, 0), oCInt2(8, 8), c_oWhite, true);
	g_oGl2dRenderModule.Draw2DGradientRect(oCVec2(0, 0), oCVec2(8, 8), nullptr);
	g_oGl2dRenderModule.Draw2DTriangleFan(nullptr, 5, 1.f, c_oWhite);
	oCVec2 const two[2] = {oCVec2(0, 0), oCVec2(5, 5)};
	// Two points cannot form a triangle; the null array above claims five, so the count alone must
	// not be trusted.
	g_oGl2dRenderModule.Draw2DTriangleFan(two, 2, 1.f, c_oWhite);
	g_oGl2dRenderModule.Draw2DLine(oCVec2(5, 5), oCVec2(5, 5), 4.f, c_oWhite); // no direction
	// NaN makes every ordered comparison false, so a test for a length of zero or less does not
	// catch it by itself.
	g_oGl2dRenderModule.Draw2DLine(oCVec2(5, 5), oCVec2(NAN, 5), 4.f, c_oWhite);
	g_oGl2dRenderModule.Flush2DTextureBuffer();
	EXPECT_EQ(g_oGl.GetCount(oCGlFunctions::eDrawArrays), 0u);
	// A view of no height draws nothing at all.
	g_oGl2dRenderModule.SetViewSize(oCUInt2(256u, 0u));
	// The texture and quad are good ones, so the missing height is the sole reason to draw
	// nothing. The projection divides by the view's height and would have no finite result here.
	g_oGl2dRenderModule.Draw2DTexure(t, q, true);
	g_oGl2dRenderModule.Draw2DLine(oCVec2(0, 0), oCVec2(10, 10), 1.f, c_oWhite);
	g_oGl2dRenderModule.Flush2DTextureBuffer();
	EXPECT_EQ(g_oGl.GetCount(oCGlFunctions::eDrawArrays), 0u);
	Read();
	EXPECT_EQ(At(4, 4), c_oBlack);
}

TEST_F(Gl2dRenderModule, SteadyDrawingAllocatesNothingMakesNoObjectAndAsksNothing)
{
	oCTResourcePtr<oCTexture> const t = Quarters();
	// Makes three draws: the line forces out the 40 quads sharing one texture, is drawn itself,
	// and the rectangle goes out with the final flush. It is kept as a plain lambda, since
	// wrapping it in std::function could allocate and spoil the count.
	auto frame = [&] {
		for (unsigned i = 0; i < 40; ++i)
			g_oGl2dRenderModule.Draw2DTexure(t, Quad(float(i), 0, float(i + 8), 8), true);
		g_oGl2dRenderModule.Draw2DLine(oCVec2(0, 20), oCVec2(50, 20), 2.f, c_oWhite);
		g_oGl2dRenderModule.Draw2DRect(oCVec2(0, 30), oCVec2(8, 8), c_oWhite);
		g_oGl2dRenderModule.Flush2DTextureBuffer();
	};
	// llvmpipe builds its draw code over the first frames.
	for (unsigned i = 0; i < 3; ++i)
		frame();
	g_oGl.ResetCounts();
	// Two separate tallies are watched: the engine allocator's running total, compared before and
	// after, and the operator new calls counted between Start and Stop.
	uint64_t const bytes = oCBasicAllocator::GetTotalAlloc();
	oTestCountingNew::Start();
	frame();
	EXPECT_EQ(oTestCountingNew::Stop(), 0u) << "no allocation";
	EXPECT_EQ(oCBasicAllocator::GetTotalAlloc(), bytes);
	EXPECT_EQ(g_oGl.GetKindCount(oCGlFunctions::eKindCreate), 0u) << "no GL object";
	EXPECT_EQ(g_oGl.GetKindCount(oCGlFunctions::eKindQuery), 0u) << "no glGet";
	EXPECT_EQ(g_oGl.GetCount(oCGlFunctions::eDrawArrays), 3u);
}

// Regenerate with: TARN_REGENERATE_GOLDENS=1 SDL_VIDEODRIVER=offscreen build/test/Tests/GlEngine/TestGlEngine --gtest_filter='Gl2dRenderModule.PrimitivesInOneFrame'
TEST_F(Gl2dRenderModule, PrimitivesInOneFrame)
{
	// A render target drawn by the module first: red over blue with a white diagonal.
	oCRenderTarget& rt = DrawnTarget(oCColor(0.9f, 0.1f, 0.1f, 1), oCColor(0.1f, 0.2f, 0.9f, 1), true);
	// Replaces the black that DrawnTarget's BeginUi left with a dark grey, so black or missing
	// shapes stand out in the image.
	Module().Clear(oCColor(0.12f, 0.12f, 0.16f, 1.f), true, true, false);

	oCTResourcePtr<oCTexture> const checker =
		Texture(8, 8, [](unsigned x, unsigned y) { return (x + y) % 2 ? oSRgba{230, 200, 60, 255} : oSRgba{40, 90, 160, 255}; });
	oCTResourcePtr<oCTexture> const disc = Texture(16, 16, [](unsigned x, unsigned y) {
		float const dx = float(x) - 7.5f, dy = float(y) - 7.5f;
		// Alpha falls with distance from the centre: texel (7, 7) gets 232 and (0, 7) gets 15. The
		// corners are about 10.6 away and would go negative, and a negative value would wrap when
		// stored as a byte, hence the max.
		int const a = int(std::max(0.f, 255.f - 255.f * std::sqrt(dx * dx + dy * dy) / 8.f));
		return oSRgba{255, 255, 255, a};
	});
	oCTResourcePtr<oCTexture> const frame = Texture(16, 16, [](unsigned x, unsigned y) {
		// The border is 4 texels on each side, matching the slice corners (4, 4) and (12, 12)
		// passed to the nine-slice call below. The inner part is slightly transparent, so the
		// ground shows through it.
		bool const border = x < 4 || y < 4 || x >= 12 || y >= 12;
		return border ? oSRgba{20, 140, 90, 255} : oSRgba{200, 230, 210, 200};
	});
	oCTResourcePtr<oCTexture> const quarters = Quarters(4);

	oC2dDrawer drawer;
	// Textured quads: opaque, then a blended disc over it.
	drawer.Draw2DTexure(checker, oCInt2(8, 8), oCInt2(72, 72), c_oWhite, false);
	drawer.Draw2DTexure(disc, oCInt2(40, 40), oCInt2(104, 104), oCColor(1.f, 0.5f, 0.2f, 1.f), true);
	// A nine-slice whose borders keep their 4 texels.
	drawer.Draw2DSplitStretchBitmap(frame, oCInt2(0, 0), oCInt2(4, 4), oCInt2(12, 12), oCInt2(16, 16), oCInt2(120, 8), oCInt2(248, 56), c_oWhite);
	// A four-colour gradient.
	oCColor const corners[4] = {oCColor(1, 0, 0, 1), oCColor(1, 1, 0, 1), oCColor(0, 0, 1, 1), oCColor(0, 1, 0, 1)};
	drawer.Draw2DGradientRect(oCVec2(120, 64), oCVec2(128, 56), corners);
	// Lines: a thin rectangle, a wide diagonal, a strip at scale 2.
	drawer.Draw2DLineRect(oCVec2(8.5f, 128.5f), oCVec2(64, 56), 1.f, oCColor(1, 1, 1, 1));
	drawer.Draw2DLine(oCVec2(16, 136), oCVec2(64, 176), 5.f, oCColor(1.f, 0.4f, 0.8f, 1.f));
	// A drawer of its own, so the scale and offset do not reach the other shapes.
	oC2dDrawer twice;
	twice.SetScale(2.f);
	twice.SetOffset(oCVec2(80, 128));
	// Point (8, 20) lands at (80 + 16, 128 + 40) = (96, 168). The first point's quarters become
	// (80.5, 128.5), a pixel centre.
	oCVec2 const zigzag[5] = {oCVec2(0.25f, 0.25f), oCVec2(8, 20), oCVec2(16, 4), oCVec2(24, 20), oCVec2(32, 4)};
	twice.Draw2DLineStrip(zigzag, 5, 1.f, oCColor(0.4f, 1.f, 0.4f, 1.f));
	// A clipped area: a circle and a rectangle cut by the box.
	drawer.Enable2dClipping(nullptr, oCIntRect(160, 132, 84, 52));
	// The circle spans rows 118 to 198 and is cut above and below by the box; the bar after it
	// spans columns 150 to 270 and is cut at both ends.
	drawer.Draw2DCircleFilled(oCVec2(200, 158), 40.f, 1.f, oCColor(0.9f, 0.6f, 0.1f, 1.f));
	drawer.Draw2DRect(oCVec2(150, 150), oCVec2(120, 12), oCColor(0.2f, 0.2f, 0.2f, 0.8f));
	drawer.Disable2dClipping();
	// A texture turned by 0.5 radians, a filled circle, the render target.
	drawer.Draw2DTexureSizeRot(quarters, 1.f, 0.5f, oCInt2(8, 192), oCInt2(72, 248), c_oWhite, true);
	drawer.Draw2DCircleFilled(oCVec2(112, 220), 26.f, 1.f, oCColor(0.3f, 0.8f, 1.f, 0.75f));
	drawer.Draw2DCircle(oCVec2(112, 220), 28.f, 1.f, c_oWhite);
	drawer.Draw2DTexure(rt.GetColor(0), oCInt2(176, 192), oCInt2(240, 248), c_oWhite, false);
	std::vector<uint8_t> const& rgba = Read();
	EXPECT_TRUE(oTestMatchGoldenPngWithin(TARN_TEST_DATA "/Primitives2d.png", rgba, c_uSize, c_uSize, 2, 0.005));
	// Row 196 is about 2.6 rows down the 32 row target once it is stretched to 56, well above the
	// diagonal in this column. Its red is 0.9 * 255 = 229.5, stored as 230; an upside-down target
	// would give about 26.
	EXPECT_EQ(At(208, 196).r, 230) << "the target's top is red";
}
