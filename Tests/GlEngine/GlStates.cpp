/*
 * Drives the GL state record, reads the results back through glGet* and counts the calls it takes
 * to get there. The record remembers what it was given and skips a value it already holds; after
 * ResetInternalStates it holds nothing until Init sends a full set. Depth, blend and scissor
 * settings reach GL at once, while face culling waits for SendPending or the next draw made
 * through g_oGl. Blending is recorded per draw buffer, with a fallback when the per-buffer calls
 * are absent. In the tables of cases a row starts from the state the row before it left.
 */
#include "Math/Geometry/oRect.h"
#include "Render/Module/oRenderStates.h"
#include "Support/GlTestContext.h"

#include <cstring>
#include <functional>
#include <vector>

// The state record read back through glGet* on Mesa.
class GlStatesTest : public GlContextTest
{
};

TEST_F(GlStatesTest, InitSendsEveryRecordedState)
{
	// Dirty the context behind the record's back, then Init must undo it all.
	g_oGl.Enable(GL_BLEND);
	g_oGl.Enable(GL_CULL_FACE);
	g_oGl.Enable(GL_DEPTH_TEST);
	g_oGl.Enable(GL_SCISSOR_TEST);
	g_oGl.DepthMask(GL_TRUE);
	g_oGl.ClearColor(1, 1, 1, 1);
	// Init has to send each value without consulting the record, which knows nothing of the direct
	// calls above and could take a state for already set.
	States().Init();
	EXPECT_FALSE(IsOn(GL_BLEND));
	EXPECT_FALSE(IsOn(GL_CULL_FACE));
	EXPECT_FALSE(IsOn(GL_DEPTH_TEST));
	EXPECT_FALSE(IsOn(GL_SCISSOR_TEST));
	EXPECT_FALSE(IsOn(GL_POLYGON_OFFSET_FILL));
	EXPECT_EQ(GetInt(GL_DEPTH_WRITEMASK), GL_FALSE);
	EXPECT_EQ(GetInt(GL_BLEND_SRC_RGB, 3), GL_SRC_ALPHA);
	EXPECT_EQ(GetInt(GL_BLEND_DST_RGB, 3), GL_ONE_MINUS_SRC_ALPHA);
	GLfloat clear[4] = {};
	g_oGl.GetFloatv(GL_COLOR_CLEAR_VALUE, clear);
	EXPECT_EQ(clear[0] + clear[1] + clear[2] + clear[3], 0.0f);
	EXPECT_TRUE(States().IsInitialised());
	EXPECT_FALSE(States().IsAlphaTestOn());
	EXPECT_FALSE(States().IsTexture2dOn());
}

TEST_F(GlStatesTest, DepthTestModes)
{
	struct
	{
		unsigned m_uMode;
		bool m_bOn;
		GLenum m_eFunc;
		char const* m_szWhy;
	} const cases[] = {
		{0, false, 0, "0 switches the test off"},
		{1, true, GL_LESS, "less"},
		{2, true, GL_LEQUAL, "less or equal"},
		{3, true, GL_GREATER, "greater"},
		{4, true, GL_GEQUAL, "greater or equal"},
		{5, true, GL_EQUAL, "equal"},
		{6, true, GL_GEQUAL, "an unknown mode is greater or equal, like 4"},
		{1, true, GL_LESS, "from greater or equal back to less re-sends the function"},
	};
	// The order of the rows matters: each starts from the mode before it, which is what lets the
	// last one show the function being sent again.
	for (auto const& c : cases)
	{
		States().SetZTest(c.m_uMode);
		EXPECT_EQ(IsOn(GL_DEPTH_TEST), c.m_bOn) << c.m_szWhy;
		if (c.m_bOn)
		{
			EXPECT_EQ(GetInt(GL_DEPTH_FUNC), GLint(c.m_eFunc)) << c.m_szWhy;
		}
		// The record returns the mode as it was given: 6 stays 6, though GL holds the same
		// function as for 4.
		EXPECT_EQ(States().GetZTest(), c.m_uMode) << c.m_szWhy;
	}
}

