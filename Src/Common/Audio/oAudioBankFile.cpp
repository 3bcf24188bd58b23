/*
 * Leads from an event bank's name to its cooked binary. Loading the resource just stores the
 * cooked path and reports whether that file exists; no bank data is read here. FindCooked needs no
 * loaded resource, as it works from the archive entries and the disk.
 */
#include "Audio/oAudioBankFile.h"

#include "Files/oFile.h"
#include "Kernel/Platform/oPath.h"
#include "Reflection/oMetaClass.h"
#include "Resource/oArchive.h"
#include "Resource/oCooking.h"

oREGISTER_CLASS(oCAudioBankFile)

void oCAudioBankFile::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel(oCTStrLiteral<char>("Audio bank"));
	RegisterResourceFileExtensions(meta, oCTStrLiteral<char>("*.banksrc"));
}

bool oCAudioBankFile::LoadFromCooking(oCTStr<char> const& path)
{
	m_sCookedPath = path;
	return oFile::GetFileExists(path);
}

void oCAudioBankFile::Unload()
{
	m_sCookedPath.Clear();
	oIResource::Unload();
}

bool oCAudioBankFile::FindCooked(oCTStr<char> const& bankPath, oCTString<char>& out)
{
	out.Clear();
	oCTString<char> source(bankPath);
	if (source.RemoveEndIfIs(c_sAudioBankExtension))
	{
		source += c_sAudioBankSourceExtension;
		if (oCArchiveEntry* entry = g_oArchiveManager.FindArchiveEntryFromFilePath(source))
		{
			entry->BuildCookedFileName(*oCTRegisterClass<oCAudioBankFile>::MetaClass(), c_sGenCookExtension, c_sCookingFolderName, out);
			if (oFile::GetFileExists(out))
				return true;
			// A known source without its cooked file fails here, even if a file exists at bankPath
			// itself; out is left empty.
			out.Clear();
			return false;
		}
	}
	if (!bankPath.EndsWith(c_sAudioBankSourceExtension) && oFile::GetFileExists(bankPath))
	{
		out = bankPath;
		return true;
	}
	return false;
}
