/*
 * Gives resources their shared behaviour: loading, installing, naming, locking, reloading from
 * disk and notifying listeners. A resource with an archive entry takes its path and archive id
 * from it, while one without counts as dynamic and falls back to a shared empty entry. Loading
 * picks between a cooked file and the entry itself, and installing is a separate step with its own
 * flag. The last functions keep file patterns and an editor per resource class, stored as user
 * data on the metaclass under fixed ids.
 */
#include "Resource/oResource.h"

#include "Kernel/Runtime/oConsole.h"
#include "Files/oConfigFile.h"
#include "Kernel/Containers/oAlloc.h"
#include "Files/oFile.h"
#include "Kernel/Platform/oPath.h"
#include "Kernel/Platform/oPlatform.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oMetaValueTypes.h"
#include "Reflection/oRegisterMember.h"
#include "Resource/oArchive.h"
#include "Resource/oCooking.h"
#include "Resource/oLibrary.h"
#include "Resource/oResourceRef.h"

oREGISTER_CLASS(oIResource)

static oCArchiveEntry g_oDynamicEntry;

void oIResource::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel(oCTStrLiteral<char>("Resource"));
	meta.SetVersion(oCVersion(1, 1));
	RegisterResourceFileExtensions(meta, oCTStrLiteral<char>("*.*"));
	oREGISTER_READ_ONLY_PROPERTY(meta, oIResource, Ui_GetName, oIMetaItem::GetNewDynamicId())
	->SetLabel(oCTStrLiteral<char>("Resource name"));
	oREGISTER_PROPERTY(meta, oIResource, Ui_GetLocked, Ui_SetLocked, oIMetaItem::GetNewDynamicId())
	->SetLabel(oCTStrLiteral<char>("Lock"));
}

oIResource::~oIResource() { m_oEvents.Clear(); }

// Appends to out without clearing it. With no entry and a class labelled "Resource", the text
// added is "[dynamic Resource]".
void oIResource::BuildShortName(oCTString<char>& out) const
{
	if (m_pEntry)
	{
		out += m_pEntry->GetPath();
		return;
	}
	out += "[dynamic ";
	if (oIMetaClass const* meta = GetMetaClass())
		out += meta->GetLabel();
	out += ']';
}

// Counts only the object's own size as given by its metaclass. The second total is left untouched,
// and both are running sums that the caller must initialise.
void oIResource::EstimateMemorySize(unsigned long& ram, unsigned long&) const
{
	if (oIMetaClass const* meta = GetMetaClass())
		ram += meta->GetObjectSizeAndAlign().m_uSize;
}

void oIResource::GetDependantResources(oCTVector<oCResourceRef>& out)
{
	if (!m_pEntry)
		return;
	oCResourceRef const own = ComputeResourceRef();
	// The list may be shared by several resources, so the search keeps the same reference from
	// being added twice.
	if (!out.Find(own))
		out.AddCopy(own);
}

// Resets the state flags only; no content is released here.
void oIResource::Unload()
{
	m_bDefaultLoaded = false;
	m_eLoadState = ELoadState::NotLoaded;
	m_uInstalled = 0;
}

bool oIResource::LoadFromCooking(oCTStr<char> const& path)
{
	if (!oFile::GetFileExists(path))
	{
		oReportError("Resource", "the cooked file '%s' is missing", path.GetPtr());
		return false;
	}
	return ReadContentFromFile(path);
}

bool oIResource::ReadContentFromFile(oCTStr<char> const& path, bool binary)
{
	// A failed read leaves this object in place (the serializer rebuilds no
	// counted, owned object), partly read.
	if (oISerializable::LoadContentFromFile(*this, path, binary))
		return true;
	// Render-side objects may still use an installed resource's content.
	if (!IsInstalled())
		Unload();
	return false;
}

bool oIResource::InstallResource()
{
	if (!Install())
		return false;
	// Set only once Install has succeeded, so a failure leaves the flag as it was.
	m_uInstalled = 1;
	return true;
}

bool oIResource::UninstallResource(bool contextLost)
{
	// Stored before Uninstall runs, and kept even when Uninstall fails and the resource still
	// counts as installed.
	m_bUninstalledByContextLoss = contextLost;
	if (!Uninstall())
		return false;
	m_uInstalled = 0;
	return true;
}

bool oIResource::LoadResource(bool useCooking)
{
	oPlatform::NotifyProcessUpdate(1.0f);
	oIMetaClass const* meta = GetMetaClass();
	oCArchiveEntry const& entry = GetArchiveEntry();
	// The resource cache comes first, whatever useCooking says. An empty cooked name ends the load
	// with an error, but a named file that fails to load falls through to the choice below.
	if (g_oArchiveManager.UsesResourceCache() && UsesCooking() && meta)
	{
		oCTString<char> cooked;
		entry.BuildCookedFileNameUsingCache(*meta, cooked);
		if (cooked.IsEmpty())
		{
			oReportError("Resource", "'%s' has no cooked file in the resource cache", entry.GetPath().GetPtr());
			return false;
		}
		if (LoadFromCooking(cooked))
		{
			InvalidateAllLockFlags();
			return true;
		}
	}
	bool loaded;
	// This branch has no fallback: if the cooked file fails, the entry is not tried and the load
	// fails.
	if (useCooking)
	{
		if (!meta)
			return false;
		oCConfigFileSet configuration;
		if (entry.GetSourcePath().IsNotEmpty())
			oCResourceCookingInfo::ConfigureConfigFileSet(entry.GetSourcePath(), configuration, &oCCookingPlatform::PfmEditor);
		oCResourceCookingInfo info(*meta, entry, c_sGenCookExtension, c_sCookingFolderName, &configuration, &oCCookingPlatform::PfmEditor);
		loaded = LoadFromCooking(info.GetCookedPath());
		if (!loaded)
			oReportError("Resource", "'%s' could not be loaded from its cooked file '%s'", entry.GetPath().GetPtr(), info.GetCookedPath().GetPtr());
	}
	else
		loaded = LoadFromEntry();
	if (loaded)
		InvalidateAllLockFlags();
	return loaded;
}

