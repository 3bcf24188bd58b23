// The hero controller's teleports and navigation-mesh safety: the hero's
// path request on the mesh its path-finding profile chose, the derived
// request profiles, the on-mesh tests the scene asks before it records a
// position, the camera-frustum tests, the teleports near the partner (at
// the camera's bounds when the hero is off screen), the forced teleports of
// the scene's events, the combat-zone attempt and its two retries, and
// player two's off-screen check, auto pilot and camera-midpoint smoothing,
// and the moving boards' extraction calls.
#include <cmath>

#include "Detour/Mesh/oDetourNavMeshByTiles.h"
#include "GameEntity/Body/oEntityCpntCollisionVolumeExtraction.h"
#include "GameEntity/Move/oEntityCpntPathfindingProfile.h"
#include "GameEntity/oEntity.h"
#include "Reflection/oRegisterClass.h"
#include "Tarn/Heroes/Character/oK7EntityCpntPhysic.h"
#include "Tarn/Enemies/oK7Aggro.h"
#include "Tarn/Heroes/Combat/oK7Damage.h"
#include "Tarn/Heroes/oK7HeroController.h"
#include "Tarn/Scene/oK7GameScene.h"
#include "Tarn/Scene/oK7PhysicsUtils.h"

typedef oCK7EntityCpntHeroController oCTeleportHero;
typedef oCK7EntityCpntHeroControllerSettings oCTeleportSettings;

namespace
{
	constexpr int c_iTeleportTargetSignalId = 274004688; // vec3
	constexpr float c_fTeleportZeroSquare = 3e-6f;

	// Adapter for the search's plain callback: the user pointer must be the hero controller, which
	// the camera-bounds teleport passes as this.
	bool oTeleportGround(void* user, oCVec3 const& p, float& y)
	{
		return static_cast<oCTeleportHero const*>(user)->_FindPositionYOnCollisions(p, y);
	}

	// Returns false and leaves the frustum as it was when there is no scene or game; each caller
	// decides what a missing camera means.
	bool oTeleportFrustum(oCTeleportHero const& hero, oCFrustum& frustum)
	{
		oCK7GameScene const* scene = oK7GetScene(hero);
		if (!scene || !scene->GetGame())
			return false;
		oK7PhysicsUtils::ComputeGameCameraFrustum(*scene->GetGame(), frustum);
		return true;
	}
} // namespace

// --- path request ---------------------------------------------------------------------------

void oCTeleportHero::_PathFindingInitialize()
{
	oCEntity& entity = GrabEntity();
	m_pPathfindingProfile = oK7As<oCEntityCpntPathfindingProfile>(
		HeroSettings().m_oLinkToPathfindingProfile.GetCpnt(entity, *oCTRegisterClass<oCEntityCpntPathfindingProfile>::MetaClass()));
	// Without a profile nothing is registered. The mesh tests and teleports check this pointer and
	// answer false.
	if (!m_pPathfindingProfile)
		return;
	// Registered before the first refresh, so that a mesh chosen during it already reaches the
	// handler that prepares the path request.
	m_pPathfindingProfile->m_oNavMeshChangedSignal.Add(this, &oCTeleportHero::_PathFindingOnNavMeshChanged);
	m_bPathFindingRegistered = true;
	_PathFindingRefreshNavMesh(nullptr);
	// The profile may have chosen its mesh before: no change is then said.
	_PathFindingOnNavMeshChanged(m_pPathfindingProfile->GetNavMesh());
}

void oCTeleportHero::_PathFindingTerminate()
{
	// The request is released first, while the profile is still known. The flag keeps the handler
	// from being removed unless it was added, and makes a second call harmless.
	m_oPathRequest.TerminateIfAvailable();
	if (m_pPathfindingProfile && m_bPathFindingRegistered)
		m_pPathfindingProfile->m_oNavMeshChangedSignal.Remove(this, &oCTeleportHero::_PathFindingOnNavMeshChanged);
	m_bPathFindingRegistered = false;
	m_pPathfindingProfile = nullptr;
}

// Asks the profile to look for a mesh, around the given position if there is one. Nothing here
// initialises the path request; that is left to the change handler. The result is therefore true
// only if a mesh exists and the request is usable as well.
bool oCTeleportHero::_PathFindingRefreshNavMesh(oCVec3 const* position) const
{
	if (!m_pPathfindingProfile)
		return false;
	if (position && !oCK7HeroNavSearch::IsFinite(*position))
		return false;
	if (position)
		m_pPathfindingProfile->TryToFindNewNavMeshElsewhere(*position);
	else
		m_pPathfindingProfile->TryToFindNewNavMeshElsewhere();
	return m_pPathfindingProfile->GetNavMesh() != nullptr && m_oPathRequest.IsAvailable();
}

