// The dog companion's settings, its frame and the operations the heroes,
// the scene, doors and cinematics call; its states are in
// oK7PipkinControllerStates.cpp.
#include "Tarn/Heroes/Dog/oK7PipkinController.h"

#include "GameEntity/Logic/oEntityCpntStates.h"
#include "GameEntity/Move/oEntityCpntGoToSteering.h"
#include "GameEntity/Positioning/oEntityCpntGpnDetector.h"
#include "GameEntity/oEntity.h"
#include "Spatial/Positioning/oGlobalPositioningNode.h"
#include "Reflection/oMetaCategory.h"
#include "Reflection/oRegisterClass.h"
#include "Serialization/oSerializer.h"
#include "Tarn/FrontEnd/oK7BasicHud.h"
#include "Tarn/Heroes/Combat/oK7Damage.h"
#include "Tarn/Heroes/oK7HeroController.h"
#include "Tarn/Scene/oK7GameScene.h"
#include "Tarn/World/oK7EntityCpntSimpleTeleportDoorController.h"

typedef oCK7EntityCpntPipkinControllerSettings oCDogSettings;
typedef oCK7EntityCpntPipkinController oCDog;

namespace
{
	// States, steerings and detectors share one index range, so a single loop can reach them all.
	constexpr unsigned c_uPickerCount = oCDogSettings::c_uStateCount + oCDogSettings::c_uSteeringCount + oCDogSettings::c_uDetectorCount;
} // namespace

// --- settings ----------------------------------------------------------------------------------

void oCDogSettings::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Tarn Pipkin Controller");
	// Serialize compares the minor version stored in a file with its groups of values, so a newly
	// stored value needs a higher c_uMinor.
	meta.SetVersion(oCVersion(1, c_uMinor));
	oCMetaClassCategory::Set(meta, oCMetaClassCategory(oCTStrLiteral<char>("Tarn Controller"), oCTStrLiteral<char>("")));
}
oREGISTER_CLASS(oCK7EntityCpntPipkinControllerSettings)

oCDogSettings::oCK7EntityCpntPipkinControllerSettings()
{
	for (unsigned i = 0; i < c_uPickerCount; ++i)
		_AllPickers(i)->SetOwner(*this);
	// The editor offers state components, go-to steerings and detectors only.
	for (unsigned i = 0; i < c_uStateCount; ++i)
		_AllPickers(i)->SetMetaClassFilter(*oCTRegisterClass<oCEntityCpntStateSettings>::MetaClass(), false);
	// Steerings start right after the states in the common index range, and detectors after both.
	for (unsigned i = 0; i < c_uSteeringCount; ++i)
		_AllPickers(c_uStateCount + i)->SetMetaClassFilter(*oCTRegisterClass<oCEntityCpntGoToSteeringSettings>::MetaClass(), false);
	for (unsigned i = 0; i < c_uDetectorCount; ++i)
		_AllPickers(c_uStateCount + c_uSteeringCount + i)
			->SetMetaClassFilter(*oCTRegisterClass<oCEntityCpntGpnDetectorSettings>::MetaClass(), false);
}

oIMetaClass const* oCDogSettings::GetCpntMetaClass() const { return oCTRegisterClass<oCK7EntityCpntPipkinController>::MetaClass(); }

// The constructor and the game registration reach the pickers through this list alone. A picker
// added as a member but not here would get no owner, no filter and no registration, and Link would
// not resolve it.
oCEntityCpntPicker* oCDogSettings::_AllPickers(unsigned i)
{
	// States, steerings, detectors: the order of the accessors' indices.
	oCEntityCpntPicker* const all[c_uPickerCount] = {&m_oLinkToAIFollow, &m_oLinkToAIWander, &m_oLinkToCinematicMoveTo,
		&m_oLinkToCinematicPlayAnim, &m_oLinkToAIMoveToAttack, &m_oLinkToAIAttack, &m_oLinkToAIFollowTrack, &m_oLinkToAIWaitAtEndTrack,
		&m_oLinkToAICollect, &m_oLinkToAIDisabled, &m_oLinkToAIBark, &m_oLinkToFollowMoveToSteering, &m_oLinkToWanderMoveToSteering,
		&m_oLinkToCinematicMoveToSteering, &m_oLinkToCollectMoveToSteering, &m_oLinkToFollowTrackMoveToSteering,
		&m_oLinkToAttackMoveToSteering, &m_oLinkToEnemyGpn, &m_oLinkToCollectibleGpn, &m_oLinkToTrackObjectGpn};
	// An index out of range gives the first picker, so callers can dereference the result without
	// a test.
	return all[i < c_uPickerCount ? i : 0];
}

