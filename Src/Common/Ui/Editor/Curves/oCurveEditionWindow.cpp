/*
 * Builds and paints a curve editing view and turns mouse input into panning and zooming. The first
 * Draw creates the command bar and the scroll window below it; from then on paint, mouse and
 * resize events arrive through the handlers set on that scroll window. RecalculSize turns its
 * position and size into the area and plot rectangles and the camera's size, which painting relies
 * on. m_i2Mouse and m_i2Anchor carry a drag from one event to the next. Numbers are typed in one
 * modal edit box at a time, opened by _OpenValueEditor and closed by _TakeEditedValue or
 * DeleteEditBox.
 */
#include "Ui/Editor/Curves/oCurveEditionWindow.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "Input/oInputModule.h"
#include "Kernel/Containers/oAlloc.h"
#include "Kernel/Platform/oPlatform.h"
#include "Kernel/Strings/oFormat.h"
#include "Render/2d/oFont.h"
#include "Ui/Editor/oUIEdit.h"
#include "Ui/Editor/oUIScrollWindow.h"
#include "Ui/oUIDrawer.h"
#include "Ui/oUILayouter.h"
#include "Ui/oUIWindowMgr.h"

void oCCurveEditionWindow::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCCurveEditionWindow)

namespace
{
	// Without an input module a key counts as up, so the modifier gestures are simply off.
	bool oIsKeyDown(oSInputKey::EType key)
	{
		oCInputModule const* input = oCInputModule::GetSingleton();
		return input != nullptr && input->GetKeyState(key).IsPressed();
	}
	// A grid never draws more lines than this, whatever the numbers say.
	constexpr int c_iMaxGridLines = 1000;
} // namespace

oCCurveEditionWindow::oCCurveEditionWindow() { SetClientMargin(oCUIMargin(0, 0, 0, 0)); }

oCCurveEditionWindow::~oCCurveEditionWindow() = default;

bool oCCurveEditionWindow::IsAltPressed() { return oIsKeyDown(oSInputKey::Alt); }
bool oCCurveEditionWindow::IsCtrlPressed() { return oIsKeyDown(oSInputKey::Ctrl); }
bool oCCurveEditionWindow::IsShiftPressed() { return oIsKeyDown(oSInputKey::Shift); }

// The value editor is a child of the desktop, not of this window, so it does not go with this
// window's children and has to be closed here.
void oCCurveEditionWindow::OnDestroying()
{
	oCUIWindow::OnDestroying();
	// An editor left open would call a window that is gone.
	DeleteEditBox();
	m_oCommandBar.Clear();
	m_pToolBar = nullptr;
}

// Only the first call does any work. The size is taken again after Build, because an override may
// have done more after the base version ran.
void oCCurveEditionWindow::Draw(oCUiDrawer&)
{
	if (!m_bNeedsBuild)
		return;
	Build();
	RecalculSize();
	m_bNeedsBuild = false;
}

void oCCurveEditionWindow::Build()
{
	SetLayouter(*oIUILayouter::Null);
	// The curve area doubles as the mark that the window is built: a second call would otherwise
	// register the commands and add the children twice.
	if (m_pCurveArea != nullptr)
		return;
	// BuildToolBar is virtual, so the commands of a derived window are registered before the bar
	// is made from them.
	BuildToolBar(m_oCommandBar);
	m_pToolBar = m_oCommandBar.BuildToolBar(*this);
	oCUIScrollWindow* area = oNew<oCUIScrollWindow>();
	AddChild(*area);
	area->SetAttachMargin(oCUIMargin(0, 0, 0, 0));
	area->SetClientMargin(oCUIMargin(0, 0, 0, 0));
	// The area is first fitted to the whole window, then its top edge is moved down by the bar's
	// height and its height cut by the same amount, so the bottom edge stays where the fit put it.
	area->FitToParent(true, 0);
	int32_t const bar = int32_t(oCUICommandBar::uDefaultHeight);
	oCInt2 const at = area->GetPosition(), size = area->GetSize();
	area->SetPosition(at.m_iX, at.m_iY + bar);
	area->SetSize(size.m_iX, size.m_iY - bar, true);
	area->m_oPaintHandler = oTPaintHandler(this, &oCCurveEditionWindow::OnCurvePaint);
	area->m_oMouseHandler = oTEventHandler(this, &oCCurveEditionWindow::OnCurveMouseEvent);
	area->m_oSizeHandler = oTSizeHandler(this, &oCCurveEditionWindow::OnCurveSizeChanged);
	m_pCurveArea = area;
	// The camera needs the plot's size before it is given a position.
	RecalculSize();
	m_oCamera.SetPosition(oCVec2(0.f, 0.f));
}

