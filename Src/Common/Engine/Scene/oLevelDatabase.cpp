/*
 * Builds a flat table of the level text files found in the archives and answers look-ups by
 * walking it from the front. The table is filled on the first look-up, then reused until it is
 * rebuilt. The pointers handed out point into that table, so a rebuild or a clear invalidates
 * them. The two scans are separate: they open one level's source file and never touch the table.
 */
#include "Engine/Scene/oLevelDatabase.h"

#include "Engine/Scene/oGameLevel.h"
#include "Files/oStream.h"
#include "Kernel/Runtime/oConsole.h"
#include "Resource/oArchive.h"
#include "Serialization/oTextSerializer.h"

void oCGameLevelDatabase::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Game level database");
}
oREGISTER_CLASS(oCGameLevelDatabase)

bool oCGameLevelDatabase::Serialize(oISerializer& s)
{
	oISerializable::Serialize(s);
	return false;
}

void oCGameLevelDatabase::BuildFromLibrary()
{
	// Set before the walk, so a library without levels also counts as built and later look-ups do
	// not walk it again.
	m_bBuilt = true;
	m_aEntries.Clear();
	oCTStr<char> const extension(oCGameLevel::c_sTextFileExtension);
	for (oCArchive* archive : g_oArchiveManager.GetArchivesList())
	{
		if (!archive->IsVisibleForUser())
			continue;
		for (oCArchiveEntry* entry : archive->GrabResourcesList())
			if (entry->GetPath().EndsWithInsensitive(extension))
			{
				oCGameLevelDbEntry& level = m_aEntries.Add();
				level.m_oRef.m_oRef = oCResourceRef(archive->GetArchiveId(), entry->GetPath());
				// A bare pointer to the archive's own entry; the table must be rebuilt once that
				// entry is gone.
				level.m_pEntry = entry;
			}
	}
}

oCTVector<oCGameLevelDbEntry> const& oCGameLevelDatabase::GetLevels()
{
	CheckLazyLoad();
	return m_aEntries;
}

void oCGameLevelDatabase::CheckLazyLoad()
{
	if (!m_bBuilt)
		BuildFromLibrary();
}

oCGameLevelDbEntry const* oCGameLevelDatabase::FindFromResourceRef(oCResourceRef const& ref)
{
	// Emptiness is compared first, so an empty reference can only match an empty one.
	for (oCGameLevelDbEntry const& level : GetLevels())
		if (level.m_oRef.m_oRef.IsEmpty() == ref.IsEmpty() && level.m_oRef.m_oRef == ref)
			return &level;
	return nullptr;
}

oCGameLevelDbEntry const* oCGameLevelDatabase::FindFromFile(oCTStr<char> const& path)
{
	oCResourceRef ref;
	// A path that gives no reference answers null without building the table.
	return ref.SetFromFilePath(path) ? FindFromResourceRef(ref) : nullptr;
}

oCGameLevelDbEntry const* oCGameLevelDatabase::FindFromEntry(oCArchiveEntry const& entry)
{
	// Matches by address, not by path.
	for (oCGameLevelDbEntry const& level : GetLevels())
		if (level.m_pEntry == &entry)
			return &level;
	return nullptr;
}

oCGameLevelDbEntry const* oCGameLevelDatabase::FindFromUniqueId(oCUniqueId const& id)
{
	for (oCGameLevelDbEntry const& level : GetLevels())
		if (level.m_oRef.m_oId == id)
			return &level;
	return nullptr;
}

bool oCGameLevelDatabase::_Scan(oCResourceRef const& ref, oCGameLevelIdentifier* identifier, oCGameLevelLinks* links)
{
	// An empty source path is the reference's refusal of a path that leaves
	// the resource root.
	oCTString<char> path;
	ref.GetSourceFilePath(path, true);
	oCFileTextStream file;
	oCTextLoader loader;
	if (path.IsEmpty() || !file.OpenAsRead(path) || !loader.Open(file))
		return false;
	bool const ok = oCGameLevel::_ProcessSerializer(loader, nullptr, identifier, links);
	if (!ok)
	{
		// A failed read can leave objects and post-load work queued in the loader; both are
		// dropped before it goes out of scope.
		loader.ProcessObjectsToDelete();
		loader.ClearPostLoads();
	}
	return ok;
}

bool oCGameLevelDatabase::ScanLevelIdentifier(oCResourceRef const& ref, oCGameLevelIdentifier& out)
{
	// A false answer may still leave out partly or wholly filled.
	return _Scan(ref, &out, nullptr) && !out.m_oIdentifier.m_oRef.IsEmpty() && !out.m_oIdentifier.m_oId.IsNull();
}

bool oCGameLevelDatabase::ScanLevelLinks(oCResourceRef const& ref, oCGameLevelLinks& out)
{
	return _Scan(ref, nullptr, &out);
}
