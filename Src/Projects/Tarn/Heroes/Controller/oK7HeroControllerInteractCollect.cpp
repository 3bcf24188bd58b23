// The hero controller's collecting: the collectibles its collect detector
// sees are offered this hero as their target.
#include "GameEntity/Positioning/oEntityCpntGpnDetector.h"
#include "GameEntity/oEntity.h"
#include "Reflection/oRegisterClass.h"
#include "Spatial/Positioning/oGlobalPositioningNode.h"
#include "Tarn/Heroes/oK7HeroController.h"
#include "Tarn/World/oK7WorldObjects.h"

// For a hero run by the player machine, an update turns the detected nodes into their owning
// entities and offers the hero to the collectible found on each.
typedef oCK7EntityCpntHeroController oCCollectHero;

oCEntity* oCCollectHero::_GpnOwnerEntity(oCGlobalPositioningNode const& node)
{
	oIMetaClass const* meta = node.m_oOwner.GetMetaClass();
	// The cast below is unchecked, so the owner's class is tested first; an unset owner or one of
	// another kind gives null, which the caller skips.
	if (!meta || !node.m_oOwner.GetTarget() || !meta->IsKindOf(*oCTRegisterClass<oIEntityCpnt>::MetaClass()))
		return nullptr;
	return static_cast<oIEntityCpnt*>(node.m_oOwner.GetTarget())->GetEntity();
}

void oCCollectHero::_UpdateCollect()
{
	// A hero run by the partner machine offers itself to nothing.
	if (!m_bPlayerMachineActive || !m_pCollectDetector)
		return;
	oTGpnList nodes;
	m_pCollectDetector->ComputeDetecteds(nodes, nullptr);
	for (oCGlobalPositioningNode const* node : nodes)
		if (oCEntity* entity = node ? _GpnOwnerEntity(*node) : nullptr)
			if (auto* collectible = static_cast<oCK7EntityCpntCollectible*>(
					entity->FindFirstEntityCpnt(*oCTRegisterClass<oCK7EntityCpntCollectible>::MetaClass(), oCHashId(), false)))
				collectible->SetTargetIfValid(this, false);
}
