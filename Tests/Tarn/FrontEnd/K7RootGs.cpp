// The game's root state over a handed-in game (no engine, no graphics), on
// the cooked TarnResources/ (a copy where a test breaks a file) with the
// user data in a folder of the test: the road step by step (sub-states, the logo of the press-start
// screen, the disconnection texts, the main menu at the first slot load's
// end), the now-saving icon's minimum time and dots, the keyboard and pad
// switch, the exit's order, and broken or missing files, each skipped with
// an error while the road goes on. The intro clips need graphics: the
// fixture's root drops them, and the harness run at the end plays the
// game's own with one clip missing and one cut short.

#include <gtest/gtest.h>

#include <SDL.h>

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "AudioFMod/oFModModule.h"
#include "AudioFMod/oFModSeam.h"
#include "ConsolesEngine/oEngagementGs.h"
#include "ConsolesEngine/oModalSystemMessageGs.h"
#include "CookedResourceRoot.h"
#include "Engine/App/oGameInputDef.h"
#include "Engine/App/oGameUiDesktop.h"
#include "Engine/App/oIEngine.h"
#include "Engine/Objects/oImmaterialGo.h"
#include "Engine/Scene/oGameStreamer.h"
#include "GameHarness.h"
#include "Input/oInputModule.h"
#include "Input/oInputPad.h"
#include "Kernel/Containers/oAlloc.h"
#include "Kernel/Platform/oPlatform.h"
#include "Support/TestResourceRoot.h"
#include "Tarn/App/oK7Game.h"
#include "Tarn/FrontEnd/Menus/oK7MenuStates.h"
#include "Tarn/App/oK7RootGs.h"
#include "Tarn/App/oK7RootSettingGo.h"
#include "Tarn/FrontEnd/oK7SavesSceneContext.h"
#include "Ui/oUILabel.h"
#include "Ui/oUIWindowMgr.h"
#include "VideoGame/oVideoGs.h"

namespace
{
	std::vector<std::string> g_asK7RootExit;
} // namespace

// What the root has torn down at each step of its exit.
struct oSK7RootExitSeen
{
	static std::string Seen(oCK7RootGs& root)
	{
		oCK7GameScene& scene = root.GrabK7Scene();
		std::string seen = root.GrabRootSettingsLoadingScreen().GetWindow() || root.GrabSavesLoadingScreen().GetWindow() ? "loading screens" : "no loading screen";
		seen += scene.IsStarted() ? ", started" : ", stopped";
		seen += ", " + std::to_string(scene.GrabStreamer().GetMasterLevels().GetLength()) + " master levels";
		seen += scene.GetGame() ? ", game" : ", no game";
		seen += root.GetNowSavingLabel() ? ", icon" : ", no icon";
		return seen;
	}
	// Windows left under the now-saving layer.
	static std::string Icon(oCK7Game& game)
	{
		oCUIWindow* layer = game.GetUiLayer(oSK7GameUiLayer::NowSaving);
		return layer && layer->GetChildren().IsEmpty() ? "icon tree gone" : "icon tree left";
	}
};

// Sees the scene stop and, with the scene going, the icon.
class oCK7RootExitWatch : public oIGameSceneContext
{
	oREFLECTED_VIRTUAL_CLASS(oCK7RootExitWatch, oIGameSceneContext, 0x7E5A1182)
public:
	void PreGameStop() override { g_asK7RootExit.push_back("GameStop, " + oSK7RootExitSeen::Seen(*m_pRoot)); }
	// From the scene's destruction, once the root's exit is over: the root
	// is half gone.
	void RemoveFromScene(oIGameScene& scene) override
	{
		if (m_pGame)
			g_asK7RootExit.push_back("scene destroyed, " + oSK7RootExitSeen::Icon(*m_pGame));
		oIGameSceneContext::RemoveFromScene(scene);
	}
	oCK7RootGs* m_pRoot = nullptr;
	oCK7Game* m_pGame = nullptr;
};
oREGISTER_CLASS(oCK7RootExitWatch)
void oCK7RootExitWatch::StaticConstructor(oCMetaClass&) {}

// An object of the root settings level: sees that level go.
class oCK7RootExitGo : public oIImmaterialGo
{
	oREFLECTED_VIRTUAL_CLASS(oCK7RootExitGo, oIImmaterialGo, 0x7E5A1183)
public:
	void OnGameUnregister() override
	{
		if (s_pRoot)
			g_asK7RootExit.push_back("master level out, " + oSK7RootExitSeen::Seen(*s_pRoot));
		oIImmaterialGo::OnGameUnregister();
	}
	static inline oCK7RootGs* s_pRoot = nullptr;
};
oREGISTER_CLASS(oCK7RootExitGo)
void oCK7RootExitGo::StaticConstructor(oCMetaClass&) {}

namespace
{
	// The engine singleton without windows: the UI manager and the
	// configuration file of the resource root.
	class oCK7RootTestEngine : public oIEngine
	{
	public:
		oIRenderWindow* AddRenderWindow(oCUIWindowMgr&, oCUInt2 const&, bool, oCTStr<char> const&, bool, bool) override { return nullptr; }
		void _RemoveRenderWindow(oIRenderWindow&) override {}
		void SetUIWindowMgr(oCUIWindowMgr* manager) { m_pUIWindowMgr = manager; }
	};

