/*
 * Turns the index of a multi-state store into object states: targets name the objects, and each
 * state holds a record buffer whose slots run parallel to the target list. FillPointers looks the
 * targets up in that same order, and both SynchronizeStatesWithStore and LoadStateByIndex hand the
 * result to the states. GameStart joins the store and loads its current index; OnGameUnregister
 * and the destructor leave it. Targets resolve names through the apply object that owns them, so
 * the owner must be set after creation and again after a read.
 */
#include "Engine/Saves/oMultiStateApply.h"

#include "Engine/Objects/oGoCategory.h"
#include "Engine/Saves/oStateStores.h"
#include "Kernel/Containers/oAlloc.h"
#include "Reflection/oMetaClass.h"

// --- target ------------------------------------------------------------------------------------

void oCStateApplyTarget::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel(oCTStrLiteral<char>("Multi State Apply Target"));
}
oREGISTER_CLASS(oCStateApplyTarget)

oCStateApplyTarget::oCStateApplyTarget()
	: m_pObject(*this, oSGoPtrContext::Default)
{
}

oCGameObject* oCStateApplyTarget::GetGo() const
{
	return m_pObject.TestResolve();
}

bool oCStateApplyTarget::Serialize(oISerializer& s)
{
	return oISerializable::Serialize(s) && m_pObject.Serialize(s, "m_pObject");
}

oCGameObjectBuffer const& oCStateApplyTarget::GetSelectableGoList(oCTStr<char> const& context) const
{
	return m_pOwner ? m_pOwner->GetSelectableGoList(context) : c_vpEmptyGameObjectBuffer;
}

oCGameObject* oCStateApplyTarget::ResolveGo(oCTStr<char> const& name, oCTStr<char> const& context) const
{
	return m_pOwner ? m_pOwner->ResolveGo(name, context) : nullptr;
}

void oCStateApplyTarget::GetAvaliableContexts(oIGoPtrOwnerContextLister& lister) const
{
	if (m_pOwner)
		m_pOwner->GetAvaliableContexts(lister);
}

// --- state ---------------------------------------------------------------------------------------

void oCStateApplyState::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel(oCTStrLiteral<char>("State"));
}
oREGISTER_CLASS(oCStateApplyState)

// --- apply object ------------------------------------------------------------------------------

void oCMultiStateApplyGo::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel(oCTStrLiteral<char>("Multi State Apply"));
	meta.SetIcon(oCTStrLiteral<char>("Editor/Icon/icon_progressapply.png"));
	oSGameObjectClass::SetMetaClassCategory(meta, oGameObjectMetaClassCategory::Code());
}
oREGISTER_CLASS(oCMultiStateApplyGo)

oCMultiStateApplyGo::oCMultiStateApplyGo()
	: m_pStore(*this, oSGoPtrContext::Default)
{
}

oCMultiStateApplyGo::~oCMultiStateApplyGo()
{
	// The store's list links through this object, so it has to leave the list before it is
	// destroyed.
	UnregisterStore();
	for (oCStateApplyTarget* target : m_vpTargets)
		oISerializable::DestroyObject(target);
	for (oCStateApplyState* state : m_vpStates)
		oISerializable::DestroyObject(state);
}

void oCMultiStateApplyGo::RegisterStore()
{
	if (m_pStore.IsEmpty())
		return;
	// m_pRegisteredStore is not set here: the store's side does that through _SetRegisteredStore.
	// A store that is not found leaves it null.
	if (oCMultiStateStoreGo* store = static_cast<oCMultiStateStoreGo*>(m_pStore.TestResolve()))
		store->Register(*this);
}

void oCMultiStateApplyGo::UnregisterStore()
{
	// Goes by the recorded store and not by m_pStore, so an object whose pointer was renamed
	// meanwhile still leaves the list it is in.
	if (m_pRegisteredStore)
		m_pRegisteredStore->Unregister(*this);
}

void oCMultiStateApplyGo::LoadStateByIndex(unsigned index) const
{
	// The store's index may lie past the states kept here: with two states, index 2 loads nothing
	// and the targets stay as they are.
	if (index >= m_vpStates.GetLength() || !m_vpStates[index])
		return;
	oCTVector<oCGameObject*> objects;
	FillPointers(objects);
	m_vpStates[index]->Load(objects.GetBuffer());
}