oCEntityCpntPicker const& oCDogSettings::GetStatePicker(unsigned i) const
{
	// The cast only reuses the non-const list; the picker goes out as const. The index is bounded
	// within its own group, so one past the states gives the first state and not a steering.
	return *const_cast<oCDogSettings*>(this)->_AllPickers(i < c_uStateCount ? i : 0);
}

oCEntityCpntPicker const& oCDogSettings::GetSteeringPicker(unsigned i) const
{
	return *const_cast<oCDogSettings*>(this)->_AllPickers(c_uStateCount + (i < c_uSteeringCount ? i : 0));
}

oCEntityCpntPicker const& oCDogSettings::GetDetectorPicker(unsigned i) const
{
	// With the 11 states and 6 steerings listed above, detector 1 is entry 18,
	// m_oLinkToCollectibleGpn.
	return *const_cast<oCDogSettings*>(this)->_AllPickers(c_uStateCount + c_uSteeringCount + (i < c_uDetectorCount ? i : 0));
}

// Runs ahead of Serialize in a load and leaves it a flag telling which base level the file holds.
bool oCDogSettings::OnLoadingChangedClassHierarchy(oCSerializationChangeInfo& info)
{
	// Older files stored the dog directly under the component settings: the
	// hittable levels came in between, with nothing stored.
	if (info.HandleNewIntermediateClass("oIEntityCpntSettings", "oCK7EntityCpntHittableSettings", true, 1, 0))
		m_bLoadingWithoutHittable = true;
	return true;
}

