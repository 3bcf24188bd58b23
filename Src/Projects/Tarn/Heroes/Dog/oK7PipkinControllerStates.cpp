// The dog companion's states, the searches that start them (badges, bones,
// enemies), the idle timers and the stuck protection.
#include <cmath>

#include "GameEntity/Move/oEntityCpntGoToSteering.h"
#include "GameEntity/Positioning/oEntityCpntGpnDetector.h"
#include "GameEntity/oEntity.h"
#include "Reflection/oRegisterClass.h"
#include "Spatial/Positioning/oGlobalPositioningNode.h"
#include "Tarn/Enemies/oK7EnemyController.h"
#include "Tarn/Heroes/Dog/oK7PipkinController.h"
#include "Tarn/Heroes/oK7HeroController.h"
#include "Tarn/Scene/oK7GameScene.h"
#include "Tarn/World/oK7EntityCpntCollectible.h"

// Runs the dog's behaviour as a state machine centred on follow: idle time leads from there to
// wandering, a bone near Gorvald to circling it, and wander, bark, bone, badge and chase states
// fall back to follow when done. States steer by publishing a destination; arrival is then read
// from the steering that belongs to the state. Searches fill the target members before or during a
// state, and each target is listened to for destruction, so every exit that ends a search or chase
// must also release its target. The stuck record is shared by all moving states, which restart it
// on entry.
typedef oCK7EntityCpntPipkinController oCDog;

namespace
{
	constexpr float c_fDogPi = 3.14159265f;

	float DogSquaredLength(oCVec3 const& v) { return v.m_fX * v.m_fX + v.m_fY * v.m_fY + v.m_fZ * v.m_fZ; }

	// The unit vector, or the raw one when it is (nearly) zero.
	oCVec3 DogUnitOrRaw(oCVec3 const& v)
	{
		float const sq = DogSquaredLength(v);
		return sq > oCDog::c_fMinSquareLength ? v * (1.f / std::sqrt(sq)) : v;
	}

	// Into [-pi, pi) by one step of 2 pi.
	float DogWrap(float a)
	{
		if (a >= c_fDogPi)
			return a - 2.f * c_fDogPi;
		if (a < -c_fDogPi)
			return a + 2.f * c_fDogPi;
		return a;
	}

	// Heading about the vertical axis: 0 along +Z, pi/2 along +X. An exact pi from atan2 is
	// wrapped to -pi, which keeps the result in the range DogWrap's callers rely on. A forward
	// axis with no horizontal part gives pi/2.
	float DogHeading(oCEntity const& entity)
	{
		oCVec3 const at = entity.GetOrientation().ComputeAt();
		if (std::fabs(at.m_fZ) < 1e-6f)
			return at.m_fX >= 0.f ? c_fDogPi * 0.5f : -c_fDogPi * 0.5f;
		return DogWrap(std::atan2(at.m_fX, at.m_fZ));
	}

	// Looks the component up by T's own meta class, which is what makes the static cast valid.
	// Callers treat null as an entity without such a component and skip it.
	template <class T>
	T* DogFirstOf(oCEntity& entity)
	{
		return static_cast<T*>(entity.FindFirstEntityCpnt(*oCTRegisterClass<T>::MetaClass(), oCHashId(), false));
	}
} // namespace

// Linear between the two bounds: with 4 and 7, a fraction of 0.5 gives 5.5. The bounds may be
// negative, as the attack angle's are.
float oCDog::_Random(float a, float b) const { return a + (b - a) * oCK7HeroRandom::Fraction(); }

void oCDog::_BackToFollow(oSTime const& time)
{
	// Entering follow switches its state component on and restarts the idle timers.
	ChangeState(&oCDog::_AIStateFollow, time);
}

