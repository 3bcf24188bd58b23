/*
 * Changes the velocity of living particles that reach a plane, leave a volume or are about to hit
 * a physics collider. Each effector has a settings class that saves, loads and checks its values,
 * and a runtime class whose UpdateTank reads those settings and walks the tank. Plane and zone are
 * given in the space of the emit matrix: the plane is carried out to the particles, while particle
 * positions are carried back into the zone. The physics effector works with particle positions as
 * they are and needs a context scene with a physics world.
 */
#include "Render/Particles/Motion/oParticleCollisionEffectors.h"

#include <cmath>

#include "Basis/oGameScene.h"
#include "Kernel/Numbers/oUnit.h"
#include "Kernel/Runtime/oConsole.h"
#include "Math/Geometry/oImRenderer.h"
#include "Physics/oPhysicWorld.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oMetaGeometryTypes.h"
#include "Reflection/oMetaValueTypes.h"
#include "Reflection/oRegisterMember.h"
#include "Render/Particles/oParticleEffectorHelpers.h"
#include "Serialization/oValueTypeSerialize.h"

// --- stop plane ----------------------------------------------------------------------------------

void oC3dParticleEffectorCollisionPlaneSettings::StaticConstructor(oCMetaClass& meta)
{
	meta.SetVersion(oCVersion(1, 0));
	meta.SetLabel(oCTStrLiteral<char>("Stop plane"));
	oREGISTER_ATTRIBUTE(meta, oC3dParticleEffectorCollisionPlaneSettings, m_v3Position, 136130695);
	oREGISTER_ATTRIBUTE(meta, oC3dParticleEffectorCollisionPlaneSettings, m_qOrientation, 136130790);
}
oREGISTER_CLASS(oC3dParticleEffectorCollisionPlaneSettings)

void oC3dParticleEffectorCollisionPlane::StaticConstructor(oCMetaClass& meta) { meta.SetVersion(oCVersion(1, 0)); }
oREGISTER_CLASS(oC3dParticleEffectorCollisionPlane)

oIMetaClass const* oC3dParticleEffectorCollisionPlaneSettings::GetRuntimeClass() const
{
	return oCTRegisterClass<oC3dParticleEffectorCollisionPlane>::MetaClass();
}

bool oC3dParticleEffectorCollisionPlaneSettings::Serialize(oISerializer& s)
{
	// This is a reference, so the check at the end of the chain sees the orientation just loaded.
	// The finite tests apply to loading only and cannot make a save fail.
	oCQuaternion const& q = m_qOrientation;
	bool const ok = oI3dParticleEffectorSetting::Serialize(s) && oSTSerialize<oCVec3>::Serialize(s, m_v3Position, nullptr) &&
					oSTSerialize<oCQuaternion>::Serialize(s, m_qOrientation, nullptr) &&
					(s.IsSaving() || (oParticleIsFinite(m_v3Position) && oParticleIsFinite(q.GetVector()) && std::isfinite(q.m_fW)));
	return oParticleEffectorLoaded(s, *this, ok);
}

void oC3dParticleEffectorCollisionPlane::UpdateTank(oCParticleTank& tank, oCPartEffectorCtx const& context)
{
	auto const& settings = *static_cast<oC3dParticleEffectorCollisionPlaneSettings const*>(GetSettings());
	oCMatrix4 const& m = oParticleEmitMatrix(context);
	oCVec3 const normal = m.TransformVector(settings.m_qOrientation.ComputeAt());
	// The plane is kept as one number, P . N. With P = (0, 0, 2) and N = (0, 0, 1), d0 is 2: a
	// particle at z = 2.1 passes, one at z = 2 is stopped. A uniform positive scale in the matrix
	// lengthens the normal on both sides of the comparison and leaves the outcome as it was.
	float const d0 = m.TransformPoint(settings.m_v3Position).Dot(normal);
	// Needed because the test below stops whatever does not compare greater: a d0 of no number
	// would freeze the whole tank.
	if (!oParticleIsFinite(normal) || !std::isfinite(d0))
		return;
	oTForEachLivingParticle(tank, [&](oCParticleTankSprite& p) {
		// Written so that a position of no number is stopped too.
		if (p.m_v3Pos.Dot(normal) > d0)
			return;
		// Speed given to the particle later on is taken away again at the next update, as long as
		// it is still on or behind the plane.
		p.m_v3Speed = oCVec3(0.f, 0.f, 0.f);
		p.m_fRotSpeed = 0.f;
	});
}

void oC3dParticleEffectorCollisionPlane::DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const&, oI3dGraphNode& node, oCMatrix4 const& emit) const
{
	if (!GetSettings())
		return;
	auto const& settings = *static_cast<oC3dParticleEffectorCollisionPlaneSettings const*>(GetSettings());
	oCMatrix4 const g = oParticleGizmoMatrix(node, emit);
	oCVec3 const from = g.TransformPoint(settings.m_v3Position);
	renderer.DrawArrow(from, from + g.TransformVector(settings.m_qOrientation.ComputeAt()), 0.3f, oCImDrawOpt::DefaultValues);
}

