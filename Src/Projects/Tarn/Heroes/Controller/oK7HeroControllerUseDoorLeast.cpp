// The hero's door trip is not built yet: a door that takes the hero is
// recorded (a door without target is ignored).

#include "Tarn/Heroes/oK7HeroController.h"
#include "Tarn/World/oK7EntityCpntSimpleTeleportDoorController.h"

void oCK7EntityCpntHeroController::UseDoor(oCK7EntityCpntSimpleTeleportDoorController* door)
{
	if (!door || !door->GetTargetDoor())
		return;
	m_oCalls.Add("UseDoor");
}