char const* oCDog::GetStateName() const
{
	struct oSName
	{
		oTState m_pState;
		char const* m_szName;
	};
	// A state added to the class needs a row here too; without one its name is reported as the
	// empty string.
	static oSName const names[] = {{&oCDog::_AIStateFollow, "_AIStateFollow"}, {&oCDog::_AIStateWander, "_AIStateWander"},
		{&oCDog::_AIStateBark, "_AIStateBark"}, {&oCDog::_AIStateFollowTrack, "_AIStateFollowTrack"},
		{&oCDog::_AIStateCollect, "_AIStateCollect"}, {&oCDog::_AIStateMoveToAttack, "_AIStateMoveToAttack"},
		{&oCDog::_AIStateAttack, "_AIStateAttack"}, {&oCDog::_AIStateDisabled, "_AIStateDisabled"},
		{&oCDog::_CinematicStateMoveTo, "_CinematicStateMoveTo"}, {&oCDog::_CinematicStatePlayAnim, "_CinematicStatePlayAnim"}};
	for (oSName const& n : names)
		if (IsCurrentState(n.m_pState))
			return n.m_szName;
	return "";
}

// --- idle timers ------------------------------------------------------------------------------

void oCDog::_IdleInitTimer()
{
	S const& s = DogSettings();
	m_fStillTime = 0.f;
	m_fNextIdleWaitTime = _Random(s.m_fMinTimeIdleWaitingLaunch, s.m_fMaxTimeIdleWaitingLaunch);
	m_fNextWanderTime = _Random(s.m_fMinTimeIdleWanderLaunch, s.m_fMaxTimeIdleWanderLaunch);
}

// Called from follow's update only. The wait signal is raised at the end of one call and lowered
// at the start of the next, so it works as a pulse. With a deadline of 5 s, the call that reaches
// 5 s publishes true; the next one publishes false and sets a new deadline between 9 and 12 s with
// the default settings.
void oCDog::_IdleUpdateTimerAndStartWaitOrWanderIfNeeded(oSTime const& time)
{
	S const& s = DogSettings();
	// Lowering the signal comes before the wander test, so a wander launched in this same call
	// does not start with the wait still raised.
	if (m_fStillTime >= m_fNextIdleWaitTime)
	{
		_PublishIdleWait(false);
		m_fNextIdleWaitTime = m_fStillTime + _Random(s.m_fMinTimeIdleWaitingLaunch, s.m_fMaxTimeIdleWaitingLaunch);
	}
	if (m_fStillTime >= m_fNextWanderTime)
	{
		ChangeState(&oCDog::_AIStateWander, time, true);
		m_fNextIdleWaitTime = m_fStillTime + _Random(s.m_fMinTimeIdleWaitingLaunch, s.m_fMaxTimeIdleWaitingLaunch);
	}
	oCVec3 const v = GrabEntity().ComputeCurVelocity();
	// Any movement at all, even the smallest, restarts the still time and redraws the wait
	// deadline. The wander deadline is kept, so it then has to be reached again from zero.
	if (v.m_fX != 0.f || v.m_fY != 0.f || v.m_fZ != 0.f)
	{
		m_fStillTime = 0.f;
		m_fNextIdleWaitTime = _Random(s.m_fMinTimeIdleWaitingLaunch, s.m_fMaxTimeIdleWaitingLaunch);
	}
	else
		m_fStillTime += time.m_fDelta;
	if (m_fStillTime >= m_fNextIdleWaitTime)
		_PublishIdleWait(true);
}

// --- stuck protection -------------------------------------------------------------------------

void oCDog::_StuckProtectionUpdate()
{
	float const delta = DogSettings().m_fMaxMoveDeltaConsiderStuck;
	if (DogSquaredLength(GrabEntity().GetPosition() - m_v3LastProgressPosition) >= delta * delta)
		_StuckProtectionReset();
}

void oCDog::_StuckProtectionReset()
{
	m_fLastProgressTime = _SceneNow();
	m_v3LastProgressPosition = GrabEntity().GetPosition();
}

// Tells only that the dog has not moved away for too long, whatever the reason. A dog that has
// arrived and waits is reported as stuck too, so a state with a planned wait must test arrival as
// well.
bool oCDog::_StuckProtectionIsStuck() const
{
	return _SceneNow() > m_fLastProgressTime + DogSettings().m_fMaxStuckTimeConsiderDestinationUnreachable;
}

// --- follow -----------------------------------------------------------------------------------

