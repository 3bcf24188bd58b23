/*
 * Turns the folders below the resource root into archives of entries and finds entries by path,
 * file name or source file. Init settles the root and the aliases and must come before a scan;
 * ScanArchives then fills the archives from the resource cache, or from the source folders and the
 * cooked tree. A folder set to load on demand is only noted at first and listed later. Each
 * archive lists its entries and the manager owns the archives it creates. ShutDown clears the
 * libraries before it frees the entries.
 */
#include "Resource/oArchive.h"
#include "Resource/oLibrary.h"

#include <algorithm>

#include "Kernel/Runtime/oConsole.h"
#include "Files/oConfigFile.h"
#include "Files/oFile.h"
#include "Kernel/Platform/oApplication.h"
#include "Kernel/Platform/oPath.h"
#include "Kernel/Platform/oPlatform.h"
#include "Reflection/oMetaClass.h"
#include "Resource/oCooking.h"
#include "Resource/oResourceRef.h"

oCTString<char> g_sArchiveManagerResourceRootDirectory;
oCTString<char> g_sMacResourcePathStart;
oCArchiveManager g_oArchiveManager;

oCTString<char> const& GetArchiveManagerResourceRootDirectory() { return g_sArchiveManagerResourceRootDirectory; }

// Case is ignored because _FindInIndex compares paths without case: two spellings of one path must
// give one hash, or the probe would miss the entry.
static uint32_t oArchivePathHash(oCTStr<char> const& path) { return oCHashId::BuildId(path, oCHashId::c_uFlagIgnoreCase); }

static void oArchiveReplaceAll(oCTString<char>& text, oCTStr<char> const& from, oCTStr<char> const& to)
{
	if (text.FindFirstIndex(from) != c_uStrNotFound)
		text.Replace(from, to);
}

oCTStr<char> oGetResourceTypeName(oIMetaClass const& resourceClass)
{
	// Drops the first two characters: a class named oCTexture gives Texture. A name of two
	// characters or fewer gives an empty string.
	oCTStr<char> const name = resourceClass.GetName();
	return name.GetLength() <= 2 ? oCTStr<char>() : name + 2u;
}

// --- oCArchiveEntry ------------------------------------------------------------

void oCArchiveEntry::BuildCookedFileName(oIMetaClass const& resourceClass, oCTStr<char> const& variant, oCTStr<char> const& cookingFolder,
	oCTString<char>& out) const
{
	out.Clear();
	// A stored cooked name is used only if it contains the asked variant; otherwise the name is
	// computed from the path.
	if (m_sCookedFileName.IsNotEmpty() && m_sCookedFileName.FindFirstIndex(variant) != c_uStrNotFound)
	{
		out = m_sCookedFileName;
		oArchiveReplaceAll(out, c_sRscTypePlaceholder, oGetResourceTypeName(resourceClass));
		return;
	}
	oCArchive const& archive = m_pArchive ? *m_pArchive : oCArchiveManager::_GrabDefaultArchive();
	archive._ComputeCookedBaseFileName(GetPath(), cookingFolder, out);
	oCArchive::AddResourceTypeCookName(resourceClass, variant, out);
}

void oCArchiveEntry::BuildCookedFileNameUsingCache(oIMetaClass const& resourceClass, oCTString<char>& out) const
{
	out.Clear();
	// An empty result means that no cooked name is stored; unlike BuildCookedFileName, this
	// computes none.
	if (m_sCookedFileName.IsEmpty())
		return;
	out = m_sCookedFileName;
	oArchiveReplaceAll(out, c_sRscTypePlaceholder, oGetResourceTypeName(resourceClass));
}

// Entries made from the resource cache or the cooking folder have an empty source path, so they
// answer false without a disk access.
bool oCArchiveEntry::GetSourceFileExists() const { return m_sSourcePath.IsNotEmpty() && oFile::GetFileExists(m_sSourcePath); }

// --- oCArchive -----------------------------------------------------------------

bool oCArchive::LoadFromDirectory(oCTStr<char> const& folder, bool, bool watchUpdates, bool loadOnDemand)
{
	_SetMainDirectory(folder);
	m_bLoadOnDemandPending = loadOnDemand;
	m_bListed = !loadOnDemand;
	m_bWatchUpdates = watchUpdates;
	return IncludeFromDirectory(m_sMainFolder);
}

bool oCArchive::IncludeFromDirectory(oCTStr<char> const& folder, bool)
{
	oCTString<char> path(folder);
	// The ending separator lets _ListFolder cut the folder off by its length alone.
	oFilePath::AddEndingSeparatorIfNone(path);
	for (oCTString<char> const& known : m_asFolders)
		if (known.Equals(path))
			return true;
	m_asFolders.AddCopy(path);
	// While loading on demand is pending the folder is only remembered, for _LazyLoad to list.
	// After that, a further include is read at once, as no later pass would pick it up.
	if (m_bListed || !m_bLoadOnDemandPending)
		_ListFolder(path);
	return true;
}

