/*
 * Runs the life of one quest. Init restores the saved flags and registers the controller with the
 * scene's quest context; activation starts the quest, and completion, failure or abort ends it by
 * deactivating the component, telling the context and activating the matching picked component.
 * Value signals publish the same changes. The list m_apObjectives drives the rest: its members
 * decide when the quest is complete, and its order, saved by component id, decides which running
 * objective is the current one.
 */
#include "Tarn/World/Quests/oK7EntityCpntQuestController.h"

#include "Basis/oGameReport.h"
#include "GameEntity/oEntity.h"
#include "Kernel/Runtime/oConsole.h"
#include "Kernel/Strings/oFormat.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oRegisterClass.h"
#include "Serialization/oSerializer.h"
#include "Tarn/FrontEnd/oK7GameCalls.h"
#include "Tarn/Scene/oK7GameScene.h"
#include "Tarn/World/Quests/oK7EntityCpntQuestObjective.h"
#include "Tarn/World/Quests/oK7QuestSceneContext.h"
#include "Tarn/World/oK7EntityCpntCheckpoint.h"

// --- record ----------------------------------------------------------------------------------

void oCK7EntityCpntQuestControllerPersistentData::StaticConstructor(oCMetaClass& meta)
{
	meta.SetVersion(oCVersion(1, c_uMinor));
	meta.SetLabel(oCTStrLiteral<char>("Quest Controller Persistent Data"));
}
oREGISTER_CLASS(oCK7EntityCpntQuestControllerPersistentData)

bool oCK7EntityCpntQuestControllerPersistentData::Serialize(oISerializer& s)
{
	if (!oCEntityCpntPersistentData::Serialize(s) || !s.Serialize(m_bCompleted, nullptr))
		return false;
	// Fields are gated by the version that added them. A 1.3 record yields the completed flag and
	// the objective order, while m_bAvailable keeps the value it had before the read.
	unsigned const minor = s.IsSaving() ? c_uMinor : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	if (minor >= 1 && !oSTSerialize<oCTVector<unsigned int>>::Serialize(s, m_auObjectiveOrder, nullptr))
		return false;
	return minor < 7 || s.Serialize(m_bAvailable, nullptr);
}

// --- settings --------------------------------------------------------------------------------

void oCK7EntityCpntQuestControllerSettings::StaticConstructor(oCMetaClass& meta)
{
	meta.SetVersion(oCVersion(1, c_uMinor));
	meta.SetLabel(oCTStrLiteral<char>("Tarn Quest Controller"));
}
oREGISTER_CLASS(oCK7EntityCpntQuestControllerSettings)

oCK7EntityCpntQuestControllerSettings::oCK7EntityCpntQuestControllerSettings()
	: m_oCheckpointSpawner(*this, static_cast<oCEntitySpawnerGo*>(nullptr), oSGoPtrContext::Default)
{
	m_oOnStartCpnt.SetOwner(*this);
	m_oOnCompleteCpnt.SetOwner(*this);
	m_oOnAbortCpnt.SetOwner(*this);
	m_oOnFailCpnt.SetOwner(*this);
	SetSavable(true);
}

oIMetaClass const* oCK7EntityCpntQuestControllerSettings::GetCpntMetaClass() const { return oCTRegisterClass<oCK7EntityCpntQuestController>::MetaClass(); }

