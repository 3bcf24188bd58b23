// The end credits of the game over its cooked TarnResources/: a root state
// (the scene alone) with the shipped root settings level loaded, a play
// state over it, the game's UI layers and menu keys, and the audio module on
// the buffer output for the global music. The play state's credits (from
// "END_GAME" to "END_CREDITS"), and the game's roll itself: how it shows,
// leaves and lays its lines out.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "K7AudioFixture.h"
#include "Engine/Objects/oGameNamedEvent.h"
#include "Engine/Scene/oGameStreamer.h"
#include "FModGame/oFModEventGo.h"
#include "GameEntity/oEntitySceneContext.h"
#include "Kernel/Containers/oAlloc.h"
#include "Support/TestStrings.h"
#include "Tarn/App/oK7CommonGame.h"
#include "Tarn/App/oK7Game.h"
#include "Tarn/App/oK7GameCreditsGs.h"
#include "Tarn/App/oK7PlayGs.h"
#include "Tarn/App/oK7RootGs.h"
#include "Tarn/App/oK7RootSettingGo.h"
#include "Ui/oUILabel.h"

// The root state with its scene alone: the test loads the root settings.
class oCCreditsTestRootGs : public oCK7RootGs
{
	oREFLECTED_VIRTUAL_CLASS(oCCreditsTestRootGs, oCK7RootGs, 0x7E5A0C10)
public:
	oCCreditsTestRootGs() : oCK7RootGs(false) {}
};
oREGISTER_CLASS(oCCreditsTestRootGs)
void oCCreditsTestRootGs::StaticConstructor(oCMetaClass&) {}

namespace
{
	// The gameplay key actions: bit value 4 of the active groups.
	constexpr unsigned c_uGameplayGroup = 4;

	struct oSCreditsEventWatch
	{
		std::vector<std::string> m_asNames;
		void Event(oCGameNamedEvent const& event) { m_asNames.push_back(oTestStr(event.GetName())); }
	};

	class K7Credits : public K7AudioFixture
	{
	protected:
		void SetUp() override
		{
			K7AudioFixture::SetUp();
			if (HasFatalFailure())
				return;
			m_oInput.SetKeyActionActiveFlags(0xFFFFFFFFu);
			m_pRoot = oNew<oCCreditsTestRootGs>();
			m_oGame.InitializeGame(m_oTime, *m_pRoot);
			oCStreamedGameLevel* level = nullptr;
			ASSERT_TRUE(Scene().GrabStreamer().AddMasterLevel(c_rrK7RootSettingsLevel, level, true));
			ASSERT_NE(m_pRoot->GetRootSettingsGo(), nullptr);
			m_pCreditsMusic = oK7FindGlobalMusic(m_oGame, c_sK7CreditsMusicName);
			ASSERT_NE(m_pCreditsMusic, nullptr);
			m_pPlay = oNew<oCK7PlayGs>();
			m_pPlay->m_pScene = &Scene();
			ASSERT_TRUE(m_pRoot->PushChildState(*m_pPlay));
			oGetEntityContext(Scene())->m_oNamedEventSignal.Add(&m_oEvents, &oSCreditsEventWatch::Event);
		}
		void TearDown() override
		{
			if (m_pRoot != nullptr)
			{
				oGetEntityContext(Scene())->m_oNamedEventSignal.Remove(&m_oEvents, &oSCreditsEventWatch::Event);
				m_oGame.ExitGame(m_oTime);
			}
			K7AudioFixture::TearDown();
		}
		oCK7GameScene& Scene() { return m_pRoot->GrabK7Scene(); }
		bool GameplayOn() const { return (m_oInput.GetKeyActionActiveFlags() & c_uGameplayGroup) != 0; }
		oCK7GameCreditsGs* Credits() const { return dynamic_cast<oCK7GameCreditsGs*>(m_pPlay->GetChildState()); }
		// A roll set up as the main menu sets it up, pushed over play.
		oCK7GameCreditsGs& PushRoll(oCGameCredits const& credits, bool fadeOut, char const* excluded = nullptr)
		{
			oCK7GameCreditsGs* roll = oNew<oCK7GameCreditsGs>();
			if (excluded)
				roll->m_asExcludedPatterns.AddCopy(oCTString<char>(excluded));
			roll->Setup(m_oGame, Scene(), credits);
			roll->SetupCreditDesc(oCK7RootGs::GetCreditUiDesc(), oSK7GameUiLayer::GetId(oSK7GameUiLayer::Menu));
			for (unsigned type = 0; type < oSGameCreditsLineType::Count; ++type)
				roll->SetupLineCreditDesc(oSGameCreditsLineType::EType(type), oCK7RootGs::GetLineCreditUiDesc(type));
			roll->SetupInputs(m_oGame.GrabMenuKey(oCK7Game::CancelKey), m_oGame.GrabMenuKey(oCK7Game::DownKey),
				m_oGame.GrabMenuKey(oCK7Game::UpKey));
			roll->m_bFadeOutOnLeaving = fadeOut;
			EXPECT_TRUE(m_pPlay->PushChildState(*roll));
			return *roll;
		}
		static oCUIWindow* Find(oCUIWindow const& root, char const* id) { return root.FindChildByIdentifierRec(oCTStr<char>(id)); }
		static oCUILabel& Label(oC2dWindowDescHolder const& line)
		{
			return *line.FindTypedChildRec<oCUILabel>("LABEL");
		}

