/*
 * Writes a cooked object to its cooked path, and sends a failed write through the shared failure
 * report, which also deletes whatever lies at that path, be it a partial file or an earlier
 * result.
 */
#include "oCookedObject.h"

#include <cstdio>

#include "Files/oFile.h"
#include "Resource/oResource.h"
#include "Serialization/oSerializer.h"

bool oTarnCookWrite(oISerializable& object, oCResourceCookingInfo const& info)
{
	oIResource::_CreateCookingFolderIfNeeded(info.GetCookedPath());
	if (oISerializable::SaveContentToFile(object, info.GetCookedPath(), true))
		return true;
	oCTString<char> reason;
	reason.AddPrint("cannot write %s", info.GetCookedPath().GetPtr());
	return oTarnCookFail(info, reason.GetPtr());
}

bool oTarnCookFail(oCResourceCookingInfo const& info, char const* reason)
{
	std::fprintf(stderr, "TarnCook: %s\n", reason);
	oFile::DeleteFile(info.GetCookedPath());
	return false;
}
