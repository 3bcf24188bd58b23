/*
 * Turns a stored placement and lens values into matrices, frustum planes and picking rays, worked
 * out afresh on each call. The camera-to-world matrix is built first, its inverse is the view, and
 * the projection multiplied with that view feeds the frustum and the inverse projections behind
 * the rays. A forced view matrix takes the place of the first two steps. One value outlives a
 * call: the mutable m_oLastUp, written by const methods that build the camera-to-world matrix and
 * read back by GetLeftDir when the required up is no help.
 */
#include "Basis/oCamera.h"

#include <cmath>

#include "Math/Geometry/oImRenderer.h"
#include "Math/Geometry/oPlane.h"
#include "Reflection/oMetaClass.h"

namespace
{
	constexpr float c_fCameraDegreesToRadians = 0.017453292f;
	// Compared with squared lengths, so vectors shorter than about 0.0017 count as having no
	// direction.
	constexpr float c_fCameraAxisEpsilon = 3e-6f;
	// Also a squared length in the direction tests (about 0.0003 units), but a plain distance in
	// SetLookAt.
	constexpr float c_fCameraDirEpsilon = 1e-7f;
}

void oCCamera::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCCamera)

void oCCamera::SetLookAt(oCVec3 const& target, bool updateFocus)
{
	m_oLookAt = target;
	m_bForced = false;
	if (updateFocus)
	{
		// Measured from the current position, so a caller that moves both points must set the
		// position first.
		float const d = m_oPosition.GetDistance(m_oLookAt);
		m_fFocus = d > c_fCameraDirEpsilon ? d : c_fCameraDirEpsilon;
	}
}

void oCCamera::ComputeInvertedViewMatrix(oCMatrix4& out) const
{
	out.SetIdentity();
	if (m_bForced)
	{
		// On success row 1 of the inverse is the up axis of the forced view; a singular matrix
		// falls back to identity at the origin.
		if (out.TryInvert(m_oForcedMatrix))
			m_oLastUp = out.GetRow(1);
		else
		{
			out.SetIdentity();
			m_oLastUp = oCVec3(0.0f, 1.0f, 0.0f);
		}
		return;
	}
	out.SetTranslation(m_oPosition);
	// With no view direction the axes stay identity and m_oLastUp keeps its earlier value.
	if (m_oLookAt == m_oPosition)
		return;
	// The frame looks along -Z, so its Z axis points from the target back to the camera.
	oCVec3 z = m_oPosition - m_oLookAt;
	z = z.GetSquareNorm() > c_fCameraAxisEpsilon ? z.GetNormalized() : oCVec3(0.0f, 0.0f, 1.0f);
	oCVec3 x = m_oRequiredUp.Cross(z);
	// Required up and view are collinear here, so normalising x would divide by almost zero; the
	// matrix keeps identity axes and the translation.
	if (x.GetSquareNorm() <= c_fCameraAxisEpsilon)
	{
		m_oLastUp = oCVec3(0.0f, 1.0f, 0.0f);
		return;
	}
	x = x.GetNormalized();
	// Recomputed from z and x because the required up need not be perpendicular to the view.
	oCVec3 const y = z.Cross(x).GetNormalized();
	out.SetRow(0, x);
	out.SetRow(1, y);
	out.SetRow(2, z);
	m_oLastUp = y;
}

void oCCamera::ComputeViewMatrix(oCMatrix4& out) const
{
	// This path skips ComputeInvertedViewMatrix, so m_oLastUp is not refreshed.
	if (m_bForced)
	{
		out = m_oForcedMatrix;
		return;
	}
	oCMatrix4 world;
	ComputeInvertedViewMatrix(world);
	if (!out.TryInvert(world))
		out.SetIdentity();
}

void oCCamera::ComputeProjectionMatrix(oCUInt2 const& viewport, oCMatrix4& out, bool useFogFar, bool) const
{
	// A 1280 x 720 viewport gives 1.78 when no fixed aspect is set; the viewport height must then
	// be non-zero.
	float const aspect = m_fAspect != 0.0f ? m_fAspect : float(viewport.m_uX) / float(viewport.m_uY);
	// Fog can only shorten the range: with fog on, an end of 400 replaces a far plane of 5000,
	// while an end of 6000 is ignored.
	float const farZ = useFogFar && m_bFog && m_fFogEnd < m_fFar ? m_fFogEnd : m_fFar;
	if (m_bOrthographic)
		out.OrthographicRH(aspect * m_fOrthoHeight, m_fOrthoHeight, m_fNear, farZ);
	else
		out.PerspectiveRH(m_fFovY * c_fCameraDegreesToRadians, aspect, m_fNear, farZ, false);
}

void oCCamera::ComputeViewProjectionMatrix(oCUInt2 const& viewport, oCMatrix4& out, bool, bool) const
{
	oCMatrix4 view, projection;
	ComputeViewMatrix(view);
	// The fog flag is passed as false, so culling and picking reach the full far distance even
	// with fog on.
	ComputeProjectionMatrix(viewport, projection, false, false);
	out.Mul(projection, view);
}

void oCCamera::ComputeFrustum(oCFrustum& out, oCUInt2 const& viewport) const
{
	oCMatrix4 viewProjection;
	ComputeViewProjectionMatrix(viewport, viewProjection, false, false);
	out.ComputePlanesFromMatrix(viewProjection);
}