		oCCreditsTestRootGs* m_pRoot = nullptr;
		oCK7PlayGs* m_pPlay = nullptr;
		oCBasicFModEventGo* m_pCreditsMusic = nullptr;
		oSCreditsEventWatch m_oEvents;
	};
} // namespace

TEST_F(K7Credits, EndGameRollsTheCreditsOverPlayUntilTheyPop)
{
	EXPECT_TRUE(m_pPlay->m_bMenusAllowed);
	EXPECT_TRUE(GameplayOn());
	oGetEntityContext(Scene())->TriggerEvent(oCGameNamedEvent(oCTStrLiteral<char>("END_GAME")));
	EXPECT_TRUE(m_pPlay->m_bCreditsShown);
	EXPECT_FALSE(m_pPlay->m_bMenusAllowed);
	EXPECT_FALSE(GameplayOn());
	EXPECT_EQ(m_pCreditsMusic->GetInstances().GetLength(), 1u) << "the credits music starts";
	auto* pending = dynamic_cast<oCK7GameCreditsGs*>(m_pPlay->GetPendingChildState());
	ASSERT_NE(pending, nullptr) << "pushed at the next update";
	EXPECT_EQ(m_pPlay->GetChildState(), nullptr);
	EXPECT_FALSE(pending->m_bFadeInOnCreation) << "shown at once";
	EXPECT_FALSE(pending->m_bFadeOutOnLeaving);
	ASSERT_EQ(pending->GetLineStyles().GetLength(), 3u);
	for (unsigned type = 0; type < 3; ++type)
		EXPECT_TRUE(pending->GetLineStyles()[type].m_oLevel == oCK7RootGs::GetLineCreditUiDesc(type)) << type;

	m_pPlay->ShowCredits();
	EXPECT_EQ(m_pPlay->GetPendingChildState(), pending) << "a second call changes nothing";
	EXPECT_EQ(m_pCreditsMusic->GetInstances().GetLength(), 1u);

	Frame(1.f / 60.f);
	oCK7GameCreditsGs* credits = Credits();
	ASSERT_EQ(credits, pending);
	EXPECT_TRUE(Scene().IsPaused()) << "play waits under the credits";
	ASSERT_NE(credits->GetScreen(), nullptr) << "the game's credits screen";
	EXPECT_EQ(credits->GetScreen()->GetParent(), m_oGame.GetUiLayer(oSK7GameUiLayer::WarnMessage));
	EXPECT_FLOAT_EQ(credits->GetScreen()->GetAlpha(), 1.f) << "no fade in";
	EXPECT_FLOAT_EQ(credits->GetTimer(), 0.f);
	EXPECT_EQ(credits->GetLines().GetLength(), 28u) << "the root settings' credits, every sentence styled";
	EXPECT_EQ(oTestStr(Label(*credits->GetLines()[0]).GetTitle()), "Tarn");

	// The game's menu keys drive it: Down fast, Up at the third speed.
	struct
	{
		oSInputKey::EType m_eKey;
		int32_t m_iMoved;
		char const* m_szWhy;
	} const rows[] = {
		{oSInputKey::None, 5, "50 a second"},
		{oSInputKey::Down, 30, "oCK7Game::DownKey: 300"},
		{oSInputKey::Up, 1, "oCK7Game::UpKey: 10"},
	};
	for (auto const& row : rows)
	{
		int32_t const before = credits->GetMovingFrame()->GetPosition().m_iY;
		Frame(0.1f, row.m_eKey);
		EXPECT_EQ(before - credits->GetMovingFrame()->GetPosition().m_iY, row.m_iMoved) << row.m_szWhy;
	}
	EXPECT_TRUE(m_oEvents.m_asNames.empty() || m_oEvents.m_asNames.back() != "END_CREDITS");

	// oCK7Game::CancelKey: back, and without the fade out popped on that update.
	Frame(0.1f, oSInputKey::Escape);
	EXPECT_EQ(m_pPlay->GetChildState(), nullptr);
	EXPECT_FALSE(m_pPlay->m_bCreditsShown);
	EXPECT_TRUE(m_pPlay->m_bMenusAllowed);
	EXPECT_TRUE(GameplayOn());
	EXPECT_FALSE(Scene().IsPaused());
	ASSERT_FALSE(m_oEvents.m_asNames.empty());
	EXPECT_EQ(m_oEvents.m_asNames.back(), "END_CREDITS");
	Run(1.0);
	EXPECT_TRUE(m_pCreditsMusic->GetInstances().IsEmpty()) << "the credits music stops";
	EXPECT_EQ(Scene().GrabStreamer().FindLevel(oCK7RootGs::GetCreditUiDesc()), nullptr) << "the screen gave its level back";

	// Once over, the credits can roll again.
	m_pPlay->ShowCredits();
	EXPECT_NE(m_pPlay->GetPendingChildState(), nullptr);
}

