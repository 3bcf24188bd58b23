// The enemy controller moving its entity itself: thrown (with its bounces
// off walls and the enemies it knocks over), knocked into the air (the
// landing point drawn first, rise and fall of the same height), carried by a
// hero, and slipping on slippery or steep ground.
#include <algorithm>
#include <cmath>

#include "Engine/Objects/oGameNamedEvent.h"
#include "GameEntity/Body/oEntityCpntCollisionVolume.h"
#include "GameEntity/Combat/oEntityCpntHitPoint.h"
#include "GameEntity/Positioning/oEntityCpntGpn.h"
#include "GameEntity/Positioning/oEntityCpntGpnDetector.h"
#include "GameEntity/oEntity.h"
#include "Physics/oPhysicWorld.h"
#include "Reflection/oRegisterClass.h"
#include "Tarn/Enemies/oK7EnemyController.h"
#include "Tarn/Enemies/oK7EnemySpawner.h"
#include "Tarn/Enemies/oK7Random.h"
#include "Tarn/FrontEnd/oK7PlayerProgression.h"
#include "Tarn/Heroes/Character/oK7EntityCpntPhysic.h"
#include "Tarn/Heroes/Combat/oK7Damage.h"
#include "Tarn/Heroes/oK7HeroController.h"
#include "Tarn/Scene/oK7GameScene.h"
#include "Tarn/Scene/oK7PhysicsUtils.h"

namespace
{
	typedef oCK7EntityCpntCrazyEnemyController oCThrowEnemy;

	constexpr float c_fThrowRayLift = 0.25f;   // [Units: m] the throw's ray runs this high
	constexpr float c_fThrowWallBack = 0.2f;   // [Units: m] a stop short of the wall
	constexpr float c_fThrowStuckStep = 0.05f; // [Units: m]
	constexpr float c_fThrowStuckTime = 0.5f;  // [Units: s]
	// Compared with the absolute Y of a unit contact normal, so only surfaces within about 14.5
	// degrees of vertical count as walls; floors and ramps never cause a bounce.
	constexpr float c_fThrowWallNormalY = 0.25f;
	constexpr float c_fThrowMinStun = 10.f;        // [Units: s]
	constexpr unsigned c_uThrowTouchAchieved = 10; // more touches than this in one throw
	// Tested with >=, so the sixth rethrow already qualifies, whereas the touch limit above needs
	// an eleventh touch.
	constexpr unsigned c_uPassAchieved = 6;
	constexpr unsigned c_uAchThrowOnce = 16;
	constexpr unsigned c_uAchPass = 20;
	constexpr unsigned c_uUpgradedThrowItem = 18;
	constexpr unsigned c_uFlyTries = 3;
	// Both users start the ray 1 m above the tested point and end it 99 m below that point.
	constexpr float c_fFlyRayUp = 1.f, c_fFlyRayDown = 100.f; // [Units: m]
	constexpr float c_fThrowPi = 3.14159265f;
	constexpr float c_fThrowMinStepHalf = 0.01f; // [Units: m] thinner volumes fly in one step a frame
	// Bounds the ray casts and collision passes spent in one frame; beyond it each step covers
	// more ground.
	constexpr unsigned c_uThrowMaxSteps = 16;

