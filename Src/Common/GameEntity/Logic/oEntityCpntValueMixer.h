#pragma once
// The value mixer: one vector made of several that siblings publish, each
// scaled by a constant weight and added up (weights are not normalised:
// 0.5 and 0.5 average, -1 subtracts). While active it publishes on 265455237
// at its activation and at every change of an input, inside the change's
// notification; an input whose publisher is missing adds its picker's
// default vector times its weight. Inactive, it publishes nothing and its
// consumers keep the last sum. Main thread only.

#include "GameEntity/oEntityCpnt.h"

class oCMixerValue : public oISerializable
{
	oREFLECTED_VIRTUAL_CLASS(oCMixerValue, oISerializable, 272369363)
public:
	oCMixerValue() = default;
	// The weight (a NaN fails the read), then the value picker.
	bool Serialize(oISerializer& s) override;

	float m_fWeight = 1.f;
	oCEntityCpntValuePicker m_oValue; // vec3
};

class oCEntityCpntValueMixerSettings : public oIEntityCpntSettings
{
	oREFLECTED_VIRTUAL_CLASS(oCEntityCpntValueMixerSettings, oIEntityCpntSettings, 272368900)
public:
	oCEntityCpntValueMixerSettings() = default;
	oIMetaClass const* GetCpntMetaClass() const override;
	// The base, then the inputs.
	bool Serialize(oISerializer& s) override;
	// Each input's picker gets these settings as owner and the type vec3.
	void OnGameRegister(oCEntitySettings& owner) override;
	void OnGameUnregister(oCEntitySettings& owner) override;
	int GetDisplayPriority() const override { return 990; }
	oCMixerValue& AddInput(float weight, oCTStr<char> const& cpnt, int signal);

	oCTVector<oCMixerValue> m_avInputs;
};

class oCEntityCpntValueMixer : public oIEntityCpnt
{
	oREFLECTED_VIRTUAL_CLASS(oCEntityCpntValueMixer, oIEntityCpnt, 272368905)
public:
	static constexpr int c_iOutputSignalId = 265455237;

	oCEntityCpntValueMixer() = default;
	void Link() override;
	void Unlink() override;
	oTEntityValueSignal* GrabValueSignal(int id) override { return id == c_iOutputSignalId ? &m_oOutput : oIEntityCpnt::GrabValueSignal(id); }

protected:
	void InternActivate() override;
	void InternDeactivate() override;

private:
	void _OnValueChange(oCEntityValueUnion const&) { _ComputeMixedValue(); }
	void _ComputeMixedValue();
	void _Listen(bool on);

	oCTVector<oCEntityCpntValueListener> m_aListeners; // one per input, built in place at link
	oCEntityValueUnion m_oSum;
	oTEntityValueSignal m_oOutput;
};
