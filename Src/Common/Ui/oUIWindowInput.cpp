// How mouse, drag-and-drop and focus events travel through a window tree,
// and the event records' own operations.
#include <cmath>
#include <cstdlib>

#include "Kernel/Containers/oAlloc.h"
#include "Render/Materials/oTexture.h"
#include "Ui/oUIDrawer.h"
#include "Ui/oUIWindow.h"
#include "Ui/oUIWindowMgr.h"

// --- event records ---------------------------------------------------------------------------

oCInt2 oCUIEvent::CalcMouseScreenPos() const
{
	// With no window attached the stored position is returned unchanged.
	return m_pWindow != nullptr ? m_i2MousePos + m_pWindow->ComputeScreenPosition() : m_i2MousePos;
}

oCUiDragData::oCUiDragData() = default;
oCUiDragData::~oCUiDragData() = default;

// OnMouseEvent calls this on the manager's shared record before a new drag is announced, so the
// handler fills an empty record and nothing is left from the previous drag.
void oCUiDragData::Reset()
{
	m_aObjects.Clear();
	m_pIcon.Clear();
	m_sLabel = oCTStr<char>();
	m_iMode = 2;
}

// Returns true just once per click, on the release of an enabled button whose press was also seen
// here. A press and release arriving in the same update still count, because the press is handled
// first.
bool oCUIPressableHelper::OnMouseOver(oCInt2 const& position, oCUIMouseBtnStatus const& status)
{
	oCUISingleMouseBtnStatus const& l = status.m_oLeft;
	oCUISingleMouseBtnStatus const& r = status.m_oRight;
	bool const leftActive = m_bLeftEnabled && (l.m_bDown || l.m_bReleased);
	bool const rightActive = m_bRightEnabled && (r.m_bDown || r.m_bReleased);
	// With no enabled button active and the mouse at rest there is nothing to update.
	if (!leftActive && !rightActive && position == m_i2LastPosition)
		return false;
	m_i2LastPosition = position;
	m_bHovered = true;
	if ((m_bLeftEnabled && l.m_bPressed) || (m_bRightEnabled && r.m_bPressed))
		m_bArmed = m_bPressedInside = true;
	if (m_bArmed && ((m_bLeftEnabled && l.m_bDown) || (m_bRightEnabled && r.m_bDown)))
		m_bPressedInside = true;
	if ((m_bLeftEnabled && l.m_bReleased) || (m_bRightEnabled && r.m_bReleased))
	{
		m_bArmed = false;
		if (m_bPressedInside)
		{
			m_bPressedInside = false;
			return true;
		}
	}
	return false;
}

void oCUIPressableHelper::OnMouseQuit()
{
	// Leaving forgets the press, so dragging out, coming back and then releasing is not a click.
	m_bArmed = m_bPressedInside = m_bHovered = false;
}

// --- handlers ----------------------------------------------------------------------------------

void oCUIWindow::OnDragEvent(oCUIDragEvent& event)
{
	if (m_oDragHandler.IsValid())
		m_oDragHandler.Call(event);
}

void oCUIWindow::OnValueChanged(oCUIValueEvent& event)
{
	if (m_oValueHandler.IsValid())
		m_oValueHandler.Call(event);
}

// --- hit tests ---------------------------------------------------------------------------------

bool oCUIWindow::HitTest(oCInt2 const& point) const
{
	// The low edge is outside and the high edge inside. With two windows 100 wide side by side at
	// x 0 and 100, x 100 hits the first (local 100) and not the second (local 0), so a shared edge
	// never hits both.
	return point.m_iX > 0 && point.m_iX <= GetWidth() && point.m_iY > 0 && point.m_iY <= GetHeight();
}

oCUIWindow* oCUIWindow::GetHigherWindowAt(oCInt2 const& point, bool includeAll) const
{
	// The qualified call tests the plain rectangle even where a derived class has its own HitTest.
	// A child can therefore pass its own test below and still return null here, and the search
	// then goes on to the next sibling.
	if (!oCUIWindow::HitTest(point))
		return nullptr;
	oCUIWindow* const self = const_cast<oCUIWindow*>(this);
	for (oCUIWindow* child : m_lChildren)
	{
		if (!child->IsVisible() || (!includeAll && !child->IsMouseTarget()))
			continue;
		oCInt2 const local = point - child->GetPosition();
		if (child->HitTest(local))
			if (oCUIWindow* found = child->GetHigherWindowAt(local, includeAll))
				return found;
	}
	return self;
}

