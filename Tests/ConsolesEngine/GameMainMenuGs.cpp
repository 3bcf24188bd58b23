// The main-menu base: its screen, the build id in its version label, the
// profile widgets looked up among the window's children, and its rich
// presence published on entry and on the play state's return only.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ConsolesEngine/oGameMainMenuGs.h"
#include "ConsolesEngine/oGamePlayGs.h"
#include "ConsolesFixture.h"
#include "Engine/Objects/o2dWindowDescGo.h"
#include "Kernel/Containers/oAlloc.h"
#include "Kernel/Platform/oPlatform.h"
#include "Ui/oUILabel.h"

namespace
{
	struct oCMenuStatusRecorder
	{
		std::vector<std::string> m_asKeys;
		void Publish(oCRichPresenceValue const& value) { m_asKeys.emplace_back(value.m_sKey.GetPtr(), value.m_sKey.GetLength()); }
	};

	class GameMainMenuGs : public oCConsolesFixture
	{
	protected:
		void TearDown() override
		{
			g_oRichPresenceMgr.SetStatusCallback(oCRichPresenceManager::oTStatusCall());
			oCConsolesFixture::TearDown();
		}
		// archive/path of the screen, or null for none.
		oCGameMainMenuGs& Make(char const* archive, char const* path = nullptr)
		{
			oCGameMainMenuGs* menu = oNew<oCGameMainMenuGs>();
			if (archive)
				menu->SetDescLevel(oCResourceRef(oCTStr<char>(archive), oCTStr<char>(path)));
			menu->GrabRichPresenceValue() = oCRichPresenceValue(oCTStrLiteral<char>("menu"), oCTStrLiteral<char>("ID_RICH_PRESENCE_IN_MENU_Consoles"));
			return *menu;
		}
		oCMenuStatusRecorder m_oRecorder;
	};
} // namespace

TEST_F(GameMainMenuGs, AnEmptyLevelOnlyPublishes)
{
	g_oRichPresenceMgr.SetStatusCallback(oCRichPresenceManager::oTStatusCall(&m_oRecorder, &oCMenuStatusRecorder::Publish));
	oCGameMainMenuGs& menu = Make(nullptr);
	ASSERT_TRUE(m_oGame.GetStateStack().Push(m_oTime, menu));
	EXPECT_EQ(menu.GetWindowDesc(), nullptr);
	EXPECT_EQ(m_oRecorder.m_asKeys, std::vector<std::string>{"menu"});
	EXPECT_TRUE(menu.GetCursorWish() == oCTriBool(true));
}

TEST_F(GameMainMenuGs, TheVersionLabelShowsTheBuildId)
{
	oCGameMainMenuGs& menu = Make("Ui", "Menus/EngagementUiDesc.level.ot");
	menu.GrabBuildLabelId() = "ENGAGE_TITLE";
	menu.GrabWidgetId(oCGameMainMenuGs::UserNameFrame) = "";
	menu.GrabWidgetId(oCGameMainMenuGs::UserNameLabel) = "ENGAGEMENT_FRAME";
	menu.GrabWidgetId(oCGameMainMenuGs::UserChangeFrame) = "PC_FRAME";
	ASSERT_TRUE(m_oGame.GetStateStack().Push(m_oTime, menu));
	ASSERT_NE(menu.GetWindowDesc(), nullptr);
	EXPECT_EQ(menu.GetWindowDesc()->GetParent(), m_oGame.GetGameUiDesktop());
	oCUIWindow* label = menu.GetWindowDesc()->FindChildByIdentifierRec(oCTStrLiteral<char>("ENGAGE_TITLE"));
	ASSERT_NE(label, nullptr);
	oCTString<char> id;
	oBuild::GetShortId(id);
	EXPECT_EQ(label->GetTitle(), id);
	EXPECT_EQ(menu.GetWidget(oCGameMainMenuGs::UserNameFrame), nullptr) << "an empty identifier";
	EXPECT_EQ(menu.GetWidget(oCGameMainMenuGs::UserChangeButton), nullptr) << "not in the screen";
	// Direct children of the window only: the screen's root is found and
	// hidden, the frame under it is not found.
	ASSERT_NE(menu.GetWidget(oCGameMainMenuGs::UserNameLabel), nullptr);
	EXPECT_FALSE(menu.GetWidget(oCGameMainMenuGs::UserNameLabel)->IsVisible());
	EXPECT_EQ(menu.GetWidget(oCGameMainMenuGs::UserChangeFrame), nullptr);

	// The shipped main menu, under the default identifier.
	m_oGame.GetStateStack().PopAll(m_oTime);
	oCGameMainMenuGs& shipped = Make("Ui", "Menus/MainMenu.level.ot");
	ASSERT_TRUE(m_oGame.GetStateStack().Push(m_oTime, shipped));
	ASSERT_NE(shipped.GetWindowDesc(), nullptr);
	oCUIWindow* version = shipped.GetWindowDesc()->FindChildByIdentifierRec(oCTStrLiteral<char>("VERSION"));
	ASSERT_NE(version, nullptr);
	EXPECT_EQ(version->GetTitle(), id);
}

TEST_F(GameMainMenuGs, StatusStoredUntilACallbackAndRepublishedAfterPlay)
{
	g_oRichPresenceMgr.SetStatus(oCRichPresenceValue(oCTStrLiteral<char>("early"), oCTStrLiteral<char>("ID")));
	EXPECT_TRUE(m_oRecorder.m_asKeys.empty());
	g_oRichPresenceMgr.SetStatusCallback(oCRichPresenceManager::oTStatusCall(&m_oRecorder, &oCMenuStatusRecorder::Publish));
	g_oRichPresenceMgr.RepeatLastStatus();
	EXPECT_EQ(m_oRecorder.m_asKeys, std::vector<std::string>{"early"}) << "stored, then sent";

	oCGameMainMenuGs& menu = Make(nullptr);
	ASSERT_TRUE(m_oGame.GetStateStack().Push(m_oTime, menu));
	oCGamePlayGs* play = oNew<oCGamePlayGs>();
	play->GrabRichPresenceValue().m_sKey = "play";
	ASSERT_TRUE(menu.PushChildState(*play));
	play->AskPopThisStateRec();
	Frame(0.1f);
	oIGameState* other = oNew<oCGameMainMenuGs>();
	ASSERT_TRUE(menu.PushChildState(*other));
	other->AskPopThisStateRec();
	Frame(0.1f);
	// menu, play, menu again as the play state pops, and the other child's
	// own entry: its pop republishes nothing.
	EXPECT_EQ(m_oRecorder.m_asKeys, (std::vector<std::string>{"early", "menu", "play", "menu", ""}));
}
