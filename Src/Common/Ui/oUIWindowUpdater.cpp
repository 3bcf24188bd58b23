/*
 * Runs an updater between its registration and its end, and holds the timed animations of size and
 * position built on that. Registration enters the updater both in the window's list and in the
 * desktop's update signal, and _Unregister undoes both. On each signal _Update calls Start once,
 * then Update, and on true Stop and _Unregister, which may free the object. The timed updaters
 * turn the current time into a progress from 0 to 1, ease start towards target with it and apply
 * the result to the window.
 */
#include "Ui/oUIWindowUpdater.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "Kernel/Containers/oAlloc.h"
#include "Ui/oUIWindow.h"

// --- registration --------------------------------------------------------------------------

oIUIWindowUpdater::~oIUIWindowUpdater()
{
	// Freed while registered: it leaves the window and the signal (a
	// delete-when-done updater is being freed already).
	m_bDeleteWhenDone = false;
	// The derived part is already destroyed here, so the Unregister hook reached from this call is
	// the empty one of the base, not an override.
	UnregisterFromWindow();
}

void oIUIWindowUpdater::UnregisterFromWindow()
{
	if (m_pWindow != nullptr)
		_Unregister();
}

bool oIUIWindowUpdater::_Register(oCUIWindow& window)
{
	if (m_pWindow != nullptr)
		_Unregister(); // one window at a time
	oCUIDesktop* const desktop = window.GetDesktop();
	if (desktop == nullptr || window.IsDestroying() || window.IsDestroyed())
	{
		// Ownership has passed with the call: after a false result a delete-when-done updater is
		// gone and the caller must not touch it.
		if (m_bDeleteWhenDone)
			oDelete(this);
		return false;
	}
	m_bStarted = false;
	m_pWindow = &window;
	m_pDesktop = desktop;
	window.m_lUpdaters.PushFirst(this);
	desktop->GrabUpdateSignal().Add(this, &oIUIWindowUpdater::_Update);
	// The hook runs last, so an override can already use the window.
	Register();
	return true;
}

void oIUIWindowUpdater::_Update(oSTime const& time)
{
	if (m_pWindow == nullptr)
		return;
	if (!m_bStarted)
	{
		// Start and the first Update get the same time, so a timed updater begins at progress 0.
		Start(time);
		m_bStarted = true;
	}
	if (Update(time))
	{
		m_bStarted = false;
		Stop(time);
		// Must stay last, since the object may no longer exist afterwards.
		_Unregister();
	}
}

void oIUIWindowUpdater::_Unregister()
{
	if (m_pWindow == nullptr)
		return;
	// The hook still sees the window. For the same reason an override must not call
	// UnregisterFromWindow: it would come back here without end.
	Unregister();
	m_pDesktop->GrabUpdateSignal().Remove(this, &oIUIWindowUpdater::_Update);
	m_pWindow->m_lUpdaters.Remove(this);
	// Cleared before the delete, so the destructor finds nothing registered and does not enter
	// here again.
	m_pWindow = nullptr;
	m_pDesktop = nullptr;
	if (m_bDeleteWhenDone)
		oDelete(this);
}

// --- easing ---------------------------------------------------------------------------------

float oSUIEase::Interpolate(int32_t type, float start, float target, float t)
{
	constexpr float c_fPi = 3.14159265358979f;
	float f = t;
	switch (type)
	{
	// From 100 to 200 at t = 0.5, SineIn gives about 129.3, SineOut 170.7 and SineInOut 150.
	case SineIn: f = 1.0f - std::cos(t * c_fPi * 0.5f); break;
	case SineOut: f = std::sin(t * c_fPi * 0.5f); break;
	case SineInOut: f = (1.0f - std::cos(t * c_fPi)) * 0.5f; break;
	default: break;
	}
	float const value = start + (target - start) * f;
	// Rounding in the sine forms could overshoot slightly. min and max are needed because start
	// may be above target, and std::clamp requires ordered bounds. Linear is not clamped.
	if (type >= SineIn && type <= SineInOut)
		return std::clamp(value, std::min(start, target), std::max(start, target));
	return value;
}

// --- the clock ------------------------------------------------------------------------------

