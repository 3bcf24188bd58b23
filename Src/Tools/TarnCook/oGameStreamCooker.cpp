/*
 * Cooks a level by loading its text form into a stream, giving the stream a path that does not
 * depend on the cooking folder, then merging and baking it where needed before writing it out.
 * Merge and bake each unpack the stream into a level, change that level and convert it back into
 * the stream, so the bake works on the merged level. A failed step deletes the cooked file. The
 * up-to-date check adds to the base test a search of the cooked bytes and a scan of the source
 * text.
 */
#include "oGameStreamCooker.h"

#include "oCookedObject.h"
#include "oNavMeshBaker.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "Engine/Scene/oGameLevel.h"
#include "Engine/Scene/oGameStream.h"
#include "Engine/Scene/oLevelId.h"
#include "Engine/Scene/oLevelMergeCall.h"
#include "Files/oFile.h"
#include "Resource/oArchive.h"
#include "Reflection/oMetaClass.h"

oCGameStreamCooker::oCGameStreamCooker() : oIResourceCooker(*oCTRegisterClass<oCGameStream>::MetaClass()) {}

bool oCGameStreamCooker::IsCookUpToDate(oCCookingVariant const& variant, oCResourceCookingInfo& info)
{
	if (!oIResourceCooker::IsCookUpToDate(variant, info))
		return false;
	std::ifstream in(info.GetCookedPath().GetPtr(), std::ios::binary);
	std::string const cooked((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
	oCTString<char> const& source = info.GetSourceFilePath();
	if (cooked.find(std::string(source.GetPtr(), source.GetLength())) != std::string::npos)
		return false;
	return !_IsBakeInputNewer(info);
}

bool oCGameStreamCooker::_IsBakeInputNewer(oCResourceCookingInfo& info)
{
	std::ifstream in(info.GetSourceFilePath().GetPtr(), std::ios::binary);
	std::string const text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
	// Without this text the level has no navigation tiles that could be out of date, and the line
	// scan is spared.
	if (text.find("MultiTileNavMesh") == std::string::npos)
		return false;
	std::int64_t const cookedTime = oGetFileLastModifTime(info.GetCookedPath());
	// A resource reference is stored as two strings, the archive then the
	// path, each on a line of its own.
	std::string_view const field = "s|(null)=";
	std::string_view archive;
	for (size_t at = 0; at < text.size();)
	{
		size_t end = text.find('\n', at);
		if (end == std::string::npos)
			end = text.size();
		std::string_view line(text.data() + at, end - at);
		if (!line.empty() && line.back() == '\r')
			line.remove_suffix(1);
		at = end + 1;
		// Any other line breaks the pair, so only two adjacent field lines can be read as an
		// archive and a path.
		if (!line.starts_with(field))
		{
			archive = {};
			continue;
		}
		std::string_view const value = line.substr(field.size());
		if (!archive.empty() && value.ends_with(".colsrc"))
			if (oCArchive* const owner = g_oArchiveManager.FindArchive(oCTString<char>(archive.data(), uint32_t(archive.size())), true))
			{
				// The text form doubles a path's backslashes.
				std::string path(value);
				// Drops one backslash of each pair and goes on after the one kept, so that four in
				// a row become two and not one.
				for (size_t slash = path.find("\\\\"); slash != std::string::npos; slash = path.find("\\\\", slash + 1))
					path.erase(slash, 1);
				if (oCArchiveEntry const* entry = owner->FindEntry(oCTString<char>(path.data(), uint32_t(path.size())));
					entry && oGetFileLastModifTime(entry->GetSourcePath()) > cookedTime)
					return true;
			}
		// Each value may be the archive of the next line: of three field lines A, B and C, both A
		// with B and B with C are tried.
		archive = value;
	}
	return false;
}

bool oCGameStreamCooker::Cook(oCCookingVariant const&, oCResourceCookingInfo& info)
{
	oCGameStream stream;
	if (!stream._LoadFromFile(info.GetSourceFilePath(), false))
	{
		std::fprintf(stderr, "TarnCook: the level %s does not load\n", info.GetSourceFilePath().GetPtr());
		oFile::DeleteFile(info.GetCookedPath());
		return false;
	}
	// "<archive folder>/<entry path>", as the level's identifier names it.
	if (oCArchiveEntry const* entry = info.GetEntry(); entry && entry->GetArchive())
	{
		oCTString<char> relative(entry->GetArchive()->GetFolderName());
		if (!relative.IsEmpty() && !relative.EndsWith('/'))
			relative += "/";
		relative += entry->GetPath();
		stream._SetCookedPath(relative);
	}
	else
		stream._SetCookedPath(oCTStrLiteral<char>(""));
	// A level is merged only when a merge call is registered and its configuration has the
	// section; otherwise the stream goes on unchanged.
	if (!g_oLevelMergeCall.IsEmpty() && info.GetConfiguration() && info.GetConfiguration()->HasSection(oCTStrLiteral<char>("MergeMesh")) &&
		!_MergeLevel(stream, info))
	{
		oFile::DeleteFile(info.GetCookedPath());
		return false;
	}
	if (!_BakeNavigation(stream, info))
	{
		oFile::DeleteFile(info.GetCookedPath());
		return false;
	}
	return oTarnCookWrite(stream, info);
}

bool oCGameStreamCooker::_BakeNavigation(oCGameStream& stream, oCResourceCookingInfo& info)
{
	oCGameLevel level;
	oCGameLevelIdentifier identifier;
	oCGameLevelLinks links;
	// The identifier and links are taken out along with the level because the conversion below has
	// to write them back.
	if (!level.LoadFromGameStream(stream, &identifier, &links))
	{
		std::fprintf(stderr, "TarnCook: the level %s does not load for its navigation bake\n", info.GetSourceFilePath().GetPtr());
		return false;
	}
	// With no tiles to build, the stream keeps its converted level as it is.
	if (!oNavMeshBakeNeeded(level))
		return true;
	// The bake gets a second copy of the level; only the first is converted back, so changes to
	// the copy do not reach the cooked file.
	oCGameLevel scratch;
	if (!scratch.LoadFromGameStream(stream) || !oBakeNavMeshes(scratch, level, info.GetSourceFilePath().GetPtr()))
		return false;
	stream.GrabConvertedLevel().ClearContent();
	if (!level.SaveToBinaryStream(stream.GrabConvertedLevel(), true, &identifier, &links))
	{
		std::fprintf(stderr, "TarnCook: the baked level %s cannot be converted\n", info.GetSourceFilePath().GetPtr());
		return false;
	}
	return true;
}

bool oCGameStreamCooker::_MergeLevel(oCGameStream& stream, oCResourceCookingInfo& info)
{
	oCGameLevel level;
	oCGameLevelIdentifier identifier;
	oCGameLevelLinks links;
	if (!level.LoadFromGameStream(stream, &identifier, &links))
	{
		std::fprintf(stderr, "TarnCook: the level %s does not load for merging\n", info.GetSourceFilePath().GetPtr());
		return false;
	}
	oCTVector<oCResourceRefClass> extra;
	// The info borrows a local list for the length of the call; it is reset before this method
	// returns, or it would keep a pointer to a dead object.
	info.SetExtraResources(&extra);
	g_oLevelMergeCall.Call(level, info);
	info.SetExtraResources(nullptr);
	// Added to rather than replaced, so the list gathers the merges of all levels this cooker
	// handles.
	for (oCResourceRefClass const& ref : extra)
		m_aMergedResources.AddCopy(ref);
	stream.GrabConvertedLevel().ClearContent();
	if (!level.SaveToBinaryStream(stream.GrabConvertedLevel(), true, &identifier, &links))
	{
		std::fprintf(stderr, "TarnCook: the merged level %s cannot be converted\n", info.GetSourceFilePath().GetPtr());
		return false;
	}
	return true;
}