	template <class T>
	T* ThrowFind(oCEntity const* entity)
	{
		return entity ? static_cast<T*>(entity->FindFirstEntityCpnt(*oCTRegisterClass<T>::MetaClass(), oCHashId(), false)) : nullptr;
	}
	// Squared horizontal distance: callers must compare it with a squared threshold, and height
	// differences do not count.
	float ThrowXZ2(oCVec3 const& a, oCVec3 const& b)
	{
		float const x = a.m_fX - b.m_fX, z = a.m_fZ - b.m_fZ;
		return x * x + z * z;
	}
	bool ThrowFinite(oCVec3 const& v) { return std::isfinite(v.m_fX) && std::isfinite(v.m_fY) && std::isfinite(v.m_fZ); }
	void ThrowRaise(oCEntity& entity, char const* name) { entity.TriggerEvent(oCGameNamedEvent(oCTStr<char>(name))); }
	// The entity a physics object's user data names: itself, or a component's.
	oCEntity* ThrowOwnerEntity(oCTypedPtr const& data)
	{
		oIMetaClass const* meta = data.GetMetaClass();
		if (!meta || !data.GetTarget())
			return nullptr;
		if (meta->IsKindOf(*oCTRegisterClass<oCEntity>::MetaClass()))
			return static_cast<oCEntity*>(data.GetTarget());
		if (meta->IsKindOf(*oCTRegisterClass<oIEntityCpnt>::MetaClass()))
			return static_cast<oIEntityCpnt*>(data.GetTarget())->GetEntity();
		return nullptr;
	}
	// A trigger or another ghost: nothing solid to bounce off.
	bool ThrowIsGhost(oIPhysicObject const* object)
	{
		// The range test relies on the ghost kinds standing next to each other in the enum,
		// between GhostBox and GhostShapeList.
		int const kind = object ? object->GetKind() : oSPhysicObjectKind::Count;
		return kind >= oSPhysicObjectKind::GhostBox && kind <= oSPhysicObjectKind::GhostShapeList;
	}
	// A hittable that lets thrown enemies through (its destructible filter).
	bool ThrowPassesThrown(oCEntity const* entity)
	{
		oCK7EntityCpntHittable const* hittable = ThrowFind<oCK7EntityCpntHittable>(entity);
		// A null entity, or one without a hittable, gives false and therefore blocks the throw
		// like plain scenery.
		return hittable && hittable->GetHittableFilter(oSK7EntityCpntHittableFilter::Destructible);
	}
	// The nearest hit of the throw's ray that stops it: something solid
	// facing the throw that does not let thrown enemies through.
	struct oSThrowRayHit
	{
		oCVec3 m_v3Direction;
		// Starts beyond the end of the ray, so a value still above 1 after the cast means that
		// nothing stopped it.
		float m_fFraction = 2.f;
	};
	// Keeps the smallest accepted fraction, so the order in which hits are reported does not
	// matter. The data pointer must be an oSThrowRayHit whose direction is already set, because
	// surfaces facing away from that direction are ignored.
	void ThrowRayHit(oIPhysicObject& object, oCVec3 const& normal, float fraction, void* data)
	{
		oSThrowRayHit& hit = *static_cast<oSThrowRayHit*>(data);
		if (fraction < hit.m_fFraction && normal.Dot(hit.m_v3Direction) < 0.f && !ThrowIsGhost(&object) &&
			!ThrowPassesThrown(ThrowOwnerEntity(object.m_oUserData)))
			hit.m_fFraction = fraction;
	}
} // namespace

// --- throw -----------------------------------------------------------------------------------------

void oCThrowEnemy::_SetThrowDirection(oCVec3 direction)
{
	// Throws are horizontal. A direction that is not finite, or that vanishes once flattened,
	// gives way to the entity's facing, and then to +Z if the facing is vertical too. The
	// normalisation below therefore never divides by a near-zero length.
	oCEntity& entity = GrabEntity();
	direction.m_fY = 0.f;
	if (!ThrowFinite(direction) || direction.GetSquareNorm() < c_fMinSquareLength)
	{
		direction = entity.GetOrientation().ComputeAt();
		direction.m_fY = 0.f;
	}
	if (direction.GetSquareNorm() < c_fMinSquareLength)
		direction = oCVec3(0.f, 0.f, 1.f);
	direction.Normalize();
	m_v3ThrowDirection = direction;
	entity.SetOrientation(oCQuaternion::FromAtAndUp(direction, oCVec3(0.f, 1.f, 0.f)));
	// Runs last, so a detected target replaces both the direction and the orientation just set.
	_SnapThrowDirectionToNearestTarget();
}

// True for an entity other than the last one touched. As a detector filter it keeps the throw from
// aiming straight back at the enemy it has just hit.
bool oCThrowEnemy::TestHittedThrowedIsLastHittedEntity(oCEntity const* entity) const { return entity != m_pLastTouched; }

bool oCThrowEnemy::TestHittedThrowedIsLastHittedEntity(oCGlobalPositioningNode const& node)
{
	oCEntityCpntGpn const* gpn = oCEntityCpntGpn::FromNode(node);
	return TestHittedThrowedIsLastHittedEntity(gpn ? gpn->GetEntity() : nullptr);
}