void oCArchive::_ListFolder(oCTStr<char> const& folder)
{
	oCDirectoryContent content;
	oGetDirectoryFilesRecursive(folder, content, oCTStrLiteral<char>("*"), true);
	oCTVector<oSNewEntry> candidates;
	candidates.Reserve(content.GetLength());
	for (oSDirectoryContentEntry const& file : content)
	{
		// The rest after the folder becomes the entry's path: "/res/Base/" has 10 characters, so
		// "/res/Base/props/rock.png" gives "props/rock.png". A full path no longer than the folder
		// would leave an empty name.
		if (file.m_sFullPath.GetLength() <= folder.GetLength())
			continue;
		oSNewEntry& item = candidates.Add();
		item.m_sSourcePath = file.m_sFullPath;
		item.m_sPath = oCTString<char>(file.m_sFullPath + folder.GetLength());
		item.m_uHash = oArchivePathHash(item.m_sPath);
	}
	_AddEntries(candidates);
}

unsigned oCArchive::_AddEntries(oCTVector<oSNewEntry>& candidates)
{
	// In listing order: a candidate whose path is an entry already, or an
	// earlier candidate's, is passed over.
	unsigned const n = candidates.GetLength();
	unsigned added = 0;
	m_apEntries.Reserve(m_apEntries.GetLength() + n);
	for (unsigned i = 0; i < n; ++i)
	{
		oSNewEntry const& item = candidates[i];
		// Each accepted candidate is indexed before the next is looked up, which is how a
		// duplicate inside the batch is caught.
		if (_FindInIndex(item.m_uHash, item.m_sPath))
			continue;
		_IndexInsert(_NewEntry(item.m_sSourcePath, item.m_sPath, item.m_uHash));
		++added;
	}
	return added;
}

// Adds the entry to the list but not to the index. The caller must pass it to _IndexInsert before
// creating another: when the table grows, the whole list is placed, and an entry still waiting
// would then be placed a second time.
oCArchiveEntry* oCArchive::_NewEntry(oCTStr<char> const& sourcePath, oCTStr<char> const& path, uint32_t hash)
{
	oCArchiveEntry* entry = new oCArchiveEntry();
	entry->m_pArchive = this;
	entry->m_sSourcePath = sourcePath;
	entry->m_oId.m_sName = path;
	entry->m_oId.m_u32Id = hash;
	m_apEntries.AddCopy(entry);
	return entry;
}

// The index is an open-addressing table over the path hash: a power-of-two
// number of slots, at most half of them used, linear probing. Entries leave
// it only all together (Destroy), so the entries of one hash lie along its
// probe run in creation order and the first equal path found is the oldest
// entry of that path.
static unsigned oArchiveHomeSlot(uint32_t hash, unsigned mask)
{
	// The path hash mixed once more, so that its low bits alone spread well.
	hash ^= hash >> 16;
	hash *= 0x85EBCA6Bu;
	hash ^= hash >> 13;
	// mask is the slot count less one, which for a power of two keeps just the low bits: 16 slots
	// give mask 15 and a slot from 0 to 15.
	return hash & mask;
}

void oCArchive::_IndexPlace(oCArchiveEntry* entry)
{
	unsigned const mask = m_aIndex.GetLength() - 1;
	unsigned slot = oArchiveHomeSlot(entry->m_oId.m_u32Id, mask);
	// Needs a free slot to end, which _IndexInsert ensures by growing the table first. The step
	// wraps: with 16 slots, 15 is followed by 0.
	while (m_aIndex[slot].m_pEntry)
		slot = (slot + 1) & mask;
	m_aIndex[slot] = oSIndexItem{entry->m_oId.m_u32Id, entry};
}

void oCArchive::_IndexInsert(oCArchiveEntry* entry)
{
	// m_apEntries holds entry already: every entry is in the index.
	unsigned const used = m_apEntries.GetLength();
	// Grows when more than half the slots would be used. With 16 slots the eighth entry still fits
	// (8 * 2 = 16), while the ninth gives 18 and doubles the table to 32.
	if (used * 2 > m_aIndex.GetLength())
	{
		unsigned capacity = m_aIndex.GetLength() ? m_aIndex.GetLength() : c_uIndexMinSlots;
		while (used * 2 > capacity)
			capacity *= 2;
		// Home slots depend on the mask, so a new size makes the old positions useless and every
		// entry is placed again.
		m_aIndex.Clear();
		m_aIndex.SetLength(capacity);
		for (unsigned i = 0; i < capacity; ++i)
			m_aIndex[i] = oSIndexItem{0, nullptr};
		// In creation order, which keeps the oldest first along each run.
		for (oCArchiveEntry* each : m_apEntries)
			_IndexPlace(each);
		// The loop has placed the new entry too, as it is in m_apEntries; going on would place it
		// twice.
		return;
	}
	_IndexPlace(entry);
}

