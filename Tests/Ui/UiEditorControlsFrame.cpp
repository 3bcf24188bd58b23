// The editor controls over a cleared 1280 x 720 frame on Mesa, with the
// shipped skin, font and editor textures (TarnResources/Editor, written by
// make_editor_textures.py): a splitter whose second pane holds a sizeable
// panel, an edit with a selection and its caret, a slider, a drop-down, a
// scroll window with its bar, and an open menu filtered by "r" with a
// sub-menu open. The edit shows the focus in a first pass; the menu, modal
// with the focus, is drawn over the frame in a second pass with the other
// windows hidden. A second frame shows command bars.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Kernel/Containers/oAlloc.h"
#include "Kernel/Platform/oPlatform.h"
#include "Render/2d/oFont.h"
#include "Render/Materials/oTexture.h"
#include "Render/Module/oGfxView.h"
#include "Ui/Commands/oUICommandBar.h"
#include "Ui/Editor/oUIDropDown.h"
#include "Ui/Editor/oUIEdit.h"
#include "Ui/Editor/oUIMenu.h"
#include "Ui/Editor/oUIScrollWindow.h"
#include "Ui/Editor/oUISlider.h"
#include "Ui/Editor/oUISplitter.h"
#include "Ui/oUIDrawer.h"
#include "Ui/oUILabel.h"
#include "Ui/oUISkin.h"
#include "Ui/oUIWindowMgr.h"
#include "UiEditorFrameTest.h"

namespace
{
	class UiEditorControlsFrame : public oCUiEditorFrameTest
	{
	};
} // namespace

// Regenerate with: TARN_REGENERATE_GOLDENS=1 SDL_VIDEODRIVER=offscreen build/test/Tests/Ui/TestUi --gtest_filter='UiEditorControlsFrame.*'
TEST_F(UiEditorControlsFrame, TheEditorControls)
{
	ASSERT_NE(m_pMgr->GrabSkin().GetFont().Get(), nullptr);

	// A splitter keeping its left pane; a sizeable panel docked left in the
	// right one, both panes framed.
	oCUISplitterWindow* split = Add<oCUISplitterWindow>(*m_pDesktop, 30, 30, 580, 330);
	split->SetSplitterMode(oCUISplitterWindow::ESplitterMode::LeftKept, 180);
	for (oCUIWindow* pane : {split->GetFirstPane(), split->GetSecondPane()})
	{
		oCUIWindow* frame = pane->AddWindow();
		frame->FitToParent(true, 0);
	}
	Label(*split->GetFirstPane()->GetChildren().GetFirst(), "Outliner", 4, 4, 160, 24);
	oCUISizeableWindow* panel = Add<oCUISizeableWindow>(*split->GetSecondPane()->GetChildren().GetFirst(), 0, 0, 10, 10);
	panel->Dock(oCUISizeableWindow::EBorder::Left, 170, 0);
	oCUIWindow* inside = panel->AddWindow();
	inside->SetPosition(0, 0);
	inside->SetSize(162, 310, true);
	Label(*inside, "Properties", 4, 4, 150, 24);
	ASSERT_TRUE(oUIIsTextureReady(oCTexture::RequestFromFilePath(c_sSizerStripXPath, oCRscRequest(oCTexture::RqUi)).Get()));

	// An edit with "quick" selected and the caret after it.
	oCUIEdit* edit = Add<oCUIEdit>(*m_pDesktop, 660, 40, 320, 26);
	edit->SetTitle(oCTStrLiteral<char>("The quick brown fox"));
	// A slider at 60 of 100.
	oCUISlider* slider = Add<oCUISlider>(*m_pDesktop, 660, 90, 320, 22);
	slider->m_fValue = 60.f;
	ASSERT_TRUE(oUIIsTextureReady(slider->m_pBackground.Get())) << "Editor/Ui/SliderBg.png";
	// A closed drop-down showing its selected entry.
	oCUIDropDown* drop = Add<oCUIDropDown>(*m_pDesktop, 660, 135, 240, 24);
	for (char const* label : {"Linear", "Smooth", "Step"})
		drop->AddEntry(oCTStr<char>(label), 0, oCTResourcePtr<oCTexture>(), 0, oCTStr<char>());
	drop->SetSelectedIndex(1);
	drop->SetTextColor(oColors::White);
	// A scroll window of twelve framed rows of 30 pixels, 60 scrolled.
	oCUIScrollWindow* scroll = Add<oCUIScrollWindow>(*m_pDesktop, 660, 190, 320, 215);
	for (int i = 0; i < 12; ++i)
	{
		oCUIWindow* row = Add<oCUIWindow>(*scroll, 0, i * 30, 300, 28);
		Label(*row, ("Item " + std::to_string(i + 1)).c_str(), 2, 0, 200, 18);
	}
	scroll->SetClientOffset(oCInt2(0, -60));
	scroll->GrabScrollProxy().SetContentSize(scroll->ComputeChildrenSize());

	// First pass: the edit with the focus, the UI clock where the caret shows,
	// the selection colour (a theme's) dark so that the caret shows on white.
	oCColor const select = oColors::Select;
	oColors::Select = oCColor(0.1f, 0.2f, 0.6f);
	Clock(1.f);
	m_pMgr->SetFocus(edit);
	edit->GrabSelection().SetSelectionPosExtent(9, -5);
	Clock(2.5f);
	Draw();
	oColors::Select = select;

	// Second pass: the menu alone over the frame, filtered, its sub-menu open.
	for (oCUIWindow* child : m_pDesktop->GetChildren())
		child->_SetVisible(false, true);
	oCUIMenu* menu = oNew<oCUIMenu>();
	menu->SetTextColor(oColors::White);
	menu->AddSmartItem(oCTStrLiteral<char>("Objects"))->SetCategory(true);
	for (char const* row : {"Props/Crate", "Props/Barrel", "Props/Rope", "Trees", "Rocks", "Water", "Lights"})
		menu->AddSmartItem(oCTStr<char>(row));
	menu->GetItem(1)->GetSubMenu()->SetTextColor(oColors::White);
	m_pDesktop->_UpdateMousePosState(oCInt2(120, 420));
	menu->ShowAtMousePosition(*m_pDesktop, nullptr);
	m_pMgr->InjectTypedCodepoint('r');
	ASSERT_EQ(menu->GetPreselectedIndex(), 1) << "the filter keeps the preselected Props";
	menu->OpenPreselectedItemMenu(false);
	ASSERT_NE(menu->GetOpenSubMenu(), nullptr);
	Clock(3.5f);
	Draw();
	EXPECT_TRUE(oTestMatchGoldenPngWithin(TARN_TEST_DATA "/EditorControls.png", m_oTarget.ReadBack(), c_uWidth, c_uHeight, 2, 0.005));
}

