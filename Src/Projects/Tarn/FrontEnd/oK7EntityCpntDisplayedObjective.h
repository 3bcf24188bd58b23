#pragma once
// oCK7EntityCpntDisplayedObjective: marks its entity as a quest hint. While
// active (and registered) it sits in the game scene's list of objectives to
// display; the scene hands every change of that list to the HUD, which
// rebuilds its hint markers from it (oCK7BasicHud::UpdateQuestHintList) and
// reads the settings below: a marker over the entity, or at the screen edge
// with an arrow while the entity is off screen.
//
//     activate   -> scene.AddObjectiveToDisplay(*this)    (unless disabled,
//                   or its level is not streamed in)
//     deactivate -> scene.RemoveObjectiveToDisplay(*this) (once registered)
//
// The level and disabled conditions are tested at activation only. The
// quest picker names the quest the hint belongs to: the HUD dims the hint
// of a completed secondary quest; an unresolved picker still shows it.
//
// Stored settings (1.8) after the base, each read from the minor given:
// hide on screen (1), level (2), disabled (3), main quest (4), screen-edge
// arrow (5), unique in slot (5), hint height (6), slot (7), quest picker
// (8). Older data keep the defaults. Main thread only.

#include "GameEntity/oEntityCpnt.h"
#include "Tarn/World/Quests/oK7QuestSceneContext.h"

#include "Engine/Scene/oGameStream.h"
#include "Resource/oResourceRef.h"

class oCK7EntityCpntQuestController;

class oCK7EntityCpntDisplayedObjectiveSettings : public oIEntityCpntSettings
{
	oREFLECTED_VIRTUAL_CLASS(oCK7EntityCpntDisplayedObjectiveSettings, oIEntityCpntSettings, 296641996)
public:
	static constexpr unsigned c_uMinor = 8;
	// The HUD keeps ten slots per hint kind.
	static constexpr unsigned c_uSlotCount = 10;

	oCK7EntityCpntDisplayedObjectiveSettings() = default;
	oIMetaClass const* GetCpntMetaClass() const override;
	bool Serialize(oISerializer& s) override;
	void OnGameRegister(oCEntitySettings& owner) override;
	// The picker forgets these settings: it never outlives them unbound.
	void OnGameUnregister(oCEntitySettings& owner) override;
	// A slot past the tables is reported (the HUD uses the last slot); a
	// quest name that resolves nothing too.
	void GameCheck(oSGameCheck::EType type, oCGameReport& report, oCEntitySettings const& owner) const override;
	// The slot the HUD uses: m_uSlot within the ten-entry tables.
	unsigned GetSlot() const { return m_uSlot < c_uSlotCount ? m_uSlot : c_uSlotCount - 1; }

	bool m_bHideOnScreen = false;          // shown only while held at the screen edge
	bool m_bScreenEdgeArrow = true;        // held at the edge with its arrow when off screen
	oCTResourceRef<oCGameStream> m_rLevel; // registered only while this level is streamed in
	bool m_bMainQuest = true;
	bool m_bDisabled = false;
	bool m_bUniqueInSlot = true; // one hint per slot and kind: the first in the list
	unsigned m_uSlot = 0;        // [Limit: 0 to 9]
	float m_fHintHeight = 0.f;   // [Units: m] over the entity; 0: see the HUD's height rule
	mutable oCK7QuestPicker m_oQuestPicker;
};

class oCK7EntityCpntDisplayedObjective : public oIEntityCpnt
{
	oREFLECTED_VIRTUAL_CLASS(oCK7EntityCpntDisplayedObjective, oIEntityCpnt, 296641997)
public:
	oCK7EntityCpntDisplayedObjective() = default;
	oCK7EntityCpntDisplayedObjectiveSettings const& Settings() const { return GetSettingsAs<oCK7EntityCpntDisplayedObjectiveSettings>(); }
	void Link() override;
	void Unlink() override;

	// The quest its picker resolved (null: none, or not linked).
	oCK7EntityCpntQuestController* GetQuestController() const { return m_pQuestController; }
	// Registered in the scene's list at least once (never cleared).
	bool IsRegistered() const { return m_bRegistered; }

protected:
	void InternActivate() override;
	void InternDeactivate() override;

private:
	void _OnPickerChange(oCEntityValueUnion const&);

	bool m_bRegistered = false;
	oCK7EntityCpntQuestController* m_pQuestController = nullptr; // not owned
};
