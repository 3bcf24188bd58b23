/*
 * Keeps a scene's quest controllers, objectives and pickers in lists and joins them in whatever
 * order they arrive. A controller and the objectives of its entity are linked by whichever
 * registers second. A picker stores hash ids, resolves them to pointers through the context, and
 * waits in the lone list until its target turns up; the lost signals tell it when a target goes.
 * The context also holds one current main and one current secondary quest, and passes quest events
 * on as signals, some with a save request. The lists hold plain pointers and own nothing, so each
 * registration needs its matching removal.
 */
#include "Tarn/World/Quests/oK7QuestSceneContext.h"

#include "Basis/oGameReport.h"
#include "GameEntity/oEntity.h"
#include "Kernel/Strings/oFormat.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oRegisterClass.h"
#include "Serialization/oValueTypeSerialize.h"
#include "Tarn/Scene/oK7GameScene.h"
#include "Tarn/World/Quests/oK7EntityCpntQuestController.h"
#include "Tarn/World/Quests/oK7EntityCpntQuestObjective.h"

namespace
{
	// The quest context of the scene that holds the settings' level object.
	oCK7QuestSceneContext* oK7FindQuestContext(oIEntityCpntSettings const& owner)
	{
		// Null when the settings have no level object or its scene is of another kind; the picker
		// then has no context and resolves nothing.
		oCGameObject* go = owner.GetGoOwner();
		oCK7GameScene* scene = go ? oK7KindCast<oCK7GameScene>(go->GetScene()) : nullptr;
		return scene ? scene->GetQuestContext() : nullptr;
	}

	// Name for report texts: empty without an owner, which ClearOwner can bring about, else the
	// short name, else the default name.
	oCTString<char> oK7OwnerName(oIEntityCpntSettings const* owner)
	{
		if (!owner)
			return oCTString<char>();
		oCTString<char> name;
		owner->BuildShortName(name);
		return name.IsEmpty() ? oCTString<char>(owner->GetDefaultName()) : name;
	}

	// Removes one entry at most and does nothing when the item is absent, so callers need not test
	// first. An item listed twice would stay in once, which is why entries must be unique.
	template <class T>
	void oK7RemoveFirst(oCTVector<T*>& list, T const* item)
	{
		for (unsigned i = 0; i < list.GetLength(); ++i)
			if (list[i] == item)
			{
				list.Remove(i);
				return;
			}
	}
} // namespace

// --- quest picker ----------------------------------------------------------------------------

void oCK7QuestPicker::StaticConstructor(oCMetaClass& meta)
{
	meta.SetVersion(oCVersion(1, 0));
	meta.SetLabel(oCTStrLiteral<char>("Quest Picker"));
	meta.SetIcon(oCTStrLiteral<char>("Editor/Icon/icon_question_32.png"));
}
oREGISTER_CLASS(oCK7QuestPicker)

oCK7QuestPicker::oCK7QuestPicker() : m_pOnTargetChanged(oNew<oCTCallSignal1<oCEntityValueUnion const&>>()) {}

// Leaves the controller's signal and both context lists before the memory goes, as each of them
// holds a plain pointer to this picker. The signal object belongs to the picker and is deleted
// last.
oCK7QuestPicker::~oCK7QuestPicker()
{
	_LeaveController();
	_LeaveLoneList();
	if (m_pQuestSceneContext)
		m_pQuestSceneContext->_DetachPicker(*this);
	oDelete(m_pOnTargetChanged);
}

// Called by the context while it is being destroyed. The pointer is cleared last because
// _LeaveLoneList still goes through it. Listeners are not told of a new target.
void oCK7QuestPicker::_ForgetContext()
{
	_LeaveController();
	_LeaveLoneList();
	m_pQuestSceneContext = nullptr;
}

bool oCK7QuestPicker::Serialize(oISerializer& s) { return oISerializable::Serialize(s) && oSTSerialize<oCHashId>::Serialize(s, m_oQuestId, nullptr); }

