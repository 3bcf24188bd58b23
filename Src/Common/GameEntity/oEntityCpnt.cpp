/*
 * Implements the shared behaviour of entity components: versioned loading of their settings,
 * creation of instances, activation chains and membership of the update phases. Settings make a
 * component and hand themselves to it; Init and Link then tie it to its entity, its saved record
 * and its sibling components. SafeActivate and SafeDeactivate either run a transition at once or
 * count it as pending, and the end of the running transition replays it. A transition publishes
 * the value signals, calls the derived class's hook and passes the change on to siblings. Phase
 * membership lives in four flags and a priority per phase, which must match what is registered
 * with the entity's schedulers.
 */
#include "GameEntity/oEntityCpnt.h"

#include "Basis/oGameReport.h"
#include "Engine/Objects/oGameObject.h"
#include "GameEntity/oEntity.h"
#include "GameEntity/oEntityDefinitions.h"
#include "GameEntity/oEntitySceneContext.h"
#include "Kernel/Containers/oAlloc.h"
#include "Kernel/Runtime/oConsole.h"
#include "Kernel/Strings/oFormat.h"
#include "Reflection/oIcons.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oRegisterMember.h"
#include "Serialization/oValueTypeSerialize.h"

// --- oIEntityCpntSettings ---------------------------------------------------------------

void oIEntityCpntSettings::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Entity Component Settings");
	meta.SetVersion(oCVersion(1, c_uMinor));
	meta.SetIcon(oIcons::EntityCpnt);
}
oREGISTER_CLASS(oIEntityCpntSettings)

oIEntityCpntSettings::oIEntityCpntSettings()
{
	m_oActivationTarget.SetOwner(*this);
	m_oDeactivationTarget.SetOwner(*this);
	m_oFollower.SetOwner(*this);
}

bool oIEntityCpntSettings::Serialize(oISerializer& s)
{
	if (!oISerializable::Serialize(s))
		return false;
	bool const saving = s.IsSaving();
	// Fields are read by position, so each version test must match what that minor version wrote.
	// Minor 2 data, for example, holds one dropped bool and a group, but no auto-deactivate flag
	// and no pin colour. Saving always uses the current layout.
	unsigned const minor = saving ? c_uMinor : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	if (!oSTSerialize<oCHashId>::Serialize(s, m_oName, "m_oName") || !s.Serialize(m_bEnabled, "m_bEnabled") ||
		!s.Serialize(m_bActivateOnStart, "m_bActivateOnStart"))
		return false;
	if (minor >= 5 && !s.Serialize(m_bAutoDeactivate, "m_bAutoDeactivate"))
		return false;
	if (!saving && minor <= 5)
		m_bAutoDeactivate = GetDefaultAutoDeactivate();
	bool dropped = false;
	// Old bools are read and thrown away to keep the stream aligned: minor 0 and 1 data hold two
	// of them, minor 2 holds one, minor 3 and later none.
	if (!saving && minor <= 2 && !s.Serialize(dropped, nullptr))
		return false;
	if (!saving && minor <= 1 && !s.Serialize(dropped, nullptr))
		return false;
	if (!s.Serialize(m_bSavable, "m_bSavable") || !s.Serialize(m_bEditorDisplay, "m_bEditorDisplay"))
		return false;
	if (minor >= 1 && !s.Serialize(m_sGroup, "m_sGroup"))
		return false;
	if (!s.Serialize(m_oActivationTarget, "m_oActivationTarget") || !s.Serialize(m_oDeactivationTarget, "m_oDeactivationTarget") ||
		!s.Serialize(m_oFollower, "m_oFollower"))
		return false;
	if (minor >= 4 && !oSTSerialize<oCColor>::Serialize(s, m_cPinColor, "m_cPinColor"))
		return false;
	return true;
}

void oIEntityCpntSettings::BuildShortName(oCTString<char>& out) const
{
	if (m_oName.GetId() != 0)
		out += m_oName.GetName();
	else
		oISerializable::BuildShortName(out);
}

oIMetaClass const* oIEntityCpntSettings::GetCpntMetaClass() const { return oCTRegisterClass<oIEntityCpnt>::MetaClass(); }