void oCTeleportHero::_PathFindingOnNavMeshChanged(oCDetourNavMeshByTiles const* mesh)
{
	// Ends the request on the old mesh before any new one is set. The argument is tested for null
	// only; the mesh itself is taken from the profile. A null mesh leaves the request unavailable
	// until the next change.
	m_oPathRequest.TerminateIfAvailable();
	if (mesh && m_pPathfindingProfile && m_pPathfindingProfile->GetNavMesh())
		m_oPathRequest.Initialize(*m_pPathfindingProfile->GetNavMesh());
}

bool oCTeleportHero::_RefreshNavMeshForFindPath(oCVec3 const& a, oCVec3 const& b) const
{
	// Stops at the first success: the profile's own choice, then the start of the path, then its
	// end.
	return _PathFindingRefreshNavMesh(nullptr) || _PathFindingRefreshNavMesh(&a) || _PathFindingRefreshNavMesh(&b);
}

bool oCTeleportHero::_CanFindPathOnNavMesh(oCVec3 const& a, oCVec3 const& b, oCDetourRequestProfile const& profile) const
{
	if (!m_oPathRequest.IsAvailable() && !_RefreshNavMeshForFindPath(a, b))
	{
		_RefreshNavMeshForFindPath(a, b);
		return false;
	}
	// The search leaves its result in the shared path request. It is cleared before and after,
	// since callers want a yes or no and no later reader should meet this path.
	m_oPathRequest.ClearFoundPath();
	bool const found = m_oNavSearch.FindPath(a, b, profile);
	m_oPathRequest.ClearFoundPath();
	// A failed search may mean that the profile sits on the wrong mesh. The refresh helps the next
	// call; this one still answers false.
	if (!found)
		_RefreshNavMeshForFindPath(a, b);
	return found;
}

bool oCTeleportHero::_CanFindPathOnNavMesh(oCVec3 const& a, oCVec3 const& b) const
{
	return m_pPathfindingProfile && _CanFindPathOnNavMesh(a, b, m_pPathfindingProfile->GetRequestProfile());
}

bool oCTeleportHero::_IsOnValidNavMesh(oCVec3 const& p, oCDetourRequestProfile const& profile) const
{
	oCDetourRequestProfile xz;
	oCK7HeroNavSearch::ComputeXZRestricted(profile, xz);
	// Being on the mesh is tested as a path from the point to a spot 0.05 above it. With the
	// XZ-restricted profile, a point off the mesh should not pass by being matched to a place
	// beside it.
	return _CanFindPathOnNavMesh(p, p + oCVec3(0.f, 0.05f, 0.f), xz);
}

bool oCTeleportHero::IsPositionOnValidNavMesh(oCVec3 const& p) const
{
	return m_pPathfindingProfile && _IsOnValidNavMesh(p, m_pPathfindingProfile->GetRequestProfile());
}

bool oCTeleportHero::IsPositionOnValidNavMeshForRespawn(oCVec3 const& p) const
{
	// Same test as for any position, but with the no-respawn profile, so a spot can be valid to
	// walk on and still be refused for a respawn.
	oCDetourRequestProfile profile;
	return _ComputeNoRespawnDetourProfile(profile) && _IsOnValidNavMesh(p, profile);
}

bool oCTeleportHero::_HasPartnerHero() const
{
	oCEntity const* partner = GetPartner();
	// A scene may name the hero as its own partner; that counts as having none, or the hero would
	// measure paths to itself.
	return partner && partner != GetEntity();
}

bool oCTeleportHero::IsOnValidAndContinueNavMeshToPartner() const
{
	if (!_HasPartnerHero() || !m_pPathfindingProfile)
		return false;
	oCDetourRequestProfile xz;
	// The restriction covers both ends of the path, so the two heroes must each stand on the mesh
	// as well as be connected.
	oCK7HeroNavSearch::ComputeXZRestricted(m_pPathfindingProfile->GetRequestProfile(), xz);
	return _CanFindPathOnNavMesh(GrabEntity().GetPosition(), GetPartner()->GetPosition(), xz);
}

bool oCTeleportHero::IsOnValidAndContinueNavMeshToPartnerWithMoveAllowedOnForbiddenAreas() const
{
	oCDetourRequestProfile forbidden, xz;
	// The partner test comes first because the path below reads the partner's position without a
	// check. Read with the stricter test above, success here and failure there mean that forbidden
	// areas are what separates the heroes.
	if (!_HasPartnerHero() || !_ComputeMoveOnForbiddenAreasDetourProfile(forbidden))
		return false;
	oCK7HeroNavSearch::ComputeXZRestricted(forbidden, xz);
	return _CanFindPathOnNavMesh(GrabEntity().GetPosition(), GetPartner()->GetPosition(), xz);
}

