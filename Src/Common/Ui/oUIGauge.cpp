/*
 * Draws two gauge widgets from fractions that the setters only store, so a new value shows at the
 * next Draw. The bar gauge paints its back over the whole client area, then passes each fill to
 * _DrawFill, which either shrinks the quad to the filled part or draws the full quad under a clip
 * rectangle. The circular gauge builds a ring from two half textures, drawn straight, with swapped
 * corners or rotated, and relies on later quads covering earlier ones. Textures that are not ready
 * are skipped one by one, so the remaining parts still show.
 */
#include "Ui/oUIGauge.h"

#include <algorithm>
#include <cmath>

#include "Render/Materials/oTexture.h"
#include "Ui/oUIDrawer.h"
#include "Ui/oUISkin.h"

void oCUIGauge::StaticConstructor(oCMetaClass&) {}
void oCUICircularGauge::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCUIGauge)
oREGISTER_CLASS(oCUICircularGauge)

namespace
{
	char const* const c_asDirectionLabels[] = {"Horizontal (Left to Right)", "Horizontal (Right to Left)", "Vertical (Up to Down)",
		"Vertical (Down to Up)"};
	char const* const c_asGaugeTextureLabels[] = {"Back", "Primary", "Secondary"};
	char const* const c_asCircularTextureLabels[] = {"Half Empty Circle", "Half Full Circle"};

	// Not a number counts as empty.
	float oSafeFraction(float f) { return std::isnan(f) ? 0.f : f; }
	// trunc(size × f), held inside the int range.
	int32_t oScaled(int32_t size, float f) { return oUIPixels(float(size) * f); }
	// The given alpha replaces the colour's own instead of multiplying it: a colour of alpha 0.5
	// in a window tree of alpha 1 is drawn with alpha 1.
	oCColor oOpaqueTimes(oCColor const& colour, float alpha) { return oCColor(colour.m_fR, colour.m_fG, colour.m_fB, alpha); }
} // namespace

char const* oEUIGaugeDirection::GetLabel(unsigned index) { return index < Count ? c_asDirectionLabels[index] : nullptr; }
char const* oEUIGaugeTexture::GetLabel(unsigned index) { return index < Count ? c_asGaugeTextureLabels[index] : nullptr; }
char const* oEUICircularGaugeTexture::GetLabel(unsigned index) { return index < Count ? c_asCircularTextureLabels[index] : nullptr; }

// --- bar gauge -----------------------------------------------------------------------------------

oCUIGauge::oCUIGauge() { m_oClientMargin = oCUIMargin(); }

void oCUIGauge::SetTexture(oEUIGaugeTexture::Type which, oCTResourcePtr<oCTexture> const& texture)
{
	// Count is itself a value of the enum, so this test keeps it from indexing past the array.
	if (which < oEUIGaugeTexture::Count)
		m_apTextures[which] = texture;
}

void oCUIGauge::SetColor(oEUIGaugeTexture::Type which, oCColor const& colour)
{
	if (which < oEUIGaugeTexture::Count)
		m_aoColors[which] = colour;
}

// Only the edge at the growing end moves; the other three stay on the client area. DownToUp with y
// 10, height 80 and fraction 0.25 gives a top of 10 + 80 - 20 = 70 and a bottom of 90. The
// fraction is not limited here; _DrawFill does that.
void oCUIGauge::ComputePosSize(oCInt2& topLeft, oCInt2& bottomRight, oCInt2 const& origin, oCInt2 const& size, float f) const
{
	int32_t const x = origin.m_iX, y = origin.m_iY, w = size.m_iX, h = size.m_iY;
	switch (m_eDirection)
	{
	case oEUIGaugeDirection::RightToLeft:
		topLeft = oCInt2(x + w - oScaled(w, f), y);
		bottomRight = oCInt2(x + w, y + h);
		break;
	case oEUIGaugeDirection::UpToDown:
		topLeft = oCInt2(x, y);
		bottomRight = oCInt2(x + w, y + oScaled(h, f));
		break;
	case oEUIGaugeDirection::DownToUp:
		topLeft = oCInt2(x, y + h - oScaled(h, f));
		bottomRight = oCInt2(x + w, y + h);
		break;
	default:
		topLeft = oCInt2(x, y);
		bottomRight = oCInt2(x + oScaled(w, f), y + h);
		break;
	}
}

// Returns a corner and a size, not two corners. A fraction above 1 needs no limit: RightToLeft at
// 1.5 on 200 pixels starts at x - 100 with width 300, which still covers the whole quad.
oCIntRect oCUIGauge::CreateClippedRect(oCInt2 const& origin, oCInt2 const& size, float f) const
{
	int32_t const x = origin.m_iX, y = origin.m_iY, w = size.m_iX, h = size.m_iY;
	switch (m_eDirection)
	{
	case oEUIGaugeDirection::RightToLeft: return oCIntRect(x + oScaled(w, 1.f - f), y, oScaled(w, f), h);
	case oEUIGaugeDirection::UpToDown: return oCIntRect(x, y, w, oScaled(h, f));
	case oEUIGaugeDirection::DownToUp: return oCIntRect(x, y + oScaled(h, 1.f - f), w, oScaled(h, f));
	default: return oCIntRect(x, y, oScaled(w, f), h);
	}
}

