// The game's first level from its cooked resource folder to a lit frame: the
// GL engine starts headless (SDL offscreen over Mesa) through the main driver
// on a copy of TarnResources/, the streamer loads "Levels/First/
// Courtyard.level.ot" into a scene, frames run through the deferred path
// and its post chain (bloom, colour grading and gamma from the level's
// settings), and the main view is read
// back at 1280 x 720 and compared with a golden PNG: every channel within 3,
// at most 0.5 % of the pixels off (llvmpipe edge pixels). Each run is a child
// process of its own (the start-up hooks are the process's), checked for
// leaks before it exits. Regenerate the golden with
//     TARN_REGENERATE_GOLDENS=1 ./TestGame --gtest_filter='FirstLevel.LitFrame*'

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "Basis/oCamera.h"
#include "Engine/App/oEngineMain.h"
#include "Engine/App/oGame.h"
#include "Engine/Objects/oGameObject.h"
#include "Engine/Scene/oGameScene.h"
#include "Engine/App/oGameState.h"
#include "Engine/Scene/oGameStreamer.h"
#include "Files/oConfigFile.h"
#include "GlEngine/oGlEngine.h"
#include "GlEngine/oGlFunctions.h"
#include "GlEngine/oGlRenderWindow.h"
#include "Kernel/Platform/oApplication.h"
#include "Kernel/Runtime/oGlobalFunction.h"
#include "Kernel/Platform/oMac.h"
#include "Render/Views/oDeferredPbrLightsLayer.h"
#include "Render/Module/oGfxView.h"
#include "Render/Shaders/oGraphicsId.h"
#include "Render/Materials/oMaterial.h"
#include "Render/Pipeline/oPostFxRenderLayer.h"
#include "Render/Pipeline/oRenderTarget.h"
#include "Render/Shaders/oShaderParam.h"
#include "Render/Views/oRenderPass.h"
#include "Render/Pipeline/oRenderPipeline.h"
#include "Render/Module/oRenderSettings.h"
#include "Render/Views/oViewRenderLayer.h"
#include "Resource/oArchive.h"
#include "Serialization/oSerializer.h"
#include "FirstLevelSetup.h"
#include "Support/TestPng.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define oFIRST_LEVEL_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define oFIRST_LEVEL_ASAN 1
#endif
#ifdef oFIRST_LEVEL_ASAN
#include <dlfcn.h>
#include <sanitizer/lsan_interface.h>
// The undefined-behaviour checker keeps a few blocks of its own for the run,
// and llvmpipe keeps a few bytes per context now and then (a race in its
// first draw-path operation); neither is the engine's.
extern "C" char const* __lsan_default_suppressions()
{
	return "leak:libubsan.so\nleak:swrast_dri.so\nleak:libEGL_mesa.so\nleak:libLLVM\n";
}
#endif

namespace
{
	constexpr unsigned c_uWidth = c_uFirstLevelWidth;
	constexpr unsigned c_uHeight = c_uFirstLevelHeight;
	// Frames before the one read back: the level loads in the first.
	constexpr unsigned c_uFrames = 3;

	// What one run saw, written by the game, its state and the window.
	struct oSFirstLevelRun
	{
		std::vector<uint8_t> m_aRgba;
		std::vector<std::string> m_asTrace;
		unsigned m_uFrame = 0;
		bool m_bLevelLoaded = false;
		uint64_t m_uDraws = 0;
		uint64_t m_uCompiles = 0;
		uint64_t m_uProgramBinaries = 0;
		unsigned m_uGlErrors = 0;
		// Per pass of the scene layer after the frame read back: "Opaque 7".
		std::vector<std::string> m_asPassBatches;
		unsigned m_uLights = 0;
		std::vector<std::string> m_asSchedule;
		// Engine-allocator bytes of each frame's pipeline, in frame order.
		std::vector<uint64_t> m_aFrameAllocations;
	};
	// What follows the lit frame in the next run.
	oEFirstLevelPost s_ePost = oEFirstLevelPost::Shipped;
	oSFirstLevelRun& Run()
	{
		static oSFirstLevelRun s_oRun;
		return s_oRun;
	}

