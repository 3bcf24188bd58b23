#pragma once
// oCK7SavesSceneContext: the game's saves context (oSavesSceneContext.h):
// the player profile, the settings profile and one progression slot, each
// in its file of the game's save folder ("PlayerProfile", "Settings",
// "GameSave", with ".ob"), read and written whole through the saves
// manager: a save replaces its file only once it is wholly written, and a
// load that fails (a missing or damaged file) leaves its object reset,
// never half read.
//
//     saves->LoadProfile();                            // runs now, or queued
//     saves->ApplyProgressionSlotToGameScene(0, true); // runs at once
//     oCK7GameSave* slot = saves->GetCurrentGameSave();
//
// Main thread only.

#include "Game/Saves/oSavesSceneContext.h"
#include "Tarn/FrontEnd/oK7PlayerProgression.h"

class oCK7SettingsProfile;

// The name the game's listeners know the request by.
using oSK7SaveRequest = oCSaveContextRequest;

class oCK7SavesSceneContext : public oCSavesSceneContext
{
	oREFLECTED_VIRTUAL_CLASS(oCK7SavesSceneContext, oCSavesSceneContext, 298125130)
public:
	static constexpr unsigned c_uSlotCount = 1;

	oCK7SavesSceneContext() = default;
	~oCK7SavesSceneContext() override;

	// Also forgets the player profile's content.
	void ClearAllSave() override;
	oIMetaClass const* GetProfileMetaClass() const override;
	oIMetaClass const* GetSettingsMetaClass() const override;
	oIMetaClass const* GetProgressionSlotsMetaClass() const override;

	unsigned GetClearCount() const { return m_uClearCount; }
	// The current slot's game save (bound to the scene while the context is
	// in one), or null for a slot past the count or outside a scene.
	oCK7GameSave* GetCurrentGameSave() const { return static_cast<oCK7GameSave*>(GetSlotSave(m_uCurrentProgressionSlot)); }
	// Null outside a scene.
	oCK7SettingsProfile* GetSettingsProfile() const;
	oCK7PlayerProfile* GetPlayerProfile() const { return static_cast<oCK7PlayerProfile*>(GetProfileObject()); }

protected:
	void _OnLoadFailed(oSK7SaveRequest const& request) override;

private:
	unsigned m_uClearCount = 0;
};
