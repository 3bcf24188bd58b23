// The open-close group: its header, the remembered states, toggling by the
// mouse and the bar it draws.
#include "Ui/Editor/oUIOpenCloseWindow.h"

#include <algorithm>
#include <map>
#include <string>

#include "Kernel/Containers/oAlloc.h"
#include "Kernel/Platform/oPlatform.h"
#include "Kernel/Runtime/oGlobalFunction.h"
#include "Kernel/Runtime/oStartupOrder.h"
#include "Render/Materials/oTexture.h"
#include "Resource/oResourceRef.h"
#include "Ui/oUIDrawer.h"
#include "Ui/oUILabel.h"
#include "Ui/oUIWindowMgr.h"

void oCUIOpenCloseWindow::StaticConstructor(oCMetaClass&) {}
void oCUIOpenCloseWindowPanel::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCUIOpenCloseWindow)
oREGISTER_CLASS(oCUIOpenCloseWindowPanel)

namespace
{
	// These two images are requested by each group in its constructor; the width of the open one
	// also sets the right margin of the header.
	oCResourceRef const c_rrOpenCloseOpenTexture(oCTStrLiteral<char>("Editor"), oCTStrLiteral<char>("Icon/open-close-open.png"));
	oCResourceRef const c_rrOpenCloseCloseTexture(oCTStrLiteral<char>("Editor"), oCTStrLiteral<char>("Icon/open-close-close.png"));
	// The header: a row, right-aligned from its second child, nothing expanded.
	oCUILayouterHorzMini const c_oOpenCloseHeaderLayouter(1, 2147483647);

	// One map for all groups, keyed by memo id, so two groups with the same id share one
	// remembered state. Being a local static it is built on first use, whatever order the globals
	// start in.
	std::map<std::string, bool>& oOpenCloseStatus()
	{
		static std::map<std::string, bool> s_mStatus;
		return s_mStatus;
	}
	std::string oKey(oCTStr<char> const& id) { return std::string(id.GetPtr(), id.GetLength()); }

	// Only the stop call has work to do: it empties the map. Starting needs nothing because the
	// map builds itself.
	void oInitTermOpenCloseStatus(bool start)
	{
		if (!start)
			oCUIOpenCloseWindow::_ClearOpenStatusMap();
	}
	oCGlobalFunction s_oOpenCloseStatusHook(&oInitTermOpenCloseStatus, oStartup::c_uServices, "_oOpenCloseStatus");

	// Shifts the lightness and clamps it to 0..1, so 0.95 with a delta of 0.2 gives 1. The alpha
	// is copied back at the end, so the result is as opaque as the input.
	oCColor oWithLightness(oCColor const& colour, float delta)
	{
		float h = 0.f, s = 0.f, l = 0.f;
		colour.GetToHSL(h, s, l);
		oCColor out = colour;
		out.SetFromHSL(h, s, std::clamp(l + delta, 0.f, 1.f));
		out.m_fA = colour.m_fA;
		return out;
	}
} // namespace

// --- panel ----------------------------------------------------------------------------------------------

oCUIOpenCloseWindowPanel::oCUIOpenCloseWindowPanel(oCUIOpenCloseWindow* owner) : oCUILayoutWindow(*oIUILayouter::VertMini), m_pOwner(owner)
{
	// The left margin keeps the children clear of the vertical bar, which the group paints in its
	// own Draw.
	m_oClientMargin = oCUIMargin(int32_t(oCUIOpenCloseWindow::c_uDefaultBarSize), 0, 0, 0);
}

// A new child can change the height of the whole group, so the layout restarts from the owner and
// not just from this panel.
void oCUIOpenCloseWindowPanel::OnChildAdded(oCUIWindow& child)
{
	oCUILayoutWindow::OnChildAdded(child);
	if (m_pOwner != nullptr)
		m_pOwner->LayoutAllParents();
}

// --- group ----------------------------------------------------------------------------------------------

