/*
 * Merges component settings, the owner's own and those inherited from model objects, and builds
 * live entities whose components follow that merged list. Settings register with their game
 * object, subscribe to their models and signal when the whole chain becomes resolved or stops
 * being so. An entity listens to that signal through a small state machine: it waits, holds
 * components while ready, or asks its spawner to remove it. Components pass through Init, Link and
 * activation, one stage finished for the whole list before the next begins, and come down through
 * deactivation, Unlink and Destroy. The merged lists are caches behind a dirty flag, so a change
 * to the models or entries must set it.
 */
#include "GameEntity/oEntity.h"

#include <algorithm>

#include "Basis/oGameReport.h"
#include "Engine/Objects/oGoCategory.h"
#include "GameEntity/oEntityDefinitions.h"
#include "GameEntity/oEntitySceneContext.h"
#include "Kernel/Containers/oAlloc.h"
#include "Kernel/Runtime/oAssert.h"
#include "Kernel/Runtime/oConsole.h"
#include "Kernel/Strings/oFormat.h"
#include "Reflection/oIcons.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oRegisterMember.h"
#include "Render/Scene/oSceneGraph.h"
#include "Serialization/oValueTypeSerialize.h"

// --- oCEntitySettingsGoPtr -------------------------------------------------------------------

void oCEntitySettingsGoPtr::StaticConstructor(oCMetaClass& meta) { meta.SetLabel("Pointer to entity settings GO"); }
oREGISTER_CLASS(oCEntitySettingsGoPtr)

oCEntitySettingsGoPtr::oCEntitySettingsGoPtr() : m_oPtr(*this, static_cast<oCEntitySettingsGo*>(nullptr), oSGoPtrContext::Default)
{}

bool oCEntitySettingsGoPtr::Serialize(oISerializer& s) { return oISerializable::Serialize(s) && m_oPtr.Serialize(s, "m_oPtr"); }

void oCEntitySettingsGoPtr::BuildShortName(oCTString<char>& out) const { out += m_oPtr.GetGoNameOnly(); }

void oCEntitySettingsGoPtr::SetGoOwner(oCGameObject& owner) { SetActualOwner(&owner); }

// First attempt to resolve, made while the owner registers. A target that registers later is still
// missing here and gets its second chance in OnPostGameRegister.
void oCEntitySettingsGoPtr::OnGameRegister() { m_oPtr._TryToResolve(oSGoPtrResolvingChangeReason::OwnerRegistration); }

void oCEntitySettingsGoPtr::OnPostGameRegister() { m_oPtr.SceneChanged(); }

void oCEntitySettingsGoPtr::OnGameUnregister() { m_oPtr.Unresolve(); }

void oCEntitySettingsGoPtr::GameCheck(oSGameCheck::EType type, oCGameReport& report, oCTStr<char> const& label) const
{
	if (type != oSGameCheck::PreStart)
		return;
	// The cast gives null when the owner is not a game atom; the report entries then carry no
	// atom.
	oIGameAtom const* atom = dynamic_cast<oIGameAtom const*>(GetActualOwner());
	m_oPtr.GameCheck(type, report, atom, 0);
	// The label names the role of the pointer: "Model" from oCEntitySettings::GameCheck gives
	// "Model Entity settings".
	oWarnIfGoPtrEmptyOrNotFound(report, m_oPtr, oCTFormat<char>(oCTStrLiteral<char>("{} Entity settings"), label), 0, atom);
}

// Precondition: the pointer is resolved. Get() is dereferenced without a test, so callers ask
// IsResolved() first.
oCEntitySettings const& oCEntitySettingsGoPtr::GetEntitySettings() const { return m_oPtr.Get()->GetEntitySettings(); }

oCEntitySettings& oCEntitySettingsGoPtr::GrabEntitySettings() const { return m_oPtr.Get()->GrabEntitySettings(); }

// --- oCEntitySettings -------------------------------------------------------------------------

void oCEntitySettings::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Entity Settings");
	meta.SetIcon(oIcons::EntitySettings);
}
oREGISTER_CLASS(oCEntitySettings)

oCEntitySettings::~oCEntitySettings()
{
	// Both lists own their objects. The merged lists hold borrowed pointers to the same entries,
	// or to those of models, and free nothing.
	for (oCEntitySettingsGoPtr* model : m_apModels)
		oISerializable::DestroyObject(model);
	for (oIEntityCpntSettings* entry : m_apOwn)
		oISerializable::DestroyObject(entry);
}

bool oCEntitySettings::Serialize(oISerializer& s)
{
	if (!oCSpawnableSettings::Serialize(s))
		return false;
	if (!s.IsSaving())
	{
		// A read replaces the content; a failed one leaves no half of it.
		for (oCEntitySettingsGoPtr* model : m_apModels)
			oISerializable::DestroyObject(model);
		for (oIEntityCpntSettings* entry : m_apOwn)
			oISerializable::DestroyObject(entry);
		m_apModels.Clear();
		m_apOwn.Clear();
		// The cached lists still point at the entries just destroyed, so they must be rebuilt
		// before the next use.
		m_bListsDirty = true;
	}
	if (!oSerializeOwnedPtrVector(s, m_apModels, "m_vpModels") || !oSerializeOwnedPtrVector(s, m_apOwn, "m_vpCpntSettings"))
		return false;
	// The other loops over m_apOwn dereference entries without a null test, so a read that yields
	// a null entry is refused here.
	if (!s.IsSaving())
		for (oIEntityCpntSettings* entry : m_apOwn)
			if (!entry)
				return false;
	return true;
}

