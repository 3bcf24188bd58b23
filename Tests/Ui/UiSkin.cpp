// The manager's skin and what _LoadFonts makes, the font fallback to the
// skin, and the widget factories of the script methods.

#include "UiRecording2d.h"

#include "Reflection/oMetaTypes.h"
#include "Support/TestFiles.h"
#include "Ui/oUILabel.h"
#include "Ui/oUIPicture.h"

namespace
{
	// Adds nothing to the drawing fixture; it gives these tests a suite name of their own.
	class UiSkin : public oCUiDrawTest
	{
	};
}

TEST_F(UiSkin, LoadFontsMakesTheHiddenFramedTooltipLabel)
{
	EXPECT_TRUE(m_pMgr->IsReady());
	oCUIWindow* tooltip = m_pMgr->_GetToolTipWindow();
	// Must stop the test here, because the pointer is used straight away.
	ASSERT_NE(tooltip, nullptr);
	EXPECT_EQ(tooltip->GetDesktop(), m_pDesktop);
	// The class is checked before the static_cast below, which would be undefined on a window of
	// another type.
	ASSERT_TRUE(tooltip->GetMetaClass()->IsKindOf(*oCTRegisterClass<oCUILabel>::MetaClass()));
	EXPECT_TRUE(static_cast<oCUILabel*>(tooltip)->HasFrame());
	EXPECT_FALSE(tooltip->IsVisible());
	EXPECT_FALSE(tooltip->IsMouseTarget());
	EXPECT_EQ(tooltip->GetFadeTime(), 0.1f);
	EXPECT_EQ(tooltip->GetAlphaWhenVisible(), 1.f);
	EXPECT_EQ(tooltip->GetAttachMargin(), oCUIMargin(10, 10, 10, 10));
	EXPECT_EQ(tooltip->GetClientMargin(), oCUIMargin(4, 2, 4, 2));
	EXPECT_EQ(m_pMgr->GetToolTipOwner(), nullptr);

	// Afterwards the skin holds neither its texture nor its font, so both pointers read as null.
	m_pMgr->FreeModuleResources();
	EXPECT_EQ(m_pMgr->GrabSkin().GetUiTexture().Get(), nullptr);
	EXPECT_EQ(m_pMgr->GrabSkin().GetFont().Get(), nullptr);
}

TEST_F(UiSkin, FontFallsBackToTheSkinAndTextColoursFollowTheState)
{
	oCUIWindow* parent = m_pDesktop->AddWindow();
	oCUIWindow* child = parent->AddWindow();
	EXPECT_EQ(child->GetFont(), m_pFont.Get()) << "no font of its own or above: the skin's";
	// The local pointer holds the font for the whole test, while the parent gets it as a plain
	// pointer.
	oCTResourcePtr<oCFont> const own = MakeFont();
	parent->SetFont(own.Get());
	// The child has no font of its own, so the lookup goes up to the parent before it reaches the
	// skin.
	EXPECT_EQ(child->GetFont(), own.Get());
	parent->Sc_SetFont(oCTString<char>());
	EXPECT_EQ(child->GetFont(), m_pFont.Get()) << "an empty path: no own font";

	// The third row has all flags set and gives the normal colour. Each of the others clears one
	// flag, which shows the colour that flag is responsible for.
	struct
	{
		bool m_bEnabled, m_bValid, m_bActive;
		oCColor m_oColour;
	} const rows[] = {
		{false, true, true, oColors::Gray},
		{true, false, true, oColors::Red},
		{true, true, true, oColors::Black},
		{true, true, false, oColors::DarkGray},
	};
	for (auto const& row : rows)
		EXPECT_EQ(oCUISkiningInfo::GetTextColor(row.m_bEnabled, row.m_bValid, row.m_bActive), row.m_oColour);
	EXPECT_EQ(oCUISkiningInfo::CheckBoxSize(), 15);
}