TEST_F(UiEditorControlsFrame, TheClearIconEmptiesTheEditAndValidates)
{
	oCUIEdit* edit = Add<oCUIEdit>(*m_pDesktop, 100, 100, 200, 24);
	edit->m_bClearButton = true;
	edit->m_bSelectAllOnFocus = false;
	edit->SetTitle(oCTStrLiteral<char>("to clear"));
	oSUiValueLog log;
	edit->m_oValueHandler = oCUIWindow::oTValueHandler(&log, &oSUiValueLog::OnValue);
	Draw();
	oCTResourcePtr<oCTexture> const icon = oCTexture::RequestFromFilePath(oCTStrLiteral<char>("Editor/Icon/icon_ui_clear.png"), oCRscRequest(oCTexture::RqUi));
	ASSERT_TRUE(oUIIsTextureReady(icon.Get())) << "requested on the first draw";
	oCUIMouseBtnStatus press, release;
	press.m_oLeft.m_bDown = press.m_oLeft.m_bPressed = true;
	release.m_oLeft.m_bReleased = true;
	// Left of the icon: the caret moves, the text stays.
	m_pMgr->_InjectMouseInformation(*m_pDesktop, oCInt2(150, 110), press);
	m_pMgr->_InjectMouseInformation(*m_pDesktop, oCInt2(150, 110), release);
	EXPECT_STREQ(edit->GetTitle().GetPtr(), "to clear");
	// Over the 16-pixel icon at the client area's right end.
	m_pMgr->_InjectMouseInformation(*m_pDesktop, oCInt2(292, 110), press);
	m_pMgr->_InjectMouseInformation(*m_pDesktop, oCInt2(292, 110), release);
	EXPECT_TRUE(edit->GetTitle().IsEmpty());
	EXPECT_EQ(log.m_sKinds, "v");
	EXPECT_EQ(m_pMgr->GetFocus(), m_pDesktop) << "the parent takes the focus";
}

