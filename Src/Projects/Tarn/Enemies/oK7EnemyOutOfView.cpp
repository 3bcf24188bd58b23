/*
 * Checks whether an enemy stands in a camera's view and, if so, teleports it to the first nearby
 * point that has ground, is unseen and has a path back. The overload without a frustum builds one
 * from the game camera and hands over to the other. Each step that fails returns its own result,
 * and the teleport comes last, so a failure leaves the entity where it was.
 */
#include "Tarn/Enemies/oK7EnemyOutOfView.h"

#include "Detour/Requests/oDetourRequest.h"
#include "GameEntity/Move/oEntityCpntPathfindingProfile.h"
#include "GameEntity/oEntity.h"
#include "Math/Geometry/oPlane.h"
#include "GameEntity/oEntitySceneContext.h"
#include "Tarn/Heroes/Character/oK7EntityCpntPhysic.h"
#include "Tarn/Scene/oK7GameScene.h"
#include "Tarn/Scene/oK7PhysicsUtils.h"

namespace
{
	constexpr float c_fSeenMargin = 1.f;      // [Units: m]
	constexpr float c_fOutsideMargin = 2.5f;  // [Units: m]
	constexpr int c_iStepsEachWay = 7;        // 15 candidates a plane
	constexpr float c_fMinStepSq = 0.000003f; // below: the step is kept as it is

	template <class T>
	T* OutOfViewCpnt(oCEntity& entity)
	{
		return static_cast<T*>(entity.FindFirstEntityCpnt(*oCTRegisterClass<T>::MetaClass(), oCHashId(), false));
	}
} // namespace

oSK7OutOfView::EType oK7MoveEnemyOutOfView(oCEntity& entity, oCFrustum const& frustum, oCVec3 const& up)
{
	oCVec3 p = entity.GetPosition();
	if (!oK7PhysicsUtils::CheckPositionVisibleInCameraFrustum(p, c_fSeenMargin, frustum))
		return oSK7OutOfView::NotSeen;
	oCK7EntityCpntPhysic const* physic = OutOfViewCpnt<oCK7EntityCpntPhysic>(entity);
	if (!physic)
		return oSK7OutOfView::NoPhysics;
	oK7PhysicsUtils::FindPositionYOnCollisions(physic, p, p.m_fY);
	oCTVector<oSK7ProjectedPosAndNormal> candidates;
	if (!oK7PhysicsUtils::ComputeSortedClosestPositionsOutsideCameraFrustumAndNormals(p, c_fOutsideMargin, frustum, candidates, true, true))
		return oSK7OutOfView::NoCandidate;
	oCEntityCpntPathfindingProfile* profile = OutOfViewCpnt<oCEntityCpntPathfindingProfile>(entity);
	if (!profile)
		return oSK7OutOfView::NoProfile;
	profile->FindNavMesh();
	oCDetourNavMeshByTiles* mesh = profile->GetNavMesh();
	oCDetourRequest request;
	if (!mesh || !request.Initialize(*mesh))
		return oSK7OutOfView::NoNavMesh;
	oCDetourRequestProfile restricted;
	oK7PhysicsUtils::ComputeXZRestrictedPathFindingProfile(profile->GetRequestProfile(), restricted);
	for (oSK7ProjectedPosAndNormal const& c : candidates)
	{
		oCVec3 d = c.m_v3Normal.Cross(up);
		// When the normal runs along up, the cross product is almost zero and cannot be
		// normalized; the candidates then all fall practically on C.
		if (d.GetSquareNorm() > c_fMinStepSq)
			d.Normalize();
		for (int k = 0; k <= 2 * c_iStepsEachWay; ++k)
		{
			// C, C + D, C - D, C + 2D, C - 2D, ...
			int const step = (k + 1) / 2;
			// Odd k goes forward and even k back: k = 3 gives step 2 and +2 D, k = 4 gives step 2
			// and -2 D, and the last, k = 14, gives -7 D.
			oCVec3 q = c.m_v3Pos + d * float(k % 2 ? step : -step);
			if (!oK7PhysicsUtils::FindPositionYOnCollisions(physic, q, q.m_fY))
				continue;
			// The view test comes first, so the path search runs only for points that are already
			// out of view.
			if (oK7PhysicsUtils::CheckPositionVisibleInCameraFrustum(q, c_fSeenMargin, frustum) || !request.FindPath(q, p, restricted, false, false))
				continue;
			entity.Teleport(q, entity.GetOrientation());
			request.Terminate();
			return oSK7OutOfView::Moved;
		}
	}
	// An initialized request is terminated on both ways out, here and after the teleport.
	request.Terminate();
	return oSK7OutOfView::NoPoint;
}

oSK7OutOfView::EType oK7MoveEnemyOutOfView(oCEntity& entity)
{
	oCEntitySceneContext* context = entity.GetEntityContext();
	oCK7GameScene* scene = context ? oK7KindCast<oCK7GameScene>(context->GetScene()) : nullptr;
	if (!scene || !scene->GetGame())
		return oSK7OutOfView::NoCamera;
	oCFrustum frustum;
	oK7PhysicsUtils::ComputeGameCameraFrustum(*scene->GetGame(), frustum);
	return oK7MoveEnemyOutOfView(entity, frustum, oK7PhysicsUtils::GetGameCameraRequiredUp(*scene->GetGame()));
}
