/*
 * Adapts the enemy state machine to an enemy that spots a hero, follows positions reported by an
 * attack-position computer and attacks on its in-range report. The computer is fetched at
 * activation, and its two signals are connected only while the Alert state lasts. Control thus
 * runs from TargetFound to Alert by update, from Alert to Attack by signal, and from Attack to the
 * base state when the state's component is done. States not handled here go to the parent
 * controller.
 */
#include "Tarn/Enemies/oK7AlertEnemyController.h"

#include "GameEntity/Move/oEntityCpntAttackPosComputer.h"
#include "GameEntity/oEntity.h"
#include "Reflection/oIcons.h"
#include "Reflection/oMetaCategory.h"
#include "Reflection/oMetaClass.h"
#include "Serialization/oSerializer.h"
#include "Tarn/Heroes/Combat/oK7Damage.h"

void oCK7EntityCpntAlertEnemyControllerSettings::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Tarn Alert Enemy Controller");
	meta.SetVersion(oCVersion(1, c_uMinor));
	oCMetaClassCategory::Set(meta, oCMetaClassCategory(oCTStrLiteral<char>("Tarn Controller"), oIcons::K7Game));
}
oREGISTER_CLASS(oCK7EntityCpntAlertEnemyControllerSettings)

oCK7EntityCpntAlertEnemyControllerSettings::oCK7EntityCpntAlertEnemyControllerSettings()
{
	m_oAttackPosComputerPicker.SetOwner(*this);
	// The picker selects among settings classes, while InternActivate asks for the matching
	// component class. The two classes must stay a pair for the cast there to hold.
	m_oAttackPosComputerPicker.SetMetaClassFilter(*oCTRegisterClass<oCEntityCpntAttackPosComputerSettings>::MetaClass(), true);
}

oIMetaClass const* oCK7EntityCpntAlertEnemyControllerSettings::GetCpntMetaClass() const
{
	return oCTRegisterClass<oCK7EntityCpntAlertEnemyController>::MetaClass();
}

// A minor 0 file ends with the parent's fields, so it loads successfully with the picker as the
// constructor left it.
bool oCK7EntityCpntAlertEnemyControllerSettings::Serialize(oISerializer& s)
{
	if (!oCK7EntityCpntCrazyEnemyControllerSettings::Serialize(s))
		return false;
	unsigned const minor = s.IsSaving() ? c_uMinor : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	return minor < 1 || s.Serialize(m_oAttackPosComputerPicker, nullptr);
}

void oCK7EntityCpntAlertEnemyControllerSettings::OnGameRegister(oCEntitySettings& owner)
{
	oCK7EntityCpntCrazyEnemyControllerSettings::OnGameRegister(owner);
	m_oAttackPosComputerPicker.OnGameRegister();
}

void oCK7EntityCpntAlertEnemyControllerSettings::OnGameUnregister(oCEntitySettings& owner)
{
	m_oAttackPosComputerPicker.OnGameUnregister();
	oCK7EntityCpntCrazyEnemyControllerSettings::OnGameUnregister(owner);
}

// --- component -----------------------------------------------------------------------------------

void oCK7EntityCpntAlertEnemyController::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCK7EntityCpntAlertEnemyController)

void oCK7EntityCpntAlertEnemyController::InternActivate()
{
	oCK7EntityCpntCrazyEnemyController::InternActivate();
	m_pAttackPosComputer = static_cast<oCEntityCpntAttackPosComputer*>(AlertSettings().m_oAttackPosComputerPicker.GetCpnt(
		GrabEntity(), *oCTRegisterClass<oCEntityCpntAttackPosComputer>::MetaClass()));
}

// The parent goes first because leaving Alert disconnects from the computer through this pointer.
// Were it cleared earlier, _ListenToComputer would return at once and the handlers would stay
// connected.
void oCK7EntityCpntAlertEnemyController::InternDeactivate()
{
	oCK7EntityCpntCrazyEnemyController::InternDeactivate();
	m_pAttackPosComputer = nullptr;
}

void oCK7EntityCpntAlertEnemyController::PreUpdate(oSTime const& time)
{
	if (IsInert())
		return;
	// The state is updated before the coefficient, so the coefficient is computed after any state
	// change made in this frame.
	UpdateState(time);
	ComputeMoveCoeff();
}

