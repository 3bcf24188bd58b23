#pragma once
// oCK7EntityCpntCheckpoint: a level and a spawn point. Activating it asks the
// game scene to make it the current checkpoint (which saves); the scene puts
// the heroes at its spawn point on a respawn or after a load, and continues
// in its level from a save.
//
//     checkpoint activated  -> level present: SetCurrentCheckpoint(this),
//                              refused: it switches itself off again
//                           -> level absent: off again, but listening one
//                              frame for its settings' post-registration
//     checkpoint deactivated -> UnsetCurrentCheckpoint(this)
//
// A level is present when the scene's streamer holds it, or when the scene
// is changing to it behind the loading screen. A checkpoint that names no
// level is reported by the level check and counts as present wherever it
// stands (the save then keeps the level it was written in).
//
// Main thread only.

#include "GameEntity/oEntityCpnt.h"
#include "GameEntity/oEntitySpawnerGo.h"
#include "GameEntity/Spawning/oEntityLocators.h"
#include "Kernel/Runtime/oSignal.h"
#include "Math/Vectors/oMatrix.h"
#include "Render/Scene/oWorldLocator.h"
#include "Resource/oResourceRef.h"

class oCK7GameScene;

// Stored (minor 2): the settings base, the spawn locator (from minor 1),
// the level (from minor 2).
class oCK7EntityCpntCheckpointSettings : public oIEntityCpntSettings
{
	oREFLECTED_VIRTUAL_CLASS(oCK7EntityCpntCheckpointSettings, oIEntityCpntSettings, 275924806)
public:
	static constexpr unsigned c_uMinor = 2;

	oCK7EntityCpntCheckpointSettings();
	oIMetaClass const* GetCpntMetaClass() const override;
	bool Serialize(oISerializer& s) override;
	void OnGameRegister(oCEntitySettings& owner) override;
	// Fires m_oPostRegisterSignal.
	void OnPostGameRegister(oCEntitySettings& owner) override;
	void OnGameUnregister(oCEntitySettings& owner) override;
	// An error for a checkpoint that names no level.
	void GameCheck(oSGameCheck::EType type, oCGameReport& report, oCEntitySettings const& owner) const override;
	int GetDisplayPriority() const override { return 1000; }

	oCResourceRef m_oLevel;                       // the level the checkpoint belongs to
	oC3dGraphicObjectCpntLocator m_oSpawnLocator; // the spawn point (the entity itself when unpicked)
	oCTCallSignal1<oCEntitySettings&> m_oPostRegisterSignal;
};

class oCK7EntityCpntCheckpoint : public oIEntityCpnt
{
	oREFLECTED_VIRTUAL_CLASS(oCK7EntityCpntCheckpoint, oIEntityCpnt, 275924809)
public:
	static constexpr int c_iPostPriority = 1000;

	oCK7EntityCpntCheckpoint() = default;
	oCK7EntityCpntCheckpointSettings const& Settings() const { return GetSettingsAs<oCK7EntityCpntCheckpointSettings>(); }

	void Link() override;
	void Unlink() override;
	// A checkpoint that goes stops being the scene's current one.
	void Destroy() override;
	// The one frame a too-early activation waits for its level.
	void PostUpdate(oSTime const& time) override;

	// The spawn locator's world matrix; the matrix is left as it is while
	// the checkpoint is not linked.
	void ComputeCheckPointSpawnPos(oCMatrix4& matrix) const;
	// Whether the scene was restoring a save when it last activated.
	bool WasRestoringSave() const { return m_bRestoringSave; }
	bool IsWaitingForLevel() const { return m_bWaitingForLevel; }
	// Whether the checkpoint's level is present in its scene now.
	bool IsLevelPresent() const;
	static bool IsLevelPresent(oCK7GameScene const& scene, oCResourceRef const& level);
	// The first checkpoint of the spawner's live entity, or null.
	static oCK7EntityCpntCheckpoint* TryFindOn(oCEntitySpawnerGo const* spawner);

protected:
	void InternActivate() override;
	void InternDeactivate() override;

private:
	void _OnPostGameRegister(oCEntitySettings& settings);
	void _StopWaiting();

	oCWorldLocator m_oSpawnWorldLocator;
	bool m_bWaitingForLevel = false;
	bool m_bOwnDeactivation = false; // the pending deactivation is the wait's own
	bool m_bRestoringSave = false;
	bool m_bSubscribed = false;
};
