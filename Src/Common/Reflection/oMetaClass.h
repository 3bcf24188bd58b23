#pragma once
// Metaclasses: the run-time description of one reflected type.
//
// oIMetaItem -> oIMetaType (a type) -> oIMetaClass (a class-like type)
//   -> oCKindMetaClass (a class in the class tree) -> oCMetaClass (a
//   registered class with members and object functions).

#include "Kernel/Containers/oList.h"
#include "Reflection/oMetaItem.h"

class oIMetaAspect;
class oIMetaAdapter;
class oIMetaField;
class oIMetaAttribute;
class oIMetaProperty;
class oIMetaMethod;
class oIMetaFunction;
class oIMetaClass;
class oCKindMetaClass;
class oCMetaClass;
class oISerializer;
class oIDocWriter;

struct oSSizeAndAlign
{
	static constexpr size_t c_uNoLine = ~size_t(0);
	size_t m_uSize;
	size_t m_uAlign;
	// The offset whose byte an allocated object starts a cache line with (a
	// line-placed class, see oNew), or c_uNoLine.
	size_t m_uLineAt = c_uNoLine;
};

// Every meta type object in existence is on one global list.
class oIMetaType : public oIMetaItem, public oCTGlobalListNode<oIMetaType, 0u>
{
public:
	oIMetaType(unsigned id, bool isConst, bool flag1, bool flag2);
	~oIMetaType() override;

	virtual void AppendId(oCMetaTypeFullId& fullId) const;
	virtual void AppendName(oCTString<char>& out) const;
	virtual void AppendName(oCTString<wchar_t>& out) const;
	virtual void AppendLabel(oCTString<char>& out) const;
	virtual void AppendLabel(oCTString<wchar_t>& out) const;
	virtual void BuildFinalName() {}
	virtual void CleanFinalName();
	virtual bool IsKindOf(oIMetaType const& other) const = 0;
	virtual bool Equals(oIMetaType const& other) const = 0;
	virtual oSSizeAndAlign GetObjectSizeAndAlign() const { return {0, 0}; }
	virtual oIMetaAspect const* GetDefaultAspect() const { return nullptr; }
	virtual oIMetaAdapter const* FindAdapter(oIMetaClass const& api, oIMetaAspect const& aspect, bool recursive) const;
	virtual oIMetaType const* GetObjectBestMetaType(void const* object) const { return this; }
	virtual void* AllocateObject() const;
	virtual void DeallocateObject(void* object) const;
	// Both answer false (and build nothing) when the type cannot build objects.
	virtual bool DefaultConstructObject(void* object) const { return false; }
	virtual bool CopyConstructObject(void* object, void const* source) const { return false; }
	virtual void DestructObject(void* object) const {}
	virtual bool TestObjectsEquality(void const* a, void const* b) const;
	// Serialization of a whole value; false where the type provides none.
	virtual bool SerializeObject(void* object, oISerializer& serializer, char const* name) const { return false; }
	virtual void const* GetSerializer() const { return nullptr; }
	virtual oCVersion GetSerializationVersion() const { return oCVersion(0, 0); }
	virtual oIMetaItemUserData* FindIconDataRec() const { return GetIconData(); }

	// Null when the type cannot build an object (abstract, kind-only, no
	// object functions): creation by id fails cleanly instead of running a
	// missing constructor.
	void* CreateObject() const;
	void* CopyCreateObject(void const* source) const;
	void DestroyObject(void* object) const;
	void* FindAdaptedApi(oIMetaClass const& api, oIMetaAspect const& aspect, bool recursive) const;

	// Registry bookkeeping: a registered type reports changes of its name or
	// id so that the registry's indexes stay right.
	bool _IsRegistered() const { return m_bRegistered; }
	void _SetRegistered(bool registered) { m_bRegistered = registered; }

protected:
	void _NotifyRegistryChange(bool idChanged) const;

private:
	bool m_bRegistered = false;
};