void oCK7QuestPicker::SetOwner(oIEntityCpntSettings& owner)
{
	// On a change of scene the old context is left first, since _LeaveLoneList and _DetachPicker
	// work on the current pointer. Attaching happens only on a change, so a picker is attached
	// once. The target is resolved anew even when the context stays the same.
	m_pOwner = &owner;
	oCK7QuestSceneContext* context = oK7FindQuestContext(owner);
	if (context != m_pQuestSceneContext)
	{
		// Another scene: nothing of the old one is followed any more.
		_LeaveController();
		_LeaveLoneList();
		if (m_pQuestSceneContext)
			m_pQuestSceneContext->_DetachPicker(*this);
		m_pQuestSceneContext = context;
		if (context)
			context->_AttachPicker(*this);
	}
	_TargetChanged();
}

void oCK7QuestPicker::ClearOwner(oIEntityCpntSettings& owner)
{
	// Only the present owner can clear itself; a late call from an earlier owner changes nothing.
	if (m_pOwner == &owner)
		m_pOwner = nullptr;
}

void oCK7QuestPicker::GameCheck(oSGameCheck::EType, oCGameReport& report, oCEntitySettings const& settings) const
{
	// A picker without a context is reported too, because nothing can answer its id.
	if (m_pQuestSceneContext && m_pQuestSceneContext->GetQuestControllerFromHashId(m_oQuestId))
		return;
	report.AddEntry(oSGameReportLevel::Error,
		oCTFormat<char>(oCTStrLiteral<char>("{} is unable to find a quest with name '{}'"), oK7OwnerName(m_pOwner), m_oQuestId.GetName()), 0,
		settings.GetGoOwner());
}

void oCK7QuestPicker::_LeaveController()
{
	// The callback is removed while the pointer is still known. Calling this again, or without a
	// controller, does nothing.
	if (m_pQuestController)
		m_pQuestController->m_oOnControllerLost.Remove(this, &oCK7QuestPicker::_ControllerLost);
	m_pQuestController = nullptr;
}

void oCK7QuestPicker::_JoinLoneList()
{
	// The test keeps the picker in the list once; _LeaveLoneList takes out a single entry and
	// would leave a second one behind.
	if (m_pQuestSceneContext && !m_pQuestSceneContext->IsLonePickerRegistered(*this))
		m_pQuestSceneContext->RegisterLonePicker(*this);
}

void oCK7QuestPicker::_LeaveLoneList()
{
	if (m_pQuestSceneContext)
		m_pQuestSceneContext->UnregisterLonePicker(*this);
}

void oCK7QuestPicker::_FireTargetChanged()
{
	// Also sent when nothing was found: the typed pointer is then null, which is how listeners
	// learn that the target is gone.
	oCTypedPtr const target(m_pQuestController, *oCTRegisterClass<oCK7EntityCpntQuestController>::MetaClass());
	m_pOnTargetChanged->Call(oCEntityValueUnion(target));
}

void oCK7QuestPicker::_TargetChanged()
{
	// The old controller is left before the lookup, even if the same one is found again, or the
	// callback would be added to it twice. Afterwards the picker either follows a controller or
	// waits in the lone list, if it has a context.
	_LeaveController();
	m_pQuestController = m_pQuestSceneContext ? m_pQuestSceneContext->GetQuestControllerFromHashId(m_oQuestId) : nullptr;
	if (m_pQuestController)
	{
		_LeaveLoneList();
		m_pQuestController->m_oOnControllerLost.Add(this, &oCK7QuestPicker::_ControllerLost);
	}
	else
		_JoinLoneList();
	_FireTargetChanged();
}

// --- objective picker ------------------------------------------------------------------------

void oCK7QuestObjectivePicker::StaticConstructor(oCMetaClass& meta)
{
	meta.SetVersion(oCVersion(1, 0));
	meta.SetLabel(oCTStrLiteral<char>("Quest Objective Picker"));
	meta.SetIcon(oCTStrLiteral<char>("Editor/Icon/icon_question_32.png"));
}
oREGISTER_CLASS(oCK7QuestObjectivePicker)

oCK7QuestObjectivePicker::~oCK7QuestObjectivePicker() { _LeaveObjective(); }

// The quest id comes first in the stream, through the base class, and the objective id after it.
bool oCK7QuestObjectivePicker::Serialize(oISerializer& s)
{
	return oCK7QuestPicker::Serialize(s) && oSTSerialize<oCHashId>::Serialize(s, m_oObjectiveId, nullptr);
}