TEST_F(GlStatesTest, FaceCullingAndDepthWrites)
{
	struct
	{
		unsigned m_uMode;
		bool m_bOn;
		GLenum m_eFace;
		char const* m_szWhy;
	} const cases[] = {
		{1, true, GL_FRONT, "front faces"},
		{2, true, GL_BACK, "back faces"},
		{0, false, GL_BACK, "0 switches culling off and keeps the face"},
		{1, true, GL_FRONT, "switched on again with another face"},
	};
	for (auto const& c : cases)
	{
		States().SetFaceCulling(c.m_uMode);
		States().SendPending(); // as the next draw does
		EXPECT_EQ(IsOn(GL_CULL_FACE), c.m_bOn) << c.m_szWhy;
		EXPECT_EQ(GetInt(GL_CULL_FACE_MODE), GLint(c.m_eFace)) << c.m_szWhy;
	}
	// Depth writes need no SendPending: GL has the new value straight away.
	States().SetDepthWrite(true);
	EXPECT_EQ(GetInt(GL_DEPTH_WRITEMASK), GL_TRUE);
	States().SetDepthWrite(false);
	EXPECT_EQ(GetInt(GL_DEPTH_WRITEMASK), GL_FALSE);
}

// Face culling reaches GL with the next draw: changes undone before it send
// nothing, and a draw sends what the record was last given.
TEST_F(GlStatesTest, FaceCullingWaitsForTheNextDraw)
{
	// An empty draw, with a vertex array bound as the core profile wants.
	GLuint vertexArray = 0;
	g_oGl.GenVertexArrays(1, &vertexArray);
	g_oGl.BindVertexArray(vertexArray);
	// A known start for the table: culling on, back faces, already sent, so the first row's draw
	// owes nothing from before.
	States().SetFaceCulling(oSFaceCulling::Back);
	States().SendPending();
	struct
	{
		std::vector<unsigned> m_auModes; // set in order, then a draw
		uint64_t m_uCalls;               // glEnable, glDisable and glCullFace calls
		bool m_bOn;
		GLenum m_eFace;
		char const* m_szWhy;
	} const cases[] = {
		{{oSFaceCulling::None, oSFaceCulling::Back}, 0, true, GL_BACK, "off, then on again: nothing"},
		{{oSFaceCulling::Front, oSFaceCulling::Back}, 0, true, GL_BACK, "the other face, then back: nothing"},
		{{oSFaceCulling::Front, oSFaceCulling::None}, 1, false, GL_BACK, "only the last change is sent"},
		{{}, 0, false, GL_BACK, "a draw with nothing held back sends nothing"},
		{{oSFaceCulling::Front}, 2, true, GL_FRONT, "on, with its face"},
	};
	// Third row: front, then none leaves culling off, so one glDisable goes out and the face stays
	// back. Last row: going from off with back to on with front takes glEnable and glCullFace, two
	// calls.
	for (auto const& c : cases)
	{
		for (unsigned mode : c.m_auModes)
			States().SetFaceCulling(mode);
		g_oGl.ResetCounts();
		// Zero vertices draw nothing, yet the call still goes through g_oGl, which sends the
		// culling held back.
		g_oGl.DrawArrays(GL_POINTS, 0, 0);
		EXPECT_EQ(g_oGl.GetCount(oCGlFunctions::eEnable) + g_oGl.GetCount(oCGlFunctions::eDisable) + g_oGl.GetCount(oCGlFunctions::eCullFace),
			c.m_uCalls)
			<< c.m_szWhy;
		EXPECT_EQ(IsOn(GL_CULL_FACE), c.m_bOn) << c.m_szWhy;
		EXPECT_EQ(GetInt(GL_CULL_FACE_MODE), GLint(c.m_eFace)) << c.m_szWhy;
	}
	g_oGl.BindVertexArray(0);
	g_oGl.DeleteVertexArrays(1, &vertexArray);
}

