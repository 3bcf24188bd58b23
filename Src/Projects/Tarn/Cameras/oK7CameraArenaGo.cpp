/*
 * Gives the arena camera its life in a level: loading all its stored versions, resolving the rail,
 * checking the settings, starting the framing state and drawing it for debugging. Registration
 * resolves the rail and derives an initial rotation; GameStart then computes the rail normals and
 * resets the state that ApplyToCamera advances frame by frame. _IsPlacementSound is shared by the
 * level check and the framing, so what the check reports is what makes the camera hold its last
 * view. On activation the camera copies its view settings into static fields of
 * oCCameraSceneContext, where they stay until something else writes them.
 */
#include "Tarn/Cameras/oK7CameraArenaGo.h"

#include <cmath>

#include "Basis/oGameReport.h"
#include "Engine/Scene/oGameScene.h"
#include "Math/Geometry/oImRenderer.h"
#include "Reflection/oIcons.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oRegisterClass.h"
#include "Serialization/oSerializer.h"
#include "Serialization/oValueTypeSerialize.h"
#include "Tarn/Cameras/oK7CameraLimitGo.h"
#include "Tarn/Scene/oK7GameScene.h"

void oCK7CameraArenaGo::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Tarn Camera Arena");
	meta.SetIcon(oIcons::Camera);
	// Serialize writes in the layout of this minor, so a new stored field needs a higher c_uMinor
	// and a matching version gate there.
	meta.SetVersion(oCVersion(1, c_uMinor));
}
oREGISTER_CLASS(oCK7CameraArenaGo)

oCK7CameraArenaGo::oCK7CameraArenaGo() = default;
oCK7CameraArenaGo::~oCK7CameraArenaGo() = default;

