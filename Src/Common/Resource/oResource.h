#pragma once
// oIResource: the base of every piece of loadable data shared by reference
// count. A resource is created, found and destroyed only by the library of its
// class; it stands for an archive entry, or it is dynamic (no entry). This
// header also holds the request word, the resource events and the lock guard.

#include "Kernel/Containers/oRefCount.h"
#include "Kernel/Runtime/oSignal.h"
#include "Kernel/Strings/oString.h"
#include "Kernel/Containers/oVector.h"
#include "Reflection/oRegisterClass.h"
#include "Serialization/oSerializableBases.h"

class oCArchiveEntry;
class oCResourceRef;
class oILibrary;
class oIResourceEditor;

class oCRscRequest
{
public:
	enum : unsigned int
	{
		InstallNow = 0x1,
		AsyncFlag = 0x2,
		// The resource keeps its loaded data in memory once installed
		// (textures, mesh buffers).
		KeepRamData = 0x4,
		NeverCooked = 0x8,
		SearchAllArchives = 0x10,
		// Bits each resource class reads for itself and names
		// (oCTexture::c_uRqNoMips is ClassBit0); other classes ignore them,
		// but every bit stays part of the request's identity.
		ClassBit0 = 0x20,
		ClassBit1 = 0x40,
		ClassBit2 = 0x80,
		ClassBit3 = 0x100,
		ClassBit4 = 0x200,
		Default = 1,
		DefaultAsync = 3,
		DefaultMaterial = 5,
	};
	oCRscRequest() = default;
	oCRscRequest(unsigned int word) : m_uWord(word) {}
	unsigned int Get() const { return m_uWord; }
	bool Has(unsigned int bits) const { return (m_uWord & bits) != 0; }
	bool operator==(oCRscRequest const& o) const { return m_uWord == o.m_uWord; }
	unsigned int m_uWord = 0;
};

class oIResource;

struct oCRscEvent
{
	enum EKind : unsigned int
	{
		LoadingDone = 0,
		Unloading = 1,
		Reloading = 2,
		Reloaded = 3,
	};
	oIResource* m_pResource;
	unsigned int m_uKind;
};

class oIResource : public oIApiObject, public oCRefCounted
{
	oREFLECTED_VIRTUAL_CLASS(oIResource, oIApiObject, 6070)
	oREFLECTED_ABSTRACT
public:
	struct ELoadState
	{
		enum Type : unsigned int
		{
			NotLoaded = 0,
			Loaded = 1,
		};
	};

	oIResource() = default;
	~oIResource() override;
	oIResource(oIResource const&) = delete;
	oIResource& operator=(oIResource const&) = delete;

	void BuildShortName(oCTString<char>& out) const override;
	virtual void Lock() { m_bLocked = true; }
	virtual void InvalidateAllLockFlags() {}
	// Only classes that keep dirty flags may be asked.
	virtual void ClearSpecificLockFlags(unsigned int) {}
	virtual void Unlock() { m_bLocked = false; }
	virtual void EstimateMemorySize(unsigned long& ram, unsigned long& vram) const;
	virtual oCTString<char> DumpInfo() const { return oCTString<char>(); }
	virtual bool ReinstallAfterHardwareContextRestored()
	{
		m_bUninstalledByContextLoss = false;
		return true;
	}
	virtual void GetDependantResources(oCTVector<oCResourceRef>& out);
	virtual bool Install() { return true; }
	virtual bool Uninstall() { return true; }
	virtual bool LoadFromEntry() { return false; }
	virtual void FreeRamData() {}
	virtual void LoadDefault() { m_bDefaultLoaded = true; }
	virtual void LoadSkipped() { m_bSkipped = true; }
	virtual void Unload();
	virtual bool UsesCooking() const { return false; }
	// Reads the content from the cooked file; false when it cannot be read.
	virtual bool LoadFromCooking(oCTStr<char> const& path);
	// Reads this resource's content from an object file in place. A failed
	// read keeps the resource in its library, with its count and links, and
	// drops what it read (through Unload, unless it is installed); the caller
	// gives it default content.
	bool ReadContentFromFile(oCTStr<char> const& path, bool binary = true);

	bool InstallResource();
	bool UninstallResource(bool contextLost);
	// Whether the resource's own data was loaded.
	bool LoadResource(bool useCooking);
	void SetResourceState(ELoadState::Type state) { m_eLoadState = state; }
	ELoadState::Type GetResourceState() const { return m_eLoadState; }
	static bool IsLocalLoadingThread() { return false; }