TEST_F(GlStatesTest, BlendModesAndEquationsPerBuffer)
{
	ASSERT_TRUE(g_oGl.Has(oCGlFunctions::eBlendFunci)) << "llvmpipe answers GL 4.5";
	struct
	{
		std::function<void(oCGlStates&)> m_fSet;
		unsigned m_uBuffer;
		GLenum m_eSrc, m_eDst;
		bool m_bAdditive, m_bOneOne;
		char const* m_szWhy;
	} const cases[] = {
		{[](oCGlStates& s) { s.BlendModeAdditive(2); }, 2, GL_SRC_ALPHA, GL_ONE, true, false, "additive"},
		{[](oCGlStates& s) { s.BlendModeOneOne(3); }, 3, GL_ONE, GL_ONE, false, true, "one-one"},
		{[](oCGlStates& s) { s.BlendModeAdditive(true, 1); }, 1, GL_SRC_ALPHA, GL_ONE, true, false, "additive by flag"},
		{[](oCGlStates& s) { s.BlendModeAdditive(false, 1); }, 1, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, false, false,
			"additive flag off is alpha blending and is recorded as such"},
		{[](oCGlStates& s) { s.BlendModeNone(2); }, 2, GL_SRC_ALPHA, GL_ONE, true, false, "none leaves the function alone"},
		{[](oCGlStates& s) { s.BlendModeAlpha(3); }, 3, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, false, false, "alpha"},
	};
	// Later rows build on earlier ones: row one makes buffer 2 additive, which is what none must
	// leave in place in row five, and buffer 3 goes from one-one to alpha.
	for (auto const& c : cases)
	{
		States().EnableAlphaTest();
		c.m_fSet(States());
		EXPECT_EQ(GetInt(GL_BLEND_SRC_RGB, c.m_uBuffer), GLint(c.m_eSrc)) << c.m_szWhy;
		EXPECT_EQ(GetInt(GL_BLEND_DST_RGB, c.m_uBuffer), GLint(c.m_eDst)) << c.m_szWhy;
		EXPECT_EQ(States().IsAdditive(c.m_uBuffer), c.m_bAdditive) << c.m_szWhy;
		EXPECT_EQ(States().IsOneOne(c.m_uBuffer), c.m_bOneOne) << c.m_szWhy;
	}
	// Buffer 0 kept the alpha function of Init through all of that.
	EXPECT_EQ(GetInt(GL_BLEND_DST_RGB, 0), GL_ONE_MINUS_SRC_ALPHA);

	GLenum const equations[] = {GL_FUNC_ADD, GL_FUNC_SUBTRACT, GL_MIN, GL_MAX};
	// Equation e goes to buffer 3 - e, so buffer 3 adds and buffer 0 takes the maximum. The two
	// numbers differ in each round, so swapped arguments would show.
	for (unsigned e = 0; e < 4; ++e)
	{
		States().SetBlendEquation(e, 3 - e);
		EXPECT_EQ(GetInt(GL_BLEND_EQUATION_RGB, 3 - e), GLint(equations[e])) << "equation " << e;
		EXPECT_EQ(States().GetBlendEquation(3 - e), e);
	}
	States().EnableBlend(true);
	EXPECT_TRUE(IsOn(GL_BLEND));
	States().EnableBlend(false);
	EXPECT_FALSE(IsOn(GL_BLEND));
}

