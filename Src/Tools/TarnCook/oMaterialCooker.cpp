#include "oMaterialCooker.h"

#include <cstdio>

#include "Files/oFile.h"
#include "Files/oStream.h"
#include "Render/oMaterial.h"
#include "Render/oShader.h"
#include "Resource/oArchive.h"
#include "Serialization/oTextSerializer.h"

oCMaterialCooker::oCMaterialCooker() : oIResourceCooker(*oCTRegisterClass<oCMaterial>::MetaClass()) {}

namespace
{
	bool oMaterialCookHasFile(oCResourceRef const& ref) { return !ref.IsEmpty() && g_oArchiveManager.FindArchiveEntry(ref) != nullptr; }
}

bool oCMaterialCooker::Cook(oCCookingVariant const&, oCResourceCookingInfo& info)
{
	oCTString<char> const& source = info.GetSourceFilePath();
	oCFileTextStream file;
	oCTextLoader loader;
	oCMaterial material;
	char const* reason = nullptr;
	if (!file.OpenAsRead(source) || !loader.Open(file))
		reason = "cannot be read";
	else if (!loader.ProcessObjectAndPointers(material, "Material"))
		reason = "holds no readable material";
	loader.Close();
	if (reason == nullptr && !oMaterialCookHasFile(material.GetShaderRef()))
		reason = "names a shader the resource folder does not hold";
	if (reason)
	{
		std::fprintf(stderr, "TarnCook: %s: %s\n", source.GetPtr(), reason);
		oFile::DeleteFile(info.GetCookedPath());
		return false;
	}
	oIResource::_CreateCookingFolderIfNeeded(info.GetCookedPath());
	if (oISerializable::SaveContentToFile(material, info.GetCookedPath(), true))
		return true;
	std::fprintf(stderr, "TarnCook: cannot write %s\n", info.GetCookedPath().GetPtr());
	oFile::DeleteFile(info.GetCookedPath());
	return false;
}
