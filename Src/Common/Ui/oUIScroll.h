#pragma once
// oCUIScrollBar: a track and a cursor (thumb) whose length is the visible
// fraction of some content; the left button drags the cursor and each move
// raises a validated value event. oCUIScrollPanel: the scrolling container
// of long lists: a scroll bar, a clipping mask and a content layer that
// moves with the bar, scrolled by the wheel, and smoothly (vertically) to
// show a span with ViewScrollTopBottom.
//
//     oCUIScrollPanel* panel = oNew<oCUIScrollPanel>();
//     parent->AddChild(*panel);                     // on a desktop
//     panel->InitScrollPanel(oSScrollDir::Vertical, 2.f, false, false);
//     panel->InitCursorSettings(false, false, 0.f);
//     panel->SetSize(300, 200, true);
//     panel->UpdateScrollPanelSize();
//     panel->InitScrollBarTexture(false, oSScrollBarTexture::Bkg, track, ...);
//     ... fill panel->GetContentLayer(), size it to its content ...
//     panel->ComputeScrollSize();
//     panel->ViewScrollTopBottom(itemTop, itemBottom);  // the selection
//
// Positions are fractions in [0, 1] (0 shows the start of the content);
// every ratio that would divide by an empty extent is taken as 1, so
// positions stay finite. Main thread only.

#include "Math/Curves/oSmoothing.h"
#include "Resource/oLibrary.h"
#include "Ui/oUIWindow.h"

class oCTexture;

struct oSScrollDir
{
	enum EType : uint32_t
	{
		Horizontal = 0,
		Vertical = 1,
	};
	// Valid indices only.
	static char const* GetLabel(uint32_t index);
};

struct oSScrollBarTexture
{
	enum EType : uint32_t
	{
		Bkg = 0,
		Cursor = 1,
		CursorOver = 2,
		Count = 3,
	};
	// "Scroll Bkg", "Scroll Cursor", "Scroll Cursor Over"; valid indices only.
	static char const* GetLabel(uint32_t index);
};

class oCUIScrollBar : public oCUIWindow
{
	oREFLECTED_VIRTUAL_CLASS(oCUIScrollBar, oCUIWindow, 10556647)
public:
	// Margins 0, vertical.
	oCUIScrollBar();

	// Stores the three; nothing else.
	void InitScrollBar(uint32_t direction, float sizeRatio, float scrollPos);
	// Unchanged: no clamping, no event.
	void SetScrollPos(float position) { m_fScrollPos = position; }
	float GetScrollPos() const { return m_fScrollPos; }
	// Position + delta in [0, 1], then a validated value event.
	void ManualScroll(float delta);
	void SetScrollSizeRatio(float ratio) { m_fSizeRatio = ratio; }
	float GetScrollSizeRatio() const { return m_fSizeRatio; }
	void SetScrollCursorFixSizeMode(bool fixed);
	void SetScrollCursorFixSizeRatio(float ratio);
	float GetEffectiveCursorRatio() const { return m_fEffectiveRatio; }
	uint32_t GetDirection() const { return m_uDirection; }
	// The cursor in client pixels (top-left, size) for the effective ratio
	// and the position, both taken inside [0, 1].
	oCIntRect ComputeCursorRect() const;
	bool IsCursorHovered() const { return m_bHovered; }
	bool IsDragging() const { return m_bDragging; }

	// Hover (first row and column of the cursor excluded, last included),
	// the left button dragging the cursor along the track with the mouse
	// captured.
	void OnMouseOver(oCInt2 const& position, oCUIMouseBtnStatus const& status) override;
	// The hover goes; a drag goes on.
	void OnMouseQuit() override;
	// Nothing while everything fits (size ratio 1, or a fixed cursor of 1):
	// the track over the bar and the cursor (its hover texture while hovered
	// or dragged), as nine-slices or stretched; stretched textures of a
	// horizontal bar are turned a quarter (they are authored vertical).
	void Draw(oCUiDrawer& drawer) override;
	static constexpr float c_fQuarterTurn = 1.5707964f;