void oCDog::_AIStateFollow(oStateEvent::EType event, oSTime const& time)
{
	switch (event)
	{
	case oStateEvent::Enter:
		_SwitchState(S::Follow, true);
		_IdleInitTimer();
		return;
	case oStateEvent::Exit: _SwitchState(S::Follow, false); return;
	case oStateEvent::Update: break;
	}
	oCEntity* gorvald = GetGorvald();
	oCK7EntityCpntHeroController* controller = _GorvaldController();
	// While Gorvald is missing or busy the last destination stands, the idle timers do not
	// advance, and neither the bone search nor the teleport runs.
	if (!gorvald || !controller || controller->IsBusy())
		return;
	oCVec3 const g = gorvald->GetPosition();
	// The goal lies 1 m from Gorvald on the dog's own side, so the dog stops short of him and does
	// not cross to his other side. When they are nearly at the same place the raw vector is kept,
	// and the goal becomes the dog's present position.
	oCVec3 const u = DogUnitOrRaw(GrabEntity().GetPosition() - g);
	_Publish(g + u);
	if (!m_bStayStill)
	{
		_IdleUpdateTimerAndStartWaitOrWanderIfNeeded(time);
		// The search leaves the found bone in the tracked members, where the bone state's entry
		// reads it. It runs after the idle step, so a bone wins over a wander launched in the same
		// update.
		if (_LookForTrack())
		{
			ChangeState(&oCDog::_AIStateFollowTrack, _SceneTimeRecord());
			return;
		}
	}
	// Last resort for a dog left behind: it must be beyond the limit (40 m by default), hold no
	// path, and have a landing spot on the navigation mesh. A dog that is far away but still has a
	// path keeps running.
	float const far = DogSettings().m_fTeleportDistFromGorvald;
	if (DogSquaredLength(GrabEntity().GetPosition() - g) > far * far && !_HoldsPath(S::FollowSteering) &&
		controller->IsPositionOnValidNavMesh(g + u))
		GrabEntity().Teleport(g + u, GrabEntity().GetOrientation());
}

// --- wander -----------------------------------------------------------------------------------

void oCDog::_PublishWanderPoint()
{
	oCEntity const* gorvald = GetGorvald();
	if (!gorvald)
		return;
	S const& s = DogSettings();
	oCVec3 d(2.f * oCK7HeroRandom::Fraction() - 1.f, 0.f, 2.f * oCK7HeroRandom::Fraction() - 1.f);
	d = DogUnitOrRaw(d);
	oCVec3 const dog = GrabEntity().GetPosition();
	oCVec3 const g = gorvald->GetPosition();
	oCVec3 t = dog + GrabEntity().GetOrientation().ComputeAt() + DogUnitOrRaw(g - dog) * 0.3f + d * 0.4f;
	oCVec3 away = t - g;
	float const distance = std::sqrt(DogSquaredLength(away));
	if (distance > s.m_fWanderMaxRadius)
		t = g + away * (s.m_fWanderMaxRadius / distance);
	else if (distance < s.m_fWanderMinRadius)
	{
		// On Gorvald himself the draw's direction (or +Z) takes the place of the line.
		if (DogSquaredLength(away) <= c_fMinSquareLength)
			away = DogSquaredLength(d) > c_fMinSquareLength ? d : oCVec3(0.f, 0.f, 1.f);
		t = g + DogUnitOrRaw(away) * s.m_fWanderMinRadius;
	}
	_Publish(t);
}

void oCDog::_AIStateWander(oStateEvent::EType event, oSTime const& time)
{
	S const& s = DogSettings();
	oCEntity const* gorvald = GetGorvald();
	switch (event)
	{
	case oStateEvent::Enter:
		_SwitchState(S::Wander, true);
		_PublishWanderPoint();
		m_fWanderDuration = _Random(s.m_fMinWanderTime, s.m_fMaxWanderTime);
		m_fWanderTime = 0.f;
		// The reference for ending the spell is where Gorvald stood at entry, not his place in the
		// previous frame, so even a slow walk ends it once it adds up.
		if (gorvald)
			m_v3WanderGorvaldStart = gorvald->GetPosition();
		_StuckProtectionReset();
		return;
	case oStateEvent::Exit: _SwitchState(S::Wander, false); return;
	case oStateEvent::Update: break;
	}
	if (!gorvald)
		return;
	m_fWanderTime += time.m_fDelta;
	if (_IsAtDestination(S::WanderSteering))
		_PublishWanderPoint();
	float const end = S::c_fWanderGorvaldMoveEnd;
	// A stuck dog gives up the whole spell here and gets no other point; arriving, in contrast,
	// just draws the next one. Follow's entry then restarts the idle timers.
	bool const keep = !_StuckProtectionIsStuck() && DogSquaredLength(gorvald->GetPosition() - m_v3WanderGorvaldStart) <= end * end &&
					  m_fWanderTime < m_fWanderDuration;
	if (!keep)
		ChangeState(&oCDog::_AIStateFollow, time);
}

