/*
 * Turns saved selector settings into running state, and holds the switching logic that the boolean
 * and switch selectors share. At link, each component resolves its settings' pickers into sibling
 * pointers and value listeners inside an oCEntityCpntSelection; activation then chooses an entry
 * directly. After that, value changes and component stops post a message, and its handler goes
 * through _Evaluate, GetBestEntry and SetCurrentEntry. The current, starting and self-stopped
 * pointers all refer to elements of m_aEntries, so Link must reserve that array before AddEntry
 * fills it, and Unlink must reset them when it clears it.
 */
#include "GameEntity/Logic/oEntityCpntSelectors.h"

#include "GameEntity/Logic/oEntityCpntTests.h"
#include "GameEntity/oEntity.h"
#include "GameEntity/oEntityDefinitions.h"
#include "GameEntity/oEntitySceneContext.h"
#include "Kernel/Runtime/oConsole.h"
#include "Reflection/oMetaClass.h"

namespace
{
	// Gives both selector settings the same icon and category; the minor passed here is what
	// Serialize can later test on loaded data, so it must rise when a field is appended.
	void oRegisterSelectorSettings(oCMetaClass& meta, char const* label, unsigned minor)
	{
		meta.SetLabel(label);
		meta.SetVersion(oCVersion(1, minor));
		meta.SetIcon("Editor/Icon/Selector.png");
		oCMetaClassCategory::Set(meta, oEntityCpntSettingsMetaClassCategory::Scripting());
	}
} // namespace

// --- settings ---------------------------------------------------------------------------------

void oCEntityCpntSelectorEntrySettings::StaticConstructor(oCMetaClass& meta) { meta.SetLabel("Entry"); }
oREGISTER_CLASS(oCEntityCpntSelectorEntrySettings)

bool oCEntityCpntSelectorEntrySettings::Serialize(oISerializer& s)
{
	return oISerializable::Serialize(s) && s.Serialize(m_oCpnt, "m_oCpnt") && s.Serialize(m_oCondition, "m_oCondition") &&
		   s.Serialize(m_bInterruptible, "m_bInterruptible");
}

void oCEntityCpntSelectorSettings::StaticConstructor(oCMetaClass& meta) { oRegisterSelectorSettings(meta, "Component Selector", c_uMinor); }
oREGISTER_CLASS(oCEntityCpntSelectorSettings)

oIMetaClass const* oCEntityCpntSelectorSettings::GetCpntMetaClass() const { return oCTRegisterClass<oCEntityCpntSelector>::MetaClass(); }

bool oCEntityCpntSelectorSettings::Serialize(oISerializer& s)
{
	if (!oIEntityCpntSettings::Serialize(s) || !oSTSerialize<oCTVector<oCEntityCpntSelectorEntrySettings>>::Serialize(s, m_avEntries, "m_vEntries"))
		return false;
	// Data saved at minor 0 has no flag after the entries, so the load must stop here rather than
	// try to read one.
	if (!s.IsSaving() && s.GetLoadedClassInfo(c_uClassId).GetMinorVersion() < 1)
	{
		m_bDeactivateSelection = true;
		return true;
	}
	return s.Serialize(m_bDeactivateSelection, "m_bDeactivateSelection");
}

void oCEntityCpntSelectorSettings::OnGameRegister(oCEntitySettings& owner)
{
	oIEntityCpntSettings::OnGameRegister(owner);
	for (oCEntityCpntSelectorEntrySettings& entry : m_avEntries)
	{
		// Serialize sets no owner on the pickers it reads, so owner and expected value type are
		// given here, before the pickers register.
		entry.m_oCpnt.SetOwner(*this);
		entry.m_oCondition.SetOwnerAndValueType(*this, oCEntityValueUnion::Bool);
		entry.m_oCpnt.OnGameRegister();
		entry.m_oCondition.OnGameRegister();
	}
}

void oCEntityCpntSelectorSettings::OnGameUnregister(oCEntitySettings& owner)
{
	// Reverse of registration: the pickers go first, while the base settings are still registered.
	for (oCEntityCpntSelectorEntrySettings& entry : m_avEntries)
	{
		entry.m_oCpnt.OnGameUnregister();
		entry.m_oCondition.OnGameUnregister();
	}
	oIEntityCpntSettings::OnGameUnregister(owner);
}