	// One per oSScrollBarTexture: how each texture is drawn.
	struct oSTextureSetup
	{
		oCTResourcePtr<oCTexture> m_pTexture;
		oCColor m_oColor = oColors::White;
		oCInt2 m_i2CornerSize{0, 0};
		oCInt2 m_i2InnerCorner{0, 0};
		oCInt2 m_i2DestBorder{0, 0};
		oCUInt2 m_u2SliceMode{0u, 0u};
	};
	oSTextureSetup m_aTextures[oSScrollBarTexture::Count];
	bool m_bSplitBitmap = false;

private:
	float m_fScrollPos = 0.f;
	bool m_bFixedCursor = false;
	float m_fSizeRatio = 0.f;
	float m_fFixedRatio = 0.f;
	float m_fEffectiveRatio = 0.f;
	bool m_bHovered = false;
	bool m_bDragging = false;
	oCInt2 m_i2DragStart{0, 0};
	float m_fDragStartPos = 0.f;
	uint32_t m_uDirection = oSScrollDir::Vertical;
};

class oCUIScrollPanel : public oCUIWindow
{
	oREFLECTED_VIRTUAL_CLASS(oCUIScrollPanel, oCUIWindow, 10848747)
public:
	// Margins 0; unusable until InitScrollPanel.
	oCUIScrollPanel();

	// Creates the bar ("ScrollBarScrollLayer", at the end when end
	// anchored), the clipping mask ("ScrollPanelMaskLayer") and the content
	// layer inside it ("ScrollPanelScrollingLayer"). A speed of 0 scrolls at
	// once; otherwise content lengths per second.
	void InitScrollPanel(uint32_t direction, float scrollSpeed, bool endAnchored, bool hideBar);
	// The bar's fixed cursor mode and its size: in pixels of the view, or
	// in percent of it.
	void InitCursorSettings(bool fixedCursor, bool sizeInPixels, float size);
	void InitScrollBarTexture(bool split, uint32_t index, oCTResourcePtr<oCTexture> const& texture, oCInt2 const& cornerSize,
		oCInt2 const& innerCorner, oCInt2 const& destBorder, oCUInt2 const& sliceMode, oCColor const& colour);
	// The bar across the far side (bar thickness), mask and content beside it.
	void UpdateScrollPanelSize();
	// After the content layer's size changed: the cursor ratios, the
	// smoothing speeds and, end anchored, the content's place.
	void ComputeScrollSize();
	// The content layer at the bar's position.
	void UpdateScrollingLayerPos();
	// Scrolls (vertically) so that [top, bottom] of the content layer shows;
	// a span already shown stays where it is. Nothing on a horizontal panel.
	void ViewScrollTopBottom(int32_t top, int32_t bottom);
	void SetScrollBarVisible(bool visible);
	// Wheel step over the content extent (1 for an empty one).
	float ComputeScrollStepRatio() const;
	void OnScrollValueChanged(oCUIValueEvent& event);

	// The wheel moves the bar by the step ratio (no value event).
	void OnMouseEvent(oCUIEvent& event) override;
	// Registered for frame updates while visible (and on a desktop).
	void OnVisibilityChanged() override;
	void OnDesktopChanged(oCUIDesktop* previous) override;
	void Draw(oCUiDrawer&) override {}

	oCUIScrollBar* GetScrollBar() const { return m_pBar; }
	oCUIWindow* GetMaskLayer() const { return m_pMask; }
	oCUIWindow* GetContentLayer() const { return m_pContent; }
	bool IsAnimating() const { return m_bAnimating; }
	uint32_t GetDirection() const { return m_uDirection; }
	oCSmoothFloat const& GetBarSmoother() const { return m_oBarSmooth; }
	oCSmoothFloat const& GetContentSmoother() const { return m_oContentSmooth; }

	int32_t m_iBarThickness = 10;
	uint32_t m_uWheelStep = 10;

private:
	void _DesktopUpdate(oSTime const& time);
	// The extent along the direction (width for horizontal, else height).
	int32_t _Extent(oCUIWindow const& w) const { return m_uDirection == oSScrollDir::Horizontal ? w.GetWidth() : w.GetHeight(); }

	bool m_bBarHidden = false;
	uint32_t m_uDirection = oSScrollDir::Vertical;
	bool m_bFixedCursor = false;
	bool m_bCursorInPixels = false;
	float m_fCursorSize = 0.f;
	bool m_bEndAnchored = false;
	oCUIScrollBar* m_pBar = nullptr;
	oCUIWindow* m_pMask = nullptr;
	oCUIWindow* m_pContent = nullptr;
	bool m_bAnimating = false;
	float m_fScrollSpeed = 0.f;
	oCSmoothFloat m_oBarSmooth{0.f, 0.f, 1.f};
	oCSmoothFloat m_oContentSmooth{0.f, 0.f, 1.f};
};
