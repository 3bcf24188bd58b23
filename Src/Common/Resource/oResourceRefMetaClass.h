#pragma once
// Metaclasses of references. oCResourceRef is a registered value type; every
// typed reference oCTResourceRef<T> gets a metaclass of its own whose full id
// is (c_uClassId, class id of T), whose super class is oCResourceRef's and
// whose aspects and adapters are those of oCResourceRef, so that tools and
// adapters made for references serve every typed reference.

#include "Reflection/oRegisterClass.h"
#include "Resource/oResourceRef.h"

template <>
struct oSTClassTraits<oCResourceRef>
{
	static constexpr unsigned c_uClassId = oCResourceRef::c_uClassId;
	typedef oCNullClass Super;
	static char const* ClassName() { return "oCResourceRef"; }
	static void StaticConstructor(oCMetaClass& meta);
	static constexpr bool c_bHasStaticConstructor = true;
	static constexpr bool c_bKindOnly = false;
	static constexpr bool c_bAbstract = false;
};

class oIResourceRefMetaClass : public oCMetaClass
{
public:
	static constexpr unsigned c_uClassId = 17615505; // 0x10CCA91, shared by every typed reference

	// Sets the class id and the id of the resource class referred to.
	static void Init(oIResourceRefMetaClass& meta, unsigned resourceClassId);
	// Finds the resource class; name "oCTResourceRef<class name>", label "Reference to <class label>".
	static void StaticConstructor(oIMetaClass& meta);

	void AppendId(oCMetaTypeFullId& fullId) const override;
	// Typed references made while the static constructors run get theirs here.
	void BuildFinalName() override;
	bool IsKindOf(oIMetaType const& other) const override;
	oIMetaAspect const* GetDefaultAspect() const override;
	using oCMetaClass::FindAdapter;
	oIMetaAdapter const* FindAdapter(oIMetaClass const& api, oIMetaAspect const& aspect, bool recursive) const override;

	oIMetaClass const* GetResourceClass() const { return m_pResourceClass; }
	unsigned GetResourceClassId() const { return m_uResourceClassId; }

private:
	void _NameAfterResourceClass();
	oIMetaClass const* _GetResourceRefClass() const;

	oIMetaClass const* m_pResourceClass = nullptr;
	unsigned m_uResourceClassId = 0;
};

// Object functions of one typed reference.
struct oSResourceRefObjectFunctions
{
	size_t m_uSize;
	size_t m_uAlign;
	oCMetaClass::oTConstructFunc m_pConstruct;
	oCMetaClass::oTCopyFunc m_pCopy;
	oCMetaClass::oTDestructFunc m_pDestruct;
};

// Finds or creates the metaclass of the typed reference to the resource class
// made by initializeResourceClass, and stores it in meta.
oIMetaClass* _oInitializeResourceRefMetaClass(oIMetaClass*& meta, unsigned resourceClassId, oIMetaClass* (*initializeResourceClass)(),
	oSResourceRefObjectFunctions const& functions);

template <class T>
class oCTResourceRef;

template <class T>
class oCTRegisterResourceRefClass
{
public:
	static inline oIMetaClass* ms_pMetaClass = nullptr;
	static oIMetaClass* MetaClass() { return ms_pMetaClass; }
	// Queued once, at the first typed reference to T the program holds.
	static bool Register() { return _oQueueMetaClassInit(ms_bQueued, ms_pMetaClass, &_QueuedInitialize); }
	static oIMetaClass* InitializeMetaClass()
	{
		typedef oCTResourceRef<T> Ref;
		return _oInitializeResourceRefMetaClass(ms_pMetaClass, oSTClassTraits<T>::c_uClassId, &oCTRegisterClass<T>::InitializeMetaClass,
			{sizeof(Ref), alignof(Ref), &_oTDefaultConstructObject<Ref>, &_oTCopyConstructObject<Ref>, &_oTDestructObject<Ref>});
	}

private:
	static void _QueuedInitialize() { InitializeMetaClass(); }
	static inline bool ms_bQueued = false;
};

// Made on first demand once the resource class exists, like the container types.
template <class T>
struct oSTMetaTypeOf<oCTResourceRef<T>>
{
	static oIMetaType const* Get()
	{
		typedef oCTRegisterResourceRefClass<T> Register;
		if (!oIsMetaClassReady(Register::MetaClass()) && oIsMetaClassReady(oCTRegisterClass<T>::MetaClass()))
			Register::InitializeMetaClass();
		return Register::MetaClass();
	}
	static oIMetaType const* Initialize() { return oCTRegisterResourceRefClass<T>::InitializeMetaClass(); }
};
