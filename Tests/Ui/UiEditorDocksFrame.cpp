// Docks, tree view, open-close groups and a command bar over a cleared
// 1280 x 720 frame on Mesa, with the shipped skin, font and editor textures:
// a dock of three tabs (the second shown, its type's icon on the strip)
// holding an open group with a closed one inside and a title-only bar; beside
// it a panel whose tool bar (a toggled command, a disabled one and "More..."
// for a hidden one) sits over a tree view with two icon columns, row icons,
// a selected row and a category.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Kernel/Containers/oAlloc.h"
#include "Kernel/Platform/oPlatform.h"
#include "Render/Materials/oTexture.h"
#include "Render/Module/oGfxView.h"
#include "Ui/Commands/oUICommandBar.h"
#include "Ui/Docking/oUIDockTabWindow.h"
#include "Ui/Editor/oUIOpenCloseWindow.h"
#include "Ui/Editor/oUITreeView.h"
#include "Ui/oUIDrawer.h"
#include "Ui/oUILabel.h"
#include "Ui/oUIWindowMgr.h"
#include "UiEditorFrameTest.h"

namespace
{
	class UiEditorDocksFrame : public oCUiEditorFrameTest
	{
	public:
		oCUIWindow& MakePanel() { return *oNew<oCUILayoutWindow>(); }

	protected:
		void SetUp() override
		{
			oCUiEditorFrameTest::SetUp();
			oCUIDockTabWindowMgr::Grab().ClearRegistrations();
		}
		void ReleaseResources() override
		{
			oCUiEditorFrameTest::ReleaseResources();
			oCUIDockTabWindowMgr::Grab().ClearRegistrations();
		}
		static oCTResourcePtr<oCTexture> Icon(char const* path)
		{
			return oCTexture::RequestFromFilePath(oCTStr<char>(path), oCRscRequest(oCTexture::RqUi));
		}
	};
} // namespace

