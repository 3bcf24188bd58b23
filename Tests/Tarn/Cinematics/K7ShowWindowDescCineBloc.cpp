// The cinematic UI screen block over the cooked "Menus/CinematicUiDesc.level.ot"
// under the game's "Hud" layer: the fade table, exactly the flagged
// elements shown inside the block, the bars' sentences and the
// quest-finished sentence, the current language's logo, a skip that passes
// over the block, a cinematic without the game's scene, a description that
// does not build or lacks an element, the pre-start check and the stored
// forms.
#include <gtest/gtest.h>

#include <string>

#include "Basis/oGameReport.h"
#include "Cinematic/oCinematic.h"
#include "ConsolesEngine/ConsolesFixture.h"
#include "Engine/Objects/o2dWindowDescGo.h"
#include "Kernel/Platform/oLanguage.h"
#include "Support/TestSerialization.h"
#include "Tarn/App/oK7CommonGame.h"
#include "Tarn/App/oK7Game.h"
#include "Tarn/Cinematics/oK7ShowWindowDescCineBloc.h"
#include "Ui/oUILabel.h"

namespace
{
	using oCBloc = oCK7ShowWindowDescCineBloc;

	oCResourceRef CineTexts() { return oCResourceRef(oCTStrLiteral<char>("Texts"), oCTStrLiteral<char>("Cinematics.csv")); }

	class K7ShowWindowDescCineBloc : public oCTConsolesFixture<::testing::Test, oCK7Game>
	{
	protected:
		void SetUp() override
		{
			oCTConsolesFixture::SetUp();
			if (HasFatalFailure())
				return;
			oCGameUiDesktop& ui = *m_oGame.GetGameUiDesktop();
			// Blocks hang their screens under this layer, so it has to be there before a test
			// first calls LoadBlocsData.
			ui.AddGameUiLayer(oSK7GameUiLayer::GetId(oSK7GameUiLayer::Hud), oSK7GameUiLayer::GetLabel(oSK7GameUiLayer::Hud));
			m_oScene._SetGame(m_oGame);
			m_oCine.SetScene(&m_oScene);
		}
		// Runs after a failed ASSERT too, so a cinematic left playing is stopped here. The screens
		// are children of the Hud layer and are unloaded while the scene and the game are still
		// joined.
		void TearDown() override
		{
			m_oCine.GrabPlayer().Stop();
			m_oCine.UnloadBlocsData();
			m_oScene._ClearGame();
			oCTConsolesFixture::TearDown();
		}
		oCBloc& Add(float start, float duration)
		{
			oCBloc& bloc = *oNew<oCBloc>();
			bloc.SetStartTime(start);
			bloc.SetDuration(duration);
			m_oCine.AddBloc(bloc);
			return bloc;
		}
		oCUIWindow& Hud() { return *m_oGame.GetUiLayer(oSK7GameUiLayer::Hud); }
		// Null both when the block has no screen and when its screen has no such window at any
		// depth.
		static oCUIWindow* Find(oCBloc const& bloc, char const* id)
		{
			return bloc.GetScreen() ? bloc.GetScreen()->FindChildByIdentifierRec(oCTStr<char>(id)) : nullptr;
		}
		// A missing window counts as not shown, so false alone does not prove that there is a
		// screen. The test of the flagged elements therefore asserts GetScreen first.
		static bool Shown(oCBloc const& bloc, char const* id)
		{
			oCUIWindow* w = Find(bloc, id);
			return w && w->IsVisible();
		}
		static std::string Title(oCBloc const& bloc, char const* id)
		{
			oCUIWindow* w = Find(bloc, id);
			return w ? std::string(w->GetTitle().GetPtr()) : std::string("<none>");
		}

		oCGameScene m_oScene;
		// Declared after the scene and so destroyed before it: the cinematic points to the scene.
		oCCinematic m_oCine;
	};
} // namespace

