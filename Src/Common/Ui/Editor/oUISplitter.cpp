// The sizeable panel and the splitter: their geometry, mouse drags, collapse and strips.
#include "Ui/Editor/oUISplitter.h"

#include <algorithm>

#include "Kernel/Containers/oAlloc.h"
#include "Kernel/Platform/oPlatform.h"
#include "Render/Materials/oTexture.h"
#include "Ui/oUIDrawer.h"
#include "Ui/oUILayouter.h"
#include "Ui/oUIWindowMgr.h"

// Lets the user resize panels by dragging a thin strip, or collapse and restore them by
// double-clicking it. Both windows pass their mouse updates through oSizerMouse, which owns the
// drag's start and end; only when it returns true does the caller turn the movement into sizes.
// The sizeable window changes its own size and, for a left or top strip, its position; the
// splitter changes one kept pane and UpdatePanesSize fits the other around it. Each remembers its
// size before a collapse, and a drag-and-drop over a collapsed one can open it.
void oCUISizeableWindow::StaticConstructor(oCMetaClass&) {}
void oCUISplitterWindow::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCUISizeableWindow)
oREGISTER_CLASS(oCUISplitterWindow)

namespace
{
	oCTResourcePtr<oCTexture> oRequestStrip(oCTStr<char> const& path)
	{
		return oCTexture::RequestFromFilePath(path, oCRscRequest(oCTexture::RqUi));
	}

	// A vertical strip (columns) or a horizontal one (rows), screen pixels.
	void oDrawStrip(oCUiDrawer& drawer, oCTResourcePtr<oCTexture> const& texture, bool vertical, oCInt2 const& at, oCInt2 const& size)
	{
		if (vertical)
			drawer.Draw2DSplitStretchBitmap(texture, oCInt2(0, 0), oCInt2(5, 20), oCInt2(6, 31), oCInt2(7, 32), at, at + size, oColors::White);
		else
			drawer.Draw2DSplitStretchBitmap(texture, oCInt2(0, 0), oCInt2(20, 5), oCInt2(31, 6), oCInt2(32, 7), at, at + size, oColors::White);
	}

	bool oIsDoubleClick(oCUIMouseBtnStatus const& status) { return status.m_oLeft.m_bPressed && status.m_oLeft.m_bEvent; }

	// Does nothing without a drag, so the capture is released only by the drag that took it.
	void oEndSizerDrag(oCUIWindow& window, bool& dragging)
	{
		if (!dragging)
			return;
		dragging = false;
		window.UnStealMouse();
	}

	// One mouse update of a sizer strip or bar, the same for both windows:
	// a double click over it collapses or restores the window, a press over
	// it starts a drag (focus, capture), a release ends it; without a drag
	// the window's own handling runs. True when the caller follows the drag.
	template <class W>
	bool oSizerMouse(W& window, bool over, bool sideBySide, oCUIMouseBtnStatus const& status, oCInt2 const& position, bool& dragging,
		oCInt2& start)
	{
		if (over)
		{
			// Tested before the plain press because a double click also has the pressed flag set
			// and would otherwise start a drag.
			if (oIsDoubleClick(status))
			{
				oEndSizerDrag(window, dragging);
				oPlatform::SetCursorType(oPlatform::oCursor::Default);
				window.ToggleCollapse();
				return false;
			}
			oPlatform::SetCursorType(sideBySide ? oPlatform::oCursor::SizeWE : oPlatform::oCursor::SizeNS);
			if (status.m_oLeft.m_bPressed && !dragging)
			{
				window.SetFocus();
				window.StealMouse();
				start = position;
				dragging = true;
			}
		}
		if (!dragging)
		{
			// The qualified name skips virtual dispatch; a plain call would reach the caller's own
			// override, which calls this function, and recurse without end.
			window.oCUILayoutWindow::OnMouseOver(position, status);
			return false;
		}
		// Asks for the held state, not a release event, so a release that was never heard still
		// ends the drag.
		if (!status.m_oLeft.m_bDown)
		{
			oEndSizerDrag(window, dragging);
			return false;
		}
		return true;
	}
} // namespace