// Regenerate with: TARN_REGENERATE_GOLDENS=1 SDL_VIDEODRIVER=offscreen build/test/Tests/Ui/TestUi --gtest_filter='UiEditorControlsFrame.TheCommandBars'
// Two editor panels with their tool bars: in the first, category "Edit"
// titled at the left of an icon, a command without icon (the unknown
// picture), a toggled command on its background, a disabled one in grey and
// a "More..." button for its hidden command, and "View" with all its
// commands shown (no "More..."); in the second, titles above the buttons,
// "Tools" expanded and "Help" collapsed to its "More..." button.
TEST_F(UiEditorControlsFrame, TheCommandBars)
{
	struct oSNoCommands
	{
		void Run(oIUiCommand&) {}
	} target;
	oCUICommandBar first, second;
	auto add = [&](oCUICommandBar& bar, char const* name, char const* category, char const* icon, bool shown) {
		oCUiSlotCommand* command = bar.RegisterSlotCommand(oCTStr<char>(name), oCTStr<char>(category), oCTStr<char>(icon), shown);
		command->m_oExecuteCall = oCUiSlotCommand::oTExecuteCall(&target, &oSNoCommands::Run);
		return command;
	};
	add(first, "Clear", "Edit", "Editor/Icon/icon_ui_clear.png", true);
	add(first, "Unknown", "Edit", "", true);
	add(first, "Snap", "Edit", "Editor/Icon/16-arrow-down.png", true)->SetToggled(true);
	add(first, "Locked", "Edit", "Editor/Icon/icon_ui_clear.png", true)->SetEnabled(false);
	add(first, "Hidden", "Edit", "", false);
	add(first, "Down", "View", "Editor/Icon/16-arrow-down.png", true);
	add(first, "Right", "View", "Editor/Icon/16-arrow-right.png", true);
	add(second, "Crate", "Tools", "Editor/Icon/icon_ui_clear.png", false);
	add(second, "Rope", "Tools", "", false);
	add(second, "About", "Help", "", true);
	second.SetHeight(72);
	second.SetTitleHorzAligned(false);

	oCUIWindow* top = Add<oCUIWindow>(*m_pDesktop, 40, 40, 900, 200);
	oCUIWindow* bottom = Add<oCUIWindow>(*m_pDesktop, 40, 300, 900, 200);
	Label(*top, "Curve editor", 10, 80, 200, 24);
	first.BuildToolBar(*top);
	second.BuildToolBar(*bottom);
	for (oCUIWindow* label : {top, bottom})
		for (oCUIWindow* bar : label->GetChildren())
			for (oCUIWindow* category : bar->GetChildren())
				category->GetChildren().GetFirst()->SetTextColor(oColors::White);
	second.FindCategory(oCTStrLiteral<char>("Tools"))->ChangeState(oCUICommandBarCategory::eExpanded);
	second.FindCategory(oCTStrLiteral<char>("Help"))->ChangeState(oCUICommandBarCategory::eCollapsed);
	ASSERT_TRUE(oUIIsTextureReady(oCTexture::RequestFromFilePath(oCUICommandBarCategory::c_sToggledPath, oCRscRequest(oCRscRequest::Default)).Get()));
	ASSERT_TRUE(oUIIsTextureReady(oCTexture::RequestFromFilePath(oCUICommandBarCategory::c_sUnknownIconPath, oCRscRequest(oCTexture::RqUi)).Get()));
	ASSERT_TRUE(oUIIsTextureReady(oCTexture::RequestFromFilePath(oCUICommandBarCategory::c_sMorePath, oCRscRequest(oCTexture::RqUi)).Get()));
	Clock(1.f);
	Draw();
	EXPECT_TRUE(oTestMatchGoldenPngWithin(TARN_TEST_DATA "/EditorCommandBar.png", m_oTarget.ReadBack(), c_uWidth, c_uHeight, 2, 0.005));
	first.Clear();
	second.Clear();
}