oCArchiveEntry* oCArchive::_FindInIndex(uint32_t hash, oCTStr<char> const& path) const
{
	unsigned const capacity = m_aIndex.GetLength();
	if (capacity == 0)
		return nullptr;
	// Equal hashes do not mean equal paths: compare each.
	for (unsigned slot = oArchiveHomeSlot(hash, capacity - 1); m_aIndex[slot].m_pEntry; slot = (slot + 1) & (capacity - 1))
		if (m_aIndex[slot].m_uHash == hash && m_aIndex[slot].m_pEntry->GetPath().EqualsInsensitive(path))
			return m_aIndex[slot].m_pEntry;
	// An empty slot ends the run. One is always met, since at most half the slots are used.
	return nullptr;
}

oCArchiveEntry* oCArchive::FindEntry(oCTStr<char> const& path)
{
	_CheckLazyLoad();
	if (path.Contains('\\'))
	{
		oCTString<char> slashed(path);
		oFilePath::RectifySeparators(slashed);
		return _FindInIndex(oArchivePathHash(slashed), slashed);
	}
	return _FindInIndex(oArchivePathHash(path), path);
}

// Adds without looking for an equal path. A second entry of one path stays hidden from FindEntry,
// which returns the older, so _ScanFromCache looks the path up first. path must already use '/',
// since it is hashed as it stands.
oCArchiveEntry* oCArchive::AddEntry(oCTStr<char> const& sourcePath, oCTStr<char> const& path)
{
	oCArchiveEntry* entry = _NewEntry(sourcePath, path, oArchivePathHash(path));
	_IndexInsert(entry);
	return entry;
}

static bool oArchivePathHoldsName(oCTStr<char> const& path, oCTStr<char> const& name)
{
	uint32_t const n = name.GetLength(), l = path.GetLength();
	if (n == 0 || n > l)
		return false;
	// The name must start a path element but may stop inside one: "rock" is found in
	// "props/rock_01.png" but not in "props/bedrock.png".
	for (uint32_t i = 0; i + n <= l; ++i)
		if ((i == 0 || path[i - 1] == '/' || path[i - 1] == '\\') && (path + i).StartsWithInsensitive(name))
			return true;
	return false;
}

oCArchiveEntry* oCArchive::FindEntryFromFileName(oCTStr<char> const& name, bool mustExist)
{
	_CheckLazyLoad();
	// Walks back from the newest entry, so the match added last wins, the opposite of FindEntry.
	// With mustExist, a match whose source is gone is passed over and the search goes on.
	for (unsigned i = m_apEntries.GetLength(); i > 0; --i)
	{
		oCArchiveEntry* entry = m_apEntries[i - 1];
		if (oArchivePathHoldsName(entry->GetPath(), name) && (!mustExist || entry->GetSourceFileExists()))
			return entry;
	}
	return nullptr;
}

oCArchiveEntry* oCArchive::_FindEntryWithoutIndex(oCTStr<char> const& path)
{
	for (oCArchiveEntry* entry : m_apEntries)
		if (entry->GetPath().EqualsInsensitive(path))
			return entry;
	return nullptr;
}

void oCArchive::_SetArchiveId(oCTStr<char> const& id, bool hidden)
{
	m_sArchiveId = id;
	m_bHiddenFolder = hidden;
}

void oCArchive::_SetMainDirectory(oCTStr<char> const& folder)
{
	m_sMainFolder = folder;
	oFilePath::RectifySeparators(m_sMainFolder);
	oFilePath::AddEndingSeparatorIfNone(m_sMainFolder);
	m_sFolderName = oFilePath::GetLastDirectory(m_sMainFolder);
	// Built from the root directory as it is now, so the root must be set before an archive gets
	// its main directory.
	m_sCookedFolder = GetArchiveManagerResourceRootDirectory();
	m_sCookedFolder += c_sCookingFolderName;
	m_sCookedFolder += '/';
	m_sCookedFolder += m_sFolderName;
}

void oCArchive::_LazyLoad()
{
	m_bLoadOnDemandPending = false;
	m_bListed = true;
	// In the order of inclusion: when two folders hold the same path, the file of the earlier one
	// becomes the entry.
	for (unsigned i = 0; i < m_asFolders.GetLength(); ++i)
		_ListFolder(oCTString<char>(m_asFolders[i]));
}

