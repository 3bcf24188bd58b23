/*
 * Runs the GL render module and checks its effects by asking GL for its state, by counting the
 * calls that pass through g_oGl and by reading pixels back. State set through States() is cached:
 * a value already held is not sent again, and some changes wait for SendPending, which a draw
 * normally triggers. Tests therefore set opposite values first and flush before they ask GL. Each
 * test gets its own module and calls InitializeModule only where the start itself matters, while
 * the memory probe and the low memory flag are shared beyond one module.
 */
#include "Files/oConfigFile.h"
#include "GlEngine/oGlBuffer.h"
#include "GlEngine/oGlRenderModule.h"
#include "Kernel/Containers/oAlloc.h"
#include "Kernel/Editor/oInfoFeed.h"
#include "Render/Module/oRenderStates.h"
#include "Support/GlTestContext.h"
#include "Support/TestFiles.h"

#include <iostream>
#include <map>

// The GL render module on a headless Mesa context.
class GlRenderModuleTest : public GlContextTest
{
protected:
	void TearDown() override
	{
		// The probe is a static hook and would outlive this test's module. Null brings back the
		// module's own way of finding the memory size.
		oIGlRenderModule::_SetVideoMemoryProbe(nullptr);
		GlContextTest::TearDown();
	}

	// Gathers the feed's properties by name. A name that came twice would keep its last value, so
	// a count of 1 below means present, not unique.
	std::map<std::string, std::string> Feed()
	{
		oCBasicInfoFeedParam receiver;
		m_oModule.AppendFeed(receiver);
		std::map<std::string, std::string> out;
		for (auto const& p : receiver.m_aProperties) out[oTestStr(p.first)] = oTestStr(p.second);
		return out;
	}

	oIGlRenderModule m_oModule;
};

TEST_F(GlRenderModuleTest, StartReadsTheContext)
{
	m_oModule.InitializeModule();
	EXPECT_EQ(oTestStr(m_oModule.GetRendererString()), reinterpret_cast<char const*>(g_oGl.GetString(GL_RENDERER)));
	EXPECT_FALSE(m_oModule.GetVersionString().IsEmpty());
	EXPECT_EQ(GLint(m_oModule.GetMaxTextureSize()), GetInt(GL_MAX_TEXTURE_SIZE));
	// The start leaves no read buffer selected. Code that calls glReadPixels on the window
	// afterwards has to choose one first, or GL reports an error.
	EXPECT_EQ(GetInt(GL_READ_BUFFER), GL_NONE);
	EXPECT_EQ(oTestStr(m_oModule.GetName()), "GL render module");
	EXPECT_TRUE(m_oModule._HackLoadAfter());
	EXPECT_EQ(m_oModule.GetMetaClass(), oCTRegisterClass<oIGlRenderModule>::MetaClass());
	EXPECT_EQ(m_oModule.GetClassId(), 27180112u);
}

TEST_F(GlRenderModuleTest, FeedNamesTheDriver)
{
	m_oModule.InitializeModule();
	std::map<std::string, std::string> feed = Feed();
	for (char const* key : {"GlRenderer", "GlVendor", "GlVersion", "GlExtensions", "MaxTextureSize", "MaxVertexShaderUniforms"})
		EXPECT_EQ(feed.count(key), 1u) << key;
	EXPECT_EQ(feed["GlRenderer"], reinterpret_cast<char const*>(g_oGl.GetString(GL_RENDERER)));
	// Two sources exist for this number: GetMaxTextureSize follows the driver, while the feed
	// repeats the value of the caps record.
	EXPECT_EQ(feed["MaxTextureSize"], "8192") << "the capability record, not the driver";
	EXPECT_EQ(feed["MaxTextureCoords"], "-1");
	// The names one by one, joined by single spaces.
	std::string const first = reinterpret_cast<char const*>(g_oGl.GetStringi(GL_EXTENSIONS, 0));
	std::string const& all = feed["GlExtensions"];
	// Comparing one character more than the first name also checks the space behind it, which
	// supposes a driver with at least two extensions.
	EXPECT_EQ(all.compare(0, first.size() + 1, first + " "), 0) << all.substr(0, 80);
	// Names joined by single spaces need one space fewer than there are names: three names, two
	// spaces. A trailing space would already break the equality.
	EXPECT_EQ(size_t(std::count(all.begin(), all.end(), ' ')), size_t(GetInt(GL_NUM_EXTENSIONS) - 1));
	EXPECT_EQ(feed.count("FreeMemory (Kb)"), 0u) << "llvmpipe answers no memory extension";
}