void oCThrowEnemy::_SnapThrowDirectionToNearestTarget()
{
	oCEntity& entity = GrabEntity();
	oTGpnFilter filter(this, &oCThrowEnemy::TestHittedThrowedIsLastHittedEntity);
	// ThrowTargetDetector2 has priority; the other detector is asked only when the first is absent
	// or gives no usable node.
	for (oSK7EnemyLink::EType link : {oSK7EnemyLink::ThrowTargetDetector2, oSK7EnemyLink::ThrowTargetDetector})
	{
		auto* detector = oK7As<oCEntityCpntGpnDetector>(m_apLinks[link]);
		if (!detector)
			continue;
		oCEntityCpntGpnDetector::oTNodes nodes;
		detector->ComputeDetecteds(nodes, &filter);
		// Only the first node is considered, so the choice between several targets rests on the
		// order the detector returns them in.
		if (nodes.IsEmpty() || !nodes[0] || !nodes[0]->m_bHasPosition)
			continue;
		oCVec3 to = nodes[0]->m_v3Position - entity.GetPosition();
		to.m_fY = 0.f;
		// A target directly above or below gives no horizontal direction, so the entity's facing
		// is used instead. If that is vertical as well, the current throw direction stays as it
		// is.
		if (!ThrowFinite(to) || to.GetSquareNorm() < c_fMinSquareLength)
		{
			to = entity.GetOrientation().ComputeAt();
			to.m_fY = 0.f;
		}
		if (to.GetSquareNorm() < c_fMinSquareLength)
			return;
		to.Normalize();
		m_v3ThrowDirection = to;
		entity.SetOrientation(oCQuaternion::FromAtAndUp(to, oCVec3(0.f, 1.f, 0.f)));
		return;
	}
}

void oCThrowEnemy::_ThrowAttackTouched(oCEntityValueUnion const& value)
{
	oCTypedPtr const& ptr = value.GetPtr();
	oCEntity* touched = ThrowOwnerEntity(ptr);
	// Counts only other enemies, and only while a thrower is known, since the combo gain goes to
	// that hero.
	if (!touched || touched == GetEntity() || !m_pThrower || !ThrowFind<oCThrowEnemy>(touched))
		return;
	// Must be set before the snap below, whose filter reads it to leave this enemy out.
	m_pLastTouched = touched;
	m_pThrower->_ComboIncrementCounterAndGauge(_Float(oSK7EnemyValue::ThrowTouchComboIncrement));
	// Only touches use up this allowance; the snaps made on a wall bounce leave it alone.
	if (m_iSnapsLeft > 0)
	{
		--m_iSnapsLeft;
		_SnapThrowDirectionToNearestTarget();
	}
	if (++m_uThrowTouchCount > c_uThrowTouchAchieved)
		if (oCK7AchievementProgression* achievements = _Achievements())
			achievements->CompleteBoolAchievement(c_uAchThrowOnce);
}

// The enemy is its own attacker here, and push and bump are zero, so the hit carries damage
// without asking for a movement that would compete with the throw. Both structures live on the
// stack and are valid only during the Hit call.
void oCThrowEnemy::DoBounceDamage()
{
	oCEntity& entity = GrabEntity();
	oCK7Damage damage;
	damage.m_fDamage = _Float(oSK7EnemyValue::BounceDamage);
	damage.m_fPushForce = 0.f;
	damage.m_fBumpDuration = 0.f;
	damage.m_eElement = oSK7Element::None;
	oCEntityHitData hit;
	hit.m_pDamage = &damage;
	hit.m_pAttacker = this;
	hit.m_v3Position = entity.GetPosition();
	hit.m_v3Normal = oCVec3(0.f, 1.f, 0.f);
	hit.m_m4AttackMatrix = oCMatrix4::Identity;
	hit.m_m4AttackMatrix.SetOrientation(entity.GetOrientation());
	hit.m_m4AttackMatrix.SetRow(3, entity.GetPosition());
	// The engine's hit entry: none of this enemy's own reactions.
	oCEntityCpntHittable::Hit(hit);
}

void oCThrowEnemy::_StartThrowSpeed(bool byHero)
{
	oCK7GameScene* scene = oK7GetScene(*this);
	// The upgrade needs a throw by a hero and the owned item; without a scene the normal speed and
	// value apply. Speed and published value are chosen by the same flag so that they stay
	// matched.
	bool const upgraded = byHero && scene && scene->GetTechnicItemOwned(c_uUpgradedThrowItem);
	m_fThrowSpeed = _Float(upgraded ? oSK7EnemyValue::ThrowSpeedUpgraded : oSK7EnemyValue::ThrowSpeed);
	_Publish(oSK7EnemySignal::ThrowValue, GetValue(upgraded ? oSK7EnemyValue::ThrowValueUpgraded : oSK7EnemyValue::ThrowValue));
}

