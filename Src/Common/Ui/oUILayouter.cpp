/*
 * Sizes and places the children of a window by interchangeable rules. CalcChildrenSize measures
 * what the children need and LayoutChildren assigns rectangles; both work from the children's
 * minimum sizes and attach margins, so the two must stay in step. The layouters write rectangles
 * without notification and keep the last notified rectangle apart, and HandleAttach later turns
 * the difference between the two into moves and stretches of attached children. The layouters are
 * const and keep nothing about a window between calls, so one shared instance of each serves every
 * window.
 */
#include "Ui/oUILayouter.h"

#include <algorithm>

#include "Ui/oUIWindow.h"

namespace
{
	oCUILayouterNull const s_oNull;
	oCUILayouterBoundChildren const s_oBoundChildren;
	oCUILayouterVertMini const s_oVertMini;
	oCUILayouterHorzMini const s_oHorzMini;
	// The second argument picks the child that takes the spare width. Negative values count from
	// the end: with five children, -1 is index 4 and -2 is index 3.
	oCUILayouterHorzMini const s_oHorzMiniExpandLast(oCUILayouterHorzMini::c_uNeverRightAligned, -1);
	oCUILayouterHorzMini const s_oHorzMiniExpandPreLast(oCUILayouterHorzMini::c_uNeverRightAligned, -2);
	oCUILayouterHorzMini const s_oHorzMiniExpandFirst(oCUILayouterHorzMini::c_uNeverRightAligned, 0);
	oCUILayouterHorzMini const s_oHorzMiniExpandSecond(oCUILayouterHorzMini::c_uNeverRightAligned, 1);
	oCUILayouterHorzMini const s_oHorzMiniExpandThird(oCUILayouterHorzMini::c_uNeverRightAligned, 2);
	oCUILayouterHorzEqual const s_oHorzEqual;
	oCUILayouterHorzFlow const s_oHorzFlow;
	oCUILayouterVertFlow const s_oVertFlow;

	// The window's larger minimum client size, per axis.
	oCInt2 oMinClient(oCUIWindow const& window)
	{
		oCInt2 const& a = window.GetMinClientSize();
		oCInt2 const& b = window.GetMinInternalClientSize();
		return oCInt2(std::max(a.m_iX, b.m_iX), std::max(a.m_iY, b.m_iY));
	}

	// The measure of the line and flow layouters: at least the minimum client
	// size with the margins.
	oCInt2 oAtLeastMinimum(oCUIWindow const& window, oCInt2 const& children)
	{
		// The minimum is a client size, so the margins are added before comparing: a minimum of
		// 100 with margins 4 and 4 asks for 108, even if the children need only 90.
		oCInt2 const min = oMinClient(window);
		oCUIMargin const& m = window.GetClientMargin();
		return oCInt2(std::max(min.m_iX + m.m_iLeft + m.m_iRight, children.m_iX), std::max(min.m_iY + m.m_iTop + m.m_iBottom, children.m_iY));
	}

	// The visible children of a row or a column: their outer sizes add up
	// along the line, the largest counts across it.
	oCInt2 oMeasureLine(oCUIWindow& window, bool horizontal)
	{
		// A row of children with outer sizes 50 x 20 and 70 x 30 measures 120 x 30; the same two
		// in a column measure 70 x 50. Hidden children take no room.
		int32_t along = 0;
		int32_t across = 0;
		for (oCUIWindow const* child : window.GetChildren())
		{
			if (!child->IsVisible())
				continue;
			oCInt2 const min = child->CalcMinSizeWithChildren();
			oCUIMargin const& a = child->GetAttachMargin();
			int32_t const outerW = a.m_iLeft + min.m_iX + a.m_iRight;
			int32_t const outerH = a.m_iTop + min.m_iY + a.m_iBottom;
			along += horizontal ? outerW : outerH;
			across = std::max(across, horizontal ? outerH : outerW);
		}
		return oAtLeastMinimum(window, horizontal ? oCInt2(along, across) : oCInt2(across, along));
	}

	// Places a child with no notification; its last notified position follows.
	void oPlace(oCUIWindow& child, oCInt2 const& position)
	{
		oCIntRect rect = child.GetRect();
		rect.m_i2TopLeft = position;
		child._SetRectNoNotify(rect);
		// Moving the last notified rectangle along leaves only the size change for HandleAttach to
		// see. A child of width 100 moved from x 10 to 50 has both right edges at 150, so a
		// difference of 0; with the old rectangle it would be 40, and its attached children would
		// shift or stretch for a mere move.
		oCIntRect last = child.GetLastNotifiedRect();
		last.m_i2TopLeft = position;
		child._SetLastNotifiedRect(last);
	}
} // namespace

