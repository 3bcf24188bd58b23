/*
 * Walks an enemy template's fields through one ordered list, _Fields, and hands each field to a
 * small visitor that does one job: set up owners and defaults, register or unregister with the
 * game, collect pointers, or read and write a record. Construction, registration, CollectLinks and
 * Serialize each build their visitor and run it over that same list. The list's order is therefore
 * both the layout of the stored record and the index order of oSK7EnemyLink and oSK7EnemyValue.
 * When loading, the minor version found in the data decides which entries are present. GameCheck
 * stands apart and looks only at the sibling components.
 */
#include "Tarn/Enemies/oK7EnemyControllerSettings.h"

#include <cmath>
#include <vector>

#include "Basis/oGameReport.h"
#include "GameEntity/Body/oEntityCpntCollisionVolume.h"
#include "GameEntity/Combat/oEntityCpntAttacks.h"
#include "GameEntity/Combat/oEntityCpntHitPoint.h"
#include "GameEntity/Logic/oEntityCpntStates.h"
#include "GameEntity/Look/oEntityCpnt3dGraphicObject.h"
#include "GameEntity/Move/oEntityCpntGoToSteering.h"
#include "GameEntity/Positioning/oEntityCpntGpnDetector.h"
#include "GameEntity/oEntity.h"
#include "GameEntity/oEntityDefinitions.h"
#include "Kernel/Runtime/oConsole.h"
#include "Reflection/oIcons.h"
#include "Reflection/oMetaClass.h"
#include "Serialization/oSerializer.h"
#include "Tarn/Enemies/oK7EnemyController.h"
#include "Tarn/Enemies/oK7EnemySpawner.h"
#include "Tarn/Heroes/Character/oK7EntityCpntPhysic.h"
#include "Tarn/Heroes/Combat/oK7EntityCpntDamage.h"

namespace
{
	template <class T>
	oIMetaClass const* EnemyClass()
	{
		return oCTRegisterClass<T>::MetaClass();
	}

	// What a pass over the fields skips unless it reads or writes.
	struct oSEnemyFieldPass
	{
		// These empty bodies let _Fields compile for the visitors that ignore obsolete items and
		// plain numbers. oSEnemyFieldSerialize does not derive from this struct, so a new kind of
		// call in _Fields needs a body in both places.
		void DropLinks(unsigned, unsigned) {}
		void DropValue(unsigned) {}
		void LegacyCooldown(unsigned, oCEntityCpntValuePicker&) {}
		template <class T>
		void Plain(unsigned, T&)
		{
		}
	};

	// Gives every picker its owner, filter and default.
	struct oSEnemyFieldSetup : oSEnemyFieldPass
	{
		oIEntityCpntSettings& m_oOwner;
		// A null filter leaves the picker unfiltered, as for the aggro attacker, whose class is
		// not known here.
		void Link(unsigned, oCEntityCpntPicker& p, oIMetaClass const* filter, bool firstFound = false)
		{
			p.SetOwner(m_oOwner);
			if (filter)
				p.SetMetaClassFilter(*filter, firstFound);
		}
		// T is deduced from the literal in _Fields and fixes the kind of the default: 3 makes an
		// int, 3.f a float and true a bool. Changing how a literal is spelled changes the type
		// that readers such as GetInt or _Float have to match.
		template <class T>
		void Value(unsigned, oCEntityCpntValuePicker& p, T value)
		{
			p.SetOwnerAndDefaultValue(m_oOwner, value);
		}
		void Locator(unsigned, oC3dGraphicObjectCpntLocator& l) { l.SetOwner(m_oOwner); }
	};

