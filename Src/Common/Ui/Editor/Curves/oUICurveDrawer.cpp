/*
 * Maps curve coordinates to pixels and back, and draws both kinds of curve with that mapping. One
 * curve unit covers size times zoom pixels, and m_v2Position is the view centre in pixels at zoom
 * 1. RecalcGlobalPosition folds position, zoom and origin into the whole-pixel offset m_i2Global,
 * so it must run after any of the three changes. ScreenX and ScreenY serve the drawing, RampX and
 * RampY the mouse. The y axis is flipped, as heights grow upwards and pixel rows downwards.
 */
#include "Ui/Editor/Curves/oUICurveDrawer.h"

#include <cmath>

#include "Kernel/Numbers/oMath.h"
#include "Math/Curves/oControlPointCurve.h"
#include "Math/Curves/oRamp.h"
#include "Ui/oUIDrawer.h"

oCColor const c_cLineColor = oColors::DarkBlue;

namespace
{
	int32_t oNear(float v) { return oRoundFloatToInt(v); }
	oCVec2 oAt(oCUICurveCamera const& camera, oCVec2 const& p)
	{
		return oCVec2(float(camera.ScreenX(p.m_fX)), float(camera.ScreenY(p.m_fY)));
	}
	// An 8 x 8 marker centred on p.
	void oMarker(oCUiDrawer& drawer, oCVec2 const& p, oCColor const& colour)
	{
		drawer.Draw2DRect(p - oCVec2(4.f, 4.f), oCVec2(8.f, 8.f), colour);
	}
	bool oIsDrawable(oCUICurveCamera const& camera) { return camera.m_i2Size.m_iX > 0 && camera.m_i2Size.m_iY > 0; }
} // namespace

// --- camera ---------------------------------------------------------------------------------

float oCUICurveCamera::Clamp(float zoom) const
{
	// A NaN zoom would spread through every later mapping: the minimum.
	if (!(zoom > m_fMinZoom))
		return m_fMinZoom;
	return zoom >= m_fMaxZoom ? m_fMaxZoom : zoom;
}

void oCUICurveCamera::RecalcGlobalPosition()
{
	// The origin is subtracted in x and added in y because ScreenX subtracts m_i2Global and
	// ScreenY adds it; both results move by plus the origin.
	m_i2Global.m_iX = oNear(m_v2Position.m_fX * m_v2Zoom.m_fX) - m_i2Origin.m_iX;
	m_i2Global.m_iY = oNear(m_v2Position.m_fY * m_v2Zoom.m_fY) + m_i2Origin.m_iY;
}

void oCUICurveCamera::SetSize(oCInt2 const& size)
{
	// The position is kept, yet it is in pixels, so the centre shifts with the size: position 200
	// is abscissa 0.5 at width 400 but 0.25 at width 800. Frame the curve after setting the size.
	m_i2Size = size;
	// A zero-sized plot maps nothing: its reciprocal stays finite.
	m_v2InvSize.m_fX = size.m_iX != 0 ? 1.f / float(size.m_iX) : 0.f;
	m_v2InvSize.m_fY = size.m_iY != 0 ? 1.f / float(size.m_iY) : 0.f;
}

void oCUICurveCamera::SetPosition(oCVec2 const& position)
{
	m_v2Position = position;
	RecalcGlobalPosition();
}

void oCUICurveCamera::Translate(oCInt2 const& delta)
{
	// Dividing by the zoom makes the view move by delta screen pixels: at zoom 2, a delta of 10
	// adds 5 to the position and 10 to m_i2Global.
	m_v2Position.m_fX += float(delta.m_iX) / m_v2Zoom.m_fX;
	m_v2Position.m_fY += float(delta.m_iY) / m_v2Zoom.m_fY;
	RecalcGlobalPosition();
}

void oCUICurveCamera::SetZoom(oCVec2 const& zoom)
{
	m_v2Zoom = oCVec2(Clamp(zoom.m_fX), Clamp(zoom.m_fY));
	RecalcGlobalPosition();
}

void oCUICurveCamera::IncreaseZoom(oCVec2 const& delta)
{
	m_v2Zoom = oCVec2(Clamp(m_v2Zoom.m_fX + delta.m_fX), Clamp(m_v2Zoom.m_fY + delta.m_fY));
	RecalcGlobalPosition();
}