bool oCDogSettings::Serialize(oISerializer& s)
{
	bool const saving = s.IsSaving();
	bool const withoutHittable = !saving && m_bLoadingWithoutHittable;
	// The flag serves one call and is cleared even when that call fails, so a later load of the
	// same settings starts from the normal layout.
	m_bLoadingWithoutHittable = false;
	// A file without the hittable level has no data for it: reading that level would consume the
	// dog's own values. Saving goes through the hittable level, whatever was loaded before.
	if (withoutHittable ? !oIEntityCpntSettings::Serialize(s) : !oCK7EntityCpntHittableSettings::Serialize(s))
		return false;
	// Saving writes each group at the current version; loading reads just the groups the file's
	// version knows.
	unsigned const minor = saving ? c_uMinor : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	auto from = [&](unsigned first) { return saving || minor >= first; };
	// The plain values go through scratch copies, committed once all is read.
	float* const plain[] = {&m_fMinTimeIdleWaitingLaunch, &m_fMaxTimeIdleWaitingLaunch, &m_fWanderMinRadius, &m_fWanderMaxRadius,
		&m_fMinTimeIdleWanderLaunch, &m_fMaxTimeIdleWanderLaunch, &m_fMinWanderTime, &m_fMaxWanderTime, &m_fBackAttackAngle,
		&m_fWaitTimeAtEndTrack, &m_fTeleportDistFromGorvald, &m_fMaxStuckTimeConsiderDestinationUnreachable, &m_fMaxMoveDeltaConsiderStuck,
		&m_fCinematicMoveToTeleportTime, &m_fHudBubbleVerticalOffset, &m_fSuccessiveAttackCooldown, &m_fTryCollectFrequency};
	// The numbers passed to f below are positions in this list: 13 is
	// m_fCinematicMoveToTeleportTime. Moving an entry without its number would change the meaning
	// of stored files.
	constexpr unsigned c_uPlain = sizeof(plain) / sizeof(plain[0]);
	float scratch[c_uPlain];
	// Starting from the current values serves both ways: saving writes them, and a value the file
	// is too old to hold is committed unchanged.
	for (unsigned i = 0; i < c_uPlain; ++i)
		scratch[i] = *plain[i];
	auto f = [&](unsigned i) { return s.Serialize(scratch[i], nullptr); };
	// Pickers are read straight into the members; only the floats wait for the commit at the end.
	auto p = [&](oCEntityCpntPicker& picker) { return s.Serialize(picker, nullptr); };

	// The order of these calls is the stored format, so new values go at the end under the next
	// version. A file of minor 5 reads the groups 1 to 5; from(6) is then false and its value
	// keeps what it had. The first failing call stops the rest.
	bool const ok = (!from(1) || p(m_oLinkToAIFollow)) && (!from(2) || (f(0) && f(1))) &&
					(!from(3) || (p(m_oLinkToAIWander) && f(2) && f(3) && f(4) && f(5) && f(6) && f(7) && p(m_oLinkToWanderMoveToSteering))) &&
					(!from(4) || (p(m_oLinkToCinematicMoveToSteering) && p(m_oLinkToCinematicMoveTo) && p(m_oLinkToCinematicPlayAnim))) &&
					(!from(5) || (p(m_oLinkToAIMoveToAttack) && p(m_oLinkToAIAttack) && p(m_oLinkToAIFollowTrack) &&
									 p(m_oLinkToAIWaitAtEndTrack) && p(m_oLinkToAICollect) && p(m_oLinkToCollectMoveToSteering) &&
									 p(m_oLinkToAttackMoveToSteering) && p(m_oLinkToFollowTrackMoveToSteering) && p(m_oLinkToEnemyGpn) &&
									 p(m_oLinkToCollectibleGpn) && p(m_oLinkToTrackObjectGpn) && f(8) && f(9) && f(10) && f(11) && f(12))) &&
					(!from(6) || f(13)) && (!from(7) || p(m_oLinkToAIDisabled)) && (!from(8) || f(14)) && (!from(9) || p(m_oLinkToAIBark)) &&
					(!from(10) || p(m_oLinkToFollowMoveToSteering)) && (!from(11) || f(15)) && (!from(12) || f(16));
	if (!ok)
		return false;
	if (!saving)
		for (unsigned i = 0; i < c_uPlain; ++i)
			*plain[i] = scratch[i];
	return true;
}

void oCDogSettings::OnGameRegister(oCEntitySettings& owner)
{
	// The base is registered before the pickers, and OnGameUnregister undoes this in the opposite
	// order.
	oCK7EntityCpntHittableSettings::OnGameRegister(owner);
	for (unsigned i = 0; i < c_uPickerCount; ++i)
		_AllPickers(i)->OnGameRegister();
}

void oCDogSettings::OnGameUnregister(oCEntitySettings& owner)
{
	for (unsigned i = 0; i < c_uPickerCount; ++i)
		_AllPickers(i)->OnGameUnregister();
	oCK7EntityCpntHittableSettings::OnGameUnregister(owner);
}

// --- component: life cycle ---------------------------------------------------------------------

void oCDog::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCK7EntityCpntPipkinController)

void oCDog::Init(oCEntity& entity) { oCK7EntityCpntHittable::Init(entity); }

void oCDog::Destroy()
{
	// Nothing the dog listened to may call it once it is gone.
	_EndChaseTarget();
	// InternDeactivate makes the same three calls, so each must cope with having nothing left to
	// drop.
	_DropTrackedObject();
	_ClearBadges();
	oCK7EntityCpntHittable::Destroy();
}

