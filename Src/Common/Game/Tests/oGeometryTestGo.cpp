// The geometry intersection and 3D line test objects. The immediate
// renderer's declarations do not mix with the resource headers of a unity
// batch, so this file is built alone.
#include "Game/Tests/oGeometryTestGo.h"

#include "Math/Geometry/oImRenderer.h"
#include "Math/Geometry/oIntersect.h"
#include "Math/Vectors/oMatrix.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oMetaGeometryTypes.h"
#include "Reflection/oRegisterMember.h"
#include "Serialization/oSerializer.h"
#include "Serialization/oValueTypeSerialize.h"

int _oForceLoadGameTests() { return 0; }

// --- intersection test ---------------------------------------------------------------------

void oCGeomtryIntersectTestGo::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Geometry intersections test");
	// Serialize tests this minor number: a field added to the stored form needs a higher minor
	// here and its own test there, or older levels would be read out of step.
	meta.SetVersion(oCVersion(1, 1));
	oREGISTER_ATTRIBUTE(meta, oCGeomtryIntersectTestGo, m_oCone1, 942);
	oREGISTER_ATTRIBUTE(meta, oCGeomtryIntersectTestGo, m_bDisplayBoundingSphere1, 943)
	->SetLabel("Display bounding sphere");
	oREGISTER_ATTRIBUTE(meta, oCGeomtryIntersectTestGo, m_bDisplayBoundingAABox1, 944)
	->SetLabel("Display bounding box");
	oREGISTER_ATTRIBUTE(meta, oCGeomtryIntersectTestGo, m_oSphere2, 945);
	oREGISTER_ATTRIBUTE(meta, oCGeomtryIntersectTestGo, m_bDisplayBoundingSphere2, 946)
	->SetLabel("Display bounding sphere");
}
oREGISTER_CLASS(oCGeomtryIntersectTestGo)

oCGeomtryIntersectTestGo::oCGeomtryIntersectTestGo()
	: m_oCone1(oCVec3(1.f, 0.f, 0.f), oCVec3(0.f, 0.f, 1.f), 1.f, 0.7853982f), m_oSphere2(oCVec3(-1.f, 0.f, 0.f), 1.f)
{
}

// The order of these calls is the stored format, so fields cannot be reordered without breaking
// saved levels. The first failure ends the chain, and the members after it keep the values they
// had.
bool oCGeomtryIntersectTestGo::Serialize(oISerializer& s)
{
	if (!oIImmaterialGo::Serialize(s) || !oSTSerialize<oCCone>::Serialize(s, m_oCone1, nullptr) ||
		!oSTSerialize<oCSphere>::Serialize(s, m_oSphere2, nullptr) || !s.Serialize(m_bDisplayBoundingSphere1, nullptr))
		return false;
	// Saving writes the current form, so the version is asked for only on loading. Data of minor 0
	// goes straight from the first sphere switch to the last one; reading a box switch there would
	// consume the value that belongs to m_bDisplayBoundingSphere2.
	bool const box = s.IsSaving() || s.GetLoadedClassInfo(c_uClassId).GetMinorVersion() >= 1;
	if (box && !s.Serialize(m_bDisplayBoundingAABox1, nullptr))
		return false;
	if (!box)
		m_bDisplayBoundingAABox1 = false;
	return s.Serialize(m_bDisplayBoundingSphere2, nullptr);
}

// With the constructor's values the answer is a miss: the cone opens 45 degrees round +Z from (1,
// 0, 0), its nearest point to the sphere's centre (-1, 0, 0) is (0, 0, 1), and that distance of
// about 1.41 exceeds the radius 1.
bool oCGeomtryIntersectTestGo::IsHit() const
{
	return oGeometry::SphereIntersectsCone(m_oSphere2.m_v3Center, m_oSphere2.m_fRadius, m_oCone1.m_v3Apex, m_oCone1.m_v3At, m_oCone1.m_fHeight,
		m_oCone1.m_fHalfAngle);
}

void oCGeomtryIntersectTestGo::DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info) const
{
	// Tested once per draw, so the cone and the sphere cannot show different answers.
	bool const hit = IsHit();
	renderer.DrawCone(m_oCone1, oCImDrawOpt(info.m_oOptions, hit ? oColors::Blue : oColors::DarkBlue), false);
	oCImDrawOpt const white(oColors::White);
	if (m_bDisplayBoundingSphere1)
	{
		// The bounds are worked out from the cone's present fields on each draw and stored
		// nowhere, so an edited cone needs no refresh.
		oCVec3 centre;
		float radius = 0.f;
		oGeometry::ComputeConeBoundingSphere(m_oCone1.m_v3Apex, m_oCone1.m_v3At, m_oCone1.m_fHeight, m_oCone1.m_fHalfAngle, centre, radius);
		renderer.DrawSphereCircle(centre, radius, white);
	}
	if (m_bDisplayBoundingAABox1)
	{
		oCVec3 min, max;
		oGeometry::ComputeConeBoundingAABox(m_oCone1.m_v3Apex, m_oCone1.m_v3At, m_oCone1.m_fHeight, m_oCone1.m_fHalfAngle, min, max);
		renderer.DrawAABox(min, max, white);
	}
	renderer.DrawSphere(m_oSphere2.m_v3Center, m_oSphere2.m_fRadius, oCImDrawOpt(hit ? oColors::Green : oColors::DarkGreen));
	if (m_bDisplayBoundingSphere2)
		renderer.DrawSphereCircle(m_oSphere2.m_v3Center, m_oSphere2.m_fRadius, white);
}

// --- 3D line test --------------------------------------------------------------------------

void oCLine3dTestGo::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("3D line test");
	meta.SetVersion(oCVersion(1, 0));
	oREGISTER_ATTRIBUTE(meta, oCLine3dTestGo, m_oWorldLine, 9520001);
}
oREGISTER_CLASS(oCLine3dTestGo)

oCLine3dTestGo::oCLine3dTestGo() { m_oWorldLine.SetAsCircle(1.f, 10, oCMatrix4::Identity, false); }

bool oCLine3dTestGo::Serialize(oISerializer& s)
{
	return oCPosRotGo::Serialize(s) && oSTSerialize<oCLine3d>::Serialize(s, m_oWorldLine, nullptr);
}

void oCLine3dTestGo::DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info) const
{
	// The points are passed as the line holds them; this object's own position and rotation are
	// not applied here.
	if (m_oWorldLine.IsVisible())
		renderer.DrawLine3d(m_oWorldLine.GetPoints(), oCImDrawOpt(info.m_oOptions, info.m_oColor));
}
