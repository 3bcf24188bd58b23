#pragma once
// The enemies as far as the game scene knows them: the aggro context that
// arbitrates who attacks (its detection pass is counted until the
// attackers exist) and the enemy controller the combat list holds.
//
// Main thread only.

#include "Basis/oGameScene.h"
#include "Tarn/Enemies/oK7EnemyController.h"

class oCK7AggroSceneContext : public oIGameSceneContext
{
	oREFLECTED_VIRTUAL_CLASS(oCK7AggroSceneContext, oIGameSceneContext, 0x0E83E140)
public:
	oCK7AggroSceneContext() = default;
	// Re-runs every enemy's attacker detection at once.
	void ForceUpdateAllAttackerDetection() { ++m_uDetectionPasses; }
	unsigned GetDetectionPassCount() const { return m_uDetectionPasses; }

private:
	unsigned m_uDetectionPasses = 0;
};
