// The credits over the authored screen "Ui/Menus/CreditsUiDesc.level.ot" and its three
// line styles, the lines generated from "Texts/Credits.csv": the choice of a
// style, the stacking of the lines, the three speeds, the end of the list,
// leaving early, and screens or styles that do not serve.
#include <gtest/gtest.h>

#include <cfloat>
#include <string>
#include <vector>

#include "ConsolesEngine/Credits/oGameCreditsGs.h"
#include "ConsolesFixture.h"
#include "Game/Ui/oUIGameButton.h"
#include "Input/oInputKeyAction.h"
#include "Kernel/Containers/oAlloc.h"
#include "Ui/oUILabel.h"

namespace
{
	using T = oSGameCreditsLineType;

	// A screen of the "Ui" archive's Menus/ folder; "Menus:" names one of the menus archive.
	oCResourceRef oMenu(char const* file)
	{
		// "Menus:Loading.level.ot" becomes "Loading.level.ot" in the Menus archive, the prefix
		// being 6 characters long; "CreditsUiDesc.level.ot" has no prefix and becomes
		// "Menus/CreditsUiDesc.level.ot" in the Ui archive.
		std::string const name(file);
		if (name.rfind("Menus:", 0) == 0)
			return oCResourceRef(oCTStrLiteral<char>("Menus"), oCTStr<char>(name.c_str() + 6));
		return oCResourceRef(oCTStrLiteral<char>("Ui"), oCTStr<char>(("Menus/" + name).c_str()));
	}

	// SetUp registers the three keys and the credits' lines but pushes nothing. A test first fills
	// m_asExcluded if it wants exclusions, then calls Push, then Open when it needs the list to
	// scroll. TearDown pops whatever a test left on the stack.
	class CreditsGs : public oCConsolesFixture
	{
	protected:
		// The screen fades in for this long before it scrolls.
		static constexpr float c_fFade = 0.4f;

		void SetUp() override
		{
			oCConsolesFixture::SetUp();
			m_oInput.SetKeyActionActiveFlags(0xFFFFFFFFu);
			m_oBack.SetKeys(oSInputKey::Escape);
			m_oFast.SetKeys(oSInputKey::Down);
			m_oThird.SetKeys(oSInputKey::Up);
			for (oCInputKeyAction* key : {&m_oBack, &m_oFast, &m_oThird})
				key->AddToModule(0);
			// "Misc" is included although Push sets up no style for it. This gives one registered
			// line that is never built: 29 lines registered, 28 shown.
			char const* const include[] = {"BigTitle", "Title", "Name", "Misc"};
			m_oCredits.AutoSetupText(oCResourceRef(oCTStrLiteral<char>("Texts"), oCTStrLiteral<char>("Credits.csv")),
				oCTBuffer<char const* const>(include), oCTBuffer<char const* const>());
			m_oCredits.OnGameRegister();
		}
		void TearDown() override
		{
			// The states go first, while the credits and keys handed to them by Setup and
			// SetupInputs are still registered. The base fixture goes last because m_oGame and
			// m_oInput are used until then.
			m_oGame.GetStateStack().PopAll(m_oTime);
			m_oCredits.OnGameUnregister();
			for (oCInputKeyAction* key : {&m_oBack, &m_oFast, &m_oThird})
				key->RemoveFromModule();
			oCConsolesFixture::TearDown();
		}
		// The credits set up as the game does, pushed; errors kept in m_sErrors.
		oCGameCreditsGs& Push(char const* screen = "CreditsUiDesc.level.ot", char const* titleStyle = "CreditsTitleUiDesc.level.ot")
		{
			oCGameCreditsGs* credits = oNew<oCGameCreditsGs>();
			credits->Setup(m_oGame, Scene(), m_oCredits);
			credits->SetupCreditDesc(oMenu(screen), 0);
			// BigTitle has to come before Title: a style is found by looking for its pattern in
			// the identifier, and "Title" is also part of "BigTitle".
			credits->SetupLineCreditDesc(T::BigTitle, oMenu("CreditsBigTitleUiDesc.level.ot"));
			credits->SetupLineCreditDesc(T::Title, oMenu(titleStyle));
			credits->SetupLineCreditDesc(T::Name, oMenu("CreditsNameUiDesc.level.ot"));
			credits->SetupInputs(m_oBack, m_oFast, m_oThird);
			// Must be set before the push, which already builds the lines: tests read GetLines
			// without running a frame.
			credits->m_asExcludedPatterns = m_asExcluded;
			::testing::internal::CaptureStderr();
			// The result is not checked here, since some tests push screens that fail on purpose.
			// They look at m_sErrors instead, which each call replaces. The returned reference is
			// for use until the state is popped.
			m_oGame.GetStateStack().Push(m_oTime, *credits);
			m_sErrors = ::testing::internal::GetCapturedStderr();
			return *credits;
		}
		bool Shown() const { return !m_oGame.GetStateStack().IsEmpty(); }
		// Y grows downward, so this value falls as the list rolls up. It needs a screen that has
		// its moving frame; the rows with broken screens must not call it.
		int32_t Top(oCGameCreditsGs const& credits) const { return credits.GetMovingFrame()->GetPosition().m_iY; }
		// Past the fade-in: the next frame scrolls.
		void Open(oCGameCreditsGs& credits)
		{
			while (credits.GetTimer() > 0.f)
				Frame(0.1f);
		}
		// The texts of the built lines, in order.
		static std::vector<std::string> Texts(oCGameCreditsGs const& credits)
		{
			std::vector<std::string> texts;
			for (oC2dWindowDescHolder const* line : credits.GetLines())
			{
				// A line without a label still adds an entry, so the count and the indices match
				// GetLines.
				oCUIWindow* label = line->FindChildWindowByIdentifierRec(oCTStrLiteral<char>("LABEL"));
				texts.push_back(label ? label->GetTitle().GetPtr() : "<no label>");
			}
			return texts;
		}

