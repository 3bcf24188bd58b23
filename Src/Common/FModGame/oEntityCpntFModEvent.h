#pragma once
// The entity's event component: activating it starts one 3D instance of its
// event at the entity (or a bone or locator of one of its graphic objects);
// its volume and any of the event's parameters follow values that siblings
// publish. With auto-deactivation (the default) each activation is a
// one-shot that plays out where it started; without it the instances are
// tracked: they follow the locator every LastUpdate (priority 85), pause
// with the scene when asked, restart at their end or deactivate the
// component, and fade out at the deactivation.
//
//     settings.SetAutoDeactivate(false);
//     settings.m_bRestartOnEnd = true;       // a loop that survives its end
//     settings.m_oVolume.SetCpntAndSignal("Speed", id);
//
// The parameter bindings mirror the event's parameters at registration:
// kept by name, new ones added with an empty picker, the others dropped.
// An instance started while the scene is paused starts paused.
//
// Stored forms: the parameter binding (1.0) its name and picker; the
// settings (1.4) after the base the event in place, from minor 1
// restart-on-end, from 2 the locator, from 3 the volume picker and the
// bindings, from 4 follow-game-pause. Main thread only.

#include "AudioFMod/oFModEvent.h"
#include "GameEntity/Spawning/oEntityLocators.h"
#include "GameEntity/oEntityCpnt.h"

class oCGameScene;

class oCEntityCpntFModEventParamSettings : public oISerializable
{
	oREFLECTED_VIRTUAL_CLASS(oCEntityCpntFModEventParamSettings, oISerializable, 0x1147F6CF)
public:
	oCEntityCpntFModEventParamSettings() = default;
	bool Serialize(oISerializer& s) override;
	void BuildShortName(oCTString<char>& out) const override { out += m_sParamName; }

	oCTString<char> m_sParamName;
	oCEntityCpntValuePicker m_oParamValue; // float
};

class oCEntityCpntFModEventSettings : public oIEntityCpntSettings
{
	oREFLECTED_VIRTUAL_CLASS(oCEntityCpntFModEventSettings, oIEntityCpntSettings, 0x1143EA38)
public:
	static constexpr unsigned c_uMinor = 4;

	oCEntityCpntFModEventSettings();
	~oCEntityCpntFModEventSettings() override;

	oIMetaClass const* GetCpntMetaClass() const override;
	bool Serialize(oISerializer& s) override;
	// Resolves the event and brings the bindings in step with its parameters.
	void OnGameRegister(oCEntitySettings& owner) override;
	void OnGameUnregister(oCEntitySettings& owner) override;
	bool GetDefaultAutoDeactivate() const override { return true; }

	// The bindings made to mirror the event's parameters (registration).
	void _SynchronizeParams();

	oCFModDataDrivenEvent m_oEvent;
	bool m_bRestartOnEnd = false;
	oC3dGraphicObjectCpntLocator m_oLocator;
	oCEntityCpntValuePicker m_oVolume;                        // float, 1.0
	oCTVector<oCEntityCpntFModEventParamSettings*> m_aParams; // owned
	bool m_bFollowGamePause = false;
};

class oCEntityCpntFModEvent : public oIEntityCpnt
{
	oREFLECTED_VIRTUAL_CLASS(oCEntityCpntFModEvent, oIEntityCpnt, 0x1143EA3A)
public:
	static constexpr int c_iLastUpdatePriority = 85;

	oCEntityCpntFModEvent() = default;
	~oCEntityCpntFModEvent() override;

	void Link() override;
	void Unlink() override;
	// The tracked instances follow the locator.
	void LastUpdate(oSTime const& time) override;
	void DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info) const override;

	// On the scene's pause signal: each tracked instance once per change.
	void SetPaused(bool paused);

	oCTVector<oCFModEvent3dInstance*> const& GetInstances() const { return m_aInstances; }
	// Where the sound sits now.
	oCVec3 ComputePosition() const;

protected:
	void InternActivate() override;
	void InternDeactivate() override;

private:
	oCEntityCpntFModEventSettings const& _Settings() const { return GetSettingsAs<oCEntityCpntFModEventSettings>(); }
	oCGameScene* _Scene() const;
	void _StartNewInstance();
	void _ApplyParameters(oCFModEventInstance& instance) const;
	void _ApplyParametersToAllInstance();
	void _OnParamValueChange(oCEntityValueUnion const&) { _ApplyParametersToAllInstance(); }
	void _OnInstanceFinished(oCFModEventInstance& instance, bool);
	void _StopAllInstances(bool immediate);
	void _Forget(oCFModEvent3dInstance& instance);

	oCWorldLocator m_oWorldLocator;
	oCTVector<oCFModEvent3dInstance*> m_aInstances; // the bank set's
	oCEntityCpntValueListener m_oVolumeListener;
	oCTVector<oCEntityCpntValueListener*> m_aParamListeners; // owned
	oCGameScene* m_pPauseScene = nullptr;                    // whose pause signal holds SetPaused
	bool m_bPaused = false;
};
