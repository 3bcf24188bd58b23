/*
 * Drives a camera object along a chain of Bézier rails so that it follows a midpoint of the heroes
 * and some weighted objects. GameStart checks the data, picks the starting point and registers the
 * scheduled step. Each step then refreshes the midpoint, aims the camera at it and runs
 * SmoothCamPos, which chooses the rail, builds a box of permitted positions around it, integrates
 * a velocity and clamps the result; ChangeCamera finally hands over to another camera at either
 * end of the chain. Rail points are relative to this object's position, which is added wherever a
 * world position is needed.
 */
#include "Tarn/Cameras/oK7CameraRailGo.h"

#include <algorithm>
#include <cmath>

#include "Basis/oGameReport.h"
#include "Engine/Scene/oGameScene.h"
#include "Game/Cameras/oCameraSceneContext.h"
#include "GameEntity/oEntity.h"
#include "Kernel/Runtime/oConsole.h"
#include "Math/Geometry/oImRenderer.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oRegisterClass.h"
#include "Serialization/oMathCurvesSerialize.h"
#include "Serialization/oSerializer.h"
#include "Serialization/oValueTypeSerialize.h"
#include "Tarn/Scene/oK7GameScene.h"
#include "Threading/oScheduler.h"

namespace
{
	typedef oCTGameAtomArrayScheduleStep<oCK7CameraRailGo, &oCK7CameraRailGo::_GameUpdate, oCK7CameraRailGo::c_iStepPriority,
		oCK7CameraRailGo::c_uClassId, false>
		oTRailCameraStep;

	// This is compared with a squared length, so vectors shorter than about 0.0017 are returned as
	// they are instead of being divided by almost nothing.
	constexpr float c_fRailZeroSquare = 3e-6f;
	constexpr float c_fRailHalfPi = 1.5707964f;

	bool oRailFinite(oCVec3 const& v) { return std::isfinite(v.m_fX) && std::isfinite(v.m_fY) && std::isfinite(v.m_fZ); }
	oCVec3 oRailNormalized(oCVec3 const& v) { return v.GetSquareNorm() > c_fRailZeroSquare ? v * (1.f / std::sqrt(v.GetSquareNorm())) : v; }
} // namespace

void oCK7CameraRailGo::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Tarn Camera Rail (old, deprecated)");
	meta.SetIcon("Editor/Icon/camera-go.png");
	meta.SetVersion(oCVersion(1, c_uMinor));
}
oREGISTER_CLASS(oCK7CameraRailGo)

oCK7CameraRailGo::oCK7CameraRailGo() = default;
oCK7CameraRailGo::~oCK7CameraRailGo() = default;

bool oCK7CameraRailGo::Serialize(oISerializer& s)
{
	if (!oCDynPosRotGo::Serialize(s))
		return false;
	bool const saving = s.IsSaving();
	unsigned const m = saving ? c_uMinor : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	// Saving writes each field; loading skips those newer than the data, which keep the value they
	// had. Data of minor 7 holds the top speed but neither the friction (8) nor the keep distance
	// (10). The reading order is the stored format and must not change.
	auto from = [&](unsigned minor) { return saving || m >= minor; };
	auto f = [&](float& v) { return s.Serialize(v, ""); };
	bool ok = (!from(1) || s.Serialize(m_bActiveCamera, "")) && (!from(2) || s.Serialize(m_uDebugSegmentCount, "")) &&
			  m_oPreviousCamera.Serialize(s, "") && m_oRailCamera.Serialize(s, "") && m_oNextCamera.Serialize(s, "") &&
			  oSTSerialize<oCVec3>::Serialize(s, m_v3StartOffset, "") && f(m_fAcceleration) && (!from(7) || f(m_fMaxSpeed)) &&
			  (!from(8) || f(m_fFriction)) && (!from(10) || oSTSerialize<oCVec2>::Serialize(s, m_v2KeepDistance, ""));
	for (unsigned i = 0; ok && i < c_uGizmos; ++i)
		ok = m_aoGizmos[i].Serialize(s, "") && f(m_afGizmoWeights[i]);
	ok = ok && f(m_fHeroesWeight) && oSTSerialize<oCTVector<oCBezierSpline>>::Serialize(s, m_aRails, "") &&
		 (!from(1) || oSTSerialize<oCTVector<oCVec2>>::Serialize(s, m_aFreeMoveSizes, ""));
	// Loading replaces the rails, so their origins are set again from the object's position.
	_SetRailOrigins(GetInitialPos());
	// Unsound rails are reported but do not fail the load; GameStart makes the object inert for
	// them.
	if (ok && !saving && !AreRailsSound())
		oReportError("Rail camera", "'%s': %u rails, %u free-movement sizes: the camera cannot follow them and stays where it is",
			GetGoName().GetPtr(), m_aRails.GetLength(), m_aFreeMoveSizes.GetLength());
	return ok;
}