	// The plain logo and its French and English variants, all shown, added
	// to a screen as it is built.
	oCUIWindow* s_apK7RootLogos[3] = {};
	// The screen's own logos (added when it has none), all shown, so that
	// the root's choice is what hides them.
	void AddK7RootLogos(oCUIWindow* screen)
	{
		char const* const ids[3] = {"LOGO", "LOGO.LOC=FR", "LOGO.LOC=EN"};
		for (int i = 0; i < 3; ++i)
		{
			oCTStr<char> const id(ids[i]);
			oCUIWindow* window = screen->FindChildByIdentifierRec(id);
			if (!window)
			{
				window = oNew<oCUIWindow>();
				window->SetIdentifier(id);
				screen->AddChild(*window);
			}
			window->_SetVisible(true, true);
			s_apK7RootLogos[i] = window;
		}
	}

	// A pad whose first button is down while asked.
	class oCK7RootTestPad : public oIInputPadDriver
	{
	public:
		bool UpdateState(oCInputPadState& state) override
		{
			state.SetButton(0, s_bDown);
			return true;
		}
		static inline bool s_bDown = false;
	};

	// A recording root on the stack of a game that has its UI layers and
	// menu key actions; Start() opens the cooked resources, or their copy
	// once the test broke what it wanted there.
	class K7RootGs : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			m_sFolder = (std::filesystem::temp_directory_path() / ("TarnRootGs-" + std::to_string(getpid()))).string() + "/";
			m_sUserData = m_sFolder + "UserData/";
			std::error_code ignored;
			std::filesystem::remove_all(m_sUserData, ignored);
			std::filesystem::create_directories(m_sUserData);
			char const* previous = std::getenv("XDG_DATA_HOME");
			m_bHadDataHome = previous != nullptr;
			m_sPreviousDataHome = previous ? previous : "";
			setenv("XDG_DATA_HOME", m_sUserData.c_str(), 1);
			g_asK7RootExit.clear();
			for (oCUIWindow*& logo : s_apK7RootLogos)
				logo = nullptr;
		}
		void TearDown() override
		{
			if (m_bStarted)
			{
				if (!m_oGame.IsExiting())
					m_oGame.ExitGame(m_oTime);
				m_oGame.Stop(m_oTime);
				m_oUi.CallWindowUpdates(m_oTime);
				m_oEngine.SetUIWindowMgr(nullptr);
				_oCreateGameInputDefList(false);
				oIEngine::ShutDown();
				g_oLibraryManager.ShutDown();
				g_oArchiveManager.ShutDown();
				// The tests after this one see the languages as they were (or,
				// among other kinds, the game's in its fallback language).
				if (m_bAddedGameKind && m_uKindsBefore == 0)
					oLocal::_ClearKinds();
				else if (m_bAddedGameKind)
					oLocal::ChangeKindCurrentLanguage(oCTStrLiteral<char>("GAM"), oLocal::GetFallbackLanguage(oCTStrLiteral<char>("GAM")));
			}
			oCK7RootExitGo::s_pRoot = nullptr;
			oPlatform::SetCursorVisibilityMode(oPlatform::oCursorVisibilityMode::EType(0));
			// The copy holds the whole cooked tree.
			std::error_code ignored;
			std::filesystem::remove_all(m_sFolder, ignored);
			if (m_bHadDataHome)
				setenv("XDG_DATA_HOME", m_sPreviousDataHome.c_str(), 1);
			else
				unsetenv("XDG_DATA_HOME");
		}

		// The file of the resource copy: removed, or cut to its first bytes.
		// The copy of the cooked resources, made at the first file a test
		// breaks (the others read the shipped tree).
		std::string const& Root()
		{
			if (m_sRoot.empty())
				m_sRoot = oTarnCookedResourceRoot("TarnRootGs", ::testing::UnitTest::GetInstance()->current_test_info()->name());
			return m_sRoot;
		}
		void Remove(char const* path) { ASSERT_TRUE(std::filesystem::remove(Root() + path)) << path; }
		void Truncate(char const* path, size_t bytes)
		{
			ASSERT_TRUE(std::filesystem::exists(Root() + path)) << path;
			std::filesystem::resize_file(Root() + path, bytes);
		}
		// The cooked form of a source file of the copy (the game reads it).
		void RemoveCooked(char const* path) { std::filesystem::remove_all(Root() + "_Cooking/" + path + ".GameStream.gen"); }
		void RemoveEverywhere(char const* path)
		{
			Remove(path);
			RemoveCooked(path);
		}
		// Every occurrence, in a text or binary file.
		void Rewrite(char const* path, std::string const& from, std::string const& to)
		{
			std::ifstream in(Root() + path, std::ios::binary);
			std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
			ASSERT_NE(text.find(from), std::string::npos) << path;
			for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
				text.replace(at, from.size(), to);
			std::ofstream(Root() + path, std::ios::trunc | std::ios::binary) << text;
		}
		// The copy's engine settings with one text replaced; false when it is
		// not there.
		bool ReplaceInSettings(std::string const& from, std::string const& to)
		{
			std::string const path = Root() + "EngineSettings.ini";
			std::ifstream in(path);
			std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
			size_t const at = text.find(from);
			if (at == std::string::npos)
				return false;
			text.replace(at, from.size(), to);
			std::ofstream(path, std::ios::trunc) << text;
			return true;
		}

		void Start()
		{
			// What earlier tests of the process loaded goes before the copy
			// opens, from every library (one an earlier test used after the
			// last shut-down among them), while its archives still hold its
			// entries.
			g_oLibraryManager.RegisterAllLibraries();
			g_oLibraryManager.ShutDown();
			g_oArchiveManager.ShutDown();
			ASSERT_TRUE(oOpenResourceRoot(m_sRoot.empty() ? TARN_RESOURCES "/" : m_sRoot.c_str()));
			m_pDesktop = m_oUi._AddDesktop(nullptr, oCTStrLiteral<char>("Main"));
			m_pDesktop->SetSize(1280, 720, true);
			m_oEngine.SetUIWindowMgr(&m_oUi);
			_oCreateGameInputDefList(true);
			m_pRoot = oNew<oCK7RootGs>();
			// The game's text languages, as its start adds them.
			m_uKindsBefore = oLocal::GetAllKindsCount();
			m_bAddedGameKind = !oLocal::IsKindExisting(oCTStrLiteral<char>("GAM"));
			if (m_bAddedGameKind)
				oLocal::AddKind(oCTStrLiteral<char>("GAM"), oK7GetLangs());
			m_oGame.PostModuleInitialization();
			m_oTime.m_fCurrent = 1.f;
			m_oGame.Start(m_oTime);
			m_bStarted = true;
			// The whole start of the game without the intro clips, which
			// need graphics (the harness run plays them).
			for (oIGameState* intro : m_pRoot->GrabIntroStates())
				oDelete(intro);
			m_pRoot->GrabIntroStates().Clear();
			m_oGame.InitializeGame(m_oTime, *m_pRoot);
			m_oWatch.m_pRoot = m_pRoot;
			m_oWatch.m_pGame = &m_oGame;
			m_pRoot->GrabK7Scene().AddSceneContext(m_oWatch);
		}

		void Frame(float dt = 1.f / 60.f, oSInputKey::EType key = oSInputKey::None)
		{
			m_oTime.Increment(dt);
			if (key != oSInputKey::None)
				m_oInput._SetKeyDown(key);
			m_oInput.StepRun(m_oTime);
			m_oUi.CallWindowUpdates(m_oTime);
			m_oGame.Update(m_oTime);
			if (key != oSInputKey::None)
				m_oInput._SetKeyUp(key);
		}
		// Frames until the root reaches the sub-state (at most 600).
		bool RunTo(oSK7RootGsState::EType state)
		{
			for (int i = 0; i < 600 && m_pRoot->GetK7State() != state; ++i)
				Frame();
			return m_pRoot->GetK7State() == state;
		}
		// The press-start screen on top, its screen built (handed to
		// created first when given).
		oCEngagementGs* RunToPressStart(oCEngagementGsConfig::oTWindowCall created = nullptr)
		{
			for (int i = 0; i < 600 && !m_pRoot->GetEngagementState(); ++i)
				Frame();
			if (m_pRoot->GetEngagementState() && created)
				m_pRoot->GetEngagementState()->GrabConfig().m_pCreated = created;
			for (int i = 0; i < 600 && !dynamic_cast<oCEngagementGs*>(m_pRoot->GetChildState()); ++i)
				Frame();
			return dynamic_cast<oCEngagementGs*>(m_pRoot->GetChildState());
		}
		// Press start answered, up to the main menu.
		oCK7MainMenuGs* RunToMainMenu()
		{
			if (!RunToPressStart())
				return nullptr;
			Frame(1.f / 60.f, oSInputKey::Return);
			for (int i = 0; i < 600 && !dynamic_cast<oCK7MainMenuGs*>(m_pRoot->GetChildState()); ++i)
				Frame();
			return dynamic_cast<oCK7MainMenuGs*>(m_pRoot->GetChildState());
		}
		std::vector<int> States() const
		{
			std::vector<int> states;
			for (oSK7Call const& call : m_pRoot->m_oStateCalls.GetCalls())
				states.push_back(int(call.m_fValue));
			return states;
		}

	public:
		// At the first start of a save operation on the way to the menu, two
		// other operations end first.
		void _OnSaveStarted(oSK7SaveRequest&)
		{
			if (m_bFakeEnds)
				return;
			m_bFakeEnds = true;
			m_pSaves->m_oOnRequestEnded.Add(this, &K7RootGs::_OnSaveEnded);
			oSK7SaveRequest profile;
			profile.m_eTarget = oSK7SaveRequest::Profile;
			m_pSaves->m_oOnRequestEnded.Call(profile);
			oSK7SaveRequest save;
			save.m_eTarget = oSK7SaveRequest::Slot;
			save.m_eAction = oSK7SaveRequest::Save;
			save.m_uSlot = 0;
			m_pSaves->m_oOnRequestEnded.Call(save);
		}
		// Subscribed after the root: recorded once the root heard of the end.
		void _OnSaveEnded(oSK7SaveRequest& request)
		{
			char const* const targets[] = {"profile", "settings", "slot"};
			char const* const actions[] = {"load", "save", "delete", "synchronise", "apply"};
			m_asSaveEnds.push_back(std::string(targets[request.m_eTarget]) + " " + actions[request.m_eAction] + " ended in " +
								   std::to_string(int(m_pRoot->GetK7State())) +
								   (dynamic_cast<oCK7MainMenuGs*>(m_pRoot->GetChildState()) || m_pRoot->GetPendingChildState() ? ", menu" : ", no menu"));
		}

	protected:
		oCK7SavesSceneContext* m_pSaves = nullptr;
		bool m_bFakeEnds = false;
		std::vector<std::string> m_asSaveEnds;
		std::string m_sFolder;
		std::string m_sRoot;
		std::string m_sUserData;
		std::string m_sPreviousDataHome;
		bool m_bHadDataHome = false;
		bool m_bStarted = false;
		unsigned m_uKindsBefore = 0;
		bool m_bAddedGameKind = false;
		oCK7RootTestEngine m_oEngine;
		oCInputModule m_oInput;
		oCUIWindowMgr m_oUi;
		oCUIDesktop* m_pDesktop = nullptr;
		oCK7Game m_oGame;
		oCK7RootGs* m_pRoot = nullptr; // owned by the stack
		oCK7RootExitWatch m_oWatch;
		oSTime m_oTime;
	};

	std::string RootText(oCTStr<char> const& text) { return text.GetPtr() ? std::string(text.GetPtr()) : std::string(); }
} // namespace