// Turns the pickers of the settings into component pointers of this entity, at the same indices.
// An entry stays null when its picker is empty or finds nothing suitable, so users of these arrays
// must test for null.
void oCDog::Link()
{
	oCK7EntityCpntHittable::Link();
	S const& s = DogSettings();
	oCEntity& entity = GrabEntity();
	for (unsigned i = 0; i < S::c_uStateCount; ++i)
		m_apStates[i] = s.GetStatePicker(i).GetCpnt(entity, *oCTRegisterClass<oCEntityCpntState>::MetaClass());
	for (unsigned i = 0; i < S::c_uSteeringCount; ++i)
		m_apSteerings[i] =
			oK7As<oCEntityCpntGoToSteering>(s.GetSteeringPicker(i).GetCpnt(entity, *oCTRegisterClass<oCEntityCpntGoToSteering>::MetaClass()));
	for (unsigned i = 0; i < S::c_uDetectorCount; ++i)
		m_apDetectors[i] =
			oK7As<oCEntityCpntGpnDetector>(s.GetDetectorPicker(i).GetCpnt(entity, *oCTRegisterClass<oCEntityCpntGpnDetector>::MetaClass()));
	// A picker that names what the entity lacks is a data error: said once,
	// its state or search then does nothing.
	auto check = [this](oCEntityCpntPicker const& picker, void const* resolved, char const* kind) {
		// An empty picker is a choice, not an error; only one that names something and found
		// nothing is reported.
		if (resolved || picker.GetHashId().IsEmpty())
			return;
		oCTString<char> const& name = picker.GetHashId().GetName();
		oReportError("Tarn", "%.*s: the dog's picker '%.*s' names no %s of its entity", int(GetFullName().GetLength()), GetFullName().GetPtr(),
			int(name.GetLength()), name.GetPtr(), kind);
	};
	for (unsigned i = 0; i < S::c_uStateCount; ++i)
		check(s.GetStatePicker(i), m_apStates[i], "state component");
	for (unsigned i = 0; i < S::c_uSteeringCount; ++i)
		check(s.GetSteeringPicker(i), m_apSteerings[i], "go-to steering");
	for (unsigned i = 0; i < S::c_uDetectorCount; ++i)
		check(s.GetDetectorPicker(i), m_apDetectors[i], "detector");
}

void oCDog::Unlink()
{
	// The pointers belong to the entity's components and are only borrowed, so they are forgotten
	// here, not destroyed.
	for (oIEntityCpnt*& state : m_apStates)
		state = nullptr;
	for (oCEntityCpntGoToSteering*& steering : m_apSteerings)
		steering = nullptr;
	for (oCEntityCpntGpnDetector*& detector : m_apDetectors)
		detector = nullptr;
	oCK7EntityCpntHittable::Unlink();
}

void oCDog::InternActivate()
{
	oCK7EntityCpntHittable::InternActivate();
	ConnectToPostUpdate(c_iUpdatePriority);
	// The state starts before the scene learns of the dog, because ExecuteOrder and DisablePipkin
	// do nothing without a current state.
	StartState(&oCDog::_AIStateFollow, oSTime());
	if (oCK7GameScene* scene = _Scene())
	{
		scene->RegisterHeroPipkin(GrabEntity(), *this);
		// Remembers that registration took place, so that InternDeactivate takes back only what
		// was done.
		m_bRegistered = true;
	}
	// Comes after the registration and asks for the state as it stands then, so a disabled dog
	// does not show its panel.
	_ShowPanel(!IsCurrentState(&oCDog::_AIStateDisabled));
}

void oCDog::InternDeactivate()
{
	// The state is left first, while the target, the tracked object and the scene registration are
	// still there for it.
	if (GetCurrentState())
		ClearState(_SceneTimeRecord());
	// Whatever a state kept goes with it; what a search listed too.
	_EndChaseTarget();
	_DropTrackedObject();
	_ClearBadges();
	// Must name the priority that InternActivate connected with.
	DisconnectToPostUpdate(c_iUpdatePriority);
	if (oCK7GameScene* scene = _Scene(); scene && m_bRegistered)
		scene->UnregisterHeroPipkin(GrabEntity());
	m_bRegistered = false;
	oCK7EntityCpntHittable::InternDeactivate();
}

// --- frame ------------------------------------------------------------------------------------