void oCThrowEnemy::_Rethrow()
{
	// Gains add up over successive rethrows until _StartThrowSpeed sets the speed afresh: from 12
	// with a gain of 2, three rethrows give 18.
	m_fThrowSpeed += _Float(oSK7EnemyValue::RethrowSpeedGain);
	if (++m_uPassCount >= c_uPassAchieved)
		if (oCK7AchievementProgression* achievements = _Achievements())
			achievements->CompleteBoolAchievement(c_uAchPass);
}

void oCThrowEnemy::_EnterThrowed()
{
	// Resets what belongs to a single throw. m_uPassCount is left alone because it counts across
	// rethrows. The last touched enemy is cleared before the snap, so the first aim is not limited
	// by an earlier throw.
	m_uBounces = 0;
	m_pLastTouched = nullptr;
	m_iSnapsLeft = GetValue(oSK7EnemyValue::ThrowMaxSnaps).GetInt();
	m_uThrowTouchCount = 0;
	m_fStuckTime = 0.f;
	m_v3StuckLastPos = GrabEntity().GetPosition();
	_SnapThrowDirectionToNearestTarget();
}

void oCThrowEnemy::_UpdateThrowed(float delta)
{
	oIEntityCpnt* volumeCpnt = m_apLinks[oSK7EnemyLink::CollisionVolume];
	auto* volume = oK7As<oCEntityCpntCollisionVolume>(volumeCpnt);
	// Nothing stops a throw without a collision volume: it ends at once.
	if (!volume)
	{
		SetStateAsHitted();
		return;
	}
	// A frame's flight is cut into steps shorter than the volume's half
	// width, so a wall met head-on touches the volume (a bounce) before the
	// throw's ray crosses it (a stop), whatever the frame rate.
	oCBox3 bounds;
	volume->_GetLocalBounds(bounds);
	// Half of the thinner horizontal side, so the step length suits the volume whichever way it is
	// turned.
	float const half = 0.5f * std::min(bounds.GetExtentX(), bounds.GetExtentZ());
	float const travel = m_fThrowSpeed * delta;
	unsigned steps = 1;
	// The added 1 keeps a step shorter than the half width even on an exact multiple. With a half
	// width of 0.4 m, 20 m/s and 0.05 s, travel is 1 m, 1 / 0.4 truncates to 2, and 3 steps of
	// 0.33 m result. The finite checks matter because converting NaN or infinity to unsigned is
	// undefined.
	if (std::isfinite(half) && half > c_fThrowMinStepHalf && std::isfinite(travel) && travel >= half)
		steps = std::min(c_uThrowMaxSteps, unsigned(travel / half) + 1u);
	float const step = delta / float(steps);
	// The state is checked again after each step because bounce damage or an activated component
	// may have changed it while the step itself still reported success.
	for (unsigned i = 0; i < steps; ++i)
		if (!_StepThrowed(*volume, step) || !IsStateThrowed())
			return;
}

