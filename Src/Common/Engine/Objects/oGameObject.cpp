#include "Engine/Objects/oGameObject.h"

#include "Basis/oGameFlagsMgr.h"
#include "Engine/Scene/oGameLevel.h"
#include "Engine/Objects/oGameObjectNameIndex.h"
#include "Engine/Scene/oGameScene.h"
#include "Engine/Objects/oImmaterialGo.h"
#include "Kernel/Containers/oAlloc.h"
#include "Kernel/Numbers/oColor.h"
#include "Math/Geometry/oBox.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oMetaTypes.h"
#include "Serialization/oSerializer.h"

#include <atomic>
#include <cstring>

// --- oIGameComposite ----------------------------------------------------------------

void oIGameComposite::StaticConstructor(oCMetaClass& meta) {}
oREGISTER_CLASS(oIGameComposite)

oIGameComposite::~oIGameComposite()
{
	RemoveAllSubAtoms();
}

namespace
{
	// A game object's hooks visit its sub-atoms: what the scene may leave
	// out of them follows the list. (Not while the object is destroyed: its
	// own part is gone already.)
	void oSubAtomsChanged(oIGameComposite& composite)
	{
		if (oIGameObject* object = dynamic_cast<oIGameObject*>(&composite))
			object->_RefreshScenePlain();
	}
} // namespace

void oIGameComposite::AddSubAtom(oIGameAtom& atom)
{
	oASSERT(!atom.IsInSubAtomList());
	atom.m_pNextSubAtom = m_pFirstSubAtom;
	m_pFirstSubAtom = &atom;
	oSubAtomsChanged(*this);
}

void oIGameComposite::RemoveSubAtom(oIGameAtom& atom)
{
	for (oIGameAtom** link = &m_pFirstSubAtom; *link != oListEnd<oIGameAtom>(); link = &(*link)->m_pNextSubAtom)
		if (*link == &atom)
		{
			*link = atom.m_pNextSubAtom;
			atom.m_pNextSubAtom = oListEnd<oIGameAtom>();
			oSubAtomsChanged(*this);
			return;
		}
}

void oIGameComposite::RemoveAllSubAtoms()
{
	if (m_pFirstSubAtom == oListEnd<oIGameAtom>())
		return;
	while (m_pFirstSubAtom != oListEnd<oIGameAtom>())
	{
		oIGameAtom* atom = m_pFirstSubAtom;
		m_pFirstSubAtom = atom->m_pNextSubAtom;
		atom->m_pNextSubAtom = oListEnd<oIGameAtom>();
	}
	oSubAtomsChanged(*this);
}

#define oFOR_EACH_SUB_ATOM(atom) \
	for (oIGameAtom* atom = m_pFirstSubAtom; atom != oListEnd<oIGameAtom>(); atom = atom->m_pNextSubAtom)

void oIGameComposite::OnGameRegister()
{
	oIGameAtom::OnGameRegister();
	oFOR_EACH_SUB_ATOM(atom) atom->OnGameRegister();
}

void oIGameComposite::OnPostGameRegister()
{
	oIGameAtom::OnPostGameRegister();
	oFOR_EACH_SUB_ATOM(atom) atom->OnPostGameRegister();
}

void oIGameComposite::GameStart()
{
	oIGameAtom::GameStart();
	oFOR_EACH_SUB_ATOM(atom) atom->GameStart();
}

void oIGameComposite::OnGameUnregister()
{
	oFOR_EACH_SUB_ATOM(atom) atom->OnGameUnregister();
	oIGameAtom::OnGameUnregister();
}

void oIGameComposite::GameStop()
{
	oFOR_EACH_SUB_ATOM(atom) atom->GameStop();
	oIGameAtom::GameStop();
}

void oIGameComposite::GameReinit()
{
	oFOR_EACH_SUB_ATOM(atom) atom->GameReinit();
}

#undef oFOR_EACH_SUB_ATOM

// --- oIGameObject -------------------------------------------------------------------

void oIGameObject::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Game object");
}
oREGISTER_CLASS(oIGameObject)