bool oCK7CameraRailGo::AreRailsSound() const
{
	// Each rail needs its own size, while surplus sizes are accepted: three rails with two sizes
	// fail, two rails with three pass.
	if (m_aRails.GetLength() == 0 || m_aFreeMoveSizes.GetLength() < m_aRails.GetLength())
		return false;
	for (oCBezierSpline const& rail : m_aRails)
	{
		if (rail.m_av3Points.GetLength() != 4)
			return false;
		for (oCVec3 const& p : rail.m_av3Points)
			if (!oRailFinite(p))
				return false;
	}
	for (oCVec2 const& size : m_aFreeMoveSizes)
		if (!std::isfinite(size.m_fX) || !std::isfinite(size.m_fY))
			return false;
	return true;
}

bool oCK7CameraRailGo::AreValuesSound() const
{
	for (float v : {m_fAcceleration, m_fMaxSpeed, m_fFriction, m_v2KeepDistance.m_fX, m_v2KeepDistance.m_fY, m_fHeroesWeight,
			 m_afGizmoWeights[0], m_afGizmoWeights[1], m_afGizmoWeights[2], m_afGizmoWeights[3]})
		if (!std::isfinite(v))
			return false;
	return oRailFinite(m_v3StartOffset);
}

void oCK7CameraRailGo::GameCheck(oSGameCheck::EType type, oCGameReport& report) const
{
	oCDynPosRotGo::GameCheck(type, report);
	for (oIGoPtr const* ptr : {static_cast<oIGoPtr const*>(&m_oPreviousCamera), static_cast<oIGoPtr const*>(&m_oRailCamera),
			 static_cast<oIGoPtr const*>(&m_oNextCamera)})
		ptr->GameCheck(int(type), report, this, 0);
	for (oCTGoPtr<oCGameObject> const& gizmo : m_aoGizmos)
		gizmo.GameCheck(int(type), report, this, 0);
	// The pointer checks above run for each kind of check; those below only before the start. The
	// tests of rails and values are the ones GameStart uses to decide whether the object is inert.
	if (type != oSGameCheck::PreStart)
		return;
	if (m_oRailCamera.GetTargetName().IsEmpty())
		report.AddEntry(oSGameReportLevel::Error, oCTStrLiteral<char>("The rail camera names no camera object to move."), 0, this);
	if (!AreRailsSound())
		report.AddEntry(oSGameReportLevel::Error,
			oCTStrLiteral<char>("The rail camera needs at least one rail of four points and a free-movement size for each rail; it stays "
								"where it is."),
			0, this);
	if (!AreValuesSound())
		report.AddEntry(oSGameReportLevel::Error, oCTStrLiteral<char>("A value of the rail camera is not a number; it stays where it is."), 0, this);
}

void oCK7CameraRailGo::_SetRailOrigins(oCVec3 const& origin)
{
	for (oCBezierSpline& rail : m_aRails)
		rail.m_v3Origin = origin;
}

void oCK7CameraRailGo::SetInitialPos(oCVec3 const& pos)
{
	oCDynPosRotGo::SetInitialPos(pos);
	_SetRailOrigins(pos);
}

