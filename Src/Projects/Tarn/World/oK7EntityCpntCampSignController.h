#pragma once
// oCK7EntityCpntCampSignController: the sign at a camp's entrance. While its
// detector sees a hero the HUD shows the camp panel (title, best score, the
// three medals won and their rewards), filled once per entry; a hero's
// interaction press there bounces the panel and, 0.3 s later, enters the
// camp (unless the scene is in a camp already). The press is eaten, so no
// other reader acts on it. After a press the sign stays inert: entering
// the camp changes the level.
//
//     idle -> hero seen: panel shown -> press: 0.3 s -> EnterCamp()
//          <- hero gone: panel hidden
//
// Stored (1.2): the settings base, the zone detector, (1.0-1.1: a level
// reference, discarded) from 1.1 the title, from 1.2 the camp. Main thread
// only.

#include "Engine/Pointers/oGoPtr.h"
#include "GameEntity/oEntityCpnt.h"
#include "GameEntity/oEntityCpntPicker.h"
#include "Localization/oLocalSentence.h"

class oCEntityCpntGpnDetector;
class oCK7CampAreaGo;
class oCK7GameScene;

class oCK7EntityCpntCampSignControllerSettings : public oIEntityCpntSettings
{
	oREFLECTED_VIRTUAL_CLASS(oCK7EntityCpntCampSignControllerSettings, oIEntityCpntSettings, 293531960)
public:
	static constexpr unsigned c_uMinor = 2;

	oCK7EntityCpntCampSignControllerSettings();
	oIMetaClass const* GetCpntMetaClass() const override;
	bool Serialize(oISerializer& s) override;
	void OnGameRegister(oCEntitySettings& owner) override;
	void OnPostGameRegister(oCEntitySettings& owner) override;
	void OnGameUnregister(oCEntitySettings& owner) override;
	int GetDisplayPriority() const override { return 1000; }
	bool GetDefaultAutoDeactivate() const override { return false; }
	bool IsAutoDeactivateLocked() const override { return true; }

	oCEntityCpntPicker m_oZoneDetector; // a hero seen by it is at the sign
	oCTGoPtr<oCK7CampAreaGo> m_oCampArea;
	oCLocalSentence m_oTitle; // the camp panel's
};

class oCK7EntityCpntCampSignController : public oIEntityCpnt
{
	oREFLECTED_VIRTUAL_CLASS(oCK7EntityCpntCampSignController, oIEntityCpnt, 293531981)
public:
	static constexpr int c_iPrePriority = 1001;
	static constexpr float c_fLoadDelay = 0.3f; // [Units: s]

	oCK7EntityCpntCampSignController() = default;
	oCK7EntityCpntCampSignControllerSettings const& Settings() const { return GetSettingsAs<oCK7EntityCpntCampSignControllerSettings>(); }

	void Link() override;
	void Unlink() override;
	void PreUpdate(oSTime const& time) override;

	bool IsHeroInZone() const { return m_bHeroInZone; }
	bool IsConfirmed() const { return m_bConfirmed; }
	float GetLoadDelay() const { return m_fLoadDelay; }

protected:
	void InternActivate() override;
	void InternDeactivate() override;

private:
	oCK7GameScene* _GetGameScene() const;
	void _CheckZone(oCK7GameScene* scene);
	void _CheckInput(oCK7GameScene& scene);
	void _EnterCamp();

	bool m_bHeroInZone = false;
	bool m_bConfirmed = false;
	float m_fLoadDelay = 0.f;
	oCEntityCpntGpnDetector* m_pZoneDetector = nullptr;
};
