/*
 * Carries the drawing state through a window tree and hands it to each window as it draws.
 * _DrawTree is the shared core: it sets origins, clip and transform from the root, lets the root
 * draw itself and its children, then brings the render module back to a neutral state. A desktop
 * adds its overlay and the drag feedback on top, in that order. m_mModule mirrors the matrix last
 * given to the module, which lets unchanged matrices be skipped.
 */
#include "Ui/oUIDrawer.h"

#include <algorithm>

#include "Render/2d/o2dRenderModule.h"
#include "Render/2d/oFont.h"
#include "Render/Module/oImRenderModule.h"
#include "Render/Module/oRenderWindow.h"
#include "Ui/oUIWindow.h"
#include "Ui/oUIWindowMgr.h"

oCIntRect oUIIntersectRects(oCIntRect const& a, oCIntRect const& b)
{
	int32_t const left = std::max(a.m_i2TopLeft.m_iX, b.m_i2TopLeft.m_iX);
	int32_t const top = std::max(a.m_i2TopLeft.m_iY, b.m_i2TopLeft.m_iY);
	int32_t const right = std::min(a.GetRight(), b.GetRight());
	int32_t const bottom = std::min(a.GetBottom(), b.GetBottom());
	// Rectangles from x 0 to 10 and from 20 to 25 give left 20 and right 10, so the width is held
	// at 0 instead of -10.
	return oCIntRect(left, top, std::max(0, right - left), std::max(0, bottom - top));
}

oCUInt2 oCUiDrawer::DrawDebug2dGetDesktopSize() const
{
	// A negative size would turn into a huge number in the unsigned cast.
	return oCUInt2(unsigned(std::max(0, m_oUiClip.m_i2Size.m_iX)), unsigned(std::max(0, m_oUiClip.m_i2Size.m_iY)));
}

void oCUiDrawer::_SendMatrix(oCMatrix2 const& matrix)
{
	if (matrix == m_mModule)
		return;
	m_mModule = matrix;
	if (oI2dRenderModule* module = GetModule())
		module->SetMatrix(matrix);
}

void oCUiDrawer::_DrawTree(oCUIWindow& root, oCGfxView& view)
{
	// Another drawer may have left the module with its own matrix.
	m_mModule = oCMatrix2::Identity;
	// Sent directly: _SendMatrix would compare with the identity just stored and skip the call.
	if (oI2dRenderModule* module = GetModule())
		module->SetMatrix(oCMatrix2::Identity);
	m_pView = &view;
	m_i2Origin = root.ComputeScreenPosition();
	oCUIMargin const& margin = root.GetClientMargin();
	m_i2ClientOrigin = m_i2Origin + oCInt2(margin.m_iLeft, margin.m_iTop);
	m_oUiClip = oCIntRect(m_i2Origin, root.GetSize());
	m_mTransform = oCMatrix2::Identity;
	m_pDeferred = nullptr;
	// A hidden root draws nothing, yet the resets below still run.
	if (root.IsVisible())
		root.DrawWithChildren(*this);
	Disable2dClipping();
	// The last window may leave a rotation or an animation in the module:
	// what follows is drawn upright.
	m_mTransform = oCMatrix2::Identity;
	ResetModuleMatrix();
}

void oCUiDrawer::RenderDesktopToView(oCUIDesktop& desktop, oCGfxView& view, oIRenderWindow* window, oIMetaClass const* filterClass, bool)
{
	// Stored before the early return, so it changes even when nothing is drawn.
	s_pTreeViewFilterMetaClass = filterClass;
	m_uDrawn = 0;
	oCUIWindowMgr* const mgr = desktop.GetMgr();
	if (mgr == nullptr || !mgr->IsReady() || !(desktop.GetAlpha() > 0.0f))
		return;
	_DrawTree(desktop, view);
	// The windows may have narrowed the clip while drawing; the overlay gets the whole desktop
	// again.
	m_oUiClip = oCIntRect(oCInt2(0, 0), desktop.GetSize());
	if (mgr->GetDesktop(0) == &desktop)
		desktop.DrawOverlay(*this);
	if (window != nullptr && window->IsFocused() && mgr->IsDragging())
		_DrawDragFeedback(*window);
	m_pView = nullptr;
}

void oCUiDrawer::RenderWindowToView(oCUIWindow& window, oCGfxView& view)
{
	m_uDrawn = 0;
	oCUIWindowMgr* const mgr = window.GetMgr();
	if (mgr == nullptr || !mgr->IsReady())
		return;
	_DrawTree(window, view);
	m_pView = nullptr;
}

oCIntRect oCUiDrawer::ComputeDragFeedbackBox(oCInt2 const& mouse, int labelWidth, int messageWidth, int messageHeight, bool hasMessage)
{
	// The box ends at the mouse's height. A message 14 high gives m = 30 and a box 34 high;
	// without one it is 20. The 20 in the width holds the icon's 16 and 2 pixels on each side.
	int const m = hasMessage ? messageHeight + 16 : 16;
	return oCIntRect(mouse.m_iX, mouse.m_iY - m - 4, std::max(labelWidth, messageWidth) + 20, m + 4);
}

void oCUiDrawer::_DrawDragFeedback(oIRenderWindow& window)
{
	oCUIWindowMgr* const mgr = oCUIWindowMgr::GetSingleton();
	if (mgr == nullptr)
		return;
	oCUiDragData const& data = mgr->GrabDragData();
	oCFont const* const font = GetFont();
	oCTStr<char> const label = data.m_sLabel;
	oCTStr<char> const message = data.m_sFeedbackMessage;
	bool const hasMessage = !message.IsEmpty();
	int const labelWidth = font ? font->GetStringWidth(label, 1.f) : 0;
	int const messageWidth = font && hasMessage ? font->GetStringWidth(message, 1.f) : 0;
	int const messageHeight = font && hasMessage ? int(font->GetTextDimensions(message, 1.f).m_uY) : 0;
	oCInt2 const mouse = window.GetMousePos();
	oCIntRect const box = ComputeDragFeedbackBox(mouse, labelWidth, messageWidth, messageHeight, hasMessage);
	// Undoes the + 4 of ComputeDragFeedbackBox, which puts the icon 2 pixels below the box's top
	// edge.
	int const m = box.m_i2Size.m_iY - 4;
	Draw2DRect(oCVec2(box.m_i2TopLeft), oCVec2(box.m_i2Size), oColors::White);
	Draw2DLineRect(oCVec2(box.m_i2TopLeft), oCVec2(box.m_i2Size), 2.f, mgr->IsDropAccepted() ? oColors::DarkGreen : oColors::Red);
	oCInt2 const icon(mouse.m_iX + 2, mouse.m_iY - m - 2);
	if (data.m_pIcon)
	{
		oCTResourcePtr<oCTexture> const texture(data.m_pIcon.Get());
		Draw2DTexure(texture, icon, icon + oCInt2(16, 16), oColors::White, true);
	}
	oCTResourcePtr<oCFont> const noFont;
	// The label starts right of the icon's place even when there is no icon.
	Draw2DText(label, oCVec2(float(icon.m_iX + 16), float(icon.m_iY)), oColors::Black, noFont, 1.f, nullptr);
	if (hasMessage)
	{
		float const labelHeight = font ? float(font->GetTextDimensions(label, 1.f).m_uY) : 0.f;
		Draw2DText(message, oCVec2(float(icon.m_iX + 16), float(icon.m_iY) + labelHeight), oColors::DarkGray, noFont, 1.f, nullptr);
	}
}