oIUILayouter const* const oIUILayouter::Null = &s_oNull;
oIUILayouter const* const oIUILayouter::BoundChildren = &s_oBoundChildren;
oIUILayouter const* const oIUILayouter::VertMini = &s_oVertMini;
oIUILayouter const* const oIUILayouter::HorzMini = &s_oHorzMini;
oIUILayouter const* const oIUILayouter::HorzMiniExpandLast = &s_oHorzMiniExpandLast;
oIUILayouter const* const oIUILayouter::HorzMiniExpandPreLast = &s_oHorzMiniExpandPreLast;
oIUILayouter const* const oIUILayouter::HorzMiniExpandFirst = &s_oHorzMiniExpandFirst;
oIUILayouter const* const oIUILayouter::HorzMiniExpandSecond = &s_oHorzMiniExpandSecond;
oIUILayouter const* const oIUILayouter::HorzMiniExpandThird = &s_oHorzMiniExpandThird;
oIUILayouter const* const oIUILayouter::HorzEqual = &s_oHorzEqual;
oIUILayouter const* const oIUILayouter::HorzFlow = &s_oHorzFlow;
oIUILayouter const* const oIUILayouter::VertFlow = &s_oVertFlow;

// --- shared helpers ----------------------------------------------------------------------

void oIUILayouter::ModifyWindowSizeNoNotify(oCUIWindow& window, oCInt2 const& size)
{
	// The last notified rectangle keeps the old size on purpose of the attach logic: HandleAttach
	// finds the growth by comparing the two.
	oCIntRect rect = window.GetRect();
	rect.m_i2Size = size;
	window._SetRectNoNotify(rect);
}

// Works from the movement of the right and bottom edges since the last notification. If the right
// edge moved by 60, a child attached left and right becomes 60 wider, one attached only right
// moves by 60, and one without the right flag stays. Hidden children are adjusted too, so they fit
// when shown again.
void oIUILayouter::HandleAttach(oCUIWindow& window)
{
	oCIntRect const& rect = window.GetRect();
	oCIntRect const& last = window.GetLastNotifiedRect();
	int32_t const dx = rect.GetRight() - last.GetRight();
	int32_t const dy = rect.GetBottom() - last.GetBottom();
	// The children now follow the current rectangle: a later layout does not
	// move them again.
	window._SetLastNotifiedRect(rect);
	if (dx == 0 && dy == 0)
		return;
	for (oCUIWindow* child = window.GetChildren().GetFirst(); child != nullptr;)
	{
		// A stretched child's layout may run handlers: read the next one first.
		oCUIWindow* const next = child->GetNext();
		uint32_t const attach = child->GetAttach();
		if (dx != 0 && (attach & oSUIWindowAttach::Right) != 0)
		{
			if ((attach & oSUIWindowAttach::Left) != 0)
				child->SetWidth(child->GetWidth() + dx);
			else
				child->SetPosition(child->GetPosition().m_iX + dx, child->GetPosition().m_iY);
		}
		// The position is read again here, so a horizontal move made just above is kept.
		if (dy != 0 && (attach & oSUIWindowAttach::Bottom) != 0)
		{
			if ((attach & oSUIWindowAttach::Top) != 0)
				child->SetHeight(child->GetHeight() + dy);
			else
				child->SetPosition(child->GetPosition().m_iX, child->GetPosition().m_iY + dy);
		}
		child = next;
	}
}

// --- Null and BoundChildren ----------------------------------------------------------------

oCInt2 oCUILayouterNull::CalcChildrenSize(oCUIWindow& window) const { return window.GetClientSize(); }

void oCUILayouterNull::LayoutChildren(oCUIWindow& window) const { HandleAttach(window); }

// The children keep their places; the result reaches from 0 to the farthest edge. A visible child
// at x 30 with width 100 and side margins of 5 asks for 140. Starting from 0 or the minimum keeps
// children at negative positions from giving a negative size.
oCInt2 oCUILayouterBoundChildren::CalcChildrenSize(oCUIWindow& window) const
{
	oCInt2 const min = oMinClient(window);
	oCInt2 size(std::max(0, min.m_iX), std::max(0, min.m_iY));
	for (oCUIWindow const* child : window.GetChildren())
	{
		if (!child->IsVisible())
			continue;
		oCIntRect const& r = child->GetRect();
		oCUIMargin const& a = child->GetAttachMargin();
		size.m_iX = std::max(size.m_iX, r.GetRight() + a.m_iLeft + a.m_iRight);
		size.m_iY = std::max(size.m_iY, r.GetBottom() + a.m_iTop + a.m_iBottom);
	}
	return size;
}

