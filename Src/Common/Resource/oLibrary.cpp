/*
 * Hands out shared resources by reference, with one library for each resource class. A request
 * returns a resident resource or creates one, loads it through its archive entry and falls back to
 * default content when that fails. Each library sorts its resources into file, dynamic and pending
 * lists and indexes the file ones by hash; a count reaching zero moves a resource between lists or
 * leaves it cached, and flushes do the destroying. Destroying one resource can release others, so
 * the library manager repeats its flushes until a pass frees nothing. Global references load
 * through the same path.
 */
#include "Resource/oLibrary.h"

#include <algorithm>
#include <unordered_map>

#include "Kernel/Containers/oAlloc.h"
#include "Kernel/Runtime/oConsole.h"
#include "Kernel/Hashes/oHashId.h"
#include "Kernel/Containers/oList.h"
#include "Kernel/Platform/oPath.h"
#include "Reflection/oMetaClass.h"
#include "Resource/oArchive.h"
#include "Resource/oGlobalResourceRef.h"

unsigned int oILibrary::ms_uInternalUnnamedResourceCounter = 0;
oCLibraryManager g_oLibraryManager;

// File resources by a case-insensitive hash of (archive id, path), so that a
// request does not walk every resident resource.
struct oILibrary::oSIndex
{
	// Several resources may share a key: one path loaded with different requests, or two names
	// whose hashes collide. Look-ups must therefore check more than the key.
	std::unordered_multimap<uint32_t, oIResource*> m_oMap;
};

static uint32_t oLibraryKey(oCTStr<char> const& archiveId, oCTStr<char> const& path)
{
	uint32_t const a = oCHashId::BuildId(archiveId, oCHashId::c_uFlagIgnoreCase);
	uint32_t const p = oCHashId::BuildId(path, oCHashId::c_uFlagIgnoreCase);
	// The multiplication makes the order of the two hashes count. Hashes 1 and 2 give 0x9E3779B3,
	// swapped they give 0x3C6EF363, while a plain exclusive or would give 3 both times.
	return a * 0x9E3779B1u ^ p;
}

// --- lists -------------------------------------------------------------------------

void oSResourceList::PushFront(oIResource& resource)
{
	// The links live in the resource itself, so it can be in one list at a time and must have left
	// its former list before this call.
	resource.m_pPrevious = nullptr;
	resource.m_pNext = m_pHead;
	if (m_pHead)
		m_pHead->m_pPrevious = &resource;
	else
		m_pTail = &resource;
	m_pHead = &resource;
	resource.m_pList = this;
	++m_uCount;
}

void oSResourceList::Remove(oIResource& resource)
{
	// m_pList tells who holds the resource; removing it from a list it is not in does nothing and
	// keeps the count right.
	if (resource.m_pList != this)
		return;
	oListUnlink(resource, m_pHead, m_pTail, &oIResource::m_pPrevious, &oIResource::m_pNext);
	resource.m_pList = nullptr;
	--m_uCount;
}

// --- oILibrary -----------------------------------------------------------------------

oILibrary::oILibrary() : m_pIndex(new oSIndex()) {}

oILibrary::~oILibrary()
{
	// What is still held outside outlives its library: it no longer reports
	// to it (and is no longer destroyed by it).
	for (oSResourceList* list : {&m_oFileResources, &m_oDynamicResources, &m_oPendingResources})
		while (oIResource* resource = list->m_pHead)
		{
			list->Remove(*resource);
			resource->SetRefCountOwner(nullptr);
			resource->m_pLibrary = nullptr;
		}
	delete m_pIndex;
}

void oILibrary::_IndexAdd(oIResource& resource)
{
	// _IndexRemove computes this key again, so the archive id and stream id must not change while
	// the resource is indexed.
	m_pIndex->m_oMap.emplace(oLibraryKey(resource.GetArchiveId(), resource.GetStreamId()), &resource);
}

