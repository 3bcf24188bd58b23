/*
 * Rewrites the positions of living particles and leaves their speeds alone. The work is split in
 * pairs: a settings class holds the stored values and names its effector through GetRuntimeClass,
 * and the effector's UpdateTank walks the tank. Except for the move to origin, which uses a member
 * of its own, UpdateTank casts GetSettings() back to the paired class, works out what the whole
 * tank shares (a point, a scaled factor, the wind) and tests it once before the loop. A value that
 * is not finite therefore drops the whole update instead of spoiling single particles.
 */
#include "Render/Particles/Motion/oParticlePlacementEffectors.h"

#include <cmath>

#include "Basis/oWeatherSceneContext.h"
#include "Kernel/Editor/oTester.h"
#include "Math/Geometry/oImRenderer.h"
#include "Math/Vectors/oNoise.h"
#include "Reflection/oIcons.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oMetaValueTypes.h"
#include "Reflection/oRegisterMember.h"
#include "Render/Particles/oParticleEffectorHelpers.h"
#include "Serialization/oValueTypeSerialize.h"

// --- force position ------------------------------------------------------------------------------

void oC3dParticleEffectorForcePositionSettings::StaticConstructor(oCMetaClass& meta)
{
	// The same c_uMinor is handed to oParticleEffectorMinor in Serialize, so a new stored field
	// needs it raised and its read guarded by the minor.
	meta.SetVersion(oCVersion(1, c_uMinor));
	meta.SetLabel(oCTStrLiteral<char>("Force Particles Position"));
	oREGISTER_ATTRIBUTE(meta, oC3dParticleEffectorForcePositionSettings, m_v3PointPosition, 116197844);
	oREGISTER_ATTRIBUTE(meta, oC3dParticleEffectorForcePositionSettings, m_bHealWhileUpdated, 116197845);
}
oREGISTER_CLASS(oC3dParticleEffectorForcePositionSettings)

void oC3dParticleEffectorForcePosition::StaticConstructor(oCMetaClass& meta) { meta.SetVersion(oCVersion(1, 0)); }
oREGISTER_CLASS(oC3dParticleEffectorForcePosition)

oIMetaClass const* oC3dParticleEffectorForcePositionSettings::GetRuntimeClass() const
{
	// UpdateTank casts the settings without a check and relies on this pairing.
	return oCTRegisterClass<oC3dParticleEffectorForcePosition>::MetaClass();
}

bool oC3dParticleEffectorForcePositionSettings::Serialize(oISerializer& s)
{
	// The body is a lambda so that each early return still passes through oParticleEffectorLoaded,
	// which gets the outcome whether it failed or not.
	auto body = [&]() {
		unsigned minor = 0;
		if (!oI3dParticleEffectorSetting::Serialize(s) || !oParticleEffectorMinor(s, c_uClassId, c_uMinor, minor) ||
			!oSTSerialize<oCVec3>::Serialize(s, m_v3PointPosition, nullptr))
			return false;
		if (!s.IsSaving() && !oParticleIsFinite(m_v3PointPosition))
			return false;
		// A record of minor 0 ends after the point, and the flag then keeps the value it had, true
		// in a fresh object.
		return minor < 1 || s.Serialize(m_bHealWhileUpdated, nullptr);
	};
	return oParticleEffectorLoaded(s, *this, body());
}

void oC3dParticleEffectorForcePosition::UpdateTank(oCParticleTank& tank, oCPartEffectorCtx const& context)
{
	auto const& settings = *static_cast<oC3dParticleEffectorForcePositionSettings const*>(GetSettings());
	oCVec3 const point = oParticleEmitMatrix(context).TransformPoint(settings.m_v3PointPosition);
	// Tested after the transform, so a bad matrix is caught as well as a bad point.
	if (!oParticleIsFinite(point))
		return;
	if (settings.m_bHealWhileUpdated)
	{
		oTForEachLivingParticle(tank, [&](oCParticleTankSprite& p) { p.m_v3Pos = point; });
		return;
	}
	// Full life is also how the parent speed effector recognises a new particle, so one that runs
	// right after this loop takes all of them as just spawned.
	oTForEachLivingParticle(tank, [&](oCParticleTankSprite& p) {
		p.m_v3Pos = point;
		p.m_fLife = p.m_fTotalLife;
	});
}

