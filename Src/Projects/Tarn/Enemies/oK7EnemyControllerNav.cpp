// The enemy controller's watch over where its enemy stands: positions
// tested against the navigation mesh (a hero, or the last valid position,
// must be reachable), the last valid position kept while the enemy roams or
// fights, the delayed checks after an ice block or a bump, the wave
// enemies' death on ground nobody reaches, the off-mesh component, the
// ground check, sleep while no hero is near, and the cinematic hooks.
#include <cmath>

#include "Detour/Mesh/oDetourNavMeshByTiles.h"
#include "Detour/oDetourWorld.h"
#include "GameEntity/Move/oEntityCpntGoToSteering.h"
#include "GameEntity/Move/oEntityCpntPathfindingProfile.h"
#include "GameEntity/oEntity.h"
#include "Reflection/oRegisterClass.h"
#include "Tarn/Enemies/oK7EnemyController.h"
#include "Tarn/Heroes/Character/oK7EntityCpntPhysic.h"
#include "Tarn/Heroes/Combat/oK7Damage.h"
#include "Tarn/Scene/oK7GameScene.h"
#include "Tarn/Scene/oK7PhysicsUtils.h"

namespace
{
	typedef oCK7EntityCpntCrazyEnemyController oCNavEnemy;

	constexpr float c_fNavStartMargin = 0.05f;    // [Units: m] added to the mesh's horizontal search extent
	constexpr float c_fNavLastValidNear2 = 1e-4f; // [Units: m²] within 0.01 of the last valid position
	// Standing on a path's point: within 1 cm horizontally and 5 cm in
	// height (a path point lies on the mesh, a little off the ground).
	constexpr float c_fNavOnPoint2 = 1e-4f;      // [Units: m²]
	constexpr float c_fNavOnPointY = 0.05f;      // [Units: m]
	constexpr float c_fNavMeshRaise = 0.05f;     // [Units: m]
	constexpr float c_fNavGroundRay = 1.8f;      // [Units: m]
	constexpr float c_fNavFallAbsence = 1.f;     // [Units: s] off the ground longer than this: absence
	constexpr float c_fNavBumpCheckDelay = 10.f; // [Units: s]

	float NavXZ2(oCVec3 const& a, oCVec3 const& b)
	{
		float const x = a.m_fX - b.m_fX, z = a.m_fZ - b.m_fZ;
		return x * x + z * z;
	}
	bool NavFinite(oCVec3 const& v) { return std::isfinite(v.m_fX) && std::isfinite(v.m_fY) && std::isfinite(v.m_fZ); }
	bool NavOnPoint(oCVec3 const& at, oCVec3 const& point)
	{
		return NavXZ2(at, point) <= c_fNavOnPoint2 && std::fabs(at.m_fY - point.m_fY) <= c_fNavOnPointY;
	}
	oCVec3 NavHeroPos(oSK7HeroSlot const& slot) { return slot.m_pEntity ? slot.m_pEntity->GetPosition() : oCVec3(0.f, 0.f, 0.f); }
} // namespace

// --- queries on the mesh -------------------------------------------------------------------------

oCEntityCpntPathfindingProfile* oCNavEnemy::_PathfindingProfile() const
{
	oCEntity const* entity = GetEntity();
	return entity ? static_cast<oCEntityCpntPathfindingProfile*>(entity->FindFirstEntityCpnt(
						*oCTRegisterClass<oCEntityCpntPathfindingProfile>::MetaClass(), oCHashId(), false))
				  : nullptr;
}

bool oCNavEnemy::IsNavMeshLeftOut() const
{
	// The scene's count first: asked every step, it is nearly always zero.
	oCK7GameScene const* scene = oK7GetScene(*this);
	oCDetourSceneContext const* navigation = scene ? scene->GetDetourContext() : nullptr;
	if (!navigation || !navigation->GetWorld().HasUnusableNavMesh())
		return false;
	oCEntityCpntPathfindingProfile const* pathfinding = _PathfindingProfile();
	return pathfinding && !pathfinding->GetNavMesh();
}

oCDetourRequest* oCNavEnemy::_NavRequest(oCEntityCpntPathfindingProfile const& pathfinding)
{
	oCDetourNavMeshByTiles* mesh = pathfinding.GetNavMesh();
	if (!mesh)
		return nullptr;
	if (!m_oNavRequest.IsAvailable() || m_oNavRequest.GetNavMesh() != mesh)
	{
		m_oNavRequest.TerminateIfAvailable();
		if (!m_oNavRequest.Initialize(*mesh))
			return nullptr;
	}
	return mesh->IsQueryReady() ? &m_oNavRequest : nullptr;
}