// Regenerate with: TARN_REGENERATE_GOLDENS=1 SDL_VIDEODRIVER=offscreen build/test/Tests/Ui/TestUi --gtest_filter='UiEditorDocksFrame.*'
TEST_F(UiEditorDocksFrame, DocksTreeViewAndGroups)
{
	ASSERT_NE(m_pMgr->GrabSkin().GetFont().Get(), nullptr);
	for (char const* path : {"Editor/Icon/open-close-open.png", "Editor/Icon/open-close-close.png", "Editor/Icon/Document-icon.png"})
		ASSERT_TRUE(oUIIsTextureReady(Icon(path).Get())) << path;

	// A dock of three tabs; the second, of a type with an icon, is shown.
	oCUIDockTabWindowMgr::Grab().RegisterWindowType(oCTStrLiteral<char>("PROPS"), oCTStrLiteral<char>("Main"),
		oCUIDockTabWindowMgr::oTCreateCall(this, &UiEditorDocksFrame::MakePanel), oCTStrLiteral<char>("Properties"),
		oCTStrLiteral<char>("Editor/Icon/Document-icon.png"));
	oCUIDockTabWindow* dock = Add<oCUIDockTabWindow>(*m_pDesktop, 30, 30, 480, 420);
	dock->SetIdentifier(oCTStrLiteral<char>("Main"));
	for (char const* title : {"Outliner", "PROPS", "Curves"})
	{
		oCUIWindow* tab = oNew<oCUILayoutWindow>();
		tab->SetTitle(oCTStr<char>(title));
		tab->SetIdentifier(oCTStr<char>(title));
		dock->AddTab(*tab, false);
	}
	oCUIWindow* props = dock->GetTab(1);
	props->SetTitle(oCTStrLiteral<char>("Properties"));
	dock->HideAllBut(props);
	Label(*props, "Radius   2.5 m", 10, 10, 300, 24);
	Label(*props, "Colour   warm white", 10, 40, 300, 24);

	// Open-close groups inside the shown tab: one open group holding a
	// closed one, then a title-only bar.
	oCUIWindow* column = props->AddLayoutWindow();
	column->SetPosition(10, 80);
	column->SetSize(440, 300, true);
	oCUIOpenCloseWindow* lighting = oNew<oCUIOpenCloseWindow>();
	column->AddChild(*lighting);
	lighting->SetTitle(oCTStrLiteral<char>("Lighting"));
	lighting->GetTitleLabel()->SetTextColor(oColors::Black);
	Label(*lighting->GetPanel(), "Intensity   1.0", 0, 0, 300, 22);
	Label(*lighting->GetPanel(), "Shadows   on", 0, 0, 300, 22);
	oCUIOpenCloseWindow* advanced = oNew<oCUIOpenCloseWindow>();
	lighting->GetPanel()->AddChild(*advanced);
	advanced->SetTitle(oCTStrLiteral<char>("Advanced"));
	advanced->GetTitleLabel()->SetTextColor(oColors::Black);
	advanced->SetBarColors(oCColor(0.45f, 0.6f, 0.8f, 1.f));
	Label(*advanced->GetPanel(), "hidden", 0, 0, 300, 22);
	advanced->SetOpen(false);
	oCUIOpenCloseWindow* header = oNew<oCUIOpenCloseWindow>();
	column->AddChild(*header);
	header->SetTitle(oCTStrLiteral<char>("Notes"));
	header->GetTitleLabel()->SetTextColor(oColors::Black);
	header->SetTitleOnly(true);

	// A panel beside the dock: a tool bar over a tree view.
	struct oSNoCommands
	{
		void Run(oIUiCommand&) {}
	} target;
	oCUICommandBar bar;
	auto command = [&](char const* name, char const* category, char const* icon, bool shown) {
		oCUiSlotCommand* added = bar.RegisterSlotCommand(oCTStr<char>(name), oCTStr<char>(category), oCTStr<char>(icon), shown);
		added->m_oExecuteCall = oCUiSlotCommand::oTExecuteCall(&target, &oSNoCommands::Run);
		return added;
	};
	command("Clear", "Edit", "Editor/Icon/icon_ui_clear.png", true);
	command("Snap", "Edit", "Editor/Icon/16-arrow-down.png", true)->SetToggled(true);
	command("Locked", "Edit", "Editor/Icon/Document-icon.png", true)->SetEnabled(false);
	command("Rename", "Edit", "", false);
	command("Expand", "View", "Editor/Icon/16-arrow-right.png", true);
	bar.SetHeight(40);
	oCUIWindow* outliner = Add<oCUIWindow>(*m_pDesktop, 560, 30, 430, 470);
	bar.BuildToolBar(*outliner);
	for (oCUIWindow* category : bar.GetToolBar()->GetChildren())
		category->GetChildren().GetFirst()->SetTextColor(oColors::White);

	// The tree: two icon columns (the first with two pictures, the second
	// with one), row icons, a category, a closed row and a selection.
	oCUITreeView* tree = Add<oCUITreeView>(*outliner, 0, 44, 420, 410);
	tree->SetTextColor(oColors::White);
	tree->SetExtraIcon(0, 0, Icon("Editor/Icon/16-arrow-right.png"));
	tree->SetExtraIcon(0, 1, Icon("Editor/Icon/icon_ui_clear.png"));
	tree->SetExtraIcon(1, 0, Icon("Editor/Icon/16-arrow-down.png"));
	tree->SetExtraIcon(1, 1, Icon("Editor/Icon/Document-icon.png"));
	oCUITreeViewItem* scene = tree->AddSmart(oCTStrLiteral<char>("Scene/Lights/Sun"), oCTStrLiteral<char>("Editor/Icon/Document-icon.png"));
	tree->AddSmart(oCTStrLiteral<char>("Scene/Lights/Lamp"), oCTStrLiteral<char>(""));
	oCUITreeViewItem* props2 = tree->AddSmart(oCTStrLiteral<char>("Scene/Props/Crate"), oCTStrLiteral<char>(""));
	oCUITreeViewItem* barrel = tree->AddSmart(oCTStrLiteral<char>("Scene/Props/Barrel"), oCTStrLiteral<char>(""));
	barrel->m_auExtraIcon[0] = 1;
	barrel->m_auExtraIcon[1] = 1;
	oCUITreeViewItem* cameras = tree->AddSmart(oCTStrLiteral<char>("Cameras"), oCTStrLiteral<char>(""));
	tree->AddChild(cameras, oCTStrLiteral<char>("Main camera"), false);
	tree->AddSmart(oCTStrLiteral<char>("Sounds"), oCTStrLiteral<char>(""))->m_bFlag = true;
	for (oCUITreeViewItem* row : tree->GetRoot().GetChildren())
		row->SetIcon(oCTStrLiteral<char>("Editor/Icon/Document-icon.png"));
	(void)scene;
	tree->SetSingleSelected(props2, false);

	for (char const* path : {oCUICommandBarCategory::c_sUnknownIconPath.GetPtr(), oCUICommandBarCategory::c_sMorePath.GetPtr()})
		ASSERT_TRUE(oUIIsTextureReady(Icon(path).Get())) << path;
	ASSERT_TRUE(oUIIsTextureReady(oCTexture::RequestFromFilePath(oCUICommandBarCategory::c_sToggledPath, oCRscRequest(oCRscRequest::Default)).Get()));

	Clock(1.f);
	Draw();
	EXPECT_TRUE(oTestMatchGoldenPngWithin(TARN_TEST_DATA "/EditorDocks.png", m_oTarget.ReadBack(), c_uWidth, c_uHeight, 2, 0.005));
	bar.Clear();
}