// The result is relative to the child's window corner, with margin and client offset still
// included; OnMouseOver takes those off after the hit test.
oCInt2 oCUIWindow::_ToChildPoint(oCUIWindow const& child, oCInt2 const& point) const
{
	oCInt2 local = point - child.GetPosition();
	if (child.m_fRotation == 0.0f)
		return local;
	// Turned back about the centre of the child's client area, the point
	// the drawing turns it about.
	oCUIMargin const& m = child.m_oClientMargin;
	oCInt2 const client = child.GetClientSize();
	float const cx = float(m.m_iLeft + child.m_i2ClientOffset.m_iX + client.m_iX / 2);
	float const cy = float(m.m_iTop + child.m_i2ClientOffset.m_iY + client.m_iY / 2);
	float const c = std::cos(child.m_fRotation);
	float const s = std::sin(child.m_fRotation);
	float const dx = float(local.m_iX) - cx;
	float const dy = float(local.m_iY) - cy;
	// This is the inverse rotation. For a quarter turn (c = 0, s = 1) about (50, 50), the point
	// (50, 60) has dx 0 and dy 10 and becomes (60, 50).
	float const x = cx + c * dx + s * dy;
	float const y = cy - s * dx + c * dy;
	return oCInt2(int32_t(x), int32_t(y));
}

// --- mouse -----------------------------------------------------------------------------------------

void oCUIWindow::OnMouseOver(oCInt2 const& position, oCUIMouseBtnStatus const& status)
{
	if (!IsVisible() || m_bDestroying || m_bDestroyed)
		return;
	oCUIEvent event(this, position, status);
	if (m_oMouseHandler.IsValid())
		m_oMouseHandler.Call(event);
	// A handler may destroy the window (delayed): its walk ends there.
	if (m_bDestroyed || m_bDestroying)
		return;
	// The window handles the event before its children do, so a child pressed in the same walk
	// registers as drag candidate after its parent.
	OnMouseEvent(event);
	if (m_bDestroyed || m_bDestroying)
		return;
	bool caught = false;
	// Topmost first. The previous sibling is read before each visit.
	for (oCUIWindow* child = m_lChildren.GetLast(); child != nullptr;)
	{
		oCUIWindow* const below = child->GetPrev();
		if (child->IsVisible() && !child->m_bModalDisabled)
		{
			oCInt2 const local = _ToChildPoint(*child, position);
			if (!caught && child->HitTest(local))
			{
				// A child that is not a mouse target receives the event but doesn't catch it, so
				// siblings beneath are still tried. Once one has caught it, the remaining siblings
				// that were under the mouse get OnMouseQuit instead.
				caught = child->IsMouseTarget();
				// Positions are handed down in the receiver's client space. A child at (10, 20)
				// with left and top margins of 2 and no client offset gets (38, 28) for a parent
				// point of (50, 50).
				child->OnMouseOver(local - oCInt2(child->m_oClientMargin.m_iLeft, child->m_oClientMargin.m_iTop) - child->m_i2ClientOffset,
					status);
			}
			else if (child->IsMouseOver())
				child->OnMouseQuit();
		}
		else if (child->IsMouseOver())
			child->OnMouseQuit();
		if (m_bDestroyed || m_bDestroying)
			return;
		// The children changed under the walk: the rest waits for the next update.
		if (below != nullptr && below->m_pParent != this)
			break;
		child = below;
	}
	oCUIWindowMgr* const mgr = GetMgr();
	if (mgr != nullptr && IsMouseTarget())
	{
		// The children have already run, so a target deeper in the tree claims the slot first and
		// its parents leave it alone.
		if (mgr->_GetMouseOverWindow() == nullptr || mgr->_GetMouseOverWindow() == this)
			mgr->_SetMouseOverWindow(this);
		bool const clicked = status.m_oLeft.m_bPressed || status.m_oRight.m_bPressed || status.m_oMiddle.m_bPressed;
		// Focus follows the same rule: the first window to take it in this frame keeps it, and
		// parents reached later in the walk skip this step.
		if (clicked && mgr->GetWindowFocusThisFrame() == nullptr && IsFocusOnClick())
		{
			mgr->SetFocus(this);
			mgr->_SetWindowFocusThisFrame(this);
			if (m_bDestroyed || m_bDestroying)
				return;
		}
	}
	_SetState(c_uMouseOver, true);
	// The deepest mouse target under the mouse shows its tooltip.
	if (mgr != nullptr && !caught && IsMouseTarget() && mgr->GetToolTipOwner() != this)
	{
		if (!IsModalEnabledRecursive())
			_HideTooltip();
		else
			_ShowTooltip(position + c_i2TooltipMouseOffset);
		if (m_bDestroyed || m_bDestroying)
			return;
	}
	if (status.m_oLeft.m_bDown || status.m_oRight.m_bDown || status.m_oMiddle.m_bDown)
		_HideTooltip();
}

void oCUIWindow::OnMouseQuit()
{
	_SetState(c_uMouseOver, false);
	// Only children still marked as hovered are visited, so the quit follows the hovered branches
	// down.
	for (oCUIWindow* child : m_lChildren)
		if (child->IsMouseOver())
			child->OnMouseQuit();
	_HideTooltip();
}