// --- constraint zone -----------------------------------------------------------------------------

void oC3dParticleEffectorConstraintZoneSettings::StaticConstructor(oCMetaClass& meta)
{
	meta.SetVersion(oCVersion(1, 0));
	meta.SetLabel(oCTStrLiteral<char>("Constraint Zone"));
	oREGISTER_ATTRIBUTE(meta, oC3dParticleEffectorConstraintZoneSettings, m_oExtent, 114623866);
	oREGISTER_PROPERTY(meta, oC3dParticleEffectorConstraintZoneSettings, GetForce, UiSetForce, 114626021)
	->SetLabel(oCTStrLiteral<char>("Force"));
}
oREGISTER_CLASS(oC3dParticleEffectorConstraintZoneSettings)

void oC3dParticleEffectorConstraintZone::StaticConstructor(oCMetaClass& meta) { meta.SetVersion(oCVersion(1, 0)); }
oREGISTER_CLASS(oC3dParticleEffectorConstraintZone)

oIMetaClass const* oC3dParticleEffectorConstraintZoneSettings::GetRuntimeClass() const
{
	return oCTRegisterClass<oC3dParticleEffectorConstraintZone>::MetaClass();
}

namespace
{
	// True for a kind from Box to Capsule with finite sizes. The range test relies on the order of
	// the enum, so a kind added outside that range is refused. All ten sizes are tested whatever
	// the kind: a sphere with an infinite box extent is refused too. Zero and negative sizes pass.
	bool ExtentIsSound(oCExtentUnion const& e)
	{
		if (e.GetKind() < oSExtent::Box || e.GetKind() > oSExtent::Capsule)
			return false;
		float const sizes[] = {e.m_v3BoxExtent.m_fX, e.m_v3BoxExtent.m_fY, e.m_v3BoxExtent.m_fZ, e.m_fSphereRadius, e.m_fCylinderRadius,
			e.m_fCylinderHalfHeight, e.m_fConeHalfAngle, e.m_fConeHalfHeight, e.m_fCapsuleRadius, e.m_fCapsuleHeight};
		for (float f : sizes)
			if (!std::isfinite(f))
				return false;
		return true;
	}
} // namespace

bool oC3dParticleEffectorConstraintZoneSettings::Serialize(oISerializer& s)
{
	// The reading sits in a lambda so that each early return still hands its result to
	// oParticleEffectorLoaded.
	auto body = [&]() {
		if (!oI3dParticleEffectorSetting::Serialize(s))
			return false;
		if (s.IsSaving())
			return oSTSerialize<oCExtentUnion>::Serialize(s, m_oExtent, nullptr) && s.Serialize(m_fForce, nullptr);
		// Read aside: a refused zone keeps the one it had.
		oCExtentUnion extent = m_oExtent;
		if (!oSTSerialize<oCExtentUnion>::Serialize(s, extent, nullptr))
			return false;
		if (!ExtentIsSound(extent))
		{
			oReportError("Particles", "'%s': a constraint zone of kind %d or of sizes that are not numbers",
				s.GetDebugDataSourceName().GetPtr(), int(extent.GetKind()));
			return false;
		}
		m_oExtent = extent;
		return s.Serialize(m_fForce, nullptr);
	};
	return oParticleEffectorLoaded(s, *this, body());
}

void oC3dParticleEffectorConstraintZone::UpdateTank(oCParticleTank& tank, oCPartEffectorCtx const& context)
{
	auto const& settings = *static_cast<oC3dParticleEffectorConstraintZoneSettings const*>(GetSettings());
	oCMatrix4 const& m = oParticleEmitMatrix(context);
	float const dt = context.m_oTime.m_fDelta;
	// The step back multiplies by dt, so a dt of no number would spoil the position of each
	// particle outside.
	if (!std::isfinite(dt))
		return;
	oCExtentUnion const& zone = settings.m_oExtent;
	oTForEachLivingParticle(tank, [&](oCParticleTankSprite& p) {
		// The zone is centred on the emit matrix, so the particle is brought into the matrix's
		// axes for the test; the correction below is made in the particle's own space.
		if (zone.ContainsPoint(m.OrthoInvTransformPoint(p.m_v3Pos)))
			return;
		// The step back must use the old velocity, so it comes before the reversal; the other way
		// round would push the particle further out. With a zone ending at x = 1, a particle at
		// 1.2 with speed 4 and dt 0.1 goes back to 0.8 and leaves with speed -4.
		p.m_v3Pos -= p.m_v3Speed * dt;
		p.m_v3Speed = -p.m_v3Speed;
	});
}

void oC3dParticleEffectorConstraintZone::DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const&, oI3dGraphNode& node, oCMatrix4 const& emit) const
{
	if (!GetSettings())
		return;
	auto const& settings = *static_cast<oC3dParticleEffectorConstraintZoneSettings const*>(GetSettings());
	settings.m_oExtent.DebugDraw3d(renderer, oParticleGizmoMatrix(node, emit), oCImDrawOpt::DefaultValues);
}

// --- physic collision ----------------------------------------------------------------------------

