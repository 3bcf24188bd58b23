#include "Tarn/Scene/oK7Heroes.h"

namespace
{
	oTK7HeroPositionSource s_pHero1Source = nullptr;
}

bool oK7FindHero1Position(oCGameScene const* scene, oCVec3& position) { return scene && s_pHero1Source && s_pHero1Source(*scene, position); }

void oK7SetHero1PositionSource(oTK7HeroPositionSource source) { s_pHero1Source = source; }
