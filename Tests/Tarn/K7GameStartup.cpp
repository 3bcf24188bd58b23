// TarnGame's start and end through the game harness, headless, with the
// store's SDK recorded: the game's hooks run before the store starts and
// the store before the game object exists, then the engine's calls on the
// game; the seven UI layers in index order, each filling the main layer;
// the common and name texts with their kept rows; the pipeline's cameras
// by the free-camera switches, the game's texts in the desktop's language
// (German here, no settings saved), the game's voice languages after the sound
// module's own; a quit request ends the run with 0, the menu
// key actions out of the module, the hooks stopped in reverse.

#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "Audio/oAudioModule.h"
#include "Bullet/oBulletWorld.h"
#include "Game/Occlusion/oOcclusionSceneContext.h"
#include "Engine/App/oEngineApplication.h"
#include "Engine/App/oGameUiDesktop.h"
#include "GameHarness.h"
#include "Nimbo/RecordingVelatro.h"
#include "Physics/oPhysicSceneContext.h"
#include "Render/Views/oViewRenderLayer.h"
#include "Resource/oArchive.h"
#include "Support/TestFiles.h"
#include "Tarn/App/oK7Game.h"
#include "Tarn/App/oK7RootGs.h"
#include "Tarn/Scene/oK7GameScene.h"
#include "Tarn/Render/oK7RenderPipeline.h"

namespace
{
	oCRecordingVelatro* s_pSdk = nullptr;
	void Trace(std::string const& line)
	{
		if (s_pSdk)
			s_pSdk->m_asCalls.push_back(line);
	}

	char const* const c_szClientId = "12345678901234567";
	char const* const c_szSecret = "fedcba9876543210fedcba9876543210fedcba9876543210fedcba9876543210";
}

// The game as TarnGame makes it, telling the record when the engine calls it.
class oCK7TraceGame : public oCK7Game
{
	oREFLECTED_VIRTUAL_CLASS(oCK7TraceGame, oCK7Game, 0x7E5A0040)
public:
	oCK7TraceGame() { Trace("game created"); }
	~oCK7TraceGame() override { Trace("game destroyed"); }
	void PreModuleInitialization(oIGameState& root) override
	{
		oCK7Game::PreModuleInitialization(root);
		oCTBuffer<oSLanguage::EType const> const langs = oLocal::GetKindAvailableLanguages(oCTStrLiteral<char>("GAM"));
		std::string line = "PreModuleInitialization GAM";
		for (oSLanguage::EType language : langs)
			line += " " + std::to_string(language);
		line += " current " + std::to_string(oLocal::GetKindCurrentLanguage(oCTStrLiteral<char>("GAM")));
		line += ", voices";
		if (oIAudioModule* audio = oIAudioModule::GetSingleton())
			for (oSLanguage::EType language : audio->GrabVoiceLanguages())
				line += " " + std::to_string(language);
		oIEngine const* engine = oIEngine::GetSingleton();
		line += engine->GetStartFullScreen() ? " full screen" : " windowed";
		Trace(line);
	}
	void Start(oSTime const& time) override
	{
		Trace("Start");
		oCK7Game::Start(time);
	}
	void InitializeGame(oSTime const& time, oIGameState& root) override
	{
		Trace("InitializeGame");
		oCK7Game::InitializeGame(time, root);
	}
	void ExitGame(oSTime const& time) override
	{
		oCK7Game::ExitGame(time);
		unsigned added = 0;
		for (unsigned i = 0; i < MenuKeyCount; ++i)
			added += GrabMenuKey(EMenuKey(i)).IsAddedToModule();
		Trace("ExitGame, menu actions left " + std::to_string(added));
	}
	void Stop(oSTime const& time) override
	{
		Trace("Stop");
		oCK7Game::Stop(time);
	}
};
oREGISTER_CLASS(oCK7TraceGame)
void oCK7TraceGame::StaticConstructor(oCMetaClass&) {}