bool oCTeleportHero::_ComputeNoRespawnDetourProfile(oCDetourRequestProfile& out) const
{
	// Without a profile the output stays untouched and the result is false, so callers must test
	// the result before using it.
	if (m_pPathfindingProfile)
		oCK7HeroNavSearch::ComputeNoRespawn(m_pPathfindingProfile->GetRequestProfile(), out);
	return m_pPathfindingProfile != nullptr;
}

bool oCTeleportHero::_ComputeMoveOnForbiddenAreasDetourProfile(oCDetourRequestProfile& out) const
{
	if (m_pPathfindingProfile)
		oCK7HeroNavSearch::ComputeMoveOnForbiddenAreas(m_pPathfindingProfile->GetRequestProfile(), out);
	return m_pPathfindingProfile != nullptr;
}

bool oCTeleportHero::_ComputeAutoTpOffDetourProfile(oCDetourRequestProfile& out) const
{
	if (m_pPathfindingProfile)
		oCK7HeroNavSearch::ComputeAutoTeleportOff(m_pPathfindingProfile->GetRequestProfile(), out);
	return m_pPathfindingProfile != nullptr;
}

bool oCTeleportHero::_ComputeXZRestrictedPathFindingProfile(oCDetourRequestProfile const& in, oCDetourRequestProfile& out) const
{
	// The profile member serves as a gate only; the derived values come from the given input.
	if (m_pPathfindingProfile)
		oCK7HeroNavSearch::ComputeXZRestricted(in, out);
	return m_pPathfindingProfile != nullptr;
}

bool oCTeleportHero::CanSavePositionForRespawn() const
{
	// The flag overrules everything else. After it, a player's hero must not be busy, while a
	// partner must be in the follow state, so places reached while swimming are not recorded.
	if (!m_bCanSavePosition)
		return false;
	if (m_bPlayerMachineActive)
		return !_PlayerIsBusy();
	return oTPartnerMachine::IsCurrentState(&oCTeleportHero::_AIStateFollow);
}

// --- camera ---------------------------------------------------------------------------------

bool oCTeleportHero::_CheckPositionVisibleInCameraFrustum(oCVec3 const& p, float margin) const
{
	oCFrustum frustum;
	// A missing camera counts as visible. Player two is then never found off screen, and no
	// camera-bounds teleport starts.
	return !oTeleportFrustum(*this, frustum) || oK7PhysicsUtils::CheckPositionVisibleInCameraFrustum(p, margin, frustum);
}

bool oCTeleportHero::_CheckPositionFullyVisibleInCameraFrustum(oCVec3 const& p, float margin) const
{
	oCFrustum frustum;
	// The opposite choice to the test above: without a camera nothing is proven fully visible, so
	// auto pilot is not ended on that ground.
	if (!oTeleportFrustum(*this, frustum))
		return false;
	// The point must lie inside each plane by more than the margin. For a plane at distance 10 and
	// a margin of 1, a projection of 8.5 passes and 9 fails. The negated comparison also makes a
	// NaN fail.
	for (uint32_t i = 0; i < frustum.GetCount(); ++i)
		if (!(frustum.GetPlane(i).m_v3Normal.Dot(p) < frustum.GetPlane(i).m_fDistance - margin))
			return false;
	return true;
}

oCVec3 oCTeleportHero::GetHeroSmoothedPositionForArenaCameraMidpoint(bool usePhysics) const
{
	// Order matters: a dead or down hero in single play is held at its down position, then player
	// two's smoothing applies, and only then the physics' last valid position or the entity's own.
	if (!m_bTwoPlayersMode && m_bDeadOrDown)
		return m_v3DownPosition;
	if (m_bTwoPlayersMode && !m_bHasFirstPad && m_bMidpointSmoothing)
		return m_v3SmoothedPosition;
	oCEntity const* entity = GetEntity();
	if (usePhysics && entity)
		if (auto const* physics = static_cast<oCK7EntityCpntPhysic const*>(
				entity->FindFirstEntityCpnt(*oCTRegisterClass<oCK7EntityCpntPhysic>::MetaClass(), oCHashId(), false)))
			return physics->m_v3LastValidPosition;
	return entity ? entity->GetPosition() : oCVec3(0.f, 0.f, 0.f);
}

// --- teleports ------------------------------------------------------------------------------

bool oCTeleportHero::_FindPositionYOnCollisions(oCVec3 const& p, float& y) const
{
	// The finite test runs first, so no physics query is made with a NaN or infinite position.
	return oCK7HeroNavSearch::IsFinite(p) && oK7PhysicsUtils::FindPositionYOnCollisions(m_pPhysic, p, y);
}

