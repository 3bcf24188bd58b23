#pragma once
// oCK7CollectibleSettingsListGo: how many coins, dice and bones each of the
// six chapters holds, the totals the game scene compares its taken counts
// with. While registered it is the scene's list; a later registration
// replaces an earlier one, and only the registered list clears the slot
// when it leaves.
//
//     list.GetCollectibleCount(kind, chapter)  // kind 0 coins, 1 dice, 2 bones
//     list.GetGlobalCollectibleCount(kind)     // over the six chapters
//
// Stored: each item as coins, bones, dice (bones before dice); the list as
// the game object, then its six items in chapter order. Main thread only.

#include "Engine/Objects/oImmaterialGo.h"

class oCK7CollectibleSettingsItem : public oISerializable
{
	oREFLECTED_VIRTUAL_CLASS(oCK7CollectibleSettingsItem, oISerializable, 303050672)
public:
	oCK7CollectibleSettingsItem() = default;
	bool Serialize(oISerializer& s) override;

	// Kind 0 coins, 1 dice, any other bones.
	unsigned GetCount(unsigned kind) const { return kind == 0 ? m_uCoinCount : kind == 1 ? m_uDiceCount
																						 : m_uBoneCount; }
	void SetCount(unsigned kind, unsigned count) { (kind == 0 ? m_uCoinCount : kind == 1 ? m_uDiceCount
																						 : m_uBoneCount) = count; }

	uint32_t m_uCoinCount = 0;
	uint32_t m_uDiceCount = 0;
	uint32_t m_uBoneCount = 0;
};

class oCK7CollectibleSettingsListGo : public oIImmaterialGo
{
	oREFLECTED_VIRTUAL_CLASS(oCK7CollectibleSettingsListGo, oIImmaterialGo, 303050673)
public:
	static constexpr unsigned c_uChapterCount = 6;

	oCK7CollectibleSettingsListGo() = default;
	bool Serialize(oISerializer& s) override;
	void OnGameRegister() override;
	void OnGameUnregister() override;

	// 0 for a chapter outside 0 to 5.
	unsigned GetCollectibleCount(unsigned kind, unsigned chapter) const { return chapter < c_uChapterCount ? m_aChapters[chapter].GetCount(kind) : 0; }
	unsigned GetGlobalCollectibleCount(unsigned kind) const;

	oCK7CollectibleSettingsItem m_aChapters[c_uChapterCount];
};
