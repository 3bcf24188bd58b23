#pragma once
// What the in-game menu shows besides the shop's lists, placed once in level
// data (the in-game settings level):
// - oCK7LevelSettingsItemDesc: one chapter's name, picture and the spawner
//   of its world-map checkpoint (picture from minor 1);
// - oCK7OtherTechnicItemDesc: a technic earned in play rather than bought
//   (special combos, standing-stone elements): name, description, the
//   identifier the menu's grid entries match, picture, input prompts
//   (first from minor 1, second from minor 2);
// - oCK7GameMenuSettingsGo: the six chapters and the twelve other technics
//   (from minor 1); registered in the game it resolves the checkpoints,
//   loads the texts and pictures and becomes the menu's settings.
//
//     oCK7GameMenuSettingsGo const* settings = oCK7GameMenuGs::GetGameMenuSettings();
//     if (settings) settings->m_aoLevelSettings[chapter].m_oCheckPoint.Get();
//
// A checkpoint name that resolves to nothing leaves the pointer empty: the
// world map then cannot travel there. Main thread only.

#include "Engine/Objects/oImmaterialGo.h"
#include "Engine/Pointers/oGoPtr.h"
#include "GameEntity/oEntitySpawnerGo.h"
#include "Tarn/App/oK7Common.h"
#include "Tarn/App/oK7RootSettingGo.h"

class oCK7LevelSettingsItemDesc : public oISerializable
{
	oREFLECTED_VIRTUAL_CLASS(oCK7LevelSettingsItemDesc, oISerializable, 0x11AD7684)
public:
	static constexpr unsigned c_uMinor = 1;

	oCK7LevelSettingsItemDesc() = default;
	oCK7LevelSettingsItemDesc(oCK7LevelSettingsItemDesc const& other);
	oCK7LevelSettingsItemDesc& operator=(oCK7LevelSettingsItemDesc const& other);

	// The checkpoint, the name, then (minor 1) the picture.
	bool Serialize(oISerializer& s) override;
	void OnGameRegister();
	void OnPostGameRegister();
	void OnGameUnregister();
	void BuildShortName(oCTString<char>&) const {}

	oCLocalSentence m_lsLevelName;
	oCTGoPtrImpl<oCEntitySpawnerGo> m_oCheckPoint;
	oTK7TextureRef m_rPicture;
};

class oCK7OtherTechnicItemDesc : public oISerializable
{
	oREFLECTED_VIRTUAL_CLASS(oCK7OtherTechnicItemDesc, oISerializable, 0x11C624CE)
public:
	static constexpr unsigned c_uMinor = 2;

	bool Serialize(oISerializer& s) override;
	void OnGameRegister();
	void OnPostGameRegister();
	void OnGameUnregister();
	void BuildShortName(oCTString<char>& out) const { out = m_sIdentifier; }

	oCLocalSentence m_lsName;
	oCLocalSentence m_lsDesc;
	oCTString<char> m_sIdentifier{"Identifier"};
	oTK7TextureRef m_rPicture;
	oCTString<char> m_sInputId;
	oCTString<char> m_sInputSecId;
};

class oCK7GameMenuSettingsGo : public oIImmaterialGo
{
	oREFLECTED_VIRTUAL_CLASS(oCK7GameMenuSettingsGo, oIImmaterialGo, 0x11AD75A9)
public:
	static constexpr unsigned c_uMinor = 1;
	static constexpr unsigned c_uLevelCount = oSK7LevelSettingsItems::Count;
	static constexpr unsigned c_uOtherTechnicCount = 12;
	// Positions 0 to 7 are the special combos, 8 to 11 always shown unlocked.
	static constexpr unsigned c_uFirstNoLockTechnic = 8;

	oCK7GameMenuSettingsGo();
	// The registry's copy makes a fresh object: nothing is copied.
	oCK7GameMenuSettingsGo(oCK7GameMenuSettingsGo const&) : oCK7GameMenuSettingsGo() {}

	// The game-object fields, the chapters, then (minor 1) the other technics.
	bool Serialize(oISerializer& s) override;
	void OnGameRegister() override;
	void OnPostGameRegister() override;
	void OnGameUnregister() override;

	// Chapter 6 (none) and beyond read as chapter 0.
	oCK7LevelSettingsItemDesc const& GetLevelItem(unsigned chapter) const { return m_aoLevelSettings[chapter < c_uLevelCount ? chapter : 0]; }
	// The other technic of that identifier and its position; null when none.
	oCK7OtherTechnicItemDesc const* FindOtherTechnic(oCTStr<char> const& identifier, unsigned& position) const;

	oCK7LevelSettingsItemDesc m_aoLevelSettings[c_uLevelCount];
	oCK7OtherTechnicItemDesc m_aoOtherTechnics[c_uOtherTechnicCount];
};