oIEntityCpnt* oIEntityCpntSettings::NewCpnt() const
{
	// The class is checked before any object is made, because the cast below is static and would
	// accept an unrelated type unnoticed.
	oIMetaClass const* meta = GetCpntMetaClass();
	oIMetaClass const* base = oCTRegisterClass<oIEntityCpnt>::MetaClass();
	if (!meta || !base || !meta->IsKindOf(*base))
		return nullptr;
	// Component classes derive from oIEntityCpnt first, so the object's
	// address is the component's.
	oIEntityCpnt* cpnt = static_cast<oIEntityCpnt*>(meta->CreateObject());
	if (cpnt)
		cpnt->SetSettings(*this);
	// Null when creation failed, so callers must test the result.
	return cpnt;
}

// From here until OnGameUnregister the owner template is the scope in which SetName looks for
// duplicates.
void oIEntityCpntSettings::OnGameRegister(oCEntitySettings& owner)
{
	m_pOwnerSettings = &owner;
	m_oActivationTarget.OnGameRegister();
	m_oDeactivationTarget.OnGameRegister();
	m_oFollower.OnGameRegister();
}

void oIEntityCpntSettings::OnGameUnregister(oCEntitySettings&)
{
	m_pOwnerSettings = nullptr;
	m_oActivationTarget.OnGameUnregister();
	m_oDeactivationTarget.OnGameUnregister();
	m_oFollower.OnGameUnregister();
}

// The two reports on the settings themselves are made before start only, while the pickers are
// checked for every check type, even when the entry is disabled.
void oIEntityCpntSettings::GameCheck(oSGameCheck::EType type, oCGameReport& report, oCEntitySettings const& owner) const
{
	if (type == oSGameCheck::PreStart)
	{
		oIGameAtom const* atom = owner.GetGoOwner();
		if (!IsEnabled())
			report.AddEntry(oSGameReportLevel::Info, oCTFormat<char>(oCTStrLiteral<char>("{} is disabled"), m_oName.GetName()), 0, atom);
		if (!IsAllResolved())
			report.AddEntry(oSGameReportLevel::Error, oCTFormat<char>(oCTStrLiteral<char>("{} is not resolved!"), m_oName.GetName()), 0, atom);
	}
	m_oActivationTarget.GameCheck(type, report, owner);
	m_oDeactivationTarget.GameCheck(type, report, owner);
	m_oFollower.GameCheck(type, report, owner);
}

oCEntityCpntPersistentData* oIEntityCpntSettings::NewPersistentData() const { return oNew<oCEntityCpntPersistentData>(); }

// Seeds the record with activate-on-start, so a fresh record makes IsAutoActivate give the same
// answer as having no record at all.
void oIEntityCpntSettings::InitPersistentData(oCEntityCpntPersistentData& record) const
{
	record.SetActivated(m_bActivateOnStart);
	record.SetName(m_oName);
}

// The label comes from the most derived settings class, since the metaclass is asked of the object
// itself.
oCTStr<char> oIEntityCpntSettings::GetDefaultName() const { return GetMetaClass()->GetLabel(); }

void oIEntityCpntSettings::SetName(oCTStr<char> const& requested)
{
	// Copied first: the request may be this entry's own name.
	oCTString<char> text(requested.IsEmpty() ? GetDefaultName() : requested);
	// Without an owner template there are no siblings to compare with, so the name is then taken
	// as it is, duplicate or not.
	m_oName.Clear();
	if (!m_pOwnerSettings)
	{
		m_oName.SetName(text);
		return;
	}
	// A base and its trailing decimal digits.
	uint32_t digits = 0;
	// Scans backwards from the end: Door07 gives 2 digits, base Door and counter 7; Timer gives 0
	// digits and counter 0.
	while (digits < text.GetLength() && text[text.GetLength() - 1 - digits] >= '0' && text[text.GetLength() - 1 - digits] <= '9')
		++digits;
	oCTString<char> const base(oCTStr<char>(text.GetPtr(), text.GetLength() - digits));
	unsigned long long counter = 0;
	for (uint32_t i = text.GetLength() - digits; i < text.GetLength(); ++i)
		counter = counter * 10 + unsigned(text[i] - '0');
	// An underscore is added only when the name had no number and does not already end in one. The
	// emptiness test comes before the index, so a name made only of digits never reads before the
	// start of base.
	char const* separator = digits || base.IsEmpty() || base[base.GetLength() - 1] == '_' ? "" : "_";
	oCTString<char> candidate(text);
	// Names are compared by hash id, and this entry is skipped so that it cannot clash with
	// itself.
	auto const taken = [&](oCTStr<char> const& name) {
		uint32_t const id = oCHashId(name).GetId();
		for (oIEntityCpntSettings const* own : m_pOwnerSettings->GetOwnEntityCpntSettings())
			if (own != this && own->m_oName.GetId() == id)
				return true;
		return false;
	};
	// The requested name is tried unchanged first. After that the digit count serves as a minimum
	// width, so leading zeros survive and the number may still grow: Door09 becomes Door10, Door99
	// becomes Door100.
	while (taken(candidate))
	{
		++counter;
		char number[32];
		int const length = snprintf(number, sizeof(number), "%0*llu", int(digits), counter);
		candidate = base;
		candidate += separator;
		candidate += oCTStr<char>(number, uint32_t(length));
	}
	m_oName.SetName(candidate);
}

