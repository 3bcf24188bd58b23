#include "Engine/App/oLocalGameInfo.h"

#include "Files/oFile.h"
#include "Files/oStream.h"
#include "Serialization/oBinarySerializer.h"

void oCUserProfile::StaticConstructor(oCMetaClass& meta)
{
	meta.SetVersion(oCVersion(1, 4));
}

void oCLocalGameInfo::StaticConstructor(oCMetaClass&) {}

oREGISTER_CLASS(oCUserProfile)
oREGISTER_CLASS(oCLocalGameInfo)

oCLocalGameInfoManager g_oCLocalGameInfoManager;

namespace
{
	oCTStrLiteral<char> const c_sProfilesFolder("Korvanis/");
	oCTStrLiteral<char> const c_sProfilesFile("UserProfiles.ob");
} // namespace

bool oCUserProfile::Serialize(oISerializer& s)
{
	if (!oISerializable::Serialize(s))
		return false;
	// A save writes the registered version's fields.
	unsigned const minor = s.IsSaving() ? GetMetaClass()->GetVersion().m_u16Minor : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	if (!s.Serialize(m_sText1, "Text1") || !s.Serialize(m_sText2, "Text2"))
		return false;
	if (minor >= 1 && !s.Serialize(m_sText3, "Text3"))
		return false;
	if (minor >= 2 && (!s.Serialize(m_sText4, "Text4") || !s.Serialize(m_sText5, "Text5")))
		return false;
	if (minor >= 3 && !s.Serialize(m_uValueA, "ValueA"))
		return false;
	if (minor >= 4 && !s.Serialize(m_uValueB, "ValueB"))
		return false;
	return true;
}

bool oCLocalGameInfo::Serialize(oISerializer& s)
{
	return oISerializable::Serialize(s) && oSTSerialize<oCTVector<oCUserProfile>>::Serialize(s, m_aProfiles, "Profiles");
}

oCUserProfile& oCLocalGameInfoManager::CreateDefaultProfile()
{
	m_aProfiles.Add();
	m_uCurrent = m_aProfiles.GetLength() - 1;
	return m_aProfiles[m_uCurrent];
}

oCUserProfile* oCLocalGameInfoManager::GetCurrentProfile()
{
	return m_uCurrent < m_aProfiles.GetLength() ? &m_aProfiles[m_uCurrent] : nullptr;
}

oCTString<char> oCLocalGameInfoManager::GetProfilesDirectory()
{
	return oCTString<char>(oFile::GetCurrentUserDirectory(), c_sProfilesFolder);
}

oCTString<char> oCLocalGameInfoManager::GetProfilesPath()
{
	return oCTString<char>(GetProfilesDirectory(), c_sProfilesFile);
}

bool oCLocalGameInfoManager::LoadFromDisk()
{
	return LoadFromFile(GetProfilesPath());
}

bool oCLocalGameInfoManager::SaveToDisk()
{
	oCTString<char> const folder = GetProfilesDirectory();
	if (!oDirectoryExists(folder) && !oCreateDirectory(folder, oSDirectoryCreate::AcceptExisting, true))
		return false;
	return SaveToFile(GetProfilesPath());
}

bool oCLocalGameInfoManager::LoadFromFile(oCTStr<char> const& path)
{
	// Read whole into a list of its own: the reader checks every announced
	// size against what is left, and nothing reaches this list unless the
	// whole object was read.
	oCMemoryBinaryStream memory;
	if (!memory.ReadFileContent(path, true) || memory.GetLength() == 0)
		return false;
	memory.SeekToBeginning();
	oCLocalGameInfo loaded;
	oCBinaryLoader loader;
	if (!loader.Open(memory) || !loader.ProcessObjectAndPointers(loaded, ""))
		return false;
	m_aProfiles = static_cast<oCTVector<oCUserProfile>&&>(loaded._GrabProfiles());
	// An empty file leaves no profile to point at: the current one was in the
	// list that went.
	m_uCurrent = m_aProfiles.IsEmpty() ? c_uNoProfile : m_aProfiles.GetLength() - 1;
	return true;
}

bool oCLocalGameInfoManager::SaveToFile(oCTStr<char> const& path)
{
	// Only the list part is stored; the manager itself is not a class of the
	// file.
	oCLocalGameInfo info(*this);
	oCMemoryBinaryStream memory;
	if (!oISerializable::SaveContentToBinaryStream(info, memory))
		return false;
	// Written beside the old file and renamed over it once complete; the
	// temporaries of earlier writes killed before their rename go first.
	oFile::RemoveStaleReplaceTemporaries(oCTString<char>(path).GetPtr());
	return oWriteBinaryFile(path, memory.GetContent().GetData(), memory.GetLength());
}
