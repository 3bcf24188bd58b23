// The play state on the game scene: what its entry starts (neither save nor
// level, a new game, a save without a current checkpoint, a brute exit),
// the two-player mode kept across it, the window focus applied a frame
// late, the menus and the save shortcuts from their keys, the shop that
// closes at its first update without item lists, and, in a root state on the cooked resources with the
// audio module, the in-game settings level kept when play ends, the menu
// music handed over and the master event category paused only without a
// child.

#include "AudioFMod/FModTestModule.h"
#include "AudioRuntime/oAudioEvents.h"
#include "CookedResourceRoot.h"
#include "Engine/App/oIEngine.h"
#include "Engine/Scene/oGameStreamer.h"
#include "Engine/Scene/oGameLevel.h"
#include "FModGame/oFModEventGo.h"
#include "Input/oInputModule.h"
#include "K7GameSceneFixture.h"
#include "Kernel/Platform/oApplication.h"
#include "Kernel/Platform/oPlatform.h"
#include "Resource/oLibrary.h"
#include "Support/TestFiles.h"
#include "Support/TestResourceRoot.h"
#include "Tarn/App/oK7CommonGame.h"
#include "Support/TestStrings.h"
#include "Tarn/App/oK7PlayGs.h"
#include "Tarn/FrontEnd/Menus/oK7ShopMenuGs.h"
#include "Tarn/App/oK7RootGs.h"
#include "Tarn/FrontEnd/Menus/oK7GameMenuGs.h"
#include "Tarn/FrontEnd/Menus/oK7MenuStates.h"
#include "Tarn/FrontEnd/Menus/oK7PauseMenuGs.h"
#include "Tarn/Cinematics/oK7InputControlCineBloc.h"
#include "Tarn/World/oK7WorldObjects.h"
#include "Game/Ui/oUIGameButton.h"
#include "Game/Ui/oUINavigable.h"
#include "Ui/oUILabel.h"
#include "Tarn/FrontEnd/Widgets/oK7MenuWidgets.h"
#include "Tarn/FrontEnd/oK7GameMenuSettingsGo.h"
#include "Tarn/FrontEnd/oK7SavesSceneContext.h"
#include "Tarn/FrontEnd/oK7ShopItemDescs.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

namespace
{
	// Static because the platform takes a plain function with no object behind it. Both fixtures
	// set it back to true in SetUp, so a test that ends with the focus lost does not hand that on
	// to the next one.
	bool s_bTestFocus = true;
	bool TestFocus() { return s_bTestFocus; }

	// Letter and function keys are reached by their distance from the first of the run: A + 2 is
	// C, F1 + 4 is F5 and F1 + 5 is F6. This holds as long as the enumerators stay consecutive.
	oSInputKey::EType const c_eKeyC = oSInputKey::EType(oSInputKey::A + 2);
	oSInputKey::EType const c_eKeyF5 = oSInputKey::EType(oSInputKey::F1 + 4);
	oSInputKey::EType const c_eKeyF6 = oSInputKey::EType(oSInputKey::F1 + 5);
	// A mask and not an index: 4 is bit 2, tested with & against the active flags of the input
	// module.
	constexpr unsigned c_uGameplayGroup = 4;

	// A brute exit is read from the engine.
	class oCPlayTestEngine : public oIEngine
	{
	public:
		oIRenderWindow* AddRenderWindow(oCUIWindowMgr&, oCUInt2 const&, bool, oCTStr<char> const&, bool, bool) override { return nullptr; }
		void _RemoveRenderWindow(oIRenderWindow&) override {}
	};

	// The root without intros, screens or menus: the scene alone.
	class oCPlayTestRootGs : public oCK7RootGs
	{
	public:
		oCPlayTestRootGs() : oCK7RootGs(false) {}
	};

	// What the scene's master-level-changed signal carried.
	struct oSLevelChanges
	{
		// One entry for each signal, in the order raised and with repeats kept, so the size tells
		// how many starts were signalled since the last clear.
		std::vector<oCResourceRef> m_aLevels;
		// Left null, the listener records and changes nothing. Set, each signal inverts the mode
		// once.
		oCK7GameScene* m_pFlipTwoPlayers = nullptr; // a level start that turns the mode over
		void Changed(oCResourceRef const& level)
		{
			m_aLevels.push_back(level);
			if (m_pFlipTwoPlayers)
				m_pFlipTwoPlayers->Set2PlayersMode(!m_pFlipTwoPlayers->Get2PlayersMode());
		}
	};

	// The reloads asked of the saves context (applies that reload the levels).
	struct oSReloads
	{
		unsigned m_uCount = 0;
		// The whole conditional is what gets added, so a request counts 1 when it applies to the
		// scene and also reloads the levels, and 0 otherwise. A plain save therefore leaves the
		// count alone.
		void Started(oSK7SaveRequest& request) { m_uCount += request.m_eAction == oSK7SaveRequest::ApplyToScene && request.m_bReloadLevels ? 1 : 0; }
	};
} // namespace

namespace
{
	oCResourceRef const c_rrPlayTestLevel(oCTStrLiteral<char>("Levels"), oCTStrLiteral<char>("Tests/Start.level.ot"));
	// No file is written for this one in SetUp, which is what makes its load fail.
	oCResourceRef const c_rrPlayMissingLevel(oCTStrLiteral<char>("Levels"), oCTStrLiteral<char>("Missing/Start.level.ot"));

	// An empty level in its text form under the root's "Levels" folder.
	void oWriteEmptyLevel(std::string const& root, oCResourceRef const& ref)
	{
		// The folder of the reference is fixed here and its path goes below it:
		// "Tests/Start.level.ot" lands in root/Levels/Tests/Start.level.ot. The parent folders
		// must be created first, since the path brings a subfolder of its own.
		std::filesystem::path const path = std::filesystem::path(root) / "Levels" / oTestStr(ref.GetPath());
		std::filesystem::create_directories(path.parent_path());
		oCGameLevel level;
		oCGameLevelIdentifier identifier;
		oCGameLevelLinks links;
		EXPECT_TRUE(level.SaveToTextFile(oCTStr<char>(path.string().c_str()), false, &identifier, &links)) << path;
	}
} // namespace

