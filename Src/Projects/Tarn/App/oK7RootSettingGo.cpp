/*
 * Reads, writes and registers the settings that stay available for the whole run, along with the
 * base of the shop's item descriptions. Serialize takes the oldest fields first, empties what
 * later minors added, then reads those by rising minor. Registration requests pictures and texts,
 * passes the call on to the nested descriptions and ends by making the object known to the root
 * state; unregistration undoes this. The two background getters then pick a picture by level path.
 */
#include "Tarn/App/oK7RootSettingGo.h"

#include "Engine/App/oGame.h"
#include "Engine/Scene/oGameScene.h"
#include "Engine/Scene/oGameStreamer.h"
#include "Kernel/Runtime/oConsole.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oRegisterClass.h"
#include "Tarn/App/oK7FixedArray.h"
#include "Tarn/App/oK7RootGs.h"

namespace
{
	// An empty reference is left alone. The requested texture is kept in the reference itself,
	// where Unload later finds it.
	void LoadPicture(oTK7TextureRef& picture)
	{
		if (!picture.IsEmpty())
			picture.m_pResource = oCTexture::Request(picture, oCRscRequest(oCTexture::RqUi));
	}

	bool SerializePicture(oISerializer& s, oTK7TextureRef& picture) { return oSTSerialize<oTK7TextureRef>::Serialize(s, picture, nullptr); }

	// Saving answers with the current minor, so the full layout is written; loading answers with
	// the minor the stream recorded for that class id. A nested class is therefore checked against
	// its own version, not that of the object holding it.
	unsigned StoredMinor(oISerializer& s, unsigned classId, unsigned current)
	{
		return s.IsSaving() ? current : s.GetLoadedClassInfo(classId).GetMinorVersion();
	}

	oCK7RootGs* FindRootState(oIGame* game)
	{
		// The search is by class, so what it finds can be cast statically; no game or no such
		// state gives null, which callers test.
		oIGameState* root = game ? game->GetStateStack().FindTopMostOfKind(*oCTRegisterClass<oCK7RootGs>::MetaClass()) : nullptr;
		return static_cast<oCK7RootGs*>(root);
	}

	// The order in which the seven sentences are stored.
	unsigned const c_auSentenceOrder[oCK7RootSettingGo::c_uSentenceCount] = {5, 6, 0, 1, 2, 3, 4};
}

// --- loading level item ------------------------------------------------------------------------

void oCK7LoadingLevelItemDesc::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel(oCTStrLiteral<char>("Tarn Level Info ItemDesc"));
	// This minor and the 1 passed to StoredMinor in Serialize must move together.
	meta.SetVersion(oCVersion(1, 1));
}
oREGISTER_CLASS(oCK7LoadingLevelItemDesc)

bool oCK7LoadingLevelItemDesc::Serialize(oISerializer& s)
{
	unsigned const minor = StoredMinor(s, c_uClassId, 1);
	if (!oISerializable::Serialize(s) || !SerializePicture(s, m_rLoadingPic) || !m_sLevelPath.Serialize(s, nullptr))
		return false;
	// An item of minor 0 has no in-game picture in the stream. Clearing it keeps a reused object
	// from showing the picture of an earlier load.
	if (!s.IsSaving() && minor < 1)
	{
		m_rInGamePic.Unload();
		m_rInGamePic.Clear();
	}
	return minor < 1 || SerializePicture(s, m_rInGamePic);
}

void oCK7LoadingLevelItemDesc::OnGameRegister()
{
	LoadPicture(m_rLoadingPic);
	LoadPicture(m_rInGamePic);
}

void oCK7LoadingLevelItemDesc::OnGameUnregister()
{
	m_rLoadingPic.Unload();
	m_rInGamePic.Unload();
}

// --- costume -----------------------------------------------------------------------------------

void oCK7SkinItemDesc::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel(oCTStrLiteral<char>("Tarn Skin ItemDesc"));
	meta.SetVersion(oCVersion(1, 1));
}
oREGISTER_CLASS(oCK7SkinItemDesc)

bool oCK7SkinItemDesc::Serialize(oISerializer& s)
{
	unsigned const minor = StoredMinor(s, c_uClassId, 1);
	if (!oISerializable::Serialize(s))
		return false;
	// Pictures 0 to 4 belong to minor 0; the last, index 5, came with minor 1 and is read
	// separately below. With 6 pictures the test i + 1 < 6 ends the loop after i = 4.
	for (unsigned i = 0; i + 1 < c_uPictureCount; ++i)
		if (!SerializePicture(s, m_arPictures[i]))
			return false;
	oTK7TextureRef& coop = m_arPictures[c_uPictureCount - 1];
	if (!s.IsSaving() && minor < 1)
	{
		coop.Unload();
		coop.Clear();
	}
	return minor < 1 || SerializePicture(s, coop);
}