void oC3dParticleEffectorForcePosition::DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const&, oI3dGraphNode& node, oCMatrix4 const& emit) const
{
	if (!GetSettings())
		return;
	auto const& settings = *static_cast<oC3dParticleEffectorForcePositionSettings const*>(GetSettings());
	renderer.DrawLightStar(oParticleGizmoMatrix(node, emit).TransformPoint(settings.m_v3PointPosition), oColors::White, 0.1f, 0.2f,
		oCImDrawOpt::DefaultValues);
}

// --- move to origin ------------------------------------------------------------------------------

void oC3dParticleEffectorMoveToOriginSettings::StaticConstructor(oCMetaClass& meta)
{
	meta.SetVersion(oCVersion(1, 0));
	meta.SetLabel(oCTStrLiteral<char>("Move to origin"));
	meta.SetIcon(oCTStrLiteral<char>("Editor/Icon/particle-16.png"));
}
oREGISTER_CLASS(oC3dParticleEffectorMoveToOriginSettings)

void oC3dParticleEffectorMoveToOrigin::StaticConstructor(oCMetaClass& meta) { meta.SetVersion(oCVersion(1, 0)); }
oREGISTER_CLASS(oC3dParticleEffectorMoveToOrigin)

oIMetaClass const* oC3dParticleEffectorMoveToOriginSettings::GetRuntimeClass() const
{
	return oCTRegisterClass<oC3dParticleEffectorMoveToOrigin>::MetaClass();
}

void oC3dParticleEffectorMoveToOrigin::UpdateTank(oCParticleTank& tank, oCPartEffectorCtx const&)
{
	// The speed stays, so the tank's later velocity step still carries a particle off the origin:
	// at speed 3 and a frame of 0.02 s it ends 0.06 away.
	oCVec3 const origin = m_v3Origin;
	oTForEachLivingParticle(tank, [&](oCParticleTankSprite& p) { p.m_v3Pos = origin; });
}

// --- noise and wind ------------------------------------------------------------------------------

namespace
{
	// The factor alone, after the serializable part: these records hold no
	// active flag, and a loaded effector is active.
	bool SerializeFactorOnly(oISerializer& s, oI3dParticleEffectorSetting& settings, float& factor, bool stored)
	{
		// The qualified call skips oI3dParticleEffectorSetting::Serialize on purpose: going
		// through it would bring the active flag into the record and shift what follows.
		if (!settings.oIRsSettings::Serialize(s))
			return false;
		if (s.IsSaving())
			return s.Serialize(factor, nullptr);
		// Read into a local, so a failed or non-finite read leaves the factor as it was; with
		// nothing stored, the current factor is kept.
		float read = factor;
		if (stored && (!s.Serialize(read, nullptr) || !std::isfinite(read)))
			return false;
		factor = read;
		settings.m_bActive = true;
		return true;
	}
} // namespace

void oC3dParticleEffectorNoiseSettings::StaticConstructor(oCMetaClass& meta)
{
	meta.SetVersion(oCVersion(1, c_uMinor));
	meta.SetLabel(oCTStrLiteral<char>("Noise"));
}
oREGISTER_CLASS(oC3dParticleEffectorNoiseSettings)

void oC3dParticleEffectorNoise::StaticConstructor(oCMetaClass& meta) { meta.SetVersion(oCVersion(1, 0)); }
oREGISTER_CLASS(oC3dParticleEffectorNoise)

oIMetaClass const* oC3dParticleEffectorNoiseSettings::GetRuntimeClass() const
{
	return oCTRegisterClass<oC3dParticleEffectorNoise>::MetaClass();
}

bool oC3dParticleEffectorNoiseSettings::Serialize(oISerializer& s)
{
	unsigned minor = 0;
	// The minor comes before the base part here, the reverse of the force position's order. The &&
	// also makes sure that minor is filled in before it is compared.
	bool const ok = oParticleEffectorMinor(s, c_uClassId, c_uMinor, minor) && SerializeFactorOnly(s, *this, m_fFactor, minor >= 1);
	return oParticleEffectorLoaded(s, *this, ok);
}