TEST(K7CreditsWithoutRoot, ShowCreditsLeavesPlayAsItWas)
{
	oCK7Game game;
	oSTime time;
	oCK7PlayGs* play = oNew<oCK7PlayGs>();
	ASSERT_TRUE(game.GetStateStack().Push(time, *play));
	::testing::internal::CaptureStderr();
	play->ShowCredits();
	EXPECT_NE(::testing::internal::GetCapturedStderr().find("no root state"), std::string::npos);
	EXPECT_FALSE(play->m_bCreditsShown) << "nothing would ever pop them";
	EXPECT_TRUE(play->m_bMenusAllowed);
	EXPECT_EQ(play->GetPendingChildState(), nullptr);
	game.GetStateStack().PopAll(time);
}

TEST_F(K7Credits, ShowingAndLeavingFollowTheTwoFlags)
{
	oCGameCredits const& credits = m_pRoot->GetGameCredits();
	// With the fade out: "FADE" fades for its own time, then the pop.
	oCK7GameCreditsGs& roll = PushRoll(credits, true);
	ASSERT_NE(roll.GetFade(), nullptr);
	EXPECT_FLOAT_EQ(roll.GetTimer(), 0.4f) << "scrolling waits for the screen's fade in";
	EXPECT_LT(roll.GetScreen()->GetAlpha(), 1.f);
	while (roll.GetTimer() > 0.f)
		Frame(0.1f);
	Frame(0.1f, oSInputKey::Escape);
	EXPECT_TRUE(roll.IsCurrentState(&oCGameCreditsGs::_StateLeavingCredits));
	EXPECT_FALSE(roll.GetFade()->IsVisible());
	EXPECT_TRUE(roll.GetScreen()->IsVisible()) << "only the fade part goes";
	EXPECT_FLOAT_EQ(roll.GetLeavingDelay(), 1.f) << "FADE's fade time";
	Frame(0.5f);
	Frame(0.4f);
	EXPECT_EQ(Credits(), &roll) << "still fading";
	Frame(0.2f);
	EXPECT_EQ(Credits(), nullptr);

	// Without it, the end of the roll pops on the update that reaches it.
	oCK7GameCreditsGs& plain = PushRoll(credits, false);
	while (plain.GetTimer() > 0.f)
		Frame(0.1f);
	int frames = 0;
	while (Credits() == &plain && ++frames < 1000)
	{
		EXPECT_TRUE(plain.IsCurrentState(&oCGameCreditsGs::_StateCredits)) << "no update spent leaving";
		Frame(0.1f, oSInputKey::Down, true);
	}
	m_oInput._SetKeyUp(oSInputKey::Down);
	EXPECT_EQ(Credits(), nullptr);
	EXPECT_LT(frames, 1000);
}

