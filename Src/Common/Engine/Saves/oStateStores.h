#pragma once
// State stores: the invisible level objects that mark what of a level
// survives a save (see Engine/oStateSave.h). Both register with the scene's
// store lists while registered in the game.
//
// - oCMonoStateStoreGo lists objects, by pointers named "<level short
//   name>:<object name>", whose own state record is saved; it may be
//   restricted to the objects of one streamed level.
// - oCMultiStateStoreGo is a named two-state switch ("Off", "On"); the
//   multi-state apply objects registered with it put their targets into the
//   captured state of the current index.
//
// Stores own their entries and are never copied. Main thread only.

#include "Engine/Objects/oImmaterialGo.h"
#include "Kernel/Containers/oList.h"

class oCMonoStateStoreGo;
class oCMultiStateApplyGo;

class oCMonoStateStoreGoEntry : public oISerializable, public oCGoPtrOwnerRelay
{
	oREFLECTED_VIRTUAL_CLASS(oCMonoStateStoreGoEntry, oISerializable, 112474346)
public:
	oCMonoStateStoreGoEntry();
	oCMonoStateStoreGoEntry(oCMonoStateStoreGoEntry const&) = delete;
	oCMonoStateStoreGoEntry& operator=(oCMonoStateStoreGoEntry const&) = delete;

	// The store becomes the pointer's actual owner.
	void _SetStore(oCMonoStateStoreGo& store);
	oCMonoStateStoreGo* GetStore() const { return m_pStore; }
	// Looked up without binding; null when not found.
	oCGameObject* GetTarget() const;
	// "<short name of the object's level>:<name>"; false (name cleared)
	// when the level has no short name.
	bool SetTargetGo(oCGameObject const& object);
	// A "scene:" target that names an object and resolves now is set again
	// from that object, in the level form.
	void TryConvertScenePtrToLevelPtr();
	// Renaming through it makes the state save's entries look their objects
	// up again.
	oCTGoPtr<oCGameObject>& GrabTargetPtr();
	oCTGoPtr<oCGameObject> const& GetTargetPtr() const { return m_pTarget; }

	void BuildShortName(oCTString<char>& out) const override { out += m_pTarget.GetTargetName(); }
	// The base part, then the target pointer.
	bool Serialize(oISerializer& s) override;

private:
	oCTGoPtr<oCGameObject> m_pTarget;
	oCMonoStateStoreGo* m_pStore = nullptr;
};

class oCMonoStateStoreGo : public oIImmaterialGo
{
	oREFLECTED_VIRTUAL_CLASS(oCMonoStateStoreGo, oIImmaterialGo, 112478780)
public:
	oCMonoStateStoreGo() = default;
	~oCMonoStateStoreGo() override { ClearEntries(); }

	// An entry naming the object; refused (false) when the store is
	// restricted to another level or the object's level has no short name.
	bool AddGo(oCGameObject const& object);
	// Destroys the first entry that resolves to the object.
	void RemoveGo(oCGameObject const& object);
	// An entry with the object's name that resolves now to that very object.
	bool ContainsGo(oCGameObject const& object) const;
	void ClearEntries();

	oCTVector<oCMonoStateStoreGoEntry*> const& GetEntries() const { return m_vpEntries; }
	oCTString<char> const& GetRestrictToLevel() const { return m_sRestrictToLevel; }
	void SetRestrictToLevel(oCTStr<char> const& shortName) { m_sRestrictToLevel = shortName; }

	void OnGameRegister() override;
	void OnGameUnregister() override;
	// "Save game": an Error for each entry outside the restricted level.
	void GameCheck(oSGameCheck::EType type, oCGameReport& report) const override;
	// The object part, the entries, then (from 1.1) the restriction.
	bool Serialize(oISerializer& s) override;
	void OnPostLoad(oISerializerPostLoad& postLoad) override;
	bool GetHasPostLoad() const override { return true; }

private:
	oCTVector<oCMonoStateStoreGoEntry*> m_vpEntries;
	oCTString<char> m_sRestrictToLevel;
};

class oCMultiStateStoreGo : public oIImmaterialGo
{
	oREFLECTED_VIRTUAL_CLASS(oCMultiStateStoreGo, oIImmaterialGo, 112028715)
public:
	oCMultiStateStoreGo();
	// Unlinks the apply objects still registered.
	~oCMultiStateStoreGo() override;

	unsigned GetCurrentState() const { return m_uCurrentState; }
	// Stores the index; with apply, every registered apply object loads it.
	void SetCurrentState(unsigned index, bool apply);
	// Every registered apply object loads that state; the index is kept.
	void LoadState(unsigned index) const;
	// State name 0 for 0, state name 1 for any other index.
	oCTString<char> const& GetStateLabel(unsigned index) const { return index == 0 ? m_sStateName0 : m_sStateName1; }

	// Newest first; an apply object is in one store's list at most.
	void Register(oCMultiStateApplyGo& apply);
	void Unregister(oCMultiStateApplyGo& apply);
	oCTNodeList<oCMultiStateApplyGo> const& GetApplies() const { return m_oApplies; }

	void OnGameRegister() override;
	void OnGameUnregister() override;
	// The object part, state name 0, state name 1.
	bool Serialize(oISerializer& s) override;

	oCTString<char> m_sStateName0;
	oCTString<char> m_sStateName1;

private:
	unsigned m_uCurrentState = 0;
	oCTNodeList<oCMultiStateApplyGo> m_oApplies; // newest first
};