bool oCArchive::IsVisibleForUser(oCTStr<char> const& id)
{
	return id.IsNotEmpty() && !id.Equals(g_DefaultArchiveId) && id[0] != '_';
}

bool oCArchive::IsVisibleForUser(oCResourceRef const& ref) { return IsVisibleForUser(ref.GetArchiveId()); }

void oCArchive::_ComputeCookedBaseFileName(oCTStr<char> const& path, oCTStr<char> const& cookingFolder, oCTString<char>& out) const
{
	out = GetArchiveManagerResourceRootDirectory();
	out += cookingFolder;
	out += '/';
	out += m_sFolderName;
	uint32_t const slash = path.FindFirstIndex('/');
	if (slash == c_uStrNotFound)
		out += path;
	else
	{
		// Only the first '/' stays a folder; later ones become '!', so "props/rocks/a.png" ends as
		// "props/rocks!a.png". _ComputeBaseFileName turns '!' back into '/'.
		out += oCTStr<char>(path.GetPtr(), slash + 1);
		oCTString<char> tail(path + (slash + 1));
		tail.Replace('/', '!');
		out += tail;
	}
	out.Replace('#', '_');
}

void oCArchiveEntry::BuildResourceCacheCookedName(oCTString<char>& out) const
{
	oCTString<char> base;
	m_pArchive->_ComputeCookedBaseFileName(GetPath(), c_sCookingFolderName, base);
	// Cut the root and the cooking folder with its '/'.
	uint32_t const prefix = GetArchiveManagerResourceRootDirectory().GetLength() + c_sCookingFolderName.GetLength() + 1;
	out = oCTString<char>(base + prefix);
	out += '.';
	// The type stays a placeholder, so one stored name serves several resource classes;
	// BuildCookedFileNameUsingCache puts the type in.
	out += c_sRscTypePlaceholder;
	out += c_sGenCookExtension;
}

void oCArchive::_ComputeBaseFileName(oCTStr<char> const& text, oCTString<char>& out)
{
	out = text;
	// Undoes the cooked naming: "props/rocks!a.png.Texture.gen" loses ".gen", then ".Texture" at
	// the last dot, and ends as "props/rocks/a.png". A name without ".gen" keeps its extension.
	if (out.RemoveEndIfIs(oCTStrLiteral<char>(".gen")))
	{
		uint32_t const dot = out.FindLastIndex('.');
		if (dot != c_uStrNotFound)
			out.ReduceLength(dot);
	}
	out.Replace('!', '/');
}

void oCArchive::AddResourceTypeCookName(oIMetaClass const& resourceClass, oCTStr<char> const& variant, oCTString<char>& out)
{
	out += '.';
	out += oGetResourceTypeName(resourceClass);
	out += variant;
}

void oCArchive::Destroy()
{
	for (oCArchiveEntry* entry : m_apEntries)
		delete entry;
	m_apEntries.Clear();
	m_aIndex.Clear();
}

// --- oCArchiveManager ---------------------------------------------------------------

oCArchiveManager::~oCArchiveManager()
{
	for (oCArchive* archive : m_apArchives)
		delete archive;
	m_apArchives.Clear();
}

oCArchive& oCArchiveManager::_GrabDefaultArchive()
{
	// Built on first use and not held in m_apArchives, so loops over that list pass it by and
	// ShutDown empties it separately.
	static oCArchive s_oDefaultArchive;
	return s_oDefaultArchive;
}

void oCArchiveManager::Init(oCTStr<char> const& resourceFolder)
{
	ComputeResourceRootDirectory(resourceFolder, g_sArchiveManagerResourceRootDirectory);
	m_bUseCookEntries = false;
	m_bUseResourceCache = false;
	m_bLoadNotCooked = true;
	_GrabDefaultArchive()._SetArchiveId(g_DefaultArchiveId, false);
	m_aAliases.Clear();
	if (oCCommandLine* commandLine = oCCommandLine::GetSingleton())
		ConfigureArchiveAliases(*commandLine);
}

