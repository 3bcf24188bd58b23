// The game's first level from its cooked resource folder to a lit frame,
// through the game pipeline: the game runs headless through the game
// harness (GameHarness.h) on a copy of TarnResources/, the streamer loads
// "Levels/First/Courtyard.level.ot" into a scene, frames run through the
// pipeline with the level's camera, lights and settings, and the frame is
// read back at 1280 x 720 and compared with a golden PNG: every channel
// within 3, at most 0.5 % of the pixels off (llvmpipe edge pixels). The
// game object is a test stand-in here: it sets the pipeline up, starts it
// with the game and gives it the camera every frame, as the game's own
// will. Regenerate the golden with
//     TARN_REGENERATE_GOLDENS=1 SDL_VIDEODRIVER=offscreen ./TestTarn --gtest_filter='FirstLevel.LitFrame*'

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "Engine/App/oGame.h"
#include "Engine/App/oGameState.h"
#include "Engine/Scene/oGameStreamer.h"
#include "FirstLevelSetup.h"
#include "GameHarness.h"
#include "GlEngine/oGlFunctions.h"
#include "Render/Materials/oMaterial.h"
#include "Render/Pipeline/oPostFxRenderLayer.h"
#include "Render/Pipeline/oRenderTarget.h"
#include "Render/Scene/oLightsParams.h"
#include "Render/Shaders/oShaderParam.h"
#include "Render/Views/oDeferredPbrLightsLayer.h"
#include "Render/Views/oRenderPass.h"
#include "Render/Views/oShadowSurface.h"
#include "Render/Views/oViewRenderLayer.h"
#include "Serialization/oSerializer.h"
#include "Support/TestPng.h"

namespace
{
	// The frame read back: the level loads in the first, the brazier's flare
	// queries in the second and first shows in the third; the fourth is steady.
	constexpr unsigned c_uFrames = 4;
	// The cold run goes on to this frame, the torches' flames filling up
	// their merged billboards, every frame after the read-back steady too.
	constexpr unsigned c_uSteadyFrames = 10;

	// What the game and its state saw in one run.
	struct oSFirstLevelRun
	{
		std::vector<std::string> m_asTrace;
		bool m_bLevelLoaded = false;
		bool m_bGamePipeline = false;
		std::vector<std::string> m_asLayers;
		// Per pass that holds primitives after the frame read back: "Base Layer.Opaque 1".
		std::vector<std::string> m_asPassBatches;
		unsigned m_uLights = 0;
		std::vector<std::string> m_asSchedule;
		uint64_t m_uDraws = 0;
		uint64_t m_uCompiles = 0;
		uint64_t m_uProgramBinaries = 0;
		// The colour pass's input (the depth-of-field bloc's last layer),
		// read back with the frame, bottom row first.
		std::vector<uint8_t> m_aPostInput;
		// The last frame the game state runs.
		unsigned m_uLastFrame = c_uFrames;
	};
	oSFirstLevelRun& Run()
	{
		static oSFirstLevelRun s_oRun;
		return s_oRun;
	}
	// Neutral post settings in the next run.
	bool s_bNeutral = false;

	// Colour 0 of a layer's target as RGBA8, bottom row first.
	std::vector<uint8_t> oReadLayerColor(oIRenderLayer const* layer)
	{
		oCRenderTarget const* target = layer ? layer->GetRenderTarget() : nullptr;
		oCTexture* colour = target ? target->GetColor(0).Get() : nullptr;
		oIRenderModule* module = oIRenderModule::GetSingleton();
		if (!colour || !module)
			return {};
		std::vector<uint8_t> pixels(size_t(target->GetWidth()) * target->GetHeight() * 4);
		if (!module->GetTextureBufferFromVideoMemory(*colour, pixels.data(), target->GetSize()))
			return {};
		return pixels;
	}
}

// Loads the level into a scene of its own, draws it through the game
// pipeline with the level's camera, and pops after the frame read back.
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
	oCFirstLevelSettings m_oSettings;
	unsigned m_uFrame = 0;
};