// --- VertMini -----------------------------------------------------------------------------------

oCInt2 oCUILayouterVertMini::CalcChildrenSize(oCUIWindow& window) const { return oMeasureLine(window, false); }

// Stacks the visible children, each at its minimum height and across the client width less its own
// side margins. With top and bottom margins of 2 and a height of 20, the next child's slot starts
// 24 further down.
void oCUILayouterVertMini::LayoutChildren(oCUIWindow& window) const
{
	oCUIMargin const& m = window.GetClientMargin();
	int32_t y = 0;
	for (oCUIWindow* child : window.GetChildren())
	{
		if (!child->IsVisible())
			continue;
		oCUIMargin const& a = child->GetAttachMargin();
		int32_t const height = child->CalcMinSizeWithChildren().m_iY;
		oPlace(*child, oCInt2(a.m_iLeft, y + a.m_iTop));
		ModifyWindowSizeNoNotify(*child, oCInt2(window.GetWidth() - m.m_iLeft - m.m_iRight - a.m_iLeft - a.m_iRight, height));
		// Must follow the two calls above, since the child arranges its own children inside the
		// rectangle it has just been given.
		child->LayoutChildren(false);
		y += a.m_iTop + height + a.m_iBottom;
	}
}

// --- HorzMini -----------------------------------------------------------------------------------

oCInt2 oCUILayouterHorzMini::CalcChildrenSize(oCUIWindow& window) const { return oMeasureLine(window, true); }

// Children run from the left edge until the index m_uRightAlignedFrom; that child goes against the
// right edge and later ones line up to its left. In a client of 300 without margins, right aligned
// children of width 50 and then 40 land at x 250 and 210.
void oCUILayouterHorzMini::LayoutChildren(oCUIWindow& window) const
{
	oCUIMargin const& m = window.GetClientMargin();
	int32_t const clientHeight = window.GetHeight() - m.m_iTop - m.m_iBottom;
	int32_t const clientWidth = window.GetWidth() - m.m_iLeft - m.m_iRight;
	int32_t extra = 0;
	int64_t expandedAt = -1;
	if (m_iExpanded != c_iNoExpanded)
	{
		// A client of 300 with a measured row of 220 leaves 80 to hand out. If the row needs more
		// than there is, the extra is 0 and the children keep their minimum widths.
		extra = std::max(0, clientWidth - CalcChildrenSize(window).m_iX);
		int64_t const count = window.GetChildren().GetLength();
		// Hidden children count in this index, just as they do in i below, so a hidden expanded
		// child leaves the extra unused. With a single child, -2 gives -1, which matches no child;
		// the 64-bit type keeps that value negative in the comparison.
		expandedAt = m_iExpanded >= 0 ? int64_t(m_iExpanded) : count + m_iExpanded;
	}
	bool rightToLeft = false;
	int32_t x = 0;
	uint32_t i = 0;
	for (oCUIWindow* child = window.GetChildren().GetFirst(); child != nullptr; child = child->GetNext(), ++i)
	{
		if (!child->IsVisible())
			continue;
		oCUIMargin const& a = child->GetAttachMargin();
		oCInt2 const min = child->CalcMinSizeWithChildren();
		int32_t width = min.m_iX;
		if (i == m_uRightAlignedFrom)
		{
			rightToLeft = true;
			x = clientWidth - width - a.m_iRight;
		}
		else if (!rightToLeft)
			x += a.m_iLeft;
		else
			x -= width + a.m_iRight;
		if (int64_t(i) == expandedAt)
			width += extra;
		// The margins are taken out of the minimum height here. With a client height of 40, a
		// minimum of 30 and margins of 3, the child sits at y 5 + 3 = 8 with height 24, leaving 8
		// above and below.
		oPlace(*child, oCInt2(x, (clientHeight - min.m_iY) / 2 + a.m_iTop));
		ModifyWindowSizeNoNotify(*child, oCInt2(width, min.m_iY - a.m_iTop - a.m_iBottom));
		child->LayoutChildren(false);
		if (!rightToLeft)
			x += width + a.m_iRight;
		else
			x -= a.m_iLeft;
	}
}

// --- HorzEqual ----------------------------------------------------------------------------------

oCInt2 oCUILayouterHorzEqual::CalcChildrenSize(oCUIWindow& window) const
{
	// Hidden children count towards the widest and the number of cells, because LayoutChildren
	// divides by the same number: widths of 50, 80 and 60 ask for 3 x 80 = 240. Only visible ones
	// count for the height.
	int32_t widest = 0;
	int32_t height = 0;
	for (oCUIWindow const* child : window.GetChildren())
	{
		oCInt2 const min = child->CalcMinSizeWithChildren();
		widest = std::max(widest, min.m_iX);
		if (child->IsVisible())
		{
			oCUIMargin const& a = child->GetAttachMargin();
			height = std::max(height, a.m_iTop + min.m_iY + a.m_iBottom);
		}
	}
	return oAtLeastMinimum(window, oCInt2(widest * int32_t(window.GetChildren().GetLength()), height));
}

