/*
 * Links a set of stored field values to a target object and to parent objects whose sets it
 * inherits. The target and the parents are pointers that resolve while the object is registered.
 * The links between the value sets are derived from them: _RefreshValueSetParents rebuilds them
 * after the scene has registered and after the parent list is replaced. Apply then writes the set
 * into whatever the target pointer resolves to.
 */
#include "Game/Edition/oExternalValuesGo.h"

#include "Engine/Objects/oGoCategory.h"
#include "Game/Objects/oGameLibDefinitions.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oRegisterMember.h"
#include "Serialization/oSerializer.h"

namespace
{
	constexpr char const* c_szNullClassName = "oCNullClass";
} // namespace

void oCExternalValuesGo::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("External values");
	meta.SetVersion(oCVersion(1, c_uMinor));
	oSGoClassIcon::Set(meta, "Editor/Icon/16-file-page.png");
	oREGISTER_ATTRIBUTE(meta, oCExternalValuesGo, m_oValueSet, 140872337);
	oREGISTER_METHOD(meta, oCExternalValuesGo, _Ui_Apply, 140872338)
	->AddFlags(2);
}
oREGISTER_CLASS(oCExternalValuesGo)

bool oCExternalValuesGo::Serialize(oISerializer& s)
{
	if (!oIImmaterialGo::Serialize(s) || !s.Serialize(static_cast<oISerializable&>(m_oValueSet), nullptr) || !m_pTarget.Serialize(s, nullptr))
		return false;
	bool const saving = s.IsSaving();
	// Saving uses the current minor and loading the one in the file: a 1.0 file gives m = 0 and
	// stops after the target pointer, with an empty parent list.
	unsigned const m = saving ? c_uMinor : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	if (!saving)
		m_aParents.Clear(); // a 1.0 file has none
	if (m < 1)
		return true;
	// When saving, this is the length written; when loading, the list has just been cleared and
	// the stored length replaces the 0.
	unsigned count = m_aParents.GetLength();
	if (saving ? !s.Serialize(count, "Vector.Length") : !_oReadVectorLength(s, count))
		return false;
	for (unsigned i = 0; i < count; ++i)
	{
		// When loading, the list grows by one element per pass, so the reference is used only
		// within its own pass.
		oTParentPtr& parent = saving ? m_aParents[i] : m_aParents.Add();
		if (!parent.Serialize(s, nullptr))
		{
			// A load that fails midway drops the parents read so far instead of keeping a partial
			// list.
			if (!saving)
				m_aParents.Clear();
			return false;
		}
		if (!saving)
			_Adopt(parent);
	}
	return true;
}

// Gives a list element its owner and class. m_pTarget gets its owner from its member initialiser,
// but elements made by Add() have none until this call.
void oCExternalValuesGo::_Adopt(oTParentPtr& parent) { parent._Rebuild(this, *oCTRegisterClass<oCExternalValuesGo>::MetaClass()); }

void oCExternalValuesGo::OnGameRegister()
{
	oIImmaterialGo::OnGameRegister();
	m_pTarget._TryToResolve(oSGoPtrResolvingChangeReason::OwnerRegistration);
	for (oTParentPtr& parent : m_aParents)
		parent._TryToResolve(oSGoPtrResolvingChangeReason::OwnerRegistration);
}

void oCExternalValuesGo::OnPostGameRegister()
{
	oIImmaterialGo::OnPostGameRegister();
	m_pTarget.SceneChanged();
	for (oTParentPtr& parent : m_aParents)
		parent.SceneChanged();
	// The set's parents are not stored: linked again once the parents resolve.
	_RefreshValueSetParents();
}

void oCExternalValuesGo::OnGameUnregister()
{
	oIImmaterialGo::OnGameUnregister();
	m_pTarget.Unresolve();
	for (oTParentPtr& parent : m_aParents)
		parent.Unresolve();
}

void oCExternalValuesGo::_Ui_SetTargetPtr(oCTGoPtr<oCGameObject> const& pointer)
{
	// An unresolved pointer leaves the set's earlier class id in place. Call this before
	// _Ui_SetParents, which compares the parents' classes with the class chosen here.
	m_pTarget = pointer;
	if (oCGameObject const* target = m_pTarget.GetResolved())
		m_oValueSet.SetTargetMetaClassId(target->GetClassId());
}

oCTStr<char> oCExternalValuesGo::GetTargetClassName() const
{
	oCGameObject const* target = m_pTarget.GetResolved();
	return target ? oCTStr<char>(target->GetMetaClass()->GetName()) : oCTStr<char>(c_szNullClassName);
}

oCTStr<char> oCExternalValuesGo::GetTargetClassLabel() const
{
	oCGameObject const* target = m_pTarget.GetResolved();
	return target ? target->GetMetaClass()->GetLabel() : oCTStr<char>(c_szNullClassName);
}

void oCExternalValuesGo::_Ui_SetParents(oCTVector<oTParentPtr> const& parents)
{
	m_oValueSet.RemoveAllParents();
	m_aParents.Clear();
	for (oTParentPtr const& parent : parents)
	{
		// Parents are the same when their target names match: the names A, B, A leave A, B.
		bool duplicate = false;
		for (oTParentPtr const& kept : m_aParents)
			duplicate = duplicate || kept.GetTargetName() == parent.GetTargetName();
		if (duplicate)
			continue;
		oTParentPtr& copy = m_aParents.Add();
		copy = parent;
		// Adopted after the assignment, so that this object is the owner whatever the source
		// pointer carried.
		_Adopt(copy);
		// Outside a scene the copy stays unresolved until registration resolves it.
		if (GetScene())
			copy._TryToResolve(oSGoPtrResolvingChangeReason::NewTargetName);
	}
	_RefreshValueSetParents();
}

void oCExternalValuesGo::_Ui_AddParent()
{
	oTParentPtr& parent = m_aParents.Add();
	_Adopt(parent);
}

void oCExternalValuesGo::_RefreshValueSetParents()
{
	// Old links go first, so the early returns below leave none behind and a repeated call does
	// not add a parent twice.
	m_oValueSet.RemoveAllParents();
	if (m_oValueSet.GetTargetMetaClassId() == 0)
		return;
	oIMetaClass const* own = oCMetaClassLister::GrabInstance()->TryFindMetaClass(m_oValueSet.GetTargetMetaClassId());
	if (!own)
		return;
	for (oTParentPtr const& parent : m_aParents)
	{
		oCExternalValuesGo* values = static_cast<oCExternalValuesGo*>(parent.GetResolved());
		// Skips parents that are unresolved, that are this very object, or whose set has no class
		// yet.
		if (!values || values == this || values->m_oValueSet.GetTargetMetaClassId() == 0)
			continue;
		// If this set is for a class Derived, a parent set for Base or Derived is linked; if it is
		// for Base, one for Derived is not.
		oIMetaClass const* theirs = oCMetaClassLister::GrabInstance()->TryFindMetaClass(values->m_oValueSet.GetTargetMetaClassId());
		// A set for a sub-class (or an unrelated class) has fields this class lacks.
		if (theirs && own->IsKindOf(*theirs))
			m_oValueSet.AddParent(values->m_oValueSet);
	}
}

void oCExternalValuesGo::Apply() const
{
	if (oCGameObject* target = m_pTarget.GetResolved())
		m_oValueSet.ApplyValues(target);
}