// With both prefixes wanted, an owner Guard, group Patrol and name Timer append
// Guard\Patrol\Timer; a missing owner or empty group drops its separator too.
void oIEntityCpntSettings::ComputeFullName(oCTString<char>& out, bool, bool withOwner, bool withGroup) const
{
	if (withOwner && m_pGoOwner)
	{
		out += m_pGoOwner->GetGoName();
		out += "\\";
	}
	if (withGroup && m_sGroup.IsNotEmpty())
	{
		out += m_sGroup;
		out += "\\";
	}
	out += m_oName.GetName();
}

oCColor oIEntityCpntSettings::GetFinalPinColor() const
{
	// Only exact opaque black, the default pin colour, counts as unset. Black with an alpha of 0.5
	// is returned unchanged.
	if (m_cPinColor.m_fR == 0.f && m_cPinColor.m_fG == 0.f && m_cPinColor.m_fB == 0.f && m_cPinColor.m_fA == 1.f)
		return oCColor(0.f, 0.f, 0.f, 0.f);
	return m_cPinColor;
}

void oIEntityCpntSettings::SetGoOwner(oCGameObject& owner)
{
	m_pGoOwner = &owner;
	SetActualOwner(&owner);
}

// --- oCEntityCpntPersistentData ------------------------------------------------------------

void oCEntityCpntPersistentData::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Entity Cpnt Persistent Data");
	meta.SetVersion(oCVersion(1, 1));
	oREGISTER_METHOD(meta, oCEntityCpntPersistentData, Sc_Activate, 8106);
	oREGISTER_METHOD(meta, oCEntityCpntPersistentData, Sc_Deactivate, 8107);
	oREGISTER_METHOD(meta, oCEntityCpntPersistentData, Sc_ToggleActivation, 8108);
	oREGISTER_METHOD(meta, oCEntityCpntPersistentData, Sc_IsActivated, 8109);
}
oREGISTER_CLASS(oCEntityCpntPersistentData)

bool oCEntityCpntPersistentData::Serialize(oISerializer& s)
{
	return oISerializable::Serialize(s) && oSTSerialize<oCHashId>::Serialize(s, m_oName, "m_oName") &&
		   s.Serialize(m_bActivated, "m_bActivated");
}

void oCEntityCpntPersistentData::BuildShortName(oCTString<char>& out) const
{
	if (m_oName.GetId() != 0)
		out += m_oName.GetName();
	else
		oISerializable::BuildShortName(out);
}

void oCEntityCpntPersistentData::SetGoOwner(oCGameObject& owner) { SetActualOwner(&owner); }

bool oCEntityCpntPersistentData::IsMatching(oCEntityCpntPersistentData const& other) const
{
	return m_oName.GetId() == other.m_oName.GetId() && GetMetaClass() == other.GetMetaClass();
}

// The flag is written before the call, so the choice is kept even when no component is linked; the
// next component to find this record reads it through IsAutoActivate.
void oCEntityCpntPersistentData::Sc_Activate()
{
	m_bActivated = true;
	if (m_oCallback.IsValid())
		m_oCallback.Call(true);
}

