/*
 * Keeps a list of on-screen hint windows in step with the scene's displayed objectives and places
 * them over their targets. UpdateQuestHintList marks the records still wanted, builds the new ones
 * and sweeps the rest, while _UpdateQuestHints only moves and fades records that exist; both place
 * a hint through _PlaceQuestHint. _LookUpQuestHints has to run first, as new hints are built from
 * the template and the frame it finds.
 */
#include "Tarn/FrontEnd/oK7BasicHud.h"

#include "Engine/App/oWindowDescHolder.h"
#include "Engine/Objects/o2dWindowDescGo.h"
#include "GameEntity/oEntity.h"
#include "Tarn/FrontEnd/oK7EntityCpntDisplayedObjective.h"
#include "Tarn/FrontEnd/oK7HudLookup.h"
#include "Tarn/Scene/oK7GameScene.h"
#include "Tarn/World/Quests/oK7EntityCpntQuestController.h"
#include "Tarn/World/Quests/oK7QuestSceneContext.h"
#include "Ui/Descriptions/o2dElementDesc.h"
#include "Ui/oUIPicture.h"

#include <cmath>

namespace
{
	// A secondary hint without the screen-edge arrow floats this high over
	// its target when its settings give no height.
	constexpr float c_fSecondaryHintHeight = 2.5f; // [Units: m]
	// A completed secondary quest's hint starts nearly clear and goes to 0.5 the next time
	// _UpdateQuestHints places it.
	constexpr float c_fCompletedHintOpacityAtCreation = 0.05f;
	constexpr float c_fCompletedHintOpacity = 0.5f;

	// The cast holds because UpdateQuestHintList, which fills the records, stores nothing but
	// displayed objectives in m_pObjective.
	oCK7EntityCpntDisplayedObjective const* oObjectiveOf(oSK7HudHint const& hint)
	{
		return static_cast<oCK7EntityCpntDisplayedObjective const*>(hint.m_pObjective);
	}
	bool oIsCompletedSecondary(oCK7EntityCpntDisplayedObjective const& objective)
	{
		// An objective without a quest controller counts as not completed, so its hint stays at
		// full opacity.
		oCK7EntityCpntQuestController const* quest = objective.GetQuestController();
		return !objective.Settings().m_bMainQuest && quest && quest->m_bCompleted;
	}
} // namespace

void oCK7BasicHud::_LookUpQuestHints()
{
	_DestroyQuestHints();
	m_pHintsFrame = _Find("HINTS_FRAME");
	m_pHintTemplate = nullptr;
	// Hints are built from the description element, not from the designed window, which is hidden
	// below so that it does not show as a hint of its own.
	if (oC2dWindowDescGo* desc = m_pHolder->GetDesc())
		m_pHintTemplate = desc->m_oRootElement.FindChildRec(oCTStrLiteral<char>("HINT_FRAME"));
	if (oCUIWindow* designed = oK7HudUnder(m_pHintsFrame, "HINT_FRAME"))
		designed->_SetVisible(false, true);
}

void oCK7BasicHud::_DestroyQuestHints()
{
	// Their windows went with the tree.
	m_aQuestHints.Clear();
	m_pHintsFrame = nullptr;
	m_pHintTemplate = nullptr;
}

float oCK7BasicHud::ComputeHintHeight(oCK7EntityCpntDisplayedObjectiveSettings const& settings)
{
	// Exactly zero means that no height was given. A secondary hint with no arrow and height 0
	// gets 2.5, one with height 1 keeps 1, and a main quest hint with height 0 stays at 0.
	if (settings.m_fHintHeight != 0.f)
		return settings.m_fHintHeight;
	return settings.m_bScreenEdgeArrow || settings.m_bMainQuest ? 0.f : c_fSecondaryHintHeight;
}

bool oCK7BasicHud::_QuestHintIsIn(oCK7EntityCpntDisplayedObjective const& objective) const
{
	for (oSK7HudHint const& hint : m_aQuestHints)
		if (hint.m_pObjective == &objective)
			return true;
	return false;
}

oSK7HudHint* oCK7BasicHud::_GrabQuestHint(oCK7EntityCpntDisplayedObjective const& objective)
{
	// Objectives are matched by address. The result points into m_aQuestHints, so use it before
	// the list changes.
	for (oSK7HudHint& hint : m_aQuestHints)
		if (hint.m_pObjective == &objective)
			return &hint;
	return nullptr;
}

void oCK7BasicHud::_PlaceQuestHint(oSK7HudHint& hint, float completedOpacity)
{
	oCK7EntityCpntDisplayedObjective const* objective = oObjectiveOf(hint);
	if (objective == nullptr || objective->GetEntity() == nullptr || hint.m_pContainer == nullptr)
		return;
	oCK7EntityCpntDisplayedObjectiveSettings const& settings = objective->Settings();
	oCVec3 const at = objective->GetEntity()->GetPosition();
	// A target at no real place shows nothing rather than a hint anywhere.
	if (!std::isfinite(at.m_fX) || !std::isfinite(at.m_fY) || !std::isfinite(at.m_fZ))
	{
		hint.m_pContainer->_SetVisible(false, true);
		return;
	}
	_UpdateHintPosition(hint, at, ComputeHintHeight(settings), settings.m_bHideOnScreen, settings.m_bScreenEdgeArrow);
	hint.m_pContainer->SetAlphaWhenVisible(oIsCompletedSecondary(*objective) ? completedOpacity : 1.f);
}

