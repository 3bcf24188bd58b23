/*
 * Builds the whole bank in memory and writes the cooked file only once that has succeeded.
 */
#include "oAudioBankCooker.h"

#include <cstdio>
#include <string>

#include "Audio/oAudioBankFile.h"
#include "AudioRuntime/oAudioEvents.h"
#include "Files/oFile.h"
#include "Reflection/oMetaClass.h"

oCAudioBankCooker::oCAudioBankCooker() : oIResourceCooker(*oCTRegisterClass<oCAudioBankFile>::MetaClass()) {}

bool oCAudioBankCooker::Cook(oCCookingVariant const&, oCResourceCookingInfo& info)
{
	std::string bytes, error;
	if (!oAudioCookBank(info.GetSourceFilePath().GetPtr(), bytes, error))
	{
		std::fprintf(stderr, "TarnCook: %s\n", error.c_str());
		// A bank from an earlier cook would otherwise stay at this path and pass for the result of
		// this one.
		oFile::DeleteFile(info.GetCookedPath());
		return false;
	}
	oIResource::_CreateCookingFolderIfNeeded(info.GetCookedPath());
	return oWriteBinaryFile(info.GetCookedPath(), bytes.data(), uint32_t(bytes.size()));
}