		oCInputKeyAction m_oBack, m_oFast, m_oThird;
		oCGameCredits m_oCredits;
		oCTVector<oCTString<char>> m_asExcluded;
		std::string m_sErrors;
	};
} // namespace

TEST_F(CreditsGs, SpeedsWithAndWithoutSetUp)
{
	// SetupScrollSpeeds has not been called yet, so the first rows measure the default speeds of
	// 50, 300 and 10 pixels a second.
	oCGameCreditsGs& credits = Push();
	EXPECT_FLOAT_EQ(credits.GetTimer(), c_fFade) << "the screen's fade";
	Open(credits);
	int32_t const start = Top(credits);
	EXPECT_EQ(start, credits.GetStartPosition());
	// dt 0.1: 5, 30 and 1 pixels.
	struct
	{
		oSInputKey::EType m_eKey;
		int32_t m_iMoved;
		char const* m_szWhy;
	} const rows[] = {
		{oSInputKey::None, 5, "normal: 50 a second"},
		{oSInputKey::Down, 30, "fast key held: 300"},
		{oSInputKey::Up, 1, "third key held: 10"},
	};
	for (auto const& row : rows)
	{
		int32_t const before = Top(credits);
		Frame(0.1f, row.m_eKey);
		EXPECT_EQ(before - Top(credits), row.m_iMoved) << row.m_szWhy;
	}

	// -FLT_MAX stands for a speed that is not given and is derived from the normal one: 60 gives 3
	// x 60 = 180 and -2 x 60 = -120. The negative third speed rolls the list back down.
	credits.SetupScrollSpeeds(60.f, -FLT_MAX, -FLT_MAX);
	EXPECT_FLOAT_EQ(credits.GetNormalSpeed(), 60.f);
	EXPECT_FLOAT_EQ(credits.GetFastSpeed(), 180.f) << "3 x normal";
	EXPECT_FLOAT_EQ(credits.GetThirdSpeed(), -120.f) << "-2 x normal";
	credits.SetupScrollSpeeds(20.f, 70.f, 5.f);
	EXPECT_FLOAT_EQ(credits.GetFastSpeed(), 70.f) << "given speeds are kept";
	EXPECT_FLOAT_EQ(credits.GetThirdSpeed(), 5.f);
}