// --- sizeable window ------------------------------------------------------------------------------

oCUISizeableWindow::oCUISizeableWindow()
	: oCUILayoutWindow(*oIUILayouter::Null), m_pStripX(oRequestStrip(c_sSizerStripXPath)), m_pStripY(oRequestStrip(c_sSizerStripYPath))
{
	SetDraggableSizerSide(EBorder::Right);
}

void oCUISizeableWindow::SetDraggableSizerSide(EBorder::Type side)
{
	m_eSide = side;
	int32_t const t = c_iSizerThickness;
	// Room is reserved on the strip's side only, so children laid out in the client area stay
	// clear of it.
	m_oClientMargin = oCUIMargin(side == EBorder::Left ? t : 0, side == EBorder::Top ? t : 0, side == EBorder::Right ? t : 0,
		side == EBorder::Bottom ? t : 0);
}

void oCUISizeableWindow::Dock(EBorder::Type border, int32_t size, int32_t offset)
{
	oCInt2 const parent = m_pParent != nullptr ? m_pParent->GetClientSize() : GetSize();
	switch (border)
	{
	case EBorder::Left:
		SetSize(size, parent.m_iY - offset, true);
		SetPosition(0, offset);
		SetDraggableSizerSide(EBorder::Right);
		SetAttach(oSUIWindowAttach::Top | oSUIWindowAttach::Bottom | oSUIWindowAttach::Left);
		break;
	case EBorder::Right:
		// In a parent of 800 x 600, size 200 and offset 30 give 200 x 570 at (600, 30): the offset
		// leaves a band free at the top, and the strip faces the parent's interior.
		SetSize(size, parent.m_iY - offset, true);
		SetPosition(parent.m_iX - size, offset);
		SetDraggableSizerSide(EBorder::Left);
		SetAttach(oSUIWindowAttach::Top | oSUIWindowAttach::Bottom | oSUIWindowAttach::Right);
		break;
	case EBorder::Top:
		SetSize(parent.m_iX - offset, size, true);
		SetPosition(offset, 0);
		SetDraggableSizerSide(EBorder::Bottom);
		SetAttach(oSUIWindowAttach::Top | oSUIWindowAttach::Left | oSUIWindowAttach::Right);
		break;
	case EBorder::Bottom:
		SetSize(parent.m_iX - offset, size, true);
		SetPosition(offset, parent.m_iY - size);
		SetDraggableSizerSide(EBorder::Top);
		SetAttach(oSUIWindowAttach::Bottom | oSUIWindowAttach::Left | oSUIWindowAttach::Right);
		break;
	}
}

bool oCUISizeableWindow::IsMouseOverSizer(oCInt2 const& p) const
{
	int32_t const t = c_iSizerThickness;
	switch (m_eSide)
	{
	case EBorder::Left:
		// The left margin shifts the client origin right by t, so in client coordinates this strip
		// lies at or below 0. A strip on the right or bottom has no such margin before it and is
		// tested against the window's full size.
		return -t <= p.m_iX && p.m_iX <= 0;
	case EBorder::Right:
		return GetWidth() - t < p.m_iX && p.m_iX < GetWidth();
	case EBorder::Top:
		return -t <= p.m_iY && p.m_iY <= 0;
	case EBorder::Bottom:
		return GetHeight() - t < p.m_iY && p.m_iY < GetHeight();
	}
	return false;
}