// The game object's part in the pipeline: set up on the main view, started
// and stopped with the game.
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
		oIEngine::GetSingleton()->SetStartOptions(oCUInt2(c_uFirstLevelWidth, c_uFirstLevelHeight), false, oCTStr<char>(), true);
	}
	void SetupRenderPipeline(oCGfxView& view, unsigned int mode) override
	{
		Run().m_asTrace.push_back("SetupRenderPipeline " + std::to_string(mode));
		oK7SetupRenderPipeline(view, mode);
	}
	void Start(oSTime const& time) override
	{
		Run().m_asTrace.push_back("start");
		if (oCK7RenderPipeline* pipeline = oFirstLevelPipeline())
			pipeline->Init();
		oIGame::Start(time);
	}
	void Stop(oSTime const& time) override
	{
		oIGame::Stop(time);
		if (oCK7RenderPipeline* pipeline = oFirstLevelPipeline())
			pipeline->Destroy();
		Run().m_asTrace.push_back("stop");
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
	oFirstLevelAttachView(*m_pScene, m_oCamera, m_oSettings, s_bNeutral);
}

void oCFirstLevelTestGs::PreUpdate(oSTime const& time)
{
	oSFirstLevelRun& run = Run();
	if (m_uFrame == c_uFrames)
	{
		// The frame read back has been drawn: what its layers held.
		oCK7RenderPipeline* pipeline = oFirstLevelPipeline();
		run.m_bGamePipeline = pipeline != nullptr;
		if (pipeline)
		{
			for (oIRenderLayer* layer : pipeline->GetOrderedLayers())
				run.m_asLayers.push_back(layer->GetName().GetPtr());
			for (oCViewRenderLayer* layer : {pipeline->GetBaseLayer(), pipeline->GetTransparentLayer()})
				for (oCRenderPass* pass : layer->GetPasses())
					if (oCMaterialRenderPass* material = dynamic_cast<oCMaterialRenderPass*>(pass))
						if (material->GetBatchCount())
							run.m_asPassBatches.push_back(std::string(layer->GetName().GetPtr()) + "." + pass->GetName().GetPtr() + " " +
														  std::to_string(material->GetBatchCount()));
			for (unsigned type = 0; type < oCDeferredPbrLightsRenderLayer::c_uTypeCount; ++type)
				run.m_uLights += pipeline->GetDeferredLightLayer()->GetLightList(type).GetLength();
		}
	}
	if (m_uFrame == run.m_uLastFrame)
	{
		AskPopThisStateRec();
		return;
	}
	if (m_uFrame == 0)
		for (oIScheduleStep* step = m_pScene->GrabScheduler().GetFirstStep(); step; step = step->GetNext())
			run.m_asSchedule.push_back(std::to_string(step->GetPriority()));
	++m_uFrame;
	oFirstLevelUpdateView(m_oCamera);
	m_pScene->_GameUpdate(time, oSUpdateOptions());
}

void oCFirstLevelTestGs::OnExit(oSTime const& time)
{
	Run().m_asTrace.push_back("exit");
	oFirstLevelDetachView(m_oSettings);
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
	// Made by the parent before its children run: a child's own id differs.
	std::string s_sSharedRoot;

	// Runs the game on the shared root, reading back the last frame drawn.
	oSGameHarnessRun const& FirstLevelPlay(char const* extraSwitch = nullptr, unsigned lastFrame = c_uFrames)
	{
		Run() = oSFirstLevelRun();
		Run().m_uLastFrame = lastFrame;
		oCGameHarness harness(s_sSharedRoot, oCFirstLevelTestGame::c_uClassId, oCFirstLevelTestGs::c_uClassId);
		harness.m_uCaptureFrame = c_uFrames;
		if (extraSwitch)
			harness.m_asSwitches.push_back(extraSwitch);
		harness.m_oBeforeSwap = [](unsigned frame) {
			oSFirstLevelRun& run = Run();
			if (frame + 1 == c_uFrames)
			{
				// What building the programs took, before the frame's own count.
				run.m_uCompiles = g_oGl.GetCount(oCGlFunctions::eCompileShader);
				run.m_uProgramBinaries = g_oGl.GetCount(oCGlFunctions::eProgramBinary);
				g_oGl.ResetCounts();
			}
			if (frame == c_uFrames)
			{
				run.m_uDraws = g_oGl.GetCount(oCGlFunctions::eDrawElements) + g_oGl.GetCount(oCGlFunctions::eDrawArrays) +
							   g_oGl.GetCount(oCGlFunctions::eDrawElementsInstanced) + g_oGl.GetCount(oCGlFunctions::eDrawArraysInstanced);
				if (oCK7RenderPipeline* pipeline = oFirstLevelPipeline())
					run.m_aPostInput = oReadLayerColor(pipeline->GrabDofBloc().GrabLastLayer());
			}
		};
		return harness.Run();
	}

	std::string const c_sGolden = std::string(TARN_TEST_DATA) + "/GamePipeline.png";
}

