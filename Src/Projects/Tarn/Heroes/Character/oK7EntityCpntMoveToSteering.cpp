/*
 * Steers an entity to a target by publishing the change of velocity it wants. PreUpdate refreshes
 * the path held in m_oRequest; StepUpdate takes the next point from it, compares the wanted
 * velocity with the current one and publishes steering and arrival. m_bMoving carries the idle
 * state from one step to the next. Link has to come before activation, as it finds the profile and
 * starts the listeners, and the request is attached to a navigation mesh only from activation on.
 */
#include "Tarn/Heroes/Character/oK7EntityCpntMoveToSteering.h"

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

namespace
{
	typedef oCK7EntityCpntMoveToSteering oCMoveTo;
	typedef oCK7EntityCpntMoveToSteeringSettings oCMoveToSettings;

	// One infinite or not-a-number component is enough to refuse the whole vector.
	bool oMoveToFinite(oCVec3 const& v) { return std::isfinite(v.m_fX) && std::isfinite(v.m_fY) && std::isfinite(v.m_fZ); }
} // namespace

// --- settings ----------------------------------------------------------------------------------

void oCMoveToSettings::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Tarn Move To Steering");
	meta.SetHelp("Allow to softly move an entity. \t\t\t\t\t\t\nIf a 'Pathfinding Profile' is set, navmesh will be used to find the best path. "
				 "\t\t\t\t\t\t\nIf not, entity will move to target in a straight line.");
	meta.SetVersion(oCVersion(1, 0));
	meta.SetIcon(oIcons::PathFinding);
	oCMetaClassCategory::Set(meta, oEntityCpntSettingsMetaClassCategory::Move());
}
oREGISTER_CLASS(oCK7EntityCpntMoveToSteeringSettings)

oCMoveToSettings::oCK7EntityCpntMoveToSteeringSettings()
{
	m_oPathfindingProfile.SetOwner(*this);
	m_oPathfindingProfile.SetMetaClassFilter(*oCTRegisterClass<oCEntityCpntPathfindingProfileSettings>::MetaClass(), false);
	m_oSpeed.SetOwnerAndDefaultValue(*this, 5.f);
	m_oTargetPosition.SetOwnerAndDefaultValue(*this, oCVec3(0.f, 0.f, 0.f));
}

oIMetaClass const* oCMoveToSettings::GetCpntMetaClass() const { return oCTRegisterClass<oCK7EntityCpntMoveToSteering>::MetaClass(); }

bool oCMoveToSettings::Serialize(oISerializer& s)
{
	// Fields are read back in this order with nothing to name them, so moving one changes the
	// meaning of stored data.
	return oIEntityCpntSettings::Serialize(s) && s.Serialize(m_oPathfindingProfile, nullptr) && s.Serialize(m_oSpeed, nullptr) &&
		   s.Serialize(m_oTargetPosition, nullptr) && s.Serialize(m_fArrivalDistance, nullptr) && s.Serialize(m_fRestartDistance, nullptr) &&
		   s.Serialize(m_fSlowDownDistance, nullptr) && s.Serialize(m_bDeactivateOnArrival, nullptr) &&
		   s.Serialize(m_bGoStraightWithoutPath, nullptr);
}

void oCMoveToSettings::OnGameRegister(oCEntitySettings& owner)
{
	oIEntityCpntSettings::OnGameRegister(owner);
	m_oPathfindingProfile.OnGameRegister();
	m_oSpeed.OnGameRegister();
	m_oTargetPosition.OnGameRegister();
}

// Undoes the registration in reverse, the base class last.
void oCMoveToSettings::OnGameUnregister(oCEntitySettings& owner)
{
	m_oTargetPosition.OnGameUnregister();
	m_oSpeed.OnGameUnregister();
	m_oPathfindingProfile.OnGameUnregister();
	oIEntityCpntSettings::OnGameUnregister(owner);
}

// --- component ---------------------------------------------------------------------------------

void oCMoveTo::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCK7EntityCpntMoveToSteering)

oCMoveTo::~oCK7EntityCpntMoveToSteering() { m_oRequest.TerminateIfAvailable(); }

void oCMoveTo::Link()
{
	oIEntityCpnt::Link();
	oCEntity& entity = GrabEntity();
	oCMoveToSettings const& s = Settings();
	// The cast is not checked at run time: it relies on the metaclass passed here naming the same
	// class. A null profile means moving without a path.
	m_pProfile = static_cast<oCEntityCpntPathfindingProfile*>(
		s.m_oPathfindingProfile.GetCpnt(entity, *oCTRegisterClass<oCEntityCpntPathfindingProfile>::MetaClass()));
	m_oSpeedListener.Init(entity, s.m_oSpeed);
	m_oTargetListener.Init(entity, s.m_oTargetPosition);
}

