// Window geometry: sizes, attachment and the fits inside the parent, minimum
// sizes and the layout passes.
#include <algorithm>
#include <cmath>

#include "Ui/oUILayouter.h"
#include "Ui/oUIWindow.h"

namespace
{
	// Above 0 while a recursive minimum-size pass runs: sizes follow once at
	// its end instead of once per window.
	int g_iRecurseRecalcMinSize = 0;
} // namespace

// --- sizes and position -------------------------------------------------------------------

void oCUIWindow::SetPosition(int32_t x, int32_t y)
{
	// Both rects take the new corner, so a move alone leaves no difference between them. The
	// children need no layout: their positions are relative to this window.
	m_oRect.m_i2TopLeft = oCInt2(x, y);
	m_oLastNotifiedRect.m_i2TopLeft = m_oRect.m_i2TopLeft;
}

// SetSize, SetWidth and SetHeight all end here. An unchanged size causes neither layout nor event;
// otherwise the old rect is kept for OnSizeChanged, which compares the sizes.
void oCUIWindow::_Resize(oCInt2 const& size)
{
	if (size == m_oRect.m_i2Size)
		return;
	oCIntRect const previous = m_oRect;
	m_oRect.m_i2Size = size;
	OnSizeChanged(previous);
}

void oCUIWindow::SetSize(int32_t width, int32_t height, bool disableAuto)
{
	// The flags go before the resize, because _Resize can run LayoutChildren, which overwrites the
	// size of an axis that is still automatic.
	if (disableAuto)
		m_bAutoWidth = m_bAutoHeight = false;
	_Resize(oCInt2(width, height));
}

void oCUIWindow::SetWidth(int32_t width)
{
	m_bAutoWidth = false;
	_Resize(oCInt2(width, GetHeight()));
}

void oCUIWindow::SetHeight(int32_t height)
{
	m_bAutoHeight = false;
	_Resize(oCInt2(GetWidth(), height));
}

oCInt2 oCUIWindow::GetClientSize() const
{
	return oCInt2(GetWidth() - m_oClientMargin.m_iLeft - m_oClientMargin.m_iRight,
		GetHeight() - m_oClientMargin.m_iTop - m_oClientMargin.m_iBottom);
}

void oCUIWindow::SetAttach(uint32_t flags)
{
	m_uAttach = flags;
	// A stretch needs both bits of an axis; the size then comes from the parent, so the automatic
	// size goes off. One edge alone, such as Left, leaves it on. Nothing moves here.
	if ((flags & oSUIWindowAttach::Horizontal) == oSUIWindowAttach::Horizontal)
		m_bAutoWidth = false;
	if ((flags & oSUIWindowAttach::Vertical) == oSUIWindowAttach::Vertical)
		m_bAutoHeight = false;
}

oCInt2 oCUIWindow::ComputeScreenPosition() const
{
	// Adds each ancestor's corner, client offset and left and top margins, but not this window's
	// own, so the result is its outer corner. A window at (5, 5) in a root at (100, 50) with
	// margins 4 and 20 and no offset is at (109, 75).
	oCInt2 position = m_oRect.m_i2TopLeft;
	for (oCUIWindow const* p = m_pParent; p != nullptr; p = p->m_pParent)
		position += p->m_oRect.m_i2TopLeft + p->m_i2ClientOffset + oCInt2(p->m_oClientMargin.m_iLeft, p->m_oClientMargin.m_iTop);
	return position;
}

// --- attachment and fits ---------------------------------------------------------------------

void oCUIWindow::MoveTo(uint32_t attach, bool keep)
{
	if (m_pParent == nullptr)
		return;
	oCUIWindow const& parent = *m_pParent;
	oCUIMargin const& m = parent.m_oClientMargin;
	oCUIMargin const& a = m_oAttachMargin;
	int32_t x = m_oRect.m_i2TopLeft.m_iX;
	int32_t y = m_oRect.m_i2TopLeft.m_iY;
	// Each mask leaves the bits of one axis: one bit places the window at that edge, both stretch
	// it, and none keeps the coordinate read above.
	switch (attach & oSUIWindowAttach::Vertical)
	{
	case oSUIWindowAttach::Top: y = a.m_iTop + m.m_iTop; break;
	case oSUIWindowAttach::Vertical:
		SetHeight(parent.GetHeight() - m.m_iTop - m.m_iBottom - a.m_iTop - a.m_iBottom);
		y = a.m_iTop + m.m_iTop;
		break;
	case oSUIWindowAttach::Bottom: y = parent.GetHeight() - m.m_iBottom - GetHeight() - a.m_iBottom; break;
	default: break;
	}
	switch (attach & oSUIWindowAttach::Horizontal)
	{
	case oSUIWindowAttach::Left: x = a.m_iLeft + m.m_iLeft; break;
	case oSUIWindowAttach::Right: x = parent.GetWidth() - m.m_iRight - GetWidth() - a.m_iRight; break;
	case oSUIWindowAttach::Horizontal:
		SetWidth(parent.GetWidth() - m.m_iLeft - m.m_iRight - a.m_iLeft - a.m_iRight);
		x = a.m_iLeft + m.m_iLeft;
		break;
	default: break;
	}
	// The stretches notified their own size changes; the move itself is none.
	SetPosition(x, y);
	if (keep)
		SetAttach(attach);
}

