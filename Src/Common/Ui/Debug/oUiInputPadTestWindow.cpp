/*
 * Paints a live diagram of the first input pad and, optionally, a list of keys, reading the input
 * module afresh on each Draw and storing nothing between frames. Draw lays out the window and
 * hands the pad to _DrawPad, which places buttons, sticks and gauges at fixed offsets from one
 * origin. The sticks and triggers all end in _DrawAxis, and the directional buttons are first
 * turned into a stick position so that _DrawStick can show them too. Colours reach the item
 * painters through a scheme built from the window's public members.
 */
#include "Ui/Debug/oUiInputPadTestWindow.h"

#include <algorithm>

#include "Input/oInputModule.h"
#include "Input/oInputPad.h"
#include "Input/oInputPadNames.h"
#include "Render/2d/oFont.h"
#include "Ui/oUIDrawer.h"

namespace
{
	// Button centres relative to the pad's origin, in button order.
	oCVec2 const c_av2ButtonOffsets[oCInputPadState::c_uButtonCount] = {
		{297.f, 266.f},
		{327.f, 229.f},
		{267.f, 236.f},
		{297.f, 203.f},
		{55.f, 180.f},
		{285.f, 180.f},
		{55.f, 150.f},
		{285.f, 150.f},
		{140.f, 230.f},
		{200.f, 230.f},
		{50.f, 250.f},
		{220.f, 320.f},
		{115.f, 280.f},
		{115.f, 360.f},
		{75.f, 320.f},
		{155.f, 320.f},
		{50.f, 208.f},
		{50.f, 292.f},
		{8.f, 250.f},
		{92.f, 250.f},
		{220.f, 278.f},
		{220.f, 362.f},
		{178.f, 320.f},
		{262.f, 320.f},
	};
	// Indices into both the pad's buttons and the offset table. Entries 12 to 15 lie 40 pixels
	// from (115, 320), the centre where _DrawPad puts the directional stick, so moving one means
	// moving the other.
	constexpr unsigned c_uDirectionalUp = 12, c_uDirectionalDown = 13, c_uDirectionalLeft = 14, c_uDirectionalRight = 15;
	// The four table entries around each analogue stick are 42 pixels from its centre, which is
	// stick radius 35 plus button radius 7, so the circles just touch the ring.
	constexpr float c_fButtonRadius = 7.f;
	constexpr float c_fStickRadius = 35.f;
	constexpr float c_fKeySize = 7.f;
	oCColor const c_oWhite(1.f, 1.f, 1.f, 1.f);

	// Turns a null label into an empty string, so callers need no check of their own.
	oCTStr<char> oTextOf(char const* text) { return text ? oCTStr<char>(text) : oCTStr<char>(); }
} // namespace

oCUiInputPadTestWindow::oCUiInputPadTestWindow() { SetMouseTarget(false); }

oCUiInputPadTestWindow::~oCUiInputPadTestWindow() = default;

oCVec2 oCUiInputPadTestWindow::ComputeDirectionalStick(oCInputPadState const& pad)
{
	// With y pointing downwards, up is -1. Up and right give (1, -1), which the stick state
	// shortens to about (0.71, -0.71); up, down and right give (1, 0).
	float y = 0.f, x = 0.f;
	if (pad.GetButton(c_uDirectionalUp))
		y = pad.GetButton(c_uDirectionalDown) ? 0.f : -1.f;
	else if (pad.GetButton(c_uDirectionalDown))
		y = 1.f;
	if (pad.GetButton(c_uDirectionalLeft))
		x = pad.GetButton(c_uDirectionalRight) ? 0.f : -1.f;
	else if (pad.GetButton(c_uDirectionalRight))
		x = 1.f;
	oCInputPadStickState stick;
	stick.SetPosition(oCVec2(x, y));
	return stick.GetPosition();
}