oCUIOpenCloseWindow::oCUIOpenCloseWindow(oIMetaClass const* labelClass)
{
	m_pLayouter = oIUILayouter::VertMini;
	m_oClientMargin = oCUIMargin();
	m_pHeader = oNew<oCUILayoutWindow>(c_oOpenCloseHeaderLayouter);
	AddChild(*m_pHeader);
	// The kind check makes the cast valid. Null, an unrelated class or a failed creation all end
	// in the plain label below, so m_pLabel is set from here on.
	if (labelClass != nullptr && labelClass->IsKindOf(*oCTRegisterClass<oCUILabel>::MetaClass()))
		m_pLabel = static_cast<oCUILabel*>(labelClass->CreateObject());
	if (m_pLabel == nullptr)
		m_pLabel = oNew<oCUILabel>();
	m_pHeader->AddChild(*m_pLabel);
	m_pPanel = oNew<oCUIOpenCloseWindowPanel>(this);
	AddChild(*m_pPanel);
	oCRscRequest const request(oCTexture::RqUi);
	m_pOpenTexture = oCTexture::Request(c_rrOpenCloseOpenTexture, request);
	m_pCloseTexture = oCTexture::Request(c_rrOpenCloseCloseTexture, request);
	// Called with no icon for its side effect: it computes the header margins. That reads the
	// label height and the open texture, so it has to stay last.
	SetLeftIcon(oCTResourcePtr<oCTexture>());
}

oCResourceRef const& oCUIOpenCloseWindow::GetOpenResourceRef() { return c_rrOpenCloseOpenTexture; }
oCResourceRef const& oCUIOpenCloseWindow::GetCloseResourceRef() { return c_rrOpenCloseCloseTexture; }

void oCUIOpenCloseWindow::_ClearOpenStatusMap() { oOpenCloseStatus().clear(); }

// Leaves open untouched when the id is unknown; SetOpenCloseMemoId relies on this to keep its
// default.
bool oCUIOpenCloseWindow::_FindOpenStatus(oCTStr<char> const& id, bool& open)
{
	auto const it = oOpenCloseStatus().find(oKey(id));
	if (it == oOpenCloseStatus().end())
		return false;
	open = it->second;
	return true;
}

// Does nothing in title-only mode. There is no test for an unchanged state, so the handler runs on
// every other call. The state is stored before the handler runs, and the layout comes after it, so
// changes the handler makes to the content are included.
void oCUIOpenCloseWindow::SetOpen(bool open)
{
	if (m_bTitleOnly)
		return;
	m_bOpen = open;
	m_pPanel->_SetVisible(open, true);
	if (!m_sMemoId.IsEmpty())
		oOpenCloseStatus()[oKey(m_sMemoId)] = open;
	if (m_oOpenChangedHandler.IsValid())
	{
		oCUIEvent event(this, oCInt2(0, 0), oCUIMouseBtnStatus());
		event.m_bFlag = open;
		m_oOpenChangedHandler(event);
	}
	LayoutAllParents();
}

// Matches the exact class id, not the kind, but descends into every window, so groups nested
// inside other controls are reached too.
void oCUIOpenCloseWindow::_SetOpenRec(oCUIWindow& window, bool open)
{
	if (window.GetClassId() == oCUIOpenCloseWindow::c_uClassId)
		static_cast<oCUIOpenCloseWindow&>(window).SetOpen(open);
	for (oCUIWindow* child : window.GetChildren())
		_SetOpenRec(*child, open);
}

// A remembered state wins over the default: an id last left closed stays closed even with
// defaultOpen true. The id is set first so that SetOpen records the result under it. An empty id
// is never recorded and so takes the default.
void oCUIOpenCloseWindow::SetOpenCloseMemoId(oCTStr<char> const& id, bool defaultOpen)
{
	m_sMemoId = id;
	bool open = defaultOpen;
	_FindOpenStatus(id, open);
	SetOpen(open);
}

void oCUIOpenCloseWindow::SetTitleOnly(bool on)
{
	// Must come before the flag is set, since SetOpen returns at once in title-only mode and a
	// closed panel would stay hidden.
	if (on)
		SetOpen(true);
	m_bTitleOnly = on;
	_UpdateHeaderMargins();
}

