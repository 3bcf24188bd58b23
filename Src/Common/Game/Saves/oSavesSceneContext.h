#pragma once
// oCSavesSceneContext: the saves of one scene (one profile, one settings
// object and a fixed number of progression slots) behind requests that the
// saves manager (oSavesManager.h) runs one at a time.
//
//     saves->m_bRequestsEnabled = true;
//     saves->LoadProfile();                       // runs now when nothing is current
//     saves->SynchroniseProgressionSlotWithGameScene(0); // always runs now
//     saves->m_bRequestsEnabled = false;          // new requests dropped, silently
//
// A subclass chooses the payload classes (a null class keeps no object of
// that kind) and the file names. A request made while another is current
// waits; the newest queued request runs first, one per frame (PreUpdate, in
// the scene's scheduler at priority 7000), and a request equal to a queued
// one is dropped. Listeners hear each request start and end with its result;
// a request made by a listener of the end waits for the next frame, since
// the ending request is still current. A request for a slot past the count
// is refused with an error: both signals fire and the result is false.
// A synchronise or an apply runs at once on the slot's game save.
// Main thread only.

#include "Basis/oGameScene.h"
#include "Game/Saves/oSavesManager.h"
#include "Kernel/Runtime/oSignal.h"
#include "Threading/oScheduler.h"

class oCGameSave;
class oIMetaClass;

struct oESaveTarget
{
	enum EType : unsigned
	{
		Profile = 0,
		Settings = 1,
		Slot = 2,
	};
	static constexpr unsigned c_uCount = 3;
	// "Profile", "Settings", "Slot"; empty past the table.
	static oCTStr<char> GetLabel(unsigned value);
};

struct oESaveAction
{
	enum EType : unsigned
	{
		Load = 0,
		Save = 1,
		Delete = 2,
		SynchroniseWithGameScene = 3,
		ApplyToGameScene = 4,
	};
	static constexpr unsigned c_uCount = 5;
	// "Load", "Save", "Delete", "Synchronise with GameScene", "Apply to
	// GameScene"; empty past the table.
	static oCTStr<char> GetLabel(unsigned value);
};

class oCSaveContextRequest
{
public:
	static constexpr unsigned c_uNoSlot = 0xFFFFFFFFu;
	// Short names for the listeners' switches.
	static constexpr oESaveTarget::EType Profile = oESaveTarget::Profile;
	static constexpr oESaveTarget::EType Settings = oESaveTarget::Settings;
	static constexpr oESaveTarget::EType Slot = oESaveTarget::Slot;
	static constexpr oESaveAction::EType Load = oESaveAction::Load;
	static constexpr oESaveAction::EType Save = oESaveAction::Save;
	static constexpr oESaveAction::EType Delete = oESaveAction::Delete;
	static constexpr oESaveAction::EType SynchroniseWithScene = oESaveAction::SynchroniseWithGameScene;
	static constexpr oESaveAction::EType ApplyToScene = oESaveAction::ApplyToGameScene;

	bool IsSame(oCSaveContextRequest const& o) const
	{
		return m_eTarget == o.m_eTarget && m_eAction == o.m_eAction && m_uSlot == o.m_uSlot && m_bReloadLevels == o.m_bReloadLevels;
	}

	// Links of the context's queue (null outside it).
	oCSaveContextRequest* m_pNext = nullptr;
	oCSaveContextRequest* m_pPrevious = nullptr;
	void* m_pOwningList = nullptr;
	oESaveTarget::EType m_eTarget = Profile;
	oESaveAction::EType m_eAction = Load;
	unsigned m_uSlot = c_uNoSlot;
	// Applying a slot reloads its master levels (true in every other request).
	bool m_bReloadLevels = true;
	bool m_bResult = false;
};

class oCSavesSceneContext : public oIGameSceneContext
{
	oREFLECTED_VIRTUAL_CLASS(oCSavesSceneContext, oIGameSceneContext, 298116380)
public:
	static constexpr int c_iUpdatePriority = 7000;
	static oCTStr<char> const c_sDefaultPlayerProfileSaveFileName;
	static oCTStr<char> const c_sDefaultSettingsSaveFileName;
	static oCTStr<char> const c_sDefaultGameSlotSaveFileName;

	oCSavesSceneContext();
	~oCSavesSceneContext() override;

	// Creates the payloads of the chosen classes and binds their files.
	void AddToScene(oIGameScene& scene) override;
	void RemoveFromScene(oIGameScene& scene) override;
	// Queued requests are dropped unexecuted; the current one runs on.
	void PostGameStop() override;
	// Empties every slot's game save.
	virtual void ClearAllSave();
	// Runs the next queued request when none is current.
	virtual void PreUpdate(oSTime const& time);

	// The payload classes; the null class (oCNullClass) keeps none.
	virtual oIMetaClass const* GetProfileMetaClass() const;
	virtual oIMetaClass const* GetSettingsMetaClass() const;
	// A class of oCGameSave's kind, or the null class.
	virtual oIMetaClass const* GetProgressionSlotsMetaClass() const;
	virtual unsigned GetNbPlayerProgressionSlots() const { return 1; }
	virtual oCTStr<char> GetProfileFileName() const { return c_sDefaultPlayerProfileSaveFileName; }
	virtual oCTStr<char> GetSettingsFileName() const { return c_sDefaultSettingsSaveFileName; }
	// One name for every slot: the slot number is not part of it.
	virtual oCTStr<char> GetProgressionSlotsFileName(unsigned slot) const { return c_sDefaultGameSlotSaveFileName; }