// --- bark, disabled ---------------------------------------------------------------------------

void oCDog::_AIStateBark(oStateEvent::EType event, oSTime const& time)
{
	switch (event)
	{
	case oStateEvent::Enter: _SwitchState(S::Bark, true); break;
	case oStateEvent::Exit: _SwitchState(S::Bark, false); break;
	// The length of the bark is set by its state component, which ends the state by deactivating
	// itself.
	case oStateEvent::Update:
		// A missing bark component counts as a bark already over.
		if (!GetStateCpnt(S::Bark) || !GetStateCpnt(S::Bark)->IsActivated())
			_BackToFollow(time);
		break;
	}
}

// Update does nothing, so this state never ends by itself; it takes a state change from outside.
void oCDog::_AIStateDisabled(oStateEvent::EType event, oSTime const&)
{
	if (event != oStateEvent::Update)
		_SwitchState(S::Disabled, event == oStateEvent::Enter);
}

// --- bone track -------------------------------------------------------------------------------

void oCDog::_DropTrackedObject()
{
	if (m_pTrackedEntity)
		m_pTrackedEntity->m_oDestroyedSignal.Remove(this, &oCDog::_TrackedObjectDestroyed);
	m_pTrackedEntity = nullptr;
	m_pTrackedObject = nullptr;
}

void oCDog::_TrackedObjectDestroyed(oCEntity&) { _DropTrackedObject(); }

// Takes the first bone in the detector's order whose own range reaches Gorvald; the distance to
// the dog plays no part. The former bone is dropped first, so its listener is not added twice.
// When the scene forbids the search, the tracked bone is left in place and the caller's state has
// to let it go.
bool oCDog::_LookForTrack()
{
	oCK7GameScene const* scene = _Scene();
	if (!scene || !scene->IsStarted() || scene->PlayerIsInCombat() || !scene->IsDolmarAvailable())
		return false;
	_DropTrackedObject();
	oCEntity const* gorvald = GetGorvald();
	for (oCGlobalPositioningNode const* node : _Detect(S::TrackObjectDetector))
	{
		oCEntity* entity = node ? _OwnerEntity(*node) : nullptr;
		oCK7EntityCpntCollectible* bone = entity ? DogFirstOf<oCK7EntityCpntCollectible>(*entity) : nullptr;
		if (!bone || !bone->GetSettings() || bone->Settings().m_eType != c_iCollectibleBone || !gorvald)
			continue;
		float const r = bone->Settings().m_fDogTrackRange;
		oCVec3 const d = entity->GetPosition() - gorvald->GetPosition();
		// The per-axis test also refuses a negative range: with r = -2 it rejects every bone,
		// whereas the squared test alone would compare against 4 and accept near ones.
		if (std::fabs(d.m_fX) > r || std::fabs(d.m_fY) > r || std::fabs(d.m_fZ) > r || DogSquaredLength(d) > r * r)
			continue;
		m_pTrackedObject = bone;
		m_pTrackedEntity = entity;
		entity->m_oDestroyedSignal.Add(this, &oCDog::_TrackedObjectDestroyed);
		return true;
	}
	return false;
}

void oCDog::_SetNewDestinationAroundTrackedObject()
{
	if (!m_pTrackedObject || !m_pTrackedEntity)
		return;
	// A random point on the circle at the bone's height; an angle of pi/2 with a radius of 2 m
	// gives the bone's position plus (2, 0, 0).
	float const a = 2.f * c_fDogPi * oCK7HeroRandom::Fraction();
	_Publish(m_pTrackedEntity->GetPosition() + oCVec3(std::sin(a), 0.f, std::cos(a)) * m_pTrackedObject->Settings().m_fDogCircleRadius);
}