void oCTeleportHero::_ActivateTeleportFeedbackStateWhenDisappearing(bool)
{
	if (GetEntity())
		SafeActivateCpnt(HeroSettings().m_oLinkToTeleportDisappearFeedback.GetCpnt(GrabEntity()));
}

void oCTeleportHero::_ActivateTeleportFeedbackStateWhenReappearing(bool)
{
	if (GetEntity())
		SafeActivateCpnt(HeroSettings().m_oLinkToTeleportReappearFeedback.GetCpnt(GrabEntity()));
}

bool oCTeleportHero::_TryToTeleportHeroAtCameraBouding(bool markPlayer2, float margin, oCVec3 const& target)
{
	oCDetourRequestProfile profile;
	oCFrustum frustum;
	// Everything that can fail is settled before the hero is touched: until a place is found,
	// neither the marker, the feedback nor the position changes.
	if (!GetEntity() || !_ComputeAutoTpOffDetourProfile(profile) || !oTeleportFrustum(*this, frustum))
		return false;
	if (!m_oPathRequest.IsAvailable() && !_RefreshNavMeshForFindPath(target, GrabEntity().GetPosition()))
		return false;
	oCVec3 q;
	// Looks for a place between the target and the hero's present position with respect to the
	// frustum; ground heights come from the callback, which gets this hero as its user pointer.
	if (!m_oNavSearch.SearchAtCameraBounds(target, GrabEntity().GetPosition(), frustum, margin, profile, &oTeleportGround, this, q))
		return false;
	if (markPlayer2)
		m_bPlayer2TeleportMarker = true;
	_ActivateTeleportFeedbackStateWhenDisappearing(false);
	oCEntity& entity = GrabEntity();
	// Turns the hero towards the target in the horizontal plane. From (1, 0, 3) to a target at (4,
	// 0, 3) it faces +x. Almost on the target there is no direction to build from, so the old
	// orientation stays.
	oCVec3 const face(target.m_fX - q.m_fX, 0.f, target.m_fZ - q.m_fZ);
	oCQuaternion const orientation =
		face.GetSquareNorm() > c_fTeleportZeroSquare ? oCQuaternion::FromAtAndUp(face, oCVec3(0.f, 1.f, 0.f)) : entity.GetOrientation();
	entity.Teleport(q, orientation);
	// Speed tracking restarts at the new place.
	_InitializeEntitySpeedAndPreviousPosition();
	_ActivateTeleportFeedbackStateWhenReappearing(false);
	return true;
}

bool oCTeleportHero::_TryToTeleportHeroToSafePositionNearPartner(bool markPlayer2, bool cameraBound, oCVec3 const* target)
{
	oCEntity* const entity = GetEntity();
	oCEntity* const partner = _HasPartnerHero() ? GetPartner() : nullptr;
	// A given target replaces the partner's position, so this works without a partner as long as a
	// target is passed. The profile is needed in both cases.
	if (!entity || (!target && !partner) || !m_pPathfindingProfile)
		return false;
	oCVec3 const t = target ? *target : partner->GetPosition();
	oCDetourRequestProfile autoTpOff;
	// The target itself must be on the mesh under the auto-teleport profile; otherwise a partner
	// in a place closed to automatic teleports would pull this hero in.
	if (!oCK7HeroNavSearch::IsFinite(t) || !oCK7HeroNavSearch::IsFinite(entity->GetPosition()) || !_ComputeAutoTpOffDetourProfile(autoTpOff) ||
		!_IsOnValidNavMesh(t, autoTpOff))
		return false;
	oCVec3 const ahead = t + oCVec3(0.f, 0.f, 1.f);
	bool placed = false;
	// The camera's edge is tried just for a hero that is out of view. If it is visible, or no
	// place is found there, the search around the target below takes over.
	if (cameraBound && !_CheckPositionVisibleInCameraFrustum(entity->GetPosition(), 0.f) &&
		_TryToTeleportHeroAtCameraBouding(markPlayer2, HeroSettings().m_fTeleportCameraMargin, t))
	{
		// Read again because the teleport has moved the hero. If it landed within 0.1 of the
		// target, the two points give no usable direction, and the point ahead replaces its
		// position.
		oCVec3 const at = entity->GetPosition();
		oCVec3 const d = at - t;
		bool const onT = std::fabs(d.m_fX) <= 0.1f && std::fabs(d.m_fY) <= 0.1f && std::fabs(d.m_fZ) <= 0.1f && d.GetNorm() <= 0.1f;
		oCVec3 const from = onT ? ahead : at;
		// The hero is already placed, so a failure here does not undo the teleport; the target
		// itself becomes the AI's goal.
		if (!_ComputePositionAroundPartnerIfNecessary(m_v3AITarget, true, &from, &t, &m_pPathfindingProfile->GetRequestProfile()))
			m_v3AITarget = t;
		placed = true;
	}
	if (!placed)
	{
		oCVec3 s;
		// The last way to a place: a failure returns before the marker, the feedback or the
		// position has changed.
		if (!_AISearchAroundPartner(s, true, &ahead, &t, &autoTpOff, false))
			return false;
		if (markPlayer2)
			m_bPlayer2TeleportMarker = true;
		_ActivateTeleportFeedbackStateWhenDisappearing(false);
		// Onto the partner's spot first, then walked to the place so that the
		// physics sweeps the way there.
		if (partner)
			entity->Teleport(t - partner->GetOrientation().ComputeAt() * 0.05f + oCVec3(0.f, 0.05f, 0.f), partner->GetOrientation());
		else
			entity->Teleport(t + oCVec3(0.f, 0.05f, -0.05f), entity->GetOrientation());
		entity->MoveTo(s);
		_InitializeEntitySpeedAndPreviousPosition();
		_ActivateTeleportFeedbackStateWhenReappearing(false);
		m_v3AITarget = s;
	}
	// Both ways have set the AI target by now, so listeners get the final goal whichever was
	// taken.
	_Raise(c_iTeleportTargetSignalId, oCEntityValueUnion(m_v3AITarget));
	if (markPlayer2)
	{
		// Player two's pad may point anywhere after the jump, so the path leads the hero for a
		// limited time, or until it is fully in view.
		m_bAutoPilot = true;
		m_fAutoPilotTimer = HeroSettings().m_fPlayer2AutoPilotDuration;
	}
	oCK7GameScene* scene = oK7GetScene(*this);
	// The recorded positions are renewed at once, so that a respawn right after the teleport does
	// not use the place just left.
	if (scene && scene->IsStarted())
		scene->_UpdateHeroesLastValidPosition(false);
	ChangeStateToDefault();
	return true;
}

