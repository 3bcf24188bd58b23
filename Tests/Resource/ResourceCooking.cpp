/*
 * Follows resources from reference to cooked file: how references are stored and loaded, how a
 * cooker picks the variant for a platform, where cooked and temporary files go, and when
 * oCookArchiveEntry cooks, skips or fails. Small cookers derived here accept chosen variants or
 * count notifications, and oCTestTexture serves as the resource class. The tests that need
 * archives either scan the shared fixture or point g_oArchiveManager at a temporary folder with
 * Init. Importers and the stored configuration items are checked on the side.
 */
#include <gtest/gtest.h>

#include <string>

#include "Files/oFile.h"
#include "Files/oStream.h"
#include "Kernel/Platform/oPath.h"
#include "Reflection/oMetaClass.h"
#include "Resource/oCooking.h"
#include "Resource/oCookingConfigItems.h"
#include "Resource/oGlobalResourceRef.h"
#include "Resource/oResourceImporter.h"
#include "ResourceSamples.h"
#include "Serialization/oBinarySerializer.h"


// Gives the cooking tests their own suite name on top of the common resource fixture.
class ResourceCooking : public oCResourceTest
{
};

TEST_F(ResourceCooking, ReferencesStoreBackSlashesAndReadBackEqual)
{
	oCResourceRef written("Textures", "ui/icons/a.png"), read;
	oCMemoryBinaryStream stream;
	{
		oCBinarySaver saver;
		ASSERT_TRUE(saver.Open(stream));
		ASSERT_TRUE(written.Serialize(saver));
		saver.Close();
	}
	std::string const bytes(reinterpret_cast<char const*>(stream.GetContent().GetData()), stream.GetLength());
	// The reference was built with '/', but the stored bytes hold back-slashes. Code that reads or
	// compares this data directly has to expect that form.
	EXPECT_NE(bytes.find("ui\\icons\\a.png"), std::string::npos);
	oCBinaryLoader loader;
	ASSERT_TRUE(loader.Open(stream));
	ASSERT_TRUE(read.Serialize(loader));
	EXPECT_TRUE(read == written);
	EXPECT_FALSE(read.IsEmpty());
	// Letter case makes references unequal, although look-ups ignore it.
	EXPECT_FALSE(oCResourceRef("textures", "ui/icons/a.png") == written);
}