void oCUISizeableWindow::ToggleCollapse()
{
	bool const horizontal = _IsHorizontalAxis();
	int32_t const current = _GetAxisSize();
	int32_t next = c_iSizerThickness;
	if (IsCollapsed())
	{
		// The children may have grown while collapsed, so the restored size is the largest of the
		// remembered size, what they need with the margins, and the minimum: 120 remembered but
		// 300 needed opens at 300 or more.
		oCInt2 const need = oIUILayouter::BoundChildren->CalcChildrenSize(*this);
		int32_t const children = horizontal ? need.m_iX + m_oClientMargin.m_iLeft + m_oClientMargin.m_iRight
											: need.m_iY + m_oClientMargin.m_iTop + m_oClientMargin.m_iBottom;
		next = std::max({m_iSizeBeforeCollapse, children, c_iMinRestoredSize});
	}
	else
		m_iSizeBeforeCollapse = current;
	// A sizer on the left or top moves the window so that its far side stays.
	oCInt2 position = GetPosition();
	// At x 500 and width 200, collapsing to t moves x to 500 - (t - 200) = 700 - t, so the right
	// edge stays at 700.
	if (m_eSide == EBorder::Left)
		position.m_iX -= next - current;
	else if (m_eSide == EBorder::Top)
		position.m_iY -= next - current;
	SetPosition(position.m_iX, position.m_iY);
	if (horizontal)
		SetSize(next, GetHeight(), true);
	else
		SetSize(GetWidth(), next, true);
}

void oCUISizeableWindow::Collapse()
{
	if (_GetAxisSize() > c_iSizerThickness)
		ToggleCollapse();
}

void oCUISizeableWindow::UnCollapse()
{
	if (IsCollapsed())
		ToggleCollapse();
}

void oCUISizeableWindow::OnMouseOver(oCInt2 const& position, oCUIMouseBtnStatus const& status)
{
	if (!oSizerMouse(*this, IsMouseOverSizer(position), _IsHorizontalAxis(), status, position, m_bDragging, m_i2DragStart))
		return;
	int32_t const t = c_iSizerThickness;
	oCInt2 const d = position - m_i2DragStart;
	oCInt2 moved(0, 0);
	switch (m_eSide)
	{
	case EBorder::Right:
		SetSize(std::max(t, GetWidth() + d.m_iX), GetHeight(), true);
		break;
	case EBorder::Bottom:
		SetSize(GetWidth(), std::max(t, GetHeight() + d.m_iY), true);
		break;
	case EBorder::Left:
	{
		// The cap leaves a width of at least t: at width 200 a move of 300 becomes 200 - t.
		int32_t const dx = std::min(d.m_iX, GetWidth() - t);
		// The drag start must follow what was really moved: start -3 and position 7 give a move of
		// 10, and 7 - 10 leaves the start at -3, where the pointer lies in the shifted window.
		moved.m_iX = dx;
		SetPosition(GetPosition().m_iX + dx, GetPosition().m_iY);
		SetSize(GetWidth() - dx, GetHeight(), true);
		break;
	}
	case EBorder::Top:
	{
		int32_t const dy = std::min(d.m_iY, GetHeight() - t);
		moved.m_iY = dy;
		SetPosition(GetPosition().m_iX, GetPosition().m_iY + dy);
		SetSize(GetWidth(), GetHeight() - dy, true);
		break;
	}
	}
	// The window moved under the mouse: the next position is taken from here.
	m_i2DragStart = position - moved;
}

void oCUISizeableWindow::DrawWithChildren(oCUiDrawer& drawer)
{
	oCUILayoutWindow::DrawWithChildren(drawer);
	if (!drawer.IsClipDrawable())
		return;
	drawer.ApplyClip();
	int32_t const t = c_iSizerThickness;
	// Window origin, not client origin, because the strip lies in the margin.
	oCInt2 const at = drawer.GetOrigin();
	switch (m_eSide)
	{
	case EBorder::Top:
		oDrawStrip(drawer, m_pStripY, false, at, oCInt2(GetWidth(), t));
		break;
	case EBorder::Bottom:
		oDrawStrip(drawer, m_pStripY, false, at + oCInt2(0, GetHeight() - t), oCInt2(GetWidth(), t));
		break;
	case EBorder::Left:
		oDrawStrip(drawer, m_pStripX, true, at, oCInt2(t, GetHeight()));
		break;
	case EBorder::Right:
		oDrawStrip(drawer, m_pStripX, true, at + oCInt2(GetWidth() - t, 0), oCInt2(t, GetHeight()));
		break;
	}
}