void oC3dParticleEffectorPhysicCollisionSettings::StaticConstructor(oCMetaClass& meta)
{
	meta.SetVersion(oCVersion(1, c_uMinor));
	meta.SetLabel(oCTStrLiteral<char>("Physic Collision"));
	oREGISTER_ATTRIBUTE(meta, oC3dParticleEffectorPhysicCollisionSettings, m_fBounceRatio, 136130695)
	->SetUnit(oCUnit::Ratio);
	oREGISTER_ATTRIBUTE(meta, oC3dParticleEffectorPhysicCollisionSettings, m_fBounceDampingRatio, c_uBounceDampingAttributeId)
	->SetUnit(oCUnit::Ratio);
	oREGISTER_ATTRIBUTE(meta, oC3dParticleEffectorPhysicCollisionSettings, m_fRayCastRadius, c_uRayCastRadiusAttributeId);
	oREGISTER_ATTRIBUTE(meta, oC3dParticleEffectorPhysicCollisionSettings, m_oColliderFilter, 136130790);
}
oREGISTER_CLASS(oC3dParticleEffectorPhysicCollisionSettings)

void oC3dParticleEffectorPhysicCollision::StaticConstructor(oCMetaClass& meta) { meta.SetVersion(oCVersion(1, 0)); }
oREGISTER_CLASS(oC3dParticleEffectorPhysicCollision)

oIMetaClass const* oC3dParticleEffectorPhysicCollisionSettings::GetRuntimeClass() const
{
	return oCTRegisterClass<oC3dParticleEffectorPhysicCollision>::MetaClass();
}

bool oC3dParticleEffectorPhysicCollisionSettings::Serialize(oISerializer& s)
{
	auto body = [&]() {
		unsigned minor = 0;
		if (!oI3dParticleEffectorSetting::Serialize(s) || !oParticleEffectorMinor(s, c_uClassId, c_uMinor, minor) ||
			!s.Serialize(m_fBounceRatio, nullptr))
			return false;
		// Minor 0 goes straight from the bounce ratio to the filter. Damping and radius then keep
		// the object's values, 0 and 0.1 on a fresh one, which means no damping.
		if (minor >= 1 && (!s.Serialize(m_fBounceDampingRatio, nullptr) || !s.Serialize(m_fRayCastRadius, nullptr)))
			return false;
		if (!m_oColliderFilter.Serialize(s, nullptr))
			return false;
		return s.IsSaving() || (std::isfinite(m_fBounceRatio) && std::isfinite(m_fBounceDampingRatio) && std::isfinite(m_fRayCastRadius));
	};
	return oParticleEffectorLoaded(s, *this, body());
}

void oC3dParticleEffectorPhysicCollision::UpdateTank(oCParticleTank& tank, oCPartEffectorCtx const& context)
{
	oIPhysicWorld* const world = context.m_pContextScene ? context.m_pContextScene->GetPhysicWorld() : nullptr;
	if (!world)
		return;
	auto const& settings = *static_cast<oC3dParticleEffectorPhysicCollisionSettings const*>(GetSettings());
	float const dt = context.m_oTime.m_fDelta;
	float const radius = settings.m_fRayCastRadius;
	// Taking away the normal part once leaves the particle sliding along the surface; the ratio on
	// top of that sends it back. A ratio of 0 therefore gives a slide and 1 a full mirror bounce.
	float const bounce = 1.f + settings.m_fBounceRatio;
	// The clamp keeps a damping above 1 from turning the velocity round: 1.5 gives 0, not -0.5.
	float const keep = std::max(0.f, 1.f - settings.m_fBounceDampingRatio);
	if (!std::isfinite(dt) || !std::isfinite(radius) || !std::isfinite(bounce) || !std::isfinite(keep))
		return;
	oCPhysicFilter const& filter = settings.m_oColliderFilter;
	oTForEachLivingParticle(tank, [&](oCParticleTankSprite& p) {
		oCVec3 const v = p.m_v3Speed;
		float const sq = v.GetSquareNorm();
		// Below a speed of about 0.0017 the direction is not worth dividing for, and the ray
		// points down, so that a resting particle still looks for ground beneath it.
		oCVec3 const reach = (sq > 3e-6f ? v / std::sqrt(sq) : oCVec3(0.f, -1.f, 0.f)) * radius;
		oCVec3 hit, normal;
		// With radius 0.1, velocity (10, 0, 0) and dt 0.02 the ray runs from x - 0.1 to x + 0.3.
		// Starting behind the particle lets it find a surface the particle has just touched or
		// slightly passed.
		if (!world->RayCast(filter, p.m_v3Pos - reach, p.m_v3Pos + reach + v * dt, &hit, &normal, nullptr, false))
			return;
		// Only the velocity changes, and the formula takes a normal of length 1. With v = (3, -4,
		// 0), n = (0, 1, 0) and ratio 0.5, v . n is -4, times 1.5 is -6, so the result is (3, 2,
		// 0); a damping of 0.25 then makes it (2.25, 1.5, 0).
		p.m_v3Speed = (v - normal * (v.Dot(normal) * bounce)) * keep;
	});
}