void oCUiInputPadTestWindow::Draw(oCUiDrawer& drawer)
{
	oCVec2 const origin(drawer.GetOrigin());
	drawer.Draw2DRect(origin, oCVec2(GetSize()), m_oBackgroundColor);
	oCTResourcePtr<oCFont> const font(GetFont());
	drawer.Draw2DText(oCTStrLiteral<char>("INPUTS TEST WINDOW"), origin, c_oWhite, font, 2.f, nullptr);
	oCInputModule const* input = oCInputModule::GetSingleton();
	if (!input)
		return;
	_DrawPad(drawer, m_oOutlineColor, m_oActiveColor, input->GetFirstPadState(), origin + oCVec2(0.f, 20.f));
	if (!m_bDrawKeyList)
		return;
	oCUIDesktop const* desktop = GetDesktop();
	// A window that is not on a desktop takes the size from the drawer instead, so the columns can
	// still be laid out.
	oCVec2 const size = desktop ? oCVec2(desktop->GetSize()) : oCVec2(float(drawer.DrawDebug2dGetDesktopSize().m_uX), float(drawer.DrawDebug2dGetDesktopSize().m_uY));
	float x = size.m_fX - c_fKeyColumn + origin.m_fX;
	float y = origin.m_fY;
	for (unsigned key = 0; key < c_uListedKeys; ++key)
	{
		// The step comes before the drawing, so the first key sits one row below the origin. On a
		// 1920 by 1080 desktop with origin (0, 0), a column at x 1820 holds 77 keys, the last at y
		// 1078. The next would be at 1092, so it moves to x 1720, y 14. The 263 keys fill three
		// columns and 32 rows of a fourth.
		y += c_fKeyRow;
		if (y >= size.m_fY)
		{
			x -= c_fKeyColumn;
			y = origin.m_fY + c_fKeyRow;
		}
		_DrawKey(drawer, oSInputKey::EType(key), oCVec2(x, y), c_fKeySize);
	}
}

void oCUiInputPadTestWindow::_DrawKey(oCUiDrawer& drawer, oSInputKey::EType key, oCVec2 const& position, float size)
{
	// Tested again although Draw has already done so, because this method is public and can be
	// called by itself.
	oCInputModule const* input = oCInputModule::GetSingleton();
	bool const down = input && input->GetKeyState(key).GetEvent(oSInputKeyEventKind::Pressed);
	drawer.Draw2DLineRect(position, oCVec2(size, size), down ? m_fActiveLineWidth : m_fLineWidth, down ? m_oActiveColor : m_oOutlineColor);
	drawer.Draw2DTextInRect(oSInputKey::GetShortLabel(key), position + oCVec2(size, 0.f), oCVec2(c_fKeyColumn, size), oEGfxAlign::Left,
		oEGfxAlign::Center, c_oWhite, oCTResourcePtr<oCFont>(GetFont()), 1.f, false, nullptr);
}

void oCUiInputPadTestWindow::_DrawPad(oCUiDrawer& drawer, oCColor const&, oCColor const&, oCInputPadState const& pad, oCVec2 const& o)
{
	oCTString<char> title;
	if (pad.m_pDriver)
	{
		title = pad.m_pDriver->GetVendorProductIdText();
		title += oCTStrLiteral<char>(" ");
		title += pad.m_pDriver->GetName();
	}
	else
		title = oCTStrLiteral<char>("<no pad driver>");
	oCColor colour = m_oOutlineColor;
	oCInputModule const* input = oCInputModule::GetSingleton();
	// The main pad is recognised by address, so a copy of its state would be drawn without the
	// mark and the highlight.
	if (input && &input->GetFirstPadState() == &pad)
	{
		title += oCTStrLiteral<char>(" [M]");
		// Adds the highlight to the outline colour channel by channel, capped at 1: two alphas of
		// 1 stay 1. Only the title uses this colour.
		colour = oCColor(std::min(1.f, m_oOutlineColor.m_fR + m_oMainPadHighlight.m_fR), std::min(1.f, m_oOutlineColor.m_fG + m_oMainPadHighlight.m_fG),
			std::min(1.f, m_oOutlineColor.m_fB + m_oMainPadHighlight.m_fB), std::min(1.f, m_oOutlineColor.m_fA + m_oMainPadHighlight.m_fA));
	}
	drawer.Draw2DText(title, o + oCVec2(10.f, 0.f), colour, oCTResourcePtr<oCFont>(drawer.GetFont()), 1.f, nullptr);
	oCInputItemDrawScheme const scheme = _Scheme();
	for (unsigned i = 0; i < oCInputPadState::c_uButtonCount; ++i)
		_DrawPadButton(drawer, scheme, pad, i, o + c_av2ButtonOffsets[i], c_fButtonRadius);
	_DrawStick(drawer, scheme, pad.m_oLeftStick, o + oCVec2(50.f, 250.f), c_fStickRadius);
	_DrawStick(drawer, scheme, pad.m_oRightStick, o + oCVec2(220.f, 320.f), c_fStickRadius);
	// The axis direction (0, -1) makes a positive trigger value point up the screen.
	_DrawAxis(drawer, scheme, pad.GetAxis(oSInputPadAxis::LeftTrigger).GetValue(), o + oCVec2(55.f, 100.f), oCVec2(0.f, -1.f), oCVec2(1.f, 0.f));
	_DrawAxis(drawer, scheme, pad.GetAxis(oSInputPadAxis::RightTrigger).GetValue(), o + oCVec2(285.f, 100.f), oCVec2(0.f, -1.f), oCVec2(1.f, 0.f));
	_DrawAxis(drawer, scheme, pad.m_oTriggerStick.m_fX, o + oCVec2(170.f, 100.f), oCVec2(1.f, 0.f), oCVec2(0.f, 1.f));
	oCInputPadStickState directional;
	directional.SetPosition(ComputeDirectionalStick(pad));
	_DrawStick(drawer, scheme, directional, o + oCVec2(115.f, 320.f), c_fStickRadius);
}