// The returned reference points into m_avEntries, so use it before the next AddEntry, which may
// move the elements. It is the way to change m_bInterruptible, which starts as false here.
oCEntityCpntSelectorEntrySettings& oCEntityCpntSelectorSettings::AddEntry(oCTStr<char> const& cpnt, oCTStr<char> const& conditionCpnt, int conditionSignal)
{
	oCEntityCpntSelectorEntrySettings& entry = m_avEntries.Add();
	entry.m_oCpnt.SetOwner(*this);
	entry.m_oCpnt.SetCpntName(cpnt);
	entry.m_oCondition.SetOwnerAndValueType(*this, oCEntityValueUnion::Bool);
	entry.m_oCondition.SetCpntAndSignal(conditionCpnt, conditionSignal);
	return entry;
}

void oCEntityCpntSwitchSelectorEntrySettings::StaticConstructor(oCMetaClass& meta) { meta.SetLabel("Entry"); }
oREGISTER_CLASS(oCEntityCpntSwitchSelectorEntrySettings)

bool oCEntityCpntSwitchSelectorEntrySettings::Serialize(oISerializer& s)
{
	if (!oISerializable::Serialize(s) || !s.Serialize(m_oCaseValue, "m_oCaseValue"))
		return false;
	// Read through a local so that a rejected code never reaches m_uComparison: loading 6 reports
	// the error, fails the read and leaves the member as it was. The case value has already been
	// read by then.
	unsigned comparison = m_uComparison;
	if (!s.Serialize(comparison, "m_eComparison"))
		return false;
	if (!s.IsSaving())
	{
		if (!oSValueTesterCondition::IsValid(int(comparison)))
		{
			oReportError("Entity", "a switch case holds the comparison code %u, which does not exist: it is not read", comparison);
			return false;
		}
		m_uComparison = comparison;
	}
	return s.Serialize(m_oCpnt, "m_oCpnt") && s.Serialize(m_bInterruptible, "m_bInterruptible");
}

void oCEntityCpntSwitchSelectorSettings::StaticConstructor(oCMetaClass& meta) { oRegisterSelectorSettings(meta, "Component SwitchSelector", 0); }
oREGISTER_CLASS(oCEntityCpntSwitchSelectorSettings)

oIMetaClass const* oCEntityCpntSwitchSelectorSettings::GetCpntMetaClass() const
{
	return oCTRegisterClass<oCEntityCpntSwitchSelector>::MetaClass();
}

bool oCEntityCpntSwitchSelectorSettings::Serialize(oISerializer& s)
{
	return oIEntityCpntSettings::Serialize(s) && s.Serialize(m_oSwitchValue, "m_oSwitchValue") &&
		   oSTSerialize<oCTVector<oCEntityCpntSwitchSelectorEntrySettings>>::Serialize(s, m_avEntries, "m_vEntries");
}

void oCEntityCpntSwitchSelectorSettings::OnGameRegister(oCEntitySettings& owner)
{
	oIEntityCpntSettings::OnGameRegister(owner);
	m_oSwitchValue.SetOwnerAndValueType(*this, oCEntityValueUnion::Int);
	m_oSwitchValue.OnGameRegister();
	for (oCEntityCpntSwitchSelectorEntrySettings& entry : m_avEntries)
	{
		entry.m_oCpnt.SetOwner(*this);
		entry.m_oCaseValue.SetOwnerAndValueType(*this, oCEntityValueUnion::Int);
		entry.m_oCpnt.OnGameRegister();
		entry.m_oCaseValue.OnGameRegister();
	}
}

void oCEntityCpntSwitchSelectorSettings::OnGameUnregister(oCEntitySettings& owner)
{
	m_oSwitchValue.OnGameUnregister();
	for (oCEntityCpntSwitchSelectorEntrySettings& entry : m_avEntries)
	{
		entry.m_oCpnt.OnGameUnregister();
		entry.m_oCaseValue.OnGameUnregister();
	}
	oIEntityCpntSettings::OnGameUnregister(owner);
}

// Unlike the boolean selector's AddEntry, this gives the picker a constant default instead of a
// component and signal. The comparison is stored unchecked; IsMatching tests its validity at run
// time.
oCEntityCpntSwitchSelectorEntrySettings& oCEntityCpntSwitchSelectorSettings::AddEntry(oCTStr<char> const& cpnt, unsigned comparison, int caseValue)
{
	oCEntityCpntSwitchSelectorEntrySettings& entry = m_avEntries.Add();
	entry.m_oCpnt.SetOwner(*this);
	entry.m_oCpnt.SetCpntName(cpnt);
	entry.m_uComparison = comparison;
	entry.m_oCaseValue.SetOwnerAndDefaultValue(*this, caseValue);
	return entry;
}