	// The main window: the last frame is read back before it is shown.
	class oCFirstLevelWindow : public oCGlRenderWindow
	{
	public:
		void SwapBuffer() override
		{
			oSFirstLevelRun& run = Run();
			if (oCFirstLevelPipeline const* pipeline = dynamic_cast<oCFirstLevelPipeline const*>(oFirstLevelPipeline()))
				run.m_aFrameAllocations.push_back(pipeline->m_u64LastFrameAllocatedBytes);
			if (run.m_uFrame == c_uFrames && run.m_aRgba.empty())
			{
				run.m_uDraws = g_oGl.GetCount(oCGlFunctions::eDrawElements) + g_oGl.GetCount(oCGlFunctions::eDrawArrays) +
							   g_oGl.GetCount(oCGlFunctions::eDrawElementsInstanced) + g_oGl.GetCount(oCGlFunctions::eDrawArraysInstanced);
				run.m_aRgba.resize(size_t(c_uWidth) * c_uHeight * 4);
				g_oGl.BindFramebuffer(GL_READ_FRAMEBUFFER, 0);
				g_oGl.ReadBuffer(GL_BACK);
				g_oGl.PixelStorei(GL_PACK_ALIGNMENT, 1);
				g_oGl.ReadPixels(0, 0, GLsizei(c_uWidth), GLsizei(c_uHeight), GL_RGBA, GL_UNSIGNED_BYTE, run.m_aRgba.data());
				for (GLenum e = g_oGl.GetError(); e != GL_NO_ERROR && run.m_uGlErrors < 100; e = g_oGl.GetError())
					++run.m_uGlErrors;
			}
			oCGlRenderWindow::SwapBuffer();
		}
	};

	class oCFirstLevelEngine : public oGlEngine
	{
	protected:
		oCGlRenderWindow* _NewGlRenderWindow() override { return new oCFirstLevelWindow; }
	};
}


// Loads the level into a scene of its own, draws it through the main view's
// "scene" layer with the level's camera, and pops after the frame read back.
class oCFirstLevelTestGs : public oIGameState
{
	oREFLECTED_VIRTUAL_CLASS(oCFirstLevelTestGs, oIGameState, 0x7E5A0001)
public:
	void OnEnter(oSTime const& time) override;
	void OnExit(oSTime const& time) override;
	void PreUpdate(oSTime const& time) override;

private:
	oCGameScene* m_pScene = nullptr;
	oCCamera m_oCamera;
};

class oCFirstLevelTestGame : public oIGame
{
	oREFLECTED_VIRTUAL_CLASS(oCFirstLevelTestGame, oIGame, 0x7E5A0010)
public:
	oIMetaClass const* GetFirstGameStateMetaClass() const override
	{
		return oCTRegisterClass<oCFirstLevelTestGs>::MetaClass();
	}
	oCTStr<char> GetShortName() const override { return oCTStrLiteral<char>("FirstLevel"); }
	void PreModuleInitialization(oIGameState& root) override
	{
		oIGame::PreModuleInitialization(root);
		oIEngine::GetSingleton()->SetStartOptions(oCUInt2(c_uWidth, c_uHeight), false, oCTStr<char>(), true);
	}
	void SetupRenderPipeline(oCGfxView& view, unsigned int) override
	{
		Run().m_asTrace.push_back("SetupRenderPipeline");
		oFirstLevelBuildPipeline(view, s_ePost);
	}
};

oREGISTER_CLASS(oCFirstLevelTestGs)
void oCFirstLevelTestGs::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCFirstLevelTestGame)
void oCFirstLevelTestGame::StaticConstructor(oCMetaClass&) {}

