/*
 * Carries the state of a picked quest or objective to the listener's own outputs, and applies
 * one-shot actions to a picked quest. Registration gives the picker its owner, Link resolves the
 * target and hooks the picker's change signal, and activation publishes the current state and then
 * attaches to the target's signals. From there a signal reaches a handler, which relays the value
 * and, when it is true, activates a reaction component. A picker change detaches from the old
 * target before the pointer moves, so the target pointer and the subscribed flag have to change in
 * that order. The actions keep only a current controller pointer and read it once per activation.
 */
#include "Tarn/World/Quests/oK7EntityCpntQuestListener.h"

#include "GameEntity/oEntity.h"
#include "GameEntity/oEntitySpawnerGo.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oRegisterClass.h"
#include "Serialization/oSerializer.h"
#include "Tarn/Scene/oK7GameScene.h"
#include "Tarn/World/Quests/oK7EntityCpntQuestController.h"
#include "Tarn/World/Quests/oK7EntityCpntQuestObjective.h"

namespace
{
	typedef oCTCall1<oCEntityValueUnion const&> oTValueCall;

	// Pickers check only settings of a placed entity: a template's have no
	// level to find their quest in.
	bool oK7IsPlaced(oCEntitySettings const& owner) { return oK7KindCast<oCEntitySpawnerGo>(owner.GetGoOwner()) != nullptr; }
} // namespace

// --- quest listener --------------------------------------------------------------------------

void oCK7EntityCpntQuestListenerSettings::StaticConstructor(oCMetaClass& meta)
{
	meta.SetVersion(oCVersion(1, c_uMinor));
	meta.SetLabel(oCTStrLiteral<char>("Tarn Quest Listener"));
}
oREGISTER_CLASS(oCK7EntityCpntQuestListenerSettings)

oCK7EntityCpntQuestListenerSettings::oCK7EntityCpntQuestListenerSettings()
{
	// The five reaction pickers get their owner here, once; the quest picker gets its own at game
	// registration and gives it up at unregistration.
	for (oCEntityCpntPicker* picker : {&m_oOnAvailableCpnt, &m_oOnStartCpnt, &m_oOnFailCpnt, &m_oOnAbortCpnt, &m_oOnCompleteCpnt})
		picker->SetOwner(*this);
	SetActivateOnStart(true);
}

oIMetaClass const* oCK7EntityCpntQuestListenerSettings::GetCpntMetaClass() const { return oCTRegisterClass<oCK7EntityCpntQuestListener>::MetaClass(); }

// Fields are read in the order they were added, so a new one goes at the end behind its own minor
// test. A 1.1 file gives the quest picker and four reaction pickers, then returns true with the
// available picker left as constructed; a 1.0 file stops after the quest picker.
bool oCK7EntityCpntQuestListenerSettings::Serialize(oISerializer& s)
{
	if (!oIEntityCpntSettings::Serialize(s) || !s.Serialize(m_oQuestPicker, nullptr))
		return false;
	// Saving takes the current minor, since loaded class information describes only a file being
	// read.
	unsigned const minor = s.IsSaving() ? c_uMinor : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	if (minor >= 1 && (!s.Serialize(m_oOnStartCpnt, nullptr) || !s.Serialize(m_oOnFailCpnt, nullptr) || !s.Serialize(m_oOnAbortCpnt, nullptr) ||
						  !s.Serialize(m_oOnCompleteCpnt, nullptr)))
		return false;
	return minor < 2 || s.Serialize(m_oOnAvailableCpnt, nullptr);
}

void oCK7EntityCpntQuestListenerSettings::OnGameRegister(oCEntitySettings& owner)
{
	oIEntityCpntSettings::OnGameRegister(owner);
	m_oQuestPicker.SetOwner(*this);
}

void oCK7EntityCpntQuestListenerSettings::OnGameUnregister(oCEntitySettings& owner)
{
	// Reverse of registration: the picker lets go of these settings before the base unregisters
	// them.
	m_oQuestPicker.ClearOwner(*this);
	oIEntityCpntSettings::OnGameUnregister(owner);
}

void oCK7EntityCpntQuestListenerSettings::GameCheck(oSGameCheck::EType type, oCGameReport& report, oCEntitySettings const& owner) const
{
	oIEntityCpntSettings::GameCheck(type, report, owner);
	if (oK7IsPlaced(owner))
		m_oQuestPicker.GameCheck(type, report, owner);
}

void oCK7EntityCpntQuestListener::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCK7EntityCpntQuestListener)

