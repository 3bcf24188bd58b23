#pragma once
// oCK7EntityCpntProjectile: the game's projectile, the engine's (same
// settings, same flight, same ground test and the same launcher that is
// never hit) with another meeting of entities. One move's sweep covers the
// whole mesh: from the start moved to the mesh's back (zMin along its
// forward axis) to the end moved to its front (zMax), so a target up to the
// mesh's front beyond the end is met in this move. A hit cuts the move at
// the hit position and activates the entity-hit component only when it
// counted; otherwise the projectile flies on through the target:
//
//     counted = the target is the standing stone
//            || the hit dealt damage (the feedback's lost hit points)
//            || (damage component only) the target is an iced enemy
//
// Main thread only.

#include "GameEntity/Combat/oEntityCpntProjectile.h"

// Adds nothing to the engine's settings: stored exactly as they are.
class oCK7EntityCpntProjectileSettings : public oCEntityCpntProjectileSettings
{
	oREFLECTED_VIRTUAL_CLASS(oCK7EntityCpntProjectileSettings, oCEntityCpntProjectileSettings, 291638347)
public:
	oCK7EntityCpntProjectileSettings() = default;
	oIMetaClass const* GetCpntMetaClass() const override;
};

class oCK7EntityCpntProjectile : public oCEntityCpntProjectile
{
	oREFLECTED_VIRTUAL_CLASS(oCK7EntityCpntProjectile, oCEntityCpntProjectile, 291638348)
public:
	// Each clears the position to zero when the hit did not count.
	void DamageOnHitFromValues(oCEntity& target, oCVec3& position, oCVec3& normal) override;
	void DamageOnHitFromDamageCpnt(oCEntity& target, oCVec3& position, oCVec3& normal) override;
	oCVec3 _ComputeCollision(oCVec3 const& from, oCVec3 const& to) override;

private:
	// The hit position when one of the two counted it, else to.
	oCVec3 _Counted(oCEntity& target, oCVec3 const& point, oCVec3 const& normal, oCVec3 const& to);
};
