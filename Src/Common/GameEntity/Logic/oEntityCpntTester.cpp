/*
 * Evaluates a combination of value tests, publishes the result and its negation, and activates or
 * deactivates up to four sibling components to match. With auto-deactivate on, the tester does
 * this once per activation. With it off, it stays subscribed to the combination: each change
 * publishes the new result at once, while a message to m_oRelay brings the follow-up to
 * _OnApplyMsg. Deactivation and Unlink both cut that path. The settings side also converts older
 * stored layouts into the combination.
 */
#include "GameEntity/Logic/oEntityCpntTester.h"

#include "GameEntity/oEntity.h"
#include "GameEntity/oEntityDefinitions.h"
#include "GameEntity/oEntitySceneContext.h"
#include "Reflection/oIcons.h"
#include "Reflection/oMetaClass.h"

void oCEntityCpntTesterSettings::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Cpnt Value Tester");
	meta.SetVersion(oCVersion(1, c_uMinor));
	meta.SetIcon("Editor/Icon/Tester.png");
	oCMetaClassCategory::Set(meta, oEntityCpntSettingsMetaClassCategory::Scripting());
}
oREGISTER_CLASS(oCEntityCpntTesterSettings)

oCEntityCpntTesterSettings::oCEntityCpntTesterSettings()
{
	// One test per activation is the default; loading can replace it through the stored continuous
	// flag.
	SetAutoDeactivate(true);
	m_oCombination.InitWithDefaultValue(*this);
	for (oCEntityCpntPicker* picker : {&m_oActivateOnTrue, &m_oDeactivateOnFalse, &m_oActivateOnFalse, &m_oDeactivateOnTrue})
		picker->SetOwner(*this);
}

oIMetaClass const* oCEntityCpntTesterSettings::GetCpntMetaClass() const { return oCTRegisterClass<oCEntityCpntTester>::MetaClass(); }

// Fills the current fields from minors 0 to 2. Minor 0 stores component pickers, 1 and 2 store
// value pickers, and 2 adds the continuous flag and the two deactivate pickers. The reads have to
// keep the order in which those layouts were stored.
bool oCEntityCpntTesterSettings::_ReadOldTests(oISerializer& s, unsigned minor)
{
	// Before the combination, a list of values each tested for true.
	oCTVector<oCEntityCpntValuePicker> values;
	if (minor == 0)
	{
		oCTVector<oCEntityCpntPicker> pickers;
		if (!oSTSerialize<oCTVector<oCEntityCpntPicker>>::Serialize(s, pickers, "m_vCpntPickers"))
			return false;
		// A bare component picker becomes a value picker on that component's activated signal, so
		// the old test of the component itself goes through the same path as a value.
		values.Reserve(pickers.GetLength());
		for (oCEntityCpntPicker const& picker : pickers)
			values.Add().SetCpntAndSignal(picker.GetHashId().GetName(), oIEntityCpnt::c_iActivatedSignalId);
	}
	else if (!oSTSerialize<oCTVector<oCEntityCpntValuePicker>>::Serialize(s, values, "m_vValuePickers"))
		return false;
	// The stored flag has the opposite sense: continuous true means auto-deactivate false. Minors
	// 0 and 1 have no such flag and test once per activation.
	if (minor == 2)
	{
		bool continuous = false;
		if (!s.Serialize(continuous, "m_bContinuousTest"))
			return false;
		SetAutoDeactivate(!continuous);
	}
	else
		SetAutoDeactivate(true);
	bool invert = false, all = false;
	if (!s.Serialize(invert, "m_bInvert") || !s.Serialize(all, "m_bAll"))
		return false;
	// For minors 0 and 1 the two deactivate reads are skipped by the minor test, and those pickers
	// keep what they held before.
	if (!s.Serialize(m_oActivateOnTrue, "m_oActivateOnTrue") || (minor >= 2 && !s.Serialize(m_oDeactivateOnFalse, "m_oDeactivateOnFalse")) ||
		!s.Serialize(m_oActivateOnFalse, "m_oActivateOnFalse") || (minor >= 2 && !s.Serialize(m_oDeactivateOnTrue, "m_oDeactivateOnTrue")))
		return false;
	// Reached only when every read has succeeded, so a failed load leaves the existing tests in
	// place. Clearing first keeps tests already in the combination from mixing with the converted
	// ones.
	m_oCombination.DeleteTests();
	for (oCEntityCpntValuePicker const& value : values)
	{
		// Each old value becomes one test: side A takes the component, signal and default of the
		// value, and side B gets the constant true. Three stored values give three tests.
		oCEntityCpntBoolTestSettings* test = oCTRegisterClass<oCEntityCpntBoolTestSettings>::MetaClass()->CreateObjectPtrT<oCEntityCpntBoolTestSettings>();
		oCEntityCpntValuePicker& a = test->m_oFields.m_oValueA;
		a.SetCpntAndSignal(value.GetCpntName().GetName(), value.GetSignalId());
		a.GrabDefaultValue() = value.GetDefaultValue();
		test->m_oFields.m_oValueB.GrabDefaultValue().SetValue(true);
		m_oCombination.AddTest(*test);
	}
	// With no stored values the combination has no tests, and its two flags keep their present
	// state instead of the stored ones.
	if (!values.IsEmpty())
	{
		m_oCombination.m_bInvert = invert;
		m_oCombination.m_bAll = all;
	}
	return true;
}

