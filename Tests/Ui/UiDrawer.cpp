// The UI drawer walks a desktop's window tree: a window before its children,
// a hidden window with its whole subtree left out.

#include <gtest/gtest.h>

#include "Render/Module/oGfxView.h"
#include "Ui/oUIDrawer.h"
#include "Ui/oUIWindow.h"

#include <string>

namespace
{
	class oCNamingDrawer : public oCUiDrawer
	{
	public:
		std::string m_sOrder;

	protected:
		void DrawWindow(oCUIWindow& window) override
		{
			m_sOrder += std::string(window.GetTitle().GetPtr(), window.GetTitle().GetLength()) + " ";
		}
	};
}

TEST(UiDrawer, ParentsFirstAndHiddenSubtreesLeftOut)
{
	oCUIDesktop desktop;
	desktop.SetTitle(oCTStrLiteral<char>("desktop"));
	oCUIWindow* a = desktop.AddWindow();
	a->SetTitle(oCTStrLiteral<char>("a"));
	oCUIWindow* a1 = a->AddWindow();
	a1->SetTitle(oCTStrLiteral<char>("a1"));
	oCUIWindow* b = desktop.AddWindow();
	b->SetTitle(oCTStrLiteral<char>("b"));
	oCUIWindow* b1 = b->AddWindow();
	b1->SetTitle(oCTStrLiteral<char>("b1"));

	oCNamingDrawer drawer;
	oCGfxView view;
	drawer.RenderDesktopToView(desktop, view, nullptr, nullptr, false);
	EXPECT_EQ(drawer.m_sOrder, "desktop a a1 b b1 ");
	EXPECT_EQ(drawer.GetDrawnWindowCount(), 5u);

	b->HideRightNow();
	drawer.m_sOrder.clear();
	drawer.RenderDesktopToView(desktop, view, nullptr, nullptr, false);
	EXPECT_EQ(drawer.m_sOrder, "desktop a a1 ");
	EXPECT_EQ(drawer.GetDrawnWindowCount(), 3u);
}