// The root state, telling whether its screens' layers exist when it enters.
class oCK7TraceRootGs : public oCK7RootGs
{
	oREFLECTED_VIRTUAL_CLASS(oCK7TraceRootGs, oCK7RootGs, 0x7E5A0041)
public:
	// The scene alone: this test drives its own screens.
	oCK7TraceRootGs() : oCK7RootGs(false) {}
	void OnEnter(oSTime const& time) override
	{
		oCK7RootGs::OnEnter(time);
		oCK7Game* game = dynamic_cast<oCK7Game*>(GetGame());
		oCGameUiDesktop* desktop = game ? game->GetGameUiDesktop() : nullptr;
		bool const layers = desktop && desktop->HasGameUiLayer(oSK7GameUiLayer::GetId(oSK7GameUiLayer::Menu)) &&
							desktop->HasGameUiLayer(oSK7GameUiLayer::GetId(oSK7GameUiLayer::NowSaving));
		Trace(layers ? "root entered over the layers" : "root entered without the layers");
		oCK7GameScene* scene = game ? game->GrabGameScene() : nullptr;
		Trace(scene == &GrabK7Scene() && scene->IsStarted() && scene->GetGame() == game
				  ? "scene assigned and started, " + std::to_string(scene->GetSceneContextCount()) + " contexts"
				  : "scene not started");
	}
};
oREGISTER_CLASS(oCK7TraceRootGs)
void oCK7TraceRootGs::StaticConstructor(oCMetaClass&) {}

namespace
{
	std::string s_sRoot;

	oCK7Game* Game()
	{
		oCEngineApplication* application = oCEngineApplication::GetEngineApplication();
		return application ? dynamic_cast<oCK7Game*>(application->GetGame()) : nullptr;
	}

	// What the frames saw, checked after the run.
	struct oSSeen
	{
		std::vector<std::string> m_asLayers;
		bool m_bLayersFill = false;
		bool m_bUnknownLayerIsMain = false;
		bool m_bActionsAscend = false;
		std::vector<std::string> m_asTexts;
		std::vector<int> m_aiRows;
		std::vector<std::string> m_asCameras;
		// The scene's Bullet world: its internal steps counted from frame 2.
		unsigned m_uWorldTicks = 0;
		unsigned m_uTicksAtFrame3 = 0;
		bool m_bWorldStepAtPriority = false;
		// The frame's layers about the flares', in render order.
		std::vector<std::string> m_asFlareLayers;
		bool m_bBaseCulledByTheScene = false;
	};
	oSSeen s_oSeen;

	void CountTick(btDynamicsWorld*, btScalar) { ++s_oSeen.m_uWorldTicks; }

	// The scene's world, told to count its steps.
	void WatchWorld(oCK7Game& game)
	{
		oCK7GameScene* scene = game.GrabGameScene();
		oCBulletWorld* world = scene ? oK7KindCast<oCBulletWorld>(scene->GetPhysicWorld()) : nullptr;
		if (!world)
			return;
		world->GetDynamicsWorld().setInternalTickCallback(&CountTick, nullptr);
		s_oSeen.m_bWorldStepAtPriority = scene->GetPhysicContext()->GetWorldUpdateStep().GetPriority() == -4900;
	}

	void CheckLayersActionsAndTexts(oCK7Game& game)
	{
		oCGameUiDesktop* desktop = game.GetGameUiDesktop();
		if (!desktop)
			return;
		oCUIWindow& main = desktop->GrabMainLayer();
		bool fill = main.GetRect().m_i2Size.m_iX > 0;
		for (oCUIWindow* child = main.GetChildren().GetFirst(); child; child = child->GetNext())
		{
			s_oSeen.m_asLayers.push_back(oTestStr(child->GetIdentifier()));
			fill = fill && child->GetRect().m_i2Size == main.GetRect().m_i2Size;
		}
		for (unsigned layer = 0; layer < oSK7GameUiLayer::Count; ++layer)
			fill = fill && game.GetUiLayer(layer) && game.GetUiLayer(layer)->GetParent() == &main &&
				   game.GetUiLayer(layer)->GetIdentifier() == oSK7GameUiLayer::GetLabel(layer);
		s_oSeen.m_bLayersFill = fill;
		s_oSeen.m_bUnknownLayerIsMain = game.GetUiLayer(oSK7GameUiLayer::Count) == &main;

		// Above every action registered before them, ascending in table order.
		unsigned earlierMax = 0;
		oCInputKeyAction const* first = &game.GrabMenuKey(oCK7Game::UpKey);
		for (oCInputKeyAction const* action = oCInputModule::GetSingleton()->GetKeyActions().GetFirst(); action; action = action->GetNext())
			if (action < first || action > first + oCK7Game::MenuKeyCount - 1)
				earlierMax = std::max(earlierMax, action->GetPriority());
		bool ascend = true;
		unsigned previous = earlierMax;
		for (unsigned i = 0; i < oCK7Game::MenuKeyCount; ++i)
		{
			ascend = ascend && game.GrabMenuKey(oCK7Game::EMenuKey(i)).GetPriority() > previous;
			previous = game.GrabMenuKey(oCK7Game::EMenuKey(i)).GetPriority();
		}
		s_oSeen.m_bActionsAscend = ascend;

		// A present id ("PopUp_Yes", 2): its row is kept, so renaming the row
		// does not lose it. An absent one ("SkinTitle_Viking", 89): searched
		// again at every call, so a row added later is found.
		s_oSeen.m_asTexts.push_back(oTestStr(game.GetCommonLocalText(2)));
		s_oSeen.m_aiRows.push_back(game.GetCommonTextRow(2));
		oCLocalText* common = game.GrabCommonTexts().Get();
		if (common && game.GetCommonTextRow(2) >= 0)
			common->m_asIds[unsigned(game.GetCommonTextRow(2))] = oCTStrLiteral<char>("Renamed");
		s_oSeen.m_asTexts.push_back(oTestStr(game.GetCommonLocalText(2)));
		// The shipped table holds every id: one is taken out to see an absent one.
		if (common)
			for (unsigned row = 0; row < common->m_asIds.GetLength(); ++row)
				if (oTestStr(common->m_asIds[row]) == "SkinTitle_Viking")
					common->m_asIds[row] = oCTStrLiteral<char>("Removed");
		s_oSeen.m_asTexts.push_back(oTestStr(game.GetCommonLocalText(89)));
		s_oSeen.m_aiRows.push_back(game.GetCommonTextRow(89));
		if (common)
		{
			common->m_asIds.AddCopy(oCTString<char>(oCTStrLiteral<char>("SkinTitle_Viking")));
			common->m_asRaws.AddCopy(oCTString<char>(oCTStrLiteral<char>("Viking")));
			common->m_asSentences.AddCopy(oCTString<char>(oCTStrLiteral<char>("Viking")));
		}
		s_oSeen.m_asTexts.push_back(oTestStr(game.GetCommonLocalText(89)));
		s_oSeen.m_asTexts.push_back(oTestStr(game.GetNameText(oCTStrLiteral<char>("Name_Tarn"))));
		s_oSeen.m_asTexts.push_back(oTestStr(game.GetNameText(oCTStrLiteral<char>("Name_Nobody"))));
	}