// The sync-parent pointer belongs to the concrete object; it lives here
// beside the other state of the scene's passes, owned by the object.
oIGameObject::oIGameObject()
	: m_pSyncParent(*this, oSGoPtrContext::Default)
{
}

namespace
{
	// The virtual table of the game object itself, taken while the first
	// object's own constructor ran.
	std::atomic<void* const*> g_pGameObjectTable{nullptr};
} // namespace

void oIGameObject::_SetLevel(oCGameLevel* level)
{
	// The level it leaves no longer holds what it learnt of its objects.
	if (m_pLevel && m_pLevel != level)
		m_pLevel->_ForgetScenePlainAll();
	m_pLevel = level;
	if (level)
	{
		m_uSceneClassId = GetClassId();
		_KeepPlainClass();
	}
}

void oIGameObject::_KeepPlainClass()
{
	// Each bit: the class keeps every hook that pass runs on the object
	// (the pass's hook and the virtual operations the game object's
	// version of it calls).
	using G = oCGameObject;
	void const* const self = static_cast<oCGameObject const*>(this);
	void* const* const base = g_pGameObjectTable.load(std::memory_order_relaxed);
	auto const keeps = [&](auto f) { return !oReplacesVirtual(self, base, f); };
	bool const visibility = keeps(&G::IsVisible) && keeps(&G::SetVisible);
	uint8_t bits = 0;
	if (keeps(&G::OnGameRegister))
		bits |= c_uPlainRegister;
	if (keeps(&G::OnPostGameRegister))
		bits |= c_uPlainPostRegister;
	if (keeps(&G::GameStart) && keeps(&G::IsGameUpdatable) && visibility)
		bits |= c_uPlainStart;
	if (keeps(&G::GameStop) && keeps(&G::SetVisibleInEdition) && visibility)
		bits |= c_uPlainStop;
	if (keeps(&G::OnGameUnregister) && keeps(&G::IsGameUpdatable))
		bits |= c_uPlainUnregister;
	// Prefab objects register before the others: never counted plain.
	m_uPlainClass = m_uSceneClassId == oCGameScene::c_uPrefabClassId ? 0 : bits;
	if (GetMetaClass() == oCTRegisterClass<oCGameObject>::MetaClass())
		m_uPlainClass |= c_uClassIsBaseMeta;
	_RefreshScenePlain();
}

void oIGameObject::_RefreshScenePlain()
{
	// An empty pointer never resolved (it names no object) finds nothing
	// in any hook; one handed out may get a name at any time.
	bool const alone = GetFirstSubAtom() == nullptr && m_apComponents.IsEmpty() && !m_bSyncPtrShared && m_pSyncParent.IsEmpty() &&
					   !m_pSyncParent.IsResolved();
	m_oSceneMarks.m_uPlain = alone ? (m_uPlainClass & c_uPlainAll) | (_IsSyncPtrBare() ? c_uPlainBareSyncPtr : 0) : 0;
	if (m_pLevel)
		m_pLevel->_ForgetScenePlainAll();
	if (m_pScene)
		m_pScene->_ScenePlainChanged(static_cast<oCGameObject&>(*this));
}

bool oIGameObject::_IsSyncPtrBare() const
{
	// A first registration narrows a base-typed pointer of a derived class.
	bool const narrowed =
		m_pSyncParent.GetTargetType() != oCTRegisterClass<oCGameObject>::MetaClass() || (m_uPlainClass & c_uClassIsBaseMeta);
	return narrowed && m_pSyncParent.GetTargetName().IsEmpty() && !m_pSyncParent.IsResolved();
}

bool oIGameObject::OnLoadingChangedClassHierarchy(oCSerializationChangeInfo& info)
{
	// Files from before the composite class: the atom sits right below.
	if (info.HandleNewIntermediateClass(oIGameAtom::ClassName(), oIGameComposite::ClassName(), false, 1, 0))
		return true;
	return oIGameComposite::OnLoadingChangedClassHierarchy(info);
}

// --- oCGameObject -------------------------------------------------------------------