bool oCK7EntityCpntQuestControllerSettings::Serialize(oISerializer& s)
{
	// Set before the base call so that the base works with a savable component, and again after it
	// so that nothing loaded there can switch saving off.
	SetSavable(true);
	if (!oIEntityCpntSettings::Serialize(s))
		return false;
	SetSavable(true);
	// The reads below follow the stored order, which is not the order of the constructor. Data of
	// 1.4 is read up to the description; the secondary save flag, the checkpoint spawner and the
	// chapter then keep their present values. A new field belongs at the end, behind a higher
	// minor version.
	unsigned const minor = s.IsSaving() ? c_uMinor : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	if (!s.Serialize(m_oOnCompleteCpnt, nullptr) || !s.Serialize(m_oOnAbortCpnt, nullptr))
		return false;
	if (minor >= 1 && !s.Serialize(m_oOnFailCpnt, nullptr))
		return false;
	if (minor >= 2 && !s.Serialize(m_oOnStartCpnt, nullptr))
		return false;
	if (minor >= 3 && (!m_lsQuestTitle.Serialize(s, nullptr) || !s.Serialize(m_bMainQuest, nullptr)))
		return false;
	if (minor >= 4 && !m_lsQuestDescription.Serialize(s, nullptr))
		return false;
	if (minor >= 5 && !s.Serialize(m_bSecondaryQuestCanSave, nullptr))
		return false;
	if (minor >= 6 && !m_oCheckpointSpawner.Serialize(s, nullptr))
		return false;
	if (minor >= 7 && !s.Serialize(m_eChapter, nullptr))
		return false;
	return true;
}

void oCK7EntityCpntQuestControllerSettings::OnGameRegister(oCEntitySettings& owner)
{
	oIEntityCpntSettings::OnGameRegister(owner);
	m_lsQuestTitle.OnGameRegister(oCRscRequest::Default);
	m_lsQuestDescription.OnGameRegister(oCRscRequest::Default);
	m_oCheckpointSpawner._TryToResolve(oSGoPtrResolvingChangeReason::OwnerRegistration);
}

void oCK7EntityCpntQuestControllerSettings::OnPostGameRegister(oCEntitySettings& owner)
{
	oIEntityCpntSettings::OnPostGameRegister(owner);
	m_oCheckpointSpawner.SceneChanged();
}

void oCK7EntityCpntQuestControllerSettings::OnGameUnregister(oCEntitySettings& owner)
{
	// The texts and the spawner pointer are released before the base class unregisters, since they
	// were set up after it registered.
	m_lsQuestTitle.OnGameUnregister();
	m_lsQuestDescription.OnGameUnregister();
	m_oCheckpointSpawner.Unresolve();
	oIEntityCpntSettings::OnGameUnregister(owner);
}

void oCK7EntityCpntQuestControllerSettings::GameCheck(oSGameCheck::EType type, oCGameReport& report, oCEntitySettings const& owner) const
{
	oIEntityCpntSettings::GameCheck(type, report, owner);
	if (type != oSGameCheck::PreStart)
		return;
	oCTString<char> name;
	BuildShortName(name);
	auto error = [&](oCTStr<char> const& text) { report.AddEntry(oSGameReportLevel::Error, text, 0, owner.GetGoOwner()); };
	bool objectives = false;
	// One objective among the components of the same entity is enough. Null entries are skipped,
	// and IsKindOf also accepts classes derived from the objective settings.
	for (oIEntityCpntSettings const* entry : owner.GetAllEntityCpntSettings())
		objectives |= entry && entry->GetMetaClass()->IsKindOf(*oCTRegisterClass<oCK7EntityCpntQuestObjectiveSettings>::MetaClass());
	if (!objectives)
		error(oCTFormat<char>(oCTStrLiteral<char>("{} - Quest Controller : No Quest Objective"), name));
	if (!IsSavable())
		error(oCTFormat<char>(oCTStrLiteral<char>("{} - Should be saved"), name));
	oCTString<char> message;
	if (!m_lsQuestTitle.GameCheck(message))
		error(message);
	// The buffer is shared by both text checks; clearing it keeps words about the title out of an
	// error on the description.
	message.Clear();
	if (!m_lsQuestDescription.GameCheck(message))
		error(message);
}

oCEntityCpntPersistentData* oCK7EntityCpntQuestControllerSettings::NewPersistentData() const
{
	return oCTRegisterClass<oCK7EntityCpntQuestControllerPersistentData>::MetaClass()->CreateObjectPtrT<oCK7EntityCpntQuestControllerPersistentData>();
}