TEST_F(GlStatesTest, ScissorOffsetsAndClearValues)
{
	States().EnableScisors(oCIntRect(0, 5, 0, 5));
	EXPECT_TRUE(IsOn(GL_SCISSOR_TEST)) << "zero width with a height still scissors";
	GLint box[4] = {};
	g_oGl.GetIntegerv(GL_SCISSOR_BOX, box);
	EXPECT_EQ(box[1], 5);
	EXPECT_EQ(box[2], 0);
	EXPECT_EQ(box[3], 5);
	States().EnableScisors(oCIntRect(3, 3, 0, 0));
	EXPECT_FALSE(IsOn(GL_SCISSOR_TEST)) << "zero width and height switch it off";
	// With the test on and an empty box nothing can be drawn at all, unlike the rectangle form,
	// which takes zero by zero as off.
	States().EnableScisors(1, 2, 0, 0);
	EXPECT_TRUE(IsOn(GL_SCISSOR_TEST)) << "the four-number form always enables";
	States().DisableScisors();
	EXPECT_FALSE(IsOn(GL_SCISSOR_TEST));

	States().EnablePolygonOffsetFill(1.5f, 2.0f);
	EXPECT_TRUE(IsOn(GL_POLYGON_OFFSET_FILL));
	EXPECT_TRUE(IsOn(GL_POLYGON_OFFSET_LINE));
	GLfloat f = 0, u = 0;
	g_oGl.GetFloatv(GL_POLYGON_OFFSET_FACTOR, &f);
	g_oGl.GetFloatv(GL_POLYGON_OFFSET_UNITS, &u);
	EXPECT_EQ(f, 1.5f);
	EXPECT_EQ(u, 2.0f);
	States().DisablePolygonOffsetFill();
	EXPECT_FALSE(IsOn(GL_POLYGON_OFFSET_FILL));
	EXPECT_FALSE(IsOn(GL_POLYGON_OFFSET_LINE));

	States().SetClearColor(oCColor(0.25f, 0.5f, 0.75f, 1.0f));
	GLfloat c[4] = {};
	g_oGl.GetFloatv(GL_COLOR_CLEAR_VALUE, c);
	EXPECT_EQ(c[0], 0.25f);
	EXPECT_EQ(c[2], 0.75f);
	States().SetZClearDepth(0.25f);
	g_oGl.GetFloatv(GL_DEPTH_CLEAR_VALUE, &f);
	EXPECT_EQ(f, 0.25f);
	States().SetViewport(1, 2, 30, 20);
	GLint vp[4] = {};
	g_oGl.GetIntegerv(GL_VIEWPORT, vp);
	// Packs the viewport into one number so that a single comparison covers it: x 1 gives 1000, y
	// 2 gives 200, width 30 gives 30 and height 20 gives 200000, together 201230.
	EXPECT_EQ(vp[0] * 1000 + vp[1] * 100 + vp[2] + vp[3] * 10000, 1000 + 200 + 30 + 200000);
}

TEST_F(GlStatesTest, ColorWritesOnAFramebufferObject)
{
	GLuint fbo = 0;
	g_oGl.GenFramebuffers(1, &fbo);
	// A framebuffer object is needed because GL_COLOR_ATTACHMENTn is no valid draw buffer for
	// framebuffer 0. Its draw buffers can be set and read back without a texture attached.
	g_oGl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, fbo);
	// A count, not an index: 3 switches on buffers 0 to 2 and leaves buffer 3 at none.
	States().EnableColorWrite(true, 3);
	EXPECT_EQ(GetInt(GL_DRAW_BUFFER0), GL_COLOR_ATTACHMENT0);
	EXPECT_EQ(GetInt(GL_DRAW_BUFFER2), GL_COLOR_ATTACHMENT2);
	EXPECT_EQ(GetInt(GL_DRAW_BUFFER3), GL_NONE);
	States().EnableColorWrite(false, 3);
	EXPECT_EQ(GetInt(GL_DRAW_BUFFER0), GL_NONE) << "off sends no buffer at all";
	States().EnableColorWrite(true, 9);
	EXPECT_EQ(GetInt(GL_DRAW_BUFFER3), GL_COLOR_ATTACHMENT3) << "more than four are four";
	g_oGl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
	g_oGl.DeleteFramebuffers(1, &fbo);
}

