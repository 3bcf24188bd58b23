#pragma once
// The collision effectors keep particles from passing surfaces or leaving a
// volume; none of them kills particles or changes their life.
//
//     stop plane:       a particle on or behind the plane (position . N <= P . N,
//                       or a position that is not a number) loses its speed and spin
//     constraint zone:  a particle outside the extent steps back by this update's
//                       motion and its velocity is reversed
//     physic collision: a ray from one radius behind the particle to one radius
//                       beyond where it goes this update; on a hit of normal n
//                       v -= n (v . n)(1 + bounce), then v *= max(0, 1 - damping)
//
// The physic collision casts through the context scene's physics world (none:
// it does nothing) and so keeps its whole effect on the main thread.

#include "Math/Geometry/oExtentUnion.h"
#include "Math/Vectors/oQuaternion.h"
#include "Physics/oPhysicFilter.h"
#include "Render/Particles/oParticleBases.h"

class oC3dParticleEffectorCollisionPlaneSettings : public oI3dParticleEffectorSetting
{
	oREFLECTED_VIRTUAL_CLASS(oC3dParticleEffectorCollisionPlaneSettings, oI3dParticleEffectorSetting, 136130734)
public:
	oC3dParticleEffectorCollisionPlaneSettings() = default;
	oC3dParticleEffectorCollisionPlaneSettings(oC3dParticleEffectorCollisionPlaneSettings const&) = delete;

	oIMetaClass const* GetRuntimeClass() const override;
	// The base part, the point, the orientation.
	bool Serialize(oISerializer& s) override;

	oCVec3 m_v3Position = oCVec3(0.f, 0.f, 0.f); // a point of the plane, emit-matrix space
	oCQuaternion m_qOrientation;                 // its rotated +Z is the normal
};

class oC3dParticleEffectorCollisionPlane : public oI3dParticleEffector
{
	oREFLECTED_VIRTUAL_CLASS(oC3dParticleEffectorCollisionPlane, oI3dParticleEffector, 136130730)
public:
	// The position is not corrected: a stopped particle stays where it is.
	void UpdateTank(oCParticleTank& tank, oCPartEffectorCtx const& context) override;
	// An arrow along the normal.
	void DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info, oI3dGraphNode& node, oCMatrix4 const& emit) const override;
};

class oC3dParticleEffectorConstraintZoneSettings : public oI3dParticleEffectorSetting
{
	oREFLECTED_VIRTUAL_CLASS(oC3dParticleEffectorConstraintZoneSettings, oI3dParticleEffectorSetting, 114622440)
public:
	oC3dParticleEffectorConstraintZoneSettings() = default;
	oC3dParticleEffectorConstraintZoneSettings(oC3dParticleEffectorConstraintZoneSettings const&) = delete;

	oIMetaClass const* GetRuntimeClass() const override;
	// The base part, the extent, the force; an extent of an unknown kind or
	// of sizes that are not numbers is refused.
	bool Serialize(oISerializer& s) override;
	float GetForce() const { return m_fForce; }
	void UiSetForce(float force) { m_fForce = force; }

	oCExtentUnion m_oExtent = oCExtentUnion(1.f); // centred on the emit matrix, in its axes
	float m_fForce = 0.f;                         // kept and saved; the update does not read it
};

class oC3dParticleEffectorConstraintZone : public oI3dParticleEffector
{
	oREFLECTED_VIRTUAL_CLASS(oC3dParticleEffectorConstraintZone, oI3dParticleEffector, 114622424)
public:
	void UpdateTank(oCParticleTank& tank, oCPartEffectorCtx const& context) override;
	// The extent, placed.
	void DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info, oI3dGraphNode& node, oCMatrix4 const& emit) const override;
};

class oC3dParticleEffectorPhysicCollisionSettings : public oI3dParticleEffectorSetting
{
	oREFLECTED_VIRTUAL_CLASS(oC3dParticleEffectorPhysicCollisionSettings, oI3dParticleEffectorSetting, 279453284)
public:
	static constexpr unsigned c_uMinor = 1;
	static constexpr unsigned c_uBounceDampingAttributeId = 279453290;
	static constexpr unsigned c_uRayCastRadiusAttributeId = 279453291;

	oC3dParticleEffectorPhysicCollisionSettings() = default;
	oC3dParticleEffectorPhysicCollisionSettings(oC3dParticleEffectorPhysicCollisionSettings const&) = delete;

	oIMetaClass const* GetRuntimeClass() const override;
	// The base part, the bounce ratio, from minor 1 the damping and the
	// radius, then the filter.
	bool Serialize(oISerializer& s) override;

	float m_fBounceRatio = 0.5f;       // restitution along the hit normal
	float m_fBounceDampingRatio = 0.f; // share of the whole velocity lost at a hit
	float m_fRayCastRadius = 0.1f;     // how far the ray reaches behind and beyond
	oCPhysicFilter m_oColliderFilter;  // what the ray can hit
};

class oC3dParticleEffectorPhysicCollision : public oI3dParticleEffector
{
	oREFLECTED_VIRTUAL_CLASS(oC3dParticleEffectorPhysicCollision, oI3dParticleEffector, 279453279)
public:
	// One closest-hit ray a particle, along its motion ((0, -1, 0) at rest).
	void UpdateTank(oCParticleTank& tank, oCPartEffectorCtx const& context) override;
	// The physics world is not for workers.
	bool UpdateCanBeMultithreaded() const override { return false; }
};