void oCMoveTo::Unlink()
{
	// InternDeactivate needs this pointer to remove its handler, so it has to run before the
	// pointer is cleared.
	m_pProfile = nullptr;
	m_oSpeedListener.Destroy();
	m_oTargetListener.Destroy();
	oIEntityCpnt::Unlink();
}

oTEntityValueSignal* oCMoveTo::GrabValueSignal(int id)
{
	switch (id)
	{
	case c_iSteeringSignalId: return &m_oSteeringSignal;
	case c_iArrivedSignalId: return &m_oArrivedSignal;
	default: return oIEntityCpnt::GrabValueSignal(id);
	}
}

void oCMoveTo::InternActivate()
{
	if (m_pProfile)
	{
		// The signal only runs the handler later, so a mesh that already exists is attached by a
		// direct call.
		if (m_pProfile->GetNavMesh())
			_OnProfileNavMeshChanged(m_pProfile->GetNavMesh());
		m_pProfile->m_oNavMeshChangedSignal.Add(this, &oCMoveTo::_OnProfileNavMeshChanged);
		m_bSubscribed = true;
	}
	// Each activation starts moving: one that stopped on arriving and is
	// sent again less than the restart distance away still goes there.
	m_bMoving = true;
	// Replaces what an earlier activation left published, so listeners do not start from an old
	// steering or arrival.
	_Publish(oCVec3(0.f, 0.f, 0.f));
	m_oArrivedSignal.Call(oCEntityValueUnion(false));
	ConnectToPreUpdate(c_iUpdatePriority);
	ConnectToStepUpdate(c_iUpdatePriority);
}

void oCMoveTo::InternDeactivate()
{
	DisconnectToStepUpdate(c_iUpdatePriority);
	DisconnectToPreUpdate(c_iUpdatePriority);
	// Drops the path too, so _GetNextPathPoint no longer finds any point.
	m_oRequest.TerminateIfAvailable();
	if (m_bSubscribed && m_pProfile)
		m_pProfile->m_oNavMeshChangedSignal.Remove(this, &oCMoveTo::_OnProfileNavMeshChanged);
	m_bSubscribed = false;
	// The published values stay as they were.
}

void oCMoveTo::_OnProfileNavMeshChanged(oCDetourNavMeshByTiles const* mesh)
{
	// Done even when the new mesh is null: the request then stays unavailable and
	// _GetNextPathPoint uses its fallback.
	m_oRequest.TerminateIfAvailable();
	// The parameter only tells whether there is a mesh; the one attached is read from the profile.
	if (mesh && m_pProfile && m_pProfile->GetNavMesh())
		m_oRequest.Initialize(*m_pProfile->GetNavMesh());
}

// --- path --------------------------------------------------------------------------------------

void oCMoveTo::_FindPath(oCVec3 const& from, oCVec3 const& to)
{
	if (!m_oRequest.IsAvailable() || !m_pProfile)
		return;
	// Cleared before the search, so that a skipped search cannot leave the previous path to be
	// followed.
	m_oRequest.ClearFoundPath();
	// A point that is not a number is not searched: the path stays empty.
	if (oMoveToFinite(from) && oMoveToFinite(to))
		m_oRequest.FindPath(from, to, m_pProfile->GetRequestProfile(), false, false);
}

oCVec3 oCMoveTo::_GetNextPathPoint() const
{
	// Point 0 is the start of the path, where the entity already is, so a path of 4 points is
	// followed toward point 1.
	unsigned const n = m_oRequest.IsAvailable() ? m_oRequest.GetPointCount() : 0;
	// A path of a single point has no second one: that point is the end.
	if (n > 0)
		return m_oRequest.GetPoint(n > 1 ? 1 : 0);
	// With straight moves off, the entity's own position leaves it nowhere to go.
	return Settings().m_bGoStraightWithoutPath ? GetTarget() : GrabEntity().GetPosition();
}

bool oCMoveTo::_IsNextPathPointTheLast() const
{
	unsigned const n = m_oRequest.IsAvailable() ? m_oRequest.GetPointCount() : 0;
	// With 0 points the fallback is the end itself, and with 2 only the start and the end remain.
	// With 3 or more the next point is a corner.
	return !m_pProfile || n == 0 || n == 2;
}

void oCMoveTo::_ClearPath()
{
	if (m_oRequest.IsAvailable())
		m_oRequest.ClearFoundPath();
}