bool oCEntityCpntTesterSettings::Serialize(oISerializer& s)
{
	if (!oIEntityCpntSettings::Serialize(s))
		return false;
	// Saving uses the current minor, since class info exists only for loaded data; the branches
	// below then serve both directions.
	unsigned const minor = s.IsSaving() ? c_uMinor : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	if (minor <= 2)
		return _ReadOldTests(s, minor);
	// Minor 3 already has the combination but still stores the continuous flag ahead of the
	// pickers, so it must be read here before them.
	if (minor == 3)
	{
		bool continuous = false;
		if (!s.Serialize(continuous, "m_bContinuousTest"))
			return false;
		SetAutoDeactivate(!continuous);
	}
	return s.Serialize(m_oActivateOnTrue, "m_oActivateOnTrue") && s.Serialize(m_oDeactivateOnFalse, "m_oDeactivateOnFalse") &&
		   s.Serialize(m_oActivateOnFalse, "m_oActivateOnFalse") && s.Serialize(m_oDeactivateOnTrue, "m_oDeactivateOnTrue") &&
		   s.Serialize(m_oCombination, "m_oCombination");
}

void oCEntityCpntTesterSettings::OnGameRegister(oCEntitySettings& owner)
{
	oIEntityCpntSettings::OnGameRegister(owner);
	m_oCombination.OnGameRegister(*this);
	for (oCEntityCpntPicker* picker : {&m_oActivateOnTrue, &m_oDeactivateOnTrue, &m_oActivateOnFalse, &m_oDeactivateOnFalse})
	{
		picker->SetOwner(*this);
		picker->OnGameRegister();
	}
}

void oCEntityCpntTesterSettings::OnGameUnregister(oCEntitySettings& owner)
{
	// Reverse of OnGameRegister: pickers, then the combination, then the base.
	for (oCEntityCpntPicker* picker : {&m_oActivateOnTrue, &m_oDeactivateOnTrue, &m_oActivateOnFalse, &m_oDeactivateOnFalse})
		picker->OnGameUnregister();
	m_oCombination.OnGameUnregister(*this);
	oIEntityCpntSettings::OnGameUnregister(owner);
}

// --- component --------------------------------------------------------------------------------

void oCEntityCpntTester::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCEntityCpntTester)