// --- the shared mechanism --------------------------------------------------------------------

void oCEntityCpntSelection::Link(oIEntityCpnt& owner, unsigned count, oCEntityCpntValueListener* switchValue)
{
	m_pOwner = &owner;
	m_pSwitch = switchValue;
	// Reserved once: the listeners must not move once bound.
	m_aEntries.Reserve(count);
}

void oCEntityCpntSelection::AddEntry(oIEntityCpnt* cpnt, oCEntityCpntValuePicker const& value, bool interruptible, unsigned comparison)
{
	// Growing past the reserved capacity would move listeners that are already bound, so the count
	// given to Link must cover every AddEntry call.
	oASSERT(m_aEntries.GetLength() < m_aEntries.GetCapacity());
	oSEntry& entry = m_aEntries.Add();
	entry.m_pCpnt = cpnt;
	entry.m_bInterruptible = interruptible;
	entry.m_uComparison = comparison;
	entry.m_oListener.Init(m_pOwner->GrabEntity(), value);
}

// Null when there is no owner, no entity or no scene context; callers then skip queuing or
// removing messages.
oCEntitySceneContext* oCEntityCpntSelection::_Context() const
{
	oCEntity* entity = m_pOwner ? m_pOwner->GetEntity() : nullptr;
	return entity ? entity->GetEntityContext() : nullptr;
}

void oCEntityCpntSelection::Unlink()
{
	// Must come before the entries are cleared: it reads the current entry to remove the
	// deactivation callback from its component, which outlives that entry.
	ForgetCurrentEntry();
	m_pStarting = m_pSelfStopped = nullptr;
	m_aEntries.Clear();
	m_oRelay.m_oCall.Clear();
	m_oDeferredRelay.m_oCall.Clear();
	if (oCEntitySceneContext* context = _Context())
	{
		if (context->GetMessenger())
		{
			// Clearing the calls does not take back messages already posted, so both relays are
			// also purged from the messenger and from the list held until after the dispatch.
			context->GetMessenger()->RemoveAllMessagesTo(m_oRelay);
			context->GetMessenger()->RemoveAllMessagesTo(m_oDeferredRelay);
		}
		context->RemoveMessagesAfterDispatch(m_oDeferredRelay);
	}
	m_pSwitch = nullptr;
}

void oCEntityCpntSelection::ListenToSwitch()
{
	if (m_pSwitch)
		m_pSwitch->SetChangeCallback(oCEntityCpntValueListener::oTChangeCall(this, &oCEntityCpntSelection::_OnValueChange));
}

// Switching off leaves posted messages queued but clears the relays' calls. It also drops the
// self-stop mark, so the next activation begins without a restart limit carried over.
void oCEntityCpntSelection::Listen(bool on)
{
	oCEntityCpntValueListener::oTChangeCall const call = on ? oCEntityCpntValueListener::oTChangeCall(this, &oCEntityCpntSelection::_OnValueChange)
															: oCEntityCpntValueListener::oTChangeCall();
	if (m_pSwitch)
		m_pSwitch->SetChangeCallback(call);
	for (oSEntry& entry : m_aEntries)
		entry.m_oListener.SetChangeCallback(call);
	if (on)
	{
		m_oRelay.m_oCall = oCMessageRelay::oTCall(this, &oCEntityCpntSelection::_OnEvaluateMsg);
		m_oDeferredRelay.m_oCall = oCMessageRelay::oTCall(this, &oCEntityCpntSelection::_OnDeferredEvaluateMsg);
	}
	else
	{
		m_oRelay.m_oCall.Clear();
		m_oDeferredRelay.m_oCall.Clear();
		m_pSelfStopped = nullptr;
	}
}

// Without a switch listener, the entry's own value is the boolean condition. With one, the code is
// validated before Compare, so an unknown code is a plain mismatch.
bool oCEntityCpntSelection::IsMatching(oSEntry const& entry) const
{
	if (!m_pSwitch)
		return entry.m_oListener.GetValue().GetBool();
	return oSValueTesterCondition::IsValid(int(entry.m_uComparison)) &&
		   oSValueTesterCondition::Compare(int(entry.m_uComparison), m_pSwitch->GetValue().GetInt(), entry.m_oListener.GetValue().GetInt());
}