TEST_F(K7Credits, LinesStackWithTheLocalizationRulesAndTheLogo)
{
	oCGameCredits const& credits = m_pRoot->GetGameCredits();
	unsigned const count = credits.m_apLines.GetLength();
	ASSERT_EQ(count, 28u);
	oCK7GameCreditsGs& roll = PushRoll(credits, true);
	oCTVector<oC2dWindowDescHolder*> const& lines = roll.GetLines();
	ASSERT_EQ(lines.GetLength(), count);
	// The first line's room above its text (a big title).
	oCUIWindow const& first = *lines[0]->GetWindow();
	int32_t const gap = first.GetHeight() - Label(*lines[0]).GetHeight();
	ASSERT_GT(gap, 0);
	int32_t height = 0;
	unsigned firms = 0, titles = 0;
	for (unsigned i = 0; i < count; ++i)
	{
		oCUIWindow const& window = *lines[i]->GetWindow();
		oCUILabel const& label = Label(*lines[i]);
		std::string const text = oTestStr(label.GetTitle());
		EXPECT_EQ(window.GetPosition().m_iY, height) << text << ": under the line before";
		EXPECT_EQ(label.GetHeight(), label.ComputeHeightFromWrappedText()) << text;
		if (text == "Atelier Verso" || text == "Lumen Lingua" || text == "Maison Babel")
		{
			++firms;
			EXPECT_EQ(label.GetPosition().m_iY, 0) << text << ": flush with the top";
			EXPECT_EQ(window.GetHeight(), label.GetHeight()) << text;
		}
		else if (text == "Traduction et Adaptation")
		{
			++titles;
			EXPECT_EQ(label.GetPosition().m_iY, gap) << "the first line's gap above it";
			EXPECT_EQ(window.GetHeight(), gap + label.GetHeight());
		}
		height += window.GetHeight();
	}
	EXPECT_EQ(firms, 3u);
	EXPECT_EQ(titles, 1u);
	oCUIWindow* lineFrame = Find(*roll.GetScreen(), "LINE_FRAME");
	EXPECT_EQ(lineFrame->GetHeight(), height);
	EXPECT_EQ(roll.GetMovingFrame()->GetHeight(), height + lineFrame->GetPosition().m_iY);

	oCUIWindow* logo = Find(*roll.GetScreen(), "BVK_LOGO");
	ASSERT_NE(logo, nullptr);
	EXPECT_TRUE(logo->IsVisible());
	EXPECT_EQ(logo->GetPosition().m_iY, lines[count - 9]->GetWindow()->GetPosition().m_iY) << "beside the ninth sentence from the end";
	EXPECT_GE(logo->GetPosition().m_iX, lineFrame->GetWidth()) << "in the margin, over no line";
	m_oGame.GetStateStack().Pop(m_oTime);
}

TEST_F(K7Credits, UnstyledSentencesTakeNoRoomAndShortListsNoLogo)
{
	struct
	{
		std::vector<char const*> m_aszInclude;
		char const* m_szExcluded; // null: none
		unsigned m_uSentences, m_uLines;
		bool m_bLogo;
		char const* m_szWhy;
	} const rows[] = {
		{{"Misc"}, nullptr, 1, 0, false, "one sentence, no style"},
		{{"Testing"}, nullptr, 4, 4, false, "fewer than nine: no logo"},
		{{"Art", "Voices", "Thanks", "Misc"}, "_Voices", 9, 5, true, "nine: the logo at the first; the unstyled ones leave no gap"},
	};
	for (auto const& row : rows)
	{
		oCGameCredits credits;
		credits.AutoSetupText(oCResourceRef(oCTStrLiteral<char>("Texts"), oCTStrLiteral<char>("Credits.csv")),
			oCTBuffer<char const* const>(row.m_aszInclude.data(), unsigned(row.m_aszInclude.size())), oCTBuffer<char const* const>());
		credits.OnGameRegister();
		ASSERT_EQ(credits.m_apLines.GetLength(), row.m_uSentences) << row.m_szWhy;
		oCK7GameCreditsGs& roll = PushRoll(credits, false, row.m_szExcluded);
		EXPECT_EQ(roll.GetLines().GetLength(), row.m_uLines) << row.m_szWhy;
		int32_t height = 0;
		for (oC2dWindowDescHolder const* line : roll.GetLines())
		{
			EXPECT_EQ(line->GetWindow()->GetPosition().m_iY, height) << row.m_szWhy;
			height += line->GetWindow()->GetHeight();
		}
		EXPECT_EQ(Find(*roll.GetScreen(), "LINE_FRAME")->GetHeight(), height) << row.m_szWhy;
		oCUIWindow* logo = Find(*roll.GetScreen(), "BVK_LOGO");
		EXPECT_EQ(logo->IsVisible(), row.m_bLogo) << row.m_szWhy;
		if (row.m_bLogo)
		{
			EXPECT_EQ(logo->GetPosition().m_iY, 0) << row.m_szWhy;
		}
		m_oGame.GetStateStack().Pop(m_oTime);
		credits.OnGameUnregister();
	}
}