void oCMultiStateApplyGo::FillPointers(oCTVector<oCGameObject*>& objects) const
{
	// A target that is not found keeps a null slot, because slot i must match record i of a state.
	// With B missing from A, B, C the list is A, null, C, and C still gets record 2.
	objects.SetLength(m_vpTargets.GetLength());
	for (unsigned i = 0; i < m_vpTargets.GetLength(); ++i)
		objects[i] = m_vpTargets[i] ? m_vpTargets[i]->GetGo() : nullptr;
}

void oCMultiStateApplyGo::SynchronizeStatesWithStore()
{
	// When the store is not found nothing is trimmed or added, so captured states survive.
	if (!m_pStore.TestResolve())
		return;
	// Works from the end, so states 0 and 1 keep their records: five states lose 4, 3 and 2.
	while (m_vpStates.GetLength() > 2)
	{
		oISerializable::DestroyObject(m_vpStates.GetLast());
		m_vpStates.RemoveLast();
	}
	while (m_vpStates.GetLength() < 2)
		AddState();
	oCTVector<oCGameObject*> objects;
	FillPointers(objects);
	// A target that does not resolve now loses its record in both states, since its slot is null
	// here.
	for (oCStateApplyState* state : m_vpStates)
		state->Synchronize(objects.GetBuffer());
}

oCStateApplyTarget& oCMultiStateApplyGo::AddTarget(oCTStr<char> const& targetName)
{
	oCStateApplyTarget* target = oNew<oCStateApplyTarget>();
	target->_SetOwner(this);
	target->GrabObjectPtr().SetTargetName(targetName);
	// Existing states have no record for the new target until the next SynchronizeStatesWithStore;
	// until then Save and Load stop at the shorter list.
	m_vpTargets.AddCopy(target);
	return *target;
}

oCStateApplyState& oCMultiStateApplyGo::AddState()
{
	oCStateApplyState* state = oNew<oCStateApplyState>();
	state->_SetOwner(this);
	m_vpStates.AddCopy(state);
	return *state;
}

void oCMultiStateApplyGo::BuildShortName(oCTString<char>& out) const
{
	if (GetGoName().IsNotEmpty())
		oIImmaterialGo::BuildShortName(out);
	else
		out += m_pStore.GetTargetName();
}

void oCMultiStateApplyGo::OnGameUnregister()
{
	oIImmaterialGo::OnGameUnregister();
	UnregisterStore();
}

void oCMultiStateApplyGo::GameStart()
{
	oIImmaterialGo::GameStart();
	// A repeated start does not register twice, but it does load the current index again.
	if (!m_pRegisteredStore)
		RegisterStore();
	if (m_pRegisteredStore)
		LoadStateByIndex(m_pRegisteredStore->GetCurrentState());
}

bool oCMultiStateApplyGo::Serialize(oISerializer& s)
{
	// The vectors hold plain owning pointers, so a read first destroys what they point to and
	// empties them.
	if (!s.IsSaving())
	{
		for (oCStateApplyTarget* target : m_vpTargets)
			oISerializable::DestroyObject(target);
		m_vpTargets.Clear();
		for (oCStateApplyState* state : m_vpStates)
			oISerializable::DestroyObject(state);
		m_vpStates.Clear();
	}
	return oIImmaterialGo::Serialize(s) && m_pStore.Serialize(s, "m_pStore") && oSerializeOwnedPtrVector(s, m_vpTargets, "m_vpTargets") &&
		   oSerializeOwnedPtrVector(s, m_vpStates, "m_vpStates");
}

void oCMultiStateApplyGo::OnPostLoad(oISerializerPostLoad& postLoad)
{
	oIImmaterialGo::OnPostLoad(postLoad);
	// Owner pointers are not serialized. Without this step a target that was read could not
	// resolve its object.
	for (oCStateApplyTarget* target : m_vpTargets)
		if (target)
			target->_SetOwner(this);
	for (oCStateApplyState* state : m_vpStates)
		if (state)
			state->_SetOwner(this);
}