TEST_F(GlStatesTest, HeldValuesAreNotSentAgain)
{
	oCGlStates& s = States();
	s.SetZTest(2);
	s.SetFaceCulling(2);
	s.BlendModeAdditive(1);
	s.SetBlendEquation(1, 1);
	s.EnableScisors(1, 1, 4, 4);
	s.EnablePolygonOffsetFill(1, 1);
	s.SetClearColor(oCColor(1, 0, 0, 1));
	s.SetViewport(0, 0, 8, 8);
	g_oGl.ResetCounts();
	for (int repeat = 0; repeat < 3; ++repeat)
	{
		s.SetZTest(2);
		s.SetZTest(6); // the same function as 4, and 4 is not held: sent once below
		s.SetZTest(2);
		s.SetFaceCulling(2);
		s.BlendModeAdditive(1);
		s.BlendModeAdditive(true, 1);
		s.SetBlendEquation(1, 1);
		s.EnableScisors(1, 1, 4, 4);
		s.EnablePolygonOffsetFill(1, 1);
		s.SetClearColor(oCColor(1, 0, 0, 1));
		s.SetViewport(0, 0, 8, 8);
		// Depth writes and blending are not set before the loop: off is what Init left them at, so
		// asking for off again sends nothing.
		s.SetDepthWrite(false);
		s.EnableBlend(false);
	}
	// Only the depth function changes, twice per round.
	EXPECT_EQ(g_oGl.GetCount(oCGlFunctions::eDepthFunc), 6u);
	// Each round starts at 2, goes to 6 and comes back: two glDepthFunc calls, six in three
	// rounds. An equal total means that the other setters sent nothing.
	EXPECT_EQ(g_oGl.GetTotalCount(), 6u);

	// Before Init nothing is known: everything is sent.
	s.ResetInternalStates();
	g_oGl.ResetCounts();
	// While the record is unknown, a value just set is not held either, so two equal calls are two
	// sends.
	s.SetDepthWrite(true);
	s.SetDepthWrite(true);
	EXPECT_EQ(g_oGl.GetCount(oCGlFunctions::eDepthMask), 2u);
	s.Init();
}

namespace
{
	void* GlWithoutPerBufferBlending(char const* name)
	{
		// A null address makes Load treat the entry as absent; the other names get the address SDL
		// finds.
		if (std::strcmp(name, "glBlendFunci") == 0 || std::strcmp(name, "glBlendEquationi") == 0) return nullptr;
		return SDL_GL_GetProcAddress(name);
	}
}

TEST_F(GlStatesTest, WithoutPerBufferBlendingBufferZeroSetsAll)
{
	// A copy of the whole function table, put back at the end because g_oGl is shared with the
	// other tests.
	oCGlFunctions const saved = g_oGl;
	ASSERT_TRUE(g_oGl.Load(&GlWithoutPerBufferBlending));
	EXPECT_FALSE(g_oGl.Has(oCGlFunctions::eBlendFunci));
	States().Init();
	g_oGl.ResetCounts();
	// The plain calls change all buffers at once, so a request for buffer 2 or 3 cannot be met
	// alone and is not sent.
	States().BlendModeOneOne(2);
	States().SetBlendEquation(2, 3);
	EXPECT_EQ(g_oGl.GetTotalCount(), 0u) << "other buffers send nothing";
	States().BlendModeOneOne(0);
	States().SetBlendEquation(3, 0);
	EXPECT_EQ(GetInt(GL_BLEND_SRC_RGB, 2), GL_ONE) << "the plain call sets every buffer";
	EXPECT_EQ(GetInt(GL_BLEND_EQUATION_RGB, 3), GL_MAX);
	// The record follows GL here: setting buffer 0 has also written the mode into the entries of
	// the other buffers.
	EXPECT_TRUE(States().IsOneOne(3));
	EXPECT_EQ(States().GetBlendEquation(1), unsigned(oSBlendEquation::Max));
	g_oGl = saved;
}
