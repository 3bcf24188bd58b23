/*
 * Keeps a runtime list of level and component pairs, built by Link from the settings entries, and
 * switches the components in two ways. InternActivate subscribes to the scene's master-level
 * signal and does a first pass over the levels the streamer holds; from then on LevelChanged does
 * the switching until InternDeactivate unsubscribes. The settings side stores the pairs, registers
 * their pickers and checks them.
 */
#include "Tarn/World/Logic/oK7EntityCpntSceneSelector.h"

#include "Basis/oGameReport.h"
#include "Engine/Scene/oGameScene.h"
#include "Engine/Scene/oGameStreamer.h"
#include "GameEntity/oEntity.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oRegisterClass.h"
#include "Serialization/oSerializer.h"
#include "Tarn/Scene/oK7GameScene.h"

void oCK7EntitySceneSelectorEntrySettings::StaticConstructor(oCMetaClass& meta) { meta.SetLabel(oCTStrLiteral<char>("Entry")); }
oREGISTER_CLASS(oCK7EntitySceneSelectorEntrySettings)

bool oCK7EntitySceneSelectorEntrySettings::Serialize(oISerializer& s)
{
	return oISerializable::Serialize(s) && m_rLevel.Serialize(s, nullptr) && s.Serialize(m_oCpnt, nullptr);
}

void oCK7EntityCpntSceneSelectorSettings::StaticConstructor(oCMetaClass& meta)
{
	meta.SetVersion(oCVersion(1, c_uMinor));
	meta.SetLabel(oCTStrLiteral<char>("Tarn Scene Selector"));
}
oREGISTER_CLASS(oCK7EntityCpntSceneSelectorSettings)

oIMetaClass const* oCK7EntityCpntSceneSelectorSettings::GetCpntMetaClass() const
{
	return oCTRegisterClass<oCK7EntityCpntSceneSelector>::MetaClass();
}

bool oCK7EntityCpntSceneSelectorSettings::Serialize(oISerializer& s)
{
	if (!oIEntityCpntSettings::Serialize(s))
		return false;
	// Data of 1.0 holds no entries: the read then succeeds at once and leaves m_aEntries
	// untouched.
	unsigned const minor = s.IsSaving() ? c_uMinor : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	return minor < 1 || oSTSerialize<oCTVector<oCK7EntitySceneSelectorEntrySettings>>::Serialize(s, m_aEntries, nullptr);
}

void oCK7EntityCpntSceneSelectorSettings::OnGameRegister(oCEntitySettings& owner)
{
	oIEntityCpntSettings::OnGameRegister(owner);
	for (oCK7EntitySceneSelectorEntrySettings& entry : m_aEntries)
	{
		// Entries read by Serialize have no owner set there, so each picker gets it here, before
		// it registers. AddEntry sets it itself.
		entry.m_oCpnt.SetOwner(*this);
		entry.m_oCpnt.OnGameRegister();
	}
}

void oCK7EntityCpntSceneSelectorSettings::OnGameUnregister(oCEntitySettings& owner)
{
	for (oCK7EntitySceneSelectorEntrySettings& entry : m_aEntries)
		entry.m_oCpnt.OnGameUnregister();
	oIEntityCpntSettings::OnGameUnregister(owner);
}

void oCK7EntityCpntSceneSelectorSettings::GameCheck(oSGameCheck::EType type, oCGameReport& report, oCEntitySettings const& owner) const
{
	oIEntityCpntSettings::GameCheck(type, report, owner);
	for (unsigned i = 0; i < m_aEntries.GetLength(); ++i)
	{
		oCK7EntitySceneSelectorEntrySettings const& entry = m_aEntries[i];
		entry.m_oCpnt.GameCheck(type, report, owner);
		if (type == oSGameCheck::PreStart && entry.m_rLevel.IsEmpty())
			report.AddEntry(oSGameReportLevel::Warn, oCTFormat<char>(oCTStrLiteral<char>("Scene selector: entry {} names no level and never switches on"), i), 0,
				owner.GetGoOwner());
	}
}

oCK7EntitySceneSelectorEntrySettings& oCK7EntityCpntSceneSelectorSettings::AddEntry(oCResourceRef const& level, oCTStr<char> const& cpnt)
{
	oCK7EntitySceneSelectorEntrySettings& entry = m_aEntries.Add();
	entry.m_rLevel = level;
	entry.m_oCpnt.SetOwner(*this);
	entry.m_oCpnt.SetCpntName(cpnt);
	return entry;
}

void oCK7EntitySceneSelectorEntry::Init(oCK7EntitySceneSelectorEntrySettings const& settings, oCEntity const& entity)
{
	// A pointer into the settings' own vector: its entries must stay in place while the selector
	// is linked, as both switching passes read the level through it.
	m_pSettings = &settings;
	m_pCpnt = settings.m_oCpnt.GetCpnt(entity);
}

void oCK7EntityCpntSceneSelector::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCK7EntityCpntSceneSelector)

void oCK7EntityCpntSceneSelector::Link()
{
	oIEntityCpnt::Link();
	oCTVector<oCK7EntitySceneSelectorEntrySettings> const& entries = Settings().m_aEntries;
	// Unlink empties the entries but keeps them in the list. Without this Clear, linking a second
	// time with 3 settings entries would leave 6.
	m_aEntries.Clear();
	for (oCK7EntitySceneSelectorEntrySettings const& settings : entries)
		m_aEntries.Add().Init(settings, GrabEntity());
}

void oCK7EntityCpntSceneSelector::Unlink()
{
	for (oCK7EntitySceneSelectorEntry& entry : m_aEntries)
		entry.Destroy();
	oIEntityCpnt::Unlink();
}

void oCK7EntityCpntSceneSelector::InternActivate()
{
	oCK7GameScene* scene = oK7GetScene(*this);
	// Without a scene there is no subscription and m_pSubscribed stays null, so the later
	// deactivation has nothing to remove.
	if (!scene)
		return;
	scene->m_oMasterLevelChanged.Add(this, &oCK7EntityCpntSceneSelector::LevelChanged);
	// Remembered so that InternDeactivate unsubscribes from the very scene subscribed to here,
	// without looking it up again.
	m_pSubscribed = scene;
	// With master A and dependency B both streamed in, entries for A and B both start on. A later
	// change of master to B turns A's component off, even if A is still loaded.
	for (oCK7EntitySceneSelectorEntry const& entry : m_aEntries)
		SafeSetActivateCpnt(entry.m_pCpnt, scene->GetStreamer().FindLevel(entry.m_pSettings->m_rLevel) != nullptr);
}

void oCK7EntityCpntSceneSelector::InternDeactivate()
{
	if (m_pSubscribed)
		m_pSubscribed->m_oMasterLevelChanged.Remove(this, &oCK7EntityCpntSceneSelector::LevelChanged);
	m_pSubscribed = nullptr;
}

void oCK7EntityCpntSceneSelector::LevelChanged(oCResourceRef const& level)
{
	// The empty test comes first because an entry without a level would otherwise match a change
	// to an empty reference.
	for (oCK7EntitySceneSelectorEntry const& entry : m_aEntries)
		SafeSetActivateCpnt(entry.m_pCpnt, !entry.m_pSettings->m_rLevel.IsEmpty() && entry.m_pSettings->m_rLevel == level);
}