// An area of 400 x 300 at (100, 50) gives the area rectangle 100, 50, 500, 350 and the plot 135,
// 65, 485, 330, so the camera gets a size of 350 x 265. Does nothing until Build has made the
// curve area.
void oCCurveEditionWindow::RecalculSize()
{
	if (m_pCurveArea == nullptr)
		return;
	oCInt2 const at = m_pCurveArea->ComputeScreenPosition();
	oCInt2 const size = m_pCurveArea->GetClientSize();
	m_oArea = oSCurveRect{at.m_iX, at.m_iY, at.m_iX + size.m_iX, at.m_iY + size.m_iY};
	m_oPlot = oSCurveRect{m_oArea.m_iLeft + c_iPlotLeft, m_oArea.m_iTop + c_iPlotTop, m_oArea.m_iRight - c_iPlotRight,
		m_oArea.m_iBottom - c_iPlotBottom};
	// A curve area smaller than the plot's margins leaves an empty plot.
	oCInt2 const plot(std::max(0, m_oPlot.m_iRight - m_oPlot.m_iLeft), std::max(0, m_oPlot.m_iBottom - m_oPlot.m_iTop));
	m_oCamera.SetSize(plot);
	m_oCamera.m_i2Origin = oCInt2(m_oPlot.m_iLeft, m_oPlot.m_iTop);
	m_oCamera.RecalcGlobalPosition();
}

void oCCurveEditionWindow::OnCurveSizeChanged(oCUISizeEvent&) { RecalculSize(); }

// The event is marked as not validated; without a valid change call nothing is sent.
void oCCurveEditionWindow::OnCurveChange()
{
	oCUIValueEvent event(this, false);
	if (m_oCurveChange.IsValid())
		m_oCurveChange(event);
}

void oCCurveEditionWindow::DeleteEditBox()
{
	// The member is emptied before anything else, so a call that comes back here while the box
	// closes finds no editor. A box already being destroyed is only forgotten.
	oCUIWindow* box = m_pEditBox;
	m_pEditBox = nullptr;
	if (box == nullptr || box->IsDestroyed() || box->IsDestroying())
		return;
	// The handler goes first so that hiding and destroying the box cannot report a value.
	box->m_oValueHandler.Clear();
	if (oCUIWindowMgr* mgr = box->GetMgr(); mgr != nullptr && box->IsModal())
		mgr->HideModalWindow(*box);
	box->DestroyAndDelayDelete();
}

// --- drawing --------------------------------------------------------------------------------

float oCCurveEditionWindow::GetAxisStep(float zoom, char const*& format)
{
	if (zoom < 0.05f)
		return format = "%.0f", 5.f;
	if (zoom < 0.1f)
		return format = "%.0f", 1.f;
	if (zoom < 0.5f)
		return format = "%.1f", 0.5f;
	if (zoom < 5.f)
		return format = "%.1f", 0.1f;
	return format = "%.2f", 0.05f;
}

void oCCurveEditionWindow::OnCurvePaint(oCUIPaintEvent& event)
{
	oCUiDrawer& drawer = event.m_rDrawer;
	// The base version is named because this class's own Draw only builds. What follows is painted
	// back to front: white ground, grid, curve, band.
	oCUIWindow::Draw(drawer);
	drawer.Draw2DRect(oCVec2(float(m_oArea.m_iLeft), float(m_oArea.m_iTop)),
		oCVec2(float(m_oArea.m_iRight - m_oArea.m_iLeft), float(m_oArea.m_iBottom - m_oArea.m_iTop)), oColors::White);
	_DrawAxis(drawer);
	DrawCurve(drawer);
	if (m_bSelecting)
		_DrawSelectRect(drawer);
}

