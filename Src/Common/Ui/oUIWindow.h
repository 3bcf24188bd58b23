#pragma once
// oCUIWindow: the node of the window tree every menu, the HUD and the loading
// screen are built on. A window has a rectangle relative to its parent's
// client area (the rectangle inset by the client margin), children drawn in
// order (the last on top), visibility with an optional fade of its alpha, an
// identifier the searches compare, a title, handler slots, and a desktop: the
// root window of one render window (oCUIDesktop).
//
//     oCUIWindow* panel = desktop.AddWindow();
//     panel->SetIdentifier("PANEL");
//     panel->FitToParent(true, 0);
//     panel->SetFadeTime(0.25f);
//     panel->_SetVisible(false, false);   // fades out through desktop updates
//     ...
//     desktop.FindChildByIdentifierRec("PANEL")->DestroyAndDelete();
//
// A window owns its children (made with oNew); destroying one destroys and
// frees its subtree and lets the window manager forget it. A handler that
// removes windows while the mouse or a key walks the tree queues them with
// oCUIWindowMgr::DelayDeleteWindow, which frees them at the next window
// update. Windows are never copied. Main thread only.

#include <cstdint>

#include "Input/oInputModule.h"
#include "Kernel/Runtime/oCall.h"
#include "Kernel/Containers/oList.h"
#include "Threading/oScheduler.h"
#include "Kernel/Runtime/oSignal.h"
#include "Kernel/Strings/oString.h"
#include "Math/Geometry/oRect.h"
#include "Math/Vectors/oVec.h"
#include "Reflection/oRegisterClass.h"
#include "Ui/oUIEvent.h"

class oCUIDesktop;
class oCUIWindowMgr;
class oIRenderWindow;

struct oCUIMargin
{
	int32_t m_iLeft = 0, m_iTop = 0, m_iRight = 0, m_iBottom = 0;

	oCUIMargin() = default;
	oCUIMargin(int32_t left, int32_t top, int32_t right, int32_t bottom) : m_iLeft(left), m_iTop(top), m_iRight(right), m_iBottom(bottom) {}
};

class oCUIWindow : public oCTNodeListNode<oCUIWindow>
{
	oREFLECTED_VIRTUAL_ROOT_CLASS(oCUIWindow, 5771)
public:
	// State bits; a new window is clip, visible, enabled, mouse target and
	// takes the focus when clicked (0x5D).
	static constexpr uint8_t c_uClip = 0x01;
	static constexpr uint8_t c_uMouseOver = 0x02;
	static constexpr uint8_t c_uVisible = 0x04;
	static constexpr uint8_t c_uEnabled = 0x08;
	static constexpr uint8_t c_uMouseTarget = 0x10;
	static constexpr uint8_t c_uTabStop = 0x20;
	static constexpr uint8_t c_uFocusOnClick = 0x40;
	static constexpr uint8_t c_uNavigable = 0x80;
	static constexpr uint8_t c_uDefaultState = 0x5D;
	static constexpr int32_t c_iTitleMargin = 25;

	typedef oCTCall1<oCUIKeyEvent&> oTKeyHandler;
	typedef oCTCall1<oCUIVisibleEvent&> oTVisibleHandler;
	typedef oCTCall1<oCUIFocusEvent&> oTFocusHandler;
	typedef oCTCall1<oCUIEvent&> oTEventHandler;

	oCUIWindow();
	oCUIWindow(oCUIWindow const&) = delete;
	oCUIWindow& operator=(oCUIWindow const&) = delete;
	// Destroys the window first when that has not happened.
	virtual ~oCUIWindow();

	// --- tree ---------------------------------------------------------------------
	// Appends the child (on top), gives it this window's desktop and parent.
	void AddChild(oCUIWindow& child);
	void RemoveChild(oCUIWindow& child);
	// Destroys and frees every child, first to last.
	void DeleteAllChildren();
	void BringToFront();
	void SendToBack();
	oCUIWindow* AddWindow();
	oCUIWindow* GetParent() const { return m_pParent; }
	oCUIDesktop* GetDesktop() const { return m_pDesktop; }
	oCTNodeList<oCUIWindow> const& GetChildren() const { return m_lChildren; }
	bool IsAncestorOf(oCUIWindow const& window) const;
	// Direct children, first to last; null when none matches.
	oCUIWindow* FindChildByIdentifier(oCTStr<char> const& id) const;
	// Every direct child first, then inside each child in order.
	oCUIWindow* FindChildByIdentifierRec(oCTStr<char> const& id) const;
	// Depth first in child order, each child tested before its subtree.
	oCUIWindow* FindChildByIdentifierAndTypeRec(oCTStr<char> const& id, oIMetaClass const& meta) const;