TEST_F(ResourceCooking, VariantsFromTheCookingPlatformsFile)
{
	oCTestTempDir dir;
	std::string const& temp = dir.Path();
	ASSERT_FALSE(temp.empty());
	// Only the root is set and nothing is scanned. That is enough here, because the platforms file
	// is looked for in this root and the one archive needed is created by hand further down.
	g_oArchiveManager.Init(oCTStr<char>(temp.c_str()));
	oIMetaClass const& meta = *oCTRegisterClass<oCTestTexture>::MetaClass();
	class oCTestCooker : public oCNullResourceCooker
	{
	public:
		using oCNullResourceCooker::oCNullResourceCooker;
		// Accepts two variants and no others, so the test can tell a variant that was chosen from
		// one that was refused.
		bool IsVariantValid(oCCookingVariant const& variant) override { return variant.Equals(".gen") || variant.Equals(".dxt"); }
	} cooker(meta);
	oCConfigFileSet none;
	oCCookingVariant variant;
	oCResourceRef const ref("Textures", "ui/a.png");
	EXPECT_TRUE(cooker.GetVariantForPlatform(oCCookingPlatform::PfmEditor, ref, none, variant)); // no file: generic
	EXPECT_EQ(oTestStr(variant), ".gen");
	// In a platform's section the class name gives the variant, and the same name with "_gen"
	// lists references that stay generic. So ui/a.png gets .gen, and ui/c.png, which is not
	// listed, gets .dxt. A platform without a section uses [Default]. The call before this one
	// found no file, yet the next sees it, so a missing file is not remembered.
	oWriteTextFile(oCTStr<char>((temp + "oCookingPlatforms.ini").c_str()),
		oCTStrLiteral<char>("[Editor]\noCTestTexture = .dxt\noCTestTexture_gen = Textures\\ui/b.png,Textures\\ui/a.png\n[Default]\noCTestTexture = nodot\n"));
	EXPECT_TRUE(cooker.GetVariantForPlatform(oCCookingPlatform::PfmEditor, ref, none, variant)); // listed as generic
	EXPECT_EQ(oTestStr(variant), ".gen");
	EXPECT_TRUE(cooker.GetVariantForPlatform(oCCookingPlatform::PfmEditor, oCResourceRef("Textures", "ui/c.png"), none, variant));
	EXPECT_EQ(oTestStr(variant), ".dxt");
	oCCookingPlatform const other(oCTStrLiteral<char>("Other"));
	EXPECT_FALSE(cooker.GetVariantForPlatform(other, ref, none, variant)); // "nodot" from Default
	oCNullResourceCooker plain(meta);
	// Same file and reference as in the .dxt case above, but this cooker does not accept .dxt. The
	// file only proposes a variant; the cooker decides.
	EXPECT_FALSE(plain.GetVariantForPlatform(oCCookingPlatform::PfmEditor, oCResourceRef("Textures", "ui/c.png"), none, variant));

	// Temporary files are named after the entry.
	oCArchive* archive = g_oArchiveManager._CreateArchive(oCTStrLiteral<char>("Textures"), false);
	// No scan has run, so the archive has to be told its folder before paths can be built from its
	// entries.
	archive->_SetMainDirectory(oCTStr<char>((temp + "Textures/").c_str()));
	oCArchiveEntry* entry = archive->AddEntry(oCTStr<char>(), oCTStrLiteral<char>("ui/a.png"));
	oCResourceCookingInfo info(meta, *entry, c_sGenCookExtension, c_sCookingFolderName, nullptr, &oCCookingPlatform::PfmEditor);
	// Archive id and entry path are joined with '_' and followed by the number and the extension:
	// Textures, ui/a.png, 2 and .tmp give Textures_ui_a.png_2.tmp. Files of many entries can thus
	// share one flat folder.
	EXPECT_EQ(oTestStr(info.GetTmpFileFromEntry(oCTStrLiteral<char>(".tmp"), 2)), temp + "_Temp/_Cooking/Textures_ui_a.png_2.tmp");
	EXPECT_TRUE(oDirectoryExists(info.GetTmpFolder()));
	// Copying: a missing source fails, an existing one lands at the cooked path.
	EXPECT_FALSE(info.CopySourceToCooking());
	oWriteTextFile(oCTStr<char>((temp + "src.png").c_str()), oCTStrLiteral<char>("data"));
	EXPECT_TRUE(oCResourceCookingInfo::CopySourceToCooking(oCTStr<char>((temp + "src.png").c_str()), info.GetCookedPath()));
	EXPECT_TRUE(oFile::GetFileExists(info.GetCookedPath()));
}

// Built during static initialisation, before any scan, so these hold just an archive id and a
// path. The static calls of oIGlobalResourceRef reach them without being handed them, so they are
// known to it from construction on.
static oCTGlobalResourceRef<oCTestTexture> g_rrTestGlobalTexture(oCTStrLiteral<char>("Textures"), oCTStrLiteral<char>("ui/icons/a.png"));
static oCTGlobalResourceRef<oCTestTexture> g_rrTestGlobalEmpty{oCTStr<char>(), oCTStr<char>()};

TEST_F(ResourceCooking, GlobalReferencesLoadByGroupAndSkipEmptyOnes)
{
	oTestScanFixture();
	// Has to come before LoadAll: this step gives each reference its resource class.
	oIGlobalResourceRef::InitializeAll();
	EXPECT_EQ(g_rrTestGlobalTexture.m_oRef.GetResourceClass(), oCTRegisterClass<oCTestTexture>::MetaClass());
	// The first argument is the group. These references name none when declared, and 0 loads them.
	oIGlobalResourceRef::LoadAll(0, oCRscRequest::Default);
	ASSERT_NE(g_rrTestGlobalTexture.Get(), nullptr);
	EXPECT_EQ(g_rrTestGlobalTexture.Get()->m_sContent, "cooked-a");
	EXPECT_EQ(g_rrTestGlobalEmpty.Get(), nullptr);
	// The globals outlive the test, so their resources are released here and not by a destructor.
	oIGlobalResourceRef::TerminateAll();
	EXPECT_EQ(g_rrTestGlobalTexture.Get(), nullptr);
}

TEST_F(ResourceCooking, ImporterDispatchWithoutImporters)
{
	oTestScanFixture();
	oIMetaClass const& meta = *oCTRegisterClass<oCTestTexture>::MetaClass();
	// Starts with old text, so that the empty result shows the output being cleared and not just
	// left alone.
	oCTString<char> extensions("stale");
	oIResourceImporter::RegisterClassExtensions(meta, extensions);
	EXPECT_TRUE(extensions.IsEmpty());
	oCTResourcePtr<oCTestTexture> texture = g_oTestTextureLibrary.Request(c_rrDynamicResourceRef, oCRscRequest::Default);
	oCResourceImportParams params;
	params.m_oRef.Set(oCTStrLiteral<char>("Textures"), oCTStrLiteral<char>("ba.png"));
	// The file exists in the fixture, but no importer is registered for the class, so the import
	// answers false.
	EXPECT_FALSE(oIResourceImporter::_TryImport(params, meta, *texture));
	texture.Clear();
}

