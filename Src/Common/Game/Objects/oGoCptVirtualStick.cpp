/*
 * Turns the stick state into steering vectors, per axis, relative to a camera or relative to a
 * heading. The view-related method taking a camera is the base of two others: one picks the camera
 * for it, the other rotates its result. Nothing is cached, so each call reads the state afresh.
 */
#include "Game/Objects/oGoCptVirtualStick.h"

#include <cmath>

#include "Basis/oCamera.h"
#include "Engine/App/oGame.h"
#include "Engine/Objects/oGameObject.h"
#include "Kernel/Runtime/oConsole.h"
#include "Reflection/oMetaClass.h"
#include "Serialization/oSerializer.h"

void oCGoCptVirtualStick::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Virtual stick component");
	meta.SetVersion(oCVersion(1, 0));
}
oREGISTER_CLASS(oCGoCptVirtualStick)

bool oCGoCptVirtualStick::Serialize(oISerializer& s)
{
	if (!oCGoComponent::Serialize(s) || !m_oStickState.Serialize(s) || !s.Serialize(m_fDeadZone, "m_fDeadZone"))
		return false;
	// A NaN would make every dead-zone comparison false, and the zone would never apply.
	if (!s.IsSaving() && !std::isfinite(m_fDeadZone))
	{
		oReportError("Game", "Virtual stick: the dead zone is not finite");
		return false;
	}
	return true;
}

oCVec2 oCGoCptVirtualStick::GetAbsolutePosition() const
{
	oCVec2 s = m_oStickState.GetPosition();
	if (std::fabs(s.m_fX) <= m_fDeadZone)
		s.m_fX = 0.f;
	if (std::fabs(s.m_fY) <= m_fDeadZone)
		s.m_fY = 0.f;
	return s;
}

oCVec2 oCGoCptVirtualStick::ComputeViewRelatedPosition(oCCamera const& camera) const
{
	oCVec2 const s = m_oStickState.GetPosition();
	// Squares are compared to avoid a root. With the zone at 0.4, (0.3, 0.3) gives 0.18 against
	// 0.16 and passes, though GetAbsolutePosition reads it as (0, 0).
	if (s.m_fX * s.m_fX + s.m_fY * s.m_fY <= m_fDeadZone * m_fDeadZone)
		return oCVec2(0.f, 0.f);
	oCVec3 const l = camera.GetLeftDirFlat(), a = camera.GetAtDirFlat();
	// The stick's y points down, hence the minus: a push up, (0, -1), gives the camera's forward
	// direction, and (1, 0) gives the opposite of its left.
	return oCVec2(-(a.m_fX * s.m_fY) - l.m_fX * s.m_fX, -(a.m_fZ * s.m_fY) - l.m_fZ * s.m_fX);
}

oCVec2 oCGoCptVirtualStick::ComputeViewRelatedPosition() const
{
	oIGame* game = GetOwnerGo() ? GetOwnerGo()->GetGame() : nullptr;
	if (!game)
		return oCVec2(0.f, 0.f);
	return ComputeViewRelatedPosition(game->IsFreeCamEnabled() ? game->GrabFreeCamera() : game->GrabGameCamera());
}

oCVec2 oCGoCptVirtualStick::ComputeObjectRelatedFlatPosition(oCCamera const& camera, float angle) const
{
	oCVec2 const v = ComputeViewRelatedPosition(camera);
	// The offset is three quarters of a turn in radians, so sin(turned) is -cos(angle) and
	// cos(turned) is sin(angle). At angle 0 a view vector (x, z) comes out as (-x, z).
	float const turned = angle + 4.712389f;
	return oCVec2(std::sin(turned) * v.m_fX + std::cos(turned) * v.m_fY, std::sin(angle) * v.m_fX + std::cos(angle) * v.m_fY);
}