char const* const oCGameObject::mc_sMoveFieldCategory = "Transform";
char const* const oCGameObject::mc_sSoundFieldCategory = "Sound";
char const* const oCGameObject::mc_sAnimFieldCategory = "Animation";
char const* const oCGameObject::mc_sScriptFieldCategory = "Scripting";
char const* const oCGameObject::mc_sDebugFieldCategory = "Debug";
char const* const oCGameObject::c_sVec3TargetScriptArg = "Can be a oCGameObject or a oCVec3";

namespace
{
	// Set next to the version; its meaning belongs to the reflection core.
	constexpr uint32_t c_uGameObjectMetaFlag = 4;
}

void _oRegisterGameObjectScriptMethods(oCMetaClass& meta);

void oCGameObject::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Game object");
	meta.SetVersion(oCVersion(1, 12));
	meta.SetFlags(meta.GetFlags() | c_uGameObjectMetaFlag);
	_oRegisterGameObjectScriptMethods(meta);
}
oREGISTER_CLASS(oCGameObject)

oCGameObject::oCGameObject()
{
	// While this constructor runs the object points to the game object's
	// own table: the one classes are told from (oReplacesVirtual).
	if (!g_pGameObjectTable.load(std::memory_order_relaxed))
		g_pGameObjectTable.store(oVirtualTableOf(static_cast<oCGameObject const*>(this)), std::memory_order_relaxed);
}

oCGameObject::~oCGameObject()
{
	for (oCGoComponent* component : m_apOwnedComponents)
		oDelete(component);
	// Member components may be gone already (they are destroyed before this
	// part): the lists are dropped without touching them. The owned list and
	// the transform signals are freed by their own destructors, which run
	// next and call nothing; the followers' block goes without resetting the
	// counts, which nothing reads once this part is gone.
	m_apComponents.Clear();
	m_pFirstUpdatable = oListEnd<oCGoComponent>();
	if (m_uFollowerCapacity > c_uInPlaceFollowers)
		oCBasicAllocator::Deallocate(m_ppHeapFollowers);
}

bool oCGameObject::Serialize(oISerializer& s)
{
	if (s.IsSaving())
		return _Serialize(s);
	// Reading may change the sync-parent pointer, whatever the result.
	bool const read = _Serialize(s);
	_RefreshScenePlain();
	return read;
}

bool oCGameObject::_Serialize(oISerializer& s)
{
	if (!oIGameAtom::Serialize(s))
		return false;
	if (!s.m_bWithGameObjectContent)
		return true;
	bool const saving = s.IsSaving();
	unsigned const version = saving ? 12 : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	if (saving || version >= 1)
	{
		oCTString<char> old;
		if (!saving && GetLevel())
			old = m_sName;
		bool const read = s.Serialize(m_sName, nullptr);
		// Even a failed read may have changed the name.
		if (!saving)
		{
			oCGoNameIndex::NameLoaded(*this);
			if (oCGameLevel* const level = GetLevel())
				level->_OnGoRenamed(*this, old);
		}
		if (!read)
			return false;
	}
	if (!saving && version == 2)
	{
		bool dropped = false;
		if (!s.Serialize(dropped, nullptr))
			return false;
		m_bPickAllowed = true;
	}
	if ((saving || version >= 4) && !s.m_bWithoutGameObjectText && !s.Serialize(m_sTvFolder, nullptr))
		return false;
	if ((saving || version >= 5) && !s.Serialize(m_bExcludedFromPrefab, nullptr))
		return false;
	if ((saving || version >= 7) && (!s.Serialize(m_bVisibleOnStart, nullptr) || !s.Serialize(m_bVisibleInEdition, nullptr)))
		return false;
	if ((saving || version >= 8) && !s.Serialize(m_bPickAllowed, nullptr))
		return false;
	if (!saving && version == 9)
	{
		if (!s.Serialize(m_uGameFlags, nullptr))
			return false;
	}
	else if (saving || version >= 10)
	{
		oCGameFlagsMgr const* mgr = oCGameFlagsMgr::GetCurrent();
		if (!mgr || !mgr->SerializeFlags(s, *this, m_uGameFlags))
			return false;
	}
	if (!saving)
		m_pSyncParent.SpecializeTargetType(*GetMetaClass());
	if (saving || version >= 11)
	{
		if (!s.Serialize(m_bSyncEnabled, nullptr))
			return false;
		if (m_bSyncEnabled && !m_pSyncParent.Serialize(s, nullptr))
			return false;
	}
	else
		m_bSyncEnabled = false;
	if (saving || version >= 12)
	{
		// Kept for file compatibility: an icon, a colour, two floats and two
		// bools that nothing reads.
		oCTString<char> archive, path;
		float colour[4] = {1.f, 1.f, 1.f, 1.f};
		float scales[2] = {1.f, 1.f};
		bool flags[2] = {false, false};
		if (!s.Serialize(archive, "") || !s.Serialize(path, ""))
			return false;
		for (float& c : colour)
			if (!s.Serialize(c, ""))
				return false;
		for (float& f : scales)
			if (!s.Serialize(f, ""))
				return false;
		for (bool& b : flags)
			if (!s.Serialize(b, ""))
				return false;
	}
	return true;
}