// Three models and two own entries give the first model's short name followed by "&2M+2Cpnt"; no
// model and one entry give "NoModel+1Cpnt".
void oCEntitySettings::BuildShortName(oCTString<char>& out) const
{
	if (m_apModels.IsEmpty())
		out += "NoModel";
	else
	{
		m_apModels[0]->BuildShortName(out);
		if (m_apModels.GetLength() > 1)
			out += oCTFormat<char>(oCTStrLiteral<char>("&{}M"), m_apModels.GetLength() - 1);
	}
	if (!m_apOwn.IsEmpty())
		out += oCTFormat<char>(oCTStrLiteral<char>("+{}Cpnt"), m_apOwn.GetLength());
}

// Hands the game object down to what is already in the lists. Models and entries added later get
// it from the Add methods, so either order works.
void oCEntitySettings::SetGoOwner(oCGameObject& owner)
{
	oCSpawnableSettings::SetGoOwner(owner);
	for (oCEntitySettingsGoPtr* model : m_apModels)
		model->SetGoOwner(owner);
	for (oIEntityCpntSettings* entry : m_apOwn)
		entry->SetGoOwner(owner);
}

oCSpawnable* oCEntitySettings::NewSpawnable() const { return oNew<oCEntity>(*this); }

oCSpawnData* oCEntitySettings::NewSpawnData() const { return oNew<oCEntitySpawnData>(); }

// Takes ownership: the entry is freed with DestroyObject by the destructor or by the next read.
// The owner is in place while SetName runs and is taken back afterwards if the settings are not
// registered.
oIEntityCpntSettings& oCEntitySettings::AddEntityCpntSettings(oIEntityCpntSettings& entry)
{
	entry._SetOwnerSettings(this);
	entry.SetName(entry.GetCpntId().GetName());
	if (!m_bRegistered)
		entry._SetOwnerSettings(nullptr);
	if (GetGoOwner())
		entry.SetGoOwner(*GetGoOwner());
	m_apOwn.AddCopy(&entry);
	m_bListsDirty = true;
	return entry;
}

oCEntitySettingsGoPtr& oCEntitySettings::AddEntityModel()
{
	oCEntitySettingsGoPtr* model = oCTRegisterClass<oCEntitySettingsGoPtr>::MetaClass()->CreateObjectPtrT<oCEntitySettingsGoPtr>();
	if (GetGoOwner())
		model->SetGoOwner(*GetGoOwner());
	if (m_bRegistered)
		model->OnGameRegister();
	m_apModels.AddCopy(model);
	m_bListsDirty = true;
	return *model;
}

// Listens to the settings behind a resolved model; an unresolved one is left for
// OnPostGameRegister. Call it once for a given resolution, and pair it with _Unsubscribe while the
// model is still resolved.
void oCEntitySettings::_Subscribe(oCEntitySettingsGoPtr& model)
{
	if (!model.IsResolved())
		return;
	m_bListsDirty = true;
	model.GetEntitySettings().m_oAllResolvedSignal.Add(this, &oCEntitySettings::_OnModelResolved);
}

void oCEntitySettings::_Unsubscribe(oCEntitySettingsGoPtr& model)
{
	if (model.IsResolved())
		model.GetEntitySettings().m_oAllResolvedSignal.Remove(this, &oCEntitySettings::_OnModelResolved);
}

void oCEntitySettings::OnGameRegister()
{
	for (oCEntitySettingsGoPtr* model : m_apModels)
	{
		model->OnGameRegister();
		_Subscribe(*model);
	}
	// Must be set before _UpdateAllResolvedStatus below, which counts unregistered settings as
	// unresolved whatever their models say.
	m_bRegistered = true;
	for (oIEntityCpntSettings* entry : m_apOwn)
		entry->OnGameRegister(*this);
	m_bListsDirty = true;
	_UpdateAllResolvedStatus();
}

void oCEntitySettings::OnPostGameRegister()
{
	for (oCEntitySettingsGoPtr* model : m_apModels)
	{
		// A model that resolved during OnGameRegister is already subscribed; passing it through
		// _Subscribe again would add the handler twice.
		bool const before = model->IsResolved();
		if (before)
			continue;
		model->OnPostGameRegister();
		_Subscribe(*model);
	}
	// Entries that do not name these settings as their owner are left out of the second pass.
	for (oIEntityCpntSettings* entry : m_apOwn)
		if (entry->GetOwnerSettings() == this)
			entry->OnPostGameRegister(*this);
	_UpdateAllResolvedStatus();
}

void oCEntitySettings::OnGameUnregister()
{
	// Listeners hear the loss first, while models and entries are still registered, so that
	// entities can take down their components against intact settings.
	if (m_bAllResolved)
	{
		m_bAllResolved = false;
		m_oAllResolvedSignal.Call(*this, false);
	}
	for (oCEntitySettingsGoPtr* model : m_apModels)
	{
		// Before the model unregisters, since that unresolves the pointer and the settings holding
		// the subscription could no longer be reached.
		_Unsubscribe(*model);
		model->OnGameUnregister();
	}
	for (oIEntityCpntSettings* entry : m_apOwn)
		entry->OnGameUnregister(*this);
	m_bRegistered = false;
	m_bListsDirty = true;
}

bool oCEntitySettings::_ComputeAllResolved() const
{
	// An empty model pointer does not block: it stands for no model. A pointer that names a target
	// blocks until the target is found and is itself wholly resolved.
	for (oCEntitySettingsGoPtr const* model : m_apModels)
		if (model->IsNotEmpty() && (!model->IsResolved() || !model->GetEntitySettings().IsAllResolved()))
			return false;
	for (oIEntityCpntSettings const* entry : m_apOwn)
		if (!entry->IsAllResolved())
			return false;
	return true;
}