// Direct children of a class, newest first.
struct oSMetaClassChildList
{
	unsigned m_uCount = 0;
	oCKindMetaClass* m_pFirst = nullptr;
	oCKindMetaClass* m_pLast = nullptr;
};

// Own adapters of a class, newest first.
struct oSMetaAdapterList
{
	unsigned m_uCount = 0;
	oIMetaAdapter* m_pFirst = nullptr;
	oIMetaAdapter* m_pLast = nullptr;
};

class oIMetaClass : public oIMetaType
{
public:
	oIMetaClass(unsigned id, bool flag1, bool flag2, bool plain, bool abstract);

	unsigned GetItemType() const override { return oSMetaItemType::Class; }
	void SetName(oCTStr<char> const& name) override;
	void CleanFinalName() override;
	bool Equals(oIMetaType const& other) const override { return &other == this; }
	oIMetaAspect const* GetDefaultAspect() const override;
	oIMetaAdapter const* FindAdapter(oIMetaClass const& api, oIMetaAspect const& aspect, bool recursive) const override;
	oIMetaItemUserData* FindIconDataRec() const override;

	virtual void Initialize() { AddFlags(oSMetaFlags::Initialized); }
	virtual void SetObjectSizeAndAlign(size_t size, size_t align) {}
	virtual void WriteMemoryLayout(oIDocWriter& writer) const;
	virtual void GetFields(oCTVector<oIMetaField const*>& out, bool withSuper) const {}
	virtual oIMetaField const* GetFields() const { return nullptr; }
	virtual oCTVector<oIMetaAttribute*> const& GetAttributes() const;
	virtual oCTVector<oIMetaProperty*> const& GetProperties() const;
	virtual void GetMethods(oCTVector<oIMetaMethod const*>& out, bool withSuper) const {}
	virtual oCTVector<oIMetaMethod*> const& GetMethods() const;
	virtual oCTVector<oIMetaFunction*> const& GetFunctions() const;
	virtual oCTVector<oIMetaAspect*> const& GetAspects() const;
	virtual oSMetaAdapterList const& GetAdapters() const;
	virtual void PassToChildren();
	virtual oSMetaClassChildList const& GetChildClasses() const;
	virtual oIMetaClass const* GetSuperClass() const { return nullptr; }
	virtual oCVersion GetVersion() const { return oCVersion(0, 0); }

	// Registry bookkeeping (see oIMetaType): hides oIMetaItem::SetId.
	void SetId(unsigned id);

	// Member look-ups; recursive continues into the super classes, nearest first.
	oIMetaField const* FindField(unsigned id, bool recursive) const;
	oIMetaAttribute const* FindAttribute(unsigned id, bool recursive) const;
	oIMetaProperty const* FindProperty(unsigned id, bool recursive) const;
	oIMetaMethod const* FindMethod(unsigned id, bool recursive) const;
	oIMetaFunction const* FindFunction(unsigned id, bool recursive) const;
	oIMetaAspect const* FindAspect(unsigned id, bool recursive) const;
	oIMetaAttribute const* FindAttributeByOffset(size_t offset, bool recursive) const;
	oIMetaProperty const* FindPropertyByName(char const* name, bool recursive) const;
	oIMetaAdapter const* FindAdapter(unsigned id, bool recursive) const;
	using oIMetaType::FindAdapter;

	// Callbacks on every field (along the chain, newest first) or method.
	template <class F>
	void IterateFields(F&& call, bool withSuper) const;
	template <class F>
	void IterateMethods(F&& call, bool withSuper) const;

	oIMetaClass const* GetRootClass() const;
	bool IsChildOfClass(oIMetaClass const& ancestor) const;
	static oIMetaClass const* ComputeBestCommonMetaClass(oIMetaClass const* a, oIMetaClass const* b);

	void GetAllAspects(oCTVector<oIMetaAspect const*>& out) const;
	unsigned GetAllAdaptedAspects(oCTVector<oIMetaAspect const*>& out) const;
	unsigned GetAllAdaptedAspects(oCTBuffer<oIMetaAspect const*>& out) const;
	oIMetaItemUserData* FindUserDataRec(unsigned typeId) const;