	oCArchiveEntry const& GetArchiveEntry() const;
	oCArchiveEntry* GetArchiveEntryPtr() const { return m_pEntry; }
	oCTStr<char> GetArchiveId() const;
	oCTStr<char> GetStreamId() const;
	oCResourceRef ComputeResourceRef() const;
	// The entry's path, empty for a dynamic resource (the editor's "Resource name").
	oCTString<char> Ui_GetName() const { return oCTString<char>(GetStreamId()); }
	bool Ui_GetLocked() const { return m_bLocked; }
	void Ui_SetLocked(bool locked);
	bool ForceDiskReload();

	void NotifyLoadingDone() { _Notify(oCRscEvent::LoadingDone); }
	void NotifyUnloading() { _Notify(oCRscEvent::Unloading); }
	void NotifyReloading() { _Notify(oCRscEvent::Reloading); }
	void NotifyReloaded() { _Notify(oCRscEvent::Reloaded); }
	static bool _CreateCookingFolderIfNeeded(oCTStr<char> const& path);

	bool IsLocked() const { return m_bLocked; }
	bool IsDefaultLoaded() const { return m_bDefaultLoaded; }
	bool IsSkipped() const { return m_bSkipped; }
	bool IsInstalled() const { return m_uInstalled != 0; }
	bool IsUninstalledByContextLoss() const { return m_bUninstalledByContextLoss; }
	oCRscRequest const& GetRequest() const { return m_oRequest; }
	oILibrary* GetLibrary() const { return m_pLibrary; }

	// Links in one list of the library.
	oIResource* m_pNext = nullptr;
	oIResource* m_pPrevious = nullptr;
	void* m_pList = nullptr;
	oCRscRequest m_oRequest;
	bool m_bLocked = false;
	bool m_bDefaultLoaded = false;
	bool m_bSkipped = false;
	bool m_bUninstalledByContextLoss = false;
	ELoadState::Type m_eLoadState = ELoadState::NotLoaded;
	unsigned int m_uInstalled = 0;
	unsigned int m_uReleaseMode = 0;
	oILibrary* m_pLibrary = nullptr;
	oCArchiveEntry* m_pEntry = nullptr;
	oCTCallSafeSignal1<oCRscEvent&> m_oEvents;

	// Per-class data kept with the class's metaclass.
	static constexpr unsigned c_uFileExtensionsUserDataId = 4467238;
	static constexpr unsigned c_uEditorUserDataId = 107191336;
	static void RegisterResourceFileExtensions(oIMetaClass& resourceClass, oCTStr<char> const& patterns);
	static oCTString<char> const* TryGetResourceFileExtensions(oIMetaClass const& resourceClass);
	static void RegisterResourceFileEditor(oIMetaClass& resourceClass, oIResourceEditor& editor);
	static void UnregisterResourceFileEditor(oIMetaClass& resourceClass, oIResourceEditor& editor);
	static oIResourceEditor* TryGetResourceFileEditor(oIMetaClass const& resourceClass);

private:
	void _Notify(unsigned int kind);
};

// The progress hook's answers that loading acts on.
struct oSResourceProgressAnswer
{
	enum : int
	{
		LowMemory = 1,
		Skip = 2,
	};
};

class oCRscLocker
{
public:
	oCRscLocker() = default;
	explicit oCRscLocker(oIResource* resource) : m_pResource(resource)
	{
		if (m_pResource)
			m_pResource->Lock();
	}
	~oCRscLocker() { Unlock(), m_pResource = nullptr; }
	oCRscLocker(oCRscLocker const&) = delete;
	oCRscLocker& operator=(oCRscLocker const&) = delete;
	void Lock(oIResource& resource)
	{
		m_pResource = &resource;
		resource.Lock();
	}
	void Lock()
	{
		if (m_pResource)
			m_pResource->Lock();
	}
	void Unlock()
	{
		if (m_pResource)
			m_pResource->Unlock();
	}
	oIResource* operator->() const { return m_pResource; }

private:
	oIResource* m_pResource = nullptr;
};

// A resource editor: opens the source file of a resource class.
class oIResourceEditor
{
public:
	virtual ~oIResourceEditor() = default;
	virtual bool CanEdit(oCResourceRef const&) { return false; }
	virtual void Edit(oCResourceRef const&) {}
};