void oCUISizeableWindow::OnDragEvent(oCUIDragEvent& event)
{
	oCUILayoutWindow::OnDragEvent(event);
	oCUIWindowMgr const* const mgr = GetMgr();
	// Opens a strip-sized panel so that the drag can reach its content; a larger panel is left as
	// it is.
	if (mgr != nullptr && mgr->IsDragging() && _GetAxisSize() <= c_iSizerThickness)
		ToggleCollapse();
}

// --- splitter ---------------------------------------------------------------------------------------

oCUISplitterWindow::oCUISplitterWindow() : oCUILayoutWindow(*oIUILayouter::Null)
{
	m_pFirst = oNew<oCUILayoutWindow>(*oIUILayouter::Null);
	m_pSecond = oNew<oCUILayoutWindow>(*oIUILayouter::Null);
	for (oCUIWindow* pane : {m_pFirst, m_pSecond})
	{
		AddChild(*pane);
		pane->SetSize(c_iInitialPaneSize, pane->GetHeight(), true);
	}
	m_pBar = oRequestStrip(c_sSizerStripXPath);
}

oCUIWindow* oCUISplitterWindow::GetKeptPane() const
{
	// The kept pane holds its size along the split when the window is resized; the other takes
	// what remains.
	return m_eMode == ESplitterMode::RightKept || m_eMode == ESplitterMode::BottomKept ? m_pSecond : m_pFirst;
}

void oCUISplitterWindow::_SetKeptSize(int32_t size)
{
	oCUIWindow& kept = *GetKeptPane();
	if (_IsSideBySide())
		kept.SetSize(size, kept.GetHeight(), true);
	else
		kept.SetSize(kept.GetWidth(), size, true);
}

void oCUISplitterWindow::UpdatePanesSize()
{
	if (m_pFirst == nullptr || m_pSecond == nullptr)
		return;
	oCInt2 const client = GetClientSize();
	int32_t const t = c_iSizerThickness;
	int32_t const w = client.m_iX, h = client.m_iY;
	switch (m_eMode)
	{
	case ESplitterMode::LeftKept:
	{
		// Client width 500 and a first pane of 120 put the second at 120 + t with 380 - t; a kept
		// pane wider than the client leaves it 0, never a negative width.
		int32_t const w1 = m_pFirst->GetWidth();
		m_pFirst->SetPosition(0, 0);
		m_pFirst->SetSize(w1, h, true);
		m_pSecond->SetPosition(w1 + t, 0);
		m_pSecond->SetSize(std::max(0, w - w1 - t), h, true);
		break;
	}
	case ESplitterMode::RightKept:
	{
		int32_t const w2 = m_pSecond->GetWidth();
		m_pFirst->SetPosition(0, 0);
		m_pFirst->SetSize(std::max(0, w - w2 - t), h, true);
		// Placed from the first pane's new width, so the first has to be sized before this line.
		m_pSecond->SetPosition(m_pFirst->GetWidth() + t, 0);
		m_pSecond->SetSize(w2, h, true);
		break;
	}
	case ESplitterMode::BottomKept:
	{
		int32_t const h2 = m_pSecond->GetHeight();
		m_pFirst->SetPosition(0, 0);
		m_pFirst->SetSize(w, std::max(0, h - h2 - t), true);
		m_pSecond->SetPosition(0, m_pFirst->GetHeight() + t);
		m_pSecond->SetSize(w, h2, true);
		break;
	}
	case ESplitterMode::TopKept:
	{
		int32_t const h1 = m_pFirst->GetHeight();
		m_pFirst->SetPosition(0, 0);
		m_pFirst->SetSize(w, h1, true);
		m_pSecond->SetPosition(0, h1 + t);
		m_pSecond->SetSize(w, std::max(0, h - h1 - t), true);
		break;
	}
	}
}