void oILibrary::_IndexRemove(oIResource& resource)
{
	auto range = m_pIndex->m_oMap.equal_range(oLibraryKey(resource.GetArchiveId(), resource.GetStreamId()));
	for (auto it = range.first; it != range.second; ++it)
		if (it->second == &resource)
		{
			m_pIndex->m_oMap.erase(it);
			return;
		}
}

void oILibrary::ObjectRefCountReachedZero(oCRefCountObject& counter)
{
	// Nothing is destroyed here: the resource is only moved, and the list it is in decides where
	// to. Destruction waits for a flush or for the loop in Clear.
	oIResource& resource = static_cast<oIResource&>(oCRefCounted::FromRefCountObject(counter));
	if (resource.m_pList == &m_oDynamicResources)
	{
		m_oDynamicResources.Remove(resource);
		m_oPendingResources.PushFront(resource);
	}
	else if (resource.m_pList == &m_oFileResources && resource.m_uReleaseMode == 1)
	{
		// In release mode 1 a file resource is not kept in the cache. It leaves the index too, so
		// the next request loads a new one instead of finding this one on its way out.
		m_oFileResources.Remove(resource);
		_IndexRemove(resource);
		m_oPendingResources.PushFront(resource);
	}
	else if (resource.m_pList == &m_oPendingResources && m_pReleasedWhileClearing)
	{
		// Set only while Clear runs, this list lets Clear reach resources whose last hold goes
		// away during its own destructions.
		m_oPendingResources.Remove(resource);
		m_pReleasedWhileClearing->PushFront(resource);
	}
	// A file resource otherwise stays cached, unreferenced, until a flush.
}

bool oILibrary::_UseCooking(oIResource const& resource) const
{
	// Either the request or the resource itself can rule out the cooked file.
	return !resource.GetRequest().Has(oCRscRequest::NeverCooked) && resource.UsesCooking();
}

void oILibrary::_RequestResource(oCResourceRef const& ref, oCRscRequest const& request, oCTResourcePtr<oIResource>& ptr)
{
	if (ref.IsDynamic())
	{
		// A dynamic reference names no file, so each request creates a new resource, marks it
		// loaded at once and never puts it in the index.
		++ms_uInternalUnnamedResourceCounter;
		oIResource* resource = _CreateResource();
		resource->m_oRequest = request;
		resource->SetResourceState(oIResource::ELoadState::Loaded);
		if (request.Has(oCRscRequest::InstallNow))
			_InstallResourceNow(*resource);
		m_oDynamicResources.PushFront(*resource);
		ptr = resource;
		return;
	}
	// The path with '/' separators, made once for every look-up below.
	oCTString<char> path(ref.GetPath());
	oFilePath::RectifySeparators(path);
	if (oFilePath::IsDirectorySyntax(path))
	{
		ptr = LoadAndReturnDefaultRessource();
		return;
	}
	// Tried with the requested archive id, before overrides are followed; a resource reached
	// through an override is found later, in _ArchiveRequest.
	if (oIResource* found = _FindResource(ref.GetArchiveId(), path, request))
	{
		ptr = found;
		return;
	}
	oCArchive* archive = g_oArchiveManager.FindArchive(ref.GetArchiveId(), true);
	// An unknown archive, the default archive or a refused path ends here with the shared default
	// resource, before any entry is looked up or added.
	if (!archive || archive == &oCArchiveManager::_GrabDefaultArchive() || !oResourceIsSafeRelativePath(path))
	{
		ptr = LoadAndReturnDefaultRessource();
		return;
	}
	_ArchiveRequest(*archive, path, request, ptr);
}