bool oCThrowEnemy::_StepThrowed(oCEntityCpntCollisionVolume& volume, float delta)
{
	// Returns true while the throw goes on, and false once this step has ended it by choosing the
	// stunned or dead state.
	oCEntity& entity = GrabEntity();
	oCVec3 const at = entity.GetPosition();
	oCVec3 next = at + m_v3ThrowDirection * (m_fThrowSpeed * delta);
	// Time builds up only while the enemy hardly moves: a horizontal move of more than 5 cm since
	// the previous step clears it. With steps of 0.02 s that takes more than 2.5 m/s. Over half a
	// second without such a move ends the throw.
	m_fStuckTime += delta;
	if (ThrowXZ2(at, m_v3StuckLastPos) > c_fThrowStuckStep * c_fThrowStuckStep)
		m_fStuckTime = 0.f;
	m_v3StuckLastPos = at;
	bool stop = m_fStuckTime > c_fThrowStuckTime;
	oCK7GameScene* scene = oK7GetScene(*this);
	if (oIPhysicWorld* world = scene ? scene->GetPhysicWorld() : nullptr)
	{
		oCVec3 const lift(0.f, c_fThrowRayLift, 0.f);
		oSThrowRayHit hit;
		hit.m_v3Direction = m_v3ThrowDirection;
		world->RawRayCast(oCPhysicFilter(8, 3), at + lift, next + lift, &ThrowRayHit, &hit, false);
		// For a 0.5 m step hit at fraction 0.8, the enemy would reach 0.4 m and is then pulled
		// back 0.2 m, ending 0.2 m from its start. A hit at almost zero distance gives no
		// direction to pull back along, so that part is skipped.
		if (hit.m_fFraction <= 1.f)
		{
			next = at + (next - at) * hit.m_fFraction;
			oCVec3 back = at - next;
			back.m_fY = 0.f;
			if (back.GetSquareNorm() > c_fMinSquareLength)
				next = next + back * (c_fThrowWallBack / std::sqrt(back.GetSquareNorm()));
			// Only noted here: the move and the contacts below are still handled before the throw
			// ends.
			stop = true;
		}
	}
	// Flown off the edge of the world: with no ground within the landing
	// reach below it, nothing would ever stop it, so it falls to its death.
	bool const groundless = scene && scene->GetPhysicWorld() &&
							!oK7PhysicsUtils::QuickRayCast(*scene, next + oCVec3(0.f, c_fFlyRayUp, 0.f),
								next + oCVec3(0.f, c_fFlyRayUp - c_fFlyRayDown, 0.f), oCPhysicRaycastFilter(1, 0, 0xFFFF), nullptr, nullptr);
	entity.SetOrientation(oCQuaternion::FromAtAndUp(m_v3ThrowDirection, oCVec3(0.f, 1.f, 0.f)));
	entity.MoveTo(next);
	// The ground test needs a physics world, so missing physics is not mistaken for missing
	// ground. This exit comes before the contact pass, so no bounce can follow the fall.
	if (groundless)
	{
		m_bLethal = m_bLethalHit = false;
		SetStateAsDead(oSEntityCpntEnemyDeathType::Fall);
		SafeActivateCpnt(m_apLinks[oSK7EnemyLink::ThrowOver]);
		return false;
	}
	// Comes after MoveTo so that the contacts describe the new position rather than the one just
	// left.
	volume.ProcessCollisions();
	for (oCGhostCollisionData const& contact : volume.GetContacts())
	{
		oCEntity* owner = ThrowOwnerEntity(contact.m_oOtherUserData);
		// Skips the enemy's own body, ghosts, and objects whose group has neither of its two
		// lowest bits set.
		if (owner == &entity || !(contact.m_u16OtherGroup & 3u) || ThrowIsGhost(contact.m_pOther))
			continue;
		oCVec3 const n = contact.m_v3Normal * -1.f;
		if (std::fabs(n.m_fY) >= c_fThrowWallNormalY || ThrowPassesThrown(owner))
			continue;
		float const dot = m_v3ThrowDirection.Dot(n);
		// Reads the current direction, which an earlier contact in this loop may have changed, so
		// a wall the throw already moves away from is not bounced off again.
		if (dot < 0.f)
		{
			// Mirrors the direction about the wall: (0.6, 0, 0.8) against a normal of (0, 0, -1)
			// has a dot of -0.8 and becomes (0.6, 0, -0.8). A detected target may then replace the
			// mirrored direction.
			_SetThrowDirection(m_v3ThrowDirection - n * (2.f * dot));
			++m_uBounces;
			SafeActivateCpnt(m_apLinks[oSK7EnemyLink::ThrowBounce]);
			DoBounceDamage();
			_SnapThrowDirectionToNearestTarget();
		}
	}
	// Strictly greater, so with a maximum of 3 the fourth bounce ends the throw.
	if (stop || int(m_uBounces) > GetValue(oSK7EnemyValue::ThrowMaxBounces).GetInt())
	{
		// Raises the stun to at least 10 s and keeps a longer one.
		UpdateStun(std::max(m_fStun, c_fThrowMinStun));
		if (!m_bLethal && _CheckValidPosition(oCVec3(0.f, 0.f, 0.f)))
			SetStateAsStunned();
		else
		{
			m_bLethal = m_bLethalHit = false;
			SetStateAsDead(oSEntityCpntEnemyDeathType::Normal);
		}
		SafeActivateCpnt(m_apLinks[oSK7EnemyLink::ThrowOver]);
		return false;
	}
	return true;
}

// --- flight ----------------------------------------------------------------------------------------

