#pragma once
// The patrol path: leads a formation of enemies (oK7Formation.h, on the
// same entity) round a loop of points. Activated, it puts its entity on the
// first point, spawns one enemy per slot whose model is resolved and from
// then on teleports the entity from point to point; whenever the entity
// moves or turns, each enemy's patrol behaviour is told its slot's world
// position to walk to and a direction to look. At a point:
//
//     all in their slots  ->  wait (3 s)  ->  turn at 90°/s to the point's
//     facing  ->  0.5 s  ->  next point (after the last, the first)
//
// A point already faced within 0.01 rad needs no turn and no half second;
// m_bNoWait skips the wait; m_bTurnAtDeparture faces the next point on
// leaving and never turns at a point. An enemy that never arrives starts
// the turn 10 s after the first arrival, but the path stays. A point's
// transform is its locator's matrix relative to its node (the path
// entity's own when nothing is picked), taken as a world transform.
// Enemies that die leave the list; the rest stay until unlink. Main thread
// only.

#include <cfloat>

#include "Game/Objects/oSpawner.h"
#include "GameEntity/Spawning/oEntityLocators.h"
#include "GameEntity/oEntity.h"
#include "Kernel/Containers/oVector.h"

class oCK7EntityCpntFormation;
class oCK7EntityCpntPatrolEnemyBehavior;
class oCK7EntityCpntPatrolPath;
class oCK7EntityCpntPatrolPathSettings;

class oCK7PatrolPathPositioningSettings : public oISerializable
{
	oREFLECTED_VIRTUAL_CLASS(oCK7PatrolPathPositioningSettings, oISerializable, 288812299)
public:
	static constexpr unsigned c_uMinor = 1;

	// The locator, the direction, then (minor 1 on) the no-wait flag.
	bool Serialize(oISerializer& s) override;
	void SetOwner(oCK7EntityCpntPatrolPathSettings& owner);
	void ClearOwner() { m_pOwner = nullptr; }
	oCK7EntityCpntPatrolPathSettings* GetOwner() const { return m_pOwner; }
	void OnGameRegister() { m_oLocator.OnGameRegister(); }
	void OnGameUnregister() { m_oLocator.OnGameUnregister(); }

	oC3dGraphicObjectCpntLocator m_oLocator;
	oCVec3 m_v3Direction = oCVec3(0.f, 0.f, 0.f); // zero: each slot's own facing
	bool m_bNoWait = false;

private:
	oCK7EntityCpntPatrolPathSettings* m_pOwner = nullptr; // not owned
};

// The running form of one point.
class oCK7PatrolPathPositioning
{
	oREFLECTED_CLASS(oCK7PatrolPathPositioning, oCNullClass, 288812301)
public:
	oCK7PatrolPathPositioning() = default;
	oCK7PatrolPathPositioning(oCK7PatrolPathPositioning const&) = delete;
	oCK7PatrolPathPositioning& operator=(oCK7PatrolPathPositioning const&) = delete;

	void Init(oCK7EntityCpntPatrolPath& path, oCK7PatrolPathPositioningSettings const& settings);
	void Destroy();
	void ComputePatrolPathTransform(oCMatrix4& out) const { m_oWorldLocator.ComputeLocalMatrix(out); }

	oCK7PatrolPathPositioningSettings const* m_pSettings = nullptr; // not owned
	oCWorldLocator m_oWorldLocator;
	oCK7EntityCpntPatrolPath* m_pPath = nullptr; // not owned
};

class oCK7EntityCpntPatrolPathSettings : public oIEntityCpntSettings
{
	oREFLECTED_VIRTUAL_CLASS(oCK7EntityCpntPatrolPathSettings, oIEntityCpntSettings, 288812300)
public:
	static constexpr unsigned c_uMinor = 2;