TEST_F(UiSkin, ScriptFactoriesRegisterWhatTheyAddOnADesktop)
{
	oCTypedPtr const label = m_pDesktop->Sc_AddLabel(oCTString<char>("Hello"));
	ASSERT_FALSE(label.IsNull());
	EXPECT_EQ(label.GetMetaClass(), oCTRegisterClass<oCUILabel>::MetaClass());
	oCUILabel* added = static_cast<oCUILabel*>(label.GetTarget());
	EXPECT_EQ(oTestStr(added->GetTitle()), "Hello");
	EXPECT_FALSE(added->HasFrame());
	// The manager keeps track of windows that scripts add to a desktop; DeleteScriptCreatedWindows
	// below relies on that record.
	EXPECT_TRUE(m_pMgr->_IsScriptCreatedWindow(*added));

	oCTypedPtr const picture = m_pDesktop->Sc_AddPicture(oCTString<char>());
	// Guards the cast of the target on the next line.
	ASSERT_EQ(picture.GetMetaClass(), oCTRegisterClass<oCUIPicture>::MetaClass());
	EXPECT_EQ(static_cast<oCUIPicture*>(picture.GetTarget())->GetTexture().Get(), nullptr) << "no path: no texture";
	EXPECT_TRUE(m_pMgr->_IsScriptCreatedWindow(*static_cast<oCUIWindow*>(picture.GetTarget())));

	oCUIWindow* inner = m_pDesktop->AddWindow();
	oCTypedPtr const nested = inner->Sc_AddLabel(oCTString<char>("x"));
	// A label added to an inner window is not recorded, so the bulk delete leaves it to its
	// parent.
	EXPECT_FALSE(m_pMgr->_IsScriptCreatedWindow(*static_cast<oCUIWindow*>(nested.GetTarget()))) << "not on a desktop";

	// The children are counted after an update has run, so a delete that is put off until then is
	// covered too. The label and the picture are gone by that point and their pointers must not be
	// used again.
	m_pMgr->DeleteScriptCreatedWindows();
	oSTime time;
	m_pMgr->CallWindowUpdates(time);
	EXPECT_EQ(m_pDesktop->GetChildren().GetLength(), 2u) << "the tooltip and the inner window stay";
}

TEST_F(UiSkin, RemovedDesktopGivesTheTooltipBackToDesktopZero)
{
	oCUIDesktop* other = m_pMgr->_AddDesktop(nullptr, oCTStrLiteral<char>("Other"));
	// Asking for the tooltip on a desktop moves the one shared window there; no second one is
	// made.
	oCUIWindow* tooltip = m_pMgr->GetToolTipWnd(*other);
	ASSERT_EQ(tooltip->GetDesktop(), other);
	m_pMgr->_RemoveDesktop(*other);
	// The tooltip must change parent before the removed desktop is freed, or it would go with the
	// desktop's children while the manager still points at it.
	EXPECT_EQ(tooltip->GetParent(), m_pDesktop);
	oSTime time;
	m_pMgr->CallWindowUpdates(time); // frees the removed desktop
	EXPECT_EQ(m_pMgr->GetDesktopCount(), 1u);
	// Checked again after the update, when the old desktop no longer exists.
	EXPECT_EQ(m_pMgr->_GetToolTipWindow(), tooltip);
}

TEST_F(UiSkin, WithoutAFontLabelsMeasureAndDrawNothing)
{
	m_pMgr->GrabSkin().SetFont(oCTResourcePtr<oCFont>());
	oCUILabel* label = m_pDesktop->AddLabel(oCTStrLiteral<char>("Hello"), true);
	// A real size, so that the zeros below come from the missing font and not from an empty
	// rectangle.
	label->SetSize(100, 30, true);
	EXPECT_EQ(label->GetMinInternalClientSize(), oCInt2(0, 0));
	EXPECT_EQ(label->ComputeHeightFromWrappedText(), 0);
	std::vector<std::string> const log = Render();
	EXPECT_TRUE(Matching(log, "TextInRect").empty());
	EXPECT_EQ(Matching(log, "NineCells").size(), 1u) << "the frame still shows";
}