bool oCTeleportHero::_CanTriggerAutoTeleport() const
{
	if (m_bPlayerMachineActive)
		return !_PlayerIsBusy();
	// The busy flag alone does not refuse a partner in the follow state; any other busy state,
	// such as swimming, does.
	return !m_bPartnerBusy || oTPartnerMachine::IsCurrentState(&oCTeleportHero::_AIStateFollow);
}

bool oCTeleportHero::_TryToTeleportNearPartnerPlaces(bool markPlayer2)
{
	// Three targets are tried in order: the partner's present position, the partner's recorded
	// teleport position, and the position kept for this hero in the partner's slot. The first
	// success ends the search.
	if (_TryToTeleportHeroToSafePositionNearPartner(markPlayer2, true))
		return true;
	oCK7GameScene* scene = oK7GetScene(*this);
	if (!scene)
		return false;
	// Takes the other hero's slot. It must be registered before its recorded positions are used.
	oSK7HeroSlot const& slot = m_bIsGorvald ? scene->GrabBrannic() : scene->GrabGorvald();
	if (!slot.IsRegistered())
		return false;
	oCVec3 const lastValid = slot.m_v3TeleportPos;
	oCVec3 const lastValidOnMine = slot.m_v3PartnerTeleportPos;
	return _TryToTeleportHeroToSafePositionNearPartner(markPlayer2, true, &lastValid) ||
		   _TryToTeleportHeroToSafePositionNearPartner(markPlayer2, true, &lastValidOnMine);
}

// --- forced teleports -----------------------------------------------------------------------

void oCTeleportHero::ForceTeleportOffScreenNearP1_IfAi()
{
	// The call is logged even when the condition below leaves the hero where it is.
	m_oCalls.Add("ForceTeleportOffScreenNearP1_IfAi");
	if (!m_bPlayerMachineActive)
		_TryToTeleportHeroToSafePositionNearPartner(false, true);
}

void oCTeleportHero::ForceTeleportNearP1_IfAi()
{
	m_oCalls.Add("ForceTeleportNearP1_IfAi");
	if (!m_bPlayerMachineActive)
		_TryToTeleportHeroToSafePositionNearPartner(false, false);
}

void oCTeleportHero::ForceTeleportOffScreenNearGorvald_IfBrannic()
{
	m_oCalls.Add("ForceTeleportOffScreenNearGorvald_IfBrannic");
	// The marker is set for a hero steered from the second pad. A partner or the first player's
	// hero is moved without the marker, and so without auto pilot.
	if (!m_bIsGorvald)
		_TryToTeleportHeroToSafePositionNearPartner(!m_bHasFirstPad && m_bPlayerMachineActive, true);
}