void oCUIWindow::MoveToCenter()
{
	if (m_pParent == nullptr)
		return;
	// A window larger than the client area gets a negative corner: 160 in 100 gives (100 - 160) /
	// 2 = -30.
	oCInt2 const client = m_pParent->GetClientSize();
	SetPosition((client.m_iX - GetWidth()) / 2, (client.m_iY - GetHeight()) / 2);
}

void oCUIWindow::MoveToCenterX()
{
	if (m_pParent == nullptr)
		return;
	oCUIMargin const& m = m_pParent->m_oClientMargin;
	oCIntRect const previous = m_oRect;
	SetPosition(m.m_iLeft + (m_pParent->GetWidth() - m.m_iLeft - m.m_iRight - GetWidth()) / 2, m_oRect.m_i2TopLeft.m_iY);
	OnSizeChanged(previous);
}

void oCUIWindow::MoveToCenterY()
{
	if (m_pParent == nullptr)
		return;
	oCUIMargin const& m = m_pParent->m_oClientMargin;
	oCIntRect const previous = m_oRect;
	SetPosition(m_oRect.m_i2TopLeft.m_iX, m.m_iTop + (m_pParent->GetHeight() - m.m_iTop - m.m_iBottom - GetHeight()) / 2);
	OnSizeChanged(previous);
}

void oCUIWindow::FitToParent(bool keep, unsigned inset)
{
	if (m_pParent == nullptr)
		return;
	oCUIMargin const& m = m_pParent->m_oClientMargin;
	// The cap keeps 2 * i within int32_t: 2 * 0x3FFFFFFF is 0x7FFFFFFE.
	int32_t const i = int32_t(std::min(inset, 0x3FFFFFFFu));
	SetPosition(i, i);
	SetSize(m_pParent->GetWidth() - 2 * i - m.m_iLeft - m.m_iRight, m_pParent->GetHeight() - 2 * i - m.m_iTop - m.m_iBottom, true);
	if (keep)
		SetAttach(oSUIWindowAttach::All);
}

void oCUIWindow::FitToParentWidth()
{
	if (m_pParent != nullptr)
		SetWidth(m_pParent->GetClientSize().m_iX);
}

void oCUIWindow::FitToParentHeight()
{
	if (m_pParent != nullptr)
		SetHeight(m_pParent->GetClientSize().m_iY);
}

void oCUIWindow::FitToParentKeepRatio()
{
	if (GetHeight() != 0)
		FitToParentWithRatio(float(GetWidth()) / float(GetHeight()));
}

void oCUIWindow::FitToParentWithRatio(float ratio)
{
	// The negated test also catches NaN, which ratio <= 0.0f would let through.
	if (m_pParent == nullptr || !(ratio > 0.0f) || !std::isfinite(ratio))
		return;
	oCInt2 const client = m_pParent->GetClientSize();
	float const w = float(client.m_iX);
	float const h = float(client.m_iY);
	// ratio > W / H, multiplied out so that an empty parent divides nothing.
	if (ratio * h > w)
		SetSize(client.m_iX, int32_t(w / ratio), true);
	else
		SetSize(int32_t(h * ratio), client.m_iY, true);
	// Sized first, since the centring reads the size. In a client area of 800 x 600, ratio 2 gives
	// 1200 > 800, so 800 x 400 at (0, 100); ratio 1 gives 600 x 600 at (100, 0).
	MoveToCenter();
}

