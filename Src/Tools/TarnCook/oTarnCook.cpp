// TarnCook: cooks every cookable source of a resource folder into its
// "_Cooking/" tree, skipping cooks that are up to date, removes the files it
// wrote for sources that are gone (oCookOutputs.h), and writes the resource
// cache when the folder's configuration reads it (or when asked).
//
//     TarnCook <resource folder> [--cache] [--force]
//
// Exit status 0 when every cook succeeded, 1 otherwise (a damaged list of
// outputs too), 2 for a bad call.

#include <cstdio>
#include <cstring>
#include <set>
#include <string>

#include "Detour/Flags/oDetourFlags.h"
#include "Files/oConfigFile.h"
#include "Files/oFile.h"
#include "Kernel/Runtime/oGlobalFunction.h"
#include "Kernel/Platform/oPath.h"
#include "Localization/oLocalText.h"
#include "Localization/oLocalTextCooking.h"
#include "Render/Meshes/oGeometry.h"
#include "Render/Shaders/oShaderCooking.h"
#include "Reflection/oMetaClass.h"
#include "Tarn/App/oK7CommonGame.h"
#include "Resource/oArchive.h"
#include "Resource/oCooking.h"
#include "Resource/oLibrary.h"
#include "oAnimationCooker.h"
#include "oAudioBankCooker.h"
#include "oCookOutputs.h"
#include "oCollisionMeshCooker.h"
#include "oFontCooker.h"
#include "oGameStreamCooker.h"
#include "oMaterialCooker.h"
#include "oMeshRecipeCooker.h"
#include "oTextureCooker.h"
#include "oVideoCooker.h"
#include "Kernel/Runtime/oStartupOrder.h"

// The cooker of each kind of source, by file pattern.
struct oSTarnCookRule
{
	char const* m_szPatterns;
	oIResourceCooker* m_pCooker;
};

static bool oTarnCookWriteCache(oCTVector<oCTString<char>> const& records)
{
	oCTString<char> path;
	g_oArchiveManager.GetResourceCacheFileName(path);
	path += c_sResourceCachePlatformSuffix;
	oCTString<char> text;
	for (oCTString<char> const& line : records)
	{
		text += line;
		text += '\n';
	}
	if (!oWriteTextFile(path, text))
	{
		std::fprintf(stderr, "TarnCook: cannot write %s\n", path.GetPtr());
		return false;
	}
	std::printf("TarnCook: wrote %s (%u entries)\n", path.GetPtr(), records.GetLength() / 3);
	return true;
}

