#include <gtest/gtest.h>

#include <string>

#include "Reflection/oMetaClass.h"
#include "Resource/oTextStream.h"
#include "ResourceSamples.h"
#include "Serialization/oSerializer.h"

// A resource read through the object formats that may hold another resource,
// as a material holds its companion or a shader its variants.
class oCTestHolderRsc : public oIResource
{
	oREFLECTED_VIRTUAL_CLASS(oCTestHolderRsc, oIResource, 0x7E570101)
public:
	bool Serialize(oISerializer& s) override
	{
		return oIResource::Serialize(s) && s.Serialize(m_iValue, "Value") && s.Serialize(m_iOther, "Other");
	}
	void Unload() override
	{
		m_iValue = m_iOther = 0;
		m_pHeld.Clear();
		m_pHeldTexture.Clear();
		oIResource::Unload();
	}
	int m_iValue = 0;
	int m_iOther = 0;
	oCTResourcePtr<oCTestHolderRsc> m_pHeld;
	oCTResourcePtr<oCTestTexture> m_pHeldTexture;
};

oREGISTER_CLASS(oCTestHolderRsc)
static oCTLibrary<oCTestHolderRsc> g_oTestHolderLibrary;
void oCTestHolderRsc::StaticConstructor(oCMetaClass&) {}


class ResourceLibraries : public oCResourceTest
{
};

TEST_F(ResourceLibraries, RequestsShareResourcesAndFlushesFreeThem)
{
	oTestScanFixture();
	EXPECT_EQ(oFindLibraryFromResourceClass(*oCTRegisterClass<oCTestTexture>::MetaClass()), &g_oTestTextureLibrary);
	oCResourceRef const ref("Textures", "ui/icons/a.png");
	unsigned const filesBefore = g_oTestTextureLibrary.GetFileResources().m_uCount;
	oIResource* first;
	{
		oCTResourcePtr<oCTestTexture> a = g_oTestTextureLibrary.Request(ref, oCRscRequest::Default);
		oCTResourcePtr<oCTestTexture> b = g_oTestTextureLibrary.Request(oCResourceRef("textures", "UI\\ICONS\\A.PNG"), oCRscRequest::Default);
		ASSERT_TRUE(a);
		EXPECT_EQ(a.Get(), b.Get());
		EXPECT_EQ(a->GetRefCount(), 2u);
		EXPECT_EQ(a->m_sContent, "cooked-a");
		EXPECT_FALSE(a->IsDefaultLoaded());
		EXPECT_EQ(a->GetResourceState(), oIResource::ELoadState::Loaded);
		EXPECT_TRUE(a->IsInstalled());
		// Another request word makes another resource.
		oCTResourcePtr<oCTestTexture> c = g_oTestTextureLibrary.Request(ref, oCRscRequest::DefaultAsync);
		EXPECT_NE(c.Get(), a.Get());
		first = a.Get();
	}
	// Released, still cached; a request before the flush finds it again.
	EXPECT_EQ(g_oTestTextureLibrary.GetFileResources().m_uCount, filesBefore + 2);
	EXPECT_EQ(g_oTestTextureLibrary.Request(ref, oCRscRequest::Default).Get(), first);
	EXPECT_EQ(g_oTestTextureLibrary.FlushFileResources(), 2u);
	EXPECT_EQ(g_oTestTextureLibrary.GetFileResources().m_uCount, filesBefore);

	// A held resource is not flushed.
	oCTResourcePtr<oCTestTexture> held = g_oTestTextureLibrary.Request(ref, oCRscRequest::Default);
	EXPECT_FALSE(g_oTestTextureLibrary.FlushFileResource(*held));
	held.Clear();
	EXPECT_GE(g_oLibraryManager.ForceFlushDynamicAndFileResources(), 1u);
}

