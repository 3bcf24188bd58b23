#pragma once
// The game's damage record and feedback, what every attack of a hero, an
// enemy, a thrown object or a hazard sends with its hit, and the two label
// sets hits are sorted by: the element (damage type) and the eight target
// kinds of a hittable's filter.
//
//     oCK7Damage damage;                  // element "None", bump 0.1 s
//     damage.m_eElement = oSK7Element::Fire;
//     damage.SetFilter(oSK7EntityCpntHittableFilter::Enemy, true);
//
// The record owns its filter: a copy, or a record kept after the level that
// made it unloaded, still reads its own eight entries.

#include <type_traits>

#include "GameEntity/Combat/oEntityDamage.h"
#include "Math/Geometry/oInterval.h"
#include "Math/Vectors/oVec.h"
#include "Reflection/oMetaEnum.h"

struct oSK7Element
{
	enum EType : int
	{
		Rock = 0,
		Ice = 1,
		Magnetic = 2,
		Fire = 3,
		None = 4,
		Alert = 5,
		GorvaldDash = 6,
		Uppercut = 7,
		UppercutLoading = 8,
		BrannicComboPowerCharge = 9,
		BrannicComboHammerKick = 10,
		BrannicComboHook = 11,
		BrannicCombo360 = 12,
		GorvaldComboPowerCharge = 13,
		GorvaldComboSwing = 14,
		GorvaldComboBodySlam = 15,
		GorvaldCombo360 = 16,
		EnemyAttack = 17,
		ExplosiveBarrel = 18,
		Count = 19,
	};
	static constexpr unsigned c_uFirstValueId = 274193823u;
	static bool IsValid(int value) { return value >= 0 && value < Count; }
	// Empty for a value outside the table.
	static oCTStr<char> GetLabel(int value);
};

// The enumeration's own id sits just before its first value's.
oDECLARE_ENUM(oSK7Element::EType, 274193822u)

struct oSK7EntityCpntHittableFilter
{
	enum EType : unsigned
	{
		Hero = 0,
		Enemy = 1,
		Activable = 2,
		Destructible = 3,
		Tent = 4,
		Metalic = 5,
		SolidDestructible = 6,
		Arrow = 7,
		Count = 8,
	};
	static oCTStr<char> GetLabel(unsigned index);
};

class oCK7Damage : public oCBasicDamage
{
	oREFLECTED_VIRTUAL_CLASS(oCK7Damage, oCBasicDamage, 274194093)
public:
	// The base's m_fDamage is the amount, its m_fPushForce the bump strength.
	oCK7Damage() = default;

	// Undefined entries everywhere: the record carries no filter.
	void ClearFilter();
	void SetFilter(unsigned index, oCTriBool value);
	bool HasFilter() const { return m_bHasFilter; }
	oCTriBool GetFilter(unsigned index) const { return index < oSK7EntityCpntHittableFilter::Count ? m_aFilter[index] : oCTriBool(); }
	// A copy of the settings' entries (8 of them once registered).
	void CopyFilter(oCTVector<oCTriBool> const& filter);

	float m_fBumpDuration = 0.1f;       // [Units: s]
	int m_eElement = oSK7Element::None; // oSK7Element
	float m_fHitReactionValue = 0.22f;  // the displayed amount: the target publishes it when hit
	float m_fStunDuration = 0.f;        // [Units: s]
	float m_fAbsenceDuration = 0.f;     // [Units: s]
	bool m_bGrantsEnergyBonus = true;   // a target in its bonus state gives the hero energy
	float m_fExtraValue1 = 0.f;         // ice time, read by the targets
	float m_fExtraValue2 = 0.f;         // ice slow, read by the targets
	float m_fFireDuration = 0.f;        // [Units: s]
	float m_fFireTickDamage = 0.f;      // [Units: hit points]
	float m_fFireTickPeriod = 0.f;      // [Units: s]
	oCVec3 m_v3AlertPosition = oCVec3(0.f, 0.f, 0.f);
	bool m_bUnparriable = false; // ignores shield
	bool m_bForceHitReaction = false;
	bool m_bBreakShield = false;
	bool m_bFixedAmount = false; // the amount is the damage component's fixed amount
	bool m_bThrowTarget = false;
	bool m_bSendFlying = false;
	bool m_bOnlyOnStunnedTarget = false;
	bool m_bExtraFlag = false;
	bool m_bExtraFlag2 = false;
	bool m_bBumpAlongAttackAxis = false;
	bool m_bUseOwnDirection = false;
	oCVec3 m_v3OwnDirection = oCVec3(0.f, 0.f, 0.f);
	bool m_bInterruptsStoneLoading = false;

private:
	bool m_bHasFilter = false;
	oCTriBool m_aFilter[oSK7EntityCpntHittableFilter::Count];
};

class oCK7DamageFeedback : public oCBasicDamageFeedback
{
	oREFLECTED_VIRTUAL_CLASS(oCK7DamageFeedback, oCBasicDamageFeedback, 274194101)
public:
	oCK7DamageFeedback() = default;

	float m_fComboIncrementMultiplier = 0.f; // written by the target's hittable
};

// p as a T when its class is T or below it; null otherwise (or for null).
template <class T, class B>
auto oK7As(B* p) -> std::conditional_t<std::is_const_v<B>, T const*, T*>
{
	typedef std::conditional_t<std::is_const_v<B>, T const*, T*> oTResult;
	if (!p)
		return nullptr;
	oIMetaClass const* meta = p->GetMetaClass();
	oIMetaClass const& want = *oCTRegisterClass<T>::MetaClass();
	return meta && (meta == &want || meta->IsKindOf(want)) ? static_cast<oTResult>(p) : nullptr;
}