void oCTeleportHero::ForceTeleportNearGorvald_IfBrannic()
{
	m_oCalls.Add("ForceTeleportNearGorvald_IfBrannic");
	if (!m_bIsGorvald)
		_TryToTeleportHeroToSafePositionNearPartner(!m_bHasFirstPad && m_bPlayerMachineActive, false);
}

void oCTeleportHero::ForceTeleportOffScreenNearBrannic_IfGorvald()
{
	m_oCalls.Add("ForceTeleportOffScreenNearBrannic_IfGorvald");
	if (m_bIsGorvald)
		_TryToTeleportHeroToSafePositionNearPartner(!m_bHasFirstPad && m_bPlayerMachineActive, true);
}

void oCTeleportHero::ForceTeleportNearBrannic_IfGorvald()
{
	m_oCalls.Add("ForceTeleportNearBrannic_IfGorvald");
	if (m_bIsGorvald)
		_TryToTeleportHeroToSafePositionNearPartner(!m_bHasFirstPad && m_bPlayerMachineActive, false);
}

void oCTeleportHero::ForceTeleportPartnerOnHero()
{
	m_oCalls.Add("ForceTeleportPartnerOnHero");
	oCTeleportHero* partner = GrabPartnerHeroController();
	// A controller that is its own partner is refused, or the hero would be teleported next to
	// itself.
	if (!partner || partner == this)
		return;
	// The partner is player two's when this hero holds the first pad in co-op.
	partner->_TryToTeleportHeroToSafePositionNearPartner(m_bTwoPlayersMode && m_bHasFirstPad && partner->m_bPlayerMachineActive, false);
}

// --- combat zone ----------------------------------------------------------------------------

void oCTeleportHero::_RetryToTpInCombatZomeIfBlockedResetSystem()
{
	// Returns the retry to its idle state: switched off, with a full delay and both tries
	// available again.
	m_bCombatZoneRetry = false;
	m_fCombatZoneRetryTimer = c_fCombatZoneRetryDelay;
	m_iCombatZoneRetryCount = 0;
}

bool oCTeleportHero::TryToTpInCombatZoneIfBlocked(bool retry)
{
	m_oCalls.Add("TryToTpInCombatZoneIfBlocked");
	oCTeleportHero* partner = GrabPartnerHeroController();
	// In co-op either hero may be moved. In single play this holds for the partner alone, so the
	// player's own hero is never pulled away.
	bool const acts = m_bTwoPlayersMode || !m_bPlayerMachineActive;
	if (!acts || !partner || partner == this)
	{
		_RetryToTpInCombatZomeIfBlockedResetSystem();
		return false;
	}
	// Blocked means that the partner has fewer free attacker slots than this hero, for example 0
	// against 3, and that only forbidden areas keep the heroes apart. The two path searches come
	// last because they cost the most.
	bool const blocked = partner->ComputeAggroTargetNbTotalRemainingAttackerSlot() < ComputeAggroTargetNbTotalRemainingAttackerSlot() &&
						 _CanTriggerAutoTeleport() && !IsOnValidAndContinueNavMeshToPartner() &&
						 IsOnValidAndContinueNavMeshToPartnerWithMoveAllowedOnForbiddenAreas();
	if (blocked && _TryToTeleportHeroToSafePositionNearPartner(m_bTwoPlayersMode && !m_bHasFirstPad, true))
	{
		_RetryToTpInCombatZomeIfBlockedResetSystem();
		// Either hero may have a retry waiting. With the heroes together again, the partner's
		// would be a needless second teleport.
		partner->_RetryToTpInCombatZomeIfBlockedResetSystem();
		ChangeStateToDefault();
		return true;
	}
	// Arms a later try. The retry itself calls with false, so it does not start a new series, and
	// the count is left as it is.
	if (retry)
	{
		m_bCombatZoneRetry = true;
		m_fCombatZoneRetryTimer = c_fCombatZoneRetryDelay;
	}
	return false;
}

void oCTeleportHero::_RetryToTpInCombatZomeIfBlockedUpdateSystemAndTriggerTpIfNecessary(oSTime const& time)
{
	if (!m_bCombatZoneRetry)
		return;
	// The count rises after each failed try: 1 after the first, 2 after the second. The next
	// update then ends the series, which gives two retries.
	if (m_iCombatZoneRetryCount > 1)
	{
		_RetryToTpInCombatZomeIfBlockedResetSystem();
		return;
	}
	m_fCombatZoneRetryTimer -= time.m_fDelta;
	if (m_fCombatZoneRetryTimer > 0.f)
		return;
	oCK7GameScene* scene = oK7GetScene(*this);
	// Attacker detection is refreshed before the try, since the blocked test compares slot counts
	// that may be out of date.
	if (scene && scene->GetAggroContext())
		scene->GetAggroContext()->ForceUpdateAllAttackerDetection();
	if (!TryToTpInCombatZoneIfBlocked(false))
	{
		m_fCombatZoneRetryTimer = c_fCombatZoneRetryDelay;
		++m_iCombatZoneRetryCount;
	}
}

