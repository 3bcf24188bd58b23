#pragma once
// Local user profiles: oCLocalGameInfo is the list, oCLocalGameInfoManager the
// one global manager that loads it from and saves it to
//     <user data folder>/Korvanis/UserProfiles.ob
// (a binary object file whose single object is the list) and hands out a
// current profile. The engine gives the profile fields no meaning; a game
// that uses them does.
//
//     oCLocalGameInfoManager& infos = *oCLocalGameInfoManager::GetSingleton();
//     if (!infos.LoadFromDisk())
//         infos.CreateDefaultProfile();
//     ...
//     infos.SaveToDisk();
//
// Saving writes a temporary file in that folder and renames it over the old
// one, so a failed save leaves the old file whole; a truncated or corrupt
// file loads as false and leaves the list as it was. Main thread only.

#include "Kernel/Runtime/oSingleton.h"
#include "Kernel/Strings/oString.h"
#include "Kernel/Containers/oVector.h"
#include "Serialization/oSerializer.h"

class oCUserProfile : public oISerializable
{
	oREFLECTED_VIRTUAL_CLASS(oCUserProfile, oISerializable, 5782)
public:
	oCUserProfile() = default;
	oCUserProfile(oCUserProfile const&) = default;
	oCUserProfile& operator=(oCUserProfile const&) = default;

	// Fields newer than the file's minor version keep these values.
	bool Serialize(oISerializer& s) override;

	oCTString<char> m_sText1; // always stored
	oCTString<char> m_sText2; // always stored
	oCTString<char> m_sText3; // from minor version 1
	oCTString<char> m_sText4; // from 2
	oCTString<char> m_sText5; // from 2
	unsigned m_uValueA = 100; // from 3
	unsigned m_uValueB = 50;  // from 4
};

class oCLocalGameInfo : public oISerializable
{
	oREFLECTED_VIRTUAL_CLASS(oCLocalGameInfo, oISerializable, 5785)
public:
	oCLocalGameInfo() = default;
	oCLocalGameInfo(oCLocalGameInfo const&) = default;
	oCLocalGameInfo& operator=(oCLocalGameInfo const&) = default;

	bool Serialize(oISerializer& s) override;
	unsigned GetProfilesCount() const { return m_aProfiles.GetLength(); }
	oCTVector<oCUserProfile> const& GetProfiles() const { return m_aProfiles; }
	oCTVector<oCUserProfile>& _GrabProfiles() { return m_aProfiles; }

protected:
	oCTVector<oCUserProfile> m_aProfiles;
};

class oCLocalGameInfoManager : public oCLocalGameInfo, public oCTSingleton<oCLocalGameInfoManager>
{
public:
	oCLocalGameInfoManager() = default;
	oCLocalGameInfoManager(oCLocalGameInfoManager const&) = delete;
	oCLocalGameInfoManager& operator=(oCLocalGameInfoManager const&) = delete;

	// Appends a default profile, makes it current and returns it.
	oCUserProfile& CreateDefaultProfile();
	// Null until a profile is created or loaded.
	oCUserProfile* GetCurrentProfile();
	// On success the last profile becomes current (unchanged when the file
	// holds none); a missing, unreadable, truncated or corrupt file is false
	// and the list stays as it was.
	bool LoadFromDisk();
	// Creates the folder when needed; true when the whole file was written.
	bool SaveToDisk();
	bool LoadFromFile(oCTStr<char> const& path);
	bool SaveToFile(oCTStr<char> const& path);

	// <user data folder>/Korvanis/ and the file in it.
	static oCTString<char> GetProfilesDirectory();
	static oCTString<char> GetProfilesPath();

private:
	// An index, not a pointer: the vector moves its profiles when it grows.
	unsigned m_uCurrent = c_uNoProfile;
	static constexpr unsigned c_uNoProfile = 0xFFFFFFFFu;
};

// Built during static initialisation; the singleton.
extern oCLocalGameInfoManager g_oCLocalGameInfoManager;
