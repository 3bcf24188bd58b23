// Screens built from levels by the window-description holder, in a scene
// over the fixture resource folder (Data/Streams/: "_EdLevels/Screen.level.ot"
// holds a description with a "TITLE" element, "_EdLevels/NoScreen.level.ot" none),
// and the window-description state on a handed-in game.
#include <gtest/gtest.h>

#include "App/GameStateUiFixture.h"
#include "StreamFixtureRoot.h"
#include "Engine/App/oGameUiDesktop.h"
#include "Engine/App/oWindowDescHolder.h"
#include "Engine/Objects/o2dWindowDescGo.h"
#include "Engine/Scene/oGameStreamer.h"
#include "Kernel/Containers/oAlloc.h"
#include "Support/SceneRunner.h"
#include "Ui/oUIWindowMgr.h"

namespace
{
	// Each reference names an archive and a path inside it. The first level can be built into a
	// window; the second loads but has nothing to build from, which is a different failure from a
	// level that does not exist.
	oCResourceRef const c_oScreen(oCTStrLiteral<char>("_EdLevels"), oCTStrLiteral<char>("Screen.level.ot"));
	oCResourceRef const c_oNoDesc(oCTStrLiteral<char>("_EdLevels"), oCTStrLiteral<char>("NoScreen.level.ot"));

	// Counts its hooks.
	class oCCountingHolder : public oC2dWindowDescHolder
	{
	public:
		// The counters tell whether a hook ran once, twice or not at all, which the holder's state
		// alone would not show.
		unsigned m_uCreated = 0, m_uDestroying = 0, m_uVisibility = 0;
		oCUIWindow* m_pCreated = nullptr;

	protected:
		void GameUiCreated(oCUIWindow& window) override
		{
			// The window's address is kept so that a test can compare it with what GetWindow
			// returns.
			++m_uCreated;
			m_pCreated = &window;
		}
		void GameUiDestroying() override { ++m_uDestroying; }
		void OnVisibilityChanged() override { ++m_uVisibility; }
	};

	// The resource folder is opened before the scene starts and closed after it stops, because
	// levels are streamed from it. The tests on this fixture let their holders go before TearDown,
	// so no holder still counts on a level when the scene stops.
	class WindowDescHolder : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			oCStreamFixtureRoot::Open();
			m_pDesktop = m_oUi._AddDesktop(nullptr, oCTStrLiteral<char>("Main"));
			m_pDesktop->SetSize(640, 360, true);
			m_oRun.Start();
		}
		void TearDown() override
		{
			m_oRun.Stop();
			oCStreamFixtureRoot::Close();
		}
		oCGameStreamer& Streamer() { return m_oRun.GrabScene().GrabStreamer(); }

		oCUIWindowMgr m_oUi;
		oCUIDesktop* m_pDesktop = nullptr;
		oCSceneRunner m_oRun;
		oCCountingHolder m_oHolder;
	};
} // namespace

