/*
 * Stores the collectible totals per chapter and publishes the list to the game scene while it is
 * registered. A scene of another kind is left alone.
 */
#include "Tarn/World/oK7CollectibleSettingsListGo.h"

#include "Reflection/oMetaClass.h"
#include "Reflection/oRegisterClass.h"
#include "Serialization/oSerializer.h"
#include "Tarn/Scene/oK7GameScene.h"

void oCK7CollectibleSettingsItem::StaticConstructor(oCMetaClass& meta)
{
	meta.SetVersion(oCVersion(1, 0));
	meta.SetLabel(oCTStrLiteral<char>("Tarn CollectibleSettingsItemDesc"));
}
oREGISTER_CLASS(oCK7CollectibleSettingsItem)

bool oCK7CollectibleSettingsItem::Serialize(oISerializer& s)
{
	// The stored order differs from the order of declaration. All three have the same type, so a
	// swap here would still load, but with dice and bones exchanged.
	return oISerializable::Serialize(s) && s.Serialize(m_uCoinCount, nullptr) && s.Serialize(m_uBoneCount, nullptr) && s.Serialize(m_uDiceCount, nullptr);
}

void oCK7CollectibleSettingsListGo::StaticConstructor(oCMetaClass& meta)
{
	meta.SetVersion(oCVersion(1, 0));
	meta.SetLabel(oCTStrLiteral<char>("Tarn CollectibleSettings List GO"));
}
oREGISTER_CLASS(oCK7CollectibleSettingsListGo)

bool oCK7CollectibleSettingsListGo::Serialize(oISerializer& s)
{
	if (!oIImmaterialGo::Serialize(s))
		return false;
	// No item count is stored, so changing c_uChapterCount changes the stored layout.
	for (oCK7CollectibleSettingsItem& item : m_aChapters)
		if (!s.Serialize(item, nullptr))
			return false;
	return true;
}

void oCK7CollectibleSettingsListGo::OnGameRegister()
{
	oIImmaterialGo::OnGameRegister();
	if (oCK7GameScene* scene = oK7KindCast<oCK7GameScene>(GetScene()))
		scene->SetCollectibleSettingsList(this);
}

void oCK7CollectibleSettingsListGo::OnGameUnregister()
{
	// The comparison protects a list that registered later and took over the slot.
	if (oCK7GameScene* scene = oK7KindCast<oCK7GameScene>(GetScene()); scene && scene->GetCollectibleSettingsList() == this)
		scene->SetCollectibleSettingsList(nullptr);
	oIImmaterialGo::OnGameUnregister();
}

unsigned oCK7CollectibleSettingsListGo::GetGlobalCollectibleCount(unsigned kind) const
{
	unsigned total = 0;
	// Chapter counts of 3, 0, 5, 2, 0 and 1 give 11.
	for (unsigned chapter = 0; chapter < c_uChapterCount; ++chapter)
		total += GetCollectibleCount(kind, chapter);
	return total;
}