void oCK7SkinItemDesc::OnGameRegister()
{
	for (oTK7TextureRef& picture : m_arPictures)
		LoadPicture(picture);
}

void oCK7SkinItemDesc::OnGameUnregister()
{
	for (oTK7TextureRef& picture : m_arPictures)
		picture.Unload();
}

// --- root settings -----------------------------------------------------------------------------

void oCK7RootSettingGo::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel(oCTStrLiteral<char>("Tarn Root Settings"));
	meta.SetVersion(oCVersion(1, c_uMinor));
}
oREGISTER_CLASS(oCK7RootSettingGo)

bool oCK7RootSettingGo::Serialize(oISerializer& s)
{
	bool const saving = s.IsSaving();
	unsigned const minor = StoredMinor(s, c_uClassId, c_uMinor);
	// Refused before any field is touched: a newer layout read by position could put values in the
	// wrong members.
	if (minor > c_uMinor)
	{
		oReportError("Root settings", "stored version 1.%u is newer than 1.%u", minor, c_uMinor);
		return false;
	}
	if (!oIImmaterialGo::Serialize(s) || !s.Serialize(m_oCredits, "m_oCredits"))
		return false;
	// This sits before the optional fields because it would wipe them if it came later. Minor 3,
	// for example, then fills the extra pictures, the level items and the default loading picture,
	// while sentences, default in-game picture and costumes stay empty.
	if (!saving)
	{
		// What an older object lacks is empty.
		for (oTK7TextureRef* picture : {&m_arExtraPics[0], &m_arExtraPics[1], &m_rDefaultLoadingPic, &m_rDefaultInGamePic})
		{
			picture->Unload();
			picture->Clear();
		}
		m_aoLoadingLevels.Clear();
		for (oCLocalSentence& sentence : m_aoSentences)
			sentence = oCLocalSentence();
		for (oCK7SkinItemDesc& skin : m_aoSkins)
			skin = oCK7SkinItemDesc();
	}
	if (minor >= 1 && !(SerializePicture(s, m_arExtraPics[0]) && SerializePicture(s, m_arExtraPics[1])))
		return false;
	if (minor >= 2 && !oSTSerialize<oCTVector<oCK7LoadingLevelItemDesc>>::Serialize(s, m_aoLoadingLevels, "m_aoLoadingLevels"))
		return false;
	if (minor >= 3 && !SerializePicture(s, m_rDefaultLoadingPic))
		return false;
	// The stored order differs from the index order: the first sentence read goes to index 5 and
	// the third to index 0.
	if (minor >= 4)
		for (unsigned index : c_auSentenceOrder)
			if (!oSTSerialize<oCLocalSentence>::Serialize(s, m_aoSentences[index], nullptr))
				return false;
	if (minor >= 5 && !SerializePicture(s, m_rDefaultInGamePic))
		return false;
	if (minor < 6)
		return true;
	unsigned read = 0;
	auto skin = [](oISerializer& s, oCK7SkinItemDesc& desc) { return s.Serialize(desc, ""); };
	// With two costumes stored, read ends at 2 and the loop below resets index 2 alone.
	if (!oK7SerializeFixedArray(s, m_aoSkins, c_uSkinCount, read, skin))
		return false;
	// Costumes a shorter array lacks are reset.
	for (unsigned i = read; i < c_uSkinCount; ++i)
		m_aoSkins[i] = oCK7SkinItemDesc();
	return true;
}

void oCK7RootSettingGo::OnGameRegister()
{
	oIImmaterialGo::OnGameRegister();
	oCK7RootGs* root = FindRootState(GetGame());
	for (oTK7TextureRef* picture : {&m_arExtraPics[0], &m_arExtraPics[1], &m_rDefaultLoadingPic, &m_rDefaultInGamePic})
		LoadPicture(*picture);
	for (oCLocalSentence& sentence : m_aoSentences)
		sentence.OnGameRegister(oCRscRequest(oCRscRequest::Default));
	m_oCredits.OnGameRegister();
	for (oCK7LoadingLevelItemDesc& item : m_aoLoadingLevels)
		item.OnGameRegister();
	for (oCK7SkinItemDesc& skin : m_aoSkins)
		skin.OnGameRegister();
	// Done last, so that whoever gets this object from the root state finds its resources already
	// requested.
	if (root)
		root->RegisterRootSettingsGo(*this);
}

void oCK7RootSettingGo::OnPostGameRegister()
{
	oIImmaterialGo::OnPostGameRegister();
	m_oCredits.OnPostGameRegister();
	for (oCLocalSentence& sentence : m_aoSentences)
		sentence.OnPostGameRegister();
}

