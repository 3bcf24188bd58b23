/*
 * Keeps the state of chosen scene objects in records and entries that a game save can store. A
 * buffer holds records in the order of an object list; the state save holds one entry list for
 * multi-state stores and one for mono-state stores. After SetScene, SynchroEntriesWithScene binds
 * entries and adds missing ones, then SynchroValuesFromScene captures or ApplyToScene writes back.
 * Entries resolve store names through the save, which asks its bound scene. ClearScene must run
 * before that scene goes away, because the save holds a plain pointer to it and listens to it.
 */
#include "Engine/Saves/oStateSave.h"

#include <string_view>
#include <unordered_set>

#include "Basis/oGameReport.h"
#include "Engine/Objects/oGameObject.h"
#include "Engine/Scene/oGameScene.h"
#include "Engine/Scene/oGameStreamer.h"
#include "Engine/Saves/oMonoStateSave.h"
#include "Engine/Saves/oStateStores.h"
#include "Reflection/oMetaClass.h"
#include "Resource/oResourceRef.h"

// --- records ------------------------------------------------------------------------------

void oIGoState::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel(oCTStrLiteral<char>("GameObject State"));
}
oREGISTER_CLASS(oIGoState)

bool oIGoState::IsStateType(oIMetaType const* type)
{
	oIMetaClass const* base = oCTRegisterClass<oIGoState>::MetaClass();
	// The dynamic_cast refuses a meta type that is not a class, which lets Create dereference the
	// same cast without a null test.
	return type && base && type != oGetVoidMetaClass() && type->IsKindOf(*base) && dynamic_cast<oIMetaClass const*>(type);
}

oIGoState* oIGoState::Create(oIMetaType const& type)
{
	if (!IsStateType(&type))
		return nullptr;
	oISerializable* object = oISerializable::CreateObjectOfClass(static_cast<oIMetaClass const&>(*dynamic_cast<oIMetaClass const*>(&type)));
	oIGoState* state = dynamic_cast<oIGoState*>(object);
	// The caller sees only null and could not free an object of the wrong kind, so it is destroyed
	// here.
	if (!state)
		oISerializable::DestroyObject(object);
	return state;
}

void oIGoState::Destroy(oIGoState* state)
{
	oISerializable::DestroyObject(state);
}

oIMetaType const* oIGoState::StateTypeOf(oCGameObject const& object)
{
	oIMetaType const* type = object.GetGoStateType();
	// An object may answer null or the void class when it keeps no state; both become null, so
	// callers need a single test.
	return type && type != oGetVoidMetaClass() ? type : nullptr;
}

// --- buffer ----------------------------------------------------------------------------------

void oCGoStateBuffer::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel(oCTStrLiteral<char>("GameObject States"));
}
oREGISTER_CLASS(oCGoStateBuffer)

void oCGoStateBuffer::Synchronize(oCTBuffer<oCGameObject* const> const& objects)
{
	unsigned const count = objects.GetLength();
	// Slots past the new count are destroyed before the vector shrinks, or their records would
	// leak. Going from five records to three objects destroys records 3 and 4.
	for (unsigned i = count; i < m_vpGoStates.GetLength(); ++i)
		oIGoState::Destroy(m_vpGoStates[i]);
	m_vpGoStates.SetLength(count);
	for (unsigned i = 0; i < count; ++i)
	{
		oIGoState*& slot = m_vpGoStates[i];
		oIMetaType const* type = objects[i] ? oIGoState::StateTypeOf(*objects[i]) : nullptr;
		// A record of exactly this class keeps its values, so synchronizing again does not lose a
		// capture. A record of a derived class is replaced.
		if (type && slot && slot->GetMetaClass() == type)
			continue;
		// Also reached when there is no type, so an absent object or one without state ends with a
		// null slot.
		oIGoState::Destroy(slot);
		slot = type ? oIGoState::Create(*type) : nullptr;
	}
}

void oCGoStateBuffer::Save(oCTBuffer<oCGameObject* const> const& objects) const
{
	// Records and objects are paired by position, up to the shorter list: with four objects and
	// three records, object 3 is skipped. The method is const because the slots stay the same,
	// though the records they point to are written.
	unsigned const count = objects.GetLength() < m_vpGoStates.GetLength() ? objects.GetLength() : m_vpGoStates.GetLength();
	for (unsigned i = 0; i < count; ++i)
		if (m_vpGoStates[i] && objects[i])
			objects[i]->SaveGoState(*m_vpGoStates[i]);
}

