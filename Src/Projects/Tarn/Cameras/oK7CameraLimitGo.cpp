/*
 * Keeps the arena camera's target on one side of a polyline on the ground. ClampTarget works in
 * two stages: the box that UpdateBox builds from the line and the margins rejects distant targets,
 * then the segment nearest to the target, with its neighbour at a corner, decides whether the
 * target goes back to the nearest point. The box is a cached result, so code that changes the line
 * or a margin has to call UpdateBox afterwards; the methods here that move or replace the line do
 * so themselves.
 */
#include "Tarn/Cameras/oK7CameraLimitGo.h"

#include <cmath>

#include "Basis/oGameReport.h"
#include "Math/Geometry/oImRenderer.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oRegisterClass.h"
#include "Serialization/oSerializer.h"
#include "Serialization/oValueTypeSerialize.h"
#include "Tarn/Scene/oK7GameScene.h"

void oCK7CameraLimitGo::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Tarn camera limit");
	meta.SetVersion(oCVersion(1, 0));
}
oREGISTER_CLASS(oCK7CameraLimitGo)

oCK7CameraLimitGo::oCK7CameraLimitGo()
{
	// The default line runs along +X, so its normal (dz, 0, −dx) points to −Z, which is the
	// allowed side until the line is edited.
	m_oLine.AddPoint(oCVec3(-1.f, 0.f, 0.f));
	m_oLine.AddPoint(oCVec3(1.f, 0.f, 0.f));
	UpdateBox();
}

// m_pList tells whether the line is listed. A missing neighbour means the line is at that end of
// the list, so the list's own first or last pointer is patched instead.
oCK7CameraLimitGo::~oCK7CameraLimitGo()
{
	// A line destroyed while listed leaves no dangling link behind.
	if (m_pList)
	{
		(m_pPrev ? m_pPrev->m_pNext : m_pList->m_pFirst) = m_pNext;
		(m_pNext ? m_pNext->m_pPrev : m_pList->m_pLast) = m_pPrev;
		--m_pList->m_uCount;
	}
}

bool oCK7CameraLimitGo::Serialize(oISerializer& s)
{
	return oCPosRotGo::Serialize(s) && oSTSerialize<oCLine3d>::Serialize(s, m_oLine, "m_oLine") &&
		   oSTSerialize<oCBox3>::Serialize(s, m_oBox, "m_oBox") && s.Serialize(m_fMarginPosX, "m_fMarginPosX") &&
		   s.Serialize(m_fMarginNegX, "m_fMarginNegX") && s.Serialize(m_fMarginPosZ, "m_fMarginPosZ") &&
		   s.Serialize(m_fMarginNegZ, "m_fMarginNegZ");
}

void oCK7CameraLimitGo::OnGameRegister()
{
	oCPosRotGo::OnGameRegister();
	if (oCK7GameScene* scene = oK7KindCast<oCK7GameScene>(GetScene()))
		scene->RegisterCameraLimit(*this);
}

void oCK7CameraLimitGo::OnGameUnregister()
{
	if (oCK7GameScene* scene = oK7KindCast<oCK7GameScene>(GetScene()))
		scene->UnregisterCameraLimit(*this);
	oCPosRotGo::OnGameUnregister();
}

void oCK7CameraLimitGo::GameCheck(oSGameCheck::EType type, oCGameReport& report) const
{
	oCPosRotGo::GameCheck(type, report);
	if (type != oSGameCheck::PreStart)
		return;
	if (m_oLine.GetPointsCount() <= 1)
		report.AddEntry(oSGameReportLevel::Warn, oCTStrLiteral<char>("Points number on Camera Line is 1 or less. Line will be ignored."), 0, static_cast<oIGameAtom const*>(nullptr));
	// The loop stops at the first bad margin, so several bad ones give a single entry.
	for (float margin : {m_fMarginPosX, m_fMarginNegX, m_fMarginPosZ, m_fMarginNegZ})
		if (!std::isfinite(margin))
		{
			report.AddEntry(oSGameReportLevel::Warn, oCTStrLiteral<char>("A margin of the camera line is not a number; it widens nothing."), 0, this);
			break;
		}
}

void oCK7CameraLimitGo::SetVisible(bool visible)
{
	oCPosRotGo::SetVisible(visible);
	m_oLine.SetVisible(visible);
}

void oCK7CameraLimitGo::DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info) const
{
	if (!info.m_bSelected && !info.m_bPreSelected && !info.HasFlag(c_iDebugDrawFlagId))
		return;
	for (unsigned i = 0; i < m_oLine.GetSegmentsCount(); ++i)
	{
		oCVec3 normal;
		if (!m_oLine.TryToComputeSegmentNormalXZ(i, normal))
			continue;
		oCVec3 const middle = (m_oLine.GetPoint(i) + m_oLine.GetPoint(i + 1)) * 0.5f;
		renderer.DrawArrow(middle, middle + normal, 0.3f, oCImDrawOpt(oColors::Yellow));
	}
	renderer.DrawOBox(m_oBox, oCMatrix4::Identity, oCImDrawOpt(oColors::DarkYellow));
}