void oCCurveEditionWindow::_DrawAxis(oCUiDrawer& drawer)
{
	// An empty plot has no range to put lines in.
	if (m_oCamera.m_i2Size.m_iX <= 0 || m_oCamera.m_i2Size.m_iY <= 0)
		return;
	// Without a font the lines are still drawn, only unlabelled.
	oCFont* font = GetFont();
	oCTResourcePtr<oCFont> const fontPtr(font);
	// The limits are taken at the plot's edges, given relative to the area. The lowest value comes
	// from the bottom edge, since screen rows grow downwards and curve values upwards.
	float const xMin = m_oCamera.RampX(m_oPlot.m_iLeft - m_oArea.m_iLeft);
	float const xMax = m_oCamera.RampX(m_oPlot.m_iRight - m_oArea.m_iLeft);
	float const yMin = m_oCamera.RampY(m_oPlot.m_iBottom - m_oArea.m_iTop);
	float const yMax = m_oCamera.RampY(m_oPlot.m_iTop - m_oArea.m_iTop);
	// The buffer belongs to the caller so that the characters outlive this call; snprintf cuts a
	// long number to 31 characters and ends it with a zero.
	auto label = [&](char const* format, float v, char(&text)[32]) {
		std::snprintf(text, sizeof(text), format, double(v));
		return oCTStr<char>(text, uint32_t(std::strlen(text)));
	};
	char const* format = nullptr;
	float step = GetAxisStep(m_oCamera.m_v2Zoom.m_fX, format);
	// The first line is the first multiple of the step at or after the left edge: with xMin -1.2
	// and step 0.5, ceil(-2.4) is -2 and the line stands at -1.
	float v = std::ceil(xMin / step) * step;
	// The count also ends the loop when v is so large that adding the step no longer changes it.
	for (int n = 0; v < xMax && n < c_iMaxGridLines; ++n, v += step)
	{
		float const column = float(m_oCamera.ScreenX(v));
		if (font != nullptr)
		{
			char text[32];
			oCTStr<char> const s = label(format, v, text);
			float const half = float(font->GetStringWidth(s, 1.f) / 2);
			drawer.Draw2DText(s, oCVec2(column - half, float(m_oPlot.m_iBottom)), oColors::Gray, fontPtr, 1.f, nullptr);
		}
		drawer.Draw2DLine(oCVec2(column, float(m_oPlot.m_iTop)), oCVec2(column, float(m_oPlot.m_iBottom)), 1.f, oColors::LightGray);
	}
	// Each axis has its own zoom, so the rows may have another step and format than the columns.
	step = GetAxisStep(m_oCamera.m_v2Zoom.m_fY, format);
	v = std::ceil(yMin / step) * step;
	for (int n = 0; v < yMax && n < c_iMaxGridLines; ++n, v += step)
	{
		float const row = float(m_oCamera.ScreenY(v));
		if (font != nullptr)
		{
			char text[32];
			oCTStr<char> const s = label(format, v, text);
			float const half = float(int32_t(font->GetLineHeight()) / 2);
			drawer.Draw2DText(s, oCVec2(float(m_oArea.m_iLeft + 3), row - half), oColors::Gray, fontPtr, 1.f, nullptr);
		}
		drawer.Draw2DLine(oCVec2(float(m_oPlot.m_iLeft), row), oCVec2(float(m_oPlot.m_iRight), row), 1.f, oColors::LightGray);
	}
}

