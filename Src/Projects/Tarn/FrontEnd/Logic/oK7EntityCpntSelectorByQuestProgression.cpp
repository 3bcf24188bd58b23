/*
 * Turns the stage of a quest into an index and activates the sibling component stored under it.
 * Link resolves the quest and the eight siblings, ComputeTarget derives the index from the quest's
 * live state, and InternActivate uses it once. The quest pointer is refreshed by the picker's
 * signal, whereas the siblings keep what Link found until Unlink clears them.
 */
#include "Tarn/FrontEnd/Logic/oK7EntityCpntSelectorByQuestProgression.h"

#include "GameEntity/oEntity.h"
#include "GameEntity/oEntityDefinitions.h"
#include "Reflection/oIcons.h"
#include "Reflection/oMetaCategory.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oRegisterClass.h"
#include "Serialization/oSerializer.h"
#include "Tarn/World/Quests/oK7EntityCpntQuestController.h"
#include "Tarn/World/Quests/oK7EntityCpntQuestObjective.h"

typedef oCK7EntityCpntSelectorByQuestProgressionSettings oCSelectorSettings;

void oCK7EntityCpntSelectorByQuestProgressionSettings::StaticConstructor(oCMetaClass& meta)
{
	// Serialize tests the same minor constant: a new stored field needs a higher minor and its own
	// version test there, or older data would be misread.
	meta.SetVersion(oCVersion(1, c_uMinor));
	meta.SetLabel(oCTStrLiteral<char>("Tarn Selector By Quest Progression"));
	meta.SetIcon(oIcons::K7Game);
	oCMetaClassCategory::Set(meta, oEntityCpntSettingsMetaClassCategory::Quest());
}
oREGISTER_CLASS(oCK7EntityCpntSelectorByQuestProgressionSettings)

oCK7EntityCpntSelectorByQuestProgressionSettings::oCK7EntityCpntSelectorByQuestProgressionSettings()
{
	for (oCEntityCpntPicker& picker : m_aTargetPickers)
		picker.SetOwner(*this);
	SetAutoDeactivate(true);
}

oIMetaClass const* oCK7EntityCpntSelectorByQuestProgressionSettings::GetCpntMetaClass() const
{
	return oCTRegisterClass<oCK7EntityCpntSelectorByQuestProgression>::MetaClass();
}

bool oCK7EntityCpntSelectorByQuestProgressionSettings::Serialize(oISerializer& s)
{
	if (!oIEntityCpntSettings::Serialize(s) || !s.Serialize(m_oQuestPicker, nullptr))
		return false;
	// The completion target came before the fifth and sixth ranks existed.
	for (unsigned k : {0u, 1u, 2u, 3u, 4u, c_uCompleted})
		if (!s.Serialize(m_aTargetPickers[k], nullptr))
			return false;
	// Saving uses the current minor, so all eight pickers are written. Loading asks the data:
	// minor 1 ends after the six pickers above, which counts as success and leaves targets 5 and 6
	// as they were.
	unsigned const minor = s.IsSaving() ? c_uMinor : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	return minor < 2 || (s.Serialize(m_aTargetPickers[5], nullptr) && s.Serialize(m_aTargetPickers[6], nullptr));
}

void oCK7EntityCpntSelectorByQuestProgressionSettings::OnGameRegister(oCEntitySettings& owner)
{
	oIEntityCpntSettings::OnGameRegister(owner);
	// The quest picker gets its owner at registration, unlike the target pickers, which have
	// theirs from the constructor.
	m_oQuestPicker.SetOwner(*this);
	for (oCEntityCpntPicker& picker : m_aTargetPickers)
		picker.OnGameRegister();
}

void oCK7EntityCpntSelectorByQuestProgressionSettings::OnGameUnregister(oCEntitySettings& owner)
{
	for (oCEntityCpntPicker& picker : m_aTargetPickers)
		picker.OnGameUnregister();
	m_oQuestPicker.ClearOwner(*this);
	oIEntityCpntSettings::OnGameUnregister(owner);
}

void oCK7EntityCpntSelectorByQuestProgressionSettings::GameCheck(oSGameCheck::EType type, oCGameReport& report, oCEntitySettings const& owner) const
{
	oIEntityCpntSettings::GameCheck(type, report, owner);
	m_oQuestPicker.GameCheck(type, report, owner);
}

void oCK7EntityCpntSelectorByQuestProgression::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCK7EntityCpntSelectorByQuestProgression)

void oCK7EntityCpntSelectorByQuestProgression::Link()
{
	oIEntityCpnt::Link();
	Settings().m_oQuestPicker.GrabTargetChanged().Add(this, &oCK7EntityCpntSelectorByQuestProgression::_OnPickerChange);
	_SetupQuest();
	// Siblings are looked up on this entity once per link, so later activations only index the
	// array.
	for (unsigned k = 0; k < oCSelectorSettings::c_uTargets; ++k)
		m_apTargets[k] = Settings().m_aTargetPickers[k].GetCpnt(GrabEntity());
}

void oCK7EntityCpntSelectorByQuestProgression::Unlink()
{
	m_pQuestController = nullptr;
	Settings().m_oQuestPicker.GrabTargetChanged().Remove(this, &oCK7EntityCpntSelectorByQuestProgression::_OnPickerChange);
	for (oIEntityCpnt*& target : m_apTargets)
		target = nullptr;
	oIEntityCpnt::Unlink();
}

void oCK7EntityCpntSelectorByQuestProgression::_OnPickerChange(oCEntityValueUnion const&) { _SetupQuest(); }

// The objective list is read from the controller at each use: it is the
// controller's own, kept in the quest's order.
void oCK7EntityCpntSelectorByQuestProgression::_SetupQuest() { m_pQuestController = Settings().m_oQuestPicker.GetQuestController(); }

// The order of the tests decides. If objectives at indices 2 and 4 both run, the result is 3, the
// rank of the first. A running objective also wins over completion: a completed quest gives 7 only
// when none of its first six runs.
unsigned oCK7EntityCpntSelectorByQuestProgression::ComputeTarget() const
{
	oCK7EntityCpntQuestController const* quest = m_pQuestController;
	if (quest == nullptr)
		return oCSelectorSettings::c_uTargets;
	// A quest that has stopped but is completed passes this test and goes on to the objectives.
	if (!quest->IsActivated() && !quest->m_bCompleted)
		return oCSelectorSettings::c_uNotStarted;
	// The smaller of the list's length and six: two objectives give 2, nine give 6, so the loop
	// stays within the list and k + 1 never reaches the completed index 7.
	unsigned const ranks = quest->m_apObjectives.GetLength() < oCSelectorSettings::c_uRanks ? quest->m_apObjectives.GetLength()
																							: oCSelectorSettings::c_uRanks;
	for (unsigned k = 0; k < ranks; ++k)
		if (oCK7EntityCpntQuestObjective const* objective = quest->m_apObjectives[k]; objective && objective->IsActivated())
			return k + 1;
	return quest->m_bCompleted ? oCSelectorSettings::c_uCompleted : oCSelectorSettings::c_uTargets;
}

void oCK7EntityCpntSelectorByQuestProgression::InternActivate()
{
	unsigned const target = ComputeTarget();
	// ComputeTarget returns 8, one past the last index, for no target; this test keeps it out of
	// the array.
	if (target < oCSelectorSettings::c_uTargets)
		SafeActivateCpnt(m_apTargets[target]);
}
