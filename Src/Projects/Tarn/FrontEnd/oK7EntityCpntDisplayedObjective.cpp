/*
 * Puts an entity's quest hint in the game scene's objective list on activation and takes it out on
 * deactivation. The settings carry the quest picker, which is bound to them at registration; Link
 * then listens to that picker, so the cached quest controller follows its target until Unlink. The
 * component only adds and removes itself, and the conditions for that come from its settings.
 */
#include "Tarn/FrontEnd/oK7EntityCpntDisplayedObjective.h"

#include "Basis/oGameReport.h"
#include "Engine/Scene/oGameStreamer.h"
#include "GameEntity/oEntity.h"
#include "GameEntity/oEntitySpawnerGo.h"
#include "Kernel/Strings/oFormat.h"
#include "Reflection/oIcons.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oRegisterClass.h"
#include "Resource/oResourceRefSerialize.h"
#include "Serialization/oSerializer.h"
#include "Tarn/Scene/oK7GameScene.h"

void oCK7EntityCpntDisplayedObjectiveSettings::StaticConstructor(oCMetaClass& meta)
{
	meta.SetVersion(oCVersion(1, c_uMinor));
	meta.SetLabel(oCTStrLiteral<char>("Tarn Objective Displayed"));
	meta.SetIcon(oIcons::K7Game);
}
oREGISTER_CLASS(oCK7EntityCpntDisplayedObjectiveSettings)

oIMetaClass const* oCK7EntityCpntDisplayedObjectiveSettings::GetCpntMetaClass() const
{
	return oCTRegisterClass<oCK7EntityCpntDisplayedObjective>::MetaClass();
}

bool oCK7EntityCpntDisplayedObjectiveSettings::Serialize(oISerializer& s)
{
	if (!oIEntityCpntSettings::Serialize(s))
		return false;
	// Fields are stored in the order of their minors, so data of minor 5 stops after
	// m_bUniqueInSlot and leaves height, slot and picker as they were. A new field goes at the end
	// under a higher minor; inserting one earlier would shift the reads after it.
	unsigned const minor = s.IsSaving() ? c_uMinor : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	if (minor >= 1 && !s.Serialize(m_bHideOnScreen, nullptr))
		return false;
	if (minor >= 2 && !oSTSerialize<oCTResourceRef<oCGameStream>>::Serialize(s, m_rLevel, nullptr))
		return false;
	if (minor >= 3 && !s.Serialize(m_bDisabled, nullptr))
		return false;
	if (minor >= 4 && !s.Serialize(m_bMainQuest, nullptr))
		return false;
	if (minor >= 5 && (!s.Serialize(m_bScreenEdgeArrow, nullptr) || !s.Serialize(m_bUniqueInSlot, nullptr)))
		return false;
	if (minor >= 6 && !s.Serialize(m_fHintHeight, nullptr))
		return false;
	if (minor >= 7 && !s.Serialize(m_uSlot, nullptr))
		return false;
	return minor < 8 || s.Serialize(m_oQuestPicker, nullptr);
}

void oCK7EntityCpntDisplayedObjectiveSettings::OnGameRegister(oCEntitySettings& owner)
{
	oIEntityCpntSettings::OnGameRegister(owner);
	// Bound after the base registers and released before the base unregisters, so the picker has
	// its owner only within the base's registration.
	m_oQuestPicker.SetOwner(*this);
}

void oCK7EntityCpntDisplayedObjectiveSettings::OnGameUnregister(oCEntitySettings& owner)
{
	m_oQuestPicker.ClearOwner(*this);
	oIEntityCpntSettings::OnGameUnregister(owner);
}

void oCK7EntityCpntDisplayedObjectiveSettings::GameCheck(oSGameCheck::EType type, oCGameReport& report, oCEntitySettings const& owner) const
{
	oIEntityCpntSettings::GameCheck(type, report, owner);
	// A slot of 12 is reported here, while GetSlot still turns it into 9, so the error does not
	// stop the hint.
	if (m_uSlot >= c_uSlotCount)
	{
		oCTString<char> name;
		ComputeFullName(name, false, true, true);
		report.AddEntry(oSGameReportLevel::Error,
			oCTFormat<char>(oCTStrLiteral<char>("{} has the slot {}: the HUD keeps slots 0 to 9 and uses 9"), name, m_uSlot), 0, owner.GetGoOwner());
	}
	// A template's settings have no level to find their quest in; an empty
	// name asks for no quest.
	if (!m_oQuestPicker.GetQuestId().IsEmpty() && oK7KindCast<oCEntitySpawnerGo>(owner.GetGoOwner()) != nullptr)
		m_oQuestPicker.GameCheck(type, report, owner);
}

void oCK7EntityCpntDisplayedObjective::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCK7EntityCpntDisplayedObjective)

void oCK7EntityCpntDisplayedObjective::Link()
{
	oIEntityCpnt::Link();
	oCK7EntityCpntDisplayedObjectiveSettings const& settings = Settings();
	// The signal tells of later changes only, so the controller of the present target is also read
	// once below. The picker is mutable because listeners are added through const settings.
	settings.m_oQuestPicker.GrabTargetChanged().Add(this, &oCK7EntityCpntDisplayedObjective::_OnPickerChange);
	m_pQuestController = settings.m_oQuestPicker.GetQuestController();
}

void oCK7EntityCpntDisplayedObjective::_OnPickerChange(oCEntityValueUnion const&) { m_pQuestController = Settings().m_oQuestPicker.GetQuestController(); }

void oCK7EntityCpntDisplayedObjective::Unlink()
{
	// No quest is reported once unlinked, and the picker can no longer call back.
	m_pQuestController = nullptr;
	Settings().m_oQuestPicker.GrabTargetChanged().Remove(this, &oCK7EntityCpntDisplayedObjective::_OnPickerChange);
	oIEntityCpnt::Unlink();
}

void oCK7EntityCpntDisplayedObjective::InternActivate()
{
	oCK7GameScene* scene = oK7GetScene(*this);
	if (scene == nullptr)
		return;
	oCK7EntityCpntDisplayedObjectiveSettings const& settings = Settings();
	// An empty level reference sets no condition; a filled one needs its level found in the
	// streamer now.
	if (!settings.m_rLevel.IsEmpty() && scene->GetStreamer().FindLevel(settings.m_rLevel) == nullptr)
		return;
	if (settings.m_bDisabled)
		return;
	scene->AddObjectiveToDisplay(*this);
	// Reached only past the tests above, so a component refused at every activation never asks the
	// scene for a removal.
	m_bRegistered = true;
}

void oCK7EntityCpntDisplayedObjective::InternDeactivate()
{
	// Once registered, a deactivation always asks the list: for a component
	// not in it this only refreshes the hints.
	if (!m_bRegistered)
		return;
	if (oCK7GameScene* scene = oK7GetScene(*this))
		scene->RemoveObjectiveToDisplay(*this);
}
