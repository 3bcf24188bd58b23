// The math test objects. The immediate renderer's declarations do not mix
// with the resource headers of a unity batch, so this file is built alone.
#include "Engine/Objects/oMathTestGo.h"

#include "Math/Geometry/oImRenderer.h"
#include "Math/Geometry/oPlane.h"
#include "Reflection/oMetaGeometryTypes.h"
#include "Reflection/oRegisterMember.h"
#include "Serialization/oMathCurvesMeta.h"
#include "Serialization/oMathCurvesSerialize.h"
#include "Serialization/oValueTypeSerialize.h"

namespace
{
	constexpr float c_fEyeSphereRadius = 0.2f;
	constexpr float c_fPointSphereRadius = 0.1f;

	// The orthogonal projection onto the plane through a, b and c.
	oCVec3 oProjectOnPlane(oCVec3 const& p, oCVec3 const& a, oCVec3 const& b, oCVec3 const& c)
	{
		// The normal's sign does not matter, since n enters twice. With a = (0, 0, 0), b = (1, 0,
		// 0), c = (0, 1, 0), n is (0, 0, 1) and p = (3, 4, 5) lands on (3, 4, 0). The three points
		// must not lie on one line, or the cross product is zero and there is no normal.
		oCVec3 const n = (b - a).Cross(c - a).GetNormalized();
		return p - n * n.Dot(p - a);
	}
} // namespace

// --- frustum test ----------------------------------------------------------------

void oCFrustumTestGo::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel(oCTStrLiteral<char>("Frustum test"));
	oREGISTER_ATTRIBUTE(meta, oCFrustumTestGo, m_v3EyePos, 948);
	oREGISTER_ATTRIBUTE(meta, oCFrustumTestGo, m_v3QuadPos, 949);
	oREGISTER_ATTRIBUTE(meta, oCFrustumTestGo, m_qQuadRot, 950);
	oREGISTER_ATTRIBUTE(meta, oCFrustumTestGo, m_v2QuadSize, 951);
	oREGISTER_ATTRIBUTE(meta, oCFrustumTestGo, m_v3InsideTestedPoint, 952);
	oREGISTER_ATTRIBUTE(meta, oCFrustumTestGo, m_b3InsideTestedBox, 953);
}

bool oCFrustumTestGo::Serialize(oISerializer& s)
{
	// The order is the stored form, and the chain stops at the first failure, leaving the later
	// fields as they were.
	return oCGameObject::Serialize(s) && oSTSerialize<oCVec3>::Serialize(s, m_v3EyePos, nullptr) &&
		   oSTSerialize<oCVec3>::Serialize(s, m_v3QuadPos, nullptr) && oSTSerialize<oCQuaternion>::Serialize(s, m_qQuadRot, nullptr) &&
		   oSTSerialize<oCVec2>::Serialize(s, m_v2QuadSize, nullptr) &&
		   oSTSerialize<oCVec3>::Serialize(s, m_v3InsideTestedPoint, nullptr) &&
		   oSTSerialize<oCBox3>::Serialize(s, m_b3InsideTestedBox, nullptr);
}

bool oCFrustumTestGo::ComputeOutline(oCVec3 out[21], oCPlaneSet* frustum) const
{
	oCMatrix4 frame;
	frame.SetOrientation(m_qQuadRot);
	frame.SetTranslation(m_v3QuadPos);
	oCPlaneSet planes;
	// Leaving here keeps out and frustum unwritten, so a caller may use them only after a true.
	if (!planes.ComputeFromXYQuad(m_v3EyePos, frame, m_v2QuadSize))
		return false;
	if (frustum)
		*frustum = planes;
	oCVec3 const& e = m_v3EyePos;
	oCVec3 const& q = m_v3QuadPos;
	oCVec3 const x = frame.GetRight() * m_v2QuadSize.m_fX;
	oCVec3 const y = frame.GetUp() * m_v2QuadSize.m_fY;
	oCVec3 const tl = q - x + y, bl = q - x - y, br = q + x - y, tr = q + x + y;
	// The eye mirrored through the rectangle's centre, twice as far from the eye as the centre is.
	// For e = (0, 0, -2), q = (0, 0, 0), x = (1, 0, 0), y = (0, 1, 0), f is (0, 0, 2), and its
	// projection on the top side plane (through e, tl and tr) is (0, 1.6, 1.2).
	oCVec3 const f = q + (q - e);
	// One unbroken polyline: five points close the rectangle, then the top, right, bottom and left
	// edges add three projected points and a corner each, 5 + 4 * 4 = 21. Each path starts at the
	// corner where the last one ended, so reordering entries would draw lines across the figure.
	oCVec3 const points[21] = {tl, bl, br, tr, tl,
		oProjectOnPlane(f - x, e, tl, tr), oProjectOnPlane(f, e, tl, tr), oProjectOnPlane(f + x, e, tl, tr), tr,
		oProjectOnPlane(f + y, e, tr, br), oProjectOnPlane(f, e, tr, br), oProjectOnPlane(f - y, e, tr, br), br,
		oProjectOnPlane(f + x, e, br, bl), oProjectOnPlane(f, e, br, bl), oProjectOnPlane(f - x, e, br, bl), bl,
		oProjectOnPlane(f - y, e, bl, tl), oProjectOnPlane(f, e, bl, tl), oProjectOnPlane(f + y, e, bl, tl), tl};
	for (unsigned i = 0; i < 21; ++i)
		out[i] = points[i];
	return true;
}

