// The hero controller's frame: construction with its key actions, link,
// activation and deactivation, the pre- and post-update orders, the named
// events, the machines and the costume.
#include <cmath>
#include <utility>

#include "Basis/oGameReport.h"
#include "Engine/Objects/oGameNamedEvent.h"
#include "GameEntity/Combat/oEntityCpntHitPoint.h"
#include "GameEntity/Logic/oEntityCpntStates.h"
#include "GameEntity/Look/oEntityCpnt3dGraphicObject.h"
#include "GameEntity/Move/oEntityCpntGoToSteering.h"
#include "GameEntity/oEntity.h"
#include "Kernel/Runtime/oConsole.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oRegisterClass.h"
#include "Render/Scene/oGraphic3dObject.h"
#include "Tarn/App/oK7SettingsProfile.h"
#include "Tarn/Heroes/Character/oK7EntityCpntPhysic.h"
#include "Tarn/Heroes/Combat/oK7Damage.h"
#include "Tarn/Heroes/oK7HeroController.h"
#include "Tarn/Scene/oK7GameScene.h"

// Binds one hero to its entity: Link resolves the sibling components, activation wires signals,
// input and HUD, and PreUpdate and PostUpdate then drive each frame. Behaviour lives in two state
// machines, one for player control and one for the following partner; the switch methods clear the
// running one before starting the other, and m_bPlayerMachineActive tells which was started last.
// PreUpdate reads the sticks before it updates the machines, then advances timers, gauges and
// inputs. Results leave the class through _Raise and through the scene's HUD. Unlink and
// InternDeactivate undo what Link and InternActivate set up, with the base class called first on
// the way in and last on the way out.
void oCK7EntityCpntHeroController::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCK7EntityCpntHeroController)

namespace
{
	typedef oCK7EntityCpntHeroControllerSettings S;
	// The 52 state components, in the settings' stored order.
	oCEntityCpntPicker S::*const c_apStatePickers[oCK7EntityCpntHeroController::c_uStateCpntCount] = {&S::m_oLinkToMoveState,
		&S::m_oLinkToDashState, &S::m_oLinkToLightAttackState, &S::m_oLinkToAIFollowState, &S::m_oLinkToAIExtraState,
		&S::m_oLinkToCrushDolmarState, &S::m_oLinkToExtraState, &S::m_oLinkToAILoadDolmarState, &S::m_oLinkToAICarryDolmarState,
		&S::m_oLinkToLoadDolmarState, &S::m_oLinkToAICrushDolmarState, &S::m_oLinkToCarryObjectState, &S::m_oLinkToPotionState,
		&S::m_oLinkToSlideState, &S::m_oLinkToAISlideState, &S::m_oLinkToDeadState, &S::m_oLinkToHitState, &S::m_oLinkToAIHitState,
		&S::m_oLinkToFallState, &S::m_oLinkToAIFallState, &S::m_oLinkToUppercutState, &S::m_oLinkToUppercutLoadingState,
		&S::m_oLinkToSpecialComboBrannic360State, &S::m_oLinkToSpecialComboGorvaldSwingState, &S::m_oLinkToSpecialComboGorvald360State,
		&S::m_oLinkToFallReceptionState, &S::m_oLinkToAIFallReceptionState, &S::m_oLinkToLightAttackAutoSnapState,
		&S::m_oLinkToStunnedState, &S::m_oLinkToBrakeState, &S::m_oLinkToDrinkPotionState, &S::m_oLinkToUseDoorState,
		&S::m_oLinkToAIUseDoorState, &S::m_oLinkToSpecialComboBrannicPowerChargeState, &S::m_oLinkToSpecialComboBrannicGrabEnemyState,
		&S::m_oLinkToSpecialComboGorvaldPowerChargeState, &S::m_oLinkToUseLeverState, &S::m_oLinkToCinematicMoveToState,
		&S::m_oLinkToCinematicPlayAnimState, &S::m_oLinkToSpecialComboGorvaldGrabEnemyState, &S::m_oLinkToAICinematicMoveToState,
		&S::m_oLinkToAICinematicPlayAnimState, &S::m_oLinkToUseCrankState, &S::m_oLinkToWalkToLeverState, &S::m_oLinkToUseLeverEndState,
		&S::m_oLinkToSpecialComboBrannicGrabEnemyEndState, &S::m_oLinkToSpecialComboGorvaldGrabEnemyEndState,
		&S::m_oLinkToAILightAttackState, &S::m_oLinkToSwimState, &S::m_oLinkToAISwimState, &S::m_oLinkToDownState,
		&S::m_oLinkToGrabDolmarState};
	// Positions in the picker table above, counted from 0: m_oLinkToMoveState is entry 0,
	// m_oLinkToAIFollowState entry 3, m_oLinkToCarryObjectState entry 11. An entry inserted or
	// moved ahead of them shifts the positions, and Link would then cache the wrong components.
	constexpr unsigned c_uMoveState = 0, c_uAIFollowState = 3, c_uCarryObjectState = 11;

	// Entry i names m_aoKeyActions[i] in the constructor, so reordering the list renames actions.
	// A surplus string fails to compile, but a list that is too short compiles and leaves null
	// pointers at its end.
	char const* const c_aszKeyActionNames[oCK7EntityCpntHeroController::c_uKeyActionCount] = {
		"oCK7EntityCpntHeroController::m_oKeyActionCarryObject", "oCK7EntityCpntHeroController::m_oKeyActionInteract",
		"oCK7EntityCpntHeroController::m_oKeyActionAttack", "oCK7EntityCpntHeroController::m_oKeyActionDash",
		"oCK7EntityCpntHeroController::m_oKeyActionDolmarCrush", "oCK7EntityCpntHeroController::m_oKeyActionSwitchMainCharacter",
		"oCK7EntityCpntHeroController::m_oKeyActionLurk", "oCK7EntityCpntHeroController::m_oKeyActionGiverOrder",
		"oCK7EntityCpntHeroController::m_oKeyActionComboMode", "oCK7EntityCpntHeroController::m_oKeyActionComboPowerCharge",
		"oCK7EntityCpntHeroController::m_oKeyActionComboUppercut", "oCK7EntityCpntHeroController::m_oKeyActionComboSwing",
		"oCK7EntityCpntHeroController::m_oKeyActionCombo360", "oCK7EntityCpntHeroController::m_oKeyActionComboGrabEnemy",
		"oCK7EntityCpntHeroController::m_oKeyActionChangeDolmarMode", "oCK7EntityCpntHeroController::m_oKeyActionSetDolmarRock",
		"oCK7EntityCpntHeroController::m_oKeyActionSetDolmarFire", "oCK7EntityCpntHeroController::m_oKeyActionSetDolmarIce",
		"oCK7EntityCpntHeroController::m_oKeyActionSetDolmarMagnetic", "oCK7EntityCpntHeroController::m_oKeyActionUsePipkin",
		"oCK7EntityCpntHeroController::m_oKeyActionDrinkPotion", "oCK7EntityCpntHeroController::m_oKeyActionWalk"};

