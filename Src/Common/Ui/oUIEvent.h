#pragma once
// The event records the window toolkit hands to window handlers, by
// reference: every one starts with its target window. Also the mouse button
// status of one UI update, built by the engine from the input module's key
// states.

#include <cstdint>

#include "Input/oInputKey.h"
#include "Math/Vectors/oVec.h"

class oCUIWindow;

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
	oCInt2 m_i2MousePos;
	oCUIMouseBtnStatus m_oStatus;
	bool m_bFlag = true; // given no meaning by the toolkit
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

// A handler may cancel the visibility change.
class oCUIVisibleEvent : public oCUIEventBase
{
public:
	oCUIVisibleEvent(oCUIWindow* window, bool visible) : oCUIEventBase(window), m_bVisible(visible) {}
	bool m_bCancel = false;
	bool m_bVisible;
};

class oCUIFocusEvent : public oCUIEventBase
{
public:
	oCUIFocusEvent(oCUIWindow* window, bool gained, oCUIWindow* other) : oCUIEventBase(window), m_pOther(other), m_bGained(gained) {}
	bool m_bHandled = false;
	oCUIWindow* m_pOther;
	bool m_bGained;
};