// The order of the calls is the stored format: moving one breaks existing levels. Saving writes
// the newest layout, while loading reads only what the file's minor contains. A file of minor 5,
// for instance, ends after the zoom speeds; later fields keep their values, except m_bReservedJ,
// the rail mode and the nominal distance, which get a value fitting old files.
bool oCK7CameraArenaGo::Serialize(oISerializer& s)
{
	if (!oCBasicCameraGo::Serialize(s))
		return false;
	bool const saving = s.IsSaving();
	unsigned const m = saving ? c_uMinor : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	// True for saving, and for loading a file at least as new as the given minor.
	auto from = [&](unsigned minor) { return saving || m >= minor; };
	auto f = [&](float& v, char const* name) { return s.Serialize(v, name); };
	auto b = [&](bool& v, char const* name) { return s.Serialize(v, name); };
	auto v2 = [&](oCVec2& v, char const* name) { return oSTSerialize<oCVec2>::Serialize(s, v, name); };
	auto v3 = [&](oCVec3& v, char const* name) { return oSTSerialize<oCVec3>::Serialize(s, v, name); };
	auto interval = [&](oCFloatInterval& v, char const* name) { return oSTSerialize<oCFloatInterval>::Serialize(s, v, name); };

	if (!f(m_fReservedA, "m_fReservedA") || !f(m_fMaxTargetSpeed, "m_fMaxTargetSpeed") || !f(m_fReservedB, "m_fReservedB") ||
		!v2(m_v2ReservedC, "m_v2ReservedC") || !v2(m_v2ReservedD, "m_v2ReservedD") ||
		!interval(m_oReservedInterval, "m_oReservedInterval") || !v3(m_v3ReservedE, "m_v3ReservedE") ||
		!f(m_fReservedF, "m_fReservedF") || !f(m_fReservedG, "m_fReservedG") || !interval(m_oDistInterval, "m_oDistInterval"))
		return false;
	if (!saving && m == 0)
	{
		// Read only to move past it; skipping the read would shift each later field.
		float dropped = 0.f;
		if (!f(dropped, "m_fDropped"))
			return false;
	}
	if (!f(m_fPitch, "m_fPitch") || !f(m_fFov, "m_fFov") || !f(m_fYaw, "m_fYaw") || !f(m_fReservedH, "m_fReservedH") ||
		!f(m_fNear, "m_fNear") || !f(m_fFar, "m_fFar") ||
		!oSTSerialize<oCTVector<oCVec3>>::Serialize(s, m_av3ReservedPoints, "m_av3ReservedPoints") ||
		!oSTSerialize<oCTVector<float>>::Serialize(s, m_afReservedValues, "m_afReservedValues"))
		return false;
	if (from(2) && !b(m_bReservedI, "m_bReservedI"))
		return false;
	if (from(4) && (!v3(m_v3TargetOffset, "m_v3TargetOffset") || !v3(m_v3CamOffset, "m_v3CamOffset")))
		return false;
	if (from(5) && (!f(m_fZoomInSpeed, "m_fZoomInSpeed") || !f(m_fZoomOutSpeed, "m_fZoomOutSpeed")))
		return false;
	if (from(6) && !m_oRail.Serialize(s, "m_oRail"))
		return false;
	if (from(7))
	{
		if (!b(m_bReservedJ, "m_bReservedJ"))
			return false;
	}
	else
		m_bReservedJ = true;
	if (from(8) && !b(m_bMoveLookAtWithRail, "m_bMoveLookAtWithRail"))
		return false;
	if (!saving && m >= 9 && m <= 10)
	{
		// Curves and (from 10) limits that older cameras named: read, dropped.
		for (unsigned i = 0; i < 4; ++i)
		{
			oCTGoPtr<oCCurve3dGo> curve{*this, oSGoPtrContext::Default};
			if (!curve.Serialize(s, "m_oDroppedCurve"))
				return false;
		}
		if (m == 10)
			for (unsigned i = 0; i < 4; ++i)
			{
				oCTGoPtr<oCK7CameraLimitGo> limit{*this, oSGoPtrContext::Default};
				if (!limit.Serialize(s, "m_oDroppedLimit"))
					return false;
			}
	}
	if (from(11) && !b(m_bUseLimits, "m_bUseLimits"))
		return false;
	// Minor 12 alone stored the rail mode as a bool, ahead of the rail offset. It is held here
	// until the mode is settled below: true becomes AverageNormal, false ViewLine. Files older
	// than 12 get ViewLine too.
	bool railModeBool = false;
	if (!saving && m == 12 && !b(railModeBool, "m_bDroppedRailMode"))
		return false;
	if (from(12) && !f(m_fRailOffset, "m_fRailOffset"))
		return false;
	if (from(13))
	{
		if (!b(m_bRailUseControlLine, "m_bRailUseControlLine") || !f(m_fRailProjectionAngle, "m_fRailProjectionAngle") ||
			!s.Serialize(m_eRailMode, "m_eRailMode") || !b(m_bRailSmooth, "m_bRailSmooth") || !f(m_fRailMaxSpeed, "m_fRailMaxSpeed"))
			return false;
	}
	else
		m_eRailMode = m == 12 && railModeBool ? oSRailMode::AverageNormal : oSRailMode::ViewLine;
	if (from(14) && (!b(m_bRailNoMoveZone, "m_bRailNoMoveZone") || !f(m_fRailNoMoveZoneHalfX, "m_fRailNoMoveZoneHalfX") ||
						!f(m_fRailNoMoveZoneHalfZ, "m_fRailNoMoveZoneHalfZ")))
		return false;
	if (from(15) && !f(m_fRoll, "m_fRoll"))
		return false;
	if (from(16) && (!b(m_bReservedK, "m_bReservedK") || !f(m_fSpringStiffness, "m_fSpringStiffness") ||
						!b(m_bNoMoveZone, "m_bNoMoveZone") || !f(m_fNoMoveZoneHalfXZ, "m_fNoMoveZoneHalfXZ") ||
						!f(m_fNoMoveZoneBelow, "m_fNoMoveZoneBelow") || !f(m_fNoMoveZoneAbove, "m_fNoMoveZoneAbove")))
		return false;
	if (from(17) && !f(m_fLimitedMaxTargetSpeed, "m_fLimitedMaxTargetSpeed"))
		return false;
	// Files before 18 have no distance of their own and take the lower end of the interval read
	// near the top: 15 to 30 gives 15. That read must therefore come first.
	if (from(18))
	{
		if (!f(m_fNominalDist, "m_fNominalDist"))
			return false;
	}
	else
		m_fNominalDist = m_oDistInterval.m_fMin;
	if (from(19) && (!v2(m_v2NearFar, "m_v2NearFar") || !v2(m_v2Extent, "m_v2Extent") || !b(m_bForceExtentValues, "m_bForceExtentValues")))
		return false;
	if (from(20) && (!f(m_fFarSectorizationActivatorsDistance, "m_fFarSectorizationActivatorsDistance") ||
						!b(m_bFarSectorizationActivators, "m_bFarSectorizationActivators")))
		return false;
	if (from(21) && (!v2(m_v2PosOffset, "m_v2PosOffset") || !b(m_bForcePosOffset, "m_bForcePosOffset")))
		return false;
	return true;
}

// The given position is the point looked at, not the camera's. The eye is worked out from yaw,
// pitch and distance only to get the rotation and is not stored: with yaw and pitch 0 and distance
// 20 it lies 20 along +Z, so the camera looks along -Z.
void oCK7CameraArenaGo::SetInitialPos(oCVec3 const& pos)
{
	oCBasicCameraGo::SetInitialPos(pos);
	float const d = m_fNominalDist;
	oCVec3 const eye = pos + oCVec3(std::sin(m_fYaw) * std::cos(m_fPitch), std::sin(m_fPitch), std::cos(m_fYaw) * std::cos(m_fPitch)) * d;
	oCBasicCameraGo::SetInitialRot(ComputeViewRotation(eye, pos));
}

