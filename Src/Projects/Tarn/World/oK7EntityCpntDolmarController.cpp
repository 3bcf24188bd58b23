/*
 * Drives one carried stone through its handle state and its element, and publishes every change
 * through a fixed array of value signals that other components look up by id. Activation links the
 * scene and the two heroes, then forces a first send of both states. After that, hero signals and
 * a named event ask for changes, and PostUpdate moves the stone to Gorvald's carry point.
 * ActivateDolmar runs from the Carried state: it turns charge time into a radius, probes the
 * ground, and changes the handle state before collectibles are attracted, because that state
 * selects the detector. Scene availability overrides any requested handle state, and deactivation
 * undoes the links made at activation.
 */
#include "Tarn/World/oK7EntityCpntDolmarController.h"

#include <cmath>

#include "Engine/Objects/oGameNamedEvent.h"
#include "GameEntity/Positioning/oEntityCpntGpn.h"
#include "GameEntity/Positioning/oEntityCpntGpnDetector.h"
#include "GameEntity/oEntity.h"
#include "GameEntity/oEntityValueUnion.h"
#include "Kernel/Numbers/oColor.h"
#include "Math/Geometry/oImRenderer.h"
#include "Math/Vectors/oMatrix.h"
#include "Math/Vectors/oQuaternion.h"
#include "Physics/oPhysicWorld.h"
#include "Reflection/oIcons.h"
#include "Reflection/oMetaCategory.h"
#include "Reflection/oMetaClass.h"
#include "Kernel/Runtime/oConsole.h"
#include "Reflection/oRegisterClass.h"
#include "Serialization/oSerializer.h"
#include "Serialization/oValueTypeSerialize.h"
#include "Tarn/Heroes/oK7HeroController.h"
#include "Tarn/Scene/oK7GameScene.h"
#include "Tarn/World/oK7EntityCpntCollectible.h"

namespace
{
	// Indexed directly by the element's value, so the order must follow EType from 0 to 3.
	// GetLabel and the enum registration both read it.
	char const* const c_aszDolmarStates[] = {"Rock", "Ice", "Magnetic", "Fire / Light"};
	// Ground, walls and platforms stop the slam's rays.
	oCPhysicFilter const c_oDolmarGroundFilter(0xFFFF, 0x203);
	// Stands in for the ground normal wherever a slam ray finds nothing, and is the reference
	// against which a slope is measured.
	oCVec3 const c_v3DolmarUp(0.f, 1.f, 0.f);

	// Position i here must name the same signal as slot i of ESlot. GrabValueSignal finds an id in
	// this table and returns m_aoSignals[i], while _Send writes by slot, so swapping two entries
	// would hand listeners another signal's values without any error.
	int const c_aiDolmarSignalIds[oCK7EntityCpntDolmarController::c_uSignalCount] = {
		oCK7EntityCpntDolmarController::OnGroundSignal,
		oCK7EntityCpntDolmarController::ActivatedSignal,
		oCK7EntityCpntDolmarController::CarriedSignal,
		oCK7EntityCpntDolmarController::ActivatedFullChargeSignal,
		oCK7EntityCpntDolmarController::RockSignal,
		oCK7EntityCpntDolmarController::IceSignal,
		oCK7EntityCpntDolmarController::MagneticSignal,
		oCK7EntityCpntDolmarController::FireSignal,
		oCK7EntityCpntDolmarController::ChargeTimeSignal,
		oCK7EntityCpntDolmarController::RadiusSignal,
		oCK7EntityCpntDolmarController::DirectionSignal,
		oCK7EntityCpntDolmarController::ToGorvaldSignal,
		oCK7EntityCpntDolmarController::GroundNormalSignal,
		oCK7EntityCpntDolmarController::ImpactSignal,
		oCK7EntityCpntDolmarController::IceFragmentSignal,
		oCK7EntityCpntDolmarController::MagneticFragmentSignal,
		oCK7EntityCpntDolmarController::FireFragmentSignal,
		oCK7EntityCpntDolmarController::UnusedSignal,
	};

	// Obsolete fields of old minors: read into temporaries and dropped.
	bool oDolmarSkipPickers(oISerializer& s, unsigned count)
	{
		for (unsigned i = 0; i < count; ++i)
		{
			// The value has to be read even though it is dropped, otherwise the next field would
			// start at the wrong place in the stream.
			oCEntityCpntPicker dropped;
			if (!s.Serialize(dropped, nullptr))
				return false;
		}
		return true;
	}
	bool oDolmarSkipVec2(oISerializer& s)
	{
		oCVec2 dropped(0.f, 0.f);
		return oSTSerialize<oCVec2>::Serialize(s, dropped, nullptr);
	}
	bool oDolmarSkipFloat(oISerializer& s)
	{
		float dropped = 0.f;
		return s.Serialize(dropped, nullptr);
	}

