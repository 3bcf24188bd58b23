#include <gtest/gtest.h>

#include <string>
#include <sys/wait.h>

#include "Files/oFile.h"
#include "Files/oStream.h"
#include "Kernel/oPath.h"
#include "Reflection/oMetaClass.h"
#include "Resource/oCooking.h"
#include "Resource/oCookingConfigItems.h"
#include "Resource/oGlobalResourceRef.h"
#include "Resource/oResourceImporter.h"
#include "ResourceSamples.h"
#include "Serialization/oBinarySerializer.h"

static std::string oTestCookStr(oCTStr<char> const& s) { return std::string(s.GetPtr(), s.GetLength()); }

TEST(ResourceCooking, ReferencesStoreBackSlashesAndReadBackEqual)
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
	EXPECT_NE(bytes.find("ui\\icons\\a.png"), std::string::npos);
	oCBinaryLoader loader;
	ASSERT_TRUE(loader.Open(stream));
	ASSERT_TRUE(read.Serialize(loader));
	EXPECT_TRUE(read == written);
	EXPECT_FALSE(read.IsEmpty());
	// Letter case makes references unequal, although look-ups ignore it.
	EXPECT_FALSE(oCResourceRef("textures", "ui/icons/a.png") == written);
}

TEST(ResourceCooking, VariantsFromTheCookingPlatformsFile)
{
	std::string const temp = oTestCookStr(oFilePath::GetTemporaryDirectory());
	g_oArchiveManager.Init(oCTStr<char>(temp.c_str()));
	oIMetaClass const& meta = *oCTRegisterClass<oCTestTexture>::MetaClass();
	class oCTestCooker : public oCNullResourceCooker
	{
	public:
		using oCNullResourceCooker::oCNullResourceCooker;
		bool IsVariantValid(oCCookingVariant const& variant) override { return variant.Equals(".gen") || variant.Equals(".dxt"); }
	} cooker(meta);
	oCConfigFileSet none;
	oCCookingVariant variant;
	oCResourceRef const ref("Textures", "ui/a.png");
	EXPECT_TRUE(cooker.GetVariantForPlatform(oCCookingPlatform::PfmEditor, ref, none, variant)); // no file: generic
	EXPECT_EQ(oTestCookStr(variant), ".gen");
	oWriteTextFile(oCTStr<char>((temp + "oCookingPlatforms.ini").c_str()),
		oCTStrLiteral<char>("[Editor]\noCTestTexture = .dxt\noCTestTexture_gen = Textures\\ui/b.png,Textures\\ui/a.png\n[Default]\noCTestTexture = nodot\n"));
	EXPECT_TRUE(cooker.GetVariantForPlatform(oCCookingPlatform::PfmEditor, ref, none, variant)); // listed as generic
	EXPECT_EQ(oTestCookStr(variant), ".gen");
	EXPECT_TRUE(cooker.GetVariantForPlatform(oCCookingPlatform::PfmEditor, oCResourceRef("Textures", "ui/c.png"), none, variant));
	EXPECT_EQ(oTestCookStr(variant), ".dxt");
	oCCookingPlatform const other(oCTStrLiteral<char>("Other"));
	EXPECT_FALSE(cooker.GetVariantForPlatform(other, ref, none, variant)); // "nodot" from Default
	oCNullResourceCooker plain(meta);
	EXPECT_FALSE(plain.GetVariantForPlatform(oCCookingPlatform::PfmEditor, oCResourceRef("Textures", "ui/c.png"), none, variant));

	// Temporary files are named after the entry.
	oCArchive* archive = g_oArchiveManager._CreateArchive(oCTStrLiteral<char>("Textures"), false);
	archive->_SetMainDirectory(oCTStr<char>((temp + "Textures/").c_str()));
	oCArchiveEntry* entry = archive->AddEntry(oCTStr<char>(), oCTStrLiteral<char>("ui/a.png"));
	oCResourceCookingInfo info(meta, *entry, c_sGenCookExtension, c_sCookingFolderName, nullptr, &oCCookingPlatform::PfmEditor);
	EXPECT_EQ(oTestCookStr(info.GetTmpFileFromEntry(oCTStrLiteral<char>(".tmp"), 2)), temp + "_Temp/_Cooking/Textures_ui_a.png_2.tmp");
	EXPECT_TRUE(oDirectoryExists(info.GetTmpFolder()));
	// Copying: a missing source fails, an existing one lands at the cooked path.
	EXPECT_FALSE(info.CopySourceToCooking());
	oWriteTextFile(oCTStr<char>((temp + "src.png").c_str()), oCTStrLiteral<char>("data"));
	EXPECT_TRUE(oCResourceCookingInfo::CopySourceToCooking(oCTStr<char>((temp + "src.png").c_str()), info.GetCookedPath()));
	EXPECT_TRUE(oFile::GetFileExists(info.GetCookedPath()));
	g_oArchiveManager.ShutDown();
	oDeleteDirectory(oCTStr<char>(temp.c_str()));
}