// --- player two -----------------------------------------------------------------------------

void oCTeleportHero::_Player2ResetTeleportParameters()
{
	oCK7GameScene* scene = oK7GetScene(*this);
	// The hint is touched only once the HUD is built; the flags and the timer below are reset in
	// any case.
	if (scene && scene->IsHudBuilt())
		scene->GrabHud().SetCharacterHintEnable(false);
	m_bPlayer2TeleportMarker = false;
	m_bMidpointSmoothing = false;
	m_bAutoPilot = false;
	m_fAutoPilotTimer = HeroSettings().m_fPlayer2AutoPilotDuration;
}

void oCTeleportHero::_Player2CheckVisibilityAndToggleHudHintAndTeleportIfNecessary()
{
	if (!m_bTwoPlayersMode || m_bHasFirstPad || !GetEntity())
		return;
	oCTeleportSettings const& s = HeroSettings();
	oCK7GameScene* scene = oK7GetScene(*this);
	bool const hud = scene && scene->IsHudBuilt();
	oCVec3 const at = GrabEntity().GetPosition();
	// In view: the hint goes, the camera smoothing stops and the countdown starts afresh, so short
	// trips out of view do not add up.
	if (_CheckPositionVisibleInCameraFrustum(at, 0.f))
	{
		if (hud)
			scene->GrabHud().SetCharacterHintEnable(false);
		m_bMidpointSmoothing = false;
		m_fPlayer2OffScreenTimer = s.m_fPlayer2OffScreenCheckPeriod;
		return;
	}
	if (hud)
	{
		scene->GrabHud().SetCharacterHintEnable(true);
		scene->GrabHud().UpdateCharacterHint(!m_bIsGorvald, GetHeroSmoothedPositionForArenaCameraMidpoint(true));
	}
	// Out of view but within the teleport margin, the hint shows while the countdown is held at
	// its full length. Only beyond the margin does time run towards a teleport.
	if (_CheckPositionVisibleInCameraFrustum(at, s.m_fTeleportCameraMargin))
	{
		m_fPlayer2OffScreenTimer = s.m_fPlayer2OffScreenCheckPeriod;
		return;
	}
	m_fPlayer2OffScreenTimer -= scene ? scene->GetTime().m_fDelta : 0.f;
	if (m_fPlayer2OffScreenTimer > 0.f)
		return;
	// Smoothing starts from the position read before the teleport, so the camera midpoint glides
	// from the old place instead of jumping.
	if (_CanTriggerAutoTeleport() && _TryToTeleportNearPartnerPlaces(true))
	{
		m_v3SmoothedPosition = at;
		m_bMidpointSmoothing = true;
		m_fPlayer2OffScreenTimer = s.m_fPlayer2OffScreenCheckPeriod;
	}
	else
		m_fPlayer2OffScreenTimer = c_fTeleportRetryDelay; // not every frame: each try may cost many queries
}

void oCTeleportHero::_Player2UpdateSmoothedPositionForCameraMidpointAfterTeleport(oSTime const& time)
{
	if (!m_bMidpointSmoothing || !GetEntity())
		return;
	oCVec3 const h = GrabEntity().GetPosition();
	oCVec3 const way = h - m_v3SmoothedPosition;
	float const distance = way.GetNorm();
	// The point moves at constant speed. At a speed of 10 and a step of 0.02 s it covers 0.2: from
	// a distance of 1 it leaves 0.8, and from 0.15 it lands on the hero and smoothing ends. The
	// tiny-distance test protects the division.
	float const step = c_fMidpointSmoothingSpeed * time.m_fDelta;
	if (distance > std::sqrt(c_fTeleportZeroSquare) && distance > step)
		m_v3SmoothedPosition += way * (step / distance);
	else
	{
		m_v3SmoothedPosition = h;
		m_bMidpointSmoothing = false;
	}
}

void oCTeleportHero::_UpdatePlayer2DeactivateAutoPilotTimer()
{
	if (!m_bAutoPilot)
		return;
	oCK7GameScene const* scene = oK7GetScene(*this);
	// Counts in scene time; without a scene the timer stands still. It is refilled on expiry,
	// ready for the next auto pilot.
	m_fAutoPilotTimer -= scene ? scene->GetTime().m_fDelta : 0.f;
	if (m_fAutoPilotTimer <= 0.f)
	{
		m_bAutoPilot = false;
		m_fAutoPilotTimer = HeroSettings().m_fPlayer2AutoPilotDuration;
	}
}