TEST(K7ShowWindowDescCineBlocFades, Opacity)
{
	struct oSCase
	{
		char const* m_szWhy;
		float m_fIn, m_fOut, m_fTime, m_fExpected;
	};
	// The block lasts 2 s. Fading in gives time / fade-in: 0.25 / 0.5 = 0.5. Fading out gives time
	// left / fade-out: (2 - 1.75) / 0.5 = 0.5. In the last row both fades cover 0.6: the first
	// gives 0.6 / 1.5 = 0.4, the second 1.4 / 1.5, about 0.933, which is the one kept. A fade of 0
	// leaves the block opaque.
	oSCase const cases[] = {
		{"no fades: opaque at the start", 0.f, 0.f, 0.f, 1.f},
		{"no fades: opaque at the end", 0.f, 0.f, 2.f, 1.f},
		{"fading in", 0.5f, 0.5f, 0.25f, 0.5f},
		{"between", 0.5f, 0.5f, 1.f, 1.f},
		{"fading out", 0.5f, 0.5f, 1.75f, 0.5f},
		{"fades of 1.5 over 2 s: the fade-out wins (the fade-in alone gives 0.4)", 1.5f, 1.5f, 0.6f, 1.4f / 1.5f},
	};
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(c.m_szWhy);
		oCBloc bloc;
		bloc.SetDuration(2.f);
		bloc.m_fFadeInDuration = c.m_fIn;
		bloc.m_fFadeOutDuration = c.m_fOut;
		EXPECT_NEAR(bloc.ComputeOpacity(c.m_fTime), c.m_fExpected, 1e-5f);
	}
}

TEST_F(K7ShowWindowDescCineBloc, ShowsExactlyTheFlaggedElementsInsideTheBlock)
{
	struct oSCase
	{
		char const* m_szWhy;
		// Each flag is both what the block is told and what its element's visibility is compared
		// with.
		bool m_bLogos, m_bTop, m_bBottom, m_bQuest;
	};
	oSCase const cases[] = {
		{"every flag off: an empty screen", false, false, false, false},
		{"the top bar alone", false, true, false, false},
		{"the bottom bar and the quest panel", false, false, true, true},
		{"everything", true, true, true, true},
	};
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(c.m_szWhy);
		// The block covers 1 to 3 s of the cinematic. The updates below are steps, not positions:
		// 1.5 lands inside the block, and a further 2 reaches 3.5, past its end.
		oCBloc& bloc = Add(1.f, 2.f);
		bloc.m_bShowLogos = c.m_bLogos;
		bloc.m_bShowTopBar = c.m_bTop;
		bloc.m_bShowBottomBar = c.m_bBottom;
		bloc.m_bShowQuestFinished = c.m_bQuest;
		bloc.m_oTopBarText.Set(CineTexts(), oCTStrLiteral<char>("CINE_CAMP_TITLE"));
		bloc.m_oBottomBarText.Set(CineTexts(), oCTStrLiteral<char>("CINE_ADDITIONAL_TEXT"));
		bloc.m_oQuestFinishedText.Set(CineTexts(), oCTStrLiteral<char>("CINE_QUEST_FINISHED"));
		m_oCine.LoadBlocsData();
		ASSERT_NE(bloc.GetScreen(), nullptr);
		EXPECT_EQ(bloc.GetScreen()->GetParent(), &Hud());
		EXPECT_EQ(bloc.GetScreen()->GetRect().m_i2Size, Hud().GetClientSize()) << "fitted to the layer";
		// The screen is built at loading, ahead of the block's start, so even the flagged elements
		// have to stay hidden until the block is entered.
		for (char const* id : {oCBloc::c_szLogos, oCBloc::c_szTopBar, oCBloc::c_szBottomBar, oCBloc::c_szQuestFinished})
			EXPECT_FALSE(Shown(bloc, id)) << id << " hidden once loaded";
		m_oCine.GrabPlayer().Restart(false, 0.f, true);
		m_oCine.GrabPlayer()._ForceUpdate(1.5f);
		ASSERT_TRUE(bloc.IsEntered());
		EXPECT_EQ(Shown(bloc, oCBloc::c_szLogos), c.m_bLogos);
		EXPECT_EQ(Shown(bloc, oCBloc::c_szTopBar), c.m_bTop);
		EXPECT_EQ(Shown(bloc, oCBloc::c_szBottomBar), c.m_bBottom);
		EXPECT_EQ(Shown(bloc, oCBloc::c_szQuestFinished), c.m_bQuest);
		if (c.m_bTop)
		{
			EXPECT_EQ(Title(bloc, oCBloc::c_szTopBarLabel), "Camp of the Reeds");
		}
		if (c.m_bBottom)
		{
			EXPECT_EQ(Title(bloc, oCBloc::c_szBottomBarLabel), "Three days later");
		}
		if (c.m_bQuest)
		{
			EXPECT_EQ(Title(bloc, "QUEST_FINISHED_TEXT"), "Quest finished") << "the block's sentence is shown";
		}
		EXPECT_FLOAT_EQ(bloc.GetScreen()->GetAlpha(), 1.f) << "no fades";
		m_oCine.GrabPlayer()._ForceUpdate(2.f);
		EXPECT_FALSE(bloc.IsEntered());
		for (char const* id : {oCBloc::c_szLogos, oCBloc::c_szTopBar, oCBloc::c_szBottomBar, oCBloc::c_szQuestFinished})
			EXPECT_FALSE(Shown(bloc, id)) << id << " hidden after the block";
		// Leaving the block hides its elements; the screen itself goes with UnloadBlocsData, so a
		// replay without a new load still finds it.
		EXPECT_NE(bloc.GetScreen(), nullptr) << "kept until the data unloads";
		m_oCine.GrabPlayer().Stop();
		m_oCine.UnloadBlocsData();
		EXPECT_EQ(bloc.GetScreen(), nullptr);
		EXPECT_EQ(Hud().GetChildren().GetLength(), 0u);
		// Taken out before the delete, so that the cinematic keeps no pointer to a freed block and
		// the next row plays its own block alone.
		m_oCine.RemoveBloc(bloc);
		oDelete(&bloc);
	}
}