void oCArchiveManager::ComputeResourceRootDirectory(oCTStr<char> const& resourceFolder, oCTString<char>& out)
{
	oCTString<char> folder(resourceFolder);
	oFilePath::AddEndingSeparatorIfNone(folder);
	if (g_sMacResourcePathStart.IsNotEmpty())
	{
		out = g_sMacResourcePathStart;
		out += folder;
		if (oDirectoryExists(out))
			return;
	}
	oCTString<char> exe, current;
	oPlatform::GetExecutableDirectory(exe);
	oPlatform::GetCurrentDirectory(current);
	oFilePath::AddEndingSeparatorIfNone(exe);
	oFilePath::AddEndingSeparatorIfNone(current);
	// An absolute folder is taken as it stands.
	if (folder.GetLength() && folder[0] == '/')
	{
		out = folder;
		oFilePath::SimplifyPath(out);
		return;
	}
	// Tried in order: beside the executable, in the current directory, then two, three and four
	// levels above the executable. From "/opt/game/bin/linux/" the third try for "Resource/" is
	// "/opt/game/Resource/". If none exists, out keeps the last one tried, and _ScanArchives
	// returns false for a missing root.
	char const* const ups[] = {"", "", "../../", "../../../", "../../../../"};
	for (unsigned i = 0; i < 5; ++i)
	{
		out = i == 1 ? current : exe;
		out += ups[i];
		out += folder;
		oFilePath::SimplifyPath(out);
		if (oDirectoryExists(out))
			return;
	}
}

void oCArchiveManager::ConfigureArchiveAliases(oCCommandLine const& commandLine)
{
	oCTStrLiteral<char> const prefix("-override@");
	for (unsigned i = 0; i < commandLine.GetCount(); ++i)
	{
		oCTStr<char> const argument = commandLine[i];
		if (!argument.StartsWith(prefix))
			continue;
		oCTStr<char> const rest = argument + prefix.GetLength();
		// "-override@Mod@Base" leaves "Mod@Base" with '@' at 3: Mod overrides Base. An argument
		// without a second '@', or with an empty id on either side, is ignored.
		uint32_t const at = rest.FindFirstIndex('@');
		if (at == c_uStrNotFound || at == 0 || at + 1 >= rest.GetLength())
			continue;
		_oSEngineArchiveAlias& alias = m_aAliases.Add();
		alias.m_sOverridingId = oCTString<char>(rest.GetPtr(), at);
		alias.m_sOverriddenId = oCTString<char>(rest + (at + 1));
	}
}

bool oCArchiveManager::ScanArchives(oCConfigFile const& config)
{
	oCCommandLine const* commandLine = oCCommandLine::GetSingleton();
	auto const has = [commandLine](char const* sw) { return commandLine && commandLine->Has(oCTStr<char>(sw)); };
	bool useCache = true;
	config.ReadBool(oCTStrLiteral<char>("Debug"), oCTStrLiteral<char>("UseRscCache"), useCache);
	// The switches are read after the config and so overrule it; with both given, -usenocache
	// comes last and wins.
	if (has("-usecache"))
		useCache = true;
	if (has("-usenocache"))
		useCache = false;
	if (useCache)
	{
		m_bUseResourceCache = true;
		bool broken = false;
		// A cache that ends inside a record returns true but sets broken, so both are checked.
		if (_ScanFromCache(broken) && !broken)
			return true;
		// Without a whole cache the cooked names are unknown: scan the folders
		// and the cooked tree instead, and tell the caller.
		m_bUseResourceCache = false;
		m_bUseCookEntries = true;
		m_bLoadNotCooked = true;
		_ScanArchives(oCTStr<char>(), false);
		return false;
	}
	bool loadCooking = true;
	config.ReadBool(oCTStrLiteral<char>("Resource"), oCTStrLiteral<char>("LoadCooking"), loadCooking);
	if (has("-UseCookEntries"))
		m_bUseCookEntries = true;
	else if (has("-UseNoCookEntries"))
		m_bUseCookEntries = false;
	else
		m_bUseCookEntries = loadCooking;
	m_bLoadNotCooked = !has("-DoNotLoadNotCooked");
	return _ScanArchives(oCTStr<char>(), false);
}

bool oCArchiveManager::ScanSources()
{
	m_bLoadNotCooked = true;
	m_bUseCookEntries = false;
	m_bUseResourceCache = false;
	return _ScanArchives(oCTStr<char>(), false);
}