TEST_F(WindowDescHolder, BuildsInsideTheRectangleAndGivesTheLevelBack)
{
	EXPECT_FALSE(m_oHolder.IsVisible()) << "an empty holder";
	// Sizes in fractions measure against the parent.
	oCUIWindow* parent = m_pDesktop->AddWindow();
	// Half the desktop in both directions, so a root measured against the desktop instead of this
	// parent would get the wrong size.
	parent->SetSize(320, 180, true);
	oCIntRect const rect = parent->GetRect();
	ASSERT_TRUE(m_oHolder.CreateGameUiFromLevel(m_oRun.GrabScene(), c_oScreen, *parent, rect));
	EXPECT_EQ(m_oHolder.GetScene(), &m_oRun.GrabScene());
	ASSERT_NE(m_oHolder.GetDesc(), nullptr);
	ASSERT_NE(m_oHolder.GetWindow(), nullptr);
	EXPECT_EQ(m_oHolder.GetWindow()->GetParent(), parent);
	EXPECT_EQ(m_oHolder.m_pCreated, m_oHolder.GetWindow());
	EXPECT_EQ(m_oHolder.m_uCreated, 1u);
	// The root spans the rectangle; its title child is found by name.
	EXPECT_EQ(m_oHolder.GetWindow()->GetSize(), rect.m_i2Size);
	EXPECT_NE(m_oHolder.FindChildWindowByIdentifierRec(oCTStrLiteral<char>("TITLE")), nullptr);
	EXPECT_EQ(m_oHolder.FindChildWindowByIdentifierRec(oCTStrLiteral<char>("NOPE")), nullptr);
	oCStreamedGameLevel* level = Streamer().FindLevel(c_oScreen);
	ASSERT_NE(level, nullptr);
	// The master count is the number of holders that keep the level loaded; here it is the one
	// holder.
	EXPECT_EQ(level->GetMasterCount(), 1u);

	// A second holder of the same level adds it once more, not twice.
	oCCountingHolder second;
	// The second holder gets the same level object and raises its count from 1 to 2. Its
	// DestroyGameUi takes back just its own share, so the first holder's level and window stay.
	ASSERT_TRUE(second.CreateGameUiFromLevel(m_oRun.GrabScene(), c_oScreen, *parent, rect));
	EXPECT_EQ(second.GetLevel(), level);
	EXPECT_EQ(level->GetMasterCount(), 2u);
	second.DestroyGameUi();
	EXPECT_EQ(level->GetMasterCount(), 1u);

	m_oHolder.SetVisibleRightNow(false);
	EXPECT_FALSE(m_oHolder.IsVisible());
	// Hiding and showing each run the visibility hook, which makes two. IsVisible follows both
	// calls at once, with no update in between.
	m_oHolder.SetVisible(true);
	EXPECT_TRUE(m_oHolder.IsVisible());
	EXPECT_EQ(m_oHolder.m_uVisibility, 2u);
	m_oHolder.DestroyGameUi();
	EXPECT_EQ(m_oHolder.m_uDestroying, 1u);
	// Empty means that the second holder's window went as well when that holder was destroyed.
	EXPECT_TRUE(parent->GetChildren().IsEmpty());
	EXPECT_EQ(m_oHolder.GetScene(), nullptr);
	EXPECT_EQ(m_oHolder.GetWindow(), nullptr);
	// The count went from 1 to 0, and with the last master gone the streamer no longer knows the
	// level.
	EXPECT_EQ(Streamer().FindLevel(c_oScreen), nullptr) << "given back";
	EXPECT_FALSE(m_oHolder.IsVisible());
}

TEST_F(WindowDescHolder, AFailedBuildGivesItsLevelBack)
{
	::testing::internal::CaptureStderr();
	// The level is found and loaded here, but the search for a description in it fails. By then
	// the holder has already taken the level, so it must undo that step itself.
	EXPECT_FALSE(m_oHolder.CreateGameUiFromLevel(m_oRun.GrabScene(), c_oNoDesc, *m_pDesktop, m_pDesktop->GetRect()));
	std::string const noDesc = ::testing::internal::GetCapturedStderr();
	EXPECT_NE(noDesc.find("holds no window description"), std::string::npos) << noDesc;
	EXPECT_EQ(Streamer().FindLevel(c_oNoDesc), nullptr) << "no owner would release it";
	EXPECT_EQ(m_oHolder.GetScene(), nullptr);
	EXPECT_EQ(m_oHolder.GetLevel(), nullptr);
	EXPECT_EQ(m_oHolder.GetDesc(), nullptr);
	// The created hook belongs to a finished window, so a failed build must not run it.
	EXPECT_EQ(m_oHolder.m_uCreated, 0u);

	::testing::internal::CaptureStderr();
	// The other way to fail: the level itself is missing, so there is nothing to undo. The error
	// text is captured only to keep it out of the test's output.
	EXPECT_FALSE(m_oHolder.CreateGameUiFromLevel(
		m_oRun.GrabScene(), oCResourceRef(oCTStrLiteral<char>("Levels"), oCTStrLiteral<char>("Missing.level.ot")), *m_pDesktop,
		m_pDesktop->GetRect()));
	::testing::internal::GetCapturedStderr();
	EXPECT_EQ(m_oHolder.GetLevel(), nullptr);
	m_oHolder.DestroyGameUi(); // nothing held: nothing to do
}

