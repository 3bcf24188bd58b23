/*
 * Keeps several target names under one owner and target class, and runs the resolve, scene-change
 * and unresolve steps over the whole list. Initialize has to come before ResolveAllGo, since
 * entries without an owner find nothing. Names may be loaded before or after Initialize, because
 * both paths end in _Rebuild. That call drops a held object without telling the owner, so it
 * belongs on unresolved entries.
 */
#include "Engine/Pointers/oGoPtrList.h"

#include "Engine/Objects/oGameObject.h"
#include "Reflection/oMetaClass.h"

void oCGoPtrList::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("GameObject Array");
}
oREGISTER_CLASS(oCGoPtrList)

void oCGoPtrList::Initialize(oIGoPtrOwner& owner)
{
	Initialize(owner, *oCTRegisterClass<oCGameObject>::MetaClass());
}

void oCGoPtrList::Initialize(oIGoPtrOwner& owner, oIMetaClass const& targetClass)
{
	m_pOwner = &owner;
	m_pTargetClass = &targetClass;
	for (oCTGoPtr<oCGameObject>& pointer : m_aPointers)
		_Rebuild(pointer);
}

void oCGoPtrList::_Rebuild(oIGoPtr& pointer) const
{
	pointer._Rebuild(m_pOwner, m_pTargetClass ? *m_pTargetClass : *oCTRegisterClass<oCGameObject>::MetaClass());
}

// A name added after ResolveAllGo stays unresolved until ResolveAllGo runs again, because _Rebuild
// resets the wanted flag.
void oCGoPtrList::AddTargetName(oCTStr<char> const& name)
{
	oCTGoPtr<oCGameObject>& pointer = m_aPointers.Add();
	pointer.SetTargetName(name);
	_Rebuild(pointer);
}

void oCGoPtrList::ResolveAllGo()
{
	for (oCTGoPtr<oCGameObject>& pointer : m_aPointers)
		pointer._TryToResolve(oSGoPtrResolvingChangeReason::OwnerRegistration);
	m_bResolved = true;
}

void oCGoPtrList::UnresolveAllGo()
{
	for (oCTGoPtr<oCGameObject>& pointer : m_aPointers)
		pointer.Unresolve();
	m_bResolved = false;
}

void oCGoPtrList::SceneChange()
{
	for (oCTGoPtr<oCGameObject>& pointer : m_aPointers)
		pointer.SceneChanged();
}

void oCGoPtrList::SwapTargetNames(unsigned a, unsigned b)
{
	if (a >= m_aPointers.GetLength() || b >= m_aPointers.GetLength() || a == b)
		return;
	// Copied because the next call overwrites this name.
	oCTString<char> const first(m_aPointers[a].GetTargetName());
	m_aPointers[a].SetTargetName(m_aPointers[b].GetTargetName());
	m_aPointers[b].SetTargetName(first);
}

bool oCGoPtrList::Serialize(oISerializer& s)
{
	if (!oISerializable::Serialize(s))
		return false;
	if (s.IsSaving())
	{
		unsigned count = m_aPointers.GetLength();
		if (!s.Serialize(count, "Vector.Length"))
			return false;
		for (oCTGoPtr<oCGameObject>& pointer : m_aPointers)
			if (!pointer.Serialize(s))
				return false;
		return true;
	}
	m_aPointers.Clear();
	unsigned count = 0;
	if (!_oReadVectorLength(s, count))
		return false;
	m_aPointers.Reserve(oReadReserveCount(count));
	for (unsigned i = 0; i < count; ++i)
	{
		oCTGoPtr<oCGameObject>& pointer = m_aPointers.Add();
		if (!pointer.Serialize(s))
		{
			// A failed read leaves an empty list, not the entries read so far.
			m_aPointers.Clear();
			return false;
		}
		// Without an owner yet, the names wait for Initialize to rebuild them.
		if (m_pOwner)
			_Rebuild(pointer);
	}
	return true;
}