	// A mask with a single bit set, 0x200, to be ANDed with the ground filter's group and not
	// compared for equality.
	constexpr unsigned c_uPlatformGroupBit = 1u << 9;
	// Mask 0x8, tested against m_uGroundUserFlags, a different word from the filter group, so the
	// two masks are not interchangeable.
	constexpr unsigned c_uNoRespawnHereBit = 1u << 3;
} // namespace

// Key actions only get their name, category and flags here. InternActivate hands them over with
// AddKeyActionToModule and InternDeactivate takes them back, so constructing a hero does not by
// itself listen to input.
oCK7EntityCpntHeroController::oCK7EntityCpntHeroController()
	: m_oLeftStickState(true, oCInputVirtualStickState::c_uLoadedPad), m_oRightStickState(false, oCInputVirtualStickState::c_uLoadedPad)
{
	for (unsigned i = 0; i < c_uKeyActionCount; ++i)
	{
		m_aoKeyActions[i].SetName(oCTStr<char>(c_aszKeyActionNames[i]));
		m_aoKeyActions[i].SetCategory(oCInputKeyAction::GamePlayCategory);
		m_aoKeyActions[i].SetFlags(4);
	}
}

oCEntityCpntPicker& oCK7EntityCpntHeroController::GrabStatePicker(oCK7EntityCpntHeroControllerSettings& settings, unsigned i)
{
	// An index past the end falls back to entry 0, the move state's picker, so the reference is
	// valid for any i: with 52 entries, 51 gives the last one and 52 gives entry 0. A caller that
	// writes through an out-of-range index therefore changes the move state.
	return settings.*c_apStatePickers[i < c_uStateCpntCount ? i : 0];
}

// Reads the settings and not the cached m_bIsGorvald, which Link fills in, so it can answer before
// linking. Without settings the answer is false, the same as for the other hero.
bool oCK7EntityCpntHeroController::IsGorvald() const { return GetSettings() && HeroSettings().m_bIsGorvald; }

oTEntityValueSignal* oCK7EntityCpntHeroController::GrabValueSignal(int id)
{
	// c_aiValueSignalIds and m_aoSignals run in parallel: the position of the id is the position
	// of its signal. This component's own ids are tried first, so they win over an equal id in the
	// cinematic part or the base class. The pointer leads into the component itself and is not the
	// caller's to free.
	for (unsigned i = 0; i < sizeof(c_aiValueSignalIds) / sizeof(c_aiValueSignalIds[0]); ++i)
		if (c_aiValueSignalIds[i] == id)
			return &m_aoSignals[i];
	if (oTEntityValueSignal* signal = CinematicCharacterGrabValueSignal(id))
		return signal;
	return oCK7EntityCpntHittable::GrabValueSignal(id);
}

void oCK7EntityCpntHeroController::_Raise(int id, oCEntityValueUnion const& value)
{
	// An id that no level of the lookup knows is dropped silently, so a mistyped id shows up only
	// as a signal that does not fire.
	if (oTEntityValueSignal* signal = GrabValueSignal(id))
		signal->Call(value);
}

float oCK7EntityCpntHeroController::_SceneTime() const
{
	// Time 0 stands in when there is no scene, so a caller cannot tell that case from a scene that
	// has just begun.
	oCK7GameScene const* scene = oK7GetScene(*this);
	return scene ? scene->GetTime().m_fCurrent : 0.f;
}

oSTime oCK7EntityCpntHeroController::_SceneTimeRecord() const
{
	oCK7GameScene const* scene = oK7GetScene(*this);
	return scene ? scene->GetTime() : oSTime();
}

oCVec3 oCK7EntityCpntHeroController::_Facing() const { return GrabEntity().GetOrientation().ComputeAt(); }

void oCK7EntityCpntHeroControllerSettings::GameCheck(oSGameCheck::EType type, oCGameReport& report, oCEntitySettings const& owner) const
{
	oCK7EntityCpntHittableSettings::GameCheck(type, report, owner);
	// Only the PreStart pass looks at the picker, and only the move state is demanded here; the
	// other 51 pickers may resolve to nothing without an entry in the report.
	if (type != oSGameCheck::PreStart || m_oLinkToMoveState.GetCpntSettings(owner))
		return;
	oCTString<char> name;
	BuildShortName(name);
	report.AddEntry(oSGameReportLevel::Error,
		oCTFormat<char>(oCTStrLiteral<char>("{} : the move state picks no component, the hero stands."), name), 0, owner.GetGoOwner());
}

// --- partners -----------------------------------------------------------------------------

oCEntity* oCK7EntityCpntHeroController::GetPartner() const
{
	oCK7GameScene* scene = oK7GetScene(*this);
	if (!scene)
		return nullptr;
	// The slot is chosen by the opposite identity: Gorvald reads Brannic's slot and the other way
	// round. It returns what the scene holds there at this moment, so the result follows
	// registration and should not be kept across activations.
	return (m_bIsGorvald ? scene->GrabBrannic() : scene->GrabGorvald()).m_pEntity;
}

oCK7EntityCpntHeroController* oCK7EntityCpntHeroController::GrabPartnerHeroController() const
{
	oCK7GameScene* scene = oK7GetScene(*this);
	if (!scene)
		return nullptr;
	return (m_bIsGorvald ? scene->GrabBrannic() : scene->GrabGorvald()).m_pController;
}

// --- link ---------------------------------------------------------------------------------

