#pragma once
// Shared by the UI tests: a window manager with one desktop, and a window
// that counts its size notifications and layout passes.

#include <gtest/gtest.h>

#include "Ui/oUIWindow.h"
#include "Ui/oUIWindowMgr.h"

// The buttons of one UI update: the left one 'p' pressed, 'h' held, 'r'
// released, anything else up; the wheel +1 up, -1 down.
inline oCUIMouseBtnStatus oUiLeftButton(char left, int wheel = 0)
{
	oCUIMouseBtnStatus s;
	s.m_oLeft.m_bDown = left == 'p' || left == 'h';
	s.m_oLeft.m_bPressed = left == 'p';
	s.m_oLeft.m_bReleased = left == 'r';
	s.m_iWheel = wheel;
	return s;
}

// A manager with one 800 x 600 desktop; Update runs one window update.
class oCUiDesktopTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		m_pDesktop = m_oMgr._AddDesktop(nullptr, oCTStrLiteral<char>("Main"));
		m_pDesktop->SetSize(800, 600, true);
	}
	void Update(float dt)
	{
		m_oTime.Increment(dt);
		m_oMgr.CallWindowUpdates(m_oTime);
	}

	oCUIWindowMgr m_oMgr;
	oCUIDesktop* m_pDesktop = nullptr;
	oSTime m_oTime;
};

class oCCountingWindow : public oCUIWindow
{
public:
	void OnSizeChanged(oCIntRect const& previous) override
	{
		++m_uSizeChanges;
		oCUIWindow::OnSizeChanged(previous);
	}
	void OnLayouChildren() override { ++s_uLayouts; }

	unsigned m_uSizeChanges = 0;
	// Every counting window's layout passes.
	static inline unsigned s_uLayouts = 0;
};
