// The scroll bar's cursor geometry, hover and drag; the scroll panel's
// layers, ratios, wheel and smooth scrolling.
#include "Ui/oUIScroll.h"

#include <algorithm>
#include <cmath>

#include "Kernel/Containers/oAlloc.h"
#include "Render/Materials/oTexture.h"
#include "Ui/oUIDrawer.h"
#include "Ui/oUISkin.h"
#include "Ui/oUIWindowMgr.h"

void oCUIScrollBar::StaticConstructor(oCMetaClass&) {}
void oCUIScrollPanel::StaticConstructor(oCMetaClass&) {}

oREGISTER_CLASS(oCUIScrollBar)
oREGISTER_CLASS(oCUIScrollPanel)

namespace
{
	char const* const c_asScrollDirLabels[] = {"Horizontal", "Vertical"};
	char const* const c_asScrollBarTextureLabels[] = {"Scroll Bkg", "Scroll Cursor", "Scroll Cursor Over"};

	// Inside [0, 1]; not a number gives 0.
	float oUnit(float v) { return v > 0.f ? (v < 1.f ? v : 1.f) : 0.f; }

	// a / b, or 1 when b is not a positive extent.
	float oRatio(float a, float b) { return b > 0.f ? a / b : 1.f; }
} // namespace

char const* oSScrollDir::GetLabel(uint32_t index) { return c_asScrollDirLabels[index]; }
char const* oSScrollBarTexture::GetLabel(uint32_t index) { return c_asScrollBarTextureLabels[index]; }

// --- scroll bar ----------------------------------------------------------------------------------------------

oCUIScrollBar::oCUIScrollBar() { m_oClientMargin = oCUIMargin(); }

void oCUIScrollBar::InitScrollBar(uint32_t direction, float sizeRatio, float scrollPos)
{
	m_uDirection = direction;
	m_fSizeRatio = sizeRatio;
	m_fScrollPos = scrollPos;
	m_fEffectiveRatio = m_bFixedCursor ? m_fFixedRatio : m_fSizeRatio;
}

void oCUIScrollBar::ManualScroll(float delta)
{
	m_fScrollPos = oUnit(m_fScrollPos + delta);
	oCUIValueEvent event(this, true);
	OnValueChanged(event);
}

void oCUIScrollBar::SetScrollCursorFixSizeMode(bool fixed)
{
	m_bFixedCursor = fixed;
	m_fEffectiveRatio = m_bFixedCursor ? m_fFixedRatio : m_fSizeRatio;
}

void oCUIScrollBar::SetScrollCursorFixSizeRatio(float ratio)
{
	m_fFixedRatio = ratio;
	m_fEffectiveRatio = m_bFixedCursor ? ratio : m_fSizeRatio;
}

oCIntRect oCUIScrollBar::ComputeCursorRect() const
{
	oCInt2 const client = GetClientSize();
	float const r = oUnit(m_bFixedCursor ? m_fFixedRatio : m_fSizeRatio);
	float const p = oUnit(m_fScrollPos);
	if (m_uDirection == oSScrollDir::Horizontal)
	{
		int32_t const length = int32_t(r * float(client.m_iX));
		return oCIntRect(int32_t(float(client.m_iX - length) * p), 0, length, client.m_iY);
	}
	int32_t const length = int32_t(r * float(client.m_iY));
	return oCIntRect(0, int32_t(float(client.m_iY - length) * p), client.m_iX, length);
}

void oCUIScrollBar::OnMouseOver(oCInt2 const& position, oCUIMouseBtnStatus const& status)
{
	oCUIWindow::OnMouseOver(position, status);
	if (IsDestroying() || IsDestroyed())
		return;
	oCIntRect const cursor = ComputeCursorRect();
	oCInt2 const& c0 = cursor.m_i2TopLeft;
	bool const over = c0.m_iX < position.m_iX && position.m_iX <= c0.m_iX + cursor.m_i2Size.m_iX && c0.m_iY < position.m_iY &&
					  position.m_iY <= c0.m_iY + cursor.m_i2Size.m_iY;
	m_bHovered = over;
	if (over && status.m_oLeft.m_bPressed)
	{
		m_i2DragStart = position;
		m_fDragStartPos = oUnit(m_fScrollPos);
		m_bDragging = true;
		StealMouse();
	}
	if (status.m_oLeft.m_bReleased)
	{
		m_bDragging = false;
		UnStealMouse();
	}
	if (!status.m_oLeft.m_bDown || !m_bDragging)
		return;
	bool const horizontal = m_uDirection == oSScrollDir::Horizontal;
	int32_t const delta = horizontal ? position.m_iX - m_i2DragStart.m_iX : position.m_iY - m_i2DragStart.m_iY;
	int32_t const track = (horizontal ? GetClientSize().m_iX : GetClientSize().m_iY) - (horizontal ? cursor.m_i2Size.m_iX : cursor.m_i2Size.m_iY);
	if (delta == 0 || track <= 0)
		return;
	m_fScrollPos = oUnit(m_fDragStartPos + float(delta) / float(track));
	oCUIValueEvent event(this, true);
	OnValueChanged(event);
}