TEST_F(K7RootGs, TheRoadStepByStepToTheMainMenu)
{
	Start();
	ASSERT_FALSE(HasFatalFailure());
	EXPECT_EQ(m_pRoot->GetK7State(), oSK7RootGsState::RootSettingLoadNotStarted);
	EXPECT_TRUE(m_pRoot->GrabK7Scene().IsStarted());
	EXPECT_EQ(m_oGame.GrabGameScene(), &m_pRoot->GrabK7Scene());

	oCEngagementGs* engagement = RunToPressStart(&AddK7RootLogos);
	ASSERT_NE(engagement, nullptr);
	EXPECT_EQ(States(), (std::vector<int>{1, 3}));
	oCK7RootSettingGo const* settings = m_pRoot->GetRootSettingsGo();
	ASSERT_NE(settings, nullptr) << "the shipped root settings level registered its object";
	EXPECT_EQ(RootText(m_pRoot->GetPadDiscoTitle()), RootText(settings->GetSentence(oCK7RootSettingGo::PadDisconnectedTitle).GetSentence()));
	EXPECT_EQ(RootText(m_pRoot->GetPadDiscoMessageText()), RootText(settings->GetSentence(1).GetSentence()));
	EXPECT_EQ(RootText(m_pRoot->GetProfileDiscoTitle()), RootText(settings->GetSentence(oCK7RootSettingGo::ProfileDisconnectedTitle).GetSentence()));
	EXPECT_EQ(RootText(m_pRoot->GetProfileDiscoMessageText()), RootText(settings->GetSentence(oCK7RootSettingGo::ProfileDisconnectedText).GetSentence()));
	EXPECT_NE(RootText(m_pRoot->GetPadDiscoTitle()), "Pad disco title not set");
	EXPECT_NE(RootText(m_pRoot->GetProfileDiscoMessageText()), "Profile disco message not set");

	// The logo of the current language shows once the screen's tree is
	// built, the others and the plain one hide; then the watch is over.
	oSLanguage::EType const current = oLocal::GetKindCurrentLanguage(oCTStrLiteral<char>("GAM"));
	oSLanguage::EType const other = current == oSLanguage::FR ? oSLanguage::EN : oSLanguage::FR;
	oCUIWindow* plain = s_apK7RootLogos[0];
	oCUIWindow* mine = s_apK7RootLogos[current == oSLanguage::FR ? 1 : 2];
	oCUIWindow* theirs = s_apK7RootLogos[other == oSLanguage::FR ? 1 : 2];
	ASSERT_TRUE(plain && mine && theirs);
	EXPECT_FALSE(m_pRoot->IsWatchingLogo());
	EXPECT_TRUE(mine->IsVisible()) << oSLanguage::GetSymbol(current).GetPtr();
	EXPECT_FALSE(theirs->IsVisible());
	EXPECT_FALSE(plain->IsVisible());
	theirs->_SetVisible(true, true);
	Frame();
	EXPECT_TRUE(theirs->IsVisible()) << "localized once";

	// While the saves load, the first end of a slot load brings the main
	// menu; ends of other operations before it change nothing. With no
	// request current, the loads run at once, in the order asked.
	oCK7SavesSceneContext* saves = m_pRoot->GrabK7Scene().GetSavesContext();
	ASSERT_NE(saves, nullptr);
	m_pSaves = saves;
	saves->m_oOnRequestStarted.Add(this, &K7RootGs::_OnSaveStarted);
	oCK7MainMenuGs* menu = RunToMainMenu();
	ASSERT_NE(menu, nullptr);
	for (int i = 0; i < 10; ++i)
		Frame();
	saves->m_oOnRequestStarted.Remove(this, &K7RootGs::_OnSaveStarted);
	saves->m_oOnRequestEnded.Remove(this, &K7RootGs::_OnSaveEnded);
	EXPECT_EQ(States(), (std::vector<int>{1, 3, 4, 5, 6, 7}));
	std::vector<std::string> const expected = {"profile load ended in 6, no menu", "slot save ended in 6, no menu",
		"profile load ended in 6, no menu", "settings load ended in 6, no menu", "slot load ended in 7, menu"};
	EXPECT_EQ(m_asSaveEnds, expected);
	EXPECT_EQ(m_pRoot->GetChildState(), menu) << "one menu";
}

