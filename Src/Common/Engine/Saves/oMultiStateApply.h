#pragma once
// Multi-state apply objects turn a multi-state store's index into the look of
// the world: an apply object names a store, a list of target objects and one
// captured state per index (a record per target). Whenever the store's index
// is applied, every apply object registered with it sets its targets from the
// state of that index:
//
//     apply.SynchronizeStatesWithStore();   // editor: two states, a record per target
//     apply.GrabState(1)->Save(targets);    // editor: capture "On" as the world is now
//     ...
//     store.SetCurrentState(1, true);       // in game: every apply object loads state 1
//
// An apply object registers with its store at its first game start and leaves
// it when unregistered from the game. Never copied. Main thread only.

#include "Engine/Objects/oImmaterialGo.h"
#include "Engine/Saves/oStateSave.h"

class oCMultiStateStoreGo;
class oCMultiStateApplyGo;

class oCStateApplyTarget : public oISerializable, public oIGoPtrOwner
{
	oREFLECTED_VIRTUAL_CLASS(oCStateApplyTarget, oISerializable, 112031141)
public:
	oCStateApplyTarget();
	oCStateApplyTarget(oCStateApplyTarget const&) = delete;
	oCStateApplyTarget& operator=(oCStateApplyTarget const&) = delete;

	void _SetOwner(oCMultiStateApplyGo* owner) { m_pOwner = owner; }
	oCMultiStateApplyGo* GetOwner() const { return m_pOwner; }
	// Looked up without binding; null when not found.
	oCGameObject* GetGo() const;
	oCTGoPtr<oCGameObject> const& UiGetObject() const { return m_pObject; }
	void UiSetObject(oCTGoPtr<oCGameObject> const& ptr) { m_pObject = ptr; }
	oCTGoPtr<oCGameObject>& GrabObjectPtr() { return m_pObject; }

	void BuildShortName(oCTString<char>& out) const override { out += m_pObject.GetTargetName(); }
	bool Serialize(oISerializer& s) override;

	// Forwarded to the owner apply object (empty without one).
	oCGameObjectBuffer const& GetSelectableGoList(oCTStr<char> const& context) const override;
	oCGameObject* ResolveGo(oCTStr<char> const& name, oCTStr<char> const& context) const override;
	void GetAvaliableContexts(oIGoPtrOwnerContextLister& lister) const override;

private:
	oCTGoPtr<oCGameObject> m_pObject;
	oCMultiStateApplyGo* m_pOwner = nullptr;
};

class oCStateApplyState : public oISerializable
{
	oREFLECTED_VIRTUAL_CLASS(oCStateApplyState, oISerializable, 112029823)
public:
	oCStateApplyState() = default;
	oCStateApplyState(oCStateApplyState const&) = delete;
	oCStateApplyState& operator=(oCStateApplyState const&) = delete;

	void _SetOwner(oCMultiStateApplyGo* owner) { m_pOwner = owner; }
	oCMultiStateApplyGo* GetOwner() const { return m_pOwner; }
	void Synchronize(oCTBuffer<oCGameObject* const> const& objects) { m_oState.Synchronize(objects); }
	void Save(oCTBuffer<oCGameObject* const> const& objects) const { m_oState.Save(objects); }
	void Load(oCTBuffer<oCGameObject* const> const& objects) const { m_oState.Load(objects); }
	oCGoStateBuffer const& GetBuffer() const { return m_oState; }

	bool Serialize(oISerializer& s) override { return oISerializable::Serialize(s) && s.Serialize(m_oState, "m_oState"); }

private:
	oCGoStateBuffer m_oState;
	oCMultiStateApplyGo* m_pOwner = nullptr;
};

class oCMultiStateApplyGo : public oIImmaterialGo, public oCTNodeListNode<oCMultiStateApplyGo>
{
	oREFLECTED_VIRTUAL_CLASS(oCMultiStateApplyGo, oIImmaterialGo, 112028825)
public:
	oCMultiStateApplyGo();
	// Leaves its store; destroys its targets and states.
	~oCMultiStateApplyGo() override;

	// Registers with the store when the pointer names one that is found.
	void RegisterStore();
	void UnregisterStore();
	// The store whose list holds this object (cleared by a store destroyed first).
	oCMultiStateStoreGo* GetRegisteredStore() const { return m_pRegisteredStore; }
	// The links of the registered store's list.
	typedef oCTNodeListNode<oCMultiStateApplyGo> oTStoreLink;
	oTStoreLink const& GetStoreLink() const { return *this; }
	// The store's side of Register and Unregister.
	void _SetRegisteredStore(oCMultiStateStoreGo* store) { m_pRegisteredStore = store; }
	// Loads state index into the targets; nothing for an index without state.
	void LoadStateByIndex(unsigned index) const;
	// One slot per target: its object, looked up without binding (or null).
	void FillPointers(oCTVector<oCGameObject*>& objects) const;
	// Exactly two states, each with a record per target, when the store
	// pointer resolves.
	void SynchronizeStatesWithStore();

	oCTGoPtr<oCMultiStateStoreGo>& GrabStorePtr() { return m_pStore; }
	oCTVector<oCStateApplyTarget*> const& GetTargets() const { return m_vpTargets; }
	oCTVector<oCStateApplyState*> const& GetStates() const { return m_vpStates; }
	oCStateApplyState* GrabState(unsigned index) const { return index < m_vpStates.GetLength() ? m_vpStates[index] : nullptr; }
	// A new target naming that object, and a new empty state (both owned).
	oCStateApplyTarget& AddTarget(oCTStr<char> const& targetName);
	oCStateApplyState& AddState();

	void BuildShortName(oCTString<char>& out) const override;
	void OnGameUnregister() override;
	void GameStart() override;
	// The object part, the store pointer, the targets, the states.
	bool Serialize(oISerializer& s) override;
	void OnPostLoad(oISerializerPostLoad& postLoad) override;
	bool GetHasPostLoad() const override { return true; }

private:
	oCTGoPtr<oCMultiStateStoreGo> m_pStore;
	oCMultiStateStoreGo* m_pRegisteredStore = nullptr;
	oCTVector<oCStateApplyTarget*> m_vpTargets;
	oCTVector<oCStateApplyState*> m_vpStates;
};