void oCK7EntityCpntQuestControllerSettings::InitPersistentData(oCEntityCpntPersistentData& record) const
{
	oIEntityCpntSettings::InitPersistentData(record);
	// The kind test must come before the static_cast: a record of another class gets the base
	// initialisation and nothing more.
	if (record.GetMetaClass()->IsKindOf(*oCTRegisterClass<oCK7EntityCpntQuestControllerPersistentData>::MetaClass()))
		static_cast<oCK7EntityCpntQuestControllerPersistentData&>(record).m_bCompleted = false;
}

// --- component -------------------------------------------------------------------------------

void oCK7EntityCpntQuestController::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCK7EntityCpntQuestController)

oCK7EntityCpntQuestControllerSettings const* oCK7EntityCpntQuestController::SettingsIf() const
{
	oIEntityCpntSettings const* settings = GetSettings();
	return settings && settings->GetMetaClass()->IsKindOf(*oCTRegisterClass<oCK7EntityCpntQuestControllerSettings>::MetaClass())
			   ? static_cast<oCK7EntityCpntQuestControllerSettings const*>(settings)
			   : nullptr;
}

// Null when the component has no record or one of another class. The quest then still runs, but
// its changes are not written to any record.
oCK7EntityCpntQuestControllerPersistentData* oCK7EntityCpntQuestController::GetQuestRecord() const
{
	oCEntityCpntPersistentData* record = GetPersistentData();
	return record && record->GetMetaClass()->IsKindOf(*oCTRegisterClass<oCK7EntityCpntQuestControllerPersistentData>::MetaClass())
			   ? static_cast<oCK7EntityCpntQuestControllerPersistentData*>(record)
			   : nullptr;
}

void oCK7EntityCpntQuestController::Init(oCEntity& entity)
{
	oIEntityCpnt::Init(entity);
	// Without a record the flags are left as they are and no completed signal is sent.
	if (oCK7EntityCpntQuestControllerPersistentData* record = GetQuestRecord())
	{
		m_bCompleted = record->m_bCompleted;
		m_oCompletedSignal.Call(oCEntityValueUnion(m_bCompleted));
		m_bAvailable = record->m_bAvailable;
		// A main quest is available whatever was saved; the record is corrected too, so that it
		// agrees with the member.
		if (IsMainQuest())
			m_bAvailable = record->m_bAvailable = true;
	}
	oCK7GameScene* scene = oK7GetScene(*this);
	m_pQuestSceneContext = scene ? scene->GetQuestContext() : nullptr;
	// Registration comes last, so the context receives a controller whose completed and available
	// flags are already restored.
	if (m_pQuestSceneContext)
		m_pQuestSceneContext->RegisterQuestController(*this);
}

void oCK7EntityCpntQuestController::Destroy()
{
	// The context is asked first, so a controller it no longer holds is not unregistered again.
	if (m_pQuestSceneContext && m_pQuestSceneContext->IsQuestControllerRegistered(*this))
		m_pQuestSceneContext->UnregisterQuestController(*this);
	m_pQuestSceneContext = nullptr;
	oIEntityCpnt::Destroy();
}

void oCK7EntityCpntQuestController::Link()
{
	oIEntityCpnt::Link();
	if (oCK7EntityCpntQuestControllerSettings const* settings = SettingsIf())
	{
		m_pOnStartCpnt = settings->m_oOnStartCpnt.GetCpnt(GrabEntity());
		m_pOnCompleteCpnt = settings->m_oOnCompleteCpnt.GetCpnt(GrabEntity());
		m_pOnAbortCpnt = settings->m_oOnAbortCpnt.GetCpnt(GrabEntity());
		m_pOnFailCpnt = settings->m_oOnFailCpnt.GetCpnt(GrabEntity());
	}
}

void oCK7EntityCpntQuestController::Unlink()
{
	m_pOnStartCpnt = m_pOnCompleteCpnt = m_pOnAbortCpnt = m_pOnFailCpnt = nullptr;
	oIEntityCpnt::Unlink();
}

