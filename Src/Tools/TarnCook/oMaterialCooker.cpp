/*
 * Loads a text material, checks that the shader it names exists on disk, and writes the material
 * in binary. The first step to fail sets the reason, which skips the later checks and leads to a
 * single failure exit that names the source.
 */
#include "oMaterialCooker.h"

#include "oCookedObject.h"

#include "Files/oFile.h"
#include "Files/oStream.h"
#include "Render/Materials/oMaterial.h"
#include "Render/Shaders/oShader.h"
#include "Resource/oArchive.h"
#include "Serialization/oTextSerializer.h"

oCMaterialCooker::oCMaterialCooker() : oIResourceCooker(*oCTRegisterClass<oCMaterial>::MetaClass()) {}

namespace
{
	// A request for a missing file leaves an entry behind: the file itself
	// must be there.
	bool oMaterialCookHasFile(oCResourceRef const& ref)
	{
		oCArchiveEntry const* entry = ref.IsEmpty() ? nullptr : g_oArchiveManager.FindArchiveEntry(ref);
		return entry && oFile::GetFileExists(entry->GetSourcePath());
	}
}

bool oCMaterialCooker::Cook(oCCookingVariant const&, oCResourceCookingInfo& info)
{
	oCTString<char> const& source = info.GetSourceFilePath();
	oCFileTextStream file;
	oCTextLoader loader;
	oCMaterial material;
	char const* reason = nullptr;
	if (!file.OpenAsRead(source))
		reason = "cannot be read";
	else if (!loader.Open(file) || !loader.ProcessObjectAndPointers(material, "Material"))
		reason = "holds no readable material";
	loader.Close();
	// An empty shader reference fails here too, since the helper answers false for it. An earlier
	// reason is kept, as the material may not have been read.
	if (reason == nullptr && !oMaterialCookHasFile(material.GetShaderRef()))
		reason = "names a shader the resource folder does not hold";
	if (reason)
	{
		oCTString<char> text;
		text.AddPrint("%s: %s", source.GetPtr(), reason);
		return oTarnCookFail(info, text.GetPtr());
	}
	return oTarnCookWrite(material, info);
}