static int oTarnCookRun(oCTStr<char> const& folder, bool writeCache, bool force)
{
	g_oArchiveManager.Init(folder);
	oCTString<char> const root(g_oArchiveManager.GetRootDirectory());
	if (!oDirectoryExists(root))
	{
		std::fprintf(stderr, "TarnCook: no resource folder %s\n", root.GetPtr());
		return 2;
	}
	oCTString<char> settingsPath(root);
	settingsPath += "EngineSettings.ini";
	oCConfigFile settings;
	bool useCache = true;
	if (oFile::GetFileExists(settingsPath) && settings.Open(settingsPath))
		settings.ReadBool(oCTStrLiteral<char>("Debug"), oCTStrLiteral<char>("UseRscCache"), useCache);
	writeCache = writeCache || useCache;

	// What earlier cooks wrote; without that list, everything is cooked once
	// so that the list names every output from now on.
	oCCookOutputs outputs(root.GetPtr());
	std::string outputsError;
	oCCookOutputs::ELoad const known = outputs.Load(outputsError);
	unsigned failed = 0;
	if (known == oCCookOutputs::Damaged)
	{
		++failed;
		std::fprintf(stderr, "TarnCook: %s is damaged (%s): nothing is removed while it is; delete it to cook everything again\n",
			outputs.GetPath().c_str(), outputsError.c_str());
	}
	else if (known == oCCookOutputs::Missing)
		force = true;

	g_oArchiveManager.ScanSources();
	// Cooks request what their sources refer to (a mesh its materials); the
	// libraries are emptied before the class registry goes.
	g_oLibraryManager.Init(g_oArchiveManager);

	oCLocalTextCooker textCooker;
	oCAudioBankCooker bankCooker;
	oCTextureCooker textureCooker;
	oCGameStreamCooker streamCooker;
	oCMaterialCooker materialCooker;
	oCFontCooker fontCooker;
	oCMeshRecipeCooker meshCooker;
	oCAnimationCooker animationCooker;
	oCAnimSetCooker animSetCooker;
	oCCollisionMeshCooker collisionCooker;
	oCVideoCooker videoCooker;
	// The engine's own geometry files are cooked as they are.
	oCCopyResourceCooker geometryCooker(*oCTRegisterClass<oCGeometry>::MetaClass());
	// In this order, so that what a source refers to is cooked before it.
	oSTarnCookRule const rules[] = {
		{"*.csv;*.xls", &textCooker},
		{"*.banksrc", &bankCooker},
		{"*.png", &textureCooker},
		{"*.fnt", &fontCooker},
		{"*.mat.ot", &materialCooker},
		{"*.meshsrc", &meshCooker},
		{"*.animsrc", &animationCooker},
		{"*.animset", &animSetCooker},
		{"*.colsrc", &collisionCooker},
		{"*.ogeo", &geometryCooker},
		{"*.level.ot", &streamCooker},
		{"*.ogv", &videoCooker},
	};
	unsigned cooked = 0, upToDate = 0;
	oCTVector<oCTString<char>> cacheRecords;
	for (oCArchive* archive : g_oArchiveManager.GetArchivesList())
		for (oCArchiveEntry* entry : archive->GrabResourcesList())
		{
			cacheRecords.AddCopy(archive->GetArchiveId());
			cacheRecords.AddCopy(entry->GetPath());
			entry->BuildResourceCacheCookedName(cacheRecords.Add());
		}
	auto const cookRule = [&](oSTarnCookRule const& rule) {
		for (oCArchive* archive : g_oArchiveManager.GetArchivesList())
		{
			oCTVector<oCArchiveEntry*> const entries = archive->GrabResourcesList();
			for (oCArchiveEntry* entry : entries)
			{
				if (!oFilePath::TestFileExtensionList(entry->GetPath(), oCTStr<char>(rule.m_szPatterns), ';'))
					continue;
				oCCookingVariant variant;
				outputs.BeginEntry(*entry);
				oSCookResult::EType const result = oCookArchiveEntry(*rule.m_pCooker, *entry, oCCookingPlatform::PfmEditor, force, variant);
				outputs.EndSource();
				switch (result)
				{
				case oSCookResult::Cooked:
					++cooked;
					std::printf("TarnCook: cooked %s/%s\n", archive->GetArchiveId().GetPtr(), entry->GetPath().GetPtr());
					break;
				case oSCookResult::UpToDate:
					++upToDate;
					break;
				case oSCookResult::InvalidVariant:
					++failed;
					std::fprintf(stderr, "TarnCook: %s/%s: variant %s is not valid\n", archive->GetArchiveId().GetPtr(), entry->GetPath().GetPtr(),
						variant.GetPtr());
					break;
				case oSCookResult::Failed:
					++failed;
					std::fprintf(stderr, "TarnCook: cannot cook %s/%s\n", archive->GetArchiveId().GetPtr(), entry->GetPath().GetPtr());
					break;
				}
			}
		}
	};
	outputs.Listen();
	for (oSTarnCookRule const& rule : rules)
		cookRule(rule);
	// Geometry files that level merges wrote: their folder is scanned, then
	// they are cooked like the others.
	if (streamCooker.GetMergedResources().GetLength())
	{
		g_oArchiveManager.ScanSources();
		cookRule(oSTarnCookRule{"*.ogeo", &geometryCooker});
	}
	// The shaders' whole-shader pairs, which installs with cooked variants read.
	unsigned shaderFiles = 0;
	if (!oCookShaderArchive(shaderFiles, oCTCall1<oCArchiveEntry const&>(&outputs, &oCCookOutputs::BeginEntry)))
		++failed;
	else if (shaderFiles)
		std::printf("TarnCook: wrote %u cooked shader sources\n", shaderFiles);
	outputs.Stop();
	if (known != oCCookOutputs::Damaged)
	{
		std::set<std::string> live;
		for (oCArchive* archive : g_oArchiveManager.GetArchivesList())
			for (oCArchiveEntry* entry : archive->GrabResourcesList())
				if (entry->GetSourcePath().IsNotEmpty() && oFile::GetFileExists(entry->GetSourcePath()))
					live.insert(outputs.SourceKey(entry->GetSourcePath().GetPtr()));
		if (unsigned const removed = outputs.RemoveStale(std::move(live)))
			std::printf("TarnCook: removed %u outputs whose sources are gone\n", removed);
		if (!outputs.Save())
			++failed;
	}
	std::printf("TarnCook: %u cooked, %u up to date, %u failed\n", cooked, upToDate, failed);
	if (writeCache && !oTarnCookWriteCache(cacheRecords))
		++failed;
	g_oLibraryManager.ShutDown();
	g_oArchiveManager.ShutDown();
	return failed ? 1 : 0;
}

int main(int argc, char** argv)
{
	char const* folder = nullptr;
	bool writeCache = false, force = false;
	for (int i = 1; i < argc; ++i)
	{
		if (std::strcmp(argv[i], "--cache") == 0)
			writeCache = true;
		else if (std::strcmp(argv[i], "--force") == 0)
			force = true;
		else if (!folder)
			folder = argv[i];
		else
			folder = nullptr, i = argc;
	}
	if (!folder)
	{
		std::fprintf(stderr, "usage: TarnCook <resource folder> [--cache] [--force]\n");
		return 2;
	}
	// The class registry: the cookers name their resource classes.
	oCGlobalFunction::Sort();
	oCGlobalFunction::InvokeAll(true, oStartup::c_uClassRegistryLast, oStartup::c_uClassRegistryFirst);
	// Levels are stored as the game reads them: its navigation flag sets
	// carry the game's tail (the game installs it at its services stage,
	// which the cooker does not run).
	g_oDetourFlagsMgr.SetSerializeHook(&_oK7SerializeDetourFlags);
	int const result = oTarnCookRun(oCTStr<char>(folder), writeCache, force);
	g_oDetourFlagsMgr.SetSerializeHook(nullptr);
	oCGlobalFunction::InvokeAll(false, oStartup::c_uClassRegistryLast, oStartup::c_uClassRegistryFirst);
	return result;
}