	// The downcast relies on the class passed to GetCpnt. The result may be null, which
	// _AttractCollectibleInRange checks before using it.
	oCEntityCpntGpnDetector* oDolmarDetector(oCEntityCpntPicker const& picker, oCEntity& entity)
	{
		return static_cast<oCEntityCpntGpnDetector*>(picker.GetCpnt(entity, *oCTRegisterClass<oCEntityCpntGpnDetector>::MetaClass()));
	}
	// The unforced element change, as the heroes' request signals call it.
	constexpr void (oCK7EntityCpntDolmarController::*c_pDolmarElementRequest)(oSK7DolmarElementalState::EType) =
		&oCK7EntityCpntDolmarController::ChangeElementalState;

	// onlyActive decides whether an inactive controller counts: Gorvald's link asks for an active
	// one, Brannic's accepts either.
	oCK7EntityCpntHeroController* oDolmarHeroController(oCEntity& entity, bool onlyActive)
	{
		return static_cast<oCK7EntityCpntHeroController*>(
			entity.FindFirstEntityCpnt(*oCTRegisterClass<oCK7EntityCpntHeroController>::MetaClass(), oCHashId(), onlyActive));
	}
} // namespace

// --- enumeration -----------------------------------------------------------------------------

oCTStr<char> oSK7DolmarElementalState::GetLabel(int value)
{
	// The range test comes before the array access, so Count (4) or a negative value gives an
	// empty label.
	return value >= 0 && value < Count ? oCTStr<char>(c_aszDolmarStates[value]) : oCTStr<char>();
}

void oEnumStaticConstructor(oCEnumMetaClass& meta, oSK7DolmarElementalState::EType*)
{
	meta.SetName(oCTStrLiteral<char>("oSK7DolmarElementalState"));
	meta.SetLabel(oCTStrLiteral<char>("Dolmar Elemental State"));
	// Value ids are consecutive from c_uFirstValueId, so Magnetic (2) gets 275136010. Inserting an
	// element in the middle would shift the ids after it.
	for (int value = 0; value < oSK7DolmarElementalState::Count; ++value)
		meta.AddEnumValue(oSK7DolmarElementalState::c_uFirstValueId + unsigned(value), value, oCTStrLiteral<char>("i"),
			oCTStr<char>(c_aszDolmarStates[value]));
}
oREGISTER_ENUM(oSK7DolmarElementalState::EType)

// --- settings -------------------------------------------------------------------------------

void oCK7EntityCpntDolmarControllerSettings::StaticConstructor(oCMetaClass& meta)
{
	meta.SetVersion(oCVersion(1, c_uMinor));
	meta.SetLabel(oCTStrLiteral<char>("Tarn Dolmar Controller"));
	meta.SetIcon(oIcons::K7Game);
	oCMetaClassCategory::Set(meta, oCMetaClassCategory(oCTStrLiteral<char>("Tarn Controller"), oIcons::K7Game));
}
oREGISTER_CLASS(oCK7EntityCpntDolmarControllerSettings)

oCK7EntityCpntDolmarControllerSettings::oCK7EntityCpntDolmarControllerSettings()
{
	// This picker gets an owner but no class filter. The two detector pickers below are limited to
	// detector settings, matching the cast made in Link.
	m_oFullChargeCpntPicker.SetOwner(*this);
	m_oMagnetDetectorPicker.SetOwner(*this);
	m_oMagnetDetectorPicker.SetMetaClassFilter(*oCTRegisterClass<oCEntityCpntGpnDetectorSettings>::MetaClass(), false);
	m_oFullChargeMagnetDetectorPicker.SetOwner(*this);
	m_oFullChargeMagnetDetectorPicker.SetMetaClassFilter(*oCTRegisterClass<oCEntityCpntGpnDetectorSettings>::MetaClass(), false);
}

oIMetaClass const* oCK7EntityCpntDolmarControllerSettings::GetCpntMetaClass() const
{
	return oCTRegisterClass<oCK7EntityCpntDolmarController>::MetaClass();
}