// The scene of the scene fixture, on a resource root that holds two empty
// levels (the first play level and a test level; any other is missing), with
// the input module and the focus in the test's hands.
class K7PlayGs : public K7GameSceneFixture
{
protected:
	void SetUp() override
	{
		// Both managers are shut down before the new root opens, so nothing loaded from an earlier
		// test's root answers for this one. The files are written before the root is opened on
		// them.
		g_oLibraryManager.ShutDown();
		g_oArchiveManager.ShutDown();
		std::filesystem::create_directories(m_oDir.Path() + "/Levels");
		// The stream is a temporary: it is destroyed at the end of this statement, so the file is
		// flushed and closed before the root is opened below.
		std::ofstream(m_oDir.Path() + "/Levels/Archive.ini") << "[Updates]\nWatchUpdates = 0\nLoadOnDemand = 1\n";
		oWriteEmptyLevel(m_oDir.Path(), c_rrK7FirstPlayLevel);
		oWriteEmptyLevel(m_oDir.Path(), c_rrPlayTestLevel);
		oOpenResourceRoot(m_oDir.Path().c_str());
		s_bTestFocus = true;
		oPlatform::SetHasFocusFunction(&TestFocus);
		m_oInput.InitializeModule();
		K7GameSceneFixture::SetUp();
		// The levels are not cooked: each load parses its file.
		m_oScene.GrabStreamer().SetRequest(oCRscRequest(oCRscRequest::Default | oCRscRequest::NeverCooked));
		// The listener is a plain pointer to a fixture member, so TearDown has to remove it with
		// the same object and method.
		m_oScene.m_oMasterLevelChanged.Add(&m_oChanges, &oSLevelChanges::Changed);
	}
	void TearDown() override
	{
		// The states go first: a play state keeps a raw pointer to the scene and its exit works on
		// it, so the scene must still be whole. What follows undoes SetUp in roughly the reverse
		// order.
		m_oGame.GetStateStack().PopAll(m_oTime);
		m_oScene.m_oMasterLevelChanged.Remove(&m_oChanges, &oSLevelChanges::Changed);
		K7GameSceneFixture::TearDown();
		m_oInput.TerminateModule();
		oPlatform::SetHasFocusFunction(nullptr);
		g_oLibraryManager.ShutDown();
		g_oArchiveManager.ShutDown();
	}

	// The fields are filled in before the push because the entry runs inside it: tests read its
	// effects on the next line. The entry may also pop the state at once, so the returned pointer
	// is for use only while the state is on the stack.
	oCK7PlayGs* Push(oCResourceRef const& level = oCResourceRef(), bool loadSave = false)
	{
		oCK7PlayGs* play = oNew<oCK7PlayGs>();
		play->m_pScene = &m_oScene;
		play->m_rLevel = level;
		play->m_bLoadSave = loadSave;
		m_oGame.GetStateStack().Push(m_oTime, *play);
		return play;
	}

	// One frame of the game: input, then the states.
	void Update()
	{
		// The input steps before the states, so a key set down before this call is seen by the
		// states within the same frame. The step is fixed, which lets tests count frames.
		m_oTime.Increment(1.f / 60.f);
		m_oInput.StepRun(m_oTime);
		m_oGame.GetStateStack().Update(m_oTime);
	}

	// The keys held for one frame, then released over another.
	void Strike(std::initializer_list<oSInputKey::EType> keys)
	{
		// All the keys go down before the single frame that sees them, so they count as held
		// together. The second frame sees them released, which makes the next strike of the same
		// key a new press.
		for (oSInputKey::EType key : keys)
			m_oInput._SetKeyDown(key);
		Update();
		for (oSInputKey::EType key : keys)
			m_oInput._SetKeyUp(key);
		Update();
	}

	bool GameplayGroupOn() const { return (m_oInput.GetKeyActionActiveFlags() & c_uGameplayGroup) != 0; }

	oCTestTempDir m_oDir;
	oCInputModule m_oInput;
	oSLevelChanges m_oChanges;
};

TEST_F(K7PlayGs, EnteringWithNeitherSaveNorLevelOnlyPlacesTheHeroes)
{
	m_oScene.GameStart();
	SpawnHeroes();
	SpawnCheckpoint(oCVec3(10.f, 1.f, 20.f), true);
	m_oScene.Set2PlayersMode(true);
	// Counted after the checkpoint is spawned, so a save caused by the setup would not be charged
	// to the entry.
	unsigned const saves = m_oScene.GetSaveRequestCount();
	oCK7PlayGs* play = Push();
	ASSERT_EQ(m_oGame.GetStateStack().GetTop(), play);
	oCVec3 const at = m_oHero1.m_pEntity->GetPosition();
	EXPECT_NEAR(at.GetX(), 10.f, 1e-4f);
	// The checkpoint is at z = 20 and the first hero is expected 0.2 further along z, so the
	// tolerance of 1e-4 tells a placed hero from one put on the checkpoint itself.
	EXPECT_NEAR(at.GetZ(), 20.2f, 1e-4f) << "the heroes stand at the current checkpoint";
	EXPECT_TRUE(m_oScene.GetTeleportCameraFlag());
	EXPECT_TRUE(m_oScene.Get2PlayersMode());
	EXPECT_TRUE(m_oChanges.m_aLevels.empty()) << "no level started";
	EXPECT_TRUE(m_oScene.GrabStreamer().GetMasterLevels().IsEmpty());
	EXPECT_EQ(m_oScene.GetSaveRequestCount(), saves) << "nothing saved";
	EXPECT_TRUE(m_oScene.IsStarted());
}

TEST_F(K7PlayGs, TwoPlayerModeBeforeEnteringHoldsAfterWhateverTheStartDid)
{
	m_oScene.GameStart();
	// Without this the test would pass even if the entry restored nothing. With it, a row that
	// begins with two players is turned to one by the level start, and the mode reads two again
	// only if the entry puts it back.
	m_oChanges.m_pFlipTwoPlayers = &m_oScene;
	struct Row
	{
		char const* m_sCase;
		bool m_bLoadSave;
		bool m_bTwoPlayers;
	};
	for (Row const& row : {Row{"a new game, two players", false, true}, Row{"a new game, one player", false, false},
			 Row{"a save, two players", true, true}, Row{"a save, one player", true, false}})
	{
		m_oChanges.m_aLevels.clear();
		m_oScene.Set2PlayersMode(row.m_bTwoPlayers);
		Push(c_rrPlayTestLevel, row.m_bLoadSave);
		// Guards the row itself: no signal would mean no flip, and the mode check below would
		// prove nothing.
		ASSERT_FALSE(m_oChanges.m_aLevels.empty()) << row.m_sCase << ": a level start raised the signal";
		EXPECT_EQ(m_oScene.Get2PlayersMode(), row.m_bTwoPlayers) << row.m_sCase;
		m_oGame.GetStateStack().PopAll(m_oTime);
	}
}

