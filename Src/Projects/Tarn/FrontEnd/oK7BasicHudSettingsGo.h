#pragma once
// oCK7BasicHudSettingsGo: the HUD's tuning, placed by the designers in the
// HUD description level: gauge animation times, display durations, the
// names of the UI animations it plays, objective colours, the combo gauge
// fills, the partner-hint icons, the collectible icons, both heroes'
// portraits per costume (oCK7HudSkinItemDesc) and the combo counter's digit
// pictures per combo level (oCK7ComboLevelItemDesc).
//
//     // in the HUD description level, registered with it:
//     settings->GetHudSkinItemDesc(costume).m_rBrannicPic;
//     settings->GetComboLevelTexture(level, digit);   // level 0-based
//
// The HUD reads the fields directly and keeps a non-owning pointer from its
// creation to its destruction. Pictures load on registration with the UI
// request and are released on unregistration; a missing picture leaves the
// widget that shows it without a texture. Every class is stored
// positionally: a field of minor n is read when the stored minor is at
// least n, always written. Main thread only.

#include "Engine/Objects/oImmaterialGo.h"
#include "Localization/oLocalSentence.h"
#include "Math/Curves/oControlPointCurve.h"
#include "Math/Vectors/oVec.h"
#include "Render/Materials/oTexture.h"
#include "Resource/oResourceRefSerialize.h"

typedef oCTResourceRef<oCTexture> oTK7HudTextureRef;

// Both heroes' portraits for one costume.
class oCK7HudSkinItemDesc : public oISerializable
{
	oREFLECTED_VIRTUAL_CLASS(oCK7HudSkinItemDesc, oISerializable, 0x1237E0D0)
public:
	static constexpr unsigned c_uMinor = 1;
	static constexpr unsigned c_uBrannicPicAttributeId = 0x1237E149;
	static constexpr unsigned c_uGorvaldPicAttributeId = 0x1237E14B;
	static constexpr unsigned c_uP1BrannicDeadPicAttributeId = 0x123FD192;
	static constexpr unsigned c_uP2BrannicDeadPicAttributeId = 0x123FD193;
	static constexpr unsigned c_uP1GorvaldDeadPicAttributeId = 0x123FD194;
	static constexpr unsigned c_uP2GorvaldDeadPicAttributeId = 0x123FD195;
	static constexpr unsigned c_uBorderPicAttributeId = 0x123FD196;

	bool Serialize(oISerializer& s) override;
	void OnGameRegister();
	void OnPostGameRegister() {}
	void OnGameUnregister();

	oTK7HudTextureRef m_rBrannicPic;       // both player frames
	oTK7HudTextureRef m_rGorvaldPic;       // both player frames
	oTK7HudTextureRef m_rP1BrannicDeadPic; // player 1's revive gauge; from minor 1
	oTK7HudTextureRef m_rP2BrannicDeadPic; // mirrored, player 2's revive gauge
	oTK7HudTextureRef m_rP1GorvaldDeadPic;
	oTK7HudTextureRef m_rP2GorvaldDeadPic;
	oTK7HudTextureRef m_rBorderPic; // loaded; no widget shows it
};

// The combo counter's ten digit pictures for one combo level.
class oCK7ComboLevelItemDesc : public oISerializable
{
	oREFLECTED_VIRTUAL_CLASS(oCK7ComboLevelItemDesc, oISerializable, 0x124A1B9F)
public:
	static constexpr unsigned c_uDigitCount = 10;

	bool Serialize(oISerializer& s) override;
	void OnGameRegister();
	void OnPostGameRegister() {}
	void OnGameUnregister();

	oTK7HudTextureRef m_arDigits[c_uDigitCount]; // element d: the picture of digit d
};

class oCK7BasicHudSettingsGo : public oIImmaterialGo
{
	oREFLECTED_VIRTUAL_CLASS(oCK7BasicHudSettingsGo, oIImmaterialGo, 0x116CB0BB)
public:
	static constexpr unsigned c_uMinor = 25;
	static constexpr unsigned c_uSkinCount = 3;

	oCK7BasicHudSettingsGo();
	// The registry's copy makes a fresh object: nothing is copied.
	oCK7BasicHudSettingsGo(oCK7BasicHudSettingsGo const&) : oCK7BasicHudSettingsGo() {}