// Fields carry no names, so the order of reads is the format. A minor 4 file holds seven pickers
// and two vectors, then four more pickers, all dropped, and every setting keeps its default. A
// minor 7 file drops four pickers, reads charge time and radius, then drops four more.
bool oCK7EntityCpntDolmarControllerSettings::Serialize(oISerializer& s)
{
	if (!oIEntityCpntSettings::Serialize(s))
		return false;
	// Saving uses the current minor, which turns off every skip branch below and writes all the
	// live fields.
	unsigned const minor = s.IsSaving() ? c_uMinor : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	// The short-circuit chain also fixes the reading order: the old float sits between the two
	// vectors, so the two minor <= 4 tests cannot be merged.
	if ((minor <= 6 && !oDolmarSkipPickers(s, 4)) || (minor <= 5 && !oDolmarSkipPickers(s, 3)) || (minor <= 4 && !oDolmarSkipVec2(s)) ||
		(minor <= 3 && !oDolmarSkipFloat(s)) || (minor <= 4 && !oDolmarSkipVec2(s)))
		return false;
	// A field newer than the loaded data is not touched and keeps its initializer from the class,
	// here the interval 0 to 1.
	if (minor >= 5 && (!oSTSerialize<oCFloatInterval>::Serialize(s, m_oChargeTime, nullptr) ||
						  !oSTSerialize<oCFloatInterval>::Serialize(s, m_oEffectRadius, nullptr)))
		return false;
	if (minor <= 8 && !oDolmarSkipPickers(s, 4))
		return false;
	if (minor >= 10 && !oSerializeEnumInRange(s, m_eDefaultElementalState, nullptr, 0, int(oSK7DolmarElementalState::Count)))
		return false;
	if (minor >= 11 && !s.Serialize(m_fFullChargeHoldTime, nullptr))
		return false;
	if (minor >= 12 && !s.Serialize(m_oFullChargeCpntPicker, nullptr))
		return false;
	if (minor >= 13 && !s.Serialize(m_fPutDownDistance, nullptr))
		return false;
	// Older data succeeds here without touching the detector pickers. Otherwise both must load.
	return minor < 14 || (s.Serialize(m_oMagnetDetectorPicker, nullptr) && s.Serialize(m_oFullChargeMagnetDetectorPicker, nullptr));
}

// Each picker needs its owner set in the constructor, its registration here and the matching call
// in OnGameUnregister.
void oCK7EntityCpntDolmarControllerSettings::OnGameRegister(oCEntitySettings& owner)
{
	oIEntityCpntSettings::OnGameRegister(owner);
	m_oFullChargeCpntPicker.OnGameRegister();
	m_oMagnetDetectorPicker.OnGameRegister();
	m_oFullChargeMagnetDetectorPicker.OnGameRegister();
}

void oCK7EntityCpntDolmarControllerSettings::OnGameUnregister(oCEntitySettings& owner)
{
	oIEntityCpntSettings::OnGameUnregister(owner);
	m_oFullChargeCpntPicker.OnGameUnregister();
	m_oMagnetDetectorPicker.OnGameUnregister();
	m_oFullChargeMagnetDetectorPicker.OnGameUnregister();
}

// --- component ------------------------------------------------------------------------------

void oCK7EntityCpntDolmarController::StaticConstructor(oCMetaClass& meta) { meta.SetVersion(oCVersion(1, 0)); }
oREGISTER_CLASS(oCK7EntityCpntDolmarController)

void oCK7EntityCpntDolmarController::Link()
{
	// The base is linked before the pickers are resolved against the entity. Unlink goes the other
	// way, dropping the pointers before the base is unlinked.
	oIEntityCpnt::Link();
	oCEntity& entity = GrabEntity();
	oCK7EntityCpntDolmarControllerSettings const& s = Settings();
	m_pFullChargeCpnt = s.m_oFullChargeCpntPicker.GetCpnt(entity);
	m_pMagnetDetector = oDolmarDetector(s.m_oMagnetDetectorPicker, entity);
	m_pFullChargeMagnetDetector = oDolmarDetector(s.m_oFullChargeMagnetDetectorPicker, entity);
}

void oCK7EntityCpntDolmarController::Unlink()
{
	m_pFullChargeCpnt = nullptr;
	m_pMagnetDetector = m_pFullChargeMagnetDetector = nullptr;
	oIEntityCpnt::Unlink();
}

// An id outside the table is passed to the base class. UnusedSignal is found like the others, so a
// link to it resolves to a signal that stays silent.
oTEntityValueSignal* oCK7EntityCpntDolmarController::GrabValueSignal(int id)
{
	for (unsigned i = 0; i < c_uSignalCount; ++i)
		if (c_aiDolmarSignalIds[i] == id)
			return &m_aoSignals[i];
	return oIEntityCpnt::GrabValueSignal(id);
}

void oCK7EntityCpntDolmarController::_Send(ESlot slot, oCEntityValueUnion const& value) { m_aoSignals[slot].Call(value); }

// Having no scene counts as unavailable, which makes _ChangeHandleState settle on OnGround.
bool oCK7EntityCpntDolmarController::_IsAvailable() const
{
	oCK7GameScene const* scene = oK7GetScene(*this);
	return scene && scene->IsDolmarAvailable();
}

