// A described label or game button built from a sentence of the game's menu
// texts follows a language change on its built window, without a rebuild.
#include <gtest/gtest.h>

#include <functional>

#include "Game/Ui/oUIGameButtonDesc.h"
#include "Localization/oLocalText.h"
#include "Support/TestResourceRoot.h"
#include "Support/TestStrings.h"
#include "Ui/Descriptions/o2dLabelDesc.h"
#include "Ui/oUIWindow.h"
#include "Ui/oUIWindowMgr.h"

namespace
{
	// The resources open, English with French available, a 1280 x 720 desktop.
	void oWithMenuTexts(std::function<void(oCUIDesktop&)> const& body)
	{
		ASSERT_TRUE(oOpenResourceRoot(TARN_RESOURCES "/"));
		oLocal::AddKind(oLocal::SystemKindSymbol, oSLanguage::EN);
		oLocal::AddKindAvailableLanguage(oLocal::SystemKindSymbol, oSLanguage::FR);
		{
			// The manager lives in its own block, so the desktop's manager is gone before the
			// library and archive managers shut down below.
			oCUIWindowMgr mgr;
			oCUIDesktop* desktop = mgr._AddDesktop(nullptr, oCTStrLiteral<char>("Main"));
			desktop->SetSize(1280, 720, true);
			// A failed ASSERT inside the body returns from the lambda alone, so the steps after
			// this call still run.
			body(*desktop);
			// The label test ends in English, so there this is a real change, made while the
			// desktop still exists but the label's window is already destroyed.
			oLocal::SetSystemLanguage(oSLanguage::FR);
		}
		g_oLibraryManager.ShutDown();
		g_oArchiveManager.ShutDown();
		// The kinds are global to the process; clearing them lets the next test add the same kind
		// again.
		oLocal::_ClearKinds();
	}
} // namespace

TEST(DescribedLabelLanguage, BuiltLabelsAreRetitled)
{
	oWithMenuTexts([](oCUIDesktop& desktop) {
		oC2dLabelDesc label;
		label.m_oText.Set(oCResourceRef("Texts", "Menus.csv"), oCTStrLiteral<char>("MENU_PLAY"));
		// The title is expected to be the sentence, so this plain text must lose to the reference
		// set above it.
		label.m_sTempText = "unused";
		label.OnGameRegister();
		ASSERT_NE(label.Build(desktop), nullptr);
		EXPECT_EQ(oStr(label.GetWindow()->GetTitle()), "Play");
		oLocal::SetSystemLanguage(oSLanguage::FR);
		EXPECT_EQ(oStr(label.GetWindow()->GetTitle()), "Jouer");
		oLocal::SetSystemLanguage(oSLanguage::EN);
		EXPECT_EQ(oStr(label.GetWindow()->GetTitle()), "Play");
		label.Destroy(false);
		label.OnGameUnregister();
	});
}

TEST(DescribedLabelLanguage, BuiltGameButtonsAreRetitled)
{
	oWithMenuTexts([](oCUIDesktop& desktop) {
		oCUIGameButtonDesc button;
		button.m_oText.Set(oCResourceRef("Texts", "Menus.csv"), oCTStrLiteral<char>("MENU_QUIT"));
		button.m_sText = "unused";
		button.OnGameRegister();
		ASSERT_NE(button.Build(desktop), nullptr);
		EXPECT_EQ(oStr(button.GetWindow()->GetTitle()), "Quit");
		oLocal::SetSystemLanguage(oSLanguage::FR);
		EXPECT_EQ(oStr(button.GetWindow()->GetTitle()), "Quitter") << "without a rebuild";
		// The teardown mirrors the setup: the window built after registering is destroyed before
		// unregistering.
		button.Destroy(false);
		button.OnGameUnregister();
	});
}