void oCGoStateBuffer::Load(oCTBuffer<oCGameObject* const> const& objects) const
{
	unsigned const count = objects.GetLength() < m_vpGoStates.GetLength() ? objects.GetLength() : m_vpGoStates.GetLength();
	for (unsigned i = 0; i < count; ++i)
	{
		oIGoState const* state = m_vpGoStates[i];
		oCGameObject* object = objects[i];
		// A record of another class than the object's state type would be
		// read as the wrong record.
		if (state && object && state->GetMetaClass() == object->GetGoStateType())
			object->LoadGoState(*state);
	}
}

void oCGoStateBuffer::Clear()
{
	for (oIGoState* state : m_vpGoStates)
		oIGoState::Destroy(state);
	m_vpGoStates.Clear();
}

bool oCGoStateBuffer::Serialize(oISerializer& s)
{
	if (!s.IsSaving())
		Clear();
	return oISerializable::Serialize(s) && oSerializeOwnedPtrVector(s, m_vpGoStates, "m_vpGoStates");
}

// --- multi entry ---------------------------------------------------------------------------

void oCMultiStateSaveEntry::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel(oCTStrLiteral<char>("Progress Entry"));
}
oREGISTER_CLASS(oCMultiStateSaveEntry)

oCMultiStateSaveEntry::oCMultiStateSaveEntry()
	: m_pStore(*this, oSGoPtrContext::Default)
{
}

void oCMultiStateSaveEntry::_SetParent(oCStateSave& parent)
{
	m_pParent = &parent;
	// The store pointer's lookups now go on to the save, which knows the scene.
	SetActualOwner(&parent);
}

oCMultiStateStoreGo* oCMultiStateSaveEntry::GetStore() const
{
	return static_cast<oCMultiStateStoreGo*>(m_pStore.TestResolve());
}

void oCMultiStateSaveEntry::GameCheck(oCGameReport& report) const
{
	m_pStore.GameCheck(oSGameCheck::PreStart, report, nullptr, 0);
}

void oCMultiStateSaveEntry::BuildShortName(oCTString<char>& out) const
{
	out += m_pStore.GetTargetName();
}

bool oCMultiStateSaveEntry::Serialize(oISerializer& s)
{
	// The parent is not stored; oCStateSave::OnPostLoad sets it again.
	return oISerializable::Serialize(s) && m_pStore.Serialize(s, "m_pStore") && s.Serialize(m_uSavedState, "m_uSavedState");
}

// --- state save ------------------------------------------------------------------------------

void oCStateSave::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel(oCTStrLiteral<char>("Save state"));
	// Serialize compares the minor number: data below 2 may hold several mono entries of one
	// store.
	meta.SetVersion(oCVersion(1, 2));
}
oREGISTER_CLASS(oCStateSave)

oCStateSave::~oCStateSave()
{
	// Goes first because it walks the entries to unbind them, and because the scene must not call
	// a save that is gone.
	ClearScene();
	Clear();
}

void oCStateSave::SetScene(oCGameScene& scene)
{
	// Setting the same scene again must not add a second listener.
	if (m_pScene == &scene)
		return;
	ClearScene();
	m_pScene = &scene;
	scene.m_oMasterLevelChanging.Add(this, &oCStateSave::_OnSceneChanged);
}

void oCStateSave::ClearScene()
{
	if (!m_pScene)
		return;
	m_pScene->m_oMasterLevelChanging.Remove(this, &oCStateSave::_OnSceneChanged);
	// Stores bound in that scene must not be taken for stores of the next.
	// A failed read may have left empty slots before the save is reset.
	for (oCMultiStateSaveEntry* entry : m_vpMultiEntries)
		if (entry)
			entry->GrabStorePtr().Unresolve();
	for (oCMonoStateSaveEntry* entry : m_vpMonoEntries)
		if (entry)
			entry->_GrabStoreBinding().Unresolve();
	// The pass reuses a list of the entries' objects from an earlier call, and that list belongs
	// to the scene being left.
	m_oMonoPass.Invalidate();
	m_pScene = nullptr;
}

void oCStateSave::_OnSceneChanged(oCResourceRef const&)
{
	// Only notes the change; bound entries are looked up again at the next
	// SynchroEntriesWithScene.
	m_bSceneChanged = true;
}

void oCStateSave::Clear()
{
	for (oCMultiStateSaveEntry* entry : m_vpMultiEntries)
		oISerializable::DestroyObject(entry);
	m_vpMultiEntries.Clear();
	for (oCMonoStateSaveEntry* entry : m_vpMonoEntries)
		oISerializable::DestroyObject(entry);
	m_vpMonoEntries.Clear();
	m_oMonoPass.Invalidate();
}