void oCK7EntityCpntQuestListener::Link()
{
	oIEntityCpnt::Link();
	oCK7EntityCpntQuestListenerSettings const& settings = Settings();
	// Hooked up even when the picker already resolves, because its target can still change. The
	// picker is mutable in the settings so that this works through a const reference.
	settings.m_oQuestPicker.GrabTargetChanged().Add(this, &oCK7EntityCpntQuestListener::_OnPickerChange);
	// May be null here. Activation then does nothing, and _OnPickerChange does the publishing and
	// subscribing once a quest is found.
	m_pQuestController = settings.m_oQuestPicker.GetQuestController();
	// Reactions are looked up in the listener's own entity, not in the quest's.
	m_pOnAvailableCpnt = settings.m_oOnAvailableCpnt.GetCpnt(GrabEntity());
	m_pOnStartCpnt = settings.m_oOnStartCpnt.GetCpnt(GrabEntity());
	m_pOnFailCpnt = settings.m_oOnFailCpnt.GetCpnt(GrabEntity());
	m_pOnAbortCpnt = settings.m_oOnAbortCpnt.GetCpnt(GrabEntity());
	m_pOnCompleteCpnt = settings.m_oOnCompleteCpnt.GetCpnt(GrabEntity());
}

void oCK7EntityCpntQuestListener::Unlink()
{
	// Must run while the pointer still names the quest: with a null pointer _Subscribe returns
	// early, and the handlers would stay attached to the quest's signals.
	_Subscribe(false);
	m_pQuestController = nullptr;
	Settings().m_oQuestPicker.GrabTargetChanged().Remove(this, &oCK7EntityCpntQuestListener::_OnPickerChange);
	m_pOnAvailableCpnt = m_pOnStartCpnt = m_pOnFailCpnt = m_pOnAbortCpnt = m_pOnCompleteCpnt = nullptr;
	oIEntityCpnt::Unlink();
}

// The two availability ids have the same values as the controller's, while the other four are the
// listener's own. An unknown id goes on to the base class.
oTEntityValueSignal* oCK7EntityCpntQuestListener::GrabValueSignal(int id)
{
	switch (id)
	{
	case c_iStartedSignalId: return &m_oStartedSignal;
	case c_iFailedSignalId: return &m_oFailedSignal;
	case c_iAbortedSignalId: return &m_oAbortedSignal;
	case c_iCompletedSignalId: return &m_oCompletedSignal;
	case c_iAvailableSignalId: return &m_oAvailableSignal;
	case c_iNotAvailableSignalId: return &m_oNotAvailableSignal;
	default: return oIEntityCpnt::GrabValueSignal(id);
	}
}

// Publishing only sets outputs. A listener activated while its quest already runs raises started,
// but the start component waits for the next true value from the quest.
void oCK7EntityCpntQuestListener::InternActivate()
{
	if (!m_pQuestController)
		return;
	_Publish();
	_Subscribe(true);
}

// The controller pointer is kept, so a later activation can publish and subscribe again without a
// picker change.
void oCK7EntityCpntQuestListener::InternDeactivate() { _Subscribe(false); }

// Needs a controller; both callers test for one first. Failed and aborted go out as false because
// the controller holds no flag for either. A running, available, uncompleted quest gives started
// true, failed, aborted and completed false, available true and not available false.
void oCK7EntityCpntQuestListener::_Publish()
{
	m_oStartedSignal.Call(oCEntityValueUnion(m_pQuestController->IsActivated()));
	m_oFailedSignal.Call(oCEntityValueUnion(false));
	m_oAbortedSignal.Call(oCEntityValueUnion(false));
	m_oCompletedSignal.Call(oCEntityValueUnion(m_pQuestController->m_bCompleted));
	m_oAvailableSignal.Call(oCEntityValueUnion(m_pQuestController->m_bAvailable));
	m_oNotAvailableSignal.Call(oCEntityValueUnion(!m_pQuestController->m_bAvailable));
}