oTEntityValueSignal* oCK7EntityCpntQuestController::GrabValueSignal(int id)
{
	switch (id)
	{
	case c_iStartedSignalId: return &m_oStartedSignal;
	case c_iAbortedSignalId: return &m_oAbortedSignal;
	case c_iFailedSignalId: return &m_oFailedSignal;
	case c_iCompletedSignalId: return &m_oCompletedSignal;
	case c_iSpare1SignalId: return &m_aoSpareSignals[0];
	case c_iSpare2SignalId: return &m_aoSpareSignals[1];
	case c_iNotAvailableSignalId: return &m_oNotAvailableSignal;
	case c_iAvailableSignalId: return &m_oAvailableSignal;
	default: return oIEntityCpnt::GrabValueSignal(id);
	}
}

void oCK7EntityCpntQuestController::InternActivate()
{
	// A quest with no objectives, no context or a refusal from the context is turned down before
	// the context is told of a start or the start component is activated. The null test must
	// precede CanQuestStart, which is called through the same pointer.
	if (m_apObjectives.IsEmpty() || !m_pQuestSceneContext || !m_pQuestSceneContext->CanQuestStart(*this))
	{
		AutoDeactivate();
		return;
	}
	// A completed main quest cannot be started again. Any other completed quest can be replayed,
	// with its objectives reset first.
	if (m_bCompleted)
	{
		if (IsMainQuest())
		{
			AutoDeactivate();
			return;
		}
		// The start-up replay of a saved running quest keeps its progress.
		if (!GetEntity() || !GetEntity()->IsStarting())
			_ResetObjectives();
	}
	m_pQuestSceneContext->OnQuestStart(*this);
	SafeActivateCpnt(m_pOnStartCpnt);
	m_oStartedSignal.Call(oCEntityValueUnion(true));
	// Clears what an earlier attempt left on these outputs, so listeners do not see a restarted
	// quest as still failed.
	m_oFailedSignal.Call(oCEntityValueUnion(false));
	m_oAbortedSignal.Call(oCEntityValueUnion(false));
}

// The endings all deactivate the component, so the started output is lowered in this one place.
void oCK7EntityCpntQuestController::InternDeactivate() { m_oStartedSignal.Call(oCEntityValueUnion(false)); }

// The member serves the running game and the record carries the flag into the save. The two
// outputs are opposites and are sent together; the context is told last, once both the flag and
// the outputs are up to date.
void oCK7EntityCpntQuestController::SetQuestAvailable()
{
	m_bAvailable = true;
	if (oCK7EntityCpntQuestControllerPersistentData* record = GetQuestRecord())
		record->m_bAvailable = true;
	m_oNotAvailableSignal.Call(oCEntityValueUnion(false));
	m_oAvailableSignal.Call(oCEntityValueUnion(true));
	if (m_pQuestSceneContext)
		m_pQuestSceneContext->OnQuestSetAvailable(*this);
}

// Deactivation comes first, so the context and the fail component find the quest already stopped.
// The objectives are reset before the fail component is activated, so whatever it starts meets
// them cleared.
void oCK7EntityCpntQuestController::FailQuest()
{
	SafeDeactivate(this);
	if (m_pQuestSceneContext)
		m_pQuestSceneContext->OnQuestFail(*this);
	_ResetObjectives();
	SafeActivateCpnt(m_pOnFailCpnt);
	m_oFailedSignal.Call(oCEntityValueUnion(true));
}

// An active quest takes the full failure path. An inactive one just loses its progress: the
// context, the fail component and the failed output hear nothing.
void oCK7EntityCpntQuestController::ForceFailQuest()
{
	if (IsActivated())
	{
		FailQuest();
		return;
	}
	m_bCompleted = false;
	_ResetObjectives();
}

// Unlike in FailQuest, the objectives are reset last, so the abort component and the listeners
// still see the progress made.
void oCK7EntityCpntQuestController::AbortQuest()
{
	SafeDeactivate(this);
	if (m_pQuestSceneContext)
		m_pQuestSceneContext->OnQuestAbort(*this);
	SafeActivateCpnt(m_pOnAbortCpnt);
	// Listeners take an abort as a failure: the failed output carries it.
	m_oFailedSignal.Call(oCEntityValueUnion(true));
	_ResetObjectives();
}