// Signals changes alone: a recomputation with the same answer stays silent, so callers may run it
// after any step that could matter.
void oCEntitySettings::_UpdateAllResolvedStatus()
{
	bool const resolved = m_bRegistered && _ComputeAllResolved();
	if (resolved == m_bAllResolved)
		return;
	// Stored before the signal, so a listener that reads IsAllResolved() sees the new state.
	m_bAllResolved = resolved;
	m_bListsDirty = true;
	m_oAllResolvedSignal.Call(*this, resolved);
}

// Gaining a model needs the full computation, as other models or entries may still be missing.
// Losing one settles the answer at once, so false goes out without computing.
void oCEntitySettings::_OnModelResolved(oCEntitySettings const&, bool resolved)
{
	m_bListsDirty = true;
	if (resolved)
	{
		_UpdateAllResolvedStatus();
		return;
	}
	if (m_bAllResolved)
	{
		m_bAllResolved = false;
		m_oAllResolvedSignal.Call(*this, false);
	}
}

// Adds a model's entries and then, depth first, those of its own models. The path holds the chain
// of settings being visited and stops a model that leads back to itself from recursing for ever.
void oCEntitySettings::_TakeModelEntries(oCEntitySettings const& model, oCTVector<oCEntitySettings const*>& path) const
{
	if (path.Find(&model))
		return;
	path.AddCopy(&model);
	// Entries are compared with what came before this model, not with each other, so two entries
	// of one model do not hide one another. If IsOverrided goes by name, own A, a first model with
	// A and B and a second with B and C give own A, the first model's B, then C.
	unsigned const before = m_apAll.GetLength();
	for (oIEntityCpntSettings const* entry : model.m_apOwn)
	{
		bool hidden = false;
		// An entry with name id 0 is unnamed and cannot be hidden, so unnamed entries from several
		// models add up.
		if (entry->GetCpntId().GetId() != 0)
			for (unsigned i = 0; i < before && !hidden; ++i)
				hidden = entry->IsOverrided(*m_apAll[i]);
		if (hidden)
			continue;
		m_apInherited.AddCopy(entry);
		m_apAll.AddCopy(entry);
		if (entry->IsSavable())
			m_apSavable.AddCopy(entry);
	}
	// A resolved target that is not registered is passed over as well; its own models are not
	// looked into either.
	for (oCEntitySettingsGoPtr const* next : model.m_apModels)
		if (next->IsResolved() && next->GetEntitySettingsGo()->IsGameRegistered())
			_TakeModelEntries(next->GetEntitySettings(), path);
	// Leaves just the current chain in the path. A model shared by two branches is therefore
	// visited in both; a loop alone is cut.
	path.RemoveLast();
}

void oCEntitySettings::_RebuildLists() const
{
	m_apInherited.Clear();
	m_apAll.Clear();
	m_apSavable.Clear();
	// Own entries come first, which puts them ahead of inherited ones both for hiding and for the
	// order in which components are created.
	for (oIEntityCpntSettings const* entry : m_apOwn)
	{
		m_apAll.AddCopy(entry);
		if (entry->IsSavable())
			m_apSavable.AddCopy(entry);
	}
	oCTVector<oCEntitySettings const*> path;
	// The path starts with these settings, so a model chain that returns here does not add the own
	// entries again as inherited.
	path.AddCopy(this);
	for (oCEntitySettingsGoPtr const* model : m_apModels)
		if (model->IsResolved() && model->GetEntitySettingsGo()->IsGameRegistered())
			_TakeModelEntries(model->GetEntitySettings(), path);
	m_bListsDirty = false;
}

// Gives a reference to the cache itself. A later rebuild changes its content, so a caller must not
// keep it, or iterate over it, across a change to the settings.
oCTVector<oIEntityCpntSettings const*> const& oCEntitySettings::GetAllEntityCpntSettings() const
{
	if (m_bListsDirty)
		_RebuildLists();
	return m_apAll;
}

oCTVector<oIEntityCpntSettings const*> const& oCEntitySettings::GetSavableEntityCpntSettings() const
{
	if (m_bListsDirty)
		_RebuildLists();
	return m_apSavable;
}

oCTVector<oIEntityCpntSettings const*> const& oCEntitySettings::GetInheritedEntityCpntSettings() const
{
	if (m_bListsDirty)
		_RebuildLists();
	return m_apInherited;
}

namespace
{
	bool oMatches(oIEntityCpntSettings const& entry, oCHashId const& name, oIMetaClass const& cls)
	{
		oIMetaClass const* meta = entry.GetMetaClass();
		// Name id 0 matches any name; the class may be the one asked for or derived from it.
		return (name.GetId() == 0 || entry.GetCpntId().GetId() == name.GetId()) && (meta == &cls || meta->IsKindOf(cls));
	}
} // namespace

// Own entries win over inherited ones. Without inherited the merged lists are not touched, so no
// rebuild can happen.
oIEntityCpntSettings const* oCEntitySettings::FindFirstEntityCpntSettings(oCHashId const& name, oIMetaClass const& cls, bool inherited) const
{
	for (oIEntityCpntSettings const* entry : m_apOwn)
		if (oMatches(*entry, name, cls))
			return entry;
	if (inherited)
		for (oIEntityCpntSettings const* entry : GetInheritedEntityCpntSettings())
			if (oMatches(*entry, name, cls))
				return entry;
	return nullptr;
}

oIEntityCpntSettings const* oCEntitySettings::FindFirstEntityCpntSettings(oCHashId const& name, bool inherited) const
{
	return FindFirstEntityCpntSettings(name, *oCTRegisterClass<oIEntityCpntSettings>::MetaClass(), inherited);
}

