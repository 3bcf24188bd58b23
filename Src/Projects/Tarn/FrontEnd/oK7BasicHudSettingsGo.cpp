/*
 * Stores, loads and releases the HUD settings object along with the costume portraits and digit
 * pictures nested in it. Serialize runs one sequence of steps for both saving and loading, and the
 * minor version decides which steps take part, so the order of the steps is the data format.
 * Registration then requests the textures that the loaded references name, and unregistration
 * unloads them. The settings object passes both calls on to its skin and combo level items, which
 * handle their own pictures.
 */
#include "Tarn/FrontEnd/oK7BasicHudSettingsGo.h"

#include "Engine/Objects/oGoCategory.h"
#include "Kernel/Runtime/oConsole.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oRegisterClass.h"
#include "Reflection/oRegisterMember.h"
#include "Serialization/oMathCurvesSerialize.h"
#include "Serialization/oValueTypeSerialize.h"
#include "Tarn/App/oK7FixedArray.h"

namespace
{
	// Skips a reference that names nothing, and one that already holds its texture, so a repeated
	// call makes no second request.
	void LoadPicture(oTK7HudTextureRef& picture)
	{
		if (!picture.IsEmpty() && !picture.m_pResource)
			picture.m_pResource = oCTexture::Request(picture, oCRscRequest(oCTexture::RqUi));
	}

	bool Picture(oISerializer& s, oTK7HudTextureRef& picture) { return oSTSerialize<oTK7HudTextureRef>::Serialize(s, picture, nullptr); }

	// Saving yields the current minor, so the "minor >= n" steps all run and the full layout is
	// written. Loading yields the minor stored for that class id, so a skin item's version is
	// independent of that of the settings holding it.
	unsigned StoredMinor(oISerializer& s, unsigned classId, unsigned current)
	{
		return s.IsSaving() ? current : s.GetLoadedClassInfo(classId).GetMinorVersion();
	}
}

// --- skin item ---------------------------------------------------------------------------------

void oCK7HudSkinItemDesc::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel(oCTStrLiteral<char>("Tarn Skin ItemDesc"));
	meta.SetVersion(oCVersion(1, c_uMinor));
	oREGISTER_ATTRIBUTE(meta, oCK7HudSkinItemDesc, m_rBrannicPic, c_uBrannicPicAttributeId);
	oREGISTER_ATTRIBUTE(meta, oCK7HudSkinItemDesc, m_rGorvaldPic, c_uGorvaldPicAttributeId);
	oREGISTER_ATTRIBUTE(meta, oCK7HudSkinItemDesc, m_rP1BrannicDeadPic, c_uP1BrannicDeadPicAttributeId);
	oREGISTER_ATTRIBUTE(meta, oCK7HudSkinItemDesc, m_rP2BrannicDeadPic, c_uP2BrannicDeadPicAttributeId);
	oREGISTER_ATTRIBUTE(meta, oCK7HudSkinItemDesc, m_rP1GorvaldDeadPic, c_uP1GorvaldDeadPicAttributeId);
	oREGISTER_ATTRIBUTE(meta, oCK7HudSkinItemDesc, m_rP2GorvaldDeadPic, c_uP2GorvaldDeadPicAttributeId);
	oREGISTER_ATTRIBUTE(meta, oCK7HudSkinItemDesc, m_rBorderPic, c_uBorderPicAttributeId);
}
oREGISTER_CLASS(oCK7HudSkinItemDesc)

bool oCK7HudSkinItemDesc::Serialize(oISerializer& s)
{
	unsigned const minor = StoredMinor(s, c_uClassId, c_uMinor);
	if (!oISerializable::Serialize(s) || !Picture(s, m_rBrannicPic) || !Picture(s, m_rGorvaldPic))
		return false;
	// Minor 0 data ends after the two portraits. Reading on would consume bytes that belong to
	// whatever follows, so the other five pictures keep their present values.
	if (minor < 1)
		return true;
	for (oTK7HudTextureRef* picture : {&m_rP1BrannicDeadPic, &m_rP2BrannicDeadPic, &m_rP1GorvaldDeadPic, &m_rP2GorvaldDeadPic, &m_rBorderPic})
		if (!Picture(s, *picture))
			return false;
	return true;
}