void oCDog::_AIStateFollowTrack(oStateEvent::EType event, oSTime const& time)
{
	switch (event)
	{
	case oStateEvent::Enter:
		_SwitchState(S::FollowTrack, true);
		if (oCEntity const* gorvald = GetGorvald())
			_Face(gorvald->GetPosition() - GrabEntity().GetPosition());
		_StuckProtectionReset();
		_SetNewDestinationAroundTrackedObject();
		m_fTimeAtPoint = 0.f;
		return;
	case oStateEvent::Exit:
		_DropTrackedObject();
		_SwitchState(S::FollowTrack, false);
		return;
	case oStateEvent::Update: break;
	}
	oCK7GameScene const* scene = _Scene();
	// The search is repeated in each update, so the state ends as soon as no bone is in range of
	// Gorvald any more. It may also swap the tracked bone for another; the destination then
	// changes only at the next draw.
	if (!m_pTrackedObject || !GetSteering(S::FollowTrackSteering) || !_LookForTrack() || (scene && scene->PlayerIsInCombat()))
	{
		_BackToFollow(time);
		return;
	}
	bool const arrived = _IsAtDestination(S::FollowTrackSteering);
	if (arrived)
		m_fTimeAtPoint += time.m_fDelta;
	// Arrival must be excluded: the default wait at a point is 4 s but a motionless dog counts as
	// stuck after 3 s, so each wait would otherwise be cut short.
	bool const stuck = _StuckProtectionIsStuck() && GetSteering(S::FollowTrackSteering)->IsActivated() && !arrived;
	if (m_fTimeAtPoint > DogSettings().m_fWaitTimeAtEndTrack || stuck)
	{
		_SetNewDestinationAroundTrackedObject();
		// After a wait the record is old enough to read as stuck. Without this reset the new point
		// would be abandoned in the next update, before the dog could set off.
		_StuckProtectionReset();
		m_fTimeAtPoint = 0.f;
	}
}

// --- badges -----------------------------------------------------------------------------------

void oCDog::_ClearBadges()
{
	for (oCEntity* entity : m_apBadges)
		if (entity)
			entity->m_oDestroyedSignal.Remove(this, &oCDog::_CollectibleDestroyed);
	m_apBadges.Truncate(0);
	m_pCollectTarget = nullptr;
	m_pCollectTargetEntity = nullptr;
}

void oCDog::_RemoveBadge(oCEntity& entity)
{
	entity.m_oDestroyedSignal.Remove(this, &oCDog::_CollectibleDestroyed);
	m_apBadges.FindAndRemove(&entity);
	if (m_pCollectTargetEntity == &entity)
	{
		m_pCollectTarget = nullptr;
		m_pCollectTargetEntity = nullptr;
	}
}

// The target is forgotten even if another badge was destroyed; the collect state then picks the
// closest of those left in its next update.
void oCDog::_CollectibleDestroyed(oCEntity& entity)
{
	m_pCollectTarget = nullptr;
	m_pCollectTargetEntity = nullptr;
	_RemoveBadge(entity);
}

// Rebuilds the list from nothing, dropping the current target. Without a controller or detector it
// returns early and leaves the old list alone.
bool oCDog::_LookForBadges()
{
	oCK7EntityCpntHeroController* controller = _GorvaldController();
	if (!controller || !GetDetector(S::CollectibleDetector))
		return false;
	_ClearBadges();
	oCVec3 const from = GrabEntity().GetPosition();
	for (oCGlobalPositioningNode const* node : _Detect(S::CollectibleDetector))
	{
		oCEntity* entity = node ? _OwnerEntity(*node) : nullptr;
		oCK7EntityCpntCollectible* badge = entity ? DogFirstOf<oCK7EntityCpntCollectible>(*entity) : nullptr;
		// Only badges whose life time runs are taken. The duplicate test keeps an entity that owns
		// several nodes from being listened to twice, and the path query comes last so that it is
		// made only for nodes that passed the rest.
		if (!badge || !badge->GetSettings() || badge->Settings().m_eType != c_iCollectibleBadge || !badge->IsLifeTimed() ||
			m_apBadges.Find(entity) || !controller->_CanFindPathOnNavMesh(from, node->m_v3Position))
			continue;
		m_apBadges.AddCopy(entity);
		entity->m_oDestroyedSignal.Add(this, &oCDog::_CollectibleDestroyed);
	}
	return !m_apBadges.IsEmpty();
}