void oCK7CameraRailGo::SetPos(oCVec3 const& pos)
{
	oCDynPosRotGo::SetPos(pos);
	_SetRailOrigins(pos);
}

void oCK7CameraRailGo::GetWorldOBox(oCOBox3& box) const
{
	box.m_m4Transform.SetOrientation(GetRot());
	box.m_m4Transform.SetTranslation(GetPos());
}

void oCK7CameraRailGo::ResolveAllGizmos()
{
	// Resolved pointers are skipped, so this can be called on each update, and an object that
	// becomes available later joins the midpoint then.
	for (oCTGoPtr<oCGameObject>& gizmo : m_aoGizmos)
		if (!gizmo.IsResolved())
			gizmo._TryToResolve(oSGoPtrResolvingChangeReason::OwnerRegistration);
}

void oCK7CameraRailGo::UnresolveAllGizmos()
{
	for (oCTGoPtr<oCGameObject>& gizmo : m_aoGizmos)
		gizmo.Unresolve();
}

bool oCK7CameraRailGo::ComputeHerosMidPoint(oCVec3& out) const
{
	oCK7GameScene* scene = oK7KindCast<oCK7GameScene>(GetScene());
	if (!scene)
		return false;
	oCEntity const* a = scene->GrabBrannic().m_pEntity;
	oCEntity const* b = scene->GrabGorvald().m_pEntity;
	// One hero alone gives its own position. With none, out is left untouched and the caller keeps
	// what it had.
	if (a && b)
		out = (a->GetPosition() + b->GetPosition()) * 0.5f;
	else if (a || b)
		out = (a ? a : b)->GetPosition();
	else
		return false;
	return true;
}

bool oCK7CameraRailGo::ComputeGizmosMidPoint(oCVec3& out)
{
	ResolveAllGizmos();
	oCVec3 sum(0.f, 0.f, 0.f);
	float weights = 0.f;
	// Only resolved objects add to the sum and to the weights, so an absent one does not pull the
	// result towards the origin. Weights 1 and 3 at x = 0 and x = 8 give x = 6; without the second
	// the result is x = 0.
	for (unsigned i = 0; i < c_uGizmos; ++i)
		if (oCGameObject const* gizmo = m_aoGizmos[i].Get())
		{
			sum += gizmo->GetPos() * m_afGizmoWeights[i];
			weights += m_afGizmoWeights[i];
		}
	// A zero total would divide by zero; it also covers the case of no resolved object.
	if (weights == 0.f)
		return false;
	out = sum * (1.f / weights);
	return true;
}

bool oCK7CameraRailGo::ComputeMidPoint(oCVec3& out)
{
	oCVec3 heroes, gizmos;
	// The weighted objects count together as weight 1 against m_fHeroesWeight, whatever their own
	// weights add up to. With a heroes' weight of 3, heroes at x = 10 and objects at x = 2 give
	// (30 + 2) / 4 = 8.
	if (!ComputeHerosMidPoint(heroes))
		return false;
	// The gizmos alone never place the midpoint.
	if (ComputeGizmosMidPoint(gizmos) && m_fHeroesWeight + 1.f != 0.f)
		out = (heroes * m_fHeroesWeight + gizmos) * (1.f / (m_fHeroesWeight + 1.f));
	else
		out = heroes;
	return true;
}

void oCK7CameraRailGo::CreateLocalPos(oCVec3 const& d, oCVec3 (&axes)[3])
{
	// The heading is measured from +Z towards +X. When d has almost no Z part it is set to a
	// quarter turn by the sign of X, so a vertical direction still gets a definite side axis.
	float const heading = std::fabs(d.m_fZ) < 1e-6f ? (d.m_fX >= 0.f ? c_fRailHalfPi : -c_fRailHalfPi) : std::atan2(d.m_fX, d.m_fZ);
	oCVec3 const side(std::sin(heading + c_fRailHalfPi), 0.f, std::cos(heading + c_fRailHalfPi));
	// The axes are forward, up and side. For d = (0, 0, 1) the heading is 0, the side is (1, 0, 0)
	// and d × side is (0, 1, 0).
	axes[0] = oRailNormalized(d);
	axes[1] = oRailNormalized(d.Cross(side));
	axes[2] = oRailNormalized(side);
}