void oCEntityCpntPersistentData::Sc_Deactivate()
{
	m_bActivated = false;
	if (m_oCallback.IsValid())
		m_oCallback.Call(false);
}

// Flips the saved flag rather than asking the component for its state, then passes on the new
// value.
void oCEntityCpntPersistentData::Sc_ToggleActivation()
{
	m_bActivated = !m_bActivated;
	if (m_oCallback.IsValid())
		m_oCallback.Call(m_bActivated);
}

// --- oIEntityCpnt ---------------------------------------------------------------------------

void oIEntityCpnt::StaticConstructor(oCMetaClass& meta) { meta.SetIcon(oIcons::EntityCpnt); }
oREGISTER_CLASS(oIEntityCpnt)

namespace
{
	// These values also index m_aiPriorities and the loop in _LeavePhases, which needs them to be
	// 0 to 3 in this order.
	enum : unsigned
	{
		c_uPre = oCEntitySceneContext::PreUpdate,
		c_uStep = oCEntitySceneContext::StepUpdate,
		c_uPost = oCEntitySceneContext::PostUpdate,
		c_uLast = oCEntitySceneContext::LastUpdate,
	};
	// One step type per phase, each bound to its trampoline. Connecting and disconnecting must use
	// the same type for a given phase.
	typedef oCTArrayScheduleStep<oIEntityCpnt, &oIEntityCpnt::_PreUpdateStep> oTPreStep;
	typedef oCTArrayScheduleStep<oIEntityCpnt, &oIEntityCpnt::_StepUpdateStep> oTStepStep;
	typedef oCTArrayScheduleStep<oIEntityCpnt, &oIEntityCpnt::_PostUpdateStep> oTPostStep;
	typedef oCTArrayScheduleStep<oIEntityCpnt, &oIEntityCpnt::_LastUpdateStep> oTLastStep;

#if oDEV_ASSERTS
	// Set on a thread while it runs PostUpdate of a multi-threaded step:
	// activation and connections must not change there.
	thread_local bool t_bInParallelUpdate = false;
#define oASSERT_NOT_PARALLEL() oASSERT(!t_bInParallelUpdate)
#else
#define oASSERT_NOT_PARALLEL() ((void)0)
#endif

	// The entity's time scale on the delta. Unscaled entities, the usual
	// case, pass the step's own time on: no copy in the hot loop.
#define oCALL_SCALED(Update, time, scale) \
	do \
	{ \
		if ((scale) == 1.f) \
			Update(time); \
		else \
		{ \
			oSTime scaled = (time); \
			scaled.m_fDelta *= (scale); \
			Update(scaled); \
		} \
	} while (false)
} // namespace

oIEntityCpnt::~oIEntityCpnt() { _LeavePhases(); }

void oIEntityCpnt::_LeavePhases()
{
	// Only phases really joined are left, each at its remembered priority. One priority is kept
	// per phase, so it is the latest connection that is undone here.
	bool const joined[4] = {m_bPre, m_bStep, m_bPost, m_bLast};
	for (unsigned phase = 0; phase < 4; ++phase)
		if (joined[phase])
			_Disconnect(phase, m_aiPriorities[phase]);
}

// The full name is a snapshot: renaming or regrouping the settings later does not change it.
void oIEntityCpnt::SetSettings(oIEntityCpntSettings const& settings)
{
	m_pSettings = &settings;
	settings.ComputeFullName(m_sFullName, false, true, true);
}

// Returns a reference, so a component without settings answers with a shared empty id instead of a
// temporary.
oCHashId const& oIEntityCpnt::GetCpntId() const { return m_pSettings ? m_pSettings->GetCpntId() : c_oEmptyHashId; }

// The two signals always carry opposite values, so a listener can use either one without negating
// it.
void oIEntityCpnt::_PublishState(bool active)
{
	// Built once: a transition publishes two values and builds none.
	static oCEntityValueUnion const s_oTrue(true), s_oFalse(false);
	m_oActivatedValue.Call(active ? s_oTrue : s_oFalse);
	m_oDeactivatedValue.Call(active ? s_oFalse : s_oTrue);
}