bool oCGameObject::OnLoadingChangedClassHierarchy(oCSerializationChangeInfo& info)
{
	if (oIGameObject::OnLoadingChangedClassHierarchy(info))
		return true;
	// Files from before the game-atom classes: the object derived from
	// oISerializable directly.
	if (info.m_sLoadedName == oISerializable::ClassName())
	{
		char const* const replacement =
			info.m_sCurrentName == oIGameAtom::ClassName() ? oIGameAtom::ClassName() : oIGameObject::ClassName();
		info.m_sLoadedName = replacement;
		if (oIMetaClass const* meta = oCMetaClassLister::GrabInstance()->TryFindMetaClassByName(replacement, true))
			info.m_uStoredId = meta->GetId();
		info.m_iSkip += 2;
		return true;
	}
	return false;
}

void oCGameObject::BuildShortName(oCTString<char>& out) const
{
	if (m_sName.IsEmpty())
		oISerializable::BuildShortName(out);
	else
		out += m_sName;
}

void oCGameObject::OnGameRegister()
{
	oIGameComposite::OnGameRegister();
	for (oCGoComponent* component : m_apComponents)
	{
		component->_SetLinks(GetGame(), GetScene(), this);
		component->OnGameRegister();
		if (component->IsGameUpdatable())
		{
			component->m_pNextUpdatable = m_pFirstUpdatable;
			m_pFirstUpdatable = component;
		}
	}
	for (oCGoComponent* component : m_apComponents)
	{
		bool const wanted = IsSyncAllowed() && GetSyncComponentPossible(*component);
		if (component->IsSyncAllowed() != wanted)
			component->SetSyncAllowed(wanted);
	}
	oIMetaClass const* const baseType = oCTRegisterClass<oCGameObject>::MetaClass();
	if (m_pSyncParent.GetTargetType() == baseType && GetMetaClass() != baseType)
	{
		// Narrowing empties the name; the stored one stays.
		oCTString<char> const name(m_pSyncParent.GetTargetName());
		m_pSyncParent.SpecializeTargetType(*GetMetaClass());
		m_pSyncParent.SetTargetName(name);
		// Narrowed once: a plain object's later registrations need not look.
		if ((m_oSceneMarks.m_uPlain & c_uPlainAll) && _IsSyncPtrBare())
			m_oSceneMarks.m_uPlain |= c_uPlainBareSyncPtr;
	}
	if (m_pSyncParent._TryToResolve(oSGoPtrResolvingChangeReason::OwnerRegistration))
		SyncParentGoResolved();
}

void oCGameObject::OnPostGameRegister()
{
	oIGameComposite::OnPostGameRegister();
	if (m_pSyncParent.SceneChanged())
	{
		if (GetSyncParent())
			SyncParentGoUnresolved();
		if (m_pSyncParent.IsResolved())
			SyncParentGoResolved();
	}
	for (oCGoComponent* component : m_apComponents)
		component->OnPostGameRegister();
}