void oCK7QuestObjectivePicker::GameCheck(oSGameCheck::EType type, oCGameReport& report, oCEntitySettings const& settings) const
{
	// The quest is checked on its own first, so a picker with neither target found gives two
	// entries.
	oCK7QuestPicker::GameCheck(type, report, settings);
	if (m_pQuestSceneContext && m_pQuestSceneContext->GetQuestObjectiveFromHashId(m_oObjectiveId))
		return;
	report.AddEntry(oSGameReportLevel::Error,
		oCTFormat<char>(oCTStrLiteral<char>("{} is unable to find a quest objective with name '{}'"), oK7OwnerName(m_pOwner), m_oObjectiveId.GetName()),
		0, settings.GetGoOwner());
}

void oCK7QuestObjectivePicker::_LeaveObjective()
{
	if (m_pQuestObjective)
		m_pQuestObjective->m_oOnObjectiveLost.Remove(this, &oCK7QuestObjectivePicker::_ObjectiveLost);
	m_pQuestObjective = nullptr;
}

void oCK7QuestObjectivePicker::_TargetChanged()
{
	// Both targets have to be found before the picker leaves the lone list. With just the quest
	// found it follows that controller and keeps waiting, and _LinkObjective tries it again when
	// the objective is linked.
	_LeaveController();
	_LeaveObjective();
	m_pQuestController = m_pQuestSceneContext ? m_pQuestSceneContext->GetQuestControllerFromHashId(m_oQuestId) : nullptr;
	if (m_pQuestController)
	{
		m_pQuestController->m_oOnControllerLost.Add(this, &oCK7QuestPicker::_ControllerLost);
		m_pQuestObjective = m_pQuestSceneContext->GetQuestObjectiveFromHashId(m_oObjectiveId);
		if (m_pQuestObjective)
		{
			_LeaveLoneList();
			m_pQuestObjective->m_oOnObjectiveLost.Add(this, &oCK7QuestObjectivePicker::_ObjectiveLost);
		}
		else
			_JoinLoneList();
	}
	else
		_JoinLoneList();
	_FireTargetChanged();
}

// --- context ---------------------------------------------------------------------------------

void oCK7QuestSceneContext::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCK7QuestSceneContext)

void oCK7QuestSceneContext::GameCheck(oSGameCheck::EType, oCGameReport& report) const
{
	// Ids are hashes of level-object names: a second quest of one name can
	// never be looked up.
	for (unsigned i = 0; i < m_apQuestControllers.GetLength(); ++i)
	{
		// Each controller is compared with those registered before it and reported once at most.
		// With three of one name, the second and third each give one entry and the first gives
		// none.
		oCHashId const id = m_apQuestControllers[i]->ComputeHashId();
		for (unsigned j = 0; j < i; ++j)
			if (m_apQuestControllers[j]->ComputeHashId().GetId() == id.GetId())
			{
				oIEntityCpntSettings const* settings = m_apQuestControllers[i]->GetSettings();
				report.AddEntry(oSGameReportLevel::Error,
					oCTFormat<char>(oCTStrLiteral<char>("{}: another quest has the name '{}'; the first registered one answers"),
						oK7OwnerName(settings), id.GetName()),
					0, settings ? settings->GetGoOwner() : nullptr);
				break;
			}
	}
}

// Pickers can outlive the context, so each is made to drop its pointer. An entry is taken out
// before its picker is called, which keeps the loop moving towards an empty list.
oCK7QuestSceneContext::~oCK7QuestSceneContext()
{
	while (!m_apAttachedPickers.IsEmpty())
	{
		oCK7QuestPicker* picker = m_apAttachedPickers.GetLast();
		m_apAttachedPickers.RemoveLast();
		picker->_ForgetContext();
	}
}

// Does not look for duplicates; SetOwner attaches only when the context changes.
void oCK7QuestSceneContext::_AttachPicker(oCK7QuestPicker& picker) { m_apAttachedPickers.AddCopy(&picker); }

void oCK7QuestSceneContext::_DetachPicker(oCK7QuestPicker& picker) { oK7RemoveFirst(m_apAttachedPickers, &picker); }