// Lets callers take a reference without a null test; every resource without an entry gets the same
// object.
oCArchiveEntry const& oIResource::GetArchiveEntry() const { return m_pEntry ? *m_pEntry : g_oDynamicEntry; }

oCTStr<char> oIResource::GetArchiveId() const
{
	return m_pEntry && m_pEntry->GetArchive() ? oCTStr<char>(m_pEntry->GetArchive()->GetArchiveId()) : oCTStr<char>();
}

oCTStr<char> oIResource::GetStreamId() const { return m_pEntry ? oCTStr<char>(m_pEntry->GetPath()) : oCTStr<char>(); }

// The class is left null, so the reference identifies the resource by archive id and path alone.
// For a dynamic resource both are empty.
oCResourceRef oIResource::ComputeResourceRef() const { return oCResourceRef(GetArchiveId(), GetStreamId(), nullptr); }

void oIResource::Ui_SetLocked(bool locked)
{
	// Asking for the state already held does nothing.
	if (locked && !m_bLocked)
	{
		Lock();
		InvalidateAllLockFlags();
	}
	else if (!locked && m_bLocked)
		Unlock();
}

// Fails for a dynamic resource, or when no archive or library is found. True means the library was
// asked to reload; that call returns nothing, so its outcome is not reported here.
bool oIResource::ForceDiskReload()
{
	if (!m_pEntry || !m_pEntry->GetArchive())
		return false;
	oCArchive* archive = g_oArchiveManager.FindArchive(m_pEntry->GetArchive()->GetArchiveId(), true);
	if (!archive)
		return false;
	archive->FindEntry(m_pEntry->GetPath());
	oIMetaClass const* meta = GetMetaClass();
	// The library registered for the class is preferred; the one that made the resource is the
	// fallback.
	oILibrary* library = meta ? oFindLibraryFromResourceClass(*meta) : m_pLibrary;
	if (!library)
		library = m_pLibrary;
	if (!library)
		return false;
	library->ReloadResource(*this);
	return true;
}

bool oIResource::_CreateCookingFolderIfNeeded(oCTStr<char> const& path)
{
	oCTString<char> const folder = oFilePath::GetDirectory(path);
	// A bare file name has no folder to create, which counts as success.
	return folder.IsEmpty() || oCreateDirectory(folder, oSDirectoryCreate::AcceptExisting, true);
}

void oIResource::_Notify(unsigned int kind)
{
	// The event lives on this call's stack, so a listener must not keep its address.
	oCRscEvent event{this, kind};
	m_oEvents.Call(event);
}

// --- per-class data -----------------------------------------------------------------

void oIResource::RegisterResourceFileExtensions(oIMetaClass& resourceClass, oCTStr<char> const& patterns)
{
	typedef oCTMetaItemUserData<oCTString<char>> oTExtensions;
	if (oIMetaItemUserData* data = resourceClass.FindUserData(c_uFileExtensionsUserDataId))
	{
		// The cast relies on this id being used only for data of this type; the same holds for the
		// editor id below.
		oCTString<char>& text = static_cast<oTExtensions*>(data)->GetValue();
		// Patterns accumulate: "*.a" followed by "*.b" gives "*.a;*.b". Repeats are not filtered
		// out.
		text += ';';
		text += patterns;
		return;
	}
	resourceClass.AddUserData(*oNew<oTExtensions>(c_uFileExtensionsUserDataId, oCTString<char>(patterns)));
}

oCTString<char> const* oIResource::TryGetResourceFileExtensions(oIMetaClass const& resourceClass)
{
	oIMetaItemUserData* data = resourceClass.FindUserData(c_uFileExtensionsUserDataId);
	return data ? &static_cast<oCTMetaItemUserData<oCTString<char>>*>(data)->GetValue() : nullptr;
}

void oIResource::RegisterResourceFileEditor(oIMetaClass& resourceClass, oIResourceEditor& editor)
{
	typedef oCTMetaItemUserData<oIResourceEditor*> oTEditor;
	if (oIMetaItemUserData* data = resourceClass.FindUserData(c_uEditorUserDataId))
	{
		// A class has one editor at a time, so a later registration replaces the earlier one.
		static_cast<oTEditor*>(data)->GetValue() = &editor;
		return;
	}
	resourceClass.AddUserData(*oNew<oTEditor>(c_uEditorUserDataId, &editor));
}

void oIResource::UnregisterResourceFileEditor(oIMetaClass& resourceClass, oIResourceEditor& editor)
{
	oIMetaItemUserData* data = resourceClass.FindUserData(c_uEditorUserDataId);
	// Removes the editor only if it is still the current one. If A was registered and then B,
	// unregistering A leaves B in place.
	if (data && static_cast<oCTMetaItemUserData<oIResourceEditor*>*>(data)->GetValue() == &editor)
		resourceClass.RemoveUserDataValue(c_uEditorUserDataId);
}

oIResourceEditor* oIResource::TryGetResourceFileEditor(oIMetaClass const& resourceClass)
{
	oIMetaItemUserData* data = resourceClass.FindUserData(c_uEditorUserDataId);
	return data ? static_cast<oCTMetaItemUserData<oIResourceEditor*>*>(data)->GetValue() : nullptr;
}