TEST_F(ResourceLibraries, DefaultResourcesForFoldersMissingArchivesAndMissingFiles)
{
	oTestScanFixture();
	oCTResourcePtr<oCTestTexture> folder = g_oTestTextureLibrary.Request(oCResourceRef("Textures", "ui/"), oCRscRequest::Default);
	EXPECT_EQ(folder.Get(), g_oTestTextureLibrary.GetDefaultResource());
	EXPECT_TRUE(folder->IsDefaultLoaded());
	EXPECT_EQ(oTestStr(folder->GetArchiveId()), ">DEFARCHIVE");
	EXPECT_EQ(g_oTestTextureLibrary.Request(oCResourceRef("NoSuchArchive", "a.png"), oCRscRequest::Default).Get(), folder.Get());
	EXPECT_EQ(g_oTestTextureLibrary.Request(oCResourceRef("Textures", "../Outside/secret.png"), oCRscRequest::Default).Get(), folder.Get());

	// A missing path gets its own default-loaded resource and an entry, and
	// is reported once: the next request finds the remembered entry.
	::testing::internal::CaptureStderr();
	oCTResourcePtr<oCTestTexture> missing = g_oTestTextureLibrary.Request(oCResourceRef("Textures", "gone.png"), oCRscRequest::Default);
	oCTResourcePtr<oCTestTexture> again = g_oTestTextureLibrary.Request(oCResourceRef("Textures", "gone.png"), oCRscRequest::Default);
	std::string const reports = ::testing::internal::GetCapturedStderr();
	EXPECT_EQ(again.Get(), missing.Get());
	again.Clear();
	EXPECT_EQ(reports, "Resource error: 'Textures/gone.png' is not in the resource folder: the default " +
						   std::string(g_oTestTextureLibrary.GetResourceMetaClass()->GetLabel().GetPtr()) + " stands in\n");
	EXPECT_NE(missing.Get(), folder.Get());
	EXPECT_TRUE(missing->IsDefaultLoaded());
	EXPECT_EQ(missing->GetResourceState(), oIResource::ELoadState::NotLoaded);
	EXPECT_FALSE(missing->IsLocked());
	EXPECT_NE(g_oArchiveManager.FindArchive(oCTStrLiteral<char>("Textures"), false)->FindEntry(oCTStrLiteral<char>("gone.png")), nullptr);
	EXPECT_EQ(g_oTestTextureLibrary.Request(oCResourceRef("Textures", "gone.png"), oCRscRequest::Default).Get(), missing.Get());

	// A source without its cooked file is a failed load: default data, not
	// silently empty content.
	oCTResourcePtr<oCTestTexture> uncooked = g_oTestTextureLibrary.Request(oCResourceRef("Textures", "nocook.png"), oCRscRequest::Default);
	EXPECT_TRUE(uncooked->IsDefaultLoaded());
	EXPECT_EQ(uncooked->m_sContent, "<default>");
	EXPECT_EQ(uncooked->GetResourceState(), oIResource::ELoadState::Loaded);

	// Bit 0x10 searches every archive by whole file name.
	oCTResourcePtr<oCTestTexture> searched =
		g_oTestTextureLibrary.Request(oCResourceRef("Menus", "elsewhere/a.png"), oCRscRequest(oCRscRequest::Default | oCRscRequest::SearchAllArchives));
	EXPECT_EQ(oTestStr(searched->GetStreamId()), "ui/icons/a.png");
	EXPECT_FALSE(searched->IsDefaultLoaded());
	folder.Clear();
	missing.Clear();
	uncooked.Clear();
	searched.Clear();
}

TEST_F(ResourceLibraries, DynamicResourcesGoAtThePostUpdateAndShortNames)
{
	oTestScanFixture();
	oCTResourcePtr<oCTestTexture> dynamic = g_oTestTextureLibrary.Request(c_rrDynamicResourceRef, oCRscRequest::Default);
	ASSERT_TRUE(dynamic);
	EXPECT_EQ(g_oTestTextureLibrary.GetDynamicResources().m_uCount, 1u);
	EXPECT_TRUE(dynamic->GetArchiveId().IsEmpty());
	EXPECT_TRUE(dynamic->GetStreamId().IsEmpty());
	oCTString<char> name;
	dynamic->BuildShortName(name);
	EXPECT_EQ(oTestStr(name), "[dynamic Test texture]");
	oCTVector<oCResourceRef> dependants;
	dynamic->GetDependantResources(dependants);
	EXPECT_EQ(dependants.GetLength(), 0u);
	dynamic->Ui_SetLocked(false);
	EXPECT_FALSE(dynamic->IsLocked());
	dynamic->Ui_SetLocked(true);
	dynamic->Ui_SetLocked(true);
	EXPECT_TRUE(dynamic->IsLocked());
	unsigned long ram = 5, vram = 0;
	dynamic->EstimateMemorySize(ram, vram);
	EXPECT_EQ(ram, 5 + sizeof(oCTestTexture));
	dynamic.Clear();
	EXPECT_EQ(g_oTestTextureLibrary.GetPendingResources().m_uCount, 1u);
	g_oLibraryManager.PostGameUpdate();
	EXPECT_EQ(g_oTestTextureLibrary.GetPendingResources().m_uCount, 0u);
	EXPECT_EQ(g_oTestTextureLibrary.GetDynamicResources().m_uCount, 0u);
}

