#pragma once
// oCK7SavesSceneContext: the saves of one game scene (the player profile,
// the settings and the progression slots) behind requests that run one at a
// time, one per frame, in the scene's scheduler (priority 7000). Listeners
// hear each request start and end with its result.
//
//     saves->LoadProfile();                       // queued
//     saves->ApplyProgressionSlotToGameScene(0, true); // runs at once
//     saves->m_bRequestsEnabled = false;          // new requests dropped
//
// A queued request equal to one already queued is dropped; the newest
// queued request runs first. Each object has its file in the game's save
// folder ("PlayerProfile", "Settings", "GameSave", with ".ob"), read and
// written whole through the saves manager (oSavesManager.h): a save
// replaces its file only once it is wholly written, and a load that fails
// (a missing or damaged file) leaves its object reset, never half read.
// A synchronise or an apply runs at once on the slot's game save.
// Main thread only.

#include "Basis/oGameScene.h"
#include "Game/Saves/oSavesManager.h"
#include "Kernel/Runtime/oSignal.h"
#include "Tarn/FrontEnd/oK7PlayerProgression.h"

class oCK7SettingsProfile;

struct oSK7SaveRequest
{
	enum ETarget : unsigned
	{
		Profile = 0,
		Settings = 1,
		Slot = 2,
	};
	enum EAction : unsigned
	{
		Load = 0,
		Save = 1,
		Delete = 2,
		SynchroniseWithScene = 3,
		ApplyToScene = 4,
	};
	static constexpr unsigned c_uNoSlot = 0xFFFFFFFFu;

	ETarget m_eTarget = Profile;
	EAction m_eAction = Load;
	unsigned m_uSlot = c_uNoSlot;
	bool m_bReloadLevels = true;
	bool m_bResult = false;

	bool IsSame(oSK7SaveRequest const& o) const
	{
		return m_eTarget == o.m_eTarget && m_eAction == o.m_eAction && m_uSlot == o.m_uSlot && m_bReloadLevels == o.m_bReloadLevels;
	}
};

class oCK7SavesSceneContext : public oIGameSceneContext
{
	oREFLECTED_VIRTUAL_CLASS(oCK7SavesSceneContext, oIGameSceneContext, 298125130)
public:
	static constexpr int c_iUpdatePriority = 7000;
	static constexpr unsigned c_uSlotCount = 1;

	oCK7SavesSceneContext();
	~oCK7SavesSceneContext() override;

	void AddToScene(oIGameScene& scene) override;
	void RemoveFromScene(oIGameScene& scene) override;
	// Runs the next queued request.
	void PreUpdate(oSTime const& time);

	void LoadProfile() { _CreateNewRequest(oSK7SaveRequest::Profile, oSK7SaveRequest::Load, oSK7SaveRequest::c_uNoSlot, true); }
	void SaveProfile() { _CreateNewRequest(oSK7SaveRequest::Profile, oSK7SaveRequest::Save, oSK7SaveRequest::c_uNoSlot, true); }
	void LoadSettings() { _CreateNewRequest(oSK7SaveRequest::Settings, oSK7SaveRequest::Load, oSK7SaveRequest::c_uNoSlot, true); }
	void LoadAllProgressionSlot();
	void SaveProgressionSlot(unsigned slot) { _CreateNewRequest(oSK7SaveRequest::Slot, oSK7SaveRequest::Save, slot, true); }
	void SynchroniseProgressionSlotWithGameScene(unsigned slot)
	{
		_CreateNewRequest(oSK7SaveRequest::Slot, oSK7SaveRequest::SynchroniseWithScene, slot, true);
	}
	void ApplyProgressionSlotToGameScene(unsigned slot, bool reload) { _CreateNewRequest(oSK7SaveRequest::Slot, oSK7SaveRequest::ApplyToScene, slot, reload); }
	void DeleteProgressionSlot(unsigned slot) { _CreateNewRequest(oSK7SaveRequest::Slot, oSK7SaveRequest::Delete, slot, true); }
	void SaveSettings() { _CreateNewRequest(oSK7SaveRequest::Settings, oSK7SaveRequest::Save, oSK7SaveRequest::c_uNoSlot, true); }
	// Forgets every slot's content and the player profile's.
	void ClearAllSave();
	// Whether the slot's file existed when the context joined its scene, or
	// was last read whole and sound, or last written.
	bool IsSlotSaveFileExist(unsigned slot) const { return slot < c_uSlotCount && m_aSlotHelpers[slot].IsFileExists(); }
	// The file of the slot (empty past the count).
	oCTString<char> GetSlotSaveFilePath(unsigned slot) const;

	unsigned GetQueuedCount() const { return m_aQueue.GetLength(); }
	bool HasCurrentRequest() const { return m_bHasCurrent; }
	unsigned GetClearCount() const { return m_uClearCount; }
	// The current slot's game save (bound to the scene while the context is
	// in one), or null for a slot past the count.
	oCK7GameSave* GetCurrentGameSave() { return m_uCurrentProgressionSlot < c_uSlotCount ? &m_aSlots[m_uCurrentProgressionSlot] : nullptr; }
	oCK7SettingsProfile* GetSettingsProfile() const { return m_pSettings; }
	oCK7PlayerProfile* GetPlayerProfile() { return &m_oProfile; }

	unsigned m_uCurrentProgressionSlot = 0;
	bool m_bRequestsEnabled = true;
	oCTCallSafeSignal1<oSK7SaveRequest&> m_oOnRequestStarted;
	oCTCallSafeSignal1<oSK7SaveRequest&> m_oOnRequestEnded;

private:
	void _CreateNewRequest(oSK7SaveRequest::ETarget target, oSK7SaveRequest::EAction action, unsigned slot, bool reload);
	void _Run(oSK7SaveRequest& request);
	oCSaveHelper* _GetHelper(oSK7SaveRequest const& request);
	// The saves manager's end of the current file request.
	void _OnFileOver(bool result);
	void _StopListening();
	void _ResetAfterFailedLoad(oSK7SaveRequest const& request);

	oCTVector<oSK7SaveRequest> m_aQueue; // oldest first; the newest runs first
	oCCallScheduleStep m_oUpdateStep;
	oCK7SettingsProfile* m_pSettings = nullptr; // owned
	oCK7PlayerProfile m_oProfile;
	oCK7GameSave m_aSlots[c_uSlotCount];
	oCSaveHelper m_oProfileHelper;
	oCSaveHelper m_oSettingsHelper;
	oCSaveHelper m_aSlotHelpers[c_uSlotCount];
	// The file request the saves manager runs.
	oSK7SaveRequest m_oCurrent;
	bool m_bHasCurrent = false;
	unsigned m_uClearCount = 0;
};