oCVec3 oCMoveTo::_ComputePathTargetVelocity(oCVec3 const& position, float speed, float slowDownDistance) const
{
	oCVec3 next = _GetNextPathPoint();
	next.m_fY = position.m_fY; // the steering is flat
	// Corners are taken at full speed; slowing down is kept for the last leg, and a distance of 0
	// or less never reaches the arrival formula.
	if (!_IsNextPathPointTheLast() || slowDownDistance <= 0.f)
		return oComputeSpeedTo(position, next, speed);
	return oComputeArrivalSpeedTo(position, next, speed, slowDownDistance);
}

// --- frame -------------------------------------------------------------------------------------

void oCMoveTo::PreUpdate(oSTime const&)
{
	// Searched before the step, which then steers by a path from the entity's current position.
	if (m_pProfile)
		_FindPath(GrabEntity().GetPosition(), GetTarget());
}

bool oCMoveTo::_IsWithin(oCVec3 const& target, float d) const
{
	oCVec3 const v = target - GrabEntity().GetPosition();
	// The axis tests also make a negative d fail, which d * d alone would hide. With d = 0.2, an
	// offset of (0.15, 0.15, 0) passes them but fails the last test, 0.045 against 0.04. A target
	// that is not a number is never within.
	return std::fabs(v.m_fX) <= d && std::fabs(v.m_fY) <= d && std::fabs(v.m_fZ) <= d && v.GetSquareNorm() <= d * d;
}

void oCMoveTo::_Publish(oCVec3 const& steering)
{
	m_v3Steering = steering;
	m_oSteeringSignal.Call(oCEntityValueUnion(m_v3Steering));
}

void oCMoveTo::StepUpdate(oSTime const&)
{
	oCMoveToSettings const& s = Settings();
	oCEntity& entity = GrabEntity();
	float const speed = GetSpeed();
	oCVec3 steering(0.f, 0.f, 0.f);
	// A speed of 0 from the picker has no steering to give, not a division
	// by it.
	if (std::isfinite(speed) && speed != 0.f)
	{
		oCVec3 const wanted = _ComputePathTargetVelocity(entity.GetPosition(), speed, s.m_fSlowDownDistance);
		// At speed 5, a wanted (5, 0, 0) against a current (3, 0, 0) gives (0.4, 0, 0). The
		// steering falls to zero once the entity has the wanted velocity, and turns against the
		// motion when it is too fast.
		steering = (wanted - entity.ComputeCurVelocity()) * (1.f / speed);
		if (!oMoveToFinite(steering))
			steering = oCVec3(0.f, 0.f, 0.f);
	}
	oCVec3 const target = GetTarget();
	bool const arrived = _IsWithin(target, s.m_fArrivalDistance);
	// Sent every step and judged by distance alone, so it can turn false while the entity still
	// idles inside the restart distance.
	m_oArrivedSignal.Call(oCEntityValueUnion(arrived));
	if (arrived)
	{
		m_bMoving = false;
		_Publish(oCVec3(0.f, 0.f, 0.f));
		// Comes after both values are published: deactivation leaves them alone, so listeners keep
		// an arrival and a zero steering.
		if (s.m_bDeactivateOnArrival)
			oIEntityCpnt::SafeDeactivate(this);
		return;
	}
	// Two distances keep the entity from starting and stopping at the edge of arrival. With 0.2
	// and 1, a target 0.6 away is still approached by a moving entity but ignored by one that has
	// arrived; at 1.1 both move.
	if (!m_bMoving && _IsWithin(target, s.m_fRestartDistance))
	{
		_Publish(oCVec3(0.f, 0.f, 0.f));
		return;
	}
	m_bMoving = true;
	_Publish(steering);
}

void oCMoveTo::DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info) const
{
	if (!IsDebugDrawRequested() && !info.HasFlag(c_iDebugDrawFlagId))
		return;
	bool const points = info.HasFlag(c_iPathPointsDebugDrawFlagId);
	unsigned const n = m_oRequest.IsAvailable() ? m_oRequest.GetPointCount() : 0;
	for (unsigned i = 0; i < n; ++i)
	{
		if (i > 0)
			renderer.DrawLine(m_oRequest.GetPoint(i - 1), m_oRequest.GetPoint(i), oCImDrawOpt(oColors::Yellow));
		if (points)
			renderer.DrawSphere(m_oRequest.GetPoint(i), 0.1f, oCImDrawOpt(oColors::Yellow));
	}
	oCMoveToSettings const& s = Settings();
	oCVec3 const target = GetTarget();
	// The circles are flat while arrival also counts height, so an entity above or below the
	// target can stand inside the green one without having arrived.
	renderer.DrawCircleXZ(target, s.m_fArrivalDistance, oCImDrawOpt(oColors::Green));
	renderer.DrawCircleXZ(target, s.m_fRestartDistance, oCImDrawOpt(oColors::Blue));
	renderer.DrawCircleXZ(target, s.m_fSlowDownDistance, oCImDrawOpt(oColors::DarkRed));
}