// A resize mid-roll (the window's, through the desktop) lays the lines out
// again as a roll opened at that size lays them, the roll at the same share
// of its way, and it still ends where its new height ends it.
TEST_F(K7Credits, AResizeMidRollLaysTheLinesOutAsAtThatSize)
{
	struct oSLaidOut
	{
		std::vector<int32_t> m_aiTops, m_aiHeights;
		int32_t m_iMoving = 0, m_iLogo = 0;
	};
	auto laidOut = [&](oCK7GameCreditsGs const& roll) {
		oSLaidOut out;
		for (oC2dWindowDescHolder const* line : roll.GetLines())
		{
			out.m_aiTops.push_back(line->GetWindow()->GetPosition().m_iY);
			out.m_aiHeights.push_back(line->GetWindow()->GetHeight());
		}
		out.m_iMoving = roll.GetMovingFrame()->GetHeight();
		out.m_iLogo = Find(*roll.GetScreen(), "BVK_LOGO")->GetPosition().m_iY;
		return out;
	};
	oCGameCredits const& credits = m_pRoot->GetGameCredits();
	struct
	{
		int m_iWidth, m_iHeight;
		char const* m_szWhy;
	} const rows[] = {
		{640, 360, "half the size: smaller text, a shorter list"},
		{1024, 768, "narrower than the game's ratio: the UI fits the width"},
		{1920, 1080, "larger: taller text"},
	};
	for (auto const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		m_pDesktop->SetSize(1280, 720, true);
		Frame(0.f);
		oCK7GameCreditsGs& roll = PushRoll(credits, false);
		while (roll.GetTimer() > 0.f)
			Frame(0.1f);
		for (int i = 0; i < 20; ++i)
			Frame(0.1f);
		oSLaidOut const before = laidOut(roll);
		float const share = float(roll.GetStartPosition() - roll.GetMovingFrame()->GetPosition().m_iY) / float(before.m_iMoving);
		ASSERT_GT(share, 0.f);
		m_pDesktop->SetSize(row.m_iWidth, row.m_iHeight, true);
		Frame(0.f);
		ASSERT_EQ(Credits(), &roll);
		oSLaidOut const resized = laidOut(roll);
		EXPECT_NE(resized.m_iMoving, before.m_iMoving) << "laid out for the new size";
		float const after = float(roll.GetStartPosition() - roll.GetMovingFrame()->GetPosition().m_iY) / float(resized.m_iMoving);
		EXPECT_NEAR(after, share, 1.f / float(resized.m_iMoving)) << "the same share of its way";
		int32_t const end = roll.GetStartPosition() - resized.m_iMoving;
		m_oGame.GetStateStack().Pop(m_oTime);

		oCK7GameCreditsGs& fresh = PushRoll(credits, false);
		oSLaidOut const opened = laidOut(fresh);
		EXPECT_EQ(resized.m_aiTops, opened.m_aiTops);
		EXPECT_EQ(resized.m_aiHeights, opened.m_aiHeights);
		EXPECT_EQ(resized.m_iMoving, opened.m_iMoving);
		EXPECT_EQ(resized.m_iLogo, opened.m_iLogo);
		EXPECT_EQ(end, fresh.GetStartPosition() - opened.m_iMoving) << "it ends where a roll of that size ends";
		m_oGame.GetStateStack().Pop(m_oTime);
	}
	m_pDesktop->SetSize(1280, 720, true);
	Frame(0.f);
}
