#include "Ui/oUIWindowUpdater.h"

#include <algorithm>
#include <cmath>

#include "Kernel/Containers/oAlloc.h"
#include "Ui/oUIWindow.h"

// --- registration --------------------------------------------------------------------------

oIUIWindowUpdater::~oIUIWindowUpdater()
{
	// Freed while registered: it leaves the window and the signal (a
	// delete-when-done updater is being freed already).
	m_bDeleteWhenDone = false;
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
		if (m_bDeleteWhenDone)
			oDelete(this);
		return false;
	}
	m_bStarted = false;
	m_pWindow = &window;
	m_pDesktop = desktop;
	window.m_lUpdaters.PushFirst(this);
	desktop->GrabUpdateSignal().Add(this, &oIUIWindowUpdater::_Update);
	Register();
	return true;
}

void oIUIWindowUpdater::_Update(oSTime const& time)
{
	if (m_pWindow == nullptr)
		return;
	if (!m_bStarted)
	{
		Start(time);
		m_bStarted = true;
	}
	if (Update(time))
	{
		m_bStarted = false;
		Stop(time);
		_Unregister();
	}
}

void oIUIWindowUpdater::_Unregister()
{
	if (m_pWindow == nullptr)
		return;
	Unregister();
	m_pDesktop->GrabUpdateSignal().Remove(this, &oIUIWindowUpdater::_Update);
	m_pWindow->m_lUpdaters.Remove(this);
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
	case SineIn: f = 1.0f - std::cos(t * c_fPi * 0.5f); break;
	case SineOut: f = std::sin(t * c_fPi * 0.5f); break;
	case SineInOut: f = (1.0f - std::cos(t * c_fPi)) * 0.5f; break;
	default: break;
	}
	float const value = start + (target - start) * f;
	if (type >= SineIn && type <= SineInOut)
		return std::clamp(value, std::min(start, target), std::max(start, target));
	return value;
}

namespace
{
	// Seconds since the start over the duration, or 1 (done) when the end is
	// reached or the duration is not above 0.
	float oProgress(oSTime const& time, float start, float end, float duration, bool& done)
	{
		done = !(duration > 0.0f) || !(time.m_fCurrent < end);
		return done ? 1.0f : (time.m_fCurrent - start) / duration;
	}

	bool oIsUnset(oCVec2 const& v, float unset) { return v.m_fX == unset || v.m_fY == unset; }

	int32_t oPixels(float v) { return int32_t(std::clamp(v, -2147483520.0f, 2147483520.0f)); }
} // namespace

// --- size updater ---------------------------------------------------------------------------

void oCSizeWindowUpdater::SetInitSize(oCUIWindow const& window)
{
	m_v2StartSize = oCVec2(float(window.GetWidth()), float(window.GetHeight()));
}

void oCSizeWindowUpdater::SetTargetSize(oCUIWindow const& window)
{
	m_v2TargetSize = oCVec2(float(window.GetWidth()), float(window.GetHeight()));
}

void oCSizeWindowUpdater::Start(oSTime const& time)
{
	if (oIsUnset(m_v2StartSize, c_fUnset) && m_pWindow != nullptr)
		SetInitSize(*m_pWindow);
	m_fStartTime = time.m_fCurrent;
	m_fEndTime = m_fStartTime + m_fDuration;
}

bool oCSizeWindowUpdater::Update(oSTime const& time)
{
	bool done = false;
	float const t = oProgress(time, m_fStartTime, m_fEndTime, m_fDuration, done);
	if (done)
	{
		m_v2CurSize = m_v2TargetSize;
		m_pWindow->SetAutoWidth(true);
		m_pWindow->SetAutoHeight(true);
		return true;
	}
	m_v2CurSize = oCVec2(oSUIEase::Interpolate(m_iEaseType, m_v2StartSize.m_fX, m_v2TargetSize.m_fX, t),
		oSUIEase::Interpolate(m_iEaseType, m_v2StartSize.m_fY, m_v2TargetSize.m_fY, t));
	m_pWindow->SetSize(oPixels(m_v2CurSize.m_fX), oPixels(m_v2CurSize.m_fY), true);
	return false;
}

// --- position and size updater ------------------------------------------------------------------

void oCPositionSizeWindowUpdater::SetInitPosAndSize(oCUIWindow const& window)
{
	m_v2StartPos = oCVec2(float(window.GetPosition().m_iX), float(window.GetPosition().m_iY));
	m_v2StartSize = oCVec2(float(window.GetWidth()), float(window.GetHeight()));
}

void oCPositionSizeWindowUpdater::SetTargetPosAndSize(oCUIWindow const& window)
{
	m_v2TargetPos = oCVec2(float(window.GetPosition().m_iX), float(window.GetPosition().m_iY));
	m_v2TargetSize = oCVec2(float(window.GetWidth()), float(window.GetHeight()));
}

void oCPositionSizeWindowUpdater::Start(oSTime const& time)
{
	if (m_pWindow != nullptr)
	{
		if (oIsUnset(m_v2StartPos, c_fUnset))
			m_v2StartPos = oCVec2(float(m_pWindow->GetPosition().m_iX), float(m_pWindow->GetPosition().m_iY));
		if (oIsUnset(m_v2StartSize, c_fUnset))
			m_v2StartSize = oCVec2(float(m_pWindow->GetWidth()), float(m_pWindow->GetHeight()));
	}
	m_fStartTime = time.m_fCurrent;
	m_fEndTime = m_fStartTime + m_fDuration;
}

bool oCPositionSizeWindowUpdater::Update(oSTime const& time)
{
	bool done = false;
	float const t = oProgress(time, m_fStartTime, m_fEndTime, m_fDuration, done);
	if (done)
	{
		m_v2CurPos = m_v2TargetPos;
		m_v2CurSize = m_v2TargetSize;
		m_pWindow->SetAutoWidth(true);
		m_pWindow->SetAutoHeight(true);
		return true;
	}
	auto ease = [this, t](float a, float b) { return oSUIEase::Interpolate(m_iEaseType, a, b, t); };
	m_v2CurPos = oCVec2(ease(m_v2StartPos.m_fX, m_v2TargetPos.m_fX), ease(m_v2StartPos.m_fY, m_v2TargetPos.m_fY));
	m_v2CurSize = oCVec2(ease(m_v2StartSize.m_fX, m_v2TargetSize.m_fX), ease(m_v2StartSize.m_fY, m_v2TargetSize.m_fY));
	m_pWindow->SetPosition(oPixels(m_v2CurPos.m_fX), oPixels(m_v2CurPos.m_fY));
	// Both axes: a window with automatic size follows the eased size.
	m_pWindow->_SetMinClientSize(oCInt2(oPixels(m_v2CurSize.m_fX), oPixels(m_v2CurSize.m_fY)));
	m_pWindow->OnMinSizeChanged();
	return false;
}