// Entry order is priority: with conditions false, true, true the second entry wins. A current
// entry that is not interruptible is returned before any condition is read, even if its own is now
// false. Null means nothing matches, and SetCurrentEntry then stops the current component.
oCEntityCpntSelection::oSEntry* oCEntityCpntSelection::GetBestEntry() const
{
	if (m_pCurrent && !m_pCurrent->m_bInterruptible)
		return m_pCurrent;
	for (oSEntry const& entry : m_aEntries)
		if (IsMatching(entry))
			return const_cast<oSEntry*>(&entry);
	return nullptr;
}

void oCEntityCpntSelection::SetCurrentEntry(oSEntry* entry)
{
	if (entry == m_pCurrent)
		return;
	if (oSEntry* old = m_pCurrent)
	{
		// Unhooked before the stop; otherwise this deliberate stop would come back through
		// _OnEntryDeactivation and queue another evaluation.
		if (old->m_pCpnt)
			old->m_pCpnt->m_oDeactivatedSignal.Remove(this, &oCEntityCpntSelection::_OnEntryDeactivation);
		oIEntityCpnt::SafeDeactivateCpnt(old->m_pCpnt);
	}
	// Set before the start, so a component that stops inside SafeActivate is found as current and
	// cleared by _OnEntryDeactivation. The current entry can therefore be null again when this
	// method returns.
	m_pCurrent = entry;
	if (!entry)
		return;
	// Starting a different entry lifts the restart limit. Passing null keeps it, so a condition
	// that goes false and true again within one dispatch does not get round it.
	if (entry != m_pSelfStopped)
		m_pSelfStopped = nullptr;
	// An entry without a component still becomes current; nothing is started or watched for it.
	if (!entry->m_pCpnt)
		return;
	entry->m_pCpnt->m_oDeactivatedSignal.Add(this, &oCEntityCpntSelection::_OnEntryDeactivation);
	// Saved and restored because a component's activation may lead to another SetCurrentEntry call
	// before it returns.
	oSEntry* const outer = m_pStarting;
	m_pStarting = entry;
	oIEntityCpnt::SafeActivate(entry->m_pCpnt);
	m_pStarting = outer;
}

void oCEntityCpntSelection::ForgetCurrentEntry()
{
	if (m_pCurrent && m_pCurrent->m_pCpnt)
		m_pCurrent->m_pCpnt->m_oDeactivatedSignal.Remove(this, &oCEntityCpntSelection::_OnEntryDeactivation);
	m_pCurrent = nullptr;
}

// Nothing here merges requests: three changes post three messages. The later ones usually find the
// best entry already current, and SetCurrentEntry returns at once.
void oCEntityCpntSelection::_QueueEvaluation()
{
	oCEntitySceneContext* context = _Context();
	if (context && context->GetMessenger())
		context->GetMessenger()->AddMessage().Set(m_oRelay, oCNativeUnion::Void);
}

void oCEntityCpntSelection::_Evaluate()
{
	oSEntry* const best = GetBestEntry();
	if (best && best == m_pSelfStopped && best != m_pCurrent)
	{
		// It stopped inside its own activation in this dispatch already:
		// starting it again here would queue the next restart for ever.
		if (!m_bReported)
		{
			m_bReported = true;
			oCTString<char> const& name = m_pOwner->GetFullName();
			// The pointer difference is the entry's zero-based index in m_aEntries, which follows
			// the order of the settings.
			oReportError("Entity", "%.*s: the component of entry %u stops itself while its entry still matches; it is restarted once per dispatch",
				int(name.GetLength()), name.GetPtr(), unsigned(best - m_aEntries.GetData()));
		}
		if (oCEntitySceneContext* context = _Context())
			context->AddMessageAfterDispatch(m_oDeferredRelay);
		return;
	}
	// Tells _OnEntryDeactivation that a start comes from an evaluation and not from
	// InternActivate, whose first start is not counted towards the limit.
	bool const outer = m_bEvaluating;
	m_bEvaluating = true;
	SetCurrentEntry(best);
	m_bEvaluating = outer;
}

