#pragma once
// oCK7EntityCpntTutorialTrigger: shows the HUD's tutorial panel (title,
// description, picture, up to two game inputs) while its detector sees a
// component's node, and hides it when the zone empties; a show-once
// trigger then stays quiet until it is linked again (nothing is saved, so
// a reloaded level shows it again). A trigger naming the hero switch as
// its first input never shows in two-player mode, where no switch exists.
//
//     zone occupied (first node a component's) -> ShowTutoPanel, each frame
//     zone empty after showing                 -> HideTutoPanel, once
//
// A picture that does not load shows the panel without one (and is
// reported). Stored (1.3): the settings base, the title, the description,
// the detector, from 1.1 the picture, from 1.2 the two input names, from
// 1.3 show-once. Main thread only.

#include "GameEntity/oEntityCpnt.h"
#include "GameEntity/oEntityCpntPicker.h"
#include "Localization/oLocalSentence.h"
#include "Render/Materials/oTexture.h"

class oCEntityCpntGpnDetector;

class oCK7EntityCpntTutorialTriggerSettings : public oIEntityCpntSettings
{
	oREFLECTED_VIRTUAL_CLASS(oCK7EntityCpntTutorialTriggerSettings, oIEntityCpntSettings, 298712980)
public:
	static constexpr unsigned c_uMinor = 3;
	// The game input whose icon means nothing with two players.
	static constexpr int c_iSwitchHeroInput = 23;

	oCK7EntityCpntTutorialTriggerSettings();
	oIMetaClass const* GetCpntMetaClass() const override;
	bool Serialize(oISerializer& s) override;
	void OnGameRegister(oCEntitySettings& owner) override;
	void OnPostGameRegister(oCEntitySettings& owner) override;
	void OnGameUnregister(oCEntitySettings& owner) override;

	oCEntityCpntPicker m_oDetectorPicker;
	oCLocalSentence m_oTitle;
	oCLocalSentence m_oDescription;
	oCTResourceRef<oCTexture> m_rPicture;
	oCTString<char> m_sPrimaryInput;   // a game input's label
	oCTString<char> m_sSecondaryInput; // empty: no second icon
	bool m_bShowOnce = true;
};

class oCK7EntityCpntTutorialTrigger : public oIEntityCpnt
{
	oREFLECTED_VIRTUAL_CLASS(oCK7EntityCpntTutorialTrigger, oIEntityCpnt, 298716493)
public:
	static constexpr int c_iPrePriority = 1000;

	oCK7EntityCpntTutorialTrigger() = default;
	oCK7EntityCpntTutorialTriggerSettings const& Settings() const { return GetSettingsAs<oCK7EntityCpntTutorialTriggerSettings>(); }

	void Link() override;
	void Unlink() override;
	void PreUpdate(oSTime const& time) override;

	bool IsPanelVisible() const { return m_bPanelVisible; }
	bool CanShow() const { return m_bCanShow; }
	void _SetVisibleTutoPanel(bool show);

protected:
	void InternActivate() override;
	void InternDeactivate() override;

private:
	oCEntityCpntGpnDetector* m_pDetector = nullptr; // not owned
	bool m_bPanelVisible = false;
	bool m_bCanShow = true;
};
