/*
 * Tracks the mouse for a window and pumps platform messages during long operations.
 */
#include "Render/oRenderWindow.h"

#include "Kernel/oMac.h"

oIRenderWindow::oIRenderWindow()
	: m_uPixelWidth(0), m_uPixelHeight(0), m_iMouseX(0), m_iMouseY(0), m_pDesktop(nullptr), m_bPresentable(true), m_bFocused(false),
	  m_bCaptureMouse(false)
{
}

oIRenderWindow::~oIRenderWindow() {}

void oIRenderWindow::DisplayProgress(oSNotifyProcessParam const&) { oMac::PeekTranslateDispatchMessage(); }

void oIRenderWindow::_SetMousePos(int x, int y)
{
	// The casts keep the comparison signed; compared as unsigned, an x of -1 would become huge and
	// count as beyond the edge.
	if (x > int(m_uPixelWidth) && y > int(m_uPixelHeight))
	{
		x = int(m_uPixelWidth);
		y = int(m_uPixelHeight);
	}
	m_iMouseX = x;
	m_iMouseY = y;
}

void oIRenderWindow::_UpdateMouseDelta()
{
	oCInt2 const position = GetMousePos();
	m_oMouseDelta = position - m_oPrevMousePos;
	m_oPrevMousePos = position;
}