oCVec3 oCK7EntityCpntDolmarController::_Forward() const { return GrabEntity().GetOrientation().ComputeAt(); }

void oCK7EntityCpntDolmarController::InternActivate()
{
	oCK7GameScene* scene = oK7GetScene(*this);
	oCEntity& entity = GrabEntity();
	if (scene)
	{
		// Subscribing covers a Gorvald who registers later, while the two Init calls below cover
		// heroes already registered. Brannic is linked from his state at this moment only.
		scene->GrabGorvald().m_oRegistered.Add(this, &oCK7EntityCpntDolmarController::_OnGorvaldRegistered);
		// Kept so that deactivation unsubscribes from this same scene instead of looking the scene
		// up again.
		m_pSubscribedScene = scene;
		if (scene->IsStarted())
			scene->RegisterDolmar(entity, *this);
		_InitBrannicPointersAndSignals(scene->GrabBrannic().IsRegistered());
		_InitGorvaldPointersAndSignals(scene->GrabGorvald().IsRegistered());
	}
	else
		// Without a game scene nothing registers it; it still publishes.
		oReportError("Tarn", "%s: the standing stone is not in a game scene", GetFullName().GetPtr());
	// Forced because the member already starts as Carried: an unforced change to Carried would
	// return early and listeners would get no first value.
	_ChangeHandleState(_IsAvailable() ? oSK7DolmarHandleState::Carried : oSK7DolmarHandleState::OnGround, true);
	// Count means that nothing is remembered, and a missing scene is treated the same way, so both
	// fall back to the default element of the settings. Forcing the change makes a starting Rock
	// go out too, but does not bypass the upgrade test.
	unsigned const remembered = scene ? scene->m_uDolmarElementalState : unsigned(oSK7DolmarElementalState::Count);
	ChangeElementalState(remembered < unsigned(oSK7DolmarElementalState::Count) ? oSK7DolmarElementalState::EType(remembered)
																				: Settings().m_eDefaultElementalState,
		true);
	entity.m_oNamedEventSignal.Add(this, &oCK7EntityCpntDolmarController::_OnEvent);
	m_bListening = true;
	_Send(DirectionSlot, oCEntityValueUnion(_Forward()));
	UpdateFragmentAvailable();
	ConnectToPostUpdate(c_iPostPriority, false);
}

void oCK7EntityCpntDolmarController::InternDeactivate()
{
	if (IsConnectedToPostUpdate())
		DisconnectToPostUpdate(c_iPostPriority);
	oCK7GameScene* scene = m_pSubscribedScene;
	if (scene)
		scene->GrabGorvald().m_oRegistered.Remove(this, &oCK7EntityCpntDolmarController::_OnGorvaldRegistered);
	m_pSubscribedScene = nullptr;
	_ResetBrannicPointersAndSignals(true);
	_ResetGorvaldPointersAndSignals(true);
	// Another stone may be the registered one by now, so this one withdraws only if the scene
	// still points to it.
	if (scene && scene->GetDolmar() == GetEntity())
		scene->UnregisterDolmar(GrabEntity());
	// The flag pairs this removal with the Add in InternActivate.
	if (m_bListening)
		GrabEntity().m_oNamedEventSignal.Remove(this, &oCK7EntityCpntDolmarController::_OnEvent);
	m_bListening = false;
}

// --- hero links ----------------------------------------------------------------------------

void oCK7EntityCpntDolmarController::_InitGorvaldPointersAndSignals(bool registered)
{
	// Resetting first drops the earlier subscriptions, so a repeated registration does not
	// subscribe twice. With registered false, this reset is all that happens.
	_ResetGorvaldPointersAndSignals(true);
	oCK7GameScene* scene = oK7GetScene(*this);
	if (!registered || !scene || !scene->GrabGorvald().m_pEntity)
		return;
	m_pGorvaldEntity = scene->GrabGorvald().m_pEntity;
	// If no active controller is found, the entity pointer stays set: _PutDolmarDown can still use
	// it, while PostUpdate needs both pointers and does nothing.
	m_pGorvaldController = oDolmarHeroController(*m_pGorvaldEntity, true);
	if (!m_pGorvaldController)
		return;
	m_pGorvaldEntity->m_oDestroyedSignal.Add(this, &oCK7EntityCpntDolmarController::_GorvaldDestroyed);
	m_pGorvaldController->m_oCarryDolmarSignal.Add(this, &oCK7EntityCpntDolmarController::ChooseHandleStateCarriedOrOnGround);
	m_pGorvaldController->m_oDolmarElementalStateSignal.Add(
		this, c_pDolmarElementRequest);
}