TEST_F(K7PlayGs, EnteringAtABruteExitLeavesTheSceneAndPops)
{
	oCPlayTestEngine engine;
	m_oScene.GameStart();
	// These three are raised as markers: an exit that cleans up the scene would lower them, so
	// finding them still set shows that the pop skipped that work.
	m_oScene.m_bDialogue = true;
	m_oScene.m_bCameraActivatorActive = true;
	m_oScene.Set2PlayersMode(true);
	engine.ForceShutDownOnBruteExit(false);
	// The returned pointer is dropped on purpose, as the state is already gone when the push
	// returns.
	Push(c_rrPlayTestLevel);
	EXPECT_EQ(m_oGame.GetStateStack().GetCount(), 0u) << "the state popped at once";
	EXPECT_TRUE(m_oChanges.m_aLevels.empty()) << "no level started";
	EXPECT_EQ(m_oScene.GetSaveRequestCount(), 0u);
	EXPECT_TRUE(m_oScene.IsStarted());
	EXPECT_TRUE(m_oScene.m_bDialogue) << "its exit took nothing down";
	EXPECT_TRUE(m_oScene.m_bCameraActivatorActive);
	EXPECT_TRUE(m_oScene.Get2PlayersMode());
}

TEST_F(K7PlayGs, ASaveWithoutCurrentCheckpointStartsAsANewGame)
{
	m_oScene.GameStart();
	struct Row
	{
		char const* m_sCase;
		oCResourceRef m_rSaved;
		oCResourceRef m_rStarted;
	};
	// An empty level holds no checkpoint: the saved one restarts as a new game.
	for (Row const& row : {Row{"the save names a level that loads: it restarts", c_rrPlayTestLevel, c_rrPlayTestLevel},
			 Row{"the save names none: the first play level", oCResourceRef(), c_rrK7FirstPlayLevel}})
	{
		m_oChanges.m_aLevels.clear();
		// The save is rebuilt for each row, since the new game of the row before has emptied it.
		oCK7GameSave* save = m_oScene.GetGameSave();
		ASSERT_NE(save, nullptr);
		save->Clear();
		if (!row.m_rSaved.IsEmpty())
			save->GrabLevels().AddCopy(row.m_rSaved);
		// No level is passed, so what starts can come only from the save or from the fallback to
		// the first play level.
		Push(oCResourceRef(), true);
		// Exactly one: trying the save and then falling back to a new game must not signal the
		// level change twice.
		ASSERT_EQ(m_oChanges.m_aLevels.size(), 1u) << row.m_sCase;
		EXPECT_TRUE(oSameRef(m_oChanges.m_aLevels[0], row.m_rStarted)) << row.m_sCase;
		EXPECT_TRUE(save->GrabLevels().IsEmpty()) << row.m_sCase << ": a new game clears the save";
		EXPECT_TRUE(m_oScene.IsStarted()) << row.m_sCase;
		// The restore must be over and requests accepted again, although the save was given up
		// halfway. A flag left in the wrong state here would carry over into the game that
		// follows.
		EXPECT_FALSE(m_oScene.m_bSaveRestoring) << row.m_sCase;
		EXPECT_TRUE(m_oScene.GetSavesContext()->m_bRequestsEnabled) << row.m_sCase;
		m_oGame.GetStateStack().PopAll(m_oTime);
	}
}

// A chapter whose level is gone (a new game's, a chapter's, a save's) is no
// game: nothing of the scene or the save changes and play leaves at once.
TEST_F(K7PlayGs, ALevelThatDoesNotLoadStartsNothingAndPlayLeaves)
{
	m_oScene.GameStart();
	// This level is not on the test root either, but the row that uses it never loads it. It is
	// there to be found untouched in the save after the failed start.
	oCResourceRef const kept(oCTStrLiteral<char>("Levels"), oCTStrLiteral<char>("Quarry/Quarry.level.ot"));
	struct Row
	{
		char const* m_sCase;
		bool m_bLoadSave;
		oCResourceRef m_rSaved;
	};
	for (Row const& row : {Row{"a new game on a missing level", false, kept}, Row{"a save whose level is missing", true, c_rrPlayMissingLevel}})
	{
		m_oChanges.m_aLevels.clear();
		oCK7GameSave* save = m_oScene.GetGameSave();
		ASSERT_NE(save, nullptr);
		save->Clear();
		save->GrabLevels().AddCopy(row.m_rSaved);
		// Switched off by hand to stand for the menus under play. A successful entry turns the
		// group on, so finding it still off shows that the failed one stopped before that step.
		m_oInput.SetKeyActionSingleActiveFlag(c_uGameplayGroup, false);
		unsigned const saves = m_oScene.GetSaveRequestCount();
		::testing::internal::CaptureStderr();
		// In the save row the level argument is empty, so the missing level can be reached only
		// through the save. In the new game row the save names another level, which must not be
		// touched.
		Push(row.m_bLoadSave ? oCResourceRef() : c_rrPlayMissingLevel, row.m_bLoadSave);
		Update();
		// The capture ends before the first check of the row: an assertion that returned early
		// with stderr still captured would swallow the output of later tests and break the next
		// capture.
		std::string const errors = ::testing::internal::GetCapturedStderr();
		EXPECT_NE(errors.find("Missing/Start.level.ot"), std::string::npos) << row.m_sCase << ": " << errors;
		EXPECT_EQ(m_oGame.GetStateStack().GetCount(), 0u) << row.m_sCase << ": play popped";
		EXPECT_TRUE(m_oChanges.m_aLevels.empty()) << row.m_sCase << ": no level started";
		EXPECT_TRUE(m_oScene.GrabStreamer().GetMasterLevels().IsEmpty()) << row.m_sCase;
		EXPECT_EQ(m_oScene.GetSaveRequestCount(), saves) << row.m_sCase << ": nothing saved over the slot";
		ASSERT_EQ(save->GrabLevels().GetLength(), 1u) << row.m_sCase << ": the save kept";
		EXPECT_TRUE(oSameRef(save->GrabLevels()[0], row.m_rSaved)) << row.m_sCase;
		EXPECT_TRUE(m_oScene.IsStarted()) << row.m_sCase << ": the scene as it was";
		EXPECT_FALSE(m_oScene.m_bSaveRestoring) << row.m_sCase;
		EXPECT_FALSE(GameplayGroupOn()) << row.m_sCase << ": the menus keep the keys";
	}
}

TEST_F(K7PlayGs, AFocusChangeIsAppliedOnTheNextFrame)
{
	m_oScene.GameStart();
	Push();
	// A settled frame with the focus held, so that the change below is the first one the state
	// sees.
	Update();
	ASSERT_TRUE(GameplayGroupOn());
	s_bTestFocus = false;
	// The frame that notices the loss still runs with the old focus, and the frame after it acts
	// on it. The way back has the same delay, so a test that changes the focus needs two updates
	// before it reads the result.
	Update();
	EXPECT_FALSE(m_oScene.IsLostFocusPaused()) << "seen, not applied yet";
	EXPECT_TRUE(GameplayGroupOn());
	Update();
	EXPECT_TRUE(m_oScene.IsLostFocusPaused()) << "applied on the next frame";
	EXPECT_FALSE(GameplayGroupOn());
	s_bTestFocus = true;
	Update();
	EXPECT_TRUE(m_oScene.IsLostFocusPaused());
	Update();
	EXPECT_FALSE(m_oScene.IsLostFocusPaused());
	EXPECT_TRUE(GameplayGroupOn());
}