void oCK7CameraRailGo::ComputeRectPointsWorld(oCVec3 const& point, oCVec2 const& size, oCVec3 const (&axes)[3], oCVec3 (&out)[5])
{
	// The sizes are half extents: m_fY goes along the up axis and m_fX along the side axis, so
	// size (2, 1) gives a rectangle 4 wide and 2 high. The fifth point repeats the first to close
	// the outline for drawing.
	float const local[5][2] = {{size.m_fY, size.m_fX}, {-size.m_fY, size.m_fX}, {-size.m_fY, -size.m_fX}, {size.m_fY, -size.m_fX}, {size.m_fY, size.m_fX}};
	for (unsigned k = 0; k < 5; ++k)
		out[k] = point + axes[1] * local[k][0] + axes[2] * local[k][1];
}

oCVec2 oCK7CameraRailGo::ComputeFreeMovementLerp(float t) const
{
	unsigned const i = m_uCurRail;
	if (i >= m_aFreeMoveSizes.GetLength())
		return oCVec2(0.f, 0.f);
	oCVec2 const& a = m_aFreeMoveSizes[i];
	// A rail's size applies at its start and the next rail's at its end, which keeps the size
	// continuous across the joint; the last rail keeps one size. Sizes (2, 1) and (4, 1) give (3,
	// 1) at t = 0.5.
	oCVec2 const& b = i + 1 < m_aRails.GetLength() && i + 1 < m_aFreeMoveSizes.GetLength() ? m_aFreeMoveSizes[i + 1] : a;
	return a * (1.f - t) + b * t;
}

void oCK7CameraRailGo::ComputeWorldClampArea(float t, oCVec3& min, oCVec3& max) const
{
	if (m_uCurRail >= m_aRails.GetLength())
		return;
	oCBezierSpline const& rail = m_aRails[m_uCurRail];
	oCVec3 const p = GetPos();
	bool first = true;
	// One rectangle is flat along the rail: on a straight rail towards +Z it would pin the camera
	// to a single z. The samples just before and after t give the box depth, and they stay within
	// 0 to 1 at the rail's ends. All three use m_aLocalAxes, so CreateLocalPos has to run first.
	for (float at : {t, std::min(t + c_fClampStep, 1.f), std::max(t - c_fClampStep, 0.f)})
	{
		oCVec3 points[5];
		ComputeRectPointsWorld(rail.GetPoint(at) + p, ComputeFreeMovementLerp(at), m_aLocalAxes, points);
		for (oCVec3 const& q : points)
		{
			// The first corner seeds both bounds, so whatever the caller passed in does not widen
			// the box.
			if (first)
				min = max = q;
			first = false;
			min = oCVec3(std::min(min.m_fX, q.m_fX), std::min(min.m_fY, q.m_fY), std::min(min.m_fZ, q.m_fZ));
			max = oCVec3(std::max(max.m_fX, q.m_fX), std::max(max.m_fY, q.m_fY), std::max(max.m_fZ, q.m_fZ));
		}
	}
}

oCVec3 oCK7CameraRailGo::ComputeAccel(oCVec3 const& camera) const
{
	oCVec3 const d = m_v3MidPoint - camera;
	float const square = d.GetSquareNorm();
	// On the midpoint there is no direction to keep the distance along.
	if (!(square > 0.f))
		return oCVec3(0.f, 0.f, 0.f);
	float const length = std::sqrt(square);
	float const keep = m_v2KeepDistance.m_fX;
	// The pull goes towards the midpoint when the camera is too far and away from it when too
	// near, and grows with the error. With a keep distance of 10, a length of 14 gives 4 towards
	// it and a length of 7 gives 3 away from it.
	oCVec3 const direction = oRailNormalized(keep * keep > square ? d * -1.f : d);
	return direction * std::fabs(length - keep);
}