void oCK7HudSkinItemDesc::OnGameRegister()
{
	for (oTK7HudTextureRef* picture :
		{&m_rBrannicPic, &m_rGorvaldPic, &m_rP1BrannicDeadPic, &m_rP2BrannicDeadPic, &m_rP1GorvaldDeadPic, &m_rP2GorvaldDeadPic, &m_rBorderPic})
		LoadPicture(*picture);
}

void oCK7HudSkinItemDesc::OnGameUnregister()
{
	// Unload is called on all seven, including those LoadPicture skipped. A picture added to the
	// class has to join this list and the one in OnGameRegister.
	for (oTK7HudTextureRef* picture :
		{&m_rBrannicPic, &m_rGorvaldPic, &m_rP1BrannicDeadPic, &m_rP2BrannicDeadPic, &m_rP1GorvaldDeadPic, &m_rP2GorvaldDeadPic, &m_rBorderPic})
		picture->Unload();
}

// --- combo level item --------------------------------------------------------------------------

void oCK7ComboLevelItemDesc::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel(oCTStrLiteral<char>("Tarn Combo Level ItemDesc"));
	meta.SetVersion(oCVersion(1, 0));
}
oREGISTER_CLASS(oCK7ComboLevelItemDesc)

bool oCK7ComboLevelItemDesc::Serialize(oISerializer& s)
{
	unsigned read = 0;
	if (!oISerializable::Serialize(s) || !oK7SerializeFixedArray(s, m_arDigits, c_uDigitCount, read, Picture))
		return false;
	// Elements the data did not supply are emptied, so a reload keeps no old picture there: with
	// read at 8, digits 8 and 9 are reset.
	for (unsigned i = read; i < c_uDigitCount; ++i)
		m_arDigits[i] = oTK7HudTextureRef();
	return true;
}

void oCK7ComboLevelItemDesc::OnGameRegister()
{
	for (oTK7HudTextureRef& digit : m_arDigits)
		LoadPicture(digit);
}

void oCK7ComboLevelItemDesc::OnGameUnregister()
{
	for (oTK7HudTextureRef& digit : m_arDigits)
		digit.Unload();
}

// --- settings ----------------------------------------------------------------------------------

void oCK7BasicHudSettingsGo::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel(oCTStrLiteral<char>("BasicHud Settings"));
	// A new field needs c_uMinor raised with it. Saving tests against c_uMinor, so a "minor >= 26"
	// step would not be written while it is still 25.
	meta.SetVersion(oCVersion(1, c_uMinor));
	meta.SetIcon(oCTStrLiteral<char>("Editor/Icon/2dDesc.png"));
	oSGameObjectClass::SetMetaClassCategory(meta, oGameObjectMetaClassCategory::Ui());
}
oREGISTER_CLASS(oCK7BasicHudSettingsGo)

oCK7BasicHudSettingsGo::oCK7BasicHudSettingsGo() { m_oComboRewardZoomCurve.Linear(); }

oTK7HudTextureRef const& oCK7BasicHudSettingsGo::GetComboLevelTexture(unsigned level, unsigned digit) const
{
	// The empty list has to be caught first, because the fallback below uses element 0. With three
	// levels, level 2 gives the third entry and level 3 gives the first.
	if (m_aComboLevels.IsEmpty() || digit >= oCK7ComboLevelItemDesc::c_uDigitCount)
		return m_rEmpty;
	return m_aComboLevels[level < m_aComboLevels.GetLength() ? level : 0].m_arDigits[digit];
}