void oILibrary::_ArchiveRequest(oCArchive& startArchive, oCTString<char>& path, oCRscRequest const& request, oCTResourcePtr<oIResource>& ptr)
{
	oCArchive* archive = &startArchive;
	oCArchiveEntry* entry = nullptr;
	bool found = false;
	// Each turn either finds the entry, moves to another archive or gives up. The bound ends the
	// search even if fallbacks lead back to one another.
	for (unsigned guard = 0; guard < 64; ++guard)
	{
		entry = archive->FindEntry(path);
		if (entry)
		{
			found = true;
			break;
		}
		// Fallback archives are exhausted before the search by file name starts.
		if (archive->GetFallbackArchive())
		{
			archive = archive->GetFallbackArchive();
			continue;
		}
		if (request.Has(oCRscRequest::SearchAllArchives))
		{
			oCTStr<char> name = path;
			// Only the last element is searched for: "ui/icons/a.png" becomes "a.png".
			uint32_t const slash = path.FindLastIndex('/');
			if (slash != c_uStrNotFound)
				name = path + (slash + 1);
			if (oCArchiveEntry* other = g_oArchiveManager.FindArchiveEntryFromFileName(name))
			{
				// Archive and path switch together to the match, and the next turn looks the entry
				// up there.
				archive = other->GetArchive();
				path = other->GetPath();
				continue;
			}
		}
		break;
	}
	if (!entry)
	{
		// Remembered as missing: later requests find the default-loaded
		// resource instead of trying the disk again, so this is said once.
		oIMetaClass const* meta = GetResourceMetaClass();
		oReportError("Resource", "'%s/%s' is not in the resource folder: the default %s stands in", archive->GetArchiveId().GetPtr(),
			path.GetPtr(), meta ? meta->GetLabel().GetPtr() : "resource");
		oCTString<char> source(archive->GetMainDirectory());
		source += path;
		entry = archive->AddEntry(source, path);
	}
	else
	{
		// Reached through an override, a fallback or a file-name search: the
		// resource of that entry may exist already.
		auto range = m_pIndex->m_oMap.equal_range(oLibraryKey(archive->GetArchiveId(), entry->GetPath()));
		// Comparing the entry pointer settles hash collisions; the request must match as well,
		// since one file loaded with two different requests makes two resources.
		for (auto it = range.first; it != range.second; ++it)
			if (it->second->m_pEntry == entry && it->second->GetRequest() == request)
			{
				ptr = it->second;
				return;
			}
	}
	oIResource* resource = _CreateResource();
	resource->m_pEntry = entry;
	resource->m_oRequest = request;
	bool loaded = false;
	if (found)
	{
		// The state becomes Loaded even when loading fails, because the default content below then
		// fills the resource.
		loaded = resource->LoadResource(_UseCooking(*resource));
		resource->SetResourceState(oIResource::ELoadState::Loaded);
	}
	bool const useDefault = !found || !loaded;
	if (useDefault)
	{
		// The lock spans both the default loading and the install further down, and is released
		// only after them.
		resource->Lock();
		resource->LoadDefault();
		resource->InvalidateAllLockFlags();
	}
	// Listed and indexed before the caller's pointer takes hold, so that a later release finds the
	// resource in its list.
	m_oFileResources.PushFront(*resource);
	_IndexAdd(*resource);
	if (request.Has(oCRscRequest::InstallNow))
		_InstallResourceNow(*resource);
	if (useDefault)
		resource->Unlock();
	ptr = resource;
}

oIResource* oILibrary::FindResource(oCResourceRef const& ref, oCRscRequest const& request) const
{
	// Only looks among resident resources: it loads nothing and gives null when there is no match
	// for the names and the request.
	oCTString<char> path(ref.GetPath());
	oFilePath::RectifySeparators(path);
	return _FindResource(ref.GetArchiveId(), path, request);
}

oIResource* oILibrary::_FindResource(oCTStr<char> const& archiveId, oCTStr<char> const& path, oCRscRequest const& request) const
{
	auto range = m_pIndex->m_oMap.equal_range(oLibraryKey(archiveId, path));
	for (auto it = range.first; it != range.second; ++it)
	{
		oIResource* resource = it->second;
		// The key only narrows the search; names are compared without case, in line with the hash,
		// and the request exactly.
		if (resource->GetRequest() == request && resource->GetStreamId().EqualsInsensitive(path) && resource->GetArchiveId().EqualsInsensitive(archiveId))
			return resource;
	}
	return nullptr;
}