	// Registers (or unregisters) every picker with the game.
	struct oSEnemyFieldRegister : oSEnemyFieldPass
	{
		// One visitor serves both directions: true registers, false unregisters, so the two passes
		// cannot cover different fields.
		bool m_bRegister;
		void Link(unsigned, oCEntityCpntPicker& p, oIMetaClass const*, bool = false) { m_bRegister ? p.OnGameRegister() : p.OnGameUnregister(); }
		template <class T>
		void Value(unsigned, oCEntityCpntValuePicker& p, T)
		{
			m_bRegister ? p.OnGameRegister() : p.OnGameUnregister();
		}
		void Locator(unsigned, oC3dGraphicObjectCpntLocator& l) { m_bRegister ? l.OnGameRegister() : l.OnGameUnregister(); }
	};

	// The pickers in stored order.
	struct oSEnemyFieldCollect : oSEnemyFieldPass
	{
		// Both arrays belong to the caller and hold oSK7EnemyLink::Count and oSK7EnemyValue::Count
		// entries.
		oCEntityCpntPicker const** m_apLinks;
		oCEntityCpntValuePicker const** m_apValues;
		unsigned m_uLinks = 0, m_uValues = 0;
		void Link(unsigned, oCEntityCpntPicker& p, oIMetaClass const*, bool = false)
		{
			// The bound protects the array while the counter keeps rising. A list with one link
			// more than the enum ends at Count + 1, which the assert in CollectLinks can then see.
			if (m_uLinks < oSK7EnemyLink::Count)
				m_apLinks[m_uLinks] = &p;
			++m_uLinks;
		}
		template <class T>
		void Value(unsigned, oCEntityCpntValuePicker& p, T)
		{
			// Same scheme as for the links, with a counter of its own: values and links are
			// numbered separately although _Fields mixes them.
			if (m_uValues < oSK7EnemyValue::Count)
				m_apValues[m_uValues] = &p;
			++m_uValues;
		}
		// Locators have no entry in either enum, so they must not advance a counter.
		void Locator(unsigned, oC3dGraphicObjectCpntLocator&) {}
	};

	// Reads or writes by position; the plain numbers through scratch copies
	// committed once the whole record is read.
	struct oSEnemyFieldSerialize
	{
		oISerializer& m_oSerializer;
		bool m_bSaving;
		// The minor version of the record being read; while saving it has no effect, since _Has
		// lets everything through and _Legacy nothing.
		unsigned m_uMinor;
		// Sticky: after the first failure _Has and _Legacy both answer false, so the rest of the
		// walk no longer touches the serializer.
		bool m_bOk = true;
		// Each entry pairs the field's address with the value read for it, waiting for Commit.
		std::vector<std::pair<float*, float>> m_aoFloats;
		std::vector<std::pair<unsigned*, unsigned>> m_aoWords;