namespace
{
	// Binds an unbound pointer, or looks a bound one up again after a
	// master-level change.
	void _oRefreshBinding(oIGoPtr& ptr, bool sceneChanged)
	{
		// An unbound pointer is tried at each synchronization, so an entry kept from an earlier
		// game can bind once its store exists.
		if (!ptr.IsResolved())
			ptr._TryToResolve(oSGoPtrResolvingChangeReason::OwnerRegistration);
		else if (sceneChanged)
			ptr.SceneChanged();
	}

	oCTString<char> _oSceneTargetName(oCGameObject const& store)
	{
		// A store named Bridge gives "scene:Bridge".
		oCTString<char> name = oIGoPtrOwner::ContextSceneColon;
		name += store.GetGoName();
		return name;
	}

	// One pass over the entries gives the stores already bound, so that each
	// store is checked in constant time.
	template <class Entry, class Store>
	void _oAddMissingEntries(oCStateSave& save, oCTVector<Entry*>& entries, oCTVector<Store*> const& stores)
	{
		std::unordered_set<oCGameObject const*> bound;
		bound.reserve(entries.GetLength());
		// Only a resolved pointer marks its store as bound, so the bindings must be refreshed
		// before this runs.
		for (Entry const* entry : entries)
			if (oCGameObject const* store = entry->GetStorePtr().GetResolved())
				bound.insert(store);
		for (Store* store : stores)
		{
			// An entry finds its store again by name, so a store without a name gets none.
			if (bound.count(store) || store->GetGoName().IsEmpty())
				continue;
			Entry* entry = static_cast<Entry*>(oISerializable::CreateObjectOfClass(*oCTRegisterClass<Entry>::MetaClass()));
			if (!entry)
				continue;
			// The parent is set before the name, since the name is looked up through the save.
			entry->_SetParent(save);
			entries.AddCopy(entry);
			entry->GrabStorePtr().SetTargetName(_oSceneTargetName(*store));
			// Keeps a store that is listed twice from getting two entries.
			bound.insert(store);
		}
	}
} // namespace

void oCStateSave::SynchroEntriesWithScene()
{
	if (!m_pScene)
		return;
	// Refreshing comes before adding: a store whose entry is not bound yet would otherwise get a
	// second entry.
	for (oCMultiStateSaveEntry* entry : m_vpMultiEntries)
		_oRefreshBinding(entry->GrabStorePtr(), m_bSceneChanged);
	_oAddMissingEntries(*this, m_vpMultiEntries, m_pScene->GetMultiStateStores());
	for (oCMonoStateSaveEntry* entry : m_vpMonoEntries)
		_oRefreshBinding(entry->_GrabStoreBinding(), m_bSceneChanged);
	// Cleared only here because both refresh loops read it.
	m_bSceneChanged = false;
	_oAddMissingEntries(*this, m_vpMonoEntries, m_pScene->GetMonoStateStores());
}

void oCStateSave::SynchroValuesFromScene(oCTStr<char> const& levelShortName)
{
	// An entry whose store is not found keeps the index it had.
	for (oCMultiStateSaveEntry* entry : m_vpMultiEntries)
		if (oCMultiStateStoreGo const* store = entry->GetStore())
			entry->SetSavedState(store->GetCurrentState());
	if (levelShortName.IsEmpty())
		m_oMonoPass.SaveStates(m_vpMonoEntries, m_pScene);
	else
		for (oCMonoStateSaveEntry* entry : m_vpMonoEntries)
			entry->SaveState(levelShortName);
}

void oCStateSave::ApplyToScene(oCTStr<char> const& levelShortName)
{
	// Apply-now is true, so the apply objects load at once. The mono records follow and have the
	// last word on an object that both touch.
	for (oCMultiStateSaveEntry* entry : m_vpMultiEntries)
		if (oCMultiStateStoreGo* store = entry->GetStore())
			store->SetCurrentState(entry->GetSavedState(), true);
	if (levelShortName.IsEmpty())
		m_oMonoPass.LoadStates(m_vpMonoEntries, m_pScene);
	else
		for (oCMonoStateSaveEntry* entry : m_vpMonoEntries)
			entry->LoadState(levelShortName);
}

void oCStateSave::GameCheck(oCGameReport& report) const
{
	for (oCMultiStateSaveEntry const* entry : m_vpMultiEntries)
		entry->GameCheck(report);
	for (oCMonoStateSaveEntry const* entry : m_vpMonoEntries)
		entry->GameCheck(report);
}