oIResource* oILibrary::LoadAndReturnDefaultRessource()
{
	// One default resource serves the whole library and is made on first need.
	if (m_pDefaultResource)
		return m_pDefaultResource;
	oIResource* resource = _CreateResource();
	oCArchive& archive = oCArchiveManager::_GrabDefaultArchive();
	oCArchiveEntry* entry = archive.FindEntry(g_DefaultResourceId);
	// The default archive is shared between libraries, so another one may have added this entry
	// already.
	if (!entry)
		entry = archive.AddEntry(g_DefaultResourceId, g_DefaultResourceId);
	resource->m_pEntry = entry;
	m_oDefaultRef.Set(g_DefaultArchiveId, g_DefaultResourceId);
	resource->LoadDefault();
	resource->InvalidateAllLockFlags();
	resource->m_bDefaultLoaded = true;
	_InstallResourceNow(*resource);
	// It sits among the ordinary file resources, so a flush can destroy it once unreferenced;
	// _DestroyNow then clears the pointer and the next need builds it again.
	m_oFileResources.PushFront(*resource);
	_IndexAdd(*resource);
	m_pDefaultResource = resource;
	return resource;
}

void oILibrary::_DestroyNow(oIResource& resource)
{
	// Undoes the steps in reverse: uninstall, unload, then destroy. The caller must have taken the
	// resource out of its list and the index first.
	if (resource.IsInstalled())
		resource.UninstallResource(false);
	if (m_pDefaultResource == &resource)
		m_pDefaultResource = nullptr;
	if (resource.GetResourceState() == oIResource::ELoadState::Loaded || resource.IsDefaultLoaded())
		resource.Unload();
	// Detached before destruction, so that the count no longer reports to this library.
	resource.SetRefCountOwner(nullptr);
	_DestroyResource(resource);
}

bool oILibrary::FlushResource(oIResource& resource)
{
	// Having an archive entry is what makes a resource a file resource.
	return resource.m_pEntry ? FlushFileResource(resource) : FlushDynamicResource(resource);
}

bool oILibrary::FlushFileResource(oIResource& resource)
{
	// A resource still held is refused and stays where it is.
	if (resource.GetRefCount() != 0)
		return false;
	if (resource.m_pList == &m_oFileResources)
	{
		// Only resources in the file list are indexed; a pending one has left the index already.
		m_oFileResources.Remove(resource);
		_IndexRemove(resource);
	}
	else if (resource.m_pList == &m_oPendingResources)
		m_oPendingResources.Remove(resource);
	_DestroyNow(resource);
	return true;
}

bool oILibrary::FlushDynamicResource(oIResource& resource)
{
	if (resource.GetRefCount() != 0)
		return false;
	if (resource.m_pList == &m_oDynamicResources)
		m_oDynamicResources.Remove(resource);
	else if (resource.m_pList == &m_oPendingResources)
		m_oPendingResources.Remove(resource);
	_DestroyNow(resource);
	return true;
}

unsigned int oILibrary::FlushFileResources()
{
	unsigned int count = 0;
	for (oIResource* resource = m_oFileResources.m_pHead; resource;)
	{
		// Read before the flush, which may destroy the current resource along with its links.
		// Resources released by that destruction may lie behind the walk and wait for another
		// pass.
		oIResource* next = resource->m_pNext;
		if (resource->GetRefCount() == 0 && FlushFileResource(*resource))
			++count;
		resource = next;
	}
	return count;
}

unsigned int oILibrary::FlushPendingResources()
{
	unsigned int count = 0;
	for (oIResource* resource = m_oPendingResources.m_pHead; resource;)
	{
		// Destroying one may release another pending one, never unlink it.
		oIResource* next = resource->m_pNext;
		if (resource->GetRefCount() == 0)
		{
			m_oPendingResources.Remove(*resource);
			_DestroyNow(*resource);
			++count;
		}
		resource = next;
	}
	return count;
}