TEST(K7RootGsCredits, EachLineTypeHasItsScreen)
{
	struct Row
	{
		unsigned m_uType;
		oCResourceRef const* m_pScreen;
		char const* m_szWhy;
	};
	Row const rows[] = {
		{0, &c_rrK7CreditsBigTitleUiDesc, "the big title"},
		{1, &c_rrK7CreditsTitleUiDesc, "a title"},
		{2, &c_rrK7CreditsNameUiDesc, "a name"},
		{3, &c_rrK7CreditsNameUiDesc, "a type past the table is a name"},
		{0xFFFFFFFFu, &c_rrK7CreditsNameUiDesc, "so is the largest"},
	};
	for (Row const& row : rows)
		EXPECT_EQ(&oCK7RootGs::GetLineCreditUiDesc(row.m_uType), row.m_pScreen) << row.m_szWhy;
	EXPECT_EQ(&oCK7RootGs::GetCreditUiDesc(), &c_rrK7CreditsUiDesc);
}

TEST_F(K7RootGs, TheNowSavingIconStaysUpThreeSecondsAndItsDotsTurn)
{
	Start();
	ASSERT_FALSE(HasFatalFailure());
	oCUILabel* label = m_pRoot->GetNowSavingLabel();
	ASSERT_NE(label, nullptr) << "the shipped icon has its label";
	EXPECT_FALSE(m_pRoot->IsNowSavingShown());

	// The dots turn every 0.2 s (two frames of 0.1 s) in their order.
	std::vector<std::string> dots;
	std::vector<int> changes;
	std::string last = RootText(label->GetTitle());
	for (int frame = 0; frame < 13; ++frame)
	{
		Frame(0.1f);
		std::string const now = RootText(label->GetTitle());
		if (now != last)
			dots.push_back(now), changes.push_back(frame);
		last = now;
	}
	ASSERT_GE(dots.size(), 6u);
	for (size_t i = 1; i < dots.size(); ++i)
	{
		EXPECT_EQ(changes[i] - changes[i - 1], 2) << "change " << i;
		EXPECT_EQ(dots[i], dots[i - 1] == "." ? ".." : dots[i - 1] == ".." ? "..."
																		   : ".")
			<< "change " << i;
	}

	struct Step
	{
		float m_fAt;   // seconds since the icon was first shown
		int m_iCall;   // -1 none, 0 hide, 1 show
		bool m_bShown; // afterwards
		char const* m_szWhy;
	};
	// Shown at 0; a hide at 1 s waits for 3 s; a hide after them is at once;
	// shown again at 4 s, a hide at 4.5 s waits, and a new show at 5 s
	// forgets it: the icon stays past 7.5 s until a hide asked once its
	// time is used up.
	Step const steps[] = {
		{0.f, 1, true, "shown"},
		{1.f, 0, true, "a hide within 3 s waits"},
		{2.8f, -1, true, "still in its 3 s"},
		{3.2f, -1, false, "hidden once they are used up"},
		{3.5f, 1, true, "shown again"},
		{7.f, 0, false, "a hide after 3 s is at once"},
		{7.5f, 1, true, "shown again"},
		{8.f, 0, true, "a hide within 3 s waits"},
		{8.5f, 1, true, "a new show forgets the earlier hide"},
		{11.f, -1, true, "past the first show's 3 s: still up"},
		{12.f, -1, true, "no hide asked: up"},
		{12.f, 0, false, "asked after the 3 s: at once"},
	};
	float at = 0.f;
	for (Step const& step : steps)
	{
		while (at + 0.05f < step.m_fAt)
		{
			Frame(0.1f);
			at += 0.1f;
		}
		if (step.m_iCall >= 0)
			m_pRoot->SetNowSavingVisible(step.m_iCall == 1);
		EXPECT_EQ(m_pRoot->IsNowSavingShown(), step.m_bShown) << "at " << step.m_fAt << " s: " << step.m_szWhy;
	}
	EXPECT_EQ(m_pRoot->m_oNowSavingCalls.Count("SetNowSavingVisible"), 8u);
}