TEST_F(K7ShowWindowDescCineBloc, ASkipOverTheBlockNeverShowsIt)
{
	// Entering would set this sentence in the top bar: it tells whether the
	// block was entered, even for a moment.
	oCBloc& bloc = Add(1.f, 1.f);
	bloc.m_bShowTopBar = true;
	bloc.m_oTopBarText.Set(CineTexts(), oCTStrLiteral<char>("CINE_ADDITIONAL_TEXT"));
	// Long enough for the skip's target of 4 s to lie inside the cinematic and past the block's
	// end at 2 s.
	m_oCine.SetDuration(5.f);
	m_oCine.LoadBlocsData();
	m_oCine.GrabPlayer().Restart(false, 0.f, true);
	m_oCine.GrabPlayer().FastForwardToTimeAsap(4.f);
	// Without the skip, 0.1 s would stop short of the block's start at 1 s. With it the player
	// goes from 0 to beyond the block, passing the whole of 1 to 2.
	m_oCine.GrabPlayer()._ForceUpdate(0.1f);
	EXPECT_EQ(Title(bloc, oCBloc::c_szTopBarLabel), "Camp of the Reeds") << "the description's own text: never entered";
	EXPECT_FALSE(Shown(bloc, oCBloc::c_szTopBar));

	// A skip during the block exits it, which hides the bar.
	m_oCine.GrabPlayer().Restart(false, 0.f, true);
	m_oCine.GrabPlayer()._ForceUpdate(1.5f);
	EXPECT_TRUE(Shown(bloc, oCBloc::c_szTopBar));
	EXPECT_EQ(Title(bloc, oCBloc::c_szTopBarLabel), "Three days later");
	m_oCine.GrabPlayer().FastForwardToTimeAsap(4.f);
	// From 1.5, a step of 0.1 would still be inside the block, so the exit checked below comes
	// from the skip.
	m_oCine.GrabPlayer()._ForceUpdate(0.1f);
	EXPECT_FALSE(bloc.IsEntered());
	EXPECT_FALSE(Shown(bloc, oCBloc::c_szTopBar));
}