// Cold: every program compiled from the cooked sources and kept in the
// binary cache; the frame is the golden's.
void FirstLevelColdRun()
{
	oSGameHarnessRun const& frame = FirstLevelPlay(nullptr, c_uSteadyFrames);
	oSFirstLevelRun const& run = Run();
	EXPECT_EQ(frame.m_iResult, 0);
	EXPECT_TRUE(run.m_bLevelLoaded);
	ASSERT_EQ(frame.m_uWidth, c_uFirstLevelWidth);
	ASSERT_EQ(frame.m_uHeight, c_uFirstLevelHeight);
	EXPECT_TRUE(oTestMatchGoldenPngWithin(c_sGolden, frame.m_aRgba, frame.m_uWidth, frame.m_uHeight, 3, 0.005));
	EXPECT_TRUE(oTestWritePng(s_sSharedRoot + "cold.png", frame.m_aRgba, frame.m_uWidth, frame.m_uHeight));
	EXPECT_EQ(frame.m_uGlErrors, 0u) << "nothing left in the GL error queue";
	EXPECT_GT(run.m_uCompiles, 0u);
	EXPECT_EQ(run.m_uProgramBinaries, 0u) << "an empty cache";
	EXPECT_TRUE(std::filesystem::exists(s_sSharedRoot + "_LocalData"));

	// The pipeline is set up once, on the main view, before the game starts.
	EXPECT_EQ(run.m_asTrace, (std::vector<std::string>{"SetupRenderPipeline 0", "start", "enter", "exit", "stop"}));
	// The main view draws through the game pipeline, its layers in render order.
	ASSERT_TRUE(run.m_bGamePipeline);
	std::vector<std::string> const layers = {"Top View Layer", "Base Layer", "Ssao PostFx", "Ssao Blur PostFx", "Ssao Copy PostFx", "Base Layer - Post SSAO", "PCF computation", "Deferred Light Layer", "Ssgi PostFx", "Ssgi TF PostFx", "SSGI History", "SSGI Horizontal Blur", "Pre Lighting Transparent Layer", "SSGI Vertical Blur", "SSGI final blur", "Lighting PostFx", "Transparent Layer", "Query Layer", "Lens Layer", "Distortions", "Distort Post Fx", "Ib/NormalizeSize_0", "Ib/DownSample16_1", "Ib/DownSample16_2", "glowHBlur0", "Dof-InfoPass", "glowHBlur1", "glowVBlur0", "Dof-MaskPass", "glowVBlur1", "glowHBlur2", "Dof Post Fx", "Ib/CombinePass16_1", "glowVBlur2", "DoF composite", "Ib/CombinePass16_2", "Color PostFx", "Copy PostFx"};
	EXPECT_EQ(run.m_asLayers, layers);
	// The scene's steps in running order: objects, dispatch, game calls,
	// the torch's timeline, then the scene graph.
	EXPECT_EQ(run.m_asSchedule, (std::vector<std::string>{"5000", "4000", "-2000", "-11000", "-20000"}));
	// One traversal of the scene fills both layers: the opaque surfaces into
	// the geometry buffer, the glass, the glowing sign, the torch's flame and
	// the torches' spark trails forward over the lit frame; the four placed
	// lights and the torch
	// flame's particle light in the deferred layer.
	EXPECT_EQ(run.m_asPassBatches, (std::vector<std::string>{"Base Layer.Opaque 1", "Transparent Layer.Transparent 1", "Transparent Layer.Additive 3"}));
	EXPECT_EQ(run.m_uLights, 5u);
	EXPECT_GT(run.m_uDraws, 0u);
	// Once the level is in, the settings applied and the flare shown, a
	// frame allocates nothing, up to the last one the state runs.
	ASSERT_GE(frame.m_aFrameAllocations.size(), c_uSteadyFrames - 1);
	for (unsigned n = c_uFrames; n <= c_uSteadyFrames; ++n)
		EXPECT_EQ(frame.AllocatedInFrame(n), 0u) << "frame " << n << ": " << ::testing::PrintToString(frame.m_aFrameAllocations);
}