// The main menu stays under play with the gameplay keys switched off (the
// cinematic skip among them): play switches them on as it enters.
TEST_F(K7PlayGs, EnteringTurnsTheGameplayKeysBackOn)
{
	m_oScene.GameStart();
	// Switched off first so that the check cannot pass on a group that was already active.
	m_oInput.SetKeyActionSingleActiveFlag(c_uGameplayGroup, false);
	Push();
	EXPECT_TRUE(GameplayGroupOn());
}

TEST_F(K7PlayGs, MenusOpenFromTheirKeysUnlessACinematicOrALevelChangeHoldsThem)
{
	m_oScene.GameStart();
	oCK7PlayGs* play = Push();
	// Taken from the bindings and not written as a letter, so the rows follow a change of the key.
	oSInputKey::EType const m = oK7InputGetGameMenuKeys().m_aeKeys[0];
	struct Row
	{
		char const* m_sCase;
		oSInputKey::EType m_eKey;
		bool m_bCinematic;
		bool m_bMenusAllowed;
		bool m_bUnderMenu;
		bool m_bPause, m_bGameMenu;
	};
	for (Row const& row : {Row{"Escape: the pause menu", oSInputKey::Escape, false, true, false, true, false},
			 Row{"Escape in a cinematic: the pause menu, told of it", oSInputKey::Escape, true, true, false, true, false},
			 Row{"M: the in-game menu", m, false, true, false, false, true},
			 Row{"M in a cinematic: nothing", m, true, true, false, false, false},
			 Row{"Escape while menus are off: nothing", oSInputKey::Escape, false, false, false, false, false},
			 Row{"M while menus are off: nothing", m, false, false, false, false, false},
			 Row{"Escape under the in-game menu: no pause menu over it", oSInputKey::Escape, false, true, true, false, true}})
	{
		// Both conditions are written for each row, on the same play state, so no row inherits
		// them from the one before.
		play->m_bInputControlCinematic = row.m_bCinematic;
		play->m_bMenusAllowed = row.m_bMenusAllowed;
		if (row.m_bUnderMenu)
		{
			oCK7GameMenuGs* menu = oNew<oCK7GameMenuGs>();
			menu->m_pScene = &m_oScene;
			play->PushChildState(*menu);
			Update();
		}
		// One update is enough: the key goes down, play reads it and the child is on the stack in
		// the same frame.
		m_oInput._SetKeyDown(row.m_eKey);
		Update();
		oIGameState* child = play->GetChildState();
		// The child is null in the rows where nothing opens. The cast then gives null as well,
		// which is the expected answer there.
		auto* pause = dynamic_cast<oCK7PauseMenuGs*>(child);
		EXPECT_EQ(pause != nullptr, row.m_bPause) << row.m_sCase;
		EXPECT_EQ(dynamic_cast<oCK7GameMenuGs*>(child) != nullptr, row.m_bGameMenu) << row.m_sCase;
		if (pause)
		{
			EXPECT_EQ(pause->m_bInputControlCinematic, row.m_bCinematic) << row.m_sCase;
			EXPECT_EQ(pause->m_pScene, &m_oScene) << row.m_sCase;
		}
		EXPECT_EQ(m_oScene.IsPaused(), child != nullptr) << row.m_sCase << ": a child pauses the scene";
		EXPECT_EQ(m_oGame.GetStateStack().GetCount(), child ? 2u : 1u) << row.m_sCase;
		// The pop takes whatever is on top. With no child that would be play itself, which the
		// next rows still need.
		if (child)
			m_oGame.GetStateStack().Pop(m_oTime);
		EXPECT_FALSE(m_oScene.IsPaused()) << row.m_sCase;
		// The release gets a frame of its own after the menu is gone, so that the next row's key
		// is a new press and not one still held.
		m_oInput._SetKeyUp(row.m_eKey);
		Update();
	}
}

TEST_F(K7PlayGs, SaveShortcutsNeedDevAndAnUncoveredState)
{
	m_oScene.GameStart();
	ASSERT_NE(SpawnCheckpoint(oCVec3(0.f, 0.f, 0.f), true), nullptr) << "a save needs a checkpoint";
	oCK7PlayGs* play = Push();
	oSReloads reloads;
	m_oScene.GetSavesContext()->m_oOnRequestStarted.Add(&reloads, &oSReloads::Started);
	// The count given to the command line selects the case: 1 stops at the program name, 2 takes
	// in "-dev".
	char const* devArgs[] = {"TarnGame", "-dev"};
	struct Row
	{
		char const* m_sCase;
		bool m_bDev;
		bool m_bMenusAllowed;
		bool m_bChild;
		bool m_bHoldC;
		unsigned m_uSaves, m_uReloads;
	};
	for (Row const& row : {Row{"the shipped game: neither", false, true, false, true, 0, 0},
			 Row{"-dev: save, then reload", true, true, false, true, 1, 1},
			 Row{"-dev while menus are off (a level change): both", true, false, false, true, 1, 1},
			 Row{"-dev under a child: neither", true, true, true, true, 0, 0},
			 Row{"-dev without C: neither", true, true, false, false, 0, 0}})
	{
		// Lives for one row: it is destroyed at the end of the loop body, before the next row
		// builds its own.
		std::unique_ptr<oCCommandLine> line(new oCCommandLine(row.m_bDev ? 2 : 1, devArgs));
		ASSERT_EQ(oCK7PlayGs::AreDevShortcutsOn(), row.m_bDev) << row.m_sCase;
		play->m_bMenusAllowed = row.m_bMenusAllowed;
		// Set again for each row so that a reload asked for by an earlier one cannot decide
		// whether this row's requests are accepted.
		m_oScene.GetSavesContext()->m_bRequestsEnabled = true;
		if (row.m_bChild)
		{
			oCK7GameMenuGs* menu = oNew<oCK7GameMenuGs>();
			menu->m_pScene = &m_oScene;
			play->PushChildState(*menu);
		}
		unsigned const saves = m_oScene.GetSaveRequestCount();
		reloads.m_uCount = 0;
		// C stays down across both strikes, as the shortcut is C held with a function key. The row
		// without it shows that F5 and F6 alone do nothing.
		if (row.m_bHoldC)
			m_oInput._SetKeyDown(c_eKeyC);
		Strike({c_eKeyF5});
		EXPECT_EQ(m_oScene.GetSaveRequestCount() - saves, row.m_uSaves) << row.m_sCase;
		EXPECT_EQ(reloads.m_uCount, 0u) << row.m_sCase << ": F5 does not reload";
		Strike({c_eKeyF6});
		// The same total as after F5, measured from the same start, so F6 has added no save of its
		// own.
		EXPECT_EQ(m_oScene.GetSaveRequestCount() - saves, row.m_uSaves) << row.m_sCase << ": F6 does not save";
		EXPECT_EQ(reloads.m_uCount, row.m_uReloads) << row.m_sCase;
		// Released in every row, including the one that never pressed it, with a frame for the
		// input to take note.
		m_oInput._SetKeyUp(c_eKeyC);
		Update();
		if (row.m_bChild)
			m_oGame.GetStateStack().Pop(m_oTime);
	}
	// The listener is a local, so it must be removed before the function ends and leaves the
	// signal with a dead address.
	m_oScene.GetSavesContext()->m_oOnRequestStarted.Remove(&reloads, &oSReloads::Started);
}