void oCK7RootSettingGo::OnGameUnregister()
{
	for (oTK7TextureRef* picture : {&m_arExtraPics[0], &m_arExtraPics[1], &m_rDefaultLoadingPic, &m_rDefaultInGamePic})
		picture->Unload();
	for (oCLocalSentence& sentence : m_aoSentences)
		sentence.OnGameUnregister();
	// The root state is looked up again instead of being remembered, and may be absent by now.
	if (oCK7RootGs* root = FindRootState(GetGame()))
		root->UnregisterRootSettingsGo(*this);
	for (oCK7LoadingLevelItemDesc& item : m_aoLoadingLevels)
		item.OnGameUnregister();
	for (oCK7SkinItemDesc& skin : m_aoSkins)
		skin.OnGameUnregister();
	m_oCredits.OnGameUnregister();
	oIImmaterialGo::OnGameUnregister();
}

// The pointer leads into m_aoLoadingLevels, so it must not be kept across a new load, which clears
// the list.
oCK7LoadingLevelItemDesc const* oCK7RootSettingGo::GetLoadingLevelItemDesc(unsigned index) const
{
	if (index < m_aoLoadingLevels.GetLength())
		return &m_aoLoadingLevels[index];
	oReportError("Root settings", "no loading level item %u (%u items)", index, m_aoLoadingLevels.GetLength());
	return nullptr;
}

oTK7TextureRef const& oCK7RootSettingGo::GetLoadingBg(oCResourceRef const* level) const
{
	// A matching item wins even when its own picture is empty; the default serves a null level or
	// one that no item names.
	if (level)
		for (oCK7LoadingLevelItemDesc const& item : m_aoLoadingLevels)
			if (!item.m_sLevelPath.IsEmpty() && item.m_sLevelPath == *level)
				return item.m_rLoadingPic;
	return m_rDefaultLoadingPic;
}

oTK7TextureRef const& oCK7RootSettingGo::GetInGameBg() const
{
	// Each item's path is looked up in the scene's streamer. With several levels loaded, the order
	// of the items decides, not the order of loading.
	if (oCGameScene* scene = GetScene())
		for (oCK7LoadingLevelItemDesc const& item : m_aoLoadingLevels)
			if (!item.m_sLevelPath.IsEmpty() && scene->GrabStreamer().FindLevel(item.m_sLevelPath))
				return item.m_rInGamePic;
	return m_rDefaultInGamePic;
}

// --- shop item base ----------------------------------------------------------------------------

void oIK7ShopItemDesc::StaticConstructor(oCMetaClass& meta) { meta.SetVersion(oCVersion(1, c_uMinor)); }
oREGISTER_CLASS(oIK7ShopItemDesc)

bool oIK7ShopItemDesc::Serialize(oISerializer& s)
{
	bool const saving = s.IsSaving();
	unsigned const minor = StoredMinor(s, c_uClassId, c_uMinor);
	if (!oISerializable::Serialize(s) || !oSTSerialize<oCLocalSentence>::Serialize(s, m_oTitle, "m_oTitle") ||
		!oSTSerialize<oCLocalSentence>::Serialize(s, m_oDescription, "m_oDescription") ||
		!oSTSerialize<oCLocalSentence>::Serialize(s, m_oDescriptionInfo, "m_oDescriptionInfo") || !SerializePicture(s, m_rSmallTexture) ||
		!SerializePicture(s, m_rLargeTexture) || !s.Serialize(m_uPrice, "m_uPrice"))
		return false;
	// Reset before the optional fields: an item of minor 1 gets its input ids from the stream and
	// keeps both flags false. The price needs no reset, being stored since minor 0.
	if (!saving)
	{
		m_sInputId.Clear();
		m_sInputSecId.Clear();
		m_bHasCharacter = m_bIsForBrannic = false;
	}
	if (minor >= 1 && !(s.Serialize(m_sInputId, "m_sInputId") && s.Serialize(m_sInputSecId, "m_sInputSecId")))
		return false;
	return minor < 2 || (s.Serialize(m_bHasCharacter, "m_bHasCharacter") && s.Serialize(m_bIsForBrannic, "m_bIsForBrannic"));
}

// The three sentences are listed again in both other registration steps, so a new one has to be
// added in all three.
void oIK7ShopItemDesc::OnGameRegister()
{
	for (oCLocalSentence* sentence : {&m_oTitle, &m_oDescription, &m_oDescriptionInfo})
		sentence->OnGameRegister(oCRscRequest(oCRscRequest::Default));
	LoadPicture(m_rSmallTexture);
	LoadPicture(m_rLargeTexture);
}

void oIK7ShopItemDesc::OnPostGameRegister()
{
	for (oCLocalSentence* sentence : {&m_oTitle, &m_oDescription, &m_oDescriptionInfo})
		sentence->OnPostGameRegister();
}

void oIK7ShopItemDesc::OnGameUnregister()
{
	for (oCLocalSentence* sentence : {&m_oTitle, &m_oDescription, &m_oDescriptionInfo})
		sentence->OnGameUnregister();
	m_rSmallTexture.Unload();
	m_rLargeTexture.Unload();
}