void oILibrary::Clear()
{
	// Every resource becomes pending, so that no request finds one again and
	// a release no longer moves it between lists: file resources first, then
	// dynamic ones, then those pending already.
	for (oSResourceList* list : {&m_oDynamicResources, &m_oFileResources})
		while (oIResource* resource = list->m_pTail)
		{
			// Taking from the tail and pushing to the front keeps each list's order.
			list->Remove(*resource);
			m_oPendingResources.PushFront(*resource);
		}
	// Emptied in one go, since the loop above moved file resources without removing their keys.
	m_pIndex->m_oMap.clear();
	m_pDefaultResource = nullptr;
	// The unheld ones go first; each destruction that lets go of the last
	// hold on another pending resource queues it here, so every resource is
	// visited a bounded number of times whatever order the holds run in.
	oSResourceList released;
	m_pReleasedWhileClearing = &released;
	// Walking from the tail and pushing to the front keeps the order too: pending F1, F2, D1 gives
	// released F1, F2, D1.
	for (oIResource* resource = m_oPendingResources.m_pTail; resource;)
	{
		oIResource* previous = resource->m_pPrevious;
		if (resource->GetRefCount() == 0)
		{
			m_oPendingResources.Remove(*resource);
			released.PushFront(*resource);
		}
		resource = previous;
	}
	while (oIResource* resource = released.m_pHead)
	{
		released.Remove(*resource);
		// The count may have risen again since the resource was queued; it then goes back to
		// pending, where a later flush or the destructor deals with it.
		if (resource->GetRefCount() == 0)
			_DestroyNow(*resource);
		else
			m_oPendingResources.PushFront(*resource);
	}
	// The list is local, so the pointer must be reset before returning; from here a release leaves
	// a pending resource where it is.
	m_pReleasedWhileClearing = nullptr;
}

void oILibrary::ReloadResource(oCResourceRef const& ref)
{
	// Matches by names alone, whatever the request, and stops at the first resource found.
	for (oIResource* resource = m_oFileResources.m_pHead; resource; resource = resource->m_pNext)
		if (resource->GetStreamId().EqualsInsensitive(ref.GetPath()) && resource->GetArchiveId().EqualsInsensitive(ref.GetArchiveId()))
		{
			ReloadResource(*resource);
			return;
		}
}

void oILibrary::ReloadResource(oIResource& resource)
{
	// The reload happens inside the same object, so pointers held elsewhere stay valid. Holders
	// are told before the content goes and again once it is back.
	resource.NotifyUnloading();
	// The three states are read first because the steps below change them.
	bool const wasDefault = resource.IsDefaultLoaded();
	bool const wasLoaded = resource.GetResourceState() == oIResource::ELoadState::Loaded;
	bool const wasInstalled = resource.IsInstalled();
	if (wasInstalled)
		resource.UninstallResource(false);
	// A resource with neither real nor default content has nothing to reload and only gets the
	// notifications.
	if (wasDefault || wasLoaded)
	{
		resource.Unload();
		if (resource.LoadResource(_UseCooking(resource)))
			resource.SetResourceState(oIResource::ELoadState::Loaded);
		else
			resource.LoadDefault();
	}
	if (wasInstalled)
		resource.InstallResource();
	resource.NotifyReloaded();
}

void oILibrary::ReloadAll()
{
	// Resources showing default content are passed over; ReloadResource by reference can still
	// retry them.
	for (oIResource* resource = m_oFileResources.m_pHead; resource; resource = resource->m_pNext)
		if (!resource->IsDefaultLoaded())
			ReloadResource(*resource);
}

void oILibrary::UninstallUnloadAll(oCTVector<oIResource*>& out)
{
	// Appends to what the list already holds. The pointers count as no reference, so nothing in
	// the list may be flushed before ReloadInstall takes it.
	out.Reserve(out.GetLength() + m_oFileResources.m_uCount);
	for (oIResource* resource = m_oFileResources.m_pHead; resource; resource = resource->m_pNext)
	{
		if (resource->IsDefaultLoaded() || resource->GetResourceState() != oIResource::ELoadState::Loaded)
			continue;
		resource->UninstallResource(false);
		resource->Unload();
		resource->SetResourceState(oIResource::ELoadState::NotLoaded);
		out.AddCopy(resource);
	}
}