void oCUIWindow::EnsureFitsInParent(bool resize)
{
	if (m_pParent == nullptr)
		return;
	oCUIWindow const& parent = *m_pParent;
	oCUIMargin const& a = m_oAttachMargin;
	// The low edge wins when the window is too big and high falls below low. In a parent 100 wide
	// without attach margins, a window 30 wide at 90 goes to 70, and one 150 wide goes to 0.
	auto place = [](int32_t v, int32_t low, int32_t high) { return v <= low ? low : std::min(v, std::max(low, high)); };
	int32_t const x = place(m_oRect.m_i2TopLeft.m_iX, a.m_iLeft, parent.GetWidth() - a.m_iRight - GetWidth());
	int32_t const y = place(m_oRect.m_i2TopLeft.m_iY, a.m_iTop, parent.GetHeight() - a.m_iBottom - GetHeight());
	SetPosition(x, y);
	if (!resize)
		return;
	if (GetWidth() > parent.GetWidth() - a.m_iRight - x)
		SetWidth(parent.GetWidth() - a.m_iRight - x);
	if (GetHeight() > parent.GetHeight() - a.m_iBottom - y)
		SetHeight(parent.GetHeight() - a.m_iBottom - y);
}

// Fits the window into the parent, moves it sideways off r where there is room, and fits it again
// because x changed. Only horizontal spans are compared. With no room on either side it stays over
// r.
void oCUIWindow::EnsureFitsInParent(oCIntRect const& r, bool resize)
{
	if (m_pParent == nullptr)
		return;
	EnsureFitsInParent(resize);
	int32_t const right = r.GetRight();
	int32_t const x = m_oRect.m_i2TopLeft.m_iX;
	int32_t const w = GetWidth();
	// Over r, or starting left of it and reaching past it: beside it.
	if ((r.m_i2TopLeft.m_iX <= x && x <= right) || (x < r.m_i2TopLeft.m_iX && x + w >= right))
	{
		if (m_pParent->GetWidth() >= right + w)
			SetPosition(2 * right - x, m_oRect.m_i2TopLeft.m_iY);
		else if (r.m_i2TopLeft.m_iX - w >= 0)
			SetPosition(r.m_i2TopLeft.m_iX - w, m_oRect.m_i2TopLeft.m_iY);
	}
	EnsureFitsInParent(resize);
}

// --- minimum sizes ------------------------------------------------------------------------------

void oCUIWindow::SetMinInternalClientSize(oCInt2 const& size)
{
	m_i2MinInternalClientSize = size;
	OnMinSizeChanged();
}

void oCUIWindow::OnMinSizeChanged()
{
	if (g_iRecurseRecalcMinSize > 0)
		return;
	oCIntRect const previous = m_oRect;
	// Written straight into m_oRect, since SetWidth and SetHeight would switch the automatic size
	// off. One OnSizeChanged then covers both axes. Minimums of 100 and 120 with margins of 5 and
	// 5 give 130.
	if (m_bAutoWidth)
		m_oRect.m_i2Size.m_iX = std::max(m_i2MinClientSize.m_iX, m_i2MinInternalClientSize.m_iX) + m_oClientMargin.m_iLeft + m_oClientMargin.m_iRight;
	if (m_bAutoHeight)
		m_oRect.m_i2Size.m_iY = std::max(m_i2MinClientSize.m_iY, m_i2MinInternalClientSize.m_iY) + m_oClientMargin.m_iTop + m_oClientMargin.m_iBottom;
	OnSizeChanged(previous);
}

void oCUIWindow::_RecurseRecalcMinSize()
{
	// A counter and not a flag, so that the end of a nested pass does not lift the suppression for
	// the outer one. It is shared by all windows.
	++g_iRecurseRecalcMinSize;
	struct oSRecalc
	{
		static void Rec(oCUIWindow& w)
		{
			w.RecalcMinClientSize();
			for (oCUIWindow* child : w.GetChildren())
				Rec(*child);
		}
	};
	oSRecalc::Rec(*this);
	--g_iRecurseRecalcMinSize;
}

// Returns the size and leaves m_oRect alone. A fixed axis starts from the current size, an
// automatic one from the children plus margins; then the minimums apply. Children 80 wide with
// margins of 5 and 5 make 90, which a minimum of 100 lifts to 100.
oCInt2 oCUIWindow::CalcMinSizeWithChildren() const
{
	oCInt2 size = m_oRect.m_i2Size;
	if (m_bAutoWidth || m_bAutoHeight)
	{
		oCInt2 const children = CalcRequiredChildrenSize();
		if (m_bAutoWidth)
			size.m_iX = m_oClientMargin.m_iLeft + children.m_iX + m_oClientMargin.m_iRight;
		if (m_bAutoHeight)
			size.m_iY = m_oClientMargin.m_iTop + children.m_iY + m_oClientMargin.m_iBottom;
	}
	size.m_iX = std::max(size.m_iX, std::max(m_i2MinClientSize.m_iX, m_i2MinInternalClientSize.m_iX));
	size.m_iY = std::max(size.m_iY, std::max(m_i2MinClientSize.m_iY, m_i2MinInternalClientSize.m_iY));
	return size;
}