bool oCNavEnemy::_FindPath(oCDetourRequest& request, oCVec3 const& from, oCVec3 const& to, oCDetourRequestProfile const& profile)
{
	// Detour's box search takes a NaN box as empty or as everything.
	if (!NavFinite(from) || !NavFinite(to))
		return false;
	++m_uNavQueries;
	return request.FindPath(from, to, profile, false, false);
}

void oCNavEnemy::_ComputeXZRestrictedPathFindingProfile(oCDetourRequestProfile const& source, oCDetourRequestProfile& result)
{
	oK7PhysicsUtils::ComputeXZRestrictedPathFindingProfile(source, result);
}

bool oCNavEnemy::_CheckValidPosition(oCVec3 p)
{
	if (_Bool(oSK7EnemyValue::SkipPathFindingCheck))
		return true;
	if (p.m_fX == 0.f && p.m_fY == 0.f && p.m_fZ == 0.f)
		p = GrabEntity().GetPosition();
	oCEntityCpntPathfindingProfile* pathfinding = _PathfindingProfile();
	if (!pathfinding || !pathfinding->GetNavMesh())
		return true;
	oCDetourRequest* request = _NavRequest(*pathfinding);
	// A mesh that cannot search, a position that is not a number or a
	// profile that crosses no polygon is no world to test against: it
	// kills nobody.
	oCDetourRequestProfile profile = pathfinding->GetRequestProfile();
	if (!request || !NavFinite(p) || profile.GetFilter().getIncludeFlags() == 0)
		return true;
	float const e = pathfinding->GetNavMesh()->GetHorizontalSearchExtent() + c_fNavStartMargin;
	profile.SetStartPolyExtent(oCVec3(e, profile.GetStartPolyExtent().m_fY, e));
	if (oCK7GameScene* scene = oK7GetScene(*this))
		for (oSK7HeroSlot const* hero : {&scene->GrabBrannic(), &scene->GrabGorvald()})
		{
			if (!hero->m_pEntity)
				continue;
			bool const found = _FindPath(*request, p, hero->m_pEntity->GetPosition(), profile);
			bool const valid = found && request->GetPathLength() <= c_fMaxValidPathLength && request->GetPointCount() > 0 &&
							   NavXZ2(request->GetPoint(0), p) <= e * e;
			request->ClearFoundPath();
			if (valid)
				return true;
		}
	if (NavXZ2(p, m_v3LastValidPos) <= c_fNavLastValidNear2)
		return true;
	bool const found = _FindPath(*request, p, m_v3LastValidPos, profile);
	request->ClearFoundPath();
	return found;
}

bool oCNavEnemy::_CheckPathFindingToPosition(oCVec3 const& target, oCEntityCpntPathfindingProfile& pathfinding, oCDetourRequestProfile const* profile)
{
	if (_Bool(oSK7EnemyValue::SkipPathFindingCheck))
		return true;
	oCDetourRequest* request = _NavRequest(pathfinding);
	if (!request)
		return false;
	bool const found = _FindPath(*request, GrabEntity().GetPosition(), target, profile ? *profile : pathfinding.GetRequestProfile());
	request->ClearFoundPath();
	return found;
}

bool oCNavEnemy::_IsOnValidNavMesh()
{
	oCEntityCpntPathfindingProfile* pathfinding = _PathfindingProfile();
	if (!pathfinding)
		return false;
	oCDetourRequestProfile xz;
	_ComputeXZRestrictedPathFindingProfile(pathfinding->GetRequestProfile(), xz);
	return _CheckPathFindingToPosition(GrabEntity().GetPosition() + oCVec3(0.f, c_fNavMeshRaise, 0.f), *pathfinding, &xz);
}

bool oCNavEnemy::_CacheHit(oSNavCache const& cache, oCVec3 const (&keys)[4]) const
{
	if (!cache.m_bSet || GetLastTime().m_fCurrent - cache.m_fTime >= c_fNavCacheSlice || GetLastTime().m_fCurrent < cache.m_fTime)
		return false;
	for (unsigned i = 0; i < 4; ++i)
		if ((keys[i] - cache.m_av3Keys[i]).GetSquareNorm() > c_fNavCacheDistance * c_fNavCacheDistance)
			return false;
	return true;
}