void oCK7CameraRailGo::StartCamera(oCTGoPtr<oICameraInterfaceGo>& camera)
{
	oCCameraSceneContext* context = oCCameraSceneContext::FindInScene(GetScene());
	if (context && camera.Get())
		context->SetActiveCamera(*camera.Get());
	// Handing over to a camera of another name clears the flag, which stops _GameUpdate from
	// making the rail camera active again on the next step.
	m_bActiveCamera = camera.GetTargetName().Equals(m_oRailCamera.GetTargetName());
}

void oCK7CameraRailGo::ChangeCamera()
{
	oCCameraGameObject const* railCamera = m_oRailCamera.Get();
	unsigned const count = m_aRails.GetLength();
	if (!railCamera || count == 0 || m_aRails[0].m_av3Points.GetLength() != 4 || m_aRails[count - 1].m_av3Points.GetLength() != 4)
		return;
	// A Bézier curve passes through its first and last control points, so these two points are the
	// ends of the whole chain. With a single rail both tests can apply, and the previous camera
	// wins.
	oCVec3 const c = railCamera->GetPos(), p = GetPos();
	unsigned const last = count - 1;
	oCTGoPtr<oICameraInterfaceGo>* target = nullptr;
	if (m_uCurRail == 0 && (c - (p + m_aRails[0].m_av3Points[0])).GetSquareNorm() < c_fHandOverDistance * c_fHandOverDistance)
		target = &m_oPreviousCamera;
	else if (m_uCurRail == last && (c - (p + m_aRails[last].m_av3Points[3])).GetSquareNorm() < c_fHandOverDistance * c_fHandOverDistance)
		target = &m_oNextCamera;
	if (!target)
		return;
	// An unresolved target is only asked to resolve here; the hand-over waits for a later step
	// that still finds the camera near the end.
	if (!target->IsResolved())
	{
		target->_TryToResolve(oSGoPtrResolvingChangeReason::OwnerRegistration);
		return;
	}
	StartCamera(*target);
}

void oCK7CameraRailGo::SmoothCamPos(oSTime const& time)
{
	oCCameraGameObject* railCamera = m_oRailCamera.Get();
	if (!railCamera || m_bInert)
		return;
	oCVec3 const p = GetPos();
	float const dt = time.m_fDelta;
	// GameStart leaves the object inert without rails, so the subtraction cannot wrap, and it
	// keeps m_uCurRail in range.
	unsigned const last = m_aRails.GetLength() - 1;
	float t = m_aRails[m_uCurRail].GetAlphaPos(m_v3MidPoint, p);
	bool stepped = false;
	// The midpoint reaching an end of the current rail moves the choice by one rail per update at
	// most, so a distant midpoint takes several updates to cross several rails.
	if (t <= 0.f && m_uCurRail > 0)
	{
		--m_uCurRail;
		stepped = true;
	}
	else if (t >= 1.f && m_uCurRail < last)
	{
		++m_uCurRail;
		stepped = true;
	}
	oCBezierSpline const& rail = m_aRails[m_uCurRail];
	// The parameter so far belongs to the old rail. On the new one it is taken from the camera's
	// position for this update, so the clamp box is placed by where the camera is and not by the
	// midpoint.
	if (stepped)
		t = rail.GetAlphaPos(railCamera->GetPos(), p);
	m_v3RailPoint = rail.GetPoint(t);
	// The order matters: the clamp area reads the axes set here and the rail index chosen above.
	CreateLocalPos(rail.GetDirection(t), m_aLocalAxes);
	ComputeWorldClampArea(t, m_v3ClampMin, m_v3ClampMax);

	m_v3Accel = ComputeAccel(railCamera->GetPos());
	m_v3Speed += m_v3Accel * (dt * m_fAcceleration);
	float speed = std::sqrt(m_v3Speed.GetSquareNorm());
	// The guard avoids dividing by a zero speed. Friction takes a fixed amount per second off the
	// speed: 5 with friction 2 and a step of 0.1 s becomes 4.8.
	if (speed > 0.0000001f)
	{
		// Not stopped at zero: a small velocity turns round.
		m_v3Speed -= m_v3Speed * (m_fFriction * dt / speed);
		speed = std::sqrt(m_v3Speed.GetSquareNorm());
	}
	// Only the length is limited and the direction stays: a speed of 8 with a top speed of 6 is
	// scaled by 0.75.
	if (speed > m_fMaxSpeed)
		m_v3Speed = m_v3Speed * (m_fMaxSpeed / speed);
	// The position is integrated from m_v3CamPos, the clamped result of the previous step, and not
	// read back from the camera. std::clamp requires min <= max on each axis, which
	// ComputeWorldClampArea provides.
	oCVec3 const moved = m_v3CamPos + m_v3Speed * dt;
	m_v3CamPos = oCVec3(std::clamp(moved.m_fX, m_v3ClampMin.m_fX, m_v3ClampMax.m_fX), std::clamp(moved.m_fY, m_v3ClampMin.m_fY, m_v3ClampMax.m_fY),
		std::clamp(moved.m_fZ, m_v3ClampMin.m_fZ, m_v3ClampMax.m_fZ));
	railCamera->SetCurPos(m_v3CamPos);
	ChangeCamera();
}