	void ComputeInheritedClasses(oCTVector<oIMetaClass const*>& out, bool all) const;
	template <class F>
	void IterateInheritedClasses(F&& call, bool all) const;

	bool IsNullMetaClass() const;
	bool IsAbstract() const { return HasFlags(oSMetaFlags::Abstract); }
	// Offered for creation: neither abstract nor obsolete.
	bool IsCreatable() const { return (GetFlags() & (oSMetaFlags::Abstract | oSMetaFlags::Obsolete)) == 0; }

	// No kind check: the caller passes a metaclass of a kind of T.
	template <class T>
	T* CreateObjectPtrT() const { return static_cast<T*>(CreateObject()); }
};

class oCKindMetaClass : public oIMetaClass
{
public:
	oCKindMetaClass();
	~oCKindMetaClass() override;

	void Clear() override;
	bool IsKindOf(oIMetaType const& other) const override;
	oIMetaType const* GetObjectBestMetaType(void const* object) const override;
	oSMetaClassChildList const& GetChildClasses() const override { return m_oChildren; }
	oIMetaClass const* GetSuperClass() const override { return m_pSuperClass; }

	// Links the class at the head of the super class's child list.
	void SetSuperClass(oIMetaClass& super);
	oIMetaClass const* GetObjectBestMetaClass(void const* object) const;

	typedef oIMetaClass const* (*oTBestMetaClassFunc)(void const*);
	void SetBestMetaClassFunction(oTBestMetaClassFunc func) { m_pBestMetaClass = func; }

	oCKindMetaClass* GetNextSibling() const { return m_pNextSibling; }
	oCKindMetaClass* GetPreviousSibling() const { return m_pPreviousSibling; }

protected:
	void _DetachChildren();

	oCKindMetaClass* m_pNextSibling = nullptr;
	oCKindMetaClass* m_pPreviousSibling = nullptr;
	oSMetaClassChildList* m_pOwnerList = nullptr;
	oIMetaClass* m_pSuperClass = nullptr;
	oSMetaClassChildList m_oChildren;
	oTBestMetaClassFunc m_pBestMetaClass = nullptr;
};

class oCMetaClass : public oCKindMetaClass
{
public:
	typedef void (*oTConstructFunc)(void*);
	typedef void (*oTCopyFunc)(void*, void const*);
	typedef void (*oTDestructFunc)(void*);
	typedef bool (*oTEqualityFunc)(void const*, void const*);

	oCMetaClass();
	~oCMetaClass() override;

	void Clear() override;
	oSSizeAndAlign GetObjectSizeAndAlign() const override { return {m_uObjectSize, m_uObjectAlign, m_uObjectLineAt}; }
	oIMetaAspect const* GetDefaultAspect() const override;
	bool DefaultConstructObject(void* object) const override;
	bool CopyConstructObject(void* object, void const* source) const override;
	void DestructObject(void* object) const override;
	bool TestObjectsEquality(void const* a, void const* b) const override;
	void Initialize() override;
	void SetObjectSizeAndAlign(size_t size, size_t align) override
	{
		m_uObjectSize = size;
		m_uObjectAlign = align;
	}
	// Objects allocated by the metaclass start a cache line with the byte at
	// that offset (oSSizeAndAlign::c_uNoLine: none).
	void SetObjectLineAt(size_t lineAt) { m_uObjectLineAt = lineAt; }
	void GetFields(oCTVector<oIMetaField const*>& out, bool withSuper) const override;
	oIMetaField const* GetFields() const override { return m_pFieldChain; }
	oCTVector<oIMetaAttribute*> const& GetAttributes() const override { return m_vpAttributes; }
	oCTVector<oIMetaProperty*> const& GetProperties() const override { return m_vpProperties; }
	void GetMethods(oCTVector<oIMetaMethod const*>& out, bool withSuper) const override;
	oCTVector<oIMetaMethod*> const& GetMethods() const override { return m_vpMethods; }
	oCTVector<oIMetaFunction*> const& GetFunctions() const override { return m_vpFunctions; }
	oCTVector<oIMetaAspect*> const& GetAspects() const override { return m_vpAspects; }
	oSMetaAdapterList const& GetAdapters() const override { return m_oAdapters; }
	oCVersion GetVersion() const override { return m_oVersion; }