void oCK7EntityCpntHeroController::Link()
{
	oCK7EntityCpntHittable::Link();
	S const& s = HeroSettings();
	m_bIsGorvald = s.m_bIsGorvald;
	// A hero without a record starts as a new record would (a new game's
	// heroes have none): the settings' portions within their maximum.
	// Linked once per spawn, so a reactivation keeps what was drunk.
	m_uPotionMax = s.m_uPotionMax;
	// Takes the smaller of the two values: 5 initial portions with a maximum of 3 give 3, while 2
	// with a maximum of 3 stay 2. A persistent record, if there is one, replaces both numbers
	// during activation.
	m_uPotionPortionCount = s.m_uPotionInitialCount < m_uPotionMax ? s.m_uPotionInitialCount : m_uPotionMax;
	oCK7GameScene* scene = oK7GetScene(*this);
	if (scene)
	{
		m_bTwoPlayersMode = scene->Get2PlayersMode();
		m_bHasFirstPad = !m_bIsGorvald == scene->GetBrannicPlayer1();
		// Only the hero with the first pad tells the HUD who player one is, so the two heroes do
		// not both write it.
		if (m_bHasFirstPad && scene->IsHudBuilt())
			scene->GrabHud().SetPlayer1Brannic(!m_bIsGorvald);
	}
	else
		m_bHasFirstPad = s.m_bHasFirstPad;
	ConfigSoloCoopInputsAndHUD();
	oCEntity& entity = GrabEntity();
	// The cache keeps the table's order, which lets _StateCpnt find a component by its picker's
	// position. A slot is null when its picker resolves to nothing on this entity.
	for (unsigned i = 0; i < c_uStateCpntCount; ++i)
		m_apStateCpnts[i] = (s.*c_apStatePickers[i]).GetCpnt(entity);
	// These three are second names for entries of the cache and not components of their own, so
	// Unlink has to clear both the array and these pointers.
	m_pMoveStateCpnt = m_apStateCpnts[c_uMoveState];
	m_pAIFollowStateCpnt = m_apStateCpnts[c_uAIFollowState];
	m_pCarryStateCpnt = m_apStateCpnts[c_uCarryObjectState];
	// The pointers resolved from here on can be null, which is why later code tests m_pPhysic,
	// m_pHitPoint and the graphic object before using them.
	m_pPhysic = oK7As<oCK7EntityCpntPhysic>(s.m_oLinkToPhysic.GetCpnt(entity, *oCTRegisterClass<oCK7EntityCpntPhysic>::MetaClass()));
	m_pHitPoint = oK7As<oCEntityCpntHitPoint>(s.m_oLinkToHitPoint.GetCpnt(entity, *oCTRegisterClass<oCEntityCpntHitPoint>::MetaClass()));
	m_pCinematicMoveToSteering = oK7As<oCEntityCpntGoToSteering>(
		s.m_oLinkToCinematicMoveToSteering.GetCpnt(entity, *oCTRegisterClass<oCEntityCpntGoToSteering>::MetaClass()));
	m_pCostumeGraphicObject = s.m_oLinkToCostumeGraphicObject.GetCpnt(entity, *oCTRegisterClass<oCEntityCpnt3dGraphicObject>::MetaClass());
	m_oLightAttackComboTimeFactor.Init(entity, s.m_oLightAttackComboTimeFactor);
	// The parts of the class link last, once the state components, the physics and the hit points
	// are cached, so they can rely on those members.
	_LinkFighting();
	_LinkPartner();
	_HealthLink();
	_InteractLink();
	_SpecialsLink();
}

oIEntityCpnt* oCK7EntityCpntHeroController::_StateCpnt(oCEntityCpntPicker S::*picker) const
{
	// Compares pointers to members and not names. Null has two meanings: the picker is not in the
	// table, or it is there but resolved to no component.
	for (unsigned i = 0; i < c_uStateCpntCount; ++i)
		if (c_apStatePickers[i] == picker)
			return m_apStateCpnts[i];
	return nullptr;
}

unsigned oCK7EntityCpntHeroController::CountResolvedStateCpnts() const
{
	unsigned n = 0;
	// The count runs from 0, as after Unlink, up to c_uStateCpntCount when each picker found its
	// component.
	for (oIEntityCpnt* cpnt : m_apStateCpnts)
		n += cpnt ? 1 : 0;
	return n;
}

void oCK7EntityCpntHeroController::Unlink()
{
	// These parts unlink while the cached pointers are still set; clearing the pointers first
	// would leave them nothing to detach from.
	_UnlinkFighting();
	_UnlinkPartner();
	_InteractUnlink();
	_SpecialsUnlink();
	for (oIEntityCpnt*& cpnt : m_apStateCpnts)
		cpnt = nullptr;
	m_pMoveStateCpnt = m_pAIFollowStateCpnt = m_pCarryStateCpnt = nullptr;
	m_pPhysic = nullptr;
	// Goes before the next line for the same reason: m_pHitPoint is still valid during the call.
	_HealthUnlink();
	m_pHitPoint = nullptr;
	m_pCinematicMoveToSteering = nullptr;
	m_pCostumeGraphicObject = nullptr;
	// PreUpdate retries a costume as long as this reference is not empty, so resetting it drops a
	// geometry that was still loading and keeps it from being applied after a later link.
	m_rPendingCostume = oCTResourceRef<oCGeometry>();
	m_oLightAttackComboTimeFactor.Destroy();
	oCK7EntityCpntHittable::Unlink();
}

// --- activation ---------------------------------------------------------------------------