void oILibrary::ReloadInstall(oCTBuffer<oIResource*> const& resources)
{
	for (oIResource* resource : resources)
	{
		resource->LoadResource(_UseCooking(*resource));
		resource->SetResourceState(oIResource::ELoadState::Loaded);
		resource->InstallResource();
	}
}

void oILibrary::HardwareContextLost()
{
	// Pending resources are left out, and the uninstall gets true where the others in this library
	// pass false.
	for (oSResourceList* list : {&m_oFileResources, &m_oDynamicResources})
		for (oIResource* resource = list->m_pHead; resource; resource = resource->m_pNext)
			if (resource->IsInstalled())
				resource->UninstallResource(true);
}

void oILibrary::HardwareContextRestored()
{
	oCArchive const* defaultArchive = &oCArchiveManager::_GrabDefaultArchive();
	// File resources from the default archive are skipped, while one without an entry is included.
	for (oIResource* resource = m_oFileResources.m_pHead; resource; resource = resource->m_pNext)
		if (!resource->m_pEntry || resource->m_pEntry->GetArchive() != defaultArchive)
			resource->ReinstallAfterHardwareContextRestored();
	for (oIResource* resource = m_oDynamicResources.m_pHead; resource; resource = resource->m_pNext)
		if (resource->IsUninstalledByContextLoss())
			resource->ReinstallAfterHardwareContextRestored();
}

void oILibrary::_InstallResourceNow(oIResource& resource)
{
	if (resource.InstallResource())
		return;
	// A failed install swaps the content for the default one in the same object, then installs
	// again, so pointers to it remain good.
	resource.Unload();
	resource.LoadDefault();
	resource.InstallResource();
}

void oILibrary::DumpCSV(oCTString<char>& out) const
{
	oIMetaClass const* meta = GetResourceMetaClass();
	oCTStr<char> const label = meta ? meta->GetLabel() : oCTStr<char>();
	for (oSResourceList const* list : {&m_oFileResources, &m_oDynamicResources})
		for (oIResource* resource = list->m_pHead; resource; resource = resource->m_pNext)
		{
			unsigned long ram = 0, vram = 0;
			resource->EstimateMemorySize(ram, vram);
			out += list == &m_oFileResources ? "FILE;" : "DYNA;";
			out += label;
			out += ';';
			if (list == &m_oFileResources)
			{
				out += resource->GetArchiveId();
				out += '/';
				out += resource->GetStreamId();
			}
			// The columns follow the header written by DumpAllLibrariesCSV, for example
			// "FILE;Texture;Textures/a.png;2;1024;4096;info;;". Dynamic resources leave the path
			// empty, and the last column, DbgName, is empty for both kinds.
			out.AddPrint(";%u;%lu;%lu;", resource->GetRefCount(), ram, vram);
			out += resource->DumpInfo();
			out += ";;\n";
		}
}

// --- free functions -----------------------------------------------------------------

oILibrary* oFindLibraryFromResourceClass(oIMetaClass const& resourceClass)
{
	// The cast relies on this id being used for library pointers only, as RegisterAllLibraries
	// does.
	if (oIMetaItemUserData* data = resourceClass.FindUserData(oILibrary::c_uLibraryUserDataId))
		return static_cast<oCTMetaItemUserData<oILibrary*>*>(data)->GetValue();
	// Before the manager registered the libraries: the global list.
	if (oILibrary::oCList* list = oILibrary::GetGlobalList())
		for (oILibrary* library = list->GetFirst(); library; library = library->GetNext())
			if (library->GetResourceMetaClass() == &resourceClass)
				return library;
	return nullptr;
}

