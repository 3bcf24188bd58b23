/*
 * Finds the heroes on a board, moves the board and takes the heroes along. FindHeroes lists them
 * with their positions at that moment, Move shifts the board's entity, and Carry applies a board
 * move to the listed heroes. Carry works from their current positions, so calling it twice for one
 * move would shift them twice.
 */
#include "Tarn/World/oK7MovingBoard.h"

#include "GameEntity/oEntity.h"
#include "Tarn/Heroes/oK7HeroController.h"
#include "Tarn/Scene/oK7GameScene.h"

#include <cmath>

oSK7BoardHeroes oCK7MovingBoard::FindHeroes(oCK7GameScene* scene, oCVec3 const& position, float nearXZ, float minY, float maxY)
{
	oSK7BoardHeroes out;
	if (!scene)
		return out;
	bool const inside[2] = {scene->IsBrannicNearXZandYPosition(position, nearXZ, minY, maxY),
		scene->IsGorvaldNearXZandYPosition(position, nearXZ, minY, maxY)};
	oSK7HeroSlot const* slots[2] = {&scene->GrabBrannic(), &scene->GrabGorvald()};
	for (unsigned i = 0; i < 2; ++i)
	{
		if (!inside[i])
			continue;
		out.m_bAnyInside = true;
		if (!slots[i]->m_pEntity || !slots[i]->m_pController)
			continue;
		// The list is packed: if only Gorvald is found, he is at index 0.
		out.m_apEntities[out.m_uCount] = slots[i]->m_pEntity;
		out.m_apControllers[out.m_uCount] = slots[i]->m_pController;
		out.m_av3Before[out.m_uCount] = slots[i]->m_pEntity->GetPosition();
		++out.m_uCount;
	}
	return out;
}

void oCK7MovingBoard::Move(oCEntity& entity, oCVec3 const& desired)
{
	// With a last desired x of 2, a new one of 3 and the entity at 2.5, it goes to 3.5.
	entity.MoveTo(entity.GetPosition() + (desired - m_v3LastDesiredPosition));
	m_v3LastDesiredPosition = desired;
}

void oCK7MovingBoard::Carry(oSK7BoardHeroes const& heroes, oCVec3 const& from, oCVec3 const& to, oCQuaternion const& turn)
{
	bool const turns = turn.m_fX != 0.f || turn.m_fY != 0.f || turn.m_fZ != 0.f;
	if (!turns && (to - from).GetSquareNorm() <= 0.f)
		return;
	// The turn's twist about +Y: what turns a standing character.
	oCQuaternion upright(0.f, turn.m_fY, 0.f, turn.m_fW);
	float const norm = upright.GetSquareNorm();
	// A half turn about a horizontal axis has no part about Y: both components are 0, and dividing
	// by the norm would fail.
	upright = norm > 1e-12f ? upright * (1.f / std::sqrt(norm)) : oCQuaternion::Identity;
	for (unsigned i = 0; i < heroes.m_uCount; ++i)
	{
		oCEntity& hero = *heroes.m_apEntities[i];
		hero.SetPosition(to + (turns ? turn.TransformVector(hero.GetPosition() - from) : hero.GetPosition() - from));
		if (turns && upright != oCQuaternion::Identity)
		{
			oCQuaternion facing = upright * hero.GetOrientation();
			facing.NormalizeIfNeeded();
			hero.SetOrientation(facing);
		}
	}
}