	// The layers the game pipeline renders about the flares' two, in its
	// order, and whether its base layer culls through the scene's occluders.
	void CheckFlareLayersAndCuller(oCK7Game& game)
	{
		oCK7RenderPipeline* pipeline = game.GetRenderPipeline();
		if (!pipeline)
			return;
		for (oIRenderLayer const* layer : pipeline->GetOrderedLayers())
			for (char const* name : {"Base Layer", "Transparent Layer", "Query Layer", "Lens Layer", "Distortions"})
				if (oTestStr(layer->GetName()) == name)
					s_oSeen.m_asFlareLayers.push_back(name);
		oCK7GameScene* scene = game.GrabGameScene();
		oCOcclusionSceneContext* occlusion = scene ? scene->GetOcclusionContext() : nullptr;
		s_oSeen.m_bBaseCulledByTheScene = occlusion && pipeline->GetBaseLayer() && pipeline->GetBaseLayer()->GetCuller() == &occlusion->GrabCuller();
	}

	std::string Cameras(oCK7Game& game)
	{
		oCViewRenderLayer const* base = game.GetRenderPipeline() ? game.GetRenderPipeline()->GetBaseLayer() : nullptr;
		if (!base)
			return "no pipeline";
		auto name = [&](oCCamera const* camera) {
			return camera == &game.GrabFreeCamera() ? "free" : camera == &game.GrabGameCamera() ? "game"
																								: "other";
		};
		return std::string("render ") + name(base->GetCamera()) + ", culling " + name(base->GetCullingCamera());
	}