// The effect plays for each objective completed, not just the last, provided the HUD exists. The
// caller must have set the objective's own m_bCompleted before this call, as the loop below relies
// on that flag: with two of three done it returns and the quest goes on.
void oCK7EntityCpntQuestController::NotifyObjectiveCompleted(oCK7EntityCpntQuestObjective&)
{
	oCK7GameScene* scene = oK7GetScene(*this);
	if (scene && scene->IsHudBuilt())
		scene->GrabHud().PlayFx(oCK7BasicHud::QuestValidateFx, true);
	for (oCK7EntityCpntQuestObjective const* objective : m_apObjectives)
		if (!objective->m_bCompleted)
			return;
	SafeDeactivate(this);
	// The flag and the record are set before the context, the complete component and the signal
	// are reached, so code they run already reads the quest as completed.
	m_bCompleted = true;
	if (oCK7EntityCpntQuestControllerPersistentData* record = GetQuestRecord())
		record->m_bCompleted = true;
	if (m_pQuestSceneContext)
		m_pQuestSceneContext->OnQuestComplete(*this);
	SafeActivateCpnt(m_pOnCompleteCpnt);
	m_oCompletedSignal.Call(oCEntityValueUnion(true));
}

void oCK7EntityCpntQuestController::ObjectiveStart(oCK7EntityCpntQuestObjective& objective)
{
	// The start-up replay of saved running objectives comes in component
	// order: the order the record restored stays.
	if (GetEntity() && GetEntity()->IsStarting())
		return;
	unsigned const n = m_apObjectives.GetLength();
	unsigned old = n;
	// Find writes the objective's present index into old. An objective outside the list changes
	// nothing, and no order is saved.
	if (!m_apObjectives.Find(&objective, &old))
		return;
	// Moves the started objective ahead of the first one still waiting, behind those completed or
	// running. With A completed and B, C, D waiting, starting D gives i = 1 and old = 3: C and B
	// each shift one place down and the list becomes A, D, B, C.
	for (unsigned i = 0; i < n; ++i)
	{
		oCK7EntityCpntQuestObjective* entry = m_apObjectives[i];
		if (entry == &objective)
			break; // met before any waiting entry: nothing moves
		if (!entry->m_bCompleted && !entry->IsActivated())
		{
			// Runs from the back so that each pointer is copied before its place is overwritten.
			// Here i is below old, since the loop would have stopped at the objective itself
			// otherwise.
			for (unsigned k = old; k > i; --k)
				m_apObjectives[k] = m_apObjectives[k - 1];
			m_apObjectives[i] = &objective;
			break;
		}
	}
	_SaveObjectiveOrder();
}

void oCK7EntityCpntQuestController::_SaveObjectiveOrder()
{
	oCK7EntityCpntQuestControllerPersistentData* record = GetQuestRecord();
	if (!record)
		return;
	record->m_auObjectiveOrder.Clear();
	// An objective without settings is written as 0 rather than skipped, which keeps the saved
	// length equal to the list's; the restore refuses an order of any other length.
	for (oCK7EntityCpntQuestObjective const* objective : m_apObjectives)
		record->m_auObjectiveOrder.AddCopy(objective->GetSettings() ? objective->GetSettings()->GetCpntId().GetId() : 0u);
}

