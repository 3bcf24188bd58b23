/*
 * Turns calls to load, save, delete, synchronise or apply into requests and carries them out for
 * the payload objects of one scene. Synchronise and apply run on the spot; file requests enter a
 * linked queue, from which one at a time becomes current and goes to the shared g_oSavesMgr. The
 * manager's completion signal leads back to _OnFileOver, which records the result, tells the
 * listeners and frees the request. Payloads and their helpers live from AddToScene to
 * RemoveFromScene, and m_pCurrentRequest is what keeps two file requests from overlapping.
 */
#include "Game/Saves/oSavesSceneContext.h"

#include "Engine/Saves/oGameSave.h"
#include "Engine/Scene/oGameScene.h"
#include "Kernel/Containers/oAlloc.h"
#include "Kernel/Runtime/oConsole.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oRegisterClass.h"

oCTStr<char> const oCSavesSceneContext::c_sDefaultPlayerProfileSaveFileName = oCTStrLiteral<char>("PlayerProfile");
// Inside the class this name hides the global constant of the same name from oSavesManager.h; both
// hold "Settings".
oCTStr<char> const oCSavesSceneContext::c_sDefaultSettingsSaveFileName = oCTStrLiteral<char>("Settings");
oCTStr<char> const oCSavesSceneContext::c_sDefaultGameSlotSaveFileName = oCTStrLiteral<char>("GameSave");

namespace
{
	// Both tables are indexed by the enum values, so their order has to follow the enums.
	char const* const c_aszTargetLabels[oESaveTarget::c_uCount] = {"Profile", "Settings", "Slot"};
	char const* const c_aszActionLabels[oESaveAction::c_uCount] = {"Load", "Save", "Delete", "Synchronise with GameScene", "Apply to GameScene"};

	// A subclass can refuse a payload either way, with a null pointer or with the null metaclass.
	bool oIsNullClass(oIMetaClass const* meta) { return meta == nullptr || meta == oGetNullClassMetaClass(); }

	void oDestroyPayload(oISerializable*& object)
	{
		// Payload classes derive from oISerializable alone: the object's
		// address is the one its metaclass made.
		if (object)
			object->GetMetaClass()->DestroyObject(object);
		// Cleared through the reference, so a second _DestroyPayloads finds nothing to destroy and
		// AddToScene can create the object anew.
		object = nullptr;
	}
}

oCTStr<char> oESaveTarget::GetLabel(unsigned value) { return value < c_uCount ? oCTStr<char>(c_aszTargetLabels[value]) : oCTStr<char>(); }
oCTStr<char> oESaveAction::GetLabel(unsigned value) { return value < c_uCount ? oCTStr<char>(c_aszActionLabels[value]) : oCTStr<char>(); }

void oCSavesSceneContext::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCSavesSceneContext)

oCSavesSceneContext::oCSavesSceneContext() : m_oUpdateStep(c_iUpdatePriority, oCTStrLiteral<char>("Saves"))
{
	m_oUpdateStep.m_oCall = oCTCall1<oSTime const&>(this, &oCSavesSceneContext::PreUpdate);
}

oCSavesSceneContext::~oCSavesSceneContext()
{
	// A subclass has left its scene in its own destructor; this is the base's
	// last chance (its virtual choices are the base's by now).
	if (GetScene())
		GetScene()->RemoveSceneContext(*this);
	_StopListening();
	// RemoveFromScene frees only the current request, so whatever is still queued is freed here.
	ClearAllRequest();
	_ClearCurrentRequest();
	_DestroyPayloads();
}

oIMetaClass const* oCSavesSceneContext::GetProfileMetaClass() const { return oGetNullClassMetaClass(); }
oIMetaClass const* oCSavesSceneContext::GetSettingsMetaClass() const { return oGetNullClassMetaClass(); }
oIMetaClass const* oCSavesSceneContext::GetProgressionSlotsMetaClass() const { return oGetNullClassMetaClass(); }