void oCUIScrollBar::OnMouseQuit()
{
	oCUIWindow::OnMouseQuit();
	m_bHovered = false;
}

void oCUIScrollBar::Draw(oCUiDrawer& drawer)
{
	if (!(m_fSizeRatio < 1.f) || (m_bFixedCursor && !(m_fFixedRatio < 1.f)))
		return;
	oSTextureSetup const& track = m_aTextures[oSScrollBarTexture::Bkg];
	oSTextureSetup const& cursor = m_aTextures[m_bHovered || m_bDragging ? oSScrollBarTexture::CursorOver : oSScrollBarTexture::Cursor];
	float const alpha = GetAlphaRecursive();
	oCIntRect const c = ComputeCursorRect();
	oCInt2 const client = drawer.GetClientOrigin();
	oCInt2 const cursor1 = client + c.m_i2TopLeft, cursor2 = cursor1 + c.m_i2Size;
	if (m_bSplitBitmap)
	{
		auto draw = [&](oSTextureSetup const& t, oCInt2 const& p1, oCInt2 const& p2) {
			if (!oUIIsTextureReady(t.m_pTexture.Get()))
				return;
			oCUInt2 const size = t.m_pTexture->GetSize();
			oCColor colour = t.m_oColor;
			colour.m_fA *= alpha;
			drawer.Draw2DSplitBitmap(t.m_pTexture, oCInt2(0, 0), t.m_i2CornerSize, t.m_i2InnerCorner,
				oCInt2(int32_t(size.m_uX), int32_t(size.m_uY)), t.m_i2DestBorder, (p2 - p1) - t.m_i2DestBorder, p1, p2, t.m_u2SliceMode,
				colour);
		};
		oCInt2 const origin = drawer.GetOrigin();
		draw(track, origin, origin + GetSize());
		draw(cursor, cursor1, cursor2);
		return;
	}
	oCColor white = oColors::White;
	white.m_fA = alpha;
	bool const turned = m_uDirection == oSScrollDir::Horizontal;
	auto draw = [&](oSTextureSetup const& t, oCInt2 const& p1, oCInt2 const& p2) {
		if (!oUIIsTextureReady(t.m_pTexture.Get()))
			return;
		if (turned)
			drawer.Draw2DTexureSizeRot(t.m_pTexture, 1.f, c_fQuarterTurn, p1, p2, white, true);
		else
			drawer.Draw2DTexure(t.m_pTexture, p1, p2, white, true);
	};
	draw(track, client, client + GetClientSize());
	draw(cursor, cursor1, cursor2);
}

// --- scroll panel ---------------------------------------------------------------------------------------------

oCUIScrollPanel::oCUIScrollPanel() { m_oClientMargin = oCUIMargin(); }

void oCUIScrollPanel::InitScrollPanel(uint32_t direction, float scrollSpeed, bool endAnchored, bool hideBar)
{
	OnVisibilityChanged();
	m_fScrollSpeed = scrollSpeed;
	m_uDirection = direction;
	m_bEndAnchored = endAnchored;
	m_bBarHidden = hideBar;
	m_pBar = oNew<oCUIScrollBar>();
	AddChild(*m_pBar);
	m_pBar->SetTitle("ScrollBarScrollLayer");
	m_pBar->InitScrollBar(direction, 1.f, endAnchored ? 1.f : 0.f);
	m_pBar->m_oValueHandler = oTValueHandler(this, &oCUIScrollPanel::OnScrollValueChanged);
	if (hideBar)
		m_pBar->HideRightNow();
	m_pMask = oNew<oCUILayoutWindow>();
	AddChild(*m_pMask);
	m_pMask->SetTitle("ScrollPanelMaskLayer");
	m_pMask->SetClip(true);
	m_pContent = oNew<oCUILayoutWindow>();
	m_pMask->AddChild(*m_pContent);
	m_pContent->SetTitle("ScrollPanelScrollingLayer");
}

