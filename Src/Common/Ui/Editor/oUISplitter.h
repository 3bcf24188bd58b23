#pragma once
// Layout windows of the editor that the user resizes with the mouse.
//
// oCUISizeableWindow: a panel docked to one side of its parent with an
// 8-pixel sizer strip on its free side. Dragging the strip resizes the
// panel (never under 8 pixels), a double click collapses it to the strip or
// restores it (at least 25 pixels), and a drag and drop held over a
// collapsed panel opens it.
//
//     oCUISizeableWindow* tools = oNew<oCUISizeableWindow>();
//     frame->AddChild(*tools);
//     tools->Dock(oCUISizeableWindow::EBorder::Left, 240, 0);   // strip on its right
//
// oCUISplitterWindow: two panes beside or above each other around an
// 8-pixel bar. One pane keeps its size as the window is resized, the other
// takes the rest; dragging the bar changes the kept size (held inside the
// window: no pane gets a negative size) and a double click collapses or
// restores the kept pane.
//
//     oCUISplitterWindow* split = oNew<oCUISplitterWindow>();
//     frame->AddChild(*split);
//     split->SetSplitterMode(oCUISplitterWindow::ESplitterMode::RightKept, 300);
//     split->GetFirstPane()->AddChild(...);
//
// Mouse positions are the windows' client coordinates. Main thread only.

#include <cstdint>

#include "Resource/oLibrary.h"
#include "Ui/oUIWindow.h"

class oCTexture;

// The strips' textures ("Editor" archive): a vertical strip (7 x 32) and a
// horizontal one (32 x 7).
inline constexpr oCTStrLiteral<char> c_sSizerStripXPath{"Editor/Ui/border_resize_x.png"};
inline constexpr oCTStrLiteral<char> c_sSizerStripYPath{"Editor/Ui/border_resize_y.png"};
inline constexpr int32_t c_iSizerThickness = 8;

class oCUISizeableWindow : public oCUILayoutWindow
{
	oREFLECTED_VIRTUAL_CLASS(oCUISizeableWindow, oCUILayoutWindow, 95261785)
public:
	struct EBorder
	{
		enum Type : uint32_t
		{
			Left = 0,
			Right = 1,
			Top = 2,
			Bottom = 3,
		};
	};
	static constexpr int32_t c_iMinRestoredSize = 25;

	// The Null layouter, the sizer on the right: margins 0, 0, 8, 0.
	oCUISizeableWindow();

	// The margin on that side becomes 8, the others 0.
	void SetDraggableSizerSide(EBorder::Type side);
	EBorder::Type GetDraggableSizerSide() const { return m_eSide; }
	// Against the parent's side, size across it, offset along it; the sizer
	// goes to the opposite side and the window attaches to the parent.
	void Dock(EBorder::Type border, int32_t size, int32_t offset);
	bool IsCollapsed() const { return _GetAxisSize() < 9; }
	void ToggleCollapse();
	void Collapse();
	void UnCollapse();
	bool IsMouseOverSizer(oCInt2 const& position) const;
	bool IsDragging() const { return m_bDragging; }

	void DrawWithChildren(oCUiDrawer& drawer) override;
	void OnDragEvent(oCUIDragEvent& event) override;
	void OnMouseOver(oCInt2 const& position, oCUIMouseBtnStatus const& status) override;

private:
	bool _IsHorizontalAxis() const { return m_eSide == EBorder::Left || m_eSide == EBorder::Right; }
	int32_t _GetAxisSize() const { return _IsHorizontalAxis() ? GetWidth() : GetHeight(); }

	int32_t m_iSizeBeforeCollapse = 0;
	oCTResourcePtr<oCTexture> m_pStripX;
	oCTResourcePtr<oCTexture> m_pStripY;
	oCInt2 m_i2DragStart{0, 0};
	bool m_bDragging = false;
	EBorder::Type m_eSide = EBorder::Right;
};

class oCUISplitterWindow : public oCUILayoutWindow
{
	oREFLECTED_VIRTUAL_CLASS(oCUISplitterWindow, oCUILayoutWindow, 116266786)
public:
	struct ESplitterMode
	{
		enum Type : uint32_t
		{
			LeftKept = 0,   // side by side
			RightKept = 1,  // side by side
			BottomKept = 2, // stacked
			TopKept = 3,    // stacked
		};
	};
	static constexpr int32_t c_iInitialPaneSize = 200;

	// Two panes (Null layouters) 200 wide, margins 0, mode 0.
	oCUISplitterWindow();

	// The kept pane takes at least size (more when its children need it).
	void SetSplitterMode(ESplitterMode::Type mode, int32_t size);
	ESplitterMode::Type GetSplitterMode() const { return m_eMode; }
	// The kept pane keeps its size along the split, the other takes the
	// rest (never below 0).
	void UpdatePanesSize();
	void ForceUpdatePanesSize() { UpdatePanesSize(); }
	oCUIWindow* GetFirstPane() const { return m_pFirst; }
	oCUIWindow* GetSecondPane() const { return m_pSecond; }
	// The second pane in modes 1 and 2, the first otherwise.
	oCUIWindow* GetKeptPane() const;
	void ToggleCollapse();
	bool IsCollapsed() const;
	// Over the bar after the first pane.
	bool IsMouseOverSizer(oCInt2 const& position) const;
	bool IsDragging() const { return m_bDragging; }

	void OnSizeChanged(oCIntRect const& previous) override;
	void DrawWithChildren(oCUiDrawer& drawer) override;
	void OnDragEvent(oCUIDragEvent& event) override;
	void OnMouseOver(oCInt2 const& position, oCUIMouseBtnStatus const& status) override;

private:
	bool _IsSideBySide() const { return m_eMode == ESplitterMode::LeftKept || m_eMode == ESplitterMode::RightKept; }
	int32_t _Along(oCUIWindow const& pane) const { return _IsSideBySide() ? pane.GetWidth() : pane.GetHeight(); }
	int32_t _Extent() const { return _IsSideBySide() ? GetClientSize().m_iX : GetClientSize().m_iY; }
	void _SetKeptSize(int32_t size);

	ESplitterMode::Type m_eMode = ESplitterMode::LeftKept;
	oCUIWindow* m_pFirst = nullptr;
	oCUIWindow* m_pSecond = nullptr;
	oCTResourcePtr<oCTexture> m_pBar;
	oCInt2 m_i2DragStart{0, 0};
	int32_t m_iSizeBeforeCollapse = c_iInitialPaneSize;
	bool m_bDragging = false;
};