void oCK7EntityCpntDolmarController::_InitBrannicPointersAndSignals(bool registered)
{
	_ResetBrannicPointersAndSignals(true);
	oCK7GameScene* scene = oK7GetScene(*this);
	if (!registered || !scene || !scene->GrabBrannic().m_pEntity)
		return;
	m_pBrannicEntity = scene->GrabBrannic().m_pEntity;
	m_pBrannicController = oDolmarHeroController(*m_pBrannicEntity, false);
	if (!m_pBrannicController)
		return;
	// Brannic is followed for his destruction and his element requests. Carry requests come from
	// Gorvald alone.
	m_pBrannicEntity->m_oDestroyedSignal.Add(this, &oCK7EntityCpntDolmarController::_BrannicDestroyed);
	m_pBrannicController->m_oDolmarElementalStateSignal.Add(
		this, c_pDolmarElementRequest);
}

void oCK7EntityCpntDolmarController::_ResetGorvaldPointersAndSignals(bool registered)
{
	// Subscriptions exist only when both pointers are set, because Init returns before adding any
	// if the controller is missing. Passing false forgets the pointers without touching the
	// signals.
	if (registered && m_pGorvaldController && m_pGorvaldEntity)
	{
		m_pGorvaldEntity->m_oDestroyedSignal.Remove(this, &oCK7EntityCpntDolmarController::_GorvaldDestroyed);
		m_pGorvaldController->m_oCarryDolmarSignal.Remove(this, &oCK7EntityCpntDolmarController::ChooseHandleStateCarriedOrOnGround);
		m_pGorvaldController->m_oDolmarElementalStateSignal.Remove(
			this, c_pDolmarElementRequest);
	}
	m_pGorvaldEntity = nullptr;
	m_pGorvaldController = nullptr;
}

void oCK7EntityCpntDolmarController::_ResetBrannicPointersAndSignals(bool registered)
{
	if (registered && m_pBrannicController && m_pBrannicEntity)
	{
		m_pBrannicEntity->m_oDestroyedSignal.Remove(this, &oCK7EntityCpntDolmarController::_BrannicDestroyed);
		m_pBrannicController->m_oDolmarElementalStateSignal.Remove(
			this, c_pDolmarElementRequest);
	}
	m_pBrannicEntity = nullptr;
	m_pBrannicController = nullptr;
}

void oCK7EntityCpntDolmarController::_GorvaldDestroyed(oCEntity& entity)
{
	// With both pointers cleared, PostUpdate returns at once, so the stone stays where it was and
	// its handle state does not change.
	entity.m_oDestroyedSignal.Remove(this, &oCK7EntityCpntDolmarController::_GorvaldDestroyed);
	m_pGorvaldEntity = nullptr;
	m_pGorvaldController = nullptr;
}

void oCK7EntityCpntDolmarController::_BrannicDestroyed(oCEntity& entity)
{
	entity.m_oDestroyedSignal.Remove(this, &oCK7EntityCpntDolmarController::_BrannicDestroyed);
	m_pBrannicEntity = nullptr;
	m_pBrannicController = nullptr;
}

// --- states ---------------------------------------------------------------------------------

void oCK7EntityCpntDolmarController::ChooseHandleStateCarriedOrOnGround(bool carry)
{
	// Being carried changes only the state, since PostUpdate does the moving. A carry request
	// while the stone is unavailable falls through and puts it on the ground instead.
	if (_IsAvailable() && carry)
	{
		if (m_eHandleState != oSK7DolmarHandleState::Carried)
			_ChangeHandleState(oSK7DolmarHandleState::Carried);
		return;
	}
	// A stone already on the ground is left where it lies rather than moved in front of Gorvald
	// again.
	if (m_eHandleState == oSK7DolmarHandleState::OnGround)
		return;
	_ChangeHandleState(oSK7DolmarHandleState::OnGround);
	_PutDolmarDown(nullptr);
}

void oCK7EntityCpntDolmarController::SetOnGround(oCVec3 const& position)
{
	// Forced so the four booleans are sent again even if the stone was already on the ground.
	_ChangeHandleState(oSK7DolmarHandleState::OnGround, true);
	_PutDolmarDown(&position);
}

void oCK7EntityCpntDolmarController::_ChangeHandleState(oSK7DolmarHandleState::EType state, bool force)
{
	// Applied before the comparison and regardless of force, so an unavailable stone cannot leave
	// OnGround by any path.
	if (!_IsAvailable())
		state = oSK7DolmarHandleState::OnGround;
	if (!force && state == m_eHandleState)
		return;
	// Stored before sending, so a listener that calls GetHandleState sees the new state. Exactly
	// one of the four booleans sent below is true.
	m_eHandleState = state;
	_Send(OnGroundSlot, oCEntityValueUnion(state == oSK7DolmarHandleState::OnGround));
	_Send(ActivatedSlot, oCEntityValueUnion(state == oSK7DolmarHandleState::Activated));
	_Send(CarriedSlot, oCEntityValueUnion(state == oSK7DolmarHandleState::Carried));
	_Send(ActivatedFullChargeSlot, oCEntityValueUnion(state == oSK7DolmarHandleState::ActivatedFullCharge));
}