void oCUIWindow::OnMouseEvent(oCUIEvent& event)
{
	oCUIWindowMgr* const mgr = GetMgr();
	if (mgr == nullptr)
		return;
	oCUISingleMouseBtnStatus const& left = event.m_oStatus.m_oLeft;
	// The start point is in this window's client space. It stays comparable below because only the
	// candidate itself measures against it.
	if (left.m_bPressed)
		mgr->_SetDragCandidate(this, event.m_i2MousePos);
	else if (left.m_bDown && mgr->_GetDragCandidate() == this)
	{
		oCInt2 const d = event.m_i2MousePos - mgr->_GetDragStart();
		// The distance is the sum of both axes, so a move of (3, -4) counts as 7.
		if (std::abs(d.m_iX) + std::abs(d.m_iY) >= c_iDragDistance)
		{
			// Cleared before the handler runs, so one press starts at most one drag.
			mgr->_SetDragCandidate(nullptr, oCInt2(0, 0));
			oCUiDragData& data = mgr->GrabDragData();
			data.Reset();
			oCUIDragEvent drag(this, event.m_i2MousePos, &data, true, false);
			OnDragEvent(drag);
			mgr->_SetDropAccepted(drag.m_bAccepted);
		}
	}
	if (left.m_bReleased)
		mgr->_SetDragCandidate(nullptr, oCInt2(0, 0));
}

void oCUIWindow::StealMouse()
{
	if (oCUIWindowMgr* mgr = GetMgr())
		mgr->SetStealMouseWindow(this);
}

void oCUIWindow::UnStealMouse()
{
	oCUIWindowMgr* const mgr = GetMgr();
	// Only the current holder can release the mouse; a call from another window changes nothing.
	if (mgr != nullptr && mgr->GetStealMouseWindow() == this)
		mgr->SetStealMouseWindow(nullptr);
}

// --- drag over ------------------------------------------------------------------------------------

void oCUIWindow::OnDragOver(oCInt2 const& position, oCUIMouseBtnStatus const& status, oCUiDragData& data)
{
	if (!IsVisible() || !IsEnabled() || m_bModalDisabled || data.IsEmpty() || m_bDestroying || m_bDestroyed)
		return;
	// The last argument marks the drop: it is true in the update where the left button is
	// released.
	oCUIDragEvent event(this, position, &data, false, status.m_oLeft.m_bReleased);
	OnDragEvent(event);
	// Acceptance is only ever raised here, so a child that refuses doesn't undo its parent's yes.
	// The message of the last window to accept is the one that stays.
	if (event.m_bAccepted)
	{
		if (oCUIWindowMgr* mgr = GetMgr())
			mgr->_SetDropAccepted(true);
		data.m_sFeedbackMessage = event.m_sMessage;
	}
	for (oCUIWindow* child = m_lChildren.GetFirst(); child != nullptr;)
	{
		oCUIWindow* const next = child->GetNext();
		if (child->IsEnabled() && child->IsVisible() && !child->m_bModalDisabled)
		{
			oCInt2 const local = position - child->GetPosition();
			// Unlike the mouse walk, nothing is caught here: overlapping siblings are each offered
			// the drag, first to last, until the data is emptied.
			if (child->HitTest(local) && child->IsMouseTarget())
				child->OnDragOver(local - oCInt2(child->m_oClientMargin.m_iLeft, child->m_oClientMargin.m_iTop) - child->m_i2ClientOffset,
					status, data);
			// The drop was taken.
			if (data.IsEmpty() || m_bDestroyed || m_bDestroying)
				return;
		}
		if (next != nullptr && next->m_pParent != this)
			return;
		child = next;
	}
}

// --- focus --------------------------------------------------------------------------------------

void oCUIWindow::SetFocus()
{
	if (oCUIWindowMgr* mgr = GetMgr())
		mgr->SetFocus(this);
}

void oCUIWindow::ForceLostFocus()
{
	// Clears the focus whichever window holds it.
	if (oCUIWindowMgr* mgr = GetMgr())
		mgr->SetFocus(nullptr);
}

bool oCUIWindow::GetHasFocus() const
{
	oCUIWindowMgr const* const mgr = GetMgr();
	return mgr != nullptr && mgr->GetFocus() == this;
}

bool oCUIWindow::GetChildHasFocus() const
{
	oCUIWindowMgr const* const mgr = GetMgr();
	return mgr != nullptr && mgr->GetFocus() != nullptr && IsAncestorOf(*mgr->GetFocus());
}

void oCUIWindow::OnFocus()
{
	if (m_oFocusHandler.IsValid())
	{
		oCUIFocusEvent event(this, true, this);
		m_oFocusHandler.Call(event);
	}
}

void oCUIWindow::OnFocusLost(oCUIWindow* newFocus)
{
	if (m_oFocusHandler.IsValid())
	{
		// A loss passes on the window given as the new focus, while a gain names this window
		// itself.
		oCUIFocusEvent event(this, false, newFocus);
		m_oFocusHandler.Call(event);
	}
}
