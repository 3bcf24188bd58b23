#pragma once
// oCK7EntityCpntSimpleTeleportDoorController: one end of a passage. The door
// names the spawner of its target door (a two-way passage is two doors
// naming each other); its zone detector reports the positioning nodes in
// the zone, and the door hands itself to the heroes it takes (UseDoor),
// which walk in at its entry point A, appear at the target's A and walk out
// to the target's exit point B:
//
//     a player's hero             -> UseDoor, and its partner too (bring partner)
//     a computer-driven hero      -> UseDoor only when usable by AI
//     the dog                     -> its UseDoor (it moves only when usable by AI)
//     HeroStopUsingDoor(hero)     the trip begins: departure components on,
//                                 the hero in transit at both doors
//     HeroStartUsingDoor(hero)    the trip ends: the target's arrival
//                                 components on, the hero released at both
//
// A hero in transit is not taken by either door. Points A, B and the side
// point C are fixed at Link. A door without detector switches itself off; a
// door without target switches itself off at its first detection. When a
// door goes (its entity despawned) the heroes in transit through it are
// released at the other door, so that a trip cut short leaves no hero
// listed there for ever; the other door's calls skip a target that is gone.
//
// Stored (1.5): the target spawner, the detector, A, B; from 1.1 the fade;
// from 1.2 arrival, arrival 2, departure, departure 2; from 1.3 keep
// carried object; from 1.4 bring partner and usable by AI.
//
// Main thread only.

#include "Engine/Pointers/oGoPtr.h"
#include "GameEntity/oEntityCpnt.h"
#include "GameEntity/oEntitySpawnerGo.h"
#include "Kernel/Containers/oVector.h"
#include "Math/Vectors/oVec.h"

class oCEntityCpntGpnAutoDetect;
class oCGlobalPositioningNode;
class oCK7EntityCpntHeroController;
class oCK7EntityCpntSimpleTeleportDoorController;

class oCK7EntityCpntSimpleTeleportDoorControllerSettings : public oIEntityCpntSettings
{
	oREFLECTED_VIRTUAL_CLASS(oCK7EntityCpntSimpleTeleportDoorControllerSettings, oIEntityCpntSettings, 284560852)
public:
	static constexpr unsigned c_uMinor = 5;

	oCK7EntityCpntSimpleTeleportDoorControllerSettings();
	oIMetaClass const* GetCpntMetaClass() const override;
	bool Serialize(oISerializer& s) override;
	void OnGameRegister(oCEntitySettings& owner) override;
	void OnPostGameRegister(oCEntitySettings& owner) override;
	void OnGameUnregister(oCEntitySettings& owner) override;
	int GetDisplayPriority() const override { return 1000; }
	bool GetDefaultAutoDeactivate() const override { return false; }
	bool IsAutoDeactivateLocked() const override { return true; }

	// The first door component of the target spawner's live entity, or null.
	oCK7EntityCpntSimpleTeleportDoorController* GetTargetDoorController() const;

	oCTGoPtr<oCEntitySpawnerGo> m_oTargetDoor;
	oCEntityCpntPicker m_oDetectorCpnt;
	oCEntityCpntPicker m_oDepartureCpnt;
	oCEntityCpntPicker m_oDepartureCpnt2;
	oCEntityCpntPicker m_oArrivalCpnt;
	oCEntityCpntPicker m_oArrivalCpnt2;
	oCVec3 m_v3EntryOffset = oCVec3(0.f, 0.f, 0.f);  // door space
	oCVec3 m_v3ExitOffset = oCVec3(0.f, 0.f, 0.f);   // door space
	oCVec3 m_v3SideOffset = oCVec3(0.95f, 0.f, 0.f); // not stored
	bool m_bFadeToBlack = true;
	bool m_bKeepCarriedObject = true;
	bool m_bBringPartner = true;
	bool m_bUsableByAi = false;
};

class oCK7EntityCpntSimpleTeleportDoorController : public oIEntityCpnt
{
	oREFLECTED_VIRTUAL_CLASS(oCK7EntityCpntSimpleTeleportDoorController, oIEntityCpnt, 284560853)
public:
	static constexpr int c_iSidePointSignalId = 298908747;  // vec3: C of this door
	static constexpr int c_iTargetExitSignalId = 298908748; // vec3: B of the target door
	static constexpr int c_iUsableByAiSignalId = 298970362; // bool
	static constexpr int c_iPrePriority = 1000;

	oCK7EntityCpntSimpleTeleportDoorController() = default;
	oCK7EntityCpntSimpleTeleportDoorControllerSettings const& Settings() const
	{
		return GetSettingsAs<oCK7EntityCpntSimpleTeleportDoorControllerSettings>();
	}

	void Link() override;
	void Unlink() override;
	void PreUpdate(oSTime const& time) override;
	oTEntityValueSignal* GrabValueSignal(int id) override;

	// The trip through this door begins / ends (the hero controller's calls).
	void HeroStopUsingDoor(oCK7EntityCpntHeroController& hero, bool alsoSecond);
	void HeroStartUsingDoor(oCK7EntityCpntHeroController& hero, bool alsoSecond);
	// The hero leaves this door's list only (a trip abandoned on the way).
	void ReleaseFromTransit(oCK7EntityCpntHeroController& hero) { _Remove(hero); }
	bool IsInTransit(oCK7EntityCpntHeroController const& hero) const { return m_aHeroesInTransit.Find(const_cast<oCK7EntityCpntHeroController*>(&hero)); }
	oCK7EntityCpntSimpleTeleportDoorController* GetTargetDoor() const { return GetSettings() ? Settings().GetTargetDoorController() : nullptr; }

	// The zone detector's call with the nodes in the zone.
	void OnDetect(oCTVector<oCGlobalPositioningNode const*>& nodes, oSTime const& time);

	oCVec3 m_v3EntryPoint = oCVec3(0.f, 0.f, 0.f); // A, world
	oCVec3 m_v3ExitPoint = oCVec3(0.f, 0.f, 0.f);  // B, world
	oCVec3 m_v3SidePoint = oCVec3(0.f, 0.f, 0.f);  // C, world

protected:
	void InternActivate() override;
	void InternDeactivate() override;

private:
	void _Remove(oCK7EntityCpntHeroController& hero);

	oCTVector<oCK7EntityCpntHeroController*> m_aHeroesInTransit; // compared only, never followed
	oCEntityCpntGpnAutoDetect* m_pDetectorCpnt = nullptr;
	oIEntityCpnt* m_pDepartureCpnt = nullptr;
	oIEntityCpnt* m_pDepartureCpnt2 = nullptr;
	oIEntityCpnt* m_pArrivalCpnt = nullptr;
	oIEntityCpnt* m_pArrivalCpnt2 = nullptr;
	oTEntityValueSignal m_oSidePointSignal;
	oTEntityValueSignal m_oTargetExitSignal;
	oTEntityValueSignal m_oUsableByAiSignal;
	bool m_bDetectionHooked = false;
};
