/*
 * Makes one metaclass per typed reference and lets it answer for the plain reference class. The
 * initializer first makes the resource class, then looks for a metaclass already listed under the
 * same pair of ids, and only on a miss allocates, fills, names and registers a new one. Kind
 * tests, aspects and adapters are passed on to the metaclass of oCResourceRef, which gives no
 * answer until it is ready.
 */
#include "Resource/oResourceRefMetaClass.h"

void oIResourceRefMetaClass::Init(oIResourceRefMetaClass& meta, unsigned resourceClassId)
{
	meta.SetId(c_uClassId);
	meta.m_uResourceClassId = resourceClassId;
}

void oIResourceRefMetaClass::StaticConstructor(oIMetaClass& meta) { static_cast<oIResourceRefMetaClass&>(meta)._NameAfterResourceClass(); }

// Can run more than once, since both texts are built afresh. When the resource class is not listed
// yet, name and label stay as they were and a later call can set them. A class named oCTextStream
// with label "Text resource" gives "oCTResourceRef<oCTextStream>" and "Reference to Text
// resource".
void oIResourceRefMetaClass::_NameAfterResourceClass()
{
	m_pResourceClass = oCMetaClassLister::GrabInstance()->TryFindMetaClass(m_uResourceClassId);
	if (!m_pResourceClass)
		return;
	oCTString<char> name("oCTResourceRef<");
	name += m_pResourceClass->GetName();
	name += '>';
	SetName(name);
	oCTString<char> label("Reference to ");
	label += m_pResourceClass->GetLabel();
	SetLabel(label);
}

// Must append the same two ids in the same order as _oInitializeResourceRefMetaClass does, or its
// look-up would miss an existing metaclass. The first id is shared, so the second alone tells
// typed references apart.
void oIResourceRefMetaClass::AppendId(oCMetaTypeFullId& fullId) const
{
	fullId.Append(GetId(), false);
	fullId.Append(m_uResourceClassId, false);
}

void oIResourceRefMetaClass::BuildFinalName() { _NameAfterResourceClass(); }

oIMetaClass const* oIResourceRefMetaClass::_GetResourceRefClass() const
{
	oIMetaClass const* meta = oCTRegisterClass<oCResourceRef>::MetaClass();
	return oIsMetaClassReady(meta) ? meta : nullptr;
}

bool oIResourceRefMetaClass::IsKindOf(oIMetaType const& other) const
{
	// Tested first so that identity holds even while the reference class is not ready.
	if (&other == this)
		return true;
	oIMetaClass const* super = _GetResourceRefClass();
	return super && super->IsKindOf(other);
}

oIMetaAspect const* oIResourceRefMetaClass::GetDefaultAspect() const
{
	oIMetaClass const* super = _GetResourceRefClass();
	return super ? super->GetDefaultAspect() : nullptr;
}

oIMetaAdapter const* oIResourceRefMetaClass::FindAdapter(oIMetaClass const& api, oIMetaAspect const& aspect, bool recursive) const
{
	oIMetaClass const* super = _GetResourceRefClass();
	return super ? super->FindAdapter(api, aspect, recursive) : nullptr;
}

static bool oResourceRefMetaEquals(void const* a, void const* b)
{
	// A cast from void applies no base offset, so the oCResourceRef part must lie at the very
	// start of a typed reference.
	return *static_cast<oCResourceRef const*>(a) == *static_cast<oCResourceRef const*>(b);
}

oIMetaClass* _oInitializeResourceRefMetaClass(oIMetaClass*& meta, unsigned resourceClassId, oIMetaClass* (*initializeResourceClass)(),
	oSResourceRefObjectFunctions const& functions)
{
	oCMetaClassLister* lister = oCMetaClassLister::GrabInstance();
	// Must come before the naming below, which looks the resource class up in the lister.
	initializeResourceClass();
	oCMetaTypeFullId fullId(oIResourceRefMetaClass::c_uClassId, false);
	fullId.Append(resourceClassId, false);
	if (oIMetaClass* found = lister->TryFindMetaClassByFullId(fullId))
		return meta = found;

	oIResourceRefMetaClass* ref = oNew<oIResourceRefMetaClass>();
	// Stored before the calls below, so code they reach already sees this object through meta.
	meta = ref;
	oIResourceRefMetaClass::Init(*ref, resourceClassId);
	ref->SetObjectSizeAndAlign(functions.m_uSize, functions.m_uAlign);
	ref->SetObjectFunctions(functions.m_pConstruct, functions.m_pCopy, functions.m_pDestruct);
	ref->SetEqualityFunction(&oResourceRefMetaEquals);
	ref->RemoveFlags(oSMetaFlags::Plain | oSMetaFlags::Abstract);
	oIMetaClass* super = oCTRegisterClass<oCResourceRef>::InitializeMetaClass();
	// Named at once: one made after the static constructors ran still reads right.
	oIResourceRefMetaClass::StaticConstructor(*ref);
	if (lister->RegisterMetaClass(*ref, &oIResourceRefMetaClass::StaticConstructor) && oIsMetaClassReady(super))
	{
		// Reached only when registration succeeded and the reference class is ready; otherwise the
		// metaclass is returned without a super class.
		ref->SetSuperClass(*super);
		// The flag keeps Initialize from running again on a metaclass that has already been
		// through it.
		if (!ref->HasFlags(oSMetaFlags::Initialized))
			ref->Initialize();
	}
	return ref;
}