void oCK7QuestSceneContext::PreGameStart()
{
	// Without this a quest left in a slot by an earlier run would make CanQuestStart refuse
	// others.
	m_pCurrentMainQuest = nullptr;
	m_pCurrentSecondaryQuest = nullptr;
}

void oCK7QuestSceneContext::RegisterQuestController(oCK7EntityCpntQuestController& quest)
{
	// Added first, because the pickers woken below look the controller up in this list. Objective
	// pickers are passed over here; _LinkObjective wakes them once their objective is joined.
	m_apQuestControllers.AddCopy(&quest);
	uint32_t const id = quest.ComputeHashId().GetId();
	// Last to first: a resolved picker leaves the list during the walk.
	for (unsigned i = m_apLonePickers.GetLength(); i-- > 0;)
		if (i < m_apLonePickers.GetLength() && !m_apLonePickers[i]->IsObjectivePicker() && m_apLonePickers[i]->GetQuestId().GetId() == id)
			m_apLonePickers[i]->_TargetChanged();
	// Catches objectives that registered before their controller. The null test keeps an objective
	// that already has a controller from being linked again.
	if (oCEntity* entity = quest.GetEntity())
		for (oIEntityCpnt* cpnt : entity->GetComponents())
			if (oCK7EntityCpntQuestObjective* objective = oK7KindCast<oCK7EntityCpntQuestObjective>(cpnt))
				if (IsQuestObjectiveRegistered(*objective) && objective->m_pQuestController == nullptr)
					_LinkObjective(*objective, quest);
}

void oCK7QuestSceneContext::UnregisterQuestController(oCK7EntityCpntQuestController& quest)
{
	// Taken out of the list and the slots before any signal fires, so a picker that resolves again
	// in reply cannot get this controller back.
	oK7RemoveFirst(m_apQuestControllers, &quest);
	if (m_pCurrentMainQuest == &quest)
		m_pCurrentMainQuest = nullptr;
	if (m_pCurrentSecondaryQuest == &quest)
		m_pCurrentSecondaryQuest = nullptr;
	// Each call removes the last entry, so the loop ends as long as each listed objective points
	// back at this quest, which _LinkObjective sets up. The objectives stay registered without a
	// controller, and one that registers later on the entity can take them.
	while (!quest.m_apObjectives.IsEmpty())
		_UnlinkObjectiveToLinkedQuest(*quest.m_apObjectives.GetLast());
	quest.m_oOnControllerLost.Call(quest);
	m_oOnQuestUnregister.Call(quest);
}

bool oCK7QuestSceneContext::IsQuestControllerRegistered(oCK7EntityCpntQuestController const& quest) const
{
	return m_apQuestControllers.Find(const_cast<oCK7EntityCpntQuestController*>(&quest));
}

void oCK7QuestSceneContext::RegisterQuestObjective(oCK7EntityCpntQuestObjective& objective)
{
	// Listed before linking, since pickers woken by the link search this list for the objective.
	m_apQuestObjectives.AddCopy(&objective);
	_LinkObjectiveToCorrespondingQuest(objective);
}

void oCK7QuestSceneContext::UnregisterQuestObjective(oCK7EntityCpntQuestObjective& objective)
{
	// Removed from the list before unlinking, so that the lookup no longer finds it when
	// m_oOnObjectiveLost fires.
	oK7RemoveFirst(m_apQuestObjectives, &objective);
	_UnlinkObjectiveToLinkedQuest(objective);
}

bool oCK7QuestSceneContext::IsQuestObjectiveRegistered(oCK7EntityCpntQuestObjective const& objective) const
{
	return m_apQuestObjectives.Find(const_cast<oCK7EntityCpntQuestObjective*>(&objective));
}

void oCK7QuestSceneContext::UnregisterLonePicker(oCK7QuestPicker& picker) { oK7RemoveFirst(m_apLonePickers, &picker); }

bool oCK7QuestSceneContext::IsLonePickerRegistered(oCK7QuestPicker const& picker) const
{
	return m_apLonePickers.Find(const_cast<oCK7QuestPicker*>(&picker));
}

