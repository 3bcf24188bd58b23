#pragma once
// The world objects the game scene knows: the quest context, the camp area,
// the standing stone's controller, the objectives the HUD lists and the
// activable objects the heroes use (the checkpoint, the collectibles and the
// teleport doors have headers of their own, included here). Only what the
// scene reads and asks is here yet; their calls are recorded (m_oCalls).
//
// Main thread only.

#include "Basis/oGameScene.h"
#include "Engine/Objects/oImmaterialGo.h"
#include "Engine/Pointers/oGoPtr.h"
#include "GameEntity/oEntityCpnt.h"
#include "GameEntity/oEntityCpntPicker.h"
#include "GameEntity/oEntitySpawnerGo.h"
#include "GameEntity/Spawning/oEntityLocators.h"
#include "Kernel/Runtime/oSignal.h"
#include "Math/Vectors/oMatrix.h"
#include "Resource/oResourceRef.h"
#include "Tarn/Scene/oK7CallRecord.h"
#include "Tarn/World/oK7CollectibleSettingsListGo.h"
#include "Tarn/World/oK7EntityCpntCheckpoint.h"
#include "Tarn/World/oK7EntityCpntCollectible.h"
#include "Tarn/World/oK7EntityCpntSavedPosition.h"
#include "Tarn/World/oK7EntityCpntSimpleTeleportDoorController.h"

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
	void ChooseHandleStateCarriedOrOnGround(bool flag)
	{
		m_eHandleState = flag ? 2 : 0;
		m_oCalls.Add("ChooseHandleStateCarriedOrOnGround", flag ? 1.f : 0.f);
	}
	void SetOnGround(oCVec3 const& position)
	{
		m_v3Ground = position;
		m_eHandleState = 0;
		m_oCalls.Add("SetOnGround");
	}
	// The slam with the charge time (recorded).
	void ActivateDolmar(float charge) { m_oCalls.Add("ActivateDolmar", charge); }
	// What Gorvald's load reads: the hold before the charge starts, the
	// longest charge, the component on while it charges.
	int32_t GetHandleState() const { return m_eHandleState; }
	float GetLoadDelay() const { return m_fLoadDelay; }
	float GetMaxChargeTime() const { return m_fMaxChargeTime; }
	oIEntityCpnt* GetChargeCpnt() const { return m_pChargeCpnt; }
	int32_t m_eHandleState = 2;            // 0 on the ground, 2 carried
	float m_fLoadDelay = 0.f;              // [Units: s]
	float m_fMaxChargeTime = 1.f;          // [Units: s]
	oIEntityCpnt* m_pChargeCpnt = nullptr; // not owned
	oCVec3 m_v3Ground = oCVec3(0.f, 0.f, 0.f);
	oSK7DolmarElementalState::EType m_eElementalState = oSK7DolmarElementalState::Rock;
	oCK7CallRecord m_oCalls;
};

class oCK7EntityCpntDisplayedObjective
{
};

// An object a hero uses: a switch, a lever, a crank, a lurk spot, or one the
// hero first walks to. An interaction switches its on and off components;
// its state is whether the on component is active. Only what the heroes
// read and ask is here: no prompt, value signals, spin or bob, and no
// stored fields beyond the settings base.
class oCK7EntityCpntActivableSettings : public oIEntityCpntSettings
{
	oREFLECTED_VIRTUAL_CLASS(oCK7EntityCpntActivableSettings, oIEntityCpntSettings, 294497159)
public:
	oCK7EntityCpntActivableSettings();
	oIMetaClass const* GetCpntMetaClass() const override;
	void OnGameRegister(oCEntitySettings& owner) override;
	void OnGameUnregister(oCEntitySettings& owner) override;
	int GetDisplayPriority() const override { return 1000; }

	oCEntityCpntPicker m_oOnCpnt;  // its activation is the object's state
	oCEntityCpntPicker m_oOffCpnt; // on when the on component is switched off
	bool m_bPlayUseAnim = true;    // the hero plays its lever use
	bool m_bHoldToUse = false;     // crank: on only while the hero holds the key
	bool m_bToggle = true;
	bool m_bRetrigger = false;
	bool m_bForbidBrannic = false;
	bool m_bForbidGorvald = false;
	bool m_bLurkSpot = false;
	bool m_bWalkToSpot = false;                       // the hero first walks to its spot
	float m_fWalkToMaxTime = 4.f;                     // [Units: s] then it is placed there
	oCVec3 m_v3BrannicSpot = oCVec3(0.f, 0.f, 0.f);   // object space
	oCVec3 m_v3GorvaldSpot = oCVec3(0.f, 0.f, 0.f);   // object space
	oCVec3 m_v3BrannicFacing = oCVec3(0.f, 0.f, 1.f); // object space
	oCVec3 m_v3GorvaldFacing = oCVec3(0.f, 0.f, 1.f); // object space
};

class oCK7EntityCpntHeroController;

class oCK7EntityCpntActivable : public oIEntityCpnt
{
	oREFLECTED_VIRTUAL_CLASS(oCK7EntityCpntActivable, oIEntityCpnt, 294497160)
public:
	oCK7EntityCpntActivable() = default;
	oCK7EntityCpntActivableSettings const& Settings() const { return GetSettingsAs<oCK7EntityCpntActivableSettings>(); }
	void Link() override;
	void Unlink() override;
	void PreUpdate(oSTime const& time) override;

	// False when used up (neither toggle nor retrigger, and on), when the
	// hero is forbidden, or while a crank is held (as the last frame saw it).
	bool CanInteract(oCK7EntityCpntHeroController const* hero) const;
	void Interact(oCEntity* entity);
	// A crank goes back to its off component.
	void EndInteract();
	bool IsSwitchedOn() const { return m_pOnCpnt && m_pOnCpnt->IsActivated(); }

	oCK7CallRecord m_oCalls;

protected:
	void InternActivate() override;
	void InternDeactivate() override;

private:
	bool _IsUsedUp() const;
	bool _IsBusy() const { return m_bOnWasActive && Settings().m_bHoldToUse; }
	oIEntityCpnt* m_pOnCpnt = nullptr;
	oIEntityCpnt* m_pOffCpnt = nullptr;
	bool m_bOnWasActive = false;
};
