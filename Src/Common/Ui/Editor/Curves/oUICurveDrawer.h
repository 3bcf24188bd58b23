#pragma once
// The view and drawing layer of the curve editors: oCUICurveCamera maps
// curve space (x: abscissa, y: value, upwards) to the pixels of a plot
// rectangle with a zoom and a pan; oCUICurveDrawer draws a float ramp or a
// control-point curve through it. Nothing here owns a window, handles input
// or changes a curve:
//
//     oCUICurveCamera camera;
//     camera.SetSize(oCInt2(w, h));          // the plot's size...
//     camera.m_i2Origin = plotTopLeft;       // ...and top-left corner
//     camera.ZoomBox(oCVec2(0, 0), oCVec2(1, 1));
//     oCUICurveDrawer::DrawCurve(ramp, oCUICurveDrawerCtx(drawer, camera, true, false), selected);
//
// Whenever the plot rectangle changes the owner calls SetSize, writes the
// origin and calls RecalcGlobalPosition. A plot of zero size draws nothing.
// Main thread only.

#include <cstdint>

#include "Kernel/Containers/oVector.h"
#include "Kernel/Numbers/oColor.h"
#include "Math/Vectors/oVec.h"

class oCControlPointCurve;
class oCFloatRamp;
class oCUiDrawer;

// The colour of curve lines.
extern oCColor const c_cLineColor;

class oCUICurveCamera
{
public:
	// Zoom 1 shows one curve unit across the whole plot; the zooms are kept
	// within [min zoom, max zoom].
	static constexpr float c_fMinZoom = 0.03f;
	static constexpr float c_fMaxZoom = 10.f;
	// The plot starts this far right of and below the curve area's corner
	// that RampX and RampY measure from [Units: px].
	static constexpr int32_t c_iAreaLeft = 35;
	static constexpr int32_t c_iAreaTop = 15;

	// global = near(position x zoom) - origin (x), + origin (y).
	void RecalcGlobalPosition();
	// The offsets are not recomputed: the next setter does it.
	void SetSize(oCInt2 const& size);
	void SetPosition(oCVec2 const& position);
	// A pixel drag, converted to pixels at zoom 1.
	void Translate(oCInt2 const& delta);
	void SetZoom(oCVec2 const& zoom);
	void IncreaseZoom(oCVec2 const& delta);
	// Both zooms grow by the same ratio until one is clamped.
	void IncreaseZoom(float delta);
	// Frames the curve-space box with corners a and b (a side under 1e-7 is
	// taken as 1e-7, which the maximum zoom clamps).
	void ZoomBox(oCVec2 const& a, oCVec2 const& b);

	int32_t ScreenX(float x) const;
	int32_t ScreenY(float y) const;
	// The inverses, from a position relative to the curve area's corner
	// (c_iAreaLeft, c_iAreaTop above and left of the plot).
	float RampX(int32_t lx) const;
	float RampY(int32_t ly) const;
	float Clamp(float zoom) const;

	float m_fMinZoom = c_fMinZoom;
	float m_fMaxZoom = c_fMaxZoom;
	oCInt2 m_i2Origin{0, 0};       // [Units: px] screen corner of the plot, written by the owner
	oCInt2 m_i2Size{0, 0};         // [Units: px] plot size
	oCVec2 m_v2Position{0.f, 0.f}; // [Units: px at zoom 1] curve point at the plot centre
	oCInt2 m_i2Global{0, 0};       // derived, see RecalcGlobalPosition
	oCVec2 m_v2Zoom{1.f, 1.f};
	oCVec2 m_v2InvSize{1.f, 1.f}; // 1 / size
};

// What one drawing needs.
struct oCUICurveDrawerCtx
{
	oCUICurveDrawerCtx(oCUiDrawer& drawer, oCUICurveCamera const& camera, bool drawPoints, bool debug)
		: m_rDrawer(drawer), m_rCamera(camera), m_bDrawPoints(drawPoints), m_bDebug(debug)
	{
	}
	oCUiDrawer& m_rDrawer;
	oCUICurveCamera const& m_rCamera;
	bool m_bDrawPoints; // key markers, and for control-point curves the edge extensions and range marks
	bool m_bDebug;      // the curve's evaluation samples too
};

class oCUICurveDrawer
{
public:
	// selected: the abscissas of the selected keys (red when one equals a
	// key's exactly).
	static void DrawCurve(oCFloatRamp const& ramp, oCUICurveDrawerCtx const& ctx, oCTVector<float> const& selected);
	// selected: indices of selected control points (their handles shown).
	static void DrawCurve(oCControlPointCurve const& curve, oCUICurveDrawerCtx const& ctx, oCTVector<uint32_t> const& selected);
	// The key values' range; without keys min is the largest float and max
	// the lowest.
	static void FindExtremeValues(oCFloatRamp const& ramp, float& min, float& max);
	static void FindExtremeValues(oCControlPointCurve const& curve, float& min, float& max);
};