void oCK7EntityCpntHeroController::InternActivate()
{
	oCK7EntityCpntHittable::InternActivate();
	oCK7GameScene* scene = oK7GetScene(*this);
	oCEntity& entity = GrabEntity();
	S const& s = HeroSettings();
	// m_oCalls records the name of each step in the order it is reached, so a label belongs
	// directly ahead of the work it names and should move with it.
	m_oCalls.Add("Activate.Register");
	// Registration waits for a started scene. A hero activated earlier is not entered in its slot
	// by this line, a case that deactivation also allows for.
	if (scene && scene->IsStarted())
		m_bIsGorvald ? scene->RegisterHeroGorvald(entity, *this) : scene->RegisterHeroBrannic(entity, *this);
	m_oCalls.Add("Activate.KeyActions");
	AddKeyActionToModule();
	// The connection is made under c_iPriority, and InternDeactivate disconnects with the same
	// constant; the two have to stay equal.
	ConnectToPostUpdate(c_iPriority);
	m_oCalls.Add("Activate.Locators");
	m_oCalls.Add("Activate.Machine");
	oSTime const zero;
	// In solo play only the hero with the first pad is driven by the player and the other follows.
	// In two-player mode both conditions lead to the player machine, whatever pad the hero has.
	if (m_bHasFirstPad || m_bTwoPlayersMode)
		InitializePlayerStateMachine(zero);
	else
		InitializeAIStateMachine(zero);
	m_oCalls.Add("Activate.SpeedTracking");
	// The player machine has already reset the speed tracking through _InitializePlayerParameters.
	// The call here does it whichever machine was started.
	_InitializeEntitySpeedAndPreviousPosition();
	_PathFindingInitialize();
	_AIComputePositionAroundPlayerInitialize();
	m_oCalls.Add("Activate.Subscriptions");
	_HealthActivate();
	// The subscriptions come after the machine has started, so an event or teleport raised during
	// that start does not reach the handlers. InternDeactivate has to remove both with the same
	// object and method.
	entity.m_oNamedEventSignal.Add(this, &oCK7EntityCpntHeroController::_OnEvent);
	entity.m_oTeleportedSignal.Add(this, &oCK7EntityCpntHeroController::_OnEntityTeleport);
	m_iSoloCoopSwitchDelay = 0;
	m_oCalls.Add("Activate.Signals");
	// Gives listeners a first value before any frame has run. No stick has been read yet, so the
	// facing stands in for the direction, as PreUpdate does for a stick at rest.
	_Raise(MoveDirection, oCEntityValueUnion(_Facing()));
	_Raise(Walking, oCEntityValueUnion(_IsWalking()));
	m_oCalls.Add("Activate.Gauges");
	// Without a record: the construction's values (the portions those of a
	// new record, set at link), the gauge at the settings' regeneration
	// ceiling.
	m_fComboGauge = s.m_fComboGaugeAutoRegenMax;
	m_fPipkinGauge = 1.f;
	_Raise(AutoSnapRange, oCEntityValueUnion(s.m_fAutoSnapRange));
	_Raise(PotionActive, oCEntityValueUnion(false));
	_ComboCheckAvailableSpecial();
	m_oCalls.Add("Activate.Record");
	// A record overrides the defaults set just above. The potion count is taken as stored, without
	// being clamped against the stored maximum.
	if (oCK7EntityCpntHeroControllerPersistentData const* record = _Record())
	{
		m_fComboGauge = record->m_fComboGauge;
		m_fPipkinGauge = record->m_fPipkinGauge;
		m_uPotionPortionCount = record->m_uPotionPortionCount;
		m_fComboGaugeAutoRegenSup = record->m_fComboGaugeAutoRegenBonus;
		m_fComboGaugeMaxSup = record->m_fComboGaugeMaxBonus;
		// Runs once both bonuses are in place and before the HUD block reads m_fComboGaugeMax and
		// m_fComboGaugeAutoRegenMax; called any earlier, it would work with the old bonuses.
		_ComputeGaugeLimits();
		m_uPotionMax = record->m_uPotionMaxCount;
	}
	m_oCalls.Add("Activate.Hud");
	if (scene && scene->IsHudBuilt())
	{
		oCK7BasicHud& hud = scene->GrabHud();
		// One block stands for 20 gauge points, and both the cast and the division round down:
		// 119.9 becomes 119 and gives 5 blocks, 120 gives 6. A gauge limit that is not a multiple
		// of 20 loses its remainder on the panel.
		hud.SetComboGaugeBlocCount(m_bHasFirstPad, unsigned(int(m_fComboGaugeMax)) / 20u, unsigned(int(m_fComboGaugeAutoRegenMax)) / 20u);
		hud.SetPotionMaxSlotsPanel(m_bHasFirstPad, m_uPotionMax);
		hud.UpdatePotionPanel(m_bHasFirstPad, m_uPotionPortionCount);
		// Kept as the game has it: without a persistent record this
		// refills the hit points on every re-activation.
		if (m_pHitPoint)
		{
			oIEntityCpnt::SafeDeactivate(m_pHitPoint);
			oIEntityCpnt::SafeActivate(m_pHitPoint);
			// Comes after the restart of the component, so the display is given the hit points as
			// they are once that is done.
			_UpdateHealthDisplayWithAnim(*m_pHitPoint, false);
		}
		hud.UpdateReviveTimer(m_bHasFirstPad, 0.f, 0);
		hud.UpdateReviveTimer(m_bHasFirstPad, 0.f, 0);
	}
	m_oCalls.Add("Activate.Combo");
	UpdateComboUpgradeSignals();
	// False without a scene. The value is read once, so the signal and Gorvald's own
	// SetDolmarAvailable further down get the same answer.
	bool const stone = scene && scene->IsDolmarAvailable();
	_Raise(DolmarAvailable, oCEntityValueUnion(stone));
	_Raise(ObjectCarried, oCEntityValueUnion(false));
	_Raise(InputsActive, oCEntityValueUnion(true));
	_Raise(Slipping, oCEntityValueUnion(false));
	if (scene && scene->IsHudBuilt())
		scene->GrabHud().SetPotionAvailable(m_bHasFirstPad, !m_bPotionLocked);
	m_oCalls.Add("Activate.Dolmar");
	// Brannic only raises the signal; the stone itself is handled by Gorvald's controller alone.
	if (m_bIsGorvald)
		SetDolmarAvailable(stone);
	m_oCalls.Add("Activate.Costume");
	UpdateCostume();
	m_oCalls.Add("Activate.CombatZoneRetry");
	_RetryToTpInCombatZomeIfBlockedResetSystem();
	m_fPlayer2OffScreenTimer = s.m_fPlayer2OffScreenCheckPeriod;
	m_oCalls.Add("Activate.Shadow");
	_ShadowActivate();
	m_oCalls.Add("Activate.InputConfig");
	if (scene && scene->GetSettingsProfile())
	{
		// The cast picks the ApplyConfigInput that takes a keyboard control type. The removal in
		// InternDeactivate has to name the same one, or the subscription would outlive the
		// activation.
		scene->GetSettingsProfile()->m_oOnBindingChanged.Add(
			this, static_cast<void (oCK7EntityCpntHeroController::*)(oSK7KeyboardControl::EType)>(&oCK7EntityCpntHeroController::ApplyConfigInput));
		// Remembers that the subscription was really made, since a hero can be activated while the
		// scene has no settings profile and must not then remove what it did not add.
		m_bConfigRegistered = true;
	}
}