// Warm: the programs come from the binary cache and the frame is the same,
// pixel for pixel.
void FirstLevelWarmRun()
{
	oSGameHarnessRun const& frame = FirstLevelPlay();
	oSFirstLevelRun const& run = Run();
	// Only the GL 2D module's three built-in programs, which are built from
	// their own text at every start (two stages each).
	EXPECT_EQ(run.m_uCompiles, 6u) << "nothing of the level's compiled";
	EXPECT_GT(run.m_uProgramBinaries, 0u);
	EXPECT_EQ(frame.m_uGlErrors, 0u);
	EXPECT_TRUE(oTestMatchPngFileWithin(s_sSharedRoot + "cold.png", frame.m_aRgba, frame.m_uWidth, frame.m_uHeight, 0, 0.0));
}

TEST(FirstLevel, LitFrameMatchesTheGoldenThenComesBackFromTheBinaryCache)
{
	s_sSharedRoot = oCGameHarness::MakeRoot("Shared");
	oGAME_HARNESS_ISOLATED(FirstLevelColdRun);
	if (!HasFailure())
	{
		oGAME_HARNESS_ISOLATED(FirstLevelWarmRun);
	}
}

// With neutral post settings (the identity table, no glow, exponent 1) the
// colour pass gives its input back within 1 per channel: the table lookup,
// the added glow, the saturation and the exponent change nothing.
void FirstLevelNeutralRun()
{
	s_bNeutral = true;
	oSGameHarnessRun const& frame = FirstLevelPlay();
	oSFirstLevelRun const& run = Run();
	ASSERT_EQ(frame.m_aRgba.size(), size_t(c_uFirstLevelWidth) * c_uFirstLevelHeight * 4) << "the frame was read back";
	ASSERT_EQ(run.m_aPostInput.size(), frame.m_aRgba.size()) << "the colour pass's input was read back";
	EXPECT_EQ(frame.m_uGlErrors, 0u);
	// Colours only: the colour pass writes an opaque image.
	std::vector<uint8_t> input = run.m_aPostInput;
	for (size_t i = 3; i < input.size(); i += 4)
		input[i] = 255;
	std::string const path = s_sSharedRoot + "input.png";
	ASSERT_TRUE(oTestWritePng(path, input, c_uFirstLevelWidth, c_uFirstLevelHeight));
	EXPECT_TRUE(oTestMatchPngFileWithin(path, frame.m_aRgba, frame.m_uWidth, frame.m_uHeight, 1, 0.0));
}