void oCUIOpenCloseWindow::SetTitle(oCTStr<char> const& title)
{
	m_sTitle = title;
	m_pLabel->SetTitle(title);
	m_pPanel->SetToolTip(title);
	RecalcMinClientSize();
}

void oCUIOpenCloseWindow::SetTitleTextZoom(float zoom)
{
	m_pLabel->SetTextZoom(zoom);
	// The label is measured before the group, whose minimum is built from the header and its
	// children.
	m_pLabel->RecalcMinClientSize();
	RecalcMinClientSize();
}

// The minimum covers the header and its attach margins, not the panel: a 100 x 16 header with
// margins of 20 left and 18 right gives 138 x 16.
void oCUIOpenCloseWindow::RecalcMinClientSize()
{
	m_pHeader->RecalcMinClientSize();
	oCInt2 const header = m_pHeader->CalcMinSizeWithChildren();
	oCUIMargin const& a = m_pHeader->GetAttachMargin();
	_SetMinClientSize(oCInt2(header.m_iX + a.m_iLeft + a.m_iRight, header.m_iY + a.m_iTop + a.m_iBottom));
	OnMinSizeChanged();
}

void oCUIOpenCloseWindow::SetLeftIcon(oCTResourcePtr<oCTexture> const& texture)
{
	m_pLeftIcon = texture;
	_UpdateHeaderMargins();
}

void oCUIOpenCloseWindow::SetLeftIcon(oCResourceRef const& reference)
{
	SetLeftIcon(reference.IsEmpty() ? oCTResourcePtr<oCTexture>() : oCTexture::Request(reference, oCRscRequest(oCTexture::RqUi)));
}

// Reserves room for what Draw paints beside the label. With a label 16 high and an open texture 16
// wide, left is 20, or 38 with a left icon, and right is 18. Title-only mode has no arrow, so left
// starts at 2.
void oCUIOpenCloseWindow::_UpdateHeaderMargins()
{
	int32_t const line = m_pLabel->GetHeight();
	int32_t left = m_bTitleOnly ? 2 : line + 4;
	if (m_pLeftIcon)
		left += line + 2;
	int32_t const right = int32_t(m_pOpenTexture ? m_pOpenTexture->GetWidth() : 0) + 2;
	m_pHeader->SetAttachMargin(oCUIMargin(left, 0, right, 0));
	RecalcMinClientSize();
	LayoutChildren(true);
}

// Sets the panel's left and right margins alike. Zero also stops Draw from painting the vertical
// bar.
void oCUIOpenCloseWindow::SetMarginBarSize(uint32_t size)
{
	m_uBarSize = size;
	oCUIMargin m = m_pPanel->GetClientMargin();
	m.m_iLeft = m.m_iRight = int32_t(size);
	m_pPanel->SetClientMargin(m);
	LayoutAllParents();
}

void oCUIOpenCloseWindow::SetBarColors(oCColor const& colour)
{
	m_oBarOpen = oWithLightness(colour, -0.1f);
	m_oBarClosed = colour;
	m_oBarFront = oWithLightness(colour, 0.2f);
}

// Created on first request and then reused; the header holds it as a child.
oCUIWindow* oCUIOpenCloseWindow::GetHeaderIconWnd()
{
	if (m_pHeaderIcon == nullptr)
	{
		m_pHeaderIcon = m_pHeader->AddLineLayoutWindow();
		m_pHeaderIcon->SetAttachMargin(oCUIMargin(5, 0, 0, 0));
	}
	return m_pHeaderIcon;
}

void oCUIOpenCloseWindow::OnLayouChildren()
{
	oCUIWindow::OnLayouChildren();
	if (!m_bHideEmptyHeader)
		return;
	oCIntRect bounds;
	m_pPanel->CalcCurrentChildrenBounds(bounds, false);
	// Measured after the base layout has placed the children: content 5 high or less hides the
	// header, 6 shows it.
	bool const show = bounds.m_i2Size.m_iY > 5;
	if (show != m_pHeader->IsVisible())
		m_pHeader->_SetVisible(show, true);
}