// Appends to out without clearing it, own matches first, so results of several searches can be
// gathered in one vector.
void oCEntitySettings::FindEntityCpntSettings(
	oCTVector<oIEntityCpntSettings const*>& out, oCHashId const& name, oIMetaClass const& cls, bool inherited) const
{
	for (oIEntityCpntSettings const* entry : m_apOwn)
		if (oMatches(*entry, name, cls))
			out.AddCopy(entry);
	if (inherited)
		for (oIEntityCpntSettings const* entry : GetInheritedEntityCpntSettings())
			if (oMatches(*entry, name, cls))
				out.AddCopy(entry);
}

// A veto: the flag starts true and a handler of the signal may turn it false. Resolved models are
// asked too, so a handler on a model can refuse a component for entities built from settings that
// use it.
bool oCEntitySettings::CanInitCpntSettings(oIEntityCpntSettings const& entry, oCEntity const& entity) const
{
	bool can = true;
	m_oCanInitSignal.Call(entry, entity, can);
	if (!can)
		return false;
	for (oCEntitySettingsGoPtr const* model : m_apModels)
		if (model->IsResolved() && !model->GetEntitySettings().CanInitCpntSettings(entry, entity))
			return false;
	return true;
}

bool oCEntitySettings::IsOverridingParentComponent(oIEntityCpntSettings const& entry) const
{
	for (oIEntityCpntSettings const* own : m_apOwn)
		if (own != &entry && own->IsEqualByName(entry))
			return true;
	return false;
}

// Collects namesakes of the entry in these settings and then down through the resolved models. The
// entry itself is left out by address, not by name, and out is appended to.
void oCEntitySettings::GetOverriddenCpntSettings(oIEntityCpntSettings const& entry, oCTVector<oIEntityCpntSettings const*>& out) const
{
	for (oIEntityCpntSettings const* own : m_apOwn)
		if (own != &entry && own->IsEqualByName(entry))
			out.AddCopy(own);
	for (oCEntitySettingsGoPtr const* model : m_apModels)
		if (model->IsResolved())
			model->GetEntitySettings().GetOverriddenCpntSettings(entry, out);
}

bool oCEntitySettings::IsComponentPresentInModel(oIEntityCpntSettings const& entry) const
{
	oCTVector<oIEntityCpntSettings const*> found;
	GetOverriddenCpntSettings(entry, found);
	return !found.IsEmpty();
}

void oCEntitySettings::GameCheck(oSGameCheck::EType type, oCGameReport& report) const
{
	// Called for its effect: it refreshes m_apAll, which the last loop reads directly.
	GetAllEntityCpntSettings();
	oIGameAtom const* atom = GetGoOwner();
	// Ordered pairs are compared, so two entries of one name give two errors, one from the side of
	// each.
	if (type == oSGameCheck::PreStart)
		for (oIEntityCpntSettings const* a : m_apOwn)
			for (oIEntityCpntSettings const* b : m_apOwn)
				if (a != b && a->IsEqualByName(*b))
					report.AddEntry(oSGameReportLevel::Error,
						oCTFormat<char>(oCTStrLiteral<char>("Another component found with the same name : {}"), a->GetCpntId().GetName()), 0, atom);
	for (oCEntitySettingsGoPtr const* model : m_apModels)
		model->GameCheck(type, report, oCTStrLiteral<char>("Model"));
	// Inherited entries are checked as well, with these settings as the owner, since what they
	// need may exist in one owner and not in another.
	for (oIEntityCpntSettings const* entry : m_apAll)
		entry->GameCheck(type, report, *this);
}

// --- oCEntitySpawnData -------------------------------------------------------------------------

void oCEntitySpawnData::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Entity Spawn Data");
	meta.SetVersion(oCVersion(1, 4));
}
oREGISTER_CLASS(oCEntitySpawnData)

bool oCEntitySpawnData::Serialize(oISerializer& s)
{
	if (!oCSpawnData::Serialize(s) || !oSTSerialize<oCVec3>::Serialize(s, m_v3Position, "m_v3Position"))
		return false;
	bool const saving = s.IsSaving();
	// Saving writes the layout of minor 4, which must stay equal to the version set in
	// StaticConstructor. Raise both together and keep the branches for older data.
	unsigned const minor = saving ? 4u : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	if (minor >= 2)
	{
		if (!oSTSerialize<oCQuaternion>::Serialize(s, m_qOrientation, "m_qOrientation"))
			return false;
	}
	else
	{
		// Older data holds vectors where the orientation is now: two in minor 0, one in minor 1.
		// They are read to keep the stream in step, then dropped for the identity.
		oCVec3 dropped;
		if (!oSTSerialize<oCVec3>::Serialize(s, dropped, nullptr) || (minor == 0 && !oSTSerialize<oCVec3>::Serialize(s, dropped, nullptr)))
			return false;
		m_qOrientation = oCQuaternion::Identity;
	}
	if (!saving && minor <= 2)
	{
		// Records lived here once; the spawner keeps them now.
		oCTVector<oCEntityCpntPersistentData*> records;
		// A failed read is aborted: the reader destroys what it created.
		if (!oSerializeOwnedPtrVector(s, records, nullptr))
			return false;
		// The vector owns nothing by itself, so the records just read are freed here; null ones
		// are possible and skipped.
		for (oCEntityCpntPersistentData* record : records)
			if (record)
				oISerializable::DestroyObject(record);
	}
	// Minor 3 has a quaternion but neither records nor scale, so it ends with the scale of 1 set
	// below.
	if (minor >= 4)
		return oSTSerialize<oCVec3>::Serialize(s, m_v3Scale, "m_v3Scale");
	m_v3Scale = oCVec3(1.f, 1.f, 1.f);
	return true;
}