// A payload that already exists is kept, and a helper is bound only when its object was created.
// An unbound helper is how _CheckNextRequestExecution later recognises a kind with no object.
void oCSavesSceneContext::AddToScene(oIGameScene& scene)
{
	oIGameSceneContext::AddToScene(scene);
	oCTStr<char> const noPrefix;
	if (oIMetaClass const* meta = GetProfileMetaClass(); !oIsNullClass(meta) && !m_pProfile)
	{
		m_pProfile = static_cast<oISerializable*>(meta->CreateObject());
		if (m_pProfile)
			m_oProfileHelper.Initialize(*m_pProfile, GetProfileFileName(), noPrefix);
	}
	if (oIMetaClass const* meta = GetSettingsMetaClass(); !oIsNullClass(meta) && !m_pSettings)
	{
		m_pSettings = static_cast<oISerializable*>(meta->CreateObject());
		if (m_pSettings)
			m_oSettingsHelper.Initialize(*m_pSettings, GetSettingsFileName(), noPrefix);
	}
	oIMetaClass const* slots = GetProgressionSlotsMetaClass();
	oIMetaClass const* base = oCTRegisterClass<oCGameSave>::MetaClass();
	if (!oIsNullClass(slots) && m_apSlots.IsEmpty())
	{
		if (!slots->IsKindOf(*base))
			oReportError("Saves", "The progression slot class is not a game save: no slot is kept");
		else
		{
			// The cast is made only once the metaclass confirms it; in any other scene the slots
			// are still created, but without a scene set on them.
			oCGameScene* game = scene.GetMetaClass()->IsKindOf(*oCTRegisterClass<oCGameScene>::MetaClass()) ? static_cast<oCGameScene*>(&scene) : nullptr;
			unsigned const count = GetNbPlayerProgressionSlots();
			for (unsigned slot = 0; slot < count; ++slot)
			{
				oCGameSave* save = static_cast<oCGameSave*>(slots->CreateObject());
				// Leaves before either vector grows, so slots and helpers keep equal lengths and
				// matching indices. The slot count can then be lower than
				// GetNbPlayerProgressionSlots.
				if (!save)
					break;
				if (game)
					save->SetScene(*game);
				oCSaveHelper* helper = oNew<oCSaveHelper>();
				helper->Initialize(*save, GetProgressionSlotsFileName(slot), noPrefix);
				m_apSlots.AddCopy(save);
				m_aSlotHelpers.AddCopy(helper);
			}
		}
	}
	scene.GrabScheduler().AddStep(m_oUpdateStep);
}

void oCSavesSceneContext::RemoveFromScene(oIGameScene& scene)
{
	scene.GrabScheduler().RemoveStep(m_oUpdateStep);
	// A file request cannot outlive its payload.
	_StopListening();
	// The current request goes without an end signal, and its payload is destroyed next.
	_ClearCurrentRequest();
	_DestroyPayloads();
	oIGameSceneContext::RemoveFromScene(scene);
}

// Each helper lets go of its object before the object is destroyed, since it holds a plain pointer
// to it.
void oCSavesSceneContext::_DestroyPayloads()
{
	m_oProfileHelper.Terminate();
	oDestroyPayload(m_pProfile);
	m_oSettingsHelper.Terminate();
	oDestroyPayload(m_pSettings);
	for (unsigned slot = 0; slot < m_apSlots.GetLength(); ++slot)
	{
		m_aSlotHelpers[slot]->Terminate();
		oDelete(m_aSlotHelpers[slot]);
		m_apSlots[slot]->ClearScene();
		// A copy typed as the base is needed because oDestroyPayload takes a reference to an
		// oISerializable pointer, to which the vector's oCGameSave pointer cannot bind. The vector
		// entry stays stale until the Clear below.
		oISerializable* save = m_apSlots[slot];
		oDestroyPayload(save);
	}
	m_apSlots.Clear();
	m_aSlotHelpers.Clear();
}

void oCSavesSceneContext::PostGameStop()
{
	oIGameSceneContext::PostGameStop();
	ClearAllRequest();
}

void oCSavesSceneContext::ClearAllSave()
{
	for (oCGameSave* save : m_apSlots)
		save->Clear();
}

// With nothing current or queued, each load ends inside its own call, so slots go 0, 1, 2. While
// another request is current they pile up at the front of the queue instead and later run 2, 1, 0.
void oCSavesSceneContext::LoadAllProgressionSlot()
{
	unsigned const count = GetNbPlayerProgressionSlots();
	for (unsigned slot = 0; slot < count; ++slot)
		_CreateNewRequest(oESaveTarget::Slot, oESaveAction::Load, slot, true);
}