TEST_F(WindowDescHolder, AdoptsAWindowBuiltElsewhere)
{
	oCUIWindow* window = m_pDesktop->AddWindow();
	m_oHolder.InitFromExistingGameUi(m_oRun.GrabScene(), *window);
	// Adopting a window runs the same created hook as building one, so a derived holder can set
	// itself up in one place.
	EXPECT_EQ(m_oHolder.m_pCreated, window);
	EXPECT_TRUE(m_oHolder.IsVisible());
	// Added later, this sibling lies above the adopted window until MoveToTop reorders them.
	oCUIWindow* other = m_pDesktop->AddWindow();
	m_oHolder.MoveToTop();
	EXPECT_EQ(m_pDesktop->GetChildren().GetLast(), window) << "above its sibling";
	m_oHolder.ReleaseFromExistingGameUi();
	// The destroying hook runs on release too, though the window lives on: a derived holder must
	// drop its pointers into the window in either case.
	EXPECT_EQ(m_oHolder.m_uDestroying, 1u);
	EXPECT_EQ(m_oHolder.GetWindow(), nullptr);
	EXPECT_EQ(window->GetParent(), m_pDesktop) << "forgotten, not destroyed";
	(void)other;
}

TEST(WindowDescHolderPaths, ResourceRefFromAPath)
{
	struct
	{
		char const* m_szPath;
		// This also says whether the call should succeed, since a usable path always has an
		// archive.
		char const* m_szArchive; // null: an empty reference
		char const* m_szInside;
		char const* m_szWhy;
	} const rows[] = {
		{"Menus/Hud/Life.level.ot", "Menus", "Hud/Life.level.ot", "the archive is the text before the first separator"},
		{"Menus\\Hud\\Life.level.ot", "Menus", "Hud/Life.level.ot", "back-slashes read as slashes"},
		{"Menus/Life.level.ot", "Menus", "Life.level.ot", "one separator"},
		{"Life.level.ot", nullptr, nullptr, "no separator"},
		{"", nullptr, nullptr, "nothing"},
		{"Menus/../../etc/passwd", nullptr, nullptr, "a parent step leaves the archive"},
		{"..\\Secret/x.ot", nullptr, nullptr, "a parent step as the archive"},
		{"/etc/passwd", nullptr, nullptr, "absolute"},
		{"C:/Windows/x.ot", nullptr, nullptr, "a drive"},
	};
	oC2dWindowDescHolder holder;
	for (auto const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		// The reference starts out filled, so a refused path passes only if the call empties it
		// rather than leaving the old value behind.
		oCResourceRef out(oCTStrLiteral<char>("Old"), oCTStrLiteral<char>("old.ot"));
		::testing::internal::CaptureStderr();
		// The call sits between the start and the end of a capture in every row, because the test
		// library allows just one capture of the error stream at a time.
		bool const made = holder.GetResourceRef(row.m_szPath, out);
		::testing::internal::GetCapturedStderr();
		EXPECT_EQ(made, row.m_szArchive != nullptr);
		if (row.m_szArchive)
		{
			EXPECT_EQ(out.GetArchiveId(), oCTStr<char>(row.m_szArchive));
			EXPECT_EQ(out.GetPath(), oCTStr<char>(row.m_szInside));
		}
		else
			EXPECT_TRUE(out.IsEmpty());
	}
}

namespace
{
	// Builds its window while it is being entered, so the window is there as soon as Push returns.
	class oCTestWindowDescGs : public oIWindowDescGs
	{
	public:
		void OnEnter(oSTime const& time) override
		{
			oIWindowDescGs::OnEnter(time);
			CreateWindowDesc(c_oScreen, nullptr);
		}
	};

	using WindowDescGs = oCGameStateUiFixture;
} // namespace

TEST_F(WindowDescGs, ShowsTheCursorAndDestroysItsWindowOnExit)
{
	oCTestWindowDescGs* state = oNew<oCTestWindowDescGs>();
	EXPECT_TRUE(state->GetCursorWish() == oCTriBool(true));
	ASSERT_TRUE(m_oGame.GetStateStack().Push(m_oTime, *state));
	oC2dWindowDescWindow* window = state->GetWindowDesc();
	ASSERT_NE(window, nullptr);
	oCGameUiDesktop* game = m_oGame.GetGameUiDesktop();
	ASSERT_NE(game, nullptr);
	EXPECT_EQ(window->GetParent(), game) << "under the game UI desktop";
	EXPECT_NE(window->GetDesc(), nullptr);
	// Counted while the state is active, so its own window is included and exactly one child must
	// be gone after the pop.
	unsigned const children = game->GetChildren().GetLength();
	// The state is not touched after this; what the test still reads belongs to the game. The
	// fixture's TearDown pops again, then on an empty stack.
	m_oGame.GetStateStack().PopAll(m_oTime);
	EXPECT_EQ(game->GetChildren().GetLength(), children - 1);
}