void oCFirstLevelTestGs::OnEnter(oSTime const& time)
{
	oIGameState::OnEnter(time);
	Run().m_asTrace.push_back("enter");
	m_pScene = new oCGameScene();
	m_pScene->_SetGame(*GetGame());
	oCStreamedGameLevel* level = nullptr;
	Run().m_bLevelLoaded = m_pScene->GrabStreamer().AddMasterLevel(
		oCResourceRef(oCTStrLiteral<char>("Levels"), oCTStrLiteral<char>("First/Courtyard.level.ot")), level, true);
	m_pScene->GameStart();
	oFirstLevelAttachView(*m_pScene, m_oCamera);
}

void oCFirstLevelTestGs::PreUpdate(oSTime const& time)
{
	oSFirstLevelRun& run = Run();
	if (run.m_uFrame == c_uFrames)
	{
		// The frame read back has been drawn: what its layer held.
		if (oCRenderPipeline* pipeline = oFirstLevelPipeline())
		{
			for (char const* name : {"gbuffer", "scene"})
				if (oCViewRenderLayer* layer = static_cast<oCViewRenderLayer*>(pipeline->FindLayerByName(oCTStr<char>(name))))
					for (oCRenderPass* pass : layer->GetPasses())
						if (oCMaterialRenderPass* material = dynamic_cast<oCMaterialRenderPass*>(pass))
							run.m_asPassBatches.push_back(std::string(name) + "." + pass->GetName().GetPtr() + " " + std::to_string(material->GetBatchCount()));
			if (oCDeferredPbrLightsRenderLayer* lights = static_cast<oCDeferredPbrLightsRenderLayer*>(pipeline->FindLayerByName(oCTStrLiteral<char>("lights"))))
				for (unsigned type = 0; type < oCDeferredPbrLightsRenderLayer::c_uTypeCount; ++type)
					run.m_uLights += lights->GetLightList(type).GetLength();
		}
		AskPopThisStateRec();
		return;
	}
	if (run.m_uFrame == 0)
		for (oIScheduleStep* step = m_pScene->GrabScheduler().GetFirstStep(); step; step = step->GetNext())
			run.m_asSchedule.push_back(std::to_string(step->GetPriority()));
	++run.m_uFrame;
	if (run.m_uFrame == c_uFrames)
	{
		// What building the programs took, before the frame's own count.
		run.m_uCompiles = g_oGl.GetCount(oCGlFunctions::eCompileShader);
		run.m_uProgramBinaries = g_oGl.GetCount(oCGlFunctions::eProgramBinary);
		g_oGl.ResetCounts();
		while (g_oGl.GetError() != GL_NO_ERROR)
			++run.m_uGlErrors;
	}
	m_pScene->_GameUpdate(time, oSUpdateOptions());
}

void oCFirstLevelTestGs::OnExit(oSTime const& time)
{
	Run().m_asTrace.push_back("exit");
	oFirstLevelDetachView();
	if (m_pScene)
	{
		m_pScene->GameStop();
		m_pScene->GrabStreamer().RemoveAllMasterLevels();
		m_pScene->_ClearGame();
		delete m_pScene;
		m_pScene = nullptr;
	}
	oIGameState::OnExit(time);
}

namespace
{
	// A resource root of the test's own: the cooked TarnResources/ tree, with
	// the settings the run asks for.
	std::string FirstLevelRoot(char const* name) { return oFirstLevelRoot("TarnFirstLevel", name); }