// Closest in a straight line, not by path length. On equal distances the badge listed first stays.
oCK7EntityCpntCollectible* oCDog::_GetClosestCollectible() const
{
	oCVec3 const at = GrabEntity().GetPosition();
	oCEntity* best = nullptr;
	float bestDistance = 0.f;
	for (oCEntity* entity : m_apBadges)
	{
		if (!entity)
			continue;
		float const d = DogSquaredLength(entity->GetPosition() - at);
		if (!best || d < bestDistance)
		{
			best = entity;
			bestDistance = d;
		}
	}
	return best ? DogFirstOf<oCK7EntityCpntCollectible>(*best) : nullptr;
}

void oCDog::_AIStateCollect(oStateEvent::EType event, oSTime const& time)
{
	auto pick = [this] {
		m_pCollectTarget = _GetClosestCollectible();
		m_pCollectTargetEntity = m_pCollectTarget ? m_pCollectTarget->GetEntity() : nullptr;
		if (m_pCollectTargetEntity)
			_Publish(m_pCollectTargetEntity->GetPosition());
	};
	switch (event)
	{
	case oStateEvent::Enter:
		_SwitchState(S::Collect, true);
		pick();
		_StuckProtectionReset();
		return;
	case oStateEvent::Exit:
		// Leaving for any reason lets all badges go, so returning to this state needs a new
		// search. The time noted next is that of the end of collecting.
		_ClearBadges();
		m_fLastBadgeSearchTime = time.m_fCurrent;
		_SwitchState(S::Collect, false);
		return;
	case oStateEvent::Update: break;
	}
	if (!GetSteering(S::CollectSteering))
	{
		ChangeState(&oCDog::_AIStateFollow, time);
		return;
	}
	if (!m_pCollectTarget)
	{
		pick();
		if (!m_pCollectTarget)
		{
			ChangeState(&oCDog::_AIStateFollow, time);
			return;
		}
	}
	oCEntity* const entity = m_pCollectTargetEntity;
	if (_IsAtDestination(S::CollectSteering))
	{
		// Removing the badge clears the target member, hence the local copy. It is done before the
		// pickup so that the dog no longer listens to the entity if the pickup destroys it.
		oCK7EntityCpntCollectible* const badge = m_pCollectTarget;
		_RemoveBadge(*entity);
		badge->ForcePickupBadge();
	}
	else if (_StuckProtectionIsStuck())
	{
		// A badge that can't be reached is struck off the list, and the reset gives the next one
		// its full time before it is judged.
		_RemoveBadge(*entity);
		_StuckProtectionReset();
	}
}

// --- enemies ----------------------------------------------------------------------------------

bool oCDog::_FaceGorvaldBetter(oCEntity const& gorvald, oCEntity const& a, oCEntity const& b)
{
	float const g = DogHeading(gorvald);
	return std::fabs(DogWrap(DogHeading(a) - g)) > std::fabs(DogWrap(DogHeading(b) - g));
}

// Enemies already marked as chased are passed over, and that includes the one the dog itself is
// after. Null means no enemy qualified or a needed component is missing.
oCK7EntityCpntCrazyEnemyController* oCDog::_LookForEnemies()
{
	oCK7EntityCpntHeroController* controller = _GorvaldController();
	oCEntity const* gorvald = GetGorvald();
	if (!controller || !gorvald || !GetDetector(S::EnemyDetector))
		return nullptr;
	oCVec3 const from = GrabEntity().GetPosition();
	oCK7EntityCpntCrazyEnemyController* best = nullptr;
	for (oCGlobalPositioningNode const* node : _Detect(S::EnemyDetector))
	{
		oCEntity* entity = node ? _OwnerEntity(*node) : nullptr;
		oCK7EntityCpntCrazyEnemyController* enemy = entity ? DogFirstOf<oCK7EntityCpntCrazyEnemyController>(*entity) : nullptr;
		// One the chase would give up at once (dead, asleep, flying) is no
		// target either: the order would be paid for nothing.
		if (!enemy || enemy->IsChased() || !_CanBeChased(*enemy) || !controller->_CanFindPathOnNavMesh(from, node->m_v3Position))
			continue;
		if (!best || _FaceGorvaldBetter(*gorvald, best->GrabEntity(), *entity))
			best = enemy;
	}
	return best;
}