	void SetVersion(oCVersion version) { m_oVersion = version; }
	void SetVersion(uint32_t word) { m_oVersion = oVersionFromWord(word); }

	void SetObjectFunctions(oTConstructFunc construct, oTCopyFunc copy, oTDestructFunc destruct)
	{
		m_pDefaultConstruct = construct;
		m_pCopyConstruct = copy;
		m_pDestruct = destruct;
	}
	void SetEqualityFunction(oTEqualityFunc func) { m_pEquality = func; }
	bool HasDefaultConstructor() const { return m_pDefaultConstruct != nullptr; }

	// Member registration.
	void RegisterAttribute(oIMetaAttribute& attribute);
	void RegisterProperty(oIMetaProperty& property);
	void RegisterMethod(oIMetaMethod& method);
	void RegisterFunction(oIMetaFunction& function);
	void RegisterAspect(oIMetaAspect& aspect, unsigned id, oCTStr<char> const& name);
	void AddMetaAdapter(oIMetaAdapter& adapter, oIMetaAspect const* aspect, unsigned id, oCTStr<char> const& name);
	void AddMetaField(oIMetaField& field, unsigned id, oCTStr<char> const& name);
	bool FindMember(unsigned id, bool recursive) const;
	oIMetaAspect const* GrabDefaultAspect() const { return GetDefaultAspect(); }

protected:
	void _AddMetaMember(class oIMetaMember& member, unsigned id, oCTStr<char> const& name);
	void _LinkField(oIMetaField& field);
	void _UnlinkFieldChain();
	void _DeleteMembers(bool clearFirst);

	oCVersion m_oVersion{1, 0};
	oCTVector<oIMetaAttribute*> m_vpAttributes;
	oCTVector<oIMetaProperty*> m_vpProperties;
	oIMetaField* m_pFieldChain = nullptr;
	oCTVector<oIMetaMethod*> m_vpMethods;
	oCTVector<oIMetaFunction*> m_vpFunctions;
	oCTVector<oIMetaAspect*> m_vpAspects;
	oSMetaAdapterList m_oAdapters;
	oTConstructFunc m_pDefaultConstruct = nullptr;
	oTCopyFunc m_pCopyConstruct = nullptr;
	oTDestructFunc m_pDestruct = nullptr;
	oTEqualityFunc m_pEquality = nullptr;
	size_t m_uObjectSize = 0;
	size_t m_uObjectAlign = 0;
	size_t m_uObjectLineAt = oSSizeAndAlign::c_uNoLine;
};

// The metaclass of a template instance: its full type id is the template's
// own id followed by the ids of its arguments, and its final name is built
// from the arguments' names once every class exists.
class oCTemplateMetaClass : public oCMetaClass
{
public:
	static constexpr unsigned c_uMaxArguments = 4;

	oCTemplateMetaClass(oCTStr<char> const& templateName, oIMetaType const* const* arguments, unsigned count);

	void AppendId(oCMetaTypeFullId& fullId) const override;
	void BuildFinalName() override;
	void CleanFinalName() override;

	unsigned GetArgumentsCount() const { return m_uArguments; }
	oIMetaType const* GetArgument(unsigned i) const { return m_apArguments[i]; }

private:
	oCTStr<char> m_sTemplateName;
	oIMetaType const* m_apArguments[c_uMaxArguments] = {};
	unsigned m_uArguments = 0;
	bool m_bFinalName = false;
};

// The registry of every metaclass. Look-ups answer the first registered
// match, in registration order, as a linear scan would; they go through
// indexes kept in step with registration.
class oCMetaClassLister
{
public:
	static oCMetaClassLister* GrabInstance();