		// With a record of minor 33, Plain(34, ...) is skipped and m_fIdlePulseMinTime keeps its 4
		// seconds; from minor 34 on it is read.
		bool _Has(unsigned from) const { return m_bOk && (m_bSaving || m_uMinor >= from); }
		// The bound is inclusive: until = 5 means a minor 5 record still holds the item and a
		// minor 6 record does not. Obsolete items are never written.
		bool _Legacy(unsigned until) const { return m_bOk && !m_bSaving && m_uMinor <= until; }
		// Component links that older files kept and nothing reads now.
		void DropLinks(unsigned until, unsigned count)
		{
			for (unsigned i = 0; i < count && _Legacy(until); ++i)
			{
				// The value is thrown away, but it has to be read so that the next field starts at
				// the right position.
				oCEntityCpntPicker scratch;
				m_bOk = m_oSerializer.Serialize(scratch, nullptr);
			}
		}
		void DropValue(unsigned until)
		{
			if (!_Legacy(until))
				return;
			oCEntityCpntValuePicker scratch;
			m_bOk = m_oSerializer.Serialize(scratch, nullptr);
		}
		// Older files kept the attack cooldown as a plain number: it becomes
		// the value picker's default.
		void LegacyCooldown(unsigned until, oCEntityCpntValuePicker& cooldown)
		{
			// This stops at minor 5 and the cooldown's picker starts at 6, so a record supplies
			// one or the other, never both.
			if (!_Legacy(until))
				return;
			float value = 0.f;
			m_bOk = m_oSerializer.Serialize(value, nullptr);
			// Checked before the picker is touched, so a NaN or an infinity never becomes the
			// default cooldown.
			if (m_bOk && !std::isfinite(value))
			{
				oReportError("Tarn", "an enemy controller with an attack cooldown that is not a number: refused");
				m_bOk = false;
			}
			if (m_bOk)
				cooldown.GrabDefaultValue().SetValue(value);
		}
		void Link(unsigned from, oCEntityCpntPicker& p, oIMetaClass const*, bool = false)
		{
			if (_Has(from))
				m_bOk = m_oSerializer.Serialize(p, nullptr);
		}
		template <class T>
		void Value(unsigned from, oCEntityCpntValuePicker& p, T)
		{
			if (_Has(from))
				m_bOk = m_oSerializer.Serialize(p, nullptr);
		}
		void Plain(unsigned from, float& f)
		{
			if (!_Has(from))
				return;
			// Starts from the field's current value because the same call writes it when saving.
			// The finite check below therefore refuses a bad number in both directions.
			float value = f;
			m_bOk = m_oSerializer.Serialize(value, nullptr);
			if (m_bOk && !std::isfinite(value))
			{
				oReportError("Tarn", "an enemy controller with a number that is not finite: refused");
				m_bOk = false;
			}
			// Queued even after a failed read; Serialize does not call Commit in that case.
			m_aoFloats.emplace_back(&f, value);
		}
		void Plain(unsigned from, unsigned& u)
		{
			if (!_Has(from))
				return;
			unsigned value = u;
			m_bOk = m_oSerializer.Serialize(value, nullptr);
			m_aoWords.emplace_back(&u, value);
		}
		void Locator(unsigned from, oC3dGraphicObjectCpntLocator& l)
		{
			if (_Has(from))
				m_bOk = m_oSerializer.Serialize(l, nullptr);
		}
		// Runs after the whole record has been accepted, so the plain numbers change all together
		// or not at all. Pickers and locators are serialized in place and do not wait for this.
		void Commit()
		{
			for (auto& [field, value] : m_aoFloats)
				*field = value;
			for (auto& [field, value] : m_aoWords)
				*field = value;
		}
	};
} // namespace