void oCK7EntityCpntAlertEnemyController::Hit(oCEntityHitData const& hit)
{
	// A hit without damage data, or with damage of another class, does not match and goes on to
	// the parent.
	if (oCK7Damage const* damage = oK7As<oCK7Damage>(hit.m_pDamage); damage && damage->m_eElement == oSK7Element::Alert)
		return;
	oCK7EntityCpntCrazyEnemyController::Hit(hit);
}

// Connects or disconnects both handlers, and must be called in matching pairs, as _EnterState and
// _ExitState do. With no computer it does nothing: Alert is still entered, but the enemy stays
// where it is and gets no in-range report.
void oCK7EntityCpntAlertEnemyController::_ListenToComputer(bool listen)
{
	if (!m_pAttackPosComputer)
		return;
	typedef oCK7EntityCpntCrazyEnemyController oCBase;
	oTEntityValueSignal* position = m_pAttackPosComputer->GrabValueSignal(oCEntityCpntAttackPosComputer::c_iTargetPosSignalId);
	oTEntityValueSignal* inRange = m_pAttackPosComputer->GrabValueSignal(oCEntityCpntAttackPosComputer::c_iInRangeSignalId);
	if (listen)
	{
		// _SetPosToMove belongs to the parent, so it is registered on the parent pointer. The
		// removal below must use the same cast and method to match this entry.
		if (position)
			position->Add(static_cast<oCBase*>(this), &oCBase::_SetPosToMove);
		if (inRange)
			inRange->Add(this, &oCK7EntityCpntAlertEnemyController::_RaiderNearby);
		return;
	}
	if (inRange)
		inRange->Remove(this, &oCK7EntityCpntAlertEnemyController::_RaiderNearby);
	if (position)
		position->Remove(static_cast<oCBase*>(this), &oCBase::_SetPosToMove);
}

void oCK7EntityCpntAlertEnemyController::_RaiderNearby(oCEntityValueUnion const& value)
{
	// A false report changes nothing: walking out of range does not end an attack. The state test
	// keeps a report from starting an attack outside Alert.
	if (value.GetBool() && IsStateAlert())
		SetStateAsAttack();
}

void oCK7EntityCpntAlertEnemyController::_EnterState(oSK7EnemyState::EType state)
{
	switch (state)
	{
	case oSK7EnemyState::Alert:
		// Stands where it is until the computer reports the hero's place.
		_SetPosToMove(oCEntityValueUnion(GrabEntity().GetPosition()));
		SafeActivateCpnt(_StateCpnt(state));
		// Listening starts last, so that a position from the computer replaces the standing place
		// set above and not the other way round.
		_ListenToComputer(true);
		break;
	case oSK7EnemyState::TargetFound:
	case oSK7EnemyState::Attack: SafeActivateCpnt(_StateCpnt(state)); break;
	default: oCK7EntityCpntCrazyEnemyController::_EnterState(state); break;
	}
}

void oCK7EntityCpntAlertEnemyController::_UpdateState(oSK7EnemyState::EType state, float delta)
{
	switch (state)
	{
	// Time does not end this state here; the attack comes from _RaiderNearby.
	case oSK7EnemyState::Alert: break;
	case oSK7EnemyState::TargetFound: SetStateAsAlert(GetTargetPos(), 1.f); break;
	case oSK7EnemyState::Attack:
		// Polled at each update, so the enemy returns to its base state on the first update that
		// finds the component done.
		if (_IsDone(_StateCpnt(state)))
			SetStateAsBase();
		break;
	default: oCK7EntityCpntCrazyEnemyController::_UpdateState(state, delta); break;
	}
}

void oCK7EntityCpntAlertEnemyController::_ExitState(oSK7EnemyState::EType state)
{
	switch (state)
	{
	case oSK7EnemyState::Alert:
		// Reverse order of entry: the reports stop before the state's component is switched off.
		_ListenToComputer(false);
		SafeDeactivateCpnt(_StateCpnt(state));
		break;
	case oSK7EnemyState::TargetFound:
	case oSK7EnemyState::Attack: SafeDeactivateCpnt(_StateCpnt(state)); break;
	default: oCK7EntityCpntCrazyEnemyController::_ExitState(state); break;
	}
}