TEST(FirstLevel, NeutralPostChainGivesThePlainFrame)
{
	s_sSharedRoot = oCGameHarness::MakeRoot("Neutral");
	oGAME_HARNESS_ISOLATED(FirstLevelNeutralRun);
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
	// A settings file beside the level cut in half: the file is refused and
	// its settings keep their defaults.
	void BreakBloomSettings(std::string const& root)
	{
		std::string const path = root + "Levels/First/Courtyard.Bloom.ot";
		std::filesystem::resize_file(path, std::filesystem::file_size(path) / 2);
	}
	void BreakFogSettings(std::string const& root)
	{
		std::string const path = root + "Levels/First/Courtyard.Fog.ot";
		std::filesystem::resize_file(path, std::filesystem::file_size(path) / 2);
	}
	// Fog settings of a newer version: refused like cut ones.
	void BreakNewerFogSettings(std::string const& root)
	{
		std::string const path = root + "Levels/First/Courtyard.Fog.ot";
		std::ifstream in(path);
		std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
		text.replace(text.find("[272375221](1.0)"), 16, "[272375221](1.9)");
		std::ofstream(path, std::ios::trunc) << text;
	}

	oSBrokenRow const c_aBrokenRows[] = {
		{"a level object naming a mesh that is not there: the default geometry, one report", &BreakMissingMesh, nullptr, "Crate.meshsrc", 1, 0.06},
		// The shader's entry is reported missing, then its build finds no sources.
		{"a material naming a missing shader: the default shader", &BreakMaterialShader, nullptr, "u_Missing", 2, 0.06},
		// Once per variant: the five its cooked variant list builds when it
		// loads, the blended surface's and the additive one's among them. The
		// glowing sign goes with its glow.
		{"a shader that does not compile: the file and line named, its surfaces not drawn", &BreakShaderSource, "-disablecookedvariants",
			"u_ForwardLit.gl.px' does not compile: 0:110(", 5, 0.05},
		// The courtyard's wide glow lifts four pixels in ten: only they may differ.
		{"a cut bloom settings file: the defaults, no glow", &BreakBloomSettings, nullptr, "Courtyard.Bloom.ot' does not load", 1, 0.45},
		// Without its fog the courtyard's far half shows its own colours.
		{"a cut fog settings file: refused, the defaults (no fog within 5 km)", &BreakFogSettings, nullptr, "Courtyard.Fog.ot' does not load", 1,
			0.6},
		{"fog settings of a newer program: refused, the defaults", &BreakNewerFogSettings, nullptr, "Courtyard.Fog.ot' does not load", 1, 0.6},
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
	row.m_pBreak(s_sSharedRoot);
	// The death test reads this process's standard error: the run's own
	// goes to a file instead.
	std::string const log = s_sSharedRoot + "errors.txt";
	std::fflush(stderr);
	int const saved = dup(2);
	FILE* file = std::fopen(log.c_str(), "w");
	ASSERT_NE(file, nullptr);
	dup2(fileno(file), 2);
	oSGameHarnessRun const& frame = FirstLevelPlay(row.m_szSwitch);
	std::fflush(stderr);
	dup2(saved, 2);
	close(saved);
	std::fclose(file);
	std::ifstream in(log);
	std::string const errors((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
	EXPECT_EQ(FirstLevelCountLines(errors, row.m_szReport), row.m_uReports) << errors;
	ASSERT_EQ(frame.m_aRgba.size(), size_t(c_uFirstLevelWidth) * c_uFirstLevelHeight * 4) << "the frame was read back";
	// The lit frame's golden, never this row's to write: a regeneration
	// would take the broken frame (the last row's untextured crates) as the
	// golden the lit frame is then held to.
	EXPECT_TRUE(oTestMatchPngFileWithin(c_sGolden, frame.m_aRgba, frame.m_uWidth, frame.m_uHeight, 3, row.m_fMaxOff)) << "the rest still draws";
	EXPECT_EQ(frame.m_uGlErrors, 0u);
}

TEST(FirstLevel, BrokenContentIsRefusedAndTheRestStillDraws)
{
	for (oSBrokenRow const& row : c_aBrokenRows)
	{
		SCOPED_TRACE(row.m_szWhy);
		s_sSharedRoot = oCGameHarness::MakeRoot("Broken" + std::to_string(&row - c_aBrokenRows));
		s_pBrokenRow = &row;
		oGAME_HARNESS_ISOLATED(FirstLevelBrokenRun);
	}
}