// The stored order, each field with the minor that brought it.
template <class V>
void oCK7EntityCpntCrazyEnemyControllerSettings::_Fields(V& v)
{
	// The order below is the record's layout: moving or deleting a line shifts everything after it
	// in records already written. A retired field becomes a DropLinks or DropValue carrying the
	// last minor that held it. A new field takes a new minor, raises c_uMinor and, if it is a
	// picker, gets its enum entry at the same place among the links or the values.
	oIMetaClass const* state = EnemyClass<oCEntityCpntStateSettings>();
	oIMetaClass const* spawner = EnemyClass<oCK7EntityCpntEnemySpawnerSettings>();
	oIMetaClass const* detector = EnemyClass<oCEntityCpntGpnDetectorSettings>();
	oIMetaClass const* steering = EnemyClass<oCEntityCpntGoToSteeringSettings>();
	oIMetaClass const* graphic = EnemyClass<oCEntityCpnt3dGraphicObjectSettings>();
	// Two calls because the two links went at different times: a record up to minor 5 starts with
	// two dropped links, one of minor 6 or 7 with a single one, a later one with none.
	v.DropLinks(5, 1);
	v.DropLinks(7, 1);
	v.Link(0, m_oBaseStateCpnt, state);
	v.Link(0, m_oMoveToAttackStateCpnt, state);
	v.Link(0, m_oAttackStateCpnt, state);
	v.Link(0, m_oStunStateCpnt, state);
	// Stays at the old number's position, between the stun and hit links, although the picker that
	// replaced it comes further down.
	v.LegacyCooldown(5, m_oAttackCooldown);
	v.Link(1, m_oHittedStateCpnt, state);
	v.Link(2, m_oIcedStateCpnt, state);
	v.Link(3, m_oAlertStateCpnt, state);
	v.Link(3, m_oTargetFoundStateCpnt, state);
	v.Link(4, m_oIceEffectCpnt, state);
	v.Link(5, m_oAlertedCpnt, state);
	v.Value(6, m_oAttackCooldown, 5.f);
	v.Value(6, m_oBaseSpeedCoeff, 0.65f);
	v.Value(6, m_oAlertDecreaseTime, 5.f);
	// A minor 9 record holds this dropped value and also the three alert values that start at 9; a
	// minor 10 record holds only those three.
	v.DropValue(9);
	v.Link(7, m_oAggroStateCpnt, state);
	// The aggro attacker's class is not known here: the first component of
	// the picked name answers, and its value signals are all that is used.
	v.Link(8, m_oAggroAttacker, nullptr);
	v.Value(9, m_oAlertIncreaseTime, 0.f);
	v.Value(9, m_oAlertDistance, 1.f);
	v.Value(9, m_oAlertNearCoeff, 3.f);
	v.Link(11, m_oParryingStateCpnt, state);
	v.Link(11, m_oReceivedHitCpnt, state);
	v.Link(11, m_oReceivedDamageCpnt, state);
	// Keeps its line even though nothing uses the value, since it still occupies a position in the
	// record and an index in oSK7EnemyValue.
	v.Value(11, m_oReservedFlag, false);
	v.Value(11, m_oPlayHitReaction, true);
	v.Link(12, m_oKnowPlayerPosCpnt, state);
	v.Value(13, m_oCanBurn, true);
	v.Link(13, m_oOnFireStateCpnt, state);
	v.Link(14, m_oFlyingStateCpnt, state);
	v.Link(14, m_oThrowedStateCpnt, state);
	v.Link(14, m_oAbsenceStateCpnt, state);
	v.Link(15, m_oCollisionVolume, EnemyClass<oCEntityCpntCollisionVolumeSettings>(), true);
	v.Value(16, m_oFlyDuration, 4.f);
	v.Value(16, m_oFlyUpSpeed, 70.f);
	v.Value(16, m_oBounceDamage, 5.f);
	v.Value(16, m_oThrowMaxBounces, 3);
	v.Value(16, m_oThrowSpeed, 15.f);
	v.Link(17, m_oFlyReachedTopCpnt, state);
	v.Link(17, m_oFlyOverCpnt, state);
	v.Link(17, m_oThrowBounceCpnt, state);
	v.Link(17, m_oThrowOverCpnt, state);
	v.Value(18, m_oFlyDownSpeed, 70.f);
	v.Link(19, m_oFlyingCrossSpawner, spawner);
	v.Value(20, m_oRethrowSpeedGain, 10.f);
	v.Link(21, m_oDeadStateCpnt, state);
	v.Value(22, m_oFlyMaxDistance, 3.f);
	v.Link(23, m_oThrowTargetDetector, detector);
	v.Link(24, m_oShieldSpawner, spawner);
	v.Value(25, m_oThrowTouchComboIncrement, 2.f);
	v.Link(25, m_oThrowAttack, EnemyClass<oCEntityCpntCollisionAttackSettings>());
	v.Link(26, m_oParryDamage, EnemyClass<oCK7EntityCpntDamageSettings>());
	v.Link(27, m_oSurprisedStateCpnt, state);
	v.Value(28, m_oStunExtension, 3.f);
	v.Value(28, m_oThrowMaxSnaps, 5);
	v.Value(29, m_oShieldEjectSpeed, 20.f);
	v.Link(30, m_oVulnerableCpnt, state);
	v.Value(30, m_oVulnerableAbsenceTime, 2.f);
	v.Link(31, m_oCarriedStateCpnt, state);
	v.Value(32, m_oVulnerableBumpTimeCoeff, 1.f);
	v.Value(32, m_oVulnerableBumpCoeff, 1.f);
	v.Value(32, m_oVulnerableComboGauge, 2.f);
	v.Value(33, m_oGrabbable, true);
	// Plain numbers have no enum entry and take their defaults from the header, so they do not
	// affect the indices of CollectLinks.
	v.Plain(34, m_fIdlePulseMinTime);
	v.Plain(34, m_fIdlePulseMaxTime);
	v.Link(35, m_oThrowTargetDetector2, detector);
	v.Link(36, m_oForcedToMoveStateCpnt, state);
	v.Value(37, m_oJoinCombatMode, true);
	v.Link(38, m_oCinematicMoveToStateCpnt, state);
	v.Link(38, m_oCinematicPlayAnimStateCpnt, state);
	v.Link(38, m_oCinematicGoToSteering, steering);
	v.Value(39, m_oKillBumpCoeff, 2.f);
	// An int on purpose: the Attack state reads it with GetInt.
	v.Value(40, m_oAttackCountBeforeCooldown, 1);
	v.Value(41, m_oTargetPredictionChance, 0.2f);
	v.Value(41, m_oTargetPredictionPerDistance, 0.05f);
	v.Value(41, m_oTargetPredictionOffset, 0.f);
	v.Link(42, m_oHealthBuffCpnt, state);
	v.Link(42, m_oSpeedBuffCpnt, state);
	v.Value(43, m_oThrowValue, 20.f);
	v.Value(43, m_oThrowSpeedUpgraded, 25.f);
	v.Value(43, m_oThrowValueUpgraded, 20.f);
	v.Value(44, m_oFallAbsenceTime, 2.f);
	v.Link(45, m_oEntitySleepStateCpnt, state);
	v.Value(46, m_oSleepDistance, 40.f);
	v.Link(47, m_oPhysic, EnemyClass<oCK7EntityCpntPhysicSettings>());
	v.Value(47, m_oSlipFollowRateMoving, 1.5f);
	v.Value(47, m_oSlipFollowRateStill, 1.24f);
	v.Value(47, m_oSlipSlopeAccel, 6.f);
	v.Value(47, m_oSlipMinSpeed, 0.f);
	v.Value(47, m_oSlipMaxSpin, 0.02f);
	v.Value(48, m_oHitSlipSpeed, 10.f);
	// In radians, about 50 degrees.
	v.Value(49, m_oSlipMaxAngle, 0.8727f);
	v.Value(50, m_oIgnoreStun, false);
	v.Value(51, m_oSkipPathFindingCheck, false);
	v.Link(52, m_oAttackInterruptedCpnt, nullptr);
	v.Locator(53, m_oDeathPoseLocator1);
	v.Locator(53, m_oDeathPoseLocator2);
	v.Locator(53, m_oDeathPoseLocator3);
	v.Plain(53, m_fDeathPoseRayDown);
	v.Plain(53, m_fDeathPoseRayUp);
	v.Link(53, m_oDeathPoseFallbackCpnt, nullptr);
	v.Plain(54, m_uDeathPoseMinValidPoints);
	v.Value(55, m_oCanBeStunned, true);
	v.Link(56, m_oIceMeltedCpnt, state);
	v.Link(57, m_oPathCheckGoToSteering, steering);
	v.Value(57, m_oIsWaveEnemy, false);
	v.Value(58, m_oParryAngle, 3.1416f);
	v.Link(59, m_oOffNavMeshCpnt, state, true);
	v.Plain(60, m_fBumpRayDistance1);
	v.Plain(60, m_fBumpRayDistance2);
	v.Link(61, m_oFleeingStateCpnt, state);
	v.Value(61, m_oFleeDuration, 1.5f);
	v.Link(62, m_oShoesGraphic, graphic, true);
	v.Link(62, m_oNoShoesGraphic, graphic, true);
	v.Link(63, m_oNoShoesSpawner, spawner, true);
	v.Value(64, m_oNoShoesChance, 1.f);
}

