#pragma once
// oIRenderWindow: one window the engine renders into, seen without its
// graphics API: one context, one graphics view (oCGfxView) and one UI
// desktop; pixel size, mouse position (this frame, the previous one and the
// delta between them), focus with its signals, mouse capture, title, picking
// rays and the loading-progress drawing. oIRenderWindowMgr: the window list
// the engine keeps (the first window is the main one); the one manager is
// reached through GrabSingleRenderWindowMgr(). The OpenGL window
// (oCGlRenderWindow) derives from oIRenderWindow in the GL back end.
//
// Progress drawing (DisplayProgress) runs while a long operation blocks the
// frame loop: at most once every 50 ms (one clock for the whole process), only
// with "ShowLoadingProgress" on, the window current and a subscriber to the
// progress signal:
//
//     window.GrabProgressSignal().Add(&screen, &oCLoadingScreen::OnProgress);
//     oIRenderWindow::SetProgressClock(&FakeUpTime); // tests; null: system
//
// Main thread only.

#include "Kernel/Runtime/oSignal.h"
#include "Kernel/Strings/oStr.h"
#include "Kernel/Strings/oString.h"
#include "Math/Vectors/oMatrix.h"
#include "Math/Geometry/oRect.h"
#include "Math/Vectors/oVec.h"

namespace oPlatform
{
	struct oCustomCursor;
}
struct oSNotifyProcessParam;
class oCUIDesktop;
class oCUIWindowMgr;
class oCGfxView;
class oC2dDrawer;
class oIRenderWindow;

// Raised by the platform window when the user asks to close it; a call that
// sets the cancel flag keeps the window open.
struct oIRenderWindowClosing
{
	oIRenderWindow& m_rWindow;
	bool m_bCancel = false;
};

// What the progress subscribers receive; the drawer is made for this call.
struct oCRenderWindowProgress
{
	oIRenderWindow& m_rWindow;
	oC2dDrawer& m_rDrawer;
	float m_fCurrent;
	float m_fTotal;
	long long m_iTime;    // microseconds of up-time
	long long m_iElapsed; // microseconds since the previous progress drawing
};

class oIRenderWindow
{
public:
	// Progress drawings closer than this are skipped.
	static constexpr long long c_iProgressPeriod = 50000;
	typedef long long (*oTUpTimePf)();

	oIRenderWindow();
	virtual ~oIRenderWindow();
	oIRenderWindow(oIRenderWindow const&) = delete;
	oIRenderWindow& operator=(oIRenderWindow const&) = delete;

	virtual void SetFocus() = 0;
	virtual bool IsFocused() const = 0;
	virtual void SetCaptureMouse(bool on) { m_bCaptureMouse = on; }
	virtual bool GetCaptureMouse() const { return m_bCaptureMouse; }
	// Null before the window is created and after it closed.
	virtual oCGfxView* GetGfxView() const = 0;
	// The UI desktop drawn over the window (not owned; null when none).
	virtual oCUIDesktop* GetDesktop() { return m_pDesktop; }
	virtual void _ClearDesktop() { m_pDesktop = nullptr; }
	virtual oCInt2 GetOuterScreenPos() const = 0;
	virtual void SetOuterScreenPos(oCInt2 const& position) = 0;
	virtual void BringToFront() = 0;
	virtual void SetPixelSize(oCUInt2 const& size) = 0;
	virtual oCUInt2 GetOuterSize() const = 0;
	virtual void GetOuterMargins(oCUInt2& topLeft, oCUInt2& bottomRight) const = 0;
	virtual void SetTitle(oCTStr<char> const& title) { m_sTitle = title; }
	virtual bool Render() = 0;
	virtual void Flush() = 0;
	virtual void PrepareBuffer() {}
	virtual void SwapBuffer() = 0;
	virtual void SetCurrent() = 0;
	virtual bool IsCurrent() const = 0;
	virtual void* GetSystemHandle() const = 0;
	virtual void* GetSystemContextHandle() const = 0;
	virtual void SetDefaultCustomCursor(oPlatform::oCustomCursor*) {}
	virtual void SetIconFromFile(oCTStr<char> const&) {}
	virtual void DisplayProgress(oSNotifyProcessParam const& param);
	virtual void Invalidate() {}
	// The refresh rate in Hz of the display the window is on, 0 when unknown.
	virtual unsigned int GetRefreshRate() const { return 0; }

	oCUIDesktop* GetDesktop() const { return m_pDesktop; }
	void _SetDesktop(oCUIDesktop* desktop) { m_pDesktop = desktop; }

	// Pixels from the top-left corner to view coordinates in [-1, 1], +y up.
	oCVec2 GetScreenToViewCoords(oCVec2 const& pixel) const;
	// The camera's projections for the window's pixel size; the camera type
	// lives above this module, so these are written for any camera with the
	// engine camera's operations.
	template <class TCamera>
	bool ComputeViewProjection(TCamera const& camera, oCViewProjection& out) const
	{
		return camera.ComputeViewProjection(out, GetPixelSize(), false);
	}
	template <class TCamera>
	void ComputeViewProjectionMatrix(TCamera const& camera, oCMatrix4& out) const
	{
		camera.ComputeViewProjectionMatrix(GetPixelSize(), out, false, false);
	}
	template <class TCamera>
	bool ComputeScreenProjection(TCamera const& camera, oCScreenProjection& out) const
	{
		return camera.ComputeScreenProjection(out, GetPixelSize(), false);
	}
	// The ray under a pixel (start at depth 0, end at depth 1); an orthographic
	// camera gives its own axis from near to far whatever the pixel. False
	// when the camera's projection cannot be inverted.
	template <class TCamera>
	bool GetRayFromScreenCoordinates(TCamera const& camera, oCVec2 const& pixel, oCVec3& start, oCVec3& end) const
	{
		return camera.ComputeRayFromScreenCoordinates(pixel, GetPixelSize(), start, end);
	}
	template <class TCamera>
	bool GetRayFromViewCoordinates(TCamera const& camera, oCVec2 const& view, oCVec3& start, oCVec3& end) const
	{
		return camera.ComputeRayFromViewCoordinates(view, GetPixelSize(), start, end);
	}
	// Confines the cursor to the client area (outer position and size less the
	// margins), or releases it.
	void ClipMouseToCurrentPos(bool on) const;

