#pragma once
// The world objects the game scene knows: the camp area (the quests, in
// Quests/, are included here), the standing stone's controller (its own
// header, included here), the objectives the HUD lists and the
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
#include "Tarn/World/oK7EntityCpntDolmarController.h"
#include "Tarn/World/oK7EntityCpntSavedPosition.h"
#include "Tarn/World/oK7EntityCpntSimpleTeleportDoorController.h"
#include "Tarn/World/Quests/oK7EntityCpntQuestController.h"
#include "Tarn/World/Quests/oK7EntityCpntQuestObjective.h"
#include "Tarn/World/Quests/oK7QuestSceneContext.h"

class oCEntity;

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