TEST_F(K7RootGs, ANewPadPressForbidsTheKeyboardAndANewKeyPressAllowsIt)
{
	Start();
	ASSERT_FALSE(HasFatalFailure());
	oCGameInputDefList* list = oCGameInputDefList::GrabSingle();
	ASSERT_NE(list, nullptr);
	m_oInput._ChangePadDriver(new oCK7RootTestPad);
	list->SetKeyboardAllowed(true);
	Frame();
	auto mode = [] { return int(oPlatform::GetCursorVisibilityMode()); };
	EXPECT_EQ(mode(), 0);

	struct Step
	{
		oSInputKey::EType m_eDown; // goes down in the frame (None: nothing new)
		oSInputKey::EType m_eUp;   // goes up before it
		bool m_bAllowed;
		char const* m_szWhy;
	};
	// The pad's first button, pressed through the pad.
	oSInputKey::EType const pad = oSInputKey::UnionPadButton0;
	Step const steps[] = {
		{pad, oSInputKey::None, false, "a new pad press forbids the keyboard"},
		{oSInputKey::None, oSInputKey::None, false, "the pad held: nothing new"},
		{oSInputKey::Return, oSInputKey::None, true, "a new key press allows it back, the pad still held"},
		{oSInputKey::None, oSInputKey::None, true, "the pad held does not forbid it again"},
		{oSInputKey::None, oSInputKey::Return, true, "the key let go"},
		{oSInputKey::MouseButtonLeft, pad, true, "a mouse press while allowed changes nothing"},
		{pad, oSInputKey::MouseButtonLeft, false, "a new pad press forbids it again"},
		{oSInputKey::None, pad, false, "letting go of the pad changes nothing"},
		{oSInputKey::MouseButtonLeft, oSInputKey::None, true, "a new mouse press allows it"},
	};
	for (Step const& step : steps)
	{
		for (oSInputKey::EType key : {step.m_eUp, step.m_eDown})
			if (key == pad)
				oCK7RootTestPad::s_bDown = key == step.m_eDown;
			else if (key != oSInputKey::None)
				key == step.m_eDown ? m_oInput._SetKeyDown(key) : m_oInput._SetKeyUp(key);
		Frame();
		EXPECT_EQ(list->IsKeyboardAllowed(), step.m_bAllowed) << step.m_szWhy;
		EXPECT_EQ(mode(), step.m_bAllowed ? 0 : 2) << step.m_szWhy;
	}
	m_oInput._SetKeyUp(oSInputKey::MouseButtonLeft);
	m_oInput._ChangePadDriver(nullptr);
}

