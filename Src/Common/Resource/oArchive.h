#pragma once
// Archives: every top-level folder of the resource root is one archive, every
// file under it one entry named by its path relative to the folder. Entries
// are indexed by a case-insensitive hash of their path (paths are compared as
// well, so two paths with one hash stay two entries) and listed lazily on the
// first look-up. The archive manager finds the root, scans the archives (from
// the folders or from the resource cache) and imports entries that exist only
// as cooked files.

#include <cstdint>

#include "Kernel/Hashes/oHashId.h"
#include "Kernel/Runtime/oSingleton.h"
#include "Kernel/Strings/oString.h"
#include "Kernel/Containers/oVector.h"
#include "Serialization/oSerializer.h"

class oCArchive;
class oCResourceRef;
class oCConfigFile;
class oCCommandLine;
class oIMetaClass;

inline constexpr oCTStrLiteral<char> c_sCookingFolderName("_Cooking");
inline constexpr oCTStrLiteral<char> c_sRscTypePlaceholder("[RSCTYPE]");
inline constexpr oCTStrLiteral<char> c_sResourceCacheFileName("UsedRscCache.ot");
// The platform suffix of the resource cache on this system.
inline constexpr oCTStrLiteral<char> c_sResourceCachePlatformSuffix(".LINUX");
inline constexpr oCTStrLiteral<char> c_sCookingPlatformsFileName("oCookingPlatforms.ini");

// The class name without its two-letter prefix ("oCTexture" gives "Texture").
oCTStr<char> oGetResourceTypeName(oIMetaClass const& resourceClass);

class oCArchiveEntry
{
public:
	oCArchive* GetArchive() const { return m_pArchive; }
	oCTString<char> const& GetSourcePath() const { return m_sSourcePath; }
	oCTString<char> const& GetPath() const { return m_oId.GetName(); }
	oCHashId const& GetId() const { return m_oId; }
	oCTString<char> const& GetCookedFileName() const { return m_sCookedFileName; }
	void SetCookedFileName(oCTStr<char> const& name) { m_sCookedFileName = name; }

	// The cached cooked name (with its type placeholder filled) when it is set
	// and holds the variant, else the computed name.
	void BuildCookedFileName(oIMetaClass const& resourceClass, oCTStr<char> const& variant, oCTStr<char> const& cookingFolder,
		oCTString<char>& out) const;
	// Empty when no cooked name came from the cache.
	void BuildCookedFileNameUsingCache(oIMetaClass const& resourceClass, oCTString<char>& out) const;
	// The cooked name a resource cache records for the entry: relative to the
	// cooking folder, with the type left open ("Textures/ui/icons!a.png.[RSCTYPE].gen").
	void BuildResourceCacheCookedName(oCTString<char>& out) const;
	bool GetSourceFileExists() const;

	oCArchive* m_pArchive = nullptr;
	oCTString<char> m_sSourcePath;
	oCHashId m_oId;
	oCTString<char> m_sCookedFileName;
};

// A registered class (version 0.1) whose stored form is empty.
class oCArchive : public oISerializable
{
	oREFLECTED_VIRTUAL_CLASS(oCArchive, oISerializable, 5904)
	friend class oCArchiveManager;

public:
	oCArchive() = default;
	~oCArchive() override { Destroy(); }
	oCArchive(oCArchive const&) = delete;
	oCArchive& operator=(oCArchive const&) = delete;

	bool LoadFromDirectory(oCTStr<char> const& folder, bool reloading, bool watchUpdates, bool loadOnDemand);
	bool IncludeFromDirectory(oCTStr<char> const& folder, bool unused = false);
	oCArchiveEntry* FindEntry(oCTStr<char> const& path);
	oCArchiveEntry* AddEntry(oCTStr<char> const& sourcePath, oCTStr<char> const& path);
	// The newest entry whose path holds name at its start or right after a
	// separator (and, when asked, whose source file exists).
	oCArchiveEntry* FindEntryFromFileName(oCTStr<char> const& name, bool mustExist);
	oCArchiveEntry* _FindEntryWithoutIndex(oCTStr<char> const& path);

