/*
 * Links a level's objects to the save system in two ways. The mono store owns a list of entries,
 * each naming its target by level and object name. Adding, removing, retargeting or loading
 * entries calls the shared oCMonoStateSaveEntry::_ListsChanged, so that what was looked up through
 * the old lists is looked up again. The multi store owns no objects: it links apply objects into
 * an intrusive list and passes a state index down it. Both join the scene's stores in
 * OnGameRegister and leave in OnGameUnregister.
 */
#include "Engine/Saves/oStateStores.h"

#include "Basis/oGameReport.h"
#include "Engine/Scene/oGameScene.h"
#include "Engine/Scene/oGameStreamer.h"
#include "Engine/Objects/oGoCategory.h"
#include "Engine/Saves/oMonoStateSave.h"
#include "Engine/Saves/oMultiStateApply.h"
#include "Reflection/oMetaClass.h"

// --- mono store entry ---------------------------------------------------------------------------

void oCMonoStateStoreGoEntry::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel(oCTStrLiteral<char>("Mono state store entry"));
}
oREGISTER_CLASS(oCMonoStateStoreGoEntry)

oCMonoStateStoreGoEntry::oCMonoStateStoreGoEntry()
	: m_pTarget(*this, oSGoPtrContext::Level)
{
}

// What the state save's entries find hangs on these lists and names: each
// change to them is told.

void oCMonoStateStoreGoEntry::_SetStore(oCMonoStateStoreGo& store)
{
	oCMonoStateSaveEntry::_ListsChanged();
	m_pStore = &store;
	SetActualOwner(&store);
}

oCGameObject* oCMonoStateStoreGoEntry::GetTarget() const
{
	return m_pTarget.TestResolve();
}

oCTGoPtr<oCGameObject>& oCMonoStateStoreGoEntry::GrabTargetPtr()
{
	// The notice goes out when the reference is handed out, not when it is written to, so grab it
	// afresh for each rename rather than keeping it.
	oCMonoStateSaveEntry::_ListsChanged();
	return m_pTarget;
}

bool oCMonoStateStoreGoEntry::SetTargetGo(oCGameObject const& object)
{
	oCMonoStateSaveEntry::_ListsChanged();
	oCGameScene const* scene = object.GetScene();
	oCGameLevel const* level = object.GetLevel();
	oCTString<char> shortName;
	if (!scene || !level || !scene->GetStreamer().TryGetShortNameFromLevel(*level, shortName))
	{
		// A failed call does not keep the former target: the entry ends up naming nothing.
		m_pTarget.ClearTargetName();
		return false;
	}
	// An object "Door" in a level with the short name "Cave" gives "Cave:Door".
	shortName += ":";
	shortName += object.GetGoName();
	m_pTarget.SetTargetName(shortName);
	return true;
}

void oCMonoStateStoreGoEntry::TryConvertScenePtrToLevelPtr()
{
	if (!m_pTarget.IsContextScene() || m_pTarget.IsEmpty())
		return;
	// A target that does not resolve now keeps its scene form, so the conversion can be tried
	// again later.
	if (oCGameObject const* object = m_pTarget.TestResolve())
		SetTargetGo(*object);
}

bool oCMonoStateStoreGoEntry::Serialize(oISerializer& s)
{
	if (!s.IsSaving())
		oCMonoStateSaveEntry::_ListsChanged();
	return oISerializable::Serialize(s) && m_pTarget.Serialize(s, "m_pTarget");
}

// --- mono store ----------------------------------------------------------------------------------

void oCMonoStateStoreGo::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel(oCTStrLiteral<char>("Mono state store"));
	meta.SetIcon(oCTStrLiteral<char>("Editor/Icon/icon_progressstore.png"));
	meta.SetVersion(oCVersion(1, 1));
	oSGameObjectClass::SetMetaClassCategory(meta, oGameObjectMetaClassCategory::Code());
}
oREGISTER_CLASS(oCMonoStateStoreGo)