bool oCNavEnemy::_IsCurrentPositionValid()
{
	oCK7GameScene* scene = oK7GetScene(*this);
	oCVec3 const keys[4] = {GrabEntity().GetPosition(), scene ? NavHeroPos(scene->GrabBrannic()) : oCVec3(0.f, 0.f, 0.f),
		scene ? NavHeroPos(scene->GrabGorvald()) : oCVec3(0.f, 0.f, 0.f), m_v3LastValidPos};
	if (!_CacheHit(m_oValidCache, keys))
	{
		m_oValidCache.m_bAnswer = _CheckValidPosition(keys[0]);
		m_oValidCache.m_fTime = GetLastTime().m_fCurrent;
		for (unsigned i = 0; i < 4; ++i)
			m_oValidCache.m_av3Keys[i] = keys[i];
		m_oValidCache.m_bSet = true;
	}
	return m_oValidCache.m_bAnswer;
}

bool oCNavEnemy::_IsOnValidNavMeshCached()
{
	oCVec3 const at = GrabEntity().GetPosition();
	oCVec3 const keys[4] = {at, at, at, at};
	if (!_CacheHit(m_oMeshCache, keys))
	{
		m_oMeshCache.m_bAnswer = _IsOnValidNavMesh();
		m_oMeshCache.m_fTime = GetLastTime().m_fCurrent;
		for (unsigned i = 0; i < 4; ++i)
			m_oMeshCache.m_av3Keys[i] = keys[i];
		m_oMeshCache.m_bSet = true;
	}
	return m_oMeshCache.m_bAnswer;
}

void oCNavEnemy::_PlaceOnGround()
{
	oCK7GameScene* scene = oK7GetScene(*this);
	if (!scene)
		return;
	oCEntity& entity = GrabEntity();
	oCVec3 const at = entity.GetPosition();
	oCVec3 hit;
	if (oK7PhysicsUtils::QuickRayCast(*scene, at + oCVec3(0.f, c_fNavGroundRay, 0.f), at, oCPhysicRaycastFilter(1, 0, 0xFFFF), &hit, nullptr))
		entity.MoveTo(hit);
}

// --- the pre-update's steps ----------------------------------------------------------------------

void oCNavEnemy::ArmPositionChecks(float delay, bool onLanding)
{
	m_bTimedCheck = true;
	m_fCheckDelay = delay;
	if (onLanding)
		m_bGroundCheck = true;
}

bool oCNavEnemy::_KillIfInvalid()
{
	if (_CheckValidPosition(oCVec3(0.f, 0.f, 0.f)))
		return false;
	SetStateAsDead(oSEntityCpntEnemyDeathType::Normal);
	return true;
}

void oCNavEnemy::_RunDelayedChecks(float delta)
{
	if (m_bTimedCheck)
	{
		m_fCheckDelay -= delta;
		if (m_fCheckDelay <= 0.f)
		{
			m_bTimedCheck = false;
			if (_KillIfInvalid())
				return;
		}
	}
	oCVec3 normal;
	if (m_bGroundCheck && m_pPhysic && m_pPhysic->IsOnGround(normal))
	{
		m_bGroundCheck = false;
		_KillIfInvalid();
	}
}

void oCNavEnemy::_CheckGround(float delta)
{
	// Only a body that probes the ground can say it falls.
	oCVec3 normal;
	bool const probing = m_pPhysic && m_pPhysic->IsActivated() && m_pPhysic->Settings().m_eMode != oSK7PhysicMode::Inert && m_pPhysic->m_bGroundProbed;
	if (!probing || m_pPhysic->IsOnGround(normal))
	{
		m_fAirTime = 0.f;
		return;
	}
	m_fAirTime += delta;
	if (m_fAirTime > c_fNavFallAbsence && !IsInIncapacitantState() && !m_bFirstFrame)
	{
		UpdateAbsence(_Float(oSK7EnemyValue::FallAbsenceTime));
		SetStateAsAbsence();
	}
}

void oCNavEnemy::_CheckWavePF(float delta)
{
	if (!_Bool(oSK7EnemyValue::IsWaveEnemy) || !m_apLinks[oSK7EnemyLink::PathCheckGoToSteering] || IsStateDead())
		return;
	if (_IsCurrentPositionValid())
	{
		m_fInvalidPosTime = 0.f;
		return;
	}
	m_fInvalidPosTime += delta;
	if (m_fInvalidPosTime > c_fWaveInvalidDeathTime)
		SetStateAsDead(oSEntityCpntEnemyDeathType::Normal);
}