void oCUIScrollPanel::InitCursorSettings(bool fixedCursor, bool sizeInPixels, float size)
{
	m_bFixedCursor = fixedCursor;
	m_bCursorInPixels = sizeInPixels;
	m_fCursorSize = size;
	if (m_pBar != nullptr)
		m_pBar->SetScrollCursorFixSizeMode(fixedCursor);
}

void oCUIScrollPanel::InitScrollBarTexture(bool split, uint32_t index, oCTResourcePtr<oCTexture> const& texture, oCInt2 const& cornerSize,
	oCInt2 const& innerCorner, oCInt2 const& destBorder, oCUInt2 const& sliceMode, oCColor const& colour)
{
	if (m_pBar == nullptr || index >= oSScrollBarTexture::Count)
		return;
	oCUIScrollBar::oSTextureSetup& t = m_pBar->m_aTextures[index];
	t.m_pTexture = texture;
	t.m_i2CornerSize = cornerSize;
	t.m_i2InnerCorner = innerCorner;
	t.m_i2DestBorder = destBorder;
	t.m_u2SliceMode = sliceMode;
	t.m_oColor = colour;
	m_pBar->m_bSplitBitmap = split;
}

void oCUIScrollPanel::UpdateScrollPanelSize()
{
	if (m_pBar == nullptr)
		return;
	int32_t const w = GetWidth(), h = GetHeight(), t = m_iBarThickness;
	oCInt2 const view = m_uDirection == oSScrollDir::Horizontal ? oCInt2(w, h - t) : oCInt2(w - t, h);
	if (m_uDirection == oSScrollDir::Horizontal)
	{
		m_pBar->SetPosition(0, h - t);
		m_pBar->SetSize(w, t, true);
	}
	else
	{
		m_pBar->SetPosition(w - t, 0);
		m_pBar->SetSize(t, h, true);
	}
	m_pMask->SetPosition(0, 0);
	m_pMask->SetSize(view.m_iX, view.m_iY, true);
	m_pContent->SetPosition(0, 0);
	m_pContent->SetSize(view.m_iX, view.m_iY, true);
}

void oCUIScrollPanel::ComputeScrollSize()
{
	if (m_pBar == nullptr)
		return;
	float const v = float(_Extent(*m_pMask));
	float const c = float(_Extent(*m_pContent));
	m_oBarSmooth.m_fSpeed = m_fScrollSpeed;
	m_oContentSmooth.m_fSpeed = c * m_fScrollSpeed;
	float const s = std::min(1.f, oRatio(v, c));
	float cursor = 0.5f;
	if (m_bFixedCursor)
		// A size in percent is a fraction of the track; in pixels, of the view.
		cursor = m_bCursorInPixels ? std::min(1.f, oRatio(m_fCursorSize, v)) : std::min(1.f, m_fCursorSize / 100.f);
	m_pBar->SetScrollSizeRatio(s);
	m_pBar->SetScrollCursorFixSizeRatio(cursor);
	if (!m_bEndAnchored)
		return;
	if (s >= 1.f)
	{
		if (m_uDirection == oSScrollDir::Horizontal)
			m_pContent->SetPosition(m_pMask->GetWidth() - m_pContent->GetWidth(), 0);
		else
			m_pContent->SetPosition(0, m_pMask->GetHeight() - m_pContent->GetHeight());
	}
	else
		UpdateScrollingLayerPos();
}

void oCUIScrollPanel::UpdateScrollingLayerPos()
{
	if (m_pBar == nullptr)
		return;
	float const p = oUnit(m_pBar->GetScrollPos());
	float const s = oUnit(m_pBar->GetScrollSizeRatio());
	// p x (1 - s) x c, as p x (c - s c): at the end the hidden part is whole.
	float const c = float(_Extent(*m_pContent));
	int32_t const offset = int32_t(p * (c - s * c));
	if (m_uDirection == oSScrollDir::Horizontal)
		m_pContent->SetPosition(-offset, 0);
	else
		m_pContent->SetPosition(0, -offset);
}