bool oCMonoStateStoreGo::AddGo(oCGameObject const& object)
{
	// An object without a level or scene skips this filter, as does one whose level has no short
	// name; SetTargetGo refuses them further down.
	if (m_sRestrictToLevel.IsNotEmpty() && object.GetLevel() && object.GetScene())
	{
		oCTString<char> shortName;
		if (object.GetScene()->GetStreamer().TryGetShortNameFromLevel(*object.GetLevel(), shortName) && shortName != m_sRestrictToLevel)
			return false;
	}
	oCMonoStateStoreGoEntry* entry =
		static_cast<oCMonoStateStoreGoEntry*>(oISerializable::CreateObjectOfClass(*oCTRegisterClass<oCMonoStateStoreGoEntry>::MetaClass()));
	if (!entry)
		return false;
	entry->_SetStore(*this);
	if (!entry->SetTargetGo(object))
	{
		// The entry is not in the list yet, so nothing else would destroy it.
		oISerializable::DestroyObject(entry);
		return false;
	}
	// Duplicates are not looked for: an object added twice has two entries, and RemoveGo takes
	// away one per call.
	m_vpEntries.AddCopy(entry);
	oCMonoStateSaveEntry::_ListsChanged();
	return true;
}

void oCMonoStateStoreGo::RemoveGo(oCGameObject const& object)
{
	for (unsigned i = 0; i < m_vpEntries.GetLength(); ++i)
		if (m_vpEntries[i]->GetTarget() == &object)
		{
			oISerializable::DestroyObject(m_vpEntries[i]);
			m_vpEntries.Remove(i);
			oCMonoStateSaveEntry::_ListsChanged();
			return;
		}
}

bool oCMonoStateStoreGo::ContainsGo(oCGameObject const& object) const
{
	// Names are compared first, so only entries bearing the object's name are resolved; the
	// pointer test then rules out a namesake in another level.
	for (oCMonoStateStoreGoEntry const* entry : m_vpEntries)
		if (entry->GetTargetPtr().GetGoNameOnly() == object.GetGoName() && entry->GetTarget() == &object)
			return true;
	return false;
}

void oCMonoStateStoreGo::ClearEntries()
{
	oCMonoStateSaveEntry::_ListsChanged();
	for (oCMonoStateStoreGoEntry* entry : m_vpEntries)
		oISerializable::DestroyObject(entry);
	m_vpEntries.Clear();
}

void oCMonoStateStoreGo::OnGameRegister()
{
	oIImmaterialGo::OnGameRegister();
	if (oCGameScene* scene = GetScene())
		scene->RegisterStore(*this);
}

void oCMonoStateStoreGo::OnGameUnregister()
{
	if (oCGameScene* scene = GetScene())
		scene->UnregisterStore(*this);
	oIImmaterialGo::OnGameUnregister();
}

void oCMonoStateStoreGo::GameCheck(oSGameCheck::EType type, oCGameReport& report) const
{
	oIImmaterialGo::GameCheck(type, report);
	if (type != oSGameCheck::SaveGame || m_sRestrictToLevel.IsEmpty())
		return;
	// SetRestrictToLevel leaves existing entries alone, so some may lie outside a filter set
	// later. With the filter "Cave", "Cave:Door" passes and "Hall:Door" is reported.
	for (oCMonoStateStoreGoEntry const* entry : m_vpEntries)
		if (!entry->GetTargetPtr().IsContextEqualTo(m_sRestrictToLevel))
		{
			oCTString<char> text = oCTStrLiteral<char>("Save entry '");
			text += entry->GetTargetPtr().GetTargetName();
			text += "' do not match filter '";
			text += m_sRestrictToLevel;
			text += "'";
			report.AddEntry(oSGameReportLevel::Error, text, 0, this);
		}
}