bool oCK7BasicHudSettingsGo::Serialize(oISerializer& s)
{
	unsigned const minor = StoredMinor(s, c_uClassId, c_uMinor);
	// Checked before anything is read: the fields carry no names to skip by, so a layout with
	// unknown additions cannot be followed. Saving never gets here, as its minor equals c_uMinor.
	if (minor > c_uMinor)
	{
		oReportError("HUD settings", "stored version 1.%u is newer than 1.%u", minor, c_uMinor);
		return false;
	}
	if (!oIImmaterialGo::Serialize(s))
		return false;
	// Each helper returns whether its value went through. Chained with &&, they run left to right,
	// which fixes the stored order, and stop at the first failure; values read before it stay in
	// the object.
	auto f = [&s](float& v) { return s.Serialize(v, nullptr); };
	auto u = [&s](unsigned& v) { return s.Serialize(v, nullptr); };
	auto str = [&s](oCTString<char>& v) { return s.Serialize(v, nullptr); };
	auto colour = [&s](oCColor& v) { return oSTSerialize<oCColor>::Serialize(s, v, nullptr); };
	auto curve = [&s](oCControlPointCurve& v) { return oSTSerialize<oCControlPointCurve>::Serialize(s, v, nullptr); };
	auto sentence = [&s](oCLocalSentence& v) { return oSTSerialize<oCLocalSentence>::Serialize(s, v, nullptr); };
	auto pic = [&s](oTK7HudTextureRef& v) { return Picture(s, v); };
	// What older data carries and this object no longer uses.
	float dropped = 0.f;
	oCControlPointCurve droppedCurve;

	if (minor >= 1 && !(f(m_fComboGaugeFillTime) && f(m_fComboGaugePreviewTime) && f(m_fGhostGaugeDisplayTime)))
		return false;
	// These three floats sit in the middle of the minor 1 fields, which is why that group is split
	// in two. Minor 13 data has seven floats up to the fade ratio, minor 14 data only four.
	if (minor >= 1 && minor <= 13 && !(f(dropped) && f(dropped) && f(dropped)))
		return false;
	if (minor >= 1 && !f(m_fComboCounterFadeRatio))
		return false;
	if (minor >= 2 && !f(m_fComboGaugeDelay))
		return false;
	// Data below minor 3 leaves the curve untouched, so a new object keeps the linear one set by
	// its constructor.
	if (minor >= 3 && !(curve(m_oComboRewardZoomCurve) && f(m_fComboRewardDisplayTime)))
		return false;
	if (minor >= 4 && !(f(m_fDiscoveryMessageDisplayTime) && f(m_fDiscoveryMessageGapTime)))
		return false;
	if (minor >= 5 && !f(m_fQuestPanelDisplayTime))
		return false;
	// Only minor 6 holds this block. It must still be read past, or the animation names and later
	// fields of other minors would be the model for the wrong bytes.
	if (minor == 6 && !(curve(droppedCurve) && curve(droppedCurve) && f(dropped) && f(dropped)))
		return false;
	if (minor >= 7 && !(str(m_sHurtAnimation) && str(m_sGhostGaugeAnimation)))
		return false;
	if (minor >= 8 && !(colour(m_oMainObjectiveDoneColor) && colour(m_oMainObjectiveColor)))
		return false;
	if (minor >= 9 && !f(m_fComboGaugeCostTime))
		return false;
	if (minor >= 10 && !u(m_uComboGaugeMaxBlocCount))
		return false;
	if (minor >= 11 && !(pic(m_rP1ComboGaugeLevel1Texture) && pic(m_rP1ComboGaugeLevel2Texture)))
		return false;
	if (minor >= 12 && !(pic(m_rP2ComboGaugeLevel1Texture) && pic(m_rP2ComboGaugeLevel2Texture)))
		return false;
	if (minor >= 13 && !f(m_fQuestPanelQueuedDisplayTime))
		return false;
	if (minor >= 14 && !(f(m_fComboCounterDelay) && str(m_sComboCounterLoopAnimation)))
		return false;
	if (minor >= 15 && !u(m_uComboCounterLoopThreshold))
		return false;
	if (minor >= 16 && !(pic(m_rCharacterHintTexture) && pic(m_rCharacterHintAltTexture)))
		return false;
	if (minor >= 17)
		for (oTK7HudTextureRef& spare : m_arSpareTextures)
			if (!pic(spare))
				return false;
	if (minor >= 18 && !(pic(m_rP1ComboGaugeLevel3Texture) && pic(m_rP2ComboGaugeLevel3Texture)))
		return false;
	// The four spare sentences are stored in three places: two here, the third at minor 20 and the
	// fourth at the very end at minor 25.
	if (minor >= 19 && !(sentence(m_aoSpareSentences[0]) && sentence(m_aoSpareSentences[1])))
		return false;
	if (minor >= 20 && !sentence(m_aoSpareSentences[2]))
		return false;
	if (minor >= 21 && !(colour(m_oSecondaryObjectiveDoneColor) && colour(m_oSecondaryObjectiveColor)))
		return false;
	if (minor >= 22 && !(pic(m_rCoinIcon) && pic(m_rBoneIcon) && pic(m_rDiceIcon)))
		return false;
	if (minor >= 23)
	{
		unsigned read = 0;
		auto skin = [](oISerializer& s, oCK7HudSkinItemDesc& desc) { return s.Serialize(desc, ""); };
		if (!oK7SerializeFixedArray(s, m_aHudSkinItems, c_uSkinCount, read, skin))
			return false;
		// Costumes beyond those read go back to a fresh item, so a shorter stored array leaves no
		// portraits from an earlier load.
		for (unsigned i = read; i < c_uSkinCount; ++i)
			m_aHudSkinItems[i] = oCK7HudSkinItemDesc();
	}
	if (minor >= 24 && !oSTSerialize<oCTVector<oCK7ComboLevelItemDesc>>::Serialize(s, m_aComboLevels, "m_aComboLevels"))
		return false;
	// For minor 24 and below the data is complete here and the load succeeds; at 25 the last
	// sentence decides the result.
	return minor < 25 || sentence(m_aoSpareSentences[3]);
}