// --- oCEntity ------------------------------------------------------------------------------------

void oCEntity::StaticConstructor(oCMetaClass& meta) { meta.SetIcon(oIcons::Entity); }
oREGISTER_CLASS(oCEntity)

namespace
{
	typedef oCTArrayScheduleStep<oCEntity, &oCEntity::_VelocityUpdate> oTVelocityStep;

	// Exact comparison with no tolerance: the setters treat the smallest difference as a change
	// and signal it.
	bool oSame(oCVec3 const& a, oCVec3 const& b) { return a.m_fX == b.m_fX && a.m_fY == b.m_fY && a.m_fZ == b.m_fZ; }
	bool oSame(oCQuaternion const& a, oCQuaternion const& b)
	{
		return a.m_fX == b.m_fX && a.m_fY == b.m_fY && a.m_fZ == b.m_fZ && a.m_fW == b.m_fW;
	}
} // namespace

oCEntity::oCEntity(oCEntitySettings const& settings) : oCSpawnable(settings) {}

oCEntity::~oCEntity()
{
	// Spawners call Destroy; an entity deleted without one leaves nothing behind.
	if (m_pState || m_bSubscribed || m_bVelocityStep)
		Destroy();
}

oCEntitySceneContext* oCEntity::GetEntityContext() const { return static_cast<oCEntitySceneContext*>(GetSpawnContext()); }

// Does nothing without a scene graph or when the node already has a parent, so Init and Activate
// can both call it.
void oCEntity::_AttachNode()
{
	oCEntitySceneContext* context = GetEntityContext();
	if (context && context->GetSceneGraph() && !m_oNode.GetParent())
		context->GetSceneGraph()->AttachToRootNode(m_oNode);
}

void oCEntity::Init(oCSpawnData& data)
{
	_AttachNode();
	// Spawn data of another class is accepted: the entity then starts from the values of a default
	// oCEntitySpawnData.
	oCEntitySpawnData* spawn = dynamic_cast<oCEntitySpawnData*>(&data);
	oCEntitySpawnData const defaults;
	oCEntitySpawnData const& use = spawn ? *spawn : defaults;
	// The setters return early on an equal value, so a signal goes out just for what differs from
	// the entity's current transform.
	SetOrientation(use.m_qOrientation);
	SetPosition(use.m_v3Position);
	SetScale(use.m_v3Scale);
	m_oRecordProvider = use.m_oRecordProvider;
	if (oCEntitySceneContext* context = GetEntityContext())
	{
		m_oVelocity.Initialize(context->GrabStepUpdateScheduler(), oCTStrLiteral<char>("Velocity"), 0);
		m_oVelocity.m_oChangedSignal.Add(this, &oCEntity::_OnVelocityChanged);
	}
	GetEntitySettings().m_oAllResolvedSignal.Add(this, &oCEntity::_OnAllResolved);
	m_bSubscribed = true;
	// The settings may have been resolved long before this spawn, in which case no signal would
	// come; the first state is therefore read from the status.
	m_pState = GetEntitySettings().IsAllResolved() ? &oCEntity::_StateReady : &oCEntity::_StateWaitForResolved;
	(this->*m_pState)(Enter);
}

void oCEntity::Destroy()
{
	// First of all, so that no change of the settings can start a new state while the entity is
	// being taken down.
	if (m_bSubscribed)
	{
		GetEntitySettings().m_oAllResolvedSignal.Remove(this, &oCEntity::_OnAllResolved);
		m_bSubscribed = false;
	}
	// Leaving the ready state destroys the components while node, record provider and velocity
	// still exist for them. The null state then makes _OnAllResolved ignore late calls.
	if (oTState const state = m_pState)
	{
		(this->*state)(Exit);
		m_pState = nullptr;
	}
	m_oDestroyedSignal.Call(*this);
	m_oRecordProvider.Clear();
	// A destruction request may still be queued; delivered later, it would reach the relay of an
	// entity that is gone.
	oCEntitySceneContext* context = GetEntityContext();
	if (context && context->GetMessenger())
		context->GetMessenger()->RemoveAllMessagesTo(m_oRelay);
	// Removed before Terminate, so the handler cannot register or unregister the step in the
	// middle of the teardown; the block below does it by hand.
	m_oVelocity.m_oChangedSignal.Remove(this, &oCEntity::_OnVelocityChanged);
	m_oVelocity.Terminate();
	// Left here whatever modifiers remain: the step must never call a
	// deleted entity.
	if (m_bVelocityStep)
	{
		if (context)
			oTVelocityStep::UnregisterFromScheduler(context->GrabStepUpdateScheduler(), *this, c_iVelocityStepPriority, c_uClassId);
		m_bVelocityStep = false;
	}
	m_oNode.DetachFromParent();
}

// Leaves the old state before entering the new one. With force the current state is left and
// entered again, which for the ready state rebuilds the components.
void oCEntity::_ChangeState(oTState state, bool force)
{
	if (state == m_pState && !force)
		return;
	if (m_pState)
		(this->*m_pState)(Exit);
	m_pState = state;
	(this->*m_pState)(Enter);
}

// No components exist yet, but the relay is connected so that DestroyEntity works while waiting
// too.
void oCEntity::_StateWaitForResolved(int event)
{
	if (event == Enter)
		m_oRelay.m_oCall = oCMessageRelay::oTCall(this, &oCEntity::_OnDestructionMessage);
	else if (event == Exit)
		m_oRelay.m_oCall.Clear();
}

