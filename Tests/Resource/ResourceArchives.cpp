/*
 * Runs the archive manager, its archives and entries, and resource references against a fixture
 * folder, a second root that has a resource cache, and temporary folders built on the spot. Most
 * tests share the global g_oArchiveManager: a scan fills it, look-ups by archive id and entry path
 * follow, and from the entries come source paths, cooked names or loaded textures. A test that
 * needs another root calls Init with it, then ScanArchives, and shuts the resources down before it
 * moves to a further root. Tests about one archive build a local oCArchive and leave the manager
 * alone.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "Files/oConfigFile.h"
#include "Files/oFile.h"
#include "Kernel/Platform/oPath.h"
#include "Kernel/Platform/oPlatform.h"
#include "Reflection/oMetaClass.h"
#include "Resource/oCooking.h"
#include "Resource/oResourceApplication.h"
#include "ResourceSamples.h"
#include "Files/oStream.h"
#include "Resource/oArchive.h"
#include "Support/TestReflection.h"


// Adds nothing to oCResourceTest; it only groups the tests below under a suite name of their own.
class ResourceArchives : public oCResourceTest
{
};

TEST_F(ResourceArchives, FolderScanFindsArchivesHiddenFoldersIncludesAndCookedEntries)
{
	// Every look-up in this test reads what this scan left in the global manager, so a failure
	// here is the first one to look at.
	EXPECT_TRUE(oTestScanFixture());
	// Asked for in lower case, the archive still reports its id as "Textures": ids compare without
	// regard to case and keep their own spelling.
	oCArchive* textures = g_oArchiveManager.FindArchive(oCTStrLiteral<char>("textures"), true);
	ASSERT_NE(textures, nullptr);
	EXPECT_EQ(oTestStr(textures->GetArchiveId()), "Textures");
	EXPECT_FALSE(textures->GetWatchUpdates()); // from its Archive.ini

	// The folder on disk is "@Menus/". The '@' marks the archive as hidden and is not part of its
	// id, so the look-up goes by "menus", while GetFolderName keeps the mark.
	oCArchive* menus = g_oArchiveManager.FindArchive(oCTStrLiteral<char>("menus"), false);
	ASSERT_NE(menus, nullptr);
	EXPECT_TRUE(menus->IsHidden());
	EXPECT_EQ(oTestStr(menus->GetFolderName()), "@Menus/");
	EXPECT_NE(g_oArchiveManager.FindArchive(oCTStrLiteral<char>("Shared"), false), nullptr);
	// The cooking folder lies in the same root as the archives but must not become one itself.
	EXPECT_EQ(g_oArchiveManager.FindArchive(oCTStrLiteral<char>("_Cooking"), false), nullptr);
	// Known only from the cooked tree.
	oCArchive* cooked = g_oArchiveManager.FindArchive(oCTStrLiteral<char>("Cooked"), false);
	ASSERT_NE(cooked, nullptr);
	// This entry has a cooked file and no source, so its source path is empty. Code that opens the
	// source has to allow for that.
	oCArchiveEntry* deep = cooked->FindEntry(oCTStrLiteral<char>("deep/x.png"));
	ASSERT_NE(deep, nullptr);
	EXPECT_TRUE(deep->GetSourcePath().IsEmpty());

	// Lazily listed: paths compare without regard to case and back-slashes read as '/'.
	EXPECT_TRUE(textures->IsLoadOnDemandPending() || textures->IsListed());
	oCArchiveEntry* a = textures->FindEntry(oCTStrLiteral<char>("UI\\Icons\\A.PNG"));
	ASSERT_NE(a, nullptr);
	EXPECT_EQ(a, textures->FindEntry(oCTStrLiteral<char>("ui/icons/a.png")));
	// The entry was asked for as UI\Icons\A.PNG, yet its source path has the spelling used on
	// disk. A path built from the query would not open on a file system that tells cases apart.
	EXPECT_EQ(oTestStr(a->GetSourcePath()), oTestResourceRoot() + "Textures/ui/icons/a.png");
	// Include0 names a missing folder, Include1 is still included; the two
	// includes that leave the root are not.
	EXPECT_NE(textures->FindEntry(oCTStrLiteral<char>("common.png")), nullptr);
	EXPECT_EQ(textures->FindEntry(oCTStrLiteral<char>("secret.png")), nullptr);
	// Two directories in all, so the missing include and the refused ones leave nothing behind in
	// the list.
	EXPECT_EQ(textures->GetDirectories().GetLength(), 2u);
	// The id of the default archive is matched exactly, unlike ordinary ids: lower case finds
	// nothing.
	EXPECT_EQ(g_oArchiveManager.FindArchive(oCTStrLiteral<char>(">defarchive"), false), nullptr);
	EXPECT_EQ(g_oArchiveManager.FindArchive(oCTStrLiteral<char>(">DEFARCHIVE"), false), &oCArchiveManager::_GrabDefaultArchive());

	// A whole file name only: "a.png" is not the end of "ba.png".
	oCArchiveEntry* byName = g_oArchiveManager.FindArchiveEntryFromFileName(oCTStrLiteral<char>("a.png"));
	ASSERT_NE(byName, nullptr);
	EXPECT_EQ(oTestStr(byName->GetPath()), "ui/icons/a.png");
	EXPECT_EQ(g_oArchiveManager.FindArchiveEntryFromFileName(oCTStrLiteral<char>("a.pn")), nullptr);
}

TEST_F(ResourceArchives, OverrideServesFromTheOverridingArchiveWithFallback)
{
	// The overriding archive comes first and the overridden one second. "@@x" has an empty first
	// name and "@Bad" has no second one, so both are dropped, the alias count stays at 1 and the
	// scan still succeeds.
	char const* arguments[] = {"-override@Mod@Textures", "-override@@x", "-override@Bad"};
	EXPECT_TRUE(oTestScanFixture(arguments, 3));
	EXPECT_EQ(g_oArchiveManager.GetAliases().GetLength(), 1u);
	oCArchive* mod = g_oArchiveManager.FindArchive(oCTStrLiteral<char>("Mod"), false);
	ASSERT_NE(mod, nullptr);
	// With true as second argument the look-up follows overrides, so asking for Textures answers
	// Mod.
	EXPECT_EQ(g_oArchiveManager.FindArchive(oCTStrLiteral<char>("Textures"), true), mod);
	// The reference names Textures, but the loaded resource reports the archive that really served
	// it. Code that compares archive ids after a load must expect the two to differ.
	oCTResourcePtr<oCTestTexture> own = g_oTestTextureLibrary.Request(oCResourceRef("Textures", "ui/only_mod.png"), oCRscRequest::Default);
	ASSERT_TRUE(own);
	EXPECT_EQ(oTestStr(own->GetArchiveId()), "Mod");
	// Mod does not have this path, so the request falls back to Textures and the resource carries
	// that id.
	oCTResourcePtr<oCTestTexture> fallback = g_oTestTextureLibrary.Request(oCResourceRef("Textures", "ui/icons/a.png"), oCRscRequest::Default);
	EXPECT_EQ(oTestStr(fallback->GetArchiveId()), "Textures");
	EXPECT_EQ(fallback->m_sContent, "cooked-a");
	// The second request through the override finds the same resource.
	EXPECT_EQ(g_oTestTextureLibrary.Request(oCResourceRef("Textures", "ui/icons/a.png"), oCRscRequest::Default).Get(), fallback.Get());
	own.Clear();
	fallback.Clear();
}

TEST_F(ResourceArchives, CookedNamesFollowTheSeparatorAndHashRules)
{
	oTestScanFixture();
	oIMetaClass const& meta = *oCTRegisterClass<oCTestTexture>::MetaClass();
	// The type part of a cooked name is the class name without its "oC" prefix: oCTestTexture
	// gives TestTexture.
	EXPECT_EQ(oTestStr(oGetResourceTypeName(meta)), "TestTexture");
	oCArchive* textures = g_oArchiveManager.FindArchive(oCTStrLiteral<char>("Textures"), false);
	ASSERT_NE(textures, nullptr);
	// Each row pairs an entry path with the cooked name expected below the resource root. The last
	// '/' of the path becomes '!', so ui/icons/a.png turns into ui/icons!a.png, while top.png has
	// no folder and gets no '!'. Each '#' becomes '_', as in a_b/c_d!e.png. The resource type and
	// the cook extension are then appended.
	struct
	{
		char const* m_szPath;
		char const* m_szCooked;
	} const cases[] = {
		{"ui/icons/a.png", "_Cooking/Textures/ui/icons!a.png.TestTexture.gen"},
		{"top.png", "_Cooking/Textures/top.png.TestTexture.gen"},
		{"a#b/c#d/e.png", "_Cooking/Textures/a_b/c_d!e.png.TestTexture.gen"},
	};
	for (auto const& c : cases)
	{
		// The empty first argument is the source path. The cooked name is built from the entry
		// path alone, so none of these files has to exist.
		oCArchiveEntry* entry = textures->AddEntry(oCTStr<char>(), oCTStr<char>(c.m_szPath));
		oCTString<char> out;
		entry->BuildCookedFileName(meta, c_sGenCookExtension, c_sCookingFolderName, out);
		EXPECT_EQ(oTestStr(out), oTestResourceRoot() + c.m_szCooked) << c.m_szPath;
	}
	oCTString<char> base;
	// The way back from a cooked name: the type and the cook extension are cut off and '!' becomes
	// '/' again. plain.txt has none of these and comes back unchanged.
	oCArchive::_ComputeBaseFileName(oCTStrLiteral<char>("ui/icons!a.png.Texture.gen"), base);
	EXPECT_EQ(oTestStr(base), "ui/icons/a.png");
	oCArchive::_ComputeBaseFileName(oCTStrLiteral<char>("plain.txt"), base);
	EXPECT_EQ(oTestStr(base), "plain.txt");

	// The cooking information of a load: cooked path and temporary files.
	oCArchiveEntry* a = textures->FindEntry(oCTStrLiteral<char>("ui/icons/a.png"));
	oCResourceCookingInfo info(meta, *a, c_sGenCookExtension, c_sCookingFolderName, nullptr, &oCCookingPlatform::PfmEditor);
	EXPECT_EQ(oTestStr(info.GetCookedPath()), oTestResourceRoot() + "_Cooking/Textures/ui/icons!a.png.TestTexture.gen");
	EXPECT_EQ(oTestStr(info.GetTmpFolder()), oTestResourceRoot() + "_Temp/_Cooking/");
	// Removes the temporary tree, so that nothing of this test stays in the root that other tests
	// scan.
	oDeleteDirectory(oCTStr<char>((oTestResourceRoot() + "_Temp/").c_str()));
}

TEST_F(ResourceArchives, CacheScanGivesCookedNamesAndAMissingCacheIsAFailure)
{
	std::string const root = oTestDataFolder("CacheRoot/");
	g_oArchiveManager.Init(oCTStr<char>(root.c_str()));
	oCConfigFile config(oCTStr<char>((root + "EngineSettings.ini").c_str()));
	EXPECT_TRUE(g_oArchiveManager.ScanArchives(config));
	EXPECT_TRUE(g_oArchiveManager.UsesResourceCache());
	oIMetaClass const& meta = *oCTRegisterClass<oCTestTexture>::MetaClass();
	oCArchive* textures = g_oArchiveManager.FindArchive(oCTStrLiteral<char>("Textures"), false);
	ASSERT_NE(textures, nullptr);
	oCArchiveEntry* a = textures->FindEntry(oCTStrLiteral<char>("a.png"));
	ASSERT_NE(a, nullptr);
	oCTString<char> cooked;
	// The name comes from the cache's record and not from the naming rule, which would give
	// a.png.TestTexture.gen here. Mixing up the two calls would look for a file that the cache
	// does not name.
	a->BuildCookedFileNameUsingCache(meta, cooked);
	EXPECT_EQ(oTestStr(cooked), root + "_Cooking/Textures/a.TestTexture.gen");
	EXPECT_NE(textures->FindEntry(oCTStrLiteral<char>("ui/icons/a.png")), nullptr); // back-slashes of the cache
	oCArchive* menus = g_oArchiveManager.FindArchive(oCTStrLiteral<char>("Menus"), false);
	ASSERT_NE(menus, nullptr);
	EXPECT_TRUE(menus->IsHidden());
	EXPECT_EQ(g_oArchiveManager.FindArchive(oCTStrLiteral<char>(".."), false), nullptr); // the unsafe record is skipped
	// A request goes through the library manager, so it is given the filled archive manager before
	// the first texture is asked for.
	g_oLibraryManager.Init(g_oArchiveManager);
	{
		// The inner braces end this pointer's life before oTestShutDownResources runs, so the test
		// holds no resource at shutdown.
		oCTResourcePtr<oCTestTexture> texture = g_oTestTextureLibrary.Request(oCResourceRef("Textures", "a.png"), oCRscRequest::Default);
		EXPECT_EQ(texture->m_sContent, "cached");
		EXPECT_FALSE(texture->IsDefaultLoaded());
	}
	oTestShutDownResources();

	// The cache is required but missing or cut: reported, the folders are
	// scanned instead and the scan answers false.
	oCTestTempDir dir;
	std::string const& temp = dir.Path();
	ASSERT_FALSE(temp.empty());
	oCreateDirectory(oCTStr<char>((temp + "Textures/").c_str()), oSDirectoryCreate::AcceptExisting, true);
	oWriteTextFile(oCTStr<char>((temp + "Textures/b.png").c_str()), oCTStrLiteral<char>("b"));
	oWriteTextFile(oCTStr<char>((temp + "EngineSettings.ini").c_str()), oCTStrLiteral<char>("[Debug]\nUseRscCache = 1\n"));
	g_oArchiveManager.Init(oCTStr<char>(temp.c_str()));
	oCConfigFile tempConfig(oCTStr<char>((temp + "EngineSettings.ini").c_str()));
	// The scan answers false and still fills the manager: Textures is found below. A false result
	// therefore does not mean that there are no archives.
	EXPECT_FALSE(g_oArchiveManager.ScanArchives(tempConfig));
	EXPECT_FALSE(g_oArchiveManager.UsesResourceCache());
	ASSERT_NE(g_oArchiveManager.FindArchive(oCTStrLiteral<char>("Textures"), false), nullptr);
	oTestShutDownResources();
	// A record takes three lines: the archive, the entry path and the cooked name, with [RSCTYPE]
	// in place of the type. The second record stops after c.png, one line short, and that fails
	// the scan although the first record is whole.
	oWriteTextFile(oCTStr<char>((temp + "UsedRscCache.ot.LINUX").c_str()), oCTStrLiteral<char>("Textures\nb.png\nTextures/b.[RSCTYPE].gen\nTextures\nc.png\n"));
	g_oArchiveManager.Init(oCTStr<char>(temp.c_str()));
	EXPECT_FALSE(g_oArchiveManager.ScanArchives(tempConfig));
}

TEST_F(ResourceArchives, PathsSharingOneHashStayTwoEntries)
{
	// Two names with one 32-bit path hash (found once by a birthday search).
	std::string const first = "f2088306.png", second = "f4040000.png";
	// A precondition of the test: if the hash function changed, these names would no longer
	// collide and the checks below would pass without testing anything. A new pair would then be
	// needed.
	ASSERT_EQ(oCHashId::BuildId(oCTStr<char>(first.c_str()), oCHashId::c_uFlagIgnoreCase),
		oCHashId::BuildId(oCTStr<char>(second.c_str()), oCHashId::c_uFlagIgnoreCase));
	oCTestTempDir dir;
	std::string const& temp = dir.Path();
	ASSERT_FALSE(temp.empty());
	oCreateDirectory(oCTStr<char>((temp + "Pair/").c_str()), oSDirectoryCreate::AcceptExisting, true);
	oWriteTextFile(oCTStr<char>((temp + "Pair/" + first).c_str()), oCTStrLiteral<char>("1"));
	oWriteTextFile(oCTStr<char>((temp + "Pair/" + second).c_str()), oCTStrLiteral<char>("2"));
	oCArchive archive;
	archive._SetArchiveId(oCTStrLiteral<char>("Pair"), false);
	archive.LoadFromDirectory(oCTStr<char>((temp + "Pair/").c_str()), false, false, false);
	// An index that trusted the hash alone would drop one file or answer the first entry for the
	// second name. Hence both the count and the path of each entry are checked.
	EXPECT_EQ(archive.GetEntriesCount(), 2u);
	oCArchiveEntry* a = archive.FindEntry(oCTStr<char>(first.c_str()));
	oCArchiveEntry* b = archive.FindEntry(oCTStr<char>(second.c_str()));
	ASSERT_NE(a, nullptr);
	ASSERT_NE(b, nullptr);
	EXPECT_EQ(oTestStr(a->GetPath()), first);
	EXPECT_EQ(oTestStr(b->GetPath()), second);
	archive.Destroy();
}

TEST_F(ResourceArchives, ReferencesFromFilePathsAndPathsLeavingTheRoot)
{
	oTestScanFixture();
	std::string const root = oTestResourceRoot();
	// Every row starts from the reference Keep/me, so the last two columns show what the call did
	// to it. A bare "a.png" names no archive: the call fails and leaves the reference alone. A
	// path with ".." or one outside the root also fails, but empties it. On success the '@' of a
	// folder is dropped and back-slashes in the path stay as given.
	struct
	{
		std::string m_sPath;
		bool m_bResult;
		char const* m_szArchive;
		char const* m_szPath;
	} const cases[] = {
		{root + "Textures/ui/a.png", true, "Textures", "ui/a.png"},
		{root + "@Textures/ui/a.png", true, "Textures", "ui/a.png"},
		{"Textures\\ui\\a.png", true, "Textures", "ui\\a.png"},
		{"a.png", false, "Keep", "me"},
		{"Textures/../a.png", false, "", ""},
		{"../x.png", false, "", ""},
		{"/nowhere/at/all.png", false, "", ""},
	};
	for (auto const& c : cases)
	{
		oCResourceRef ref("Keep", "me");
		EXPECT_EQ(ref.SetFromFilePath(oCTStr<char>(c.m_sPath.c_str())), c.m_bResult) << c.m_sPath;
		EXPECT_EQ(oTestStr(ref.GetArchiveId()), c.m_szArchive) << c.m_sPath;
		EXPECT_EQ(oTestStr(ref.GetPath()), c.m_szPath) << c.m_sPath;
	}
	// An absolute source path of a listed entry gives its reference.
	oCResourceRef fromEntry;
	EXPECT_TRUE(fromEntry.SetFromFilePath(oCTStr<char>((root + "Textures/ba.png").c_str())));

	// The disk path of a reference keeps the case of the listed file.
	oCTString<char> source;
	oCResourceRef("textures", "UI/ICONS/A.PNG").GetSourceFilePath(source);
	EXPECT_EQ(oTestStr(source), root + "Textures/ui/icons/a.png");
	// These leave the root through the archive id, through the path or by an absolute path. The
	// variable source still holds the good path from above when the loop starts, so an output left
	// untouched would show up here.
	for (oCResourceRef const& bad : {oCResourceRef("..", "Outside/secret.png"), oCResourceRef("Nowhere", "../../x"),
			 oCResourceRef("Textures", "../Outside/secret.png"), oCResourceRef("Nowhere", "/etc/passwd")})
	{
		bad.GetSourceFilePath(source);
		EXPECT_TRUE(source.IsEmpty()) << oTestStr(bad.GetArchiveId()) << "/" << oTestStr(bad.GetPath());
	}
	oCResourceRef out;
	EXPECT_FALSE(oResourceFindFile(oCResourceRef("Textures", "ui/icons/a.png"), oCTStrLiteral<char>("../../../Outside/secret.png"),
		oCTStrLiteral<char>("x"), out));
	// ba.png does not lie beside ui/icons/a.png but at the top of the archive, so the search
	// covers more than the folder of the given reference.
	EXPECT_TRUE(oResourceFindFile(oCResourceRef("Textures", "ui/icons/a.png"), oCTStrLiteral<char>("ba.png"), oCTStrLiteral<char>("x"), out));
	EXPECT_EQ(oTestStr(out.GetPath()), "ba.png");

	oCTString<char> message;
	// The class is passed to the reference because the message starts with its name, followed by
	// "Ref".
	EXPECT_FALSE(oCResourceRef("Textures", "gone.png", oCTRegisterClass<oCTestTexture>::MetaClass()).GameCheck(message));
	EXPECT_EQ(oTestStr(message), "oCTestTextureRef 'gone.png' not found");
}

TEST_F(ResourceArchives, BuildInformationFile)
{
	// The build values are static and outlive a test. Starting from 0 makes sure that the 42 below
	// was read from the file.
	oBuild::SetJobNumber(0);
	EXPECT_TRUE(__oReadBuildInfoFile(oCTStr<char>((oTestResourceRoot() + "oBuild.nfo").c_str())));
	EXPECT_EQ(oTestStr(oBuild::GetLabel()), "Nightly");
	EXPECT_EQ(oTestStr(oBuild::GetJobName()), "tarn-linux");
	EXPECT_EQ(oBuild::GetJobNumber(), 42u);
	EXPECT_EQ(oBuild::GetCodeVersion(), 7u);
	EXPECT_FALSE(__oReadBuildInfoFile(oCTStrLiteral<char>("/nonexistent/oBuild.nfo")));
	// A failed read leaves the values of the last good one in place.
	EXPECT_EQ(oBuild::GetJobNumber(), 42u);
}

TEST_F(ResourceArchives, ResourceApplicationReadsTheFolderSwitchOnce)
{
	class oCTestResourceApplication : public oCResourceApplication
	{
	public:
		// The default folder differs from the one on the command line, so the checks can tell
		// which of the two was used.
		oCTestResourceApplication() : oCResourceApplication(oCTStrLiteral<char>("TarnResources/")) {}
		void Run() override {}
	};
	oCTestResourceApplication application;
	char const* argv[] = {"TestResource", "-ord=Other/"};
	application.GrabCommandLine().Build(2, argv);
	EXPECT_TRUE(application.IsKind(1));
	EXPECT_TRUE(application.IsKind(0));
	EXPECT_FALSE(application.IsKind(2));
	EXPECT_EQ(oTestStr(application.GetRscDir()), "Other/");
	// A count of 1 drops the switch from the command line. The folder stays "Other/", so it was
	// kept from the first reading; the command line has to be built before the first call to
	// GetRscDir.
	application.GrabCommandLine().Build(1, argv);
	EXPECT_EQ(oTestStr(application.GetRscDir()), "Other/");
}

// Entries added one at a time through many growths of the index: every path
// is found again (in any case), a path added twice answers its first entry,
// and the listing keeps creation order.
TEST_F(ResourceArchives, EntriesAddedOneByOneStayFoundAndListedInOrder)
{
	oCArchive archive;
	archive._SetArchiveId(oCTStrLiteral<char>("Many"), false);
	constexpr unsigned c_uCount = 5000;
	// Position i here, the number in the file name and position i of the archive's listing all
	// mean the same entry, which is what the second loop relies on.
	std::vector<oCArchiveEntry*> added;
	char path[64];
	for (unsigned i = 0; i < c_uCount; ++i)
	{
		std::snprintf(path, sizeof(path), "d%u/File_%u.png", i % 13, i);
		// Asked before the add, so that a miss is tested at every size of the index as well as a
		// hit.
		EXPECT_EQ(nullptr, archive.FindEntry(oCTStr<char>(path))) << path;
		added.push_back(archive.AddEntry(oCTStr<char>(), oCTStr<char>(path)));
	}
	// The same path again, in another case: a second entry, never answered.
	oCArchiveEntry* twice = archive.AddEntry(oCTStr<char>(), oCTStrLiteral<char>("D7/FILE_7.PNG"));
	// AddEntry does not look for an existing path. A caller that wants one entry per path has to
	// call FindEntry first, as the loop above does.
	EXPECT_NE(twice, added[7]);
	ASSERT_EQ(c_uCount + 1, archive.GetEntriesCount());
	for (unsigned i = 0; i < c_uCount; ++i)
	{
		// Same paths, with the letter case changed and a back-slash: for i = 20 the entry
		// d7/File_20.png is asked for as D7\file_20.PNG, since 20 % 13 is 7.
		std::snprintf(path, sizeof(path), "D%u\\file_%u.PNG", i % 13, i);
		ASSERT_EQ(added[i], archive.FindEntry(oCTStr<char>(path))) << path;
		ASSERT_EQ(added[i], archive.GetResourcesList()[i]);
	}
	EXPECT_EQ(twice, archive.GetResourcesList()[c_uCount]);
	// The numbers stop at 4999, so this name was never added and must be a miss even in the full
	// index.
	EXPECT_EQ(nullptr, archive.FindEntry(oCTStrLiteral<char>("d0/File_5000.png")));
}

// An archive is a registered class that stores nothing.
TEST_F(ResourceArchives, ArchiveIsARegisteredClassStoringNothing)
{
	oExpectClassRegistration({"oCArchive", 5904, "oISerializable", 0, 1, false});
	oCArchive archive;
	oCMemoryBinaryStream memory;
	ASSERT_TRUE(oISerializable::SaveContentToBinaryStream(archive, memory));
	memory.SeekToBeginning();
	oCArchive back;
	// Success is all there is to check, as no content was stored that could be compared.
	EXPECT_TRUE(oISerializable::LoadContentFromBinaryStream(back, memory));
}