void oCGameObject::OnGameUnregister()
{
	if (GetSyncParent())
		SyncParentGoUnresolved();
	m_pSyncParent.Unresolve();
	oIGameComposite::OnGameUnregister();
	for (unsigned i = m_apComponents.GetLength(); i > 0; --i)
	{
		oCGoComponent* component = m_apComponents[i - 1];
		component->OnGameUnregister();
		component->_SetLinks(nullptr, nullptr, nullptr);
	}
	while (m_pFirstUpdatable != oListEnd<oCGoComponent>())
	{
		oCGoComponent* component = m_pFirstUpdatable;
		m_pFirstUpdatable = component->m_pNextUpdatable;
		component->m_pNextUpdatable = oListEnd<oCGoComponent>();
	}
}

bool _oIsVisibleFromParentGo(oCGameObject const& object);
void _oRefreshEditorIfSelected(oCGameObject const& object);

void oCGameObject::GameStart()
{
	oIGameObject::GameStart();
	// Written only when it changes: a line left clean is not written back.
	if (m_bEditionVisibilityBackup != m_bVisibleInEdition)
		m_bEditionVisibilityBackup = m_bVisibleInEdition;
	bool const wanted = m_bVisibleOnStart && _oIsVisibleFromParentGo(*this);
	if (IsVisible() != wanted)
		SetVisible(wanted);
	for (oCGoComponent* component : m_apComponents)
		component->GameStart();
	_oRefreshEditorIfSelected(*this);
}

void oCGameObject::GameStop()
{
	oIGameObject::GameStop();
	for (oCGoComponent* component : m_apComponents)
		component->GameStop();
	SetVisibleInEdition(m_bEditionVisibilityBackup);
	bool const wanted = m_bEditionVisibilityBackup && _oIsVisibleFromParentGo(*this);
	if (IsVisible() != wanted)
		SetVisible(wanted);
	_oRefreshEditorIfSelected(*this);
}

// --- the scene's hooks of a plain object -------------------------------------------
//
// Each is the game object's own hook as the plain bit leaves it: no sub-atom,
// no component, an empty sync-parent pointer nobody holds, and the virtual
// operations the hook calls kept by the class (read as the fields they
// return). The order of what they change is the hook's.

void oCGameObject::_PlainRegister()
{
	uint8_t const plain = m_oSceneMarks.m_uPlain;
	if ((plain & (c_uPlainRegister | c_uPlainBareSyncPtr)) == (c_uPlainRegister | c_uPlainBareSyncPtr))
	{
		oIGameAtom::OnGameRegister();
		// _TryToResolve on a pointer that names nothing: found nothing.
		m_pSyncParent._SetResolutionWantedBare(true);
		return;
	}
	// The first registration of an object of a reflected class narrows the
	// pointer's type: the whole hook.
	bool const narrows =
		m_pSyncParent.GetTargetType() == oCTRegisterClass<oCGameObject>::MetaClass() && !(m_uPlainClass & c_uClassIsBaseMeta);
	if (!(_GetScenePlain() & c_uPlainRegister) || narrows)
	{
		_GameRegister();
		return;
	}
	oIGameAtom::OnGameRegister();
	if (m_pSyncParent._TryToResolve(oSGoPtrResolvingChangeReason::OwnerRegistration))
		SyncParentGoResolved();
}

void oCGameObject::_PlainStart()
{
	if (!(_GetScenePlain() & c_uPlainStart))
	{
		_GameStart();
		return;
	}
	oIGameAtom::GameStart();
	if (m_bEditionVisibilityBackup != m_bVisibleInEdition)
		m_bEditionVisibilityBackup = m_bVisibleInEdition;
	bool const wanted = m_bVisibleOnStart && _oIsVisibleFromParentGo(*this);
	if (m_bVisible != wanted)
		m_bVisible = wanted;
	_oRefreshEditorIfSelected(*this);
}

void oCGameObject::_PlainStop()
{
	if (!(_GetScenePlain() & c_uPlainStop))
	{
		_GameStop();
		return;
	}
	oIGameAtom::GameStop();
	if (m_bVisibleInEdition != m_bEditionVisibilityBackup)
		m_bVisibleInEdition = m_bEditionVisibilityBackup;
	bool const wanted = m_bEditionVisibilityBackup && _oIsVisibleFromParentGo(*this);
	if (m_bVisible != wanted)
		m_bVisible = wanted;
	_oRefreshEditorIfSelected(*this);
}

