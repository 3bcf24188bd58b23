#pragma once
// The event records the window toolkit hands to window handlers, by
// reference: every one starts with its target window. Also the mouse button
// status of one UI update (built by the engine from the input module's key
// states), the data of a drag in progress and the press helper buttons embed.
//
//     oCUIPressableHelper press;          // in a button
//     void OnMouseOver(oCInt2 const& p, oCUIMouseBtnStatus const& s) override
//     {
//         oCUIWindow::OnMouseOver(p, s);
//         if (press.OnMouseOver(p, s))
//             Click();                    // pressed and released over it
//     }
//     void OnMouseQuit() override { oCUIWindow::OnMouseQuit(); press.OnMouseQuit(); }

#include <cstdint>

#include "Input/oInputKey.h"
#include "Kernel/Containers/oRefCount.h"
#include "Kernel/Containers/oVector.h"
#include "Kernel/Strings/oString.h"
#include "Math/Geometry/oRect.h"
#include "Math/Vectors/oVec.h"
#include "Reflection/oMetaTypes.h"

class oCUIWindow;
class oCUiDrawer;
class oCTexture;

// Pressed and released compare the button with the previous UI update; the
// event flag tells a pending double click (left and right buttons only).
struct oCUISingleMouseBtnStatus
{
	bool m_bDown = false;
	bool m_bPressed = false;
	bool m_bReleased = false;
	bool m_bEvent = false;
};

struct oCUIMouseBtnStatus
{
	oCUISingleMouseBtnStatus m_oLeft;
	oCUISingleMouseBtnStatus m_oRight;
	oCUISingleMouseBtnStatus m_oMiddle;
	oCUISingleMouseBtnStatus m_oBack;
	oCUISingleMouseBtnStatus m_oForward;
	int32_t m_iWheel = 0; // +1 up, -1 down, 0 none
};

class oCUIEventBase
{
public:
	explicit oCUIEventBase(oCUIWindow* window) : m_pWindow(window) {}
	oCUIWindow* m_pWindow;
};

// A mouse update that reached a window, in its client coordinates.
class oCUIEvent : public oCUIEventBase
{
public:
	oCUIEvent(oCUIWindow* window, oCInt2 const& position, oCUIMouseBtnStatus const& status)
		: oCUIEventBase(window), m_i2MousePos(position), m_oStatus(status)
	{
	}
	// The position on the desktop.
	oCInt2 CalcMouseScreenPos() const;

	oCInt2 m_i2MousePos;
	oCUIMouseBtnStatus m_oStatus;
	bool m_bFlag = true; // given no meaning by the toolkit
};

// The rectangle before a size change; the window holds the new one.
class oCUISizeEvent : public oCUIEventBase
{
public:
	oCUISizeEvent(oCUIWindow* window, oCIntRect const& previous) : oCUIEventBase(window), m_oPrevious(previous) {}
	oCIntRect m_oPrevious;
};

// A handler may cancel the visibility change.
class oCUIVisibleEvent : public oCUIEventBase
{
public:
	oCUIVisibleEvent(oCUIWindow* window, bool visible) : oCUIEventBase(window), m_bVisible(visible) {}
	bool m_bCancel = false;
	bool m_bVisible;
};

// A widget's value changed; validated is set for completed changes (a
// button's click, the end of a slider's drag).
class oCUIValueEvent : public oCUIEventBase
{
public:
	oCUIValueEvent(oCUIWindow* window, bool validated) : oCUIEventBase(window), m_bValidated(validated) {}
	bool m_bValidated;
};

// Gained: other is the window itself; lost: other takes the focus.
class oCUIFocusEvent : public oCUIEventBase
{
public:
	oCUIFocusEvent(oCUIWindow* window, bool gained, oCUIWindow* other) : oCUIEventBase(window), m_pOther(other), m_bGained(gained) {}
	bool m_bHandled = false;
	oCUIWindow* m_pOther;
	bool m_bGained;
};

// A tooltip shows or goes; the show handler may supply its own window.
class oCUIToolTipEvent : public oCUIEventBase
{
public:
	oCUIToolTipEvent(oCUIWindow* window, bool shown) : oCUIEventBase(window), m_bShown(shown) {}
	bool m_bHandled = false;
	bool m_bShown;
	oCUIWindow* m_pToolTipWindow = nullptr;
};

// A key going down or up, a typed character or a typed code point.
class oCUIKeyEvent : public oCUIEventBase
{
public:
	explicit oCUIKeyEvent(oCUIWindow* window) : oCUIEventBase(window) {}
	bool m_bHandled = false;
	uint32_t m_uCodepoint = 0;
	oSInputKey::EType m_eKey = oSInputKey::None;
	char m_cCharacter = 0;
	bool m_bReleased = false;
	bool m_bStopPropagation = false;
};

// A window with a paint handler is drawn by the handler instead of Draw.
class oCUIPaintEvent : public oCUIEventBase
{
public:
	oCUIPaintEvent(oCUIWindow* window, oCUiDrawer& drawer) : oCUIEventBase(window), m_rDrawer(drawer) {}
	oCUiDrawer& m_rDrawer;
};

// What is dragged: a drag is in progress while the manager's data holds at
// least one object. A drop target takes the drop by emptying the objects.
class oCUiDragData
{
public:
	oCUiDragData();
	~oCUiDragData();
	oCUiDragData(oCUiDragData const&) = delete;
	oCUiDragData& operator=(oCUiDragData const&) = delete;

	// Empties the objects, releases the icon, clears the label; mode 2.
	void Reset();
	bool IsEmpty() const { return m_aObjects.IsEmpty(); }

	oCTVector<oCTypedPtr> m_aObjects;
	oCTRefCountPointer<oCTexture, oCRefCounted> m_pIcon;
	oCTString<char> m_sLabel;
	oCTString<char> m_sFeedbackMessage;
	int32_t m_iMode = 2; // given no meaning by the toolkit
};

// Start: the window may fill the data (set accepted to start the drag).
// Over: the window under the mouse may accept the data (and say why in the
// message); drop is set on the update the left button goes up.
class oCUIDragEvent : public oCUIEventBase
{
public:
	oCUIDragEvent(oCUIWindow* window, oCInt2 const& position, oCUiDragData* data, bool start, bool drop)
		: oCUIEventBase(window), m_i2Position(position), m_pData(data), m_bDrop(drop), m_bStart(start)
	{
	}
	oCInt2 m_i2Position;
	oCUiDragData* m_pData;
	bool m_bAccepted = false;
	bool m_bDrop;
	bool m_bStart;
	oCTString<char> m_sMessage;
};

// Turns the mouse updates of one window into clicks: a press and a release of
// an enabled button, both while the mouse is over the window; leaving the
// window in between cancels the click. The left button is enabled, the right
// one is not.
class oCUIPressableHelper
{
public:
	oCUIPressableHelper() = default;
	virtual ~oCUIPressableHelper() = default;

	// True when a click completes.
	virtual bool OnMouseOver(oCInt2 const& position, oCUIMouseBtnStatus const& status);
	virtual void OnMouseQuit();

	bool m_bLeftEnabled = true;
	bool m_bRightEnabled = false;
	bool m_bArmed = false;
	bool m_bPressedInside = false;
	bool m_bHovered = false;
	oCInt2 m_i2LastPosition{2147483647, 2147483647};
};
