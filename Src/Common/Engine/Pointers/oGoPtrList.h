#pragma once
// A serializable list of game-object pointers of one target class, owned by
// one owner: every pointer is rebuilt with the list's owner, the default
// context and the target class, so the owner resolves them all.
//
//     oCGoPtrList m_oTargets;            // member of a level object
//     m_oTargets.Initialize(*this);      // in the constructor
//     m_oTargets.ResolveAllGo();         // registration
//     m_oTargets.SceneChange();          // post-registration
//     m_oTargets.UnresolveAllGo();       // unregistration

#include "Engine/Pointers/oGoPtr.h"
#include "Serialization/oSerializer.h"

class oCGoPtrList : public oISerializable
{
	oREFLECTED_VIRTUAL_CLASS(oCGoPtrList, oISerializable, 286099591)
public:
	oCGoPtrList() = default;
	oCGoPtrList(oCGoPtrList const&) = delete;
	oCGoPtrList& operator=(oCGoPtrList const&) = delete;

	// Owner and oCGameObject as the target class.
	void Initialize(oIGoPtrOwner& owner);
	void Initialize(oIGoPtrOwner& owner, oIMetaClass const& targetClass);
	void AddGo(oCTGoPtr<oCGameObject> const& pointer) { AddTargetName(pointer.GetTargetName()); }
	void AddTargetName(oCTStr<char> const& name);
	void ResolveAllGo();
	void UnresolveAllGo();
	void SceneChange();
	// Pre-start: every pointer empty or not found is reported with the label.
	void GameCheck(int type, oCGameReport& report, oCTStr<char> const& label, oIGameAtom const* atom) const;
	bool Serialize(oISerializer& s) override;

	unsigned GetLength() const { return m_aPointers.GetLength(); }
	oCTGoPtr<oCGameObject> const& operator[](unsigned i) const { return m_aPointers[i]; }
	oCTGoPtr<oCGameObject>& operator[](unsigned i) { return m_aPointers[i]; }
	bool IsResolved() const { return m_bResolved; }
	oIMetaClass const* GetTargetClass() const { return m_pTargetClass; }
	// The editor's swap of two entries: both names move, both unresolved.
	void SwapTargetNames(unsigned a, unsigned b);

private:
	void _Rebuild(oIGoPtr& pointer) const;

	oCTVector<oCTGoPtr<oCGameObject>> m_aPointers;
	bool m_bResolved = false;
	oIMetaClass const* m_pTargetClass = nullptr;
	oIGoPtrOwner* m_pOwner = nullptr;
};