void oCDog::PreUpdate(oSTime const& time)
{
	// Burning and magnetic pulls run out on the dog as on any hittable.
	oCK7EntityCpntHittable::PreUpdate(time);
	// The state runs first, so the badge search below judges the state the dog is in after this
	// frame's changes.
	UpdateState(time);
	// The search is the last condition, so it runs only for a dog that is free and past the
	// waiting time. The time is stamped on a find alone: with a value of 2 and a find at 10, the
	// next search comes after 12, while a search that finds nothing is repeated on the next frame.
	if ((!GetCurrentState() || !IsBusy()) && time.m_fCurrent > m_fLastBadgeSearchTime + DogSettings().m_fTryCollectFrequency && _LookForBadges())
	{
		ChangeState(&oCDog::_AIStateCollect, time);
		m_fLastBadgeSearchTime = time.m_fCurrent;
	}
	// Comes last, so it sees the state chosen by the update and by the badge search.
	_StuckProtectionUpdate();
}

// Sends the listeners the offset from the dog to the hero and the hero's forward axis, through the
// connection made in InternActivate. Without a hero nothing is sent.
void oCDog::PostUpdate(oSTime const&)
{
	oCEntity const* gorvald = GetGorvald();
	if (!gorvald)
		return;
	m_oToGorvaldSignal.Call(oCEntityValueUnion(gorvald->GetPosition() - GrabEntity().GetPosition()));
	m_oGorvaldAxisSignal.Call(oCEntityValueUnion(gorvald->GetOrientation().ComputeAt()));
}

oTEntityValueSignal* oCDog::GrabValueSignal(int id)
{
	switch (id)
	{
	case c_iDestinationSignalId: return &m_oDestinationSignal;
	case c_iIdleWaitSignalId: return &m_oIdleWaitSignal;
	case c_iToGorvaldSignalId: return &m_oToGorvaldSignal;
	case c_iGorvaldAxisSignalId: return &m_oGorvaldAxisSignal;
	default: break;
	}
	// The dog's own ids come first, then those of the cinematic character, then the base; null
	// from the cinematic part means the id is not one of its own.
	if (oTEntityValueSignal* signal = CinematicCharacterGrabValueSignal(id))
		return signal;
	return oCK7EntityCpntHittable::GrabValueSignal(id);
}

// --- helpers ----------------------------------------------------------------------------------

oCK7GameScene* oCDog::_Scene() const { return GetEntity() ? oK7GetScene(*this) : nullptr; }

// Null without a scene, and also when the scene's entry holds no controller, so callers must test
// the result.
oCK7EntityCpntHeroController* oCDog::_GorvaldController() const
{
	oCK7GameScene* scene = _Scene();
	return scene ? scene->GrabGorvald().m_pController : nullptr;
}

oCEntity* oCDog::GetGorvald() const
{
	oCK7GameScene* scene = _Scene();
	return scene ? scene->GrabGorvald().m_pEntity : nullptr;
}

// Orders, doors and cinematics bring no time with them, so their state changes take the scene's.
// Without a scene the time of the component itself stands in.
oSTime oCDog::_SceneTimeRecord() const
{
	oCK7GameScene const* scene = _Scene();
	return scene ? scene->GetTime() : GetLastTime();
}

float oCDog::_SceneNow() const { return _SceneTimeRecord().m_fCurrent; }

void oCDog::_SwitchState(unsigned state, bool on) const { SafeSetActivateCpnt(GetStateCpnt(state), on); }

// Keeps a copy of the destination and tells the listeners in one step, so the two cannot drift
// apart.
void oCDog::_Publish(oCVec3 const& destination)
{
	m_v3Destination = destination;
	m_oDestinationSignal.Call(oCEntityValueUnion(destination));
}

void oCDog::_PublishIdleWait(bool wait)
{
	m_bIdleWait = wait;
	m_oIdleWaitSignal.Call(oCEntityValueUnion(wait));
}

// A steering that was not resolved counts as not arrived, so a state waiting on it needs another
// way out.
bool oCDog::_IsAtDestination(unsigned steering) const
{
	oCEntityCpntGoToSteering const* s = GetSteering(steering);
	return s && s->_IsAtDestination();
}