void oCK7EntityCpntHeroController::InternDeactivate()
{
	oCK7GameScene* scene = oK7GetScene(*this);
	oCEntity& entity = GrabEntity();
	m_oCalls.Add("Deactivate.Unregister");
	if (scene)
	{
		// Looks for the slot that holds this very controller and does not trust m_bIsGorvald. The
		// flag decides only when neither slot holds it.
		if (scene->GrabBrannic().m_pController == this)
			scene->UnregisterHeroBrannic(entity);
		else if (scene->GrabGorvald().m_pController == this)
			scene->UnregisterHeroGorvald(entity);
		else // it may be waiting for its slot
			m_bIsGorvald ? scene->UnregisterHeroGorvald(entity) : scene->UnregisterHeroBrannic(entity);
	}
	m_oCalls.Add("Deactivate.Subscriptions");
	// Both signals are cut before the machines are cleared, so an event or teleport caused by a
	// state that is ending no longer reaches this controller.
	entity.m_oTeleportedSignal.Remove(this, &oCK7EntityCpntHeroController::_OnEntityTeleport);
	_PathFindingTerminate();
	entity.m_oNamedEventSignal.Remove(this, &oCK7EntityCpntHeroController::_OnEvent);
	m_oCalls.Add("Deactivate.Machines");
	oSTime const zero;
	// Both machines are cleared without asking which one runs, so neither is left with a state
	// that a later activation would start on top of.
	oTPlayerMachine::ClearState(zero);
	oTPartnerMachine::ClearState(zero);
	_DeactivateFighting();
	_PotionDeactivate(); // the time factor back to 1 for good
	m_oCalls.Add("Deactivate.KeyActions");
	DisconnectToPostUpdate(c_iPriority);
	RemoveKeyActionFromModule();
	m_oCalls.Add("Deactivate.InputCounter");
	// Brings a nested activation count back to a single one: 3 becomes 1, while 0 or a negative
	// count is left as it is. A lurking hero keeps its count.
	if (m_iInputActivation > 0 && !m_bLurking)
		m_iInputActivation = 1;
	m_oCalls.Add("Deactivate.HitPoint");
	_HealthDeactivate();
	m_oCalls.Add("Deactivate.Shadow");
	_ShadowDeactivate();
	m_oCalls.Add("Deactivate.Interactions");
	_InteractDeactivate();
	m_oCalls.Add("Deactivate.InputConfig");
	if (m_bConfigRegistered && scene && scene->GetSettingsProfile())
		scene->GetSettingsProfile()->m_oOnBindingChanged.Remove(
			this, static_cast<void (oCK7EntityCpntHeroController::*)(oSK7KeyboardControl::EType)>(&oCK7EntityCpntHeroController::ApplyConfigInput));
	// Reset even when the scene or its profile is already gone, so the next activation starts from
	// a clear flag.
	m_bConfigRegistered = false;
	SetPipkinGauge(m_fPipkinGauge); // the record holds it for the next activation
	m_oCalls.Add("Deactivate.Hittable");
	oCK7EntityCpntHittable::InternDeactivate();
}

// --- machines -----------------------------------------------------------------------------

void oCK7EntityCpntHeroController::_ClearInterrupts()
{
	// Clears the interrupt flags together with the permissions stored beside them, so a window
	// opened in one machine is not inherited by the next.
	for (bool& flag : m_abInterrupt)
		flag = false;
}

void oCK7EntityCpntHeroController::InitializePlayerStateMachine(oSTime const& time)
{
	// Expects the partner machine to hold no state: InternActivate comes here when neither machine
	// runs, and SwitchToPlayerStateMachine clears the partner first. m_bPlayerMachineActive
	// changes only after StartState, so anything that call runs at once still sees the old value.
	_ClearInterrupts();
	oTPlayerMachine::StartState(&oCK7EntityCpntHeroController::_PlayerStateMove, time);
	m_bPlayerMachineActive = true;
	_Raise(PlayerMachineStarted, oCEntityValueUnion(true));
	_Raise(MachinePriority, oCEntityValueUnion(int32_t(HeroSettings().m_iPlayerMachinePriority)));
	_InitializePlayerParameters();
}

void oCK7EntityCpntHeroController::InitializeAIStateMachine(oSTime const& time)
{
	_ClearInterrupts();
	oTPartnerMachine::StartState(&oCK7EntityCpntHeroController::_AIStateFollow, time);
	m_bPlayerMachineActive = false;
	// The player side resets this counter to the same value in _InitializePlayerParameters, so a
	// change of machine does not carry over an old count.
	m_iAggroTargetCounter = 1;
	_Raise(PlayerMachineStarted, oCEntityValueUnion(false));
	_Raise(MachinePriority, oCEntityValueUnion(int32_t(HeroSettings().m_iAIMachinePriority)));
	_InitializeAIParameters();
}

void oCK7EntityCpntHeroController::_InitializePlayerParameters()
{
	// An invulnerability window is closed by a named event. If the machine changed before that
	// event came, the flag would stay set, so a fresh start drops it.
	m_bInvulnerable = false;
	m_iAggroTargetCounter = 1;
	_SlideResetWalkingOnSlidingSlopeParameters();
	_InitializeEntitySpeedAndPreviousPosition();
	_Player2ResetTeleportParameters();
}

bool oCK7EntityCpntHeroController::_PlayerIsBusy() const
{
	typedef oCK7EntityCpntHeroController C;
	// The states that count as busy; one match is enough and their order does not matter. Attacks,
	// dashes, slides and falls are not in the list, so a hero in one of them is not reported as
	// busy.
	static oTState const c_aBusy[] = {&C::_PlayerStateUseCrank, &C::_PlayerStateUseLever, &C::_PlayerStateWalkToLever,
		&C::_PlayerStateStunned, &C::_PlayerStateDown, &C::_PlayerStateDead, &C::_CommonStateUseDoor, &C::_PlayerStateSwim};
	for (oTState state : c_aBusy)
		if (oTPlayerMachine::IsCurrentState(state))
			return true;
	return false;
}

void oCK7EntityCpntHeroController::SwitchToPlayerStateMachine(oSTime const& time)
{
	// Does nothing if the player machine already runs, and nothing if neither runs, as on a
	// deactivated hero. Only a hero with a live partner state is switched, so repeated calls do no
	// harm.
	if (GetPlayerState() || !GetPartnerState())
		return;
	oTPartnerMachine::ClearState(time);
	InitializePlayerStateMachine(time);
}

void oCK7EntityCpntHeroController::SwitchToAIStateMachine(oSTime const& time)
{
	if (GetPartnerState() || !GetPlayerState())
		return;
	// The partner machine begins by following, so a downed hero is revived first, while the player
	// machine is still in its down state and has not been cleared.
	if (oTPlayerMachine::IsCurrentState(&oCK7EntityCpntHeroController::_PlayerStateDown))
		RevivePlayer(false);
	oTPlayerMachine::ClearState(time);
	InitializeAIStateMachine(time);
}