void oCUiInputPadTestWindow::_DrawPadButton(oCUiDrawer& drawer, oCInputItemDrawScheme const& scheme, oCInputPadState const& pad,
	unsigned button, oCVec2 const& c, float r)
{
	drawer.Draw2DCircle(c, r, m_fLineWidth, scheme.m_oOutlineColor);
	// The active circle has the same radius but a thicker line, so it has to come after the
	// outline to cover it.
	if (pad.GetButton(button))
		drawer.Draw2DCircle(c, r, m_fActiveLineWidth, scheme.m_oActiveColor);
	if (m_bDrawButtonLabels)
		drawer.Draw2DTextInRect(oTextOf(oSInputPadButton::GetLabel(button)), c + oCVec2(r, 0.f), oCVec2(r, r), oEGfxAlign::Left,
			oEGfxAlign::Center, scheme.m_oLabelColor, oCTResourcePtr<oCFont>(GetFont()), 1.f, false, nullptr);
}

void oCUiInputPadTestWindow::_DrawStick(oCUiDrawer& drawer, oCInputItemDrawScheme const& scheme, oCInputPadStickState const& stick,
	oCVec2 const& c, float r)
{
	// Positions are in units of the radius: a deflection of length 1 reaches the ring. With a dead
	// zone of 0.2 and radius 35 the inner circle has radius 7, and a centred stick shows a circle
	// of 3.5 in place of the arrow.
	oCVec2 const p = stick.GetPosition();
	float const d = stick.m_fDeadZone;
	drawer.Draw2DCircle(c, r, m_fLineWidth, scheme.m_oOutlineColor);
	drawer.Draw2DCircle(c, d * r, m_fLineWidth, scheme.m_oOutlineColor);
	if (p.m_fX != 0.f || p.m_fY != 0.f)
		drawer.Draw2DArrow(c, c + p * r, c_fArrowHead, m_fActiveLineWidth, scheme.m_oActiveColor);
	else
		drawer.Draw2DCircle(c, 0.5f * d * r, m_fLineWidth, scheme.m_oOutlineColor);
	// The gauge centres are offset by radius plus half width, 35 + 5 = 40, so each gauge's near
	// edge touches the ring: vertical on the left, horizontal above.
	_DrawAxis(drawer, scheme, p.m_fY, oCVec2(c.m_fX - (m_fAxisHalfWidth + r), c.m_fY), oCVec2(0.f, 1.f), oCVec2(1.f, 0.f));
	_DrawAxis(drawer, scheme, p.m_fX, oCVec2(c.m_fX, c.m_fY - (r + m_fAxisHalfWidth)), oCVec2(1.f, 0.f), oCVec2(0.f, 1.f));
}

void oCUiInputPadTestWindow::_DrawAxis(oCUiDrawer& drawer, oCInputItemDrawScheme const& scheme, float v, oCVec2 const& c,
	oCVec2 const& a, oCVec2 const& n)
{
	float const w = m_fAxisHalfWidth;
	// Expects unit directions along the screen axes, perpendicular to each other, since the
	// outline is an upright rectangle. For axis (0, 1) and across (1, 0), half is (5, 35) and the
	// box is 10 by 70 around the centre. A value of 0.5 draws an arrow 17.5 long, and zero a bar
	// across the middle.
	oCVec2 const half = n * w + a * c_fAxisLength;
	drawer.Draw2DLineRect(c - half, half * 2.f, m_fLineWidth, scheme.m_oOutlineColor);
	if (v != 0.f)
		drawer.Draw2DArrow(c, c + a * (c_fAxisLength * v), c_fArrowHead, m_fActiveLineWidth, scheme.m_oActiveColor);
	else
		drawer.Draw2DLine(c - n * w, c + n * w, m_fActiveLineWidth, scheme.m_oActiveColor);
}
