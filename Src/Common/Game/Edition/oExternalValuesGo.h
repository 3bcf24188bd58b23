#pragma once
// oCExternalValuesGo: keeps, outside its target, values for reflected fields
// of one class of game object, and writes them into the target when asked
// (an editor action: nothing applies them while the game runs). Its set can
// inherit the sets of other external-values objects, its parents, whose
// target class is the same class or one of its super classes.
//
//     values._Ui_SetTargetPtr(pointer);     // the set takes the target's class
//     values._Ui_SetParents(parents);       // duplicates (same name) kept once
//     values._Ui_Apply();                   // nothing while the target is unresolved
//
// Target and parents resolve by name (a "scene:", "level:" or "sib:" prefix
// selects where) at registration and again after every object of the scene
// has registered, when the set's parents are linked again.
//
// Stored form (1.1): the game object, the value set (embedded), the target
// pointer, the parents (from 1.1; a 1.0 file has none). Main thread only.

#include "Engine/Objects/oImmaterialGo.h"
#include "Engine/Pointers/oGoPtr.h"
#include "Serialization/oExternalValue.h"

class oCExternalValuesGo : public oIImmaterialGo
{
	oREFLECTED_VIRTUAL_CLASS(oCExternalValuesGo, oIImmaterialGo, 140872333)
public:
	static constexpr unsigned c_uMinor = 1;
	typedef oCTGoPtr<oCExternalValuesGo> oTParentPtr;

	oCExternalValuesGo() = default;
	oCExternalValuesGo(oCExternalValuesGo const&) = delete;
	oCExternalValuesGo& operator=(oCExternalValuesGo const&) = delete;

	bool Serialize(oISerializer& s) override;
	void OnGameRegister() override;
	void OnPostGameRegister() override;
	void OnGameUnregister() override;

	oCTGoPtr<oCGameObject> const& GetTargetPtr() const { return m_pTarget; }
	// A pointer that resolves gives the set its target class.
	void _Ui_SetTargetPtr(oCTGoPtr<oCGameObject> const& pointer);
	// "oCNullClass" and its label while the target is unresolved.
	oCTStr<char> GetTargetClassName() const;
	oCTStr<char> GetTargetClassLabel() const;
	oCTVector<oTParentPtr> const& _Ui_GetParents() const { return m_aParents; }
	// The parents become a copy without duplicate names (the first stays).
	void _Ui_SetParents(oCTVector<oTParentPtr> const& parents);
	void _Ui_AddParent();
	void _Ui_Apply() { Apply(); }
	void Apply() const;

	oCExternalValueSet& GrabValueSet() { return m_oValueSet; }
	oCExternalValueSet const& GetValueSet() const { return m_oValueSet; }

private:
	// The parents whose set targets this set's class or a super class of it
	// become the set's parents, in order.
	void _RefreshValueSetParents();
	void _Adopt(oTParentPtr& parent);

	oCExternalValueSet m_oValueSet;
	oCTGoPtr<oCGameObject> m_pTarget{*this, oSGoPtrContext::Default};
	oCTVector<oTParentPtr> m_aParents;
};