TEST_F(GlRenderModuleTest, CapsWithoutMemoryExtensionsReportNoMemory)
{
	// The zeros expected below hold only on a driver without these two extensions, so that is
	// checked first.
	ASSERT_FALSE(oGlHasExtension("GL_NVX_gpu_memory_info"));
	ASSERT_FALSE(oGlHasExtension("GL_ATI_meminfo"));
	// Nonzero start values show that a failed call still writes the free memory.
	unsigned total = 77, freeKb = 77;
	EXPECT_FALSE(m_oModule.GetVideoMemoryStats(total, freeKb));
	EXPECT_EQ(freeKb, 0u);
	oSRenderModuleCaps caps;
	// FillCaps has to overwrite the memory fields even when the size is unknown, or a caller would
	// go on with whatever was in the record.
	caps.m_uTotalVideoMemory = caps.m_uFreeVideoMemory = 5;
	m_oModule.FillCaps(caps);
	EXPECT_EQ(caps.m_uTotalVideoMemory, 0u);
	EXPECT_EQ(caps.m_uFreeVideoMemory, 0u);
	EXPECT_EQ(caps.m_uMaxTextureSize, 8192u);
	EXPECT_EQ(caps.m_iMaxFragmentShaderUniforms, -1);
}

namespace
{
	uint64_t s_uProbeBytes = 0;
	bool s_bProbeKnown = false;
	// The size is written in either case; the return value alone says whether it was measured.
	// That keeps a measured 0 apart from an unknown size.
	bool TestVideoMemoryProbe(uint64_t& bytes)
	{
		bytes = s_uProbeBytes;
		return s_bProbeKnown;
	}
}

TEST_F(GlRenderModuleTest, OnlyAMeasuredSmallMemoryIsLow)
{
	struct
	{
		bool m_bKnown;
		uint64_t m_uMiB;
		bool m_bLow;
		char const* m_szWhy;
	} const cases[] = {
		{true, 256, true, "256 MiB is below 384 MiB"},
		{true, 512, false, "512 MiB is enough"},
		{true, 384, false, "384 MiB itself is not below"},
		{false, 0, false, "unknown memory keeps mips and anisotropy"},
		{true, 0, true, "a measured zero is low"},
	};
	oIGlRenderModule::_SetVideoMemoryProbe(&TestVideoMemoryProbe);
	for (auto const& c : cases)
	{
		s_bProbeKnown = c.m_bKnown;
		// The table is in MiB and the probe answers in bytes: 256 becomes 268435456, below the
		// border of 384 MiB, which is 402653184. The border itself does not count as low.
		s_uProbeBytes = c.m_uMiB * 1024 * 1024;
		// The flag starts as the opposite of the expected value, so InitializeModule has to write
		// it in both directions.
		g_bLowMemoryGPU = !c.m_bLow;
		m_oModule.InitializeModule();
		EXPECT_EQ(g_bLowMemoryGPU, c.m_bLow) << c.m_szWhy;
	}
	oIGlRenderModule::_SetVideoMemoryProbe(nullptr);
	m_oModule.InitializeModule();
	EXPECT_FALSE(g_bLowMemoryGPU) << "llvmpipe's memory is unknown";
}

TEST_F(GlRenderModuleTest, RenderKeysAreReadAtStartAndOnChange)
{
	oCTestTempDir dir;
	ASSERT_TRUE(dir.Write("engine.ini", "[Render]\nEnableGpuTiming=1\nQueryMaxWaitMicroSec=500\n"));
	oCConfigFile file;
	ASSERT_TRUE(file.Open(oCTStr<char>(dir.File("engine.ini").c_str())));
	oCConfigFileSignal signal;
	m_oModule.PreInitialize(file, signal);
	// PreInitialize alone changes no setting; the keys are applied by InitializeModule.
	EXPECT_FALSE(m_oModule.IsGpuTimingOn());
	m_oModule.InitializeModule();
	EXPECT_TRUE(m_oModule.IsGpuTimingOn()) << "the key counts from the start";
	EXPECT_EQ(m_oModule.GetQueryMaxWaitMicroSec(), 500u);
	// The new text leaves out the wait key. A missing key must not reset the limit, so 500 stays
	// instead of the 10000 a module starts with.
	ASSERT_TRUE(dir.Write("engine.ini", "[Render]\nEnableGpuTiming=0\n"));
	// The handler is called directly here, not through the signal.
	m_oModule.ConfigFileModified();
	EXPECT_FALSE(m_oModule.IsGpuTimingOn());
	EXPECT_EQ(m_oModule.GetQueryMaxWaitMicroSec(), 500u) << "a missing key keeps its value";
}

