#pragma once
// Resource libraries: one static oCTLibrary<T> per resource class serves the
// requests for resources of that class. It finds a resource already made for
// the same reference and request word, or creates, loads and installs one
// from the archive entry the reference names, or hands out its default
// resource. It owns every resource it made and destroys them when flushed.
// oCLibraryManager is the registry of all libraries. Loading is synchronous.

#include "Kernel/Containers/oList.h"
#include "Kernel/Containers/oRefCount.h"
#include "Kernel/Runtime/oSingleton.h"
#include "Resource/oResource.h"
#include "Resource/oResourceRef.h"
#include "Resource/oResourceRefMetaClass.h"

class oCArchive;
class oCArchiveManager;

template <class T>
using oCTResourcePtr = oCTRefCountPointer<T, oCRefCounted>;

struct EHardwareRessourceContext
{
	enum Type : unsigned int
	{
		None = 0,
		Graphics = 1,
	};
};

// An intrusive list of resources (through their next and previous links).
struct oSResourceList
{
	unsigned int m_uCount = 0;
	oIResource* m_pHead = nullptr;
	oIResource* m_pTail = nullptr;

	void PushFront(oIResource& resource);
	void Remove(oIResource& resource);
};

class oILibrary : public oIRefCountOwner, public oCTGlobalListNode<oILibrary>
{
public:
	static constexpr unsigned c_uLibraryUserDataId = 5486157;

	void ObjectRefCountReachedZero(oCRefCountObject& counter) override;
	oILibrary();
	~oILibrary() override;
	oILibrary(oILibrary const&) = delete;
	oILibrary& operator=(oILibrary const&) = delete;

	virtual oIMetaClass const* GetResourceMetaClass() const = 0;
	virtual void RequestResource(oCResourceRef const& ref, oCRscRequest const& request, oCTResourcePtr<oIResource>& ptr) = 0;
	virtual oCRscRequest GetDefaultRscRequest() const { return oCRscRequest(oCRscRequest::Default); }
	virtual oIResource* _CreateResource() = 0;
	virtual void _DestroyResource(oIResource& resource) = 0;

	void _RequestResource(oCResourceRef const& ref, oCRscRequest const& request, oCTResourcePtr<oIResource>& ptr);
	oIResource* FindResource(oCResourceRef const& ref, oCRscRequest const& request) const;
	oIResource* LoadAndReturnDefaultRessource();
	bool FlushResource(oIResource& resource);
	bool FlushFileResource(oIResource& resource);
	bool FlushDynamicResource(oIResource& resource);
	unsigned int FlushFileResources();
	// Destroys every pending resource nothing holds; a held one stays pending.
	unsigned int FlushPendingResources();
	// Empties the file and dynamic lists. A resource is destroyed only once
	// nothing holds it: destroying one lets go of those it held (a companion
	// in this library, a variant in another), which then go too. One still
	// held stays pending, out of reach of requests, until a later flush finds
	// it released.
	void Clear();
	void ReloadResource(oCResourceRef const& ref);
	void ReloadResource(oIResource& resource);
	void ReloadAll();
	void UninstallUnloadAll(oCTVector<oIResource*>& out);
	void ReloadInstall(oCTBuffer<oIResource*> const& resources);
	void HardwareContextLost();
	void HardwareContextRestored();
	void _InstallResourceNow(oIResource& resource);
	void _UnInstallResourceNow(oIResource& resource) { resource.UninstallResource(false); }
	void _AddResourceToInstall(oIResource& resource) { _InstallResourceNow(resource); }
	void ProcessPendingAsyncInstalls() {}
	void ProcessPendingAsyncNotifs() {}
	void Dump(bool) const {}
	void DumpCSV(oCTString<char>& out) const;

	oSResourceList const& GetFileResources() const { return m_oFileResources; }
	oSResourceList const& GetDynamicResources() const { return m_oDynamicResources; }
	oSResourceList const& GetPendingResources() const { return m_oPendingResources; }
	oCResourceRef const& GetDefaultReference() const { return m_oDefaultRef; }
	oIResource* GetDefaultResource() const { return m_pDefaultResource; }

	EHardwareRessourceContext::Type m_eHardwareContext = EHardwareRessourceContext::None;
	int m_iPriority = 1;
	static unsigned int ms_uInternalUnnamedResourceCounter;

private:
	struct oSIndex;
	// path has '/' separators; a file-name search may replace it.
	void _ArchiveRequest(oCArchive& archive, oCTString<char>& path, oCRscRequest const& request, oCTResourcePtr<oIResource>& ptr);
	oIResource* _FindResource(oCTStr<char> const& archiveId, oCTStr<char> const& path, oCRscRequest const& request) const;
	void _DestroyNow(oIResource& resource);
	bool _UseCooking(oIResource const& resource) const;
	void _IndexAdd(oIResource& resource);
	void _IndexRemove(oIResource& resource);

