#pragma once
// The screen blocks of a cinematic on a 1920 x 1080 UI desktop: the engine's
// window manager with desktop 0, a game with its game UI desktop (a "Hud"
// layer and a "BlackBar" layer), a scene of that game whose fading and
// black-bar layers are those two when asked (none by default), and a
// cinematic in that scene. Play() loads the blocks and steps the player.

#include <gtest/gtest.h>

#include "Cinematic/oCineBloc.h"
#include "Cinematic/oCinematic.h"
#include "Engine/App/oGameUiDesktop.h"
#include "Engine/EngineTestSupport.h"
#include "Support/SceneRunner.h"
#include "Ui/oUIWindowMgr.h"

class oCScreenTestScene : public oCGameScene
{
public:
	static constexpr unsigned c_uHud = 0x2A0001;
	static constexpr unsigned c_uBlackBar = 0x2A0002;
	unsigned GetFaidingLayer() const override { return m_bLayers ? c_uHud : c_uNoLayer; }
	unsigned GetBlackBarLayer() const override { return m_bLayers ? c_uBlackBar : c_uNoLayer; }
	bool m_bLayers = false;
};

class CineScreen : public ::testing::Test
{
protected:
	void SetUp() override
	{
		m_pDesktop = m_oUi._AddDesktop(nullptr, oCTStrLiteral<char>("Main"));
		m_pDesktop->SetSize(1920, 1080, true);
		m_oEngine.SetUIWindowMgr(&m_oUi);
		m_oGame.PostModuleInitialization();
		ASSERT_NE(m_oGame.GetGameUiDesktop(), nullptr);
		m_oGame.GetGameUiDesktop()->AddGameUiLayer(int(oCScreenTestScene::c_uBlackBar), oCTStrLiteral<char>("BlackBar"));
		m_oGame.GetGameUiDesktop()->AddGameUiLayer(int(oCScreenTestScene::c_uHud), oCTStrLiteral<char>("Hud"));
		m_oScene._SetGame(m_oGame);
		m_oCine.SetScene(&m_oScene);
	}
	void TearDown() override
	{
		m_oCine.GrabPlayer().Stop();
		m_oCine.UnloadBlocsData();
		m_oScene._ClearGame();
		m_oEngine.SetUIWindowMgr(nullptr);
	}
	template <class T>
	T& Add(float start, float duration)
	{
		T& bloc = *oNew<T>();
		bloc.SetStartTime(start);
		bloc.SetDuration(duration);
		m_oCine.AddBloc(bloc);
		return bloc;
	}
	// Loads the data once, starts the player and takes a first step of 0.
	void Play()
	{
		m_oCine.LoadBlocsData();
		m_oCine.GrabPlayer().Restart(false, 0.f, false);
		m_oCine.GrabPlayer()._ForceUpdate(0.f);
	}
	void Step(float delta) { m_oCine.GrabPlayer()._ForceUpdate(delta); }
	oCUIWindow* Layer(unsigned id) const { return m_oGame.GetGameUiDesktop()->GetGameUiLayer(int(id)); }

	oCTestEngine m_oEngine;
	oCUIWindowMgr m_oUi;
	oCUIDesktop* m_pDesktop = nullptr;
	oCSceneRunnerGame m_oGame;
	oCScreenTestScene m_oScene;
	oCCinematic m_oCine;
};

#include <string>
#include <vector>

// A block file in the text object format, typed by hand: the class rows
// under the block base (each "name[id](major.minor)<[superId]", base first)
// and the object's fields after the block part (start 0, enabled, no name,
// line 0), each as "f|(null)=0.5".
inline std::string oCineTypedBlocText(std::vector<std::string> const& classes, std::vector<std::string> const& fields)
{
	std::string text = "//KORVANIS oCTextSaver\n//V1.15\n//FLAGS=0\n*Classes=" + std::to_string(classes.size() + 2) +
					   "\n*Class0=oISerializable[1941868](1.0)\n*Class1=oICineBloc[20520188](1.4)<[1941868]\n";
	for (size_t i = 0; i < classes.size(); ++i)
		text += "*Class" + std::to_string(i + 2) + "=" + classes[i] + "\n";
	text += "*Objects=0\nObject=C" + std::to_string(classes.size() + 1) + "\n{\nf|(null)=0\nb|(null)=1\ns|(null)=\nu|(null)=0\n";
	for (std::string const& field : fields)
		text += field + "\n";
	return text + "}\n";
}

#include "Resource/oArchive.h"
#include "Resource/oLibrary.h"
#include "Support/TestResourceRoot.h"

#include "Render/Module/oRenderModule.h"

// Takes every texture install, so textures load without a GPU.
class oCScreenTestRenderModule : public oIRenderModule
{
public:
	oCTStr<char> GetName() const override { return oCTStrLiteral<char>("ScreenTestRenderModule"); }
	oCTStr<char> GetFeedName() const override { return GetName(); }
	void AppendFeed(oIInfoFeedParam&) const override {}
	void StepRun(oSTime const&) override {}
	bool InstallTexture(oCTexture&) override { return true; }
	bool UninstallTexture(oCTexture&) override { return true; }
};

// The same over the cooked TarnResources/ (textures, texts, screens) with
// a render module that takes the textures.
class CineScreenResources : public CineScreen
{
protected:
	oCScreenTestRenderModule m_oRender;

	void SetUp() override
	{
		ASSERT_TRUE(oOpenResourceRoot(TARN_RESOURCES "/"));
		m_bRoot = true;
		CineScreen::SetUp();
	}
	void TearDown() override
	{
		CineScreen::TearDown();
		// The blocks and their windows let go of their resources first.
		while (!m_oCine.GetBlocs().IsEmpty())
		{
			oICineBloc* bloc = m_oCine.GetBlocs()[0];
			m_oCine.RemoveBloc(*bloc);
			oDelete(bloc);
		}
		if (m_bRoot)
		{
			g_oLibraryManager.ShutDown();
			g_oArchiveManager.ShutDown();
		}
	}
	static oCResourceRef Texture(char const* path) { return oCResourceRef(oCTStrLiteral<char>("Textures"), oCTStr<char>(path)); }
	bool m_bRoot = false;
};