void oCEntityCpntTester::Link()
{
	oIEntityCpnt::Link();
	oCEntityCpntTesterSettings const& settings = _Settings();
	oCEntity const& entity = GrabEntity();
	m_pActivateOnTrue = settings.m_oActivateOnTrue.GetCpnt(entity);
	m_pDeactivateOnFalse = settings.m_oDeactivateOnFalse.GetCpnt(entity);
	m_pActivateOnFalse = settings.m_oActivateOnFalse.GetCpnt(entity);
	m_pDeactivateOnTrue = settings.m_oDeactivateOnTrue.GetCpnt(entity);
	m_oCombination.Init(settings.m_oCombination, GrabEntity());
}

void oCEntityCpntTester::Unlink()
{
	m_pActivateOnTrue = m_pDeactivateOnFalse = m_pActivateOnFalse = m_pDeactivateOnTrue = nullptr;
	m_oCombination.Destroy();
	// Both steps are needed: clearing the call detaches this component, and removing the messages
	// takes out those still queued for m_oRelay. The entity, its context and the messenger are
	// each checked, as Unlink may run without them.
	m_oRelay.m_oCall.Clear();
	oCEntitySceneContext* context = GetEntity() ? GetEntity()->GetEntityContext() : nullptr;
	if (context && context->GetMessenger())
		context->GetMessenger()->RemoveAllMessagesTo(m_oRelay);
	oIEntityCpnt::Unlink();
}

oTEntityValueSignal* oCEntityCpntTester::GrabValueSignal(int id)
{
	if (id == c_iResultSignalId)
		return &m_oResult;
	if (id == c_iNegatedResultSignalId)
		return &m_oNegatedResult;
	return oIEntityCpnt::GrabValueSignal(id);
}

void oCEntityCpntTester::InternActivate()
{
	// The result is published before it is applied, so components started by _ApplyResult can
	// already read the new value from the signals.
	bool const result = m_oCombination.Test();
	_SetTestResult(result);
	_ApplyResult(result);
	// A one-shot tester stops here and never subscribes. A continuous one sets both the change
	// call and the relay call, which InternDeactivate takes back.
	if (_Settings().IsAutoDeactivate())
		return;
	m_oCombination.SetOnChange(oCCombinerCpntTest::oTChangeCall(this, &oCEntityCpntTester::_OnCombinationChange));
	m_oRelay.m_oCall = oCMessageRelay::oTCall(this, &oCEntityCpntTester::_OnApplyMsg);
}

void oCEntityCpntTester::InternDeactivate()
{
	// Messages already queued stay queued here, unlike in Unlink; with the call cleared they no
	// longer lead to _OnApplyMsg.
	m_oRelay.m_oCall.Clear();
	m_oCombination.ClearOnChange();
}

void oCEntityCpntTester::_SetTestResult(bool result)
{
	// Stored before the signals go out, so a listener that looks back at this component finds
	// m_bResult in step with the value it receives.
	m_bResult = result;
	// Built once: a change publishes two values and builds none.
	static oCEntityValueUnion const s_oTrue(true), s_oFalse(false);
	m_oResult.Call(result ? s_oTrue : s_oFalse);
	m_oNegatedResult.Call(result ? s_oFalse : s_oTrue);
}

void oCEntityCpntTester::_ApplyResult(bool result)
{
	// Only the pair for this result is touched: true uses m_pActivateOnTrue and
	// m_pDeactivateOnTrue and leaves the two false targets as they are. Activation comes first, so
	// a component picked for both ends up inactive.
	SafeActivateCpnt(result ? m_pActivateOnTrue : m_pActivateOnFalse);
	SafeDeactivateCpnt(result ? m_pDeactivateOnTrue : m_pDeactivateOnFalse);
}

void oCEntityCpntTester::_OnCombinationChange(bool)
{
	// Tests again and ignores the argument. The signals change right away, but the activations
	// wait for the message, so they do not run inside the value change that caused them. Without a
	// context or messenger, only the signals are updated.
	_SetTestResult(m_oCombination.Test());
	oCEntitySceneContext* context = GrabEntity().GetEntityContext();
	if (context && context->GetMessenger())
		context->GetMessenger()->AddMessage().Set(m_oRelay, oCNativeUnion::Void);
}