oCInt2 oCUIWindow::CalcRequiredChildrenSize() const { return m_pLayouter->CalcChildrenSize(const_cast<oCUIWindow&>(*this)); }

void oCUIWindow::CalcCurrentChildrenBounds(oCIntRect& bounds, bool includeHidden) const
{
	bounds = m_oRect;
	for (oCUIWindow const* child : m_lChildren)
	{
		if (!includeHidden && !child->IsVisible())
			continue;
		oCIntRect inner;
		// Passing false limits includeHidden to the direct children; hidden windows further down
		// are left out in either case.
		child->CalcCurrentChildrenBounds(inner, false);
		inner.m_i2TopLeft += m_oRect.m_i2TopLeft;
		oCIntRect const joined = bounds;
		bounds.ComputeUnion(joined, inner);
	}
}

// --- layout -----------------------------------------------------------------------------------------

void oCUIWindow::LayoutChildren(bool allowResize)
{
	if (m_bLayoutLocked || m_bDestroying)
		return;
	OnLayouChildren();
	if (!allowResize || (!m_bAutoWidth && !m_bAutoHeight))
	{
		m_pLayouter->LayoutChildren(*this);
		return;
	}
	// The size is set directly, because _Resize would come back here through OnSizeChanged. It is
	// set before LayoutChildren so that the children are placed in the new size, and the handler
	// runs when they are in place.
	oCIntRect const before = m_oRect;
	oCInt2 const children = m_pLayouter->CalcChildrenSize(*this);
	if (m_bAutoWidth)
		m_oRect.m_i2Size.m_iX = m_oClientMargin.m_iLeft + children.m_iX + m_oClientMargin.m_iRight;
	if (m_bAutoHeight)
		m_oRect.m_i2Size.m_iY = m_oClientMargin.m_iTop + children.m_iY + m_oClientMargin.m_iBottom;
	m_pLayouter->LayoutChildren(*this);
	if (m_oRect.m_i2Size != before.m_i2Size && m_oSizeHandler.IsValid())
	{
		oCUISizeEvent event(this, before);
		m_oSizeHandler.Call(event);
	}
}

void oCUIWindow::LayoutAllParents()
{
	// A locked window or ancestor holds the layout until its unlock; a tree
	// being destroyed is laid out once it is gone, by its parent.
	for (oCUIWindow const* w = this; w != nullptr; w = w->m_pParent)
	{
		if (w->m_bDestroying)
			return;
		// A locked root other than this window does not stop the pass: its own LayoutChildren
		// returns at once, but the windows below it are still laid out.
		if (w->m_bLayoutLocked && (w == this || w->m_pParent != nullptr))
			return;
	}
	LayoutChildren(true);
	m_oLastNotifiedRect = m_oRect;
	for (oCUIWindow* ancestor = m_pParent; ancestor != nullptr; ancestor = ancestor->m_pParent)
	{
		ancestor->LayoutChildren(true);
		// A fixed size does not follow the content, so nothing further up is affected. The fixed
		// ancestor itself is laid out before the stop, because the child inside it may have grown.
		if (ancestor->m_bLayoutLocked || (!ancestor->m_bAutoWidth && !ancestor->m_bAutoHeight))
			break;
	}
}

void oCUIWindow::UnlockLayoutUpdate()
{
	if (!m_bLayoutLocked)
		return;
	// Cleared first, or LayoutAllParents would return at this window. Locks are not counted: one
	// unlock is enough.
	m_bLayoutLocked = false;
	LayoutAllParents();
}

void oCUIWindow::OnSizeChanged(oCIntRect const& previous)
{
	if (previous.m_i2Size == m_oRect.m_i2Size)
		return;
	// Attached children follow the change of size (a move alone moves them
	// with the window).
	m_oLastNotifiedRect = oCIntRect(m_oRect.m_i2TopLeft, previous.m_i2Size);
	// A window stretched on either axis takes its size from its parent, so the change is passed
	// down to the children only. Otherwise the parents may have to follow it.
	if ((m_uAttach & oSUIWindowAttach::Horizontal) == oSUIWindowAttach::Horizontal ||
		(m_uAttach & oSUIWindowAttach::Vertical) == oSUIWindowAttach::Vertical)
		LayoutChildren(true);
	else
		LayoutAllParents();
	if (m_oSizeHandler.IsValid())
	{
		oCUISizeEvent event(this, previous);
		m_oSizeHandler.Call(event);
	}
	// Taken from m_oRect at the end, since the layouts above may have changed an automatic axis
	// once more.
	m_oLastNotifiedRect = m_oRect;
}
