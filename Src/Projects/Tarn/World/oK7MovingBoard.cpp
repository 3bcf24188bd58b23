#include "Tarn/World/oK7MovingBoard.h"

#include "GameEntity/oEntity.h"
#include "Tarn/Heroes/oK7HeroController.h"
#include "Tarn/Scene/oK7GameScene.h"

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
		out.m_apEntities[out.m_uCount] = slots[i]->m_pEntity;
		out.m_apControllers[out.m_uCount] = slots[i]->m_pController;
		out.m_av3Before[out.m_uCount] = slots[i]->m_pEntity->GetPosition();
		++out.m_uCount;
	}
	return out;
}

void oCK7MovingBoard::Move(oCEntity& entity, oCVec3 const& desired)
{
	entity.MoveTo(entity.GetPosition() + (desired - m_v3LastDesiredPosition));
	m_v3LastDesiredPosition = desired;
}

void oCK7MovingBoard::Carry(oSK7BoardHeroes const& heroes, oCVec3 const& move)
{
	if (move.GetSquareNorm() <= 0.f)
		return;
	for (unsigned i = 0; i < heroes.m_uCount; ++i)
		heroes.m_apEntities[i]->SetPosition(heroes.m_apEntities[i]->GetPosition() + move);
}
