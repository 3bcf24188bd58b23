#pragma once
// oCK7EntityCpntDolmarController: the standing stone hero 2 carries on his
// back and slams into the ground. It keeps the stone's handle state and its
// element, publishes both as booleans for the stone's other components
// (looks, effects, damage areas pick them through value pickers), and is the
// scene's one registered stone:
//
//     activation      registered with the scene, heroes linked (their
//                     destruction, carry and element requests followed),
//                     Carried or OnGround by the scene's availability, the
//                     remembered (or default) element, post-update at 90
//     post-update     glued to hero 2's carry point unless OnGround
//     ActivateDolmar  the slam: charge -> radius, seven ground rays ahead,
//                     impact point, summed normal, ground-aligned direction,
//                     Activated / ActivatedFullCharge; Magnetic pulls the
//                     collectibles its detector sees towards hero 2
//
// An element whose fighting upgrade is locked is refused (the HUD still
// hears the request). A charge interval whose max is not above its min
// makes the slam send only the direction. Main thread only.

#include "GameEntity/oEntityCpnt.h"
#include "GameEntity/oEntityCpntPicker.h"
#include "Kernel/Runtime/oSignal.h"
#include "Math/Geometry/oInterval.h"
#include "Math/Vectors/oVec.h"
#include "Reflection/oMetaEnum.h"

class oCEntity;
class oCEntityCpntGpnDetector;
class oCGameNamedEvent;
class oCK7EntityCpntHeroController;
class oCK7GameScene;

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
	// "Rock", "Ice", "Magnetic", "Fire / Light"; empty past them.
	static oCTStr<char> GetLabel(int value);
	// The fighting upgrade that unlocks the element: Rock Dolmar (2) on.
	static unsigned GetUpgrade(EType state) { return 2u + unsigned(state); }
};

// The enumeration's own id sits just before its first value's.
oDECLARE_ENUM(oSK7DolmarElementalState::EType, 275136007u)

struct oSK7DolmarHandleState
{
	enum EType : int32_t
	{
		OnGround = 0,
		Activated = 1, // slammed below the full charge
		Carried = 2,
		ActivatedFullCharge = 3,
	};
};

// Stored (minor 14), without names, after the settings base: obsolete
// pickers, vectors and a float of old minors read and dropped, then the
// charge time and effect radius (5 on), the default element (10), the full
// charge hold time (11), the full-charge component (12), the put-down
// distance (13), the two magnet detectors (14).
class oCK7EntityCpntDolmarControllerSettings : public oIEntityCpntSettings
{
	oREFLECTED_VIRTUAL_CLASS(oCK7EntityCpntDolmarControllerSettings, oIEntityCpntSettings, 269700632)
public:
	static constexpr unsigned c_uMinor = 14;

	oCK7EntityCpntDolmarControllerSettings();
	oIMetaClass const* GetCpntMetaClass() const override;
	bool Serialize(oISerializer& s) override;
	void OnGameRegister(oCEntitySettings& owner) override;
	void OnGameUnregister(oCEntitySettings& owner) override;
	int GetDisplayPriority() const override { return 1000; }

	oSK7DolmarElementalState::EType m_eDefaultElementalState = oSK7DolmarElementalState::Rock; // when the scene remembers none
	oCFloatInterval m_oChargeTime = oCFloatInterval(0.f, 1.f);                                 // [Units: s] below min nothing; max the full charge
	oCFloatInterval m_oEffectRadius = oCFloatInterval(0.f, 1.f);                               // [Units: m] at the min and at the full charge
	float m_fFullChargeHoldTime = 0.f;                                                         // [Units: s] read by hero 2
	float m_fPutDownDistance = 0.9f;                                                           // [Units: m] ahead of hero 2
	oCEntityCpntPicker m_oFullChargeCpntPicker;                                                // any class
	oCEntityCpntPicker m_oMagnetDetectorPicker;                                                // detector, partial charge
	oCEntityCpntPicker m_oFullChargeMagnetDetectorPicker;                                      // detector, full charge
};

class oCK7EntityCpntDolmarController : public oIEntityCpnt
{
	oREFLECTED_VIRTUAL_CLASS(oCK7EntityCpntDolmarController, oIEntityCpnt, 269700636)
public:
	static constexpr int c_iPostPriority = 90;
	// The slam's ground rays: this many steps ahead (k / 6 of the forward
	// axis), from this high above the stone to this far below it [Units: m].
	static constexpr int c_iProbeSteps = 6;
	static constexpr float c_fProbeAbove = 0.5f;
	static constexpr float c_fProbeBelow = 2.f;
	// A ground-aligned direction shorter than this (squared) is not used.
	static constexpr float c_fMinDirectionSq = 3e-6f;
	enum ESignal : int
	{
		OnGroundSignal = 274796807,
		ActivatedSignal = 274796809,
		CarriedSignal = 269959340,
		ActivatedFullChargeSignal = 275906039,
		RockSignal = 275324159,
		IceSignal = 275324172,
		MagneticSignal = 275324175,
		FireSignal = 275324176,
		ChargeTimeSignal = 275150675,
		RadiusSignal = 274029085,
		DirectionSignal = 295280968,
		ToGorvaldSignal = 296037534,
		GroundNormalSignal = 296928458,
		ImpactSignal = 296992423,
		IceFragmentSignal = 299406117,
		MagneticFragmentSignal = 299406118,
		FireFragmentSignal = 299406116,
		UnusedSignal = 274796811, // never sent; level data may link it
	};
	static constexpr unsigned c_uSignalCount = 18;

