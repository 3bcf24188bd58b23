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
#include "Localization/oLocalSentence.h"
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
class oCGameNamedEvent;

// An object a hero uses: a switch, a lever, a crank, a lurk spot, or one the
// hero first walks to. An interaction switches its on and off components;
// its state is whether the on component is active. It tells which hero
// used it last (two bool value signals), shows and hides the prompt (a
// prompt component, the HUD's interaction panel), can spin and bob its
// entity, and as a lurk spot holds the scene's lurk flag while it is on.
//
//     single use (neither toggle nor retrigger): once on, used up
//     toggle:    on <-> off at each interaction
//     retrigger: on is switched off and on again (its reactions replay)
//     crank (hold to use): on while held, EndInteract switches back
//
// Without an on component it is inert (the level check says so).
//
// Stored (1.8) after the settings base: since 1.1 toggle, retrigger, the on
// and prompt pickers, HUD prompt, prompt component; files of 1.0 and 1.1
// then hold two strings that are dropped; since 1.2 the two prompt texts;
// 1.3 hold to use, play use animation; 1.4 walk to spot, its time, Gorvald's
// and Brannic's spots and facings; 1.5 the off picker; 1.6 spin and bob
// (speed, amplitude, bob speed); 1.7 forbid Gorvald, forbid Brannic; 1.8
// lurk spot.
class oCK7EntityCpntActivableSettings : public oIEntityCpntSettings
{
	oREFLECTED_VIRTUAL_CLASS(oCK7EntityCpntActivableSettings, oIEntityCpntSettings, 294497159)
public:
	static constexpr unsigned c_uMinor = 8;

	oCK7EntityCpntActivableSettings();
	oIMetaClass const* GetCpntMetaClass() const override;
	bool Serialize(oISerializer& s) override;
	void OnGameRegister(oCEntitySettings& owner) override;
	void OnGameUnregister(oCEntitySettings& owner) override;
	void GameCheck(oSGameCheck::EType type, oCGameReport& report, oCEntitySettings const& owner) const override;
	int GetDisplayPriority() const override { return 1000; }

	oCEntityCpntPicker m_oOnCpnt;     // its activation is the object's state
	oCEntityCpntPicker m_oOffCpnt;    // on when the on component is switched off
	oCEntityCpntPicker m_oPromptCpnt; // a game UI component, on while the prompt shows
	bool m_bPlayUseAnim = true;       // the hero plays its lever use
	bool m_bHoldToUse = false;        // crank: on only while the hero holds the key
	bool m_bToggle = true;
	bool m_bRetrigger = false;
	bool m_bUsePromptCpnt = false;
	bool m_bUseHudPrompt = false;
	bool m_bForbidBrannic = false;
	bool m_bForbidGorvald = false;
	bool m_bLurkSpot = false;
	bool m_bWalkToSpot = false;                       // the hero first walks to its spot
	float m_fWalkToMaxTime = 4.f;                     // [Units: s] then it is placed there
	oCVec3 m_v3BrannicSpot = oCVec3(0.f, 0.f, 0.f);   // object space
	oCVec3 m_v3GorvaldSpot = oCVec3(0.f, 0.f, 0.f);   // object space
	oCVec3 m_v3BrannicFacing = oCVec3(0.f, 0.f, 1.f); // object space
	oCVec3 m_v3GorvaldFacing = oCVec3(0.f, 0.f, 1.f); // object space
	bool m_bSpinAndBob = false;
	float m_fSpinSpeed = 0.7f;    // [Units: rad/s] about +Y
	float m_fBobAmplitude = 0.2f; // [Units: m]
	float m_fBobSpeed = 1.f;      // [Units: rad/s] of the bobbing's phase
	oCLocalSentence m_oPromptText;
	oCLocalSentence m_oPromptTextWhenOn; // toggle mode, while on
};

class oCK7EntityCpntHeroController;

class oCK7EntityCpntActivable : public oIEntityCpnt
{
	oREFLECTED_VIRTUAL_CLASS(oCK7EntityCpntActivable, oIEntityCpnt, 294497160)
public:
	static constexpr int c_iUsedByGorvaldSignalId = 299577139;
	static constexpr int c_iUsedByBrannicSignalId = 299577138;

	oCK7EntityCpntActivable() = default;
	oCK7EntityCpntActivableSettings const& Settings() const { return GetSettingsAs<oCK7EntityCpntActivableSettings>(); }
	void Link() override;
	void Unlink() override;
	void PreUpdate(oSTime const& time) override;
	oTEntityValueSignal* GrabValueSignal(int id) override;
	void DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info) const override;

	// False while the component itself is off (its object not usable yet:
	// it hears no event then either), when used up (neither toggle nor
	// retrigger, and on), when the hero is forbidden, or while a crank is
	// held (as the last frame saw it).
	bool CanInteract(oCK7EntityCpntHeroController const* hero) const;
	// entity: the hero's, or null (then neither hero's signal is true). An
	// activable that is off only hides its prompt.
	void Interact(oCEntity* entity);
	// Both heroes' signals false; a crank goes back to its off component.
	void EndInteract();
	void ShowUI();
	void HideUI();
	bool IsSwitchedOn() const { return m_pOnCpnt && m_pOnCpnt->IsActivated(); }
	float GetBaseHeight() const { return m_fBaseHeight; }

	oTEntityValueSignal m_oUsedByGorvaldSignal;
	oTEntityValueSignal m_oUsedByBrannicSignal;
	oCK7CallRecord m_oCalls;

protected:
	void InternActivate() override;
	void InternDeactivate() override;

private:
	bool _IsUsedUp() const;
	bool _IsBusy() const { return m_bOnWasActive && Settings().m_bHoldToUse; }
	void _OnEvent(oCGameNamedEvent const& event);
	void _OnTeleported(oCEntity& entity);
	void _SetLurk(bool on);

	float m_fBaseHeight = 0.f; // the centre of the bobbing
	float m_fBobPhase = 0.f;   // [Units: rad]
	oIEntityCpnt* m_pOnCpnt = nullptr;
	oIEntityCpnt* m_pOffCpnt = nullptr;
	oIEntityCpnt* m_pPromptCpnt = nullptr;
	bool m_bOnWasActive = false; // the on component as the last PreUpdate saw it
	bool m_bSubscribed = false;
};
