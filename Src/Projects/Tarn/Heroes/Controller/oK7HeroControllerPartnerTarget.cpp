// The partner machine's place around the other hero: a reachable spot on
// the navigation mesh 3.5 away from it, on the hero's side first, out of
// the camera's line of sight and not ahead of where the partner walks
// (oCK7HeroNavSearch::SearchAroundPartner). The follow state asks it every
// frame; it searches only when the hero stands outside the radius or the
// partner walks towards it.
#include <cmath>

#include "Basis/oCamera.h"
#include "Engine/App/oGame.h"
#include "GameEntity/Move/oEntityCpntPathfindingProfile.h"
#include "GameEntity/oEntity.h"
#include "Tarn/Heroes/oK7HeroController.h"
#include "Tarn/Scene/oK7GameScene.h"

typedef oCK7EntityCpntHeroController oCTargetHero;

namespace
{
	constexpr float c_fTargetStillSquare = 0.001f;

	// No axis differs by more than d and the distance is at most d.
	bool oTargetWithin(oCVec3 const& a, oCVec3 const& b, float d)
	{
		oCVec3 const v = a - b;
		return std::fabs(v.m_fX) <= d && std::fabs(v.m_fY) <= d && std::fabs(v.m_fZ) <= d && v.GetNorm() <= d;
	}
} // namespace

bool oCTargetHero::_ComputePositionAroundPartnerIfNecessary(
	oCVec3& out, bool forced, oCVec3 const* from, oCVec3 const* partnerOverride, oCDetourRequestProfile const* profile)
{
	return _AISearchAroundPartner(out, forced, from, partnerOverride, profile, true);
}

bool oCTargetHero::_AISearchAroundPartner(
	oCVec3& out, bool forced, oCVec3 const* from, oCVec3 const* partnerOverride, oCDetourRequestProfile const* profile, bool partnerSpot)
{
	oCEntity* const entity = GetEntity();
	if (!m_pPathfindingProfile || !entity)
		return false;
	oSK7AroundPartner in;
	oCTargetHero const* partner = GrabPartnerHeroController();
	if (partner == this)
		partner = nullptr;
	if (partner)
	{
		in.m_v3Partner = partner->GrabEntity().GetPosition();
		oCVec3 const v = partner->m_v3AveragedVelocity;
		in.m_v3Motion = oCVec3(v.m_fX, 0.f, v.m_fZ);
		if (in.m_v3Motion.GetSquareNorm() <= c_fTargetStillSquare)
			in.m_v3Motion = oCVec3(0.f, 0.f, 0.f);
	}
	else
		in.m_v3Motion = oCVec3(0.f, 0.f, 0.f);
	if (partnerOverride)
		in.m_v3Partner = *partnerOverride;
	else if (!partner)
		return false;
	oCVec3 const& p = in.m_v3Partner;
	if (!m_oPathRequest.IsAvailable() && !_PathFindingRefreshNavMesh(nullptr) && !_PathFindingRefreshNavMesh(&p))
		return false;
	in.m_pProfile = profile ? profile : &m_pPathfindingProfile->GetRequestProfile();
	in.m_v3From = from ? *from : entity->GetPosition();
	if (!oCK7HeroNavSearch::IsFinite(p) || !oCK7HeroNavSearch::IsFinite(in.m_v3From))
		return false;
	oCK7EntityCpntHeroControllerSettings const& s = HeroSettings();
	in.m_fRadius = s.m_fAIPositionAroundPartnerRadius;
	in.m_fCameraLineClearRadius = s.m_fAICameraLineClearRadius;
	if (!forced && oTargetWithin(in.m_v3From, p, in.m_fRadius) && in.m_v3Motion.Dot(in.m_v3From - p) <= 0.f)
		return false;
	m_v3AILastPartnerPosition = p;
	oCK7GameScene* scene = oK7GetScene(*this);
	in.m_v3CameraPos = oCVec3(0.f, 0.f, 0.f);
	in.m_v3CameraFlatDir = oCVec3(0.f, 0.f, 1.f);
	if (scene && scene->GetGame())
	{
		oCCamera const& camera = scene->GetGame()->GrabGameCamera();
		in.m_v3CameraPos = oCVec3(camera.GetPosition().m_fX, 0.f, camera.GetPosition().m_fZ);
		in.m_v3CameraFlatDir = camera.GetAtDirFlat();
	}
	if (m_oNavSearch.SearchAroundPartner(in, out))
		return true;
	if (partnerSpot && _IsOnValidNavMesh(p, *in.m_pProfile))
	{
		out = p;
		return true;
	}
	return false;
}