void oCGameObject::_PlainUnregister()
{
	if (!(_GetScenePlain() & c_uPlainUnregister))
	{
		_GameUnregister();
		return;
	}
	if (GetSyncParent())
		SyncParentGoUnresolved();
	if (m_oSceneMarks.m_uPlain & c_uPlainBareSyncPtr)
		m_pSyncParent._SetResolutionWantedBare(false); // Unresolve of a pointer holding nothing
	else
		m_pSyncParent.Unresolve();
	oIGameAtom::OnGameUnregister();
	// Only components join the updatable list.
	oASSERT(m_pFirstUpdatable == oListEnd<oCGoComponent>());
}

void oCGameObject::GameReinit()
{
	oIGameObject::GameReinit();
	for (oCGoComponent* component : m_apComponents)
		component->GameReinit();
}

void oCGameObject::GameUpdate(oSTime const& time)
{
	for (oCGoComponent* c = m_pFirstUpdatable; c != oListEnd<oCGoComponent>(); c = c->m_pNextUpdatable)
		c->GameUpdate(time);
}

void oCGameObject::GetWorldOBox(oCOBox3& box) const
{
	oCVec3 const p = GetInitialPos();
	box.m_b3Box.m_v3Min = p - oCVec3(0.5f, 0.5f, 0.5f);
	box.m_b3Box.m_v3Max = p + oCVec3(0.5f, 0.5f, 0.5f);
}

void oCGameObject::CopyParameters(oCGameObject const& source)
{
	SetGoName(source.m_sName);
	SetPickAllowed(source.IsPickAllowed());
	SetExcludedFromPrefab(source.m_bExcludedFromPrefab);
	m_bVisibleInEdition = source.m_bVisibleInEdition;
	SetVisibleOnStart(source.m_bVisibleOnStart);
	m_uGameFlags = source.m_uGameFlags;
	SetInitPos(source.GetInitialPos());
	SetInitRot(source.GetInitialRot());
}

void oCGameObject::GetTvName(oCTString<char>& out) const
{
	if (m_sName.IsNotEmpty())
	{
		out += m_sName;
		return;
	}
	BuildShortName(out);
	out += " (no name)";
}

void oCGameObject::UiResetObjectToInitState()
{
	if (!GetScene())
		return;
	SetInitialPos(GetInitialPos());
	SetInitialRot(GetInitialRot());
	InitTransformChanged(c_uTransformAll);
}

void oCGameObject::OffsetEnginePos(oCVec3 const& offset, bool /*unused*/)
{
	SetPos(GetPos() + offset);
	CurTransformChanged(c_uTransformPos);
	for (oCGoComponent* component : m_apComponents)
		component->OffsetEnginePos(offset);
}

oIMetaType const* oCGameObject::GetGoStateType() const
{
	return oGetVoidMetaClass();
}

void oCGameObject::GetAutoIcon(oCGoIconPtr& icon, oCColor& color) const
{
	// The icon texture of the class comes with the render side's provider.
	color = oColors::White;
}

bool oCGameObject::GetVisibleInEditionVisible() const
{
	return !GetMetaClass()->IsKindOf(*oCTRegisterClass<oIImmaterialGo>::MetaClass());
}

// --- components -----------------------------------------------------------------------

void oCGameObject::AddExistingComponent(oCGoComponent& component, oCTStr<char> const& name)
{
	component.SetName(name);
	component._SetOwnerGo(this);
	m_apComponents.AddCopy(&component);
	_RefreshScenePlain();
	if (!IsGameRegistered())
		return;
	component._SetLinks(GetGame(), GetScene(), this);
	if (component.IsGameUpdatable())
	{
		component.m_pNextUpdatable = m_pFirstUpdatable;
		m_pFirstUpdatable = &component;
	}
	component.OnGameRegister();
}

void oCGameObject::_AddOwnedComponent(oCGoComponent& component, oCTStr<char> const& name)
{
	m_apOwnedComponents.AddCopy(&component);
	AddExistingComponent(component, name);
}

