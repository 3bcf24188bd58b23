/*
 * Steers an entity towards a target by publishing a vector for other components to consume. Each
 * pre-update searches a path into the request, then each step takes the next point from that path
 * or the bare target, turns it into a wanted velocity and publishes its difference from the
 * current one, followed by the arrival flag. The request is bound to the profile's mesh on
 * activation and rebound through the profile's change signal, so Link must have resolved the
 * profile first.
 */
#include "GameEntity/Move/oEntityCpntGoToSteering.h"

#include <cmath>

#include "Detour/Mesh/oDetourNavMeshByTiles.h"
#include "GameEntity/Move/oEntityCpntPathfindingProfile.h"
#include "GameEntity/oEntity.h"
#include "GameEntity/oEntityDefinitions.h"
#include "Math/Geometry/oImRenderer.h"
#include "Reflection/oIcons.h"
#include "Reflection/oMetaClass.h"
#include "Serialization/oSerializer.h"
#include "Spatial/Steering/oSteering.h"

bool oIsFinitePoint(oCVec3 const& v) { return std::isfinite(v.m_fX) && std::isfinite(v.m_fY) && std::isfinite(v.m_fZ); }

void oCEntityCpntGoToSteeringSettings::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Move To Steering");
	meta.SetHelp("Allow to softly move an entity. \t\t\t\t\t\t\nIf a 'Pathfinding Profile' is set, navmesh will be used to find the best path. \t\t\t\t\t\t\nIf not, entity will move to target in a straight line.");
	meta.SetVersion(oCVersion(1, c_uMinor));
	meta.SetIcon(oIcons::PathFinding);
	oCMetaClassCategory::Set(meta, oEntityCpntSettingsMetaClassCategory::Move());
}
oREGISTER_CLASS(oCEntityCpntGoToSteeringSettings)

oCEntityCpntGoToSteeringSettings::oCEntityCpntGoToSteeringSettings()
{
	m_oProfilePicker.SetOwner(*this);
	m_oProfilePicker.SetMetaClassFilter(*oCTRegisterClass<oCEntityCpntPathfindingProfileSettings>::MetaClass(), false);
	m_oSpeed.SetOwnerAndDefaultValue(*this, 5.f);
	m_oTargetPosition.SetOwnerAndDefaultValue(*this, oCVec3(0.f, 0.f, 0.f));
}

oIMetaClass const* oCEntityCpntGoToSteeringSettings::GetCpntMetaClass() const { return oCTRegisterClass<oCEntityCpntGoToSteering>::MetaClass(); }

bool oCEntityCpntGoToSteeringSettings::Serialize(oISerializer& s)
{
	if (!oIEntityCpntSettings::Serialize(s))
		return false;
	// Loading follows the minor the data was written with, so a field it lacks keeps its default:
	// minor 1 data sets m_bDeactivateOnArrival but leaves m_bMoveStraightWithoutPath true.
	unsigned const minor = s.IsSaving() ? c_uMinor : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	if (!s.Serialize(m_oProfilePicker, "m_oProfilePicker") || !s.Serialize(m_oSpeed, "m_oSpeed") || !s.Serialize(m_fSlowDownDistance, "m_fSlowDownDistance") ||
		!s.Serialize(m_oTargetPosition, "m_oTargetPosition") || !s.Serialize(m_fArrivalRadius, "m_fArrivalRadius"))
		return false;
	if (minor >= 1 && !s.Serialize(m_bDeactivateOnArrival, "m_bDeactivateOnArrival"))
		return false;
	return minor < 2 || s.Serialize(m_bMoveStraightWithoutPath, "m_bMoveStraightWithoutPath");
}

void oCEntityCpntGoToSteeringSettings::OnGameRegister(oCEntitySettings& owner)
{
	oIEntityCpntSettings::OnGameRegister(owner);
	m_oProfilePicker.OnGameRegister();
	m_oSpeed.OnGameRegister();
	m_oTargetPosition.OnGameRegister();
}

void oCEntityCpntGoToSteeringSettings::OnGameUnregister(oCEntitySettings& owner)
{
	m_oTargetPosition.OnGameUnregister();
	m_oSpeed.OnGameUnregister();
	m_oProfilePicker.OnGameUnregister();
	oIEntityCpntSettings::OnGameUnregister(owner);
}

void oCEntityCpntGoToSteering::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCEntityCpntGoToSteering)

oCEntityCpntGoToSteering::~oCEntityCpntGoToSteering() { m_oRequest.TerminateIfAvailable(); }

