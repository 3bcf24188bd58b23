#include "Ui/oUIDrawer.h"

#include "Ui/oUIWindow.h"

void oCUiDrawer::RenderDesktopToView(oCUIDesktop& desktop, oCGfxView&, oIRenderWindow*, oIMetaClass const*, bool)
{
	m_uDrawn = 0;
	if (desktop.IsVisible())
		desktop.DrawWithChildren(*this);
}