void oCUISplitterWindow::SetSplitterMode(ESplitterMode::Type mode, int32_t size)
{
	// Set first because the kept pane, and so everything below, is chosen by the mode.
	m_eMode = mode;
	m_pBar = oRequestStrip(_IsSideBySide() ? c_sSizerStripXPath : c_sSizerStripYPath);
	oCUIWindow const& kept = *GetKeptPane();
	oCInt2 const need = oIUILayouter::BoundChildren->CalcChildrenSize(const_cast<oCUIWindow&>(kept));
	// The requested size is a lower bound: 100 asked with children needing 180 gives 180.
	_SetKeptSize(std::max(size, _IsSideBySide() ? need.m_iX : need.m_iY));
	UpdatePanesSize();
}

void oCUISplitterWindow::ToggleCollapse()
{
	int32_t const kept = _Along(*GetKeptPane());
	if (kept > 0)
	{
		m_iSizeBeforeCollapse = kept;
		_SetKeptSize(0);
	}
	else
		_SetKeptSize(m_iSizeBeforeCollapse);
	UpdatePanesSize();
}

// A kept pane dragged down to 8 pixels or less already counts as collapsed, not only one at 0.
bool oCUISplitterWindow::IsCollapsed() const { return _Along(*GetKeptPane()) < 9; }

bool oCUISplitterWindow::IsMouseOverSizer(oCInt2 const& position) const
{
	// The bar begins where the first pane ends in every mode, whichever pane is kept.
	int32_t const first = _Along(*m_pFirst);
	int32_t const at = _IsSideBySide() ? position.m_iX : position.m_iY;
	return first < at && at < first + c_iSizerThickness;
}

void oCUISplitterWindow::OnSizeChanged(oCIntRect const& previous)
{
	oCUILayoutWindow::OnSizeChanged(previous);
	UpdatePanesSize();
}

void oCUISplitterWindow::OnMouseOver(oCInt2 const& position, oCUIMouseBtnStatus const& status)
{
	if (!oSizerMouse(*this, IsMouseOverSizer(position), _IsSideBySide(), status, position, m_bDragging, m_i2DragStart))
		return;
	int32_t const d = _IsSideBySide() ? position.m_iX - m_i2DragStart.m_iX : position.m_iY - m_i2DragStart.m_iY;
	bool const firstKept = GetKeptPane() == m_pFirst;
	// The kept pane stays inside the window, so that neither pane gets a
	// negative size.
	int32_t const kept = _Along(*GetKeptPane()) + (firstKept ? d : -d);
	// A kept second pane shrinks as the bar moves right or down, hence the sign above. With an
	// extent of 500 the size stays within 0 and 500 - t; the inner maximum keeps the upper bound
	// from falling under the lower, which std::clamp requires.
	_SetKeptSize(std::clamp(kept, 0, std::max(0, _Extent() - c_iSizerThickness)));
	UpdatePanesSize();
	// Unlike a window with a left or top sizer, the splitter itself does not move, so the position
	// serves unchanged.
	m_i2DragStart = position;
}

void oCUISplitterWindow::DrawWithChildren(oCUiDrawer& drawer)
{
	oCUILayoutWindow::DrawWithChildren(drawer);
	if (!drawer.IsClipDrawable())
		return;
	drawer.ApplyClip();
	oCInt2 const at = drawer.GetClientOrigin();
	oCInt2 const client = GetClientSize();
	int32_t const t = c_iSizerThickness;
	if (_IsSideBySide())
		oDrawStrip(drawer, m_pBar, true, at + oCInt2(m_pFirst->GetWidth(), 0), oCInt2(t, client.m_iY));
	else
		oDrawStrip(drawer, m_pBar, false, at + oCInt2(0, m_pFirst->GetHeight()), oCInt2(client.m_iX, t));
}

void oCUISplitterWindow::OnDragEvent(oCUIDragEvent& event)
{
	oCUILayoutWindow::OnDragEvent(event);
	oCUIWindowMgr const* const mgr = GetMgr();
	// The pointer has to be over the bar as well, so a drag passing over the other pane leaves the
	// kept one collapsed.
	if (mgr != nullptr && mgr->IsDragging() && _Along(*GetKeptPane()) <= c_iSizerThickness && IsMouseOverSizer(event.m_i2Position))
		ToggleCollapse();
}