bool oCDog::_HoldsPath(unsigned steering) const
{
	oCEntityCpntGoToSteering const* s = GetSteering(steering);
	// The order matters: the mesh and the points are asked for only once the request is known to
	// be available.
	return s && s->GetRequest().IsAvailable() && s->GetRequest().GetNavMesh() && s->GetRequest().GetPointCount() >= 1;
}

void oCDog::_Face(oCVec3 const& direction)
{
	// Only the flat part counts: a direction that is nearly vertical or zero gives no heading, and
	// the dog keeps the one it has.
	if (direction.m_fX * direction.m_fX + direction.m_fZ * direction.m_fZ <= c_fMinSquareLength)
		return;
	// The height is dropped so the dog turns about the vertical axis and does not tilt towards a
	// higher or lower target.
	GrabEntity().SetOrientation(oCQuaternion::FromAtAndUp(oCVec3(direction.m_fX, 0.f, direction.m_fZ), oCVec3(0.f, 1.f, 0.f)));
}

void oCDog::_ShowPanel(bool visible) const
{
	oCK7GameScene* scene = _Scene();
	// The panel's side depends on which pad the hero has, so it is left alone until the HUD is
	// built and the hero is registered.
	if (scene && scene->IsHudBuilt() && scene->GrabGorvald().IsRegistered())
		scene->GrabHud().SetPipkinAvailable(scene->IsGorvaldFirstPad(), visible);
}

oCEntity* oCDog::_OwnerEntity(oCGlobalPositioningNode const& node)
{
	// A node is owned by a component of its entity, or by nothing the dog knows.
	oIMetaClass const* meta = node.m_oOwner.GetMetaClass();
	// The owner is held without its exact type. The downcast below is valid only after the class
	// test, and a node whose owner is gone has no target.
	bool const ofEntity = meta && node.m_oOwner.GetTarget() && meta->IsKindOf(*oCTRegisterClass<oIEntityCpnt>::MetaClass());
	return ofEntity ? static_cast<oIEntityCpnt*>(node.m_oOwner.GetTarget())->GetEntity() : nullptr;
}

// The result refers to a member that the next call overwrites, so a caller must finish with one
// list, or copy it, before asking another detector. Without the detector the list is empty.
oCTVector<oCGlobalPositioningNode const*> const& oCDog::_Detect(unsigned detector)
{
	// One buffer for every query: searched every frame, it keeps its block.
	m_aDetected.Truncate(0);
	if (oCEntityCpntGpnDetector* d = GetDetector(detector))
	{
		// The detector is switched on just for the query and off again right after it.
		SafeActivateCpnt(d);
		d->ComputeDetecteds(m_aDetected, nullptr);
		SafeDeactivateCpnt(d);
	}
	return m_aDetected;
}

// --- the heroes, the scene, doors -------------------------------------------------------------

bool oCDog::IsBusy() const
{
	// Following and wandering are the free states, which a badge may interrupt. A dog without a
	// state is not busy either.
	return GetCurrentState() && !IsCurrentState(&oCDog::_AIStateFollow) && !IsCurrentState(&oCDog::_AIStateWander);
}

// True only when an enemy was found and the dog was sent at it. With no enemy the order ends in a
// bark request and false.
bool oCDog::ExecuteOrder()
{
	m_oCalls.Add("ExecuteOrder");
	// An inactive dog has no state to leave: it takes no order.
	if (!GetCurrentState())
		return false;
	oCK7EntityCpntCrazyEnemyController* enemy = _LookForEnemies();
	if (!enemy)
	{
		RequestBark();
		return false;
	}
	// The change is forced, so a new order restarts an attack run already under way. The target is
	// set after it, so that leaving the old state cannot drop the new target.
	ChangeState(&oCDog::_AIStateMoveToAttack, _SceneTimeRecord(), true);
	_InitChaseTarget(*enemy);
	return true;
}

void oCDog::RequestBark()
{
	m_oCalls.Add("RequestBark");
	// A bark never interrupts an attack, a collection or a cinematic; the request is then just
	// recorded.
	if (IsCurrentState(&oCDog::_AIStateFollow) || IsCurrentState(&oCDog::_AIStateWander))
		ChangeState(&oCDog::_AIStateBark, _SceneTimeRecord());
}