void oCCurveEditionWindow::_DrawSelectRect(oCUiDrawer& drawer)
{
	oCColor const colour(0.5f, 1.f, 0.5f, 0.5f);
	// The two corners may lie in either order and are relative to the area. With the anchor at
	// (50, 80), the mouse at (20, 100) and the area at (100, 50), the band starts at (120, 130)
	// and measures 30 x 20.
	oCVec2 const at(float(std::min(m_i2Anchor.m_iX, m_i2Mouse.m_iX) + m_oArea.m_iLeft), float(std::min(m_i2Anchor.m_iY, m_i2Mouse.m_iY) + m_oArea.m_iTop));
	oCVec2 const size(float(std::abs(m_i2Anchor.m_iX - m_i2Mouse.m_iX)), float(std::abs(m_i2Anchor.m_iY - m_i2Mouse.m_iY)));
	drawer.Draw2DRect(at, size, colour);
	drawer.Draw2DLineRect(at, size, 2.f, colour);
}

// --- navigation -----------------------------------------------------------------------------

void oCCurveEditionWindow::_Capture(bool on)
{
	if (m_pCurveArea == nullptr)
		return;
	if (on)
		m_pCurveArea->StealMouse();
	else
		m_pCurveArea->UnStealMouse();
}

void oCCurveEditionWindow::OnCurveMouseEvent(oCUIEvent& event)
{
	oCUIMouseBtnStatus const& status = event.m_oStatus;
	// Stored before any button is looked at, since the drags below, the band and _MouseInCurve
	// read it.
	m_i2Mouse = event.m_i2MousePos;
	if (status.m_oMiddle.m_bPressed)
	{
		oPlatform::SetCursorType(oPlatform::oCursor::Move);
		m_i2Anchor = m_i2Mouse;
		_Capture(true);
	}
	else if (_IsHeld(status.m_oMiddle))
	{
		// The view moves against the drag: from (100, 100) to (110, 105) the step is (-10, 5). The
		// vertical sign is the other way round because screen rows grow downwards.
		m_oCamera.Translate(oCInt2(m_i2Anchor.m_iX - m_i2Mouse.m_iX, m_i2Mouse.m_iY - m_i2Anchor.m_iY));
		// Each event applies only the distance since the last one, so the anchor has to follow the
		// mouse.
		m_i2Anchor = m_i2Mouse;
	}
	else if (status.m_oMiddle.m_bReleased)
	{
		_Capture(false);
		oPlatform::SetCursorType(oPlatform::oCursor::Default);
	}
	if (status.m_iWheel != 0)
	{
		// One wheel unit is 0.1, and the wheel ends the handling of this event.
		m_oCamera.IncreaseZoom(float(status.m_iWheel) * 0.01f * 10.f);
		return;
	}
	oCUISingleMouseBtnStatus const& right = status.m_oRight;
	if (IsAltPressed())
	{
		if (right.m_bPressed)
		{
			m_i2Anchor = m_i2Mouse;
			_Capture(true);
		}
		else if (_IsHeld(right))
		{
			// Dragging up zooms in: 20 px upwards add 0.2.
			m_oCamera.IncreaseZoom(float(m_i2Anchor.m_iY - m_i2Mouse.m_iY) * 0.01f);
			m_i2Anchor = m_i2Mouse;
		}
		return;
	}
	// Tested before the Ctrl and Shift check, so the mouse is given back even if those keys were
	// let go before the button.
	if (right.m_bReleased)
		_Capture(false);
	if (!IsCtrlPressed() || !IsShiftPressed())
		return;
	if (right.m_bPressed)
	{
		m_i2Anchor = m_i2Mouse;
		_Capture(true);
	}
	else if (_IsHeld(right))
	{
		// A step of (8, -3) px becomes (0.08, -0.03), and after the choice below (0.08, 0): only
		// the horizontal zoom changes.
		oCVec2 d(float(m_i2Mouse.m_iX - m_i2Anchor.m_iX) * 0.01f, float(m_i2Mouse.m_iY - m_i2Anchor.m_iY) * 0.01f);
		// The axis dragged most; on a tie the vertical one.
		if (std::fabs(d.m_fX) > std::fabs(d.m_fY))
			d.m_fY = 0.f;
		else
			d.m_fX = 0.f;
		m_oCamera.IncreaseZoom(d);
		m_i2Anchor = m_i2Mouse;
	}
}

// --- commands and the value editor -------------------------------------------------------------

