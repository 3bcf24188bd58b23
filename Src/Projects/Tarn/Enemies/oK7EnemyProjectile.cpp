/*
 * Sweeps a projectile's move with one ray and decides whether the entity it meets ends the flight.
 * _ComputeCollision finds the target and passes it to _Counted, which applies the damage by
 * values, by component or both, depending on what the projectile has. Those two methods answer
 * through the position they were given: kept when the hit counted, zeroed when the projectile
 * flies on. The point returned is where the move ends, so the unchanged end point means that
 * nothing stopped it.
 */
#include "Tarn/Enemies/oK7EnemyProjectile.h"

#include "GameEntity/Body/oEntityCpntCollisionVolume.h"
#include "GameEntity/Look/oEntityCpnt3dGraphicObject.h"
#include "GameEntity/oEntity.h"
#include "Physics/oPhysicObject.h"
#include "Physics/oPhysicWorld.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oRegisterClass.h"
#include "Tarn/Enemies/oK7EnemyController.h"
#include "Tarn/World/oK7EntityCpntDolmarController.h"

namespace
{
	template <class T>
	T* oProjectileFind(oCEntity& entity)
	{
		return static_cast<T*>(entity.FindFirstEntityCpnt(*oCTRegisterClass<T>::MetaClass(), oCHashId(), false));
	}

	// The stone takes every projectile that reaches it, hurt or not.
	bool oProjectileIsStone(oCEntity& target) { return oProjectileFind<oCK7EntityCpntDolmarController>(target) != nullptr; }

	bool oProjectileIsIcedEnemy(oCEntity& target)
	{
		oCK7EntityCpntCrazyEnemyController const* enemy = oProjectileFind<oCK7EntityCpntCrazyEnemyController>(target);
		return enemy && enemy->IsStateIced();
	}
} // namespace

void oCK7EntityCpntProjectileSettings::StaticConstructor(oCMetaClass& meta)
{
	meta.SetVersion(oCVersion(1, 0));
	meta.SetLabel(oCTStrLiteral<char>("Tarn Projectile"));
}
oREGISTER_CLASS(oCK7EntityCpntProjectileSettings)

oIMetaClass const* oCK7EntityCpntProjectileSettings::GetCpntMetaClass() const { return oCTRegisterClass<oCK7EntityCpntProjectile>::MetaClass(); }

void oCK7EntityCpntProjectile::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCK7EntityCpntProjectile)

oCVec3 oCK7EntityCpntProjectile::_ComputeCollision(oCVec3 const& from, oCVec3 const& to)
{
	oIPhysicWorld* world = oEntityPhysicWorld(*this);
	if (!world)
		return to;
	oCEntity& entity = GrabEntity();
	oCVec3 start = from, end = to;
	if (auto const* look = oProjectileFind<oCEntityCpnt3dGraphicObject>(entity))
	{
		// An empty box (no geometry loaded) keeps the plain move.
		oCBox3 box;
		box.m_v3Min = oCVec3(0.f, 0.f, 0.f);
		box.m_v3Max = oCVec3(0.f, 0.f, 0.f);
		look->GetLocalGraphicObjectOBox(box);
		oCQuaternion const q = entity.GetOrientation();
		// For a mesh from -0.5 to 0.5 along its forward axis and a move of 2 in that direction,
		// the ray is 3 long: it starts 0.5 behind the start and stops 0.5 beyond the end.
		start = from + q.TransformVector(oCVec3(0.f, 0.f, box.m_v3Min.m_fZ));
		end = to + q.TransformVector(oCVec3(0.f, 0.f, box.m_v3Max.m_fZ));
	}
	oCVec3 point(0.f, 0.f, 0.f), normal(0.f, 0.f, 0.f);
	oIPhysicObject* object = nullptr;
	if (!world->RayCast(Settings().m_oChekColliderFilter, start, end, &point, &normal, &object) || !object || object->m_oUserData.IsNull())
		return to;
	// The user data can hold another kind of object, so its class is checked before the cast to a
	// component; anything else does not stop the move.
	oIMetaClass const* meta = object->m_oUserData.GetMetaClass();
	if (!meta || !meta->IsKindOf(*oCTRegisterClass<oIEntityCpnt>::MetaClass()))
		return to;
	oCEntity* target = static_cast<oIEntityCpnt*>(object->m_oUserData.GetTarget())->GetEntity();
	if (!target || target == m_pLauncher)
		return to;
	return _Counted(*target, point, normal, to);
}

oCVec3 oCK7EntityCpntProjectile::_Counted(oCEntity& target, oCVec3 const& point, oCVec3 const& normal, oCVec3 const& to)
{
	// Both start at zero, so a path that is skipped reads the same as one that did not count.
	oCVec3 byValues(0.f, 0.f, 0.f), byCpnt(0.f, 0.f, 0.f);
	oCVec3 n = normal;
	if (GetDamage())
	{
		byValues = point;
		DamageOnHitFromValues(target, byValues, n);
	}
	if (GetDamageCpnt())
	{
		byCpnt = point;
		DamageOnHitFromDamageCpnt(target, byCpnt, n);
	}
	oCVec3 const zero(0.f, 0.f, 0.f);
	// When both count, the position of the values path wins, but the target has taken both damages
	// by then.
	if (byValues != zero)
		return byValues;
	return byCpnt != zero ? byCpnt : to;
}

void oCK7EntityCpntProjectile::DamageOnHitFromValues(oCEntity& target, oCVec3& position, oCVec3& normal)
{
	oCBasicDamageFeedback feedback;
	_HitTarget(target, GetDamage(), &feedback, position, normal);
	// The target has already been hit at this point; the test only decides whether the projectile
	// stops and its entity-hit component is activated.
	if (oProjectileIsStone(target) || feedback.m_fLostHitPoints > 0.f)
		SafeActivateCpnt(GetOnHitCpnt());
	else
		position = oCVec3(0.f, 0.f, 0.f);
}

void oCK7EntityCpntProjectile::DamageOnHitFromDamageCpnt(oCEntity& target, oCVec3& position, oCVec3& normal)
{
	oCEntityCpntBasicDamage* damageCpnt = GetDamageCpnt();
	if (!damageCpnt)
		return;
	oCBasicDamage* damage = damageCpnt->NewDamage();
	oCBasicDamageFeedback* feedback = damageCpnt->NewDamageFeedback();
	if (!damage || !feedback)
	{
		// One of the two can be missing alone, so the one that was made is given back, and the
		// zeroed position makes the hit read as not counted.
		if (damage)
			damageCpnt->DeleteDamage(*damage);
		if (feedback)
			damageCpnt->DeleteDamageFeedback(*feedback);
		position = oCVec3(0.f, 0.f, 0.f);
		return;
	}
	_HitTarget(target, damage, feedback, position, normal);
	// Handled before both records are given back below, since the component and the test that
	// follows still read the feedback.
	damageCpnt->ProcessDamageFeedback(*feedback);
	if (oProjectileIsStone(target) || feedback->m_fLostHitPoints > 0.f || oProjectileIsIcedEnemy(target))
		SafeActivateCpnt(GetOnHitCpnt());
	else
		position = oCVec3(0.f, 0.f, 0.f);
	damageCpnt->DeleteDamageFeedback(*feedback);
	damageCpnt->DeleteDamage(*damage);
}