void oCUIScrollPanel::ViewScrollTopBottom(int32_t top, int32_t bottom)
{
	// The smooth scroll only runs vertically: a horizontal panel follows its
	// bar and wheel alone.
	if (m_pBar == nullptr || m_uDirection == oSScrollDir::Horizontal)
		return;
	int32_t const y = m_pContent->GetPosition().m_iY;
	int32_t const vh = m_pMask->GetHeight();
	int32_t const ch = m_pContent->GetHeight();
	int32_t newY = y;
	if (top < -y)
		newY = -top;
	else if (bottom > vh - y)
		newY = vh - bottom;
	bool const moved = newY != y;
	if (m_oContentSmooth.m_fSpeed == 0.f)
		m_pContent->SetPosition(m_pContent->GetPosition().m_iX, newY);
	else if (moved)
		m_oContentSmooth.m_fTarget = float(newY);
	// Content that fits has no scroll range: the bar stays at its end.
	float const q = ch > vh ? oUnit(float(-newY) / float(ch - vh)) : (m_bEndAnchored ? 1.f : 0.f);
	if (m_oBarSmooth.m_fSpeed == 0.f)
		m_pBar->SetScrollPos(q);
	else if (moved)
	{
		m_oBarSmooth.m_fTarget = q;
		m_bAnimating = true;
	}
}

void oCUIScrollPanel::_DesktopUpdate(oSTime const& time)
{
	if (!m_bAnimating || m_pBar == nullptr)
		return;
	float const d = m_oContentSmooth.m_fTarget - m_oContentSmooth.m_fCurrent;
	float const step = m_oContentSmooth.m_fSpeed * time.m_fDelta;
	m_oContentSmooth.UpdateCurrentValue(time.m_fDelta);
	m_pContent->SetPosition(m_pContent->GetPosition().m_iX, int32_t(m_oContentSmooth.m_fCurrent));
	bool const done = !(std::fabs(step) < std::fabs(d));
	// The bar moves the same share of its way as the content, so both end together.
	if (done || !(m_oBarSmooth.m_fSpeed > 0.f))
		m_oBarSmooth.m_fCurrent = m_oBarSmooth.m_fTarget;
	else
		m_oBarSmooth.UpdateCurrentValue(
			std::fabs(m_oBarSmooth.m_fTarget - m_oBarSmooth.m_fCurrent) * (std::fabs(step) / std::fabs(d)) / m_oBarSmooth.m_fSpeed);
	m_pBar->SetScrollPos(oUnit(m_oBarSmooth.m_fCurrent));
	if (done)
		m_bAnimating = false;
}

void oCUIScrollPanel::SetScrollBarVisible(bool visible)
{
	m_bBarHidden = !visible;
	if (m_pBar != nullptr)
		m_pBar->_SetVisible(visible, true);
}

float oCUIScrollPanel::ComputeScrollStepRatio() const
{
	if (m_pContent == nullptr)
		return 1.f;
	float const extent = m_uDirection <= oSScrollDir::Vertical ? float(_Extent(*m_pContent)) : 1.f;
	return oRatio(float(m_uWheelStep), extent);
}

void oCUIScrollPanel::OnScrollValueChanged(oCUIValueEvent&) { UpdateScrollingLayerPos(); }

void oCUIScrollPanel::OnMouseEvent(oCUIEvent& event)
{
	oCUIWindow::OnMouseEvent(event);
	if (m_pBar == nullptr || event.m_oStatus.m_iWheel == 0)
		return;
	float const step = ComputeScrollStepRatio();
	float const delta = event.m_oStatus.m_iWheel > 0 ? -step : step;
	m_pBar->SetScrollPos(oUnit(m_pBar->GetScrollPos() + delta));
	UpdateScrollingLayerPos();
}

void oCUIScrollPanel::OnVisibilityChanged()
{
	bool const visible = IsVisibleRecursive() && GetDesktop() != nullptr;
	if (visible && !IsRegisteredForUpdate())
		RegisterForUpdate(&oCUIScrollPanel::_DesktopUpdate);
	else if (!visible && IsRegisteredForUpdate())
		UnregisterForUpdate(&oCUIScrollPanel::_DesktopUpdate, nullptr);
}

void oCUIScrollPanel::OnDesktopChanged(oCUIDesktop* previous)
{
	oCUIWindow::OnDesktopChanged(previous);
	OnVisibilityChanged();
}
