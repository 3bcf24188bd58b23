#pragma once
// The base of every enemy behaviour. A behaviour never moves its enemy: it
// decides where the enemy should walk and look, and publishes that on three
// value signals that the enemy controller relays to the movement
// components:
//     285597055  vec3  position to move to
//     285597056  vec3  direction to look in
//     285597043  bool  target reached
// The controller has one current-behaviour slot: a behaviour claims it when
// it activates and gives it back when it deactivates; a second behaviour
// activated while the slot is taken deactivates itself at once and leaves
// the slot alone.
//
// The reach test is horizontal: the target counts as reached within the
// reach distance plus 0.2 m, and stays reached until the target moves or
// the enemy ends up farther than the leave distance. Each reach sends, in
// order, reached false, the enemy's own position, reached true. While
// reached, a pushed or carried enemy republishes its new position as the
// target instead of walking back.
//
//     class oCMyBehavior : public oIK7EntityCpntEnemyBehavior
//     {   void PreUpdate(oSTime const& t) override { SetPosToMove(...); oIK7EntityCpntEnemyBehavior::PreUpdate(t); }
//     };
//
// Main thread only.

#include "GameEntity/oEntityCpnt.h"
#include "GameEntity/oEntityCpntPicker.h"
#include "Math/Vectors/oVec.h"

class oCK7EntityCpntCrazyEnemyController;

// Abstract: level data holds only the concrete behaviours' settings.
class oIK7EntityCpntEnemyBehaviorSettings : public oIEntityCpntSettings
{
	oREFLECTED_VIRTUAL_CLASS(oIK7EntityCpntEnemyBehaviorSettings, oIEntityCpntSettings, 274528044)
	oREFLECTED_ABSTRACT
public:
	static constexpr unsigned c_uMinor = 3;
	static char const* const c_szOldClassName; // "oIK7EntityCpntMoveSettings"

	oIK7EntityCpntEnemyBehaviorSettings();
	int GetDisplayPriority() const override { return 1000; }
	// The base, then the picker (minor 1 on), the leave and reach distances
	// (2 on) and the factor (3 on). Distances that are negative or not
	// numbers are refused and leave the fields as they were.
	bool Serialize(oISerializer& s) override;
	bool OnLoadingChangedClassHierarchy(oCSerializationChangeInfo& info) override;
	void OnGameRegister(oCEntitySettings& owner) override;
	void OnGameUnregister(oCEntitySettings& owner) override;

	// The controller served; an unnamed picker takes the entity's first one.
	oCEntityCpntPicker m_oEnemyControllerPicker;
	float m_fReachDistance = 0.f;  // [Limit: >= 0] [Units: m] plus c_fReachMargin
	float m_fLeaveDistance = 3.f;  // [Limit: >= 0] [Units: m]
	float m_fBehaviorFactor = 1.f; // stored; no behaviour reads it
};

class oIK7EntityCpntEnemyBehavior : public oIEntityCpnt
{
	oREFLECTED_VIRTUAL_CLASS(oIK7EntityCpntEnemyBehavior, oIEntityCpnt, 274528182)
	oREFLECTED_ABSTRACT
public:
	static constexpr int c_iReachedSignalId = 285597043;   // bool
	static constexpr int c_iPosToMoveSignalId = 285597055; // vec3
	static constexpr int c_iDirectionSignalId = 285597056; // vec3
	static constexpr int c_iPreUpdatePriority = 1000;
	static constexpr float c_fReachMargin = 0.2f; // [Units: m]

	oIK7EntityCpntEnemyBehaviorSettings const& BehaviorSettings() const { return GetSettingsAs<oIK7EntityCpntEnemyBehaviorSettings>(); }

	void Link() override;
	void Unlink() override;
	// The reach test (behaviours that override call it last, or run their own).
	void PreUpdate(oSTime const& time) override;
	oTEntityValueSignal* GrabValueSignal(int id) override;
	void DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info) const override;

	virtual oCK7EntityCpntCrazyEnemyController* GrabEnemyController() { return m_pEnemyController; }
	// The reach test succeeded: the target becomes where the enemy stands.
	virtual void TargetLocationReached();

	// Stores p, sends reached false, then p.
	void SetPosToMove(oCVec3 const& p);
	// Sends false (even when already false), then clears the flag.
	void ResetTargetReached();
	void SetDirectionToLook(oCVec3 const& d);

	oCVec3 const& GetPosToMove() const { return m_v3PosToMove; }
	oCVec3 const& GetDirectionToLook() const { return m_v3DirectionToLook; }
	bool IsTargetReached() const { return m_bTargetReached; }

protected:
	// Joins the pre-update, claims the controller's slot (or deactivates
	// itself when there is no controller or the slot is taken), and starts
	// with the target where the enemy stands.
	void InternActivate() override;
	// Leaves the pre-update, forgets the target silently, frees the slot
	// when it holds it.
	void InternDeactivate() override;
	void _OnEntityMove(oCVec3 const& position);

	oCK7EntityCpntCrazyEnemyController* m_pEnemyController = nullptr; // not owned
	oCVec3 m_v3PosToMove = oCVec3(0.f, 0.f, 0.f);
	oCVec3 m_v3DirectionToLook = oCVec3(0.f, 0.f, 0.f); // world space, any length
	bool m_bTargetReached = false;
	oTEntityValueSignal m_oReachedSignal;
	oTEntityValueSignal m_oPosToMoveSignal;
	oTEntityValueSignal m_oDirectionToLookSignal;
};