void oCK7EntityCpntQuestListener::_Subscribe(bool on)
{
	// Makes repeated calls harmless. Deactivation followed by Unlink asks for false twice, and the
	// second call returns here; a second true would otherwise add each handler again.
	if (on == m_bSubscribed || !m_pQuestController)
		return;
	m_bSubscribed = on;
	oCK7EntityCpntQuestController& quest = *m_pQuestController;
	// One table serves both Add and Remove, so the pairs can't drift apart. The quest's
	// not-available signal has no entry, as _QuestAvailable derives that output from the available
	// value.
	struct
	{
		oTEntityValueSignal& m_oSignal;
		void (oCK7EntityCpntQuestListener::*m_pHandler)(oCEntityValueUnion const&);
	} const links[] = {
		{quest.m_oStartedSignal, &oCK7EntityCpntQuestListener::_QuestStarted},
		{quest.m_oFailedSignal, &oCK7EntityCpntQuestListener::_QuestFailed},
		{quest.m_oAbortedSignal, &oCK7EntityCpntQuestListener::_QuestAborted},
		{quest.m_oCompletedSignal, &oCK7EntityCpntQuestListener::_QuestCompleted},
		{quest.m_oAvailableSignal, &oCK7EntityCpntQuestListener::_QuestAvailable},
	};
	for (auto const& link : links)
		on ? link.m_oSignal.Add(this, link.m_pHandler) : link.m_oSignal.Remove(this, link.m_pHandler);
}

void oCK7EntityCpntQuestListener::_OnPickerChange(oCEntityValueUnion const&)
{
	// Detaches from the old quest first; once the pointer is replaced, nothing here could reach
	// its signals.
	_Subscribe(false);
	m_pQuestController = Settings().m_oQuestPicker.GetQuestController();
	// An inactive listener only stores the new controller and publishes it on activation. When the
	// picker loses its quest, the outputs keep their last values.
	if (m_pQuestController && IsActivated())
	{
		_Subscribe(true);
		_Publish();
	}
}

void oCK7EntityCpntQuestListener::_QuestStarted(oCEntityValueUnion const& value)
{
	// The output goes first, so it already carries the new value when the reaction component
	// starts. A false value is relayed too but activates nothing.
	m_oStartedSignal.Call(value);
	if (value.GetBool())
		SafeActivateCpnt(m_pOnStartCpnt);
}

void oCK7EntityCpntQuestListener::_QuestFailed(oCEntityValueUnion const& value)
{
	m_oFailedSignal.Call(value);
	if (value.GetBool())
		SafeActivateCpnt(m_pOnFailCpnt);
}

void oCK7EntityCpntQuestListener::_QuestAborted(oCEntityValueUnion const& value)
{
	m_oAbortedSignal.Call(value);
	if (value.GetBool())
		SafeActivateCpnt(m_pOnAbortCpnt);
}

void oCK7EntityCpntQuestListener::_QuestCompleted(oCEntityValueUnion const& value)
{
	m_oCompletedSignal.Call(value);
	if (value.GetBool())
		SafeActivateCpnt(m_pOnCompleteCpnt);
}

void oCK7EntityCpntQuestListener::_QuestAvailable(oCEntityValueUnion const& value)
{
	// One value drives two outputs: true sends available true, not available false and activates
	// the component; false sends the opposite pair and activates nothing.
	m_oAvailableSignal.Call(value);
	m_oNotAvailableSignal.Call(oCEntityValueUnion(!value.GetBool()));
	if (value.GetBool())
		SafeActivateCpnt(m_pOnAvailableCpnt);
}

// --- objective listener ----------------------------------------------------------------------

void oCK7EntityCpntQuestObjectiveListenerSettings::StaticConstructor(oCMetaClass& meta)
{
	meta.SetVersion(oCVersion(1, 0));
	meta.SetLabel(oCTStrLiteral<char>("Tarn Quest Objective Listener"));
}
oREGISTER_CLASS(oCK7EntityCpntQuestObjectiveListenerSettings)

oCK7EntityCpntQuestObjectiveListenerSettings::oCK7EntityCpntQuestObjectiveListenerSettings()
{
	m_oOnStartCpnt.SetOwner(*this);
	m_oOnCompleteCpnt.SetOwner(*this);
	SetActivateOnStart(true);
}

oIMetaClass const* oCK7EntityCpntQuestObjectiveListenerSettings::GetCpntMetaClass() const
{
	return oCTRegisterClass<oCK7EntityCpntQuestObjectiveListener>::MetaClass();
}

// No minor test, as all fields date from 1.0. A field added later needs one, as in the quest
// listener, or older files would fail to load.
bool oCK7EntityCpntQuestObjectiveListenerSettings::Serialize(oISerializer& s)
{
	return oIEntityCpntSettings::Serialize(s) && s.Serialize(m_oObjectivePicker, nullptr) && s.Serialize(m_oOnStartCpnt, nullptr) &&
		   s.Serialize(m_oOnCompleteCpnt, nullptr);
}

void oCK7EntityCpntQuestObjectiveListenerSettings::OnGameRegister(oCEntitySettings& owner)
{
	oIEntityCpntSettings::OnGameRegister(owner);
	m_oObjectivePicker.SetOwner(*this);
}