void oCEntity::_StateReady(int event)
{
	if (event == Enter)
		_CreateCpnts();
	else if (event == Exit)
		_DestroyCpnts();
}

// The change of state has already run the Exit of the previous one, so the components are gone
// when the spawner is asked to remove the entity.
void oCEntity::_StateDestroyed(int event)
{
	if (event == Enter && GetSpawner())
		GetSpawner()->AskDespawn(*this, false);
}

void oCEntity::_OnAllResolved(oCEntitySettings const&, bool resolved)
{
	// An entity on its way out stays there: settings that resolve again must not bring its
	// components back.
	if (m_pState == &oCEntity::_StateDestroyed || !m_pState)
		return;
	_ChangeState(resolved ? &oCEntity::_StateReady : &oCEntity::_StateWaitForResolved);
}

void oCEntity::_OnDestructionMessage(oCNativeUnion const&) { _ChangeState(&oCEntity::_StateDestroyed); }

// Posts a message to the entity's own relay instead of tearing down here, so a component may call
// it from its own code without being deleted under its feet. Without a messenger nothing happens.
void oCEntity::DestroyEntity()
{
	oCEntitySceneContext* context = GetEntityContext();
	if (context && context->GetMessenger())
		context->GetMessenger()->AddMessage().Set(m_oRelay, oCNativeUnion());
}

namespace
{
	// (name id, position) of every entry, sorted: the first of a name by a binary search.
	template <class TSlot, class T, class Id>
	void IndexByName(oCTVector<T*> const& list, Id const& idOf, oCTVector<TSlot>& index)
	{
		index.Truncate(0);
		index.Reserve(list.GetLength());
		for (unsigned i = 0; i < list.GetLength(); ++i)
			index.AddCopy(TSlot{idOf(list[i]), i});
		std::sort(index.GetData(), index.GetData() + index.GetLength());
	}
} // namespace

void oCEntity::_CreateCpnts()
{
	m_oReadySignal.Call(*this);
	m_oRelay.m_oCall = oCMessageRelay::oTCall(this, &oCEntity::_OnDestructionMessage);
	oCEntitySettings const& settings = GetEntitySettings();
	oCTVector<oIEntityCpntSettings const*> const& all = settings.GetAllEntityCpntSettings();
	// Room for the longest possible result; entries refused below just leave some unused.
	m_apCpnts.Reserve(all.GetLength());
	if (m_oRecordProvider.IsValid())
	{
		oCTVector<oCEntityCpntPersistentData*> const& records = m_oRecordProvider.Call();
		IndexByName(
			records, [](oCEntityCpntPersistentData const* r) { return r->GetName().GetId(); }, m_aoRecordsByName);
		// Ties the index to this very vector. The record search falls back to a plain scan if the
		// provider returns another one or its length has changed.
		m_pIndexedRecords = &records;
	}
	oIMetaClass const* none = oCTRegisterClass<oCNullClass>::MetaClass();
	for (oIEntityCpntSettings const* entry : all)
	{
		// Three ways to get no component: a disabled entry, a veto by a handler, or settings whose
		// component class is the null class.
		if (!entry->IsEnabled() || !settings.CanInitCpntSettings(*entry, *this) || entry->GetCpntMetaClass() == none)
			continue;
		if (oIEntityCpnt* cpnt = entry->NewCpnt())
		{
			// Init runs before the component joins the list, so there it can find siblings created
			// earlier but not itself or later ones. Lookups between siblings belong in Link.
			cpnt->Init(*this);
			m_apCpnts.AddCopy(cpnt);
		}
	}
	// The index holds positions, which would be wrong once the records change, so it lives no
	// longer than the creation loop.
	m_pIndexedRecords = nullptr;
	m_aoRecordsByName.Clear();
	IndexByName(
		m_apCpnts, [](oIEntityCpnt const* c) { return c->GetCpntId().GetId(); }, m_aoCpntsByName);
	// A separate loop, after the whole list has been created, so Link finds any sibling whatever
	// its order in the settings.
	for (oIEntityCpnt* cpnt : m_apCpnts)
		cpnt->Link();
	_StartingPass();
	m_aoCpntsByName.Clear();
	m_oCpntsStartedSignal.Call(*this);
}

// Shared by creation and Activate. Activation and EndOfStarting share one loop, so a component
// ends its start before the next one is activated.
void oCEntity::_StartingPass()
{
	m_bStarting = true;
	for (oIEntityCpnt* cpnt : m_apCpnts)
	{
		if (cpnt->IsAutoActivate())
			oIEntityCpnt::SafeActivate(cpnt);
		cpnt->EndOfStarting();
	}
	m_bStarting = false;
}

void oCEntity::_StoppingPass()
{
	m_bStopping = true;
	for (oIEntityCpnt* cpnt : m_apCpnts)
		oIEntityCpnt::SafeDeactivate(cpnt);
	m_bStopping = false;
}

void oCEntity::_DestroyCpnts()
{
	// Sent while components are still active; the stopped signal follows once they are inactive
	// but still linked and alive.
	m_oLeavingReadySignal.Call(*this);
	_StoppingPass();
	m_oCpntsStoppedSignal.Call(*this);
	// Unlinking finishes for the whole list before the first deletion, so a component can still
	// reach its siblings while it lets go of them.
	for (oIEntityCpnt* cpnt : m_apCpnts)
		cpnt->Unlink();
	for (oIEntityCpnt* cpnt : m_apCpnts)
	{
		cpnt->Destroy();
		cpnt->GetMetaClass()->DestroyObject(cpnt);
	}
	m_apCpnts.Clear();
	m_aoCpntsByName.Clear();
	m_oRelay.m_oCall.Clear();
}