	// Starts the engine on the root, runs the frames and stops it; the run's
	// record is in Run().
	void FirstLevelPlay(std::string const& root, char const* extraSwitch = nullptr)
	{
		Run() = oSFirstLevelRun();
		std::string const ord = "-ord=" + root;
		char const* argv[] = {"TestGame", ord.c_str(), "-cmdline", extraSwitch};
		oCCommandLine commandLine(extraSwitch ? 4 : 3, argv);
		oMac::PreMain();
		oMac::PreMainLoop();
		oCFirstLevelEngine engine;
		oCEngineMain driver(engine, oCFirstLevelTestGame::c_uClassId, oCFirstLevelTestGs::c_uClassId, oCTStrLiteral<char>("TarnResources/"));
		oKernelMainInit();
		for (oIEngineModule* module : engine.GetModules())
			Run().m_asTrace.push_back(std::string("module ") + module->GetName().GetPtr());
		EXPECT_EQ(driver.Call(), 0);
		oKernelMainTerminate();
		oMac::PreReturn();
	}

	// Runs the body in a child process that checks for leaks before it ends
	// (its results are printed there; the parent sees the exit code).
	void FirstLevelIsolated(void (*body)())
	{
#ifdef oFIRST_LEVEL_ASAN
		// SDL and Mesa unload the GL libraries at shutdown, and a block the
		// driver kept then has no module name to suppress it by: keep them.
		for (char const* library : {"libEGL.so.1", "libEGL_mesa.so.0", "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"})
			dlopen(library, RTLD_NOW | RTLD_NODELETE);
#endif
		// The child inherits the parent's GL call counts: tests that drew
		// before it in this process must not count as its compiles.
		g_oGl.ResetCounts();
		body();
		int leaks = 0;
#ifdef oFIRST_LEVEL_ASAN
		leaks = __lsan_do_recoverable_leak_check();
#endif
		if (::testing::TestInfo const* info = ::testing::UnitTest::GetInstance()->current_test_info())
			for (int i = 0; i < info->result()->total_part_count(); ++i)
				if (info->result()->GetTestPartResult(i).failed())
					fprintf(stderr, "%s:%d: %s\n", info->result()->GetTestPartResult(i).file_name(),
						info->result()->GetTestPartResult(i).line_number(), info->result()->GetTestPartResult(i).message());
		fflush(stderr);
		_Exit(::testing::Test::HasFailure() || leaks ? 1 : 0);
	}
#define oFIRST_LEVEL_ISOLATED(body) EXPECT_EXIT(FirstLevelIsolated(&body), ::testing::ExitedWithCode(0), "")

	std::string const c_sGolden = std::string(TARN_TEST_DATA) + "/FirstLevel.png";
}

// The hooks around the driver's own (9500 names the settings, 600 starts
// and stops the engine), in the run's trace.
namespace
{
	void FirstLevelHook9499(bool start) { Run().m_asTrace.push_back(start ? "hook 9499" : "hook 9499 stop"); }
	void FirstLevelHook599(bool start) { Run().m_asTrace.push_back(start ? "hook 599" : "hook 599 stop"); }
	oCGlobalFunction s_oFirstLevelHook9499(FirstLevelHook9499, 9499, nullptr);
	oCGlobalFunction s_oFirstLevelHook599(FirstLevelHook599, 599, nullptr);

	// Made by the parent before its children run: a child's own id differs.
	std::string s_sSharedRoot;
	std::string FirstLevelSharedRoot() { return s_sSharedRoot; }
}