void oCUIOpenCloseWindow::OnMouseEvent(oCUIEvent& event)
{
	oCUIWindow::OnMouseEvent(event);
	if (!m_pHeader->IsVisible() || m_bTitleOnly)
		return;
	oCInt2 const p = event.m_i2MousePos;
	if (p.m_iY >= m_pHeader->GetPosition().m_iY + m_pHeader->GetHeight())
		return;
	// Only the bare group, the header or the label react, so a control placed in the header keeps
	// its own clicks.
	oCUIWindow const* top = GetHigherWindowAt(p + oCInt2(m_oClientMargin.m_iLeft, m_oClientMargin.m_iTop), true);
	if (top != this && top != m_pHeader && top != m_pLabel)
		return;
	oPlatform::SetCursorType(oPlatform::oCursor::Hand);
	if (event.m_oStatus.m_oLeft.m_bPressed)
		SetOpen(!m_bOpen);
	else if (event.m_oStatus.m_oMiddle.m_bPressed)
	{
		// Every SetOpen asks for a layout, hence the lock around the whole run. The new state is
		// worked out once, so nested groups all take it instead of each flipping its own.
		LockLayoutUpdate();
		SetOpenRec(!m_bOpen);
		SetFocus();
		UnlockLayoutUpdate();
	}
}

void oCUIOpenCloseWindow::Draw(oCUiDrawer& drawer)
{
	oCUIWindow::Draw(drawer);
	if (!m_pHeader->IsVisible())
		return;
	oCInt2 const o = drawer.GetClientOrigin();
	int32_t const x = o.m_iX, y = o.m_iY;
	int32_t const h = m_pHeader->GetHeight();
	int32_t const w = GetClientSize().m_iX;
	int32_t const arrow = m_pCloseTexture ? int32_t(m_pCloseTexture->GetWidth()) : 0;
	if (m_bTitleOnly)
		drawer.Draw2DRect(oCVec2(float(x + 1), float(y + 1)), oCVec2(float(w - 1), float(h - 1)), m_oBarOpen);
	else
	{
		oCColor const& bar = m_bOpen ? m_oBarOpen : m_oBarClosed;
		drawer.Draw2DRect(oCVec2(float(x + 1), float(y + 1)), oCVec2(float(w - 2), float(h - 2)), bar);
		drawer.Draw2DLine(oCVec2(float(x + 1), float(y + 1)), oCVec2(float(x + w - 1), float(y)), 1.f, m_oBarFront);
		// Runs from the header to the bottom of the group. With a bar size of 12, a height of 200,
		// a header of 20 and no margins it is 10 wide and 180 high.
		if (m_bOpen && m_uBarSize != 0)
			drawer.Draw2DRect(oCVec2(float(x + 1), float(y + h - 1)),
				oCVec2(float(int32_t(m_uBarSize) - 2), float(GetHeight() - h - m_oClientMargin.m_iTop - m_oClientMargin.m_iBottom)), bar);
		oCTResourcePtr<oCTexture> const& texture = m_bOpen ? m_pCloseTexture : m_pOpenTexture;
		if (m_pCloseTexture)
		{
			// Both states use the size of the close texture, so the arrow keeps its box when
			// toggled.
			oCInt2 const size(int32_t(m_pCloseTexture->GetWidth()), int32_t(m_pCloseTexture->GetHeight()));
			drawer.Draw2DTexure(texture, oCInt2(x + 2, y), oCInt2(x + 2, y) + size, bar, true);
		}
	}
	if (m_pLeftIcon)
	{
		// Starts right of the arrow, in the space _UpdateHeaderMargins reserved, or at the origin
		// in title-only mode.
		oCInt2 const at = m_bTitleOnly ? oCInt2(x, y) : oCInt2(x + arrow + 4, y);
		drawer.Draw2DTexure(m_pLeftIcon, at, at + oCInt2(h - 2, h - 2), oColors::White, true);
	}
}