TEST_F(K7RootGs, TheSecondPlayerBackingOutEndsTwoPlayerMode)
{
	Start();
	ASSERT_FALSE(HasFatalFailure());
	oCK7GameScene& scene = m_pRoot->GrabK7Scene();
	scene.Set2PlayersMode(true);
	m_pRoot->_OnPlayer2EngagementExit(false);
	EXPECT_TRUE(scene.Get2PlayersMode()) << "engaged: two players";
	m_pRoot->_OnPlayer2EngagementExit(true);
	EXPECT_FALSE(scene.Get2PlayersMode()) << "discarded: one player";
}

TEST_F(K7RootGs, ExitStopsTheSceneThenItsLevelsThenTheIcon)
{
	ASSERT_TRUE(ReplaceInSettings("MenuBackground = 0", "MenuBackground = 1"));
	g_bK7MenuBackground = false;
	Start();
	ASSERT_FALSE(HasFatalFailure());
	EXPECT_TRUE(g_bK7MenuBackground) << "read at the entry";
	ASSERT_NE(RunToPressStart(), nullptr);
	oCStreamedGameLevel* settings = m_pRoot->GrabK7Scene().GrabStreamer().FindLevel(c_rrK7RootSettingsLevel);
	ASSERT_NE(settings, nullptr);
	oCK7RootExitGo* watch = oNew<oCK7RootExitGo>();
	settings->GrabLevel().AddGameObject(*watch);
	if (!watch->IsGameRegistered())
		watch->OnGameRegister();
	oCK7RootExitGo::s_pRoot = m_pRoot;

	m_oGame.ExitGame(m_oTime);
	std::vector<std::string> const expected = {
		"GameStop, no loading screen, started, 3 master levels, game, icon",         // root, front-end and in-game settings
		"master level out, no loading screen, stopped, 1 master levels, game, icon", // the front end's after the root's
		"scene destroyed, icon tree gone",
	};
	EXPECT_EQ(g_asK7RootExit, expected);
	g_bK7MenuBackground = false;
}

TEST_F(K7RootGs, MenuBackgroundIsFalseWithoutTheKey)
{
	g_bK7MenuBackground = true;
	Start();
	ASSERT_FALSE(HasFatalFailure());
	EXPECT_FALSE(g_bK7MenuBackground) << "read again at every entry";
}