TEST_F(ResourceLibraries, TextStreamsGiveTheScriptPath)
{
	oTestScanFixture();
	oCTResourcePtr<oCTextStream> script = oCTextStream::Request(oCResourceRef("menus", "title.gm"), oCRscRequest::Default);
	EXPECT_EQ(oTestStr(script->GetText()), oTestResourceRoot() + "@Menus/Title.gm");
	oCTResourcePtr<oCTextStream> missing = oCTextStream::Request(oCResourceRef("Menus", "nothing.gm"), oCRscRequest::Default);
	EXPECT_TRUE(missing->GetText().IsEmpty());
	EXPECT_TRUE(missing->IsDefaultLoaded());
	script.Clear();
	missing.Clear();
}

TEST_F(ResourceLibraries, AFailedReadLeavesAHeldResourceInItsLibrary)
{
	oCTestTempDir dir;
	ASSERT_FALSE(dir.Path().empty());
	oCTestHolderRsc stored;
	stored.m_iValue = 7;
	stored.m_iOther = 9;
	std::string const good = dir.File("good.bin");
	ASSERT_TRUE(oISerializable::SaveContentToFile(stored, oCTStr<char>(good.c_str()), true));
	// Cut inside the object block: the header reads, the object does not.
	std::string const bytes = dir.Read("good.bin");
	ASSERT_GT(bytes.size(), 8u);
	ASSERT_TRUE(dir.Write("cut.bin", bytes.substr(0, bytes.size() - 6)));
	std::string const cut = dir.File("cut.bin");

	oCTResourcePtr<oCTestHolderRsc> resource = g_oTestHolderLibrary.Request(c_rrDynamicResourceRef, oCRscRequest(0));
	oCTResourcePtr<oCTestHolderRsc> again = resource;
	oCTResourcePtr<oCTestHolderRsc> newer = g_oTestHolderLibrary.Request(c_rrDynamicResourceRef, oCRscRequest(0));
	ASSERT_TRUE(resource->LoadFromCooking(oCTStr<char>(good.c_str())));
	EXPECT_EQ(resource->m_iValue, 7);

	EXPECT_FALSE(resource->LoadFromCooking(oCTStr<char>(cut.c_str())));
	// Still linked, counted and owned by its library; what it read is gone.
	EXPECT_EQ(resource->GetRefCount(), 2u);
	EXPECT_EQ(resource->GetLibrary(), &g_oTestHolderLibrary);
	EXPECT_EQ(resource->GetRefCountOwner(), &g_oTestHolderLibrary);
	EXPECT_EQ(resource->m_pList, &g_oTestHolderLibrary.GetDynamicResources());
	EXPECT_EQ(newer->m_pNext, resource.Get());
	EXPECT_EQ(resource->GetResourceState(), oIResource::ELoadState::NotLoaded);
	EXPECT_EQ(resource->m_iValue, 0);
	EXPECT_EQ(resource->m_iOther, 0);
	resource->LoadDefault();
	EXPECT_TRUE(resource->IsDefaultLoaded());

	// The library still frees it once nothing holds it.
	resource.Clear();
	again.Clear();
	newer.Clear();
	EXPECT_EQ(g_oTestHolderLibrary.GetDynamicResources().m_uCount, 0u);
	EXPECT_EQ(g_oTestHolderLibrary.FlushPendingResources(), 2u);
}