void oCK7EntityCpntDolmarController::_PutDolmarDown(oCVec3 const* position)
{
	oCEntity& entity = GrabEntity();
	oCEntity const* hero = m_pGorvaldEntity;
	// Without a position or a hero there is no place to put the stone, so it keeps its transform.
	if (!position && !hero)
		return;
	// With the default 0.9, a hero at (10, 0, 5) facing (0, 0, 1) puts the stone at (10, 0, 5.9).
	// An explicit position is used as it is.
	oCVec3 const at = position ? *position : hero->GetPosition() + hero->GetOrientation().ComputeAt() * Settings().m_fPutDownDistance;
	entity.SetPosition(at);
	// The stone takes the hero's orientation even when the position was given, and the identity
	// when no hero is linked.
	entity.SetOrientation(hero ? hero->GetOrientation() : oCQuaternion::Identity);
}

void oCK7EntityCpntDolmarController::ChangeElementalState(oSK7DolmarElementalState::EType state, bool force)
{
	// An unforced request for the current element ends here, so neither the listeners nor the HUD
	// hear of it.
	if (!force && state == m_eElementalState)
		return;
	oCK7GameScene* scene = oK7GetScene(*this);
	// Keeps Count and out-of-range values from being turned into an upgrade number. Ice (1), for
	// example, asks for upgrade 3.
	bool const known = state >= oSK7DolmarElementalState::Rock && state < oSK7DolmarElementalState::Count;
	// A locked element leaves the current one, its signals and the scene's memory as they were,
	// even when forced.
	if (known && scene && scene->GetFightingUpgradeUnlocked(oSK7DolmarElementalState::GetUpgrade(state)))
	{
		m_eElementalState = state;
		_Send(RockSlot, oCEntityValueUnion(state == oSK7DolmarElementalState::Rock));
		_Send(IceSlot, oCEntityValueUnion(state == oSK7DolmarElementalState::Ice));
		_Send(MagneticSlot, oCEntityValueUnion(state == oSK7DolmarElementalState::Magnetic));
		_Send(FireSlot, oCEntityValueUnion(state == oSK7DolmarElementalState::FireLight));
		// Remembered in the scene so that the next activation starts with this element instead of
		// the default.
		scene->m_uDolmarElementalState = unsigned(state);
	}
	// The wheel hears every request, refused or not.
	if (scene && scene->IsHudBuilt())
		scene->GrabHud().SelectNewState(unsigned(state));
}

// Sends the current unlock state without comparing it to the last one. Nothing here polls the
// upgrades, so the call has to be repeated after an unlock for listeners to learn of it.
void oCK7EntityCpntDolmarController::UpdateFragmentAvailable()
{
	oCK7GameScene const* scene = oK7GetScene(*this);
	auto unlocked = [scene](oSK7DolmarElementalState::EType state) {
		return scene && scene->GetFightingUpgradeUnlocked(oSK7DolmarElementalState::GetUpgrade(state));
	};
	_Send(MagneticFragmentSlot, oCEntityValueUnion(unlocked(oSK7DolmarElementalState::Magnetic)));
	_Send(IceFragmentSlot, oCEntityValueUnion(unlocked(oSK7DolmarElementalState::Ice)));
	_Send(FireFragmentSlot, oCEntityValueUnion(unlocked(oSK7DolmarElementalState::FireLight)));
}

void oCK7EntityCpntDolmarController::_OnEvent(oCGameNamedEvent const& event)
{
	if (event.GetName() == oCTStrLiteral<char>("CARRY_DOLMAR"))
		ChooseHandleStateCarriedOrOnGround(true);
}

// --- frame ----------------------------------------------------------------------------------

void oCK7EntityCpntDolmarController::PostUpdate(oSTime const&)
{
	if (!m_pGorvaldController || !m_pGorvaldEntity)
		return;
	oCEntity& entity = GrabEntity();
	// Sent even while the stone lies on the ground. It points from the stone to Gorvald and is
	// measured before the stone is moved this frame.
	_Send(ToGorvaldSlot, oCEntityValueUnion(m_pGorvaldEntity->GetPosition() - entity.GetPosition()));
	// Activated states pass this test too, so a slammed stone keeps following the carry point
	// until it is put on the ground.
	if (!_IsAvailable() || m_eHandleState == oSK7DolmarHandleState::OnGround)
		return;
	oCMatrix4 carry = oCMatrix4::Identity;
	m_pGorvaldController->GetCarryMatrix(carry);
	// The three axis rows are brought to unit length because a quaternion cannot hold scale: a row
	// (0, 2, 0) becomes (0, 1, 0). A row too short to normalize falls back to its own identity
	// axis.
	for (unsigned row = 0; row < 3; ++row)
		carry.SetRow(row, carry.GetRow(row).GetSafeNormalized(oCVec3(row == 0 ? 1.f : 0.f, row == 1 ? 1.f : 0.f, row == 2 ? 1.f : 0.f)));
	oCQuaternion orientation;
	orientation.SetFromMatrix(carry);
	entity.SetOrientation(orientation);
	entity.SetPosition(carry.GetTranslation());
}

