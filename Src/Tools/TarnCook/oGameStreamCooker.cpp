#include "oGameStreamCooker.h"

#include "oCookedObject.h"

#include <cstdio>

#include "Engine/Scene/oGameLevel.h"
#include "Engine/Scene/oGameStream.h"
#include "Engine/Scene/oLevelId.h"
#include "Engine/Scene/oLevelMergeCall.h"
#include "Files/oFile.h"
#include "Reflection/oMetaClass.h"

oCGameStreamCooker::oCGameStreamCooker() : oIResourceCooker(*oCTRegisterClass<oCGameStream>::MetaClass()) {}

bool oCGameStreamCooker::Cook(oCCookingVariant const&, oCResourceCookingInfo& info)
{
	oCGameStream stream;
	if (!stream._LoadFromFile(info.GetSourceFilePath(), false))
	{
		std::fprintf(stderr, "TarnCook: the level %s does not load\n", info.GetSourceFilePath().GetPtr());
		oFile::DeleteFile(info.GetCookedPath());
		return false;
	}
	if (!g_oLevelMergeCall.IsEmpty() && info.GetConfiguration() && info.GetConfiguration()->HasSection(oCTStrLiteral<char>("MergeMesh")) &&
		!_MergeLevel(stream, info))
	{
		oFile::DeleteFile(info.GetCookedPath());
		return false;
	}
	return oTarnCookWrite(stream, info);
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
	info.SetExtraResources(&extra);
	g_oLevelMergeCall.Call(level, info);
	info.SetExtraResources(nullptr);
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