bool oCArchiveManager::_ScanFromCache(bool& broken)
{
	oCTString<char> path;
	GetResourceCacheFileName(path);
	path += c_sResourceCachePlatformSuffix;
	oCTVector<oCTString<char>> lines;
	oCTString<char> problem;
	if (!oGetTextFileLines(path, lines, 1024, c_u64ResourceTextFileMaxBytes, &problem))
	{
		if (problem.IsNotEmpty())
			oReportError("Resource", "%s", problem.GetPtr());
		oReportError("Resource", "the resource cache '%s' cannot be read", path.GetPtr());
		broken = true;
		return false;
	}
	oCTString<char> const& root = GetRootDirectory();
	// A record is three lines: archive id, entry path, cooked name. Seven lines give two records
	// and one line over, which marks the cache as broken although both records are still read.
	unsigned const records = lines.GetLength() / 3;
	if (lines.GetLength() % 3 != 0)
	{
		oReportError("Resource", "the resource cache '%s' ends inside a record", path.GetPtr());
		broken = true;
	}
	for (unsigned r = 0; r < records; ++r)
	{
		oCTString<char> const& id = lines[r * 3];
		oCTString<char> entryPath(lines[r * 3 + 1]), cooked(lines[r * 3 + 2]);
		oFilePath::RectifySeparators(entryPath);
		oFilePath::RectifySeparators(cooked);
		// These texts are joined to the root directory below, so a path that fails the check is
		// refused, and the id must be a single folder name. A refused record is reported and
		// skipped without marking the cache broken.
		if (id.IsEmpty() || id.Contains('/') || id.Contains('\\') || !oResourceIsSafeRelativePath(id) || entryPath.IsEmpty() ||
			!oResourceIsSafeRelativePath(entryPath) || !oResourceIsSafeRelativePath(cooked))
		{
			oReportError("Resource", "the resource cache '%s' has an unusable record %u", path.GetPtr(), r + 1);
			continue;
		}
		oCArchive* archive = FindArchive(id, false);
		if (!archive)
		{
			// The cooked name begins with the archive's folder, so a leading '@' there tells a
			// hidden archive. The first record of an archive decides this.
			bool const hidden = cooked.GetLength() && cooked[0] == '@';
			archive = _CreateArchive(id, hidden);
			oCTString<char> folder(root);
			if (hidden)
				folder += '@';
			folder += id;
			folder += '/';
			archive->_SetMainDirectory(folder);
			archive->m_asFolders.AddCopy(archive->GetMainDirectory());
		}
		if (!archive->FindEntry(entryPath))
		{
			oCTString<char> full(root);
			full += c_sCookingFolderName;
			full += '/';
			full += cooked;
			archive->AddEntry(oCTStr<char>(), entryPath)->SetCookedFileName(full);
		}
	}
	return true;
}

static void oArchiveSortedSubDirectories(oCTStr<char> const& folder, oCDirectoryContent& content)
{
	oGetDirectorySubDirectories(folder, content, oCTStrLiteral<char>("*"), false);
	// Some lookups return the match from the newest archive, so creation order matters; sorting by
	// name keeps it from depending on how the file system lists folders.
	std::sort(content.begin(), content.end(),
		[](oSDirectoryContentEntry const& a, oSDirectoryContentEntry const& b) { return strcmp(a.m_sName.GetPtr(), b.m_sName.GetPtr()) < 0; });
}

oCArchive* oCArchiveManager::_FindOrCreateForFolder(oCTStr<char> const& name, bool applyAliases)
{
	// A folder "@Fx" gives the hidden archive "Fx": the '@' is not part of the id but stays in the
	// folder path.
	bool const hidden = name.GetLength() && name[0] == '@';
	oCTStr<char> const id = hidden ? name + 1u : name;
	oCArchive* archive = FindArchive(id, false);
	if (archive)
		return archive;
	archive = _CreateArchive(id, hidden);
	// With applyAliases, set by the scan of source folders, LoadFromDirectory gives the archive
	// its main directory afterwards. The import from the cooking folder makes no such call, so the
	// directory is set here.
	if (applyAliases)
	{
		for (_oSEngineArchiveAlias& alias : m_aAliases)
		{
			if (alias.m_sOverriddenId.EqualsInsensitive(id))
			{
				alias.m_pOverridden = archive;
				break;
			}
			if (alias.m_sOverridingId.EqualsInsensitive(id))
			{
				alias.m_pOverriding = archive;
				break;
			}
		}
	}
	else
	{
		oCTString<char> folder(GetRootDirectory());
		folder += name;
		folder += '/';
		archive->_SetMainDirectory(folder);
	}
	return archive;
}