TEST_F(GlRenderModuleTest, ClearSendsOnlyTheAskedBuffers)
{
	// Depth writes off and blending on are the opposite of the defaults, so the checks below show
	// that Clear applied them. The depth mask matters for the clear itself, since glClear leaves
	// depth untouched while it is off.
	States().SetDepthWrite(false);
	States().EnableBlend(true);
	g_oGl.ResetCounts();
	m_oModule.Clear(oCColor(0, 1, 0, 1), false, false, true);
	EXPECT_EQ(g_oGl.GetCount(oCGlFunctions::eClear), 0u) << "nothing asked: no glClear (stencil is not cleared)";
	EXPECT_EQ(GetInt(GL_DEPTH_WRITEMASK), GL_TRUE) << "the default states still apply, depth writes on";
	EXPECT_FALSE(IsOn(GL_BLEND));

	m_oModule.Clear(oCColor(0, 1, 0, 1), true, true, false);
	EXPECT_EQ(g_oGl.GetCount(oCGlFunctions::eClear), 1u);
	unsigned char px[4] = {};
	// glReadPixels takes its pixels from the selected read buffer, so the buffer that was just
	// cleared is named first.
	g_oGl.ReadBuffer(GL_BACK);
	g_oGl.ReadPixels(1, 1, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px);
	// Red, green and blue are packed into one number: 0, 255, 0 gives 255 * 0x100 = 0x00FF00.
	EXPECT_EQ(px[0] * 0x10000 + px[1] * 0x100 + px[2], 0x00FF00);
	GLfloat depth = 0;
	g_oGl.GetFloatv(GL_DEPTH_CLEAR_VALUE, &depth);
	EXPECT_EQ(depth, 1.0f);
}

TEST_F(GlRenderModuleTest, PolygonOffsetOnlyForNonZeroValues)
{
	// Rows that switch the offset on and off alternate, so each off row must undo what the row
	// before it left in GL. Negative zero compares equal to zero as a float, although its bits
	// differ.
	struct
	{
		float m_fFactor, m_fUnits;
		bool m_bOn;
		char const* m_szWhy;
	} const cases[] = {
		{0.0f, 1.0f, true, "units alone switch it on"},
		{0.0f, -0.0f, false, "negative zero is zero"},
		{-1.0f, 0.0f, true, "a factor alone switches it on"},
		{0.0f, 0.0f, false, "both zero"},
	};
	for (auto const& c : cases)
	{
		oCRenderStates states;
		states.m_fPolygonOffsetFactor = c.m_fFactor;
		states.m_fPolygonOffsetUnits = c.m_fUnits;
		m_oModule.ApplyRenderStates(states);
		EXPECT_EQ(IsOn(GL_POLYGON_OFFSET_FILL), c.m_bOn) << c.m_szWhy;
		m_oModule.PolygonOffsetFill(c.m_fFactor, c.m_fUnits);
		// ApplyRenderStates is checked on the fill switch, PolygonOffsetFill on the line switch.
		EXPECT_EQ(IsOn(GL_POLYGON_OFFSET_LINE), c.m_bOn) << c.m_szWhy;
	}
}