// Gives the identity when no direction can be formed, so callers need no test of their own.
oCQuaternion oCK7CameraArenaGo::ComputeViewRotation(oCVec3 const& position, oCVec3 const& lookAt)
{
	oCVec3 const at = lookAt - position;
	// The finite test is needed separately, because a comparison with NaN is false and would let
	// it through to the normalization.
	if (at.GetSquareNorm() <= 3e-6f || !std::isfinite(at.GetSquareNorm()))
		return oCQuaternion::Identity;
	oCVec3 const dir = at.GetNormalized();
	// Looking straight up or down runs parallel to the up vector, which leaves the sideways axis
	// undefined.
	if (std::fabs(dir.m_fX) < 1e-6f && std::fabs(dir.m_fZ) < 1e-6f)
		return oCQuaternion::Identity;
	return oCQuaternion::FromAtAndUp(dir, oCVec3(0.f, 1.f, 0.f));
}

void oCK7CameraArenaGo::OnGameRegister()
{
	oCBasicCameraGo::OnGameRegister();
	m_oRail._TryToResolve(oSGoPtrResolvingChangeReason::OwnerRegistration);
	// Repeated with the stored position because the initial rotation depends on yaw, pitch and
	// distance, which Serialize loads without updating it.
	SetInitialPos(m_v3InitialPos);
}

void oCK7CameraArenaGo::OnPostGameRegister()
{
	oCBasicCameraGo::OnPostGameRegister();
	// The rail may have come with a later object of the level.
	m_oRail.SceneChanged();
}

void oCK7CameraArenaGo::OnGameUnregister()
{
	m_oRail.Unresolve();
	// The context is looked up through GetScene, so this comes ahead of the base class's
	// unregistering; a scene without a context is passed over.
	if (oCCameraSceneContext* context = oCCameraSceneContext::FindInScene(GetScene()))
		context->NofyCameraRemoved(*this);
	oCBasicCameraGo::OnGameUnregister();
}

void oCK7CameraArenaGo::GameCheck(oSGameCheck::EType type, oCGameReport& report) const
{
	oCBasicCameraGo::GameCheck(type, report);
	m_oRail.GameCheck(int(type), report, this, 0);
	// The rail pointer is checked for every check type, the values below only before the start.
	if (type != oSGameCheck::PreStart)
		return;
	if (oCCurve3dGo const* rail = m_oRail.Get(); rail && rail->GetCurveLine().GetPointsCount() == 0)
		report.AddEntry(oSGameReportLevel::Warn, oCTStrLiteral<char>("The rail of the arena camera has no point; the camera keeps its free position."), 0, this);
	// Only a warning, since the framing uses m_fNominalDist and not the interval.
	if (m_oDistInterval.m_fMin > m_oDistInterval.m_fMax)
		report.AddEntry(oSGameReportLevel::Warn, oCTStrLiteral<char>("The distance interval of the arena camera has its minimum above its maximum."), 0, this);
	if (!_IsPlacementSound())
		report.AddEntry(oSGameReportLevel::Error, oCTStrLiteral<char>("A value of the arena camera is not a number or out of its limits; the camera keeps its last valid placement."), 0, this);
}

// ApplyToCamera asks this before each new framing, so a setting spoiled during play freezes the
// view instead of spreading into the spring state. A new setting used by the placement belongs in
// these lists.
bool oCK7CameraArenaGo::_IsPlacementSound() const
{
	for (float v : {m_fMaxTargetSpeed, m_fLimitedMaxTargetSpeed, m_fNominalDist, m_fSpringStiffness, m_fPitch, m_fYaw, m_fFov,
			 m_fNear, m_fFar, m_fRoll, m_fRailOffset, m_fRailMaxSpeed, m_fRailProjectionAngle, m_fNoMoveZoneHalfXZ,
			 m_fNoMoveZoneAbove, m_fNoMoveZoneBelow, m_fRailNoMoveZoneHalfX, m_fRailNoMoveZoneHalfZ})
		if (!std::isfinite(v))
			return false;
	for (oCVec3 const& v : {m_v3TargetOffset, m_v3CamOffset})
		if (!std::isfinite(v.m_fX) || !std::isfinite(v.m_fY) || !std::isfinite(v.m_fZ))
			return false;
	// Without stiffness nothing pulls the target along, a zero distance puts the eye on its
	// look-at point, and a perspective view needs a near plane in front of the camera.
	return m_fSpringStiffness > 0.f && m_fNominalDist > 0.f && m_fNear > 0.f;
}