TEST_F(K7PlayGs, TheShopClosesAtItsFirstUpdateAndPlayResumes)
{
	m_oScene.GameStart();
	oCK7PlayGs* play = Push();
	// This fixture loads no settings level, so no item lists are registered for the shop to show.
	play->PushChildState(*oNew<oCK7ShopMenuGs>(m_oScene));
	EXPECT_TRUE(m_oScene.IsPaused()) << "paused under the shop";
	Update();
	EXPECT_EQ(play->GetChildState(), nullptr) << "the shop asked its own pop";
	EXPECT_FALSE(m_oScene.IsPaused());
	EXPECT_EQ(m_oGame.GetStateStack().GetTop(), play);
}

TEST_F(K7PlayGs, OnlyTheRecordedCinematicBlockUnregisters)
{
	oCK7PlayGs* play = Push();
	// Two distinct addresses are all the test needs: it compares pointers and builds no real
	// block.
	alignas(8) char blocks[2][8];
	auto* recorded = reinterpret_cast<oCK7InputControlCineBloc*>(blocks[0]);
	auto* other = reinterpret_cast<oCK7InputControlCineBloc*>(blocks[1]);
	play->RegisterCurrentInputControlCineBloc(recorded);
	// The foreign block is tried while the other is recorded. In the opposite order the record
	// would already be null and the check would show nothing.
	play->UnRegisterCurrentInputControlCineBloc(other);
	EXPECT_EQ(play->GetCurrentInputControlCineBloc(), recorded) << "another block changes nothing";
	play->UnRegisterCurrentInputControlCineBloc(recorded);
	EXPECT_EQ(play->GetCurrentInputControlCineBloc(), nullptr);
}

// A game without the resource root or a UI desktop.
TEST(K7PlayGsWithoutResources, AMissingInGameSettingsLevelIsReportedAndTheSceneGoesOn)
{
	oCK7Game game;
	oCK7GameScene scene;
	// Must be set before the scene receives its game, since that is when the settings level is
	// added.
	scene.m_bAddInGameSettings = true;
	scene._SetGame(game);
	EXPECT_EQ(scene.GetInGameSettingsLevel(), nullptr);
	EXPECT_TRUE(scene.GrabStreamer().GetMasterLevels().IsEmpty());
	scene.GameStart();
	EXPECT_TRUE(scene.IsStarted());
	EXPECT_FALSE(scene.IsHudBuilt()) << "no UI desktop: no HUD, and the scene runs on";
	// Called although no settings level was added, the state a game with missing resources ends
	// in.
	scene.RemoveInGameSettings();
	scene.GameStop();
	scene._ClearGame();
}

// A root state (without intros) over its scene on the cooked resources, with
// the root settings level's music and the shipped banks on the buffer output.
class K7PlayGsInRoot : public oFModTest::oCFModFixture
{
protected:
	static void SetUpTestSuite() { s_sRoot = oTarnCookedResourceRoot("TestTarn", "PlayGs"); }
	// The copy and the folder of this process that holds it.
	static void TearDownTestSuite()
	{
		std::error_code ignored;
		// The root ends with a separator, so the first parent_path only strips it and the second
		// goes up one folder: from "p/PlayGs/" to "p/PlayGs" to "p". The error code form keeps a
		// failed removal from throwing out of the teardown.
		if (!s_sRoot.empty())
			std::filesystem::remove_all(std::filesystem::path(s_sRoot).parent_path().parent_path(), ignored);
	}

	void SetUp() override
	{
		oCFModFixture::SetUp();
		g_oLibraryManager.ShutDown();
		g_oArchiveManager.ShutDown();
		ASSERT_TRUE(oOpenResourceRoot(s_sRoot.c_str()));
		// The languages are given to the module before it starts.
		m_oModule.GrabVoiceLanguages().AddCopy(oSLanguage::EN);
		Start("", true);
		s_bTestFocus = true;
		oPlatform::SetHasFocusFunction(&TestFocus);
		m_oInput.InitializeModule();
		m_pRoot = oNew<oCPlayTestRootGs>();
		ASSERT_TRUE(m_oGame.GetStateStack().Push(m_oTime, *m_pRoot));
		// Loaded after the root is pushed, as the scene is reached through the root state. The
		// fixture keeps ownership of the level.
		m_pLevel = std::make_unique<oCGameLevel>();
		ASSERT_TRUE(Scene().LoadLevel(m_oGame, *m_pLevel, oCTStr<char>((s_sRoot + "Settings/RootSettings.level.ot").c_str()), true));
	}
	void TearDown() override
	{
		// TearDown also runs when an assertion ended SetUp early. The level is created after the
		// root is pushed, so a level that exists also means that Scene() has a root to go through.
		if (m_pLevel)
			Scene().RemoveLevel(*m_pLevel);
		m_oGame.GetStateStack().PopAll(m_oTime);
		// Freed last: it has been taken out of the scene, and the root that holds the scene has
		// been popped.
		m_pLevel.reset();
		m_oInput.TerminateModule();
		oPlatform::SetHasFocusFunction(nullptr);
		m_oModule.TerminateModule();
		g_oLibraryManager.ShutDown();
		oCFModFixture::TearDown();
	}

	// Usable from the push of the root in SetUp until the stack is emptied in TearDown.
	oCK7GameScene& Scene() { return m_pRoot->GrabK7Scene(); }

	oCK7PlayGs* Push()
	{
		oCK7PlayGs* play = oNew<oCK7PlayGs>();
		play->m_pScene = &Scene();
		// Play goes in as a child of the root and not straight onto the stack, so it runs over the
		// root's own scene.
		m_pRoot->PushChildState(*play);
		return play;
	}

	void Update()
	{
		m_oTime.Increment(1.f / 60.f);
		m_oInput.StepRun(m_oTime);
		m_oGame.GetStateStack().Update(m_oTime);
		// The audio takes its step after the states and by the same amount, so a stop or a pause
		// asked for in this frame is taken up before the test reads it.
		Run(1.f / 60.f);
	}