void oCK7EntityCpntDolmarController::ActivateDolmar(float chargeTime)
{
	// A slam leaves the Carried state, so another one is ignored until the stone is carried again.
	if (!_IsAvailable() || m_eHandleState != oSK7DolmarHandleState::Carried)
		return;
	oCEntity& entity = GrabEntity();
	oCVec3 const forward = _Forward();
	// Sent before the charge is looked at, so a slam that ends early below still publishes where
	// the stone faces.
	_Send(DirectionSlot, oCEntityValueUnion(forward));
	oCK7EntityCpntDolmarControllerSettings const& s = Settings();
	float const minCharge = s.m_oChargeTime.m_fMin, maxCharge = s.m_oChargeTime.m_fMax;
	// Protects the division below from a zero or negative span. Written as a negation so that a
	// NaN bound is rejected as well.
	if (!(maxCharge > minCharge))
		return;
	// A charge that is too short, or NaN, publishes zero charge and radius and leaves the stone
	// Carried, so no ground is probed and nothing is attracted.
	if (!(chargeTime >= minCharge))
	{
		_Send(ChargeTimeSlot, oCEntityValueUnion(0.f));
		m_fCurrentRadius = 0.f;
		_Send(RadiusSlot, oCEntityValueUnion(0.f));
		return;
	}
	// Listeners get the real held time, which may exceed the maximum. Only the radius below is
	// capped.
	_Send(ChargeTimeSlot, oCEntityValueUnion(chargeTime));
	// With a charge of 0.5 to 1.5 and a radius of 2 to 6, holding for 1.0 gives ratio 0.5 and
	// radius 4. Holding for 2.0 is capped at 1.5, giving ratio 1 and radius 6.
	float const ratio = (std::min(chargeTime, maxCharge) - minCharge) / (maxCharge - minCharge);
	m_fCurrentRadius = s.m_oEffectRadius.m_fMin + (s.m_oEffectRadius.m_fMax - s.m_oEffectRadius.m_fMin) * ratio;

	// Seven rays from the stone to one forward axis ahead (its height left
	// out, its length kept).
	oCVec3 const at = entity.GetPosition();
	// Not normalized again, so a tilted stone probes a shorter stretch: a forward of (0, 0.6, 0.8)
	// reaches 0.8 ahead.
	oCVec3 const flat(forward.m_fX, 0.f, forward.m_fZ);
	oCK7GameScene* scene = oK7GetScene(*this);
	oIPhysicWorld* world = scene ? scene->GetPhysicWorld() : nullptr;
	// These starting values are what remains without a physics world: the impact is at the stone's
	// own position and the normal points straight up. normal and hit live outside the loop because
	// normal is needed after it.
	oCVec3 sum = c_v3DolmarUp, normal = c_v3DolmarUp, hit = at;
	for (int k = 0; k <= c_iProbeSteps; ++k)
	{
		oCVec3 const ahead = flat * (float(k) / float(c_iProbeSteps));
		// Each ray runs from 0.5 above the stone's height to 2 below it, so it finds ground that
		// rises or drops within that range along the path.
		oCVec3 const from = at + oCVec3(0.f, c_fProbeAbove, 0.f) + ahead;
		oCVec3 const to = at - oCVec3(0.f, c_fProbeBelow, 0.f) + ahead;
		bool const touched = world && world->RayCast(c_oDolmarGroundFilter, from, to, &hit, &normal, nullptr, false);
		sum = sum + (touched ? normal : c_v3DolmarUp);
		// The first ray has no forward offset, so the impact point is the one straight under the
		// stone, lifted by 0.01 to lie just above the surface.
		if (k == 0)
			_Send(ImpactSlot, oCEntityValueUnion(hit + oCVec3(0.f, 0.01f, 0.f)));
	}
	// This is a weighted sum and not a unit vector. On flat ground the starting up vector and
	// seven up normals over six steps give a Y of 8/6, about 1.33.
	_Send(GroundNormalSlot, oCEntityValueUnion(sum * (1.f / float(c_iProbeSteps))));

	// Along the ground the last ray found: the forward axis without its
	// part across that ground's slope.
	oCVec3 along = forward;
	// The double cross product gives the uphill direction within the slope: a normal of (0.6, 0.8,
	// 0) gives (-0.48, 0.36, 0). On level ground it would be zero, so forward is kept there.
	if (normal.m_fY != 1.f)
		along = normal.Cross(c_v3DolmarUp).Cross(normal);
	float const lengthSq = along.GetSquareNorm();
	// For a unit normal the length is the sine of the slope angle, so a tilt under about 0.1
	// degrees lands here. Normalizing so short a vector would be unreliable, and the plain forward
	// is sent instead.
	if (lengthSq > c_fMinDirectionSq)
	{
		along = along * (1.f / std::sqrt(lengthSq));
		oCQuaternion const q = oCQuaternion::FromAtAndUp(along, normal);
		// Along only builds a frame whose up is the normal. Clearing the local Y removes forward's
		// part along that normal: with the normal (0.6, 0.8, 0), a forward of (1, 0, 0) becomes
		// (0.64, -0.48, 0). It is not stretched back to unit length.
		oCVec3 local = q.InvTransformVector(forward);
		local.m_fY = 0.f;
		_Send(DirectionSlot, oCEntityValueUnion(q.TransformVector(local)));
	}
	else
		_Send(DirectionSlot, oCEntityValueUnion(forward));

	bool const full = chargeTime >= maxCharge;
	if (m_pGorvaldController)
		m_pGorvaldController->VibrateController(full ? 1.f : 0.5f, full ? 0.4f : 0.3f, 1, false, oCVec3(0.f, 0.f, 0.f), 20.f);
	// Must come before the attraction, which picks its detector from the handle state.
	// m_fCurrentRadius is already set, so a listener reacting to the activation can read it.
	_ChangeHandleState(full ? oSK7DolmarHandleState::ActivatedFullCharge : oSK7DolmarHandleState::Activated);
	if (m_eElementalState == oSK7DolmarElementalState::Magnetic)
		_AttractCollectibleInRange();
	_Send(RadiusSlot, oCEntityValueUnion(m_fCurrentRadius));
}