void oCEntityCpntSelection::_OnDeferredEvaluateMsg(oCNativeUnion const&)
{
	// Cleared first, or _Evaluate would see the same mark and postpone the restart again without
	// ever trying it.
	m_pSelfStopped = nullptr;
	_Evaluate();
}

// Example: a component stops inside the start made by InternActivate, so no mark is set and a
// message is queued. That evaluation starts it again, it stops again, and now it is marked. The
// next evaluation finds the mark and defers to the following dispatch.
void oCEntityCpntSelection::_OnEntryDeactivation(oIEntityCpnt& cpnt)
{
	bool const selfStop = m_pStarting && m_pStarting->m_pCpnt == &cpnt;
	// Read before SetCurrentEntry(nullptr) erases it; the mark is set after that call.
	oSEntry* const stopped = m_pCurrent;
	SetCurrentEntry(nullptr);
	if (selfStop && m_bEvaluating)
		m_pSelfStopped = stopped;
	_QueueEvaluation();
}

// --- components -----------------------------------------------------------------------------

void oCEntityCpntSelector::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCEntityCpntSelector)

void oCEntityCpntSelector::Link()
{
	oIEntityCpnt::Link();
	oCEntityCpntSelectorSettings const& settings = GetSettingsAs<oCEntityCpntSelectorSettings>();
	m_oSelection.Link(*this, settings.m_avEntries.GetLength(), nullptr);
	for (oCEntityCpntSelectorEntrySettings const& entry : settings.m_avEntries)
		m_oSelection.AddEntry(entry.m_oCpnt.GetCpnt(GrabEntity()), entry.m_oCondition, entry.m_bInterruptible, 0);
}

void oCEntityCpntSelector::Unlink()
{
	m_oSelection.Unlink();
	oIEntityCpnt::Unlink();
}

void oCEntityCpntSelector::InternActivate()
{
	m_oSelection.SetCurrentEntry(m_oSelection.GetBestEntry());
	m_oSelection.Listen(true);
}

void oCEntityCpntSelector::InternDeactivate()
{
	// Listening ends before the component is stopped, so values that change as it shuts down queue
	// no evaluation.
	m_oSelection.Listen(false);
	if (GetSettingsAs<oCEntityCpntSelectorSettings>().m_bDeactivateSelection)
		m_oSelection.SetCurrentEntry(nullptr);
	else
		m_oSelection.ForgetCurrentEntry();
}

void oCEntityCpntSwitchSelector::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCEntityCpntSwitchSelector)

void oCEntityCpntSwitchSelector::Link()
{
	oIEntityCpnt::Link();
	oCEntityCpntSwitchSelectorSettings const& settings = GetSettingsAs<oCEntityCpntSwitchSelectorSettings>();
	m_oSelection.Link(*this, settings.m_avEntries.GetLength(), &m_oSwitch);
	for (oCEntityCpntSwitchSelectorEntrySettings const& entry : settings.m_avEntries)
		m_oSelection.AddEntry(entry.m_oCpnt.GetCpnt(GrabEntity()), entry.m_oCaseValue, entry.m_bInterruptible, entry.m_uComparison);
	m_oSwitch.Init(GrabEntity(), settings.m_oSwitchValue);
}

void oCEntityCpntSwitchSelector::Unlink()
{
	// The selection holds a pointer to m_oSwitch, so it lets go before the listener is destroyed.
	m_oSelection.Unlink();
	m_oSwitch.SetChangeCallback(oCEntityCpntValueListener::oTChangeCall());
	m_oSwitch.Destroy();
	oIEntityCpnt::Unlink();
}

void oCEntityCpntSwitchSelector::InternActivate()
{
	// The switch value first: a case's component may change it as it starts.
	m_oSelection.ListenToSwitch();
	oCEntityCpntSelection::oSEntry* const best = m_oSelection.GetBestEntry();
	// With auto-deactivate the component is started without becoming current, so
	// InternDeactivate's SetCurrentEntry(nullptr) finds nothing to stop and its deactivation is
	// not watched.
	if (!GetSettings()->IsAutoDeactivate())
		m_oSelection.SetCurrentEntry(best);
	else if (best)
		SafeActivateCpnt(best->m_pCpnt);
	m_oSelection.Listen(true);
}

void oCEntityCpntSwitchSelector::InternDeactivate()
{
	m_oSelection.Listen(false);
	m_oSelection.SetCurrentEntry(nullptr);
}