void oCK7EntityCpntCrazyEnemyControllerSettings::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Tarn Enemy Controller");
	// The minor stored here is what Serialize later uses to tell which fields a record contains.
	meta.SetVersion(oCVersion(1, c_uMinor));
	meta.SetIcon(oIcons::GameEntityCategory);
}
oREGISTER_CLASS(oCK7EntityCpntCrazyEnemyControllerSettings)

oCK7EntityCpntCrazyEnemyControllerSettings::oCK7EntityCpntCrazyEnemyControllerSettings()
{
	// The inner braces initialise the empty base struct, and the owner follows. The same form is
	// used for the register and collect visitors.
	oSEnemyFieldSetup setup{{}, *this};
	_Fields(setup);
}

oIMetaClass const* oCK7EntityCpntCrazyEnemyControllerSettings::GetCpntMetaClass() const
{
	return oCTRegisterClass<oCK7EntityCpntCrazyEnemyController>::MetaClass();
}

void oCK7EntityCpntCrazyEnemyControllerSettings::CollectLinks(
	oCEntityCpntPicker const* (&links)[oSK7EnemyLink::Count], oCEntityCpntValuePicker const* (&values)[oSK7EnemyValue::Count]) const
{
	oSEnemyFieldCollect collect{{}, links, values};
	// _Fields is not const because other visitors modify the fields. This one only takes
	// addresses, and those stay valid only as long as this object does.
	const_cast<oCK7EntityCpntCrazyEnemyControllerSettings*>(this)->_Fields(collect);
	// Compares counts, not order: two enum entries of the same kind swapped by mistake would pass.
	oASSERT(collect.m_uLinks == oSK7EnemyLink::Count && collect.m_uValues == oSK7EnemyValue::Count);
}