	static inline std::string s_sRoot;
	oCInputModule m_oInput;
	oCK7Game m_oGame;
	oCK7RootGs* m_pRoot = nullptr;
	std::unique_ptr<oCGameLevel> m_pLevel;
};

TEST_F(K7PlayGsInRoot, TheInGameSettingsLevelComesWithTheGameAndOutlivesPlay)
{
	// A reference to the streamer's own list: the checks after the pop read its content at that
	// time and not a copy taken here.
	oCTVector<oCResourceRef> const& masters = Scene().GrabStreamer().GetMasterLevels();
	ASSERT_EQ(masters.GetLength(), 1u) << "added when the root gave the scene its game";
	EXPECT_TRUE(oSameRef(masters[0], c_rrK7InGameSettingsLevel));
	ASSERT_NE(Scene().GetInGameSettingsLevel(), nullptr);

	oCBasicFModEventGo* menu = oK7FindGlobalMusic(m_oGame, c_sK7MainMenuMusicName);
	ASSERT_NE(menu, nullptr);
	// No menu is pushed in this test, so the music that play has to stop is started by hand.
	oK7ControlGlobalMusicStart(m_oGame);
	ASSERT_EQ(menu->GetInstances().GetLength(), 1u);
	Push();
	// Ninety frames of 1/60 s give the fade 1.5 s of game time.
	for (int i = 0; i < 90; ++i) // the stop fades out
		Update();
	EXPECT_TRUE(menu->GetInstances().IsEmpty()) << "play stops the menu music";
	m_oGame.GetStateStack().Pop(m_oTime);
	ASSERT_EQ(masters.GetLength(), 1u) << "leaving play keeps the last master when it is the settings level";
	EXPECT_TRUE(oSameRef(masters[0], c_rrK7InGameSettingsLevel));
	EXPECT_EQ(menu->GetInstances().GetLength(), 1u) << "and gives the menus their music back";
	EXPECT_TRUE(Scene().IsStarted());
}

TEST_F(K7PlayGsInRoot, LosingTheFocusPausesTheMasterCategoryOnlyWithoutAChild)
{
	oCAudioBus* master = m_oModule.GetMasterEventCategory();
	ASSERT_NE(master, nullptr) << "the shipped master bank is loaded";
	oCK7PlayGs* play = Push();
	Update();
	struct Row
	{
		char const* m_sCase;
		bool m_bChild;
		bool m_bFocus;
		bool m_bPaused;
	};
	// The order of the rows matters: each "back" row undoes the loss of the row before it, and the
	// menu pushed in the third row is still open in the fourth.
	for (Row const& row : {Row{"lost without a child: paused", false, false, true}, Row{"back without a child: resumed", false, true, false},
			 Row{"lost under a menu: left playing", true, false, false}, Row{"back under a menu: as it was", true, true, false}})
	{
		if (row.m_bChild && play->GetChildState() == nullptr)
		{
			oCK7PauseMenuGs* pause = oNew<oCK7PauseMenuGs>();
			pause->m_pScene = &Scene();
			play->PushChildState(*pause);
		}
		s_bTestFocus = row.m_bFocus;
		// Two frames, one to notice the change of focus and one to apply it.
		Update();
		Update();
		EXPECT_EQ(Scene().IsLostFocusPaused(), !row.m_bFocus) << row.m_sCase << ": the scene follows the focus in every case";
		// Under a menu the bus is expected to run in both rows, while the scene still pauses and
		// resumes. The two follow the focus by separate rules.
		EXPECT_EQ(master->GetPaused(), row.m_bPaused) << row.m_sCase;
	}
}

TEST_F(K7PlayGsInRoot, TheInGameSettingsLevelGivesTheMenusTheirListsAndChapters)
{
	// What the shipped level registers while the game runs.
	oIK7ShopItemDescListGo const* technics = oCK7GameMenuGs::GetItemDescList(oSK7CategoryItems::Technic);
	ASSERT_NE(technics, nullptr);
	EXPECT_EQ(oCK7ShopMenuGs::GrabItemLists().Get(oSK7CategoryItems::Technic), technics) << "the shop has the same list";
	ASSERT_NE(oCK7GameMenuGs::GetItemDescList(oSK7CategoryItems::Upgrade), nullptr);
	ASSERT_NE(oCK7GameMenuGs::GetItemDescList(oSK7CategoryItems::Object), nullptr);
	EXPECT_EQ(technics->GetItemDesc(1).GetPrice(), 200u);
	EXPECT_TRUE(technics->GetItemDesc(1).HasDependence());
	// Index 0 is a real dependence, so HasDependence has to be asked first: a 0 alone could not be
	// told from none. Item 0 is titled Combo 4 below, which makes item 1 the fifth combo.
	EXPECT_EQ(technics->GetItemDesc(1).GetDependence(), 0u) << "the fifth combo needs the fourth";
	EXPECT_EQ(oTestStr(technics->GetItemDesc(8).GetInputSecId()), "Light Attack");
	EXPECT_EQ(oTestStr(technics->GetItemDesc(0).GetTitle().GetSentence()), "Brannic: Combo 4") << "its text from the table";
	EXPECT_FALSE(oCK7GameMenuGs::GetItemDescList(oSK7CategoryItems::Object)->GetItemDesc(0).HasDependence());
	ASSERT_NE(oCK7FightingUpgradeItemDescListGo::GetRegistered(), nullptr);
	EXPECT_EQ(oCK7FightingUpgradeItemDescListGo::GetRegistered()->GetCount(), 15u);
	oCK7GameMenuSettingsGo const* settings = oCK7GameMenuGs::GetGameMenuSettings();
	ASSERT_NE(settings, nullptr);
	EXPECT_EQ(oTestStr(settings->GetLevelItem(0).m_lsLevelName.GetSentence()), "Greymoor");
	EXPECT_EQ(oTestStr(settings->GetLevelItem(1).m_oCheckPoint.GetTargetName()), "scene:CheckPoint_Quarry");
	// Starts at 0, so the 9 expected below can come only from the search.
	unsigned position = 0;
	ASSERT_NE(settings->FindOtherTechnic(oCTStrLiteral<char>("DolmarIce"), position), nullptr);
	EXPECT_EQ(position, 9u) << "the stone elements come after the eight special combos";
}

namespace
{
	// The button is the sender, with a neutral position and mouse state. The tests pass the event
	// straight to the menu's handler, so no pointer has to be moved over the screen.
	oCUIEvent oPauseButtonEvent(oCUIGameButton* button) { return oCUIEvent(button, oCInt2(0, 0), oCUIMouseBtnStatus()); }

