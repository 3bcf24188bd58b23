#pragma once
// oCUiDrawer: the drawing state handed to every window's Draw while a desktop
// is drawn over its view. It carries, down the window tree, the screen origin
// of the window being drawn and of its client area, the clip rectangle in
// screen pixels, the accumulated 2D transform of the windows above (rotations
// and element animations) and the deferred render window whose windows are
// being drawn. Windows draw with the 2D drawer's primitives at screen
// positions built from those origins:
//
//     void oCMyWidget::Draw(oCUiDrawer& drawer)
//     {
//         oCInt2 const p = drawer.GetClientOrigin();
//         drawer.Draw2DRect(oCVec2(p), oCVec2(GetClientSize()), colour);
//     }
//
// The engine draws each desktop once a frame:
//
//     drawer.RenderDesktopToView(desktop, view, window, filterClass, false);
//
// The transform reaches the 2D render module only when it changes
// (ApplyTransform), and the clip only when its rectangle changes, so
// consecutive windows batch. A clip rectangle narrower or lower than one
// pixel draws nothing. Main thread only.

#include "Math/Vectors/oMatrix.h"
#include "Render/2d/o2dDrawer.h"

class oCUIDesktop;
class oCUIWindow;
class oCUIDeferredRenderWindow;
class oCGfxView;
class oIRenderWindow;
class oIMetaClass;

// The label widgets and value formatters show for an empty choice.
inline constexpr oCTStrLiteral<char> c_sNoneUiLabel{"<None>"};
// Where a tooltip sits from the mouse.
inline constexpr oCInt2 c_i2TooltipMouseOffset{15, 15};

// The common part of two rectangles; width and height 0 (not negative) when
// they do not meet.
oCIntRect oUIIntersectRects(oCIntRect const& a, oCIntRect const& b);
// A rectangle that draws something: at least one pixel wide and high.
inline bool oUIIsDrawableRect(oCIntRect const& r) { return r.m_i2Size.m_iX >= 1 && r.m_i2Size.m_iY >= 1; }

class oCUiDrawer : public oC2dDrawer
{
public:
	oCUiDrawer() = default;
	explicit oCUiDrawer(oI2dRenderModule* module) : oC2dDrawer(module) {}
	virtual ~oCUiDrawer() = default;

	// Draws one desktop, its windows, then (desktop 0) the overlay and the
	// immediate renderer's 2D output, then the drag feedback when the render
	// window has the focus and a drag runs. Nothing before the manager is
	// ready or while the desktop's alpha is 0. The class filters which level
	// objects the tree view shows; the last argument is unused.
	virtual void RenderDesktopToView(oCUIDesktop& desktop, oCGfxView& view, oIRenderWindow* window, oIMetaClass const* filterClass,
		bool);
	// Draws one window with its children at its place on the screen, clipped
	// to it, outside the desktop's own drawing (a loading screen while a load
	// blocks the frame). Nothing before the manager is ready.
	void RenderWindowToView(oCUIWindow& window, oCGfxView& view);
	// The windows whose DrawWithChildren ran in the last desktop drawn.
	unsigned int GetDrawnWindowCount() const { return m_uDrawn; }
	void _CountDrawnWindow() { ++m_uDrawn; }

	// --- the state carried down the tree -----------------------------------------------------
	oCInt2 const& GetOrigin() const { return m_i2Origin; }
	void SetOrigin(oCInt2 const& origin) { m_i2Origin = origin; }
	oCInt2 const& GetClientOrigin() const { return m_i2ClientOrigin; }
	void SetClientOrigin(oCInt2 const& origin) { m_i2ClientOrigin = origin; }
	// Screen pixels; what the windows below may draw into.
	oCIntRect const& GetUiClipRect() const { return m_oUiClip; }
	void SetUiClipRect(oCIntRect const& clip) { m_oUiClip = clip; }
	bool IsClipDrawable() const { return oUIIsDrawableRect(m_oUiClip); }
	// Clipping on with the current clip rectangle (a no-op when unchanged).
	void ApplyClip() { Enable2dClipping(m_pView, m_oUiClip); }
	// Clipping on with r, which becomes the clip rectangle.
	void SetAndApplyClip(oCIntRect const& r)
	{
		m_oUiClip = r;
		ApplyClip();
	}
	oCGfxView const* GetView() const { return m_pView; }
	void SetView(oCGfxView const* view) { m_pView = view; }
	oCMatrix2 const& GetTransform() const { return m_mTransform; }
	void SetTransform(oCMatrix2 const& transform) { m_mTransform = transform; }
	// Sends the transform to the 2D render module when it differs from the
	// one sent last.
	void ApplyTransform() { _SendMatrix(m_mTransform); }
	// The render module's matrix back to identity (the drawer's transform is kept).
	void ResetModuleMatrix() { _SendMatrix(oCMatrix2::Identity); }
	oCMatrix2 const& GetModuleMatrix() const { return m_mModule; }
	oCUIDeferredRenderWindow* GetDeferredWindow() const { return m_pDeferred; }
	void SetDeferredWindow(oCUIDeferredRenderWindow* window) { m_pDeferred = window; }

	// The clip rectangle's size.
	oCUInt2 DrawDebug2dGetDesktopSize() const override;

	// The filter class of the last RenderDesktopToView (the tree view reads it).
	static inline oIMetaClass const* s_pTreeViewFilterMetaClass = nullptr;

	// The drag feedback box at the mouse: its rectangle for a label and a
	// message of these widths (pixels) and message height (0: no message).
	static oCIntRect ComputeDragFeedbackBox(oCInt2 const& mouse, int labelWidth, int messageWidth, int messageHeight, bool hasMessage);

protected:
	// The tree under root at its screen place, clipped to it; the module's
	// matrix and the clipping reset afterwards.
	void _DrawTree(oCUIWindow& root, oCGfxView& view);
	void _DrawDragFeedback(oIRenderWindow& window);
	void _SendMatrix(oCMatrix2 const& matrix);

private:
	oCInt2 m_i2Origin{0, 0};
	oCInt2 m_i2ClientOrigin{0, 0};
	oCIntRect m_oUiClip{0, 0, 0, 0};
	oCGfxView const* m_pView = nullptr;
	oCMatrix2 m_mTransform;
	oCMatrix2 m_mModule; // what the render module was last given
	oCUIDeferredRenderWindow* m_pDeferred = nullptr;
	unsigned int m_uDrawn = 0;
};