void oCGameObject::_UnlinkUpdatable(oCGoComponent& component)
{
	for (oCGoComponent** link = &m_pFirstUpdatable; *link != oListEnd<oCGoComponent>(); link = &(*link)->m_pNextUpdatable)
		if (*link == &component)
		{
			*link = component.m_pNextUpdatable;
			component.m_pNextUpdatable = oListEnd<oCGoComponent>();
			return;
		}
}

void oCGameObject::RemoveComponent(oCGoComponent& component)
{
	if (component.IsGameRegistered())
	{
		component.OnGameUnregister();
		// Unlinked whatever it answers now: it may have changed its mind since
		// registration.
		_UnlinkUpdatable(component);
	}
	m_apComponents.FindAndRemove(&component);
	_RefreshScenePlain();
	if (m_apOwnedComponents.FindAndRemove(&component))
		oDelete(&component);
}

oCGoComponent* oCGameObject::TryFindFirstComponentOfClass(unsigned classId, oCTStr<char> const& name) const
{
	for (oCGoComponent* component : m_apComponents)
		if (component->GetClassId() == classId && (name.IsEmpty() || component->GetName() == name))
			return component;
	return nullptr;
}

oCGoComponent* oCGameObject::GetFirstUpdatableComponent() const
{
	return m_pFirstUpdatable == oListEnd<oCGoComponent>() ? nullptr : m_pFirstUpdatable;
}

// --- synchronisation parent --------------------------------------------------------------

void oCGameObject::SetSyncEnabled(bool enabled)
{
	if (m_bSyncEnabled == enabled)
		return;
	m_bSyncEnabled = enabled;
	if (!enabled && m_pSyncParent.IsNotEmpty())
	{
		if (GetSyncParent())
			SyncParentGoUnresolved();
		m_pSyncParent = oCTGoPtr<oCGameObject>();
	}
	_RefreshScenePlain();
	SetSyncAllowed(enabled);
	for (oCGoComponent* component : m_apComponents)
		if (GetSyncComponentPossible(*component))
			component->SetSyncAllowed(enabled);
}

void oCGameObject::SyncParentGoResolved()
{
	oCGameObject* parent = m_pSyncParent.GetResolved();
	if (!parent)
		return;
	SetSyncParent(*parent);
	char const* const self = static_cast<char const*>(dynamic_cast<void const*>(this));
	char const* const other = static_cast<char const*>(dynamic_cast<void const*>(parent));
	for (oCGoComponent* component : m_apComponents)
	{
		if (!component->IsSyncAllowed() || !GetSyncComponentPossible(*component))
			continue;
		// Same class, same layout: the component at the same place.
		ptrdiff_t const offset = reinterpret_cast<char const*>(component) - self;
		component->SetSyncParent(*reinterpret_cast<oCGoComponent*>(const_cast<char*>(other + offset)));
	}
}

void oCGameObject::SyncParentGoUnresolved()
{
	ClearSyncParent();
	for (oCGoComponent* component : m_apComponents)
		if (component->IsSyncAllowed())
			component->ClearSyncParent();
}

bool oCGameObject::GetSyncComponentPossible(oCGoComponent const& component) const
{
	char const* const self = static_cast<char const*>(dynamic_cast<void const*>(this));
	char const* const at = static_cast<char const*>(dynamic_cast<void const*>(&component));
	size_t const size = GetMetaClass()->GetObjectSizeAndAlign().m_uSize;
	return at >= self && at < self + size;
}

// --- transform helpers ----------------------------------------------------------------------

void oCGameObject::SetCurPos(oCVec3 const& pos)
{
	SetPos(pos);
	CurTransformChanged(c_uTransformPos);
}

void oCGameObject::SetCurRot(oCQuaternion const& rot)
{
	SetRot(rot);
	CurTransformChanged(c_uTransformRot);
}

oCVec3 oCGameObject::ComputeInitLocalPosition(oCVec3 const& world) const
{
	return GetInitialRot().InvTransformVector(world - GetInitialPos());
}

oCVec3 oCGameObject::ComputeInitWorldPosition(oCVec3 const& local) const
{
	return GetInitialPos() + GetInitialRot().TransformVector(local);
}

