/*
 * Builds, on demand, the metaclass of a typed game-object pointer and keys it by a two-part full
 * id: the shared pointer class id, then the target's class id. The initializer prepares the
 * target's metaclass, reuses a metaclass already registered under that id, and otherwise creates,
 * names and registers one below the oIGoPtr metaclass. Kind, aspect and adapter queries go to that
 * super metaclass.
 */
#include "Engine/Pointers/oGoPtrMetaClass.h"

#include "Kernel/Containers/oAlloc.h"

void oIGoPtrMetaClass::Init(oIGoPtrMetaClass& meta, unsigned targetClassId)
{
	meta.SetId(c_uClassId);
	meta.m_uTargetClassId = targetClassId;
}

void oIGoPtrMetaClass::StaticConstructor(oIMetaClass& meta)
{
	static_cast<oIGoPtrMetaClass&>(meta)._NameAfterTargetClass();
}

void oIGoPtrMetaClass::_NameAfterTargetClass()
{
	m_pTargetClass = oCMetaClassLister::GrabInstance()->TryFindMetaClass(m_uTargetClassId);
	// An unregistered target leaves name and label as they are; BuildFinalName comes here again
	// and can complete them later.
	if (!m_pTargetClass)
		return;
	oCTString<char> name("oCTGoPtr<");
	name += m_pTargetClass->GetName();
	name += '>';
	SetName(name);
	oCTString<char> label("Pointer to ");
	label += m_pTargetClass->GetLabel();
	SetLabel(label);
}

void oIGoPtrMetaClass::AppendId(oCMetaTypeFullId& fullId) const
{
	// Must append the same parts in the same order as the lookup key in
	// _oInitializeGoPtrMetaClass, or the search there would miss this metaclass.
	fullId.Append(GetId(), false);
	fullId.Append(m_uTargetClassId, false);
}

void oIGoPtrMetaClass::BuildFinalName()
{
	_NameAfterTargetClass();
}

bool oIGoPtrMetaClass::IsKindOf(oIMetaType const& other) const
{
	if (&other == this)
		return true;
	oIMetaClass const* super = oCTRegisterClass<oIGoPtr>::MetaClass();
	// Pointer types are not kin to each other, even when their targets are: only this metaclass
	// and the kinds of oIGoPtr match.
	return oIsMetaClassReady(super) && super->IsKindOf(other);
}

oIMetaAspect const* oIGoPtrMetaClass::GetDefaultAspect() const
{
	oIMetaClass const* super = oCTRegisterClass<oIGoPtr>::MetaClass();
	return super ? super->GetDefaultAspect() : nullptr;
}

oIMetaAdapter const* oIGoPtrMetaClass::FindAdapter(oIMetaClass const& api, oIMetaAspect const& aspect, bool recursive) const
{
	oIMetaClass const* super = oCTRegisterClass<oIGoPtr>::MetaClass();
	return super ? super->FindAdapter(api, aspect, recursive) : nullptr;
}

oIMetaClass* _oInitializeGoPtrMetaClass(oIMetaClass*& meta, unsigned targetClassId, oIMetaClass* (*initializeTargetClass)(),
	oSGoPtrObjectFunctions const& functions)
{
	oCMetaClassLister* lister = oCMetaClassLister::GrabInstance();
	initializeTargetClass();
	oCMetaTypeFullId fullId(oIGoPtrMetaClass::c_uClassId, false);
	fullId.Append(targetClassId, false);
	if (oIMetaClass* found = lister->TryFindMetaClassByFullId(fullId))
		return meta = found;

	oIGoPtrMetaClass* ptr = oNew<oIGoPtrMetaClass>();
	meta = ptr;
	oIGoPtrMetaClass::Init(*ptr, targetClassId);
	ptr->SetObjectSizeAndAlign(functions.m_uSize, functions.m_uAlign);
	ptr->SetObjectFunctions(functions.m_pConstruct, functions.m_pCopy, functions.m_pDestruct);
	ptr->RemoveFlags(oSMetaFlags::Plain | oSMetaFlags::Abstract);
	oIMetaClass* super = oCTRegisterClass<oIGoPtr>::InitializeMetaClass();
	// Named at once: one made after the static constructors ran reads right.
	oIGoPtrMetaClass::StaticConstructor(*ptr);
	if (lister->RegisterMetaClass(*ptr, &oIGoPtrMetaClass::StaticConstructor) && oIsMetaClassReady(super))
	{
		ptr->SetSuperClass(*super);
		// Initialize runs here only if registration has not already done it.
		if (!ptr->HasFlags(oSMetaFlags::Initialized))
			ptr->Initialize();
	}
	return ptr;
}