void oCK7EntityCpntHeroController::ChangeStateToDefault()
{
	m_oCalls.Add("ChangeStateToDefault");
	oSTime const time = _SceneTimeRecord();
	// Both the flag and a live state are needed. After deactivation the flag keeps its last value
	// but the machines are empty, and then no state is started.
	if (m_bPlayerMachineActive && GetPlayerState())
		oTPlayerMachine::ChangeState(&oCK7EntityCpntHeroController::_PlayerStateMove, time, true);
	else if (!m_bPlayerMachineActive && GetPartnerState())
		oTPartnerMachine::ChangeState(&oCK7EntityCpntHeroController::_AIStateFollow, time, true);
}

void oCK7EntityCpntHeroController::RestartCurrentStateIfIdle()
{
	m_oCalls.Add("RestartCurrentStateIfIdle");
	oSTime const time = _SceneTimeRecord();
	// Acts only on a hero that is already moving or following, so an attack, a fall or a cinematic
	// goes on undisturbed, whereas ChangeStateToDefault would cut it short. The target is the
	// current state, which makes the change a restart.
	if (oTPlayerMachine::IsCurrentState(&oCK7EntityCpntHeroController::_PlayerStateMove))
		oTPlayerMachine::ChangeState(&oCK7EntityCpntHeroController::_PlayerStateMove, time, true);
	else if (oTPartnerMachine::IsCurrentState(&oCK7EntityCpntHeroController::_AIStateFollow))
		oTPartnerMachine::ChangeState(&oCK7EntityCpntHeroController::_AIStateFollow, time, true);
}

char const* oCK7EntityCpntHeroController::GetPlayerStateName() const
{
	// A pointer to a member function carries no name, so the state is compared with each known
	// one. The helpers return null for a state that is not theirs and the search goes on; no state
	// or an unknown one ends as an empty string, not null.
	oTState const state = GetPlayerState();
	if (state == &oCK7EntityCpntHeroController::_PlayerStateMove)
		return "_PlayerStateMove";
	if (state == &oCK7EntityCpntHeroController::_PlayerStateCarryObject)
		return "_PlayerStateCarryObject";
	if (char const* name = _CinematicStateName(state))
		return name;
	if (char const* name = _InteractStateName(state))
		return name;
	if (char const* name = _SpecialsStateName(state))
		return name;
// Builds both the comparison and the returned text from one token, so the two cannot drift apart.
// Each use is a complete if statement: the growing indentation below is layout, not nesting, and
// the final return is reached whenever nothing matched.
#define oK7_FIGHT_STATE(name) \
	if (state == &oCK7EntityCpntHeroController::name) \
		return #name;
	oK7_FIGHT_STATE(_PlayerStateHit)
		oK7_FIGHT_STATE(_PlayerStateStunned)
			oK7_FIGHT_STATE(_PlayerStateLightAttack)
				oK7_FIGHT_STATE(_PlayerStateLightAttackAutoSnap)
					oK7_FIGHT_STATE(_PlayerStateUppercutLoading)
						oK7_FIGHT_STATE(_PlayerStateUppercut)
							oK7_FIGHT_STATE(_PlayerStateSpecialComboBrannicPowerCharge)
								oK7_FIGHT_STATE(_PlayerStateSpecialComboGorvaldPowerCharge)
									oK7_FIGHT_STATE(_PlayerStateSpecialComboBrannicGrabEnemy)
										oK7_FIGHT_STATE(_PlayerStateSpecialComboGorvaldGrabEnemy)
											oK7_FIGHT_STATE(_PlayerStateSpecialComboBrannicGrabEnemyEnd)
												oK7_FIGHT_STATE(_PlayerStateSpecialComboGorvaldGrabEnemyEnd)
													oK7_FIGHT_STATE(_PlayerStateSpecialComboBrannic360)
														oK7_FIGHT_STATE(_PlayerStateSpecialComboGorvald360)
															oK7_FIGHT_STATE(_PlayerStateSpecialComboGorvaldSwing)
																oK7_FIGHT_STATE(_PlayerStateDashBrannic)
																	oK7_FIGHT_STATE(_PlayerStateDashGorvald)
																		oK7_FIGHT_STATE(_PlayerStateSlide)
																			oK7_FIGHT_STATE(_PlayerStateFall)
																				oK7_FIGHT_STATE(_PlayerStateFallReception)
																					oK7_FIGHT_STATE(_PlayerStateSwim)
#undef oK7_FIGHT_STATE
																						return "";
}

char const* oCK7EntityCpntHeroController::GetPartnerStateName() const
{
	oTState const state = GetPartnerState();
	if (state == &oCK7EntityCpntHeroController::_AIStateHit)
		return "_AIStateHit";
	if (state == &oCK7EntityCpntHeroController::_AIStateFollow)
		return "_AIStateFollow";
	if (state == &oCK7EntityCpntHeroController::_AIStateLightAttack)
		return "_AIStateLightAttack";
	if (state == &oCK7EntityCpntHeroController::_AIStateLightAttackAutoSnap)
		return "_AIStateLightAttackAutoSnap";
	typedef oCK7EntityCpntHeroController C;
	// Only the first entry spells out its type; the element type of the list is deduced from it
	// and the braced entries convert to it.
	for (auto const& [candidate, candidateName] : {std::pair<oTState, char const*>(&C::_AIStateSlide, "_AIStateSlide"), {&C::_AIStateFall, "_AIStateFall"},
			 {&C::_AIStateFallReception, "_AIStateFallReception"}, {&C::_AIStateSwim, "_AIStateSwim"}})
		if (state == candidate)
			return candidateName;
	if (state == &oCK7EntityCpntHeroController::_CommonStateUseDoor)
		return "_CommonStateUseDoor";
	char const* const name = _CinematicStateName(state);
	// Turns the helper's null into an empty string, so callers can print the name without a test.
	return name ? name : "";
}

// --- frame --------------------------------------------------------------------------------