TEST_F(ResourceCooking, ConfigurationItemsAreRegisteredAndStored)
{
	oIMetaClass const* item = oCTRegisterClass<oCResourceCookingConfigItem>::MetaClass();
	oIMetaClass const* preload = oCTRegisterClass<oCPreloadCookingConfigItem>::MetaClass();
	ASSERT_NE(item, nullptr);
	ASSERT_NE(preload, nullptr);
	EXPECT_EQ(item->GetSuperClass(), oCTRegisterClass<oICookingConfigItem>::MetaClass());
	for (unsigned id : {155u, 156u, 157u, 158u, 159u, 160u})
		EXPECT_NE(item->FindAttribute(id, true), nullptr) << id;
	EXPECT_NE(preload->FindAttribute(161, false), nullptr);

	oCPreloadCookingConfigItem written, read;
	written.m_sSkuFilter = "Demo";
	written.m_abPlatformsFilter[oSCookingPlatform::Linux] = true;
	written.m_rrLevel.Set(oCTStrLiteral<char>("Levels"), oCTStrLiteral<char>("world/start.level.ot"));
	oCMemoryBinaryStream stream;
	ASSERT_TRUE(oISerializable::SaveContentToBinaryStream(written, stream));
	ASSERT_TRUE(oISerializable::LoadContentFromBinaryStream(read, stream));
	EXPECT_EQ(oTestStr(read.m_sSkuFilter), "Demo");
	EXPECT_TRUE(read.m_abPlatformsFilter[oSCookingPlatform::Linux]);
	// A flag that was never set must come back false, which would show flags landing at the wrong
	// position.
	EXPECT_FALSE(read.m_abPlatformsFilter[oSCookingPlatform::Win]);
	EXPECT_TRUE(read.m_rrLevel == written.m_rrLevel);
	EXPECT_EQ(oTestStr(oSCookingPlatform::GetLabel(oSCookingPlatform::Ps4)), "Ps4");
	EXPECT_TRUE(oSCookingPlatform::IsPc(oSCookingPlatform::Linux));
	EXPECT_TRUE(oSCookingPlatform::IsTablet(oSCookingPlatform::Android));
}

namespace
{
	// Copies the source and counts the notifications.
	class oCCountingCooker : public oCCopyResourceCooker
	{
	public:
		using oCCopyResourceCooker::oCCopyResourceCooker;
		// Each cook that goes ahead raises both counters by one, so equal values show that every
		// pre-cook call was followed by its post-cook call.
		void OnNotifyPreCook(oCGlobalCookingInfos const&) override { ++m_uPre; }
		void OnNotifyPostCook(oCGlobalCookingInfos const&) override { ++m_uPost; }
		unsigned m_uPre = 0, m_uPost = 0;
	};
}