	// --- geometry -----------------------------------------------------------------
	oCIntRect const& GetRect() const { return m_oRect; }
	int32_t GetWidth() const { return m_oRect.m_i2Size.m_iX; }
	int32_t GetHeight() const { return m_oRect.m_i2Size.m_iY; }
	void SetPosition(int32_t x, int32_t y) { m_oRect.m_i2TopLeft = oCInt2(x, y); }
	// disableAuto clears both automatic-size flags, even for an unchanged size.
	void SetSize(int32_t width, int32_t height, bool disableAuto);
	// Position (inset, inset), size = parent size - 2 inset - parent margins;
	// keep also attaches the window to all four sides.
	void FitToParent(bool keep, unsigned inset);
	oCUIMargin const& GetClientMargin() const { return m_oClientMargin; }
	void SetClientMargin(oCUIMargin const& margin) { m_oClientMargin = margin; }
	uint32_t GetAttach() const { return m_uAttach; }
	void SetAttach(uint32_t flags);
	oCInt2 ComputeScreenPosition() const;
	// Only the size differs from the former rectangle.
	virtual void OnSizeChanged(oCIntRect const& previous);

	// --- visibility and alpha ---------------------------------------------------------
	uint8_t GetState() const { return m_uState; }
	bool IsVisible() const { return (m_uState & c_uVisible) != 0; }
	bool IsEnabled() const { return (m_uState & c_uEnabled) != 0; }
	bool IsVisibleRecursive() const;
	// Immediate changes apply at once; others fade the alpha over the fade
	// time through the desktop's update signal. The visible bit changes at once.
	void _SetVisible(bool visible, bool immediate);
	void HideRightNow() { _SetVisible(false, true); }
	float GetAlpha() const { return m_fAlpha; }
	float GetAlphaRecursive() const;
	void SetAlphaWhenVisible(float alpha);
	float GetAlphaWhenVisible() const { return m_fAlphaWhenVisible; }
	void SetFadeTime(float seconds) { m_fFadeTime = seconds; }
	float GetFadeTime() const { return m_fFadeTime; }
	// One fade step; the desktop's update signal calls it while a fade runs.
	void UpdateAnimation(oSTime const& time);
	bool IsModal() const { return m_bModal; }
	bool IsModalDisabled() const { return m_bModalDisabled; }

	// --- text ---------------------------------------------------------------------------
	// A plain window with a title gets a top client margin of 25.
	virtual void SetTitle(oCTStr<char> const& title);
	oCTString<char> const& GetTitle() const { return m_sTitle; }
	void SetIdentifier(oCTStr<char> const& id) { m_sIdentifier = id; }
	oCTString<char> const& GetIdentifier() const { return m_sIdentifier; }

	// --- mouse ------------------------------------------------------------------------------
	// The mouse is over the window (client coordinates): the mouse handler,
	// OnMouseEvent, then the children from the topmost down; a mouse-target
	// child catches the mouse for those below it. The deepest mouse target
	// becomes the frame's mouse-over window and takes the focus on a click.
	virtual void OnMouseOver(oCInt2 const& position, oCUIMouseBtnStatus const& status);
	virtual void OnMouseQuit();
	// Does nothing in the base.
	virtual void OnMouseEvent(oCUIEvent&) {}
	// Relative to the window's top-left corner: 0 < x <= width, 0 < y <= height.
	virtual bool HitTest(oCInt2 const& point) const;
	bool IsMouseTarget() const { return (m_uState & c_uMouseTarget) != 0; }
	bool IsMouseOver() const { return (m_uState & c_uMouseOver) != 0; }
	void SetMouseTarget(bool target) { _SetState(c_uMouseTarget, target); }
	oTEventHandler m_oMouseHandler;