void oCK7CameraArenaGo::GameStart()
{
	oCBasicCameraGo::GameStart();
	m_bStageActive = false;
	// A view kept from an earlier run would otherwise be handed out as the last valid one.
	m_bHasLastView = false;
	m_fLastFramingTime = -1.f;
	// Must precede _InitState, which may already project onto the rail with these normals.
	_ComputeRailNormals();
	_InitState();
}

void oCK7CameraArenaGo::GameStop()
{
	oCBasicCameraGo::GameStop();
	m_bStageActive = false;
}

// When this is null, the framing runs in one-player mode without limit lines.
oCK7GameScene* oCK7CameraArenaGo::_Scene() const { return oK7KindCast<oCK7GameScene>(GetScene()); }

void oCK7CameraArenaGo::OnSetActiveCb()
{
	// While a cinematic plays, the extent, near/far and position offset settings are left as they
	// are; the sectorization settings below are written regardless. No scene counts as no
	// cinematic.
	if (!GetScene() || GetScene()->GetCinematicCount() <= 0)
	{
		oCCameraSceneContext::s_bForceExtentValues = m_bForceExtentValues;
		oCCameraSceneContext::s_v2NearFar = m_v2NearFar;
		oCCameraSceneContext::s_v2Extent = m_v2Extent;
		oCCameraSceneContext::s_bForcePosOffset = m_bForcePosOffset;
		oCCameraSceneContext::s_v2PosOffset = m_v2PosOffset;
	}
	oCCameraSceneContext::s_bFarSectorizationActivators = m_bFarSectorizationActivators;
	oCCameraSceneContext::s_fFarSectorizationActivatorsDistance = m_fFarSectorizationActivatorsDistance;
}

void oCK7CameraArenaGo::DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info) const
{
	bool const running = GetScene() && GetScene()->IsStarted();
	// Before the scene starts there is no framing result, so the initial placement is drawn.
	oCVec3 const pos = running ? m_v3Pos : m_v3InitialPos;
	oCQuaternion const rot = running ? m_qRot : m_qInitialRot;
	DebugDrawCamera(renderer, info, pos, rot.ComputeAt(), m_fFov, m_fNear, m_fFar, false, false);
	if (!m_bStageActive || !info.HasFlag(c_iDebugDrawFlagId))
		return;
	renderer.DrawSphere(m_oState.m_v3Mid, 0.1f, oCImDrawOpt(oColors::Blue));
	renderer.DrawSphere(m_oState.m_v3Wanted, 0.1f, oCImDrawOpt(oColors::LightRed));
	renderer.DrawSphere(m_v3Pos, 0.1f, oCImDrawOpt(oColors::Red));
	// Drawn only while the smoothed point still trails the wanted one by more than about 1.7 mm;
	// the arrow's length is one second of travel at the current velocity.
	if (m_oState.m_v3Smoothed.GetSquareDistance(m_oState.m_v3Wanted) > 3e-6f)
		renderer.DrawArrow(m_oState.m_v3Smoothed, m_oState.m_v3Smoothed + m_oState.m_v3Velocity, 0.3f, oCImDrawOpt(oColors::Yellow));
	oCK7GameScene const* scene = _Scene();
	// The placement skips both no-move zones with two players, so their boxes would show nothing
	// that is in effect.
	if (scene && scene->Get2PlayersMode())
		return;
	float const h = m_fNoMoveZoneHalfXZ;
	oCVec3 const z = m_oState.m_v3ZoneCentre;
	// The box is the room in which the target can move without taking the centre along, hence
	// "below" on the lower side and "above" on the upper.
	renderer.DrawOBox(oCBox3{oCVec3(z.m_fX - h, z.m_fY - m_fNoMoveZoneBelow, z.m_fZ - h), oCVec3(z.m_fX + h, z.m_fY + m_fNoMoveZoneAbove, z.m_fZ + h)},
		oCMatrix4::Identity, oCImDrawOpt(oColors::Cyan));
	oCVec3 const r = m_oState.m_v3RailZoneCentre;
	// The 0.4 only gives the box a visible height; this zone follows the target's Y exactly.
	renderer.DrawOBox(oCBox3{oCVec3(r.m_fX - m_fRailNoMoveZoneHalfX, r.m_fY - 0.4f, r.m_fZ - m_fRailNoMoveZoneHalfZ),
						  oCVec3(r.m_fX + m_fRailNoMoveZoneHalfX, r.m_fY + 0.4f, r.m_fZ + m_fRailNoMoveZoneHalfZ)},
		oCMatrix4::Identity, oCImDrawOpt(oColors::Cyan));
}