void oCK7EntityCpntQuestObjectiveListenerSettings::OnGameUnregister(oCEntitySettings& owner)
{
	m_oObjectivePicker.ClearOwner(*this);
	oIEntityCpntSettings::OnGameUnregister(owner);
}

void oCK7EntityCpntQuestObjectiveListenerSettings::GameCheck(oSGameCheck::EType type, oCGameReport& report, oCEntitySettings const& owner) const
{
	oIEntityCpntSettings::GameCheck(type, report, owner);
	if (oK7IsPlaced(owner))
		m_oObjectivePicker.GameCheck(type, report, owner);
}

void oCK7EntityCpntQuestObjectiveListener::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCK7EntityCpntQuestObjectiveListener)

void oCK7EntityCpntQuestObjectiveListener::Link()
{
	oIEntityCpnt::Link();
	oCK7EntityCpntQuestObjectiveListenerSettings const& settings = Settings();
	settings.m_oObjectivePicker.GrabTargetChanged().Add(this, &oCK7EntityCpntQuestObjectiveListener::_OnPickerChange);
	m_pQuestController = settings.m_oObjectivePicker.GetQuestController();
	m_pQuestObjective = settings.m_oObjectivePicker.GetQuestObjective();
	m_pOnStartCpnt = settings.m_oOnStartCpnt.GetCpnt(GrabEntity());
	m_pOnCompleteCpnt = settings.m_oOnCompleteCpnt.GetCpnt(GrabEntity());
}

void oCK7EntityCpntQuestObjectiveListener::Unlink()
{
	// Same order as in the quest listener: detach while the objective pointer is still set, then
	// clear it.
	_Subscribe(false);
	m_pQuestController = nullptr;
	m_pQuestObjective = nullptr;
	Settings().m_oObjectivePicker.GrabTargetChanged().Remove(this, &oCK7EntityCpntQuestObjectiveListener::_OnPickerChange);
	m_pOnStartCpnt = m_pOnCompleteCpnt = nullptr;
	oIEntityCpnt::Unlink();
}

oTEntityValueSignal* oCK7EntityCpntQuestObjectiveListener::GrabValueSignal(int id)
{
	switch (id)
	{
	case c_iStartedSignalId: return &m_oStartedSignal;
	case c_iCompletedSignalId: return &m_oCompletedSignal;
	default: return oIEntityCpnt::GrabValueSignal(id);
	}
}

void oCK7EntityCpntQuestObjectiveListener::InternActivate()
{
	// The objective alone decides; a controller without a resolved objective publishes nothing.
	if (!m_pQuestObjective)
		return;
	_Publish();
	_Subscribe(true);
}

void oCK7EntityCpntQuestObjectiveListener::InternDeactivate() { _Subscribe(false); }

// Both callers have checked the objective. One that is completed and no longer active gives
// started false and completed true.
void oCK7EntityCpntQuestObjectiveListener::_Publish()
{
	m_oStartedSignal.Call(oCEntityValueUnion(m_pQuestObjective->IsActivated()));
	m_oCompletedSignal.Call(oCEntityValueUnion(m_pQuestObjective->m_bCompleted));
}

void oCK7EntityCpntQuestObjectiveListener::_Subscribe(bool on)
{
	if (on == m_bSubscribed || !m_pQuestObjective)
		return;
	m_bSubscribed = on;
	oCK7EntityCpntQuestObjective& objective = *m_pQuestObjective;
	if (on)
	{
		// The objective's active signal feeds the started output, so a false value on it lowers
		// that output again.
		objective.m_oActiveSignal.Add(this, &oCK7EntityCpntQuestObjectiveListener::_ObjectiveStarted);
		objective.m_oCompletedSignal.Add(this, &oCK7EntityCpntQuestObjectiveListener::_ObjectiveCompleted);
	}
	else
	{
		objective.m_oActiveSignal.Remove(this, &oCK7EntityCpntQuestObjectiveListener::_ObjectiveStarted);
		objective.m_oCompletedSignal.Remove(this, &oCK7EntityCpntQuestObjectiveListener::_ObjectiveCompleted);
	}
}

void oCK7EntityCpntQuestObjectiveListener::_OnPickerChange(oCEntityValueUnion const&)
{
	// Runs before both pointers are read anew, since it needs the old objective to remove the
	// handlers from.
	_Subscribe(false);
	m_pQuestController = Settings().m_oObjectivePicker.GetQuestController();
	m_pQuestObjective = Settings().m_oObjectivePicker.GetQuestObjective();
	if (m_pQuestObjective && IsActivated())
	{
		_Subscribe(true);
		_Publish();
	}
}