// Draw calls this with fractions above 0 only.
void oCUIGauge::_DrawFill(oCUiDrawer& drawer, oEUIGaugeTexture::Type which, float fraction, float alpha)
{
	oCTResourcePtr<oCTexture> const& texture = m_apTextures[which];
	if (!oUIIsTextureReady(texture.Get()))
		return;
	oCInt2 const origin = drawer.GetClientOrigin();
	oCInt2 const size = GetClientSize();
	oCColor const colour = oOpaqueTimes(m_aoColors[which], alpha);
	if (!m_bCut)
	{
		// Without the limit of 1 the stretched quad would grow past the client area.
		oCInt2 topLeft, bottomRight;
		ComputePosSize(topLeft, bottomRight, origin, size, std::min(fraction, 1.f));
		drawer.Draw2DTexure(texture, topLeft, bottomRight, colour, true);
		return;
	}
	// The clip is in screen pixels: the window's transform moves it along.
	oCMatrix2 const& m = drawer.GetTransform();
	oCInt2 const moved = origin + oCInt2(oUIPixels(m.m_fTx), oUIPixels(m.m_fTy));
	oCIntRect const clip = CreateClippedRect(moved, size, fraction);
	// Small fractions truncate to nothing: 0.004 of 200 pixels is 0.8, so 0. Leaving before the
	// clip is changed means there is nothing to restore.
	if (!oUIIsDrawableRect(clip))
		return;
	drawer.Enable2dClipping(drawer.GetView(), clip);
	drawer.Draw2DTexure(texture, origin, origin + size, colour, true);
	// The next fill and the children expect the window's own clip.
	drawer.ApplyClip();
}

void oCUIGauge::Draw(oCUiDrawer& drawer)
{
	float const alpha = GetAlphaRecursive();
	oCInt2 const origin = drawer.GetClientOrigin();
	if (oUIIsTextureReady(m_apTextures[oEUIGaugeTexture::Back].Get()))
		drawer.Draw2DTexure(m_apTextures[oEUIGaugeTexture::Back], origin, origin + GetClientSize(),
			oOpaqueTimes(m_aoColors[oEUIGaugeTexture::Back], alpha), true);
	float const value = oSafeFraction(m_fValue);
	float const secondary = oSafeFraction(m_fSecondary);
	// The secondary fill goes first so that the primary one covers its start: with value 0.4 and
	// secondary 0.7, the strip from 0.4 to 0.7 stays visible.
	if (secondary > 0.f && secondary > value)
		_DrawFill(drawer, oEUIGaugeTexture::Secondary, secondary, alpha);
	if (value > 0.f)
		_DrawFill(drawer, oEUIGaugeTexture::Primary, value, alpha);
}

// --- circular gauge -------------------------------------------------------------------------------

oCUICircularGauge::oCUICircularGauge()
{
	m_oClientMargin = oCUIMargin();
	// Gives the ramp its keys before the first Draw evaluates it.
	SetColor(oColors::White);
}

void oCUICircularGauge::SetTexture(oEUICircularGaugeTexture::Type which, oCTResourcePtr<oCTexture> const& texture)
{
	if (which < oEUICircularGaugeTexture::Count)
		m_apTextures[which] = texture;
}

void oCUICircularGauge::SetColor(oCColor const& colour)
{
	// Keys left from an earlier SetColorRamp would otherwise still tint the values between 0 and
	// 1.
	m_oRamp.Clear();
	m_oRamp.SetOrInsertAt(0.f, colour);
	m_oRamp.SetOrInsertAt(1.f, colour);
}

void oCUICircularGauge::Draw(oCUiDrawer& drawer)
{
	oCTResourcePtr<oCTexture> const& empty = m_apTextures[oEUICircularGaugeTexture::HalfEmpty];
	oCTResourcePtr<oCTexture> const& full = m_apTextures[oEUICircularGaugeTexture::HalfFull];
	oCInt2 const p1 = drawer.GetClientOrigin();
	oCInt2 const p2 = p1 + GetClientSize();
	float const v = oSafeFraction(m_fValue);
	float const a = GetAlphaRecursive();
	oCColor const ramp = m_oRamp.EvalAt(std::clamp(v, 0.f, 1.f));
	oCColor const c(ramp.m_fR * a, ramp.m_fG * a, ramp.m_fB * a, a);
	oCColor const w(1.f, 1.f, 1.f, a);
	bool const emptyReady = oUIIsTextureReady(empty.Get());
	bool const fullReady = oUIIsTextureReady(full.Get());
	if (emptyReady)
	{
		drawer.Draw2DTexure(empty, p1, p2, w, true);
		// Swapping the corners turns the half texture by half a circle, so the two draws complete
		// the ring.
		drawer.Draw2DTexure(empty, p2, p1, w, true);
	}
	if (v > 0.f && fullReady)
	{
		// One full turn for the value 1. At 0.125 the turn is 0.785, drawn at that angle
		// counter-clockwise and at 3.142 - 0.785 = 2.356 clockwise.
		float const turn = 2.f * 3.14159265f * v;
		drawer.Draw2DTexureSizeRot(full, 1.f, m_bClockwise ? 3.14159265f - turn : turn, p1, p2, c, true);
	}
	// The rotated half always spans half a circle. Up to 0.5 part of it lies on the side that must
	// look empty, so an empty half is painted over that side. Above 0.5 the first side is complete
	// and gets a fixed full half, while the rotated one shows the rest.
	if (v > 0.5f)
	{
		if (fullReady)
			drawer.Draw2DTexure(full, m_bClockwise ? p1 : p2, m_bClockwise ? p2 : p1, c, true);
	}
	else if (emptyReady)
		drawer.Draw2DTexure(empty, m_bClockwise ? p2 : p1, m_bClockwise ? p1 : p2, w, true);
}
