/*
 * Scales several vec3 inputs by constant weights and publishes their sum. The settings hold the
 * weight and picker pairs, filled by a read or by AddInput. Link builds one listener per pair in
 * the same order, so an index names the same input in both lists. Activation gives every listener
 * one shared callback, and a change of any input recomputes the whole sum. Deactivation only takes
 * the callbacks away; the listeners themselves live until Unlink.
 */
#include "GameEntity/Logic/oEntityCpntValueMixer.h"

#include <cmath>

#include "GameEntity/oEntity.h"
#include "GameEntity/oEntityDefinitions.h"
#include "Kernel/Runtime/oConsole.h"
#include "Reflection/oMetaClass.h"

void oCMixerValue::StaticConstructor(oCMetaClass& meta) { meta.SetLabel("Mixer Value"); }
oREGISTER_CLASS(oCMixerValue)

bool oCMixerValue::Serialize(oISerializer& s)
{
	if (!oISerializable::Serialize(s) || !s.Serialize(m_fWeight, "m_fWeight") || !s.Serialize(m_oValue, "m_oValue"))
		return false;
	// Only a read is checked, and only for NaN: an infinite weight passes. A single NaN weight
	// would turn all three components of the sum into NaN.
	if (!s.IsSaving() && std::isnan(m_fWeight))
	{
		oReportError("Entity", "a value mixer input holds a weight that is not a number: it is not read");
		return false;
	}
	return true;
}

void oCEntityCpntValueMixerSettings::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Value Mixer");
	meta.SetIcon("Editor/Icon/funnel.png");
	oCMetaClassCategory::Set(meta, oEntityCpntSettingsMetaClassCategory::Value());
}
oREGISTER_CLASS(oCEntityCpntValueMixerSettings)

oIMetaClass const* oCEntityCpntValueMixerSettings::GetCpntMetaClass() const { return oCTRegisterClass<oCEntityCpntValueMixer>::MetaClass(); }

bool oCEntityCpntValueMixerSettings::Serialize(oISerializer& s)
{
	return oIEntityCpntSettings::Serialize(s) && oSTSerialize<oCTVector<oCMixerValue>>::Serialize(s, m_avInputs, "m_vInputs");
}

void oCEntityCpntValueMixerSettings::OnGameRegister(oCEntitySettings& owner)
{
	oIEntityCpntSettings::OnGameRegister(owner);
	for (oCMixerValue& input : m_avInputs)
	{
		// Owner and type are given here for inputs that came from a read, since
		// oCMixerValue::Serialize sets neither. It is done before the picker registers.
		input.m_oValue.SetOwnerAndValueType(*this, oCEntityValueUnion::Vec3);
		input.m_oValue.OnGameRegister();
	}
}

void oCEntityCpntValueMixerSettings::OnGameUnregister(oCEntitySettings& owner)
{
	for (oCMixerValue& input : m_avInputs)
		input.m_oValue.OnGameUnregister();
	oIEntityCpntSettings::OnGameUnregister(owner);
}

// The returned reference points into m_avInputs, so a later AddInput can invalidate it. The picker
// is not registered here; OnGameRegister does that.
oCMixerValue& oCEntityCpntValueMixerSettings::AddInput(float weight, oCTStr<char> const& cpnt, int signal)
{
	oCMixerValue& input = m_avInputs.Add();
	input.m_fWeight = weight;
	input.m_oValue.SetOwnerAndValueType(*this, oCEntityValueUnion::Vec3);
	input.m_oValue.SetCpntAndSignal(cpnt, signal);
	return input;
}

void oCEntityCpntValueMixer::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCEntityCpntValueMixer)

void oCEntityCpntValueMixer::Link()
{
	oIEntityCpnt::Link();
	auto const& inputs = GetSettingsAs<oCEntityCpntValueMixerSettings>().m_avInputs;
	// Reserved once: the listeners must not move once bound.
	m_aListeners.Reserve(inputs.GetLength());
	for (oCMixerValue const& input : inputs)
		m_aListeners.Add().Init(GrabEntity(), input.m_oValue);
}

void oCEntityCpntValueMixer::Unlink()
{
	m_aListeners.Clear();
	oIEntityCpnt::Unlink();
}

void oCEntityCpntValueMixer::_Listen(bool on)
{
	// An empty call is what unbinds a listener.
	oCEntityCpntValueListener::oTChangeCall const call =
		on ? oCEntityCpntValueListener::oTChangeCall(this, &oCEntityCpntValueMixer::_OnValueChange) : oCEntityCpntValueListener::oTChangeCall();
	for (oCEntityCpntValueListener& listener : m_aListeners)
		listener.SetChangeCallback(call);
}

void oCEntityCpntValueMixer::InternActivate()
{
	_Listen(true);
	// Sent even when no input changed; with no inputs the zero vector goes out.
	_ComputeMixedValue();
}

void oCEntityCpntValueMixer::InternDeactivate() { _Listen(false); }

void oCEntityCpntValueMixer::_ComputeMixedValue()
{
	auto const& inputs = GetSettingsAs<oCEntityCpntValueMixerSettings>().m_avInputs;
	oCVec3 sum(0.f, 0.f, 0.f);
	// Both lengths bound the loop, so a settings list that changes length after link cannot push
	// the index past either end.
	for (unsigned i = 0; i < m_aListeners.GetLength() && i < inputs.GetLength(); ++i)
	{
		// Weight 0.5 on (2, 0, 4) and -1 on (1, 1, 0) give (1, 0, 2) + (-1, -1, 0) = (0, -1, 2).
		float const weight = inputs[i].m_fWeight;
		oCVec3 const& v = m_aListeners[i].GetValue().GetVec3();
		sum.m_fX += weight * v.m_fX;
		sum.m_fY += weight * v.m_fY;
		sum.m_fZ += weight * v.m_fZ;
	}
	m_oSum.SetValue(sum);
	m_oOutput.Call(m_oSum);
}