void oCK7BasicHud::UpdateQuestHintList(oCK7GameScene& scene)
{
	m_oCalls.Add("UpdateQuestHintList");
	if (!m_bCreated)
		return;
	// GetSlot() indexes this table and must stay below c_uSlotCount. Main and secondary quests
	// claim slots apart, so a main and a secondary objective can both hold slot 1.
	bool taken[2][oCK7EntityCpntDisplayedObjectiveSettings::c_uSlotCount] = {}; // main, secondary
	for (oSK7HudHint& hint : m_aQuestHints)
		hint.m_bKeep = false;
	for (oCK7EntityCpntDisplayedObjective* objective : scene.GetObjectives())
	{
		if (objective == nullptr || objective->GetSettings() == nullptr)
			continue;
		oCK7EntityCpntDisplayedObjectiveSettings const& settings = objective->Settings();
		bool& slot = taken[settings.m_bMainQuest ? 0 : 1][settings.GetSlot()];
		if (oSK7HudHint* hint = _GrabQuestHint(*objective))
		{
			// An objective that already has a hint keeps it even if the slot is taken, and claims
			// the slot against objectives later in the list.
			if (settings.m_bUniqueInSlot)
				slot = true;
			hint->m_bKeep = true;
			continue;
		}
		if (settings.m_bUniqueInSlot)
		{
			// Of two new unique objectives of the same kind and slot, the first in scene order
			// gets the hint and the second is skipped.
			if (slot)
				continue;
			slot = true;
		}
		if (m_pHintTemplate == nullptr || m_pHintsFrame == nullptr)
			continue;
		oCUIWindow* container = m_pHintTemplate->BuildInstance(*m_pHintsFrame, m_oRootRect, false, &m_pHolder->GrabInstanceLayout());
		if (container == nullptr)
			continue;
		oSK7HudHint& hint = m_aQuestHints.Add();
		hint.m_pObjective = objective;
		hint.m_bKeep = true;
		hint.m_pContainer = container;
		hint.m_pHint = oK7HudUnder(container, "HINT");
		hint.m_pArrow = oK7HudUnder<oCUIPicture>(container, "ARROW");
		hint.m_pHalo = oK7HudUnder(container, "HALO");
		hint.m_apQuestKinds[0] = oK7HudUnder(container, "QUEST_MAIN");
		hint.m_apQuestKinds[1] = oK7HudUnder(container, "QUEST_SECONDARY");
		oK7HudFade(hint.m_apQuestKinds[0], settings.m_bMainQuest);
		oK7HudFade(hint.m_apQuestKinds[1], !settings.m_bMainQuest);
		if (hint.m_pHalo)
		{
			// The order matters: the halo is shown first and then sent away, so it ends hidden.
			hint.m_pHalo->_SetVisible(true, true);
			hint.m_pHalo->_SetVisible(false, false);
		}
		if (settings.m_bScreenEdgeArrow && hint.m_pHint)
			hint.m_pHint->PlayAnimation(oCTStrLiteral<char>("Bouncy"), false);
		// Placed at once, so that the new window does not wait at the template's position for the
		// next update.
		_PlaceQuestHint(hint, c_fCompletedHintOpacityAtCreation);
	}
	// Runs backwards so that a removal does not disturb the indices still to visit; an empty list
	// ends the loop at once.
	for (unsigned i = m_aQuestHints.GetLength(); i-- > 0;)
	{
		oSK7HudHint& hint = m_aQuestHints[i];
		if (hint.m_bKeep)
			continue;
		// Out of "HINTS_FRAME" and freed.
		if (hint.m_pContainer)
			hint.m_pContainer->DestroyAndDelete();
		m_aQuestHints.Remove(i);
	}
}

void oCK7BasicHud::_UpdateQuestHints()
{
	bool const secondaryRunning = m_pQuestContext && m_pQuestContext->m_pCurrentSecondaryQuest;
	for (oSK7HudHint& hint : m_aQuestHints)
	{
		oCK7EntityCpntDisplayedObjective const* objective = oObjectiveOf(hint);
		if (objective == nullptr || objective->GetSettings() == nullptr)
			continue;
		oCK7EntityCpntDisplayedObjectiveSettings const& settings = objective->Settings();
		// While a secondary quest runs only its edge-held hints stay.
		if (secondaryRunning && (settings.m_bMainQuest || !settings.m_bScreenEdgeArrow))
		{
			oK7HudFade(hint.m_pContainer, false);
			continue;
		}
		_PlaceQuestHint(hint, c_fCompletedHintOpacity);
	}
}