void oCEntityCpntGoToSteering::Link()
{
	oIEntityCpnt::Link();
	oCEntity& entity = GrabEntity();
	oCEntityCpntGoToSteeringSettings const& s = Settings();
	m_pProfile = static_cast<oCEntityCpntPathfindingProfile*>(s.m_oProfilePicker.GetCpnt(entity, *oCTRegisterClass<oCEntityCpntPathfindingProfile>::MetaClass()));
	m_oSpeedListener.Init(entity, s.m_oSpeed);
	m_oTargetListener.Init(entity, s.m_oTargetPosition);
}

void oCEntityCpntGoToSteering::Unlink()
{
	// InternDeactivate still needs this pointer to take its handler off the profile's signal, so
	// deactivation has to come before the unlink.
	m_pProfile = nullptr;
	m_oSpeedListener.Destroy();
	m_oTargetListener.Destroy();
	oIEntityCpnt::Unlink();
}

oTEntityValueSignal* oCEntityCpntGoToSteering::GrabValueSignal(int id)
{
	switch (id)
	{
	case c_iArrivalSignalId: return &m_oArrivalSignal;
	case c_iSteeringSignalId: return &m_oSteeringSignal;
	default: return oIEntityCpnt::GrabValueSignal(id);
	}
}

void oCEntityCpntGoToSteering::InternActivate()
{
	if (m_pProfile)
	{
		// Takes up a mesh the profile already holds; without one the request stays unavailable
		// until the signal below brings it.
		if (m_pProfile->GetNavMesh())
			_OnNavMeshChange(m_pProfile->GetNavMesh());
		m_pProfile->m_oNavMeshChangedSignal.Add(this, &oCEntityCpntGoToSteering::_OnNavMeshChange);
	}
	m_v3Steering = oCVec3(0.f, 0.f, 0.f);
	m_bSearched = false;
	m_oSteeringSignal.Call(oCEntityValueUnion(m_v3Steering));
	m_oArrivalSignal.Call(oCEntityValueUnion(false));
	ConnectToPreUpdate(c_iUpdatePriority);
	ConnectToStepUpdate(c_iUpdatePriority);
}

void oCEntityCpntGoToSteering::InternDeactivate()
{
	DisconnectToStepUpdate(c_iUpdatePriority);
	DisconnectToPreUpdate(c_iUpdatePriority);
	m_oRequest.TerminateIfAvailable();
	if (m_pProfile)
		m_pProfile->m_oNavMeshChangedSignal.Remove(this, &oCEntityCpntGoToSteering::_OnNavMeshChange);
	// Zero steering is published so that listeners do not keep following the last vector. Arrival
	// is not published here; it goes back to false on the next activation.
	m_v3Steering = oCVec3(0.f, 0.f, 0.f);
	m_oSteeringSignal.Call(oCEntityValueUnion(m_v3Steering));
}

void oCEntityCpntGoToSteering::_OnNavMeshChange(oCDetourNavMeshByTiles const* mesh)
{
	// The old request belongs to the previous mesh, so it ends even when the new mesh is null. The
	// argument only tells whether there is a mesh; the one used is read from the profile.
	m_oRequest.TerminateIfAvailable();
	if (mesh && m_pProfile && m_pProfile->GetNavMesh())
		m_oRequest.Initialize(*m_pProfile->GetNavMesh());
}

void oCEntityCpntGoToSteering::PreUpdate(oSTime const&)
{
	m_bSearched = true;
	if (!m_pProfile)
		return;
	// Without a request this frame only asks the profile for a mesh. Searching resumes once
	// _OnNavMeshChange has initialized the request.
	if (!m_oRequest.IsAvailable())
	{
		m_pProfile->FindNavMesh();
		return;
	}
	// Cleared before the target is checked, so a rejected target cannot leave the previous path in
	// use.
	m_oRequest.ClearFoundPath();
	oCVec3 const target = GetTarget();
	// A target that is not a number is not searched: no path, no steering.
	if (!oIsFinitePoint(target))
		return;
	if (!m_oRequest.FindPath(GrabEntity().GetPosition(), target, m_pProfile->GetRequestProfile(), false, false))
		m_pProfile->TryToFindNewNavMeshElsewhere();
}

bool oCEntityCpntGoToSteering::_NextPoint(oCVec3& out, bool& last) const
{
	// Point 0 is where the search started, so a usable path needs two points and point 1 is the
	// one to head for. Two points mean the last leg; with three, point 1 is a corner and last is
	// false. Without a path the target itself is the last point.
	bool const path = m_oRequest.IsAvailable() && m_oRequest.GetPointCount() >= 2;
	last = !m_pProfile || !path || m_oRequest.GetPointCount() == 2;
	if (path)
	{
		out = m_oRequest.GetPoint(1);
		return true;
	}
	out = GetTarget();
	return Settings().m_bMoveStraightWithoutPath && oIsFinitePoint(out);
}

