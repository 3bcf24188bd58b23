/*
 * Moves a point along a polyline by keeping a travelled distance and asking the path for the
 * position at that distance. Registration caches the path length and puts the point at the start;
 * from then on GameUpdate hands the scene's frame delta to Advance. Until registration the cached
 * length is 0, so a step cannot take the point off the start.
 */
#include "Game/Attach/oGoCptFollowPath.h"

#include <cmath>

#include "Engine/Scene/oGameScene.h"
#include "Kernel/Numbers/oUnit.h"
#include "Reflection/oMetaGeometryTypes.h"
#include "Reflection/oMetaMember.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oRegisterMember.h"
#include "Serialization/oSerializer.h"
#include "Serialization/oValueTypeSerialize.h"

void oCGoCptFollowPath::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Follow path component");
	meta.SetVersion(oCVersion(1, 0));
	oREGISTER_ATTRIBUTE(meta, oCGoCptFollowPath, m_oPath, c_uPathAttributeId);
	oREGISTER_PROPERTY(meta, oCGoCptFollowPath, GetPingPong, SetPingPong, c_uPingPongPropertyId)
	->SetLabel("Ping-pong");
	oIMetaProperty* speed = oREGISTER_PROPERTY(meta, oCGoCptFollowPath, GetSpeed, SetSpeed, c_uSpeedPropertyId);
	speed->SetLabel("Speed");
	speed->SetUnit(oCUnit::M_S);
	speed->AddConstraint(*oNew<oCTClampMetaConstraint<float>>(0.0f, c_fMaxSpeed));
	oREGISTER_PROPERTY(meta, oCGoCptFollowPath, GetLoop, SetLoop, c_uLoopPropertyId)
	->SetLabel("Loop");
}
oREGISTER_CLASS(oCGoCptFollowPath)

oCGoCptFollowPath::oCGoCptFollowPath()
{
	m_oPath.AddPoint(oCVec3(0.0f, 0.0f, 0.0f));
	m_oPath.AddPoint(oCVec3(1.0f, 0.0f, 0.0f));
	m_oPath.AddPoint(oCVec3(0.0f, 1.0f, 0.0f));
}

bool oCGoCptFollowPath::Serialize(oISerializer& s)
{
	if (!oCGoComponent::Serialize(s) || !oSTSerialize<oCLine3d>::Serialize(s, m_oPath, nullptr) || !s.Serialize(m_bPingPong, nullptr) ||
		!s.Serialize(m_fSpeed, nullptr) || !s.Serialize(m_bLoop, nullptr))
		return false;
	if (!s.IsSaving())
	{
		// A speed that is not a number would carry the point off the path.
		if (!std::isfinite(m_fSpeed))
			return false;
		// Finite values out of range are pulled in, not refused: a stored 250 loads as 100, -3 as
		// 0.
		SetSpeed(m_fSpeed);
	}
	return true;
}

void oCGoCptFollowPath::SetSpeed(float speed)
{
	m_fSpeed = speed < 0.0f ? 0.0f : (speed > c_fMaxSpeed ? c_fMaxSpeed : speed);
	// NaN fails both comparisons above and would come through unclamped.
	if (std::isnan(speed))
		m_fSpeed = 0.0f;
}

void oCGoCptFollowPath::OnGameRegister()
{
	oCGoComponent::OnGameRegister();
	m_fTotalLength = m_oPath.GetTotalLength();
	m_fDistance = 0.0f;
	m_iDirection = 1;
	m_v3CurrentPos = m_oPath.ComputePositionAtLength(0.0f);
}

void oCGoCptFollowPath::GameUpdate(oSTime const&)
{
	if (oCGameScene* scene = GetScene())
		Advance(scene->GetTime().m_fDelta);
}

void oCGoCptFollowPath::Advance(float delta)
{
	m_fDistance += float(m_iDirection) * delta * m_fSpeed;
	// An end counts only in the direction of travel; otherwise a point that has just turned there
	// would turn again on a step with delta 0.
	bool const atEnd = (m_iDirection < 0 && m_fDistance <= 0.0f) || (m_iDirection > 0 && m_fDistance >= m_fTotalLength);
	if (m_bLoop && atEnd)
	{
		// With a length of 10, a step from 9.9 to 10.1 either turns and is clamped to 10 below,
		// losing the overshoot, or wraps to 0.1.
		if (m_bPingPong)
			m_iDirection = -m_iDirection;
		else if (m_fDistance >= m_fTotalLength)
			m_fDistance -= m_fTotalLength;
		else
			m_fDistance = m_fTotalLength;
	}
	if (m_fDistance <= 0.0f)
		m_fDistance = 0.0f;
	else if (m_fDistance >= m_fTotalLength)
		m_fDistance = m_fTotalLength;
	m_v3CurrentPos = m_oPath.ComputePositionAtLength(m_fDistance);
}