void oCUILayouterHorzEqual::LayoutChildren(oCUIWindow& window) const
{
	unsigned const count = window.GetChildren().GetLength();
	// The division below needs at least one child.
	if (count == 0)
		return;
	oCUIMargin const& m = window.GetClientMargin();
	// A client narrower than its margins has no room: cells of 0.
	int32_t const cell = std::max(0, window.GetWidth() - m.m_iLeft - m.m_iRight) / int32_t(count);
	int32_t const height = window.GetHeight() - m.m_iTop - m.m_iBottom;
	int32_t x = 0;
	// Visible children fill the cells from the left without gaps. With three children in 300
	// pixels and the middle one hidden, the others start at 0 and 100 and the last 100 pixels stay
	// free.
	for (oCUIWindow* child : window.GetChildren())
	{
		if (!child->IsVisible())
			continue;
		oCUIMargin const& a = child->GetAttachMargin();
		oPlace(*child, oCInt2(x + a.m_iLeft, a.m_iTop));
		ModifyWindowSizeNoNotify(*child, oCInt2(cell - a.m_iLeft - a.m_iRight, height - a.m_iTop - a.m_iBottom));
		x += cell;
	}
}

// --- flows ----------------------------------------------------------------------------------------

namespace
{
	// Walks the visible children in flow order: along the main axis until the
	// next one does not fit in the limit, then a new line. place(child, x, y)
	// gets each child's outer corner; the result is the extent of all lines.
	template <bool Horizontal, class F>
	oCInt2 oFlow(oCUIWindow& window, int32_t limit, F&& place)
	{
		int32_t along = 0; // position in the current line
		int32_t line = 0;  // start of the current line across
		int32_t thickness = 0;
		int32_t longest = 0;
		for (oCUIWindow* child : window.GetChildren())
		{
			if (!child->IsVisible())
				continue;
			oCUIMargin const& a = child->GetAttachMargin();
			oCInt2 const min = child->CalcMinSizeWithChildren();
			int32_t const outerW = a.m_iLeft + min.m_iX + a.m_iRight;
			int32_t const outerH = a.m_iTop + min.m_iY + a.m_iBottom;
			int32_t const length = Horizontal ? outerW : outerH;
			int32_t const across = Horizontal ? outerH : outerW;
			// With a limit of 100, lengths 60 and 30 share a line, and a following 50 starts a new
			// one since 90 + 50 is over. The test for along keeps a child longer than the limit
			// from opening a second line while its own is still empty.
			if (along > 0 && along + length > limit)
			{
				// A line is as thick as its thickest child, so the next one starts clear of all of
				// them.
				line += thickness;
				along = 0;
				thickness = 0;
			}
			if (Horizontal)
				place(*child, oCInt2(along + a.m_iLeft, line + a.m_iTop));
			else
				place(*child, oCInt2(line + a.m_iLeft, along + a.m_iTop));
			along += length;
			thickness = std::max(thickness, across);
			longest = std::max(longest, along);
		}
		int32_t const total = line + thickness;
		return Horizontal ? oCInt2(longest, total) : oCInt2(total, longest);
	}

	// Lets the measure run the very walk that places the children, so both break the lines at the
	// same points.
	void oNoPlace(oCUIWindow&, oCInt2 const&) {}
} // namespace

// The measure depends on the window's current client width: a narrower window breaks into more
// lines and asks for more height.
oCInt2 oCUILayouterHorzFlow::CalcChildrenSize(oCUIWindow& window) const
{
	return oAtLeastMinimum(window, oFlow<true>(window, window.GetClientSize().m_iX, oNoPlace));
}

// Only positions are set, so the children keep their current sizes, while the spacing comes from
// their minimum sizes.
void oCUILayouterHorzFlow::LayoutChildren(oCUIWindow& window) const { oFlow<true>(window, window.GetClientSize().m_iX, oPlace); }

// Here the client height is the limit, and the lines are columns that follow one another to the
// right.
oCInt2 oCUILayouterVertFlow::CalcChildrenSize(oCUIWindow& window) const
{
	return oAtLeastMinimum(window, oFlow<false>(window, window.GetClientSize().m_iY, oNoPlace));
}

void oCUILayouterVertFlow::LayoutChildren(oCUIWindow& window) const { oFlow<false>(window, window.GetClientSize().m_iY, oPlace); }