TEST_F(ResourceLibraries, ClearDestroysAResourceOnlyOnceNothingHoldsIt)
{
	// A holder made before what it holds: the held one is nearer the head of
	// the list, so a clear in list order reaches it first.
	oCTResourcePtr<oCTestHolderRsc> holder = g_oTestHolderLibrary.Request(c_rrDynamicResourceRef, oCRscRequest(0));
	holder->m_pHeld = g_oTestHolderLibrary.Request(c_rrDynamicResourceRef, oCRscRequest(0));
	// A holder of a resource of another library, cleared before the holder's.
	holder->m_pHeldTexture = g_oTestTextureLibrary.Request(c_rrDynamicResourceRef, oCRscRequest(0));
	// One the caller still holds across the clear of its library.
	oCTResourcePtr<oCTestHolderRsc> kept = g_oTestHolderLibrary.Request(c_rrDynamicResourceRef, oCRscRequest(0));
	holder.Clear();

	g_oTestTextureLibrary.Clear();
	EXPECT_EQ(g_oTestTextureLibrary.GetDynamicResources().m_uCount, 0u);
	EXPECT_EQ(g_oTestTextureLibrary.GetPendingResources().m_uCount, 1u) << "held by the holder";

	g_oTestHolderLibrary.Clear();
	EXPECT_EQ(g_oTestHolderLibrary.GetDynamicResources().m_uCount, 0u);
	EXPECT_EQ(g_oTestHolderLibrary.GetPendingResources().m_uCount, 1u) << "only the one the caller keeps";
	EXPECT_EQ(kept->GetLibrary(), &g_oTestHolderLibrary);
	// The holder's destruction released the texture; a flush frees it.
	EXPECT_EQ(g_oTestTextureLibrary.FlushPendingResources(), 1u);

	// The library serves again; the kept one waits for its release.
	oCTResourcePtr<oCTestHolderRsc> fresh = g_oTestHolderLibrary.Request(c_rrDynamicResourceRef, oCRscRequest(0));
	EXPECT_EQ(g_oTestHolderLibrary.GetDynamicResources().m_uCount, 1u);
	EXPECT_EQ(g_oTestHolderLibrary.FlushPendingResources(), 0u);
	kept.Clear();
	fresh.Clear();
	EXPECT_EQ(g_oTestHolderLibrary.FlushPendingResources(), 2u);
}

TEST_F(ResourceLibraries, ShuttingDownClearsALibraryAskedWhileTheManagerWasDown)
{
	// The libraries were shut down while the archives stayed, and a library
	// was then asked for a file of them directly: the next shut-down must
	// still clear it, or its index keeps entries of archives that go next.
	ASSERT_TRUE(oTestScanFixture());
	g_oLibraryManager.ShutDown();
	{
		oCTResourcePtr<oCTestTexture> a = g_oTestTextureLibrary.Request(oCResourceRef("Textures", "ui/icons/a.png"), oCRscRequest::Default);
		ASSERT_TRUE(a);
	}
	EXPECT_EQ(g_oTestTextureLibrary.GetFileResources().m_uCount, 1u) << "released, still cached";
	g_oLibraryManager.ShutDown();
	EXPECT_EQ(g_oTestTextureLibrary.GetFileResources().m_uCount, 0u);
	EXPECT_EQ(g_oTestTextureLibrary.GetPendingResources().m_uCount, 0u);
}

TEST_F(ResourceLibraries, ShuttingTheArchivesDownClearsTheLibrariesFirst)
{
	// A library asked for a file while the manager was down, then the
	// archives shut down alone: nothing may keep their entries.
	ASSERT_TRUE(oTestScanFixture());
	g_oLibraryManager.ShutDown();
	{
		oCTResourcePtr<oCTestTexture> a = g_oTestTextureLibrary.Request(oCResourceRef("Textures", "ui/icons/a.png"), oCRscRequest::Default);
		ASSERT_TRUE(a);
	}
	g_oArchiveManager.ShutDown();
	EXPECT_EQ(g_oTestTextureLibrary.GetFileResources().m_uCount, 0u);
	EXPECT_EQ(g_oTestTextureLibrary.GetPendingResources().m_uCount, 0u);
}