bool oCStateSave::GetContainsSceneReference() const
{
	// Multi entries are not asked, as their GetContainsSceneReference returns false in every case.
	for (oCMonoStateSaveEntry const* entry : m_vpMonoEntries)
		if (entry->GetContainsSceneReference())
			return true;
	return false;
}

bool oCStateSave::Serialize(oISerializer& s)
{
	// Clear also invalidates the mono pass, so the next capture does not run over a list made from
	// the old entries.
	if (!s.IsSaving())
		Clear();
	if (!oISerializable::Serialize(s) || !oSerializeOwnedPtrVector(s, m_vpMultiEntries, "m_vpMultiEntries") ||
		!oSerializeOwnedPtrVector(s, m_vpMonoEntries, "m_vpMonoEntries"))
		return false;
	// Old saves could hold several entries of one store; they are dropped
	// once the whole graph is read (the reader still walks them until then).
	if (!s.IsSaving())
		m_bDropDuplicates = s.GetLoadedClassInfo(c_uClassId).GetMinorVersion() < 2;
	return true;
}

void oCStateSave::_RemoveDuplicateMonoEntries(oISerializerPostLoad& postLoad)
{
	// From the last entry back: a name already seen after it is a duplicate.
	unsigned const count = m_vpMonoEntries.GetLength();
	// The views point into the entries' own names, so no entry may be destroyed while the set is
	// in use. Dropped entries are queued for deletion after the post-load instead.
	std::unordered_set<std::string_view> seen;
	seen.reserve(count);
	oCTVector<bool> keep;
	keep.SetLength(count);
	for (unsigned i = count; i-- > 0;)
	{
		oCTString<char> const& name = m_vpMonoEntries[i]->GetStorePtr().GetTargetName();
		// The insert reports true only for a name not seen yet. Names A, B, A give false, true,
		// true, so the last A stays.
		keep[i] = seen.insert(std::string_view(name.GetPtr(), name.GetLength())).second;
	}
	unsigned kept = 0;
	for (unsigned i = 0; i < count; ++i)
	{
		// Kept entries move forward in place, and kept never passes i, so no unread slot is
		// overwritten. A, B, A becomes B, A with length 2.
		if (keep[i])
			m_vpMonoEntries[kept++] = m_vpMonoEntries[i];
		else
			postLoad.AddObjectToDeleteAfterPostLoad(*m_vpMonoEntries[i]);
	}
	m_vpMonoEntries.SetLength(kept);
}

void oCStateSave::OnPostLoad(oISerializerPostLoad& postLoad)
{
	// Runs before the parents are set, so only the entries that stay get one.
	if (m_bDropDuplicates)
		_RemoveDuplicateMonoEntries(postLoad);
	m_bDropDuplicates = false;
	for (oCMultiStateSaveEntry* entry : m_vpMultiEntries)
		if (entry)
			entry->_SetParent(*this);
	for (oCMonoStateSaveEntry* entry : m_vpMonoEntries)
		if (entry)
			entry->_SetParent(*this);
}

oCGameObjectBuffer const& oCStateSave::GetSelectableGoList(oCTStr<char> const& context) const
{
	if (!m_pScene)
		return c_vpEmptyGameObjectBuffer;
	if (context == oIGoPtrOwner::ContextScene)
		return m_pScene->GetGameObjectsForGoPtr();
	// A context other than the scene's is taken as the short name of a streamed level.
	if (oCGameStreamedLevel const* streamed = m_pScene->GetStreamer().FindLevelFromShortName(context))
		return streamed->GetLevel().GetGameObjects();
	return c_vpEmptyGameObjectBuffer;
}

oCGameObject* oCStateSave::ResolveGo(oCTStr<char> const& name, oCTStr<char> const& context) const
{
	if (!m_pScene)
		return nullptr;
	if (context == oIGoPtrOwner::ContextScene)
		return m_pScene->_ResolveSceneGo(name);
	// The first of that name in the streamed level: through the scene's
	// name index while the level is in the scene, not a walk of the level.
	oCGameStreamedLevel const* streamed = m_pScene->GetStreamer().FindLevelFromShortName(context);
	if (!streamed)
		return nullptr;
	// The name index serves only a level that is in this scene; otherwise the scene is asked by
	// context. That call takes the context first and the name second, the reverse of this method.
	if (streamed->GetLevel().GetScene() == m_pScene)
		return m_pScene->GetNameIndex().FindInLevel(name, streamed->GetLevel());
	return m_pScene->_ResolveOtherCtxGo(context, name);
}

void oCStateSave::GetAvaliableContexts(oIGoPtrOwnerContextLister& lister) const
{
	if (m_pScene)
		m_pScene->_GetAvaliableContexts(lister);
}