	oCResourceRef m_oDefaultRef;
	oIResource* m_pDefaultResource = nullptr;
	oSResourceList m_oFileResources;
	oSResourceList m_oDynamicResources;
	oSResourceList m_oPendingResources;
	oSIndex* m_pIndex = nullptr; // file resources by path hash
	// While Clear runs: pending resources whose last holder let go, to be
	// destroyed by that Clear.
	oSResourceList* m_pReleasedWhileClearing = nullptr;
};

template <class T>
class oCTLibrary : public oILibrary
{
public:
	explicit oCTLibrary(bool = true) {}
	~oCTLibrary() override { Clear(); }

	oIMetaClass const* GetResourceMetaClass() const override { return oCTRegisterClass<T>::MetaClass(); }
	void RequestResource(oCResourceRef const& ref, oCRscRequest const& request, oCTResourcePtr<oIResource>& ptr) override
	{
		_RequestResource(ref, request, ptr);
	}
	oIResource* _CreateResource() override
	{
		// The general allocator, not a pool: static libraries are cleared after
		// the pools were released at shut-down.
		T* resource = new T();
		resource->m_pLibrary = this;
		resource->SetRefCountOwner(this);
		return resource;
	}
	void _DestroyResource(oIResource& resource) override
	{
		delete static_cast<T*>(&resource);
	}

	// A typed request: always a resource (the default one at worst).
	oCTResourcePtr<T> Request(oCResourceRef const& ref, oCRscRequest const& request)
	{
		oCTResourcePtr<oIResource> ptr;
		_RequestResource(ref, request, ptr);
		return oCTResourcePtr<T>(static_cast<T*>(ptr.Get()));
	}
};

// A reference whose class is always T, with the resource it loaded. Every
// typed reference the program holds has its metaclass queued at start-up.
template <class T>
class oCTResourceRef : public oCResourceRef
{
public:
	oCTResourceRef() : oCResourceRef(oCTRegisterClass<T>::MetaClass()) { (void)ms_bMetaClassQueued; }
	oCTResourceRef(oCTStr<char> const& archiveId, oCTStr<char> const& path) : oCResourceRef(archiveId, path, oCTRegisterClass<T>::MetaClass())
	{
		(void)ms_bMetaClassQueued;
	}
	oCTResourceRef& operator=(oCResourceRef const& ref)
	{
		m_pResource.Clear();
		m_sArchiveId = ref.m_sArchiveId;
		m_sPath = ref.m_sPath;
		m_bEmpty = ref.m_bEmpty;
		m_pResourceClass = oCTRegisterClass<T>::MetaClass();
		return *this;
	}
	void Unload() { m_pResource.Clear(); }
	T* Get() const { return m_pResource.Get(); }

	oCTResourcePtr<T> m_pResource;

private:
	static inline bool const ms_bMetaClassQueued = oCTRegisterResourceRefClass<T>::Register();
};

oILibrary* oFindLibraryFromResourceClass(oIMetaClass const& resourceClass);
// Loads through the class's library; an empty reference releases ptr. A null
// request means the library's default request.
void _oLoadResourceByType(oCResourceRef const& ref, oIMetaClass const& resourceClass, oCTResourcePtr<oIResource>& ptr,
	oCRscRequest const* request);
bool _oFindFirstMatchResourceRequest(oCResourceRef const& ref, oIMetaClass const& resourceClass, oCRscRequest& out);
// A typed reference loaded through its class's library (default request)
// into its own resource pointer.
template <class T>
void oLoadTypedResourceRef(oCTResourceRef<T>& ref)
{
	oIMetaClass const* meta = oCTRegisterClass<T>::MetaClass();
	if (!meta)
		return;
	oCTResourcePtr<oIResource> loaded;
	_oLoadResourceByType(ref, *meta, loaded, nullptr);
	ref.m_pResource = static_cast<T*>(loaded.Get());
}

class oCLibraryManager : public oCTSingleton<oCLibraryManager>
{
public:
	void Init(oCArchiveManager& archiveManager);
	void RegisterAllLibraries();
	void RegisterLibrary(oILibrary& library) { m_apLibraries.AddCopy(&library); }
	void UnregisterLibrary(oILibrary& library);
	oILibrary* FindLibrary(oIMetaClass const& resourceClass) const;
	void PreGameUpdate();
	void PostGameUpdate() { FlushPendingResources(false); }
	unsigned int FlushPendingResources(bool repeat);
	unsigned int ForceFlushDynamicAndFileResources();
	unsigned int CountFileResources() const;
	unsigned int CountDynamicResources() const;
	void ReloadResource(oCResourceRef const& ref);
	void ReloadResourceAll();
	void HardwareContextLost(EHardwareRessourceContext::Type type);
	void HardwareContextRestored(EHardwareRessourceContext::Type type);
	void DumpAllLibraries(bool) const {}
	void DumpAllLibrariesCSV(oCTString<char>& out) const;
	void ClearAllLibraries();
	void ShutDown();
	void _ResourceDiskChangeDeleted(oCArchiveManager&) {}
	oCTVector<oILibrary*> const& GetLibraries() const { return m_apLibraries; }

private:
	oCTVector<oILibrary*> m_apLibraries;
	oCArchiveManager* m_pArchiveManager = nullptr;
};

extern oCLibraryManager g_oLibraryManager;