void oCK7EntityCpntHeroController::PreUpdate(oSTime const& time)
{
	oCK7GameScene* scene = oK7GetScene(*this);
	S const& s = HeroSettings();
	// Two clocks are in use: the machines and most timers get the caller's time, while potion
	// regeneration, the combat zone retry, the midpoint smoothing and the speed tracking get the
	// scene's.
	oSTime const sceneTime = _SceneTimeRecord();
	// m_oFrameCalls holds one frame: it is emptied here, and PostUpdate adds its own steps after
	// those below.
	m_oFrameCalls.Clear();
	m_oNavSearch.NewFrame();
	// 1-2
	if (scene && scene->Is100PercentReached())
		_Raise(ProgressionComplete, oCEntityValueUnion(true));
	CheckDolmarAndCpnts();
	m_oFrameCalls.Add("CheckDolmarAndCpnts");
	// 3-5
	m_v3LeftStickInput = ComputeLeftStickInput();
	_Raise(LeftStick, oCEntityValueUnion(m_v3LeftStickInput));
	_Raise(RightStick, oCEntityValueUnion(ComputeRightStickInput()));
	oCVec3 const& stick = m_v3LeftStickInput;
	// An exact test: only a vector of three zeros counts as a stick at rest, while a value as
	// small as 0.01 still sets the direction. Listeners then get the facing in place of a zero
	// vector.
	bool const zero = stick.m_fX == 0.f && stick.m_fY == 0.f && stick.m_fZ == 0.f;
	_Raise(MoveDirection, oCEntityValueUnion(zero ? _Facing() : stick));
	_Raise(Walking, oCEntityValueUnion(_IsWalking()));
	// 6
	oTPlayerMachine::UpdateState(time);
	// Both machines are updated, though normally only one has a state. If the player state hands
	// over to the partner during its own update, the follow state gets its first update in the
	// same frame.
	oTPartnerMachine::UpdateState(time);
	// 7: potion portions come back only in full-progression mode, up to the maximum.
	if (m_uPotionPortionCount != m_uPotionMax && scene && scene->GetProgression().m_bFullProgressionMode)
	{
		// Time counts only while the portions differ from the maximum; a full stock leaves the
		// timer where it was.
		m_fPotionRegenTimer += sceneTime.m_fDelta;
		if (m_fPotionRegenTimer > s.m_fPotionPortionRegenTime)
		{
			// The timer restarts from 0 and the excess is dropped: with a regeneration time of 10,
			// a timer at 9.98 and a step of 0.05 reach 10.03, one portion is added and the 0.03 is
			// lost. One frame therefore adds one portion at most.
			m_fPotionRegenTimer = 0.f;
			// The outer test is only "not equal", so a count above the maximum gets this far as
			// well; this test keeps it from growing further.
			if (m_uPotionPortionCount < m_uPotionMax)
				SetPotionPortionCount(m_uPotionPortionCount + 1);
		}
	}
	// 8-11
	_PotionUpdateTimer();
	m_oFrameCalls.Add("_PotionUpdateTimer");
	_UpdateTimerFreezeFrame();
	m_oFrameCalls.Add("_UpdateTimerFreezeFrame");
	_UpdatePlayer2DeactivateAutoPilotTimer();
	m_oFrameCalls.Add("_UpdatePlayer2DeactivateAutoPilotTimer");
	_LightAttacksUpdateComboTimer(time);
	m_oFrameCalls.Add("_LightAttacksUpdateComboTimer");
	_ComboUpdateCounterTimer(time);
	m_oFrameCalls.Add("_ComboUpdateCounterTimer");
	_DashUdpateTimers(time);
	m_oFrameCalls.Add("_DashUdpateTimers");
	// 12
	_UpdateInvulnerabilityTimer(time);
	// 13-14
	_UpdateSpecialComboMode(time);
	// The trace lists _UpdateSpecialComboMode under this other label, so look for the label when
	// reading a frame's record.
	m_oFrameCalls.Add("_ComboDecrementCounterAndGauge");
	_UpdateCollect();
	m_oFrameCalls.Add("_UpdateCollect");
	_UpdateInteractionObjectAtRange();
	m_oFrameCalls.Add("_UpdateInteractionObjectAtRange");
	_RetryToTpInCombatZomeIfBlockedUpdateSystemAndTriggerTpIfNecessary(sceneTime);
	m_oFrameCalls.Add("_RetryToTpInCombatZomeIfBlockedUpdateSystemAndTriggerTpIfNecessary");
	// 15
	_ComboUpdateGauge(time);
	m_oFrameCalls.Add("_ComboUpdateGauge");
	_PipkinGaugeUpdate(time);
	m_oFrameCalls.Add("_PipkinGaugeUpdate");
	ComputeMoveCoeff(time);
	m_oFrameCalls.Add("ComputeMoveCoeff");
	// 16-17
	_SlideUpdateLastPositionNotWalkingOnSlidingSlope();
	m_oFrameCalls.Add("_SlideUpdateLastPositionNotWalkingOnSlidingSlope");
	_Player2UpdateSmoothedPositionForCameraMidpointAfterTeleport(sceneTime);
	m_oFrameCalls.Add("_Player2UpdateSmoothedPositionForCameraMidpointAfterTeleport");
	// 18
	if (m_iSoloCoopSwitchDelay > 0)
		--m_iSoloCoopSwitchDelay;
	// 19
	_InterruptCurrentStateByLeftStickIfAskedAndAllowed(time);
	m_oFrameCalls.Add("_InterruptCurrentStateByLeftStickIfAskedAndAllowed");
	// Inputs are handled after both machines were updated, so a state started from here gets its
	// first machine update in the next frame.
	_ManageInputs();
	m_oFrameCalls.Add("_ManageInputs");
	// 20
	_UpdateEntitySpeedAndPreviousPosition(sceneTime);
	m_oFrameCalls.Add("_UpdateEntitySpeedAndPreviousPosition");
	_UpdateGeyserState();
	m_oFrameCalls.Add("_UpdateGeyserState");
	// A costume whose geometry was still loading.
	if (!m_rPendingCostume.IsEmpty())
		_OnCostumeLoaded();
	// 21
	oCK7EntityCpntHittable::PreUpdate(time);
}

void oCK7EntityCpntHeroController::PostUpdate(oSTime const& time)
{
	if (m_pCarriedObject)
		m_oFrameCalls.Add("_CarryObjectUpdatePosition");
	_SlipUpdateInertia(time);
	_InteractPostUpdate();
	m_oFrameCalls.Add("_SlipUpdateInertia");
	_Player2CheckVisibilityAndToggleHudHintAndTeleportIfNecessary();
	m_oFrameCalls.Add("_Player2CheckVisibilityAndToggleHudHintAndTeleportIfNecessary");
}

// --- events -------------------------------------------------------------------------------

