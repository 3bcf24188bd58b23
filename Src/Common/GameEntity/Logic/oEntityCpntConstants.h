#pragma once
// Two bridge components.
//
// The constant value (oCEntityCpntConstantValue) publishes the designer's
// value on 265472356 plus the value's kind each time it is activated (it is
// activated on start by default). SetValue pushes a value of the same kind
// through the same signal without activation (spawners hand values to their
// entities so); a value of another kind is ignored, and the settings keep the
// designer's value for the next activation.
//
// The game call (oCEntityCpntGameCall) fires its settings' game-call signal
// on each activation, in the name of the level object that owns the entity
// template: every attached call is scheduled after its own delay. Its
// auto-deactivate is locked on, so every activation request fires once.
// Main thread only.

#include "Engine/Calls/oGameCallSignal.h"
#include "GameEntity/oEntityCpnt.h"

class oCEntityCpntConstantValueSettings : public oIEntityCpntSettings
{
	oREFLECTED_VIRTUAL_CLASS(oCEntityCpntConstantValueSettings, oIEntityCpntSettings, 265467094)
public:
	// Activated on start; a float 0.
	oCEntityCpntConstantValueSettings();
	oIMetaClass const* GetCpntMetaClass() const override;
	// The base, then the value.
	bool Serialize(oISerializer& s) override;
	bool GetDefaultActivateOnStart() const override { return true; }

	oCEntityValueUnion m_oValue;
};

class oCEntityCpntConstantValue : public oIEntityCpnt
{
	oREFLECTED_VIRTUAL_CLASS(oCEntityCpntConstantValue, oIEntityCpnt, 265467099)
public:
	static constexpr int c_iFirstValueSignalId = 265472356; // + the value's kind

	oCEntityCpntConstantValue() = default;
	oTEntityValueSignal* GrabValueSignal(int id) override;
	oCEntityValueUnion::EType GetValueType() const { return _Settings().m_oValue.GetType(); }
	// Publishes the value when it is of the settings' kind.
	void SetValue(oCEntityValueUnion const& value);

protected:
	void InternActivate() override { m_oValue.Call(_Settings().m_oValue); }

private:
	oCEntityCpntConstantValueSettings const& _Settings() const { return GetSettingsAs<oCEntityCpntConstantValueSettings>(); }

	oTEntityValueSignal m_oValue;
};

class oCEntityCpntGameCallSettings : public oIEntityCpntSettings
{
	oREFLECTED_VIRTUAL_CLASS(oCEntityCpntGameCallSettings, oIEntityCpntSettings, 260119399)
public:
	static constexpr unsigned c_uMinor = 1;

	// Auto-deactivate on; the signal's calls resolve through these settings.
	oCEntityCpntGameCallSettings();
	oIMetaClass const* GetCpntMetaClass() const override;
	// The base; minor 0: a picker, dropped; the signal; minor 0: a second
	// signal, dropped.
	bool Serialize(oISerializer& s) override;
	// The signal joins the scene of the level object owning the template.
	void OnGameRegister(oCEntitySettings& owner) override;
	void OnPostGameRegister(oCEntitySettings& owner) override;
	void OnGameUnregister(oCEntitySettings& owner) override;
	// The base check, then the signal's, on the owning level object.
	void GameCheck(oSGameCheck::EType type, oCGameReport& report, oCEntitySettings const& owner) const override;
	int GetDisplayPriority() const override { return 980; }
	bool GetDefaultAutoDeactivate() const override { return true; }
	bool IsAutoDeactivateLocked() const override { return true; }

	// Schedules the attached calls in the name of the owning level object;
	// nothing without one.
	void Fire() const;

	oCGameCallSignal& GrabSignal() { return m_oSignal; }
	oCGameCallSignal const& GetSignal() const { return m_oSignal; }

private:
	mutable oCGameCallSignal m_oSignal; // firing schedules, it changes nothing stored
	// The second signal of minor-0 files: its calls, made by the read, are
	// kept until the next read or the settings' end, never fired or written.
	oCGameCallSignal m_oOldSignal;
};

class oCEntityCpntGameCall : public oIEntityCpnt
{
	oREFLECTED_VIRTUAL_CLASS(oCEntityCpntGameCall, oIEntityCpnt, 260119401)
public:
	oCEntityCpntGameCall() = default;

protected:
	void InternActivate() override { GetSettingsAs<oCEntityCpntGameCallSettings>().Fire(); }
};
