#pragma once
// Activates a sibling at the moment its own entity leaves its ready state
// (despawned or destroyed), before the entity's components stop: a drop, a
// sound, a count. Main thread only.

#include "GameEntity/oEntityCpnt.h"
#include "GameEntity/oEntityCpntPicker.h"

// Stored (1.0) after the settings base: the picker.
class oCK7EntityCpntActivateOnDespawnSettings : public oIEntityCpntSettings
{
	oREFLECTED_VIRTUAL_CLASS(oCK7EntityCpntActivateOnDespawnSettings, oIEntityCpntSettings, 307296107)
public:
	oCK7EntityCpntActivateOnDespawnSettings();
	oIMetaClass const* GetCpntMetaClass() const override;
	int GetDisplayPriority() const override { return 1000; }
	bool Serialize(oISerializer& s) override;
	void OnGameRegister(oCEntitySettings& owner) override;
	void OnGameUnregister(oCEntitySettings& owner) override;

	oCEntityCpntPicker m_oOnDespawnCpnt;
};

class oCK7EntityCpntActivateOnDespawn : public oIEntityCpnt
{
	oREFLECTED_VIRTUAL_CLASS(oCK7EntityCpntActivateOnDespawn, oIEntityCpnt, 307296108)
public:
	oCK7EntityCpntActivateOnDespawnSettings const& Settings() const { return GetSettingsAs<oCK7EntityCpntActivateOnDespawnSettings>(); }
	void Link() override;
	void Unlink() override;
	oIEntityCpnt* GetOnDespawnCpnt() const { return m_pOnDespawnCpnt; }

protected:
	void InternActivate() override;
	void InternDeactivate() override;

private:
	void _OnLeavingReady(oCEntity& entity);

	oIEntityCpnt* m_pOnDespawnCpnt = nullptr;
};