void oCK7EntityCpntDolmarController::_AttractCollectibleInRange()
{
	// The linked controller is the target given to the collectibles, so without one there is
	// nothing to pull them towards.
	if (m_eElementalState != oSK7DolmarElementalState::Magnetic || !m_pGorvaldController)
		return;
	// Each charge level has its own detector. Any other handle state gives null, and so does a
	// picker that resolved to nothing, and both end the method.
	oCEntityCpntGpnDetector* detector = m_eHandleState == oSK7DolmarHandleState::ActivatedFullCharge ? m_pFullChargeMagnetDetector
										: m_eHandleState == oSK7DolmarHandleState::Activated         ? m_pMagnetDetector
																									 : nullptr;
	if (!detector)
		return;
	oCEntityCpntGpnDetector::oTNodes nodes;
	detector->ComputeDetecteds(nodes, nullptr);
	// Goes from a detected node to its component, its entity and then its collectible, skipping
	// the node as soon as one is missing. The false flag lets inactive collectibles be found too.
	for (oCGlobalPositioningNode const* node : nodes)
	{
		oCEntityCpntGpn const* owner = node ? oCEntityCpntGpn::FromNode(*node) : nullptr;
		oCEntity* entity = owner ? owner->GetEntity() : nullptr;
		auto* collectible = entity ? static_cast<oCK7EntityCpntCollectible*>(
										 entity->FindFirstEntityCpnt(*oCTRegisterClass<oCK7EntityCpntCollectible>::MetaClass(), oCHashId(), false))
								   : nullptr;
		// The settings pointer is tested first because Settings() is used right after it, and a
		// collectible must opt in through its own settings.
		if (collectible && collectible->GetSettings() && collectible->Settings().m_bAttractedByStone)
			collectible->SetTargetIfValid(m_pGorvaldController, true);
	}
}

void oCK7EntityCpntDolmarController::DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const&) const
{
	if (!IsDebugDrawRequested() || !GetEntity() || !GetSettings())
		return;
	oCVec3 const at = GetEntity()->GetPosition();
	// The light circle is the last slam's radius, which is zero before the first slam and after
	// one that was too short. The dark circles show the limits it moves between.
	renderer.DrawCircleXZ(at, m_fCurrentRadius, oCImDrawOpt(oColors::LightBlue));
	renderer.DrawCircleXZ(at, Settings().m_oEffectRadius.m_fMin, oCImDrawOpt(oColors::DarkBlue));
	renderer.DrawCircleXZ(at, Settings().m_oEffectRadius.m_fMax, oCImDrawOpt(oColors::DarkBlue));
}