void _oLoadResourceByType(oCResourceRef const& ref, oIMetaClass const& resourceClass, oCTResourcePtr<oIResource>& ptr, oCRscRequest const* request)
{
	// An empty reference clears the pointer, whereas a class without a library leaves it as it
	// was.
	if (ref.IsEmpty())
	{
		ptr.Clear();
		return;
	}
	oILibrary* library = oFindLibraryFromResourceClass(resourceClass);
	if (!library)
		return;
	library->RequestResource(ref, request ? *request : library->GetDefaultRscRequest(), ptr);
}

bool _oFindFirstMatchResourceRequest(oCResourceRef const& ref, oIMetaClass const& resourceClass, oCRscRequest& out)
{
	oILibrary* library = oFindLibraryFromResourceClass(resourceClass);
	if (!library)
		return false;
	// Reports the request of a resident resource and loads nothing; out is untouched when none
	// matches.
	for (oIResource* resource = library->GetFileResources().m_pHead; resource; resource = resource->m_pNext)
		if (resource->GetArchiveId().Equals(ref.GetArchiveId()) && resource->GetStreamId().Equals(ref.GetPath()))
		{
			out = resource->GetRequest();
			return true;
		}
	return false;
}

// --- oCLibraryManager -------------------------------------------------------------------

void oCLibraryManager::Init(oCArchiveManager& archiveManager)
{
	m_pArchiveManager = &archiveManager;
	RegisterAllLibraries();
}

void oCLibraryManager::RegisterAllLibraries()
{
	if (oILibrary::oCList* list = oILibrary::GetGlobalList())
		for (oILibrary* library = list->GetFirst(); library; library = library->GetNext())
		{
			// Makes the call repeatable: known libraries are skipped and only new ones are added.
			if (m_apLibraries.Find(library))
				continue;
			m_apLibraries.AddCopy(library);
			oIMetaClass* meta = const_cast<oIMetaClass*>(library->GetResourceMetaClass());
			if (meta && !meta->FindUserData(oILibrary::c_uLibraryUserDataId))
				meta->AddUserData(*oNew<oCTMetaItemUserData<oILibrary*>>(oILibrary::c_uLibraryUserDataId, library));
		}
	// Lower priorities come first, and equal ones keep their order: priorities 2, 0, 2 become 0,
	// then the two 2s as registered.
	std::stable_sort(m_apLibraries.begin(), m_apLibraries.end(), [](oILibrary* a, oILibrary* b) { return a->m_iPriority < b->m_iPriority; });
}

void oCLibraryManager::UnregisterLibrary(oILibrary& library)
{
	unsigned i;
	if (m_apLibraries.Find(&library, &i))
		m_apLibraries.Remove(i);
}

oILibrary* oCLibraryManager::FindLibrary(oIMetaClass const& resourceClass) const
{
	for (oILibrary* library : m_apLibraries)
		if (library->GetResourceMetaClass() == &resourceClass)
			return library;
	return nullptr;
}

void oCLibraryManager::PreGameUpdate()
{
	for (oILibrary* library : m_apLibraries)
	{
		// Installs run before notifications within each library.
		library->ProcessPendingAsyncInstalls();
		library->ProcessPendingAsyncNotifs();
	}
}

unsigned int oCLibraryManager::FlushPendingResources(bool repeat)
{
	unsigned int total = 0;
	// If A holds the last reference to B, the first pass destroys A, B is destroyed in that pass
	// or the next, and a pass that frees nothing ends the loop.
	for (;;)
	{
		unsigned int pass = 0;
		for (oILibrary* library : m_apLibraries)
			pass += library->FlushPendingResources();
		total += pass;
		if (!repeat || pass == 0)
			return total;
	}
}

unsigned int oCLibraryManager::ForceFlushDynamicAndFileResources()
{
	unsigned int total = 0;
	for (;;)
	{
		unsigned int pass = 0;
		for (oILibrary* library : m_apLibraries)
		{
			// Files go first, so that what they release into this library's pending list can go in
			// the same pass.
			pass += library->FlushFileResources();
			pass += library->FlushPendingResources();
		}
		total += pass;
		if (pass == 0)
			return total;
	}
}