TEST_F(ResourceCooking, SourcesAreScannedWithoutTheCookedTreeAndCookedOneEntryAtATime)
{
	oCTestTempDir dir;
	ASSERT_FALSE(dir.Path().empty());
	ASSERT_TRUE(dir.MakeFolder("Textures/ui/icons") && dir.MakeFolder("@Menus") && dir.MakeFolder("_Cooking/Cooked"));
	dir.Write("Textures/ui/icons/a.png", "source-a");
	dir.Write("@Menus/title.gm", "title");
	dir.Write("_Cooking/Cooked/x.png.TestTexture.gen", "cooked-x");
	g_oArchiveManager.Init(oCTStr<char>(dir.c_str()));
	ASSERT_TRUE(g_oArchiveManager.ScanSources());
	EXPECT_FALSE(g_oArchiveManager.UsesCookEntries());
	EXPECT_EQ(g_oArchiveManager.FindArchive(oCTStrLiteral<char>("Cooked"), false), nullptr); // known only from the cooked tree
	EXPECT_EQ(g_oArchiveManager.FindArchive(oCTStrLiteral<char>("_Cooking"), false), nullptr);
	oCArchive* textures = g_oArchiveManager.FindArchive(oCTStrLiteral<char>("Textures"), false);
	oCArchive* menus = g_oArchiveManager.FindArchive(oCTStrLiteral<char>("Menus"), false);
	ASSERT_TRUE(textures && menus);
	oCArchiveEntry* entry = textures->FindEntry(oCTStrLiteral<char>("ui/icons/a.png"));
	oCArchiveEntry* title = menus->FindEntry(oCTStrLiteral<char>("title.gm"));
	ASSERT_TRUE(entry && title);

	// The resource cache's record: relative to the cooking folder, the type open.
	oCTString<char> record;
	entry->BuildResourceCacheCookedName(record);
	EXPECT_EQ(oTestStr(record), "Textures/ui/icons!a.png.[RSCTYPE].gen");
	// A hidden archive goes into the record under its folder name, '@' included, and not under its
	// id "Menus".
	title->BuildResourceCacheCookedName(record);
	EXPECT_EQ(oTestStr(record), "@Menus/title.gm.[RSCTYPE].gen");

	oIMetaClass const& meta = *oCTRegisterClass<oCTestTexture>::MetaClass();
	oCCountingCooker cooker(meta);
	std::string const cooked = "_Cooking/Textures/ui/icons!a.png.TestTexture.gen";
	// The steps depend on their order. Each finds the cooked file left by the one before, and
	// m_uNotified is a running total: 1, 1, 2, 3. Moving or adding a step changes the totals after
	// it and the count of 4 further down.
	struct
	{
		bool m_bForce;
		bool m_bAgeCooked; // the cooked file made older than its source first
		oSCookResult::EType m_eResult;
		unsigned m_uNotified;
		char const* m_szWhy;
	} const steps[] = {
		{false, false, oSCookResult::Cooked, 1, "no cooked file yet"},
		{false, false, oSCookResult::UpToDate, 1, "the cooked file is not older than its source: no cook, no notification"},
		{true, false, oSCookResult::Cooked, 2, "forced"},
		{false, true, oSCookResult::Cooked, 3, "the source changed after the cook"},
	};
	for (auto const& step : steps)
	{
		if (step.m_bAgeCooked)
		{
			// Equal times count as up to date, and files written in quick succession may well have
			// them. Setting the cooked file's time 10 below its source's makes it older without
			// waiting.
			ASSERT_TRUE(oFile::SetFileLastModifTime(oCTStr<char>(dir.File(cooked).c_str()),
				oGetFileLastModifTime(entry->GetSourcePath()) - 10));
		}
		oCCookingVariant variant;
		EXPECT_EQ(oCookArchiveEntry(cooker, *entry, oCCookingPlatform::PfmEditor, step.m_bForce, variant), step.m_eResult) << step.m_szWhy;
		// The variant is filled in for the UpToDate step too, where nothing was cooked.
		EXPECT_EQ(oTestStr(variant), ".gen") << step.m_szWhy;
		EXPECT_EQ(cooker.m_uPre, step.m_uNotified) << step.m_szWhy;
		EXPECT_EQ(cooker.m_uPost, step.m_uNotified) << step.m_szWhy;
	}
	EXPECT_EQ(dir.Read(cooked), "source-a");

	// Failures: a missing source, an entry of no archive, a refused variant.
	oCCookingVariant variant;
	oCArchiveEntry* gone = textures->AddEntry(oCTStr<char>(dir.File("Textures/gone.png").c_str()), oCTStrLiteral<char>("gone.png"));
	EXPECT_EQ(oCookArchiveEntry(cooker, *gone, oCCookingPlatform::PfmEditor, false, variant), oSCookResult::Failed);
	EXPECT_EQ(cooker.m_uPost, 4u); // told after a failed cook as well
	// Built on its own, this entry belongs to no archive, so no cooked path can be derived for it.
	oCArchiveEntry orphan;
	EXPECT_EQ(oCookArchiveEntry(cooker, orphan, oCCookingPlatform::PfmEditor, true, variant), oSCookResult::Failed);
	// Written only now, because it would change the variant in all the steps above.
	dir.Write("oCookingPlatforms.ini", "[Editor]\noCTestTexture = .dxt\n");
	EXPECT_EQ(oCookArchiveEntry(cooker, *entry, oCCookingPlatform::PfmEditor, true, variant), oSCookResult::InvalidVariant);
	EXPECT_EQ(oTestStr(variant), ".dxt"); // given back for the message
	// Still 4: the missing source raised it from 3, while the entry without an archive and the
	// refused variant failed before the pre-cook call.
	EXPECT_EQ(cooker.m_uPre, 4u);
}