bool oCMonoStateStoreGo::Serialize(oISerializer& s)
{
	if (!s.IsSaving())
		ClearEntries();
	if (!oIImmaterialGo::Serialize(s) || !oSerializeOwnedPtrVector(s, m_vpEntries, "m_vpEntries"))
		return false;
	// Saving writes the restriction whatever was loaded. On loading, a 1.0 file has minor version
	// 0 and skips the read, which would otherwise consume data that belongs to what follows.
	if (s.IsSaving() || s.GetLoadedClassInfo(c_uClassId).GetMinorVersion() >= 1)
		return s.Serialize(m_sRestrictToLevel, "m_sRestrictToLevel");
	// Stored before the restriction existed: every level is allowed.
	m_sRestrictToLevel.Clear();
	return true;
}

void oCMonoStateStoreGo::OnPostLoad(oISerializerPostLoad& postLoad)
{
	oIImmaterialGo::OnPostLoad(postLoad);
	oCMonoStateSaveEntry::_ListsChanged();
	// The store pointer is not part of an entry's saved data, so loaded entries get it here.
	for (oCMonoStateStoreGoEntry* entry : m_vpEntries)
		if (entry)
			entry->_SetStore(*this);
}

// --- multi store ---------------------------------------------------------------------------------

void oCMultiStateStoreGo::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel(oCTStrLiteral<char>("Multi State Store"));
	meta.SetIcon(oCTStrLiteral<char>("Editor/Icon/icon_progressstore.png"));
	oSGameObjectClass::SetMetaClassCategory(meta, oGameObjectMetaClassCategory::Code());
}
oREGISTER_CLASS(oCMultiStateStoreGo)

oCMultiStateStoreGo::oCMultiStateStoreGo()
	: m_sStateName0(oCTStrLiteral<char>("Off")), m_sStateName1(oCTStrLiteral<char>("On"))
{
}

oCMultiStateStoreGo::~oCMultiStateStoreGo()
{
	// Unregister takes the head off the list, which ends the loop, and clears the apply object's
	// pointer to this store, which would otherwise dangle.
	while (oCMultiStateApplyGo* apply = m_oApplies.GetFirst())
		Unregister(*apply);
}

void oCMultiStateStoreGo::SetCurrentState(unsigned index, bool apply)
{
	// Without apply, the targets stay as they are until LoadState is called.
	m_uCurrentState = index;
	if (apply)
		LoadState(index);
}

void oCMultiStateStoreGo::LoadState(unsigned index) const
{
	// The next link is read after the load, so an apply object must stay in this list while it
	// loads its state.
	for (oCMultiStateApplyGo* apply = m_oApplies.GetFirst(); apply; apply = apply->GetStoreLink().GetNext())
		apply->LoadStateByIndex(index);
}

void oCMultiStateStoreGo::Register(oCMultiStateApplyGo& apply)
{
	if (apply.GetRegisteredStore() == this)
		return;
	// An apply object has a single list link, so it must leave its former store before it is
	// inserted here.
	if (oCMultiStateStoreGo* former = apply.GetRegisteredStore())
		former->Unregister(apply);
	m_oApplies.InsertFirst(&apply);
	apply._SetRegisteredStore(this);
}

void oCMultiStateStoreGo::Unregister(oCMultiStateApplyGo& apply)
{
	// The link itself is tested, so an apply object of another store, or of none, is left
	// untouched.
	if (apply.GetStoreLink().GetList() != &m_oApplies)
		return;
	m_oApplies.Remove(&apply);
	apply._SetRegisteredStore(nullptr);
}

void oCMultiStateStoreGo::OnGameRegister()
{
	oIImmaterialGo::OnGameRegister();
	if (oCGameScene* scene = GetScene())
		scene->RegisterStore(*this);
}

void oCMultiStateStoreGo::OnGameUnregister()
{
	oIImmaterialGo::OnGameUnregister();
	if (oCGameScene* scene = GetScene())
		scene->UnregisterStore(*this);
}

bool oCMultiStateStoreGo::Serialize(oISerializer& s)
{
	// The current index is not written; a newly created store starts at 0.
	return oIImmaterialGo::Serialize(s) && s.Serialize(m_sStateName0, "m_sStateName0") && s.Serialize(m_sStateName1, "m_sStateName1");
}