void oCDog::_DrawAttackOffset()
{
	// The angle is half the arc to either side of straight behind. With the default of pi, a = 0
	// gives (0, 0, -0.6) and a = pi/2 gives (-0.6, 0, 0), the enemy's flank. The offset is in the
	// enemy's own frame, so users must rotate it by his orientation.
	float const half = DogSettings().m_fBackAttackAngle * 0.5f;
	float const a = _Random(-half, half);
	// (0, 0, -1) turned about +Y by a.
	m_v3AttackOffset = oCVec3(-std::sin(a), 0.f, -std::cos(a)) * c_fAttackOffset;
}

void oCDog::_InitChaseTarget(oCK7EntityCpntCrazyEnemyController& enemy)
{
	// The former target is released before the new one is marked. If both are the same enemy, the
	// mark is cleared and then set again, so it ends up right.
	_EndChaseTarget();
	m_pTargetEnemy = &enemy;
	m_pTargetEnemyEntity = enemy.GetEntity();
	if (m_pTargetEnemyEntity)
		m_pTargetEnemyEntity->m_oDestroyedSignal.Add(this, &oCDog::_TargetAttackDestroyed);
	_DrawAttackOffset();
	if (m_pTargetEnemyEntity)
		_Publish(m_pTargetEnemyEntity->GetPosition() + m_pTargetEnemyEntity->GetOrientation().TransformVector(m_v3AttackOffset));
	enemy.SetIsChased(true);
	// The first bite of a chase needs no cool-down; only later ones wait.
	m_fBiteCooldown = 0.f;
}

// Can be called without a target, in which case it does nothing. The member is cleared before the
// enemy is told, so nothing reached through that call finds the old target here.
void oCDog::_EndChaseTarget()
{
	if (m_pTargetEnemyEntity)
		m_pTargetEnemyEntity->m_oDestroyedSignal.Remove(this, &oCDog::_TargetAttackDestroyed);
	m_pTargetEnemyEntity = nullptr;
	if (oCK7EntityCpntCrazyEnemyController* enemy = m_pTargetEnemy)
	{
		m_pTargetEnemy = nullptr;
		enemy->SetIsChased(false);
	}
}

void oCDog::_TargetAttackDestroyed(oCEntity&)
{
	// The entity's components are gone when it signals its destruction: the
	// controller is forgotten, not asked to drop its chased mark.
	m_pTargetEnemy = nullptr;
	_EndChaseTarget();
}

bool oCDog::_CanBeChased(oCK7EntityCpntCrazyEnemyController const& enemy)
{
	return !enemy.IsStateDead() && !enemy.IsStateEntitySleep() && !enemy.IsStateFlying();
}

bool oCDog::_IsTargetStillValid() const { return m_pTargetEnemy && _CanBeChased(*m_pTargetEnemy); }

// Returns true when the dog may bite: in place behind the enemy and cooled down. The destination
// is published anew each time because the enemy moves and turns. The cool-down runs only here, so
// it elapses during the approach, not during the bite.
bool oCDog::_UpdateChaseTarget(oSTime const&)
{
	if (!m_pTargetEnemyEntity)
		return false;
	oCVec3 const offset = m_pTargetEnemyEntity->GetOrientation().TransformVector(m_v3AttackOffset);
	_Publish(m_pTargetEnemyEntity->GetPosition() + offset);
	m_fBiteCooldown -= _SceneTimeRecord().m_fDelta;
	if (!_IsAtDestination(S::AttackSteering) || m_fBiteCooldown > 0.f)
		return false;
	// The offset points from the enemy to the dog's place, so its opposite turns the dog towards
	// the enemy.
	_Face(oCVec3(0.f, 0.f, 0.f) - offset);
	return true;
}