bool oCArchiveManager::_ScanArchives(oCTStr<char> const& folder, bool reloading)
{
	oCTString<char> root(folder.IsEmpty() ? oCTStr<char>(GetRootDirectory()) : folder);
	oFilePath::AddEndingSeparatorIfNone(root);
	if (!oDirectoryExists(root))
		return false;
	bool loaded = false;
	if (m_bLoadNotCooked)
	{
		oCDirectoryContent folders;
		oArchiveSortedSubDirectories(root, folders);
		for (oSDirectoryContentEntry const& sub : folders)
		{
			oCTString<char> const& name = sub.m_sName;
			// The cooking folder lies under the same root, but ImportEntriesFromCookingDir reads
			// it, with other naming rules.
			if (name.StartsWith(c_sCookingFolderName))
				continue;
			oCArchive* archive = _FindOrCreateForFolder(name, true);
			if (!archive->m_asFolders.IsEmpty())
				continue;
			bool watchUpdates = true, loadOnDemand = true;
			oCTString<char> folderPath(root);
			folderPath += name;
			folderPath += '/';
			oCTString<char> iniPath(folderPath);
			iniPath += "Archive.ini";
			oCConfigFile ini;
			bool const hasIni = oFile::GetFileExists(iniPath) && ini.Open(iniPath);
			if (hasIni)
			{
				ini.ReadBool(oCTStrLiteral<char>("Updates"), oCTStrLiteral<char>("WatchUpdates"), watchUpdates);
				ini.ReadBool(oCTStrLiteral<char>("Updates"), oCTStrLiteral<char>("LoadOnDemand"), loadOnDemand);
			}
			archive->LoadFromDirectory(folderPath, reloading, watchUpdates, loadOnDemand);
			loaded = true;
			if (hasIni)
			{
				// Keys count from Include0 and the first one missing ends the list: with Include0,
				// Include1 and Include3, the last is not read. A refused value loses only its own
				// folder.
				for (unsigned n = 0;; ++n)
				{
					oCTString<char> key, value;
					key.Print("Include%u", n);
					if (!ini.ReadString(oCTStrLiteral<char>("Include"), key, value))
						break;
					oFilePath::RectifySeparators(value);
					if (!oResourceIsSafeRelativePath(value))
					{
						oReportError("Resource", "'%s': %s leaves the resource root and is not included", iniPath.GetPtr(), key.GetPtr());
						continue;
					}
					oCTString<char> included(GetRootDirectory());
					included += value;
					oFilePath::AddEndingSeparatorIfNone(included);
					oFilePath::SimplifyPath(included);
					if (oDirectoryExists(included))
						archive->IncludeFromDirectory(included);
				}
			}
			for (_oSEngineArchiveAlias& alias : m_aAliases)
			{
				// The two archives of an alias may turn up in either order, so the link is tried
				// after each folder and made once both are known.
				if (alias.m_pOverriding && alias.m_pOverridden)
				{
					alias.m_pOverriding->m_pFallback = alias.m_pOverridden;
					alias.m_pOverridden->m_pOverriddenBy = alias.m_pOverriding;
				}
			}
		}
	}
	// Comes after the source scan, so that archives have their source folders by now and cooked
	// names only fill gaps.
	if (m_bUseCookEntries && ImportEntriesFromCookingDir())
		loaded = true;
	return loaded;
}

bool oCArchiveManager::ImportEntriesFromCookingDir()
{
	oCTString<char> cooking(GetRootDirectory());
	cooking += c_sCookingFolderName;
	cooking += '/';
	if (!oDirectoryExists(cooking))
		return false;
	bool added = false;
	oCDirectoryContent folders;
	oArchiveSortedSubDirectories(cooking, folders);
	for (oSDirectoryContentEntry const& sub : folders)
	{
		oCArchive* archive = _FindOrCreateForFolder(sub.m_sName, false);
		oCTString<char> subPath(cooking);
		subPath += sub.m_sName;
		subPath += '/';
		oCDirectoryContent files;
		oGetDirectoryFilesRecursive(subPath, files, oCTStrLiteral<char>("*"), true);
		oCTVector<oCArchive::oSNewEntry> candidates;
		candidates.Reserve(files.GetLength());
		// Pending source folders must be listed before cooked names are added. Otherwise a cooked
		// name, which has no source path, would take the path first and the source file would
		// later be passed over as a duplicate.
		archive->_CheckLazyLoad();
		for (oSDirectoryContentEntry const& file : files)
		{
			// Only the leading sub-folder is cut: the same text further in is
			// part of the name.
			if (!file.m_sFullPath.StartsWith(subPath) || file.m_sFullPath.GetLength() == subPath.GetLength())
				continue;
			oCTString<char> path;
			oCArchive::_ComputeBaseFileName(file.m_sFullPath + subPath.GetLength(), path);
			path.Replace(',', '/');
			oCArchive::oSNewEntry& item = candidates.Add();
			item.m_sPath = path;
			item.m_uHash = oArchivePathHash(path);
		}
		// Cooked files of one source that differ only in type reduce to the same path, and
		// _AddEntries keeps one entry for them.
		if (archive->_AddEntries(candidates) != 0)
			added = true;
	}
	return added;
}

