#pragma once
// Switches sibling components by the master level the scene runs: each
// entry pairs a level with a component. At activation an entry's component
// is activated when its level is streamed in (master, sibling or
// dependency), deactivated otherwise; at each later master-level change,
// activated only when its level is the new master. Two entries of one level
// switch together. Deactivated, the selector leaves the components as they
// are. An entry without a component does nothing; one without a level is
// reported by the level check. Main thread only.

#include "GameEntity/oEntityCpnt.h"
#include "GameEntity/oEntityCpntPicker.h"
#include "Kernel/Containers/oVector.h"
#include "Resource/oResourceRef.h"

class oCGameScene;

// Stored: the level, then the component picker.
class oCK7EntitySceneSelectorEntrySettings : public oISerializable
{
	oREFLECTED_VIRTUAL_CLASS(oCK7EntitySceneSelectorEntrySettings, oISerializable, 297596066)
public:
	oCK7EntitySceneSelectorEntrySettings() = default;
	bool Serialize(oISerializer& s) override;

	oCResourceRef m_rLevel; // a level stream
	oCEntityCpntPicker m_oCpnt;
};

// Stored (1.1) after the settings base: since 1.1 the entries.
class oCK7EntityCpntSceneSelectorSettings : public oIEntityCpntSettings
{
	oREFLECTED_VIRTUAL_CLASS(oCK7EntityCpntSceneSelectorSettings, oIEntityCpntSettings, 297591986)
public:
	static constexpr unsigned c_uMinor = 1;

	oCK7EntityCpntSceneSelectorSettings() = default;
	oIMetaClass const* GetCpntMetaClass() const override;
	bool Serialize(oISerializer& s) override;
	void OnGameRegister(oCEntitySettings& owner) override;
	void OnGameUnregister(oCEntitySettings& owner) override;
	void GameCheck(oSGameCheck::EType type, oCGameReport& report, oCEntitySettings const& owner) const override;
	int GetDisplayPriority() const override { return 1000; }
	oCK7EntitySceneSelectorEntrySettings& AddEntry(oCResourceRef const& level, oCTStr<char> const& cpnt);

	oCTVector<oCK7EntitySceneSelectorEntrySettings> m_aEntries; // in designer order
};

struct oCK7EntitySceneSelectorEntry
{
	void Init(oCK7EntitySceneSelectorEntrySettings const& settings, oCEntity const& entity);
	void Destroy() { m_pCpnt = nullptr; }

	oCK7EntitySceneSelectorEntrySettings const* m_pSettings = nullptr;
	oIEntityCpnt* m_pCpnt = nullptr; // may be null
};

class oCK7EntityCpntSceneSelector : public oIEntityCpnt
{
	oREFLECTED_VIRTUAL_CLASS(oCK7EntityCpntSceneSelector, oIEntityCpnt, 297591987)
public:
	oCK7EntityCpntSceneSelector() = default;
	oCK7EntityCpntSceneSelectorSettings const& Settings() const { return GetSettingsAs<oCK7EntityCpntSceneSelectorSettings>(); }
	void Link() override;
	void Unlink() override;
	// Each entry's component on when its level is the new master level.
	void LevelChanged(oCResourceRef const& level);

	oCTVector<oCK7EntitySceneSelectorEntry> m_aEntries;

protected:
	void InternActivate() override;
	void InternDeactivate() override;

private:
	oCGameScene* m_pSubscribed = nullptr; // whose level changes are followed
};
