#pragma once
// oCK7EntityCpntTentController: an enemy tent. The enemy spawners of its
// entity bring enemies out of it; while the tent stands (or on Hard) each
// is pushed out of the door towards the tent's alert position, once it is
// knocked down (0 hit points) they come out stunned. At most the maximum of
// its enemies live at once: one more is despawned as it appears. A hit
// publishes where the blow came from as the alert position, plays one of
// seven reactions by the side and direction of the blow, then reacts as
// any hittable.
//
//     side blow (|local X| past the minimum, direction along ±X): push +X / -X, front or back
//     Alert element: the alert reaction
//     else by the half it lands on: front (local Z > 0) or back (Z < 0)
//
// The tent needs a hit-point component on its entity: without one it is
// inert (reported at link), tracking no enemy and ignoring hits. A
// negative maximum is read as 0. Main thread only.

#include "GameEntity/oEntityCpntPicker.h"
#include "Kernel/Containers/oVector.h"
#include "Math/Vectors/oVec.h"
#include "Tarn/Heroes/Combat/oK7EntityCpntHittable.h"

class oCEntity;
class oCEntityCpntHitPoint;
class oCK7EntityCpntEnemySpawner;

// Stored (minor 5), without names, after the hittable settings: from minor
// 1 the seven reaction components (alert, front, back, push +X front and
// back, push -X front and back), stun time and exit distance (2), the side
// blow minimum (3), the enemy-exit component (4), the maximum (5).
class oCK7EntityCpntTentControllerSettings : public oCK7EntityCpntHittableSettings
{
	oREFLECTED_VIRTUAL_CLASS(oCK7EntityCpntTentControllerSettings, oCK7EntityCpntHittableSettings, 280847802)
public:
	static constexpr unsigned c_uMinor = 5;
	static constexpr unsigned c_uReactionCount = 7;

	oCK7EntityCpntTentControllerSettings();
	oIMetaClass const* GetCpntMetaClass() const override;
	bool Serialize(oISerializer& s) override;
	void OnGameRegister(oCEntitySettings& owner) override;
	void OnGameUnregister(oCEntitySettings& owner) override;
	int GetDisplayPriority() const override { return 1000; }

	oCEntityCpntPicker m_oAlertHitCpnt;
	oCEntityCpntPicker m_oFrontHitCpnt;
	oCEntityCpntPicker m_oBackHitCpnt;
	oCEntityCpntPicker m_oPushPosXFrontHitCpnt;
	oCEntityCpntPicker m_oPushPosXBackHitCpnt;
	oCEntityCpntPicker m_oPushNegXFrontHitCpnt;
	oCEntityCpntPicker m_oPushNegXBackHitCpnt;
	float m_fStunTime = 4.f;                                // [Units: s] given to enemies leaving a knocked-down tent
	float m_fExitDistance = 0.5f;                           // [Units: m] along the leaving enemy's forward axis
	oCEntityCpntValuePicker m_oSideHitMinOffsetValuePicker; // float, 2 [Units: m] |local X| of a side blow
	oCEntityCpntPicker m_oEnemyExitCpnt;
	oCEntityCpntValuePicker m_oMaxEnemiesValuePicker; // int, 2

	// The reaction pickers in the order of fields 2 to 8; null past them.
	oCEntityCpntPicker* GrabReactionPicker(unsigned i)
	{
		return const_cast<oCEntityCpntPicker*>(static_cast<oCK7EntityCpntTentControllerSettings const*>(this)->GetReactionPicker(i));
	}
	oCEntityCpntPicker const* GetReactionPicker(unsigned i) const;
};

class oCK7EntityCpntTentController : public oCK7EntityCpntHittable
{
	oREFLECTED_VIRTUAL_CLASS(oCK7EntityCpntTentController, oCK7EntityCpntHittable, 280847801)
public:
	static constexpr int c_iAlertPosSignalId = 280847316; // vector
	enum EReaction : unsigned
	{
		AlertHit,
		FrontHit,
		BackHit,
		PushPosXFrontHit,
		PushPosXBackHit,
		PushNegXFrontHit,
		PushNegXBackHit,
		NoReaction,
	};

	oCK7EntityCpntTentControllerSettings const& Settings() const { return GetSettingsAs<oCK7EntityCpntTentControllerSettings>(); }

	void Destroy() override;
	void Link() override;
	void Unlink() override;
	oTEntityValueSignal* GrabValueSignal(int id) override;
	void Hit(oCEntityHitData const& hit) override;

	// The reaction a blow at that world point, going that way, plays.
	EReaction ChooseHitAnimation(oCVec3 const& point, oCVec3 const& direction, bool alert) const;
	oCTVector<oCEntity*> const& GetSpawnedEnemies() const { return m_aSpawnedEnemies; }
	oCVec3 const& GetAlertPos() const { return m_v3AlertPos; }
	unsigned GetMaxEnemies() const;

protected:
	void InternDeactivate() override;

private:
	void _OnEntitySpawned(oCEntity& entity);
	void _OnEnemyDestroyed(oCEntity& entity) { _Lose(entity); }
	void _OnEnemyDeath(oCEntityCpntHitPoint& hitPoint);
	void _Lose(oCEntity& entity);
	void _Forget(oCEntity& entity);
	void _ForgetAll();
	void _UpdateAlertPos(oCVec3 const& position);

	oCVec3 m_v3AlertPos = oCVec3(0.f, 0.f, 0.f);
	oTEntityValueSignal m_oAlertPosSignal;
	oCEntityCpntHitPoint* m_pHitPoint = nullptr; // not owned
	oIEntityCpnt* m_apReactions[oCK7EntityCpntTentControllerSettings::c_uReactionCount] = {};
	oCEntityCpntValueListener m_oSideHitMinOffsetListener;
	oCEntityCpntValueListener m_oMaxEnemiesListener;
	oIEntityCpnt* m_pEnemyExitCpnt = nullptr;
	oCTVector<oCEntity*> m_aSpawnedEnemies;              // in the order they came out
	oCTVector<oCK7EntityCpntEnemySpawner*> m_apSpawners; // subscribed to, from Link
};
