#pragma once
// The world objects the game scene knows: the camp area (its own header,
// included here; the quests, in Quests/, are included here too), the standing stone's controller (its own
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
#include "Tarn/World/oK7CampAreaGo.h"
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