void oCCurveEditionWindow::BuildToolBar(oCUICommandBar& bar)
{
	// The handlers are virtual, so a pointer taken here to the base method still runs the override
	// of the derived window.
	struct
	{
		char const* m_sName;
		char const* m_sIcon;
		oSInputKey::EType m_eKey;
		uint8_t m_uModifiers;
		void (oCCurveEditionWindow::*m_pHandler)(oIUiCommand&);
	} const c_aCommands[] = {
		{"Remove", "Editor/Icon/icon_curve_remove.png", oSInputKey::Delete, oSInputKeyModifier::None, &oCCurveEditionWindow::OnToolBarRemove},
		{"Select all", "Editor/Icon/icon_curve_select.png", oSInputKey::A, oSInputKeyModifier::Ctrl, &oCCurveEditionWindow::OnToolBarSelectAll},
		{"Align", "Editor/Icon/icon_curve_align.png", oSInputKey::Letter('O'), oSInputKeyModifier::None, &oCCurveEditionWindow::OnToolBarAlign},
		{"Focus", "Editor/Icon/icon_curve_focus.png", oSInputKey::Letter('F'), oSInputKeyModifier::None, &oCCurveEditionWindow::OnToolBarFocus},
		{"Debug", "Editor/Icon/icon_curve_debug.png", oSInputKey::Letter('D'), oSInputKeyModifier::None, &oCCurveEditionWindow::OnToolBarDebug},
	};
	oCTStrLiteral<char> const category("Selection");
	for (auto const& c : c_aCommands)
	{
		oCUiSlotCommand* command = bar.RegisterSlotCommand(oCTStr<char>(c.m_sName, uint32_t(std::strlen(c.m_sName))), category,
			oCTStr<char>(c.m_sIcon, uint32_t(std::strlen(c.m_sIcon))), c.m_eKey, c.m_uModifiers, true);
		// A command that could not be registered is left out and the others still go in.
		if (command == nullptr)
			continue;
		command->m_oExecuteCall = oCUiSlotCommand::oTExecuteCall(this, c.m_pHandler);
		if (c.m_pHandler == &oCCurveEditionWindow::OnToolBarDebug)
			command->m_oUpdateCall = oCUiSlotCommand::oTUpdateCall(this, &oCCurveEditionWindow::OnToolBarDebugUpdate);
	}
}

void oCCurveEditionWindow::_OpenValueEditor(float value, oTValueHandler const& handler)
{
	// Closes the former editor even when no new one can be opened, so at most one is tracked.
	DeleteEditBox();
	oCUIDesktop* desktop = GetDesktop();
	oCUIWindowMgr* mgr = GetMgr();
	if (desktop == nullptr || mgr == nullptr)
		return;
	oCUIEdit* edit = oNew<oCUIEdit>();
	desktop->AddChild(*edit);
	oCTString<char> text;
	oStringFormat(value, text);
	edit->SetTitle(text);
	edit->SetSize(c_iEditWidth, c_iEditHeight, true);
	edit->SetFocusOnClick(true);
	// Set after the title, so filling in the starting text does not reach the handler.
	edit->m_oValueHandler = handler;
	// Recorded before the box is shown, so a value reported from then on finds its editor.
	m_pEditBox = edit;
	mgr->_ShowModalWindow(*edit, false, true, desktop);
}

bool oCCurveEditionWindow::_TakeEditedValue(oCUIValueEvent const& event, float& value)
{
	// An unvalidated event leaves the box open and value untouched.
	if (!event.m_bValidated || m_pEditBox == nullptr)
		return false;
	oCUIEdit const* edit = static_cast<oCUIEdit const*>(m_pEditBox);
	// Read while the box still exists; atof takes the leading number, so "1.5x" gives 1.5.
	value = float(std::atof(edit->GetTitle().GetPtr()));
	oCUIWindow* box = m_pEditBox;
	m_pEditBox = nullptr;
	box->m_oValueHandler.Clear();
	if (oCUIWindowMgr* mgr = box->GetMgr())
	{
		if (box->IsModal())
			mgr->HideModalWindow(*box);
		// This runs inside a call made by the box itself, so its deletion has to wait.
		mgr->DelayDeleteWindow(*box);
	}
	return true;
}
