/*
 * Keeps one detected node as the target and turns it into the values an attack needs. Activation
 * and each step run _UpdateCurrentTarget, which searches only while there is no target, then
 * _UpdateTargetPosValues, which recomputes the results and calls their signals. The target's
 * deactivated signal clears it, so a later step searches again. m_oRequest is set up from the
 * profile's navigation mesh, and its availability decides whether the attack position is projected
 * and a path searched for. As _SetCurrentTarget updates the values too, a step that changes the
 * target calls their signals twice.
 */
#include "GameEntity/Move/oEntityCpntAttackPosComputer.h"

#include <algorithm>
#include <cmath>

#include "Detour/Mesh/oDetourNavMeshByTiles.h"
#include "GameEntity/Move/oEntityCpntPathfindingProfile.h"
#include "GameEntity/Positioning/oEntityCpntGpn.h"
#include "GameEntity/oEntity.h"
#include "GameEntity/oEntityDefinitions.h"
#include "Math/Geometry/oImRenderer.h"
#include "Reflection/oIcons.h"
#include "Reflection/oMetaClass.h"
#include "Serialization/oSerializer.h"

void oCEntityCpntAttackPosComputerSettings::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Attack Pos Computer");
	meta.SetVersion(oCVersion(1, c_uMinor));
	meta.SetIcon(oIcons::EntityCpntAttackPosComputer);
	oCMetaClassCategory::Set(meta, oEntityCpntSettingsMetaClassCategory::Move());
}
oREGISTER_CLASS(oCEntityCpntAttackPosComputerSettings)

oCEntityCpntAttackPosComputerSettings::oCEntityCpntAttackPosComputerSettings()
{
	m_oProfilePicker.SetOwner(*this);
	m_oProfilePicker.SetMetaClassFilter(*oCTRegisterClass<oCEntityCpntPathfindingProfileSettings>::MetaClass(), false);
	m_oDetectorPicker.SetOwner(*this);
	m_oDetectorPicker.SetMetaClassFilter(*oCTRegisterClass<oCEntityCpntGpnDetectorSettings>::MetaClass(), false);
}

oIMetaClass const* oCEntityCpntAttackPosComputerSettings::GetCpntMetaClass() const
{
	return oCTRegisterClass<oCEntityCpntAttackPosComputer>::MetaClass();
}

bool oCEntityCpntAttackPosComputerSettings::Serialize(oISerializer& s)
{
	if (!oIEntityCpntSettings::Serialize(s))
		return false;
	// A save writes all the fields; data of minor 0 ends before the profile picker, which then
	// keeps the value it has.
	unsigned const minor = s.IsSaving() ? c_uMinor : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	if (!s.Serialize(m_oDetectorPicker, "m_oDetectorPicker") || !s.Serialize(m_fMinRange, "m_fMinRange") ||
		!s.Serialize(m_fApproachOffset, "m_fApproachOffset") || !s.Serialize(m_fMaxRange, "m_fMaxRange"))
		return false;
	return minor < 1 || s.Serialize(m_oProfilePicker, "m_oProfilePicker");
}

void oCEntityCpntAttackPosComputer::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCEntityCpntAttackPosComputer)

oCEntityCpntAttackPosComputer::~oCEntityCpntAttackPosComputer() { m_oRequest.TerminateIfAvailable(); }

void oCEntityCpntAttackPosComputer::Link()
{
	oIEntityCpnt::Link();
	oCEntity& entity = GrabEntity();
	m_pProfile = static_cast<oCEntityCpntPathfindingProfile*>(
		Settings().m_oProfilePicker.GetCpnt(entity, *oCTRegisterClass<oCEntityCpntPathfindingProfile>::MetaClass()));
	m_pDetector = static_cast<oCEntityCpntGpnDetector*>(Settings().m_oDetectorPicker.GetCpnt(entity, *oCTRegisterClass<oCEntityCpntGpnDetector>::MetaClass()));
	m_v3AttackPos = entity.GetPosition();
}

void oCEntityCpntAttackPosComputer::Unlink()
{
	m_pProfile = nullptr;
	m_pDetector = nullptr;
	oIEntityCpnt::Unlink();
}

oTEntityValueSignal* oCEntityCpntAttackPosComputer::GrabValueSignal(int id)
{
	switch (id)
	{
	case c_iAttackPosSignalId: return &m_oAttackPosSignal;
	case c_iTargetPosSignalId: return &m_oTargetPosSignal;
	case c_iDirectionSignalId: return &m_oDirectionSignal;
	case c_iHasTargetSignalId: return &m_oHasTargetSignal;
	case c_iInRangeSignalId: return &m_oInRangeSignal;
	case c_iReachableSignalId: return &m_oReachableSignal;
	default: return oIEntityCpnt::GrabValueSignal(id);
	}
}