TEST_F(CreditsGs, StylesByPatternInSetUpOrder)
{
	// Never pushed: choosing a style needs just the set-up styles and the excluded patterns, no
	// screen.
	oCGameCreditsGs credits;
	credits.SetupLineCreditDesc(T::Title, oMenu("CreditsTitleUiDesc.level.ot"));
	credits.SetupLineCreditDesc(T::BigTitle, oMenu("CreditsBigTitleUiDesc.level.ot"));
	::testing::internal::CaptureStderr();
	EXPECT_FALSE(credits.SetupLineCreditDesc(T::EType(7), oMenu("CreditsNameUiDesc.level.ot"))) << "a type without a label";
	EXPECT_NE(::testing::internal::GetCapturedStderr().find("no label"), std::string::npos);
	ASSERT_EQ(credits.GetLineStyles().GetLength(), 2u);
	// "Credits_BigTitle_Tarn" contains both patterns. Title was set up first here, so entry 0 is
	// returned, not the longer match.
	EXPECT_EQ(credits.FindLineStyle(oCTStrLiteral<char>("Credits_BigTitle_Tarn")), &credits.GetLineStyles()[0])
		<< "Title registered first takes big titles too";

	oCGameCreditsGs ordered;
	ordered.SetupLineCreditDesc(T::BigTitle, oMenu("CreditsBigTitleUiDesc.level.ot"));
	ordered.SetupLineCreditDesc(T::Title, oMenu("CreditsTitleUiDesc.level.ot"));
	ordered.SetupLineCreditDesc(T::Name, oMenu("CreditsNameUiDesc.level.ot"));
	// An excluded pattern outweighs a matching style: "Credits_Old_Name" contains "Name" and still
	// gets none.
	ordered.m_asExcludedPatterns.AddCopy(oCTString<char>("_Old"));
	struct
	{
		char const* m_szId;
		char const* m_szPattern; // null: no style
		char const* m_szWhy;
	} const rows[] = {
		{"Credits_BigTitle_Tarn", "BigTitle", "BigTitle registered before Title gets its own style"},
		{"Credits_Title_Art", "Title", "a title"},
		{"Credits_Name_Art_01", "Name", "a name"},
		{"XNameTitle", "Title", "anywhere in the identifier; the first style in set-up order wins"},
		{"Credits_title_Art", nullptr, "case-sensitive"},
		{"Credits_Misc_Build", nullptr, "no pattern"},
		{"Credits_Old_Name", nullptr, "excluded"},
		{"", nullptr, "an empty identifier"},
	};
	for (auto const& row : rows)
	{
		oCGameCreditsGs::oSLineStyle const* style = ordered.FindLineStyle(oCTStr<char>(row.m_szId));
		EXPECT_EQ(style ? style->m_sPattern.GetPtr() : std::string("<none>"), row.m_szPattern ? row.m_szPattern : "<none>") << row.m_szWhy;
	}
}

TEST_F(CreditsGs, LinesStackWithoutTheUnstyledOrExcluded)
{
	// Credits_Misc_Build has no style; the engine lines are excluded by one run.
	for (bool excludeEngine : {false, true})
	{
		// The vector belongs to the fixture and outlives a round, so it is emptied before the
		// round fills it.
		m_asExcluded.Clear();
		if (excludeEngine)
			m_asExcluded.AddCopy(oCTString<char>("_Engine"));
		oCGameCreditsGs& credits = Push();
		EXPECT_EQ(m_sErrors, "") << excludeEngine;
		// Still 29 with the exclusion: it keeps lines from being built and does not remove them
		// from the registered credits.
		ASSERT_EQ(m_oCredits.m_apLines.GetLength(), 29u);
		std::vector<std::string> texts = Texts(credits);
		// 29 less the unstyled Misc line is 28; the "_Engine" pattern takes out four more, leaving
		// 24. The heading at index 4 is the first of them, so another heading moves up into its
		// place.
		ASSERT_EQ(texts.size(), excludeEngine ? 24u : 28u);
		EXPECT_EQ(texts.front(), "Tarn");
		EXPECT_EQ(texts.back(), "Everyone who played");
		EXPECT_EQ(texts[1], "Game design");
		EXPECT_EQ(texts[4], excludeEngine ? "Art and sound" : "Engine");
		// Each line under the last, without gaps; the frames hold them all.
		int32_t height = 0;
		for (oC2dWindowDescHolder const* line : credits.GetLines())
		{
			oCUIWindow const& window = *line->GetWindow();
			// The expected top is the sum of the heights before it: 0 for the first line, then the
			// first line's height, and so on.
			EXPECT_EQ(window.GetPosition().m_iY, height);
			oCUIWindow const& label = *line->FindChildWindowByIdentifierRec(oCTStrLiteral<char>("LABEL"));
			EXPECT_EQ(label.GetHeight(), static_cast<oCUILabel const&>(label).ComputeHeightFromWrappedText()) << "the label as tall as its text";
			height += window.GetHeight();
		}
		oCUIWindow const* lineFrame = credits.GetScreen()->FindChildByIdentifierRec(oCTStrLiteral<char>("LINE_FRAME"));
		ASSERT_NE(lineFrame, nullptr);
		EXPECT_EQ(lineFrame->GetHeight(), height);
		EXPECT_GT(lineFrame->GetPosition().m_iY, 0) << "the authored offset";
		// The moving frame also covers the authored offset above the line frame, so the scroll
		// limit, which is taken from its height, includes that offset.
		EXPECT_EQ(credits.GetMovingFrame()->GetHeight(), height + lineFrame->GetPosition().m_iY);
		m_oGame.GetStateStack().PopAll(m_oTime);
		// Checked after the pop, since a state on the stack still holds its levels.
		EXPECT_TRUE(Scene().GrabStreamer().FindLevel(oMenu("CreditsNameUiDesc.level.ot")) == nullptr) << "every line gave its level back";
		EXPECT_TRUE(Scene().GrabStreamer().FindLevel(oMenu("CreditsUiDesc.level.ot")) == nullptr);
	}
}