void oCThrowEnemy::_EnterFlying()
{
	m_bFlyRising = true;
	m_fFlyTime = 0.f;
	oCEntity& entity = GrabEntity();
	oCVec3 const at = entity.GetPosition();
	oCVec3 facing = entity.GetOrientation().ComputeAt();
	oCK7GameScene* scene = oK7GetScene(*this);
	float const reach = _Float(oSK7EnemyValue::FlyMaxDistance);
	bool found = false;
	oCVec3 point = at;
	// Up to three random points around the start are tried, until one has ground below it and
	// passes the position check.
	for (unsigned i = 0; i < c_uFlyTries && !found; ++i)
	{
		// Maps the random fraction to an angle from -pi to pi: 0.75 gives a quarter turn. The
		// quaternion below takes half angles, as a rotation about the vertical axis requires.
		float const theta = oK7RandomFraction() * 2.f * c_fThrowPi - c_fThrowPi;
		float const distance = oK7RandomFraction() * reach;
		oCVec3 const turned = oCQuaternion(oCVec3(0.f, std::sin(theta * 0.5f), 0.f), std::cos(theta * 0.5f)).TransformVector(facing);
		oCVec3 const top = at + turned * distance + oCVec3(0.f, c_fFlyRayUp, 0.f);
		oCVec3 const bottom = top - oCVec3(0.f, c_fFlyRayDown, 0.f);
		oCVec3 hit;
		// Stands as the landing point if the ray misses: the far end of the ray, 99 m below the
		// start height.
		point = oCVec3(top.m_fX, bottom.m_fY, top.m_fZ);
		if (scene && oK7PhysicsUtils::QuickRayCast(*scene, top, bottom, oCPhysicRaycastFilter(1, 0, 0xFFFF), &hit, nullptr))
		{
			point.m_fY = hit.m_fY;
			found = _CheckValidPosition(point);
		}
	}
	// With no valid landing point the last one tried is kept, and the flight becomes lethal, so
	// _UpdateFlying ends it in death rather than a stun.
	if (!found)
		m_bLethal = true;
	m_v3LandingPoint = point;
	m_fLandingHeight = point.m_fY;
	_Publish(oSK7EnemySignal::PosToMove, oCEntityValueUnion(point));
	m_v3PosToMove = point;
	if (auto* spawner = oK7As<oCK7EntityCpntEnemySpawner>(m_apLinks[oSK7EnemyLink::FlyingCrossSpawner]))
	{
		SafeActivateCpnt(spawner);
		if (!spawner->GetSpawned().IsEmpty())
		{
			m_pFlyingCross = spawner->GetSpawned()[spawner->GetSpawned().GetLength() - 1];
			// The cross can be destroyed during the flight; the signal clears the pointer so that
			// later updates do not use a dead entity.
			m_pFlyingCross->m_oDestroyedSignal.Add(this, &oCThrowEnemy::_OnFlyingCrossDestroy);
			m_pFlyingCross->Teleport(point, m_pFlyingCross->GetOrientation());
		}
	}
	m_bHasFlown = true;
	// Must follow the landing search, because shoes are lost only in a lethal flight and the
	// search may have just made it one.
	_LoseShoes();
}

void oCThrowEnemy::_LoseShoes()
{
	if (!m_apLinks[oSK7EnemyLink::ShoesGraphic] || !m_apLinks[oSK7EnemyLink::NoShoesGraphic] || !m_bHasShoes || !m_bLethal)
		return;
	// With a chance of 0.3, a roll of 0.3 or more keeps the shoes.
	if (oK7RandomFraction() >= _Float(oSK7EnemyValue::NoShoesChance))
		return;
	SafeActivateCpnt(m_apLinks[oSK7EnemyLink::NoShoesSpawner]);
	m_bHasShoes = false;
	// The bare feet: the no-shoes graphic stands in for the shod one.
	SafeDeactivateCpnt(m_apLinks[oSK7EnemyLink::ShoesGraphic]);
	SafeActivateCpnt(m_apLinks[oSK7EnemyLink::NoShoesGraphic]);
}