void oC3dParticleEffectorNoise::UpdateTank(oCParticleTank& tank, oCPartEffectorCtx const& context)
{
	float const factor = static_cast<oC3dParticleEffectorNoiseSettings const*>(GetSettings())->m_fFactor;
	float const dt = context.m_oTime.m_fDelta;
	// Testing the product catches a bad factor, a bad frame time and an overflow in one go; a zero
	// product would move nothing, so the noise samples are spared.
	if (!std::isfinite(factor * dt) || factor * dt == 0.f)
		return;
	oTForEachLivingParticle(tank, [&](oCParticleTankSprite& p) {
		float const x = p.m_v3Pos.m_fX, y = p.m_v3Pos.m_fY, z = p.m_v3Pos.m_fZ;
		// The offsets of 100 make the three samples differ. Taken at one place they would be
		// equal, and the differences below would all be 0.
		float const a = oCPerlinNoise3d::Noise(x + 100.f, y, z) * factor;
		float const b = oCPerlinNoise3d::Noise(x, y + 100.f, z) * factor;
		float const c = oCPerlinNoise3d::Noise(x, y, z) * factor;
		// The three steps add up to 0. With a = 0.5, b = 0.2, c = 0.1 and dt = 0.02 the move is
		// (-0.002, 0.008, -0.006).
		p.m_v3Pos = oCVec3(x + (c - b) * dt, y + (a - c) * dt, z + (b - a) * dt);
	});
}

void oC3dParticleEffectorWindSettings::StaticConstructor(oCMetaClass& meta)
{
	meta.SetVersion(oCVersion(1, 0));
	meta.SetLabel(oCTStrLiteral<char>("Weather: Wind"));
}
oREGISTER_CLASS(oC3dParticleEffectorWindSettings)

void oC3dParticleEffectorWind::StaticConstructor(oCMetaClass& meta) { meta.SetVersion(oCVersion(1, 0)); }
oREGISTER_CLASS(oC3dParticleEffectorWind)

oIMetaClass const* oC3dParticleEffectorWindSettings::GetRuntimeClass() const
{
	return oCTRegisterClass<oC3dParticleEffectorWind>::MetaClass();
}

bool oC3dParticleEffectorWindSettings::Serialize(oISerializer& s)
{
	return oParticleEffectorLoaded(s, *this, SerializeFactorOnly(s, *this, m_fFactor, true));
}

void oC3dParticleEffectorWind::UpdateTank(oCParticleTank& tank, oCPartEffectorCtx const& context)
{
	if (!context.m_pContextScene)
		return;
	oCWeatherSceneContext const* weather = oCWeatherSceneContext::Find(*context.m_pContextScene);
	if (!weather || !weather->m_oEnvironment.m_bWindActive)
		return;
	oCWeatherSceneContext::oSEnvironmentDatas const& wind = weather->m_oEnvironment;
	// Only x and z of the direction are used, so a slanting wind pushes less than a level one.
	oCVec3 const direction = oCWeatherSceneContext::NormalizedDirection(wind.m_v3WindDirection);
	float const dx = direction.m_fX, dz = direction.m_fZ;
	float const phase = wind.m_fWindAngularFrequency * context.m_oTime.m_fCurrent;
	// The phase runs against the sign of the direction: for a positive frequency sin(x - phase) is
	// a wave travelling towards +x, so the crests move with the wind.
	float const a = dx > 0.f ? -phase : phase;
	float const b = dz > 0.f ? -phase : phase;
	// The sway of one frame at 60 frames a second, spread over this frame.
	float const k = wind.m_fWindForce * static_cast<oC3dParticleEffectorWindSettings const*>(GetSettings())->m_fFactor *
					context.m_oTime.m_fDelta * 60.f;
	if (!std::isfinite(k) || !std::isfinite(a) || !std::isfinite(b) || !std::isfinite(dx) || !std::isfinite(dz) || k == 0.f)
		return;
	oTForEachLivingParticle(tank, [&](oCParticleTankSprite& p) {
		// Both coordinates are copied first because each formula needs the other one as it was
		// before this step.
		float const x = p.m_v3Pos.m_fX, z = p.m_v3Pos.m_fZ;
		// The bracket halves to a value from 0 to 1, so for positive k the x move never goes
		// against the wind, while the z move below spans -1 to 1 and swings both ways. With dx =
		// dz = 1, both phases 0 and the particle at the origin, ux is 0.5 and uz is 1.
		float const ux = dx * 0.5f * ((std::sin(a + x) + 1.f) * 0.5f + (std::sin(a + 2.f * z) + 1.f) * 0.5f);
		float const uz = dz * 0.5f * (std::cos(b + z) + std::cos(b + 2.f * x));
		p.m_v3Pos.m_fX = x + ux * k;
		p.m_v3Pos.m_fZ = z + uz * k;
	});
}