TEST_F(CreditsGs, TheListEndsExactlyWhenItsTopReachesStartMinusHeight)
{
	oCGameCreditsGs& credits = Push();
	Open(credits);
	int32_t const start = credits.GetStartPosition();
	int32_t const height = credits.GetMovingFrame()->GetHeight();
	ASSERT_GT(height, 720) << "taller than the screen";
	// 300 pixels a second in frames of 0.07 s: the last step overshoots.
	int frames = 0;
	// The state is tested before the counter is raised, so frames ends as the number of frames
	// run. The cap of 1000 stops the loop if the list never ends.
	while (credits.IsCurrentState(&oCGameCreditsGs::_StateCredits) && ++frames < 1000)
	{
		Frame(0.07f, oSInputKey::Down, true);
		EXPECT_GE(Top(credits), start - height);
	}
	m_oInput._SetKeyUp(oSInputKey::Down);
	EXPECT_TRUE(credits.IsCurrentState(&oCGameCreditsGs::_StateLeavingCredits));
	EXPECT_EQ(Top(credits), start - height) << "set to the limit";
	// One frame moves 300 x 0.07 = 21 pixels. A height of 1000 would take 48 frames: 47 make 987,
	// and the last is cut from 21 to 13. The tolerance of one frame covers that cut step.
	EXPECT_NEAR(float(frames), float(height) / 21.f, 1.f);
	EXPECT_FLOAT_EQ(credits.GetTimer(), c_fFade) << "the screen fades out";
	// 0.3 s leaves 0.1 s of the 0.4 s fade and the next 0.2 s uses it up. The frame of no length
	// gives the stack a turn to drop the state.
	Frame(0.3f);
	EXPECT_TRUE(Shown()) << "still fading out";
	Frame(0.2f);
	Frame(0.f);
	EXPECT_FALSE(Shown()) << "popped after the fade";
}

TEST_F(CreditsGs, BackLeavesEarlyThroughTheFadeAndTheThirdKeyHasNoLimit)
{
	oCGameCreditsGs& credits = Push();
	ASSERT_NE(credits.GetBackButton(), nullptr);
	Open(credits);
	credits.SetupScrollSpeeds(60.f, -FLT_MAX, -FLT_MAX);
	int32_t const start = credits.GetStartPosition();
	// Each frame moves the list 120 x 0.1 = 12 pixels down, 600 in all. The end of the list is a
	// limit for rolling up; rolling down past the start neither stops nor leaves.
	for (int i = 0; i < 50; ++i)
		Frame(0.1f, oSInputKey::Up, true);
	m_oInput._SetKeyUp(oSInputKey::Up);
	EXPECT_EQ(Top(credits), start + 600) << "120 a second downward for 5 s, past the start";
	EXPECT_TRUE(credits.IsCurrentState(&oCGameCreditsGs::_StateCredits));

	Frame(0.1f, oSInputKey::Escape);
	EXPECT_TRUE(credits.IsCurrentState(&oCGameCreditsGs::_StateLeavingCredits)) << "the back key presses the back button";
	EXPECT_FLOAT_EQ(credits.GetTimer(), c_fFade);
	int32_t const left = Top(credits);
	Frame(0.2f);
	EXPECT_EQ(Top(credits), left) << "no scrolling while leaving";
	EXPECT_TRUE(Shown());
	// Together with the 0.2 s before, this makes 0.45 s, just past the fade.
	Frame(0.25f);
	Frame(0.f);
	EXPECT_FALSE(Shown());
}