// The time scale is copied here and later refreshed through _SetTimeScale. The record may be null,
// so its other uses test it first.
void oIEntityCpnt::Init(oCEntity& entity)
{
	m_pEntity = &entity;
	m_fTimeScale = entity.GetTimeScale();
	m_bInitialized = true;
	m_pRecord = entity.FindEntityCpntPersistentData(*this);
	_PublishState(false);
}

void oIEntityCpnt::Destroy()
{
	// A component torn down while still in a phase must not be called again.
	_LeavePhases();
	m_pRecord = nullptr;
	m_bInitialized = false;
	// Cleared last, because _LeavePhases reaches the schedulers through this pointer; with it
	// null, nothing would be unregistered.
	m_pEntity = nullptr;
}

// Needs both SetSettings and Init first, since the settings and the entity are dereferenced
// without a test. The callback stores this component's address in a record that outlives it, so
// Unlink has to run before deletion.
void oIEntityCpnt::Link()
{
	m_pActivationTarget = m_pSettings->m_oActivationTarget.GetCpnt(*m_pEntity);
	m_pDeactivationTarget = m_pSettings->m_oDeactivationTarget.GetCpnt(*m_pEntity);
	m_pFollower = m_pSettings->m_oFollower.GetCpnt(*m_pEntity);
	if (m_pRecord)
		m_pRecord->SetActivationCallback(oCTCall1<bool>(this, &oIEntityCpnt::ScriptActivation));
	m_bLinked = true;
}

void oIEntityCpnt::Unlink()
{
	m_pActivationTarget = m_pDeactivationTarget = m_pFollower = nullptr;
	if (m_pRecord)
		m_pRecord->ClearActivationCallback();
	m_bLinked = false;
}

// Sends the present state even if no transition took place, so listeners connected since Init
// learn it as well.
void oIEntityCpnt::EndOfStarting() { _PublishState(m_bActivated); }

oTEntityValueSignal* oIEntityCpnt::GrabValueSignal(int id)
{
	if (id == c_iActivatedSignalId)
		return &m_oActivatedValue;
	if (id == c_iDeactivatedSignalId)
		return &m_oDeactivatedValue;
	return nullptr;
}

bool oIEntityCpnt::IsAutoActivate() const { return m_pRecord ? m_pRecord->IsActivated() : m_pSettings->IsActivateOnStart(); }

// The component must not be null; SafeActivateCpnt is the variant that accepts null. Requests are
// dropped while the entity stops, so that the stopping pass cannot be undone by a chain.
void oIEntityCpnt::SafeActivate(oIEntityCpnt* cpnt)
{
	oASSERT_NOT_PARALLEL();
	if (cpnt->m_pEntity && cpnt->m_pEntity->IsStopping())
		return;
	// Repeated requests add nothing. With no deactivation queued, 0 < 0 fails; with one queued,
	// the first request makes the counts 1 and 1 and the next one is ignored. This also ends
	// mutual followers: the second finds the first already active.
	if (cpnt->m_bActivated)
	{
		// Re-activates after a deactivation still queued.
		if (cpnt->m_uPendingActivations < cpnt->m_uPendingDeactivations)
			++cpnt->m_uPendingActivations;
		return;
	}
	// The active flag is already false during a deactivation, so this second flag is what keeps an
	// activation from starting in the middle of it.
	if (cpnt->m_bDeactivationRunning)
	{
		++cpnt->m_uPendingActivations;
		return;
	}
	cpnt->_Activate();
}

void oIEntityCpnt::SafeDeactivate(oIEntityCpnt* cpnt)
{
	oASSERT_NOT_PARALLEL();
	if (cpnt->m_bActivated)
	{
		// Deactivating at once would run InternDeactivate before InternActivate and its chain had
		// finished, so the request waits for the end of _Activate.
		if (cpnt->m_bActivationRunning)
			++cpnt->m_uPendingDeactivations;
		else
			cpnt->_Deactivate();
		return;
	}
	// For an inactive component a request matters only if an unmatched activation is queued, which
	// it then cancels out by following it; otherwise it is a no-op.
	if (cpnt->m_uPendingActivations > cpnt->m_uPendingDeactivations)
		++cpnt->m_uPendingDeactivations;
}

