#pragma once
// The world objects the game scene knows: the quest context, the camp area,
// the standing stone's controller, the objectives the HUD lists and the
// activable objects (the checkpoint and the collectibles have headers of
// their own, included here). Only what the scene reads and asks is here
// yet; their calls are recorded (m_oCalls).
//
// Main thread only.

#include "Basis/oGameScene.h"
#include "Engine/Objects/oImmaterialGo.h"
#include "Engine/Pointers/oGoPtr.h"
#include "GameEntity/oEntityCpnt.h"
#include "GameEntity/oEntitySpawnerGo.h"
#include "GameEntity/Spawning/oEntityLocators.h"
#include "Kernel/Runtime/oSignal.h"
#include "Math/Vectors/oMatrix.h"
#include "Resource/oResourceRef.h"
#include "Tarn/Scene/oK7CallRecord.h"
#include "Tarn/World/oK7CollectibleSettingsListGo.h"
#include "Tarn/World/oK7EntityCpntCheckpoint.h"
#include "Tarn/World/oK7EntityCpntSavedPosition.h"

class oCEntity;

// A quest controller, as the scene sees one.
class oCK7EntityCpntQuestController
{
public:
	bool m_bCompleted = false;
	bool m_bAllowSave = false;
	bool m_bMain = false;
	unsigned m_uChapter = 0;
};

class oCK7QuestSceneContext : public oIGameSceneContext
{
	oREFLECTED_VIRTUAL_CLASS(oCK7QuestSceneContext, oIGameSceneContext, 0x0E83E132)
public:
	oCK7QuestSceneContext() = default;
	// Null when no quest runs; no quests yet.
	oCK7EntityCpntQuestController* GetCurrentQuest() const { return m_pCurrentQuest; }
	// The main quests of the loaded levels.
	void ComputeAllMainQuestList(oCTVector<oCK7EntityCpntQuestController*>& out) const;
	// The secondary quests of that chapter.
	void ComputeLevelSecondaryQuestList(unsigned chapter, oCTVector<oCK7EntityCpntQuestController*>& out) const;
	void AbortCurrentQuest()
	{
		m_pCurrentQuest = nullptr;
		m_oCalls.Add("AbortCurrentQuest");
	}

	oCTCallSafeSignal1<oCK7EntityCpntQuestController&> m_oQuestCompleted;
	oCK7EntityCpntQuestController* m_pCurrentQuest = nullptr; // not owned
	oCTVector<oCK7EntityCpntQuestController*> m_apQuests;     // not owned
	oCK7CallRecord m_oCalls;
};

// A camp, the level object of a timed challenge: its chapter, its best
// score and the thresholds of its medals, and the spawner whose entity's
// checkpoint enters it. Only entering and what the scene reads are built;
// the rest of its operations are recorded (m_oCalls). Its stored form is
// that of a game object yet: nothing of the camp is read from a level.
class oCK7CampAreaGo : public oIImmaterialGo
{
	oREFLECTED_VIRTUAL_CLASS(oCK7CampAreaGo, oIImmaterialGo, 293894337)
public:
	enum EMedal : unsigned
	{
		Bronze = 0,
		Silver = 1,
		Gold = 2,
	};

	oCK7CampAreaGo() = default;
	// Resolves the entry spawner and joins the scene's camps.
	void OnGameRegister() override;
	void OnPostGameRegister() override;
	void OnGameUnregister() override;

	// Through the entry spawner's checkpoint: the master level becomes the
	// checkpoint's level, the checkpoint the current one without a save,
	// then a fresh run starts inside and the camp is the scene's current
	// one. Nothing at all without a spawner, entity, checkpoint or level.
	void EnterCamp();
	void ShowCampScoring() { m_oCalls.Add("ShowCampScoring"); }
	void ExitCamp(bool flag)
	{
		m_bInCamp = false;
		m_oCalls.Add("ExitCamp", flag ? 1.f : 0.f);
	}
	void ExitWithoutChangingLevel()
	{
		m_bInCamp = false;
		m_oCalls.Add("ExitWithoutChangingLevel");
	}
	void Reset()
	{
		m_uHighScore = 0;
		m_fElapsedTime = 0.f;
		m_oCalls.Add("Reset");
	}
	// A medal is won with a high score strictly above its threshold.
	void ComputeHighScoreMedals(bool (&won)[3]) const
	{
		for (unsigned medal = 0; medal < 3; ++medal)
			won[medal] = m_uHighScore > m_auThresholds[medal];
	}

	unsigned m_uChapter = 0;
	unsigned m_uHighScore = 0;
	unsigned m_auThresholds[3] = {100, 200, 300}; // bronze, silver, gold
	oCTGoPtr<oCEntitySpawnerGo> m_oEntrySpawner{*this, oSGoPtrContext::Default};
	float m_fElapsedTime = 0.f; // seconds of the current run
	bool m_bInCamp = false;
	oCK7CallRecord m_oCalls;
};

// The standing stone's element; the scene uses Count to mean none
// remembered.
struct oSK7DolmarElementalState
{
	enum EType : int32_t
	{
		Rock = 0,
		Ice = 1,
		Magnetic = 2,
		FireLight = 3, // "Fire / Light"
		Count = 4,
	};
	static constexpr unsigned c_uFirstValueId = 275136008;
};

class oCK7EntityCpntDolmarController
{
public:
	void ChangeElementalState(oSK7DolmarElementalState::EType state) { ChangeElementalState(state, false); }
	// Recorded with the state; the stone's effects are not built yet.
	void ChangeElementalState(oSK7DolmarElementalState::EType state, bool force)
	{
		m_eElementalState = state;
		m_oCalls.Add("ChangeElementalState", float(state));
	}
	void UpdateFragmentAvailable() { m_oCalls.Add("UpdateFragmentAvailable"); }
	void ChooseHandleStateCarriedOrOnGround(bool flag) { m_oCalls.Add("ChooseHandleStateCarriedOrOnGround", flag ? 1.f : 0.f); }
	void SetOnGround(oCVec3 const& position)
	{
		m_v3Ground = position;
		m_oCalls.Add("SetOnGround");
	}
	oCVec3 m_v3Ground = oCVec3(0.f, 0.f, 0.f);
	oSK7DolmarElementalState::EType m_eElementalState = oSK7DolmarElementalState::Rock;
	oCK7CallRecord m_oCalls;
};

class oCK7EntityCpntDisplayedObjective
{
};

class oCK7EntityCpntActivable
{
};