void oCDog::DisablePipkin()
{
	m_oCalls.Add("DisablePipkin");
	// Leaving early on a second call keeps the disabled state from being entered again.
	if (!GetCurrentState() || IsCurrentState(&oCDog::_AIStateDisabled))
		return;
	ChangeState(&oCDog::_AIStateDisabled, _SceneTimeRecord());
	_ShowPanel(false);
}

void oCDog::EnablePipkin()
{
	m_oCalls.Add("EnablePipkin");
	// Acts only on a disabled dog, so a stray call cannot pull it out of an attack or a cinematic.
	// It resumes with following, whatever it did before it was disabled.
	if (!IsCurrentState(&oCDog::_AIStateDisabled))
		return;
	ChangeState(&oCDog::_AIStateFollow, _SceneTimeRecord());
	_ShowPanel(true);
}

void oCDog::SetStayStill(bool still)
{
	m_bStayStill = still;
	m_oCalls.Add("SetStayStill", still ? 1.f : 0.f);
	// Each call with true starts the idle timer afresh, even when the dog was already held still.
	if (still)
		_IdleInitTimer();
}

void oCDog::UseDoor(oCK7EntityCpntSimpleTeleportDoorController* door)
{
	m_oCalls.Add("UseDoor");
	oCK7EntityCpntSimpleTeleportDoorController const* target = door ? door->GetTargetDoor() : nullptr;
	// Only a following dog goes through: one that wanders, attacks, collects or plays a cinematic
	// stays where it is, as it does when the door has no target or is closed to the AI.
	if (!target || !door->Settings().m_bUsableByAi || !IsCurrentState(&oCDog::_AIStateFollow) || !GetEntity())
		return;
	// The dog arrives at the exit point of the target door, not of the one it used, and keeps its
	// orientation.
	GetEntity()->Teleport(target->m_v3ExitPoint, GetEntity()->GetOrientation());
}

// --- cinematic character ----------------------------------------------------------------------

bool oCDog::CinematicMoveToIsCurrentlyInThisState() const { return IsCurrentState(&oCDog::_CinematicStateMoveTo); }

bool oCDog::CinematicPlayAnimIsCurrentlyInThisState() const { return IsCurrentState(&oCDog::_CinematicStatePlayAnim); }

// Without a current state the dog is inactive and the request is dropped. With force the state is
// entered again even if it already runs.
void oCDog::_CinematicMoveToLaunchState(bool force)
{
	if (GetCurrentState())
		ChangeState(&oCDog::_CinematicStateMoveTo, _SceneTimeRecord(), force);
}

void oCDog::_CinematicPlayAnimLaunchState(bool force)
{
	if (GetCurrentState())
		ChangeState(&oCDog::_CinematicStatePlayAnim, _SceneTimeRecord(), force);
}

// Forced, so a new animation starts over when the dog is already in the playing state.
void oCDog::_CinematicCharacterChangeStateToPlayAnimStateForceRestart() { _CinematicPlayAnimLaunchState(true); }

// A cinematic ends in following, not in the state it interrupted.
void oCDog::_CinematicCharacterChangeStateToTheStandardState()
{
	if (GetCurrentState())
		_BackToFollow(_SceneTimeRecord());
}

// Stays false when the steering was not resolved, as in _IsAtDestination.
bool oCDog::_CinematicMoveToIsAtDestination() { return _IsAtDestination(S::CinematicMoveToSteering); }

// Null when Link found no component for this state; the same holds for the animation state below.
oIEntityCpnt* oCDog::_CinematicMoveToGetStateComponent() { return GetStateCpnt(S::CinematicMoveTo); }

oIEntityCpnt* oCDog::_CinematicPlayAnimGetStateComponent() { return GetStateCpnt(S::CinematicPlayAnim); }

float oCDog::_CinematicMoveToGetDefaultToTeleportTime() const { return DogSettings().m_fCinematicMoveToTeleportTime; }