	void _SetArchiveId(oCTStr<char> const& id, bool hidden);
	void _SetMainDirectory(oCTStr<char> const& folder);
	void _LazyLoad();
	void _CheckLazyLoad()
	{
		if (m_bLoadOnDemandPending)
			_LazyLoad();
	}

	// Entries in creation order (the newest last); listed first when pending.
	oCTVector<oCArchiveEntry*> const& GrabResourcesList()
	{
		_CheckLazyLoad();
		return m_apEntries;
	}
	oCTVector<oCArchiveEntry*> const& GetResourcesList() const { return m_apEntries; }
	unsigned GetEntriesCount() const { return m_apEntries.GetLength(); }

	oCTString<char> const& GetArchiveId() const { return m_sArchiveId; }
	oCTString<char> const& GetMainDirectory() const { return m_sMainFolder; }
	oCTString<char> const& GetFolderName() const { return m_sFolderName; }
	oCTString<char> const& GetCookedDirectory() const { return m_sCookedFolder; }
	oCTVector<oCTString<char>> const& GetDirectories() const { return m_asFolders; }
	bool IsHidden() const { return m_bHiddenFolder; }
	bool IsListed() const { return m_bListed; }
	bool IsLoadOnDemandPending() const { return m_bLoadOnDemandPending; }
	bool GetWatchUpdates() const { return m_bWatchUpdates; }
	oCArchive* GetFallbackArchive() const { return m_pFallback; }
	oCArchive* GetOverriddenBy() const { return m_pOverriddenBy; }

	bool IsVisibleForUser() const { return IsVisibleForUser(m_sArchiveId); }
	static bool IsVisibleForUser(oCTStr<char> const& id);
	static bool IsVisibleForUser(oCResourceRef const& ref);

	// Cooked-name arithmetic (see BuildCookedFileName).
	void _ComputeCookedBaseFileName(oCTStr<char> const& path, oCTStr<char> const& cookingFolder, oCTString<char>& out) const;
	// A cooked file's name relative to its archive's cooking folder, back to
	// the entry path: ".gen" and the type cut, '!' back to '/'.
	static void _ComputeBaseFileName(oCTStr<char> const& text, oCTString<char>& out);
	static void AddResourceTypeCookName(oIMetaClass const& resourceClass, oCTStr<char> const& variant, oCTString<char>& out);

	void Destroy();
	bool _ApplyModifDateFromFilesAndDependencies() { return false; }
	bool GetWatcherHasAnyChange() const { return false; }

	bool m_bLoadOnDemandPending = false;
	bool m_bWatchUpdates = false;
	bool m_bListed = false;
	bool m_bHiddenFolder = true;
	oCArchive* m_pFallback = nullptr;
	oCArchive* m_pOverriddenBy = nullptr;

private:
	struct oSIndexItem
	{
		uint32_t m_uHash;
		oCArchiveEntry* m_pEntry;
	};
	struct oSNewEntry
	{
		uint32_t m_uHash;
		oCTString<char> m_sSourcePath;
		oCTString<char> m_sPath;
	};
	oCArchiveEntry* _NewEntry(oCTStr<char> const& sourcePath, oCTStr<char> const& path, uint32_t hash);
	oCArchiveEntry* _FindInIndex(uint32_t hash, oCTStr<char> const& path) const;
	void _IndexInsert(oCArchiveEntry* entry);
	void _IndexPlace(oCArchiveEntry* entry);
	static constexpr unsigned c_uIndexMinSlots = 16;
	void _ListFolder(oCTStr<char> const& folder);
	// Adds every candidate whose path is not an entry yet (nor an earlier
	// candidate); returns how many.
	unsigned _AddEntries(oCTVector<oSNewEntry>& candidates);