void oIEntityCpnt::_Activate()
{
	// Replays nest inside the transition that triggers them, so the count grows by two per
	// activate and deactivate round. A self-sustaining loop that begins with an activation runs 32
	// full rounds, and the next activation is refused before any state changes.
	if (m_uNesting >= c_uMaxTransitionNesting)
	{
		// Designer data loops back into this component: cut the chain here.
		oReportError("Entity", "%.*s: activation loops back into itself; the chain is stopped and the component left inactive",
			int(m_sFullName.GetLength()), m_sFullName.GetPtr());
		m_uPendingActivations = m_uPendingDeactivations = 0;
		return;
	}
	++m_uNesting;
	bool const starting = m_pEntity && m_pEntity->IsStarting();
	m_bActivationRunning = true;
	// Set before any signal or sibling is called, so a request that comes back here during the
	// chain sees an active component.
	m_bActivated = true;
	m_oActivatingSignal.Call(*this);
	_PublishState(true);
	// Start-up activations leave the record alone, so it keeps only changes made while running.
	if (!starting && m_pRecord)
		m_pRecord->SetActivated(true);
	InternActivate();
	if (m_pActivationTarget)
		SafeActivate(m_pActivationTarget);
	if (m_pFollower)
		SafeActivate(m_pFollower);
	m_oActivatedSignal.Call(*this);
	m_bActivationRunning = false;
	if (m_pSettings->IsAutoDeactivate())
		++m_uPendingDeactivations;
	if (m_uPendingDeactivations != 0)
	{
		// With no activation queued, all waiting deactivations collapse into the single one run
		// now. Otherwise one is consumed and the rest stay: one deactivation and one activation
		// queued leave 0 and 1, and the end of _Deactivate then replays the activation.
		m_uPendingDeactivations = m_uPendingActivations != 0 ? m_uPendingDeactivations - 1 : 0;
		_Deactivate();
	}
	--m_uNesting;
}

void oIEntityCpnt::_Deactivate()
{
	++m_uNesting;
	bool const stopping = m_pEntity && m_pEntity->IsStopping();
	m_bDeactivationRunning = true;
	m_bActivated = false;
	m_oDeactivatingSignal.Call(*this);
	// While stopping, the record, the value signals, the follower and the deactivation target are
	// all left untouched; only the component's own cleanup runs.
	if (stopping)
		InternDeactivate();
	else
	{
		_PublishState(false);
		if (m_pRecord)
			m_pRecord->SetActivated(false);
		// Nothing here leaves the update phases, so an override must disconnect whatever
		// InternActivate connected, or the updates continue while inactive.
		InternDeactivate();
		if (m_pFollower)
			SafeDeactivate(m_pFollower);
		if (m_pDeactivationTarget)
			SafeActivate(m_pDeactivationTarget);
	}
	m_oDeactivatedSignal.Call(*this);
	m_bDeactivationRunning = false;
	// Mirror of the end of _Activate: surplus activations collapse into one unless a deactivation
	// is queued as well.
	if (m_uPendingActivations != 0)
	{
		m_uPendingActivations = m_uPendingDeactivations != 0 ? m_uPendingActivations - 1 : 0;
		_Activate();
	}
	--m_uNesting;
}

// --- update phases -------------------------------------------------------------------------

void oIEntityCpnt::_PreUpdateStep(oSTime const& time)
{
	// Stored before scaling. With a scale of 0.5 and a delta of 0.02, PreUpdate receives 0.01
	// while GetLastTime still gives 0.02; other fields of the time are passed unchanged.
	m_oLastTime = time;
	oCALL_SCALED(PreUpdate, time, m_fTimeScale);
}

void oIEntityCpnt::_StepUpdateStep(oSTime const& time)
{
	m_oLastTime = time;
	oCALL_SCALED(StepUpdate, time, m_fTimeScale);
}

void oIEntityCpnt::_PostUpdateStep(oSTime const& time)
{
	m_oLastTime = time;
#if oDEV_ASSERTS
	oCScheduler* phase = _GrabPhase(c_uPost);
	oIScheduleStep* running = phase ? phase->GetCurrentStep() : nullptr;
	// The id is tested before the cast, because only steps registered by _Connect under this class
	// id are known to have this type.
	bool const parallel = running && running->GetId() == c_uClassId && static_cast<oTPostStep*>(running)->IsMultiThreaded();
	// The thread's former value is restored afterwards, so the mark does not leak into later work
	// on the same thread.
	bool const before = t_bInParallelUpdate;
	t_bInParallelUpdate = parallel;
	oCALL_SCALED(PostUpdate, time, m_fTimeScale);
	t_bInParallelUpdate = before;
#else
	oCALL_SCALED(PostUpdate, time, m_fTimeScale);
#endif
}