TEST_F(K7ShowWindowDescCineBloc, TheLogoOfTheCurrentLanguage)
{
	// In a child process: the game's text kind stays for the rest of a run.
	auto french = [&] {
		oSLanguage::EType const languages[] = {oSLanguage::EN, oSLanguage::FR};
		// Both languages are registered before French is chosen, and both steps come before the
		// load, so the block meets French whether it picks its logo at loading or on entry.
		oLocal::AddKind(c_sK7DefaultGameKind, oCTBuffer<oSLanguage::EType const>(languages, 2));
		oLocal::ChangeKindCurrentLanguage(c_sK7DefaultGameKind, oSLanguage::FR);
		// Starts at 0, so that Restart already enters it and the logos can be checked without an
		// update.
		oCBloc& bloc = Add(0.f, 1.f);
		bloc.m_bShowLogos = true;
		m_oCine.LoadBlocsData();
		m_oCine.GrabPlayer().Restart(false, 0.f, true);
		bool const ok = Shown(bloc, "LOGO.LOC=FR") && !Shown(bloc, "LOGO.LOC=EN") && Shown(bloc, oCBloc::c_szLogos);
		std::fprintf(stderr, ok ? "french logo\n" : "wrong logo\n");
		// Ends the child process without returning to the test body: the exit code and the line on
		// stderr carry the result to the parent.
		std::exit(ok ? 0 : 1);
	};
	// The parent asks for both code 0 and the text; its own language stays as it was.
	EXPECT_EXIT(french(), ::testing::ExitedWithCode(0), "french logo");
}

TEST_F(K7ShowWindowDescCineBloc, ScreensThatCannotBeBuilt)
{
	// A cinematic without a scene: no screen, and it still plays.
	{
		oCCinematic alone;
		oCBloc& bloc = *oNew<oCBloc>();
		bloc.m_bShowTopBar = true;
		alone.AddBloc(bloc);
		alone.LoadBlocsData();
		EXPECT_EQ(bloc.GetScreen(), nullptr);
		alone.GrabPlayer().Restart(false, 0.f, true);
		alone.GrabPlayer()._ForceUpdate(0.5f);
		EXPECT_TRUE(bloc.IsEntered());
		// The fixture's TearDown looks after m_oCine alone, so this cinematic is stopped and
		// unloaded here.
		alone.GrabPlayer().Stop();
		alone.UnloadBlocsData();
	}
	// A description that does not build: an error, no screen.
	oCBloc& missing = Add(0.f, 1.f);
	missing.m_rUiDesc = oCResourceRef(oCTStrLiteral<char>("Ui"), oCTStrLiteral<char>("Menus/NoSuchUiDesc.level.ot"));
	// A description without the screen's elements: each reported, none shown.
	oCBloc& other = Add(0.f, 1.f);
	other.m_rUiDesc = oCResourceRef(oCTStrLiteral<char>("Ui"), oCTStrLiteral<char>("Menus/NowSavingUiDesc.level.ot"));
	other.m_bShowTopBar = other.m_bShowLogos = other.m_bShowQuestFinished = true;
	::testing::internal::CaptureStderr();
	m_oCine.LoadBlocsData();
	m_oCine.GrabPlayer().Restart(false, 0.f, true);
	m_oCine.GrabPlayer()._ForceUpdate(0.5f);
	// Holds what the load, the start and the update wrote, and ends the capture before the checks,
	// one of which can leave the test early.
	std::string const err = ::testing::internal::GetCapturedStderr();
	EXPECT_EQ(missing.GetScreen(), nullptr);
	EXPECT_NE(err.find("NoSuchUiDesc.level.ot] does not build"), std::string::npos) << err;
	ASSERT_NE(other.GetScreen(), nullptr);
	EXPECT_NE(err.find("has no window TOP_BAR"), std::string::npos) << err;
	EXPECT_NE(err.find("has no window QUEST_FINISHED_TEXT_PARENT"), std::string::npos) << err;
	EXPECT_TRUE(other.IsEntered());
}