void oCK7CameraLimitGo::SetInitialPos(oCVec3 const& pos)
{
	// The offset needs the old initial position, so it is taken before the base receives the new
	// one. Moving from (2, 0, 0) to (5, 0, 1) shifts the points by (3, 0, 1).
	oCVec3 const offset = pos - m_v3InitialPos;
	oCPosRotGo::SetInitialPos(pos);
	m_oLine.Translate(offset);
	UpdateBox();
}

void oCK7CameraLimitGo::SetInitialRot(oCQuaternion const& rot)
{
	oCQuaternion const turn = m_qInitialRot.GetConjugate() * rot;
	oCPosRotGo::SetInitialRot(rot);
	m_oLine.Rotate(m_v3InitialPos, turn);
	UpdateBox();
}

void oCK7CameraLimitGo::_LineModified(oCLine3d const& line)
{
	// A caller that edited m_oLine in place passes that same object; it needs no copy, but the box
	// must still be rebuilt.
	if (&line != &m_oLine)
		m_oLine.CopyFrom(line);
	UpdateBox();
}

void oCK7CameraLimitGo::UpdateBox()
{
	// The bounds are computed afresh first, so repeated calls do not add the margins twice. A line
	// along X at z = 0 has no depth of its own: with margins +Z 2 and −Z 3 its box spans z from −3
	// to 2.
	m_oLine.ComputeBoundingBox(m_oBox);
	auto widen = [](float margin) { return std::isfinite(margin) ? margin : 0.f; };
	m_oBox.m_v3Max.m_fX += widen(m_fMarginPosX);
	m_oBox.m_v3Min.m_fX -= widen(m_fMarginNegX);
	m_oBox.m_v3Max.m_fZ += widen(m_fMarginPosZ);
	m_oBox.m_v3Min.m_fZ -= widen(m_fMarginNegZ);
}

bool oCK7CameraLimitGo::ClampTarget(oCVec3 const& entry, oCVec3& target) const
{
	unsigned const count = m_oLine.GetPointsCount();
	if (count < 2)
		return false;
	// The negated form also rejects an entry that is not a number, since its comparisons are
	// false. Height is not tested.
	if (!(entry.m_fX >= m_oBox.m_v3Min.m_fX && entry.m_fX <= m_oBox.m_v3Max.m_fX && entry.m_fZ >= m_oBox.m_v3Min.m_fZ &&
			entry.m_fZ <= m_oBox.m_v3Max.m_fZ))
		return false;
	oCVec3 nearest;
	unsigned segment = 0;
	float t = 0.f;
	m_oLine.GetNearestPointX0Z(target, nearest, segment, t);
	oCTVector<oCVec3> const& p = m_oLine.GetPoints();
	unsigned const last = count - 2;
	unsigned tested[2];
	unsigned testedCount = 0;
	oCVec3 corner(0.f, 0.f, 0.f);
	// The nearest point is the start of a segment, which the previous segment shares. The corner
	// vector runs from that shared point along the nearest segment, while normals[1] will belong
	// to the neighbour.
	if (t == 0.f)
	{
		if (segment == 0)
			return false;
		tested[0] = segment;
		tested[1] = segment - 1;
		testedCount = 2;
		corner = p[segment + 1] - p[segment];
	}
	else if (t == 1.f)
	{
		if (segment == last)
			return false;
		tested[0] = segment;
		tested[1] = segment + 1;
		testedCount = 2;
		corner = p[segment] - p[segment + 1];
	}
	else
	{
		tested[0] = segment;
		testedCount = 1;
	}
	// A segment without a normal (zero length in XZ) takes no part.
	bool behind[2] = {false, false};
	oCVec3 normals[2];
	unsigned kept = 0;
	for (unsigned k = 0; k < testedCount; ++k)
	{
		oCVec3 normal;
		if (!m_oLine.TryToComputeSegmentNormalXZ(tested[k], normal))
			continue;
		normals[kept] = normal;
		// A target exactly on the line counts as behind, so the result is true for it as well.
		behind[kept] = normal.Dot(target - p[tested[k]]) <= 0.f;
		++kept;
	}
	// With points (0, 0), (10, 0), (0, −5) in XZ the allowed side is the wedge between the
	// segments. Target (11, −1) is behind the second only; the corner vector (−10, 0) has a
	// positive dot product with the second normal, so it moves to (10, 0). With the last point at
	// (0, 5) the allowed side lies outside the wedge, the product is negative and a target such as
	// (11, 1), behind the first only, stays.
	bool move = false;
	if (kept == 1)
		move = behind[0];
	else if (kept == 2)
		move = (behind[0] && behind[1]) || ((behind[0] != behind[1]) && corner.Dot(normals[1]) >= 0.f);
	if (!move)
		return false;
	target.m_fX = nearest.m_fX;
	target.m_fZ = nearest.m_fZ;
	return true;
}