TEST_F(CreditsGs, ScreensAndStylesThatDoNotServe)
{
	struct
	{
		char const* m_szScreen;
		char const* m_szTitleStyle;
		char const* m_szError; // in the messages of the push
		bool m_bLeavesAtOnce;
		unsigned m_uLines;
		char const* m_szWhy;
	} const rows[] = {
		{"Missing.level.ot", "CreditsTitleUiDesc.level.ot", "Missing.level.ot", true, 0, "a screen that does not load"},
		{"Menus:Loading.level.ot", "CreditsTitleUiDesc.level.ot", "MOVING_FRAME", true, 0, "a screen without its frames"},
		{"CreditsUiDesc.level.ot", "Missing.level.ot", "Missing.level.ot", false, 20, "a title style that does not build: its lines take no space"},
	};
	for (auto const& row : rows)
	{
		oCGameCreditsGs& credits = Push(row.m_szScreen, row.m_szTitleStyle);
		EXPECT_NE(m_sErrors.find(row.m_szError), std::string::npos) << row.m_szWhy << ": " << m_sErrors;
		// The title style that fails costs its 8 lines, 28 - 20; the other styles still build
		// theirs.
		EXPECT_EQ(credits.GetLines().GetLength(), row.m_uLines) << row.m_szWhy;
		Frame(0.01f);
		EXPECT_EQ(credits.IsCurrentState(&oCGameCreditsGs::_StateLeavingCredits), row.m_bLeavesAtOnce) << row.m_szWhy;
		// The rows with no lines have no screen or no LINE_FRAME, so the lookups below would
		// follow a null pointer.
		if (row.m_uLines > 0)
		{
			int32_t height = credits.GetScreen()->FindChildByIdentifierRec(oCTStrLiteral<char>("LINE_FRAME"))->GetPosition().m_iY;
			for (oC2dWindowDescHolder const* line : credits.GetLines())
				height += line->GetWindow()->GetHeight();
			EXPECT_EQ(credits.GetMovingFrame()->GetHeight(), height) << "only the built lines and the offset";
		}
		m_oGame.GetStateStack().PopAll(m_oTime);
	}

	// A line whose sentence is not in its table: reported and left out.
	oCGameCreditsLine* gone = oNew<oCGameCreditsLine>();
	// The identifier contains "Name", so a style is found for it and it is the missing sentence
	// that keeps the line out. The count stays 28 although 30 lines are now registered.
	gone->SetTextId(oCResourceRef(oCTStrLiteral<char>("Texts"), oCTStrLiteral<char>("Credits.csv")), oCTStrLiteral<char>("Credits_Name_Gone"));
	gone->OnGameRegister();
	m_oCredits.m_apLines.AddCopy(gone);
	oCGameCreditsGs& credits = Push();
	EXPECT_NE(m_sErrors.find("Credits_Name_Gone"), std::string::npos) << m_sErrors;
	EXPECT_EQ(credits.GetLines().GetLength(), 28u);

	// Without any set-up: reported, and gone at the first update.
	m_oGame.GetStateStack().PopAll(m_oTime);
	oCGameCreditsGs* bare = oNew<oCGameCreditsGs>();
	::testing::internal::CaptureStderr();
	m_oGame.GetStateStack().Push(m_oTime, *bare);
	EXPECT_NE(::testing::internal::GetCapturedStderr().find("not set up"), std::string::npos);
	// Both frames together last 0.02 s, far less than the 0.4 s fade, so this state goes without
	// fading.
	Frame(0.01f);
	Frame(0.01f);
	EXPECT_FALSE(Shown());
}