void oCK7CameraRailGo::_GameUpdate(oSTime const& time)
{
	if (m_bInert)
		return;
	oCCameraGameObject* railCamera = m_oRailCamera.Get();
	if (!railCamera)
	{
		m_oRailCamera._TryToResolve(oSGoPtrResolvingChangeReason::OwnerRegistration);
		return;
	}
	// The result is ignored on purpose of the flow: when no hero is present the last midpoint
	// stays in use.
	ComputeMidPoint(m_v3MidPoint);
	railCamera->SetTargetPosition(m_v3MidPoint);
	// The request is repeated on each step while the flag is set, so the rail camera takes the
	// view back if another one became active meanwhile.
	if (m_bActiveCamera)
		if (oCCameraSceneContext* context = oCCameraSceneContext::FindInScene(GetScene()))
			context->SetActiveCamera(*railCamera);
	SmoothCamPos(time);
}

void oCK7CameraRailGo::GameStart()
{
	oCDynPosRotGo::GameStart();
	_SetRailOrigins(GetPos());
	// This decides whether the step runs at all; SmoothCamPos indexes the rails relying on it.
	m_bInert = !AreRailsSound() || !AreValuesSound();
	ResolveAllGizmos();
	m_oRailCamera._TryToResolve(oSGoPtrResolvingChangeReason::OwnerRegistration);
	ComputeMidPoint(m_v3MidPoint);
	m_v3Accel = m_v3Speed = oCVec3(0.f, 0.f, 0.f);
	oCGameScene* scene = GetScene();
	if (m_bInert || !scene)
		return;
	// An index left beyond the last rail is brought back. The subtraction needs at least one rail,
	// which the inert test above ensures.
	m_uCurRail = std::min(m_uCurRail, m_aRails.GetLength() - 1);
	oCBezierSpline const& rail = m_aRails[m_uCurRail];
	// The camera starts at the rail point for the midpoint plus the offset. The offset may lead
	// outside the permitted box; the first step clamps it.
	m_v3CamPos = rail.GetPoint(rail.GetAlphaPos(m_v3MidPoint, GetPos())) + GetPos() + m_v3StartOffset;
	oTRailCameraStep::Register(scene->GrabScheduler(), *this);
	m_bStepped = true;
}

void oCK7CameraRailGo::GameStop()
{
	oCDynPosRotGo::GameStop();
	m_oRailCamera.Unresolve();
	UnresolveAllGizmos();
	// m_bStepped records that GameStart registered the step, so an inert object, which never did,
	// is not unregistered.
	if (m_bStepped && GetScene())
		oTRailCameraStep::Unregister(GetScene()->GrabScheduler(), *this);
	m_bStepped = false;
}