void oCK7EntityCpntQuestObjectiveListener::_ObjectiveStarted(oCEntityValueUnion const& value)
{
	m_oStartedSignal.Call(value);
	if (value.GetBool())
		SafeActivateCpnt(m_pOnStartCpnt);
}

void oCK7EntityCpntQuestObjectiveListener::_ObjectiveCompleted(oCEntityValueUnion const& value)
{
	m_oCompletedSignal.Call(value);
	if (value.GetBool())
		SafeActivateCpnt(m_pOnCompleteCpnt);
}

// --- one-shot actions ------------------------------------------------------------------------

void oK7QuestActionRegister(oIEntityCpntSettings& settings, oCK7QuestPicker& picker, oCEntitySettings& owner)
{
	// The qualified name bypasses virtual dispatch. A plain call would reach the override
	// generated by oK7_QUEST_ACTION, which calls this function again, without end.
	settings.oIEntityCpntSettings::OnGameRegister(owner);
	picker.SetOwner(settings);
}

void oK7QuestActionUnregister(oIEntityCpntSettings& settings, oCK7QuestPicker& picker, oCEntitySettings& owner)
{
	picker.ClearOwner(settings);
	// Qualified for the same reason as in oK7QuestActionRegister.
	settings.oIEntityCpntSettings::OnGameUnregister(owner);
}

void oCK7QuestPickerFollower::Start(oCK7QuestPicker& picker)
{
	// A second Start first leaves the earlier picker, so the handler is never attached to two. The
	// picker has to outlive the follower's use of it, up to Stop.
	Stop();
	m_pPicker = &picker;
	picker.GrabTargetChanged().Add(this, &oCK7QuestPickerFollower::_OnPickerChange);
	m_pQuestController = picker.GetQuestController();
}

void oCK7QuestPickerFollower::Stop()
{
	// Null before the first Start and after a Stop, so the destructor's call after Unlink has
	// nothing to remove.
	if (m_pPicker)
		m_pPicker->GrabTargetChanged().Remove(this, &oCK7QuestPickerFollower::_OnPickerChange);
	m_pPicker = nullptr;
	m_pQuestController = nullptr;
}

// Only the pointer is refreshed. An action activated before its quest resolved is not made up for
// later, unlike a listener, which catches up.
void oCK7QuestPickerFollower::_OnPickerChange(oCEntityValueUnion const&) { m_pQuestController = m_pPicker ? m_pPicker->GetQuestController() : nullptr; }

// Defines what oK7_QUEST_ACTION only declares: both static constructors, both registrations and
// the link from settings to component class. _Act is left out, so each action writes its own.
#define oK7_QUEST_ACTION_REGISTER(Name, Label) \
	void Name##Settings::StaticConstructor(oCMetaClass& meta) \
	{ \
		meta.SetVersion(oCVersion(1, 0)); \
		meta.SetLabel(oCTStrLiteral<char>(Label)); \
	} \
	oREGISTER_CLASS(Name##Settings) \
	oIMetaClass const* Name##Settings::GetCpntMetaClass() const { return oCTRegisterClass<Name>::MetaClass(); } \
	void Name::StaticConstructor(oCMetaClass&) {} \
	oREGISTER_CLASS(Name)

// Each name here must also be declared with oK7_QUEST_ACTION in the header and have an _Act below.
oK7_QUEST_ACTION_REGISTER(oCK7EntityCpntQuestActivator, "Tarn Quest Activator")
oK7_QUEST_ACTION_REGISTER(oCK7EntityCpntQuestFailure, "Tarn Quest Failure")
oK7_QUEST_ACTION_REGISTER(oCK7EntityCpntSetQuestAvailable, "Tarn Set Quest Available")

void oCK7EntityCpntQuestActivator::_Act(oCK7EntityCpntQuestController& quest)
{
	// A running quest is left as it is. The result is not checked, so a start that the controller
	// refuses is not tried again.
	if (!quest.IsActivated())
		SafeActivate(&quest);
}

void oCK7EntityCpntQuestFailure::_Act(oCK7EntityCpntQuestController& quest)
{
	// An inactive quest stays untouched, so a completed one keeps its completion; ForceFailQuest
	// is the call that clears it.
	if (quest.IsActivated())
		quest.FailQuest();
}

void oCK7EntityCpntSetQuestAvailable::_Act(oCK7EntityCpntQuestController& quest)
{
	// Repeated activations stop here once the quest is available.
	if (!quest.m_bAvailable)
		quest.SetQuestAvailable();
}