oCTString<char> oCSavesSceneContext::GetSlotSaveFilePath(unsigned slot) const
{
	oCTString<char> path;
	if (slot < m_aSlotHelpers.GetLength() && m_aSlotHelpers[slot]->IsInitialized())
		m_aSlotHelpers[slot]->GetFullFilePath(path);
	return path;
}

void oCSavesSceneContext::_PushFront(oCSaveContextRequest& request)
{
	request.m_pOwningList = this;
	request.m_pPrevious = nullptr;
	request.m_pNext = m_pQueueFirst;
	if (m_pQueueFirst)
		m_pQueueFirst->m_pPrevious = &request;
	else
		m_pQueueLast = &request;
	m_pQueueFirst = &request;
	++m_uQueueCount;
}

// The request must be in the queue. Each neighbour's link is redirected past it, or the list's own
// end where there is no neighbour: removing a sole entry sets both m_pQueueFirst and m_pQueueLast
// to null.
void oCSavesSceneContext::_Unlink(oCSaveContextRequest& request)
{
	(request.m_pPrevious ? request.m_pPrevious->m_pNext : m_pQueueFirst) = request.m_pNext;
	(request.m_pNext ? request.m_pNext->m_pPrevious : m_pQueueLast) = request.m_pPrevious;
	request.m_pNext = request.m_pPrevious = nullptr;
	request.m_pOwningList = nullptr;
	--m_uQueueCount;
}

// Dropped requests fire no signal, so listeners never hear of them.
void oCSavesSceneContext::ClearAllRequest()
{
	while (m_pQueueFirst)
	{
		oCSaveContextRequest* request = m_pQueueFirst;
		_Unlink(*request);
		oDelete(request);
	}
}

void oCSavesSceneContext::_ClearCurrentRequest()
{
	oDelete(m_pCurrentRequest);
	m_pCurrentRequest = nullptr;
}

void oCSavesSceneContext::_CreateNewRequest(oESaveTarget::EType target, oESaveAction::EType action, unsigned slot, bool reload)
{
	if (m_bRequestsEnabled)
	{
		oCSaveContextRequest request;
		request.m_eTarget = target;
		request.m_eAction = action;
		request.m_uSlot = slot;
		request.m_bReloadLevels = reload;
		// These touch only memory, so they run at once from the stack copy, even while a file
		// request is current.
		if (action == oESaveAction::SynchroniseWithGameScene || action == oESaveAction::ApplyToGameScene)
			_QuickExecute(request);
		else
		{
			// Compared with the queue only, not with the current request. If SaveProfile is called
			// twice while a profile save is current, the first call is queued and the second
			// dropped.
			bool queued = false;
			for (oCSaveContextRequest* r = m_pQueueFirst; r && !queued; r = r->m_pNext)
				queued = r->IsSame(request);
			if (!queued)
				_PushFront(*oNew<oCSaveContextRequest>(request));
		}
	}
	// Reached even when requests are disabled, so a refused call can still start one that was
	// queued earlier.
	_CheckNextRequestExecution();
}

void oCSavesSceneContext::PreUpdate(oSTime const&) { _CheckNextRequestExecution(); }

void oCSavesSceneContext::_QuickExecute(oCSaveContextRequest& request)
{
	m_oOnRequestStarted.Call(request);
	oCGameSave* save = GetSlotSave(request.m_uSlot);
	if (!save)
		oReportError("Saves", "Slot %u is past the %u progression slots: the request is refused", request.m_uSlot, m_apSlots.GetLength());
	else if (request.m_eAction == oESaveAction::SynchroniseWithGameScene)
		save->SynchroCurrentSaveFromScene();
	else
		save->ApplyToScene(request.m_bReloadLevels);
	// True means that the slot exists; it says nothing about how the synchronise or apply went.
	request.m_bResult = save != nullptr;
	m_oOnRequestEnded.Call(request);
}