unsigned int oCLibraryManager::CountFileResources() const
{
	unsigned int n = 0;
	for (oILibrary* library : m_apLibraries)
		n += library->GetFileResources().m_uCount;
	return n;
}

unsigned int oCLibraryManager::CountDynamicResources() const
{
	unsigned int n = 0;
	for (oILibrary* library : m_apLibraries)
		n += library->GetDynamicResources().m_uCount;
	return n;
}

void oCLibraryManager::ReloadResource(oCResourceRef const& ref)
{
	// A reference may be resident in several libraries, so each one is asked.
	for (oILibrary* library : m_apLibraries)
		library->ReloadResource(ref);
}

void oCLibraryManager::ReloadResourceAll()
{
	for (oILibrary* library : m_apLibraries)
		library->ReloadAll();
}

void oCLibraryManager::HardwareContextLost(EHardwareRessourceContext::Type type)
{
	for (oILibrary* library : m_apLibraries)
		if (library->m_eHardwareContext == type)
			library->HardwareContextLost();
}

void oCLibraryManager::HardwareContextRestored(EHardwareRessourceContext::Type type)
{
	for (oILibrary* library : m_apLibraries)
		if (library->m_eHardwareContext == type)
			library->HardwareContextRestored();
}

void oCLibraryManager::DumpAllLibrariesCSV(oCTString<char>& out) const
{
	out += "F/D;Type;Path;Refs;Ram;VRam;Info;DbgName;\n";
	for (oILibrary* library : m_apLibraries)
		library->DumpCSV(out);
}

void oCLibraryManager::ClearAllLibraries()
{
	// Every library, registered or not: one that was asked for a resource
	// while the manager was down still indexes entries of the archives that
	// are about to go.
	RegisterAllLibraries();
	// Frees what nobody holds while the lists are still intact. Clear then deals with the
	// remaining resources library by library, and the second flush takes those released by the
	// clearing of another library.
	ForceFlushDynamicAndFileResources();
	for (oILibrary* library : m_apLibraries)
		library->Clear();
	ForceFlushDynamicAndFileResources();
	// Emptied last because the flushes above walk this list; Init can fill it again.
	m_apLibraries.Clear();
}

void oCLibraryManager::ShutDown()
{
	ClearAllLibraries();
	m_pArchiveManager = nullptr;
}

// --- global references --------------------------------------------------------------------


static oIGlobalResourceRef* oGlobalResourceRefFirst()
{
	oIGlobalResourceRef::oCList* list = oIGlobalResourceRef::GetGlobalList();
	// The list may not exist, in which case the loops below simply do not run.
	return list ? list->GetFirst() : nullptr;
}

void oIGlobalResourceRef::InitializeAll()
{
	for (oIGlobalResourceRef* ref = oGlobalResourceRefFirst(); ref; ref = ref->GetNext())
		ref->Initialize();
}

void oIGlobalResourceRef::TerminateAll()
{
	// Destroy drops only the resource pointer; the object stays in the list and can load again
	// later.
	for (oIGlobalResourceRef* ref = oGlobalResourceRefFirst(); ref; ref = ref->GetNext())
		ref->Destroy();
}

void oIGlobalResourceRef::LoadAll(unsigned int group, oCRscRequest const& request)
{
	for (oIGlobalResourceRef* ref = oGlobalResourceRefFirst(); ref; ref = ref->GetNext())
		if (ref->m_uGroup == group && !ref->m_oRef.IsEmpty())
		{
			// A reference's own request wins over the one passed in.
			if (ref->m_pRequest)
				ref->Load(*ref->m_pRequest);
			else
				ref->Load(request);
		}
}

void oIGlobalResourceRef::UnloadAll(unsigned int group)
{
	for (oIGlobalResourceRef* ref = oGlobalResourceRefFirst(); ref; ref = ref->GetNext())
		if (ref->m_uGroup == group)
			ref->Unload();
}