namespace
{
	// One unset component is enough: the whole vector is then replaced by the window's own.
	bool oIsUnset(oCVec2 const& v) { return v.m_fX == FLT_MAX || v.m_fY == FLT_MAX; }
	oCVec2 oPositionOf(oCUIWindow const& w) { return oCVec2(float(w.GetPosition().m_iX), float(w.GetPosition().m_iY)); }
	oCVec2 oSizeOf(oCUIWindow const& w) { return oCVec2(float(w.GetWidth()), float(w.GetHeight())); }
	oCInt2 oPixels(oCVec2 const& v) { return oCInt2(oUIPixels(v.m_fX), oUIPixels(v.m_fY)); }
} // namespace

void oITimedWindowUpdater::_StartClock(oSTime const& time)
{
	m_fStartTime = time.m_fCurrent;
	m_fEndTime = m_fStartTime + m_fDuration;
}

float oITimedWindowUpdater::_Progress(oSTime const& time, bool& done) const
{
	// Written as negations so that a NaN also ends the updater. The duration test also keeps the
	// division below from a zero. Started at 10 with duration 0.5, time 10.2 gives 0.4, and 10.5
	// is done.
	done = !(m_fDuration > 0.0f) || !(time.m_fCurrent < m_fEndTime);
	return done ? 1.0f : (time.m_fCurrent - m_fStartTime) / m_fDuration;
}

oCVec2 oITimedWindowUpdater::_Ease(oCVec2 const& start, oCVec2 const& target, float t) const
{
	return oCVec2(oSUIEase::Interpolate(m_iEaseType, start.m_fX, target.m_fX, t), oSUIEase::Interpolate(m_iEaseType, start.m_fY, target.m_fY, t));
}

void oITimedWindowUpdater::_Finish()
{
	m_pWindow->SetAutoWidth(true);
	m_pWindow->SetAutoHeight(true);
}

// --- size updater ---------------------------------------------------------------------------

void oCSizeWindowUpdater::SetInitSize(oCUIWindow const& window) { m_v2StartSize = oSizeOf(window); }

void oCSizeWindowUpdater::SetTargetSize(oCUIWindow const& window) { m_v2TargetSize = oSizeOf(window); }

void oCSizeWindowUpdater::Start(oSTime const& time)
{
	// Taken at the first update, not at registration, so changes in between count. The value is
	// kept: a second run starts from the same size unless it is set to c_fUnset again.
	if (oIsUnset(m_v2StartSize))
		SetInitSize(*m_pWindow);
	_StartClock(time);
}

bool oCSizeWindowUpdater::Update(oSTime const& time)
{
	bool done = false;
	float const t = _Progress(time, done);
	if (done)
	{
		// Only the record takes the target; the last SetSize was that of the frame before.
		m_v2CurSize = m_v2TargetSize;
		_Finish();
		return true;
	}
	m_v2CurSize = _Ease(m_v2StartSize, m_v2TargetSize, t);
	oCInt2 const size = oPixels(m_v2CurSize);
	m_pWindow->SetSize(size.m_iX, size.m_iY, true);
	return false;
}

// --- position and size updater ------------------------------------------------------------------

void oCPositionSizeWindowUpdater::SetInitPosAndSize(oCUIWindow const& window)
{
	m_v2StartPos = oPositionOf(window);
	m_v2StartSize = oSizeOf(window);
}

void oCPositionSizeWindowUpdater::SetTargetPosAndSize(oCUIWindow const& window)
{
	m_v2TargetPos = oPositionOf(window);
	m_v2TargetSize = oSizeOf(window);
}

void oCPositionSizeWindowUpdater::Start(oSTime const& time)
{
	// Position and size are filled in separately, so one may be given and the other left to the
	// window.
	if (oIsUnset(m_v2StartPos))
		m_v2StartPos = oPositionOf(*m_pWindow);
	if (oIsUnset(m_v2StartSize))
		m_v2StartSize = oSizeOf(*m_pWindow);
	_StartClock(time);
}

bool oCPositionSizeWindowUpdater::Update(oSTime const& time)
{
	bool done = false;
	float const t = _Progress(time, done);
	if (done)
	{
		m_v2CurPos = m_v2TargetPos;
		m_v2CurSize = m_v2TargetSize;
		_Finish();
		return true;
	}
	m_v2CurPos = _Ease(m_v2StartPos, m_v2TargetPos, t);
	m_v2CurSize = _Ease(m_v2StartSize, m_v2TargetSize, t);
	oCInt2 const position = oPixels(m_v2CurPos);
	m_pWindow->SetPosition(position.m_iX, position.m_iY);
	// Both axes: a window with automatic size follows the eased size.
	m_pWindow->_SetMinClientSize(oPixels(m_v2CurSize));
	m_pWindow->OnMinSizeChanged();
	return false;
}