TEST_F(K7RootGs, WithoutRootSettingsOrPressStartScreenTheRoadGoesOn)
{
	for (char const* path : {"Settings/RootSettings.level.ot", "ui/Menus/EngagementUiDesc.level.ot"})
		RemoveEverywhere(path);
	::testing::internal::CaptureStderr();
	Start();
	ASSERT_FALSE(HasFatalFailure());
	oCEngagementGs* engagement = RunToPressStart();
	ASSERT_NE(engagement, nullptr) << "press start still comes";
	EXPECT_EQ(States(), (std::vector<int>{1, 3}));
	EXPECT_EQ(m_pRoot->GetRootSettingsGo(), nullptr);
	EXPECT_EQ(RootText(m_pRoot->GetPadDiscoTitle()), "Pad disco title not set");
	EXPECT_EQ(RootText(m_pRoot->GetPadDiscoMessageText()), "Pad disco message not set");
	EXPECT_EQ(RootText(m_pRoot->GetProfileDiscoTitle()), "Profile disco title not set");
	EXPECT_EQ(RootText(m_pRoot->GetProfileDiscoMessageText()), "Profile disco message not set");

	// A screen without its tree: the logo waits for it while the screen is
	// the child, and the next child ends the watch without touching it.
	EXPECT_EQ(engagement->GetScreen(), nullptr);
	Frame();
	EXPECT_TRUE(m_pRoot->IsWatchingLogo());
	oCK7MainMenuGs* menu = RunToMainMenu();
	std::string const errors = ::testing::internal::GetCapturedStderr();
	ASSERT_NE(menu, nullptr) << "the main menu still comes";
	EXPECT_FALSE(m_pRoot->IsWatchingLogo());
	EXPECT_EQ(States(), (std::vector<int>{1, 3, 4, 5, 6, 7}));
	EXPECT_NE(errors.find("RootSettings.level.ot"), std::string::npos) << errors;
	EXPECT_NE(errors.find("EngagementUiDesc.level.ot"), std::string::npos) << errors;
}

namespace
{
	struct oSK7BrokenIcon
	{
		char const* m_szName;
		// Cut to that many bytes; 0: the label renamed.
		size_t m_uBytes;
		char const* m_szError;
	};
	class K7RootGsBrokenIcon : public K7RootGs, public ::testing::WithParamInterface<oSK7BrokenIcon>
	{
	};
} // namespace

TEST_P(K7RootGsBrokenIcon, LeavesTheIconInert)
{
	// The game reads the cooked file.
	std::string const icon = "_Cooking/ui/Menus/NowSavingUiDesc.level.ot.GameStream.gen";
	if (GetParam().m_uBytes)
		Truncate(icon.c_str(), GetParam().m_uBytes);
	else
		Rewrite(icon.c_str(), "SAVE_ICON_LABEL", "SAVE_ICON_TITLE");
	::testing::internal::CaptureStderr();
	Start();
	ASSERT_FALSE(HasFatalFailure());
	m_pRoot->SetNowSavingVisible(true);
	for (int i = 0; i < 10; ++i)
		Frame(0.1f);
	std::string const errors = ::testing::internal::GetCapturedStderr();
	EXPECT_EQ(m_pRoot->GetNowSavingLabel(), nullptr);
	EXPECT_FALSE(m_pRoot->IsNowSavingShown()) << "no display";
	oCUIWindow* layer = m_oGame.GetUiLayer(oSK7GameUiLayer::NowSaving);
	ASSERT_NE(layer, nullptr);
	EXPECT_TRUE(layer->GetChildren().IsEmpty()) << "no tree left";
	EXPECT_NE(errors.find(GetParam().m_szError), std::string::npos) << errors;
	EXPECT_NE(RunToPressStart(), nullptr) << "the road goes on";
}

INSTANTIATE_TEST_SUITE_P(K7RootGs, K7RootGsBrokenIcon,
	::testing::Values(oSK7BrokenIcon{"CutShort", 200, "NowSavingUiDesc.level.ot"},
		oSK7BrokenIcon{"WithoutItsLabel", 0, "has no label \"SAVE_ICON_LABEL\""}),
	[](::testing::TestParamInfo<oSK7BrokenIcon> const& info) { return std::string(info.param.m_szName); });

namespace
{
	// The road of TarnGame itself with the second intro clip missing and the
	// third cut short: each fails with its message and pops, the next one
	// plays, and press start and the main menu come.
	struct oSK7RootIntroSeen
	{
		std::vector<std::string> m_asTrace;
		std::vector<int> m_aiRootStates;
		bool m_bLimitHit = false;
	};
	oSK7RootIntroSeen s_oK7RootIntros;