// In the fixture: the check requests the text table, which the fixture's
// libraries must give back before the next test shuts their archives down.
TEST_F(K7ShowWindowDescCineBloc, SwitchedOnElementsNeedTheirSentences)
{
	oCBloc bloc;
	bloc.m_bShowTopBar = true;     // empty sentence: reported
	bloc.m_bShowBottomBar = false; // off: not checked
	bloc.m_bShowQuestFinished = true;
	bloc.m_oQuestFinishedText.Set(CineTexts(), oCTStrLiteral<char>("CINE_NO_SUCH_ID"));
	oCGameReport report;
	// The same report serves both calls: this one has to leave it empty for the two entries
	// counted below to be the pre-start check's own.
	bloc.GameCheck(oSGameCheck::PostStart, report, nullptr);
	EXPECT_EQ(report.GetEntries().GetLength(), 0u) << "the pre-start check only";
	bloc.GameCheck(oSGameCheck::PreStart, report, nullptr);
	// One entry for the top bar's empty sentence and one for the quest id that the table lacks.
	// The bottom bar's sentence is empty too, but its element is off.
	ASSERT_EQ(report.GetEntries().GetLength(), 2u);
	EXPECT_EQ(report.GetEntries()[0]->GetLevel(), oSGameReportLevel::Error);
}

TEST(K7ShowWindowDescCineBlocForms, StoredForms)
{
	oCBloc bloc;
	bloc.SetDuration(3.f);
	bloc.m_fFadeInDuration = 0.25f;
	bloc.m_fFadeOutDuration = 0.5f;
	bloc.m_oTopBarText.Set(CineTexts(), oCTStrLiteral<char>("CINE_CAMP_TITLE"));
	bloc.m_oBottomBarText.Set(CineTexts(), oCTStrLiteral<char>("CINE_ADDITIONAL_TEXT"));
	// The top bar's flag is left off while the other three are on, so the values read back below
	// cover both a false and a true.
	bloc.m_bShowLogos = true;
	bloc.m_bShowBottomBar = true;
	bloc.m_rUiDesc = oCResourceRef(oCTStrLiteral<char>("Ui"), oCTStrLiteral<char>("Menus/Other.level.ot"));
	bloc.m_bShowQuestFinished = true;
	bloc.m_oQuestFinishedText.Set(CineTexts(), oCTStrLiteral<char>("CINE_QUEST_FINISHED"));
	for (bool binary : {false, true})
	{
		SCOPED_TRACE(binary ? "binary" : "text");
		oCBloc back;
		std::string const data = oTestSaveObject(bloc, binary);
		ASSERT_TRUE(oTestLoadObject(back, data, binary));
		EXPECT_EQ(back.GetDuration(), 3.f);
		EXPECT_EQ(back.m_fFadeInDuration, 0.25f);
		EXPECT_EQ(back.m_fFadeOutDuration, 0.5f);
		EXPECT_EQ(back.m_oTopBarText.GetId(), bloc.m_oTopBarText.GetId());
		EXPECT_EQ(back.m_oBottomBarText.GetId(), bloc.m_oBottomBarText.GetId());
		EXPECT_TRUE(back.m_bShowLogos);
		EXPECT_FALSE(back.m_bShowTopBar);
		EXPECT_TRUE(back.m_bShowBottomBar);
		EXPECT_EQ(back.m_rUiDesc.GetPath(), bloc.m_rUiDesc.GetPath());
		EXPECT_TRUE(back.m_bShowQuestFinished);
		EXPECT_EQ(back.m_oQuestFinishedText.GetId(), bloc.m_oQuestFinishedText.GetId());
		if (!binary)
		{
			// Minor 0 had no description (the default stands) and no
			// quest panel; cut the text back to that form.
			std::string old = data;
			old.replace(old.find("[307873155](1.2)"), 16, "[307873155](1.0)");
			size_t const at = old.find("s|(null)=Ui\ns|(null)=Menus");
			ASSERT_NE(at, std::string::npos) << old;
			// Drops the text from the description up to the next closing brace, which is kept so
			// that the block's text stays closed.
			old.erase(at, old.find('}', at) - at);
			oCBloc zero;
			ASSERT_TRUE(oTestLoadObject(zero, old, false)) << old;
			EXPECT_EQ(std::string(zero.m_rUiDesc.GetPath().GetPtr()), "Menus/CinematicUiDesc.level.ot");
			EXPECT_FALSE(zero.m_bShowQuestFinished);
			// Stored ahead of the cut, so it is still read from the old form.
			EXPECT_TRUE(zero.m_bShowBottomBar);
		}
	}
}