oCArchive* oCArchiveManager::FindArchive(oCTStr<char> const& id, bool followOverrides) const
{
	if (id.Equals(g_DefaultArchiveId))
		return &_GrabDefaultArchive();
	for (unsigned i = m_apArchives.GetLength(); i > 0; --i)
	{
		oCArchive* archive = m_apArchives[i - 1];
		if (!archive->GetArchiveId().EqualsInsensitive(id))
			continue;
		// An override can itself be overridden, so the chain is followed to its end. The bound of
		// 64 steps ends the loop when overrides form a ring.
		if (followOverrides)
			for (unsigned guard = 0; archive->m_pOverriddenBy && guard < 64; ++guard)
				archive = archive->m_pOverriddenBy;
		return archive;
	}
	return nullptr;
}

oCArchiveEntry* oCArchiveManager::FindArchiveEntry(oCResourceRef const& ref) const
{
	oCArchive* archive = FindArchive(ref.GetArchiveId(), true);
	return archive ? archive->FindEntry(ref.GetPath()) : nullptr;
}

oCArchiveEntry* oCArchiveManager::FindArchiveEntryFromFilePath(oCTStr<char> const& path) const
{
	// A linear search over the archives' entries, as the index knows only paths relative to an
	// archive.
	for (oCArchive* archive : m_apArchives)
		for (oCArchiveEntry* entry : archive->GrabResourcesList())
			if (entry->GetSourcePath().EqualsInsensitive(path))
				return entry;
	return nullptr;
}

oCArchiveEntry* oCArchiveManager::FindArchiveEntryFromFileName(oCTStr<char> const& name) const
{
	if (name.IsEmpty())
		return nullptr;
	// Newest archive and newest entry first. Unlike in FindEntryFromFileName, the name must reach
	// the end of the path; it may span elements, as "rocks/a.png" does in "props/rocks/a.png".
	for (unsigned a = m_apArchives.GetLength(); a > 0; --a)
	{
		oCTVector<oCArchiveEntry*> const& entries = m_apArchives[a - 1]->GrabResourcesList();
		for (unsigned i = entries.GetLength(); i > 0; --i)
		{
			oCTStr<char> const path = entries[i - 1]->GetPath();
			if (!path.EndsWithInsensitive(name))
				continue;
			// The name must be a whole element: "a.png" does not find "ba.png".
			uint32_t const before = path.GetLength() - name.GetLength();
			if (before == 0 || path[before - 1] == '/' || path[before - 1] == '\\')
				return entries[i - 1];
		}
	}
	return nullptr;
}

void oCArchiveManager::GetResourceCacheFileName(oCTString<char>& out) const
{
	out = GetRootDirectory();
	out += c_sResourceCacheFileName;
}

void oCArchiveManager::GetCookingPlatformsFileName(oCTString<char>& out) const
{
	out = GetRootDirectory();
	out += c_sCookingPlatformsFileName;
}

oCArchive* oCArchiveManager::_CreateArchive(oCTStr<char> const& id, bool hidden)
{
	oCArchive* archive = new oCArchive();
	archive->_SetArchiveId(id, hidden);
	m_apArchives.AddCopy(archive);
	return archive;
}

void oCArchiveManager::_DestroyArchive(oCArchive& archive)
{
	unsigned i;
	if (m_apArchives.Find(&archive, &i))
		m_apArchives.Remove(i);
	// Other archives and aliases may point at this one. Those links are cut before the delete, or
	// FindArchive could follow one into freed memory.
	for (oCArchive* other : m_apArchives)
	{
		if (other->m_pFallback == &archive)
			other->m_pFallback = nullptr;
		if (other->m_pOverriddenBy == &archive)
			other->m_pOverriddenBy = nullptr;
	}
	for (_oSEngineArchiveAlias& alias : m_aAliases)
	{
		if (alias.m_pOverriding == &archive)
			alias.m_pOverriding = nullptr;
		if (alias.m_pOverridden == &archive)
			alias.m_pOverridden = nullptr;
	}
	delete &archive;
}

void oCArchiveManager::ShutDown()
{
	// No library may keep indexing entries of the archives that go: a
	// resource asked for while the libraries were down would point into
	// freed entries.
	g_oLibraryManager.ClearAllLibraries();
	_GrabDefaultArchive().Destroy();
	g_sArchiveManagerResourceRootDirectory.Clear();
	// Each call takes the last archive out of the list, which is what ends the loop.
	while (!m_apArchives.IsEmpty())
		_DestroyArchive(*m_apArchives.GetLast());
}

// Read by ComputeResourceRootDirectory, so it has to be set before Init to have an effect there.
void oCArchiveManager::SetMacResourcePathStart(oCTStr<char> const& path) { g_sMacResourcePathStart = path; }

void oCArchive::StaticConstructor(oCMetaClass& meta)
{
	meta.SetVersion(oCVersion(0, 1));
}
oREGISTER_CLASS(oCArchive)
