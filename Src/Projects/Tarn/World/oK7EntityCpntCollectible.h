#pragma once
// oCK7EntityCpntCollectible: every pickup of a level (badges, health,
// energy, potions and the three counted treasures: coins, dice, bones). It
// spins, may fall to the ground, may expire, may be drawn towards a target
// hero, and is picked up within 0.4 m of a hero:
//
//     PreUpdate (1000): spin, attract, pick up, life time, fall
//     pickup:  reward (badges to the scene, health or combo energy to the
//              hero, potion portions to hero 1), the feedback restarted,
//              and for a saved collectible the record and the scene's
//              chapter count (chapter 5 counts as chapter 3)
//
// A saved collectible keeps its taken flag in its component record: after a
// reload it is taken again silently, and the scene counts it present and
// collected. Expiry counts as a recorded collection. The ground probes run
// one frame in ten, staggered between collectibles by a process-wide count.
//
// Stored type and chapter are checked at load: a value outside the kinds
// (0 to 6) or the chapters (0 to 5) is reported and refuses the settings.
//
// Main thread only.

#include "GameEntity/oEntityCpnt.h"
#include "GameEntity/oEntityCpntPicker.h"
#include "Physics/oPhysicFilter.h"
#include "Tarn/App/oK7Common.h"

class oCGameNamedEvent;
class oCK7EntityCpntHeroController;
class oCK7GameScene;

struct oSK7CollectibleType
{
	enum EType : int32_t
	{
		Badge = 0,
		Health = 1,
		Energy = 2,
		Potion = 3,
		Coin = 4,
		Dice = 5,
		Bone = 6,
		Count = 7
	};
	static oCTStr<char> GetLabel(unsigned value);
};

struct oSK7CollectibleTypeIds
{
	static constexpr unsigned c_uFirstValueId = 280138776;
	// The counted kind of a treasure (Coin, Dice, Bone: 0 to 2), or 3 for
	// the others.
	static unsigned ProgressionKind(int type) { return type >= oSK7CollectibleType::Coin && type <= oSK7CollectibleType::Bone ? unsigned(type - 4) : 3u; }
	// The chapter that counts a treasure: chapter 5 is counted as chapter 3.
	static unsigned CountedChapter(int chapter) { return chapter == 5 ? 3u : unsigned(chapter); }
};

class oCK7EntityCpntCollectiblePersistentData : public oCEntityCpntPersistentData
{
	oREFLECTED_VIRTUAL_CLASS(oCK7EntityCpntCollectiblePersistentData, oCEntityCpntPersistentData, 303041534)
public:
	oCK7EntityCpntCollectiblePersistentData() = default;
	bool Serialize(oISerializer& s) override;

	bool m_bCollected = false;
};

class oCK7EntityCpntCollectibleSettings : public oIEntityCpntSettings
{
	oREFLECTED_VIRTUAL_CLASS(oCK7EntityCpntCollectibleSettings, oIEntityCpntSettings, 276359660)
public:
	static constexpr unsigned c_uMinor = 19;

	oCK7EntityCpntCollectibleSettings();
	oIMetaClass const* GetCpntMetaClass() const override;
	bool Serialize(oISerializer& s) override;
	void OnGameRegister(oCEntitySettings& owner) override;
	void OnGameUnregister(oCEntitySettings& owner) override;
	int GetDisplayPriority() const override { return 1000; }
	oCEntityCpntPersistentData* NewPersistentData() const override;
	// The base's fields, then not collected.
	void InitPersistentData(oCEntityCpntPersistentData& record) const override;

	int m_eType = oSK7CollectibleType::Badge;
	int m_iBadgeCount = 1;
	int m_iHealthAmount = 1;
	int m_iEnergyAmount = 10;
	int m_iPotionPortions = 1;
	float m_fDogCircleRadius = 2.f; // [Units: m]
	float m_fDogTrackRange = 4.f;   // [Units: m]
	bool m_bSaved = false;
	int m_eChapter = 0; // 0 to 5
	oCEntityCpntPicker m_oFeedbackCpnt;
	oCEntityCpntValuePicker m_oLifeTimeValuePicker; // bool, true
	float m_fLifeTime = 15.f;                       // [Units: s]
	bool m_bAttractable = false;
	bool m_bTargetGorvaldOnStart = false;
	bool m_bAttractedByStone = false;
	float m_fAttractSpeed = 2.f;                         // [Units: m/s]
	float m_fAttractRange = 5.f;                         // [Units: m] horizontal
	float m_fAttractHeight = 0.5f;                       // [Units: m]
	float m_fGravity = 9.81f;                            // [Units: m/s²]
	oCEntityCpntValuePicker m_oFallValuePicker;          // bool, false
	oCEntityCpntValuePicker m_oStopOnLandingValuePicker; // bool, false
	oCPhysicFilter m_oGroundFilter = oCPhysicFilter(0xFFFF, 0xFFFF);
	float m_fSpinSpeed = 1.2f; // [Units: rad/s]
};

