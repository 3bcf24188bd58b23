// The flat scroll bar, the scroll proxy's mouse handling and the scroll window.
#include "Ui/Editor/oUIScrollWindow.h"

#include <algorithm>

#include "Kernel/Platform/oPlatform.h"
#include "Ui/oUIDrawer.h"
#include "Ui/oUILayouter.h"
#include "Ui/oUIWindowMgr.h"

// Scrolls a window's children by moving its client offset, which is 0 at the top and grows
// negative towards the end. A draw that is not clipped away measures the visible children, hands
// the proxy their extent, clamps the offset and draws the bar from it; mouse updates then work
// with the extent last set. Until one is set it is (0, 0), and clamping puts the offset back to 0.
// Bar geometry and drag share one cursor ratio, so cursor and content move in step.
void oCUIScrollWindow::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCUIScrollWindow)

namespace
{
	// The cursor's share of the bar: (c v / (2c - v)) / v in integers first;
	// the whole bar for an empty view.
	float oScrollCursorRatio(int32_t content, int32_t view)
	{
		// 64-bit because the product of two large extents can pass 32 bits: 100000 by 30000 is
		// 3e9. For content 300 and view 200 the result is 60000 / 400 = 150 pixels, so 0.75 of the
		// bar.
		int64_t const c = content, v = view;
		if (v <= 0 || 2 * c - v <= 0)
			return 1.f;
		return float((c * v) / (2 * c - v)) / float(v);
	}
} // namespace

// --- helper ---------------------------------------------------------------------------------------

bool oCUiScrollHelper::ComputeScrollInfo(int32_t content, int32_t view, int32_t offset, oCUiScrollInfo& info)
{
	if (view >= content || view <= 0)
		return false;
	float const size = oScrollCursorRatio(content, view);
	int64_t const v = view, c = content;
	// What the cursor leaves free of the bar: with content 300 and view 200 it is 200 - 150 = 50
	// pixels.
	int64_t const free = v - int64_t(size * float(view));
	info.m_fSize = size;
	// Offset and v - c are both negative, so the position is positive. Continuing the example,
	// offset -100 gives 50 / 200 = 0.25, and 0.25 + 0.75 puts the cursor's end exactly at the
	// bar's end. The test at the top keeps v - c from being 0.
	info.m_fPosition = float((free * int64_t(offset)) / (v - c)) / float(view);
	return true;
}

void oCUiScrollHelper::DrawVerticalScroll(oCUiDrawer& drawer, oCUiScrollInfo const& info, oCInt2 const& origin, oCInt2 const& size)
{
	int32_t const h = size.m_iY;
	oCVec2 const bar(float(origin.m_iX + size.m_iX - c_iThickness), float(origin.m_iY));
	oCVec2 const barSize{float(c_iThickness), float(h)};
	drawer.Draw2DRect(bar, barSize, oColors::White);
	drawer.Draw2DLineRect(bar, barSize, 1.f, oColors::Gray);
	drawer.Draw2DRect(oCVec2(float(origin.m_iX + size.m_iX - 14), float(origin.m_iY + oUIPixels(float(h) * info.m_fPosition) + 2)),
		oCVec2(12.f, float(oUIPixels(info.m_fSize * float(h)) - 2)), oColors::Gray);
}

void oCUiScrollHelper::DrawHorizontalScroll(oCUiDrawer& drawer, oCUiScrollInfo const& info, oCInt2 const& origin, oCInt2 const& size)
{
	int32_t const w = size.m_iX;
	oCVec2 const bar(float(origin.m_iX), float(origin.m_iY + size.m_iY - c_iThickness));
	oCVec2 const barSize{float(w), float(c_iThickness)};
	drawer.Draw2DRect(bar, barSize, oColors::White);
	drawer.Draw2DLineRect(bar, barSize, 1.f, oColors::Gray);
	drawer.Draw2DRect(oCVec2(float(origin.m_iX + oUIPixels(float(w) * info.m_fPosition) + 2), float(origin.m_iY + size.m_iY - 13)),
		oCVec2(float(oUIPixels(info.m_fSize * float(w)) - 3), 13.f), oColors::Gray);
}

// --- proxy ----------------------------------------------------------------------------------------

void oCUiScrollProxy::ClampScroll()
{
	oCInt2 const client = m_rWindow.GetClientSize();
	oCInt2 offset = m_rWindow.GetClientOffset();
	auto clamp = [](int32_t value, int32_t clientExtent, int32_t content) {
		if (content <= clientExtent)
			return 0;
		return std::min(0, std::max(clientExtent - content, value));
	};
	offset.m_iX = clamp(offset.m_iX, client.m_iX, m_i2ContentSize.m_iX);
	offset.m_iY = clamp(offset.m_iY, client.m_iY, m_i2ContentSize.m_iY);
	m_rWindow.SetClientOffset(offset);
}

bool oCUiScrollProxy::IsOverBar(oCInt2 const& position) const
{
	return position.m_iX > m_rWindow.GetClientMargin().m_iLeft + m_rWindow.GetClientSize().m_iX;
}

