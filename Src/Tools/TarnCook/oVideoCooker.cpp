/*
 * Checks a video's source, then copies its bytes unchanged to the cooked path.
 */
#include "oVideoCooker.h"

#include <cstdio>

#include "Files/oFile.h"
#include "Reflection/oMetaClass.h"
#include "Theora/oTheoraVideoDecoder.h"
#include "Video/oVideo.h"

oCVideoCooker::oCVideoCooker() : oIResourceCooker(*oCTRegisterClass<oCVideo>::MetaClass()) {}

bool oCVideoCooker::Cook(oCCookingVariant const&, oCResourceCookingInfo& info)
{
	oCTString<char> reason;
	if (!oTheoraCheckVideoFile(info.GetSourceFilePath(), reason))
	{
		std::fprintf(stderr, "TarnCook: %s: %s\n", info.GetSourceFilePath().GetPtr(), reason.GetPtr());
		// Removes what an earlier cook may have left, so that a source gone bad does not keep its
		// old video.
		oFile::DeleteFile(info.GetCookedPath());
		return false;
	}
	oIResource::_CreateCookingFolderIfNeeded(info.GetCookedPath());
	oCTVector<uint8_t> bytes;
	// A failed read stops here, before anything is written.
	return oGetBinaryFileContent(info.GetSourceFilePath(), bytes) && oWriteBinaryFile(info.GetCookedPath(), bytes.GetData(), bytes.GetLength());
}