void oCSavesSceneContext::_CheckNextRequestExecution()
{
	if (!m_pQueueFirst || m_pCurrentRequest)
		return;
	oCSaveContextRequest* request = m_pQueueFirst;
	_Unlink(*request);
	// Made current before any signal fires, so a file request made by a listener is queued instead
	// of starting inside this one.
	m_pCurrentRequest = request;
	if (request->m_eAction == oESaveAction::SynchroniseWithGameScene || request->m_eAction == oESaveAction::ApplyToGameScene)
	{
		_QuickExecute(*request);
		_ClearCurrentRequest();
		return;
	}
	oCSaveHelper* helper = &m_oProfileHelper;
	if (request->m_eTarget == oESaveTarget::Settings)
		helper = &m_oSettingsHelper;
	else if (request->m_eTarget == oESaveTarget::Slot)
		helper = request->m_uSlot < m_aSlotHelpers.GetLength() ? m_aSlotHelpers[request->m_uSlot] : nullptr;
	if (!helper || !helper->IsInitialized())
	{
		// A slot past the count, or no object of that kind: indexing on
		// would read past the helpers.
		if (request->m_eTarget == oESaveTarget::Slot)
			oReportError("Saves", "Slot %u is past the %u progression slots: the request is refused", request->m_uSlot, m_aSlotHelpers.GetLength());
		else
			oReportError("Saves", "No %s object is kept: the request is refused", oESaveTarget::GetLabel(request->m_eTarget).GetPtr());
		// A refused request takes the same path as a failed one: listeners hear the start, then
		// _OnFileOver reports false and frees it.
		m_oOnRequestStarted.Call(*request);
		_OnFileOver(false);
		return;
	}
	if (request->m_eAction == oESaveAction::Save)
		_SaveFile(*helper);
	else if (request->m_eAction == oESaveAction::Delete)
		_DeleteFile(*helper);
	else
		_LoadFile(*helper);
}

void oCSavesSceneContext::_LoadFile(oCSaveHelper& helper)
{
	// Subscribed first, because the load ends inside StartLoading. _OnFileOver has freed the
	// current request by the time that call returns, so it must not be used after it.
	g_oSavesMgr.m_oOnLoadCompleted.Add(this, &oCSavesSceneContext::_OnLoadOver);
	m_oOnRequestStarted.Call(*m_pCurrentRequest);
	g_oSavesMgr.StartLoading(helper);
}

void oCSavesSceneContext::_SaveFile(oCSaveHelper& helper)
{
	g_oSavesMgr.m_oOnSaveCompleted.Add(this, &oCSavesSceneContext::_OnSaveOver);
	m_oOnRequestStarted.Call(*m_pCurrentRequest);
	// Without a delay the save ends inside this call, except when the object fails to encode: the
	// request then stays current until the manager's next Update reports the failure.
	g_oSavesMgr.StartSaving(helper, 0.f);
}

void oCSavesSceneContext::_DeleteFile(oCSaveHelper& helper)
{
	g_oSavesMgr.m_oOnDeleteCompleted.Add(this, &oCSavesSceneContext::_OnDeleteOver);
	m_oOnRequestStarted.Call(*m_pCurrentRequest);
	g_oSavesMgr.StartDeleting(helper, 0.f);
}

// Removes all three, whichever was added. The manager is shared and its signals carry only a bool,
// so a leftover subscription would take another operation's result for this context's own.
void oCSavesSceneContext::_StopListening()
{
	g_oSavesMgr.m_oOnLoadCompleted.Remove(this, &oCSavesSceneContext::_OnLoadOver);
	g_oSavesMgr.m_oOnSaveCompleted.Remove(this, &oCSavesSceneContext::_OnSaveOver);
	g_oSavesMgr.m_oOnDeleteCompleted.Remove(this, &oCSavesSceneContext::_OnDeleteOver);
}

// Also reached when the file is merely missing, so a slot without a save ends up empty rather than
// keeping its earlier content. Profile and settings objects are left as they are.
void oCSavesSceneContext::_OnLoadFailed(oCSaveContextRequest const& request)
{
	if (request.m_eTarget == oESaveTarget::Slot)
		if (oCGameSave* save = GetSlotSave(request.m_uSlot))
			save->Clear();
}

void oCSavesSceneContext::_OnFileOver(bool result)
{
	_StopListening();
	if (!m_pCurrentRequest)
		return;
	m_pCurrentRequest->m_bResult = result;
	// Done before the end signal, so listeners of a failed slot load already find the slot
	// emptied.
	if (!result && m_pCurrentRequest->m_eAction == oESaveAction::Load)
		_OnLoadFailed(*m_pCurrentRequest);
	// Still current while the listeners hear it: what they ask waits.
	m_oOnRequestEnded.Call(*m_pCurrentRequest);
	// Freed last. The next queued request is not started here; it waits for PreUpdate or for
	// another call that makes a request.
	_ClearCurrentRequest();
}