oCVec3 oCGameObject::ComputeCurLocalPosition(oCVec3 const& world) const
{
	return GetRot().InvTransformVector(world - GetPos());
}

oCVec3 oCGameObject::ComputeCurWorldPosition(oCVec3 const& local) const
{
	return GetPos() + GetRot().TransformVector(local);
}

void oCGameObject::RegisterTransformChangedCallbacks(oCTCall1<unsigned int> const& onInit, oCTCall1<unsigned int> const& onCur, bool add)
{
	if (add)
	{
		m_oInitialTransformChanged.Add(onInit);
		m_oCurrentTransformChanged.Add(onCur);
		return;
	}
	m_oInitialTransformChanged.Remove(onInit);
	m_oCurrentTransformChanged.Remove(onCur);
}

void oCGameObject::OnInitialTransformChanged(unsigned mask) const
{
	oIGameTransformable::OnInitialTransformChanged(mask);
	_TellTransformFollowers(mask, true);
}

void oCGameObject::OnCurrentTransformChanged(unsigned mask) const
{
	oIGameTransformable::OnCurrentTransformChanged(mask);
	_TellTransformFollowers(mask, false);
}

void oCGameObject::_TellTransformFollowers(unsigned mask, bool initial) const
{
	// The count is read once, so followers added meanwhile wait for the next
	// change; each follower is read afresh, and one that leaves (or makes an
	// earlier one leave) during its call does not make the next one missed.
	unsigned const count = m_uFollowerCount;
	for (unsigned i = 0, told = 0; i < m_uFollowerCount && told < count; ++told)
	{
		oITransformedGoCpt* const follower = _GetFollowers()[i];
		follower->GoTransformChanged(mask, initial);
		if (i < m_uFollowerCount && _GetFollowers()[i] == follower)
			++i;
	}
}

bool oCGameObject::_AddTransformFollower(oITransformedGoCpt& follower)
{
	if (follower.m_pFollowedGo)
		return false;
	if (m_uFollowerCount == m_uFollowerCapacity)
	{
		unsigned const capacity = m_uFollowerCapacity * 2;
		bool const inPlace = m_uFollowerCapacity == c_uInPlaceFollowers;
		void* block = oCBasicAllocator::Reallocate(inPlace ? nullptr : m_ppHeapFollowers, capacity * sizeof(oITransformedGoCpt*),
			alignof(oITransformedGoCpt*));
		if (!block)
			return false;
		oITransformedGoCpt** const followers = static_cast<oITransformedGoCpt**>(block);
		if (inPlace)
			std::memcpy(followers, m_apInPlaceFollowers, sizeof(m_apInPlaceFollowers));
		m_ppHeapFollowers = followers;
		m_uFollowerCapacity = capacity;
	}
	_GrabFollowers()[m_uFollowerCount++] = &follower;
	follower.m_pFollowedGo = this;
	return true;
}

void oCGameObject::_RemoveTransformFollower(oITransformedGoCpt& follower)
{
	if (follower.m_pFollowedGo != this)
		return;
	follower.m_pFollowedGo = nullptr;
	oITransformedGoCpt** const followers = _GrabFollowers();
	for (unsigned i = 0; i < m_uFollowerCount; ++i)
		if (followers[i] == &follower)
		{
			std::memmove(followers + i, followers + i + 1, (m_uFollowerCount - i - 1) * sizeof(oITransformedGoCpt*));
			--m_uFollowerCount;
			break;
		}
	if (m_uFollowerCount == 0)
		_FreeFollowers();
}

void oCGameObject::_FreeFollowers()
{
	// The followers themselves are not touched: member components may be
	// gone already when the object is destroyed.
	if (m_uFollowerCapacity > c_uInPlaceFollowers)
		oCBasicAllocator::Deallocate(m_ppHeapFollowers);
	m_uFollowerCount = 0;
	m_uFollowerCapacity = c_uInPlaceFollowers;
	for (oITransformedGoCpt*& slot : m_apInPlaceFollowers)
		slot = nullptr;
}

oCGameFlagsMgr* oCGameObject::GetFlagsMgr() const
{
	return oCGameFlagsMgr::GetCurrent();
}