// Undoes Deactivate without creating anything: the components were kept. The starting pass turns
// on those that activate by themselves; others need a call of their own.
void oCEntity::Activate()
{
	if (!m_bDeactivated)
		return;
	_AttachNode();
	m_bDeactivated = false;
	_StartingPass();
	m_oCpntsStartedSignal.Call(*this);
}

void oCEntity::Deactivate()
{
	if (m_bDeactivated)
		return;
	// Set before the pass, so a component that calls Deactivate again from its own deactivation
	// returns at once.
	m_bDeactivated = true;
	_StoppingPass();
	m_oCpntsStoppedSignal.Call(*this);
	m_oNode.DetachFromParent();
}

void oCEntity::SetPosition(oCVec3 const& position)
{
	if (oSame(position, m_v3Position))
		return;
	m_v3Position = position;
	// The node is written just when it differs, so a position that was read from the node is not
	// sent back to it. Listeners are called last, when entity and node agree.
	if (!oSame(m_oNode.GetTranslation(), position))
		m_oNode.SetTranslation(position);
	m_oPositionSignal.Call(m_v3Position);
}

void oCEntity::SetOrientation(oCQuaternion const& orientation)
{
	if (oSame(orientation, m_qOrientation))
		return;
	m_qOrientation = orientation;
	if (!oSame(m_oNode.GetRotation(), orientation))
		m_oNode.SetRotation(orientation);
	m_oOrientationSignal.Call(m_qOrientation);
}

void oCEntity::SetScale(oCVec3 const& scale)
{
	if (oSame(scale, m_v3Scale))
		return;
	m_v3Scale = scale;
	if (!oSame(m_oNode.GetScale(), scale))
		m_oNode.SetScale(scale);
	m_oScaleSignal.Call(m_v3Scale);
}

void oCEntity::SetTimeScale(float scale)
{
	m_fTimeScale = scale;
	for (oIEntityCpnt* cpnt : m_apCpnts)
		cpnt->_SetTimeScale(scale);
}

void oCEntity::MoveTo(oCVec3 const& target)
{
	if (oSame(target, m_v3Position))
		return;
	// Handlers receive the old position and a copy of the target they may correct, for instance to
	// stop at an obstacle; what is left in the copy is applied.
	oCVec3 moved = target;
	m_oMoveSignal.Call(m_v3Position, moved);
	SetPosition(moved);
}

// Goes around the move signal, so nothing can correct the destination. The teleported signal comes
// after both setters and listeners to it see the full new pose.
void oCEntity::Teleport(oCVec3 const& position, oCQuaternion const& orientation)
{
	SetPosition(position);
	SetOrientation(orientation);
	m_oTeleportedSignal.Call(*this);
}

void oCEntity::OnHit(oCEntityHitData const& hit)
{
	// A handler that causes another hit on this same entity would re-enter the signal; such a hit
	// is not queued.
	if (!m_oHitSignal.IsRunning())
	{
		m_oHitSignal.Call(hit);
		return;
	}
#if oDEV_ASSERTS
	// The guard keeps a hit chain from looping; a designer still wants to
	// know that a hit went nowhere.
	oReportInfo("Entity", "a hit on entity %p raised during the delivery of another was dropped", static_cast<void*>(this));
#endif
}

namespace
{
	// The first entry of list named id that matches, through its sorted index.
	template <class TSlot, class T, class F>
	T* FirstOfName(oCTVector<TSlot> const& index, oCTVector<T*> const& list, uint32_t id, F const& matches)
	{
		TSlot const* const end = index.GetData() + index.GetLength();
		// Starts at the lowest position of the name and walks on while the name lasts. Names 7, 3,
		// 7 are indexed as (3,1), (7,0), (7,2): a search for 7 tries position 0, then 2 if the
		// first does not match.
		for (TSlot const* slot = std::lower_bound(index.GetData(), end, TSlot{id, 0}); slot != end && slot->m_uId == id; ++slot)
			if (matches(list[slot->m_uIndex]))
				return list[slot->m_uIndex];
		return nullptr;
	}
} // namespace

oIEntityCpnt* oCEntity::FindFirstEntityCpnt(oIMetaClass const& cls, oCHashId const& name, bool activeOnly) const
{
	auto const matches = [&](oIEntityCpnt const* cpnt) {
		// The cheap tests come first; name id 0 accepts any name.
		if (activeOnly && !cpnt->IsActivated())
			return false;
		if (name.GetId() != 0 && cpnt->GetCpntId().GetId() != name.GetId())
			return false;
		oIMetaClass const* meta = cpnt->GetMetaClass();
		return meta == &cls || meta->IsKindOf(cls);
	};
	// While the components link, the index gives the same first match.
	if (name.GetId() != 0 && !m_aoCpntsByName.IsEmpty() && m_aoCpntsByName.GetLength() == m_apCpnts.GetLength())
		return FirstOfName(m_aoCpntsByName, m_apCpnts, name.GetId(), matches);
	for (oIEntityCpnt* cpnt : m_apCpnts)
		if (matches(cpnt))
			return cpnt;
	return nullptr;
}

oIEntityCpnt* oCEntity::FindFirstEntityCpnt(oCHashId const& name, bool activeOnly) const
{
	return FindFirstEntityCpnt(*oCTRegisterClass<oIEntityCpnt>::MetaClass(), name, activeOnly);
}

void oCEntity::FindAllEntityCpnt(oCTVector<oIEntityCpnt*>& out, oIMetaClass const& cls, bool activeOnly) const
{
	for (oIEntityCpnt* cpnt : m_apCpnts)
		if ((!activeOnly || cpnt->IsActivated()) && (cpnt->GetMetaClass() == &cls || cpnt->GetMetaClass()->IsKindOf(cls)))
			out.AddCopy(cpnt);
}