void oCNavEnemy::_UpdateLastValidPosition()
{
	auto* steering = oK7As<oCEntityCpntGoToSteering>(m_apLinks[oSK7EnemyLink::PathCheckGoToSteering]);
	if (!steering || !steering->IsActivated())
		return;
	oCVec3 const at = GrabEntity().GetPosition();
	oCDetourRequest const& path = steering->GetRequest();
	// Within a small tolerance: a float exactly on the path's point is luck.
	bool valid = path.GetPointCount() > 0 && NavOnPoint(at, path.GetPoint(0));
	if (!valid && steering->_IsAtDestination())
		valid = NavOnPoint(at, path.GetPointCount() > 0 ? path.GetPoint(path.GetPointCount() - 1) : steering->GetTarget());
	if (!valid)
		return;
	switch (m_eState)
	{
	case oSK7EnemyState::Base:
	case oSK7EnemyState::Alert:
	case oSK7EnemyState::TargetFound:
	case oSK7EnemyState::Aggro:
	case oSK7EnemyState::MoveToAttack: m_v3LastValidPos = at; break;
	default: break;
	}
}

void oCNavEnemy::_UpdateOffNavMesh()
{
	oIEntityCpnt* offMesh = m_apLinks[oSK7EnemyLink::OffNavMesh];
	if (!offMesh || !HasState())
		return;
	bool off = true;
	switch (m_eState)
	{
	case oSK7EnemyState::Flying:
	case oSK7EnemyState::Throwed:
	case oSK7EnemyState::Iced:
	case oSK7EnemyState::Carried:
	case oSK7EnemyState::Dead:
	case oSK7EnemyState::CinematicMoveTo:
	case oSK7EnemyState::CinematicPlayAnim:
	case oSK7EnemyState::EntitySleep: off = false; break;
	default: off = !m_bLethalHit && !_IsOnValidNavMeshCached(); break;
	}
	SafeSetActivateCpnt(offMesh, off);
}

void oCNavEnemy::_UpdateEntitySleep()
{
	if (_Bool(oSK7EnemyValue::IsWaveEnemy) || !HasState())
		return;
	oCK7GameScene* scene = oK7GetScene(*this);
	if (!scene)
		return;
	oCVec3 const at = GrabEntity().GetPosition();
	float const d = _Float(oSK7EnemyValue::SleepDistance);
	// No registered hero is nobody to be far from: a level without heroes
	// keeps its enemies awake.
	bool const heroes = scene->GrabBrannic().IsRegistered() || scene->GrabGorvald().IsRegistered();
	bool const wanted = scene->IsForcingEnemiesToSleep() || scene->GetLurk() != 0 ||
						(heroes && !scene->IsBrannicNearXZPosition(at, d) && !scene->IsGorvaldNearXZPosition(at, d));
	if (wanted && !m_bFirstFrame)
	{
		switch (m_eState)
		{
		case oSK7EnemyState::Flying:
		case oSK7EnemyState::Throwed:
		case oSK7EnemyState::Carried: // held by a hero: the hero lets it go, not sleep
		case oSK7EnemyState::Hitted:
		case oSK7EnemyState::Stun:
		case oSK7EnemyState::Dead:
		case oSK7EnemyState::EntitySleep: break;
		default:
			m_fIceTime = 0.f;
			ClearFireTime();
			SetStateAsEntitySleep();
			break;
		}
	}
	else if (IsStateEntitySleep())
	{
		m_bFirstFrame = true;
		SetStateAsBase();
	}
}

void oCNavEnemy::OnBumpOrMagnetisedStart()
{
	if (m_pPhysic)
		m_pPhysic->ActivateTestMoveWithRayInSimpleRaycastMode(Settings().m_fBumpRayDistance1, true, Settings().m_fBumpRayDistance2);
}

void oCNavEnemy::OnBumpOrMagnetisedEnd()
{
	if (m_pPhysic)
		m_pPhysic->DeactivateTestMoveWithRayInSimpleRaycastMode();
	ArmPositionChecks(c_fNavBumpCheckDelay, true);
	oCK7EntityCpntHittable::OnBumpOrMagnetisedEnd();
}

// --- cinematics ----------------------------------------------------------------------------------

void oCNavEnemy::_CinematicCharacterChangeStateToTheStandardState()
{
	if (HasState())
		m_bWasHostile ? SetStateAsTargetFound() : SetStateAsBase();
}

bool oCNavEnemy::_CinematicMoveToIsAtDestination()
{
	auto* steering = oK7As<oCEntityCpntGoToSteering>(m_apLinks[oSK7EnemyLink::CinematicGoToSteering]);
	return !steering || steering->_IsAtDestination();
}