void oCK7CameraRailGo::SC_ConnectRails()
{
	// Writing i + 1 on the left keeps the test correct for no rails, where the length minus one
	// would wrap.
	for (unsigned i = 0; i + 1 < m_aRails.GetLength(); ++i)
	{
		oCTVector<oCVec3>& a = m_aRails[i].m_av3Points;
		oCTVector<oCVec3>& b = m_aRails[i + 1].m_av3Points;
		if (a.GetLength() != 4 || b.GetLength() != 4)
			continue;
		// Both ends move to their average: x = 10 and x = 12 meet at 11. The inner control points
		// stay, so the rails join in position but not necessarily in direction.
		oCVec3 const mid = (a[3] + b[0]) * 0.5f;
		a[3] = b[0] = mid;
	}
}

void oCK7CameraRailGo::DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info) const
{
	oCDynPosRotGo::DebugDraw(renderer, info);
	if (!info.m_bSelected && !info.m_bPreSelected && !info.HasFlag(c_iDebugDrawFlagId))
		return;
	oCVec3 const p = GetPos();
	if (oCCameraGameObject const* camera = m_oRailCamera.Get())
	{
		oCVec3 const c = camera->GetPos();
		renderer.DrawSphere(c, 1.f, oCImDrawOpt(oColors::Cyan));
		renderer.DrawArrow(c, c + m_v3Accel, 0.3f, oCImDrawOpt(oColors::Black));
		renderer.DrawArrow(c, c + m_v3Speed, 0.3f, oCImDrawOpt(oColors::Purple));
		float const y = m_v2KeepDistance.m_fY;
		// The vertical keep distance is only drawn: the circles span −y to +y around the camera,
		// the outermost two darker.
		for (float h : {-y, -0.5f * y, 0.f, 0.5f * y, y})
			renderer.DrawCircleXZ(c + oCVec3(0.f, h, 0.f), m_v2KeepDistance.m_fX,
				oCImDrawOpt(h == y || h == -y ? oColors::DarkBlue : oColors::LightBlue));
	}
	renderer.DrawOBox(oCBox3{m_v3ClampMin, m_v3ClampMax}, oCMatrix4::Identity, oCImDrawOpt(oColors::Orange));
	// Each rail with its free-movement rectangles (the current rail's sizes).
	unsigned const segments = std::max(std::min(m_uDebugSegmentCount, 1000u), 1u);
	for (oCBezierSpline const& rail : m_aRails)
	{
		if (rail.m_av3Points.GetLength() != 4)
			continue;
		oCVec3 previous = rail.GetPoint(0.f) + p;
		// Segments + 1 samples include both ends; with 4 segments t runs 0, 0.25, 0.5, 0.75, 1.
		// The first sample has no predecessor to draw a line from.
		for (unsigned k = 0; k <= segments; ++k)
		{
			float const t = float(k) / float(segments);
			oCVec3 const at = rail.GetPoint(t) + p;
			if (k > 0)
				renderer.DrawLine(previous, at, oCImDrawOpt(oColors::Black));
			previous = at;
			oCVec3 axes[3], loop[5];
			CreateLocalPos(rail.GetDirection(t), axes);
			ComputeRectPointsWorld(at, ComputeFreeMovementLerp(t), axes, loop);
			for (unsigned i = 0; i + 1 < 5; ++i)
				renderer.DrawLine(loop[i], loop[i + 1], oCImDrawOpt(oColors::Red));
		}
	}
	// The rail point is stored relative to the object and needs p added, while the midpoint is
	// already in world coordinates.
	renderer.DrawSphere(m_v3RailPoint + p, 0.25f, oCImDrawOpt(oColors::Hover));
	renderer.DrawSphere(m_v3MidPoint, 1.f, oCImDrawOpt(oColors::Hover));
}