void oCThrowEnemy::_UpdateFlying(float delta)
{
	oCEntity& entity = GrabEntity();
	oCVec3 at = entity.GetPosition();
	if (m_bFlyRising)
	{
		m_fFlyTime += delta;
		entity.MoveTo(at + oCVec3(0.f, _Float(oSK7EnemyValue::FlyUpSpeed) * delta, 0.f));
		// For a 2 s flight rising at 10 and falling at 5, the rise lasts 2 * 5 / 15 = 0.67 s and
		// covers 6.67 m, and the fall takes the other 1.33 s. The total holds when the landing is
		// level with the start; a lower landing point lengthens the fall.
		float const t = _Float(oSK7EnemyValue::FlyDuration), r = _Float(oSK7EnemyValue::FlyUpSpeed), f = _Float(oSK7EnemyValue::FlyDownSpeed);
		// The rise takes the share of the flight that makes both legs equal.
		float const top = r + f > 0.f ? t * f / (r + f) : 0.f;
		if (m_fFlyTime > top)
		{
			if (m_pFlyingCross)
				ThrowRaise(*m_pFlyingCross, "FLY_REACHED_TOP");
			SafeActivateCpnt(m_apLinks[oSK7EnemyLink::FlyReachedTop]);
			m_bFlyRising = false;
			// Read again because the rise above has moved the entity. The whole horizontal move
			// happens here at the top, after which the fall is straight down.
			at = entity.GetPosition();
			entity.MoveTo(oCVec3(m_v3LandingPoint.m_fX, at.m_fY, m_v3LandingPoint.m_fZ));
		}
		return;
	}
	float const y = at.m_fY - _Float(oSK7EnemyValue::FlyDownSpeed) * delta;
	// A speed that is not a number lands at once rather than hanging.
	if (y > m_fLandingHeight)
	{
		entity.MoveTo(oCVec3(at.m_fX, y, at.m_fZ));
		return;
	}
	// Places the entity exactly at the landing height, so a long last frame cannot carry it below
	// the ground.
	entity.MoveTo(oCVec3(at.m_fX, m_fLandingHeight, at.m_fZ));
	UpdateStun(std::max(m_fStun, c_fThrowMinStun));
	if (!m_bLethal && _CheckValidPosition(oCVec3(0.f, 0.f, 0.f)))
		SetStateAsStunned();
	else
		SetStateAsDead(oSEntityCpntEnemyDeathType::Fall);
	// The heroes' pads would shake here: rumble is not played.
	SafeActivateCpnt(m_apLinks[oSK7EnemyLink::FlyOver]);
}

void oCThrowEnemy::_ExitFlying()
{
	if (m_pFlyingCross)
	{
		ThrowRaise(*m_pFlyingCross, "FLY_OVER");
		// Unsubscribing goes with dropping the pointer; otherwise the cross, which can outlive the
		// flight, would still call back into this controller.
		m_pFlyingCross->m_oDestroyedSignal.Remove(this, &oCThrowEnemy::_OnFlyingCrossDestroy);
		m_pFlyingCross = nullptr;
	}
	m_bHasFlown = true;
}

void oCThrowEnemy::_OnFlyingCrossDestroy(oCEntity& cross)
{
	cross.m_oDestroyedSignal.Remove(this, &oCThrowEnemy::_OnFlyingCrossDestroy);
	// Compared first, so that the destruction of an older cross does not clear the pointer to a
	// newer one.
	if (m_pFlyingCross == &cross)
		m_pFlyingCross = nullptr;
}

// --- slip ------------------------------------------------------------------------------------------

bool oCThrowEnemy::_ShouldSlip() const
{
	oCVec3 normal;
	// Only the ground's user flag decides here; the normal is fetched because IsOnGround requires
	// it. Being airborne or having no physic component means no slip.
	return m_pPhysic && m_pPhysic->IsOnGround(normal) && (m_pPhysic->m_uGroundUserFlags & 4u);
}

bool oCThrowEnemy::_ShouldSlide() const
{
	oCVec3 normal;
	if (!m_pPhysic || !m_pPhysic->IsOnGround(normal))
		return false;
	// The Y of a unit normal is the cosine of the slope, so a smaller value means steeper ground.
	// The limit is in radians: at 0.785 the cosine is 0.707, and a normal with Y 0.6, about 53
	// degrees, slides. The ground flag forces a slide at any angle.
	return normal.m_fY < std::cos(_Float(oSK7EnemyValue::SlipMaxAngle)) || (m_pPhysic->m_uGroundUserFlags & 2u);
}

// Sets the direction of the minimum-speed push in _UpdateSlip. It lasts until a slipping frame has
// horizontal inertia, whose direction then replaces it.
void oCThrowEnemy::_SlipChangeInertiaDirection(oCVec3 const& direction) { m_v3SlipDirection = direction; }

