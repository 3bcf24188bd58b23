#include "oGameStreamCooker.h"

#include "oCookedObject.h"

#include <cstdio>

#include "Engine/Scene/oGameStream.h"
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
	return oTarnCookWrite(stream, info);
}