	oCK7EntityCpntPatrolPathSettings();
	~oCK7EntityCpntPatrolPathSettings() override;
	oIMetaClass const* GetCpntMetaClass() const override;
	int GetDisplayPriority() const override { return 1000; }
	bool GetDefaultActivateOnStart() const override { return true; }
	bool GetDefaultAutoDeactivate() const override { return false; }
	bool IsAutoDeactivateLocked() const override { return true; }
	// The points, the formation picker, (minor 1 on) the wait time, (2 on)
	// the turn flag. A wait time that is negative or not a number is refused.
	bool Serialize(oISerializer& s) override;
	bool GetHasPostLoad() const override { return true; }
	void OnPostLoad(oISerializerPostLoad&) override { AdoptPoints(); }
	void OnGameRegister(oCEntitySettings& owner) override;
	void OnGameUnregister(oCEntitySettings& owner) override;
	// Without a point or a formation the path never moves: each an error.
	void GameCheck(oSGameCheck::EType type, oCGameReport& report, oCEntitySettings const& owner) const override;
	// Drops the entries a load never filled; every point without an owner
	// gets this one.
	void AdoptPoints();

	oCTVector<oCK7PatrolPathPositioningSettings*> m_aPoints; // owned, in patrol order
	oCEntityCpntPicker m_oFormationPicker;
	oCEntityCpntValuePicker m_oWaitTimeValuePicker; // float 3 [Units: s] [Limit: >= 0]
	bool m_bTurnAtDeparture = false;
};

class oCK7EntityCpntPatrolPath : public oIEntityCpnt
{
	oREFLECTED_VIRTUAL_CLASS(oCK7EntityCpntPatrolPath, oIEntityCpnt, 288812302)
public:
	static constexpr int c_iPreUpdatePriority = 1000;
	static constexpr float c_fRotationSpeed = 1.5707964f;  // [Units: rad/s]
	static constexpr float c_fPatrolForceMoveTimer = 10.f; // [Units: s]
	static constexpr float c_fWaitAfterRotation = 0.5f;    // [Units: s]
	static constexpr float c_fAlreadyFaced = 0.01f;        // [Units: rad]

	struct oSK7PatrolEntity
	{
		oCEntity* m_pEntity;
		oCK7EntityCpntPatrolEnemyBehavior* m_pBehavior;
		int m_iSlot;
	};

	oCK7EntityCpntPatrolPathSettings const& Settings() const { return GetSettingsAs<oCK7EntityCpntPatrolPathSettings>(); }

	void Link() override;
	void Unlink() override;
	void PreUpdate(oSTime const& time) override;
	void DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info) const override;

	// The point's facing: the yaw of its forward (±π/2 when it points
	// along x only).
	float ComputePointYaw(unsigned point) const;
	oCTVector<oSK7PatrolEntity> const& GetPatrolEntities() const { return m_aPatrolEntities; }
	unsigned GetCurrentPoint() const { return m_uCurrentPoint; }
	float GetYaw() const { return m_fYaw; }
	bool IsTurning() const { return m_fWantedYaw != FLT_MAX; }

protected:
	void InternActivate() override;
	void InternDeactivate() override;

private:
	void _Spawn();
	void _SendSlotTargets();
	void _SetFacing(float yaw);
	void _NextPoint();
	void _TeleportToPoint(unsigned point);
	oCVec3 _PointDirection() const;
	void _OnDestroyed(oCEntity& entity);

	oCK7EntityCpntFormation* m_pFormation = nullptr; // not owned
	oCTVector<oCK7PatrolPathPositioning> m_aPoints;
	oCSpawner m_oSpawner;
	oCTVector<oSK7PatrolEntity> m_aPatrolEntities;
	oCEntityCpntValueListener m_oWaitTimeListener;
	unsigned m_uCurrentPoint = 0;
	bool m_bRotationDone = false;
	bool m_bAllArrived = false;
	bool m_bSomeArrived = false;
	float m_fAfterRotationTime = 0.f;
	float m_fForceMoveTime = 0.f;
	float m_fWaitTime = 0.f;
	float m_fYaw = 0.f;
	float m_fWantedYaw = FLT_MAX;
	bool m_bReported = false;
};
