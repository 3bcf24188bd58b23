#include "oGameStreamCooker.h"

#include <cstdio>

#include "Engine/oGameStream.h"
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
	oIResource::_CreateCookingFolderIfNeeded(info.GetCookedPath());
	if (oISerializable::SaveContentToFile(stream, info.GetCookedPath(), true))
		return true;
	oFile::DeleteFile(info.GetCookedPath());
	return false;
}
