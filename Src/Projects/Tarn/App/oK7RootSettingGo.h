#pragma once
// What the root settings level carries for the whole run: oCK7RootSettingGo
// with the end credits, the default and per-level pictures of the loading
// screen and the in-game menus (oCK7LoadingLevelItemDesc), the sentences of
// the system messages and the three costumes (oCK7SkinItemDesc); and
// oIK7ShopItemDesc, the stored base of the shop's item descriptions.
//
//     // in the root settings level, registered with the scene:
//     settings->GetLoadingBg(&target);  // the target level's picture, or the default
//     settings->GetInGameBg();          // the loaded level's, or the default
//
// While registered the object is known to the root state
// (oCK7RootGs::GetRootSettingsGo). Pictures load on registration with the UI
// request and are released on unregistration. Every class is stored
// positionally: a field of minor n is read when the stored minor is at
// least n, always written. Main thread only.

#include "Engine/Objects/oImmaterialGo.h"
#include "Game/Ui/oGameCredits.h"
#include "Localization/oLocalSentence.h"
#include "Render/Materials/oTexture.h"
#include "Resource/oResourceRefSerialize.h"

class oCGameStream;

typedef oCTResourceRef<oCTexture> oTK7TextureRef;

// One level's loading picture and in-game menu picture.
class oCK7LoadingLevelItemDesc : public oISerializable
{
	oREFLECTED_VIRTUAL_CLASS(oCK7LoadingLevelItemDesc, oISerializable, 299930327)
public:
	bool Serialize(oISerializer& s) override;
	void OnGameRegister();
	void OnGameUnregister();
	oTK7TextureRef const& GetTexture() const { return m_rLoadingPic; }

	oTK7TextureRef m_rLoadingPic;
	oCResourceRef m_sLevelPath; // a level
	oTK7TextureRef m_rInGamePic;
};

// One costume as the menus show it: previews, lobby pictures.
class oCK7SkinItemDesc : public oISerializable
{
	oREFLECTED_VIRTUAL_CLASS(oCK7SkinItemDesc, oISerializable, 305559403)
public:
	static constexpr unsigned c_uPictureCount = 6;
	bool Serialize(oISerializer& s) override;
	void OnGameRegister();
	void OnGameUnregister();

	// Brannic and Gorvald previews, solo and coop pictures, in stored order.
	oTK7TextureRef m_arPictures[c_uPictureCount];
};

class oCK7RootSettingGo : public oIImmaterialGo
{
	oREFLECTED_VIRTUAL_CLASS(oCK7RootSettingGo, oIImmaterialGo, 298738325)
public:
	static constexpr unsigned c_uMinor = 6;
	static constexpr unsigned c_uSentenceCount = 7;
	static constexpr unsigned c_uSkinCount = 3;
	// Sentences 0 and 1: the pad-disconnected title and text; 5 and 6 the
	// profile-disconnected ones.
	enum ESentence : unsigned
	{
		PadDisconnectedTitle = 0,
		PadDisconnectedText = 1,
		ProfileDisconnectedTitle = 5,
		ProfileDisconnectedText = 6,
	};

	oCK7RootSettingGo() = default;
	// The registry's copy makes a fresh object: nothing is copied.
	oCK7RootSettingGo(oCK7RootSettingGo const&) : oCK7RootSettingGo() {}

	// A minor above 6 is refused with an error.
	bool Serialize(oISerializer& s) override;
	void OnGameRegister() override;
	void OnPostGameRegister() override;
	void OnGameUnregister() override;

	// Null (with an error) past the items.
	oCK7LoadingLevelItemDesc const* GetLoadingLevelItemDesc(unsigned index) const;
	// Null past the three costumes.
	oCK7SkinItemDesc const* GetSkinItemDesc(unsigned index) const { return index < c_uSkinCount ? &m_aoSkins[index] : nullptr; }
	// The first item naming that (non-empty) level, else the default.
	oTK7TextureRef const& GetLoadingBg(oCResourceRef const* level) const;
	// The first item whose (non-empty) level is loaded in the scene, else the default.
	oTK7TextureRef const& GetInGameBg() const;
	oCGameCredits const& GetGameCredits() const { return m_oCredits; }
	oCLocalSentence const& GetSentence(unsigned index) const { return m_aoSentences[index < c_uSentenceCount ? index : 0]; }

	oCGameCredits m_oCredits;
	oTK7TextureRef m_arExtraPics[2];
	oCTVector<oCK7LoadingLevelItemDesc> m_aoLoadingLevels;
	oTK7TextureRef m_rDefaultLoadingPic;
	oCLocalSentence m_aoSentences[c_uSentenceCount];
	oTK7TextureRef m_rDefaultInGamePic;
	oCK7SkinItemDesc m_aoSkins[c_uSkinCount];
};

// The stored base of the shop's item descriptions; the shop's technic,
// upgrade and object descriptions derive from it.
class oIK7ShopItemDesc : public oISerializable
{
	oREFLECTED_VIRTUAL_CLASS(oIK7ShopItemDesc, oISerializable, 295881439)
	oREFLECTED_ABSTRACT
public:
	static constexpr unsigned c_uMinor = 2;
	static constexpr unsigned c_uDefaultPrice = 100;

	bool Serialize(oISerializer& s) override;
	void OnGameRegister();
	void OnPostGameRegister();
	void OnGameUnregister();

	virtual oCLocalSentence const& GetTitle() const { return m_oTitle; }
	virtual oCLocalSentence const& GetDescription() const { return m_oDescription; }
	virtual oCLocalSentence const& GetDescriptionInfo() const { return m_oDescriptionInfo; }
	virtual oTK7TextureRef const& GetSmallTexture() const { return m_rSmallTexture; }
	virtual oTK7TextureRef const& GetLargeTexture() const { return m_rLargeTexture; }
	virtual unsigned GetPrice() const { return m_uPrice; }
	virtual bool HasDependence() const = 0;
	virtual unsigned GetDependence() const = 0;
	virtual oCTString<char> GetInputId() const { return m_sInputId; }
	virtual oCTString<char> GetInputSecId() const { return m_sInputSecId; }
	virtual bool GetHasCharacter() const { return m_bHasCharacter; }
	virtual bool GetIsForBrannic() const { return m_bIsForBrannic; }

	oCLocalSentence m_oTitle;
	oCLocalSentence m_oDescription;
	oCLocalSentence m_oDescriptionInfo;
	oTK7TextureRef m_rSmallTexture;
	oTK7TextureRef m_rLargeTexture;
	unsigned m_uPrice = c_uDefaultPrice;
	oCTString<char> m_sInputId;
	oCTString<char> m_sInputSecId;
	bool m_bHasCharacter = false;
	bool m_bIsForBrannic = false;
};