void oCK7EntityCpntHeroController::_OnEvent(oCGameNamedEvent const& event)
{
	oCTString<char> const& name = event.GetName();
	auto is = [&name](char const* text) { return name.Equals(oCTStr<char>(text)); };
	if (is("START_INVULNERABILITY_FRAME"))
	{
		m_bInvulnerable = true;
		// Each window counts from its own start; without the reset a second window would inherit
		// the time spent in the first. Both invulnerability events are handled ahead of the player
		// state test, so they work for a following partner too.
		m_fInvulnerabilityTimer = 0.f;
		return;
	}
	if (is("END_INVULNERABILITY_FRAME"))
	{
		m_bInvulnerable = false;
		return;
	}
	// The grab-enemy events; outside a grab the end-of-turn one falls through.
	if (_OnFightEvent(name))
		return;
	if (is("TP_PARTNER_NEAR_HERO"))
	{
		ForceTeleportPartnerOnHero();
		return;
	}
	// What remains concerns interrupting a player state, so a hero run by the partner machine
	// ignores it.
	if (!GetPlayerState())
		return;
	struct oSPair
	{
		char const* m_szAllow;
		char const* m_szDisallow;
		unsigned m_uAllowed;
	};
	// Each row ties an allow and a disallow event to one slot of m_abInterrupt. The slot right
	// after it holds the permission for that interrupt, so a new enumerator used here has to leave
	// its neighbour free for that purpose.
	static oSPair const c_aPairs[] = {{"ALLOW_INTERRUPT_BY_ATTACK", "DISALLOW_INTERRUPT_BY_ATTACK", AllowAttack},
		{"ALLOW_INTERRUPT_BY_DASH", "DISALLOW_INTERRUPT_BY_DASH", AllowDash},
		{"ALLOW_INTERRUPT_BY_LEFT_STICK", "DISALLOW_INTERRUPT_BY_LEFT_STICK", AllowLeftStick}};
	for (oSPair const& pair : c_aPairs)
	{
		if (is(pair.m_szAllow))
		{
			// The event opens the window only if the permission in the next slot is set: with
			// AllowDash at k, slot k becomes true when slot k + 1 is true. Otherwise the event is
			// used up without effect.
			if (m_abInterrupt[pair.m_uAllowed + 1])
				m_abInterrupt[pair.m_uAllowed] = true;
			return;
		}
		if (is(pair.m_szDisallow))
		{
			// Closes the window but leaves the permission alone, so a later allow event in the
			// same state can open it again.
			m_abInterrupt[pair.m_uAllowed] = false;
			return;
		}
	}
}

void oCK7EntityCpntHeroController::_OnEntityTeleport(oCEntity&)
{
	m_oFrameCalls.Add("_OnEntityTeleport");
	// Not the speed tracking: the physics places the entity through this
	// signal too, and a slide or fall reads its speed across such moves.
	// The hero's own teleports restart it.
	_AIComputePositionAroundPlayerInitialize();
	// A teleport made for player two goes on with the midpoint smoothing.
	if (!m_bPlayer2TeleportMarker)
		m_bMidpointSmoothing = false;
	// The marker is good for one teleport. It is tested first and cleared afterwards, so the next
	// unmarked teleport ends the smoothing.
	m_bPlayer2TeleportMarker = false;
}

// --- costume ------------------------------------------------------------------------------

void oCK7EntityCpntHeroController::UpdateCostume()
{
	oCK7GameScene* scene = oK7GetScene(*this);
	// Without a scene there is no progression to ask, and the default costume is used.
	UpdateCostume(scene ? scene->GetProgression().GetCostume(m_bIsGorvald) : oSK7PlayerCostume::Default);
}

void oCK7EntityCpntHeroController::UpdateCostume(oSK7PlayerCostume::EType costume)
{
	m_oCalls.Add("UpdateCostume", float(costume));
	S const& s = HeroSettings();
	// Values other than 0, 1 and 2 leave the present look alone; a negative one becomes a huge
	// unsigned number and ends in the default branch too.
	switch (unsigned(costume))
	{
	case 0: ChangeCostumeGeometry(s.m_rCostumeGeometryDefault); break;
	case 1: ChangeCostumeGeometry(s.m_rCostumeGeometry1); break;
	case 2: ChangeCostumeGeometry(s.m_rCostumeGeometry2); break;
	default: break;
	}
}

void oCK7EntityCpntHeroController::ChangeCostumeGeometry(oCTResourceRef<oCGeometry> const& geometry)
{
	// An empty reference means that the settings have no geometry for this costume. The hero keeps
	// its look, and a costume already waiting to load stays pending.
	if (geometry.IsEmpty())
		return;
	// Overwrites a costume that is still pending, so after two quick changes only the latest is
	// applied. The attempt on the next line lets an installed geometry show at once, without
	// waiting for PreUpdate.
	m_rPendingCostume = geometry;
	_OnCostumeLoaded();
}

void oCK7EntityCpntHeroController::_OnCostumeLoaded()
{
	auto* graphic = oK7As<oCEntityCpnt3dGraphicObject>(m_pCostumeGraphicObject);
	oCTResourcePtr<oCGeometry> const ptr = oCGeometry::Request(m_rPendingCostume, oCRscRequest(oCRscRequest::Default));
	// Getting no resource, or one that reports itself as default loaded, counts as a failed load
	// and not as one still under way.
	if (!ptr || ptr->IsDefaultLoaded())
	{
		// The report reads the archive and path from the pending reference, so it has to come
		// before the reset. Without that reset PreUpdate would come back and report the same error
		// every frame.
		oReportError("Tarn", "hero controller: the costume geometry [%s/%s] cannot be loaded; the hero keeps its look",
			m_rPendingCostume.GetArchiveId().GetPtr(), m_rPendingCostume.GetPath().GetPtr());
		m_rPendingCostume = oCTResourceRef<oCGeometry>(); // it will never load
		return;
	}
	// Still loading: tried again each frame until its load ends.
	if (!ptr->IsInstalled())
		return;
	// With no graphic object the geometry is not set, yet the request still counts as done and is
	// not tried again.
	if (graphic && graphic->GetGraphicObject())
		graphic->GetGraphicObject()->SetGeometry(ptr);
	m_rPendingCostume = oCTResourceRef<oCGeometry>();
}

// --- ground -------------------------------------------------------------------------------

bool oCK7EntityCpntHeroController::IsOnInvalidZoneForSavingTheLastValidPosition() const
{
	// Without physics there is no ground to judge, and the place is accepted for saving.
	if (!m_pPhysic)
		return false;
	// Either bit is enough. A group of 0x200 gives true whatever the user flags are, and user
	// flags of 0x8 give true whatever the group is; a group of 0x100 with flags of 0x10 gives
	// false.
	return (m_pPhysic->m_oGroundFilter.GetGroup() & c_uPlatformGroupBit) != 0 || (m_pPhysic->m_uGroundUserFlags & c_uNoRespawnHereBit) != 0;
}