// Cold: every program compiled from the cooked sources and kept in the
// binary cache; the frame is the golden's, and its trace is pinned.
void FirstLevelColdRun()
{
	std::string const root = FirstLevelSharedRoot();
	FirstLevelPlay(root);
	oSFirstLevelRun const& run = Run();
	EXPECT_TRUE(run.m_bLevelLoaded);
	ASSERT_EQ(run.m_aRgba.size(), size_t(c_uWidth) * c_uHeight * 4) << "the frame was read back";
	EXPECT_TRUE(oTestMatchGoldenPngWithin(c_sGolden, run.m_aRgba, c_uWidth, c_uHeight, 3, 0.005));
	EXPECT_TRUE(oTestWritePng(root + "cold.png", run.m_aRgba, c_uWidth, c_uHeight));
	EXPECT_EQ(run.m_uGlErrors, 0u) << "nothing left in the GL error queue";
	EXPECT_GT(run.m_uCompiles, 0u);
	EXPECT_EQ(run.m_uProgramBinaries, 0u) << "an empty cache";
	EXPECT_TRUE(std::filesystem::exists(root + "_LocalData"));

	// The driver's hooks around the test's: the settings named (9500), the
	// engine started with the pipeline built once (600), then the modules
	// listed: the GL render module (initialised with graphics) and the GL 2D
	// module, the program's global one; the root state entered and left
	// inside the driver's Call; stopped in reverse.
	std::vector<std::string> const trace = {"hook 9499", "SetupRenderPipeline", "hook 599", "module GL render module",
		"module GL 2D graphics engine", "enter", "exit", "hook 599 stop", "hook 9499 stop"};
	EXPECT_EQ(run.m_asTrace, trace);
	// The scene's steps in running order: objects, dispatch, game calls,
	// then the scene graph.
	EXPECT_EQ(run.m_asSchedule, (std::vector<std::string>{"5000", "4000", "-2000", "-20000"}));
	// One batch per pass that has surfaces; the four placed lights in the
	// deferred layer; the frame's draws: the geometry buffer's meshes, the
	// lights, the composition, the forward surfaces, then the post chain (the
	// bright pass, two down-samples, six blurs, two combines and the colour
	// pass).
	EXPECT_EQ(run.m_asPassBatches, (std::vector<std::string>{"gbuffer.Opaque 1", "scene.Transparent 1", "scene.Additive 1"}));
	EXPECT_EQ(run.m_uLights, 4u);
	EXPECT_EQ(run.m_uDraws, 26u);
	// Once the level is in and the settings applied, a frame allocates nothing.
	ASSERT_GE(run.m_aFrameAllocations.size(), 3u);
	EXPECT_GT(run.m_aFrameAllocations.front(), 0u) << "the first frame builds what the later ones reuse";
	EXPECT_EQ(run.m_aFrameAllocations.back(), 0u) << ::testing::PrintToString(run.m_aFrameAllocations);
}

// Warm: the programs come from the binary cache and the frame is the same,
// pixel for pixel.
void FirstLevelWarmRun()
{
	std::string const root = FirstLevelSharedRoot();
	FirstLevelPlay(root);
	oSFirstLevelRun const& run = Run();
	// Only the GL 2D module's three built-in programs, which are built from
	// their own text at every start (two stages each).
	EXPECT_EQ(run.m_uCompiles, 6u) << "nothing of the level's compiled";
	EXPECT_GT(run.m_uProgramBinaries, 0u);
	EXPECT_EQ(run.m_uGlErrors, 0u);
	EXPECT_TRUE(oTestMatchGoldenPngWithin(root + "cold.png", run.m_aRgba, c_uWidth, c_uHeight, 0, 0.0));
}

TEST(FirstLevel, LitFrameMatchesTheGoldenThenComesBackFromTheBinaryCache)
{
	s_sSharedRoot = FirstLevelRoot("Shared");
	oFIRST_LEVEL_ISOLATED(FirstLevelColdRun);
	if (!HasFailure())
		oFIRST_LEVEL_ISOLATED(FirstLevelWarmRun);
}

// The post chain with neutral settings (the identity table, no glow,
// exponent 1) gives the frame a plain copy gives, within 1 per channel: the
// table lookup, the added glow and the exponent change nothing. Colours
// only: the copy keeps the blended surfaces' alpha, the colour pass writes
// an opaque image, and the window shows no alpha.
namespace
{
	std::vector<uint8_t> FirstLevelOpaque(std::vector<uint8_t> rgba)
	{
		for (size_t i = 3; i < rgba.size(); i += 4)
			rgba[i] = 255;
		return rgba;
	}
}

