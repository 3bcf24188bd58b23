#pragma once
// Window updaters: small per-window animations run once a frame from the
// window's desktop's update signal until they finish. Registered, an updater
// starts at its first update (Start), updates every frame (Update returns
// true when finished), then stops (Stop) and unregisters itself; one made
// with deleteWhenDone frees itself then. A window unregisters its updaters
// when it is destroyed or changes desktop.
//
//     oCSizeWindowUpdater* grow = oNew<oCSizeWindowUpdater>(true);
//     grow->m_fDuration = 0.3f;
//     grow->m_iEaseType = oCSizeWindowUpdater::SineOut;
//     grow->m_v2TargetSize = oCVec2(400.f, 300.f);
//     panel.RegisterUpdater(*grow);   // the panel must be on a desktop
//
// At the end the target is taken, the window's automatic size is switched
// back on and it keeps the last size it was given until its next layout.
// Main thread only.

#include <cfloat>
#include <cstdint>

#include "Kernel/Containers/oList.h"
#include "Math/Vectors/oVec.h"

class oCUIWindow;
class oCUIDesktop;
struct oSTime;

class oIUIWindowUpdater : public oCTTinyNode<oIUIWindowUpdater>
{
public:
	explicit oIUIWindowUpdater(bool deleteWhenDone) : m_bDeleteWhenDone(deleteWhenDone) {}
	oIUIWindowUpdater(oIUIWindowUpdater const&) = delete;
	oIUIWindowUpdater& operator=(oIUIWindowUpdater const&) = delete;
	// Unregisters first.
	virtual ~oIUIWindowUpdater();

	// Nothing in the base.
	virtual void Register() {}
	virtual void Unregister() {}
	virtual void Start(oSTime const&) {}
	virtual void Stop(oSTime const&) {}
	// True when finished.
	virtual bool Update(oSTime const& time) = 0;

	void UnregisterFromWindow();
	oCUIWindow* GetWindow() const { return m_pWindow; }
	bool IsRegistered() const { return m_pWindow != nullptr; }
	bool IsStarted() const { return m_bStarted; }
	bool GetDeleteWhenDone() const { return m_bDeleteWhenDone; }

	// The window's side (oCUIWindow::RegisterUpdater and UnregisterUpdater).
	// False when the window has no desktop to run the updater.
	bool _Register(oCUIWindow& window);
	void _Update(oSTime const& time);
	// May free the updater (delete when done).
	void _Unregister();

protected:
	oCUIWindow* m_pWindow = nullptr;
	bool m_bDeleteWhenDone;
	bool m_bStarted = false;

private:
	oCUIDesktop* m_pDesktop = nullptr; // whose update signal runs it
};

// Ease types of the updaters: f(t) for t in [0, 1].
struct oSUIEase
{
	enum EType : int32_t
	{
		Linear = 0,    // t
		SineIn = 1,    // 1 - cos(t pi/2)
		SineOut = 2,   // sin(t pi/2)
		SineInOut = 3, // (1 - cos(t pi)) / 2
	};
	// Start + (target - start) f(t); the sine forms stay between start and
	// target. An unknown type is linear.
	static float Interpolate(int32_t type, float start, float target, float t);
};

// The clock and the easing of the two updaters below: the updater runs from
// its start for the duration.
class oITimedWindowUpdater : public oIUIWindowUpdater
{
public:
	using oIUIWindowUpdater::oIUIWindowUpdater;

	int32_t m_iEaseType = oSUIEase::Linear;
	float m_fDuration = 1.0f; // seconds
	float m_fStartTime = 0.0f;
	float m_fEndTime = 0.0f;

protected:
	void _StartClock(oSTime const& time);
	// The part of the duration gone; done at the end, and at once for a
	// duration that is not above 0.
	float _Progress(oSTime const& time, bool& done) const;
	oCVec2 _Ease(oCVec2 const& start, oCVec2 const& target, float t) const;
	// The window's automatic size is switched back on.
	void _Finish();
};

// Eases the window's size from a start size (the window's own at start when
// left unset) to a target size over the duration.
class oCSizeWindowUpdater : public oITimedWindowUpdater
{
public:
	static constexpr float c_fUnset = FLT_MAX;

	explicit oCSizeWindowUpdater(bool deleteWhenDone = false) : oITimedWindowUpdater(deleteWhenDone) {}

	void SetInitSize(oCUIWindow const& window);
	void SetTargetSize(oCUIWindow const& window);

	void Start(oSTime const& time) override;
	bool Update(oSTime const& time) override;

	oCVec2 m_v2StartSize{c_fUnset, c_fUnset};
	oCVec2 m_v2CurSize{0.0f, 0.0f};
	oCVec2 m_v2TargetSize{0.0f, 0.0f};
};

// Eases the window's position and size. Each frame the position is set and
// the size becomes the window's minimum client size (width and height), so a
// window with automatic size follows it.
class oCPositionSizeWindowUpdater : public oITimedWindowUpdater
{
public:
	static constexpr float c_fUnset = FLT_MAX;

	explicit oCPositionSizeWindowUpdater(bool deleteWhenDone = false) : oITimedWindowUpdater(deleteWhenDone) {}

	void SetInitPosAndSize(oCUIWindow const& window);
	void SetTargetPosAndSize(oCUIWindow const& window);

	void Start(oSTime const& time) override;
	bool Update(oSTime const& time) override;

	oCVec2 m_v2StartPos{c_fUnset, c_fUnset};
	oCVec2 m_v2StartSize{c_fUnset, c_fUnset};
	oCVec2 m_v2CurPos{0.0f, 0.0f};
	oCVec2 m_v2CurSize{0.0f, 0.0f};
	oCVec2 m_v2TargetPos{0.0f, 0.0f};
	oCVec2 m_v2TargetSize{0.0f, 0.0f};
};