void oCDog::_AIStateMoveToAttack(oStateEvent::EType event, oSTime const& time)
{
	switch (event)
	{
	case oStateEvent::Enter:
		_SwitchState(S::MoveToAttack, true);
		_StuckProtectionReset();
		return;
	case oStateEvent::Exit:
		// Any exit other than the hand-over to the bite ends the chase and frees the enemy for
		// another one.
		if (!m_bSwitchingAttack)
			_EndChaseTarget();
		_SwitchState(S::MoveToAttack, false);
		return;
	case oStateEvent::Update: break;
	}
	// An order given in the frame's updates before the steering's own has
	// searched no path yet: no path is judged before that search.
	oCEntityCpntGoToSteering const* steering = GetSteering(S::AttackSteering);
	bool const searched = !steering || steering->HasSearched();
	// Waiting out the cool-down also counts as standing still. The default 1 s is over well before
	// the 3 s stuck limit; a cool-down set above that limit would end the chase of a motionless
	// enemy.
	if (!_IsTargetStillValid() || _StuckProtectionIsStuck() || (searched && !_HoldsPath(S::AttackSteering)))
	{
		_BackToFollow(time);
		return;
	}
	if (_UpdateChaseTarget(time))
	{
		// The flag must be up only during the state change, as the exit code reads it to keep the
		// target. Left raised, it would let a later exit leave the enemy marked as chased.
		m_bSwitchingAttack = true;
		ChangeState(&oCDog::_AIStateAttack, time);
		m_bSwitchingAttack = false;
	}
}

void oCDog::_UpdateAttackingTarget(oSTime const& time)
{
	if (!m_pTargetEnemyEntity)
		return;
	oCVec3 const at = GrabEntity().GetPosition();
	oCVec3 const toward = DogUnitOrRaw(m_pTargetEnemyEntity->GetPosition() - at);
	// The dog closes in at 1.2 m/s during the bite, for example 0.02 m in a frame of 1/60 s.
	// Almost on top of the enemy the direction is no longer normalised and the step fades to
	// nearly nothing.
	GrabEntity().MoveTo(at + toward * (c_fBiteApproach * time.m_fDelta));
	_Face(toward);
}

void oCDog::_AIStateAttack(oStateEvent::EType event, oSTime const& time)
{
	switch (event)
	{
	case oStateEvent::Enter: _SwitchState(S::Attack, true); return;
	case oStateEvent::Exit:
		_SwitchState(S::Attack, false);
		if (!m_bSwitchingAttack)
			_EndChaseTarget();
		// Set at the end of the bite, together with a new place behind the enemy, so successive
		// bites come from different angles. A new chase clears the cool-down again.
		m_fBiteCooldown = DogSettings().m_fSuccessiveAttackCooldown;
		_DrawAttackOffset();
		return;
	case oStateEvent::Update: break;
	}
	// Checked before the bite's progress, so an enemy that dies, falls asleep or takes off in
	// mid-bite ends the attack at once.
	if (!_IsTargetStillValid())
	{
		_BackToFollow(time);
		return;
	}
	// The state component's activation is the measure of the bite; a missing component counts as a
	// bite already over.
	if (GetStateCpnt(S::Attack) && GetStateCpnt(S::Attack)->IsActivated())
	{
		_UpdateAttackingTarget(time);
		return;
	}
	// The bite is over: a new place behind the enemy, the cool-down, another bite.
	m_bSwitchingAttack = true;
	ChangeState(&oCDog::_AIStateMoveToAttack, time);
	m_bSwitchingAttack = false;
}

// --- cinematic states -------------------------------------------------------------------------

void oCDog::_CinematicStateMoveTo(oStateEvent::EType event, oSTime const& time)
{
	switch (event)
	{
	case oStateEvent::Enter: _CinematicMoveToStateEnter(); break;
	case oStateEvent::Update: _CinematicMoveToStateUpdate(time); break;
	case oStateEvent::Exit: _CinematicMoveToStateLeave(); break;
	}
}

void oCDog::_CinematicStatePlayAnim(oStateEvent::EType event, oSTime const& time)
{
	switch (event)
	{
	case oStateEvent::Enter: _CinematicPlayAnimStateEnter(); break;
	case oStateEvent::Update: _CinematicPlayAnimStateUpdate(time); break;
	case oStateEvent::Exit: _CinematicPlayAnimStateLeave(); break;
	}
}