void oCK7QuestSceneContext::_LinkObjectiveToCorrespondingQuest(oCK7EntityCpntQuestObjective& objective)
{
	oCEntity* entity = objective.GetEntity();
	if (!entity)
		return;
	// The first controller among the entity's components decides; the search ends there even when
	// it is not registered yet.
	for (oIEntityCpnt* cpnt : entity->GetComponents())
		if (oCK7EntityCpntQuestController* quest = oK7KindCast<oCK7EntityCpntQuestController>(cpnt))
		{
			// Only a registered controller links; one registering later
			// links its entity's objectives itself.
			if (IsQuestControllerRegistered(*quest))
				_LinkObjective(objective, *quest);
			return;
		}
}

void oCK7QuestSceneContext::_LinkObjective(oCK7EntityCpntQuestObjective& objective, oCK7EntityCpntQuestController& quest)
{
	// Both directions are set together and must stay so: the objective points at its quest and the
	// quest lists the objective. Controller and objective are both registered by now, so a woken
	// picker finds the two of them.
	objective.m_pQuestController = &quest;
	quest.m_apObjectives.AddCopy(&objective);
	quest.CheckObjectiveOrderPersistantData();
	uint32_t const id = objective.ComputeHashId().GetId();
	// Walked from the end because a resolved picker leaves the list. The index is tested again on
	// each turn, as listeners called from _TargetChanged may shorten the list by more than one
	// entry.
	for (unsigned i = m_apLonePickers.GetLength(); i-- > 0;)
		if (i < m_apLonePickers.GetLength() && m_apLonePickers[i]->IsObjectivePicker() &&
			static_cast<oCK7QuestObjectivePicker*>(m_apLonePickers[i])->GetObjectiveId().GetId() == id)
			m_apLonePickers[i]->_TargetChanged();
}

void oCK7QuestSceneContext::_UnlinkObjectiveToLinkedQuest(oCK7EntityCpntQuestObjective& objective)
{
	oCK7EntityCpntQuestController* quest = objective.m_pQuestController;
	if (!quest)
		return;
	// Pointer and list entry go before the signal, so listeners see the objective already without
	// a quest. One that has no controller returns above and sends nothing.
	objective.m_pQuestController = nullptr;
	oK7RemoveFirst(quest->m_apObjectives, &objective);
	objective.m_oOnObjectiveLost.Call(objective);
}

oCK7EntityCpntQuestController* oCK7QuestSceneContext::GetQuestControllerFromHashId(oCHashId const& id) const
{
	// Ids are computed on each lookup, so a renamed level object is found under its new name. With
	// equal ids the first registered quest answers; null means none matches.
	for (oCK7EntityCpntQuestController* quest : m_apQuestControllers)
		if (quest->ComputeHashId().GetId() == id.GetId())
			return quest;
	return nullptr;
}

oCK7EntityCpntQuestObjective* oCK7QuestSceneContext::GetQuestObjectiveFromHashId(oCHashId const& id) const
{
	for (oCK7EntityCpntQuestObjective* objective : m_apQuestObjectives)
		if (objective->ComputeHashId().GetId() == id.GetId())
			return objective;
	return nullptr;
}

void oCK7QuestSceneContext::GetAllQuestControllerHashId(oCTVector<oCHashId>& ids) const
{
	ids.Clear();
	for (oCK7EntityCpntQuestController const* quest : m_apQuestControllers)
		ids.AddCopy(quest->ComputeHashId());
}

void oCK7QuestSceneContext::GetOneQuestAllObjectivesHashId(oCK7EntityCpntQuestController const& quest, oCTVector<oCHashId>& ids) const
{
	// Emptied first, so results do not pile up over calls. Objectives without a controller appear
	// under no quest.
	ids.Clear();
	for (oCK7EntityCpntQuestObjective const* objective : m_apQuestObjectives)
		if (objective->m_pQuestController == &quest)
			ids.AddCopy(objective->ComputeHashId());
}

void oCK7QuestSceneContext::ComputeAllMainQuestList(oCTVector<oCK7EntityCpntQuestController*>& out) const
{
	out.Clear();
	for (oCK7EntityCpntQuestController* quest : m_apQuestControllers)
		if (quest->IsMainQuest())
			out.AddCopy(quest);
}

