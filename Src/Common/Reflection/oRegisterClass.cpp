#include "Reflection/oRegisterClass.h"

void StaticConstructor(oIMetaClass&) {}

bool _oQueueMetaClassInit(bool& queued, oIMetaClass*& meta, void (*init)())
{
	if (queued)
		return true;
	queued = true;
	oCMetaClassLister::GrabInstance()->RegisterMetaClassInit(init);
	if (!oIsMetaClassReady(meta))
		meta = oGetMetaClassMarker();
	return true;
}

oIMetaClass* _oInitializeClassMetaClass(oIMetaClass*& meta, oSClassRegistration const& info)
{
	oCMetaClassLister* lister = oCMetaClassLister::GrabInstance();

	// The full id: the class id, then a template instance's arguments.
	oIMetaType const* arguments[4] = {};
	oCMetaTypeFullId fullId;
	fullId.Append(info.m_uClassId, false);
	for (unsigned i = 0; i < info.m_uArguments; ++i)
	{
		arguments[i] = info.m_apArguments[i]();
		if (arguments[i])
			arguments[i]->AppendId(fullId);
	}
	// The same class asked again (as a template argument, say) already holds
	// its metaclass; another class under a taken id goes on to be refused by
	// the registry, which keeps the id for the first.
	if (oIMetaClass* found = lister->TryFindMetaClassByFullId(fullId); found && found == meta)
		return found;

	oCKindMetaClass* kind = nullptr;
	oCMetaClass* full = nullptr;
	if (info.m_bKindOnly)
		kind = oNew<oCKindMetaClass>();
	else if (info.m_uArguments)
	{
		// "oCTHolder<>" is the template's name; the final name is built at hook 3700.
		oCTStr<char> name(info.m_szName);
		uint32_t const bracket = name.FindFirstIndex('<');
		kind = full = oNew<oCTemplateMetaClass>(bracket == c_uStrNotFound ? name : oCTStr<char>(name.Sz(), bracket), arguments, info.m_uArguments);
	}
	else
		kind = full = oNew<oCMetaClass>();
	meta = kind;

	oIMetaClass* super = info.m_pInitializeSuper ? info.m_pInitializeSuper() : nullptr;
	if (!info.m_pInitializeSuper)
		oCTRegisterNativeClass<oCNullClass, 1>::InitializeMetaClass();

	if (full)
	{
		full->SetObjectSizeAndAlign(info.m_uSize, info.m_uAlign);
		full->SetObjectLineAt(info.m_uLineAt);
		full->SetObjectFunctions(info.m_pConstruct, info.m_pCopy, info.m_pDestruct);
	}
	kind->SetName(oCTStr<char>(info.m_szName));
	kind->SetId(info.m_uClassId);
	kind->RemoveFlags(oSMetaFlags::Plain | oSMetaFlags::Abstract);
	if (info.m_bAbstract || info.m_bKindOnly)
		kind->AddFlags(oSMetaFlags::Abstract);
	bool const registered = lister->RegisterMetaClass(*kind, info.m_bKindOnly ? nullptr : info.m_pStaticConstructor);
	if (registered && oIsMetaClassReady(super))
		kind->SetSuperClass(*super);
	kind->SetBestMetaClassFunction(info.m_pBestMetaClass);
	return kind;
}

// --- native types -----------------------------------------------------------------

static char const* const g_aszNativeClassNames[24] = {nullptr, "oCNullClass", "void", "oUInt8", "oInt8", "oUInt16",
	"oInt16", "oUInt", "oInt", "oBool", "oChar", "oSz", "oSzW", "oPtr", nullptr, "oFloat", "oDouble", nullptr, nullptr,
	nullptr, nullptr, "oCharW", "oUInt64", "oInt64"};

char const* _oGetNativeClassName(unsigned classId)
{
	return classId < 24 && g_aszNativeClassNames[classId] ? g_aszNativeClassNames[classId] : "";
}

class oCNativeMetaClass : public oCMetaClass
{
public:
	explicit oCNativeMetaClass(oSNativeClassFunctions const& functions) : m_oFunctions(functions) {}