TEST_F(GlRenderModuleTest, RenderStatesReachGl)
{
	oCRenderState blocks;
	blocks.m_aTargets[1].m_uBlendMode = oSBlendMode::Additive;
	blocks.m_aTargets[2].m_uBlendMode = oSBlendMode::OneOne;
	blocks.m_aTargets[2].m_uBlendEquation = oSBlendEquation::Max;
	oCRenderStates states;
	// Registering stores an id for the contents of blocks in states.m_uRenderStateId. Blocks with
	// equal contents get the same id, as the checks at the end show.
	states.RegisterRenderState(blocks);
	states.m_uZTest = oSZTestMode::LessEqual;
	states.m_bDepthWrite = true;
	states.m_oScissor = oCIntRect(2, 3, 4, 5);
	// Switched on beforehand, so that ApplyRenderStates has something to turn off.
	States().EnableAlphaTest();
	m_oModule.ApplyRenderStates(states);
	EXPECT_TRUE(IsOn(GL_BLEND)) << "one buffer blends: blending is on";
	// The second argument is the draw buffer: blend factors and equations are kept for each
	// attachment.
	EXPECT_EQ(GetInt(GL_BLEND_DST_RGB, 1), GL_ONE);
	EXPECT_EQ(GetInt(GL_BLEND_SRC_RGB, 2), GL_ONE);
	EXPECT_EQ(GetInt(GL_BLEND_EQUATION_RGB, 2), GL_MAX);
	EXPECT_EQ(GetInt(GL_DEPTH_FUNC), GL_LEQUAL);
	EXPECT_TRUE(IsOn(GL_SCISSOR_TEST));
	EXPECT_FALSE(States().IsAlphaTestOn());
	EXPECT_EQ(oCRenderState::RegisterOrGetRenderStateId(blocks), states.m_uRenderStateId) << "equal blocks share an id";
	blocks.m_aTargets[3].m_uBlendEquation = oSBlendEquation::Min;
	EXPECT_NE(oCRenderState::RegisterOrGetRenderStateId(blocks), states.m_uRenderStateId) << "attachment 3 differs";
}

TEST_F(GlRenderModuleTest, UiPassStates)
{
	// Depth test, front-face culling and scissor are set against what the pass needs, so that each
	// of them has to change.
	States().SetZTest(oSZTestMode::Less);
	States().SetFaceCulling(oSFaceCulling::Front);
	States().EnableScisors(0, 0, 4, 4);
	m_oModule.BeginRenderingUiOnView(oCUInt2(40, 20));
	// Without this flush the changes may still wait in the cache, and GL would answer with the
	// state from before the pass.
	States().SendPending(); // as the pass's first draw does
	EXPECT_FALSE(IsOn(GL_DEPTH_TEST));
	EXPECT_FALSE(IsOn(GL_CULL_FACE));
	EXPECT_FALSE(IsOn(GL_SCISSOR_TEST));
	EXPECT_TRUE(IsOn(GL_BLEND));
	EXPECT_EQ(GetInt(GL_BLEND_DST_RGB, 0), GL_ONE_MINUS_SRC_ALPHA);
	GLint vp[4] = {};
	g_oGl.GetIntegerv(GL_VIEWPORT, vp);
	EXPECT_EQ(vp[2], 40);
	EXPECT_EQ(vp[3], 20);
	EXPECT_TRUE(States().IsTexture2dOn());
	m_oModule.EndRenderingUiOnView();
	States().SendPending(); // as the next draw does
	EXPECT_TRUE(IsOn(GL_CULL_FACE)) << "the pass ends with back-face culling";
	EXPECT_EQ(GetInt(GL_CULL_FACE_MODE), GL_BACK);
}

