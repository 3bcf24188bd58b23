#pragma once
// oCUiDrawer: draws the window tree of a desktop into a view, with the 2D
// drawer's scale and offset. Each window draws itself (its paint handler or
// Draw) before its children (oCUIWindow::DrawWithChildren) and a hidden
// window hides its whole subtree. The windows' own drawing comes with the 2D
// render module; until then a drawn window only counts:
//
//     oCUiDrawer drawer;
//     drawer.RenderDesktopToView(desktop, view, window, nullptr, false);
//     drawer.GetDrawnWindowCount(); // the visible windows, desktop included
//
// Main thread only.

#include "Render/2d/o2dDrawer.h"

class oCUIDesktop;
class oCUIWindow;
class oCGfxView;
class oIRenderWindow;
class oIMetaClass;

class oCUiDrawer : public oC2dDrawer
{
public:
	// The class filters which level objects the tree may show (unused here).
	virtual void RenderDesktopToView(oCUIDesktop& desktop, oCGfxView& view, oIRenderWindow* window,
		oIMetaClass const* objectClass, bool);
	unsigned int GetDrawnWindowCount() const { return m_uDrawn; }
	// What a window's own Draw draws; nothing yet.
	virtual void DrawWindow(oCUIWindow&) {}
	void _CountDrawnWindow() { ++m_uDrawn; }

private:
	unsigned int m_uDrawn = 0;
};