	// --- focus and events -----------------------------------------------------------------
	void SetFocus();
	void ForceLostFocus();
	bool GetHasFocus() const;
	virtual void OnFocus();
	virtual void OnFocusLost(oCUIWindow* newFocus);
	// Does nothing in the base.
	virtual void OnKeyEvent(oCUIKeyEvent&) {}
	virtual void OnVisibilityChanged() {}
	// Calls the destroy handler.
	virtual void OnDestroying();

	oTKeyHandler m_oKeyPreHandler;
	oTKeyHandler m_oKeyPostHandler;
	oTVisibleHandler m_oVisibleHandler;
	oTFocusHandler m_oFocusHandler;
	oTEventHandler m_oDestroyHandler;

	// --- life cycle ---------------------------------------------------------------------------
	// Tells the manager, destroys the children and leaves the parent.
	void Destroy();
	void DestroyAndDelete();
	// Destroyed now, freed at the next window update.
	void DestroyAndDelayDelete();
	bool IsDestroying() const { return m_bDestroying; }
	bool IsDestroyed() const { return m_bDestroyed; }

	void _SetModal(bool modal) { m_bModal = modal; }
	void _SetModalDisabled(bool disabled) { m_bModalDisabled = disabled; }
	void _SetDesktopRec(oCUIDesktop* desktop);

protected:
	void _SetState(uint8_t bit, bool on) { m_uState = uint8_t(on ? (m_uState | bit) : (m_uState & ~bit)); }
	void _RegisterUpdate();
	void _UnregisterUpdate();

	oCUIMargin m_oClientMargin{5, 5, 5, 5};
	oCTString<char> m_sTitle;
	oCTString<char> m_sIdentifier;
	uint32_t m_uAttach = 0;
	bool m_bAutoWidth = true;
	bool m_bAutoHeight = true;
	uint8_t m_uState = c_uDefaultState;
	float m_fAlphaWhenVisible = 1.0f;
	float m_fFadeTime = 0.0f;
	oCUIDesktop* m_pDesktop = nullptr;
	oCUIWindow* m_pParent = nullptr;
	oCTNodeList<oCUIWindow> m_lChildren;
	bool m_bModalDisabled = false;
	bool m_bModal = false;
	float m_fAlpha = 1.0f;
	float m_fFadeElapsed = 0.0f;
	float m_fFadeStartAlpha = 0.0f;
	bool m_bUpdateRegistered = false;
	oCIntRect m_oRect{0, 0, 5, 5};
	bool m_bDestroying = false;
	bool m_bDestroyed = false;
};

// The root window of one render window.
class oCUIDesktop : public oCUIWindow
{
	oREFLECTED_VIRTUAL_CLASS(oCUIDesktop, oCUIWindow, 35758376)
public:
	oCUIDesktop();
	~oCUIDesktop() override;

	// Fades and other per-frame work of the desktop's windows.
	oCTCallSafeSignal1<oSTime const&>& GrabUpdateSignal() { return m_oUpdateSignal; }
	oCInputMousePosState const& GetMousePosState() const { return m_oMousePos; }
	void _UpdateMousePosState(oCInt2 const& position);
	oIRenderWindow* GetRenderWindow() const { return m_pRenderWindow; }
	void _SetRenderWindow(oIRenderWindow* window) { m_pRenderWindow = window; }
	float GetAspectRatio() const { return m_fAspectRatio; }
	void OnSizeChanged(oCIntRect const& previous) override;
	// Flag byte; the engine sets c_uRenderWindowDesktop on the desktop of
	// every render window it opens.
	static constexpr uint8_t c_uRenderWindowDesktop = 0x10;
	uint8_t GetDesktopFlags() const { return m_uDesktopFlags; }
	void SetDesktopFlags(uint8_t flags) { m_uDesktopFlags = flags; }

private:
	oCTCallSafeSignal1<oSTime const&> m_oUpdateSignal;
	oCInputMousePosState m_oMousePos;
	oIRenderWindow* m_pRenderWindow = nullptr;
	float m_fAspectRatio = 1.0f;
	uint8_t m_uDesktopFlags = 0;
};