TEST_F(GlRenderModuleTest, ScreenShotRowsTopFirst)
{
	// Red over the top half, blue over the bottom half (GL's y goes up).
	States().SetViewport(0, 0, c_uWidth, c_uHeight);
	// glClear ignores the viewport but obeys the scissor box, so the box is what limits each
	// colour to its half.
	States().EnableScisors(0, c_uHeight / 2, c_uWidth, c_uHeight / 2);
	States().SetClearColor(oCColor(1, 0, 0, 1));
	g_oGl.Clear(GL_COLOR_BUFFER_BIT);
	States().EnableScisors(0, 0, c_uWidth, c_uHeight / 2);
	States().SetClearColor(oCColor(0, 0, 1, 1));
	g_oGl.Clear(GL_COLOR_BUFFER_BIT);
	States().DisableScisors();

	struct
	{
		int m_iX, m_iY, m_iW, m_iH;
		unsigned m_uBytes;
		unsigned char m_uFirstRed, m_uLastBlue;
		char const* m_szWhy;
	} const cases[] = {
		{0, 0, int(c_uWidth), int(c_uHeight), c_uWidth * 3 * c_uHeight, 255, 255, "the whole window: red row first"},
		{0, int(c_uHeight) / 2 - 1, 3, 2, 18, 255, 255, "3x2 across the edge: 18 bytes, its top row red"},
		{0, 0, 3, 2, 18, 0, 255, "3x2 in the blue half"},
	};
	for (auto const& c : cases)
	{
		// The viewport chooses the region that is read. In the second row it covers one blue line,
		// at c_uHeight / 2 - 1, and the red line above it; after the flip the red line comes first
		// and the blue one last.
		States().SetViewport(c.m_iX, c.m_iY, c.m_iW, c.m_iH);
		unsigned char* rgb = nullptr;
		oCUInt2 size;
		ASSERT_TRUE(m_oModule.TakeScreenShotToMemory(rgb, size)) << c.m_szWhy;
		EXPECT_EQ(size.m_uX * 3 * size.m_uY, c.m_uBytes) << c.m_szWhy;
		// Rows are packed without padding: 3 pixels take 9 bytes, so two rows take 18. Rows
		// aligned to 4 bytes, GL's default for reading, would take 12 each.
		EXPECT_EQ(oCBasicAllocator::GetBlockSize(rgb), size_t(c.m_uBytes)) << c.m_szWhy;
		EXPECT_EQ(rgb[0], c.m_uFirstRed) << c.m_szWhy;
		EXPECT_EQ(rgb[c.m_uBytes - 1], c.m_uLastBlue) << "last pixel's blue: " << c.m_szWhy;
		// The pixel block belongs to the caller, who has to give it back to this allocator.
		oCBasicAllocator::Deallocate(rgb);
	}
	States().SetViewport(0, 0, 0, 0);
	// A pointer that is not null and a size that is not zero show that a failed call resets both
	// outputs.
	unsigned char* rgb = reinterpret_cast<unsigned char*>(1);
	oCUInt2 size(5, 5);
	EXPECT_FALSE(m_oModule.TakeScreenShotToMemory(rgb, size)) << "an empty viewport has nothing to read";
	EXPECT_EQ(rgb, nullptr);
	EXPECT_EQ(size.m_uX + size.m_uY, 0u);
}

// A steady frame (clear, UI pass) sends only real state changes: repeating
// a pass sends nothing, and no frame reads state back or makes GL objects.
TEST_F(GlRenderModuleTest, SteadyFramesSendNoRepeatedState)
{
	m_oModule.InitializeModule();
	auto frame = [&] {
		m_oModule.Clear(oCColor(0, 0, 0, 1), true, true, false);
		m_oModule.BeginRenderingUiOnView(oCUInt2(c_uWidth, c_uHeight));
		m_oModule.EndRenderingUiOnView();
	};
	// The first frame also sends the changes from the start state, so it is left out of the count.
	frame();
	g_oGl.ResetCounts();
	frame();
	uint64_t const perFrame = g_oGl.GetTotalCount();
	EXPECT_EQ(g_oGl.GetKindCount(oCGlFunctions::eKindQuery), 0u) << "no glGet* per frame";
	EXPECT_EQ(g_oGl.GetKindCount(oCGlFunctions::eKindCreate), 0u) << "no GL object per frame";
	EXPECT_EQ(g_oGl.GetCount(oCGlFunctions::eClear), 1u);
	std::cout << "GL calls per steady frame (clear + UI pass): " << perFrame << "\n";
	RecordProperty("GlCallsPerFrame", int(perFrame));
	g_oGl.ResetCounts();
	frame();
	EXPECT_EQ(g_oGl.GetTotalCount(), perFrame) << "every steady frame sends the same";

	// The UI pass turns culling off and its end turns it on again: with
	// nothing drawn between them GL is not told.
	g_oGl.ResetCounts();
	m_oModule.BeginRenderingUiOnView(oCUInt2(c_uWidth, c_uHeight));
	m_oModule.EndRenderingUiOnView();
	EXPECT_EQ(g_oGl.GetTotalCount(), 0u) << "a UI pass after a UI pass, drawing nothing, sends nothing";

	m_oModule.BeginRenderingUiOnView(oCUInt2(c_uWidth, c_uHeight));
	g_oGl.ResetCounts();
	m_oModule.BeginRenderingUiOnView(oCUInt2(c_uWidth, c_uHeight));
	EXPECT_EQ(g_oGl.GetTotalCount(), 0u) << "a pass whose states are all held sends nothing";
	// This clear follows a UI pass and has to bring back the default states first. Only the next
	// one finds them already held and sends a single call.
	m_oModule.Clear(oCColor(0, 0, 0, 1), true, true, false);
	g_oGl.ResetCounts();
	m_oModule.Clear(oCColor(0, 0, 0, 1), true, true, false);
	EXPECT_EQ(g_oGl.GetTotalCount(), 1u) << "a second clear is the glClear alone";
}
