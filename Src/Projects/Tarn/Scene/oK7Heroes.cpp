/*
 * Answers where hero 1 of a scene stands, either from the scene's own hero registry or from an
 * installed source that replaces it.
 */
#include "Tarn/Scene/oK7Heroes.h"

#include "GameEntity/oEntity.h"
#include "Reflection/oRegisterClass.h"
#include "Tarn/Scene/oK7GameScene.h"

namespace
{
	oTK7HeroPositionSource s_pHero1Source = nullptr;

	// The game scene's registry.
	bool FromRegistry(oCGameScene const& scene, oCVec3& position)
	{
		// The cast gives null for another kind of scene, which then has no hero.
		oCK7GameScene* game = oK7KindCast<oCK7GameScene>(const_cast<oCGameScene*>(&scene));
		oCEntity const* hero = game ? game->GrabBrannic().m_pEntity : nullptr;
		if (!hero)
			return false;
		position = hero->GetPosition();
		return true;
	}
}

bool oK7FindHero1Position(oCGameScene const* scene, oCVec3& position)
{
	if (!scene)
		return false;
	return s_pHero1Source ? s_pHero1Source(*scene, position) : FromRegistry(*scene, position);
}

void oK7SetHero1PositionSource(oTK7HeroPositionSource source) { s_pHero1Source = source; }