static oCTGlobalResourceRef<oCTestTexture> g_rrTestGlobalTexture(oCTStrLiteral<char>("Textures"), oCTStrLiteral<char>("ui/icons/a.png"));
static oCTGlobalResourceRef<oCTestTexture> g_rrTestGlobalEmpty{oCTStr<char>(), oCTStr<char>()};

TEST(ResourceCooking, GlobalReferencesLoadByGroupAndSkipEmptyOnes)
{
	oTestScanFixture();
	oIGlobalResourceRef::InitializeAll();
	EXPECT_EQ(g_rrTestGlobalTexture.m_oRef.GetResourceClass(), oCTRegisterClass<oCTestTexture>::MetaClass());
	oIGlobalResourceRef::LoadAll(0, oCRscRequest::Default);
	ASSERT_NE(g_rrTestGlobalTexture.Get(), nullptr);
	EXPECT_EQ(g_rrTestGlobalTexture.Get()->m_sContent, "cooked-a");
	EXPECT_EQ(g_rrTestGlobalEmpty.Get(), nullptr);
	oIGlobalResourceRef::TerminateAll();
	EXPECT_EQ(g_rrTestGlobalTexture.Get(), nullptr);
	oTestShutDownResources();
}

TEST(ResourceCooking, ImporterDispatchWithoutImporters)
{
	oTestScanFixture();
	oIMetaClass const& meta = *oCTRegisterClass<oCTestTexture>::MetaClass();
	oCTString<char> extensions("stale");
	oIResourceImporter::RegisterClassExtensions(meta, extensions);
	EXPECT_TRUE(extensions.IsEmpty());
	oCTResourcePtr<oCTestTexture> texture = g_oTestTextureLibrary.Request(c_rrDynamicResourceRef, oCRscRequest::Default);
	oCResourceImportParams params;
	params.m_oRef.Set(oCTStrLiteral<char>("Textures"), oCTStrLiteral<char>("ba.png"));
	EXPECT_FALSE(oIResourceImporter::_TryImport(params, meta, *texture));
	texture.Clear();
	oTestShutDownResources();
}

TEST(ResourceCooking, ConfigurationItemsAreRegisteredAndStored)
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
	EXPECT_EQ(oTestCookStr(read.m_sSkuFilter), "Demo");
	EXPECT_TRUE(read.m_abPlatformsFilter[oSCookingPlatform::Linux]);
	EXPECT_FALSE(read.m_abPlatformsFilter[oSCookingPlatform::Win]);
	EXPECT_TRUE(read.m_rrLevel == written.m_rrLevel);
	EXPECT_EQ(oTestCookStr(oSCookingPlatform::GetLabel(oSCookingPlatform::Ps4)), "Ps4");
	EXPECT_TRUE(oSCookingPlatform::IsPc(oSCookingPlatform::Linux));
	EXPECT_TRUE(oSCookingPlatform::IsTablet(oSCookingPlatform::Android));
}

TEST(ResourceCooking, EditorProcessesGetTheirArgumentsUninterpreted)
{
	std::string const temp = oTestCookStr(oFilePath::GetTemporaryDirectory());
	std::string const name = temp + "a b;\"c\"$(x)";
	char const* argv[] = {"/usr/bin/touch", name.c_str(), nullptr};
	int pid = 0;
	ASSERT_TRUE(oResourceSpawnDetached(argv, &pid));
	int status = 0;
	ASSERT_EQ(waitpid(pid_t(pid), &status, 0), pid_t(pid));
	EXPECT_TRUE(oFile::GetFileExists(oCTStr<char>(name.c_str())));
	oDeleteDirectory(oCTStr<char>(temp.c_str()));
}