	// The entries a pause menu offers (shown and reachable), in screen order.
	std::string oOfferedEntries(oCK7PauseMenuGs const& pause)
	{
		std::string out;
		// Walks the entries by number, which needs them to run from 0 to EntryCount without a
		// hole. Joining the identifiers with spaces lets one comparison check both the set and its
		// order.
		for (unsigned e = 0; e < oCK7PauseMenuGs::EntryCount; ++e)
			if (pause.IsOffered(oCK7PauseMenuGs::EEntry(e)))
				out += std::string(out.empty() ? "" : " ") + oCK7PauseMenuGs::GetEntryId(oCK7PauseMenuGs::EEntry(e));
		return out;
	}
} // namespace

// The standard form on the shipped screen: which entries the camp, the quest
// and the players' mode offer, and where the costumes entry stands.
TEST_F(K7PlayGs, ThePauseMenuOffersTheEntriesOfThePlace)
{
	oCK7PlayGs* play = Push();
	Update();
	oCK7CampAreaGo camp;
	oCK7EntityCpntQuestControllerSettings secondary;
	// The quest counts as secondary through this setting. The scene receives its address in the
	// rows below, so the camp and the quest must outlive every menu opened here.
	secondary.m_bMainQuest = false;
	oCK7EntityCpntQuestController quest;
	quest.SetSettings(secondary);
	struct Row
	{
		char const* m_sCase;
		bool m_bCamp, m_bUnlocked, m_bTravelLock, m_bSecondary, m_bTwoPlayers;
		char const* m_sOffered;
	};
	for (Row const& row : {
			 Row{"no camp: costumes take the leave-camp place", false, true, false, false, false,
				 "BT_RESUME BT_COOP BT_OPTIONS BT_DIFFICULTY BT_SKINS BT_QUIT"},
			 Row{"a camp of an unlocked chapter: leave the camp", true, true, false, false, false,
				 "BT_RESUME BT_COOP BT_OPTIONS BT_DIFFICULTY BT_EXIT BT_SKINS BT_QUIT"},
			 Row{"a secondary quest in that camp: abort only", true, true, false, true, false,
				 "BT_RESUME BT_COOP BT_OPTIONS BT_DIFFICULTY BT_ABORT BT_SKINS BT_QUIT"},
			 Row{"a secondary quest outside a camp: abort", false, false, false, true, false,
				 "BT_RESUME BT_COOP BT_OPTIONS BT_DIFFICULTY BT_ABORT BT_SKINS BT_QUIT"},
			 Row{"a camp of a locked chapter: neither", true, false, false, false, false,
				 "BT_RESUME BT_COOP BT_OPTIONS BT_DIFFICULTY BT_SKINS BT_QUIT"},
			 Row{"a camp while travel is locked: neither", true, true, true, false, false,
				 "BT_RESUME BT_COOP BT_OPTIONS BT_DIFFICULTY BT_SKINS BT_QUIT"},
			 Row{"two players: only one player is offered", false, true, false, false, true,
				 "BT_RESUME BT_SOLO BT_OPTIONS BT_DIFFICULTY BT_SKINS BT_QUIT"}})
	{
		m_oScene.m_pCampArea = row.m_bCamp ? &camp : nullptr;
		m_oScene.m_uChapter = 0;
		// Index 0 is the chapter selected on the line above. A camp offers the way out only when
		// its own chapter is unlocked.
		m_oScene.GrabProgression().m_abChapterUnlocked[0] = row.m_bUnlocked;
		m_oScene.m_bTravelLock = row.m_bTravelLock;
		m_oScene.GetQuestContext()->m_pCurrentSecondaryQuest = row.m_bSecondary ? &quest : nullptr;
		m_oScene.Set2PlayersMode(row.m_bTwoPlayers);
		// Pushed after the scene is set up for the row: the entries are read straight after the
		// push, with no update between.
		oCK7PauseMenuGs* pause = oNew<oCK7PauseMenuGs>();
		pause->m_pScene = &m_oScene;
		play->PushChildState(*pause);
		ASSERT_NE(pause->GetZone(), nullptr) << row.m_sCase << ": the screen builds";
		EXPECT_EQ(oOfferedEntries(*pause), row.m_sOffered) << row.m_sCase;
		oCUINavigable* skins = pause->GetNavigable(oCK7PauseMenuGs::SkinsEntry);
		oCUINavigable* exit = pause->GetNavigable(oCK7PauseMenuGs::ExitEntry);
		oCUINavigable* difficulty = pause->GetNavigable(oCK7PauseMenuGs::DifficultyEntry);
		ASSERT_TRUE(skins && exit && difficulty);
		// True when neither the leave-camp nor the abort entry is shown. In the camp with travel
		// locked, the camp and the unlocked chapter are there but the lock makes the inner
		// condition false, so there is a gap and the costumes entry moves up to the exit entry's
		// height. With a secondary quest there is no gap and it stays apart.
		bool const gap = !row.m_bSecondary && !(row.m_bCamp && row.m_bUnlocked && !row.m_bTravelLock);
		EXPECT_EQ(skins->GetPosition().m_iY == exit->GetPosition().m_iY, gap) << row.m_sCase;
		// Heights grow downwards, so the greater one is lower on the screen.
		EXPECT_GT(skins->GetPosition().m_iY, difficulty->GetPosition().m_iY) << row.m_sCase << ": below the difficulty";
		EXPECT_EQ(pause->GetZone()->GetCurrent(), pause->GetNavigable(oCK7PauseMenuGs::ResumeEntry)) << row.m_sCase;
		m_oGame.GetStateStack().Pop(m_oTime);
		ASSERT_EQ(play->GetChildState(), nullptr);
	}
	// The camp and the quest die with this function, while the scene is still used by TearDown.
	m_oScene.m_pCampArea = nullptr;
	m_oScene.GetQuestContext()->m_pCurrentSecondaryQuest = nullptr;
	m_oScene.m_bTravelLock = false;
	m_oScene.Set2PlayersMode(false);
}