void oIEntityCpnt::_LastUpdateStep(oSTime const& time)
{
	m_oLastTime = time;
	// Deliberately outside the scaling macro: this phase receives the raw delta even when the
	// entity is slowed down.
	LastUpdate(time);
}

// Null without an entity or a scene context; both callers handle that.
oCScheduler* oIEntityCpnt::_GrabPhase(unsigned phase) const
{
	oCEntitySceneContext* context = m_pEntity ? m_pEntity->GetEntityContext() : nullptr;
	return context ? &context->GrabPhaseScheduler(oCEntitySceneContext::EPhase(phase)) : nullptr;
}

void oIEntityCpnt::_Connect(unsigned phase, int priority, bool multiThreaded)
{
	oASSERT_NOT_PARALLEL();
	oCScheduler* scheduler = _GrabPhase(phase);
	// Leaves the phase flag unset, so a flag that is true always stands for a real registration.
	if (!scheduler)
		return;
	oCTStr<char> const name;
	switch (phase)
	{
	case c_uPre:
		oTPreStep::RegisterToScheduler(*scheduler, *this, name, priority, c_uClassId, false);
		m_bPre = true;
		break;
	case c_uStep:
		oTStepStep::RegisterToScheduler(*scheduler, *this, name, priority, c_uClassId, false);
		m_bStep = true;
		break;
	case c_uPost:
		oTPostStep::RegisterToScheduler(*scheduler, *this, name, priority, c_uClassId, multiThreaded);
		m_bPost = true;
		break;
	default:
		oTLastStep::RegisterToScheduler(*scheduler, *this, name, priority, c_uClassId, false);
		m_bLast = true;
		break;
	}
	m_aiPriorities[phase] = priority;
}

// The priority must be the one used to connect, since the shared steps are kept per phase and
// priority. The flag is cleared even when no scheduler is found, so _LeavePhases does not try
// again.
void oIEntityCpnt::_Disconnect(unsigned phase, int priority)
{
	oASSERT_NOT_PARALLEL();
	oCScheduler* scheduler = _GrabPhase(phase);
	switch (phase)
	{
	case c_uPre:
		if (scheduler)
			oTPreStep::UnregisterFromScheduler(*scheduler, *this, priority, c_uClassId);
		m_bPre = false;
		break;
	case c_uStep:
		if (scheduler)
			oTStepStep::UnregisterFromScheduler(*scheduler, *this, priority, c_uClassId);
		m_bStep = false;
		break;
	case c_uPost:
		if (scheduler)
			oTPostStep::UnregisterFromScheduler(*scheduler, *this, priority, c_uClassId);
		m_bPost = false;
		break;
	default:
		if (scheduler)
			oTLastStep::UnregisterFromScheduler(*scheduler, *this, priority, c_uClassId);
		m_bLast = false;
		break;
	}
}

void oIEntityCpnt::ConnectToPreUpdate(int priority) { _Connect(c_uPre, priority, false); }
void oIEntityCpnt::ConnectToStepUpdate(int priority) { _Connect(c_uStep, priority, false); }
// The one phase that may run on several threads; the other connectors always pass false.
void oIEntityCpnt::ConnectToPostUpdate(int priority, bool multiThreaded) { _Connect(c_uPost, priority, multiThreaded); }
void oIEntityCpnt::ConnectToLastUpdate(int priority) { _Connect(c_uLast, priority, false); }
void oIEntityCpnt::DisconnectToPreUpdate(int priority) { _Disconnect(c_uPre, priority); }
void oIEntityCpnt::DisconnectToStepUpdate(int priority) { _Disconnect(c_uStep, priority); }
void oIEntityCpnt::DisconnectToPostUpdate(int priority) { _Disconnect(c_uPost, priority); }
void oIEntityCpnt::DisconnectToLastUpdate(int priority) { _Disconnect(c_uLast, priority); }