void oCK7QuestSceneContext::ComputeLevelSecondaryQuestList(unsigned chapter, oCTVector<oCK7EntityCpntQuestController*>& out) const
{
	// Main quests are left out even if their chapter matches. The result replaces what the list
	// held, in order of registration.
	out.Clear();
	for (oCK7EntityCpntQuestController* quest : m_apQuestControllers)
		if (!quest->IsMainQuest() && quest->GetChapter() == chapter)
			out.AddCopy(quest);
}

void oCK7QuestSceneContext::RequestSave()
{
	// Does nothing when the context is not in a game scene.
	if (oCK7GameScene* scene = oK7KindCast<oCK7GameScene>(GetScene()))
		scene->RequestSave();
}

bool oCK7QuestSceneContext::CanQuestStart(oCK7EntityCpntQuestController const& quest) const
{
	// Main and secondary quests have separate slots. With a main quest running, another main quest
	// is refused, while a secondary one may start if its own slot is free. A quest already in the
	// slot may start again.
	oCK7EntityCpntQuestController const* current = quest.IsMainQuest() ? m_pCurrentMainQuest : m_pCurrentSecondaryQuest;
	if (!current || current == &quest)
		return true;
	// The same quest: settings of the same component id.
	return current->GetSettings() && quest.GetSettings() && current->GetSettings()->GetCpntId().GetId() == quest.GetSettings()->GetCpntId().GetId();
}

void oCK7QuestSceneContext::OnQuestSetAvailable(oCK7EntityCpntQuestController& quest)
{
	m_oOnQuestAvailable.Call(quest);
	RequestSave();
}

void oCK7QuestSceneContext::OnQuestStart(oCK7EntityCpntQuestController& quest)
{
	// The signal goes out before the slot changes, so listeners still see the previous current
	// quest. Starting a main quest requests a save, starting a secondary one does not.
	m_oOnQuestStart.Call(quest);
	if (quest.IsMainQuest())
	{
		m_pCurrentMainQuest = &quest;
		RequestSave();
	}
	else
		m_pCurrentSecondaryQuest = &quest;
}

void oCK7QuestSceneContext::_ClearSlotOf(oCK7EntityCpntQuestController const& quest)
{
	if (quest.IsMainQuest())
		m_pCurrentMainQuest = nullptr;
	else
		m_pCurrentSecondaryQuest = nullptr;
}

void oCK7QuestSceneContext::OnQuestFail(oCK7EntityCpntQuestController& quest)
{
	// Listeners run while the slot is still taken, so a quest they try to start can be refused by
	// CanQuestStart. The save is requested last, after the slot is free.
	m_oOnQuestFail.Call(quest);
	_ClearSlotOf(quest);
	RequestSave();
}

void oCK7QuestSceneContext::OnQuestAbort(oCK7EntityCpntQuestController& quest)
{
	// Same order as for a failed quest, but an abort requests no save.
	m_oOnQuestAbort.Call(quest);
	_ClearSlotOf(quest);
}

void oCK7QuestSceneContext::OnQuestComplete(oCK7EntityCpntQuestController& quest)
{
	// As with a failure, the signal comes first, then the slot is freed, then the save is
	// requested.
	m_oOnQuestComplete.Call(quest);
	_ClearSlotOf(quest);
	RequestSave();
}

void oCK7QuestSceneContext::OnObjectiveStart(oCK7EntityCpntQuestObjective& objective) { m_oOnObjectiveStart.Call(objective); }

void oCK7QuestSceneContext::OnObjectiveProgression(oCK7EntityCpntQuestObjective& objective) { m_oOnObjectiveProgression.Call(objective); }

void oCK7QuestSceneContext::OnObjectiveComplete(oCK7EntityCpntQuestObjective& objective)
{
	// The objective has written its completed flag to the record before it calls this, so the save
	// requested here can include it.
	m_oOnObjectiveComplete.Call(objective);
	RequestSave();
}

void oCK7QuestSceneContext::AbortCurrentSecondaryQuest()
{
	// A local pointer is used because OnQuestAbort clears the member. A quest with an entity
	// aborts through its controller; one without goes straight to OnQuestAbort, so the signal is
	// still sent and the slot freed.
	if (oCK7EntityCpntQuestController* quest = m_pCurrentSecondaryQuest)
	{
		if (quest->GetEntity())
			quest->AbortQuest();
		else
			OnQuestAbort(*quest);
	}
}