	void StartupRun()
	{
		oCRecordingVelatro sdk;
		s_pSdk = &sdk;
		// A silent sound module, with one voice language of its own before the game's.
		oCNullAudioModule audio;
		audio.GrabVoiceLanguages().AddCopy(oSLanguage::JP);
		sdk.m_oOnInit = [](velatro::api::InitOptions const& options) {
			bool const credentials = std::string(options.clientID) == c_szClientId && std::string(options.clientSecret) == c_szSecret;
			Trace(std::string("store Init: variant ") + std::to_string(oK7Sku::GetPc()) + (credentials ? ", credentials" : ", no credentials") +
				  (g_sMacResourcePathStart.IsNotEmpty() ? ", resource search set" : ", no resource search"));
		};
		setenv("TARN_STORE_CLIENT_ID", c_szClientId, 1);
		setenv("TARN_STORE_CLIENT_SECRET", c_szSecret, 1);
		// A German desktop and no saved settings: the game's texts start in German.
		for (char const* variable : {"LANGUAGE", "LC_ALL", "LC_MESSAGES"})
			unsetenv(variable);
		setenv("LANG", "de_DE.UTF-8", 1);
		oCGameHarness harness(s_sRoot, oCK7TraceGame::c_uClassId, oCK7TraceRootGs::c_uClassId);
		harness.m_oBeforeSwap = [](unsigned frame) {
			oCK7Game* game = Game();
			if (!game)
				return;
			if (frame == 2)
			{
				CheckLayersActionsAndTexts(*game);
				CheckFlareLayersAndCuller(*game);
				WatchWorld(*game);
				s_oSeen.m_asCameras.push_back(Cameras(*game));
				game->EnableFreeCam(true, false, false);
			}
			else if (frame == 3)
			{
				s_oSeen.m_uTicksAtFrame3 = s_oSeen.m_uWorldTicks;
				s_oSeen.m_asCameras.push_back(Cameras(*game));
				game->EnableFreeCamCulling(true);
			}
			else if (frame == 4)
			{
				s_oSeen.m_asCameras.push_back(Cameras(*game));
				SDL_Event quit;
				SDL_zero(quit);
				quit.type = SDL_QUIT;
				SDL_PushEvent(&quit);
			}
		};
		oSGameHarnessRun const& run = harness.Run();
		s_pSdk = nullptr;
		EXPECT_EQ(run.m_iResult, 0) << "a quit request ends the run with 0";
		EXPECT_GE(run.m_uFrames, 4u);

		std::vector<std::string> trace;
		for (std::string const& line : sdk.m_asCalls)
			if ((line != "ProcessData" && line != "SignedIn") || trace.size() < 5)
				trace.push_back(line);
		EXPECT_EQ(trace, (std::vector<std::string>{
							 "Init",
							 "store Init: variant 2, credentials, resource search set",
							 "Register 7",
							 "SignIn 0 null",
							 "ProcessData",
							 "RequestUserStatsAndAchievements 0 null",
							 "game created",
							 "PreModuleInitialization GAM 1 0 2 4 3 18 current 2, voices 19 1 0 2 4 18 windowed",
							 "Start",
							 "InitializeGame",
							 "root entered over the layers",
							 "scene assigned and started, 10 contexts",
							 "ExitGame, menu actions left 0",
							 "Stop",
							 "game destroyed",
							 "Unregister 7",
							 "Shutdown",
						 }));
		EXPECT_EQ(s_oSeen.m_asLayers,
			(std::vector<std::string>{"InGame", "BlackBar", "Hud", "Menu", "MessageBox", "WarnMessage", "NowSaving"}))
			<< "in index order, later ones drawn over earlier ones";
		EXPECT_TRUE(s_oSeen.m_bLayersFill) << "each layer a full-size child of the main layer";
		EXPECT_EQ(s_oSeen.m_asFlareLayers,
			(std::vector<std::string>{"Base Layer", "Transparent Layer", "Query Layer", "Lens Layer", "Distortions"}))
			<< "the flares' queries after the scene, their quads before the post chain";
		EXPECT_TRUE(s_oSeen.m_bBaseCulledByTheScene) << "the scene's quad occluders cull the base view";
		EXPECT_TRUE(s_oSeen.m_bUnknownLayerIsMain);
		EXPECT_TRUE(s_oSeen.m_bActionsAscend);
		EXPECT_EQ(s_oSeen.m_asTexts, (std::vector<std::string>{"Ja", "Ja", "", "Viking", "Tarn", ""})) << "German, the desktop's, is current";
		ASSERT_EQ(s_oSeen.m_aiRows.size(), 2u);
		EXPECT_GE(s_oSeen.m_aiRows[0], 0);
		EXPECT_EQ(s_oSeen.m_aiRows[1], -1) << "an absent id keeps no row";
		EXPECT_TRUE(s_oSeen.m_bWorldStepAtPriority);
		EXPECT_EQ(s_oSeen.m_uTicksAtFrame3, 1u) << "one fixed step of 1/60 s in the frame after the watch began";
		EXPECT_EQ(s_oSeen.m_uWorldTicks, 2u) << "and one more the frame after";
		EXPECT_EQ(s_oSeen.m_asCameras,
			(std::vector<std::string>{"render game, culling game", "render free, culling game", "render free, culling free"}));
	}
}

TEST(K7GameStartup, HooksGameCallsLayersTextsCamerasAndQuit)
{
	s_sRoot = oCGameHarness::MakeRoot("Startup");
	// A damaged settings file applies nothing: the start options come from
	// the configuration alone.
	std::string const userData = s_sRoot + "../UserData-Startup/Tarn/";
	std::filesystem::create_directories(userData);
	std::ofstream(userData + "Settings.ob", std::ios::binary) << "not a save";
	oGAME_HARNESS_ISOLATED(StartupRun);
}
