#pragma once
// The patrol behaviour: an enemy led by a patrol path (oK7PatrolPath.h)
// walks where the path tells it (its formation slot) through the behaviour
// base's position to move to and direction to look; the base's reach test
// says when it stands there. It moves the enemy only while the controller
// holds it as the current behaviour.
//
// Its settings keep a list of level objects (stored; the path does not read
// it) with position and facing queries, and two stored numbers nothing
// reads. Files under the old class name "oCK7EntityCpntPatrolSettings",
// which derived from the component settings directly, load with the
// behaviour base inserted (its fields absent). Main thread only.

#include "Engine/Pointers/oGoPtrList.h"
#include "Tarn/Enemies/oK7EnemyBehavior.h"

class oCK7EntityCpntPatrolEnemyBehaviorSettings : public oIK7EntityCpntEnemyBehaviorSettings
{
	oREFLECTED_VIRTUAL_CLASS(oCK7EntityCpntPatrolEnemyBehaviorSettings, oIK7EntityCpntEnemyBehaviorSettings, 269947491)
public:
	static constexpr unsigned c_uMinor = 4;
	static char const* const c_szOldClassName; // "oCK7EntityCpntPatrolSettings"

	oCK7EntityCpntPatrolEnemyBehaviorSettings();
	oIMetaClass const* GetCpntMetaClass() const override;
	// The behaviour base (minor 0: the component-settings base only), a
	// dropped vector of points (up to minor 2), the two numbers (minor 2
	// on), then the objects: a plain vector of references at minor 3, the
	// list from 4.
	bool Serialize(oISerializer& s) override;
	bool OnLoadingChangedClassHierarchy(oCSerializationChangeInfo& info) override;
	void OnGameRegister(oCEntitySettings& owner) override;
	void OnPostGameRegister(oCEntitySettings& owner) override;
	void OnGameUnregister(oCEntitySettings& owner) override;

	bool IsSpecificPatrolGoResolved(unsigned i) const { return i < m_oPatrolGoList.GetLength() && m_oPatrolGoList[i].Get(); }
	// Zero when unresolved.
	oCVec3 GetPatrolGoPosition(unsigned i) const;
	oCVec3 GetPatrolGoAt(unsigned i) const;

	oCGoPtrList m_oPatrolGoList;
	float m_fPatrolParamA = 1.f;  // stored; not read
	float m_fPatrolParamB = 10.f; // stored; not read
};

class oCK7EntityCpntPatrolEnemyBehavior : public oIK7EntityCpntEnemyBehavior
{
	oREFLECTED_VIRTUAL_CLASS(oCK7EntityCpntPatrolEnemyBehavior, oIK7EntityCpntEnemyBehavior, 269947494)
public:
	oCK7EntityCpntPatrolEnemyBehaviorSettings const& Settings() const { return GetSettingsAs<oCK7EntityCpntPatrolEnemyBehaviorSettings>(); }
	void DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info) const override;
};