	oCTVector<oCArchiveEntry*> m_apEntries;
	oCTVector<oSIndexItem> m_aIndex; // hash table of every entry (see _IndexInsert)
	oCTString<char> m_sArchiveId;
	oCTVector<oCTString<char>> m_asFolders;
	oCTString<char> m_sMainFolder;
	oCTString<char> m_sFolderName;
	oCTString<char> m_sCookedFolder;
};

struct _oSEngineArchiveAlias
{
	oCTString<char> m_sOverridingId;
	oCTString<char> m_sOverriddenId;
	oCArchive* m_pOverriding = nullptr;
	oCArchive* m_pOverridden = nullptr;
};

extern oCTString<char> g_sArchiveManagerResourceRootDirectory;
extern oCTString<char> g_sMacResourcePathStart;
oCTString<char> const& GetArchiveManagerResourceRootDirectory();

class oCArchiveManager : public oCTSingleton<oCArchiveManager>
{
public:
	oCArchiveManager() = default;
	~oCArchiveManager();
	oCArchiveManager(oCArchiveManager const&) = delete;
	oCArchiveManager& operator=(oCArchiveManager const&) = delete;

	void Init(oCTStr<char> const& resourceFolder);
	static void ComputeResourceRootDirectory(oCTStr<char> const& resourceFolder, oCTString<char>& out);
	void ConfigureArchiveAliases(oCCommandLine const& commandLine);
	// False when a required resource cache is missing or broken (the folders
	// are scanned instead) or when no archive was found.
	bool ScanArchives(oCConfigFile const& config);
	// The sources only, as a cooking tool reads them: every folder of the root
	// but the cooked tree, without cook entries and without the resource
	// cache. False when no archive was found.
	bool ScanSources();
	bool _ScanArchives(oCTStr<char> const& folder, bool reloading);
	bool ImportEntriesFromCookingDir();

	oCArchive* FindArchive(oCTStr<char> const& id, bool followOverrides) const;
	oCArchiveEntry* FindArchiveEntry(oCResourceRef const& ref) const;
	oCArchiveEntry* FindArchiveEntryFromFilePath(oCTStr<char> const& path) const;
	// The first entry whose path is name or ends with "/" + name.
	oCArchiveEntry* FindArchiveEntryFromFileName(oCTStr<char> const& name) const;

	oCTString<char> const& GetRootDirectory() const { return g_sArchiveManagerResourceRootDirectory; }
	void GetResourceCacheFileName(oCTString<char>& out) const;
	void GetCookingPlatformsFileName(oCTString<char>& out) const;
	// Archives in creation order (the newest last).
	unsigned GetArchivesCount() const { return m_apArchives.GetLength(); }
	oCTVector<oCArchive*> const& GetArchivesList() const { return m_apArchives; }
	oCArchive* _CreateArchive(oCTStr<char> const& id, bool hidden);
	void _DestroyArchive(oCArchive& archive);
	static oCArchive& _GrabDefaultArchive();

	bool IsReadOnly() const { return false; }
	bool RefreshResourceListFromDisk(bool) { return false; }
	void PostGameUpdate() {}
	void ShutDown();
	static void SetMacResourcePathStart(oCTStr<char> const& path);

	bool UsesCookEntries() const { return m_bUseCookEntries; }
	bool UsesResourceCache() const { return m_bUseResourceCache; }
	bool LoadsNotCooked() const { return m_bLoadNotCooked; }
	oCTVector<_oSEngineArchiveAlias> const& GetAliases() const { return m_aAliases; }

	bool m_bUseCookEntries = false;
	bool m_bUseResourceCache = false;
	bool m_bLoadNotCooked = false;

private:
	bool _ScanFromCache(bool& broken);
	oCArchive* _FindOrCreateForFolder(oCTStr<char> const& name, bool applyAliases);

	oCTVector<oCArchive*> m_apArchives;
	oCTVector<_oSEngineArchiveAlias> m_aAliases;
};

extern oCArchiveManager g_oArchiveManager;