	class oCK7RootIntroPlayer
	{
	public:
		void Frame(unsigned frame)
		{
			for (size_t i = 0; i < m_aKeys.size();)
				if (m_aKeys[i].first == frame)
				{
					oGameHarnessPushKey(SDL_SCANCODE_SPACE, SDLK_SPACE, m_aKeys[i].second);
					m_aKeys.erase(m_aKeys.begin() + long(i));
				}
				else
					++i;
			oCEngineApplication* application = oCEngineApplication::GetEngineApplication();
			oIGame* game = application ? application->GetGame() : nullptr;
			oCK7RootGs* root = game ? dynamic_cast<oCK7RootGs*>(game->GetStateStack().GetBottom()) : nullptr;
			if (!root)
				return;
			s_oK7RootIntros.m_aiRootStates.clear();
			for (oSK7Call const& call : root->m_oStateCalls.GetCalls())
				s_oK7RootIntros.m_aiRootStates.push_back(int(call.m_fValue));
			oIGameState* top = game->GetStateStack().GetTop();
			if (top != m_pTop)
			{
				m_pTop = top;
				m_uSince = frame;
				if (oCVideoGs* video = dynamic_cast<oCVideoGs*>(top))
					s_oK7RootIntros.m_asTrace.push_back(std::string("intro ") + (video->GetTexture() ? "playing" : "failed"));
				else if (dynamic_cast<oCEngagementGs*>(top))
					s_oK7RootIntros.m_asTrace.push_back("press start");
				else if (dynamic_cast<oCK7MainMenuGs*>(top))
					s_oK7RootIntros.m_asTrace.push_back("main menu");
			}
			// The clips are skipped once they may be, press start is
			// answered, and the main menu ends the run.
			if ((dynamic_cast<oCVideoGs*>(top) && frame == m_uSince + 65) || (dynamic_cast<oCEngagementGs*>(top) && frame == m_uSince + 30))
				m_aKeys = {{frame + 1, true}, {frame + 3, false}};
			if ((dynamic_cast<oCK7MainMenuGs*>(top) && frame == m_uSince + 30) || (frame > 1500 && !s_oK7RootIntros.m_bLimitHit))
			{
				s_oK7RootIntros.m_bLimitHit = frame > 1500;
				root->AskPopThisStateRec();
			}
		}

	private:
		std::vector<std::pair<unsigned, bool>> m_aKeys;
		oIGameState* m_pTop = nullptr;
		unsigned m_uSince = 0;
	};

	void K7RootBrokenIntrosRun()
	{
		oSFModRuntimeSeam seam;
		seam.m_eOutput = oEAudioOutput::Buffer;
		seam.m_bNamedDrivers = true;
		seam.m_asDrivers = {"Test output"};
		oCFModModule audio;
		audio._SetRuntimeSeam(&seam);
		s_oK7RootIntros = oSK7RootIntroSeen();
		std::string const root = oCGameHarness::MakeRoot("BrokenIntros");
		for (char const* path : {"Videos/Vantor.ogv", "_Cooking/Videos/Vantor.ogv.Video.gen"})
			ASSERT_TRUE(std::filesystem::remove(root + path)) << path;
		std::filesystem::resize_file(root + "_Cooking/Videos/Zentrik.ogv.Video.gen", 300);
		oCK7RootIntroPlayer player;
		oCGameHarness harness(root, oCK7Game::c_uClassId, oCK7RootGs::c_uClassId);
		harness.m_oBeforeSwap = [&](unsigned frame) { player.Frame(frame); };
		// No frame is read back: all but the first are drawn small.
		harness.m_oDraftSize = oCUInt2(320, 180);
		// The death test holds the error output's capture: the run's goes to a file.
		std::string const log = root + "../errors.txt";
		std::fflush(stderr);
		int const saved = dup(2);
		int const file = open(log.c_str(), O_CREAT | O_TRUNC | O_WRONLY, 0644);
		dup2(file, 2);
		close(file);
		oSGameHarnessRun const& run = harness.Run();
		std::fflush(stderr);
		dup2(saved, 2);
		close(saved);
		std::ifstream in(log);
		std::string const errors((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
		EXPECT_EQ(run.m_iResult, 0);
		EXPECT_FALSE(s_oK7RootIntros.m_bLimitHit) << "the road did not reach the main menu";
		// The broken clips pop within the frame they enter in: no frame shows them.
		std::vector<std::string> const expected = {"intro playing", "intro playing", "press start", "main menu"};
		EXPECT_EQ(s_oK7RootIntros.m_asTrace, expected);
		EXPECT_EQ(s_oK7RootIntros.m_aiRootStates, (std::vector<int>{1, 3, 4, 5, 6, 7}));
		std::error_code ignored;
		std::filesystem::remove_all(std::filesystem::path(root).parent_path().parent_path(), ignored);
		size_t const missing = errors.find("video 'Videos/Vantor.ogv' cannot be loaded");
		size_t const cut = errors.find("video 'Videos/Zentrik.ogv' cannot be");
		EXPECT_NE(missing, std::string::npos) << errors;
		EXPECT_NE(cut, std::string::npos) << errors;
		EXPECT_LT(missing, cut) << "in their order";
	}
} // namespace

TEST(K7RootGsIntros, AMissingOrCutClipGivesWayToTheNext)
{
	oGAME_HARNESS_ISOLATED(K7RootBrokenIntrosRun);
}