void oCUICurveCamera::IncreaseZoom(float delta)
{
	oCVec2 const old = m_v2Zoom;
	m_v2Zoom.m_fX = Clamp(old.m_fX + delta);
	// The y step is scaled by the old ratio, so zooms 2 and 4 with a delta of 1 become 3 and 6.
	// The ratio holds until one axis reaches a zoom limit.
	m_v2Zoom.m_fY = Clamp(old.m_fY + old.m_fY / old.m_fX * delta);
	RecalcGlobalPosition();
}

void oCUICurveCamera::ZoomBox(oCVec2 const& a, oCVec2 const& b)
{
	// The middle of the box times the size, so SetSize must come first. For 0 to 1 at width 400
	// and origin 0, the position is 200 and the zoom 1; ScreenX then gives 0 and 400.
	m_v2Position.m_fX = float(m_i2Size.m_iX) * (a.m_fX + b.m_fX) * 0.5f;
	m_v2Position.m_fY = float(m_i2Size.m_iY) * (a.m_fY + b.m_fY) * 0.5f;
	// The 1e-7 floor avoids a division by zero for a box without extent; Clamp then limits the
	// result.
	m_v2Zoom.m_fX = Clamp(1.f / std::max(std::fabs(a.m_fX - b.m_fX), 1e-7f));
	m_v2Zoom.m_fY = Clamp(1.f / std::max(std::fabs(a.m_fY - b.m_fY), 1e-7f));
	RecalcGlobalPosition();
}

int32_t oCUICurveCamera::ScreenX(float x) const
{
	// The offset is rounded apart from the point, so panning shifts all points by the same whole
	// number of pixels.
	return oNear(x * float(m_i2Size.m_iX) * m_v2Zoom.m_fX) - m_i2Global.m_iX + oNear(float(m_i2Size.m_iX) * 0.5f);
}

int32_t oCUICurveCamera::ScreenY(float y) const
{
	return m_i2Global.m_iY + oNear(float(m_i2Size.m_iY) * 0.5f) - oNear(y * float(m_i2Size.m_iY) * m_v2Zoom.m_fY);
}

float oCUICurveCamera::RampX(int32_t lx) const
{
	// Adding the origin cancels the one inside m_i2Global, so lx counts from the window, with
	// c_iAreaLeft as the plot's left edge.
	float const pixels = float(lx + (m_i2Origin.m_iX - c_iAreaLeft) + m_i2Global.m_iX - oNear(float(m_i2Size.m_iX) * 0.5f));
	return pixels * m_v2InvSize.m_fX / m_v2Zoom.m_fX;
}

float oCUICurveCamera::RampY(int32_t ly) const
{
	// The signs are reversed against RampX because of the flipped axis.
	float const pixels = float(c_iAreaTop - ly + m_i2Global.m_iY + oNear(float(m_i2Size.m_iY) * 0.5f) - m_i2Origin.m_iY);
	return pixels * m_v2InvSize.m_fY / m_v2Zoom.m_fY;
}

// --- drawing --------------------------------------------------------------------------------

void oCUICurveDrawer::DrawCurve(oCFloatRamp const& ramp, oCUICurveDrawerCtx const& ctx, oCTVector<float> const& selected)
{
	oCUICurveCamera const& camera = ctx.m_rCamera;
	if (!oIsDrawable(camera))
		return;
	auto const& keys = ramp.GetData();
	unsigned const n = keys.GetLength();
	for (unsigned i = 0; i < n; ++i)
	{
		float const x = keys[i].m_Key, v = keys[i].m_Value;
		// A key that is not a number has no place on the plot.
		if (!std::isfinite(x) || !std::isfinite(v))
			continue;
		// The segment to the next key is left out when that key is not finite, which leaves a gap
		// in the line.
		oCVec2 const p = oAt(camera, oCVec2(x, v));
		if (i + 1 < n && std::isfinite(keys[i + 1].m_Key) && std::isfinite(keys[i + 1].m_Value))
			ctx.m_rDrawer.Draw2DLine(p, oAt(camera, oCVec2(keys[i + 1].m_Key, keys[i + 1].m_Value)), 1.f, c_cLineColor);
		// Drawn after both segments that meet at the key, so the marker lies on top. The selection
		// is matched by exact abscissa.
		if (ctx.m_bDrawPoints)
			oMarker(ctx.m_rDrawer, p, selected.Find(x) ? oColors::Red : oColors::Black);
	}
}