	oCK7EntityCpntDolmarController() = default;
	oCK7EntityCpntDolmarControllerSettings const& Settings() const { return GetSettingsAs<oCK7EntityCpntDolmarControllerSettings>(); }

	void Link() override;
	void Unlink() override;
	void PostUpdate(oSTime const& time) override;
	oTEntityValueSignal* GrabValueSignal(int id) override;
	void DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info) const override;

	// Carried when the stone is available and asked to be, else on the
	// ground ahead of hero 2.
	void ChooseHandleStateCarriedOrOnGround(bool carry);
	// OnGround (forced) at the position.
	void SetOnGround(oCVec3 const& position);
	void ChangeElementalState(oSK7DolmarElementalState::EType state) { ChangeElementalState(state, false); }
	void ChangeElementalState(oSK7DolmarElementalState::EType state, bool force);
	// The slam, with the time the charge was held [Units: s].
	void ActivateDolmar(float chargeTime);
	// The Magnetic, Ice and Fire fragments' booleans, in that order.
	void UpdateFragmentAvailable();

	oSK7DolmarHandleState::EType GetHandleState() const { return m_eHandleState; }
	oSK7DolmarElementalState::EType GetElementalState() const { return m_eElementalState; }
	float GetCurrentRadius() const { return m_fCurrentRadius; }
	oCK7EntityCpntHeroController* GetGorvaldController() const { return m_pGorvaldController; }
	oCK7EntityCpntHeroController* GetBrannicController() const { return m_pBrannicController; }
	// What hero 2's load reads: the hold before the charge starts, the
	// longest charge (the full charge and its hold), the component on while
	// it charges [Units: s].
	float GetLoadDelay() const { return Settings().m_oChargeTime.m_fMin; }
	float GetMaxChargeTime() const { return Settings().m_oChargeTime.m_fMax + Settings().m_fFullChargeHoldTime; }
	oIEntityCpnt* GetChargeCpnt() const { return m_pFullChargeCpnt; }

protected:
	void InternActivate() override;
	void InternDeactivate() override;

private:
	enum ESlot : unsigned
	{
		OnGroundSlot,
		ActivatedSlot,
		CarriedSlot,
		ActivatedFullChargeSlot,
		RockSlot,
		IceSlot,
		MagneticSlot,
		FireSlot,
		ChargeTimeSlot,
		RadiusSlot,
		DirectionSlot,
		ToGorvaldSlot,
		GroundNormalSlot,
		ImpactSlot,
		IceFragmentSlot,
		MagneticFragmentSlot,
		FireFragmentSlot,
		UnusedSlot,
	};
	void _Send(ESlot slot, oCEntityValueUnion const& value);
	void _ChangeHandleState(oSK7DolmarHandleState::EType state) { _ChangeHandleState(state, false); }
	void _ChangeHandleState(oSK7DolmarHandleState::EType state, bool force);
	void _PutDolmarDown(oCVec3 const* position);
	void _AttractCollectibleInRange();
	void _OnEvent(oCGameNamedEvent const& event);
	void _OnGorvaldRegistered(bool registered) { _InitGorvaldPointersAndSignals(registered); }
	void _InitGorvaldPointersAndSignals(bool registered);
	void _InitBrannicPointersAndSignals(bool registered);
	void _ResetGorvaldPointersAndSignals(bool registered);
	void _ResetBrannicPointersAndSignals(bool registered);
	// A destroyed entity's components went before its destroyed signal:
	// only the entity's own subscription is left to drop.
	void _GorvaldDestroyed(oCEntity& entity);
	void _BrannicDestroyed(oCEntity& entity);
	bool _IsAvailable() const;
	oCVec3 _Forward() const;

	oSK7DolmarElementalState::EType m_eElementalState = oSK7DolmarElementalState::Rock;
	oSK7DolmarHandleState::EType m_eHandleState = oSK7DolmarHandleState::Carried;
	oTEntityValueSignal m_aoSignals[c_uSignalCount];
	float m_fCurrentRadius = 0.f;                                 // [Units: m] of the last slam
	oCEntity* m_pGorvaldEntity = nullptr;                         // not owned
	oCK7EntityCpntHeroController* m_pGorvaldController = nullptr; // not owned
	oCEntity* m_pBrannicEntity = nullptr;                         // not owned
	oCK7EntityCpntHeroController* m_pBrannicController = nullptr; // not owned
	oIEntityCpnt* m_pFullChargeCpnt = nullptr;                    // not owned
	oCEntityCpntGpnDetector* m_pMagnetDetector = nullptr;         // not owned
	oCEntityCpntGpnDetector* m_pFullChargeMagnetDetector = nullptr;
	oCK7GameScene* m_pSubscribedScene = nullptr; // whose hero-2 registration is followed
	bool m_bListening = false;                   // to the entity's named events
};