oCVec3 oCEntityCpntGoToSteering::ComputeWantedVelocity(oCVec3 const& p, float s, float d) const
{
	oCVec3 n;
	bool last = false;
	if (!_NextPoint(n, last))
		return oCVec3(0.f, 0.f, 0.f);
	// Flattening the point to the entity's height keeps slopes and raised targets out of the
	// wanted velocity.
	n.m_fY = p.m_fY;
	// Corners are taken without slowing, even within d of them; only the last leg brakes.
	if (!last || d <= 0.f)
		return oComputeSpeedTo(p, n, s);
	return oComputeArrivalSpeedTo(p, n, s, d);
}

void oCEntityCpntGoToSteering::StepUpdate(oSTime const&)
{
	oCEntity& entity = GrabEntity();
	float const speed = m_oSpeedListener.GetValue().GetFloat();
	oCVec3 const wanted = ComputeWantedVelocity(entity.GetPosition(), speed, Settings().m_fSlowDownDistance);
	// The steering is the velocity still missing, as a fraction of the speed. At speed 5 with a
	// wanted (5, 0, 0), an entity at rest gets (1, 0, 0), one already at that velocity gets zero,
	// and one moving at (-5, 0, 0) gets (2, 0, 0).
	m_v3Steering = wanted - entity.ComputeCurVelocity();
	// A speed near zero skips the division, which leaves the plain difference in m/s.
	if (speed >= 1e-7f)
		m_v3Steering = m_v3Steering * (1.f / speed);
	// The target is tested as well because an invalid one gives a zero wanted velocity, and the
	// difference would then be a finite braking vector instead of zero.
	if (!oIsFinitePoint(m_v3Steering) || !oIsFinitePoint(GetTarget()))
		m_v3Steering = oCVec3(0.f, 0.f, 0.f);
	m_oSteeringSignal.Call(oCEntityValueUnion(m_v3Steering));
	bool const arrived = _IsAtDestination();
	m_oArrivalSignal.Call(oCEntityValueUnion(arrived));
	// Kept last: deactivation publishes a zero steering, which the step's own vector would
	// otherwise replace.
	if (arrived && Settings().m_bDeactivateOnArrival)
		oIEntityCpnt::SafeDeactivate(this);
}

bool oCEntityCpntGoToSteering::_IsAtDestination() const
{
	oCVec3 const p = GrabEntity().GetPosition();
	oCVec3 const t = GetTarget();
	float const r = Settings().m_fArrivalRadius;
	// Steering is flat: a target above the ground would never be reached in
	// 3D, so only X and Z count against the radius and the height only has
	// to lie where the path's end is searched.
	float const height = m_pProfile ? m_pProfile->GetRequestProfile().GetEndPolyExtent().m_fY : r;
	float const dx = p.m_fX - t.m_fX;
	float const dz = p.m_fZ - t.m_fZ;
	// Compared squared, with the limit included: for a radius of 0.2, offsets of 0.1 and 0.1 give
	// 0.02 against 0.04 and count as arrived. A NaN target fails these comparisons, so it never
	// arrives.
	return std::fabs(p.m_fY - t.m_fY) <= height && dx * dx + dz * dz <= r * r;
}

float oCEntityCpntGoToSteering::GetPathLength() const
{
	return m_oRequest.IsAvailable() && m_oRequest.GetPointCount() > 0 ? m_oRequest.GetPathLength() : 0.f;
}

// Lasts only until the next pre-update that finds a path; until then steps head straight for the
// target, or nowhere if straight moves are off.
void oCEntityCpntGoToSteering::_ClearPath()
{
	if (m_oRequest.IsAvailable())
		m_oRequest.ClearFoundPath();
}

void oCEntityCpntGoToSteering::DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const&) const
{
	if (!IsDebugDrawRequested())
		return;
	oCVec3 const p = GrabEntity().GetPosition();
	for (unsigned i = 1; i < m_oRequest.GetPointCount(); ++i)
		renderer.DrawLine(m_oRequest.GetPoint(i - 1), m_oRequest.GetPoint(i), oCImDrawOpt(oColors::Yellow));
	// The arrow shows the scaled steering, not a velocity, so a steering of length 1 draws one
	// metre long at any speed setting.
	renderer.DrawArrow(p, p + m_v3Steering, 0.3f, oCImDrawOpt(oColors::DarkRed));
	renderer.DrawCircleXZ(GetTarget(), Settings().m_fArrivalRadius, oCImDrawOpt(oColors::Green));
	renderer.DrawCircleXZ(GetTarget(), Settings().m_fSlowDownDistance, oCImDrawOpt(oColors::DarkGreen));
}
