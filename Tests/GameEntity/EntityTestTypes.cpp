/*
 * Writes what happens to a test component into the shared trace, each line being the component's
 * name plus a suffix, and registers the test classes. The constructor hooks the four activation
 * signals and Init may add two value signals, so their marks mix with those of the overridden
 * hooks in call order. The settings decide whether the component pulses, stops itself, joins the
 * step update or destroys its entity.
 */
#include "EntityTestTypes.h"

#include "Reflection/oMetaClass.h"

void oCTestCpntSettings::StaticConstructor(oCMetaClass& meta) { meta.SetLabel("Test"); }
oREGISTER_CLASS(oCTestCpntSettings)
void oCTestPulseCpntSettings::StaticConstructor(oCMetaClass& meta) { meta.SetLabel("Pulse"); }
oREGISTER_CLASS(oCTestPulseCpntSettings)
void oCTestNoCpntSettings::StaticConstructor(oCMetaClass& meta) { meta.SetLabel("Nothing"); }
oREGISTER_CLASS(oCTestNoCpntSettings)
void oCTestCpnt::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCTestCpnt)

oCTestCpntSettings::oCTestCpntSettings()
{
	m_oListen.SetOwnerAndDefaultValue(*this, 0.f);
}

oIMetaClass const* oCTestCpntSettings::GetCpntMetaClass() const { return oCTRegisterClass<oCTestCpnt>::MetaClass(); }

oCTestCpnt::oCTestCpnt()
{
	m_oActivatingSignal.Add(this, &oCTestCpnt::_OnActivating);
	m_oActivatedSignal.Add(this, &oCTestCpnt::_OnActivated);
	m_oDeactivatingSignal.Add(this, &oCTestCpnt::_OnDeactivating);
	m_oDeactivatedSignal.Add(this, &oCTestCpnt::_OnDeactivated);
}

void oCTestCpnt::Init(oCEntity& entity)
{
	// Connected before the base Init, so a value sent during that call would be traced too.
	if (Settings().m_bTraceValues)
	{
		oIEntityCpnt::GrabValueSignal(c_iActivatedSignalId)->Add(this, &oCTestCpnt::_OnOnValue);
		oIEntityCpnt::GrabValueSignal(c_iDeactivatedSignalId)->Add(this, &oCTestCpnt::_OnOffValue);
	}
	oIEntityCpnt::Init(entity);
	_Mark(".init");
}

void oCTestCpnt::Link()
{
	oIEntityCpnt::Link();
	m_oListener.Init(GrabEntity(), Settings().m_oListen);
	m_oListener.SetChangeCallback(oCEntityCpntValueListener::oTChangeCall(this, &oCTestCpnt::_OnListened));
	_Mark(".link");
}

void oCTestCpnt::Unlink()
{
	// Reverse order of Link: the listener goes first, while the base is still linked.
	m_oListener.Destroy();
	oIEntityCpnt::Unlink();
	_Mark(".unlink");
}

void oCTestCpnt::Destroy()
{
	// Marked before the base call, unlike the other hooks, so the name is read before the base
	// tears down.
	_Mark(".destroy");
	oIEntityCpnt::Destroy();
}

void oCTestCpnt::EndOfStarting()
{
	oIEntityCpnt::EndOfStarting();
	_Mark(".end");
}

void oCTestCpnt::StepUpdate(oSTime const& time)
{
	m_afSteps.push_back(time.m_fDelta);
	_Mark(".step");
	if (Settings().m_bDestroyInStep)
	{
		GrabEntity().DestroyEntity();
		// _Mark still reads the component's name, so DestroyEntity must not free this component
		// before the step returns.
		_Mark(".asked");
	}
}

void oCTestCpnt::PostUpdate(oSTime const&) {}

oTEntityValueSignal* oCTestCpnt::GrabValueSignal(int id)
{
	// One signal serves the ids of every kind: kind 1, for example, is 265472357. Other ids go to
	// the base.
	if (id >= c_iValueId && id < c_iValueId + oCEntityValueUnion::Count)
		return &m_oValue;
	return oIEntityCpnt::GrabValueSignal(id);
}

void oCTestCpnt::InternActivate()
{
	_Mark("*");
	if (Settings().m_iStepPriority != INT_MIN)
		ConnectToStepUpdate(Settings().m_iStepPriority);
	if (Settings().m_bPulse)
		AutoDeactivate();
	if (Settings().m_bSelfDeactivate)
		SafeDeactivate(this);
}

void oCTestCpnt::InternDeactivate()
{
	_Mark("~");
	// Must match the test and priority used in InternActivate, so the settings may not change
	// while the component is active.
	if (Settings().m_iStepPriority != INT_MIN)
		DisconnectToStepUpdate(Settings().m_iStepPriority);
}

void oCTestCpnt::_OnListened(oCEntityValueUnion const& v)
{
	oCTString<char> text;
	v.FormatValue(text);
	_Mark(".got(" + std::string(text.GetPtr(), text.GetLength()) + ")");
}

oCTestCpnt* oTestCpnt(oCEntity const& entity, char const* name)
{
	// The cast is unchecked: the name must belong to an oCTestCpnt. A null result stays null.
	return static_cast<oCTestCpnt*>(entity.FindFirstEntityCpnt(oCHashId(oCTStr<char>(name)), false));
}
