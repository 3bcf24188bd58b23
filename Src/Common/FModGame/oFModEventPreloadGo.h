#pragma once
// Asks for the data of chosen event groups of one bank set while the level
// wants them: at game start when asked, or on script request. Requests are
// counted: as many releases as loads unload the data, and the count goes to
// saves.
//
//     preload.Sc_RequestSyncLoadData();    // count 1: the groups load
//     preload.Sc_RequestSyncLoadData();    // count 2
//     preload.Sc_RequestSyncUnloadData();  // count 1: still loaded
//     preload.Sc_RequestSyncUnloadData();  // count 0: unloaded
//
// Stored form (1.0): the group list in place, then load-on-start. Main
// thread only.

#include "AudioFMod/oFModEventProject.h"
#include "Engine/Objects/oImmaterialGo.h"
#include "Engine/Saves/oStateSave.h"

class oCFModEventPreloadGoState : public oIGoState
{
	oREFLECTED_VIRTUAL_CLASS(oCFModEventPreloadGoState, oIGoState, 0x08E328B8)
public:
	oCFModEventPreloadGoState() = default;
	bool Serialize(oISerializer& s) override;

	unsigned m_uLoadRequestsCount = 0;
};

class oCFModEventGroupsPreloadGo : public oIImmaterialGo
{
	oREFLECTED_VIRTUAL_CLASS(oCFModEventGroupsPreloadGo, oIImmaterialGo, 0x229D)
public:
	oCFModEventGroupsPreloadGo() = default;

	bool Serialize(oISerializer& s) override;
	void OnGameRegister() override;
	void OnGameUnregister() override;
	void GameStart() override;
	// Unloads once when requests are outstanding; the count goes to 0.
	void GameStop() override;
	oIMetaType const* GetGoStateType() const override;
	void SaveGoState(oIGoState& state) const override;
	void LoadGoState(oIGoState const& state) override;

	void RequestSyncLoadData();
	// Nothing at count 0.
	void RequestSyncUnloadData();
	void SyncLoadData() { m_oGroups.LoadData(); }
	void SyncUnloadData() { m_oGroups.UnloadData(); }
	void Sc_RequestSyncLoadData() { RequestSyncLoadData(); }
	void Sc_RequestSyncUnloadData() { RequestSyncUnloadData(); }

	unsigned GetLoadRequestsCount() const { return m_uLoadRequestsCount; }

	oCFModEventGroupsList m_oGroups;
	bool m_bLoadOnStart = false;

private:
	unsigned m_uLoadRequestsCount = 0;
};