// Returns true only when a direction was written; on false the caller's value is unchanged.
// Finding no path does not end auto pilot, so the next update tries again until the timer runs
// out.
bool oCTeleportHero::_Player2CheckAndUpdateAutoPilotOnPathFinding(oCVec3& direction)
{
	if (!m_bAutoPilot || !GetEntity())
		return false;
	oCTeleportSettings const& s = HeroSettings();
	oCVec3 const at = GrabEntity().GetPosition();
	// Auto pilot ends early when the hero is no longer player two's or is fully inside the view by
	// the margin.
	if (!m_bPlayerMachineActive || m_bHasFirstPad || _CheckPositionFullyVisibleInCameraFrustum(at, s.m_fPlayer2AutoPilotFrustumMargin))
	{
		m_bAutoPilot = false;
		m_fAutoPilotTimer = s.m_fPlayer2AutoPilotDuration;
		return false;
	}
	if (!m_oPathRequest.IsAvailable())
		_PathFindingRefreshNavMesh(nullptr);
	if (!m_oPathRequest.IsAvailable() || !_HasPartnerHero() || !m_pPathfindingProfile)
		return false;
	oCDetourRequestProfile const& profile = m_pPathfindingProfile->GetRequestProfile();
	oCK7GameScene* scene = oK7GetScene(*this);
	bool found = m_oNavSearch.FindPath(at, GetPartner()->GetPosition(), profile);
	// When the partner cannot be reached where it is now, in the air for example, its recorded
	// teleport position serves as the goal.
	if (!found && scene)
		found = m_oNavSearch.FindPath(at, (m_bIsGorvald ? scene->GrabBrannic() : scene->GrabGorvald()).m_v3TeleportPos, profile);
	bool given = false;
	// Skips the path's first point and takes the next one that is horizontally apart from the
	// hero. An offset of (3, 5, 4) flattens to (3, 0, 4), of length 5, and gives (0.6, 0, 0.8).
	// Points straight above or below give no direction.
	for (unsigned i = 1; found && i < m_oPathRequest.GetPointCount(); ++i)
	{
		oCVec3 const d = m_oPathRequest.GetPoint(i) - at;
		oCVec3 const flat(d.m_fX, 0.f, d.m_fZ);
		if (flat.GetSquareNorm() > c_fTeleportZeroSquare)
		{
			direction = flat * (1.f / flat.GetNorm());
			given = true;
			break;
		}
	}
	// Cleared after the points are read, not before, since the loop reads them from the shared
	// request.
	m_oPathRequest.ClearFoundPath();
	return given;
}

// --- moving boards --------------------------------------------------------------------------

void oCTeleportHero::ForceHeroExtractionFromDynamicMovingBoards(oSTime const& time)
{
	if (!GetEntity())
		return;
	auto* extraction = oK7As<oCEntityCpntCollisionVolumeExtraction>(HeroSettings().m_oLinkToCollisionVolumeExtraction.GetCpnt(
		GrabEntity(), *oCTRegisterClass<oCEntityCpntCollisionVolumeExtraction>::MetaClass()));
	// Runs the component's post-update at the caller's moment, but leaves a deactivated extraction
	// alone.
	if (extraction && extraction->IsActivated())
		extraction->PostUpdate(time);
}

void oCTeleportHero::ForceHeroCollisionTestOnGroundsAndWallsAfterExtractionFromDynamicMovingBoards(oCVec3 const& from, oCVec3 const& to)
{
	// Applies to the sweep-test mode only. A move shorter than 0.00001 is skipped, as it has no
	// usable direction to sweep.
	if (!m_pPhysic || !m_pPhysic->IsActivated() || m_pPhysic->Settings().m_eMode != oSK7PhysicMode::SweepTest || !GetEntity() ||
		!oCK7HeroNavSearch::IsFinite(from) || !oCK7HeroNavSearch::IsFinite(to) || (to - from).GetSquareNorm() < 1e-10f)
		return;
	// Without a contact the hero ends at the full destination; with one, the contact point
	// adjusted by the 0.02 epsilon replaces it.
	oCVec3 end = to;
	oCVec3 contact;
	if (m_pPhysic->SweepTest(from, to, contact))
	{
		end = contact;
		oCK7EntityCpntPhysic::__ModifyMoveEndPointWithEpsilon(from, end, 0.02f);
	}
	GrabEntity().SetPosition(end);
	// Given the same end point as the entity, so the physics' valid position and the hero's place
	// agree after the board's push.
	m_pPhysic->ForceNewValidPositionByDynamicMovingBoard(end);
}