void oCEntityCpntAttackPosComputer::InternActivate()
{
	if (m_pProfile)
	{
		// A mesh that exists already is taken here, since the signal connected below tells of
		// later changes.
		if (m_pProfile->GetNavMesh())
			_OnNavMeshChange(m_pProfile->GetNavMesh());
		m_pProfile->m_oNavMeshChangedSignal.Add(this, &oCEntityCpntAttackPosComputer::_OnNavMeshChange);
	}
	_UpdateCurrentTarget();
	_UpdateTargetPosValues();
	ConnectToStepUpdate(c_iStepPriority);
}

void oCEntityCpntAttackPosComputer::InternDeactivate()
{
	// Steps stop first, or a later one could pick a target again. Clearing a target still calls
	// the signals, with the values for no target, and disconnects from its deactivated signal.
	DisconnectToStepUpdate(c_iStepPriority);
	_SetCurrentTarget(nullptr);
	m_oRequest.TerminateIfAvailable();
	if (m_pProfile)
		m_pProfile->m_oNavMeshChangedSignal.Remove(this, &oCEntityCpntAttackPosComputer::_OnNavMeshChange);
}

void oCEntityCpntAttackPosComputer::StepUpdate(oSTime const&)
{
	_UpdateCurrentTarget();
	_UpdateTargetPosValues();
}

void oCEntityCpntAttackPosComputer::_UpdateCurrentTarget()
{
	if (m_pTarget)
		return;
	// _DetectTarget appends, so the reused list is emptied first. The first candidate is taken:
	// the detector's order decides.
	m_aCandidates.Clear();
	_DetectTarget(m_aCandidates, nullptr);
	_SetCurrentTarget(m_aCandidates.IsEmpty() ? nullptr : m_aCandidates[0]);
}

void oCEntityCpntAttackPosComputer::_DetectTarget(oCTVector<oCEntityCpntGpn*>& out, oTGpnFilter* filter)
{
	if (!m_pDetector)
		return;
	m_aDetected.Clear();
	m_pDetector->ComputeDetecteds(m_aDetected, filter);
	// Null nodes and nodes without an oCEntityCpntGpn are skipped, so the list may stay empty
	// although something was detected.
	for (oCGlobalPositioningNode const* node : m_aDetected)
		if (oCEntityCpntGpn* owner = node ? oCEntityCpntGpn::FromNode(*node) : nullptr)
			out.AddCopy(owner);
}

void oCEntityCpntAttackPosComputer::_SetCurrentTarget(oCEntityCpntGpn* target)
{
	// Setting the same target again calls no signal and adds no second connection.
	if (target == m_pTarget)
		return;
	if (m_pTarget)
		m_pTarget->m_oDeactivatedSignal.Remove(this, &oCEntityCpntAttackPosComputer::_OnTargetDeactivated);
	m_pTarget = target;
	if (m_pTarget)
		m_pTarget->m_oDeactivatedSignal.Add(this, &oCEntityCpntAttackPosComputer::_OnTargetDeactivated);
	// Done before the has-target signal, so that a listener reacting to it reads values that fit
	// the new target.
	_UpdateTargetPosValues();
	m_oHasTargetSignal.Call(oCEntityValueUnion(m_pTarget != nullptr));
}

void oCEntityCpntAttackPosComputer::_OnTargetDeactivated(oIEntityCpnt&) { _SetCurrentTarget(nullptr); }