	void RegisterMetaClassInit(void (*init)());
	// Refuses (false, reported) a class whose full id is taken, or a
	// one-id class whose class id is taken; the refused metaclass is kept
	// alive, unlisted, until termination.
	bool RegisterMetaClass(oIMetaClass& meta, void (*staticConstructor)(oIMetaClass&));

	oCTVector<oIMetaClass const*> const& GetMetaClasses() const;
	bool HasMetaClass(oIMetaClass const& meta) const;

	oIMetaClass* TryFindMetaClass(unsigned classId) const;
	oIMetaClass* FindMetaClass(unsigned classId) const { return TryFindMetaClass(classId); }
	oIMetaClass* TryFindMetaClassByName(char const* name, bool caseSensitive) const;
	oIMetaClass* FindMetaClassByName(char const* name) const { return TryFindMetaClassByName(name, true); }
	oIMetaClass* TryFindMetaClassByFullId(oCMetaTypeFullId const& fullId) const;
	oIMetaClass* FindMetaClassByFullId(oCMetaTypeFullId const& fullId) const { return TryFindMetaClassByFullId(fullId); }

	void ComputeInheritedClasses(oIMetaClass const& base, oCTVector<oIMetaClass const*>& out) const;
	void ComputeAllInheritedClasses(oIMetaClass const& base, oCTVector<oIMetaClass const*>& out, bool includeAbstract) const;
	// The callback answers 0 to continue, anything else stops.
	template <class F>
	void IterateInheritedClasses(oIMetaClass const& base, F&& call) const;
	template <class F>
	void IterateAllInheritedClasses(oIMetaClass const& base, F&& call) const;

	static void SimplifyTypeName(oCTString<char>& name);
	static oIMetaClass* _GrabNullMetaClass();

	void InitializeRegisteredMetaClasses();
	void InvokeStaticConstructors();
	void TerminateRegisteredMetaClasses();

	// Uniqueness of the registered ids: true when no two registered classes
	// share a full id and no one-id class shares its id with another class.
	// Every refusal and every clash found is printed.
	bool CheckUniqueClassIds() const;
	unsigned GetRefusedCount() const;
	// The result of the check run at start-up (hook 7000).
	static bool GetStartUpCheckResult();

	// Index bookkeeping (called by oIMetaType when a registered type changes).
	static void _OnRegisteredTypeChanged(bool idChanged);
};

// The category given to every member registered while it is set.
extern oCTStr<char> g_sCurrentCategory;

// The placeholder metaclass pointer between static initialisation and hook 7000:
// the address of a static block sized and aligned as a metaclass, so that
// converting it to a base pointer is well defined. It is never dereferenced.
struct alignas(oIMetaClass) oSMetaClassMarkerBlock
{
	unsigned char m_aBytes[sizeof(oIMetaClass)];
};
inline oIMetaClass* oGetMetaClassMarker()
{
	static oSMetaClassMarkerBlock s_oMarker;
	return reinterpret_cast<oIMetaClass*>(&s_oMarker);
}
inline bool oIsMetaClassReady(oIMetaClass const* meta) { return meta && meta != oGetMetaClassMarker(); }

// --- templates ---------------------------------------------------------------

template <class F>
void oIMetaClass::IterateInheritedClasses(F&& call, bool all) const
{
	if (all)
		oCMetaClassLister::GrabInstance()->IterateAllInheritedClasses(*this, call);
	else
		oCMetaClassLister::GrabInstance()->IterateInheritedClasses(*this, call);
}

template <class F>
void oCMetaClassLister::IterateInheritedClasses(oIMetaClass const& base, F&& call) const
{
	for (oIMetaClass const* meta : GetMetaClasses())
		if (meta->GetSuperClass() == &base && call(*meta) != 0)
			return;
}

template <class F>
void oCMetaClassLister::IterateAllInheritedClasses(oIMetaClass const& base, F&& call) const
{
	for (oIMetaClass const* meta : GetMetaClasses())
		if (meta != &base && meta->IsKindOf(base) && call(*meta) != 0)
			return;
}