bool oCK7EntityCpntCrazyEnemyControllerSettings::Serialize(oISerializer& s)
{
	// The hittable's part comes first in the record, so it must be consumed before the walk
	// starts.
	if (!oCK7EntityCpntHittableSettings::Serialize(s))
		return false;
	bool const saving = s.IsSaving();
	oSEnemyFieldSerialize fields{s, saving, saving ? c_uMinor : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion()};
	_Fields(fields);
	// Nothing is committed after a failure, nor when saving, where the fields already hold these
	// values.
	if (fields.m_bOk && !saving)
		fields.Commit();
	return fields.m_bOk;
}

void oCK7EntityCpntCrazyEnemyControllerSettings::OnGameRegister(oCEntitySettings& owner)
{
	oCK7EntityCpntHittableSettings::OnGameRegister(owner);
	oSEnemyFieldRegister reg{{}, true};
	_Fields(reg);
}

void oCK7EntityCpntCrazyEnemyControllerSettings::OnGameUnregister(oCEntitySettings& owner)
{
	oSEnemyFieldRegister reg{{}, false};
	_Fields(reg);
	// The reverse of OnGameRegister: the base registers first and unregisters last.
	oCK7EntityCpntHittableSettings::OnGameUnregister(owner);
}

void oCK7EntityCpntCrazyEnemyControllerSettings::GameCheck(oSGameCheck::EType type, oCGameReport& report, oCEntitySettings const& owner) const
{
	oCK7EntityCpntHittableSettings::GameCheck(type, report, owner);
	// The base check above runs for every type; the two checks below run only before the game
	// starts, and both errors can be reported for one template.
	if (type != oSGameCheck::PreStart)
		return;
	oCTString<char> name;
	BuildShortName(name);
	if (!owner.FindFirstEntityCpntSettings(oCHashId(), *EnemyClass<oCEntityCpntHitPointSettings>(), true))
		report.AddEntry(oSGameReportLevel::Error,
			oCTFormat<char>(oCTStrLiteral<char>("{} : an enemy without a hit-point component stays inert."), name), 0, owner.GetGoOwner());
	if (!owner.FindFirstEntityCpntSettings(oCHashId(), *EnemyClass<oCK7EntityCpntPhysicSettings>(), true))
		report.AddEntry(oSGameReportLevel::Error,
			oCTFormat<char>(oCTStrLiteral<char>("{} : an enemy without a physics component stays inert."), name), 0, owner.GetGoOwner());
}