void FirstLevelNeutralRun()
{
	std::string const root = FirstLevelSharedRoot();
	s_ePost = oEFirstLevelPost::Neutral;
	FirstLevelPlay(root);
	oSFirstLevelRun const& run = Run();
	ASSERT_EQ(run.m_aRgba.size(), size_t(c_uWidth) * c_uHeight * 4) << "the frame was read back";
	EXPECT_EQ(run.m_uGlErrors, 0u);
	EXPECT_TRUE(oTestWritePng(root + "neutral.png", FirstLevelOpaque(run.m_aRgba), c_uWidth, c_uHeight));
}

void FirstLevelPlainCopyRun()
{
	std::string const root = FirstLevelSharedRoot();
	s_ePost = oEFirstLevelPost::None;
	FirstLevelPlay(root);
	oSFirstLevelRun const& run = Run();
	ASSERT_EQ(run.m_aRgba.size(), size_t(c_uWidth) * c_uHeight * 4) << "the frame was read back";
	EXPECT_EQ(run.m_uGlErrors, 0u);
	EXPECT_TRUE(oTestMatchGoldenPngWithin(root + "neutral.png", FirstLevelOpaque(run.m_aRgba), c_uWidth, c_uHeight, 1, 0.0))
		<< "the neutral chain's frame";
}

TEST(FirstLevel, NeutralPostChainGivesThePlainFrame)
{
	s_sSharedRoot = FirstLevelRoot("Neutral");
	oFIRST_LEVEL_ISOLATED(FirstLevelNeutralRun);
	if (!HasFailure())
		oFIRST_LEVEL_ISOLATED(FirstLevelPlainCopyRun);
}

// Broken content is refused with a report naming it, nothing crashes, and
// the rest of the level still draws: each row breaks one thing in a copy of
// the cooked folder, runs the level, and allows the frame to differ from
// the golden only where the broken surfaces are.
namespace
{
	struct oSBrokenRow
	{
		char const* m_szWhy;
		void (*m_pBreak)(std::string const& root);
		// Run with this switch (null: none).
		char const* m_szSwitch;
		// In the run's standard error, and how many times.
		char const* m_szReport;
		unsigned m_uReports;
		// The frame may differ from the golden on at most this fraction.
		double m_fMaxOff;
	};

	void BreakMissingMesh(std::string const& root)
	{
		std::filesystem::remove(root + "Meshes/Crate.meshsrc");
		std::filesystem::remove(root + "_Cooking/Meshes/Crate.meshsrc.Geometry.gen");
	}
	// The crate's cooked material rewritten to name a shader that is not there.
	void BreakMaterialShader(std::string const& root)
	{
		std::string const path = root + "_Cooking/Materials/Crate.mat.ot.Material.gen";
		oCMaterial material;
		ASSERT_TRUE(oISerializable::LoadContentFromFile(material, oCTStr<char>(path.c_str()), true));
		material.SetShaderName(oCTStrLiteral<char>("u_Missing"));
		ASSERT_TRUE(oISerializable::SaveContentToFile(material, oCTStr<char>(path.c_str()), true));
	}
	// Line 110 of the forward-lit surface (the blended and additive ones),
	// in every variant's main, does not compile; the sources are built, not
	// the cooked pair.
	void BreakShaderSource(std::string const& root)
	{
		std::string const path = root + "@shaders/u_ForwardLit.gl.px";
		std::ifstream in(path);
		std::vector<std::string> lines;
		for (std::string line; std::getline(in, line);)
			lines.push_back(line);
		ASSERT_GT(lines.size(), 110u);
		lines[109] = "this is not glsl;";
		std::ofstream out(path, std::ios::trunc);
		for (std::string const& line : lines)
			out << line << "\n";
	}
	void BreakCookedTexture(std::string const& root)
	{
		std::string const path = root + "_Cooking/Textures/Crate.png.Texture.gen";
		std::filesystem::resize_file(path, std::filesystem::file_size(path) / 2);
	}