bool oCUiScrollProxy::HandleMouseOver(oCInt2 const& position, oCUIMouseBtnStatus const& status)
{
	oCUIDesktop const* const desktop = m_rWindow.GetDesktop();
	oCVec2 const delta = desktop != nullptr ? desktop->GetMousePosState().m_v2Delta : oCVec2(0.f, 0.f);
	int32_t const dy = oUIPixels(delta.m_fY);
	int32_t const clientHeight = m_rWindow.GetClientSize().m_iY;
	bool const overflows = m_i2ContentSize.m_iY > clientHeight;
	bool const overBar = IsOverBar(position);
	if (overflows && (overBar || m_bDragging))
		oPlatform::SetCursorType(oPlatform::oCursor::Hand);
	if (status.m_oLeft.m_bPressed && !m_bDragging)
	{
		if (overBar)
		{
			m_rWindow.SetFocus();
			m_bDragging = true;
			m_rWindow.StealMouse();
		}
	}
	else if (status.m_iWheel != 0 && (m_rWindow.GetHasFocus() || m_rWindow.GetChildHasFocus()))
	{
		// One wheel unit moves half the window or a tenth of the desktop, whichever is less: a
		// 300-pixel window on a 1080-pixel desktop steps min(150, 108) = 108.
		int32_t const desktopStep = desktop != nullptr ? desktop->GetHeight() / 10 : m_rWindow.GetHeight() / 2;
		oCInt2 offset = m_rWindow.GetClientOffset();
		offset.m_iY += status.m_iWheel * std::min(m_rWindow.GetHeight() / 2, desktopStep);
		m_rWindow.SetClientOffset(offset);
	}
	if (m_bDragging && overflows)
	{
		// The content follows the cursor over the bar's free travel; a
		// window too short to have any does not scroll.
		float const ratio = oScrollCursorRatio(m_i2ContentSize.m_iY, clientHeight);
		int32_t const travel = oUIPixels((1.f - ratio) * float(m_rWindow.GetHeight()));
		if (travel != 0 && clientHeight > 0)
		{
			oCInt2 offset = m_rWindow.GetClientOffset();
			// With content 300 and both client and window 200 high, travel is 50, so 10 pixels of
			// mouse move the content 100 * 10 / 50 = 20 the other way.
			offset.m_iY -= int32_t((int64_t(m_i2ContentSize.m_iY - clientHeight) * dy) / travel);
			m_rWindow.SetClientOffset(offset);
		}
	}
	// Wheel and drag add their steps unchecked; this brings the offset back into range.
	ClampScroll();
	if (!m_bDragging)
		return false;
	// A button found up without a release event ends the drag too. The ending update still returns
	// true, so the children do not hear that release.
	if (status.m_oLeft.m_bReleased || !status.m_oLeft.m_bDown)
	{
		oPlatform::SetCursorType(oPlatform::oCursor::Default);
		m_bDragging = false;
		m_rWindow.UnStealMouse();
	}
	return true;
}

// --- scroll window --------------------------------------------------------------------------------

oCUIScrollWindow::oCUIScrollWindow() : m_oProxy(*this)
{
	SetLayouter(*oIUILayouter::Null);
	m_oClientMargin = oCUIMargin(0, 0, oCUiScrollHelper::c_iThickness, oCUiScrollHelper::c_iThickness);
}

oCInt2 oCUIScrollWindow::ComputeChildrenSize() const
{
	// The union's far corner: a union that starts right of or below the
	// origin still counts the space before it.
	bool any = false;
	int32_t right = 0, bottom = 0;
	for (oCUIWindow const* child : m_lChildren)
	{
		if (!child->IsVisible())
			continue;
		oCIntRect const& r = child->GetRect();
		int32_t const rr = r.m_i2TopLeft.m_iX + r.m_i2Size.m_iX, b = r.m_i2TopLeft.m_iY + r.m_i2Size.m_iY;
		// The first visible child sets the corner instead of being compared with 0, so children
		// lying wholly left of the origin give a negative extent.
		right = any ? std::max(right, rr) : rr;
		bottom = any ? std::max(bottom, b) : b;
		any = true;
	}
	return oCInt2(right, bottom);
}

void oCUIScrollWindow::DrawWithChildren(oCUiDrawer& drawer)
{
	oCUIWindow::DrawWithChildren(drawer);
	if (!drawer.IsClipDrawable())
		return;
	m_oProxy.SetContentSize(ComputeChildrenSize());
	m_oProxy.ClampScroll();
	drawer.ApplyClip();
	int32_t const clientHeight = GetClientSize().m_iY;
	oCUiScrollHelper::oCUiScrollInfo info;
	if (m_oProxy.GetContentSize().m_iY > clientHeight &&
		oCUiScrollHelper::ComputeScrollInfo(m_oProxy.GetContentSize().m_iY, clientHeight, m_i2ClientOffset.m_iY, info))
		oCUiScrollHelper::DrawVerticalScroll(drawer, info, drawer.GetOrigin(), GetSize());
}

void oCUIScrollWindow::OnMouseOver(oCInt2 const& position, oCUIMouseBtnStatus const& status)
{
	// Undoes the children offset and the margin, since the proxy tests the bar in window
	// coordinates: with offset -100 and no top margin, y 150 becomes 50.
	oCInt2 const windowPoint = position + m_i2ClientOffset + oCInt2(m_oClientMargin.m_iLeft, m_oClientMargin.m_iTop);
	if (m_oProxy.HandleMouseOver(windowPoint, status))
		return;
	oCUIWindow::OnMouseOver(position, status);
}

void oCUIScrollWindow::ScrollToTop() { m_i2ClientOffset.m_iY = 0; }

void oCUIScrollWindow::ScrollToBottom()
{
	m_oProxy.SetContentSize(ComputeChildrenSize());
	// Lies past the end until the clamp pulls it back: content 300 and client 200 turn -300 into
	// -100.
	m_i2ClientOffset.m_iY = -m_oProxy.GetContentSize().m_iY;
	m_oProxy.ClampScroll();
}