oCVec3 oCCamera::GetEyePosition() const
{
	if (!m_bForced)
		return m_oPosition;
	// Inverting the forced matrix gives the eye in row 3, or the origin if it is singular, and
	// updates m_oLastUp on the way.
	oCMatrix4 world;
	ComputeInvertedViewMatrix(world);
	return world.GetTranslation();
}

bool oCCamera::ComputeViewProjection(oCViewProjection& out, oCUInt2 const& viewport, bool) const
{
	oCMatrix4 viewProjection;
	ComputeViewProjectionMatrix(viewport, viewProjection, false, false);
	return out.Set(viewProjection);
}

bool oCCamera::ComputeScreenProjection(oCScreenProjection& out, oCUInt2 const& viewport, bool) const
{
	oCMatrix4 viewProjection;
	ComputeViewProjectionMatrix(viewport, viewProjection, false, false);
	return out.Set(viewProjection, float(viewport.m_uX), float(viewport.m_uY));
}

bool oCCamera::ComputeRayFromViewCoordinates(oCVec2 const& view, oCUInt2 const& viewport, oCVec3& from, oCVec3& to) const
{
	oCViewProjection projection;
	// On failure from and to are left unwritten, so callers must test the result.
	if (!ComputeViewProjection(projection, viewport, false))
		return false;
	projection.ComputeRayFromViewPoint(view, from, to);
	return true;
}

bool oCCamera::ComputeRayFromScreenCoordinates(oCVec2 const& pixel, oCUInt2 const& viewport, oCVec3& from, oCVec3& to) const
{
	if (m_bOrthographic)
	{
		oCVec3 d = m_oLookAt - m_oPosition;
		d = d.GetSquareNorm() < c_fCameraDirEpsilon ? oCVec3(0.0f, 0.0f, 1.0f) : d.GetNormalized();
		from = m_oPosition + d * m_fNear;
		to = m_oPosition + d * m_fFar;
		return true;
	}
	oCScreenProjection projection;
	if (!ComputeScreenProjection(projection, viewport, false))
		return false;
	projection.ComputeRayFromScreenPoint(pixel, from, to);
	return true;
}

oCVec3 oCCamera::GetLeftDir() const
{
	oCVec3 f = m_oLookAt - m_oPosition;
	f = f.GetSquareNorm() < c_fCameraDirEpsilon ? oCVec3(0.0f, 0.0f, 1.0f) : f.GetNormalized();
	// With up (0, 1, 0) and a view along (0, 0, -1) the cross product is (-1, 0, 0), the left
	// side.
	if (!f.IsCollinear(m_oRequiredUp))
		return m_oRequiredUp.Cross(f).GetNormalized();
	if (f.IsCollinear(m_oLastUp))
		return oCVec3(1.0f, 0.0f, 0.0f);
	return m_oLastUp.Cross(f).GetNormalized();
}

oCVec3 oCCamera::GetLeftDirFlat() const
{
	oCVec3 left = GetLeftDir();
	left.m_fY = 0.0f;
	return left.GetNormalized();
}

oCVec3 oCCamera::GetAtDirFlat() const
{
	oCVec3 d = m_oLookAt - m_oPosition;
	d = d.GetSquareNorm() < c_fCameraDirEpsilon ? oCVec3(0.0f, 0.0f, 1.0f) : d.GetNormalized();
	d.m_fY = 0.0f;
	// The tilted vector has unit length before its height is dropped, so this catches views within
	// about 0.1 degree of vertical.
	return d.GetSquareNorm() <= c_fCameraAxisEpsilon ? oCVec3(0.0f, 0.0f, 1.0f) : d.GetNormalized();
}

oCVec3 oCCamera::ComputeRollUp(float roll, oCVec3 const& from, oCVec3 const& to)
{
	oCVec3 const up(0.0f, 1.0f, 0.0f);
	oCVec3 const d = to - from;
	if (roll == 0.0f || d.GetSquareNorm() <= c_fCameraAxisEpsilon)
		return up;
	oCVec3 side = up.Cross(d);
	// A vertical view has no side to roll towards.
	if (side.GetSquareNorm() <= c_fCameraAxisEpsilon)
		return up;
	side = side.GetNormalized();
	// Perpendicular to both view and side, so the cosine and sine below turn a unit vector within
	// the plane facing the view.
	oCVec3 const upright = d.Cross(side).GetNormalized();
	return upright * std::cos(roll) - side * std::sin(roll);
}

void oCCamera::DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info) const
{
	oCImDrawOpt const options(info.m_oOptions, oColors::Yellow);
	oCVec3 const d = m_oLookAt - m_oPosition;
	bool const degenerate = d.GetSquareNorm() < c_fCameraDirEpsilon;
	oCVec3 const dir = degenerate ? oCVec3::Null : d.GetNormalized();
	renderer.DrawArrow(m_oPosition, m_oPosition + dir, oCImRenderer::fDefaultArrowStrokeSize, options);
	renderer.DrawArrow(m_oPosition, m_oLookAt, oCImRenderer::fDefaultArrowStrokeSize, options);
	if (degenerate)
		return;
	oSImDrawFrustum frustum(m_oPosition, dir, m_fFovY * c_fCameraDegreesToRadians, 0.0f, m_fNear, m_fFar);
	// No viewport is known here, so only a fixed aspect can replace the value the constructor set.
	if (m_fAspect != 0.0f)
		frustum.m_fAspect = m_fAspect;
	renderer.DrawFrustum(frustum, options);
}