class oCK7EntityCpntCollectible : public oIEntityCpnt
{
	oREFLECTED_VIRTUAL_CLASS(oCK7EntityCpntCollectible, oIEntityCpnt, 276359662)
public:
	static constexpr int c_iTargetSignalId = 268144973; // bool: the new target is hero 2
	static constexpr int c_iPrePriority = 1000;
	// Pickup reach on each axis [Units: m].
	static constexpr float c_fPickupReach = 0.4f;
	// The probes of the ground: at activation from 1 m above down to 10 m
	// below; while falling from 2 m above down 10 m [Units: m].
	static constexpr float c_fStartProbeAbove = 1.f, c_fStartProbeBelow = 10.f, c_fFallProbeAbove = 2.f, c_fFallProbeLength = 10.f;
	static constexpr unsigned c_uProbePeriod = 10;

	oCK7EntityCpntCollectible() = default;
	oCK7EntityCpntCollectibleSettings const& Settings() const { return GetSettingsAs<oCK7EntityCpntCollectibleSettings>(); }

	void Link() override;
	void Unlink() override;
	void PreUpdate(oSTime const& time) override;
	oTEntityValueSignal* GrabValueSignal(int id) override;

	// Forced: the hero becomes the target whatever there was. Otherwise
	// false for no hero, a target already set, a computer-driven hero on
	// anything but a badge, or a hero out of attraction range.
	bool SetTargetIfValid(oCK7EntityCpntHeroController* hero, bool forced);
	// A player's hero, or a computer-driven one on a badge.
	bool IsTargetValid(oCK7EntityCpntHeroController const* hero) const;
	// Only a badge: its badges to the scene, then taken as recorded.
	void ForcePickupBadge();

	oCK7EntityCpntHeroController* GetTarget() const { return m_pTarget; }
	bool IsCollected() const { return m_bCollected; }
	bool IsFalling() const { return m_bFalling; }
	float GetGroundHeight() const { return m_fGroundHeight; }
	float GetLifeTimer() const { return m_fLifeTimer; }
	// The timed-life value: while true the life timer runs.
	bool IsLifeTimed() const { return m_oLifeTimeListener.GetValue().GetBool(); }
	unsigned GetFrameSlot() const { return m_uFrameSlot; }
	// Ground probes made while falling, since the link.
	unsigned GetFallProbeCount() const { return m_uFallProbes; }
	// The process-wide count of linked collectibles (the probes' stagger).
	static unsigned GetLinkedCount() { return s_uCollectibleCount; }

protected:
	void InternActivate() override;
	void InternDeactivate() override;

private:
	bool _IsPointInAttractRange(oCVec3 const& point) const;
	bool _IsWithinReach(oCVec3 const& point) const;
	void _SetTarget(oCK7EntityCpntHeroController& hero);
	void _DropTarget();
	void _OnTargetDestroyed(oCEntity& entity);
	void _OnNamedEvent(oCGameNamedEvent const& event);
	void _Pickup();
	// Taken: the feedback restarted, the scene no longer listening; with
	// record, the saved flag and the chapter's count.
	void _SetCollected(bool record);
	bool _ProbeGround(oCVec3 const& from, oCVec3 const& to, float& height) const;
	oCK7EntityCpntCollectiblePersistentData* _Record() const;
	bool _IsTreasure() const { return oSK7CollectibleTypeIds::ProgressionKind(Settings().m_eType) < 3; }

	oIEntityCpnt* m_pFeedbackCpnt = nullptr;
	oCK7EntityCpntHeroController* m_pTarget = nullptr; // not owned; cleared with its entity
	oCEntity* m_pTargetEntity = nullptr;
	float m_fLifeTimer = 0.f;
	oCEntityCpntValueListener m_oLifeTimeListener;
	oCEntityCpntValueListener m_oFallListener;
	oCEntityCpntValueListener m_oStopOnLandingListener;
	float m_fFallSpeed = 0.f;
	float m_fGroundHeight = -3.402823466e+38f;
	bool m_bFalling = true;
	oTEntityValueSignal m_oTargetSignal;
	unsigned m_uFrameSlot = 0;
	bool m_bCollected = false;
	bool m_bRegistered = false;       // with the scene's collectibles
	bool m_bLoadedRegistered = false; // counted present by the scene
	bool m_bLoadedCollected = false;  // ... and collected
	bool m_bNamedEvents = false;
	unsigned m_uFallProbes = 0;

	static inline unsigned s_uCollectibleCount = 0;
};