	// The level's bloom settings cut in half: the file is refused, the bloom
	// keeps its defaults (no glow mixed in) and the chain draws.
	void BreakBloomSettings(std::string const& root)
	{
		std::string const path = root + "Levels/First/Courtyard.Bloom.ot";
		std::filesystem::resize_file(path, std::filesystem::file_size(path) / 2);
	}

	oSBrokenRow const c_aBrokenRows[] = {
		{"a level object naming a mesh that is not there: the default geometry, one report", &BreakMissingMesh, nullptr, "Crate.meshsrc", 1, 0.06},
		// The shader's entry is reported missing, then its build finds no sources.
		{"a material naming a missing shader: the default shader", &BreakMaterialShader, nullptr, "u_Missing", 2, 0.06},
		// Once per variant: the blended surface's and the additive one's. The
		// glowing sign goes with its glow.
		{"a shader that does not compile: the file and line named, its surfaces not drawn", &BreakShaderSource, "-disablecookedvariants",
			"u_ForwardLit.gl.px' does not compile: 0:110(", 2, 0.05},
		// The courtyard's wide glow lifts four pixels in ten: only they may differ.
		{"a cut bloom settings file: the defaults, no glow", &BreakBloomSettings, nullptr, "Courtyard.Bloom.ot' does not load", 1, 0.45},
		{"a truncated cooked texture: the default texture", &BreakCookedTexture, nullptr, "Crate.png.Texture.gen' is not a readable texture", 1,
			0.06},
	};
	oSBrokenRow const* s_pBrokenRow = nullptr;

	// The lines of the text that hold what.
	unsigned FirstLevelCountLines(std::string const& text, std::string const& what)
	{
		unsigned n = 0;
		for (size_t at = 0; at < text.size();)
		{
			size_t const end = std::min(text.find('\n', at), text.size());
			if (text.substr(at, end - at).find(what) != std::string::npos)
				++n;
			at = end + 1;
		}
		return n;
	}
}

void FirstLevelBrokenRun()
{
	oSBrokenRow const& row = *s_pBrokenRow;
	std::string const root = FirstLevelSharedRoot();
	row.m_pBreak(root);
	// The death test reads this process's standard error: the run's own
	// goes to a file instead.
	std::string const log = root + "errors.txt";
	std::fflush(stderr);
	int const saved = dup(2);
	FILE* file = std::fopen(log.c_str(), "w");
	ASSERT_NE(file, nullptr);
	dup2(fileno(file), 2);
	FirstLevelPlay(root, row.m_szSwitch);
	std::fflush(stderr);
	dup2(saved, 2);
	close(saved);
	std::fclose(file);
	std::ifstream in(log);
	std::string const errors((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
	oSFirstLevelRun const& run = Run();
	EXPECT_EQ(FirstLevelCountLines(errors, row.m_szReport), row.m_uReports) << errors;
	ASSERT_EQ(run.m_aRgba.size(), size_t(c_uWidth) * c_uHeight * 4) << "the frame was read back";
	EXPECT_TRUE(oTestMatchGoldenPngWithin(c_sGolden, run.m_aRgba, c_uWidth, c_uHeight, 3, row.m_fMaxOff)) << "the rest still draws";
	EXPECT_EQ(run.m_uGlErrors, 0u);
}

TEST(FirstLevel, BrokenContentIsRefusedAndTheRestStillDraws)
{
	for (oSBrokenRow const& row : c_aBrokenRows)
	{
		SCOPED_TRACE(row.m_szWhy);
		s_sSharedRoot = FirstLevelRoot(("Broken" + std::to_string(&row - c_aBrokenRows)).c_str());
		s_pBrokenRow = &row;
		oFIRST_LEVEL_ISOLATED(FirstLevelBrokenRun);
	}
}
