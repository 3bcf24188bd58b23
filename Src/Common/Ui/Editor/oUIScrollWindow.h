#pragma once
// Vertical scrolling by a window's children offset, for windows whose
// children reach beyond them.
//
// oCUiScrollHelper: the geometry of a flat, untextured bar and its drawing.
// The cursor's length is content / (2 content - view) of the bar: all of it
// when the content just overflows, never under half.
//
// oCUiScrollProxy: the mouse side, for any window that scrolls its children
// (the scroll window, the pop-up menu): the wheel while the window or a
// child has the focus, a drag of the bar in the window's right margin with
// the mouse captured, and the clamping of the offset to the content size its
// owner sets.
//
// oCUIScrollWindow: a plain window (Null layouter: children keep the
// positions they are given) with 15-pixel right and bottom margins for the
// bar; it measures its visible children as it draws.
//
//     oCUIScrollWindow* list = oNew<oCUIScrollWindow>();
//     panel->AddChild(*list);
//     list->SetSize(300, 200, true);
//     for (...) list->AddLabel(...)->SetPosition(0, 20 * i);
//     list->ScrollToBottom();
//
// Main thread only.

#include <cstdint>

#include "Math/Vectors/oVec.h"
#include "Ui/oUIWindow.h"

class oCUiScrollHelper
{
public:
	// Fractions of the bar's length.
	struct oCUiScrollInfo
	{
		float m_fPosition = 0.f;
		float m_fSize = 0.f;
	};
	static constexpr int32_t c_iThickness = 15;

	// False (info untouched) when the view holds the content or is empty.
	// offset is the children offset along the axis: 0 at the start, view -
	// content at the end. In integers as the bar has always been drawn:
	// size = (c v / (2c - v)) / v, position = ((v - (int)(size v)) offset /
	// (v - c)) / v.
	static bool ComputeScrollInfo(int32_t content, int32_t view, int32_t offset, oCUiScrollInfo& info);
	// The bar along the right (bottom) edge of the rectangle: white, outlined
	// in gray, the cursor in gray.
	static void DrawVerticalScroll(oCUiDrawer& drawer, oCUiScrollInfo const& info, oCInt2 const& origin, oCInt2 const& size);
	static void DrawHorizontalScroll(oCUiDrawer& drawer, oCUiScrollInfo const& info, oCInt2 const& origin, oCInt2 const& size);
	static int32_t GetScrollThickness() { return c_iThickness; }
};

class oCUiScrollProxy
{
public:
	explicit oCUiScrollProxy(oCUIWindow& window) : m_rWindow(window) {}
	oCUiScrollProxy(oCUiScrollProxy const&) = delete;
	oCUiScrollProxy& operator=(oCUiScrollProxy const&) = delete;

	// position in the window's coordinates (from its top-left corner). True
	// while a drag of the bar owns the mouse (the window's children should
	// not hear it). A window too short for its bar's free travel does not
	// follow the drag.
	bool HandleMouseOver(oCInt2 const& position, oCUIMouseBtnStatus const& status);
	// Each offset component into [client - content, 0] when the content is
	// larger than the client area, else 0.
	void ClampScroll();
	// The mouse is right of the client area.
	bool IsOverBar(oCInt2 const& position) const;

	bool IsDragging() const { return m_bDragging; }
	oCInt2 const& GetContentSize() const { return m_i2ContentSize; }
	void SetContentSize(oCInt2 const& size) { m_i2ContentSize = size; }

private:
	bool m_bDragging = false;
	oCUIWindow& m_rWindow;
	oCInt2 m_i2ContentSize{0, 0};
};

class oCUIScrollWindow : public oCUIWindow
{
	oREFLECTED_VIRTUAL_CLASS(oCUIScrollWindow, oCUIWindow, 21389248)
public:
	// The Null layouter, margins 0, 0, 15, 15.
	oCUIScrollWindow();

	// The window and its children, then the bar when the content is taller
	// than the client area.
	void DrawWithChildren(oCUiDrawer& drawer) override;
	// The bar first; the children hear the mouse unless it drags the bar.
	void OnMouseOver(oCInt2 const& position, oCUIMouseBtnStatus const& status) override;

	void ScrollToTop();
	// The content's end at the client area's bottom (the top when it fits).
	void ScrollToBottom();
	// The far corner of the visible children's union; (0, 0) without any.
	oCInt2 ComputeChildrenSize() const;
	oCUiScrollProxy& GrabScrollProxy() { return m_oProxy; }

private:
	oCUiScrollProxy m_oProxy;
};