// The results are first reset to those for no target: own position, no direction, neither in range
// nor reachable. Example with the default settings: from (0, 0, 0) to a target at (0, 0, 5) of
// radius 1, the edge distance is 5 - 1 = 4, beyond the maximum of 2, and the attack position
// before projection is 5 - (1 + 1) = 3 along z.
void oCEntityCpntAttackPosComputer::_UpdateTargetPosValues()
{
	oCVec3 const p = GrabEntity().GetPosition();
	oCVec3 target = p;
	oCVec3 direction(0.f, 0.f, 0.f);
	m_v3AttackPos = p;
	m_fEdgeDistance = 0.f;
	m_bInRange = false;
	m_bReachable = false;
	if (m_pTarget)
	{
		oCGlobalPositioningNode const& node = m_pTarget->GetGpn();
		target = node.m_v3Position;
		float const r = node.m_bHasRadius ? node.m_fRadius : 0.f;
		direction = oCVec3(target.m_fX - p.m_fX, 0.f, target.m_fZ - p.m_fZ);
		float length = direction.GetNorm();
		// Closer than about 0.0017 m on the ground there is no usable direction: the division is
		// skipped and the length counts as 0, which gives an edge distance of 0.
		if (length * length > 3e-6f)
			direction = direction * (1.f / length);
		else
			length = 0.f;
		m_fEdgeDistance = std::max(0.f, length - r);
		m_bInRange = Settings().m_fMinRange <= m_fEdgeDistance && m_fEdgeDistance <= Settings().m_fMaxRange;
		m_v3AttackPos = target - direction * (r + Settings().m_fApproachOffset);
		_ProjectAttackPosition(target);
		// The path runs to the target itself, not to the attack position. Without a request
		// nothing can be tested: the target counts as reachable and _FindPath is not called.
		m_bReachable = !m_oRequest.IsAvailable() || _FindPath(p, target);
	}
	m_oAttackPosSignal.Call(oCEntityValueUnion(m_v3AttackPos));
	m_oTargetPosSignal.Call(oCEntityValueUnion(target));
	m_oDirectionSignal.Call(oCEntityValueUnion(direction));
	m_oInRangeSignal.Call(oCEntityValueUnion(m_bInRange));
	m_oReachableSignal.Call(oCEntityValueUnion(m_bReachable));
}

void oCEntityCpntAttackPosComputer::_ProjectAttackPosition(oCVec3 const& target)
{
	// Walked over the mesh from the target: a position beyond a wall from it
	// (the attacker's own side) comes back to the target's side, where a
	// blow reaches. Off the mesh the target leaves it as it is. Only the
	// ground plan moves: the mesh's surface lies up to its climb above the
	// floor the target stands on, so the height stays the computed one.
	if (!m_oRequest.IsAvailable() || !m_pProfile || !m_pProfile->GetNavMesh())
		return;
	oCDetourRequestProfile const& profile = m_pProfile->GetRequestProfile();
	oCVec3 projected;
	if (m_pProfile->GetNavMesh()->MoveAlongSurface(target, m_v3AttackPos, profile.GetEndPolyExtent(), profile.GetFilter(), projected))
	{
		m_v3AttackPos.m_fX = projected.m_fX;
		m_v3AttackPos.m_fZ = projected.m_fZ;
	}
}

bool oCEntityCpntAttackPosComputer::_FindPath(oCVec3 const& from, oCVec3 const& to)
{
	if (!m_oRequest.IsAvailable() || !m_pProfile)
		return false;
	// The request is reused from step to step, so the former path is cleared before the new
	// search.
	m_oRequest.ClearFoundPath();
	return m_oRequest.FindPath(from, to, m_pProfile->GetRequestProfile(), false, false);
}

void oCEntityCpntAttackPosComputer::_ClearPath()
{
	if (m_oRequest.IsAvailable())
		m_oRequest.ClearFoundPath();
}

void oCEntityCpntAttackPosComputer::_OnNavMeshChange(oCDetourNavMeshByTiles const* mesh)
{
	// The request belongs to the former mesh and is ended before anything else. With a null mesh
	// it stays unavailable, so from the next update on a target counts as reachable and its attack
	// position is not projected.
	m_oRequest.TerminateIfAvailable();
	if (!mesh)
		return;
	if (m_pProfile && m_pProfile->GetNavMesh())
	{
		m_oRequest.Initialize(*m_pProfile->GetNavMesh());
		_UpdateTargetPosValues();
	}
}

void oCEntityCpntAttackPosComputer::DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const&) const
{
	if (!m_pTarget || !IsDebugDrawRequested())
		return;
	oCGlobalPositioningNode const& node = m_pTarget->GetGpn();
	float const r = node.m_bHasRadius ? node.m_fRadius : 0.f;
	oCColor const range = m_bInRange ? oColors::LightRed : oColors::DarkRed;
	// The ranges count from the target's edge but the circles from its centre, hence the added
	// radius: with a radius of 1 and the default settings they are drawn at 1, 3 and 2.
	renderer.DrawCircleXZ(node.m_v3Position, r + Settings().m_fMinRange, oCImDrawOpt(range));
	renderer.DrawCircleXZ(node.m_v3Position, r + Settings().m_fMaxRange, oCImDrawOpt(range));
	renderer.DrawCircleXZ(node.m_v3Position, r + Settings().m_fApproachOffset, oCImDrawOpt(oColors::Red));
}