void oCThrowEnemy::_UpdateSlip(float delta)
{
	oCEntity& entity = GrabEntity();
	float const speed = m_fMoveCoeff;
	// The negated comparisons also reject NaN. Speed must be positive because the velocity is
	// divided by it below.
	if (!HasState() || IsStateDead() || !(speed > 0.f) || !m_pPhysic || !(delta > 0.f))
		return;
	oCVec3 const up(0.f, 1.f, 0.f);
	oCVec3 normal = up;
	bool const ground = m_pPhysic->IsOnGround(normal);
	bool const sloped = ground && (normal.m_fX != 0.f || normal.m_fY != 1.f || normal.m_fZ != 0.f);
	if (_ShouldSlip())
	{
		// The signal is published only when slipping starts or ends, not on every frame.
		if (!m_bSlipping)
		{
			m_bSlipping = true;
			_Publish(oSK7EnemySignal::Slip, oCEntityValueUnion(true));
		}
		oCVec3 v = entity.ComputeCurVelocity() * (1.f / speed);
		v.m_fY = 0.f;
		bool const moving = v.GetSquareNorm() > 0.f;
		float const k = _Float(moving ? oSK7EnemyValue::SlipFollowRateMoving : oSK7EnemyValue::SlipFollowRateStill);
		// Inertia closes part of its gap to the walking velocity each frame: with a rate of 5 and
		// 0.02 s, that is a tenth of the gap. A lower rate makes the ground feel more slippery.
		m_v3SlipInertia = m_v3SlipInertia + (v - m_v3SlipInertia) * (delta * k);
		// Normal minus up points downhill: (0.6, 0.8, 0) gives (0.6, -0.2, 0), and steeper ground
		// pulls harder.
		if (sloped)
			m_v3SlipInertia = m_v3SlipInertia + (normal - up) * (_Float(oSK7EnemyValue::SlipSlopeAccel) * delta);
		float const inertia = std::sqrt(m_v3SlipInertia.GetSquareNorm());
		// Spins only an enemy that drifts without walking. A rate of exactly 0 means no spin yet,
		// so a random side is drawn; walking resets it, and the next drift draws again.
		if (!moving && inertia > 0.f)
		{
			float const spin = _Float(oSK7EnemyValue::SlipMaxSpin);
			if (m_fSlipSpinRate == 0.f)
				m_fSlipSpinRate = (oK7RandomFraction() * 2.f - 1.f) * delta;
			// std::clamp needs a lower bound no greater than the upper one, so SlipMaxSpin must
			// not be negative. The growth comes after the clamp and can pass the limit by one
			// frame's gain: 3 becomes 3.06 at 0.02 s.
			m_fSlipSpinRate = std::clamp(m_fSlipSpinRate, -spin, spin);
			m_fSlipSpinRate += (m_fSlipSpinRate < 0.f ? -spin : spin) * delta;
			float const a = inertia * m_fSlipSpinRate;
			oCQuaternion const turn(oCVec3(0.f, std::sin(a * 0.5f), 0.f), std::cos(a * 0.5f));
			entity.SetOrientation(turn * entity.GetOrientation());
		}
		else
			m_fSlipSpinRate = 0.f;
		float const minSpeed = _Float(oSK7EnemyValue::SlipMinSpeed);
		// Pushes a slow drift along the last slip direction, so an idle enemy does not come to
		// rest on slippery ground.
		if (!moving && inertia < minSpeed)
			m_v3SlipInertia = m_v3SlipInertia + m_v3SlipDirection * (minSpeed * delta);
		oCVec3 flat = m_v3SlipInertia;
		flat.m_fY = 0.f;
		// Without horizontal inertia the previous direction is kept, leaving the push above
		// something to follow.
		if (flat.GetSquareNorm() > 0.f)
		{
			flat.Normalize();
			m_v3SlipDirection = flat;
		}
		// The walking velocity is already in the entity's own movement, so only the difference is
		// added: walking at 2 with an inertia of 5 along the same line adds 3.
		oCVec3 const to = entity.GetPosition() + (m_v3SlipInertia - v) * delta;
		if (ThrowFinite(to))
			entity.MoveTo(to);
		// Slipping takes precedence: the slide below is never applied in the same frame.
		return;
	}
	if (m_bSlipping)
	{
		m_bSlipping = false;
		_Publish(oSK7EnemySignal::Slip, oCEntityValueUnion(false));
	}
	if (_ShouldSlide())
	{
		// Overwritten each frame rather than accumulated, so a slide does not build up speed from
		// one frame to the next. On level ground that only carries the flag, the difference is
		// zero and the enemy stays put.
		m_v3SlipInertia = (normal - up) * (_Float(oSK7EnemyValue::SlipSlopeAccel) * delta);
		oCVec3 const to = entity.GetPosition() + m_v3SlipInertia * delta;
		if (ThrowFinite(to))
			entity.MoveTo(to);
	}
}