// Compares addresses, not names, so it answers for this exact entry; null when the entry was
// disabled, refused or hidden and has no component.
oIEntityCpnt* oCEntity::FindComponentFromSettings(oIEntityCpntSettings const& entry) const
{
	for (oIEntityCpnt* cpnt : m_apCpnts)
		if (cpnt->GetSettings() == &entry)
			return cpnt;
	return nullptr;
}

oCEntityCpntPersistentData* oCEntity::FindEntityCpntPersistentData(oIMetaClass const& cls, oCHashId const& name) const
{
	// An entity spawned without a record provider has no stored data; callers must expect null.
	if (!m_oRecordProvider.IsValid())
		return nullptr;
	auto const matches = [&](oCEntityCpntPersistentData const* record) {
		if (name.GetId() != 0 && record->GetName().GetId() != name.GetId())
			return false;
		oIMetaClass const* meta = record->GetMetaClass();
		return meta == &cls || meta->IsKindOf(cls);
	};
	oCTVector<oCEntityCpntPersistentData*> const& records = m_oRecordProvider.Call();
	// While the components are made, the index gives the same first match.
	if (name.GetId() != 0 && m_pIndexedRecords == &records && m_aoRecordsByName.GetLength() == records.GetLength())
		return FirstOfName(m_aoRecordsByName, records, name.GetId(), matches);
	for (oCEntityCpntPersistentData* record : records)
		if (matches(record))
			return record;
	return nullptr;
}

oCEntityCpntPersistentData* oCEntity::FindEntityCpntPersistentData(oCHashId const& name) const
{
	return FindEntityCpntPersistentData(*oCTRegisterClass<oCEntityCpntPersistentData>::MetaClass(), name);
}

oCEntityCpntPersistentData* oCEntity::FindEntityCpntPersistentData(oIEntityCpnt& cpnt) const
{
	return FindEntityCpntPersistentData(cpnt.GetCpntId());
}

// Adds up the modifiers on the velocity holder at the time of the call; nothing is cached.
oCVec3 oCEntity::ComputeCurVelocity() const
{
	oCEntityModifierVec3AddComputer sum;
	m_oVelocity.ComputeModValue(sum);
	return sum.m_v3Result;
}

// Keeps the scheduled step registered just while a modifier exists, so an entity at rest costs
// nothing per step. The flag prevents a second registration when further modifiers arrive.
void oCEntity::_OnVelocityChanged(oCEntityModifiersHolder const& holder)
{
	oCEntitySceneContext* context = GetEntityContext();
	if (!context)
		return;
	if (holder.HasAnyMod() && !m_bVelocityStep)
	{
		oTVelocityStep::RegisterToScheduler(context->GrabStepUpdateScheduler(), *this, oCTStrLiteral<char>("Entity Velocity Update"),
			c_iVelocityStepPriority, c_uClassId, false);
		m_bVelocityStep = true;
	}
	else if (!holder.HasAnyMod() && m_bVelocityStep)
	{
		oTVelocityStep::UnregisterFromScheduler(context->GrabStepUpdateScheduler(), *this, c_iVelocityStepPriority, c_uClassId);
		m_bVelocityStep = false;
	}
}

void oCEntity::_VelocityUpdate(oSTime const& time)
{
	oCVec3 const v = ComputeCurVelocity();
	// Modifiers may cancel out; the step stays registered but no move is signalled.
	if (v.m_fX == 0.f && v.m_fY == 0.f && v.m_fZ == 0.f)
		return;
	// Velocity times the step's duration: 2 along X over 0.5 moves the entity by 1. It goes
	// through MoveTo, so handlers of the move signal can correct it.
	MoveTo(oCVec3(m_v3Position.m_fX + v.m_fX * time.m_fDelta, m_v3Position.m_fY + v.m_fY * time.m_fDelta,
		m_v3Position.m_fZ + v.m_fZ * time.m_fDelta));
}

// --- oCEntitySettingsGo ------------------------------------------------------------------------

void oCEntitySettingsGo::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Entity Settings");
	oSGameObjectClass::SetMetaClassCategory(meta, oGetGameEntityCategory());
	oREGISTER_ATTRIBUTE(meta, oCEntitySettingsGo, m_oEntitySettings, 207501651);
}
oREGISTER_CLASS(oCEntitySettingsGo)

bool oCEntitySettingsGo::Serialize(oISerializer& s)
{
	return oCPosRotGo::Serialize(s) && s.Serialize(m_oEntitySettings, "m_oEntitySettings");
}

void oCEntitySettingsGo::OnGameRegister()
{
	oCPosRotGo::OnGameRegister();
	// The owner must be known before registration, as the models' pointers and the entries take it
	// from here.
	m_oEntitySettings.SetGoOwner(*this);
	m_oEntitySettings.OnGameRegister();
}

void oCEntitySettingsGo::OnPostGameRegister()
{
	oCPosRotGo::OnPostGameRegister();
	m_oEntitySettings.OnPostGameRegister();
}

void oCEntitySettingsGo::OnGameUnregister()
{
	// The reverse of registration: the settings let go while the game object is still registered.
	m_oEntitySettings.OnGameUnregister();
	oCPosRotGo::OnGameUnregister();
}

void oCEntitySettingsGo::GameCheck(oSGameCheck::EType type, oCGameReport& report) const
{
	oCPosRotGo::GameCheck(type, report);
	m_oEntitySettings.GameCheck(type, report);
}
