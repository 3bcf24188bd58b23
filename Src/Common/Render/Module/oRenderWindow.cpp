/*
 * Keeps the API-independent part of a window: mouse and focus state, coordinate conversion, cursor
 * clipping and the drawing of loading progress. Progress drawing is throttled by a clock and a
 * last-drawing time that all windows share, then runs the subscribers between the render module's
 * UI begin and end before it flushes and swaps. The current window manager is a plain pointer set
 * and cleared by the manager's own constructor and destructor.
 */
#include "Render/Module/oRenderWindow.h"

#include "Kernel/Platform/oMac.h"
#include "Kernel/Platform/oPlatform.h"
#include "Kernel/Runtime/oTime.h"
#include "Render/2d/o2dDrawer.h"
#include "Render/Module/oRenderModule.h"
#include "Render/Module/oRenderSettings.h"

namespace
{
	oIRenderWindowMgr* s_pRenderWindowMgr = nullptr;
	oIRenderWindow::oTUpTimePf s_pProgressClock = nullptr;
	// The last progress drawing, for every window of the process.
	bool s_bProgressStarted = false;
	long long s_iLastProgress = 0;

	long long oRenderWindowUpTime() { return s_pProgressClock ? s_pProgressClock() : oTime::GetUpTime(); }
}

oIRenderWindowMgr::oIRenderWindowMgr() { s_pRenderWindowMgr = this; }

oIRenderWindowMgr::~oIRenderWindowMgr()
{
	// A manager constructed later has already replaced this one and must stay registered.
	if (s_pRenderWindowMgr == this)
		s_pRenderWindowMgr = nullptr;
}

oIRenderWindowMgr* GrabSingleRenderWindowMgr() { return s_pRenderWindowMgr; }

oIRenderWindow::oIRenderWindow()
	: m_bFocused(false), m_uPixelWidth(0), m_uPixelHeight(0), m_iMouseX(0), m_iMouseY(0), m_pDesktop(nullptr),
	  m_bPresentable(true), m_bCaptureMouse(false)
{
}

oIRenderWindow::~oIRenderWindow() {}

void oIRenderWindow::SetProgressClock(oTUpTimePf clock) { s_pProgressClock = clock; }

void oIRenderWindow::_ResetProgressClock()
{
	s_bProgressStarted = false;
	s_iLastProgress = 0;
}

void oIRenderWindow::DisplayProgress(oSNotifyProcessParam const& param)
{
	if (!oCRenderSettings::Get().m_bShowLoadingProgress || !IsCurrent())
		return;
	long long const now = oRenderWindowUpTime();
	// The first call only starts the period and draws nothing. Started at 1000000, a call at
	// 1049999 is skipped and one at 1050000 draws with 50000 elapsed.
	if (!s_bProgressStarted)
	{
		s_bProgressStarted = true;
		s_iLastProgress = now;
	}
	if (now < s_iLastProgress + c_iProgressPeriod)
		return;
	long long const previous = s_iLastProgress;
	// Stored before the subscriber test, so a window without subscribers also uses up the shared
	// period.
	s_iLastProgress = now;
	if (m_oProgressSignal.IsEmpty())
		return;
	PrepareBuffer();
	oIRenderModule* module = oIRenderModule::GetSingleton();
	if (module)
	{
		module->FlushCommandBuffer();
		module->SetRenderTarget(nullptr);
		module->BeginRenderingUiOnView(GetPixelSize());
	}
	oC2dDrawer drawer;
	oCRenderWindowProgress progress{*this, drawer, param.m_fCurrent, param.m_fTotal, now, now - previous};
	m_oProgressSignal.Call(progress);
	if (module)
		module->EndRenderingUiOnView();
	Flush();
	SwapBuffer();
	oMac::PeekTranslateDispatchMessage();
}

oCVec2 oIRenderWindow::GetScreenToViewCoords(oCVec2 const& pixel) const
{
	float const w = float(m_uPixelWidth);
	float const h = float(m_uPixelHeight);
	// In an 800 by 600 window, pixel (200, 150) gives (-0.5, 0.5). Both sizes must be non-zero, as
	// they are divisors.
	return oCVec2(pixel.m_fX / w * 2.0f - 1.0f, (h - pixel.m_fY) / h * 2.0f - 1.0f);
}

void oIRenderWindow::ClipMouseToCurrentPos(bool on) const
{
	if (!on)
	{
		oPlatform::DisableCursorClip();
		return;
	}
	oCInt2 const p = GetOuterScreenPos();
	oCUInt2 const s = GetOuterSize();
	oCUInt2 a, b;
	GetOuterMargins(a, b);
	// Outer position (100, 50), size (816, 639) and margins (8, 31) and (8, 8) give the rectangle
	// from (108, 81) to (908, 681).
	oPlatform::EnableCursorClip(p.m_iX + int(a.m_uX), p.m_iY + int(a.m_uY), p.m_iX + int(s.m_uX) - int(b.m_uX),
		p.m_iY + int(s.m_uY) - int(b.m_uY));
}

void oIRenderWindow::_SetMousePos(int x, int y)
{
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
	// Taken before the previous position is overwritten; a second call without movement makes the
	// delta zero.
	m_oMouseDelta = position - m_oPrevMousePos;
	m_oPrevMousePos = position;
}

void oIRenderWindow::_GainFocus()
{
	if (m_bFocused)
		return;
	// Set before the signal, so subscribers see the new state and a nested call returns at once.
	m_bFocused = true;
	m_oFocusGainedSignal.Call(*this);
}

void oIRenderWindow::_LooseFocus()
{
	if (!m_bFocused)
		return;
	m_bFocused = false;
	m_oFocusLostSignal.Call(*this);
}