	bool DefaultConstructObject(void* object) const override
	{
		if (!object)
			return false;
		m_oFunctions.m_pConstruct(object);
		return true;
	}
	bool CopyConstructObject(void* object, void const* source) const override
	{
		if (!object || !source)
			return false;
		m_oFunctions.m_pCopy(object, source);
		return true;
	}
	void DestructObject(void*) const override {}
	bool TestObjectsEquality(void const* a, void const* b) const override { return a && b && m_oFunctions.m_pEquals(a, b); }

private:
	oSNativeClassFunctions m_oFunctions;
};

oIMetaClass* _oInitializeNativeClass(oIMetaClass*& meta, unsigned classId, oSNativeClassFunctions const& functions)
{
	oCMetaClassLister* lister = oCMetaClassLister::GrabInstance();
	if (oIMetaClass* found = lister->TryFindMetaClass(classId))
		return meta = found;
	oCNativeMetaClass* native = oNew<oCNativeMetaClass>(functions);
	native->SetId(classId);
	native->AddFlags(oSMetaFlags::Kind1 | oSMetaFlags::Plain);
	native->RemoveFlags(oSMetaFlags::Kind2 | oSMetaFlags::Abstract);
	meta = native;
	native->SetName(oCTStr<char>(_oGetNativeClassName(classId)));
	native->SetObjectSizeAndAlign(functions.m_uSize, functions.m_uAlign);
	lister->RegisterMetaClass(*native, nullptr);
	return native;
}

oIMetaClass* _oInitializeVoidMetaClass()
{
	oCMetaClassLister* lister = oCMetaClassLister::GrabInstance();
	if (oIMetaClass* found = lister->TryFindMetaClassByName("void", true))
		return found;
	oCMetaClass* meta = oNew<oCMetaClass>();
	meta->SetName(oCTStrLiteral<char>("void"));
	meta->SetId(oSMetaTypeIds::Void);
	meta->SetVersion(oCVersion(1, 0));
	meta->AddFlags(oSMetaFlags::Plain);
	meta->SetObjectSizeAndAlign(0, 0);
	lister->RegisterMetaClass(*meta, nullptr);
	return meta;
}

oIMetaClass* oGetNativeMetaClass(unsigned classId) { return oCMetaClassLister::GrabInstance()->TryFindMetaClass(classId); }

oIMetaClass* oGetVoidMetaClass()
{
	oIMetaClass* meta = oCTRegisterNativeClass<void, oSMetaTypeIds::Void>::MetaClass();
	return oIsMetaClassReady(meta) ? meta : nullptr;
}

oIMetaClass* oGetNullClassMetaClass()
{
	oIMetaClass* meta = oCTRegisterNativeClass<oCNullClass, 1>::MetaClass();
	return oIsMetaClassReady(meta) ? meta : nullptr;
}

// Queues every native type, whichever source files use them.
struct oCNativeClassForceUse
{
	oCNativeClassForceUse()
	{
		oCTRegisterNativeClass<oCNullClass, 1>::Register();
		oCTRegisterNativeClass<void, 2>::Register();
		oCTRegisterNativeClass<unsigned char, 3>::Register();
		oCTRegisterNativeClass<signed char, 4>::Register();
		oCTRegisterNativeClass<unsigned short, 5>::Register();
		oCTRegisterNativeClass<short, 6>::Register();
		oCTRegisterNativeClass<unsigned int, 7>::Register();
		oCTRegisterNativeClass<int, 8>::Register();
		oCTRegisterNativeClass<bool, 9>::Register();
		oCTRegisterNativeClass<char, 10>::Register();
		oCTRegisterNativeClass<char const*, 11>::Register();
		oCTRegisterNativeClass<wchar_t const*, 12>::Register();
		oCTRegisterNativeClass<void*, 13>::Register();
		oCTRegisterNativeClass<float, 15>::Register();
		oCTRegisterNativeClass<double, 16>::Register();
		oCTRegisterNativeClass<wchar_t, 21>::Register();
		oCTRegisterNativeClass<unsigned long, 22>::Register();
		oCTRegisterNativeClass<unsigned long long, 22>::Register();
		oCTRegisterNativeClass<long, 23>::Register();
		oCTRegisterNativeClass<long long, 23>::Register();
	}
};
static oCNativeClassForceUse g_oNativeClassForceUse;