	// A minor above c_uMinor is refused with an error.
	bool Serialize(oISerializer& s) override;
	void OnGameRegister() override;
	void OnPostGameRegister() override;
	void OnGameUnregister() override;

	// The costume's portraits (costume 0 to 2; callers stay within them).
	oCK7HudSkinItemDesc const& GetHudSkinItemDesc(unsigned costume) const { return m_aHudSkinItems[costume < c_uSkinCount ? costume : 0]; }
	// Digit (0 to 9) of combo level (0-based): a level past the list gives
	// the first level's; an empty list, or a digit past 9, the empty reference.
	oTK7HudTextureRef const& GetComboLevelTexture(unsigned level, unsigned digit) const;

	float m_fComboGaugeFillTime = 1.f;           // [Limit: >= 0] [Units: s] to reach a new ratio
	float m_fComboGaugePreviewTime = 1.f;        // [Limit: >= 0] [Units: s] the leading preview bar's
	float m_fGhostGaugeDisplayTime = 1.f;        // [Limit: >= 0] [Units: s]
	float m_fComboCounterFadeRatio = 0.5f;       // [Limit: 0 to 1] combo-timer ratio of the fade; also its duration in s
	float m_fComboGaugeDelay = 0.5f;             // [Limit: >= 0] [Units: s] before the gauge follows a change
	oCControlPointCurve m_oComboRewardZoomCurve; // text zoom over [0, 1] of the display time
	float m_fComboRewardDisplayTime = 2.f;       // [Limit: > 0] [Units: s]
	float m_fDiscoveryMessageDisplayTime = 3.f;  // [Limit: >= 0] [Units: s]
	float m_fDiscoveryMessageGapTime = 0.5f;     // [Limit: >= 0] [Units: s]
	float m_fQuestPanelDisplayTime = 15.f;       // [Limit: >= 0] [Units: s]
	oCTString<char> m_sHurtAnimation;            // played on a player frame when hurt
	oCTString<char> m_sGhostGaugeAnimation;      // played on a gauges frame with the ghost gauge
	oCColor m_oMainObjectiveDoneColor{1.f, 1.f, 1.f, 1.f};
	oCColor m_oMainObjectiveColor{1.f, 1.f, 1.f, 1.f};
	float m_fComboGaugeCostTime = 1.f;       // [Limit: >= 0] [Units: s] for the trailing bar to fall
	unsigned m_uComboGaugeMaxBlocCount = 12; // [Limit: >= 1] blocks over the whole gauge width
	oTK7HudTextureRef m_rP1ComboGaugeLevel1Texture;
	oTK7HudTextureRef m_rP1ComboGaugeLevel2Texture;
	oTK7HudTextureRef m_rP2ComboGaugeLevel1Texture;
	oTK7HudTextureRef m_rP2ComboGaugeLevel2Texture;
	float m_fQuestPanelQueuedDisplayTime = 3.f; // [Limit: >= 0] [Units: s] while more quests wait
	float m_fComboCounterDelay = 0.5f;          // [Limit: >= 0] [Units: s] after a change before it may fade
	oCTString<char> m_sComboCounterLoopAnimation;
	unsigned m_uComboCounterLoopThreshold = 30;   // [Limit: >= 0] combo count from which the loop plays
	oTK7HudTextureRef m_rCharacterHintTexture;    // first form, the default
	oTK7HudTextureRef m_rCharacterHintAltTexture; // second form
	oTK7HudTextureRef m_arSpareTextures[4];       // loaded; shown by nothing
	oTK7HudTextureRef m_rP1ComboGaugeLevel3Texture;
	oTK7HudTextureRef m_rP2ComboGaugeLevel3Texture;
	oCLocalSentence m_aoSpareSentences[4]; // registered; shown by nothing
	oCColor m_oSecondaryObjectiveDoneColor{1.f, 1.f, 1.f, 1.f};
	oCColor m_oSecondaryObjectiveColor{1.f, 1.f, 1.f, 1.f};
	oTK7HudTextureRef m_rCoinIcon; // also any other collectible kind
	oTK7HudTextureRef m_rBoneIcon;
	oTK7HudTextureRef m_rDiceIcon;
	oCK7HudSkinItemDesc m_aHudSkinItems[c_uSkinCount]; // by costume
	oCTVector<oCK7ComboLevelItemDesc> m_aComboLevels;  // by combo level

private:
	template <class F>
	void _ForEachTexture(F&& f);
	oTK7HudTextureRef m_rEmpty;
};