void oCUICurveDrawer::DrawCurve(oCControlPointCurve const& curve, oCUICurveDrawerCtx const& ctx, oCTVector<uint32_t> const& selected)
{
	oCUICurveCamera const& camera = ctx.m_rCamera;
	if (!oIsDrawable(camera))
		return;
	oCUiDrawer& drawer = ctx.m_rDrawer;
	oCTVector<oCVec2> const& display = curve.m_av2Polyline;
	// Written as i + 1 < length because length - 1 would wrap around for an empty unsigned count.
	for (unsigned i = 0; i + 1 < display.GetLength(); ++i)
		drawer.Draw2DLine(oAt(camera, display[i]), oAt(camera, display[i + 1]), 1.f, c_cLineColor);
	if (ctx.m_bDebug)
		for (unsigned i = 0; i + 1 < curve.m_av2Samples.GetLength(); ++i)
			drawer.Draw2DLine(oAt(camera, curve.m_av2Samples[i]), oAt(camera, curve.m_av2Samples[i + 1]), 0.5f, oColors::LightGreen);
	if (!ctx.m_bDrawPoints)
		return;
	if (!display.IsEmpty())
	{
		// Level lines extend the first and last heights beyond the curve, to pixel column 0 on the
		// left and 10000 on the right.
		oCVec2 const first = oAt(camera, display[0]);
		if (first.m_fX > 0.f)
			drawer.Draw2DLine(oCVec2(0.f, first.m_fY), first, 1.f, c_cLineColor);
		oCVec2 const last = oAt(camera, display[display.GetLength() - 1]);
		drawer.Draw2DLine(last, oCVec2(10000.f, last.m_fY), 1.f, c_cLineColor);
	}
	unsigned const n = curve.m_aoPoints.GetLength();
	for (unsigned i = 0; i < n; ++i)
	{
		oCControlPoint const& point = curve.m_aoPoints[i];
		oCVec2 const c = oAt(camera, point.m_v2Center);
		bool const isSelected = selected.Find(i);
		if (isSelected)
		{
			auto handle = [&](oCVec2 const& h) {
				oCVec2 const at = oAt(camera, h);
				drawer.Draw2DLine(c, at, 1.f, oColors::Gray);
				oMarker(drawer, at, oColors::Gray);
			};
			// A point's mode governs the segment that leaves it, so the incoming handle depends on
			// the previous point. If point 0 is Manual and point 1 is not, selecting point 1 shows
			// only its incoming handle.
			if (i > 0 && curve.m_aoPoints[i - 1].m_eMode == oSControlPointControl::Manual)
				handle(point.m_v2In);
			if (i + 1 < n && point.m_eMode == oSControlPointControl::Manual)
				handle(point.m_v2Out);
		}
		// Comes after the handle lines, which start at the centre, so the marker covers them.
		oMarker(drawer, c, isSelected ? oColors::Red : oColors::Black);
	}
	float const minX = float(camera.ScreenX(curve.m_oXRange.m_fMin)), maxX = float(camera.ScreenX(curve.m_oXRange.m_fMax));
	float const zero = float(camera.ScreenY(0.f));
	drawer.Draw2DLine(oCVec2(minX, 0.f), oCVec2(minX, 1000.f), 1.f, oColors::Red);
	drawer.Draw2DLine(oCVec2(maxX, 0.f), oCVec2(maxX, 1000.f), 1.f, oColors::Red);
	drawer.Draw2DLine(oCVec2(0.f, zero), oCVec2(1000.f, zero), 1.f, oColors::Red);
}

void oCUICurveDrawer::FindExtremeValues(oCFloatRamp const& ramp, float& min, float& max)
{
	// Starting from reversed limits lets the first ordinary value replace both. An empty ramp
	// returns min above max, and a NaN value changes neither, since its comparisons are false.
	min = 3.4028235e38f;
	max = -3.4028235e38f;
	for (auto const& key : ramp.GetData())
	{
		min = key.m_Value < min ? key.m_Value : min;
		max = key.m_Value > max ? key.m_Value : max;
	}
}

void oCUICurveDrawer::FindExtremeValues(oCControlPointCurve const& curve, float& min, float& max) { curve.FindExtremeValues(min, max); }