	// Stores the position (window pixels, y downwards); one beyond both the
	// right and the bottom edge becomes the bottom-right corner.
	void _SetMousePos(int x, int y);
	void _SetMousePos(oCInt2 const& position) { _SetMousePos(position.m_iX, position.m_iY); }
	int GetMouseX() const { return m_iMouseX; }
	int GetMouseY() const { return m_iMouseY; }
	oCInt2 GetMousePos() const { return oCInt2(m_iMouseX, m_iMouseY); }
	oCInt2 const& GetPrevMousePos() const { return m_oPrevMousePos; }
	oCInt2 const& GetMouseDelta() const { return m_oMouseDelta; }
	// Once a frame: delta = position - previous position, previous = position.
	void _UpdateMouseDelta();
	// Each raises its signal only when the flag changes.
	void _GainFocus();
	void _LooseFocus();
	bool HasFocusFlag() const { return m_bFocused; }
	unsigned int GetPixelWidth() const { return m_uPixelWidth; }
	unsigned int GetPixelHeight() const { return m_uPixelHeight; }
	oCUInt2 GetPixelSize() const { return oCUInt2(m_uPixelWidth, m_uPixelHeight); }
	oCTStr<char> GetTitle() const { return m_sTitle; }
	// While false, Flush and SwapBuffer do nothing.
	bool IsPresentable() const { return m_bPresentable; }
	void SetPresentable(bool on) { m_bPresentable = on; }

	oCTCallSafeSignal1<oIRenderWindowClosing&>& GrabClosingSignal() { return m_oClosingSignal; }
	oCTCallSafeSignal1<oIRenderWindow&>& GrabClosedSignal() { return m_oClosedSignal; }
	oCTCallSafeSignal1<oIRenderWindow&>& GrabFocusLostSignal() { return m_oFocusLostSignal; }
	oCTCallSafeSignal1<oIRenderWindow&>& GrabFocusGainedSignal() { return m_oFocusGainedSignal; }
	oCTCallSafeSignal1<oCRenderWindowProgress&>& GrabProgressSignal() { return m_oProgressSignal; }

	// The clock of the progress drawing (null: the system up-time) and its
	// process-wide last drawing time (forgotten: the next call starts again).
	static void SetProgressClock(oTUpTimePf clock);
	static void _ResetProgressClock();

protected:
	bool m_bFocused;
	oCTCallSafeSignal1<oIRenderWindowClosing&> m_oClosingSignal;
	oCTCallSafeSignal1<oIRenderWindow&> m_oClosedSignal;
	oCTCallSafeSignal1<oIRenderWindow&> m_oFocusLostSignal;
	oCTCallSafeSignal1<oIRenderWindow&> m_oFocusGainedSignal;
	oCTCallSafeSignal1<oCRenderWindowProgress&> m_oProgressSignal;
	oCTString<char> m_sTitle;
	unsigned int m_uPixelWidth;
	unsigned int m_uPixelHeight;
	int m_iMouseX;
	int m_iMouseY;
	oCInt2 m_oPrevMousePos;
	oCInt2 m_oMouseDelta;
	oCUIDesktop* m_pDesktop;
	bool m_bPresentable;
	bool m_bCaptureMouse;
};

// The window list of the engine: its slots come first in the engine's table.
// Constructing it makes it the one manager; destroying it clears that.
class oIRenderWindowMgr
{
public:
	oIRenderWindowMgr();
	virtual ~oIRenderWindowMgr();
	oIRenderWindowMgr(oIRenderWindowMgr const&) = delete;
	oIRenderWindowMgr& operator=(oIRenderWindowMgr const&) = delete;

	// Creates a window (size, full screen, display name, sizeable) with a
	// desktop of the given UI manager and appends it to the list; null on
	// failure. The last flag is not used.
	virtual oIRenderWindow* AddRenderWindow(oCUIWindowMgr& uiManager, oCUInt2 const& size, bool fullScreen,
		oCTStr<char> const& displayName, bool sizeable, bool) = 0;
	virtual void RemoveRenderWindow(oIRenderWindow& window) = 0;
	// Always deferred to the end of the frame's UI injection.
	virtual void AsyncRemoveRenderWindow(oIRenderWindow& window) = 0;
	virtual unsigned int GetRenderWindowCount() const = 0;
	virtual oIRenderWindow* GetFirstRenderWindow() const = 0;
	virtual oIRenderWindow* FindRenderWindowFromDesktop(oCUIDesktop& desktop) const = 0;
	// Some connected screen holds the rectangle (global display pixels);
	// false where the screens are not known.
	virtual bool AnyScreenContainsPixelRect(oCIntRect const&) const { return false; }
};

// Null before the engine exists.
oIRenderWindowMgr* GrabSingleRenderWindowMgr();
