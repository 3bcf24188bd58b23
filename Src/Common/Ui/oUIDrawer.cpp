#include "Ui/oUIDrawer.h"

#include "Ui/oUIWindow.h"

void oCUiDrawer::RenderDesktopToView(oCUIDesktop& desktop, oCGfxView&, oIRenderWindow*, oIMetaClass const*, bool)
{
	m_uDrawn = 0;
	_DrawTree(desktop);
}

void oCUiDrawer::_DrawTree(oCUIWindow& window)
{
	if (!window.IsVisible())
		return;
	++m_uDrawn;
	DrawWindow(window);
	for (oCUIWindow* child : window.GetChildren())
		_DrawTree(*child);
}