void oCFrustumTestGo::DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info) const
{
	oCPlaneSet planes;
	oCVec3 outline[21];
	if (!ComputeOutline(outline, &planes))
		return;
	renderer.DrawLine3d(oCTBuffer<oCVec3 const>(outline, 21), info.m_oOptions);
	renderer.DrawSphere(m_v3EyePos, c_fEyeSphereRadius, info.m_oOptions);
	// Green answers opposite questions here: outside for the point, inside for the box. Both use
	// the planes the outline was built from.
	oCColor const& point = planes.IsPointOutside(m_v3InsideTestedPoint) ? oColors::Green : oColors::Red;
	renderer.DrawSphere(m_v3InsideTestedPoint, c_fPointSphereRadius, oCImDrawOpt(info.m_oOptions, point));
	renderer.DrawAABox(m_b3InsideTestedBox, oCImDrawOpt(planes.IsBoxInside(m_b3InsideTestedBox) ? oColors::Green : oColors::Red));
}

// --- ramp tests --------------------------------------------------------------------

oCFloatRampTestGo::oCFloatRampTestGo()
{
	m_oRamp.SetOrInsertAt(0.f, 0.2f);
	m_oRamp.SetOrInsertAt(1.f, 0.9f);
}

void oCFloatRampTestGo::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel(oCTStrLiteral<char>("Float ramp test"));
	oREGISTER_ATTRIBUTE(meta, oCFloatRampTestGo, m_oRamp, 958)
	->SetLabel(oCTStrLiteral<char>("Attribute"));
	// Goes through GetRamp and SetRamp to the same m_oRamp as the attribute above, so an edit on
	// either path changes what the other reads.
	oREGISTER_PROPERTY(meta, oCFloatRampTestGo, GetRamp, SetRamp, 959)
	->SetLabel(oCTStrLiteral<char>("Property"));
}

bool oCFloatRampTestGo::Serialize(oISerializer& s)
{
	return oCGameObject::Serialize(s) && oSTSerialize<oCFloatRamp>::Serialize(s, m_oRamp, nullptr);
}

oCColorRampTestGo::oCColorRampTestGo()
{
	m_oRamp.SetOrInsertAt(0.f, oCColor(0.f, 0.f, 0.5f, 1.f));
	m_oRamp.SetOrInsertAt(1.f, oColors::Orange);
}

void oCColorRampTestGo::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel(oCTStrLiteral<char>("Color ramp test"));
	oREGISTER_ATTRIBUTE(meta, oCColorRampTestGo, m_oRamp, 955)
	->SetLabel(oCTStrLiteral<char>("Attribute"));
	oREGISTER_PROPERTY(meta, oCColorRampTestGo, GetRamp, SetRamp, 956)
	->SetLabel(oCTStrLiteral<char>("Property"));
}

bool oCColorRampTestGo::Serialize(oISerializer& s)
{
	// One write covers both the attribute and the property, which share m_oRamp.
	return oCGameObject::Serialize(s) && oSTSerialize<oCColorRamp>::Serialize(s, m_oRamp, nullptr);
}

oREGISTER_CLASS(oCFrustumTestGo)
oREGISTER_CLASS(oCFloatRampTestGo)
oREGISTER_CLASS(oCColorRampTestGo)