// One list serves both loading and unloading, so the two cannot drift apart. It covers only the
// pictures held directly by this object.
template <class F>
void oCK7BasicHudSettingsGo::_ForEachTexture(F&& f)
{
	for (oTK7HudTextureRef* picture : {&m_rP1ComboGaugeLevel1Texture, &m_rP1ComboGaugeLevel2Texture, &m_rP1ComboGaugeLevel3Texture,
			 &m_rP2ComboGaugeLevel1Texture, &m_rP2ComboGaugeLevel2Texture, &m_rP2ComboGaugeLevel3Texture, &m_rCharacterHintTexture,
			 &m_rCharacterHintAltTexture, &m_arSpareTextures[0], &m_arSpareTextures[1], &m_arSpareTextures[2], &m_arSpareTextures[3],
			 &m_rCoinIcon, &m_rBoneIcon, &m_rDiceIcon})
		f(*picture);
}

void oCK7BasicHudSettingsGo::OnGameRegister()
{
	oIImmaterialGo::OnGameRegister();
	_ForEachTexture(LoadPicture);
	for (oCLocalSentence& sentence : m_aoSpareSentences)
		sentence.OnGameRegister(oCRscRequest(oCRscRequest::Default));
	for (oCK7HudSkinItemDesc& skin : m_aHudSkinItems)
		skin.OnGameRegister();
	for (oCK7ComboLevelItemDesc& level : m_aComboLevels)
		level.OnGameRegister();
}

// Skin and level items are not visited, since their own version of this step is empty.
void oCK7BasicHudSettingsGo::OnPostGameRegister()
{
	for (oCLocalSentence& sentence : m_aoSpareSentences)
		sentence.OnPostGameRegister();
	oIImmaterialGo::OnPostGameRegister();
}

// The base class goes last here, whereas it goes first in OnGameRegister, so the object's own
// resources are released before the base unregisters.
void oCK7BasicHudSettingsGo::OnGameUnregister()
{
	_ForEachTexture([](oTK7HudTextureRef& picture) { picture.Unload(); });
	for (oCLocalSentence& sentence : m_aoSpareSentences)
		sentence.OnGameUnregister();
	for (oCK7HudSkinItemDesc& skin : m_aHudSkinItems)
		skin.OnGameUnregister();
	for (oCK7ComboLevelItemDesc& level : m_aComboLevels)
		level.OnGameUnregister();
	oIImmaterialGo::OnGameUnregister();
}