// Rows: what a pause key or a choice does, frame by frame.
TEST_F(K7PlayGs, ThePauseMenuClosesOnItsKeysAndOnAPlayersChoiceOnlyAfterItsFirstFrame)
{
	m_oScene.GameStart();
	oCK7PlayGs* play = Push();
	play->m_bMenusAllowed = true;
	Update();
	// Escape opens it and stays down for its first frame.
	m_oInput._SetKeyDown(oSInputKey::Escape);
	Update();
	auto* pause = dynamic_cast<oCK7PauseMenuGs*>(play->GetChildState());
	ASSERT_NE(pause, nullptr);
	// The menu's first own frame, with Escape still down from the opening.
	Update();
	EXPECT_FALSE(pause->AskedForPop()) << "the key that opened it, still held, does not close it";
	m_oInput._SetKeyUp(oSInputKey::Escape);
	Update();
	EXPECT_FALSE(pause->AskedForPop());
	m_oInput._SetKeyDown(oSInputKey::Escape);
	// The pointer to the menu is not read after this frame, since the menu may be popped at any
	// time from here on.
	Update();
	m_oInput._SetKeyUp(oSInputKey::Escape);
	Update();
	EXPECT_EQ(play->GetChildState(), nullptr) << "struck again, it closes";

	// Two players: one player switches and closes on the next frame.
	m_oScene.Set2PlayersMode(true);
	pause = oNew<oCK7PauseMenuGs>();
	pause->m_pScene = &m_oScene;
	play->PushChildState(*pause);
	Update();
	ASSERT_TRUE(pause->IsOffered(oCK7PauseMenuGs::SoloEntry));
	oCUIEvent solo = oPauseButtonEvent(pause->GetButton(oCK7PauseMenuGs::SoloEntry));
	// The handler changes the mode during the call but leaves the closing to the next update, so
	// the menu is still there to be asked on the lines below.
	pause->_OnButtonPlayersCount(solo);
	EXPECT_FALSE(m_oScene.Get2PlayersMode()) << "switched at once";
	EXPECT_EQ(pause->GetRequestedPlayersCount(), 1u);
	EXPECT_FALSE(pause->AskedForPop());
	Update();
	EXPECT_EQ(play->GetChildState(), nullptr) << "closed on the next frame";
}

// The cinematic form: the skip follows the block's setting, shown grey when
// refused; without a block the skip only closes (the skip of a running block
// is K7InputControlCineBloc's).
TEST_F(K7PlayGs, ThePauseMenuOverACinematicSkipsOnlyWhenAllowed)
{
	oCK7PlayGs* play = Push();
	Update();
	oCK7InputControlCineBloc bloc;
	struct Row
	{
		char const* m_sCase;
		bool m_bBlock, m_bSkippable;
		char const* m_sOffered;
	};
	for (Row const& row : {Row{"a skippable block: skip offered", true, true, "BT_RESUME BT_SKIP"},
			 Row{"a block that forbids skipping: skip grey", true, false, "BT_RESUME"},
			 Row{"no current block: skip grey", false, true, "BT_RESUME"}})
	{
		bloc.m_bSkippable = row.m_bSkippable;
		// Registered before the menu is pushed, because the offered entries are checked right
		// after its entry. In the last row the block's own setting allows the skip, so the missing
		// registration is what refuses it.
		play->RegisterCurrentInputControlCineBloc(row.m_bBlock ? &bloc : nullptr);
		oCK7PauseMenuGs* pause = oNew<oCK7PauseMenuGs>();
		pause->m_pScene = &m_oScene;
		pause->m_bInputControlCinematic = true;
		play->PushChildState(*pause);
		EXPECT_EQ(oOfferedEntries(*pause), row.m_sOffered) << row.m_sCase;
		oCUINavigable* skip = pause->GetNavigable(oCK7PauseMenuGs::SkipEntry);
		ASSERT_NE(skip, nullptr);
		EXPECT_TRUE(skip->IsVisible()) << row.m_sCase << ": shown, grey or not";
		EXPECT_FALSE(pause->IsOffered(oCK7PauseMenuGs::QuitEntry)) << row.m_sCase << ": the cinematic quit is hidden";
		oCUILabel* label = oK7FindWidget<oCUILabel>(skip, "LABEL");
		ASSERT_NE(label, nullptr);
		// The label's colour must agree with the offer: white needs both a current block and its
		// permission.
		bool const offered = row.m_bBlock && row.m_bSkippable;
		EXPECT_EQ(label->GetTextColor(), offered ? oK7Colors::White : oK7Colors::Grey) << row.m_sCase;
		pause->SkipKinematic();
		EXPECT_TRUE(pause->AskedForPop()) << row.m_sCase << ": the skip closes the menu in every case";
		Update();
		EXPECT_EQ(play->GetChildState(), nullptr) << row.m_sCase;
	}
	// The block is a local that dies before TearDown pops play, so play must not go on pointing to
	// it.
	play->RegisterCurrentInputControlCineBloc(nullptr);
}

// Rows: the form; only the cinematic one holds the master bus, from its entry
// to its exit.
TEST_F(K7PlayGsInRoot, ThePauseMenuOverACinematicHoldsTheMasterBusWhileOpen)
{
	oCAudioBus* master = m_oModule.GetMasterEventCategory();
	ASSERT_NE(master, nullptr);
	oCK7PlayGs* play = Push();
	Update();
	for (bool cinematic : {true, false})
	{
		SCOPED_TRACE(cinematic ? "cinematic" : "standard");
		oCK7PauseMenuGs* pause = oNew<oCK7PauseMenuGs>();
		pause->m_pScene = &Scene();
		pause->m_bInputControlCinematic = cinematic;
		play->PushChildState(*pause);
		// Read before any update, as the bus has to be held by the entry itself.
		EXPECT_EQ(master->GetPaused(), cinematic) << "on entry";
		Update();
		Update();
		EXPECT_EQ(master->GetPaused(), cinematic) << "while open";
		// Used here as a way to close the menu in both forms. With no block registered there is
		// nothing else for it to skip.
		pause->SkipKinematic();
		Update();
		ASSERT_EQ(play->GetChildState(), nullptr);
		EXPECT_FALSE(master->GetPaused()) << "resumed on exit";
	}
}

// Quit asks first; a yes without a main menu on the stack leaves play as it is.
TEST_F(K7PlayGs, ThePauseMenuQuitWithoutAMainMenuDoesNothingAfterTheQuestion)
{
	oCK7PlayGs* play = Push();
	Update();
	oCK7PauseMenuGs* pause = oNew<oCK7PauseMenuGs>();
	pause->m_pScene = &m_oScene;
	play->PushChildState(*pause);
	Update();
	oCUIEvent quit = oPauseButtonEvent(pause->GetButton(oCK7PauseMenuGs::QuitEntry));
	pause->_OnButtonQuit(quit);
	// The question appears as a child of the pause menu by the end of this frame.
	Update();
	auto* question = dynamic_cast<oCModalSystemMessageGs*>(pause->GetChildState());
	ASSERT_NE(question, nullptr) << "Quit asks";
	EXPECT_EQ(question->m_uResultKind, uint32_t(oCModalSystemMessageGs::ReportOkPopOnCancel)) << "a yes stays up for the loading screen";
	// The answer is handed over directly, as if the player had said yes. With no main menu to
	// return to, neither the pause menu nor play may ask for its own pop.
	pause->_OnQuitConfirmationAnswer(*question, true);
	EXPECT_FALSE(pause->AskedForPop());
	EXPECT_FALSE(play->AskedForPop());
}