	void LoadProfile() { _CreateNewRequest(oESaveTarget::Profile, oESaveAction::Load, oCSaveContextRequest::c_uNoSlot, true); }
	void SaveProfile() { _CreateNewRequest(oESaveTarget::Profile, oESaveAction::Save, oCSaveContextRequest::c_uNoSlot, true); }
	void DeleteProfile() { _CreateNewRequest(oESaveTarget::Profile, oESaveAction::Delete, oCSaveContextRequest::c_uNoSlot, true); }
	void LoadSettings() { _CreateNewRequest(oESaveTarget::Settings, oESaveAction::Load, oCSaveContextRequest::c_uNoSlot, true); }
	void SaveSettings() { _CreateNewRequest(oESaveTarget::Settings, oESaveAction::Save, oCSaveContextRequest::c_uNoSlot, true); }
	void DeleteSettings() { _CreateNewRequest(oESaveTarget::Settings, oESaveAction::Delete, oCSaveContextRequest::c_uNoSlot, true); }
	// One load per slot, from slot 0 up.
	void LoadAllProgressionSlot();
	void SaveProgressionSlot(unsigned slot) { _CreateNewRequest(oESaveTarget::Slot, oESaveAction::Save, slot, true); }
	void DeleteProgressionSlot(unsigned slot) { _CreateNewRequest(oESaveTarget::Slot, oESaveAction::Delete, slot, true); }
	void SynchroniseProgressionSlotWithGameScene(unsigned slot)
	{
		_CreateNewRequest(oESaveTarget::Slot, oESaveAction::SynchroniseWithGameScene, slot, true);
	}
	void ApplyProgressionSlotToGameScene(unsigned slot, bool reload) { _CreateNewRequest(oESaveTarget::Slot, oESaveAction::ApplyToGameScene, slot, reload); }
	// Frees every queued request; the current one is left alone.
	void ClearAllRequest();

	// Whether the slot's file existed when the context joined its scene, or
	// was last read whole and sound, or last written (false past the count).
	bool IsSlotSaveFileExist(unsigned slot) const { return slot < m_aSlotHelpers.GetLength() && m_aSlotHelpers[slot]->IsFileExists(); }
	// The file of the slot (empty past the count or outside a scene).
	oCTString<char> GetSlotSaveFilePath(unsigned slot) const;
	unsigned GetQueuedCount() const { return m_uQueueCount; }
	bool HasCurrentRequest() const { return m_pCurrentRequest != nullptr; }
	unsigned GetSlotCount() const { return m_apSlots.GetLength(); }
	oISerializable* GetProfileObject() const { return m_pProfile; }
	oISerializable* GetSettingsObject() const { return m_pSettings; }
	oCGameSave* GetSlotSave(unsigned slot) const { return slot < m_apSlots.GetLength() ? m_apSlots[slot] : nullptr; }

	unsigned m_uCurrentProgressionSlot = 0;
	bool m_bRequestsEnabled = true;
	oCTCallSafeSignal1<oCSaveContextRequest&> m_oOnRequestStarted;
	oCTCallSafeSignal1<oCSaveContextRequest&> m_oOnRequestEnded;

protected:
	// After a failed load of that request's object: the subclass resets
	// what the load may have left half read (a slot is emptied here).
	virtual void _OnLoadFailed(oCSaveContextRequest const& request);
	void _ClearCurrentRequest();

private:
	void _CreateNewRequest(oESaveTarget::EType target, oESaveAction::EType action, unsigned slot, bool reload);
	void _CheckNextRequestExecution();
	// Fires both signals around the synchronise or apply, result true when
	// the slot exists.
	void _QuickExecute(oCSaveContextRequest& request);
	void _LoadFile(oCSaveHelper& helper);
	void _SaveFile(oCSaveHelper& helper);
	void _DeleteFile(oCSaveHelper& helper);
	void _OnLoadOver(bool result) { _OnFileOver(result); }
	void _OnSaveOver(bool result) { _OnFileOver(result); }
	void _OnDeleteOver(bool result) { _OnFileOver(result); }
	void _OnFileOver(bool result);
	void _StopListening();
	void _PushFront(oCSaveContextRequest& request);
	void _Unlink(oCSaveContextRequest& request);
	void _DestroyPayloads();

	oISerializable* m_pProfile = nullptr; // owned
	oCSaveHelper m_oProfileHelper;
	oISerializable* m_pSettings = nullptr; // owned
	oCSaveHelper m_oSettingsHelper;
	oCTVector<oCGameSave*> m_apSlots;        // owned
	oCTVector<oCSaveHelper*> m_aSlotHelpers; // owned, same index
	unsigned m_uQueueCount = 0;
	oCSaveContextRequest* m_pQueueFirst = nullptr; // the newest
	oCSaveContextRequest* m_pQueueLast = nullptr;
	oCSaveContextRequest* m_pCurrentRequest = nullptr; // owned
	oCCallScheduleStep m_oUpdateStep;
};