// Call it once the objectives are all in the list: an order whose length differs from the list's
// is ignored, as is an empty one.
void oCK7EntityCpntQuestController::CheckObjectiveOrderPersistantData()
{
	oCK7EntityCpntQuestControllerPersistentData const* record = GetQuestRecord();
	if (!record || record->m_auObjectiveOrder.IsEmpty() || record->m_auObjectiveOrder.GetLength() != m_apObjectives.GetLength())
		return;
	auto idOf = [](oCK7EntityCpntQuestObjective const* objective) {
		return objective->GetSettings() ? objective->GetSettings()->GetCpntId().GetId() : 0u;
	};
	unsigned const n = m_apObjectives.GetLength();
	unsigned unknown = 0;
	// Place i receives the objective with the i-th saved id, by a swap, and the search starts at i
	// so that places already filled stay put. For saved ids 7, 3, 5 and a list of 3, 5, 7, the
	// first swap gives 7, 5, 3 and the second 7, 3, 5.
	for (unsigned i = 0; i < n; ++i)
	{
		unsigned const wanted = record->m_auObjectiveOrder[i];
		for (unsigned j = i; j < n; ++j)
			if (idOf(m_apObjectives[j]) == wanted)
			{
				std::swap(m_apObjectives[i], m_apObjectives[j]);
				break;
			}
		bool known = false;
		// Searches the whole list, not just from i, so a repeated id whose objective already took
		// an earlier place is not counted as unknown.
		for (oCK7EntityCpntQuestObjective const* objective : m_apObjectives)
			known |= idOf(objective) == wanted;
		unknown += known ? 0 : 1;
	}
	// A saved order naming objectives this quest does not have (another
	// version of its level) leaves those places as they are.
	if (unknown != 0)
		oReportError("Quest", "%.*s: the saved objective order names %u objective(s) the quest does not have; their places are kept",
			int(GetFullName().GetLength()), GetFullName().GetPtr(), unknown);
}

void oCK7EntityCpntQuestController::_ResetObjectives()
{
	// A copy: a reset objective may leave the list through its deactivation.
	oCTVector<oCK7EntityCpntQuestObjective*> const objectives = m_apObjectives;
	for (oCK7EntityCpntQuestObjective* objective : objectives)
		objective->ResetObjective();
}

namespace
{
	// A missing sentence and an empty one both give a question mark, so callers never receive an
	// empty text.
	oCTString<char> oK7TextOrQuestion(oCLocalSentence const* sentence)
	{
		oCTString<char> const text = sentence ? sentence->GetSentenceIfSet() : oCTString<char>();
		return text.IsEmpty() ? oCTString<char>("?") : text;
	}
} // namespace

oCTString<char> oCK7EntityCpntQuestController::GetQuestTitle() const { return oK7TextOrQuestion(SettingsIf() ? &SettingsIf()->m_lsQuestTitle : nullptr); }

oCTString<char> oCK7EntityCpntQuestController::GetQuestDescription() const
{
	return oK7TextOrQuestion(SettingsIf() ? &SettingsIf()->m_lsQuestDescription : nullptr);
}

oCK7EntityCpntQuestObjective* oCK7EntityCpntQuestController::GetCurrentObjective() const
{
	// With several objectives running, the first in the list wins. As ObjectiveStart places a
	// newcomer behind those already running ahead of the first waiting one, the current objective
	// normally stays the same. Null means that none is running.
	for (oCK7EntityCpntQuestObjective* objective : m_apObjectives)
		if (objective->IsActivated())
			return objective;
	return nullptr;
}

// The id comes from the name of the game object owning the settings, so renaming that object
// changes it, and objects of the same name share it. Without settings or an owner it is a default
// id.
oCHashId oCK7EntityCpntQuestController::ComputeHashId() const
{
	oCGameObject const* go = GetSettings() ? GetSettings()->GetGoOwner() : nullptr;
	return go ? oCHashId(oCTStr<char>(go->GetGoName())) : oCHashId();
}

void oCK7EntityCpntQuestController::TeleportHeroesToLinkedCheckPoint()
{
	oCK7GameScene* scene = oK7GetScene(*this);
	oCK7EntityCpntQuestControllerSettings const* settings = SettingsIf();
	// The heroes are not moved directly: the checkpoint found through the linked spawner is handed
	// to a level change. If the scene, the settings or the checkpoint is missing, nothing happens.
	oCK7EntityCpntCheckpoint* checkpoint = settings ? oCK7EntityCpntCheckpoint::TryFindOn(settings->m_oCheckpointSpawner.Get()) : nullptr;
	if (scene && checkpoint)
		oCK7LoadLevelGameCall::ExecuteLevelChange(*scene, *checkpoint);
}
